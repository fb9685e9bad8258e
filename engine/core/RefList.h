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

}  // namespace engine
