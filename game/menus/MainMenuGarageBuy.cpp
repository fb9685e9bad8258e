// The garage's purchases: the confirmation naming the browsed item and its price,
// buying with coins or gems, and the not-enough notices.
#include <optional>
#include <string>
#include <vector>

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

// The price of the item at a 0-based index; none when there is no such item.
template <class Item>
std::optional<int> PriceIn(const std::vector<Item>& items, int index, BuyType currency) {
  if (index < 0 || index >= static_cast<int>(items.size())) return std::nullopt;
  return GarageRules::PriceOf(items[static_cast<std::size_t>(index)], currency);
}

}  // namespace

// What differs between the vehicles' and the riders' purchases.
struct GarageShelf {
  const char* kind;                  // as the confirmation names it
  int MainMenuController::*browsed;  // 1-based
  std::optional<int> (*price)(const GameEconomy&, int index, BuyType currency);
  GarageRules::Purchase (*buy)(GameEconomy&, int index, BuyType currency);
  void (MainMenuController::*showInfo)(int index);
  void (MainMenuController::*showLocks)();
  engine::Ref<engine::Text> MainMenuController::*confirmation;
};

namespace {

const GarageShelf kVehicles = {
    "Vehicle",
    &MainMenuController::currentItemId,
    [](const GameEconomy& e, int i, BuyType c) { return PriceIn(e.vehicles, i, c); },
    &GarageRules::BuyVehicle,
    &MainMenuController::SetItemInfo,
    &MainMenuController::SetVehicleLockImage,
    &MainMenuController::buyConfirmationVehicle};

const GarageShelf kRiders = {
    "Character",
    &MainMenuController::CharactercurrentItemId,
    [](const GameEconomy& e, int i, BuyType c) { return PriceIn(e.characters, i, c); },
    &GarageRules::BuyCharacter,
    &MainMenuController::Setcharacetrinfo,
    &MainMenuController::SetCharacterLockImage,
    &MainMenuController::buyConfirmationCharacter};

}  // namespace

// Opens the confirmation for the browsed item, or says why there is nothing to confirm.
void MainMenuController::OpenPurchase(const GarageShelf& shelf, int bt) {
  buyType = CurrencyOf(bt);
  GameEconomy* eco = Economy();
  if (!eco || buyType == BuyType::None) return;
  const std::optional<int> price = shelf.price(*eco, this->*shelf.browsed - 1, buyType);
  if (!price) return;
  // A price of 0 marks a currency the item is not sold in: there is nothing to confirm.
  if (*price <= 0) {
    engine::Log(std::string("Garage: this ") + shelf.kind + " is not sold for " +
                GarageRules::CurrencyName(buyType));
    return;
  }
  const engine::Ref<engine::Text>& sentence = this->*shelf.confirmation;
  if (sentence) sentence->text = GarageRules::Confirmation(shelf.kind, *price, buyType);
  ShowPanelOf(sentence, true);
}

// OK buys in the currency the confirmation named; cancel only closes it.
void MainMenuController::ClosePurchase(const GarageShelf& shelf, bool buy) {
  ClickSound();
  ShowPanelOf(this->*shelf.confirmation, false);
  if (buy && buyType != BuyType::None) Buy(shelf, buyType);
}

void MainMenuController::Buy(const GarageShelf& shelf, BuyType currency) {
  ClickSound();
  if (GameEconomy* eco = Economy()) {
    const int index = this->*shelf.browsed - 1;
    switch (shelf.buy(*eco, index, currency)) {
      case GarageRules::Purchase::Bought:
        (this->*shelf.showInfo)(index);
        break;
      case GarageRules::Purchase::NotEnough:
        Show(currency == BuyType::HardCurrency ? Cantbuypanelgems : Cantbuypanelcoins, true);
        break;
      default:
        break;
    }
  }
  LoadStatusBarData();
  (this->*shelf.showLocks)();
}

void MainMenuController::ShowBuyConfirmationVehicle(int bt) { OpenPurchase(kVehicles, bt); }
void MainMenuController::ShowBuyConfirmationCharacter(int cbt) { OpenPurchase(kRiders, cbt); }
void MainMenuController::VehicleBuyConfirmationOK() { ClosePurchase(kVehicles, true); }
void MainMenuController::CharacterbuyConfirmationOK() { ClosePurchase(kRiders, true); }
void MainMenuController::VehicleBuyConfirmationCancel() { ClosePurchase(kVehicles, false); }
void MainMenuController::CharacterBuyConfirmationCancel() { ClosePurchase(kRiders, false); }
void MainMenuController::BuyVehicleWithSoftCurrency() { Buy(kVehicles, BuyType::SoftCurrency); }
void MainMenuController::BuyVehicleWithHardCurrency() { Buy(kVehicles, BuyType::HardCurrency); }
void MainMenuController::BuyCharacterWithSoftCurrency() { Buy(kRiders, BuyType::SoftCurrency); }
void MainMenuController::BuyCharacterWithHardCurrency() { Buy(kRiders, BuyType::HardCurrency); }

void MainMenuController::CantBuyPanelCoinsOK() { Show(Cantbuypanelcoins, false); }
void MainMenuController::CantBuyPanelGemsOK() { Show(Cantbuypanelgems, false); }

}  // namespace game
