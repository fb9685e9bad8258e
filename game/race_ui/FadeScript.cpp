/*
 * Start launches a single alpha tween to 0; an object without a canvas group is logged and left
 * alone.
 */
#include "game/race_ui/FadeScript.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void FadeScript::Start() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) {
    engine::Log("FadeScript: " + gameObject()->name() + " has no canvas group to fade");
    return;
  }
  engine::Tweens().Alpha(group, 0.0f, 5.0f);
}

}  // namespace game
