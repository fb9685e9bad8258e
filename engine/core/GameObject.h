#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// The component as a T, or null. A final class is told by its exact type, which costs
// a fraction of a dynamic_cast's walk of the class tree (searches run every frame).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>) {
    static_assert(std::is_same_v<typename T::FlumeConcreteClass, T>,
                  "a final component declares FLUME_COMPONENT itself");
    return c->ConcreteType() == T::StaticConcreteType() ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

// A named thing in a scene: one Transform plus a list of components.
// Create objects through GameObject::Create (or Engine::CreateObject); the engine owns them.
class GameObject final : public Object {
 public:
  // A new, active object in the current scene at the world origin.
  static GameObject* Create(const std::string& name = "GameObject");

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Goes up whenever any object's layer changes: a system that copies layers (physics)
  // looks again only then.
  static std::uint64_t LayerChanges();
  // Goes up whenever a component is added to or removed from any object: a system that
  // keeps what it found among an object's components looks again only then.
  static std::uint64_t ComponentChanges();
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // A template is a master copy for Instantiate: no lifecycle, invisible to searches.
  bool IsTemplate() const { return isTemplate_; }
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }
  // True once Destroy was called, even before the object goes away at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* Parent() const;

 private:
  friend class Engine;
  friend class Transform;
  GameObject(Engine& engine, const std::string& name);

  Component* Attach(std::unique_ptr<Component> component);
  static void NoteComponentChange();
  void RefreshActiveInHierarchy();

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool survivesSceneLoad_ = false;
  bool destroying_ = false;
  bool dead_ = false;
  int sceneHandle_ = 0;
  std::size_t index_ = 0;  // place in the engine's object list
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
