#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Motion.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
// Normal follows game time (stops at time scale 0); UnscaledTime keeps result
// screens moving while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// A call made by name when a state's playback passes `time` (seconds into the state).
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
};

// One named state of a layer. Looping states wrap and fire their events every
// loop; other states hold at the end while their normalized time keeps growing.
struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEvent> events;
  // What the state moves while it plays (a looping state repeats it every loop).
  Motion motion;

  AnimatorState& AddEvent(float time, const std::string& functionName) {
    events.push_back({time, functionName});
    return *this;
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

// A declared way from one state (or any state) to another. It fires when every
// condition holds and, with an exit time, once the source state has played that
// far (normalized); triggers it tests are used up when it fires.
struct AnimatorTransition {
  int layer = 0;
  std::string from;  // a state name or Animator::kAnyState
  std::string to;    // a state name or Animator::kNullState
  std::vector<AnimatorCondition> conditions;
  float duration = 0.0f;   // cross-fade in seconds
  float exitTime = -1.0f;  // normalized time of the source; below 0: none
  // Any-state transitions skip a destination that is already playing unless this is set.
  bool canTransitionToSelf = false;
  bool broken = false;  // found invalid when checked; never fires

  AnimatorTransition& When(const std::string& parameter, AnimatorConditionMode mode,
                           float threshold = 0.0f) {
    conditions.push_back({parameter, mode, threshold});
    return *this;
  }
  AnimatorTransition& If(const std::string& parameter) {
    return When(parameter, AnimatorConditionMode::If);
  }
  AnimatorTransition& IfNot(const std::string& parameter) {
    return When(parameter, AnimatorConditionMode::IfNot);
  }
  AnimatorTransition& Fade(float seconds) {
    duration = seconds;
    return *this;
  }
  AnimatorTransition& ExitTime(float normalized) {
    exitTime = normalized;
    return *this;
  }
};

struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;
  float normalizedTime = 0.0f;
  bool loop = false;
  bool valid = false;
  bool IsName(const std::string& n) const { return valid && name == n; }
};

// What the last IK pass set, for tests and for the renderer that poses the rider.
struct AnimatorIKGoalRecord {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float positionWeight = 0.0f;
  float rotationWeight = 0.0f;
  bool positionSet = false;
  bool rotationSet = false;
};
struct AnimatorLookAtRecord {
  Vec3 position{0.0f};
  bool positionSet = false;
  float weight = 0.0f;
  float bodyWeight = 0.0f;
  float headWeight = 1.0f;
  float eyesWeight = 0.0f;
  float clampWeight = 0.5f;
};
struct AnimatorIKFrame {
  std::array<AnimatorIKGoalRecord, kAvatarIKGoalCount> goals{};
  AnimatorLookAtRecord lookAt;
  std::map<HumanBodyBones, Quat> boneLocalRotations;
  std::uint64_t frame = 0;  // Time::frameCount() of the pass
  int layerCalls = 0;       // OnAnimatorIK rounds in that pass (one per IK layer)
};

// The animation controller of an object: parameters, layers of named states,
// declared transitions, events and the IK pass. Content declares the
// parameters, states and transitions; game code sets parameters and plays states.
class Animator final : public Behaviour {
  FLUME_COMPONENT(Animator)
 public:
  static constexpr const char* kAnyState = "Any State";
  // The empty state every layer has: nothing plays on the layer.
  static constexpr const char* kNullState = "Null";

  Animator();

  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Off: re-enabling the animator starts it over from its defaults.
  bool keepAnimatorStateOnDisable = false;

  // ---- content
  void AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0.0f);
  void AddBool(const std::string& name, bool defaultValue = false);
  void AddFloat(const std::string& name, float defaultValue = 0.0f);
  void AddInteger(const std::string& name, int defaultValue = 0);
  void AddTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const { return parameters_.count(name) > 0; }
  // Layer 0, "Base Layer", always exists and runs the IK pass.
  int AddLayer(const std::string& name, bool ikPass = false);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  void SetLayerIKPass(int layer, bool on);
  // The first state added to a layer is its default state, unless SetDefaultState says otherwise.
  AnimatorState& AddState(const std::string& name, float lengthSeconds, int layer = 0,
                          bool loop = false);
  void SetDefaultState(const std::string& name, int layer = 0);
  const AnimatorState* FindState(const std::string& name, int layer = 0) const;
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to, int layer = 0);

  // ---- parameters
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // A trigger stays set until a transition uses it or ResetTrigger clears it.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // ---- states. layer -1: the first layer that has the state.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
  void CrossFade(const std::string& state, float durationSeconds, int layer = -1);
  // During a cross-fade the current state is the one fading out.
  std::string CurrentStateName(int layer = 0) const;
  float NormalizedTime(int layer = 0) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // 0..1 through the cross-fade of a layer; 0 when none runs.
  float TransitionProgress(int layer = 0) const;

  // ---- IK; the setters work only inside OnAnimatorIK.
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetLookAtPosition(const Vec3& position);
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);
  void SetBoneLocalRotation(HumanBodyBones bone, const Quat& localRotation);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  Quat GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  const AnimatorIKFrame& ikFrame() const { return ik_; }
  bool InIKPass() const { return inIKPass_; }

  // One animation step: transitions, playback and events. The animation system
  // calls it every frame with the time of the update mode.
  void Tick(float dt);
  // Calls OnAnimatorIK(layer) on the active behaviours of this object, once per IK layer.
  void RunIKPass();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0.0f;  // bools and triggers as 0/1, ints exactly
    float defaultValue = 0.0f;
  };
  struct Playhead {
    int state = -1;  // index into the layer's states; -1 is "Null"
    double time = 0.0;
    bool entered = true;  // events at time 0 are still due
  };
  struct Layer {
    std::string name;
    bool ikPass = false;
    std::vector<AnimatorState> states;
    int defaultState = -1;
    Playhead current;
    Playhead next;
    bool fading = false;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
  };
  struct PendingEvent {
    std::string function;
    std::string state;
  };
  // A transition's states and its conditions' parameters, looked up when content changed
  // rather than by name every frame.
  struct TransitionLookup {
    bool fromAny = false;
    int from = -1;  // state index; -1 is "Null"
    int to = -1;
    std::vector<Parameter*> parameters;  // one per condition
  };
  // The lookups point into this animator's own parameters: a copy (a clone) looks up again.
  struct TransitionLookups {
    TransitionLookups() = default;
    TransitionLookups(const TransitionLookups&) {}
    TransitionLookups& operator=(const TransitionLookups&) {
      valid = false;
      return *this;
    }
    bool valid = false;
    std::vector<TransitionLookup> entries;  // one per transition
    // The transitions a layer may take, in declaration order: from any state, and by the
    // state they leave (fromState[from + 1], so "Null" has a list too).
    std::vector<std::size_t> fromAny;
    std::vector<std::vector<std::size_t>> fromState;
  };

  const std::string& ObjectName() const;
  Parameter* Param(const std::string& name, AnimatorParameterType type, const char* what);
  const Parameter* ParamForRead(const std::string& name, const char* what) const;
  bool ValidLayer(int layer, const char* what) const;
  int StateIndex(const Layer& layer, const std::string& name) const;
  int ResolveLayer(const std::string& state, int layer, const char* what) const;
  AnimatorStateInfo Info(const Layer& layer, const Playhead& p) const;
  float Normalized(const Layer& layer, const Playhead& p) const;
  void Validate();
  void ValidateTransition(AnimatorTransition& t);
  static bool ConditionHolds(const AnimatorCondition& c, const Parameter& p);
  TransitionLookup LookUp(const AnimatorTransition& t);
  void EvaluateTransitions(int layerIndex);
  // Takes transition i if it applies; false when it does not. `again` asks the caller to
  // stop: the lookups were made anew and the layer evaluated once more.
  bool TryTransition(std::size_t i, int layerIndex, bool fromAny, bool& again);
  void Advance(Layer& layer, Playhead& p, double dt);
  float MotionTime(const Layer& layer, const Playhead& p) const;
  const Motion* MotionOf(const Layer& layer, const Playhead& p) const;
  void ApplyMotion(const Layer& layer);
  void ResetToDefaults();
  bool CheckIKPass(const char* what);
  AnimatorIKGoalRecord& Goal(AvatarIKGoal goal);
  const AnimatorIKGoalRecord* GoalForRead(AvatarIKGoal goal) const;
  void Deliver(const std::vector<PendingEvent>& events);

  // Length first: game code looks parameters up by name every step, and most names in
  // a map differ in length, which settles a comparison before any characters are read.
  struct NameOrder {
    bool operator()(const std::string& a, const std::string& b) const {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
  };
  std::map<std::string, Parameter, NameOrder> parameters_;
  std::vector<Layer> layers_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<PendingEvent> pendingEvents_;
  TransitionLookups lookups_;
  // Whether this object has a HumanoidPose, as the animation system last found it.
  struct PoseLookup {
    PoseLookup() = default;
    PoseLookup(const PoseLookup&) {}
    PoseLookup& operator=(const PoseLookup&) {
      valid = false;
      return *this;
    }
    bool valid = false;
    bool found = false;
    std::uint64_t at = 0;  // GameObject::ComponentChanges() when it looked
  };
  PoseLookup poseLookup_;
  friend class AnimationSystem;
  bool validated_ = false;
  bool resetOnEnable_ = false;
  bool inIKPass_ = false;
  bool warnedIKOutsidePass_ = false;
  mutable std::set<std::string> reportedMissing_;
  AnimatorIKFrame ik_;
  AnimatorState discarded_;
};

}  // namespace engine
