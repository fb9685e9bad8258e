#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine::detail {

// Handles copied while a hierarchy is cloned, and the original-to-clone map.
struct CloneContext {
  std::vector<std::shared_ptr<ControlBlock>*> handles;
  std::unordered_map<const Object*, Object*> clones;

  // Points every recorded handle whose target was cloned at that clone.
  void Remap() {
    for (auto* slot : handles) {
      if (!*slot || !(*slot)->object) continue;
      auto it = clones.find((*slot)->object);
      if (it != clones.end()) *slot = it->second->Control();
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
