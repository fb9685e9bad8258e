/*
 * Checks the garage's rules for buying and equipping vehicles and characters, trading gems for
 * coins and refilling energy. GarageRules is called with a small catalogue from the fixture, and
 * the outcome is compared in three places: the returned result, the catalogue in memory and the
 * save document. Trials add a fourth, because a lent item is marked both by its own flag and by a
 * key in Prefs. Items are addressed by an index from 0, while save entries and coin packs are
 * numbered from 1.
 */
#include "game/menus/GarageRules.h"

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::BuyType;
using game::GarageRules;
using Purchase = GarageRules::Purchase;
namespace K = game::PrefKeys;

// A small catalogue with the player's progress kept in a save file, so every rule
// is seen where it matters: in the file.
class GarageRulesTest : public progresstest::ProgressTest {
 protected:
  // Sets prices so that each way of selling occurs. Vehicle 0 is owned and equipped, vehicle 1
  // costs 500 coins only, vehicle 2 costs 3000 coins or 30 gems, and vehicle 3 costs 25 gems only.
  // Characters cost 0, 800 and 1600 coins, and the last can also be had for 20 gems. All of this
  // is filled in before Start receives the catalogue.
  void SetUp() override {
    ProgressTest::SetUp();
    auto eco = progresstest::MakeCatalogue({3, 4, 30});
    const int coins[] = {0, 500, 3000, 0};
    const int gems[] = {0, 0, 30, 25};
    for (int i = 0; i < 4; ++i) {
      eco->vehicles[static_cast<std::size_t>(i)].Coins_To_Buy = coins[i];
      eco->vehicles[static_cast<std::size_t>(i)].Gems_To_Buy = gems[i];
      eco->vehicles[static_cast<std::size_t>(i)].unlocked = i == 0;
      eco->vehicles[static_cast<std::size_t>(i)].equipped = i == 0;
    }
    for (int i = 0; i < 3; ++i) {
      eco->characters[static_cast<std::size_t>(i)].Coins_To_Buy = 800 * i;
      eco->characters[static_cast<std::size_t>(i)].Gems_To_Buy = i == 2 ? 20 : 0;
      eco->characters[static_cast<std::size_t>(i)].unlocked = i == 0;
      eco->characters[static_cast<std::size_t>(i)].equipped = i == 0;
    }
    // In each pair the coins handed out come first and the gems charged second.
    eco->coinsPacks = {{1000, 10}, {2750, 25}};
    Start(eco);
  }
  game::GameEconomy& Eco() { return *eco_; }
  // Puts the player's purse in a known state before a purchase. The tests expect this balance in
  // the save document too, even after a refused purchase.
  void SetBalance(int coins, int gems) {
    Eco().userstats.User_Coins(coins);
    Eco().userstats.User_Gems(gems);
  }
  std::string SavedVehicle(int id, const char* attribute) {
    return Attr(SaveDocument(), "Vehicles", id, attribute);
  }
};

TEST_F(GarageRulesTest, PricesShowNaWhereTheItemIsNotSold) {
  const auto& v = Eco().vehicles[1];
  // Vehicle 1 has a gem price of 0, which means it is not sold for gems. A price below zero reads
  // as "n/a" in the same way.
  EXPECT_EQ(GarageRules::PriceText(GarageRules::PriceOf(v, BuyType::SoftCurrency)), "500");
  EXPECT_EQ(GarageRules::PriceText(GarageRules::PriceOf(v, BuyType::HardCurrency)), "n/a");
  EXPECT_EQ(GarageRules::PriceText(-3), "n/a");
  EXPECT_EQ(GarageRules::Confirmation("Vehicle", 25, BuyType::HardCurrency),
            "This Vehicle will cost you 25 Gems. Do you want to make this purchase?");
  EXPECT_EQ(GarageRules::Confirmation("Character", 800, BuyType::SoftCurrency),
            "This Character will cost you 800 Coins. Do you want to make this purchase?");
  // Without a currency there is nothing to ask, so the question is empty.
  EXPECT_EQ(GarageRules::Confirmation("Vehicle", 25, BuyType::None), "");
}

// Each row gives a purse, an item and a currency, then the expected result with the balance and
// lock state afterwards. The rows sit on both sides of a limit: 500 coins buy vehicle 1 and leave
// 0, while 499 are refused and stay 499.
TEST_F(GarageRulesTest, BuyingAVehicle) {
  struct Case {
    const char* name;
    int index;
    BuyType currency;
    int coins, gems;
    Purchase result;
    int coinsAfter, gemsAfter;
    bool unlocked;
  };
  const Case cases[] = {
      {"exactly the price", 1, BuyType::SoftCurrency, 500, 0, Purchase::Bought, 0, 0, true},
      {"one coin short", 1, BuyType::SoftCurrency, 499, 0, Purchase::NotEnough, 499, 0, false},
      {"more than enough", 1, BuyType::SoftCurrency, 600, 0, Purchase::Bought, 100, 0, true},
      {"gems where it is coins only", 1, BuyType::HardCurrency, 0, 999, Purchase::NotForSale, 0,
       999, false},
      {"coins where it is gems only", 3, BuyType::SoftCurrency, 99999, 0, Purchase::NotForSale,
       99999, 0, false},
      {"exactly the gems", 3, BuyType::HardCurrency, 7, 25, Purchase::Bought, 7, 0, true},
      {"one gem short", 2, BuyType::HardCurrency, 5000, 29, Purchase::NotEnough, 5000, 29, false},
      {"no currency", 2, BuyType::None, 5000, 50, Purchase::NotForSale, 5000, 50, false},
      {"already owned", 0, BuyType::SoftCurrency, 10, 0, Purchase::AlreadyOwned, 10, 0, true},
      {"past the catalogue", 4, BuyType::SoftCurrency, 10, 0, Purchase::NoSuchItem, 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one catalogue, so vehicles 1 to 3 are locked again first. Without this the
    // row "one coin short" would find vehicle 1 already bought by the row before it. Vehicle 0
    // stays unlocked for the row "already owned".
    for (std::size_t i = 1; i < Eco().vehicles.size(); ++i) Eco().vehicles[i].Unlocked(false);
    SetBalance(c.coins, c.gems);
    EXPECT_EQ(GarageRules::BuyVehicle(Eco(), c.index, c.currency), c.result);
    EXPECT_EQ(Eco().userstats.User_Coins(), c.coinsAfter);
    EXPECT_EQ(Eco().userstats.User_Gems(), c.gemsAfter);
    // The document is fetched anew for each row, so a refusal is also shown to leave the saved
    // balance alone.
    const pugi::xml_document doc = SaveDocument();
    EXPECT_EQ(Stat(doc, "Coins"), std::to_string(c.coinsAfter));
    EXPECT_EQ(Stat(doc, "Gems"), std::to_string(c.gemsAfter));
    // The row "past the catalogue" uses index 4, which has no vehicle or save entry to look at.
    if (c.index < 4) {
      EXPECT_EQ(Eco().vehicles[static_cast<std::size_t>(c.index)].Unlocked(), c.unlocked);
      // Save entries count from 1, so index 3 is looked up as id 4.
      EXPECT_EQ(Attr(doc, "Vehicles", c.index + 1, "unlocked"), c.unlocked ? "True" : "False");
      // A purchase never equips.
      if (c.index != 0) {
        EXPECT_FALSE(Eco().vehicles[static_cast<std::size_t>(c.index)].Equipped());
      }
    }
  }
}

TEST_F(GarageRulesTest, BuyingACharacterFollowsTheSameRules) {
  // 19 gems are one short of character 2, and 800 coins are exactly the price of character 1. The
  // two refusals must leave the coins untouched for the third call to succeed.
  SetBalance(800, 19);
  EXPECT_EQ(GarageRules::BuyCharacter(Eco(), 2, BuyType::HardCurrency), Purchase::NotEnough);
  EXPECT_EQ(GarageRules::BuyCharacter(Eco(), 1, BuyType::HardCurrency), Purchase::NotForSale);
  EXPECT_EQ(GarageRules::BuyCharacter(Eco(), 1, BuyType::SoftCurrency), Purchase::Bought);
  EXPECT_TRUE(Eco().characters[1].Unlocked());
  EXPECT_EQ(Attr(SaveDocument(), "Characters", 2, "unlocked"), "True");
  EXPECT_EQ(Eco().userstats.User_Coins(), 0);
  // An index below the list is refused as no item, even though the purse is now out of coins as
  // well.
  EXPECT_EQ(GarageRules::BuyCharacter(Eco(), -1, BuyType::SoftCurrency), Purchase::NoSuchItem);
}

TEST_F(GarageRulesTest, AnItemOnTrialIsUsableButNeitherOwnedNorEquipped) {
  auto& lent = Eco().vehicles[2];
  // A trial is recorded twice, as a flag on the item and as its index under the trial key, so the
  // test sets both.
  lent.freeTrial = true;
  engine::Prefs::SetInt(K::TrialVehicle, 2);
  EXPECT_TRUE(GarageRules::IsUsable(lent));
  EXPECT_FALSE(GarageRules::IsUsable(Eco().vehicles[1]));
  // Being usable is not enough to equip: the item must be unlocked. The refusal must also leave
  // the current vehicle and the trial key as they were.
  EXPECT_FALSE(GarageRules::EquipVehicle(Eco(), 2));
  EXPECT_EQ(Eco().userstats.User_Current_Vehicle(), 0);
  EXPECT_TRUE(Eco().vehicles[0].Equipped());
  EXPECT_TRUE(engine::Prefs::HasKey(K::TrialVehicle)) << "the race still rides the lent one";
  // It can still be bought, which makes it the player's own.
  SetBalance(3000, 0);
  EXPECT_EQ(GarageRules::BuyVehicle(Eco(), 2, BuyType::SoftCurrency), Purchase::Bought);
  EXPECT_TRUE(lent.Unlocked());
}

TEST_F(GarageRulesTest, EquippingMovesTheMarkAndEndsATrial) {
  // Unlocked directly rather than bought, so the balance plays no part here.
  Eco().vehicles[1].Unlocked(true);
  EXPECT_TRUE(GarageRules::EquipVehicle(Eco(), 1));
  EXPECT_EQ(Eco().userstats.User_Current_Vehicle(), 1);
  EXPECT_FALSE(Eco().vehicles[0].Equipped());
  EXPECT_TRUE(Eco().vehicles[1].Equipped());
  pugi::xml_document doc = SaveDocument();
  EXPECT_EQ(Stat(doc, "CurrentVehicle"), "1");
  // CurrentVehicle stores the index, here 1, while the entries have ids from 1. The mark therefore
  // leaves id 1 and arrives at id 2.
  EXPECT_EQ(Attr(doc, "Vehicles", 1, "equipped"), "False");
  EXPECT_EQ(Attr(doc, "Vehicles", 2, "equipped"), "True");

  // The equipped one again: nothing to do, unless a trial key is left.
  EXPECT_FALSE(GarageRules::EquipVehicle(Eco(), 1));
  // Vehicle 3 is lent while vehicle 1 stays equipped, so the next call has a trial to end but no
  // mark to move.
  Eco().vehicles[3].freeTrial = true;
  engine::Prefs::SetInt(K::TrialVehicle, 3);
  // True means that something changed, not that another vehicle was equipped. Choosing the owned
  // vehicle drops the trial key and clears the flag on vehicle 3, though the current vehicle stays
  // 1.
  EXPECT_TRUE(GarageRules::EquipVehicle(Eco(), 1));
  EXPECT_FALSE(engine::Prefs::HasKey(K::TrialVehicle));
  EXPECT_FALSE(Eco().vehicles[3].freeTrial);
  EXPECT_EQ(Eco().userstats.User_Current_Vehicle(), 1);
  EXPECT_TRUE(Eco().vehicles[1].Equipped());

  // A locked item or one past the list equips nothing.
  EXPECT_FALSE(GarageRules::EquipVehicle(Eco(), 2));
  EXPECT_FALSE(GarageRules::EquipVehicle(Eco(), 9));
  EXPECT_EQ(Eco().userstats.User_Current_Vehicle(), 1);

  // Characters: the same, with their own trial key.
  Eco().characters[1].Unlocked(true);
  // The trial names character 2 while character 1 gets equipped, so the key must go although it
  // points at another item.
  engine::Prefs::SetInt(K::TrialCharacter, 2);
  EXPECT_TRUE(GarageRules::EquipCharacter(Eco(), 1));
  EXPECT_FALSE(engine::Prefs::HasKey(K::TrialCharacter));
  EXPECT_EQ(Eco().userstats.User_Current_Character(), 1);
  EXPECT_EQ(Stat(SaveDocument(), "CurrentCharacter"), "1");
}

// Pack numbers start at 1, so 0, 3 and -1 name no pack. With 100 coins and 30 gems, pack 2 adds
// 2750 coins for 25 gems and leaves 2850 and 5.
TEST_F(GarageRulesTest, CoinPacks) {
  struct Case {
    int pack;
    int gems;
    GarageRules::Exchange result;
    int coinsAfter, gemsAfter;
  };
  const Case cases[] = {
      {1, 10, GarageRules::Exchange::Done, 1100, 0},
      {2, 24, GarageRules::Exchange::NotEnough, 100, 24},
      {2, 30, GarageRules::Exchange::Done, 2850, 5},
      {0, 500, GarageRules::Exchange::NoSuchPack, 100, 500},
      {3, 500, GarageRules::Exchange::NoSuchPack, 100, 500},
      {-1, 500, GarageRules::Exchange::NoSuchPack, 100, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    // Every row starts again from 100 coins, so no row depends on what an earlier one bought.
    SetBalance(100, c.gems);
    EXPECT_EQ(GarageRules::BuyCoinsWithGems(Eco(), c.pack), c.result);
    EXPECT_EQ(Eco().userstats.User_Coins(), c.coinsAfter);
    EXPECT_EQ(Eco().userstats.User_Gems(), c.gemsAfter);
  }
  EXPECT_TRUE(Logged("there is no coin pack 3"));
}

TEST_F(GarageRulesTest, TheEnergyRefillCostsOneGemWhenTheBarIsNotFull) {
  using E = GarageRules::Energy;
  // The bar is a static value, so it is set outright to a level below full.
  game::EconomyManager::energyBar = 3;
  SetBalance(0, 0);
  EXPECT_EQ(GarageRules::BuyEnergyUsingHardCurrency(Eco()), E::NoGems);
  EXPECT_EQ(game::EconomyManager::energyBar, 3);
  // Two gems rather than one, so that a gem is still in hand when the refill is tried again on a
  // full bar.
  SetBalance(0, 2);
  EXPECT_EQ(GarageRules::BuyEnergyUsingHardCurrency(Eco()), E::Refilled);
  EXPECT_TRUE(game::EconomyManager::IsEnergyFull());
  EXPECT_EQ(Eco().userstats.User_Gems(), 1);
  EXPECT_EQ(Stat(SaveDocument(), "Gems"), "1");
  // A full bar is reported although a gem is available, and that gem is not taken.
  EXPECT_EQ(GarageRules::BuyEnergyUsingHardCurrency(Eco()), E::AlreadyFull);
  EXPECT_EQ(Eco().userstats.User_Gems(), 1);
}

}  // namespace
