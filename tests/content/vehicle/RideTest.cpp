#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::PlayerMove;

class RideTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::GameManager::levelsPlayed = 0;
    game::MainMenuController::modeType = 0;
    content::RegisterScenes(*engine_);
  }
};

TEST_F(RideTest, Probe) {
  const char* env = getenv("RIDE_LEVELS");
  std::vector<int> levels;
  if (env) { std::string s(env); size_t p=0; while (p < s.size()) { levels.push_back(std::stoi(s.substr(p))); p = s.find(',', p); if (p==std::string::npos) break; ++p; } }
  int scene = getenv("RIDE_SCENE") ? atoi(getenv("RIDE_SCENE")) : 1;
  game::MainMenuController::modeType = getenv("RIDE_MODE") ? atoi(getenv("RIDE_MODE")) : 0;
  for (int level : levels) {
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
    engine::Random::InitState(getenv("RIDE_SEED") ? atoi(getenv("RIDE_SEED")) : 7);
    engine_->LoadScene(scene);
    game::BodyTrigger::finish = false;
    PlayerMove::crash = false;
    engine::Input::SetVirtualAxis("Vertical", 1.0f);
    int frames = 0;
    for (; frames < 120 * 80 && !game::BodyTrigger::finish && !PlayerMove::crash; ++frames) {
      Frames(1);
      if (getenv("RIDE_VERBOSE") && frames % atoi(getenv("RIDE_VERBOSE")) == 0 && game::GameManager::instance && game::GameManager::instance->mainPlayer) {
        auto* pm = game::GameManager::instance->mainPlayer.get();
        auto p = pm->transform()->position();
        auto eu = pm->transform()->eulerAngles();
        printf("L%d t=%.1f pos=(%.2f %.2f %.2f) rot=(%.0f %.0f %.0f) air=%d ctl=%d\n", level, frames / 120.0, p.x, p.y, p.z, eu.x, eu.y, eu.z, pm->inAir, PlayerMove::isControllable);
      }
    }
    printf("level %d frames %d finish %d crash %d\n", level, frames, game::BodyTrigger::finish, PlayerMove::crash);
    for (auto& l : logLines_) if (l.find("Dead By") != std::string::npos || l.find("DBG") != std::string::npos) printf("  %s\n", l.c_str());
    logLines_.clear();
  }
}

}  // namespace
