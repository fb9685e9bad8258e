#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "tests/support/EngineFixture.h"

namespace progresstest {

// Catalogue sizes for a small economy asset.
struct Sizes {
  int characters = 3;
  int vehicles = 4;
  int levels = 30;  // in each of the three sets
};

// A small catalogue whose content progress values are deliberately not the
// reset state, so a test can tell reset, loaded and content values apart.
inline std::shared_ptr<game::GameEconomy> MakeCatalogue(Sizes sizes = {}) {
  auto eco = std::make_shared<game::GameEconomy>();
  eco->gameTitle = "fixture";
  for (int i = 0; i < sizes.characters; ++i) {
    game::GameEconomy::Character c;
    c.id = i + 1;
    c.Character_Name = "C" + std::to_string(i + 1);
    c.unlocked = true;
    eco->characters.push_back(c);
  }
  for (int i = 0; i < sizes.vehicles; ++i) {
    game::GameEconomy::Vehicles v;
    v.id = i + 1;
    v.unlocked = true;
    v.equipped = i == 1;
    v.Speed = 30.0f + float(i);
    eco->vehicles.push_back(v);
  }
  eco->userstats.user_Coins = 500;
  eco->userstats.user_Level = 3;
  for (int i = 0; i < sizes.levels; ++i) {
    game::GameEconomy::LevelDetails l;
    l.id = i + 1;
    l.completed = true;
    l.best_time = 99.5f;
    eco->level_details.push_back(l);
    game::GameEconomy::LevelDetailsChallange c;
    c.id = i + 1;
    c.most_Stars = 2;
    eco->level_detailsChallange.push_back(c);
    game::GameEconomy::LevelDetailsMultiplayer m;
    m.id = i + 1;
    m.highscore = 7;
    eco->level_detailsMultiplayer.push_back(m);
  }
  return eco;
}

// A fresh engine per test; Start() plays an application start with a scene
// that holds the save-file manager, Restart() a later start of the same player.
class ProgressTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyEnergy();
  }
  void TearDown() override {
    engine::SetAtomicWriteHookForTests(nullptr);
    EngineTest::TearDown();
  }

  game::EconomyManager* Start(std::shared_ptr<game::GameEconomy> eco) {
    eco_ = std::move(eco);
    engine_->RegisterScene(0, "Progress", [this] {
      engine::GameObject* holder = engine_->CreateObject("EconomyManager");
      holder->AddComponent<game::EconomyManager>()->Game_Eco = eco_;
    });
    engine_->LoadScene(0);
    return game::EconomyManager::instance;
  }

  // A new process: fresh engine, statics and preference store read from disk.
  game::EconomyManager* Restart(std::shared_ptr<game::GameEconomy> eco) {
    StartOver();
    engine::Prefs::Reload();
    EmptyEnergy();
    return Start(std::move(eco));
  }

  // The energy counters empty, not full as a new run has them: a test then sees whether
  // a start filled the bar or left it alone.
  static void EmptyEnergy() {
    game::EconomyManager::energyBar = 0;
    game::EconomyManager::previousEnergyRefillTime = 0.0;
    game::EconomyManager::timeAfterLastRun = 0.0;
  }

  std::string SavePath() const { return UserFile("GameSave01.dat"); }
  std::string SaveText() const { return engine::ReadFile(SavePath()).value_or(""); }
  void WriteSave(const std::string& text) const {
    ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), text));
  }

  // The parsed save file; fails the test when it is not well-formed.
  pugi::xml_document SaveDocument() const {
    pugi::xml_document doc;
    const std::string text = SaveText();
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << text;
    return doc;
  }

  static std::string Attr(const pugi::xml_document& doc, const std::string& section, int id,
                          const std::string& attribute) {
    const std::string element = section == "Characters" ? "Character"
                                : section == "Vehicles" ? "Vehicle"
                                                        : "Level";
    for (pugi::xml_node n : doc.child("root").child(section.c_str()).children(element.c_str()))
      if (n.attribute("id").as_int() == id) return n.attribute(attribute.c_str()).value();
    return "<none>";
  }
  static std::string Stat(const pugi::xml_document& doc, const std::string& name) {
    return doc.child("root").child("UserStats").child(name.c_str()).attribute("value").value();
  }

  // Counts atomic writes of the save file itself (not its .bak) from now on.
  void CountSaveWrites() {
    saveWrites_ = 0;
    engine::SetAtomicWriteHookForTests([this](const std::string& target) {
      if (target == SavePath()) ++saveWrites_;
      return true;
    });
  }

  std::shared_ptr<game::GameEconomy> eco_;
  int saveWrites_ = 0;
};

}  // namespace progresstest
