#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
// Component::GetComponent and friends are defined with GameObject.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled flag and the lifecycle the frame loop drives.
// Callback order for one behaviour: Awake, OnEnable, Start (before its first
// FixedUpdate or Update), then FixedUpdate/Update/LateUpdate every frame, and
// OnDisable, OnDestroy at the end.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  Behaviour* AsBehaviour() final { return this; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->ActiveInHierarchy() && IsAlive();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that they ran, so the frame stops visiting a behaviour
  // for a callback it does not have.
  virtual void Update() { lacks_ |= kLacksUpdate; }
  virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The physics callbacks' empty defaults note that they ran too: the physics world stops
  // calling a behaviour for a callback it does not have.
  virtual void OnTriggerEnter(Collider& /*other*/) { lacks_ |= kLacksTriggerEnter; }
  virtual void OnTriggerStay(Collider& /*other*/) { lacks_ |= kLacksTriggerStay; }
  virtual void OnTriggerExit(Collider& /*other*/) { lacks_ |= kLacksTriggerExit; }
  virtual void OnCollisionEnter(const Collision& /*collision*/) { lacks_ |= kLacksCollisionEnter; }
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines. The first leg runs at once; a routine stops when its behaviour is
  // disabled, deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(const std::string& name, Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  // Calls a method registered with Expose (or any callable) after a delay in game time.
  void Invoke(const std::string& method, float delaySeconds);
  void Invoke(std::function<void()> call, float delaySeconds);
  bool IsInvoking(const std::string& method) const;
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  // Calls a registered method now (buttons and animation events bind by name).
  bool SendMessage(const std::string& method);

  static constexpr std::uint8_t kLacksTriggerEnter = 8, kLacksTriggerStay = 16,
                                kLacksTriggerExit = 32, kLacksCollisionEnter = 64;
  // Whether its class was found not to have the given callback (its empty default ran).
  bool Lacks(std::uint8_t callback) const { return (lacks_ & callback) != 0; }

 protected:
  // For a behaviour whose Update only changes what is drawn (a scrolling texture, say):
  // the frame does not call its Update while nobody watches (Engine::Watched()).
  void UpdateOnlyWhileWatched() { updateOnlyWatched_ = true; }
  // Registers a method by name for Invoke and SendMessage. Stores a member
  // pointer, so clones call their own copy.
  template <class T>
  void Expose(const std::string& method, void (T::*fn)()) {
    methods_[method] = [fn](Behaviour* self) { (static_cast<T*>(self)->*fn)(); };
  }

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool parked_ = false;  // awake, not started, waiting to be active and enabled
  static constexpr std::uint8_t kLacksUpdate = 1, kLacksFixedUpdate = 2, kLacksLateUpdate = 4;
  std::uint8_t lacks_ = 0;
  bool updateOnlyWatched_ = false;
  std::size_t slot_ = static_cast<std::size_t>(-1);
  std::uint64_t order_ = 0;  // attach order in its engine; never reused
  std::map<std::string, std::function<void(Behaviour*)>> methods_;
};

}  // namespace engine
