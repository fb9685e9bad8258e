#include "game/progress/EconomyManager.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/SaveFileDocument.h"
#include "game/progress/SaveFileNames.h"
#include "game/progress/SaveValueText.h"

namespace game {

namespace {

using N = SaveFileNames;

constexpr int kFullEnergy = 8;
constexpr double kSecondsPerEnergyUnit = 1200.0;

std::string CutBeforeLastSlash(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the last good copy, skipping the write when it already holds these bytes.
void KeepGoodCopy(const std::string& backup, const std::string& text) {
  if (auto old = engine::ReadFile(backup); old && *old == text) return;
  engine::WriteFileAtomic(backup, text);
}

template <class Level>
void ApplyLevels(const std::vector<SaveFileContents::Level>& entries, std::vector<Level>& levels) {
  for (const SaveFileContents::Level& e : entries) {
    Level& level = levels[static_cast<std::size_t>(e.id - 1)];
    level.id = e.id;
    level.Completed(e.completed);
    level.Highscore(e.highScore);
    level.Most_Stars(e.mostStars);
    level.Best_time(e.bestTime);
    level.BailoutDistance(e.bailOutDistance);
  }
}

template <class Record>
void ApplyOwned(const std::vector<SaveFileContents::Owned>& entries, std::vector<Record>& records) {
  for (const SaveFileContents::Owned& e : entries) {
    Record& record = records[static_cast<std::size_t>(e.id - 1)];
    record.id = e.id;
    record.Unlocked(e.unlocked);
    record.Equipped(e.equipped);
  }
}

void ApplyStat(GameEconomy::UserStats& u, const SaveFileContents::Stat& stat) {
  if (stat.name == N::Exp) u.User_Expericence(stat.value);
  if (stat.name == N::Level) u.User_Level(stat.value);
  if (stat.name == N::SoftCurrency) u.User_Coins(stat.value);
  if (stat.name == N::HardCurrency) u.User_Gems(stat.value);
  if (stat.name == N::Stars) u.User_Stars(stat.value);
  if (stat.name == N::CurrentCharacter) u.User_Current_Character(stat.value);
  if (stat.name == N::CurrentVehicle) u.User_Current_Vehicle(stat.value);
}

template <class Record>
void ResetOwned(std::vector<Record>& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].Unlocked(i == 0);
    records[i].Equipped(i == 0);
  }
}

template <class Level>
void ResetLevels(std::vector<Level>& levels) {
  for (Level& level : levels) {
    level.Completed(false);
    level.Highscore(0);
    level.Most_Stars(0);
    level.Best_time(0.0f);
    level.BailoutDistance(0.0f);
  }
}

}  // namespace

engine::Ref<EconomyManager> EconomyManager::instance;

GameEconomy* Economy() {
  EconomyManager* m = EconomyManager::instance.get();
  return m ? m->Game_Eco.get() : nullptr;
}
// Nothing in the game uses energy up, so every run starts with a full bar.
int EconomyManager::energyBar = kFullEnergy;
double EconomyManager::previousEnergyRefillTime = 0.0;
double EconomyManager::timeAfterLastRun = 0.0;
engine::DateTime EconomyManager::lastSaved = engine::DateTime::FromParts(1, 1, 1);

void EconomyManager::ResetEnergy() {
  energyBar = kFullEnergy;
  previousEnergyRefillTime = 0.0;
  timeAfterLastRun = 0.0;
  lastSaved = engine::DateTime::FromParts(1, 1, 1);
}

void EconomyManager::Awake() {
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  Load();
}

void EconomyManager::Load() {
  if (!Game_Eco) {
    engine::LogError("EconomyManager has no economy data; the save file is left untouched");
    return;
  }
  const std::string path = PathForDocumentsFile(saveFileName);
  // A file made just now needs no copy: the copy would only ever restore a first start.
  bool keepCopy = true;
  if (engine::FileExists(path)) {
    firstRun = false;
  } else {
    StartFresh(path);
    keepCopy = false;
  }
  LoadResult result = LoadFrom(path, keepCopy);
  if (result == LoadResult::Broken) {
    if (RestoreFromBackup(path) && LoadFrom(path) == LoadResult::Loaded) {
      engine::Log("Save file " + path + " restored from " + saveFileName + ".bak");
      return;
    }
    engine::LogError("No good copy in " + saveFileName + ".bak; the save file starts anew");
    StartFresh(path);
    result = LoadFrom(path, false);
  }
  if (result != LoadResult::Loaded)
    engine::LogError("Save file " + path + " could not be written; progress stays in memory");
}

// The reset's saving properties set memory only; the file is then written once, whole,
// with the same bytes a write per property would have left.
void EconomyManager::StartFresh(const std::string& path) {
  engine::Log("Creating save file " + path);
  firstRun = true;
  resetting_ = true;
  LoadDataFirstTime();
  resetting_ = false;
  Save();
}

// Reads and checks the whole file before any value reaches the economy data.
// A file that exists but fails the check is set aside as .corrupt.
EconomyManager::LoadResult EconomyManager::LoadFrom(const std::string& path, bool keepCopy) {
  const auto text = engine::ReadFile(path);
  if (!text && !engine::FileExists(path)) return LoadResult::Missing;
  SaveFileContents contents;
  std::string why = "it cannot be opened";
  if (!text || !ReadSaveFileText(*text, *Game_Eco, contents, why)) {
    SetAsideBroken(path, why);
    return LoadResult::Broken;
  }
  inLoading = true;
  Apply(contents);
  inLoading = false;
  if (keepCopy) KeepGoodCopy(path + ".bak", *text);
  return LoadResult::Loaded;
}

bool EconomyManager::RestoreFromBackup(const std::string& path) {
  const std::string backup = path + ".bak";
  const auto text = engine::ReadFile(backup);
  if (!text) return false;
  SaveFileContents contents;
  std::string why;
  if (!ReadSaveFileText(*text, *Game_Eco, contents, why)) {
    engine::LogError("Save file copy " + backup + " cannot be read either: " + why);
    return false;
  }
  return engine::WriteFileAtomic(path, *text);
}

void EconomyManager::SetAsideBroken(const std::string& path, const std::string& why) {
  engine::LogError("Save file " + path + " cannot be read: " + why + "; kept as " + saveFileName +
                   ".corrupt");
  engine::RenameFile(path, path + ".corrupt");
}

void EconomyManager::Apply(const SaveFileContents& contents) {
  if (contents.version) saveFileVersion = *contents.version;
  for (const SaveFileContents::Stat& stat : contents.userStats)
    ApplyStat(Game_Eco->userstats, stat);
  ApplyOwned(contents.characters, Game_Eco->characters);
  ApplyOwned(contents.vehicles, Game_Eco->vehicles);
  ApplyLevels(contents.levels, Game_Eco->level_details);
  ApplyLevels(contents.levelsChallange, Game_Eco->level_detailsChallange);
  ApplyLevels(contents.levelsMultiplayer, Game_Eco->level_detailsMultiplayer);
}

void EconomyManager::Save() {
  if (inLoading || !Game_Eco) return;
  engine::WriteFileAtomic(PathForDocumentsFile(saveFileName),
                          BuildSaveFileText(*Game_Eco, saveFileVersion));
}

void EconomyManager::LoadDataFirstTime() {
  if (!Game_Eco) return;
  energyBar = kFullEnergy;
  GameEconomy::UserStats& u = Game_Eco->userstats;
  u.User_Coins(0);
  u.User_Gems(0);
  u.User_Current_Vehicle(0);
  u.User_Current_Character(0);
  u.User_Expericence(0);
  u.User_Level(0);
  u.User_Stars(0);
  ResetOwned(Game_Eco->characters);
  ResetOwned(Game_Eco->vehicles);
  ResetLevels(Game_Eco->level_details);
  ResetLevels(Game_Eco->level_detailsChallange);
  ResetLevels(Game_Eco->level_detailsMultiplayer);
  previousEnergyRefillTime = 0.0;
  const engine::Prefs::Batch oneWrite;
  engine::Prefs::SetInt(PrefKeys::LevelsUnlocked, 1);
  engine::Prefs::SetInt(PrefKeys::ChallangeUnlocked, 1);
  engine::Prefs::SetInt(PrefKeys::MultiplayerUnlocked, 1);
  engine::Prefs::SetInt(PrefKeys::loadfirsttime, 1);
}

void EconomyManager::SaveAttributeValue(const std::string& parentNodeTag,
                                        const std::string& nodeTag,
                                        const std::string& attributeName,
                                        const std::string& attributeValue) {
  Update(parentNodeTag, nodeTag, nullptr, attributeName, attributeValue);
}

void EconomyManager::SaveAttributeValueById(const std::string& parentNodeTag,
                                            const std::string& nodeTag, int id,
                                            const std::string& attributeName,
                                            const std::string& attributeValue) {
  Update(parentNodeTag, nodeTag, &id, attributeName, attributeValue);
}

// The caller has already set the value in memory, so the file is written again from
// the economy data: a file that vanished or broke since the load is written whole
// rather than lost, and a write that failed is made good by the next one.
void EconomyManager::Update(const std::string& /*parentNodeTag*/, const std::string& /*nodeTag*/,
                            const int* /*id*/, const std::string& /*attributeName*/,
                            const std::string& /*attributeValue*/) {
  if (inLoading || resetting_ || !Game_Eco) return;
  const std::string path = PathForDocumentsFile(saveFileName);
  auto text = engine::ReadFile(path);
  if (!text) {
    engine::LogError("Save file " + path + " is missing; writing it again from memory");
    Save();
    return;
  }
  SaveFileContents shape;
  std::string why;
  if (!ReadSaveFileText(*text, *Game_Eco, shape, why)) {
    SetAsideBroken(path, why);
    Save();
    return;
  }
  // The file keeps the entries it has; values for entries it lacks stay in memory.
  if (shape.sections.empty()) return;
  const std::string out = BuildSaveFileText(*Game_Eco, saveFileVersion, shape);
  if (out != *text) engine::WriteFileAtomic(path, out);
}

std::string EconomyManager::PathForDocumentsFile(const std::string& filename) {
  std::string folder;
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
      folder = CutBeforeLastSlash(engine::Paths::PersistentDataPath());
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      folder = engine::Paths::PersistentDataPath();
      break;
    default:
      folder = CutBeforeLastSlash(engine::Paths::DataPath());
      break;
  }
  return (std::filesystem::path(folder) / filename).string();
}

void EconomyManager::RefillEnergy() { energyBar = kFullEnergy; }

bool EconomyManager::IsEnergyFull() { return energyBar > 7; }

bool EconomyManager::EnoughEnergyForMission() { return energyBar > 0; }

void EconomyManager::UseEnergyBar() {
  if (energyBar <= 0) return;
  // A full bar starts gathering time towards the next unit only from now.
  if (energyBar == kFullEnergy) previousEnergyRefillTime = 0.0;
  energyBar -= 1;
}

void EconomyManager::IncrementEnergyBar() { energyBar += 1; }

void EconomyManager::RestoreEnergy() {
  const engine::DateTime now = engine::DateTime::Now();
  timeAfterLastRun = static_cast<double>(now - lastSaved);
  const double gathered = timeAfterLastRun + previousEnergyRefillTime;
  const double units = std::floor(gathered / kSecondsPerEnergyUnit);
  previousEnergyRefillTime = std::fmod(gathered, kSecondsPerEnergyUnit);
  const double total = static_cast<double>(energyBar) + units;
  energyBar = total > 7.0 ? kFullEnergy : static_cast<int>(total);
  engine::Log("RestoreEnergy: now " + now.ToString() + ", lastSaved " + lastSaved.ToString() +
              ", elapsed " + std::to_string(now - lastSaved) + " s, timeAfterLastRun " +
              std::to_string(timeAfterLastRun) + " s, previousEnergyRefillTime " +
              std::to_string(gathered - timeAfterLastRun) + " s, units " +
              std::to_string(static_cast<long long>(units)) + ", new previousEnergyRefillTime " +
              std::to_string(previousEnergyRefillTime) + " s");
}

}  // namespace game
