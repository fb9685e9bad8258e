/*
 * Runs a layered state machine whose content is built from code: parameters, states and
 * transitions, referred to by name. Tick works out the name lookups again after content changed,
 * then takes each layer in turn through its transitions and moves its playheads, collecting the
 * animation events they pass. Only when all layers have moved are the motions applied and the
 * events sent to the other behaviours on the object. RunIKPass lets OnAnimatorIK handlers fill a
 * fresh record of goals, which the getters hand out until the next pass. State index -1 stands for
 * an empty layer.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Slack for rounding when times are compared: an event, exit time or fade end that a step misses
// by a hair still counts. It is added to seconds in Advance and Tick, and to normalized time for
// exit times.
constexpr double kEventEpsilon = 1e-6;
// Below this a looping state is treated as a pose: one event round, no wrapping.
constexpr double kShortestLoop = 1e-4;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

const char* AdderName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "AddFloat";
    case AnimatorParameterType::Int:
      return "AddInteger";
    case AnimatorParameterType::Bool:
      return "AddBool";
    case AnimatorParameterType::Trigger:
      return "AddTrigger";
  }
  return "AddParameter";
}
}  // namespace

// Layer 0 exists from the start; AddState and ResolveLayer rely on that when they fall back to it.
Animator::Animator() { layers_.push_back(Layer{"Base Layer", true, {}, -1, {}, {}, false, 0, 0}); }

// Returns a reference, so the placeholder for an animator without an object has to be static.
const std::string& Animator::ObjectName() const {
  static const std::string none = "?";
  return gameObject() ? gameObject()->name() : none;
}

// ---------------------------------------------------------------- content

void Animator::AddParameter(const std::string& name, AnimatorParameterType type,
                            float defaultValue) {
  // All types are stored as floats, so the default is first brought to the form its type is tested
  // in: a trigger starts unset, a bool becomes 0 or 1 and an int becomes whole, for example 2.5
  // turns into 3.
  if (type == AnimatorParameterType::Trigger) defaultValue = 0.0f;
  if (type == AnimatorParameterType::Bool) defaultValue = defaultValue != 0.0f ? 1.0f : 0.0f;
  if (type == AnimatorParameterType::Int) defaultValue = std::round(defaultValue);
  // Declaring a name again replaces its type and its current value. Transitions were checked
  // against the old type, so they must be validated anew.
  parameters_[name] = Parameter{type, defaultValue, defaultValue};
  validated_ = false;
}

void Animator::AddBool(const std::string& name, bool defaultValue) {
  AddParameter(name, AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
void Animator::AddFloat(const std::string& name, float defaultValue) {
  AddParameter(name, AnimatorParameterType::Float, defaultValue);
}
void Animator::AddInteger(const std::string& name, int defaultValue) {
  AddParameter(name, AnimatorParameterType::Int, static_cast<float>(defaultValue));
}
void Animator::AddTrigger(const std::string& name) {
  AddParameter(name, AnimatorParameterType::Trigger);
}

int Animator::AddLayer(const std::string& name, bool ikPass) {
  Layer l;
  l.name = name;
  l.ikPass = ikPass;
  layers_.push_back(std::move(l));
  return layerCount() - 1;
}

std::string Animator::GetLayerName(int layer) const {
  return ValidLayer(layer, "GetLayerName") ? layers_[static_cast<std::size_t>(layer)].name : "";
}

void Animator::SetLayerIKPass(int layer, bool on) {
  if (ValidLayer(layer, "SetLayerIKPass")) layers_[static_cast<std::size_t>(layer)].ikPass = on;
}

AnimatorState& Animator::AddState(const std::string& name, float lengthSeconds, int layer,
                                  bool loop) {
  // A wrong layer is reported and the state goes to the base layer, so the caller still gets a
  // real state back.
  if (!ValidLayer(layer, "AddState")) layer = 0;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (name == kNullState || name == kAnyState || name.empty()) {
    LogError("Animator '" + ObjectName() + "': '" + name +
             "' is reserved and cannot name a state; pick another name");
    // The caller may still add events to what it gets back; they go nowhere.
    discarded_ = AnimatorState{};
    return discarded_;
  }
  // Written as a negation so that NaN is caught along with negative lengths.
  if (!(lengthSeconds >= 0.0f)) {
    LogError("Animator '" + ObjectName() + "': state '" + name + "' has length " +
             std::to_string(lengthSeconds) + "; using 0 (a still pose)");
    lengthSeconds = 0.0f;
  }
  const int existing = StateIndex(l, name);
  AnimatorState s;
  s.name = name;
  s.length = lengthSeconds;
  s.loop = loop;
  validated_ = false;
  if (existing >= 0) {
    LogError("Animator '" + ObjectName() + "': state '" + name + "' was added twice to layer " +
             std::to_string(layer) + "; the second replaces the first");
    // Replacing in place keeps the state's index, so playheads, the default state and the other
    // states' indices stay right.
    return l.states[static_cast<std::size_t>(existing)] = s;
  }
  l.states.push_back(s);
  if (l.defaultState < 0) {
    // While a layer has no default, adding a state makes index 0 the default. The playhead moves
    // there only if the layer is empty and not fading, so something already playing is left alone.
    l.defaultState = 0;
    if (l.current.state < 0 && !l.fading) l.current = Playhead{0, 0.0, true};
  }
  return l.states.back();
}

void Animator::SetDefaultState(const std::string& name, int layer) {
  if (!ValidLayer(layer, "SetDefaultState")) return;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  const int idx = name == kNullState ? -1 : StateIndex(l, name);
  if (idx < 0 && name != kNullState) {
    LogError("Animator '" + ObjectName() + "': SetDefaultState: no state '" + name + "' on layer " +
             std::to_string(layer) + "; add it first");
    return;
  }
  // Takes effect at once as well as on later resets: the layer jumps to the start of the state and
  // drops a running fade. With Null, idx is -1 and the layer becomes empty.
  l.defaultState = idx;
  l.current = Playhead{idx, 0.0, true};
  l.fading = false;
}

// Unlike most calls that take a layer, this one reports nothing: a wrong layer or an unknown name
// simply gives null.
const AnimatorState* Animator::FindState(const std::string& name, int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  const int idx = StateIndex(l, name);
  return idx < 0 ? nullptr : &l.states[static_cast<std::size_t>(idx)];
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to,
                                            int layer) {
  // The names are not checked here, so a transition may be declared before its states and
  // parameters. Validate checks them at the next Tick, by which time the caller has normally
  // filled in conditions and exit time through the reference.
  AnimatorTransition t;
  t.layer = layer;
  t.from = from;
  t.to = to;
  transitions_.push_back(t);
  validated_ = false;
  return transitions_.back();
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::Param(const std::string& name, AnimatorParameterType type,
                                     const char* what) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    LogError("Animator '" + ObjectName() + "': " + what + ": parameter '" + name +
             "' does not exist; declare it with " + AdderName(type) + " (added as a " +
             TypeName(type) + " now)");
    // A missing parameter is created with the type the caller used, so the write still takes
    // effect; a transition that was broken for lack of it is checked again at the next Tick.
    AddParameter(name, type);
    return &parameters_[name];
  }
  // Bools and triggers stand in for each other: both hold 0 or 1 and take the same tests, so
  // SetBool on a trigger is accepted. A trigger set that way is still used up by the transition
  // that tests it.
  const bool boolish =
      type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  const bool paramBoolish = it->second.type == AnimatorParameterType::Bool ||
                            it->second.type == AnimatorParameterType::Trigger;
  if (it->second.type != type && !(boolish && paramBoolish)) {
    LogError("Animator '" + ObjectName() + "': " + what + ": parameter '" + name + "' is a " +
             TypeName(it->second.type) + ", not a " + TypeName(type) + "; ignored");
    return nullptr;
  }
  return &it->second;
}

// Unlike Param, a read neither creates the parameter nor compares types: GetInteger on a float
// parameter holding 2.7 gives 2.
const Animator::Parameter* Animator::ParamForRead(const std::string& name, const char* what) const {
  auto it = parameters_.find(name);
  if (it != parameters_.end()) return &it->second;
  // insert() reports true only for a new entry, so a name that is read every frame is logged once.
  // ValidateTransition keeps its reported lines in the same set.
  if (reportedMissing_.insert(name).second)
    LogError("Animator '" + ObjectName() + "': " + what + ": parameter '" + name +
             "' does not exist; reading its default");
  return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = Param(name, AnimatorParameterType::Bool, "SetBool"))
    p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = ParamForRead(name, "GetBool");
  return p && p->value != 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
  // A stored NaN would make both Greater and Less fail, silently blocking the transitions that
  // test the parameter.
  if (std::isnan(value)) {
    LogError("Animator '" + ObjectName() + "': SetFloat: '" + name + "' was given NaN; ignored");
    return;
  }
  if (Parameter* p = Param(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = ParamForRead(name, "GetFloat");
  return p ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // The float that holds the value represents whole numbers exactly up to 16,777,216 in size.
  if (Parameter* p = Param(name, AnimatorParameterType::Int, "SetInteger"))
    p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = ParamForRead(name, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(const std::string& name) {
  // The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
  // animator is reset. Setting it twice before that counts once.
  if (Parameter* p = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}

// ---------------------------------------------------------------- states

bool Animator::ValidLayer(int layer, const char* what) const {
  if (layer >= 0 && layer < layerCount()) return true;
  LogError("Animator '" + ObjectName() + "': " + what + ": layer " + std::to_string(layer) +
           " does not exist (" + std::to_string(layerCount()) + " layers); add it with AddLayer");
  return false;
}

int Animator::StateIndex(const Layer& layer, const std::string& name) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the layer to play the state on, or -1 after logging. A negative layer means search: the
// lowest layer that has the state wins, and Null, which no layer owns, goes to the base layer.
int Animator::ResolveLayer(const std::string& state, int layer, const char* what) const {
  if (layer >= 0) {
    if (!ValidLayer(layer, what)) return -1;
    if (state == kNullState || StateIndex(layers_[static_cast<std::size_t>(layer)], state) >= 0)
      return layer;
  } else {
    if (state == kNullState) return 0;
    for (int i = 0; i < layerCount(); ++i)
      if (StateIndex(layers_[static_cast<std::size_t>(i)], state) >= 0) return i;
  }
  LogError("Animator '" + ObjectName() + "': " + what + ": no state '" + state + "'" +
           (layer >= 0 ? " on layer " + std::to_string(layer) : std::string(" on any layer")) +
           "; add it with AddState or play \"Null\" to empty the layer");
  return -1;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const int li = ResolveLayer(state, layer, "Play");
  if (li < 0) return;
  Layer& l = layers_[static_cast<std::size_t>(li)];
  const int idx = state == kNullState ? -1 : StateIndex(l, state);
  const double length = idx < 0 ? 0.0 : l.states[static_cast<std::size_t>(idx)].length;
  // Only the lower end is clamped, so 1.25 on a 2 second state starts at 2.5 seconds, in the
  // second pass if it loops. The playhead is marked as entered, which lets the next Advance fire
  // an event lying exactly at the start time.
  l.current = Playhead{idx, std::max(0.0f, normalizedTime) * length, true};
  l.fading = false;
}

void Animator::CrossFade(const std::string& state, float durationSeconds, int layer) {
  // Zero, negative and NaN durations switch at once. This also keeps fadeDuration above zero
  // during a fade, which the divisions in TransitionProgress and ApplyMotion need.
  if (!(durationSeconds > 0.0f)) {
    Play(state, layer);
    return;
  }
  const int li = ResolveLayer(state, layer, "CrossFade");
  if (li < 0) return;
  Layer& l = layers_[static_cast<std::size_t>(li)];
  // A fade that is cut short hands over from wherever the incoming state had got to.
  if (l.fading) l.current = l.next;
  l.next = Playhead{state == kNullState ? -1 : StateIndex(l, state), 0.0, true};
  l.fading = true;
  l.fadeDuration = durationSeconds;
  l.fadeElapsed = 0.0f;
}

// Loops are not wrapped: 2.5 means halfway through the third pass, so an exit time of 0.9 keeps
// holding once it is reached. A state of length 0 counts as finished (1), which lets exit times up
// to 1 pass at once, while an empty layer gives 0.
float Animator::Normalized(const Layer& layer, const Playhead& p) const {
  if (p.state < 0) return 0.0f;
  const AnimatorState& s = layer.states[static_cast<std::size_t>(p.state)];
  if (s.length <= 0.0f) return 1.0f;
  return static_cast<float>(p.time / s.length);
}

AnimatorStateInfo Animator::Info(const Layer& layer, const Playhead& p) const {
  AnimatorStateInfo info;
  // An empty layer is a valid answer too, under the name Null; only a wrong layer or the lack of a
  // fade returns an info that was not filled in here.
  info.valid = true;
  info.normalizedTime = Normalized(layer, p);
  if (p.state < 0) {
    info.name = kNullState;
    return info;
  }
  const AnimatorState& s = layer.states[static_cast<std::size_t>(p.state)];
  info.name = s.name;
  info.length = s.length;
  info.loop = s.loop;
  return info;
}

std::string Animator::CurrentStateName(int layer) const {
  return GetCurrentAnimatorStateInfo(layer).name;
}
float Animator::NormalizedTime(int layer) const {
  return GetCurrentAnimatorStateInfo(layer).normalizedTime;
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return Info(l, l.current);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return l.fading ? Info(l, l.next) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer, "IsInTransition") && layers_[static_cast<std::size_t>(layer)].fading;
}
float Animator::TransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 0.0f;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- stepping

void Animator::ValidateTransition(AnimatorTransition& t) {
  auto fail = [&](const std::string& why) {
    t.broken = true;
    const std::string line = "Animator '" + ObjectName() + "': transition '" + t.from + "' -> '" +
                             t.to + "' never fires: " + why;
    // Checked again whenever content changes; say it once.
    if (reportedMissing_.insert(line).second) LogError(line);
  };
  // The layer is tested first because the state checks below index layers_ with it.
  if (t.layer < 0 || t.layer >= layerCount())
    return fail("layer " + std::to_string(t.layer) + " does not exist");
  const Layer& l = layers_[static_cast<std::size_t>(t.layer)];
  if (t.from != kAnyState && t.from != kNullState && StateIndex(l, t.from) < 0)
    return fail("no state '" + t.from + "'");
  if (t.to != kNullState && StateIndex(l, t.to) < 0) return fail("no state '" + t.to + "'");
  // With nothing to wait for it would be taken as soon as its source state is current. A negative
  // exit time means there is none.
  if (t.conditions.empty() && t.exitTime < 0.0f)
    return fail("it has neither a condition nor an exit time");
  for (const AnimatorCondition& c : t.conditions) {
    auto it = parameters_.find(c.parameter);
    if (it == parameters_.end()) return fail("no parameter '" + c.parameter + "'");
    const AnimatorParameterType type = it->second.type;
    const bool boolish =
        type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool testsTruth =
        c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
    const bool testsEquality =
        c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
    // Bools and triggers take only If and IfNot, and numbers never do. Greater and Less work on
    // ints and floats, Equals and NotEqual on ints alone, since the comparison cuts off fractions.
    if (boolish != testsTruth || (testsEquality && type != AnimatorParameterType::Int))
      return fail(std::string("parameter '") + c.parameter + "' is a " + TypeName(type) +
                  " and cannot be tested that way");
  }
}

// Turns the names into indices and parameter pointers, so that testing a transition compares no
// strings. It must follow ValidateTransition, which made sure that layer, states and parameters
// exist; a broken transition gets an empty entry.
Animator::TransitionLookup Animator::LookUp(const AnimatorTransition& t) {
  TransitionLookup found;
  if (t.broken) return found;
  const Layer& l = layers_[static_cast<std::size_t>(t.layer)];
  found.fromAny = t.from == kAnyState;
  // Both Null and any-state give -1 here; fromAny tells them apart.
  found.from = found.fromAny || t.from == kNullState ? -1 : StateIndex(l, t.from);
  found.to = t.to == kNullState ? -1 : StateIndex(l, t.to);
  for (const AnimatorCondition& c : t.conditions)
    found.parameters.push_back(&parameters_.find(c.parameter)->second);
  return found;
}

void Animator::Validate() {
  validated_ = true;
  lookups_.entries.clear();
  lookups_.fromAny.clear();
  lookups_.fromState.clear();
  for (AnimatorTransition& t : transitions_) {
    // Judged afresh every time, because the state or parameter it lacked may have been added
    // since.
    t.broken = false;
    ValidateTransition(t);
    // Broken transitions get an entry too, so that an entry has the same index as its transition
    // in transitions_.
    lookups_.entries.push_back(LookUp(t));
    const TransitionLookup& found = lookups_.entries.back();
    const std::size_t index = lookups_.entries.size() - 1;
    if (t.broken) continue;
    if (found.fromAny) {
      lookups_.fromAny.push_back(index);
      continue;
    }
    // Slot 0 holds the transitions from Null and slot n + 1 those from state n, so one from state
    // 2 lands in slot 3. Layers share the slots, which is why TryTransition compares the layer.
    // Within a slot the order of declaration is kept and decides which of two ready transitions
    // wins.
    const auto slot = static_cast<std::size_t>(found.from + 1);
    if (lookups_.fromState.size() <= slot) lookups_.fromState.resize(slot + 1);
    lookups_.fromState[slot].push_back(index);
  }
  lookups_.valid = true;
}

bool Animator::ConditionHolds(const AnimatorCondition& c, const Parameter& p) {
  const float v = p.value;
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return v != 0.0f;
    case AnimatorConditionMode::IfNot:
      return v == 0.0f;
    case AnimatorConditionMode::Greater:
      return v > c.threshold;
    case AnimatorConditionMode::Less:
      return v < c.threshold;
    case AnimatorConditionMode::Equals:
      return static_cast<int>(v) == static_cast<int>(c.threshold);
    case AnimatorConditionMode::NotEqual:
      return static_cast<int>(v) != static_cast<int>(c.threshold);
  }
  return false;
}

// Takes at most one transition per call. Two instant transitions in a row, A to B and B to C,
// therefore need two ticks, and B is current for the first of them.
void Animator::EvaluateTransitions(int layerIndex) {
  const Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
  if (l.fading) return;  // a running cross-fade is not interrupted by declared transitions
  // Any-state transitions are checked first, then those of the current state. Index
  // loops: a transition taken, or lookups made anew, end the walk at once.
  bool again = false;
  for (std::size_t k = 0; k < lookups_.fromAny.size(); ++k)
    if (TryTransition(lookups_.fromAny[k], layerIndex, true, again) || again) return;
  const auto slot = static_cast<std::size_t>(l.current.state + 1);
  // The table is only as long as the highest state with transitions needs; a state beyond its end
  // has none.
  if (slot >= lookups_.fromState.size()) return;
  for (std::size_t k = 0; k < lookups_.fromState[slot].size(); ++k)
    if (TryTransition(lookups_.fromState[slot][k], layerIndex, false, again) || again) return;
}

bool Animator::TryTransition(std::size_t i, int layerIndex, bool fromAny, bool& again) {
  const AnimatorTransition& t = transitions_[i];
  const TransitionLookup& found = lookups_.entries[i];
  const Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
  if (t.layer != layerIndex) return false;
  // Without this test an any-state transition whose condition stays true would restart its own
  // target as soon as each fade ended.
  if (fromAny && !t.canTransitionToSelf && found.to == l.current.state) return false;
  // Tick tests this before it advances the playhead, so the transition is taken in the tick after
  // the one that reached the exit time. For 0.9 on a 2 second state that is once the playhead
  // stands at 1.8 seconds. An empty layer stays at 0 and does not reach a later exit time.
  if (t.exitTime >= 0.0f && Normalized(l, l.current) + kEventEpsilon < t.exitTime) return false;
  if (found.parameters.size() != t.conditions.size()) {
    // Conditions were added to it (through the reference AddTransition gave) since.
    Validate();
    // Validate has rebuilt the tables that found and the caller's loops refer to, so the layer is
    // walked from the beginning here, and again tells the caller to stop. The new entries match
    // their conditions, and transitions now found broken are in no slot, so this does not go round
    // endlessly.
    EvaluateTransitions(layerIndex);
    again = true;
    return false;
  }
  // All conditions must hold before any trigger is cleared, so a failed attempt leaves triggers
  // set for later. Layers run in order: a trigger used up on layer 0 is already unset when layer 1
  // tests it in the same tick.
  for (std::size_t c = 0; c < t.conditions.size(); ++c)
    if (!ConditionHolds(t.conditions[c], *found.parameters[c])) return false;
  // The triggers it tested are used up.
  for (Parameter* p : found.parameters)
    if (p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
  CrossFade(t.to, t.duration, layerIndex);
  return true;
}

// Moves one playhead and queues the events between its old and new time. The new time is not
// wrapped or held at the length; Normalized and MotionTime interpret it.
void Animator::Advance(Layer& layer, Playhead& p, double dt) {
  if (p.state < 0) {
    p.entered = false;
    return;
  }
  const AnimatorState& s = layer.states[static_cast<std::size_t>(p.state)];
  const double a = p.time;
  const double b = a + std::max(0.0, dt * s.speed);
  const double length = s.length;
  const bool wraps = s.loop && length > kShortestLoop;
  for (const AnimationEvent& e : s.events) {
    // An event placed outside the state is pulled to its start or end, so it can still fire.
    const double et = std::clamp(static_cast<double>(e.time), 0.0, std::max(length, 0.0));
    // Every loop puts the event at et + k * length; a non-looping state has only k = 0.
    double t = wraps ? et + std::floor(a / length) * length : et;
    // Start from the latest occurrence at or before the old time. With length 1, an event at 0.25
    // and a step from 0.9 to 1.3, t runs through 0.25 (already past), 1.25 (fires) and 2.25 (ends
    // the loop). A step longer than the state fires the event once per pass.
    if (wraps && t > a + kEventEpsilon) t -= length;
    for (; t <= b + kEventEpsilon; t += length) {
      // A freshly entered state includes its start time, so an event at 0 fires. Later steps
      // exclude it, because the step before already covered its own end: an event at 0.5 does not
      // fire twice when one step ends and the next begins there.
      const bool due = p.entered ? t >= a - kEventEpsilon : t > a + kEventEpsilon;
      if (due) pendingEvents_.push_back({e.functionName, s.name});
      if (!wraps) break;
    }
  }
  p.time = b;
  p.entered = false;
}

void Animator::Tick(float dt) {
  if (!validated_ || !lookups_.valid) Validate();
  // Negative time and negative speed count as 0, so playback does not run backwards. A step of 0
  // still tests transitions and fires the events at the start of a state just entered.
  const double step = static_cast<double>(std::max(0.0f, dt)) * std::max(0.0f, speed);
  for (int i = 0; i < layerCount(); ++i) {
    EvaluateTransitions(i);
    Layer& l = layers_[static_cast<std::size_t>(i)];
    Advance(l, l.current, step);
    if (!l.fading) continue;
    // During a fade both states run and both fire their events. The fade uses the animator's speed
    // but not the states' own: at speed 2, a fade of 0.2 seconds is over after 0.1.
    Advance(l, l.next, step);
    l.fadeElapsed += static_cast<float>(step);
    if (l.fadeElapsed + kEventEpsilon >= l.fadeDuration) {
      // The incoming playhead is taken over with the time it has reached and its entered mark
      // already cleared, so the state neither restarts nor repeats its first events.
      l.current = l.next;
      l.fading = false;
    }
  }
  // Motions come after all layers have settled and before the events, so handlers find the object
  // already moved for this step.
  for (const Layer& l : layers_) ApplyMotion(l);
  if (pendingEvents_.empty()) return;
  std::vector<PendingEvent> events;
  // Handlers may call back into this animator, so the batch is moved out of the member first. A
  // reset made by a handler clears pendingEvents_ but does not disturb the delivery under way.
  events.swap(pendingEvents_);
  Deliver(events);
}

// Needs a playhead that has a state, which MotionOf checks first. A loop is wrapped into one pass,
// so 5 seconds into a 2 second state gives 1; other states pass their time on even beyond the
// length.
float Animator::MotionTime(const Layer& layer, const Playhead& p) const {
  const AnimatorState& s = layer.states[static_cast<std::size_t>(p.state)];
  if (s.loop && s.length > kShortestLoop)
    return static_cast<float>(std::fmod(p.time, static_cast<double>(s.length)));
  return static_cast<float>(p.time);
}

const Motion* Animator::MotionOf(const Layer& layer, const Playhead& p) const {
  if (p.state < 0) return nullptr;
  const Motion& m = layer.states[static_cast<std::size_t>(p.state)].motion;
  return m.empty() ? nullptr : &m;
}

// Layers apply in order, so a later layer's motion wins where two move the same thing.
void Animator::ApplyMotion(const Layer& layer) {
  Transform* self = transform();
  const Motion* current = MotionOf(layer, layer.current);
  const Motion* next = layer.fading ? MotionOf(layer, layer.next) : nullptr;
  // Blending needs a motion on both sides. The weight runs from the outgoing to the incoming
  // motion, for example 0.05 of 0.2 seconds gives 0.25, and stays below 1 because Tick ends the
  // fade first.
  if (current && next) {
    ApplyMotionBlend(self, *current, MotionTime(layer, layer.current), *next,
                     MotionTime(layer, layer.next), layer.fadeElapsed / layer.fadeDuration);
  } else if (next) {
    // With nothing to blend from, the incoming motion applies in full from the first step of the
    // fade.
    next->Apply(self, MotionTime(layer, layer.next));
  } else if (current) {
    // Also the case while fading to Null or to a state without motion: the outgoing motion stays
    // in full until the fade ends.
    current->Apply(self, MotionTime(layer, layer.current));
  }
}

void Animator::Deliver(const std::vector<PendingEvent>& events) {
  for (const PendingEvent& e : events) {
    // Asked again before every event, since the handler of the one before may have destroyed the
    // object or this animator.
    if (!gameObject() || !IsAlive()) return;
    bool received = false;
    // Index loop: a handler may add components to this object.
    const auto& components = gameObject()->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      auto* b = components[i]->AsBehaviour();
      // All behaviours that know the function get the event, not just the first. Disabled ones are
      // included, unlike in RunIKPass, where only active and enabled behaviours are called.
      if (b && b->IsAlive() && b != this && b->SendMessage(e.function)) received = true;
    }
    if (!received)
      LogError("Animator '" + ObjectName() + "': animation event '" + e.function + "' of state '" +
               e.state + "' has no receiver; Expose a method named '" + e.function +
               "' on a behaviour of this object");
  }
}

void Animator::RunIKPass() {
  // Goals do not carry over: handlers have to set them again in every pass, or the record is left
  // at its defaults.
  ik_ = AnimatorIKFrame{};
  ik_.frame = Time::frameCount();
  if (!gameObject()) return;
  inIKPass_ = true;
  for (int layer = 0; layer < layerCount(); ++layer) {
    // Handlers are called once for each layer with the IK pass on, all writing to the same record,
    // so a later layer overwrites what an earlier one set.
    if (!layers_[static_cast<std::size_t>(layer)].ikPass) continue;
    ik_.layerCalls++;
    const auto& components = gameObject()->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      auto* b = components[i]->AsBehaviour();
      if (b && b != this && b->IsActiveAndEnabled()) b->OnAnimatorIK(layer);
    }
  }
  inIKPass_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Animator::ResetToDefaults() {
  for (auto& [name, p] : parameters_) p.value = p.defaultValue;
  for (Layer& l : layers_) {
    // The playheads count as newly entered, so events at the start of the default states fire
    // again.
    l.current = Playhead{l.defaultState, 0.0, true};
    l.fading = false;
  }
  pendingEvents_.clear();
}

void Animator::OnEnable() {
  // The reset waits until the animator is enabled again, so its last state and parameters can
  // still be read while it is disabled.
  if (resetOnEnable_) ResetToDefaults();
  resetOnEnable_ = false;
  Engine::Get().GetSystem<AnimationSystem>().Register(this);
}

void Animator::OnDisable() {
  // The choice is read at the moment of disabling; changing keepAnimatorStateOnDisable afterwards
  // does not affect the next enable.
  resetOnEnable_ = !keepAnimatorStateOnDisable;
  Engine::Get().GetSystem<AnimationSystem>().Unregister(this);
}

// ---------------------------------------------------------------- IK

bool Animator::CheckIKPass(const char* what) {
  if (inIKPass_) return true;
  // Only the first misuse is logged, whichever setter it came from, since such calls tend to
  // repeat every frame. The call itself has no effect.
  if (!warnedIKOutsidePass_) {
    warnedIKOutsidePass_ = true;
    LogError("Animator '" + ObjectName() + "': " + what +
             " works only inside OnAnimatorIK; move the call into OnAnimatorIK(layerIndex)");
  }
  return false;
}

AnimatorIKGoalRecord& Animator::Goal(AvatarIKGoal goal) {
  // Writes clamp a goal outside the enum to the nearest one so that a reference can be returned;
  // GoalForRead returns null instead, and the getters then give their fallback values.
  const int i = std::clamp(static_cast<int>(goal), 0, kAvatarIKGoalCount - 1);
  return ik_.goals[static_cast<std::size_t>(i)];
}

const AnimatorIKGoalRecord* Animator::GoalForRead(AvatarIKGoal goal) const {
  const int i = static_cast<int>(goal);
  if (i < 0 || i >= kAvatarIKGoalCount) return nullptr;
  return &ik_.goals[static_cast<std::size_t>(i)];
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
  if (!CheckIKPass("SetIKPosition")) return;
  Goal(goal).position = position;
  Goal(goal).positionSet = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
  if (!CheckIKPass("SetIKRotation")) return;
  Goal(goal).rotation = rotation;
  Goal(goal).rotationSet = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (CheckIKPass("SetIKPositionWeight"))
    Goal(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (CheckIKPass("SetIKRotationWeight"))
    Goal(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetLookAtPosition(const Vec3& position) {
  if (!CheckIKPass("SetLookAtPosition")) return;
  ik_.lookAt.position = position;
  ik_.lookAt.positionSet = true;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  if (!CheckIKPass("SetLookAtWeight")) return;
  auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  ik_.lookAt.weight = unit(weight);
  ik_.lookAt.bodyWeight = unit(bodyWeight);
  ik_.lookAt.headWeight = unit(headWeight);
  ik_.lookAt.eyesWeight = unit(eyesWeight);
  ik_.lookAt.clampWeight = unit(clampWeight);
}
void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quat& localRotation) {
  if (!CheckIKPass("SetBoneLocalRotation")) return;
  if (bone == HumanBodyBones::LastBone) {
    LogError("Animator '" + ObjectName() + "': SetBoneLocalRotation: LastBone is not a bone");
    return;
  }
  // One rotation is kept per bone, so the last call in a pass wins.
  ik_.boneLocalRotations[bone] = localRotation;
}
// Reading is not tied to the pass: between passes the getters return what the latest one recorded.
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  const auto* g = GoalForRead(goal);
  return g ? g->position : Vec3(0.0f);
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
  const auto* g = GoalForRead(goal);
  return g ? g->rotation : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  const auto* g = GoalForRead(goal);
  return g ? g->positionWeight : 0.0f;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  const auto* g = GoalForRead(goal);
  return g ? g->rotationWeight : 0.0f;
}

}  // namespace engine
