#pragma once

#include <string>

#include "game/menus/MainMenuController.h"
#include "game/progress/GameEconomy.h"

namespace game {

// The garage's and market's rules over the economy data: what can be bought with
// what, what is usable and equipped, coin packs and the energy refill. The menu's
// garage screens call these and show the outcome; every change goes through the
// records' saving properties.
class GarageRules {
 public:
  enum class Purchase { Bought, NotEnough, NotForSale, AlreadyOwned, NoSuchItem };
  enum class Exchange { Done, NotEnough, NoSuchPack };
  enum class Energy { Refilled, NoGems, AlreadyFull };

  // Bought (Unlocked) or lent for one race (freeTrial).
  static bool IsUsable(const GameEconomy::Vehicles& v) { return v.Unlocked() || v.freeTrial; }
  static bool IsUsable(const GameEconomy::Character& c) { return c.Unlocked() || c.freeTrial; }

  // A price as the garage shows it; 0 or less is "n/a": not sold in that currency.
  static std::string PriceText(int price);
  static int PriceOf(const GameEconomy::Vehicles& v, BuyType currency);
  static int PriceOf(const GameEconomy::Character& c, BuyType currency);
  static std::string CurrencyName(BuyType currency);
  // "This Vehicle will cost you 25 Gems. Do you want to make this purchase?"; kind is
  // "Vehicle" or "Character". Empty for BuyType::None.
  static std::string Confirmation(const std::string& kind, int price, BuyType currency);

  // Unlocks (does not equip) the item at the 0-based index when the balance covers its
  // price; nothing changes otherwise.
  static Purchase BuyVehicle(GameEconomy& eco, int index, BuyType currency);
  static Purchase BuyCharacter(GameEconomy& eco, int index, BuyType currency);

  // Equips an unlocked item (also the equipped one again while a trial key exists, which
  // ends the trial). Returns whether it equipped; a trial-only item is not equipped.
  static bool EquipVehicle(GameEconomy& eco, int index);
  static bool EquipCharacter(GameEconomy& eco, int index);
  static void ResetFreeTrialVehicles(GameEconomy& eco);
  static void ResetFreeTrialCharacters(GameEconomy& eco);

  // A coin pack by its 1-based number in the market.
  static Exchange BuyCoinsWithGems(GameEconomy& eco, int coinpackid);
  // Fills the energy bar for one gem.
  static Energy BuyEnergyUsingHardCurrency(GameEconomy& eco);
};

}  // namespace game
