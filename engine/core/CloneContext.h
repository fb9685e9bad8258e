#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine::detail {

// Handles copied while a hierarchy is cloned, and the original-to-clone pairs.
// A flat sorted list rather than a hash map: a clone adds thousands of pairs and
// looks each handle up once, and node allocations dominated the cost.
struct CloneContext {
  std::vector<std::shared_ptr<ControlBlock>*> handles;
  std::vector<std::pair<const Object*, Object*>> clones;

  void Add(const Object* original, Object* clone) { clones.emplace_back(original, clone); }

  // Points every recorded handle whose target was cloned at that clone.
  void Remap() {
    std::sort(clones.begin(), clones.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto* slot : handles) {
      if (!*slot || !(*slot)->object) continue;
      const Object* target = (*slot)->object;
      auto it =
          std::lower_bound(clones.begin(), clones.end(), target,
                           [](const auto& pair, const Object* key) { return pair.first < key; });
      if (it != clones.end() && it->first == target) *slot = it->second->Control();
    }
  }
};

// Makes a context the active one for its lifetime.
class CloneScope {
 public:
  explicit CloneScope(CloneContext& ctx);
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;

 private:
  CloneContext* previous_;
};

}  // namespace engine::detail
