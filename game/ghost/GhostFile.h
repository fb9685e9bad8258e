#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/ghost/GhostRun.h"

namespace game {

// The ghost file: a small binary format, little-endian throughout.
//   header: "FRGH", version (u16), reserved (u16), payload length (u32), CRC-32 of the
//           payload (u32)
//   payload: the course (set, level, seed, track order), vehicle and rider, the seat,
//           the race time, completed, checkpoint times, then the samples: race time,
//           position (3 floats), rotation and each kept bone as a packed quaternion
//           (the three smallest parts in 10 bits each), flags.
// A career-30 run of about 45 s takes some 100 KB.
class GhostFile {
 public:
  static constexpr std::uint16_t kVersion = 1;

  static std::string Encode(const GhostRun& run);
  // False with the reason ("truncated", "version 7 (this game reads 1)", "checksum
  // mismatch", ...) when the bytes are no ghost this game reads.
  static bool Decode(std::string_view bytes, GhostRun& run, std::string& why);

  // <user folder>/ghosts/<set>-<level>.ghost
  static std::string PathFor(const std::string& set, int level);
  // Written atomically (temporary file, flush, rename), the folder made when missing.
  static bool Save(const std::string& path, const GhostRun& run);
  // Reads and decodes the file. A missing file is false with an empty reason.
  static bool Load(const std::string& path, GhostRun& run, std::string& why);

  // The checksum the header carries (CRC-32, as zip and PNG use it).
  static std::uint32_t Crc32(std::string_view bytes);
  // A unit quaternion in 32 bits and back (to within a quarter of a degree).
  static std::uint32_t PackRotation(const engine::Quat& q);
  static engine::Quat UnpackRotation(std::uint32_t packed);
};

}  // namespace game
