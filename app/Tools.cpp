#include "app/Tools.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/LevelSets.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"

namespace app {

namespace {

const char* kToolHelp = R"(Usage: flume tool COMMAND [--level N] [--seed S]

Builds a course headless, as the level-editing commands do, and prints its segments.
  generate-track                        random middle segments (numberOfSegments of them)
  generate-track-predefined --level N   the middle segments of level N's track order
  generate-bonus-track-predefined --level N
                                        the middle segments of bonus layout N
)";

const char* OnOff(const engine::Ref<engine::GameObject>& part) {
  if (!part) return "-";
  return part->ActiveSelf() ? "on" : "off";
}

void PrintSegment(int number, const engine::GameObject& obj) {
  const engine::Vec3 p = obj.transform()->position();
  const auto* seg = obj.GetComponent<game::TrackSegment>();
  char line[256];
  std::snprintf(line, sizeof line,
                "%3d  %-28s (%8.2f, %8.2f, %8.2f)  checkpoint %-3s fuel %-3s coins %s", number,
                obj.name().c_str(), p.x, p.y, p.z, seg ? OnOff(seg->checkPointObject) : "-",
                seg ? OnOff(seg->FuelContainer) : "-", seg ? OnOff(seg->coinsContainer) : "-");
  std::cout << line << '\n';
}

bool ReadInt(const char* text, int& out) {
  const std::string s = text;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

int RunTool(int argc, char** argv) {
  if (argc < 1 || std::string(argv[0]) == "--help") {
    std::cout << kToolHelp;
    return argc < 1 ? 2 : 0;
  }
  const std::string command = argv[0];
  int level = 1;
  int seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    int* target = arg == "--level" ? &level : (arg == "--seed" ? &seed : nullptr);
    if (!target || i + 1 >= argc || !ReadInt(argv[i + 1], *target)) {
      std::cerr << "flume tool: bad option '" << arg << "'\n" << kToolHelp;
      return 2;
    }
    ++i;
  }
  engine::Engine& e = engine::Engine::Get();
  content::RegisterScenes(e);
  // The race scene provides the generator with its templates and orders; its
  // controller never runs, since no frame is stepped.
  e.LoadScene(game::kCareerRaceScene);
  auto* gen = e.FindObjectOfType<game::TrackGenerator>();
  if (!gen) {
    std::cerr << "flume tool: the race scene has no track generator\n";
    return 1;
  }
  engine::Random::InitState(static_cast<std::uint32_t>(seed));
  std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
  if (command == "generate-track") {
    gen->GenerateTrack();
  } else if (command == "generate-track-predefined") {
    gen->LevelPredefined = level - 1;
    gen->GenerateTrackPredefined();
    list = &gen->generatedTrackObjects;
  } else if (command == "generate-bonus-track-predefined") {
    gen->BonusLevelPredefined = level - 1;
    gen->GenerateBonusTrackPredefined();
    list = &gen->generatedbonusTrackObjects;
  } else {
    std::cerr << "flume tool: unknown command '" << command << "'\n" << kToolHelp;
    return 2;
  }
  int number = 0;
  if (list) {
    for (const auto& obj : *list)
      if (obj) PrintSegment(++number, *obj);
  } else {
    for (const auto& anchor : gen->trackContainers)
      for (engine::Transform* child : anchor->transform()->children())
        PrintSegment(++number, *child->gameObject());
  }
  std::cout << number << " segments\n";
  return number > 0 ? 0 : 1;
}

}  // namespace app
