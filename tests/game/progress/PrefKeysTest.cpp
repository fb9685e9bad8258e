/*
 * Pins the contract between the game and a player's preference store: the key texts, the values
 * read when a key is absent, and the graphics quality chosen from the device's memory. Both store
 * and memory size go through the engine's platform classes, so the tests run on the engine
 * fixture, which starts them on an empty store.
 */
#include "game/progress/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

class PrefKeysTest : public testsupport::EngineTest {};

// The key texts are what earlier versions of the game left in players' stores;
// renaming one would silently drop a player's setting or unlock.
TEST_F(PrefKeysTest, KeyTextsAreTheStoredOnes) {
  namespace K = game::PrefKeys;
  const std::pair<const char*, const char*> keys[] = {
      {K::LevelsUnlocked, "LevelsUnlocked"},
      {K::ChallangeUnlocked, "ChallangeUnlocked"},
      {K::MultiplayerUnlocked, "MultiplayerUnlocked"},
      {K::CurrentLevel, "CurrentLevel"},
      {K::TrialLevel, "TrialLevel"},
      {K::TrialCharacter, "TrialCharacter"},
      {K::TrialVehicle, "TrialVehicle"},
      {K::loadfirsttime, "loadfirsttime"},
      {K::Graphics, "Graphics"},
      {K::Music, "Music"},
      {K::YAxisInvertMultiplier, "YAxisInvertMultiplier"},
      {K::showConsent, "showConsent"},
      {K::setConsent, "setConsent"},
      {K::Coming_From_OtherScene, "Coming_From_OtherScene"},
      {K::FirstDailyReward, "FirstDailyReward"},
      {K::M_time, "M_time"},
      {K::M_Day, "M_Day"},
      {K::kachifir, "kachifir"},
  };
  // Holding strings compares contents rather than pointers. If two constants shared one text, the
  // set would end up smaller than the 18 rows and the size check below would fail.
  std::set<std::string> distinct;
  for (const auto& [key, text] : keys) {
    EXPECT_STREQ(key, text);
    distinct.insert(key);
  }
  EXPECT_EQ(distinct.size(), std::size(keys));
}

TEST_F(PrefKeysTest, DefaultsOfAFirstStart) {
  namespace K = game::PrefKeys;
  namespace D = game::PrefDefaults;
  EXPECT_EQ(engine::Prefs::GetInt(K::LevelsUnlocked, D::LevelsUnlocked), 1);
  EXPECT_EQ(engine::Prefs::GetInt(K::CurrentLevel, D::CurrentLevel), 1);
  EXPECT_EQ(engine::Prefs::GetString(K::Music, D::Music), "True");
  EXPECT_EQ(engine::Prefs::GetInt(K::M_Day, D::M_Day), 1);
  // The trial keys have no default to test: their absence is itself the state of a first start.
  for (const char* trial : {K::TrialLevel, K::TrialCharacter, K::TrialVehicle})
    EXPECT_FALSE(engine::Prefs::HasKey(trial));
  engine::DateTime parsed;
  ASSERT_TRUE(engine::DateTime::TryParse(D::M_time(), parsed));
  EXPECT_EQ(parsed, engine::DateTime::FromParts(2019, 6, 12, 18, 32, 0));
}

TEST_F(PrefKeysTest, GraphicsDefaultFollowsTheDeviceMemory) {
  struct Case {
    int megabytes;
    int quality;
  };
  // The step lies just above 2048 MB: 2048 still gives quality 0 and 2049 gives 1.
  for (const Case c : {Case{1024, 0}, Case{2048, 0}, Case{2049, 1}, Case{8192, 1}}) {
    engine::SystemInfo::SetSystemMemorySize(c.megabytes);
    EXPECT_EQ(game::PrefDefaults::GraphicsAtMenuStart(), c.quality) << c.megabytes;
  }
}

}  // namespace
