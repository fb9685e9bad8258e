/*
 * Keeps the preferences in one in-memory map, loaded from the file on first use and written back
 * whole. Reads go through Find, which remembers its last answer; changes go through Changing,
 * which drops that answer, and then Persist. Persist compares the new text with what the file is
 * known to hold and writes only a difference, or waits while a Batch is alive. Loading falls back
 * to the backup when the main file is missing or broken.
 */
#include "engine/platform/Prefs.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {
using json = nlohmann::json;

// Parses a store file; nullopt (with the reason) when it is not a flat object of
// numbers and strings.
bool ParseStore(const std::string& text,
                std::map<std::string, std::variant<int, float, std::string>>& out,
                std::string& why) {
  // With exceptions turned off, bad text comes back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  out.clear();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& v = it.value();
    if (v.is_number_integer()) {
      const auto n = v.get<long long>();
      // One value that does not fit, such as 3000000000, fails the whole file, not just its key.
      if (n < INT32_MIN || n > INT32_MAX) {
        why = "value of \"" + it.key() + "\" is out of range";
        return false;
      }
      out[it.key()] = static_cast<int>(n);
    } else if (v.is_number_float()) {
      out[it.key()] = v.get<float>();
    } else if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else {
      why = "value of \"" + it.key() + "\" is neither a number nor a text";
      return false;
    }
  }
  return true;
}
}  // namespace

std::string Prefs::FilePath() {
  return (std::filesystem::path(Paths::UserFolder()) / "prefs.json").string();
}

// The store without loading it, which lets Reload clear it without reading the file.
Prefs::Store& Prefs::Raw() {
  static Store store;
  return store;
}

Prefs::Store& Prefs::Loaded() {
  Store& store = Raw();
  if (store.loaded) return store;
  // Set before the outcome is known, so a failed load is not tried again on every call; Reload
  // allows another.
  store.loaded = true;
  store.lastValid = false;
  store.values.clear();
  const std::string path = FilePath();
  const std::string backup = path + ".bak";
  if (!FileExists(path)) {
    // A crash during the first write can leave only the backup behind.
    if (FileExists(backup)) {
      std::string why;
      auto data = ReadFile(backup);
      // onDisk is set only if the copy back succeeds. Left empty it matches no store text, as even
      // an empty store is written as an object, so the next change writes the file.
      if (data && ParseStore(*data, store.values, why) && CopyFileOver(backup, path))
        store.onDisk = *data;
    }
    return store;
  }
  std::string why = "cannot be read";
  auto data = ReadFile(path);
  if (data && ParseStore(*data, store.values, why)) {
    store.onDisk = *data;
    // Only text that has just parsed becomes the backup, so a broken file never replaces a good
    // copy.
    KeepBackupCopy(backup, *data);
    return store;
  }
  // The copy comes first: until it is written, the broken file stays where it is.
  const std::string keptAs = data ? KeepCorruptCopy(path, *data) : MoveAsideAsCorrupt(path);
  LogError("Preference store " + path + " is broken (" + why + "); kept as " +
           (keptAs.empty() ? std::string("nothing (the copy could not be written)") : keptAs));
  // ParseStore may have stopped part way, with some values already in the map.
  store.values.clear();
  store.problem = {true, false, keptAs};
  auto saved = ReadFile(backup);
  std::string whyBackup;
  if (saved && ParseStore(*saved, store.values, whyBackup)) {
    store.problem.restored = true;
    LogError("Preference store restored from prefs.json.bak");
    if (!keptAs.empty() && WriteFileAtomic(path, *saved)) store.onDisk = *saved;
  } else {
    store.values.clear();
    LogError("Preference store starts empty: no good copy in prefs.json.bak");
  }
  return store;
}

Prefs::LoadProblem Prefs::TakeLoadProblem() {
  // Loads the store if need be, so a problem is reported even when nothing has been read yet.
  return std::exchange(Loaded().problem, LoadProblem{});
}

std::string Prefs::FileText(const Store& store) {
  json doc = json::object();
  // The map is sorted by key, so equal values give equal text whatever order they were set in;
  // Persist and OnDisk rely on this.
  for (const auto& [key, value] : store.values) {
    std::visit([&](const auto& v) { doc[key] = v; }, value);
  }
  return doc.dump(2) + "\n";
}

bool Prefs::OnDisk() {
  const Store& store = Loaded();
  return !store.pending && FileText(store) == store.onDisk;
}

void Prefs::Persist(bool evenIfUnchanged) {
  Store& store = Loaded();
  // Inside a batch even Save only marks the store, and the write at the end is then an ordinary
  // one, skipped if the text is unchanged.
  if (store.batches > 0) {
    store.pending = true;
    return;
  }
  store.pending = false;
  std::string text = FileText(store);
  if (!evenIfUnchanged && text == store.onDisk) return;
  // A failed write leaves the file as it was; the next change tries again.
  if (WriteFileAtomic(FilePath(), text)) store.onDisk = std::move(text);
}

Prefs::Batch::Batch() { ++Loaded().batches; }

Prefs::Batch::~Batch() {
  Store& store = Loaded();
  // The count drops before Persist is called, which would otherwise only mark the store again. Of
  // nested batches, only the outermost writes.
  if (--store.batches == 0 && store.pending) Persist();
}

const Prefs::Value* Prefs::Find(const std::string& key) {
  Store& store = Loaded();
  // A missing key is remembered too, as null. The pointer leads into the map, so every change must
  // go through Changing before it touches the values.
  if (store.lastValid && store.lastKey == key) return store.lastFound;
  auto it = store.values.find(key);
  store.lastKey.assign(key);
  store.lastFound = it == store.values.end() ? nullptr : &it->second;
  store.lastValid = true;
  return store.lastFound;
}

// The store about to change: what the last read found may no longer hold.
Prefs::Store& Prefs::Changing() {
  Store& store = Loaded();
  store.lastValid = false;
  return store;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const Value* found = Find(key);
  if (!found) return defaultValue;
  if (auto* i = std::get_if<int>(found)) return *i;
  // A stored float is cut toward zero, 2.9 to 2; a stored text gives the default.
  if (auto* f = std::get_if<float>(found)) return static_cast<int>(*f);
  return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Changing().values[key] = value;
  Persist();
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  const Value* found = Find(key);
  if (!found) return defaultValue;
  if (auto* f = std::get_if<float>(found)) return *f;
  if (auto* i = std::get_if<int>(found)) return static_cast<float>(*i);
  return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity: they would be written as null, which ParseStore refuses,
  // and the next load would treat the whole file as broken.
  if (!std::isfinite(value)) {
    LogError("Prefs.SetFloat: \"" + key + "\" must be a finite number");
    return;
  }
  Changing().values[key] = value;
  Persist();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const Value* found = Find(key);
  if (!found) return defaultValue;
  if (auto* s = std::get_if<std::string>(found)) return *s;
  return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Changing().values[key] = value;
  Persist();
}

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(const std::string& key) {
  // Deleting a key that is not there causes no write.
  if (Changing().values.erase(key) > 0) Persist();
}

void Prefs::DeleteAll() {
  Changing().values.clear();
  Persist();
}

// Writes even when the text matches onDisk, which puts back a file removed since the last write.
void Prefs::Save() { Persist(true); }

void Prefs::Reload() {
  // The batch count stays as it is, so a Batch still alive counts down correctly when it ends.
  Raw().loaded = false;
  Raw().lastValid = false;
  Raw().values.clear();
  Raw().onDisk.clear();
  Raw().problem = {};
}

}  // namespace engine
