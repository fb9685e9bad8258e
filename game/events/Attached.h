#pragma once

#include "engine/core/Object.h"

namespace game {

// The one live implementer of a narrow interface `T` that a lower subsystem calls
// without knowing who implements it (the race HUD for the race's events, the ghost
// keeper for the course's seed, the race controller for the coins). The implementer
// attaches itself in Awake and detaches in OnDestroy; the handle to its object reads
// empty once the object is gone, so Current() never hands out a dead one.
template <class T>
class Attached {
 public:
  static T* Current() { return holder_ ? attached_ : nullptr; }
  static void Attach(engine::Object& holder, T& implementer) {
    holder_ = &holder;
    attached_ = &implementer;
  }
  static void Detach(const T& implementer) {
    if (attached_ != &implementer) return;
    holder_.reset();
    attached_ = nullptr;
  }

 protected:
  ~Attached() = default;

 private:
  static inline engine::Ref<engine::Object> holder_;
  static inline T* attached_ = nullptr;
};

}  // namespace game
