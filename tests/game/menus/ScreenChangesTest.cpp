// Every screen change of the menu, walked from the screen its button sits on: which
// screens, stages and bars are on afterwards, whether the vehicle is being browsed, and
// which element groups slid which way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/tween/TweenPosition.h"
#include "game/menus/MainMenuController.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using game::MainMenuController;
using M = MainMenuController;
using Handler = std::function<void(M&)>;

// The member pointer names a field of the controller, not an object, so the tables can be
// constants while the cases load their menu anew: m.*s.object reads the field from whichever
// controller is passed in.
struct Named {
  const char* label;
  engine::Ref<engine::GameObject> M::*object;
};

// The objects a screen change switches, by a short label.
const Named kScreens[] = {{"MM", &M::MMPanel},
                          {"MenuObjects", &M::MainMenuObjects},
                          {"CS", &M::CSPanel},
                          {"RiderStage", &M::CharacterSelectionContainer},
                          {"VS", &M::VSPanel},
                          {"VehicleStage", &M::itemsContainer},
                          {"Modes", &M::ModesPanel},
                          {"LS", &M::LSPanel},
                          {"LSChallenge", &M::LSPanelChallangeMode},
                          {"LSThird", &M::LSPanelMultiPlayereMode},
                          {"MiS", &M::MiSPanel},
                          {"Status", &M::statusBar}};

// The element groups that slide in and out.
const Named kSlides[] = {{"Rider", &M::CharacterSelection},
                         {"Vehicle", &M::VehicleSelection},
                         {"Stats", &M::VehicleSpecs},
                         {"Mode1", &M::Mode1},
                         {"Mode2", &M::Mode2},
                         {"Mode3", &M::Mode3}};

// Wraps a press that takes no argument. Presses with one, such as SelectModeButton(0), are written
// as lambdas so that both kinds fit in the same path.
Handler Go(void (M::*handler)()) {
  return [handler](M& m) { (m.*handler)(); };
}

// These steps build on one another: kToVehicles is pressed on the main menu, kToModes on the
// vehicle screen it opens and kToCareerRow on the modes screen after that. A path has to list them
// in this order.
const Handler kToRiders = Go(&M::PlayButton);
const Handler kToVehicles = Go(&M::MainMenu_To_Vehicleselection);
const Handler kToModes = Go(&M::VehicleSelection_To_ModesSelection);
const Handler kToCareerRow = [](M& m) { m.SelectModeButton(0); };

// One row of the table. The path only gets the menu to the right screen; press is the change under
// test. The expected strings are compared whole, so a screen left on or a group that slid unasked
// fails the row just as a missing one does.
struct ChangeCase {
  const char* name;
  std::vector<Handler> path;  // from the main menu to the screen the button sits on
  Handler press;
  const char* shown;   // the labels of kScreens that are on afterwards, in table order
  bool browsing;       // inVehicleSelection afterwards
  const char* slides;  // the groups the change played: "+" forwards, "-" backwards
};

// Joins the labels with single spaces in table order, for example "CS RiderStage Status".
// ActiveSelf reads the object's own switch, so an object that is on under a hidden parent is still
// listed. An unset reference counts as off.
std::string Shown(M& m) {
  std::string out;
  for (const Named& s : kScreens)
    if ((m.*s.object) && (m.*s.object)->ActiveSelf())
      out += std::string(out.empty() ? "" : " ") + s.label;
  return out;
}

// A played group has its delay set by the change; the others keep the mark.
constexpr float kUnplayed = 99.0f;

// Null when the object is unset or carries no TweenPosition, so callers have to check before they
// touch the delay.
engine::TweenPosition* SlideOf(M& m, const Named& s) {
  return (m.*s.object) ? (m.*s.object)->GetComponent<engine::TweenPosition>() : nullptr;
}

// Lists the groups whose delay is no longer the mark, signed by the tween's direction: the rider
// leaving while the vehicle arrives reads "-Rider +Vehicle +Stats". Comparing floats exactly works
// here because the mark is stored and read back without arithmetic. A change that set a delay of
// 99 itself would go unnoticed, so the mark must stay a value no change uses.
std::string Slid(M& m) {
  std::string out;
  for (const Named& s : kSlides) {
    engine::TweenPosition* tween = SlideOf(m, s);
    if (!tween || tween->delay == kUnplayed) continue;
    out += std::string(out.empty() ? "" : " ") + (tween->direction() > 0 ? "+" : "-") + s.label;
  }
  return out;
}

class ScreenChangesTest : public testsupport::MenuSceneTest {};

// Runs the whole table in one test. An ASSERT that fails ends the test and skips the remaining
// rows, while a failed EXPECT lets them run.
TEST_F(ScreenChangesTest, EachChangeShowsItsScreenAndHidesTheOneItLeaves) {
  const Handler toCareerRow[] = {kToVehicles, kToModes, kToCareerRow};
  const std::vector<Handler> careerRow(std::begin(toCareerRow), std::end(toCareerRow));
  // The mission screen lies one press beyond the career row, so its path is a copy of that row's
  // with the press added.
  std::vector<Handler> missionScreen = careerRow;
  missionScreen.push_back(Go(&M::SelectMissionButtonClicked));
  std::vector<Handler> challengeRow = {kToVehicles, kToModes, [](M& m) { m.SelectModeButton(1); }};

  // The same screen can be expected in different states. Reaching the modes from the vehicles
  // turns VehicleStage and browsing off, while going back to them from a level row expects both
  // on. An empty slides string means that no group may play.
  const ChangeCase cases[] = {
      {"MMToCS", {}, kToRiders, "CS RiderStage Status", false, "+Rider"},
      {"CSToMM",
       {kToRiders},
       Go(&M::BackToMM),
       "MM MenuObjects RiderStage Status",
       false,
       "-Rider"},
      {"CSToVS",
       {kToRiders},
       Go(&M::CharacterSelection_To_Vehicleselection),
       "VS VehicleStage Status",
       true,
       "-Rider +Vehicle +Stats"},
      {"equip rider",
       {kToRiders},
       Go(&M::equipCharacterItembuttonclicked),
       "VS VehicleStage Status",
       true,
       "-Rider +Vehicle +Stats"},
      {"CSToLS", {kToRiders}, Go(&M::CharacterSelection_To_LevelSelection), "LS", false, ""},
      {"VSToCS",
       {kToRiders, Go(&M::CharacterSelection_To_Vehicleselection)},
       Go(&M::VehicleSelection_To_CharacetrSelection),
       "CS RiderStage Status",
       false,
       "+Rider -Vehicle -Stats"},
      {"VSToModeSelection",
       {kToVehicles},
       kToModes,
       "Modes Status",
       false,
       "-Vehicle -Stats +Mode1 +Mode2 +Mode3"},
      {"equip vehicle",
       {kToVehicles},
       Go(&M::EquipVehicleItemButtonClicked),
       "Modes Status",
       false,
       "-Vehicle -Stats +Mode1 +Mode2 +Mode3"},
      {"VSToLS", {kToVehicles}, Go(&M::VehicleSelection_To_LevelSelection), "LS", false, ""},
      {"ModeSelectionToVS",
       {kToVehicles, kToModes},
       Go(&M::ModeSelection_To_Vehicleselection),
       "VS VehicleStage Status",
       true,
       "+Vehicle +Stats -Mode1 -Mode2 -Mode3"},
      {"ModeSelectionToLS career",
       {kToVehicles, kToModes},
       kToCareerRow,
       "LS",
       false,
       "-Mode1 -Mode2 -Mode3"},
      {"ModeSelectionToLS challenge",
       {kToVehicles, kToModes},
       [](M& m) { m.SelectModeButton(1); },
       "LSChallenge",
       false,
       "-Mode1 -Mode2 -Mode3"},
      {"ModeSelectionToLS third",
       {kToVehicles, kToModes},
       [](M& m) { m.SelectModeButton(2); },
       "LSThird",
       false,
       "-Mode1 -Mode2 -Mode3"},
      {"LSToModeSelection", careerRow, Go(&M::LevelSelection_To_Modeselection),
       "VehicleStage Modes Status", true, "+Mode1 +Mode2 +Mode3"},
      {"LSToModeSelection challenge", challengeRow, Go(&M::LevelSelection_To_Modeselection),
       "VehicleStage Modes Status", true, "+Mode1 +Mode2 +Mode3"},
      {"LSToVS", careerRow, Go(&M::LevelSelection_To_Vehicleselection), "VS VehicleStage Status",
       true, "+Vehicle +Stats"},
      {"LSToCS", careerRow, [](M& m) { m.LevelSelection_To_Char_Selection(3); }, "CS RiderStage",
       false, "+Rider"},
      {"LSToMiS", careerRow, Go(&M::SelectMissionButtonClicked), "MiS", false, ""},
      {"MiSToLS", missionScreen, Go(&M::SelectMissionBackButtonClicked), "LS", false, ""},
      {"MSToVS", {}, kToVehicles, "VS VehicleStage Status", true, "+Vehicle +Stats"},
  };
  for (const ChangeCase& c : cases) {
    // The rows share the same EXPECT lines, so a failure could not be told apart without the row's
    // name.
    SCOPED_TRACE(c.name);
    // Every set open, so that each mode button opens its row.
    engine::Prefs::SetInt("LevelsUnlocked", 30);
    engine::Prefs::SetInt("ChallangeUnlocked", 15);
    // The menu is loaded after the unlock counters are stored and once per row, so a path starts
    // from the main menu and not from the screen the row before ended on.
    MainMenuController* mm = LoadMenu();
    ASSERT_NE(mm, nullptr);
    Seconds(0.5f);
    for (const Handler& step : c.path) {
      step(*mm);
      // A second is 120 frames, enough for the change to finish. The check below stops the test if
      // it has not, since the next press would then land in the middle of a change.
      Seconds(1.0f);
      ASSERT_FALSE(mm->ChangingScreen());
    }
    // The mark goes on after the path has been walked and just before the press. Set any earlier,
    // it would be overwritten by the path's own slides, which would then be counted as the tested
    // change's.
    for (const Named& s : kSlides)
      if (engine::TweenPosition* tween = SlideOf(*mm, s)) tween->delay = kUnplayed;
    c.press(*mm);
    Seconds(1.0f);
    EXPECT_EQ(Shown(*mm), c.shown);
    EXPECT_EQ(mm->inVehicleSelection, c.browsing);
    EXPECT_EQ(Slid(*mm), c.slides);
    EXPECT_FALSE(mm->ChangingScreen());
    EXPECT_TRUE(mm->FadePanel->GetComponent<engine::OpenCloseAnimation>()->isOpen());
  }
}

}  // namespace
