/*
 * Builds objects around their Transform and reports their changes. Layer and component changes
 * raise process-wide counters that systems can poll, while attached components and activity flips
 * also go straight to the engine. Whether an object is active in the hierarchy is cached per
 * object, so SetActive pushes a change down through the whole subtree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name) { return Engine::Get().CreateObject(name); }

GameObject::GameObject(Engine& engine, const std::string& name) : engine_(&engine) {
  SetName(name);
  // The Transform is the first component and is owned by the list; transform_ only points at it.
  // It bypasses Attach, so it raises no component count and no engine call.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Parent() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

namespace {
std::uint64_t g_layerChanges = 0;
std::uint64_t g_componentChanges = 0;
}  // namespace

std::uint64_t GameObject::LayerChanges() { return g_layerChanges; }

std::uint64_t GameObject::ComponentChanges() { return g_componentChanges; }
void GameObject::NoteComponentChange() { ++g_componentChanges; }

void GameObject::SetLayer(int layer) {
  if (layer != layer_) ++g_layerChanges;
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(layer);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  if (dead_) {
    LogError("AddComponent: '" + name() + "' is destroyed; the component was not added");
    return nullptr;
  }
  Component* c = component.get();
  // The owner is set before the engine is told, so the engine's handler can already reach the
  // object through the component.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  NoteComponentChange();
  engine_->OnComponentAttached(*this, *c);
  return c;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || dead_) return;
  activeSelf_ = on;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* parent = Parent();
  // Reads the parent's cached flag, so parents must be refreshed before children, as the recursion
  // below does. An object with activeSelf_ true under an inactive parent gets false.
  const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    engine_->OnActiveChanged(*this);
  }
  for (Transform* c : transform_->children()) c->gameObject()->RefreshActiveInHierarchy();
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
  // Returned by reference, so the empty tag has to outlive the call.
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const {
  return gameObject_ && gameObject_->CompareTag(t);
}

}  // namespace engine
