/*
 * Carries a trial from the button press to the grant. PlayTrial leaves a callback with the ads
 * manager and then asks for the video; the callback later calls CharacterTrail, VehicleTrial or
 * LevelTrial. Those check the browsed item or level, store its number under a preference key and
 * hand over to the menu controller, which equips the item or starts the level. The keys are the
 * state shared with the rest of the game, and DeleteTrialPref removes them again.
 */
#include "game/menus/IngameTrials.h"

#include <cctype>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// A browsed item number (1-based) that names no record grants nothing.
bool InList(int index, std::size_t count, const char* what) {
  if (index >= 0 && static_cast<std::size_t>(index) < count) return true;
  // Callers pass a 0-based index, so 1 is added back to log the number the player browsed: index 4
  // is reported as 5.
  engine::LogError("IngameTrials: no " + std::string(what) + " " + std::to_string(index + 1) +
                   " to try; the trial is not granted");
  return false;
}

}  // namespace

IngameTrials::IngameTrials() { Expose("PlayTrial", &IngameTrials::PlayTrial); }

int IngameTrials::LevelFromButton() const {
  const engine::Transform* parent = transform()->parent();
  const engine::Transform* button = parent ? parent->parent() : nullptr;
  if (!button) return 0;
  const std::string& name = button->gameObject()->name();
  int level = 0;
  // The whole name has to be a number: "12" gives 12, while "12b" stops at the b and gives 0, as
  // do an empty name and a number too big for int. "-3" does parse, which is why PlayTrial tests
  // for level <= 0.
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
  return ec == std::errc() && end == name.data() + name.size() ? level : 0;
}

void IngameTrials::PlayTrial() {
  AdsManager* ads = AdsManager::Instance;
  switch (TrialType) {
    case Trial::Level: {
      const int level = LevelFromButton();
      if (level <= 0) {
        engine::LogError("IngameTrials: the trial button of '" + gameObject()->name() +
                         "' sits under no level button; no video asked for");
        return;
      }
      if (ads) {
        // The callback captures nothing, so it holds no pointer to this component. It looks up an
        // IngameTrials when it runs, and without one nothing is granted.
        ads->RequestReward(AdsManager::RewardedVideoType::FreeLevel, [] {
          AdsManager* granting = AdsManager::Instance;
          if (auto* trials = engine::FindObjectOfType<IngameTrials>(); trials && granting)
            trials->LevelTrial(granting->levelNo);
        });
        // The callback reads this number at the grant, so it has to be stored before the video is
        // shown below.
        ads->levelNo = level;
      }
      break;
    }
    case Trial::Vehicle:
      if (ads)
        ads->RequestReward(AdsManager::RewardedVideoType::FreeVehicle, [] {
          if (auto* trials = engine::FindObjectOfType<IngameTrials>()) trials->VehicleTrial();
        });
      break;
    case Trial::Character:
      engine::Log("Running");
      if (ads)
        ads->RequestReward(AdsManager::RewardedVideoType::FreeCharacter, [] {
          if (auto* trials = engine::FindObjectOfType<IngameTrials>()) trials->CharacterTrail();
        });
      break;
    // All names no single trial to grant, so it leaves before the video request and the "not
    // available" panel.
    case Trial::All:
      return;
  }
  // Without an ads manager this is false as well, so the player gets the same panel as when no
  // video could be shown.
  const bool shown = ads && ads->ShowRewardedVideo(1);
  if (!shown) {
    MainMenuController* mm = MainMenuController::instance;
    if (mm && mm->videoNotAvailable) mm->videoNotAvailable->SetActive(true);
    if (TrialType == Trial::Character) engine::Log("AdNotAvaiable");
  } else if (TrialType == Trial::Character) {
    engine::Log("Show ad");
  }
}

void IngameTrials::CharacterTrail() {
  MainMenuController* mm = MainMenuController::instance;
  GameEconomy* eco = Economy();
  if (!mm || !eco) return;
  // Item ids count from 1 and the economy list from 0: item 3 is stored and flagged as index 2.
  const int index = mm->CharactercurrentItemId - 1;
  if (!InList(index, eco->characters.size(), "rider")) return;
  // A rider trial still pending is withdrawn before the new one is written, so the reset cannot
  // touch the new flag.
  if (engine::Prefs::HasKey(PrefKeys::TrialCharacter)) {
    engine::Prefs::DeleteKey(PrefKeys::TrialCharacter);
    mm->ResetFreeTrialCharacters();
  }
  engine::Prefs::SetInt(PrefKeys::TrialCharacter, index);
  eco->characters[static_cast<std::size_t>(index)].freeTrial = true;
  // Comes last, so that equipping already finds the key and the flag in place.
  mm->equipCharacterItembuttonclicked();
}

void IngameTrials::VehicleTrial() {
  MainMenuController* mm = MainMenuController::instance;
  GameEconomy* eco = Economy();
  if (!mm || !eco) return;
  const int index = mm->currentItemId - 1;
  if (!InList(index, eco->vehicles.size(), "vehicle")) return;
  // Same order as for riders: withdraw the old trial, write the new key and flag, then equip.
  if (engine::Prefs::HasKey(PrefKeys::TrialVehicle)) {
    engine::Prefs::DeleteKey(PrefKeys::TrialVehicle);
    mm->ResetFreeTrialVehicles();
  }
  engine::Prefs::SetInt(PrefKeys::TrialVehicle, index);
  eco->vehicles[static_cast<std::size_t>(index)].freeTrial = true;
  mm->EquipVehicleItemButtonClicked();
}

// Takes the level counted from 1 and stores it that way, unlike the 0-based rider and vehicle
// keys. Nothing is written until the checks have passed.
void IngameTrials::LevelTrial(int i) {
  MainMenuController* mm = MainMenuController::instance;
  if (!mm) return;
  MMController = mm->gameObject();
  // A level already loading would race this one's key as a trial of its own.
  if (mm->ChangingScreen()) {
    engine::Log("IngameTrials: a race is loading; the level trial waits for the next press");
    return;
  }
  if (const GameEconomy* eco = Economy()) {
    // The upper bound depends on the mode currently chosen: in a set of 30 levels, 30 passes and 0
    // or 31 is refused. Without an economy this check is skipped.
    const std::size_t levels = LevelsInSet(*eco, LevelSetOf(MainMenuController::modeType).type);
    if (i < 1 || static_cast<std::size_t>(i) > levels) {
      engine::LogError("IngameTrials: level " + std::to_string(i) + " is not in the set (1 to " +
                       std::to_string(levels) + "); the trial is not granted");
      return;
    }
  }
  engine::Prefs::SetInt(PrefKeys::TrialLevel, i);
  engine::Log(std::to_string(LevelFromButton()));
  mm->StartMission_FromLevelSelection(i);
}

void IngameTrials::DeleteTrialPref() {
  auto remove = [](const char* key) {
    if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
  };
  if (TrialType == Trial::Character || TrialType == Trial::All) remove(PrefKeys::TrialCharacter);
  if (TrialType == Trial::Vehicle || TrialType == Trial::All) remove(PrefKeys::TrialVehicle);
  if (TrialType == Trial::Level || TrialType == Trial::All) remove(PrefKeys::TrialLevel);
}

void IngameTrials::abc(engine::GameObject* obj) {
  if (!obj) return;
  for (char c : obj->name()) {
    // The cast is needed because isdigit is undefined for negative char values. A name such as
    // "Map12" logs 1, as the loop ends at the first digit.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      engine::Log(std::to_string(c - '0'));
      return;
    }
  }
}

}  // namespace game
