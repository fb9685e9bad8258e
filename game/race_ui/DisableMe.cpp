/*
 * Each OnEnable starts Later, which waits in game time and then destroys or deactivates the
 * object.
 */
#include "game/race_ui/DisableMe.h"

#include "engine/core/Engine.h"

namespace game {

void DisableMe::OnEnable() { StartCoroutine("Later", Later()); }

engine::Routine DisableMe::Later() {
  co_await engine::WaitForSeconds{time};
  if (destroy)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

}  // namespace game
