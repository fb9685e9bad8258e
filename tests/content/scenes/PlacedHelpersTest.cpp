/*
 * Builds pieces of the loading and race screens without a full scene and watches them change over
 * many frames. The cases cover tips that rotate, dots and a spinner that move, a briefing that
 * types itself, a hint that fades and a notice that closes itself. Each piece is switched on
 * through its panel, then sampled as frames run.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>
#include <set>
#include <string>

#include "content/scenes/LoadingTips.h"
#include "content/scenes/RaceHud.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/race_ui/AutoType.h"
#include "game/race_ui/UIController.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class PlacedHelpersTest : public testsupport::EngineTest {};

TEST_F(PlacedHelpersTest, LoadingTipsShowAtOnceAndTurnWhileThePanelIsUp) {
  GameObject* canvas = content::UiKit::Canvas("Canvas");
  GameObject* panel = content::UiKit::Node(canvas, "LoadingPanel", content::Place::Fill());
  // Switched off before the tips are added, so the line must still be empty after a frame and gets
  // its first text only when the panel comes up.
  panel->SetActive(false);
  GameObject* hints = content::AddLoadingTips(panel, {1, 1, 1, 1});
  auto* line = hints->transform()->Find("HintText")->gameObject()->GetComponent<engine::Text>();
  Frames(1);
  EXPECT_EQ(line->text, "");
  // Both the menu (time running) and a frozen race (time scale 0) show the tips.
  for (float scale : {1.0f, 0.0f}) {
    engine::Time::SetTimeScale(scale);
    panel->SetActive(true);
    Frames(1);
    // The text of the first frame is included, as a tip must show at once and not only after the
    // first change.
    std::set<std::string> seen{line->text};
    EXPECT_NE(line->text, "") << scale;
    for (int i = 0; i < 30; ++i) {
      Frames(120);
      seen.insert(line->text);
    }
    EXPECT_GE(seen.size(), 3u) << "the tips turn, at time scale " << scale;
    panel->SetActive(false);
    Frames(1);
  }
  // Puts time back to normal after the frozen round.
  engine::Time::SetTimeScale(1.0f);
}

// The loading screen the menu and the race share: while it is up the dots fill one by one
// and the spinner turns.
TEST_F(PlacedHelpersTest, TheLoadingScreenMovesWhileItIsUp) {
  GameObject* canvas = content::UiKit::Canvas("Canvas");
  GameObject* screen = content::BuildLoadingScreen(canvas);
  EXPECT_FALSE(screen->ActiveSelf());
  engine::Transform* dots = screen->transform()->Find("Dots");
  engine::Transform* spinner = screen->transform()->Find("Spinner");
  ASSERT_TRUE(dots && spinner && screen->transform()->Find("hints"));
  screen->SetActive(true);
  // Collects how many dots are lit at each of 24 samples, six frames apart. The set must be
  // exactly 1, 2 and 3, so a sample with no dot lit also fails.
  std::set<int> shown;
  const engine::Quat before = spinner->localRotation();
  for (int i = 0; i < 24; ++i) {
    Frames(6);
    int on = 0;
    for (int d = 0; d < dots->childCount(); ++d)
      on += dots->GetChild(d)->gameObject()->ActiveSelf();
    shown.insert(on);
  }
  EXPECT_EQ(shown, (std::set<int>{1, 2, 3})) << "the dots fill one by one";
  // The product is the rotation between the two moments; an unmoved spinner would give an angle of
  // 0.
  EXPECT_GT(glm::angle(before * glm::inverse(spinner->localRotation())), 0.1f);
}

// The race canvas's helpers: the briefing types its goal, the controls hint fades, the
// no-video notice goes by itself.
TEST_F(PlacedHelpersTest, TheRaceScreenTypesFadesAndTidiesUp) {
  game::UIController* ui = content::BuildRaceHud();
  Frames(1);
  GameObject* card = ui->challangeInfoPanel.get();
  auto* goal = card->transform()->Find("Goal")->gameObject();
  auto* typing = goal->GetComponent<game::AutoType>();
  ASSERT_TRUE(typing);
  card->SetActive(true);
  Frames(2);
  // A reference to the live text, so the comparison after the next 240 frames sees the finished
  // line without fetching it again.
  const std::string& typed = goal->GetComponent<engine::Text>()->text;
  EXPECT_LT(typed.size(), typing->story.size());
  Frames(240);
  EXPECT_EQ(typed, typing->story);

  auto* howTo = ui->inGameUIPanel->transform()->Find("HowToRide")->gameObject();
  auto* group = howTo->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(group);
  // The hint must still be easy to see after the frames spent on the briefing, and be gone some
  // 600 frames later.
  EXPECT_GT(group->alpha(), 0.5f);
  Frames(5 * 120 + 10);
  EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);

  ui->videoNotAvailable->SetActive(true);
  // The notice has to outlast 240 frames and be gone after 125 more, which leaves the exact frame
  // open.
  Frames(2 * 120);
  EXPECT_TRUE(ui->videoNotAvailable->ActiveSelf());
  Frames(120 + 5);
  EXPECT_FALSE(ui->videoNotAvailable->ActiveSelf());
}

}  // namespace
