#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a GameObject. Components are copied by Instantiate
// through Clone(); declare FLUME_COMPONENT(ClassName) in every concrete class.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  // One address per concrete class (the one that declares FLUME_COMPONENT): telling a
  // class by it costs a call, where a typeid compare of two classes compares their names.
  virtual const void* ConcreteType() const = 0;
  // This component as a Behaviour, or null; cheaper than a dynamic_cast in the frame loop.
  virtual Behaviour* AsBehaviour() { return nullptr; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine

// Gives a concrete component its copy hook for Instantiate and its class's address.
#define FLUME_COMPONENT(ClassName)                                           \
 public:                                                                     \
  std::unique_ptr<::engine::Component> Clone() const override {              \
    return std::make_unique<ClassName>(*this);                               \
  }                                                                          \
  using FlumeConcreteClass [[maybe_unused]] = ClassName;                     \
  static const void* StaticConcreteType() {                                  \
    static char key;                                                         \
    return &key;                                                             \
  }                                                                          \
  const void* ConcreteType() const override { return StaticConcreteType(); } \
                                                                             \
 private:
