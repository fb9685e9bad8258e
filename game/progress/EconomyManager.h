#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/SaveFileDocument.h"

namespace game {

// Keeps the player's progress in the XML save file. Loads it into the economy
// data when the game starts (creating it on the very first start), and writes
// one attribute per saving-property change, rereading the whole file each time
// so no stale copy of the document can ever overwrite newer progress. Also
// holds the menu's energy counter, which lives in memory only.
class EconomyManager : public engine::Behaviour {
  FLUME_COMPONENT(EconomyManager)
 public:
  std::shared_ptr<GameEconomy> Game_Eco;
  std::string saveFileName = "GameSave01.dat";
  int saveFileVersion = 1;
  bool firstRun = false;
  bool inLoading = false;
  // What the player should be told about this start's load (a save restored from
  // its backup, or started anew because neither could be read); empty when all was
  // well. The save-problem notice shows it and clears it.
  std::string recoveryNotice;

  static engine::Ref<EconomyManager> instance;
  static int energyBar;                    // 0..8
  static double previousEnergyRefillTime;  // seconds towards the next unit, < 1200
  static double timeAfterLastRun;          // seconds from lastSaved to the last restore
  static engine::DateTime lastSaved;       // nothing sets it: the earliest date

  // A second manager removes itself; the first survives scene loads and loads at once.
  void Awake() override;

  void Load();
  // Rewrites the whole file from the economy data.
  void Save();
  // True when the save file holds what memory holds (no failed write is outstanding).
  bool ProgressOnDisk() const;
  // The reset state of a new save file; every value goes through its saving property.
  void LoadDataFirstTime();
  void SaveAttributeValue(const std::string& parentNodeTag, const std::string& nodeTag,
                          const std::string& attributeName, const std::string& attributeValue);
  void SaveAttributeValueById(const std::string& parentNodeTag, const std::string& nodeTag, int id,
                              const std::string& attributeName, const std::string& attributeValue);

  static std::string PathForDocumentsFile(const std::string& filename);

  static void RefillEnergy();
  static bool IsEnergyFull();
  static bool EnoughEnergyForMission();
  static void UseEnergyBar();
  static void IncrementEnergyBar();
  static void RestoreEnergy();
  // The energy counters as a fresh run has them.
  static void ResetEnergy();

 private:
  // What stood at the save file's path when the game started.
  struct Found {
    std::optional<std::string> text;  // the bytes of a file that could be read
    bool something = false;           // anything at all was there
    std::string keptAs;               // where an unreadable one was put aside
  };
  Found Inspect(const std::string& path);
  // `keepCopy`: refresh the .bak from a text that loads cleanly.
  bool LoadText(const std::string& path, const std::string& text, std::string& why,
                bool keepCopy = true);
  bool RestoreFromBackup(const std::string& path, bool mayReplace);
  void StartOver(const std::string& path, const Found& found, bool mayReplace);
  void StartFresh(const std::string& path, bool keepStoreCounters, bool mayReplace);
  void Apply(const SaveFileContents& contents);
  void RaiseUnlockCounters();
  std::string FileText() const;
  void Update(const std::string& parentNodeTag, const std::string& nodeTag, const int* id,
              const std::string& attributeName, const std::string& attributeValue);

  bool resetting_ = false;            // inside StartFresh: the file is written once at its end
  bool keepStoreCounters_ = false;    // a fresh start after damage leaves the unlocks as they are
  SaveFileContents beyondCatalogue_;  // entries of the file the catalogue has no record for
};

// The economy data of the running game; null before the manager has loaded it.
GameEconomy* Economy();

}  // namespace game
