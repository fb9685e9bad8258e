#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// One live particle; positions are world space (or the emitter's local space
// with ParticleSimulationSpace::Local).
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSimulationSpace { World, Local };

// Sprays, splashes and bursts. A small CPU simulation that gives the same
// particles for the same settings and frame times, so the renderer can draw
// them and tests can count them. Stopping ends the emission; the system keeps
// playing until its last particle dies.
class ParticleSystem final : public Behaviour {
  FLUME_COMPONENT(ParticleSystem)
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    int burstCount = 0;          // emitted at once at the start of every cycle
  };
  // Particles leave along the emitter's forward (+Z) within a cone.
  struct ShapeModule {
    float angle = 25.0f;  // half-angle in degrees
    float radius = 0.0f;  // start positions on a disc of this radius
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  // Particles fade to transparent over their lifetime.
  bool fadeOut = false;
  std::uint32_t randomSeed = 1;

  // With children: the same call on every particle system below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_ && emission.enabled; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  int particleCount() const { return static_cast<int>(particles_.size() + unseen_.size()); }
  const std::vector<Particle>& particles() const;
  // Seconds into the current emission cycle.
  float time() const { return static_cast<float>(time_); }

  // One simulation step; the effects system calls it every frame.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A particle born while nobody watched and every step since has been the same: its
  // age is what that many steps add up to, so it needs no work until it dies.
  struct Unseen {
    Particle particle;
    std::uint64_t born = 0;  // steps_ at its birth
  };
  // Oldest first; born at the back, dead from the front. A steady spray reuses the
  // same memory every frame instead of asking the heap for blocks as a deque does.
  class UnseenQueue {
   public:
    bool empty() const { return first_ == items_.size(); }
    std::size_t size() const { return items_.size() - first_; }
    const Unseen& front() const { return items_[first_]; }
    const Unseen& back() const { return items_.back(); }
    const Unseen* begin() const { return items_.data() + first_; }
    const Unseen* end() const { return items_.data() + items_.size(); }
    void push_back(const Unseen& u) {
      // Full with the front half dead: close the gap rather than grow.
      if (items_.size() == items_.capacity() && first_ * 2 >= items_.size()) Compact();
      items_.push_back(u);
    }
    void pop_front() {
      if (++first_ == items_.size()) clear();
    }
    void clear() {
      items_.clear();
      first_ = 0;
    }

   private:
    void Compact() {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    std::vector<Unseen> items_;
    std::size_t first_ = 0;
  };

  template <class Fn>
  void ForEach(bool withChildren, Fn fn);
  void Spawn(int count);
  void SpawnUnseen(int count, const Particle& particle);
  float NextUnit();
  void Restart();
  void Age(float dt, bool moving);
  void AgeUnseen(float dt, bool watched);
  void DropDeadUnseen();
  void Burst();
  void EndCycle();
  float UnseenAge(std::uint64_t steps) const;
  // Steps an unseen particle of the oldest's lifetime lives under the current step size.
  std::uint64_t UnseenLifeSteps();
  // Hands the unseen particles over to `particles_` with their ages.
  void Reveal() const;
  void ClearParticles();

  // The particles in the order they were born: `particles_`, then `unseen_`.
  mutable std::vector<Particle> particles_;
  mutable UnseenQueue unseen_;
  // Steps simulated; unseenAges_[n] is the age after n steps of unseenStep_, added up as
  // a particle's own age adds them (the last entry holds once a step adds nothing).
  std::uint64_t steps_ = 0;
  float unseenStep_ = -1.0f;
  mutable std::vector<float> unseenAges_{0.0f};
  std::uint64_t unseenLifeSteps_ = 0;  // 0: not worked out for this step size yet
  std::uint64_t unseenDeathAt_ = 0;    // steps_ when the oldest unseen dies; 0: not known
  float unseenLifeFor_ = 0.0f;
  double time_ = 0.0;
  double emitCarry_ = 0.0;
  std::uint32_t rng_ = 1;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool burstDue_ = false;
};

}  // namespace engine
