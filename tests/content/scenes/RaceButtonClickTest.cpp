// Every race button that leaves the race, clicked with the pointer as a player does:
// the press and release go through the event system, and the scene load they ask for
// must not free the objects the release is still working on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GameManager;
using game::UIController;

class RaceButtonClickTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::ReportSize(1280, 720);
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(game::kCareerRaceScene);
    Frames(1);
  }

  // Presses and releases the mouse on the centre of the named button once a click
  // there reaches it (panels slide in, in real time).
  void Click(const std::string& name) {
    engine::GameObject* g = nullptr;
    engine::Vec2 at{0.0f};
    engine::Button* hit = nullptr;
    int still = 0;  // frames the button has stood reachable at the same place
    for (int i = 0; i < 15 * 120 && still < 10; ++i, Frames(1)) {
      g = engine_->Find(name);
      if (!g) continue;
      const engine::Vec2 was = at;
      at = g->GetComponent<engine::Image>()->ScreenRect().center();
      hit = engine::UiEventSystem::Get().ButtonAt(at);
      still = hit && hit->gameObject() == g && at == was ? still + 1 : 0;
    }
    ASSERT_NE(g, nullptr) << name << " is not showing";
    engine::GameObject* top = engine::UiEventSystem::Get().Raycast(at);
    ASSERT_NE(hit, nullptr) << "nothing to press at " << name << ", "
                            << (top ? top->name() : std::string("nothing")) << " is on top";
    ASSERT_EQ(hit->gameObject(), g) << name << " is covered by " << hit->gameObject()->name();
    engine::UiEventSystem::Get().PointerDown(-1, at);
    Frames(1);
    engine::UiEventSystem::Get().PointerUp(-1, at);
  }

  // Frames until the race's manager is gone (a new scene was built), at most `seconds`.
  bool SceneChangedWithin(float seconds) {
    engine::Ref<GameManager> old = GameManager::instance;
    for (int i = 0; i < static_cast<int>(seconds * 120.0f) && old; ++i) Frames(1);
    return !old;
  }
};

TEST_F(RaceButtonClickTest, EveryButtonThatLeavesTheRaceLoadsItsSceneWhenClicked) {
  struct Case {
    const char* name;
    std::function<void()> show;  // brings up the panel the button sits on
    const char* button;
    int scene;
  };
  auto result = [] { GameManager::instance->LevelComplete(0.0f); };
  auto pause = [] { UIController::instance->PauseButton(); };
  auto crash = [] { game::PlayerMove::crash = true; };
  auto outOfFuel = [] {
    auto* fuel = engine::FindObjectOfType<game::FuelSystem>();
    fuel->PanelForRefillFuel->SetActive(true);
  };
  const Case cases[] = {
      {"result RETRY", result, "RetryButton", game::kCareerRaceScene},
      {"result RETRY again", result, "RetryButton", game::kCareerRaceScene},
      {"pause RESTART", pause, "Restart", game::kCareerRaceScene},
      {"crash RESTART", crash, "Retry", game::kCareerRaceScene},
      {"out of fuel RESTART", outOfFuel, "Retry", game::kCareerRaceScene},
      {"pause MENU", pause, "Menu", game::kMenuScene},
      {"result MENU", result, "MenuButton", game::kMenuScene},
      {"crash MENU", crash, "Menu", game::kMenuScene},
      {"result NEXT to the bonus race", result, "NextButton", game::kBonusRaceScene},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(game::kCareerRaceScene);
    Frames(1);
    ASSERT_NE(GameManager::instance, nullptr);
    // NEXT goes to the bonus race once enough races were played.
    GameManager::levelsPlayed = GameManager::instance->BonusLoad;
    c.show();
    Click(c.button);
    ASSERT_TRUE(SceneChangedWithin(3.0f)) << "the click left the race running";
    EXPECT_EQ(engine_->ActiveSceneIndex(), c.scene);
    Frames(2);
  }
}

}  // namespace
