// Equipping the browsed rider or vehicle, and the market panel's frame.
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

void MainMenuController::EquipVehicleItemButtonClicked() {
  if (changingScreen_) return;
  ClickSound();
  GameEconomy* eco = Economy();
  const int browsed = currentItemId - 1;
  if (eco && browsed >= 0 && browsed < static_cast<int>(eco->vehicles.size())) {
    GameEconomy::Vehicles& v = eco->vehicles[static_cast<std::size_t>(browsed)];
    if (v.Unlocked() && (!v.Equipped() || engine::Prefs::HasKey(PrefKeys::TrialVehicle))) {
      engine::Prefs::DeleteKey(PrefKeys::TrialVehicle);
      ResetFreeTrialVehicles();
      const int old = eco->userstats.User_Current_Vehicle();
      if (old >= 0 && old < static_cast<int>(eco->vehicles.size()))
        eco->vehicles[static_cast<std::size_t>(old)].Equipped(false);
      eco->userstats.User_Current_Vehicle(browsed);
      Show(selectimage, false);
      Show(Vehicle_selected_button, true);
      v.Equipped(true);
    }
  }
  LoadStatusBarData();
  SetVehicleLockImage();
  SetVehicleSelectedIcon();
  BeginChange("VSToModeSelection", VSToModeSelection());
}

void MainMenuController::equipCharacterItembuttonclicked() {
  if (changingScreen_) return;
  GameEconomy* eco = Economy();
  const int browsed = CharactercurrentItemId - 1;
  if (eco && browsed >= 0 && browsed < static_cast<int>(eco->characters.size())) {
    GameEconomy::Character& c = eco->characters[static_cast<std::size_t>(browsed)];
    if (c.Unlocked() && (!c.Equipped() || engine::Prefs::HasKey(PrefKeys::TrialCharacter))) {
      engine::Prefs::DeleteKey(PrefKeys::TrialCharacter);
      ResetFreeTrialCharacters();
      const int old = eco->userstats.User_Current_Character();
      if (old >= 0 && old < static_cast<int>(eco->characters.size()))
        eco->characters[static_cast<std::size_t>(old)].Equipped(false);
      eco->userstats.User_Current_Character(browsed);
      Show(character_selectimage, false);
      Show(Character_selected_button, true);
      c.Equipped(true);
      if (browsed < static_cast<int>(characterobjects.size())) {
        const auto& model = characterobjects[static_cast<std::size_t>(browsed)];
        if (model && model->transform()->childCount() > 1) {
          model->transform()->GetChild(0)->gameObject()->SetActive(false);
          model->transform()->GetChild(1)->gameObject()->SetActive(true);
        }
      }
    }
  }
  LoadStatusBarData();
  SetCharacterLockImage();
  SetCharacterSelectedIcon();
  BeginChange("CSToVS", CSToVS());
}

void MainMenuController::OpenMarketPanel() {
  Show(MarketPanel, true);
  ClickSound();
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "Store");
}

void MainMenuController::MarketPanelClose() {
  for (auto& page : marketPanels) Show(page, false);
  Show(marketTabs, false);
  for (auto& g : objectsToHide) Show(g, true);
  ShowEquippedCharacter();
  ShowEquippedVehicle();
  Show(CSPanel, false);
  Show(VSPanel, false);
  Show(itemsContainer, false);
  inVehicleSelection = false;
  Show(CharacterSelectionContainer, true);
  Show(MarketPanel, false);
  Show(statusBar, true);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

}  // namespace game
