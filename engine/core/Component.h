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
  // This component as a Behaviour, or null; cheaper than a dynamic_cast in the frame loop.
  virtual Behaviour* AsBehaviour() { return nullptr; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine

// Gives a concrete component its copy hook for Instantiate.
#define FLUME_COMPONENT(ClassName)                              \
 public:                                                        \
  std::unique_ptr<::engine::Component> Clone() const override { \
    return std::make_unique<ClassName>(*this);                  \
  }                                                             \
                                                                \
 private:
