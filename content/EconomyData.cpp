/*
 * Turns the designer's JSON file into a GameEconomy and holds one shared copy of it for the
 * program. LoadEconomyAsset finds the data folder, has LoadGameEconomy read and parse the file,
 * and stores the result for EconomyAsset to hand out. In between, one reader function per kind of
 * entry pulls its values through a Fields object, which checks them and notes which keys were
 * asked for. The first fault is thrown as a DataFault and becomes an error text naming the file
 * and the entry, so a bad file yields no partly filled economy.
 */
#include "content/EconomyData.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace content {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Carries a finished message from any depth of the readers up to LoadGameEconomy, which puts the
// file's path before it. It does not derive from std::exception, so a handler for that type would
// not catch it.
struct DataFault {
  std::string message;
};

// The fields of one entry of the data file. Each read checks presence and
// type; Done() refuses fields nobody reads, which are usually misspellings.
class Fields {
 public:
  // Keeps a reference to the JSON object, not a copy, so the parsed document must outlive this
  // reader. Refusing anything but an object here lets the lookups below call find without checking
  // again.
  Fields(const json& object, std::string entry) : object_(object), entry_(std::move(entry)) {
    if (!object_.is_object()) Fail("must be an object, found " + Found(object_));
  }

  const std::string& entry() const { return entry_; }
  // Extends the label used in messages, so faults found after this call also show the entry's own
  // name, as in characters[2] ("Name"). Faults before it show the position alone.
  void Name(const std::string& name) { entry_ += " (\"" + name + "\")"; }

  int Int(const std::string& key, int min = INT_MIN) { return CheckedInt(key, Required(key), min); }
  // The fallback is returned as it is, without being held against min. A field that is present
  // gets the full check, so a null in the file is a fault and not a way to ask for the fallback.
  int OptionalInt(const std::string& key, int fallback, int min = INT_MIN) {
    const json* v = Optional(key);
    return v ? CheckedInt(key, *v, min) : fallback;
  }
  float Float(const std::string& key, float min, float max) {
    return CheckedFloat(key, Required(key), min, max);
  }
  float OptionalFloat(const std::string& key, float fallback, float min, float max) {
    const json* v = Optional(key);
    return v ? CheckedFloat(key, *v, min, max) : fallback;
  }
  bool OptionalBool(const std::string& key, bool fallback) {
    const json* v = Optional(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail("field \"" + key + "\" must be true or false, found " + Found(*v));
    return v->get<bool>();
  }
  std::string Text(const std::string& key) {
    const json& v = Required(key);
    if (!v.is_string()) Fail("field \"" + key + "\" must be a text, found " + Found(v));
    return v.get<std::string>();
  }
  std::string OptionalText(const std::string& key, const std::string& fallback) {
    return Optional(key) ? Text(key) : fallback;
  }
  const json& List(const std::string& key) {
    const json& v = Required(key);
    if (!v.is_array()) Fail("field \"" + key + "\" must be a list, found " + Found(v));
    return v;
  }
  // Checks presence but not type: the caller builds a Fields on the result, and that constructor
  // refuses anything but an object.
  const json* OptionalObject(const std::string& key) { return Optional(key); }

  // Call this after the last read of the entry, since a key not yet asked for counts as unknown.
  // It has to be called by hand; an entry whose reader skips it would accept misspelt optional
  // fields silently and use their fallbacks.
  void Done() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!read_.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
  }

  // Being noreturn, it lets the checks above and below go on to use a value straight after the
  // test, with no else branch.
  [[noreturn]] void Fail(const std::string& what) const { throw DataFault{entry_ + ": " + what}; }

 private:
  static std::string Found(const json& v) {
    // Floats are tested first because is_number is true for them as well. A 2.0 given for an
    // integer field is thus reported as "the number 2.0", which shows why it was refused.
    if (v.is_number_float()) return "the number " + v.dump();
    if (v.is_number()) return "the whole number " + v.dump();
    return std::string("a ") + v.type_name();
  }

  const json& Required(const std::string& key) {
    const json* v = Optional(key);
    if (!v) Fail("missing field \"" + key + "\"");
    return *v;
  }
  // The other lookups all come through here, so this is the one place that records a key as known.
  // It is recorded even when absent, which does no harm as Done walks the keys of the file. The
  // pointer returned points into the document.
  const json* Optional(const std::string& key) {
    read_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  int CheckedInt(const std::string& key, const json& v, int min) {
    // Goes by how the number is written: 5 passes, 5.0 does not.
    if (!v.is_number_integer())
      Fail("field \"" + key + "\" must be a whole number, found " + Found(v));
    // Read into a wider type first, so that 3000000000 is seen in full and refused by the INT_MAX
    // test instead of being cut down to some other int.
    const auto n = v.get<long long>();
    if (n < min || n > INT_MAX)
      Fail("field \"" + key + "\" is " + std::to_string(n) + ", below " + std::to_string(min) +
           " or too large");
    return static_cast<int>(n);
  }
  float CheckedFloat(const std::string& key, const json& v, float min, float max) {
    if (!v.is_number()) Fail("field \"" + key + "\" must be a number, found " + Found(v));
    const double d = v.get<double>();
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
    // would be refused too.
    if (!(d >= min && d <= max))
      Fail("field \"" + key + "\" is " + v.dump() + ", outside " + std::to_string(min) + " to " +
           std::to_string(max));
    return static_cast<float>(d);
  }

  const json& object_;
  std::string entry_;
  std::set<std::string> read_;
};

// Upper limit for float fields that have no tighter one of their own; with a minimum of 0 it
// mainly keeps out negative and absurdly large values.
constexpr float kFloatMax = 1e9f;

std::string EntryName(const std::string& list, std::size_t i) {
  return list + "[" + std::to_string(i) + "]";
}

// An "id" may be written for the designer's benefit, but must match the position.
int ReadId(Fields& f, std::size_t i) {
  // Ids count from 1 while positions count from 0: the third entry has i = 2 and must have id 3.
  // Leaving the id out gives 3 as well, and any other number is a fault, so moving an entry in the
  // list means changing its written id.
  const int expected = static_cast<int>(i) + 1;
  const int id = f.OptionalInt("id", expected);
  if (id != expected)
    f.Fail("field \"id\" is " + std::to_string(id) + " but the entry at this position has id " +
           std::to_string(expected));
  return id;
}

game::GameEconomy::Vehicles ReadVehicle(const json& j, std::size_t i) {
  Fields f(j, EntryName("vehicles", i));
  game::GameEconomy::Vehicles v;
  v.id = ReadId(f, i);
  // Without a name in the file the third vehicle is called "No. 3", so the id has to be read
  // first.
  v.Vehicle_Name = f.OptionalText("Vehicle_Name", "No. " + std::to_string(v.id));
  v.Vehicle_Line = f.OptionalText("Vehicle_Line", "");
  const json& attributes = f.List("attributes");
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    // The label is built on the vehicle's own, giving messages such as "vehicles[0].attributes[2]:
    // ...". Attributes have their own Done, because the vehicle's looks at the vehicle's keys and
    // not inside the list.
    Fields a(attributes[k], f.entry() + "." + EntryName("attributes", k));
    v.attributes.push_back({a.Text("name"), a.Float("value", 0.0f, 1.0f)});
    a.Done();
  }
  v.unlocked = f.OptionalBool("unlocked", false);
  v.equipped = f.OptionalBool("equipped", false);
  v.Coins_To_Buy = f.Int("Coins_To_Buy", 0);
  v.Gems_To_Buy = f.Int("Gems_To_Buy", 0);
  v.Speed = f.Float("Speed", 0.0f, kFloatMax);
  v.fuelTime = f.Float("fuelTime", 0.0f, kFloatMax);
  v.levelNumberLimit = f.Int("levelNumberLimit", 0);
  v.freeTrial = f.OptionalBool("freeTrial", false);
  f.Done();
  return v;
}

game::GameEconomy::Character ReadCharacter(const json& j, std::size_t i) {
  Fields f(j, EntryName("characters", i));
  game::GameEconomy::Character c;
  c.id = ReadId(f, i);
  c.Character_Name = f.Text("Character_Name");
  // Done as soon as the name is known, so the messages for the remaining fields include it.
  f.Name(c.Character_Name);
  c.Characterimage = f.Text("Characterimage");
  c.riderType = f.Text("riderType");
  // The spelling must match exactly, capitals included; "Male" is refused.
  if (c.riderType != "male" && c.riderType != "girl" && c.riderType != "kid")
    f.Fail("field \"riderType\" is \"" + c.riderType + "\", not male, girl or kid");
  c.equipped = f.OptionalBool("equipped", false);
  c.unlocked = f.OptionalBool("unlocked", false);
  c.freeTrial = f.OptionalBool("freeTrial", false);
  c.Coins_To_Buy = f.Int("Coins_To_Buy", 0);
  c.Gems_To_Buy = f.Int("Gems_To_Buy", 0);
  f.Done();
  return c;
}

// A null j means the file has no such section, and u keeps the values it was constructed with.
// Inside the section each field may be left out and becomes 0. The two current choices may not be
// negative; the other numbers have no lower limit beyond that of int.
void ReadUserStats(const json* j, game::GameEconomy::UserStats& u) {
  if (!j) return;
  Fields f(*j, "userstats");
  u.user_Expericence = f.OptionalInt("user_Expericence", 0);
  u.user_Level = f.OptionalInt("user_Level", 0);
  u.user_Coins = f.OptionalInt("user_Coins", 0);
  u.user_Stars = f.OptionalInt("user_Stars", 0);
  u.user_Gems = f.OptionalInt("user_Gems", 0);
  u.user_Current_Vehicle = f.OptionalInt("user_Current_Vehicle", 0, 0);
  u.user_Current_Character = f.OptionalInt("user_Current_Character", 0, 0);
  f.Done();
}

game::GameEconomy::DailyReward ReadDailyReward(const json& j, std::size_t i) {
  Fields f(j, EntryName("daily_Rewards", i));
  game::GameEconomy::DailyReward r;
  r.rewardTilte = f.Text("rewardTilte");
  f.Name(r.rewardTilte);
  r.rewardImage = f.Text("rewardImage");
  r.Coins = f.Int("Coins", 0);
  r.Gems = f.Int("Gems", 0);
  f.Done();
  return r;
}

game::CoinPack ReadCoinPack(const json& j, std::size_t i) {
  Fields f(j, EntryName("coinsPacks", i));
  game::CoinPack p;
  p.Coins = f.Int("Coins", 1);
  p.Price_Diamonds = f.Int("Price_Diamonds", 1);
  f.Done();
  return p;
}

// Reads what the three kinds of level share, through a reference to their common base. It leaves
// Done to the caller, which may have more fields to read from the same entry.
void ReadLevelFields(Fields& f, std::size_t i, game::GameEconomy::LevelDetails& l) {
  l.id = ReadId(f, i);
  l.completed = f.OptionalBool("completed", false);
  l.highscore = f.OptionalInt("highscore", 0);
  l.best_time = f.OptionalFloat("best_time", 0.0f, 0.0f, kFloatMax);
  l.bailoutDistance = f.OptionalFloat("bailoutDistance", 0.0f, 0.0f, kFloatMax);
  l.most_Stars = f.OptionalInt("most_Stars", 0, 0);
  l.Reward_coins = f.Int("Reward_coins", 0);
  l.Total_required_stars = f.Int("Total_required_stars", 0);
  l.Clear_time_mps = f.Float("Clear_time_mps", 0.0f, kFloatMax);
  l.isTutorial = f.OptionalBool("isTutorial", false);
  l.requiredStunts = f.Int("requiredStunts", 0);
}

// The extra fields are compiled in for the challenge type alone. In the other two lists they are
// not asked for, so Done refuses them there as unknown fields.
template <class Level>
Level ReadLevel(const json& j, const std::string& list, std::size_t i) {
  Fields f(j, EntryName(list, i));
  Level l;
  ReadLevelFields(f, i, l);
  if constexpr (std::is_same_v<Level, game::GameEconomy::LevelDetailsChallange>) {
    l.requiredStuntsFront = f.Int("requiredStuntsFront", 0);
    l.requiredStuntsBack = f.Int("requiredStuntsBack", 0);
    l.TimeOffsetMultiplier = f.Float("TimeOffsetMultiplier", 0.1f, 100.0f);
  }
  f.Done();
  return l;
}

// Calls read with each element and its index, keeping the file's order, which the id check relies
// on. With needsOne an empty list is a fault; otherwise it gives an empty vector. The key itself
// must be present in both cases.
template <class T, class Read>
std::vector<T> ReadList(Fields& top, const std::string& key, Read read, bool needsOne) {
  const json& list = top.List(key);
  if (needsOne && list.empty()) top.Fail("field \"" + key + "\" needs at least one entry");
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], i));
  return out;
}

// Wraps ReadLevel to pass the list's name along for messages. Capturing key by reference is fine
// because ReadList uses the lambda before it returns.
template <class Level>
std::vector<Level> ReadLevels(Fields& top, const std::string& key) {
  return ReadList<Level>(
      top, key, [&key](const json& j, std::size_t i) { return ReadLevel<Level>(j, key, i); },
      false);
}

// The order of reads here decides which fault is reported when a file has several, since the first
// one thrown ends the reading. The final Done also catches a misspelt "userstats", which would
// otherwise pass as a missing optional section.
game::GameEconomy ReadEconomy(const json& doc) {
  Fields top(doc, "economy");
  game::GameEconomy e;
  e.gameTitle = top.Text("gameTitle");
  e.vehicles = ReadList<game::GameEconomy::Vehicles>(top, "vehicles", ReadVehicle, true);
  e.characters = ReadList<game::GameEconomy::Character>(top, "characters", ReadCharacter, true);
  ReadUserStats(top.OptionalObject("userstats"), e.userstats);
  e.daily_Rewards =
      ReadList<game::GameEconomy::DailyReward>(top, "daily_Rewards", ReadDailyReward, false);
  e.coinsPacks = ReadList<game::CoinPack>(top, "coinsPacks", ReadCoinPack, false);
  e.Level_Reward_Coins = top.Int("Level_Reward_Coins", 0);
  e.level_details = ReadLevels<game::GameEconomy::LevelDetails>(top, "level_details");
  e.level_detailsChallange =
      ReadLevels<game::GameEconomy::LevelDetailsChallange>(top, "level_detailsChallange");
  e.level_detailsMultiplayer =
      ReadLevels<game::GameEconomy::LevelDetailsMultiplayer>(top, "level_detailsMultiplayer");
  top.Done();
  return e;
}

// Holds the shared economy, null until a load succeeds. It is returned by reference so that
// LoadEconomyAsset can fill it, and being a local static it is constructed on first use, whatever
// the order in which other globals start.
std::shared_ptr<game::GameEconomy>& Asset() {
  static std::shared_ptr<game::GameEconomy> asset;
  return asset;
}

// Resolves Linux's link to the running program, so the result does not depend on the working
// directory. An empty path stands for failure.
fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

// The environment variable wins and is returned without checking that the folder exists; an empty
// value counts as unset. Next come folders near the executable, and last the path built into the
// program, also unchecked, so a wrong folder shows up later as a file that cannot be read.
std::string ContentDataFolder() {
  if (const char* dir = std::getenv("FLUME_CONTENT_DIR"); dir && *dir) return dir;
  if (const fs::path exe = ExecutableFolder(); !exe.empty()) {
    std::error_code ec;
    // Tried in order, the first existing folder winning. For a program in /a/build these are
    // /a/content/data, then /a/build/content/data, then the installed folder taken relative to
    // /a/build. The ec overloads make a missing candidate a plain false instead of an exception.
    for (const fs::path& candidate : {exe / ".." / "content" / "data", exe / "content" / "data",
                                      exe / FLUME_INSTALLED_CONTENT_DIR})
      if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  }
  return FLUME_CONTENT_DIR;
}

// Returns false with error set if the file cannot be read, is not JSON or breaks a rule of the
// readers. On those failures out keeps its old contents, and on success error is left as it was.
bool LoadGameEconomy(const std::string& path, game::GameEconomy& out, std::string& error) {
  const auto text = engine::ReadFile(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  try {
    // The parsed document is a temporary that lives until this whole statement ends, which covers
    // the references the Fields objects hold into it. The assignment happens after every check has
    // passed.
    out = ReadEconomy(json::parse(*text));
    return true;
  } catch (const json::parse_error& e) {
    error = path + ": not valid JSON (" + e.what() + ")";
  } catch (const json::out_of_range& e) {  // a number too large, as 1e999
    error = path + ": not valid JSON (" + e.what() + ")";
  } catch (const DataFault& fault) {
    error = path + ": " + fault.message;
  }
  return false;
}

// The first success is kept for the rest of the run: later calls return true without touching the
// file, so edits to it are not picked up. A failure stores nothing, and the next call tries again.
bool LoadEconomyAsset(std::string& error) {
  if (Asset()) return true;
  auto economy = std::make_shared<game::GameEconomy>();
  const std::string path = (fs::path(ContentDataFolder()) / "economy.json").string();
  if (!LoadGameEconomy(path, *economy, error)) return false;
  engine::Log("Designer data from " + fs::path(path).parent_path().string());
  Asset() = std::move(economy);
  return true;
}

// Gives out another owner of the same object, not a copy of the data, so a change made through one
// pointer is seen through all of them. Null before a successful LoadEconomyAsset.
std::shared_ptr<game::GameEconomy> EconomyAsset() { return Asset(); }

}  // namespace content
