#include "game/progress/EconomyManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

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

namespace fs = std::filesystem;

constexpr const char* kUnreadableNotice = "Your progress could not be read";

bool SomethingAt(const std::string& path) {
  engine::FinishBackgroundWrites();  // a backup copy on its way counts as there
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// The restored-from-backup notice, with the backup's moment: progress made after it
// is what may be lost (the backup is refreshed at every start whose save differs).
std::string RestoredNotice(const std::string& backup, bool damaged) {
  std::string text = damaged ? "Your progress file was damaged; restored from the backup"
                             : "Your progress file was missing; restored from the backup";
  if (const auto when = engine::LastWriteTime(backup))
    text += " of " + when->ToString().substr(0, 16);
  return text;
}

template <class Level>
void RaiseCounter(const char* key, const std::vector<Level>& levels) {
  int highest = 0;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].completed) highest = static_cast<int>(i) + 1;
  if (highest == 0) return;
  const int wanted = std::min(highest + 1, static_cast<int>(levels.size()));
  const int now = engine::Prefs::GetInt(key, 1);
  if (now >= wanted) return;
  engine::LogWarning(std::string("Preference \"") + key + "\" was " + std::to_string(now) +
                     " though level " + std::to_string(highest) + " is completed; raised to " +
                     std::to_string(wanted));
  engine::Prefs::SetInt(key, wanted);
}

template <class Level>
void ApplyLevels(const std::vector<SaveFileContents::Level>& entries, std::vector<Level>& levels) {
  for (const SaveFileContents::Level& e : entries) {
    if (static_cast<std::size_t>(e.id) > levels.size()) continue;  // kept in the file only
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
    if (static_cast<std::size_t>(e.id) > records.size()) continue;  // kept in the file only
    Record& record = records[static_cast<std::size_t>(e.id - 1)];
    record.id = e.id;
    record.Unlocked(e.unlocked);
    record.Equipped(e.equipped);
  }
}

// A balance below zero cannot be spent from; it reads as none.
int Balance(const SaveFileContents::Stat& stat) {
  if (stat.value >= 0) return stat.value;
  engine::LogWarning("Save file: \"" + stat.name + "\" is " + std::to_string(stat.value) +
                     "; read as 0");
  return 0;
}

void ApplyStat(GameEconomy::UserStats& u, const SaveFileContents::Stat& stat) {
  if (stat.name == N::Exp) u.User_Expericence(stat.value);
  if (stat.name == N::Level) u.User_Level(stat.value);
  if (stat.name == N::SoftCurrency) u.User_Coins(Balance(stat));
  if (stat.name == N::HardCurrency) u.User_Gems(Balance(stat));
  if (stat.name == N::Stars) u.User_Stars(stat.value);
  if (stat.name == N::CurrentCharacter) u.User_Current_Character(stat.value);
  if (stat.name == N::CurrentVehicle) u.User_Current_Vehicle(stat.value);
}

// The record to ride when the stored pick names no record the player owns (a hand-edited
// or foreign file): the one marked equipped, else the first owned, else the first.
template <class Record>
int OwnedPick(int stored, const std::vector<Record>& records) {
  const auto owned = [&records](std::size_t i) { return records[i].Unlocked(); };
  if (stored >= 0 && static_cast<std::size_t>(stored) < records.size() &&
      owned(static_cast<std::size_t>(stored)))
    return stored;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (owned(i) && records[i].Equipped()) return static_cast<int>(i);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (owned(i)) return static_cast<int>(i);
  return 0;
}

// A race on a pick with no record would have no vehicle body (or rider) at all.
template <class Record>
void SettlePick(const std::string& name, int stored, const std::vector<Record>& records,
                const std::function<void(int)>& set) {
  if (records.empty()) return;
  const int pick = OwnedPick(stored, records);
  if (pick == stored) return;
  engine::LogWarning("Save file: \"" + name + "\" is " + std::to_string(stored) +
                     ", which is not one the player owns; riding " + std::to_string(pick));
  set(pick);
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
  recoveryNotice.clear();
  const std::string path = PathForDocumentsFile(saveFileName);
  Found found = Inspect(path);
  std::string why;
  if (found.text && LoadText(path, *found.text, why)) {
    firstRun = false;
    RaiseUnlockCounters();
    return;
  }
  if (found.text) {
    // The copy comes first: until it is written, the broken file stays where it is.
    found.keptAs = engine::KeepCorruptCopy(path, *found.text);
    engine::LogWarning(
        "Save file " + path + " cannot be read: " + why + "; kept as " +
        (found.keptAs.empty() ? "nothing (the copy could not be written)" : found.keptAs));
  }
  const bool mayReplace = !found.text || !found.keptAs.empty();
  if (RestoreFromBackup(path, mayReplace)) {
    firstRun = false;
    recoveryNotice = RestoredNotice(path + ".bak", found.text.has_value() || !found.keptAs.empty());
    RaiseUnlockCounters();
    return;
  }
  StartOver(path, found, mayReplace);
}

// Nothing that could be loaded: a new profile. After damage the store's unlocks stay,
// and what could not be read is kept aside and named on the screen.
void EconomyManager::StartOver(const std::string& path, const Found& found, bool mayReplace) {
  const std::string backup = path + ".bak";
  const bool backupThere = SomethingAt(backup);
  std::string keptAs = found.keptAs;
  if (const auto broken = backupThere ? engine::ReadFile(backup) : std::nullopt) {
    const std::string copy = engine::KeepCorruptCopy(backup, *broken);
    if (!copy.empty()) engine::LogWarning("Save file copy " + backup + " kept as " + copy);
    if (keptAs.empty()) keptAs = copy;
  }
  const bool damaged = found.something || backupThere;
  if (damaged)
    engine::LogWarning("No good copy in " + saveFileName + ".bak; the save file starts anew");
  StartFresh(path, damaged, mayReplace);
  if (damaged)
    recoveryNotice = keptAs.empty()
                         ? std::string(kUnreadableNotice)
                         : std::string(kUnreadableNotice) + "; a copy is kept as " + keptAs;
  std::string why;
  const auto text = engine::ReadFile(path);
  // A file made just now needs no copy: the copy would only ever restore a new profile.
  if (!mayReplace || !text || !LoadText(path, *text, why, false))
    engine::LogError("Save file " + path + " could not be written; progress stays in memory");
}

// A file to read, or nothing; what is there but is no readable file (a folder, an
// unreadable file) is moved aside so the save can be written again. A dangling or
// looping symlink counts as nothing: writing the file replaces the link.
EconomyManager::Found EconomyManager::Inspect(const std::string& path) {
  Found found;
  found.something = SomethingAt(path);
  if (!found.something) return found;
  if (engine::FileExists(path)) found.text = engine::ReadFile(path);
  if (found.text) return found;
  std::error_code ec;
  const fs::file_status target = fs::status(path, ec);
  if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(target)) {
    engine::LogWarning("Save file " + path + " is a link to nothing; it is written anew");
    return found;
  }
  found.keptAs = engine::MoveAsideAsCorrupt(path);
  engine::LogWarning(
      "Save file " + path + " is no readable file; moved aside as " +
      (found.keptAs.empty() ? std::string("nothing (the move failed)") : found.keptAs));
  return found;
}

// Reads and checks the whole text before any value reaches the economy data.
bool EconomyManager::LoadText(const std::string& path, const std::string& text, std::string& why,
                              bool keepCopy) {
  SaveFileContents contents;
  if (!ReadSaveFileText(text, contents, why)) return false;
  Apply(contents);
  if (keepCopy) engine::KeepBackupCopy(path + ".bak", text);
  return true;
}

bool EconomyManager::RestoreFromBackup(const std::string& path, bool mayReplace) {
  const std::string backup = path + ".bak";
  const auto text = engine::FileExists(backup) ? engine::ReadFile(backup) : std::nullopt;
  if (!text) return false;
  SaveFileContents contents;
  std::string why;
  if (!ReadSaveFileText(*text, contents, why)) {
    engine::LogWarning("Save file copy " + backup + " cannot be read either: " + why);
    return false;
  }
  Apply(contents);
  if (!mayReplace || !engine::WriteFileAtomic(path, *text))
    engine::LogError("Save file " + path + " could not be written again; progress stays in memory");
  else
    engine::LogInfo("Save file " + path + " restored from " + saveFileName + ".bak");
  return true;
}

void EconomyManager::Apply(const SaveFileContents& contents) {
  inLoading = true;
  if (contents.version) saveFileVersion = *contents.version;
  for (const SaveFileContents::Stat& stat : contents.userStats)
    ApplyStat(Game_Eco->userstats, stat);
  ApplyOwned(contents.characters, Game_Eco->characters);
  ApplyOwned(contents.vehicles, Game_Eco->vehicles);
  GameEconomy::UserStats& u = Game_Eco->userstats;
  SettlePick(N::CurrentVehicle, u.User_Current_Vehicle(), Game_Eco->vehicles,
             [&u](int i) { u.User_Current_Vehicle(i); });
  SettlePick(N::CurrentCharacter, u.User_Current_Character(), Game_Eco->characters,
             [&u](int i) { u.User_Current_Character(i); });
  ApplyLevels(contents.levels, Game_Eco->level_details);
  ApplyLevels(contents.levelsChallange, Game_Eco->level_detailsChallange);
  ApplyLevels(contents.levelsMultiplayer, Game_Eco->level_detailsMultiplayer);
  beyondCatalogue_ = EntriesBeyond(*Game_Eco, contents);
  inLoading = false;
}

// A kill between the end-of-race writes can leave the save ahead of the store: a
// completed level whose next one is still locked.
void EconomyManager::RaiseUnlockCounters() {
  RaiseCounter(PrefKeys::LevelsUnlocked, Game_Eco->level_details);
  RaiseCounter(PrefKeys::ChallangeUnlocked, Game_Eco->level_detailsChallange);
  RaiseCounter(PrefKeys::MultiplayerUnlocked, Game_Eco->level_detailsMultiplayer);
}

// The reset's saving properties set memory only; the file is then written once, whole,
// with the same bytes a write per property would have left.
void EconomyManager::StartFresh(const std::string& path, bool keepStoreCounters, bool mayReplace) {
  engine::Log("Creating save file " + path);
  firstRun = true;
  resetting_ = true;
  keepStoreCounters_ = keepStoreCounters;
  beyondCatalogue_ = {};
  LoadDataFirstTime();
  keepStoreCounters_ = false;
  resetting_ = false;
  if (mayReplace) Save();
}

std::string EconomyManager::FileText() const {
  return BuildSaveFileText(*Game_Eco, saveFileVersion, beyondCatalogue_);
}

void EconomyManager::Save() {
  if (inLoading || !Game_Eco) return;
  engine::WriteFileAtomic(PathForDocumentsFile(saveFileName), FileText());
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
  // After damage the player keeps what the store says they unlocked.
  if (keepStoreCounters_) return;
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
  const auto text = engine::ReadFile(path);
  if (!text) {
    engine::LogWarning("Save file " + path + " is missing; writing it again from memory");
    Save();
    return;
  }
  SaveFileContents read;
  std::string why;
  if (!ReadSaveFileText(*text, read, why)) {
    engine::LogWarning("Save file " + path + " cannot be read: " + why + "; kept as " +
                       engine::KeepCorruptCopy(path, *text) + " and written again from memory");
    Save();
    return;
  }
  // Every catalogue entry is written, so an entry added by an update keeps its progress.
  if (const std::string out = FileText(); out != *text) engine::WriteFileAtomic(path, out);
}

bool EconomyManager::ProgressOnDisk() const {
  if (!Game_Eco) return true;
  const auto text = engine::ReadFile(PathForDocumentsFile(saveFileName));
  return text && *text == FileText();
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
