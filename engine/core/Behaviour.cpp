/*
 * Gives a component named coroutines and delayed calls by passing them to Engine with the
 * behaviour as their owner. Invoke is built on the same path: it wraps the call in a routine that
 * waits first and names it with a prefix plus the method, and IsInvoking and CancelInvoke find it
 * by that name.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const std::string kInvokePrefix = "invoke:";

// The callable is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the wait has suspended it.
Routine InvokeLater(std::function<void()> call, float delay) {
  co_await WaitForSeconds{delay};
  call();
}
}  // namespace

// Only the enabled flag and the exposed methods are copied. The lifecycle flags, slot and order
// keep their defaults, so a copy does not count as awoken or started.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), methods_(other.methods_) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object only the flag changes and the engine is not told.
  if (gameObject()) Engine::Get().OnBehaviourEnabledChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return StartCoroutine(std::string(), std::move(routine));
}

RoutineHandle Behaviour::StartCoroutine(const std::string& name, Routine routine) {
  if (!gameObject() || !gameObject()->ActiveInHierarchy() || gameObject()->IsTemplate()) {
    LogError("StartCoroutine: '" + (gameObject() ? gameObject()->name() : std::string("?")) +
             "' is inactive; routines run only on active objects");
    return {};
  }
  return Engine::Get().StartRoutine(this, name, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }

void Behaviour::StopCoroutine(const std::string& name) { Engine::Get().StopRoutines(this, &name); }

void Behaviour::StopAllCoroutines() { Engine::Get().StopRoutines(this, nullptr); }

void Behaviour::Invoke(const std::string& method, float delaySeconds) {
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    LogError("Invoke: '" + method + "' is not a method of '" + gameObject()->name() + "'");
    return;
  }
  auto fn = it->second;
  // The stored function receives `this` when it is called, so a clone's methods run on the clone.
  StartCoroutine(kInvokePrefix + method, InvokeLater([fn, this] { fn(this); }, delaySeconds));
}

void Behaviour::Invoke(std::function<void()> call, float delaySeconds) {
  // Calls without a method name share the bare prefix, so they can only be cancelled together.
  StartCoroutine(kInvokePrefix, InvokeLater(std::move(call), delaySeconds));
}

bool Behaviour::IsInvoking(const std::string& method) const {
  return Engine::Get().HasRoutine(const_cast<Behaviour*>(this), kInvokePrefix + method);
}

void Behaviour::CancelInvoke() {
  // Every invoke routine carries the prefix; stop them all by walking the names.
  for (const auto& [name, fn] : methods_) StopCoroutine(kInvokePrefix + name);
  StopCoroutine(kInvokePrefix);
}

void Behaviour::CancelInvoke(const std::string& method) { StopCoroutine(kInvokePrefix + method); }

bool Behaviour::SendMessage(const std::string& method) {
  auto it = methods_.find(method);
  // An unknown name is reported only by the result, while Invoke logs an error.
  if (it == methods_.end()) return false;
  it->second(this);
  return true;
}

}  // namespace engine
