/*
 * Turns the economy data into the XML text of a save file and such text back into plain
 * SaveFileContents. Writing first settles a shape, meaning which sections and entries appear and
 * in what order, and then fills it with values from the economy records. Reading goes through
 * three gates: the bytes must be valid UTF-8 and well-formed XML, the element names must be known
 * and attributes unrepeated, and the values must parse. The first fault stops the read and leaves
 * a reason in words. Entries beyond the catalogue are carried through, so progress for records
 * this catalogue lacks is written back as it was read.
 */
#include "game/progress/SaveFileDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string_view>

#include "game/progress/SaveFileNames.h"
#include "game/progress/SaveValueText.h"

namespace game {

namespace {

using N = SaveFileNames;

// pugixml may hand over the text in several pieces, so write appends instead of assigning.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// sizeHint only reserves memory up front; a longer document still comes out whole.
std::string DocumentText(const pugi::xml_document& doc, std::size_t sizeHint) {
  StringWriter writer;
  writer.out.reserve(sizeHint);
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(writer.out);
}

// Adds a new attribute without looking for one of the same name, so it must be called once per
// name on a node.
void SetAttribute(pugi::xml_node node, const std::string& name, const std::string& text) {
  node.append_attribute(name.c_str()).set_value(text.c_str());
}

// The seven user stats, in the order a new file lists them.
const std::string* const kStats[] = {&N::Exp,           &N::Level, &N::SoftCurrency,
                                     &N::HardCurrency,  &N::Stars, &N::CurrentCharacter,
                                     &N::CurrentVehicle};

// A name that matches none of the tests falls through to the current vehicle. A stat added to
// kStats therefore needs its own line here, or it would be written with the vehicle's index.
int StatValue(const GameEconomy::UserStats& u, const std::string& name) {
  if (name == N::Exp) return u.User_Expericence();
  if (name == N::Level) return u.User_Level();
  if (name == N::SoftCurrency) return u.User_Coins();
  if (name == N::HardCurrency) return u.User_Gems();
  if (name == N::Stars) return u.User_Stars();
  if (name == N::CurrentCharacter) return u.User_Current_Character();
  return u.User_Current_Vehicle();
}

// The record a file entry belongs to: the one at its place (id - 1), or none for an
// entry beyond the catalogue, which is written as it was read.
template <class Record>
const Record* RecordWithId(const std::vector<Record>& records, int id) {
  // Id 1 maps to index 0. Id 0 would wrap round to a huge index, which is why the lower bound is
  // tested as well as the size.
  const auto at = static_cast<std::size_t>(id - 1);
  return id >= 1 && at < records.size() ? &records[at] : nullptr;
}

template <class Record>
void AddOwned(pugi::xml_node root, const std::string& section, const std::string& element,
              const std::vector<SaveFileContents::Owned>& entries,
              const std::vector<Record>& records) {
  pugi::xml_node list = root.append_child(section.c_str());
  for (const SaveFileContents::Owned& e : entries) {
    // The economy record wins over the entry. With 3 vehicles, an entry with id 2 takes its flags
    // from records[1], while id 5 has no record and keeps the flags it was read with.
    const Record* record = RecordWithId(records, e.id);
    pugi::xml_node node = list.append_child(element.c_str());
    SetAttribute(node, N::id, IntText(e.id));
    SetAttribute(node, N::unlocked, BoolText(record ? record->unlocked : e.unlocked));
    SetAttribute(node, N::equipped, BoolText(record ? record->equipped : e.equipped));
  }
}

template <class Record>
void AddLevels(pugi::xml_node root, const std::string& section,
               const std::vector<SaveFileContents::Level>& entries,
               const std::vector<Record>& levels) {
  pugi::xml_node list = root.append_child(section.c_str());
  for (const SaveFileContents::Level& e : entries) {
    // The derived level records are viewed through their shared base; a null result stays null,
    // and the entry's own values are then used.
    const GameEconomy::LevelDetails* level = RecordWithId(levels, e.id);
    pugi::xml_node node = list.append_child(N::Level.c_str());
    SetAttribute(node, N::id, IntText(e.id));
    SetAttribute(node, N::completed, BoolText(level ? level->completed : e.completed));
    SetAttribute(node, N::highScore, IntText(level ? level->highscore : e.highScore));
    SetAttribute(node, N::mostStars, IntText(level ? level->most_Stars : e.mostStars));
    SetAttribute(node, N::bestTime, FloatText(level ? level->best_time : e.bestTime));
    SetAttribute(node, N::bailOutDistance,
                 FloatText(level ? level->bailoutDistance : e.bailOutDistance));
  }
}

// Every entry of the economy data: the shape of a new file.
SaveFileContents FullShape(const GameEconomy& economy) {
  // The order of this list is the order of the sections in the file.
  SaveFileContents shape;
  shape.sections = {N::xmlConfigVersion,     N::UserStatsRoot, N::CharactersRoot,
                    N::VehiclesRoot,         N::LevelsRoot,    N::LevelsRootChallange,
                    N::LevelsRootMultiplayer};
  // The zeros, like the flags and level values below, are placeholders: BuildText takes the real
  // values from the economy data, and only names and ids matter here.
  for (const std::string* name : kStats) shape.userStats.push_back({*name, 0});
  auto owned = [](std::size_t n, std::vector<SaveFileContents::Owned>& out) {
    for (std::size_t i = 0; i < n; ++i) out.push_back({static_cast<int>(i) + 1, false, false});
  };
  auto levels = [](std::size_t n, std::vector<SaveFileContents::Level>& out) {
    for (std::size_t i = 0; i < n; ++i) out.push_back({static_cast<int>(i) + 1});
  };
  owned(economy.characters.size(), shape.characters);
  owned(economy.vehicles.size(), shape.vehicles);
  levels(economy.level_details.size(), shape.levels);
  levels(economy.level_detailsChallange.size(), shape.levelsChallange);
  levels(economy.level_detailsMultiplayer.size(), shape.levelsMultiplayer);
  return shape;
}

// Built by appending: GCC 12 misreports prepending to a temporary at -O3.
std::string Quoted(const char* text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

// Reads one section's entries; the first fault ends the read with a reason.
class SectionReader {
 public:
  // Keeps a reference to why, so the caller's string has to outlive the reader.
  SectionReader(pugi::xml_node section, std::string& why) : section_(section), why_(why) {}

  // Entries read before a fault stay in out, so after false the list is incomplete and must not be
  // used.
  bool ReadOwned(const std::string& element, std::vector<SaveFileContents::Owned>& out) {
    for (pugi::xml_node node : section_.children(element.c_str())) {
      SaveFileContents::Owned entry;
      if (!Id(node, entry.id) || !Bool(node, N::unlocked, entry.unlocked) ||
          !Bool(node, N::equipped, entry.equipped))
        return false;
      out.push_back(entry);
    }
    return true;
  }

  bool ReadLevels(std::vector<SaveFileContents::Level>& out) {
    for (pugi::xml_node node : section_.children(N::Level.c_str())) {
      SaveFileContents::Level entry;
      if (!Id(node, entry.id) || !Bool(node, N::completed, entry.completed) ||
          !Int(node, N::highScore, entry.highScore) || !Int(node, N::mostStars, entry.mostStars) ||
          !Float(node, N::bestTime, entry.bestTime) ||
          !Float(node, N::bailOutDistance, entry.bailOutDistance))
        return false;
      out.push_back(entry);
    }
    return true;
  }

  // Collects the stats in file order. One that is absent is no fault and simply has no entry in
  // out; one that is listed twice is added twice.
  bool ReadStats(std::vector<SaveFileContents::Stat>& out) {
    for (pugi::xml_node node : section_.children()) {
      if (node.type() != pugi::node_element) continue;
      for (const std::string* name : kStats) {
        if (*name != node.name()) continue;
        SaveFileContents::Stat stat{*name, 0};
        if (!Int(node, N::value, stat.value)) return false;
        out.push_back(stat);
      }
    }
    return true;
  }

  // A missing attribute and an unreadable value both end in Fault, which tells them apart by
  // whether the attribute exists. Public because the version number is read through it directly.
  bool Int(pugi::xml_node node, const std::string& name, int& out) {
    const pugi::xml_attribute a = node.attribute(name.c_str());
    if (a && ParseIntText(a.value(), out)) return true;
    return Fault(node, name, a, "a whole number");
  }

 private:
  bool Id(pugi::xml_node node, int& out) {
    if (!Int(node, N::id, out)) return false;
    // Ids count from 1 because the record is looked up at id - 1.
    if (out >= 1) return true;
    why_ = Quoted(node.name()) + " id " + IntText(out) + " in " + Quoted(section_.name()) +
           " is below 1";
    return false;
  }

  bool Bool(pugi::xml_node node, const std::string& name, bool& out) {
    const pugi::xml_attribute a = node.attribute(name.c_str());
    if (a && ParseBoolText(a.value(), out)) return true;
    return Fault(node, name, a, "True or False");
  }

  bool Float(pugi::xml_node node, const std::string& name, float& out) {
    const pugi::xml_attribute a = node.attribute(name.c_str());
    if (a && ParseFloatText(a.value(), out)) return true;
    return Fault(node, name, a, "a number");
  }

  // Builds the reason and returns false every time, so a reader can return its result directly.
  // The entry's id is added to help find the place, except when the id is itself the faulty
  // attribute and is quoted anyway.
  bool Fault(pugi::xml_node node, const std::string& name, pugi::xml_attribute a,
             const char* expected) {
    std::string where = Quoted(node.name());
    if (const pugi::xml_attribute id = node.attribute(N::id.c_str()); id && name != N::id)
      where += " id " + std::string(id.value());
    where += " in " + Quoted(section_.name());
    why_ = "attribute " + Quoted(name.c_str()) + " of " + where;
    why_ += a ? " is " + Quoted(a.value()) + ", not " + expected : std::string(" is missing");
    return false;
  }

  pugi::xml_node section_;
  std::string& why_;
};

// The offset of the first byte that does not belong to a valid UTF-8 sequence (no
// overlong forms, surrogates or code points past U+10FFFF), or npos.
std::size_t FirstBadUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned c = p[i];
    std::size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Two-byte sequences start at C2, since C0 and C1 could only spell characters that fit in one
    // byte. A continuation byte (80 to BF) in the lead position matches no branch and is reported.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // E0 followed by less than A0 would be an overlong form of a code point below U+0800; ED
      // followed by more than 9F would give a surrogate, U+D800 to U+DFFF.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      // F0 followed by less than 90 would be an overlong form of a code point below U+10000. F4 90
      // 80 80 would be U+110000, past the last code point, so 8F is the limit there.
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    // The length test comes first so that a sequence cut off by the end of the text is not read
    // past it: a text ending in E2 82 needs three bytes, has two, and yields the offset of E2. A
    // bad later byte is also reported at its lead byte.
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    i += len;
  }
  return std::string::npos;
}

// Element names the format has: what may stand inside each section.
const std::string* EntryNameOf(const std::string& section) {
  // Null covers both unknown sections and the two known ones without such entries, the version and
  // the user stats, so callers test for those by name.
  if (section == N::CharactersRoot) return &N::Character;
  if (section == N::VehiclesRoot) return &N::Vehicle;
  if (section == N::LevelsRoot || section == N::LevelsRootChallange ||
      section == N::LevelsRootMultiplayer)
    return &N::Level;
  return nullptr;
}

bool KnownSection(const std::string& name) {
  return name == N::xmlConfigVersion || name == N::UserStatsRoot || EntryNameOf(name);
}

bool KnownStat(const std::string& name) {
  for (const std::string* s : kStats)
    if (*s == name) return true;
  return false;
}

bool NoDuplicateAttributes(pugi::xml_node node, std::string& why) {
  // Compares each attribute with those after it. The check is needed because pugixml accepts
  // repeated names and a lookup returns just the first, so the second value would be dropped
  // unnoticed.
  for (pugi::xml_attribute a : node.attributes())
    for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
      if (std::string_view(a.name()) == b.name()) {
        why = "attribute " + Quoted(a.name()) + " appears twice on " + Quoted(node.name());
        return false;
      }
  return true;
}

// An element the format does not have (a misspelt name, a stray child), or a
// duplicated attribute: the file was not written by this game.
bool OnlyKnownNames(const pugi::xml_document& doc, std::string& why) {
  int roots = 0;
  for (pugi::xml_node top : doc.children()) {
    if (top.type() != pugi::node_element) continue;
    // Counting before comparing means a second top element is refused even when it is also called
    // "root".
    if (++roots > 1 || std::string_view(top.name()) != "root") {
      why = "unexpected element " + Quoted(top.name()) + " at the top";
      return false;
    }
  }
  const pugi::xml_node root = doc.document_element();
  if (!NoDuplicateAttributes(root, why)) return false;
  for (pugi::xml_node section : root.children()) {
    // Text between elements is passed over here and below; only elements are judged.
    if (section.type() != pugi::node_element) continue;
    const std::string name = section.name();
    if (!KnownSection(name)) {
      why = "unexpected element " + Quoted(section.name()) + " in \"root\"";
      return false;
    }
    if (!NoDuplicateAttributes(section, why)) return false;
    const std::string* entry = EntryNameOf(name);
    for (pugi::xml_node node : section.children()) {
      if (node.type() != pugi::node_element) continue;
      // The version section has no entry name and is not the user stats, so any element inside it
      // is refused.
      const bool expected =
          entry ? *entry == node.name() : name == N::UserStatsRoot && KnownStat(node.name());
      if (!expected) {
        why = "unexpected element " + Quoted(node.name()) + " in " + Quoted(section.name());
        return false;
      }
      // Entries carry their data in attributes alone, so no element may stand inside one.
      for (pugi::xml_node inner : node.children()) {
        if (inner.type() != pugi::node_element) continue;
        why = "unexpected element " + Quoted(inner.name()) + " in " + Quoted(node.name());
        return false;
      }
      if (!NoDuplicateAttributes(node, why)) return false;
    }
  }
  return true;
}

bool ParseDocument(pugi::xml_document& doc, const std::string& text, std::string& why) {
  // Checked before parsing, so that a damaged byte is reported with its offset and not as some
  // later XML fault.
  if (const std::size_t bad = FirstBadUtf8(text); bad != std::string::npos) {
    why = "not valid UTF-8 (at byte " + std::to_string(bad) + ")";
    return false;
  }
  // load_buffer works on its own copy, so the caller's text stays unchanged and need not outlive
  // the document.
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (result) return true;
  why = std::string("not well-formed XML (") + result.description() + " at byte " +
        std::to_string(result.offset) + ")";
  return false;
}

bool ReadChild(pugi::xml_node child, SaveFileContents& out, std::string& why) {
  const std::string name = child.name();
  // Each name is noted once, at its first appearance. A section that occurs twice adds its entries
  // to the same list.
  if (std::find(out.sections.begin(), out.sections.end(), name) == out.sections.end())
    out.sections.push_back(name);
  SectionReader reader(child, why);
  if (name == N::xmlConfigVersion) {
    int version = 0;
    if (!reader.Int(child, N::value, version)) return false;
    out.version = version;
    return true;
  }
  if (name == N::UserStatsRoot) return reader.ReadStats(out.userStats);
  if (name == N::CharactersRoot) return reader.ReadOwned(N::Character, out.characters);
  if (name == N::VehiclesRoot) return reader.ReadOwned(N::Vehicle, out.vehicles);
  if (name == N::LevelsRoot) return reader.ReadLevels(out.levels);
  if (name == N::LevelsRootChallange) return reader.ReadLevels(out.levelsChallange);
  if (name == N::LevelsRootMultiplayer) return reader.ReadLevels(out.levelsMultiplayer);
  return true;
}

}  // namespace

namespace {

// The shape decides which sections and entries are written and in what order; the economy data
// supplies the values. Of a stat only the name is used, and the number stored in the shape is
// ignored.
std::string BuildText(const GameEconomy& economy, int version, const SaveFileContents& shape) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("root");
  for (const std::string& section : shape.sections) {
    if (section == N::xmlConfigVersion) {
      SetAttribute(root.append_child(N::xmlConfigVersion.c_str()), N::value, IntText(version));
    } else if (section == N::UserStatsRoot) {
      pugi::xml_node stats = root.append_child(N::UserStatsRoot.c_str());
      for (const SaveFileContents::Stat& stat : shape.userStats)
        SetAttribute(stats.append_child(stat.name.c_str()), N::value,
                     IntText(StatValue(economy.userstats, stat.name)));
    } else if (section == N::CharactersRoot) {
      AddOwned(root, section, N::Character, shape.characters, economy.characters);
    } else if (section == N::VehiclesRoot) {
      AddOwned(root, section, N::Vehicle, shape.vehicles, economy.vehicles);
    } else if (section == N::LevelsRoot) {
      AddLevels(root, section, shape.levels, economy.level_details);
    } else if (section == N::LevelsRootChallange) {
      AddLevels(root, section, shape.levelsChallange, economy.level_detailsChallange);
    } else if (section == N::LevelsRootMultiplayer) {
      AddLevels(root, section, shape.levelsMultiplayer, economy.level_detailsMultiplayer);
    }
  }
  return DocumentText(doc, 4096);
}

}  // namespace

std::string BuildSaveFileText(const GameEconomy& economy, int version) {
  return BuildText(economy, version, FullShape(economy));
}

std::string BuildSaveFileText(const GameEconomy& economy, int version,
                              const SaveFileContents& kept) {
  // The catalogue's own entries come first, and the kept ones it lacks follow. With 10 levels in
  // the catalogue and ids 1 to 12 in kept, the file gets 1 to 10 from the economy data, then 11
  // and 12 from kept. Filtering kept first prevents entries 1 to 10 from appearing twice.
  SaveFileContents shape = FullShape(economy);
  const SaveFileContents beyond = EntriesBeyond(economy, kept);
  auto add = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
  add(shape.characters, beyond.characters);
  add(shape.vehicles, beyond.vehicles);
  add(shape.levels, beyond.levels);
  add(shape.levelsChallange, beyond.levelsChallange);
  add(shape.levelsMultiplayer, beyond.levelsMultiplayer);
  return BuildText(economy, version, shape);
}

// Fills the five entry lists only; version, sections and user stats stay at their defaults.
// Expects ids of 1 or more, as the reader ensures, because a negative one would turn into a huge
// number and count as beyond.
SaveFileContents EntriesBeyond(const GameEconomy& catalogue, const SaveFileContents& contents) {
  SaveFileContents out;
  auto beyond = [](const auto& entries, std::size_t size, auto& to) {
    for (const auto& e : entries)
      if (static_cast<std::size_t>(e.id) > size) to.push_back(e);
  };
  beyond(contents.characters, catalogue.characters.size(), out.characters);
  beyond(contents.vehicles, catalogue.vehicles.size(), out.vehicles);
  beyond(contents.levels, catalogue.level_details.size(), out.levels);
  beyond(contents.levelsChallange, catalogue.level_detailsChallange.size(), out.levelsChallange);
  beyond(contents.levelsMultiplayer, catalogue.level_detailsMultiplayer.size(),
         out.levelsMultiplayer);
  return out;
}

// If the text fails to parse or has an unknown name, out is left untouched. If a value is faulty,
// out has already been reset and partly filled, so its content counts only when the result is
// true. why is set only on failure.
bool ReadSaveFileText(const std::string& text, SaveFileContents& out, std::string& why) {
  pugi::xml_document doc;
  if (!ParseDocument(doc, text, why) || !OnlyKnownNames(doc, why)) return false;
  out = SaveFileContents{};
  for (pugi::xml_node child : doc.document_element().children()) {
    if (child.type() != pugi::node_element) continue;
    if (!ReadChild(child, out, why)) return false;
  }
  return true;
}

}  // namespace game
