#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The registration lists systems keep of their components: each item once, and
// removing one also drops handles whose object has gone.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; }))
    list.emplace_back(item);
}

template <class T>
void RemoveAndPrune(std::vector<Ref<T>>& list, T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}

// A registration list a system walks while the walk may register or remove items (events,
// finished tweens): the walk goes over the list as it was when the walk began, as a copy
// made then would, but the list is copied only if it changes meanwhile.
template <class T>
class WalkedList {
 public:
  std::vector<Ref<T>> list;

  // Call before every change to `list`.
  void Change() {
    if (walking_ && !copied_) kept_ = list, copied_ = true;
  }
  template <class Fn>
  void Walk(Fn fn) {
    walking_ = true;
    copied_ = false;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* item = (copied_ ? kept_ : list)[i].get()) fn(*item);
    walking_ = false;
    kept_.clear();
  }

 private:
  std::vector<Ref<T>> kept_;
  bool walking_ = false;
  bool copied_ = false;
};

}  // namespace engine
