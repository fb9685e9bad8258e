/*
 * Forwards PlayAnim to the object's OpenCloseAnimation, or logs the object's name when it has
 * none.
 */
#include "game/race_ui/PlayUIAnim.h"

#include "engine/core/Log.h"
#include "engine/tween/OpenCloseAnimation.h"

namespace game {

void PlayUIAnim::PlayAnim() {
  if (auto* anim = GetComponent<engine::OpenCloseAnimation>())
    anim->Toggle();
  else
    engine::Log("PlayUIAnim: " + gameObject()->name() + " has no open/close animation");
}

}  // namespace game
