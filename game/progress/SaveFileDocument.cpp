#include "game/progress/SaveFileDocument.h"

#include <pugixml.hpp>

#include "game/progress/SaveFileNames.h"
#include "game/progress/SaveValueText.h"

namespace game {

namespace {

using N = SaveFileNames;

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

std::string DocumentText(const pugi::xml_document& doc, std::size_t sizeHint) {
  StringWriter writer;
  writer.out.reserve(sizeHint);
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(writer.out);
}

void SetAttribute(pugi::xml_node node, const std::string& name, const std::string& text) {
  node.append_attribute(name.c_str()).set_value(text.c_str());
}

void AddStat(pugi::xml_node stats, const std::string& name, int value) {
  SetAttribute(stats.append_child(name.c_str()), N::value, IntText(value));
}

template <class Record>
void AddOwned(pugi::xml_node root, const std::string& section, const std::string& element,
              const std::vector<Record>& records) {
  pugi::xml_node list = root.append_child(section.c_str());
  for (std::size_t i = 0; i < records.size(); ++i) {
    pugi::xml_node node = list.append_child(element.c_str());
    SetAttribute(node, N::id, IntText(static_cast<int>(i) + 1));
    SetAttribute(node, N::unlocked, BoolText(records[i].unlocked));
    SetAttribute(node, N::equipped, BoolText(records[i].equipped));
  }
}

template <class Record>
void AddLevels(pugi::xml_node root, const std::string& section, const std::vector<Record>& levels) {
  pugi::xml_node list = root.append_child(section.c_str());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const GameEconomy::LevelDetails& level = levels[i];
    pugi::xml_node node = list.append_child(N::Level.c_str());
    SetAttribute(node, N::id, IntText(static_cast<int>(i) + 1));
    SetAttribute(node, N::completed, BoolText(level.completed));
    SetAttribute(node, N::highScore, IntText(level.highscore));
    SetAttribute(node, N::mostStars, IntText(level.most_Stars));
    SetAttribute(node, N::bestTime, FloatText(level.best_time));
    SetAttribute(node, N::bailOutDistance, FloatText(level.bailoutDistance));
  }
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
  SectionReader(pugi::xml_node section, std::string& why) : section_(section), why_(why) {}

  bool ReadOwned(const std::string& element, std::size_t listSize,
                 std::vector<SaveFileContents::Owned>& out) {
    for (pugi::xml_node node : section_.children(element.c_str())) {
      SaveFileContents::Owned entry;
      if (!Id(node, listSize, entry.id) || !Bool(node, N::unlocked, entry.unlocked) ||
          !Bool(node, N::equipped, entry.equipped))
        return false;
      out.push_back(entry);
    }
    return true;
  }

  bool ReadLevels(std::size_t listSize, std::vector<SaveFileContents::Level>& out) {
    for (pugi::xml_node node : section_.children(N::Level.c_str())) {
      SaveFileContents::Level entry;
      if (!Id(node, listSize, entry.id) || !Bool(node, N::completed, entry.completed) ||
          !Int(node, N::highScore, entry.highScore) || !Int(node, N::mostStars, entry.mostStars) ||
          !Float(node, N::bestTime, entry.bestTime) ||
          !Float(node, N::bailOutDistance, entry.bailOutDistance))
        return false;
      out.push_back(entry);
    }
    return true;
  }

  bool ReadStats(std::vector<SaveFileContents::Stat>& out) {
    static const std::string* const known[] = {&N::Exp,           &N::Level, &N::SoftCurrency,
                                               &N::HardCurrency,  &N::Stars, &N::CurrentCharacter,
                                               &N::CurrentVehicle};
    for (pugi::xml_node node : section_.children()) {
      if (node.type() != pugi::node_element) continue;
      for (const std::string* name : known) {
        if (*name != node.name()) continue;
        SaveFileContents::Stat stat{*name, 0};
        if (!Int(node, N::value, stat.value)) return false;
        out.push_back(stat);
      }
    }
    return true;
  }

  bool Int(pugi::xml_node node, const std::string& name, int& out) {
    const pugi::xml_attribute a = node.attribute(name.c_str());
    if (a && ParseIntText(a.value(), out)) return true;
    return Fault(node, name, a, "a whole number");
  }

 private:
  bool Id(pugi::xml_node node, std::size_t listSize, int& out) {
    if (!Int(node, N::id, out)) return false;
    if (out >= 1 && static_cast<std::size_t>(out) <= listSize) return true;
    why_ = Quoted(node.name()) + " id " + IntText(out) + " in " + Quoted(section_.name()) +
           " is outside its list of " + std::to_string(listSize);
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

bool ParseDocument(pugi::xml_document& doc, const std::string& text, std::string& why) {
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (result) return true;
  why = std::string("not well-formed XML (") + result.description() + " at byte " +
        std::to_string(result.offset) + ")";
  return false;
}

bool ReadChild(pugi::xml_node child, const GameEconomy& catalogue, SaveFileContents& out,
               std::string& why) {
  const std::string name = child.name();
  SectionReader reader(child, why);
  if (name == N::xmlConfigVersion) {
    int version = 0;
    if (!reader.Int(child, N::value, version)) return false;
    out.version = version;
    return true;
  }
  if (name == N::UserStatsRoot) return reader.ReadStats(out.userStats);
  if (name == N::CharactersRoot)
    return reader.ReadOwned(N::Character, catalogue.characters.size(), out.characters);
  if (name == N::VehiclesRoot)
    return reader.ReadOwned(N::Vehicle, catalogue.vehicles.size(), out.vehicles);
  if (name == N::LevelsRoot) return reader.ReadLevels(catalogue.level_details.size(), out.levels);
  if (name == N::LevelsRootChallange)
    return reader.ReadLevels(catalogue.level_detailsChallange.size(), out.levelsChallange);
  if (name == N::LevelsRootMultiplayer)
    return reader.ReadLevels(catalogue.level_detailsMultiplayer.size(), out.levelsMultiplayer);
  return true;  // other sections belong to nobody and are skipped
}

}  // namespace

std::string BuildSaveFileText(const GameEconomy& economy, int version) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("root");
  SetAttribute(root.append_child(N::xmlConfigVersion.c_str()), N::value, IntText(version));
  const GameEconomy::UserStats& u = economy.userstats;
  pugi::xml_node stats = root.append_child(N::UserStatsRoot.c_str());
  AddStat(stats, N::Exp, u.User_Expericence());
  AddStat(stats, N::Level, u.User_Level());
  AddStat(stats, N::SoftCurrency, u.User_Coins());
  AddStat(stats, N::HardCurrency, u.User_Gems());
  AddStat(stats, N::Stars, u.User_Stars());
  AddStat(stats, N::CurrentCharacter, u.User_Current_Character());
  AddStat(stats, N::CurrentVehicle, u.User_Current_Vehicle());
  AddOwned(root, N::CharactersRoot, N::Character, economy.characters);
  AddOwned(root, N::VehiclesRoot, N::Vehicle, economy.vehicles);
  AddLevels(root, N::LevelsRoot, economy.level_details);
  AddLevels(root, N::LevelsRootChallange, economy.level_detailsChallange);
  AddLevels(root, N::LevelsRootMultiplayer, economy.level_detailsMultiplayer);
  return DocumentText(doc, 4096);
}

bool ReadSaveFileText(const std::string& text, const GameEconomy& catalogue, SaveFileContents& out,
                      std::string& why) {
  pugi::xml_document doc;
  if (!ParseDocument(doc, text, why)) return false;
  out = SaveFileContents{};
  for (pugi::xml_node child : doc.document_element().children()) {
    if (child.type() != pugi::node_element) continue;
    if (!ReadChild(child, catalogue, out, why)) return false;
  }
  return true;
}

SaveFileUpdate UpdateSaveFileText(std::string& text, const std::string& parentNodeTag,
                                  const std::string& nodeTag, const int* id,
                                  const std::string& attributeName,
                                  const std::string& attributeValue, std::string& why) {
  pugi::xml_document doc;
  if (!ParseDocument(doc, text, why)) return SaveFileUpdate::NotWellFormed;
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node section = root.find_node([&](pugi::xml_node n) {
    return n.type() == pugi::node_element && parentNodeTag == n.name();
  });
  pugi::xml_node target;
  for (pugi::xml_node node : section.children(nodeTag.c_str())) {
    int nodeId = 0;
    if (!id || (ParseIntText(node.attribute(N::id.c_str()).value(), nodeId) && nodeId == *id)) {
      target = node;
      break;
    }
  }
  if (target) {
    pugi::xml_attribute a = target.attribute(attributeName.c_str());
    if (!a) a = target.append_attribute(attributeName.c_str());
    a.set_value(attributeValue.c_str());
  }
  if (!root.first_child()) return SaveFileUpdate::Empty;
  text = DocumentText(doc, text.size() + 64);
  return SaveFileUpdate::Rewritten;
}

}  // namespace game
