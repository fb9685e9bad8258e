/*
 * Runs the design-time commands without a window. The music command writes a track to a WAV file
 * and needs no scene. The course commands load a race scene for its track generator, seed the
 * random generator, check the level, build the course and print one line per segment. Exit codes
 * are 0 for success, 2 for bad usage and 1 when the work itself fails.
 */
#include "app/Tools.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "content/audio/MusicTracks.h"
#include "engine/audio/AudioClip.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/LevelSets.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"

namespace app {

namespace {

const char* kToolHelp = R"(Usage: flume tool COMMAND [--level N] [--seed S]
       flume tool music menu|race FILE.wav

Builds a course headless, as the level-editing commands do, and prints its segments;
music writes one of the game's music tracks to a WAV file to listen to.
  generate-track                        random middle segments (numberOfSegments of them)
  generate-track-predefined --level N   the middle segments of level N's track order
  generate-bonus-track-predefined --level N
                                        the middle segments of bonus layout N
)";

// Tells a part the segment lacks ("-") from one that is there but switched off ("off").
const char* OnOff(const engine::Ref<engine::GameObject>& part) {
  if (!part) return "-";
  return part->ActiveSelf() ? "on" : "off";
}

// An object without a TrackSegment component is still listed, with "-" for all three parts.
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

// The whole text has to be a number: "12" passes, while "12x" stops before the end and an empty
// text fails to parse. `out` may already have been written when this returns false, as with "12x",
// so callers must check the result.
bool ReadInt(const char* text, int& out) {
  const std::string s = text;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// A --level beyond the orders is refused before anything is built (and before
// level - 1 is taken, which the smallest int would not survive).
bool LevelFits(const std::string& command, int level, const game::TrackGenerator& gen) {
  const bool bonus = command == "generate-bonus-track-predefined";
  // Commands that take no level pass here, and so do unknown ones, which RunTool turns down later.
  if (!bonus && command != "generate-track-predefined") return true;
  const std::size_t count =
      bonus ? gen.predefinedBonusTrackOrders.size() : gen.predefinedTrackOrders.size();
  // Testing level >= 1 first means only a positive number reaches the unsigned cast. With no
  // orders loaded the count is 0 and every level is refused.
  if (level >= 1 && static_cast<std::size_t>(level) <= count) return true;
  std::cerr << "flume tool: there is no " << (bonus ? "bonus layout " : "level ") << level
            << "; the track orders hold " << count << " (1 to " << count << ")\n";
  return false;
}

// 16-bit mono PCM in a RIFF WAVE file.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the value's bytes as they lie in memory, which gives RIFF's little-endian
  // fields on a little-endian machine. The samples below are written the same way.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make 36. With 1000 samples, `bytes` is 2000 and this field 2036.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second, bytes
  // per sample frame and bits per sample. These fields must agree, so stereo or another sample
  // width would change several of them together.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  // A stream keeps its failed state, so this one test also covers a file that could not be opened.
  return static_cast<bool>(out);
}

int WriteMusic(int argc, char** argv) {
  // argc counts the word "music" itself, then the track name and the file name.
  if (argc != 3) {
    std::cerr << "flume tool: music needs a track name and a file name\n" << kToolHelp;
    return 2;
  }
  const auto clip = content::MusicTracks::Make(argv[1]);
  if (!clip) {
    std::cerr << "flume tool: no music track '" << argv[1] << "' (menu or race)\n";
    return 2;
  }
  if (!WriteWav(argv[2], clip->samples(), clip->frequency())) {
    std::cerr << "flume tool: cannot write " << argv[2] << '\n';
    return 1;
  }
  std::cout << clip->length() << " s of " << argv[1] << " music written to " << argv[2] << '\n';
  return 0;
}

}  // namespace

int RunTool(int argc, char** argv) {
  // argc is tested first so that argv[0] is not read when there is no command. Both cases print
  // the help, but only an explicit --help counts as success.
  if (argc < 1 || std::string(argv[0]) == "--help") {
    std::cout << kToolHelp;
    return argc < 1 ? 2 : 0;
  }
  // Handled before the option loop because its arguments are positional and would be rejected
  // there.
  if (std::string(argv[0]) == "music") return WriteMusic(argc, argv);
  const std::string command = argv[0];
  int level = 1;
  int seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An unknown option leaves `target` null, so it ends in the same message as a missing or
    // malformed value.
    int* target = arg == "--level" ? &level : (arg == "--seed" ? &seed : nullptr);
    if (!target || i + 1 >= argc || !ReadInt(argv[i + 1], *target)) {
      std::cerr << "flume tool: bad option '" << arg << "'\n" << kToolHelp;
      return 2;
    }
    // Steps over the value just read; the loop's own increment then moves to the next option.
    ++i;
  }
  engine::Engine& e = engine::Engine::Get();
  content::RegisterScenes(e);
  // The race scene provides the generator with its templates and orders; its
  // controller never runs, since no frame is stepped. The bonus scene's has the bonus
  // course's middles too.
  const bool bonus = command == "generate-bonus-track-predefined";
  e.LoadScene(bonus ? game::kBonusRaceScene : game::kCareerRaceScene);
  auto* gen = e.FindObjectOfType<game::TrackGenerator>();
  if (!gen) {
    std::cerr << "flume tool: the race scene has no track generator\n";
    return 1;
  }
  // Seeded after the scene has loaded, so random draws made during loading cannot shift the
  // course. A negative seed wraps to a large unsigned one.
  engine::Random::InitState(static_cast<std::uint32_t>(seed));
  if (!LevelFits(command, level, *gen)) return 2;
  // Stays null for generate-track, whose segments are read from the track containers instead.
  std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
  if (command == "generate-track") {
    gen->GenerateTrack();
  } else if (command == "generate-track-predefined") {
    // The command line counts levels from 1 and the orders from 0, so --level 1 selects entry 0.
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
    // Empty references are skipped without using up a number.
    for (const auto& obj : *list)
      if (obj) PrintSegment(++number, *obj);
  } else {
    // The numbering runs on from one container to the next, so the last number is the total.
    for (const auto& anchor : gen->trackContainers)
      for (engine::Transform* child : anchor->transform()->children())
        PrintSegment(++number, *child->gameObject());
  }
  std::cout << number << " segments\n";
  if (number == 0) std::cerr << "flume tool: no course was built (see the lines above)\n";
  // A command that ran but built nothing counts as a failure, so scripts can detect it.
  return number > 0 ? 0 : 1;
}

}  // namespace app
