/*
 * Tests the path from command line to race in its separate steps. ParseOptions turns words into
 * Options or a reason for refusal, CheckLevel holds the level against the size of its set, and
 * ApplyRaceChoice and ApplyQuality carry the result into preferences and static game state. The
 * plain OptionsTest cases need only the parser and its table. The RaceChoiceTest cases run on the
 * engine fixture and set the shared state they depend on themselves, because it outlives a single
 * table row.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/RaceChoice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "tests/support/EngineFixture.h"

namespace {

bool Parse(std::vector<std::string> args, app::Options& out, std::string& error) {
  // The program name takes the place of argv[0]. It must go in before the pointers are collected,
  // because inserting moves the strings and would leave earlier pointers dangling. Taking args by
  // value gives the parser writable text that lives until it returns.
  args.insert(args.begin(), "flume");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

class RaceChoiceTest : public testsupport::EngineTest {
 protected:
};

TEST(OptionsTest, LevelModeQualityAndNoUiAreRead) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse(
      {"--scene", "2", "--level", "7", "--mode", "third", "--quality", "0", "--no-ui"}, o, error))
      << error;
  EXPECT_EQ(o.scene, 2);
  EXPECT_EQ(o.level, 7);
  EXPECT_EQ(o.mode, "third");
  EXPECT_EQ(o.quality, 0);
  EXPECT_TRUE(o.noUi);
}

TEST(OptionsTest, BadRaceOptionsAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // Each reason is only a part of the expected message, so the wording around it may change. The
  // second row gives an option without its value, and the bonus row asks for a scene that
  // contradicts its mode.
  const Case cases[] = {{{"--level", "0"}, "--level"},
                        {{"--level"}, "--level"},
                        {{"--mode", "arcade"}, "career, challenge, third or bonus"},
                        {{"--quality", "3"}, "--quality"},
                        {{"--mode", "bonus", "--scene", "1"}, "scene 3"},
                        {{"--headless", "--no-ui"}, "--no-ui"}};
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(OptionsTest, HelpListsTheRaceOptions) {
  const std::string help = app::HelpText();
  for (const char* o : {"--level", "--mode", "--scene", "--quality", "--no-ui", "career",
                        "challenge", "third", "bonus"})
    EXPECT_NE(help.find(o), std::string::npos) << o;
}

// Walks the option table itself, so a newly added row is tested without a change here: its name
// must be unique, appear in the help and, if it takes an argument, be refused without one.
TEST(OptionsTest, EveryRowOfTheTableIsListedParsedAndScoped) {
  const std::string help = app::HelpText();
  std::vector<std::string> names;
  for (const app::OptionRow& row : app::OptionTable()) {
    const std::string name(row.name);
    // Counted before the name is added, so a first occurrence gives 0 and a repeated one gives 1.
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " twice";
    names.push_back(name);
    EXPECT_NE(help.find(" " + name), std::string::npos) << name;
    // A plain switch is complete on its own, so the missing-argument check applies only to the
    // other rows.
    if (row.argument.empty()) continue;
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse({name}, o, error)) << name;
    // Position 0 means the message starts with the option's name, not merely mentions it.
    EXPECT_EQ(error.find(name + " needs "), 0u) << error;
  }
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // The rows cover options used outside their scope, stray words and clashing limits. The nan and
  // inf rows matter because C number parsing accepts those words, so a check that a number was
  // read does not refuse them.
  const Case cases[] = {
      {{"--headless", "--fullscreen"}, "--fullscreen needs the window"},
      {{"--frames", "3", "--bench-frames", "2"}, "--bench-frames needs the window"},
      {{"--seed", "4"}, "--seed needs --autoplay"},
      {{"--json"}, "--json needs --autoplay"},
      {{"--max-seconds", "0", "--autoplay"}, "above 0"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"foo"}, "unexpected word 'foo'"},
      {{"--level", "3", "career"}, "unexpected word 'career'"},
      {{"--exit-after", "nan"}, "--exit-after needs a finite number of seconds, not 'nan'"},
      {{"--exit-after", "inf"}, "not 'inf'"},
      {{"--exit-after", "-inf"}, "not '-inf'"},
      {{"--autoplay", "--max-seconds", "nan"}, "not 'nan'"},
      {{"--autoplay", "--max-seconds", "infinity"}, "not 'infinity'"},
      {{"--headless", "--frames", "3", "--exit-after", "1"}, "give one of them"},
      {{"--headless", "--autoplay", "--exit-after", "2"}, "use --max-seconds"}};
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  app::Options o;
  std::string error;
  ASSERT_TRUE(
      Parse({"--autoplay", "--seed", "4294967295", "--json", "--max-seconds", "12.5"}, o, error))
      << error;
  // The window shows the race when there is a display; only --headless rules it out.
  EXPECT_TRUE(o.autoplay);
  EXPECT_FALSE(o.headless);
  // This is 2^32 - 1, the largest 32-bit unsigned value; reading the seed through a signed int
  // would lose it.
  EXPECT_EQ(o.seed, 4294967295u);
  // 12.5 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(o.maxSeconds, 12.5);
  EXPECT_TRUE(o.json);
}

TEST_F(RaceChoiceTest, AModeOpensItsRaceAsTheLevelSelectionWould) {
  struct Case {
    std::vector<std::string> args;
    int scene;
    int modeType;
    int level;
    bool bonusNext;
  };
  // Challenge and third share a scene and differ only in modeType, 1 against 2. Bonus keeps
  // modeType 0 and is told apart by its scene and levelsPlayed. In the last row an explicit scene
  // is combined with a mode.
  const Case cases[] = {
      {{"--level", "4"}, game::kCareerRaceScene, 0, 4, false},
      {{"--mode", "career", "--level", "2"}, game::kCareerRaceScene, 0, 2, false},
      {{"--mode", "challenge", "--level", "9"}, game::kChallengeRaceScene, 1, 9, false},
      {{"--mode", "third", "--level", "30"}, game::kChallengeRaceScene, 2, 30, false},
      {{"--mode", "bonus", "--level", "3"}, game::kBonusRaceScene, 0, 3, true},
      {{"--scene", "2", "--mode", "challenge", "--level", "5"}, 2, 1, 5, false},
  };
  for (const Case& c : cases) {
    // Both are statics that carry over between rows. Without the reset, the count left by the
    // bonus row would make the last row look like a bonus race too.
    game::MainMenuController::modeType = 0;
    game::GameManager::levelsPlayed = 0;
    app::Options o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    EXPECT_EQ(app::ApplyRaceChoice(o), c.scene) << c.args[1];
    EXPECT_EQ(game::MainMenuController::modeType, c.modeType) << c.args[1];
    // The level is not part of the return value; it reaches the race through the preferences.
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::CurrentLevel), c.level) << c.args[1];
    // The race content asks for a bonus race after 3 races.
    EXPECT_EQ(game::GameManager::levelsPlayed >= 3, c.bonusNext) << c.args[1];
  }
}

TEST_F(RaceChoiceTest, ALevelBeyondItsSetIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // nullptr: the level is fine
  };
  // Parsing must accept all of these, even the largest 32-bit int, since the upper limit depends
  // on the set and is left to CheckLevel. Bonus races are measured against the career set, so 30
  // passes there and 99999 names that set. The last row shows that a scene given without a mode is
  // checked as well.
  const Case cases[] = {
      {{"--level", "30"}, nullptr},
      {{"--level", "31"}, "the career set has 30 levels; there is no level 31"},
      {{"--mode", "challenge", "--level", "99999"}, "the challenge set has 30 levels"},
      {{"--mode", "third", "--level", "2147483647"}, "there is no level 2147483647"},
      {{"--mode", "bonus", "--level", "99999"}, "the career set has 30 levels"},
      {{"--mode", "bonus", "--level", "30"}, nullptr},
      {{"--headless", "--scene", "2", "--level", "40"}, "no level 40"},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    // Success is expected exactly when the row has no reason: level 30 must return true, level 31
    // false.
    EXPECT_EQ(app::CheckLevel(o, error), c.reason == nullptr) << c.args[1];
    if (c.reason) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST_F(RaceChoiceTest, WithoutRaceOptionsTheMenuOpens) {
  app::Options o;
  EXPECT_EQ(app::ApplyRaceChoice(o), game::kMenuScene);
  // Nothing may be stored either, so opening the menu does not choose a level on the player's
  // behalf.
  EXPECT_FALSE(engine::Prefs::HasKey(game::PrefKeys::CurrentLevel));
}

TEST_F(RaceChoiceTest, QualityComesFromTheSettingsUnlessGiven) {
  engine::Prefs::SetInt(game::PrefKeys::Graphics, 2);
  // Empty options carry no quality, so the stored 2 applies.
  app::ApplyQuality({});
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  app::Options o;
  // 0 is a real choice and must win over the stored 2; treating it as "not given" would leave the
  // level at 2.
  o.quality = 0;
  app::ApplyQuality(o);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
}

// A race opened from the command line is drawn at the height the settings' SAVE gives
// its quality, as one reached through the menu; a window size given keeps its own.
TEST_F(RaceChoiceTest, TheFrameHeightFollowsTheQualityAsTheSettingsSetIt) {
  struct Case {
    int stored;
    std::optional<int> given;
    bool sizeGiven;
    int height;
  };
  // In the fourth row the stored 2 alone would give 900, but the given 0 brings it to 576. In the
  // last row the window size is given, so the height stays at the 0 set before the call.
  const Case cases[] = {{0, {}, false, 576}, {1, {}, false, 720}, {2, {}, false, 900},
                        {2, 0, false, 576},  {1, 2, false, 900},  {1, {}, true, 0}};
  for (const Case& c : cases) {
    // The height is shared state: without this reset the last row would still see the 900 of the
    // row before it.
    engine::Screen::SetRenderHeight(0);
    engine::Prefs::SetInt(game::PrefKeys::Graphics, c.stored);
    app::Options o;
    o.quality = c.given;
    o.sizeGiven = c.sizeGiven;
    app::ApplyQuality(o);
    EXPECT_EQ(engine::Screen::renderHeight(), c.height) << c.stored << " " << c.sizeGiven;
  }
}

}  // namespace
