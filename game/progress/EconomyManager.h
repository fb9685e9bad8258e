#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "game/progress/GameEconomy.h"

namespace game {

struct SaveFileContents;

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
  enum class LoadResult { Loaded, Missing, Broken };
  void StartFresh(const std::string& path);
  // `keepCopy`: refresh the .bak from a file that loads cleanly.
  LoadResult LoadFrom(const std::string& path, bool keepCopy = true);
  bool RestoreFromBackup(const std::string& path);
  void Apply(const SaveFileContents& contents);
  void Update(const std::string& parentNodeTag, const std::string& nodeTag, const int* id,
              const std::string& attributeName, const std::string& attributeValue);
  void SetAsideBroken(const std::string& path, const std::string& why);

  bool resetting_ = false;  // inside StartFresh: the file is written once at its end
};

// The economy data of the running game; null before the manager has loaded it.
GameEconomy* Economy();

}  // namespace game
