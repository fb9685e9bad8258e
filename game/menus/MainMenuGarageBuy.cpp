// The garage's purchases: the confirmation naming the browsed item and its price,
// buying with coins or gems, and the not-enough notices.
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/menus/GarageRules.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"

namespace game {

namespace {

// The confirmation panel is the object two levels above its sentence.
engine::GameObject* PanelOf(const engine::Ref<engine::Text>& sentence) {
  if (!sentence) return nullptr;
  engine::Transform* up = sentence->transform()->parent();
  up = up ? up->parent() : nullptr;
  return up ? up->gameObject() : nullptr;
}

void ShowPanelOf(const engine::Ref<engine::Text>& sentence, bool on) {
  if (engine::GameObject* panel = PanelOf(sentence)) panel->SetActive(on);
}

BuyType CurrencyOf(int bt) {
  return bt == 1 ? BuyType::SoftCurrency : bt == 2 ? BuyType::HardCurrency : BuyType::None;
}

template <class Item>
const Item* Browsed(const std::vector<Item>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size())
             ? &items[static_cast<std::size_t>(index)]
             : nullptr;
}

// Opens the confirmation for an item, or says why there is nothing to confirm.
template <class Item>
void Confirm(const Item* item, BuyType currency, const char* kind,
             const engine::Ref<engine::Text>& sentence) {
  if (!item || currency == BuyType::None) return;
  const int price = GarageRules::PriceOf(*item, currency);
  // A price of 0 marks a currency the item is not sold in: there is nothing to confirm.
  if (price <= 0) {
    engine::Log(std::string("Garage: this ") + kind + " is not sold for " +
                GarageRules::CurrencyName(currency));
    return;
  }
  if (sentence) sentence->text = GarageRules::Confirmation(kind, price, currency);
  ShowPanelOf(sentence, true);
}

}  // namespace

void MainMenuController::ShowBuyConfirmationVehicle(int bt) {
  buyType = CurrencyOf(bt);
  GameEconomy* eco = Economy();
  if (eco)
    Confirm(Browsed(eco->vehicles, currentItemId - 1), buyType, "Vehicle", buyConfirmationVehicle);
}

void MainMenuController::ShowBuyConfirmationCharacter(int cbt) {
  buyType = CurrencyOf(cbt);
  GameEconomy* eco = Economy();
  if (eco)
    Confirm(Browsed(eco->characters, CharactercurrentItemId - 1), buyType, "Character",
            buyConfirmationCharacter);
}

void MainMenuController::VehicleBuyConfirmationOK() {
  ClickSound();
  ShowPanelOf(buyConfirmationVehicle, false);
  if (buyType == BuyType::HardCurrency) BuyVehicleWithHardCurrency();
  if (buyType == BuyType::SoftCurrency) BuyVehicleWithSoftCurrency();
}

void MainMenuController::CharacterbuyConfirmationOK() {
  ClickSound();
  ShowPanelOf(buyConfirmationCharacter, false);
  if (buyType == BuyType::HardCurrency) BuyCharacterWithHardCurrency();
  if (buyType == BuyType::SoftCurrency) BuyCharacterWithSoftCurrency();
}

void MainMenuController::VehicleBuyConfirmationCancel() {
  ClickSound();
  ShowPanelOf(buyConfirmationVehicle, false);
}

void MainMenuController::CharacterBuyConfirmationCancel() {
  ClickSound();
  ShowPanelOf(buyConfirmationCharacter, false);
}

void MainMenuController::BuyVehicle(BuyType currency) {
  ClickSound();
  if (GameEconomy* eco = Economy()) {
    const int index = currentItemId - 1;
    switch (GarageRules::BuyVehicle(*eco, index, currency)) {
      case GarageRules::Purchase::Bought:
        SetItemInfo(index);
        break;
      case GarageRules::Purchase::NotEnough:
        Show(currency == BuyType::HardCurrency ? Cantbuypanelgems : Cantbuypanelcoins, true);
        break;
      default:
        break;
    }
  }
  LoadStatusBarData();
  SetVehicleLockImage();
}

void MainMenuController::BuyCharacter(BuyType currency) {
  ClickSound();
  if (GameEconomy* eco = Economy()) {
    const int index = CharactercurrentItemId - 1;
    switch (GarageRules::BuyCharacter(*eco, index, currency)) {
      case GarageRules::Purchase::Bought:
        Setcharacetrinfo(index);
        break;
      case GarageRules::Purchase::NotEnough:
        Show(currency == BuyType::HardCurrency ? Cantbuypanelgems : Cantbuypanelcoins, true);
        break;
      default:
        break;
    }
  }
  LoadStatusBarData();
  SetCharacterLockImage();
}

void MainMenuController::BuyVehicleWithSoftCurrency() { BuyVehicle(BuyType::SoftCurrency); }
void MainMenuController::BuyVehicleWithHardCurrency() { BuyVehicle(BuyType::HardCurrency); }
void MainMenuController::BuyCharacterWithSoftCurrency() { BuyCharacter(BuyType::SoftCurrency); }
void MainMenuController::BuyCharacterWithHardCurrency() { BuyCharacter(BuyType::HardCurrency); }

void MainMenuController::CantBuyPanelCoinsOK() { Show(Cantbuypanelcoins, false); }
void MainMenuController::CantBuyPanelGemsOK() { Show(Cantbuypanelgems, false); }

}  // namespace game
