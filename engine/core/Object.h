#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies,
// so a handle to a destroyed object reads as none instead of dangling.
struct ControlBlock {
  Object* object = nullptr;
};

namespace detail {
// While an Instantiate copies a hierarchy, every handle copied along is recorded
// here so it can be pointed at the clone afterwards.
struct CloneContext;
CloneContext* ActiveCloneContext();
void RecordClonedHandle(CloneContext* ctx, std::shared_ptr<ControlBlock>* slot);
}  // namespace detail

// Base of everything the engine owns and hands out weak handles to.
class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::uint64_t InstanceId() const { return id_; }
  bool IsAlive() const { return control_->object != nullptr; }

  const std::shared_ptr<ControlBlock>& Control() const { return control_; }

 protected:
  // Marks the object dead for every handle; memory is reclaimed by the owner.
  void Kill() { control_->object = nullptr; }
  friend class Engine;

 private:
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<ControlBlock> control_;
};

// Weak handle to an engine object (GameObject or a component). Reads as none
// once the object is destroyed. When copied as part of Instantiate, a handle that
// points inside the cloned hierarchy is remapped to the matching clone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {
    if (obj) block_ = static_cast<const Object*>(obj)->Control();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  Ref(const Ref& other) : block_(other.block_) { NoteCopy(); }
  Ref& operator=(const Ref& other) {
    block_ = other.block_;
    return *this;
  }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;
  Ref& operator=(T* obj) {
    *this = Ref(obj);
    return *this;
  }

  T* get() const {
    if (!block_ || !block_->object) return nullptr;
    return static_cast<T*>(block_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  void reset() { block_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  // Only handles copied while an Instantiate is running are remapped; the slot
  // is this handle's own block, which stays put because components are heap
  // objects that do not move once copied.
  void NoteCopy() {
    if (!block_) return;
    if (auto* ctx = detail::ActiveCloneContext()) detail::RecordClonedHandle(ctx, &block_);
  }

  std::shared_ptr<ControlBlock> block_;
};

}  // namespace engine
