// The garage in the real menu scene, pressed through its own buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

#include "content/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/CharactersUIController.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race_ui/PlayAnimationScript.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::MainMenuController;

// The executable's last line of output, read as JSON.
nlohmann::json RaceJson(const std::string& args) {
  // Error output is dropped and only standard output is read, so log lines on the error stream
  // cannot be mistaken for the result.
  const std::string cmd = std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string last;
  // The result line has to fit in 1023 characters, because fgets would deliver a longer one in
  // pieces and only the last piece is kept.
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) last = buf;
  if (p) ::pclose(p);
  // Exceptions are switched off here: text that is not JSON gives a discarded value, which the
  // caller catches with its is_object check.
  return nlohmann::json::parse(last, nullptr, false);
}
namespace K = game::PrefKeys;

// A returning player (consent answered, splash seen) on the menu scene.
class MenuGarageTest : public testsupport::EngineTest {
 protected:
  // The preferences, the splash flag and the ad networks are all set before the scene loads, so
  // the menu finds them in place from its first frame. If an assert fails here, the test body does
  // not run.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Prefs::SetInt(K::showConsent, 1);
    engine::Prefs::SetInt(K::FirstDailyReward, 1);
    game::loading::splashShownOnce = true;
    admob_ = std::make_shared<game::RecordingAdNetwork>();
    game::AdsManager::SetNetworks(admob_, std::make_shared<game::RecordingAdNetwork>());
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kMenuScene);
    Frames(60);
    mm_ = MainMenuController::instance;
    ASSERT_NE(mm_, nullptr);
    eco_ = game::Economy();
    ASSERT_NE(eco_, nullptr);
  }
  void TearDown() override {
    // The networks are set through a static call and would otherwise stay in place for whatever
    // test runs next.
    game::AdsManager::SetNetworks(nullptr, nullptr);
    EngineTest::TearDown();
  }

  // A missing screen, child or button fails the expectation and returns null instead of ending the
  // test, so Press can skip the click. Callers that dereference the result need the name to exist.
  engine::Button* ButtonAt(engine::GameObject* screen, const std::string& name) {
    engine::Transform* t = screen ? screen->transform()->FindDeep(name) : nullptr;
    engine::Button* b = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // Works through the button itself, so a button that refuses the press fails the test. The two
  // frames let the effects show before the caller looks.
  void Press(engine::GameObject* screen, const std::string& name) {
    if (engine::Button* b = ButtonAt(screen, name)) {
      EXPECT_TRUE(b->Press()) << name;
    }
    Frames(2);
  }
  // A confirmation panel: two levels above its sentence.
  static engine::GameObject* PanelOf(const engine::Ref<engine::Text>& sentence) {
    return sentence->transform()->parent()->parent()->gameObject();
  }
  void ToVehicles() {
    mm_->MainMenu_To_Vehicleselection();
    Frames(120);
    // An assert in a helper leaves only the helper; the calling test carries on after a failure
    // here.
    ASSERT_TRUE(mm_->VSPanel->ActiveSelf());
  }
  pugi::xml_document Save() const {
    pugi::xml_document doc;
    // Reads the file from disk on each call, so checks on the result prove what was written and
    // not what is held in memory.
    EXPECT_TRUE(doc.load_file(UserFile("GameSave01.dat").c_str()));
    return doc;
  }
  static std::string VehicleAttr(const pugi::xml_document& doc, int id, const char* name) {
    for (pugi::xml_node n : doc.child("root").child("Vehicles").children("Vehicle"))
      if (n.attribute("id").as_int() == id) return n.attribute(name).value();
    return "<none>";
  }
  static std::string Stat(const pugi::xml_document& doc, const char* name) {
    return doc.child("root").child("UserStats").child(name).attribute("value").value();
  }

  std::shared_ptr<game::RecordingAdNetwork> admob_;
  MainMenuController* mm_ = nullptr;
  game::GameEconomy* eco_ = nullptr;
};

TEST_F(MenuGarageTest, BuyingAndEquippingTheSecondVehicleReachesTheSaveFile) {
  // The vehicle list counts from 0 while icons, item ids and saved ids count from 1, so
  // vehicles[1], "Icon2" and id 2 are the same vehicle.
  const int price = eco_->vehicles[1].Coins_To_Buy;
  ASSERT_GT(price, 0);
  // The balance is exactly the price, so the purchase has to leave 0 coins; any other charge would
  // show.
  eco_->userstats.User_Coins(price);
  ToVehicles();
  Press(mm_->VSPanel, "Icon2");
  EXPECT_EQ(mm_->currentItemId, 2);
  EXPECT_TRUE(mm_->BuyInfoPanel->ActiveSelf());
  EXPECT_EQ(mm_->Vehicle_CoinsToBuy->text, std::to_string(price));
  EXPECT_EQ(mm_->Vehicle_GemsTOBuy->text, "n/a");
  EXPECT_FALSE(ButtonAt(mm_->VSPanel, "BuyWithGems")->interactable) << "not sold for gems";
  // The preview's carousel follows the browsed vehicle.
  EXPECT_EQ(game::CharactersUIController::instance->activeVehicle, 1);

  Press(mm_->VSPanel, "BuyWithCoins");
  engine::GameObject* confirm = PanelOf(mm_->buyConfirmationVehicle);
  ASSERT_TRUE(confirm->ActiveSelf());
  EXPECT_EQ(mm_->buyConfirmationVehicle->text, "This Vehicle will cost you " +
                                                   std::to_string(price) +
                                                   " Coins. Do you want to make this purchase?");
  Press(confirm, "Buy");
  EXPECT_FALSE(confirm->ActiveSelf());
  EXPECT_EQ(eco_->userstats.User_Coins(), 0);
  EXPECT_TRUE(eco_->vehicles[1].Unlocked());
  EXPECT_FALSE(eco_->vehicles[1].Equipped()) << "a purchase does not equip";
  EXPECT_FALSE(mm_->lockimage->ActiveSelf());
  EXPECT_TRUE(mm_->selectimage->ActiveSelf());
  EXPECT_EQ(mm_->softCurrencyText.front()->text, "0");

  Press(mm_->VSPanel, "Select");
  const pugi::xml_document doc = Save();
  EXPECT_EQ(VehicleAttr(doc, 2, "unlocked"), "True");
  EXPECT_EQ(VehicleAttr(doc, 2, "equipped"), "True");
  EXPECT_EQ(VehicleAttr(doc, 1, "equipped"), "False");
  // The current vehicle is saved as a list index, unlike the ids above, so the vehicle with id 2
  // appears here as 1.
  EXPECT_EQ(Stat(doc, "CurrentVehicle"), "1");
  EXPECT_EQ(Stat(doc, "Coins"), "0");

  // The next race, run as the player would from outside, rides it: its body and speed.
  const nlohmann::json race = RaceJson("--headless --autoplay --level 1 --max-seconds 3 --json");
  // The race runs in its own process and cannot see this test's objects, so the choice has to
  // arrive through saved data. The fallback values of 0 and empty text make an absent key fail the
  // comparisons.
  ASSERT_TRUE(race.is_object());
  EXPECT_EQ(race.value("vehicle", 0), 2);
  EXPECT_EQ(race.value("vehicle_body", ""), "Body_Dolphin");
  EXPECT_FLOAT_EQ(race.value("vehicle_speed", 0.0f), eco_->vehicles[1].Speed);
}

TEST_F(MenuGarageTest, OneCoinShortOpensTheNoticeAndChangesNothing) {
  // One coin below the price is the nearest balance that must be refused, which catches a
  // comparison that is off by one.
  eco_->userstats.User_Coins(eco_->vehicles[1].Coins_To_Buy - 1);
  ToVehicles();
  Press(mm_->VSPanel, "Icon2");
  Press(mm_->VSPanel, "BuyWithCoins");
  // The confirmation opens even when the coins fall short; the refusal comes only when its Buy
  // button is pressed.
  Press(PanelOf(mm_->buyConfirmationVehicle), "Buy");
  EXPECT_TRUE(mm_->Cantbuypanelcoins->ActiveSelf());
  EXPECT_FALSE(eco_->vehicles[1].Unlocked());
  EXPECT_EQ(eco_->userstats.User_Coins(), eco_->vehicles[1].Coins_To_Buy - 1);
  // A currency the vehicle is not sold in opens no confirmation at all.
  mm_->ShowBuyConfirmationVehicle(2);
  EXPECT_FALSE(PanelOf(mm_->buyConfirmationVehicle)->ActiveSelf());
  EXPECT_TRUE(Logged("is not sold for Gems"));
}

TEST_F(MenuGarageTest, SteppingPastTheLastVehicleSaysMoreAreComing) {
  ToVehicles();
  // Item ids start at 1, so the number of vehicles is also the id of the last one.
  const int last = static_cast<int>(eco_->vehicles.size());
  Press(mm_->VSPanel, "Icon" + std::to_string(last));
  ASSERT_EQ(mm_->currentItemId, last);
  Press(mm_->VSPanel, "NextItem");
  EXPECT_EQ(mm_->currentItemId, last);
  EXPECT_TRUE(mm_->comingSoonItemsPanel->ActiveSelf());
  mm_->comingSoonItemsPanel->SetActive(false);
  Press(mm_->VSPanel, "PreviousItem");
  EXPECT_EQ(mm_->currentItemId, last - 1);
  // An item id is one more than its index. With five vehicles, stepping back shows item 4 at index
  // 3 and hides item 5 at index 4.
  EXPECT_TRUE(mm_->itemsObjects[static_cast<std::size_t>(last - 2)]->ActiveSelf());
  EXPECT_FALSE(mm_->itemsObjects[static_cast<std::size_t>(last - 1)]->ActiveSelf());
  // Exactly one vehicle model stands on the stage.
  int shown = 0;
  // Empty slots count as not shown. Counting over the whole list also catches a third model left
  // standing, which the two checks above would miss.
  for (const auto& m : mm_->itemsObjects) shown += m && m->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(MenuGarageTest, TheRiderConfirmationNamesTheBrowsedRider) {
  mm_->PlayButton();
  Frames(120);
  ASSERT_TRUE(mm_->CSPanel->ActiveSelf());
  Press(mm_->CSPanel, "Icon4");
  EXPECT_EQ(mm_->Current_Character_name->text, eco_->characters[3].Character_Name);
  Press(mm_->CSPanel, "BuyWithGems");
  EXPECT_EQ(mm_->buyConfirmationCharacter->text,
            "This Character will cost you " + std::to_string(eco_->characters[3].Gems_To_Buy) +
                " Gems. Do you want to make this purchase?");
  Press(PanelOf(mm_->buyConfirmationCharacter), "Cancel");
  EXPECT_FALSE(PanelOf(mm_->buyConfirmationCharacter)->ActiveSelf());
  EXPECT_FALSE(eco_->characters[3].Unlocked());
}

TEST_F(MenuGarageTest, TheMarketSellsCoinPacksAndTheEnergyRefill) {
  // Exactly enough gems for the first pack, so the second pack, tried right after it, meets a
  // balance of 0.
  eco_->userstats.User_Gems(eco_->coinsPacks[0].Price_Diamonds);
  const int coins = eco_->userstats.User_Coins();
  mm_->OpenMarketPanel();
  Frames(2);
  engine::GameObject* page = mm_->marketPanels[0];
  ASSERT_TRUE(page->ActiveSelf());
  EXPECT_FALSE(mm_->MMPanel->ActiveSelf()) << "the market hides the main menu";
  // The search starts from the pack's own object because several entries on this page have a
  // button called "Buy".
  Press(page->transform()->Find("CoinPack1")->gameObject(), "Buy");
  EXPECT_EQ(eco_->userstats.User_Gems(), 0);
  EXPECT_EQ(eco_->userstats.User_Coins(), coins + eco_->coinsPacks[0].Coins);
  Press(page->transform()->Find("CoinPack2")->gameObject(), "Buy");
  EXPECT_TRUE(mm_->Cantbuypanelgems->ActiveSelf());
  mm_->Cantbuypanelgems->SetActive(false);

  // Energy: no gem, then a full bar, then a refill for one gem.
  Press(page->transform()->Find("EnergyRefill")->gameObject(), "Buy");
  EXPECT_TRUE(mm_->insufficientDiamondsPanel->ActiveSelf());
  // Traces the gem balance through two presses: with the bar at 8 the refill is refused and 3 gems
  // stay, and with the bar at 2 it costs one and leaves 2.
  eco_->userstats.User_Gems(3);
  game::EconomyManager::energyBar = 8;
  Press(page->transform()->Find("EnergyRefill")->gameObject(), "Buy");
  EXPECT_EQ(eco_->userstats.User_Gems(), 3);
  game::EconomyManager::energyBar = 2;
  Press(page->transform()->Find("EnergyRefill")->gameObject(), "Buy");
  EXPECT_EQ(eco_->userstats.User_Gems(), 2);
  EXPECT_TRUE(mm_->EnergyRefilledPanel->ActiveSelf());

  // The vehicles tab shows the vehicle screen; closing puts the equipped ones back.
  Press(mm_->marketTabs, "TabVehicles");
  EXPECT_TRUE(mm_->VSPanel->ActiveSelf());
  EXPECT_TRUE(mm_->inVehicleSelection);
  // The tab bar keeps clear of the vehicle screen's cards and its title.
  Frames(120);
  // The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to 10 and
  // another starting at 10 fail the test 10 < 10.
  auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  const engine::Rect bar = mm_->marketTabs->GetComponent<engine::RectTransform>()->ScreenRect();
  for (engine::GameObject* covered : {mm_->VehicleSpecs.get(), mm_->VehicleSelection.get(),
                                      mm_->VSPanel->transform()->Find("Title")->gameObject()})
    EXPECT_FALSE(overlaps(bar, covered->GetComponent<engine::RectTransform>()->ScreenRect()))
        << covered->name();
  // Moves the browsed vehicle before closing, so the close has a change to undo.
  mm_->VehicleChange(3);
  mm_->MarketPanelClose();
  // The stored current vehicle is an index from 0, hence the added one to compare it with an item
  // id.
  EXPECT_EQ(mm_->currentItemId, eco_->userstats.User_Current_Vehicle() + 1);
  EXPECT_TRUE(mm_->MMPanel->ActiveSelf());
  EXPECT_FALSE(mm_->MarketPanel->ActiveSelf());
}

TEST_F(MenuGarageTest, TheDailyVideoClaimAndTheFreeCoinsReachTheirGranters) {
  auto* daily = engine::FindObjectOfType<game::DailyRewared>();
  ASSERT_NE(daily, nullptr);
  ASSERT_TRUE(daily->RewardDue());
  const int coins = eco_->userstats.User_Coins();
  // The recording network must have a video ready before the claim asks for one. Nothing plays by
  // itself; the test reports the finished video through Complete, and the coins are checked after
  // that.
  admob_->rewardedReady = true;
  mm_->ClaimDailyReward2x();
  admob_->Complete(game::AdResult::Finished);
  EXPECT_EQ(eco_->userstats.User_Coins(), coins + 2 * eco_->daily_Rewards[0].Coins);
  EXPECT_FALSE(daily->RewardDue());
  EXPECT_EQ(daily->buttonTimerText->text.size(), 8u) << daily->buttonTimerText->text;

  mm_->GetFreeCoins();
  admob_->Complete(game::AdResult::Finished);
  // The total builds on the doubled daily reward, so this also shows that the second video adds
  // its 2000 without paying the daily reward again.
  EXPECT_EQ(eco_->userstats.User_Coins(), coins + 2 * eco_->daily_Rewards[0].Coins + 2000);
}

}  // namespace

namespace {

// The vehicle models of the rider stage that show.
std::vector<std::string> RiddenModels(const MainMenuController& mm) {
  // Collects every active model directly under "Ride", so the callers' comparison with a one-name
  // list fails both for a wrong model and for two showing at once. A missing "Ride" gives a marker
  // name instead of an empty list.
  std::vector<std::string> shown;
  engine::Transform* ride = mm.CharacterSelectionContainer->transform()->FindDeep("Ride");
  if (!ride) return {"<no ride>"};
  for (int i = 0; i < ride->childCount(); ++i)
    if (ride->GetChild(i)->gameObject()->ActiveSelf())
      shown.push_back(ride->GetChild(i)->gameObject()->name());
  return shown;
}

}  // namespace

TEST_F(MenuGarageTest, TheRiderSitsOnTheEquippedVehicleAndChangesWithIt) {
  ASSERT_TRUE(mm_->CharacterSelectionContainer->ActiveInHierarchy());
  EXPECT_EQ(RiddenModels(*mm_), std::vector<std::string>{"Vehicle_Splasher"});
  // The rider shown sits on it: over its seat, not on the podium beside it.
  engine::GameObject* shownRider =
      mm_->characterobjects[static_cast<std::size_t>(mm_->CharactercurrentItemId - 1)];
  const engine::Vec3 seat = shownRider->transform()->Find("Rider")->position();
  const engine::Vec3 ride =
      mm_->CharacterSelectionContainer->transform()->FindDeep("Ride")->position();
  EXPECT_GT(seat.y, ride.y + 0.2f);
  // Height is left out, as the line above covers it. An offset of 0.3 in x and 0.4 in z is a
  // distance of 0.5 and still counts as on the vehicle.
  EXPECT_LT(glm::length(engine::Vec2(seat.x - ride.x, seat.z - ride.z)), 0.6f);

  // Bought and equipped in the garage, the second vehicle is what the rider sits on next.
  eco_->userstats.User_Coins(eco_->vehicles[1].Coins_To_Buy);
  ToVehicles();
  Press(mm_->VSPanel, "Icon2");
  Press(mm_->VSPanel, "BuyWithCoins");
  Press(PanelOf(mm_->buyConfirmationVehicle), "Buy");
  Press(mm_->VSPanel, "Select");
  Frames(120);
  // Goes on through the menu's own transitions to the rider screen, giving each 120 frames to
  // finish before the next begins, so the models are read only once the panel is up.
  mm_->ModeSelection_To_Vehicleselection();
  Frames(120);
  mm_->VehicleSelection_To_CharacetrSelection();
  Frames(120);
  ASSERT_TRUE(mm_->CSPanel->ActiveSelf());
  EXPECT_EQ(RiddenModels(*mm_), std::vector<std::string>{"Vehicle_Dolphin"});
}

TEST_F(MenuGarageTest, TheChosenRiderHopsOffTheSeatAndLandsWithASplash) {
  // The flag is static and may still be set from an earlier jump. Clearing it makes the later
  // check prove that this jump set it.
  MainMenuController::PlayAnim = false;
  mm_->PlayButton();
  Frames(120);
  ASSERT_TRUE(mm_->CSPanel->ActiveSelf());
  engine::GameObject* model =
      mm_->characterobjects[static_cast<std::size_t>(mm_->CharactercurrentItemId - 1)];
  // The hop is read on the child of "Rider", in local coordinates, so a height of 0 means back at
  // its place under that parent wherever the stage stands.
  engine::Transform* rider = model->transform()->Find("Rider")->GetChild(0);
  auto* splash = mm_->CharacterSelectionContainer->transform()
                     ->FindDeep("Splash")
                     ->gameObject()
                     ->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(splash, nullptr);
  // Gives the later particle count a baseline, so any particles seen then were emitted after this
  // point.
  EXPECT_EQ(splash->particleCount(), 0);
  // The equipped rider's card shows the pressed-looking SELECT.
  Press(mm_->CSPanel, "Selected");
  Frames(22);  // a fifth of a second in: up in the air
  EXPECT_GT(rider->localPosition().y, 0.5f);
  Frames(32);  // landed, before the fade covers the stage
  EXPECT_NEAR(rider->localPosition().y, 0.0f, 1e-3f);
  EXPECT_GT(splash->particleCount(), 0) << "the landing splashes";
  EXPECT_TRUE(MainMenuController::PlayAnim) << "the jump has played";
  // Landing has to return the animator to its resting state as well as the body to its height.
  EXPECT_EQ(rider->gameObject()->GetComponent<engine::Animator>()->CurrentStateName(), "Idle");
}

TEST_F(MenuGarageTest, AVehicleComingOntoTheStageShowsOffWithAFlourish) {
  ToVehicles();
  Press(mm_->VSPanel, "Icon2");
  engine::GameObject* model = mm_->itemsObjects[1];
  auto* flourish = model->GetComponent<game::PlayAnimationScript>();
  ASSERT_NE(flourish, nullptr);
  EXPECT_EQ(flourish->stateName, "Random");
  ASSERT_FALSE(flourish->animationEndEvent.empty()) << "the flourish ends on the menu's pop";
  int ended = 0;
  // Added after the existing listeners, so the counter watches the end of the flourish without
  // replacing what the menu does there.
  flourish->animationEndEvent.push_back([&ended] { ++ended; });
  // "Random" is not itself the state that plays; the animator is in one of four, so any of them is
  // accepted and the name is carried into the failure messages.
  const std::string state = model->GetComponent<engine::Animator>()->CurrentStateName();
  EXPECT_TRUE(state == "Anim0" || state == "Anim1" || state == "Anim2" || state == "Anim3")
      << state;
  Frames(30);
  const engine::Transform* t = model->transform();
  // Either a turn or a change of size will do, because the test cannot know which of the four
  // flourishes was picked.
  const bool moving = glm::length(t->localEulerAngles()) > 1.0f ||
                      glm::length(t->localScale() - engine::Vec3(1.0f)) > 0.01f;
  EXPECT_TRUE(moving) << state;
  Frames(90);
  // By now 120 frames have passed since the counter was added; a count of exactly 1 rules out both
  // a flourish that never ends and one that reports its end repeatedly.
  EXPECT_EQ(ended, 1);
  EXPECT_LT(glm::length(t->localScale() - engine::Vec3(1.0f)), 1e-3f) << "back at rest";
}
