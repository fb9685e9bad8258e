/*
 * Checks how the player's economy data is saved, loaded and recovered, by running a real manager
 * against files in a user folder. The usual path is to start a manager with a catalogue, change
 * values through setters that write the file at once, restart, and compare memory, save file,
 * backup and the prefs store. A load of a good file is what makes the backup, so a test that needs
 * one restarts before it breaks the save. A hook on atomic writes counts them or refuses them,
 * which stands for a power cut. The second fixture builds on the first and starts from a player
 * with progress.
 */
#include "game/progress/EconomyManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::EconomyManager;
using progresstest::MakeCatalogue;
using progresstest::Sizes;
namespace fs = std::filesystem;

class EconomyManagerTest : public progresstest::ProgressTest {
 protected:
  bool TemporaryFileLeft() const {
    for (const fs::directory_entry& e : fs::directory_iterator(userFolder_))
      if (e.path().filename().string().rfind("GameSave01.dat.tmp-", 0) == 0) return true;
    return false;
  }
  // Replaces the first occurrence of from in the save file.
  void EditSave(const std::string& from, const std::string& to) {
    std::string text = SaveText();
    const auto at = text.find(from);
    // A gtest ASSERT leaves only the function it stands in. Here it keeps npos away from replace,
    // which would throw, but the calling test goes on and is reported as failed.
    ASSERT_NE(at, std::string::npos) << from;
    WriteSave(text.replace(at, from.size(), to));
  }
};

// Names come in document order with repeats kept, so comparing the list checks order and count as
// well. A text node has no name in pugixml and would show up as an empty string.
std::vector<std::string> ChildNames(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_node c : node.children()) names.push_back(c.name());
  return names;
}

std::vector<std::string> AttributeNames(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : node.attributes()) names.push_back(a.name());
  return names;
}

TEST_F(EconomyManagerTest, FirstStartWritesTheResetStateInTheFileFormat) {
  EconomyManager* m = Start(MakeCatalogue({3, 4, 30}));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->firstRun);
  EXPECT_FALSE(m->inLoading);
  EXPECT_EQ(EconomyManager::energyBar, 8);

  const std::string text = SaveText();
  // rfind with position 0 asks whether the text starts with this. It pins the two-space indent and
  // leaves no room for an XML declaration before root.
  EXPECT_EQ(text.rfind("<root>\n  <ConfigVersion value=\"1\" />\n  <UserStats>\n"
                       "    <Exp value=\"0\" />\n    <Level value=\"0\" />\n",
                       0),
            0u)
      << text;
  pugi::xml_document doc = SaveDocument();
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "root");
  EXPECT_FALSE(root.first_attribute());
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"ConfigVersion", "UserStats", "Characters", "Vehicles",
                                      "Levels", "LevelsChallange", "LevelsMultiplayer"}));
  EXPECT_EQ(ChildNames(root.child("UserStats")),
            (std::vector<std::string>{"Exp", "Level", "Coins", "Gems", "Stars", "CurrentCharacter",
                                      "CurrentVehicle"}));
  for (pugi::xml_node stat : root.child("UserStats").children())
    EXPECT_STREQ(stat.attribute("value").value(), "0") << stat.name();

  struct Owned {
    const char* section;
    const char* element;
    std::size_t count;
  };
  // Ids count from 1 in list order. The reset state gives the player entry 1, unlocked and
  // equipped, and no other, so the expected word depends on n alone.
  for (const Owned& o : {Owned{"Characters", "Character", 3}, Owned{"Vehicles", "Vehicle", 4}}) {
    std::size_t n = 0;
    for (pugi::xml_node e : root.child(o.section).children()) {
      ++n;
      EXPECT_STREQ(e.name(), o.element);
      EXPECT_EQ(AttributeNames(e), (std::vector<std::string>{"id", "unlocked", "equipped"}));
      EXPECT_EQ(e.attribute("id").as_int(), int(n));
      const char* expected = n == 1 ? "True" : "False";
      EXPECT_STREQ(e.attribute("unlocked").value(), expected) << o.section << n;
      EXPECT_STREQ(e.attribute("equipped").value(), expected) << o.section << n;
    }
    EXPECT_EQ(n, o.count) << o.section;
  }
  // All three sets hold the same kind of record. Zero must be written as plain 0 in the float
  // fields too, since the text itself is compared.
  for (const char* section : {"Levels", "LevelsChallange", "LevelsMultiplayer"}) {
    int n = 0;
    for (pugi::xml_node e : root.child(section).children()) {
      ++n;
      EXPECT_STREQ(e.name(), "Level");
      EXPECT_EQ(AttributeNames(e),
                (std::vector<std::string>{"id", "completed", "highScore", "mostStars", "bestTime",
                                          "bailOutDistance"}));
      EXPECT_EQ(e.attribute("id").as_int(), n);
      EXPECT_STREQ(e.attribute("completed").value(), "False");
      for (const char* a : {"highScore", "mostStars", "bestTime", "bailOutDistance"})
        EXPECT_STREQ(e.attribute(a).value(), "0") << section << n << a;
    }
    EXPECT_EQ(n, 30) << section;
  }
  // Memory holds the reset too, not the catalogue's content values.
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 0);
  EXPECT_FALSE(m->Game_Eco->vehicles[1].Equipped());
  EXPECT_FALSE(m->Game_Eco->level_details[0].Completed());
  for (const char* key : {game::PrefKeys::LevelsUnlocked, game::PrefKeys::ChallangeUnlocked,
                          game::PrefKeys::MultiplayerUnlocked, game::PrefKeys::loadfirsttime})
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 1) << key;
  // A file made just now has no copy yet: it would only restore a first start.
  EXPECT_FALSE(engine::FileExists(SavePath() + ".bak"));
}

TEST_F(EconomyManagerTest, FirstStartWritesTheSaveFileAndTheStoreOnceEach) {
  std::map<std::string, int> writes;
  // The hook sees the target of an atomic write and lets it go on by returning true. Counting by
  // file name makes the map comparison exact: a third file or a second write of the same file
  // would fail it.
  engine::SetAtomicWriteHookForTests([&writes](const std::string& target) {
    ++writes[std::filesystem::path(target).filename().string()];
    return true;
  });
  ASSERT_NE(Start(MakeCatalogue()), nullptr);
  // The hook holds a reference to the local map, so it has to be gone before this test returns.
  engine::SetAtomicWriteHookForTests(nullptr);
  EXPECT_EQ(writes, (std::map<std::string, int>{{"GameSave01.dat", 1}, {"prefs.json", 1}}));
}

TEST_F(EconomyManagerTest, SecondStartLoadsTheFileAndWritesNothing) {
  EconomyManager* m = Start(MakeCatalogue());
  // The setters write the file themselves, with no Save call, which is why the text taken below
  // already holds these changes.
  m->Game_Eco->userstats.User_Coins(150);
  m->Game_Eco->vehicles[2].Unlocked(true);
  m->Game_Eco->level_detailsChallange[4].Best_time(12.25f);
  engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 6);
  const std::string before = SaveText();

  CountSaveWrites();
  m = Restart(MakeCatalogue());
  EXPECT_FALSE(m->firstRun);
  EXPECT_EQ(saveWrites_, 0);
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 150);
  EXPECT_EQ(m->Game_Eco->userstats.User_Level(), 0);  // the file's 0, not the content's 3
  EXPECT_TRUE(m->Game_Eco->vehicles[2].Unlocked());
  EXPECT_FALSE(m->Game_Eco->vehicles[1].Equipped());
  EXPECT_FLOAT_EQ(m->Game_Eco->level_detailsChallange[4].Best_time(), 12.25f);
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::LevelsUnlocked), 6);
  EXPECT_EQ(EconomyManager::energyBar, 0);
  // A good load leaves a copy of the file, byte for byte as it was read. The recovery tests rely
  // on this to get their backup.
  EXPECT_EQ(engine::ReadFile(SavePath() + ".bak"), before);
}

TEST_F(EconomyManagerTest, AVersionOtherThanOneLoadsNormally) {
  Start(MakeCatalogue());
  // The version is read and kept but does not decide whether the rest loads, so coins edited in
  // beside a 7 still arrive.
  EditSave("<ConfigVersion value=\"1\" />", "<ConfigVersion value=\"7\" />");
  EditSave("<Coins value=\"0\" />", "<Coins value=\"42\" />");
  EconomyManager* m = Restart(MakeCatalogue());
  EXPECT_EQ(m->saveFileVersion, 7);
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 42);
  EXPECT_FALSE(LoggedError("GameSave01.dat"));
}

TEST_F(EconomyManagerTest, EntriesAddedByAnUpdateAreWrittenAndKeepTheirProgress) {
  Start(MakeCatalogue({3, 4, 30}));
  // The catalogue grows from 4 vehicles to 6 and from 30 levels to 31 over the same file. Vehicles
  // with ids 5 and 6 have no element yet, so they keep the catalogue's own values until a write
  // gives them one.
  EconomyManager* m = Restart(MakeCatalogue({3, 6, 31}));
  EXPECT_FALSE(m->firstRun);
  auto& vehicles = m->Game_Eco->vehicles;
  EXPECT_FALSE(vehicles[3].Unlocked());  // from the file
  EXPECT_TRUE(vehicles[4].Unlocked());   // content value, no element yet
  vehicles[5].Unlocked(true);
  m->Game_Eco->level_details[30].Completed(true);
  m->Game_Eco->level_details[30].Best_time(41.5f);
  m->Game_Eco->userstats.User_Coins(90);
  const pugi::xml_document doc = SaveDocument();
  EXPECT_EQ(doc.child("root").child("Vehicles").select_nodes("Vehicle").size(), 6u);
  EXPECT_EQ(Attr(doc, "Vehicles", 6, "unlocked"), "True");
  EXPECT_EQ(Attr(doc, "Levels", 31, "completed"), "True");

  m = Restart(MakeCatalogue({3, 6, 31}));
  EXPECT_TRUE(m->Game_Eco->vehicles[5].Unlocked());
  EXPECT_TRUE(m->Game_Eco->level_details[30].Completed());
  EXPECT_FLOAT_EQ(m->Game_Eco->level_details[30].Best_time(), 41.5f);
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 90);
}

// Designer data of another version with fewer entries: the entries beyond it are no
// damage; they stay in the file as they are and come back with the full catalogue.
TEST_F(EconomyManagerTest, EntriesBeyondAShorterCatalogueAreKeptAndPlayIgnoresThem) {
  EconomyManager* m = Start(MakeCatalogue({3, 6, 30}));
  // Index and id differ by one: vehicles[5] is id 6, characters[2] is id 3 and level_details[29]
  // is id 30. The checks on the file use ids.
  m->Game_Eco->vehicles[5].Unlocked(true);
  m->Game_Eco->characters[2].Unlocked(true);
  m->Game_Eco->level_details[29].Completed(true);
  m->Game_Eco->level_detailsMultiplayer[29].Best_time(12.5f);
  const pugi::xml_document full = SaveDocument();

  // With 2 characters, 4 vehicles and 20 levels, the entries changed above have no place in
  // memory. They must not count as damage, and the two writes below must carry them over from the
  // file.
  m = Restart(MakeCatalogue({2, 4, 20}));
  EXPECT_FALSE(m->firstRun);
  EXPECT_FALSE(LoggedError("GameSave01.dat"));
  EXPECT_EQ(m->Game_Eco->vehicles.size(), 4u);
  m->Game_Eco->userstats.User_Coins(77);  // a write with the short catalogue
  m->Game_Eco->level_details[19].Completed(true);
  const pugi::xml_document shorter = SaveDocument();
  EXPECT_EQ(Attr(shorter, "Vehicles", 6, "unlocked"), "True");
  EXPECT_EQ(Attr(shorter, "Characters", 3, "unlocked"), "True");
  EXPECT_EQ(Attr(shorter, "Levels", 30, "completed"), "True");
  EXPECT_EQ(Attr(shorter, "LevelsMultiplayer", 30, "bestTime"), "12.5");
  EXPECT_EQ(Attr(shorter, "Levels", 20, "completed"), "True");
  EXPECT_TRUE(CorruptCopies("GameSave01.dat").empty());

  m = Restart(MakeCatalogue({3, 6, 30}));
  EXPECT_TRUE(m->Game_Eco->vehicles[5].Unlocked());
  EXPECT_TRUE(m->Game_Eco->characters[2].Unlocked());
  EXPECT_TRUE(m->Game_Eco->level_details[29].Completed());
  EXPECT_TRUE(m->Game_Eco->level_details[19].Completed());
  EXPECT_FLOAT_EQ(m->Game_Eco->level_detailsMultiplayer[29].Best_time(), 12.5f);
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 77);
}

TEST_F(EconomyManagerTest, ElementsLoadIntoTheEntryTheirIdNames) {
  Start(MakeCatalogue());
  // Sections and entries stand out of order and several are absent. An id leads to index id - 1:
  // the element with id 3 fills vehicles[2] and the one with id 1 fills vehicles[0], wherever they
  // stand.
  WriteSave(R"(<root>
  <Vehicles>
    <Vehicle id="3" unlocked="True" equipped="False" />
    <Vehicle id="1" unlocked="False" equipped="True" />
  </Vehicles>
  <Levels>
    <Level id="30" completed="True" highScore="5" mostStars="3" bestTime="61.5" bailOutDistance="2.25" />
    <Level id="2" completed="False" highScore="1" mostStars="1" bestTime="8" bailOutDistance="0" />
  </Levels>
  <UserStats>
    <CurrentVehicle value="2" />
    <Coins value="5" />
  </UserStats>
</root>
)");
  EconomyManager* m = Restart(MakeCatalogue());
  // Absent elements and sections are no error; what they leave out keeps the catalogue's value,
  // such as the user level of 3.
  ASSERT_FALSE(LoggedError("GameSave01.dat"));
  const auto& eco = *m->Game_Eco;
  EXPECT_TRUE(eco.vehicles[2].unlocked);
  EXPECT_FALSE(eco.vehicles[2].equipped);
  EXPECT_FALSE(eco.vehicles[0].unlocked);
  EXPECT_TRUE(eco.vehicles[0].equipped);
  EXPECT_TRUE(eco.vehicles[1].unlocked);  // no element: content value
  EXPECT_TRUE(eco.level_details[29].completed);
  EXPECT_EQ(eco.level_details[29].most_Stars, 3);
  EXPECT_FLOAT_EQ(eco.level_details[29].best_time, 61.5f);
  EXPECT_FLOAT_EQ(eco.level_details[29].bailoutDistance, 2.25f);
  EXPECT_FLOAT_EQ(eco.level_details[1].best_time, 8.0f);
  EXPECT_EQ(eco.level_details[29].id, 30);
  EXPECT_EQ(eco.userstats.user_Current_Vehicle, 2);
  EXPECT_EQ(eco.userstats.user_Coins, 5);
  EXPECT_EQ(eco.userstats.user_Level, 3);  // no element: content value
}

TEST_F(EconomyManagerTest, UserLevelIsTheUserStatsElementNotALevelRecord) {
  EconomyManager* m = Start(MakeCatalogue());
  // This takes the rest of the file from Levels on, so the comparison covers the records of all
  // three sets. The closing bracket in the search text keeps it from matching LevelsChallange.
  const std::string levelsBefore = SaveText().substr(SaveText().find("<Levels>"));
  m->Game_Eco->userstats.User_Level(9);
  EXPECT_EQ(Stat(SaveDocument(), "Level"), "9");
  EXPECT_EQ(SaveText().substr(SaveText().find("<Levels>")), levelsBefore);

  // And on the way in, each "Level" goes where its parent says.
  m->Game_Eco->level_details[0].Most_Stars(2);
  m = Restart(MakeCatalogue());
  EXPECT_EQ(m->Game_Eco->userstats.User_Level(), 9);
  EXPECT_EQ(m->Game_Eco->level_details[0].Most_Stars(), 2);
  // Index 8 is level 9, the record that a user level of 9 could have landed in had it been taken
  // for a level id.
  EXPECT_EQ(m->Game_Eco->level_details[8].Most_Stars(), 0);
}

TEST_F(EconomyManagerTest, BooleansLoadInAnyLetterCase) {
  struct Case {
    const char* text;
    bool value;
  };
  // Surrounding spaces are accepted as well as mixed letter case, as the last row shows.
  for (const Case c : {Case{"true", true}, Case{"TRUE", true}, Case{"tRuE", true},
                       Case{"false", false}, Case{"FALSE", false}, Case{" False ", false}}) {
    WriteSave(std::string("<root><Characters><Character id=\"2\" unlocked=\"") + c.text +
              "\" equipped=\"" + c.text + "\"/></Characters></root>");
    EconomyManager* m = Restart(MakeCatalogue());
    EXPECT_FALSE(LoggedError("GameSave01.dat")) << c.text;
    EXPECT_EQ(m->Game_Eco->characters[1].unlocked, c.value) << c.text;
    EXPECT_EQ(m->Game_Eco->characters[1].equipped, c.value) << c.text;
  }
}

TEST_F(EconomyManagerTest, WritesWhileLoadingChangeMemoryOnly) {
  EconomyManager* m = Start(MakeCatalogue());
  const std::string before = SaveText();
  CountSaveWrites();
  // With the flag up, setters and Save leave the file alone. Without this, a setter called while a
  // save is being read in could overwrite it half loaded.
  m->inLoading = true;
  m->Game_Eco->userstats.User_Coins(77);
  m->Game_Eco->level_details[3].Completed(true);
  m->Save();
  EXPECT_EQ(m->Game_Eco->userstats.user_Coins, 77);
  EXPECT_TRUE(m->Game_Eco->level_details[3].completed);
  EXPECT_EQ(saveWrites_, 0);
  EXPECT_EQ(SaveText(), before);
  m->inLoading = false;
  m->Game_Eco->userstats.User_Coins(78);
  EXPECT_EQ(Stat(SaveDocument(), "Coins"), "78");
}

// One way to break a save: the first occurrence of from is replaced by to. An empty from stands
// for an empty file.
struct Damage {
  const char* what;
  std::string from;
  std::string to;
  const char* logged;  // fragment of the error line naming the problem
};

// The fragments must match the writer's text to the character, and the entries they name must
// still be in their reset state. Vehicle 2 is still locked because the test that uses this list
// unlocks index 3, which is id 4.
std::vector<Damage> Damages() {
  // The cases go from broken XML and values that do not parse to names that do not belong. The
  // misspelt section is put in beside the real one, so the unknown name alone is at fault. In the
  // UTF-8 case the hex escape ends before p, which is no hex digit, so a single bad byte goes in.
  return {
      {"cut short", "  </LevelsMultiplayer>\n</root>", "  </LevelsMulti", "not well-formed"},
      {"empty", "", "", "not well-formed"},
      {"missing attribute", "<Vehicle id=\"2\" unlocked=\"False\" ", "<Vehicle id=\"2\" ",
       "\"unlocked\" of \"Vehicle\" id 2 in \"Vehicles\" is missing"},
      {"unparsable number", "<Exp value=\"0\" />", "<Exp value=\"lots\" />", "\"lots\""},
      {"unparsable boolean", "completed=\"False\"", "completed=\"maybe\"", "\"maybe\""},
      {"unparsable float", "bestTime=\"0\"", "bestTime=\"1,5\"", "\"1,5\""},
      {"id below 1", "<Character id=\"3\"", "<Character id=\"0\"",
       "id 0 in \"Characters\" is below 1"},
      {"a byte that is not UTF-8 in a name", "<Exp value", "<Ex\xffp value", "not valid UTF-8"},
      {"a duplicated attribute", "<Vehicle id=\"2\" unlocked=\"False\" ",
       "<Vehicle id=\"2\" unlocked=\"False\" unlocked=\"True\" ",
       "attribute \"unlocked\" appears twice on \"Vehicle\""},
      {"a misspelt element", "<Gems value=\"0\" />", "<Gemz value=\"0\" />",
       "unexpected element \"Gemz\" in \"UserStats\""},
      {"a misspelt section", "<Vehicles>", "<Vehicels/><Vehicles>",
       "unexpected element \"Vehicels\" in \"root\""},
      {"an element inside an entry",
       "<Level id=\"4\" completed=\"False\" highScore=\"0\" "
       "mostStars=\"0\" bestTime=\"0\" bailOutDistance=\"0\" />",
       "<Level id=\"4\" completed=\"False\" highScore=\"0\" mostStars=\"0\" bestTime=\"0\" "
       "bailOutDistance=\"0\"><Extra/></Level>",
       "unexpected element \"Extra\" in \"Level\""},
  };
}

// The broken file, made from the file as it is now.
std::string Damaged(const std::string& text, const Damage& d) {
  if (d.from.empty()) return "";
  std::string out = text;
  // Should a fragment no longer occur, find returns npos and replace throws, so a case cannot pass
  // on an undamaged file.
  return out.replace(out.find(d.from), d.from.size(), d.to);
}

TEST_F(EconomyManagerTest, BrokenFileIsKeptAsideAndTheLastGoodCopyLoads) {
  for (const Damage& d : Damages()) {
    fs::remove_all(userFolder_);
    fs::create_directories(userFolder_);
    errorLines_.clear();
    // With the folder emptied this is a first start, which leaves no backup. The changes go into
    // the save, and the next start turns that save into the backup.
    EconomyManager* m = Restart(MakeCatalogue());
    m->Game_Eco->userstats.User_Coins(150);
    m->Game_Eco->vehicles[3].Unlocked(true);
    m = Restart(MakeCatalogue());  // this good load leaves the copy with 150 coins
    const std::string broken = Damaged(SaveText(), d);
    WriteSave(broken);

    m = Restart(MakeCatalogue());
    EXPECT_TRUE(LoggedError(SavePath())) << d.what;
    EXPECT_TRUE(LoggedError(d.logged)) << d.what;
    ASSERT_EQ(CorruptCopies("GameSave01.dat").size(), 1u) << d.what;
    EXPECT_EQ(engine::ReadFile(UserFile(CorruptCopies("GameSave01.dat")[0])), broken) << d.what;
    EXPECT_EQ(
        m->recoveryNotice.rfind("Your progress file was damaged; restored from the backup", 0), 0u)
        << m->recoveryNotice;
    EXPECT_FALSE(m->firstRun) << d.what;
    EXPECT_FALSE(m->inLoading) << d.what;
    EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 150) << d.what;
    EXPECT_TRUE(m->Game_Eco->vehicles[3].Unlocked()) << d.what;
    m->Game_Eco->userstats.User_Gems(3);  // saving works again
    EXPECT_EQ(Stat(SaveDocument(), "Gems"), "3") << d.what;
    EXPECT_EQ(Stat(SaveDocument(), "Coins"), "150") << d.what;
  }
}

TEST_F(EconomyManagerTest, AWriteGivesBackEveryCatalogueEntryInTheFileFormat) {
  Start(MakeCatalogue());
  // Unknown attributes, comments and loose text are tolerated, unlike unknown elements, which
  // count as damage. They do not survive a write, since the file is put out again in its own
  // format.
  WriteSave(R"(<root>
  <!-- left by hand -->
  <UserStats note="x">
    <Coins value="5" extra="1">loose text</Coins>
  </UserStats>
  <Vehicles>
    <Vehicle id="3" equipped="False" unlocked="True" colour="red" />
  </Vehicles>
</root>
)");
  EconomyManager* m = Restart(MakeCatalogue());
  ASSERT_FALSE(LoggedError("GameSave01.dat"));
  // One setter is enough to write the whole catalogue: the file had a single vehicle and no
  // levels, and now has 30 in Levels.
  m->Game_Eco->userstats.User_Coins(6);
  const pugi::xml_document doc = SaveDocument();
  EXPECT_EQ(ChildNames(doc.document_element()),
            (std::vector<std::string>{"ConfigVersion", "UserStats", "Characters", "Vehicles",
                                      "Levels", "LevelsChallange", "LevelsMultiplayer"}));
  EXPECT_EQ(Stat(doc, "Coins"), "6");
  EXPECT_EQ(Stat(doc, "Level"), "3");  // the content's value, now written
  EXPECT_EQ(AttributeNames(doc.child("root").child("UserStats").child("Coins")),
            (std::vector<std::string>{"value"}));
  EXPECT_EQ(Attr(doc, "Vehicles", 3, "unlocked"), "True");
  EXPECT_EQ(doc.child("root").child("Levels").select_nodes("Level").size(), 30u);
  EXPECT_EQ(SaveText().find("colour"), std::string::npos);
  EXPECT_EQ(SaveText().find("left by hand"), std::string::npos);
}

TEST_F(EconomyManagerTest, BrokenFileWithoutAGoodCopyStartsAsOnAFirstStart) {
  struct Case {
    const char* what;
    const char* backup;  // nullptr: no copy at all
  };
  for (const Case c : {Case{"no copy", nullptr}, Case{"broken copy", "<root><Vehicles>"}}) {
    fs::remove_all(userFolder_);
    fs::create_directories(userFolder_);
    errorLines_.clear();
    EconomyManager* m = Restart(MakeCatalogue());
    m->Game_Eco->userstats.User_Coins(150);
    engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 9);
    fs::remove(SavePath() + ".bak");
    if (c.backup) {
      ASSERT_TRUE(engine::WriteFileAtomic(SavePath() + ".bak", c.backup));
    }
    WriteSave("<root><Vehicles><Vehicle id=\"1\" unlocked=\"True\"");

    m = Restart(MakeCatalogue());
    EXPECT_TRUE(LoggedError(SavePath())) << c.what;
    ASSERT_EQ(CorruptCopies("GameSave01.dat").size(), 1u) << c.what;
    EXPECT_EQ(m->recoveryNotice, "Your progress could not be read; a copy is kept as " +
                                     CorruptCopies("GameSave01.dat")[0])
        << c.what;
    // A broken backup is set aside as well, under its own name, and so gets a corrupt copy of its
    // own.
    EXPECT_EQ(CorruptCopies("GameSave01.dat.bak").size(), c.backup ? 1u : 0u) << c.what;
    EXPECT_TRUE(m->firstRun) << c.what;
    EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 0) << c.what;
    // The store's unlocks are the player's too: a damaged save does not take them.
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::LevelsUnlocked), 9) << c.what;
    EXPECT_EQ(Attr(SaveDocument(), "Vehicles", 1, "unlocked"), "True") << c.what;
    EXPECT_EQ(Attr(SaveDocument(), "Vehicles", 2, "unlocked"), "False") << c.what;
    m->Game_Eco->userstats.User_Coins(20);
    EXPECT_EQ(Stat(SaveDocument(), "Coins"), "20") << c.what;
    m = Restart(MakeCatalogue());
    EXPECT_FALSE(m->firstRun) << c.what;
    EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 20) << c.what;
  }
}

TEST_F(EconomyManagerTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  EconomyManager* m = Start(MakeCatalogue());
  m->Game_Eco->userstats.User_Coins(150);
  const std::string good = SaveText();
  // Returning false stops a write just before its rename. Other targets, such as the prefs file,
  // still go through.
  engine::SetAtomicWriteHookForTests([this](const std::string& target) {
    return target != SavePath();  // the power goes out after the flush
  });
  // 999 reaches memory and the temporary file but not the save, so after the restart 150 is the
  // right balance.
  m->Game_Eco->userstats.User_Coins(999);
  EXPECT_EQ(SaveText(), good);
  EXPECT_TRUE(TemporaryFileLeft());

  engine::SetAtomicWriteHookForTests(nullptr);
  errorLines_.clear();
  m = Restart(MakeCatalogue());
  EXPECT_TRUE(errorLines_.empty());
  EXPECT_FALSE(m->firstRun);
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 150);
  m->Game_Eco->userstats.User_Coins(151);
  EXPECT_EQ(Stat(SaveDocument(), "Coins"), "151");
}

TEST_F(EconomyManagerTest, ACrashDuringTheVeryFirstWriteMeansAFirstStartNextTime) {
  // With the rename refused there is no save at all, so the next start has nothing to load and
  // must behave as a first start again.
  engine::SetAtomicWriteHookForTests(
      [this](const std::string& target) { return target != SavePath(); });
  EconomyManager* m = Start(MakeCatalogue());
  EXPECT_FALSE(engine::FileExists(SavePath()));
  EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 0);  // the reset still holds in memory

  engine::SetAtomicWriteHookForTests(nullptr);
  m = Restart(MakeCatalogue());
  EXPECT_TRUE(m->firstRun);
  EXPECT_EQ(Attr(SaveDocument(), "Vehicles", 1, "equipped"), "True");
}

TEST_F(EconomyManagerTest, AFileLostOrBrokenDuringTheRunIsWrittenAgainFromMemory) {
  struct Case {
    const char* what;
    const char* replacement;  // nullptr: the file is deleted
  };
  for (const Case c : {Case{"deleted", nullptr}, Case{"garbled", "<root><Use"}}) {
    fs::remove(SavePath());
    EconomyManager* m = Restart(MakeCatalogue());
    m->Game_Eco->userstats.User_Coins(150);
    m->Game_Eco->level_details[1].Best_time(12.5f);
    if (c.replacement)
      WriteSave(c.replacement);
    else
      fs::remove(SavePath());
    // The write looks at the file on disk, finds it gone or unreadable and logs that. The new file
    // then comes from memory, which still holds the coins and the best time set earlier.
    m->Game_Eco->userstats.User_Gems(4);
    EXPECT_TRUE(LoggedError(SavePath())) << c.what;
    const pugi::xml_document doc = SaveDocument();
    EXPECT_EQ(Stat(doc, "Gems"), "4") << c.what;
    EXPECT_EQ(Stat(doc, "Coins"), "150") << c.what;
    EXPECT_EQ(Attr(doc, "Levels", 2, "bestTime"), "12.5") << c.what;
  }
}

TEST_F(EconomyManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  EconomyManager* first = Start(MakeCatalogue());
  auto other = MakeCatalogue();
  // The manager in the new scene finds an instance already there and removes itself without
  // loading. Its catalogue keeps the content value of 500 coins; a load would have replaced that
  // with the file's 0.
  engine_->RegisterScene(1, "Race", [&] {
    engine_->CreateObject("Another")->AddComponent<EconomyManager>()->Game_Eco = other;
  });
  CountSaveWrites();
  engine_->LoadScene(1);
  EXPECT_EQ(EconomyManager::instance.get(), first);
  EXPECT_EQ(engine_->FindObjectsOfType<EconomyManager>().size(), 1u);
  EXPECT_EQ(engine_->Find("Another"), nullptr);
  EXPECT_EQ(saveWrites_, 0);
  EXPECT_EQ(other->userstats.user_Coins, 500);  // never loaded
}

TEST_F(EconomyManagerTest, SaveFolderFollowsThePlatform) {
  const fs::path user = engine::Paths::UserFolder();
  struct Case {
    engine::RuntimePlatform platform;
    fs::path folder;
  };
  for (const Case& c : {Case{engine::RuntimePlatform::Other, user},
                        Case{engine::RuntimePlatform::IPhonePlayer, user},
                        Case{engine::RuntimePlatform::Android, user.parent_path()}}) {
    engine::Application::SetPlatformForTests(c.platform);
    EXPECT_EQ(EconomyManager::PathForDocumentsFile("GameSave01.dat"),
              (c.folder / "GameSave01.dat").string());
  }
}

TEST_F(EconomyManagerTest, NoEconomyDataLeavesTheSaveFileAlone) {
  WriteSave("<root><UserStats><Coins value=\"5\"/></UserStats></root>");
  // With no catalogue there is nothing to load into and nothing to write from, so the file must
  // stay as it is, to the byte.
  Start(nullptr);
  EXPECT_TRUE(LoggedError("no economy data"));
  EXPECT_EQ(SaveText(), "<root><UserStats><Coins value=\"5\"/></UserStats></root>");
}

TEST_F(EconomyManagerTest, EnergyUnitsComeBackEveryTwentyMinutes) {
  EconomyManager::energyBar = 8;
  EconomyManager::previousEnergyRefillTime = 500.0;
  // Spending from a full bar starts the refill afresh: 500 gathered seconds fall to 0. Spending
  // from 7 keeps them, and an empty bar stays at 0 instead of going negative.
  EconomyManager::UseEnergyBar();
  EXPECT_EQ(EconomyManager::energyBar, 7);
  EXPECT_EQ(EconomyManager::previousEnergyRefillTime, 0.0);  // a full bar gathers nothing
  EconomyManager::previousEnergyRefillTime = 500.0;
  EconomyManager::UseEnergyBar();
  EXPECT_EQ(EconomyManager::previousEnergyRefillTime, 500.0);
  EXPECT_FALSE(EconomyManager::IsEnergyFull());
  EconomyManager::energyBar = 0;
  EconomyManager::UseEnergyBar();
  EXPECT_EQ(EconomyManager::energyBar, 0);
  EXPECT_FALSE(EconomyManager::EnoughEnergyForMission());

  struct Case {
    long long secondsSinceLastSaved;
    double gathered;
    int bar;
    int expectedBar;
    double expectedGathered;
  };
  // A unit takes 1200 s. 1000 + 300 = 1300 gives one unit with 100 left over; 100 gives none;
  // 12000 gives ten, but 5 + 10 is capped at 8 and the remainder is 0.
  for (const Case c :
       {Case{1000, 300.0, 2, 3, 100.0}, Case{100, 0.0, 0, 0, 100.0}, Case{12000, 0.0, 5, 8, 0.0}}) {
    // The time is counted from lastSaved, which RestoreEnergy does not move, as the check after
    // the loop shows, so the rows do not add up.
    const engine::DateTime now = EconomyManager::lastSaved.AddSeconds(c.secondsSinceLastSaved);
    engine::DateTime::SetNowForTests(&now);
    EconomyManager::energyBar = c.bar;
    EconomyManager::previousEnergyRefillTime = c.gathered;
    EconomyManager::RestoreEnergy();
    EXPECT_EQ(EconomyManager::energyBar, c.expectedBar) << c.secondsSinceLastSaved;
    EXPECT_DOUBLE_EQ(EconomyManager::previousEnergyRefillTime, c.expectedGathered);
    EXPECT_DOUBLE_EQ(EconomyManager::timeAfterLastRun, double(c.secondsSinceLastSaved));
  }
  engine::DateTime::SetNowForTests(nullptr);
  EXPECT_EQ(EconomyManager::lastSaved.ToString(), "0001-01-01 00:00:00");
  EXPECT_TRUE(Logged("RestoreEnergy"));
}

}  // namespace

namespace {

// Works from a player whose save and backup hold 150 coins and level 5 completed. A test damages
// the save, starts again and uses ExpectProgress to see all of it back.
class SaveRecoveryTest : public EconomyManagerTest {
 protected:
  // A player with progress in the save, the store and a good backup.
  void PlayerWithProgress() {
    EconomyManager* m = Restart(MakeCatalogue());
    m->Game_Eco->userstats.User_Coins(150);
    m->Game_Eco->level_details[4].Completed(true);
    // 6 is what completing level 5 leads to, so the counter is already in step and a later load
    // has no reason to raise it.
    engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 6);
    Restart(MakeCatalogue());  // this good load leaves the copy with 150 coins
    backup_ = engine::ReadFile(SavePath() + ".bak").value_or("");
    ASSERT_NE(backup_.find("<Coins value=\"150\" />"), std::string::npos);
  }
  void ExpectProgress(EconomyManager* m, const std::string& what) {
    EXPECT_FALSE(m->firstRun) << what;
    EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), 150) << what;
    EXPECT_TRUE(m->Game_Eco->level_details[4].Completed()) << what;
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::LevelsUnlocked), 6) << what;
  }
  // The logs go too, because the log checks would otherwise find lines from an earlier row.
  void Clear() {
    fs::remove_all(userFolder_);
    fs::create_directories(userFolder_);
    errorLines_.clear();
    logLines_.clear();
  }
  std::string backup_;
};

TEST_F(SaveRecoveryTest, AMissingSaveComesBackFromTheBackupAndTheBackupStays) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> replace;  // puts this in place of the save
    const char* notice;
  };
  // Neither symlink can be followed to a file, so both count as missing: one points to nothing,
  // the other to itself. A folder is there but is no file, so it counts as damaged.
  const Case cases[] = {
      {"removed", [](const fs::path&) {}, "Your progress file was missing"},
      {"a dangling symlink", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
       "Your progress file was missing"},
      {"a symlink loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "Your progress file was missing"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "Your progress file was damaged"},
  };
  for (const Case& c : cases) {
    Clear();
    PlayerWithProgress();
    fs::remove(SavePath());
    c.replace(SavePath());
    // The player's own first start is dropped from the log, so a "Creating save file" line found
    // below can only come from the start that recovers.
    logLines_.clear();

    EconomyManager* m = Restart(MakeCatalogue());
    ExpectProgress(m, c.what);
    EXPECT_FALSE(Logged("Creating save file")) << c.what;
    // The recovery copies the backup instead of moving it, so a second accident would still find
    // it.
    EXPECT_EQ(engine::ReadFile(SavePath() + ".bak"), backup_) << c.what;
    EXPECT_EQ(SaveText(), backup_) << c.what;
    EXPECT_EQ(m->recoveryNotice.rfind(std::string(c.notice) + "; restored from the backup", 0), 0u)
        << c.what << ": " << m->recoveryNotice;
    m->Game_Eco->userstats.User_Gems(2);  // and saving goes on
    EXPECT_EQ(Stat(SaveDocument(), "Gems"), "2") << c.what;
  }
  // The folder is kept aside for the player, not removed.
  ASSERT_EQ(CorruptCopies("GameSave01.dat").size(), 1u);
  // Each row began with an empty folder, so the one copy is from the last row. Its inner folder
  // shows that it was kept with its content.
  EXPECT_TRUE(fs::is_directory(userFolder_ / CorruptCopies("GameSave01.dat")[0] / "inside"));
}

// The power goes out at the n-th rename of the recovery (and nothing after it
// happens); the next start still finds the player's progress.
TEST_F(SaveRecoveryTest, AKillAtAnyRenameOfTheRecoveryLeavesALoadableSave) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"broken", [this](const std::string&) { WriteSave("<root><UserStats><Coi"); }},
      {"missing", [](const std::string& path) { fs::remove(path); }},
  };
  for (const Case& c : cases) {
    // The run is repeated with the kill one rename later each time. With kill = 2 the hook lets
    // rename 1 through and refuses 2 and all later ones. The loop ends with the first run that
    // makes fewer renames than kill, after that run's result has been checked too.
    for (int kill = 1;; ++kill) {
      Clear();
      PlayerWithProgress();
      c.damage(SavePath());
      int renames = 0;
      engine::SetAtomicWriteHookForTests([&](const std::string&) { return ++renames < kill; });
      // This start is the one cut short; the next one, with the hook gone, has to find the
      // progress in whatever was left.
      Restart(MakeCatalogue());
      engine::SetAtomicWriteHookForTests(nullptr);
      const bool killed = renames >= kill;
      ExpectProgress(Restart(MakeCatalogue()),
                     std::string(c.what) + ", kill at rename " + std::to_string(kill));
      if (!killed) break;
      ASSERT_LT(kill, 20) << c.what;
    }
  }
}

TEST_F(SaveRecoveryTest, CorruptCopiesCarryTheirTimeAndTheNewestFiveStay) {
  PlayerWithProgress();
  // The clock stands still, so the copies carry the same time and the trailing number keeps them
  // apart and in order.
  const engine::DateTime at = engine::DateTime::FromParts(2026, 12, 25, 9, 30, 0);
  engine::DateTime::SetNowForTests(&at);
  std::vector<std::string> broken;
  for (int i = 0; i < 7; ++i) {
    broken.push_back("<root><Broken n=\"" + std::to_string(i) + "\"");
    WriteSave(broken.back());
    Restart(MakeCatalogue());
  }
  engine::DateTime::SetNowForTests(nullptr);
  const std::vector<std::string> copies = CorruptCopies("GameSave01.dat");
  ASSERT_EQ(copies.size(), 5u);
  // The first two are gone; the others keep their order of arrival.
  const std::vector<std::string> names = {
      "GameSave01.dat.corrupt-20261225-093000-3", "GameSave01.dat.corrupt-20261225-093000-4",
      "GameSave01.dat.corrupt-20261225-093000-5", "GameSave01.dat.corrupt-20261225-093000-6",
      "GameSave01.dat.corrupt-20261225-093000-7"};
  EXPECT_EQ(copies, names);
  // names[0] ends in 3 and must hold broken[2], the third file written: the two oldest copies were
  // dropped and the others kept their names.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(engine::ReadFile(UserFile(names[i])), broken[i + 2]) << names[i];
  ExpectProgress(EconomyManager::instance, "after seven broken starts");
}

TEST_F(SaveRecoveryTest, UnlockCountersCatchUpWithTheCompletedLevels) {
  struct Case {
    const char* key;
    int completed;  // level number completed in the save
    int stored;     // the store's counter
    int expected;
  };
  // Completing a level opens the next, so 5 completed with 3 stored gives 5 + 1 = 6. Level 30
  // would give 31 but the set ends at 30, and a stored 9 stays because it is above 6.
  const Case cases[] = {
      {game::PrefKeys::LevelsUnlocked, 5, 3, 6},
      {game::PrefKeys::ChallangeUnlocked, 12, 1, 13},
      {game::PrefKeys::MultiplayerUnlocked, 30, 2, 30},  // not past the set's last level
      {game::PrefKeys::LevelsUnlocked, 5, 9, 9},         // never lowered
  };
  for (const Case& c : cases) {
    Clear();
    EconomyManager* m = Restart(MakeCatalogue());
    const std::string key = c.key;
    auto& eco = *m->Game_Eco;
    if (key == game::PrefKeys::LevelsUnlocked) eco.level_details[c.completed - 1].Completed(true);
    if (key == game::PrefKeys::ChallangeUnlocked)
      eco.level_detailsChallange[c.completed - 1].Completed(true);
    if (key == game::PrefKeys::MultiplayerUnlocked)
      eco.level_detailsMultiplayer[c.completed - 1].Completed(true);
    engine::Prefs::SetInt(c.key, c.stored);  // the kill came before the store's write
    Restart(MakeCatalogue());
    EXPECT_EQ(engine::Prefs::GetInt(c.key), c.expected) << c.key << " " << c.completed;
  }
}

TEST_F(SaveRecoveryTest, ANegativeBalanceReadsAsNone) {
  struct Case {
    const char* coins;
    const char* gems;
    int expectedCoins;
    int expectedGems;
  };
  // The rows reach both ends of int: the smallest value becomes 0 and the largest is kept. A
  // negative value does not touch the one beside it: -5 and 3 load as 0 and 3.
  const Case cases[] = {
      {"-5", "3", 0, 3}, {"7", "-2147483648", 7, 0}, {"2147483647", "0", 2147483647, 0}};
  for (const Case& c : cases) {
    WriteSave(std::string("<root><UserStats><Coins value=\"") + c.coins + "\"/><Gems value=\"" +
              c.gems + "\"/></UserStats></root>");
    EconomyManager* m = Restart(MakeCatalogue());
    EXPECT_EQ(m->Game_Eco->userstats.User_Coins(), c.expectedCoins) << c.coins;
    EXPECT_EQ(m->Game_Eco->userstats.User_Gems(), c.expectedGems) << c.gems;
  }
}

}  // namespace
