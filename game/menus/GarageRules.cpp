/*
 * Checks and carries out purchases, equipping, coin exchanges and the energy refill on the economy
 * data. Two templates hold the logic that vehicles and characters share; the public functions pass
 * in the list and, for equipping, the trial key and a setter for the current item. Each of these
 * operations makes its checks before its first change and returns the outcome, so a refusal leaves
 * balances and items as they were.
 */
#include "game/menus/GarageRules.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/SaveFileNames.h"
#include "game/progress/SaveValueText.h"

namespace game {

namespace {

// Reads the price by field name, so it fits any item type with these two fields. A currency of
// None gives 0, which Buy answers with NotForSale.
template <class Item>
int Price(const Item& item, BuyType currency) {
  switch (currency) {
    case BuyType::SoftCurrency:
      return item.Coins_To_Buy;
    case BuyType::HardCurrency:
      return item.Gems_To_Buy;
    case BuyType::None:
      break;
  }
  return 0;
}

template <class Item>
GarageRules::Purchase Buy(GameEconomy& eco, std::vector<Item>& items, int index, BuyType currency,
                          const char* kind) {
  if (index < 0 || index >= static_cast<int>(items.size())) {
    engine::Log(std::string("Garage: no ") + kind + " " + std::to_string(index) + " to buy");
    return GarageRules::Purchase::NoSuchItem;
  }
  Item& item = items[static_cast<std::size_t>(index)];
  // Ownership is tested before price and balance, so an owned item reports AlreadyOwned even when
  // it has no price or the player is short.
  if (item.Unlocked()) return GarageRules::Purchase::AlreadyOwned;
  // The catalogue marks a currency an item is not sold in with a price of 0.
  const int price = Price(item, currency);
  if (price <= 0) return GarageRules::Purchase::NotForSale;
  GameEconomy::UserStats& user = eco.userstats;
  // Only the two real currencies get past the price check, so anything but coins means gems here.
  const bool coins = currency == BuyType::SoftCurrency;
  const int balance = coins ? user.User_Coins() : user.User_Gems();
  // A balance equal to the price is enough: 100 against 100 buys and leaves 0.
  if (balance < price) return GarageRules::Purchase::NotEnough;
  if (coins)
    user.User_Coins(balance - price);
  else
    user.User_Gems(balance - price);
  item.Unlocked(true);
  return GarageRules::Purchase::Bought;
}

template <class Item>
bool Equip(std::vector<Item>& items, int index, const char* trialKey, int current,
           const std::function<void(int)>& setCurrent) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  Item& item = items[static_cast<std::size_t>(index)];
  if (!item.Unlocked()) return false;
  if (item.Equipped() && !engine::Prefs::HasKey(trialKey)) return false;
  engine::Prefs::DeleteKey(trialKey);
  for (Item& i : items) i.freeTrial = false;
  // The old item is cleared before the new one is set. When both are the same item, as when
  // equipping it again ends a trial, the reverse order would leave it unequipped. A current index
  // outside the list has nothing to clear.
  if (current >= 0 && current < static_cast<int>(items.size()))
    items[static_cast<std::size_t>(current)].Equipped(false);
  setCurrent(index);
  item.Equipped(true);
  return true;
}

}  // namespace

std::string GarageRules::PriceText(int price) { return price > 0 ? std::to_string(price) : "n/a"; }

int GarageRules::PriceOf(const GameEconomy::Vehicles& v, BuyType currency) {
  return Price(v, currency);
}

int GarageRules::PriceOf(const GameEconomy::Character& c, BuyType currency) {
  return Price(c, currency);
}

std::string GarageRules::CurrencyName(BuyType currency) {
  switch (currency) {
    case BuyType::SoftCurrency:
      return "Coins";
    case BuyType::HardCurrency:
      return "Gems";
    case BuyType::None:
      break;
  }
  return "";
}

std::string GarageRules::Confirmation(const std::string& kind, int price, BuyType currency) {
  if (currency == BuyType::None) return "";
  return "This " + kind + " will cost you " + std::to_string(price) + " " + CurrencyName(currency) +
         ". Do you want to make this purchase?";
}

GarageRules::Purchase GarageRules::BuyVehicle(GameEconomy& eco, int index, BuyType currency) {
  return Buy(eco, eco.vehicles, index, currency, "vehicle");
}

GarageRules::Purchase GarageRules::BuyCharacter(GameEconomy& eco, int index, BuyType currency) {
  return Buy(eco, eco.characters, index, currency, "character");
}

bool GarageRules::EquipVehicle(GameEconomy& eco, int index) {
  GameEconomy::UserStats& user = eco.userstats;
  return Equip(eco.vehicles, index, PrefKeys::TrialVehicle, user.User_Current_Vehicle(),
               [&user](int i) { user.User_Current_Vehicle(i); });
}

bool GarageRules::EquipCharacter(GameEconomy& eco, int index) {
  GameEconomy::UserStats& user = eco.userstats;
  return Equip(eco.characters, index, PrefKeys::TrialCharacter, user.User_Current_Character(),
               [&user](int i) { user.User_Current_Character(i); });
}

// Clears only the flags; the trial key in the preference store stays, unlike in Equip.
void GarageRules::ResetFreeTrialVehicles(GameEconomy& eco) {
  for (auto& v : eco.vehicles) v.freeTrial = false;
}

void GarageRules::ResetFreeTrialCharacters(GameEconomy& eco) {
  for (auto& c : eco.characters) c.freeTrial = false;
}

GarageRules::Exchange GarageRules::BuyCoinsWithGems(GameEconomy& eco, int coinpackid) {
  if (coinpackid < 1 || coinpackid > static_cast<int>(eco.coinsPacks.size())) {
    engine::Log("Market: there is no coin pack " + std::to_string(coinpackid) +
                " (the market has " + std::to_string(eco.coinsPacks.size()) + ")");
    return Exchange::NoSuchPack;
  }
  // Pack numbers start at 1 and the list at 0: pack 3 is index 2, and the check above turns away
  // 0.
  const CoinPack& pack = eco.coinsPacks[static_cast<std::size_t>(coinpackid - 1)];
  GameEconomy::UserStats& user = eco.userstats;
  if (user.User_Gems() < pack.Price_Diamonds) return Exchange::NotEnough;
  user.User_Gems(user.User_Gems() - pack.Price_Diamonds);
  user.User_Coins(BalanceAfter(user.User_Coins(), pack.Coins));
  return Exchange::Done;
}

GarageRules::Energy GarageRules::BuyEnergyUsingHardCurrency(GameEconomy& eco) {
  GameEconomy::UserStats& user = eco.userstats;
  // With no gems and a full bar the answer is NoGems, because gems are checked first.
  if (user.User_Gems() <= 0) return Energy::NoGems;
  if (EconomyManager::IsEnergyFull()) return Energy::AlreadyFull;
  user.User_Gems(user.User_Gems() - 1);
  EconomyManager::RefillEnergy();
  // The gem count after the deduction is also written as a save attribute, when a manager instance
  // exists.
  if (EconomyManager* m = EconomyManager::instance.get())
    m->SaveAttributeValue(SaveFileNames::UserStatsRoot, SaveFileNames::HardCurrency,
                          SaveFileNames::value, IntText(user.User_Gems()));
  return Energy::Refilled;
}

}  // namespace game
