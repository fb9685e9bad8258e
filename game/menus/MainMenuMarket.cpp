// The market's tabs, coin packs for gems and the energy refill.
#include <string>

#include "game/menus/GarageRules.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/services/AdsManager.h"

namespace game {

// Shows the market panel whose index matches the tab and, for tabs 1 and 2, also swaps in the
// character or vehicle screen; other tabs leave those screens as they are. Both gem purchases hand
// the exchange to GarageRules and only turn its outcome into panels, then reload the status bar so
// that it shows the new balance.
void MainMenuController::MarketPanelTabs(int currentActive) {
  for (std::size_t i = 0; i < marketPanels.size(); ++i)
    Show(marketPanels[i], static_cast<int>(i) == currentActive);
  if (currentActive == 2) {
    ShowEquippedCharacter();
    Show(CSPanel, false);
    Show(itemsContainer, true);
    Show(CharacterSelectionContainer, false);
    Show(VSPanel, true);
    // The tabs bypass the ScreenChange table, so the browsing flag has to be set here together
    // with the panels.
    inVehicleSelection = true;
    SetVehicleLockImage();
    SetVehicleSelectedIcon();
    // The screen's cards slide in as on every other way into it.
    VehicleScreenIn();
  } else if (currentActive == 1) {
    ShowEquippedVehicle();
    Show(VSPanel, false);
    Show(itemsContainer, false);
    Show(CharacterSelectionContainer, true);
    Show(CSPanel, true);
    inVehicleSelection = false;
    SetCharacterLockImage();
    SetCharacterSelectedIcon();
    CharacterScreenIn();
  }
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void MainMenuController::BuyCoinsWithGems(int coinpackid) {
  if (GameEconomy* eco = Economy())
    if (GarageRules::BuyCoinsWithGems(*eco, coinpackid) == GarageRules::Exchange::NotEnough)
      Show(Cantbuypanelgems, true);
  LoadStatusBarData();
}

// A full bar ends without a panel; only a refill swaps the energy notice for the confirmation.
void MainMenuController::BuyEnergyUsingHardCurrency() {
  ClickSound();
  GameEconomy* eco = Economy();
  if (!eco) return;
  switch (GarageRules::BuyEnergyUsingHardCurrency(*eco)) {
    case GarageRules::Energy::NoGems:
      Show(insufficientDiamondsPanel, true);
      return;
    case GarageRules::Energy::AlreadyFull:
      return;
    case GarageRules::Energy::Refilled:
      Show(insufficientEnergyPanel, false);
      Show(EnergyRefilledPanel, true);
      LoadStatusBarData();
      return;
  }
}

}  // namespace game
