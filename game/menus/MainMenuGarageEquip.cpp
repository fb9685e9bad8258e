// Equipping the browsed rider or vehicle, and the market panel's frame.
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "game/menus/GarageRules.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

void MainMenuController::EquipVehicleItemButtonClicked() {
  if (changingScreen_) return;
  ClickSound();
  // A vehicle only lent for a trial stays unequipped: the race takes it from the trial key.
  GameEconomy* eco = Economy();
  if (eco && GarageRules::EquipVehicle(*eco, currentItemId - 1)) {
    Show(selectimage, false);
    Show(Vehicle_selected_button, true);
  }
  LoadStatusBarData();
  SetVehicleLockImage();
  SetVehicleSelectedIcon();
  BeginChange(ScreenChangeId::VSToModeSelection);
}

void MainMenuController::equipCharacterItembuttonclicked() {
  if (changingScreen_) return;
  GameEconomy* eco = Economy();
  const int browsed = CharactercurrentItemId - 1;
  if (eco && GarageRules::EquipCharacter(*eco, browsed)) {
    Show(character_selectimage, false);
    Show(Character_selected_button, true);
    if (browsed < static_cast<int>(characterobjects.size())) {
      const auto& model = characterobjects[static_cast<std::size_t>(browsed)];
      if (model && model->transform()->childCount() > 1) {
        model->transform()->GetChild(0)->gameObject()->SetActive(false);
        model->transform()->GetChild(1)->gameObject()->SetActive(true);
      }
    }
  }
  LoadStatusBarData();
  SetCharacterLockImage();
  SetCharacterSelectedIcon();
  BeginChange(ScreenChangeId::CSToVS);
}

void MainMenuController::OpenMarketPanel() {
  Show(MarketPanel, true);
  // What the market covers goes away while it is open (closing shows it again), and
  // it opens on its first page.
  for (auto& g : objectsToHide) Show(g, false);
  Show(marketTabs, true);
  MarketPanelTabs(0);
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
