#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// The key-value preference store, persisted as prefs.json in the user folder.
// Every change is written at once, atomically (a set that changes nothing writes
// nothing, and changes inside a Batch are written once at its end). After each good
// load the store keeps a copy as prefs.json.bak (not rewritten when it already holds
// the same); a file that cannot be read is kept aside as prefs.json.corrupt-<time>
// (the newest five) and the store comes back from the copy (or starts empty).
class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes are immediate; kept for callers that ask for a save.
  static void Save();
  // Forgets the in-memory store so the next call reads the file again (tests,
  // and after the user folder changes).
  static void Reload();

  static std::string FilePath();

  // What the load had to do about a store that could not be read, for the game to
  // tell the player: the name of the copy kept aside, and whether the store came back
  // from prefs.json.bak (else it started empty). Taking it clears it.
  struct LoadProblem {
    bool damaged = false;
    bool restored = false;
    std::string keptAs;
  };
  static LoadProblem TakeLoadProblem();
  // True when the file holds every value the store has (no write is outstanding).
  static bool OnDisk();

  // While one lives, changes stay in memory; the last one to go writes them once.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

 private:
  using Value = std::variant<int, float, std::string>;
  struct Store {
    bool loaded = false;
    std::map<std::string, Value> values;
    // The last key read and what it found (null: none), until the next change: game code
    // reads one key every step, and a map of long keys takes a string compare per level.
    bool lastValid = false;
    std::string lastKey;
    const Value* lastFound = nullptr;
    std::string onDisk;  // what the file holds, as far as the store knows
    int batches = 0;
    bool pending = false;
    LoadProblem problem;
  };
  static Store& Raw();
  static Store& Loaded();
  static const Value* Find(const std::string& key);
  static Store& Changing();
  static void Persist(bool evenIfUnchanged = false);
  static std::string FileText(const Store& store);
};

}  // namespace engine
