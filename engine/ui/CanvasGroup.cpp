/*
 * Holds a group's alpha in range and combines the enabled groups from an object up to its root.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  // NaN passes through std::clamp unchanged, and would then spread into the alpha product of the
  // whole branch.
  if (std::isnan(a)) {
    LogError("CanvasGroup.SetAlpha: not a number on '" +
             (gameObject() ? gameObject()->name() : std::string("?")) + "'; using 1");
    a = 1.0f;
  }
  alpha_ = std::clamp(a, 0.0f, 1.0f);
}

GroupState CanvasGroupStateFor(const GameObject* obj) {
  GroupState s;
  for (const GameObject* g = obj; g; g = g->Parent()) {
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->IsEnabled()) continue;
    s.alpha *= group->alpha();
    s.interactable = s.interactable && group->interactable;
    s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
    // Tested after this group is applied, so its own settings still count and only the groups
    // above it are skipped.
    if (group->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
