#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/EffectsSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr double kCycleTolerance = 1e-6;
// Ages add up frame times in single precision; a particle dies within this of its lifetime.
constexpr float kAgeTolerance = 1e-5f;
}  // namespace

namespace {
// The particle systems below an active object, in the order GetComponentsInChildren gives
// them, without making its list: the calls made on them change no object.
template <class Fn>
void WalkSystems(const GameObject& object, const ParticleSystem* skip, Fn& fn) {
  if (!object.ActiveInHierarchy() && !object.IsTemplate()) return;
  for (const auto& c : object.components())
    if (auto* ps = ComponentAs<ParticleSystem>(c.get()); ps && ps != skip) fn(*ps);
  for (Transform* child : object.transform()->children())
    WalkSystems(*child->gameObject(), skip, fn);
}
}  // namespace

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren || !gameObject()) return;
  WalkSystems(*gameObject(), this, fn);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.paused_) {
      ps.paused_ = false;  // Play on a paused system goes on where it stopped
      return;
    }
    if (ps.playing_ && ps.emitting_) return;
    ps.Restart();
  });
}

void ParticleSystem::Restart() {
  playing_ = true;
  emitting_ = true;
  paused_ = false;
  burstDue_ = true;
  time_ = 0.0;
  emitCarry_ = 0.0;
  rng_ = randomSeed ? randomSeed : 1u;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    ps.emitting_ = false;
    ps.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.ClearParticles();
    if (ps.particleCount() == 0) ps.playing_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.ClearParticles();
    if (!ps.emitting_) ps.playing_ = false;
  });
}

void ParticleSystem::Emit(int count) {
  if (count < 0) {
    LogError("ParticleSystem.Emit: cannot emit " + std::to_string(count) + " particles");
    return;
  }
  Spawn(count);
  if (particleCount() > 0) playing_ = true;
}

void ParticleSystem::ClearParticles() {
  particles_.clear();
  unseen_.clear();
}

const std::vector<Particle>& ParticleSystem::particles() const {
  if (!unseen_.empty()) Reveal();
  return particles_;
}

float ParticleSystem::NextUnit() {
  // xorshift32: the same seed gives the same spray every time.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn(int count) {
  const int room = std::max(0, main.maxParticles - particleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local || !gameObject();
  const Vec3 origin = local ? Vec3(0.0f) : transform()->position();
  Particle fresh;
  fresh.position = origin;
  fresh.color = main.startColor;
  fresh.size = main.startSize;
  fresh.lifetime = std::max(1e-3f, main.startLifetime);
  if (!Engine::Get().Watched()) {
    SpawnUnseen(count, fresh);
    return;
  }
  // Those born unseen are older: they come first.
  if (!unseen_.empty()) Reveal();
  const Quat rotation = local ? Quat(1, 0, 0, 0) : transform()->rotation();
  const float halfAngle = glm::radians(std::clamp(shape.angle, 0.0f, 180.0f));
  for (int i = 0; i < count; ++i) {
    const float spin = NextUnit() * 6.2831853f;
    const float tilt = halfAngle * std::sqrt(NextUnit());
    const float ring = shape.radius * std::sqrt(NextUnit());
    const Vec3 dir(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin),
                   std::cos(tilt));
    Particle p = fresh;
    p.position = origin + rotation * Vec3(ring * std::cos(spin), ring * std::sin(spin), 0.0f);
    p.velocity = rotation * dir * main.startSpeed;
    particles_.push_back(p);
  }
}

// Nobody sees where in the spray it starts: it is born at the emitter, and only the
// draws that would place it are made, so the spray goes on the same if the system is
// watched again.
void ParticleSystem::SpawnUnseen(int count, const Particle& particle) {
  // One age table serves particles of one lifetime: they die oldest first.
  if (!unseen_.empty() && unseen_.back().particle.lifetime != particle.lifetime) Reveal();
  if (unseen_.empty()) unseenDeathAt_ = 0;  // a new oldest: its death step is worked out anew
  for (int i = 0; i < count; ++i) {
    NextUnit();
    NextUnit();
    NextUnit();
    unseen_.push_back({particle, steps_});
  }
}

float ParticleSystem::UnseenAge(std::uint64_t steps) const {
  while (unseenAges_.size() <= steps) {
    const float next = unseenAges_.back() + unseenStep_;
    if (next == unseenAges_.back()) return next;
    unseenAges_.push_back(next);
  }
  return unseenAges_[steps];
}

void ParticleSystem::Reveal() const {
  if (unseen_.empty()) return;
  for (const Unseen& u : unseen_) {
    particles_.push_back(u.particle);
    particles_.back().age = UnseenAge(steps_ - u.born);
  }
  unseen_.clear();
}

void ParticleSystem::Age(float dt, bool moving) {
  if (particles_.empty()) return;
  const Vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // One pass: each particle grows old (and moves), and those past their lifetime go.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (moving) {
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      if (fadeOut) p.color.a = main.startColor.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
    }
    if (p.age + kAgeTolerance >= p.lifetime) continue;
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

void ParticleSystem::AgeUnseen(float dt, bool watched) {
  // Someone watching sees every particle move; another step size ends the run of equal steps.
  if (watched) Reveal();
  if (dt != unseenStep_) {
    Reveal();
    unseenStep_ = dt;
    unseenAges_.assign(1, 0.0f);
    unseenLifeSteps_ = 0;
  }
  ++steps_;
  DropDeadUnseen();
}

void ParticleSystem::DropDeadUnseen() {
  // The oldest dies first: all share one lifetime (so one life in steps) and ages only grow.
  constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t life = unseen_.empty() ? kNever : UnseenLifeSteps();
  while (!unseen_.empty() && steps_ - unseen_.front().born >= life) unseen_.pop_front();
  if (unseen_.empty()) {
    unseenDeathAt_ = kNever;
    return;
  }
  const std::uint64_t born = unseen_.front().born;
  unseenDeathAt_ = life > kNever - born ? kNever : born + life;
}

std::uint64_t ParticleSystem::UnseenLifeSteps() {
  const float lifetime = unseen_.front().particle.lifetime;
  if (unseenLifeSteps_ > 0 && SameBits(lifetime, unseenLifeFor_)) return unseenLifeSteps_;
  // The first step count whose age reaches the lifetime; none when the ages stop growing.
  std::uint64_t n = 1;
  while (UnseenAge(n) + kAgeTolerance < lifetime) {
    if (n >= unseenAges_.size()) {
      n = std::numeric_limits<std::uint64_t>::max();
      break;
    }
    ++n;
  }
  unseenLifeSteps_ = n;
  unseenLifeFor_ = lifetime;
  return n;
}

namespace {
// std::floor for the small carries of emission, without a library call.
int FloorToInt(double v) {
  const int whole = static_cast<int>(v);
  return v < static_cast<double>(whole) ? whole - 1 : whole;
}
}  // namespace

void ParticleSystem::Simulate(float dt) {
  if (!playing_ || paused_) return;
  dt = std::max(0.0f, dt);
  // Unseen particles only grow old: their ages alone decide when the system stops.
  const bool watched = Engine::Get().Watched();
  // A step of no time (a stopped clock) ages nobody: unseen particles need no step of
  // their own, and the kept ones, which nobody moves, would stay as they are.
  const bool still = !watched && dt == 0.0f;
  if (!watched && (dt == unseenStep_ || still)) {
    if (!still && ++steps_ >= unseenDeathAt_) DropDeadUnseen();
  } else {
    AgeUnseen(dt, watched);
  }
  if (!particles_.empty() && !still) Age(dt, watched);
  if (emitting_) {
    if (burstDue_) Burst();
    time_ += dt;
    if (emission.enabled) {
      emitCarry_ += static_cast<double>(std::max(0.0f, emission.rateOverTime)) * dt;
      const int whole = FloorToInt(emitCarry_ + kCycleTolerance);
      emitCarry_ -= whole;
      if (whole > 0) Spawn(whole);
    }
    if (time_ + kCycleTolerance >= main.duration) EndCycle();
  }
  if (!emitting_ && particleCount() == 0) playing_ = false;
}

void ParticleSystem::Burst() {
  if (emission.enabled && emission.burstCount > 0) Spawn(emission.burstCount);
  burstDue_ = false;
}

void ParticleSystem::EndCycle() {
  if (main.loop && main.duration > 0.0f) {
    time_ = std::fmod(time_, static_cast<double>(main.duration));
    burstDue_ = true;
  } else {
    emitting_ = false;
  }
}

void ParticleSystem::OnEnable() {
  Engine::Get().GetSystem<EffectsSystem>().Register(this);
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Engine::Get().GetSystem<EffectsSystem>().Unregister(this);
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
