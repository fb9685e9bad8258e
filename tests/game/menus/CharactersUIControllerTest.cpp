/*
 * Drives the preview controller with three characters and three vehicles made of bare objects, and
 * checks which of them end up switched on. The vehicles are shared with a carousel, whose three
 * spots are plain named objects, so a vehicle change can be seen both in its parts and in its
 * position. No frames are run, so the checks see the state right after each call.
 */
#include "game/menus/CharactersUIController.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/race_ui/ScrollerScript.h"
#include "game/rider/VehicleSettings_Gameplay.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::CharactersUIController;

// Three character previews and three vehicle previews on a carousel.
class CharactersUIControllerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ui_ = engine_->CreateObject("Preview")->AddComponent<CharactersUIController>();
    auto* carousel = engine_->CreateObject("Carousel")->AddComponent<game::ScrollerScript>();
    for (const char* spot : {"Back", "Selected", "Forward"}) engine_->CreateObject(spot);
    carousel->BackWardPosiotion = engine_->Find("Back")->transform();
    carousel->SelectedPosition = engine_->Find("Selected")->transform();
    carousel->ForwardPosition = engine_->Find("Forward")->transform();
    // Only the front spot is moved away, so an x of 5 identifies a vehicle placed there.
    engine_->Find("Forward")->transform()->SetPosition({5, 0, 0});
    ui_->TubeScroler = carousel;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* c = engine_->CreateObject("Character" + std::to_string(i));
      c->SetActive(false);
      ui_->characters.push_back(c);
      engine::GameObject* v = engine_->CreateObject("Vehicle" + std::to_string(i));
      auto* settings = v->AddComponent<game::VehicleSettings_Gameplay>();
      engine::GameObject* body = engine_->CreateObject("Body", v->transform());
      // The parts start switched off; finding one on later proves that the vehicle change did it.
      body->SetActive(false);
      settings->objects.push_back(body);
      ui_->vehiclesSettings.push_back(settings);
      // The same vehicles go into both lists in the same order, so that one index means the same
      // vehicle to the controller and the carousel.
      carousel->Tubes.push_back(v);
    }
  }
  bool CharacterOn(int i) const {
    return ui_->characters[static_cast<std::size_t>(i)]->ActiveSelf();
  }

  CharactersUIController* ui_ = nullptr;
};

TEST_F(CharactersUIControllerTest, OneCharacterPreviewAtATime) {
  EXPECT_EQ(CharactersUIController::instance, ui_);
  ui_->ChangeCharacter(1);
  EXPECT_TRUE(CharacterOn(1));
  ui_->ChangeCharacter(2);
  EXPECT_FALSE(CharacterOn(1));
  EXPECT_TRUE(CharacterOn(2));
  EXPECT_EQ(ui_->MainPlayer.get(), ui_->characters[2].get());
  // An index of -1 is a valid way to show no character, whereas 7, past the three previews, is
  // reported in the log.
  ui_->ChangeCharacter(-1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(CharacterOn(i));
  ui_->ChangeCharacter(7);
  EXPECT_TRUE(Logged("no character preview 7"));
}

TEST_F(CharactersUIControllerTest, ChangingTheVehicleShowsItsPartsAndTurnsTheCarousel) {
  ui_->ChangeCharacter(0);
  ui_->ChangeVehile(2);
  EXPECT_EQ(ui_->PreviousVehicle, 0);
  EXPECT_EQ(ui_->activeVehicle, 2);
  EXPECT_TRUE(ui_->vehiclesSettings[2]->objects[0]->ActiveSelf());
  // Up the list: the new vehicle starts at the front spot.
  EXPECT_FLOAT_EQ(ui_->vehiclesSettings[2]->transform()->position().x, 5.0f);
  EXPECT_TRUE(CharacterOn(0));
  // An index past the end is ignored: vehicle 2 stays the active one.
  ui_->ChangeVehile(9);
  EXPECT_EQ(ui_->activeVehicle, 2);
}

}  // namespace
