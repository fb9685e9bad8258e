/*
 * Checks the ghost file format from a whole run down to single bits. Sample runs are encoded and
 * decoded again, and packed rotations and the checksum are compared with slow, plain versions
 * written out here. Damaged input must be refused with an exact reason, and a long run must stay
 * within a size limit. The last test goes through the disk, where a missing file has to be told
 * apart from a broken one.
 */
#include "game/ghost/GhostFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GhostFile;
using game::GhostRun;

// Builds a run whose values differ from pose to pose and from bone to bone, so a decoder that
// mixes up fields or indices shows it. In-air is set on odd poses only, so the flags change along
// the run too.
GhostRun SampleRun(std::size_t poses) {
  GhostRun run;
  run.course = {"career", 3, "1,4,7,2", 123456789u};
  run.vehicle = 2;
  run.character = 1;
  run.seatPosition = {0.0f, 0.4f, -0.2f};
  run.seatRotation = engine::EulerDegrees(0.0f, 10.0f, 0.0f);
  run.raceTime = 41.07f;
  run.completed = true;
  run.checkpointTimes = {19.5f};
  for (std::size_t i = 0; i < poses; ++i) {
    game::GhostPose p;
    p.raceTime = static_cast<float>(i) / GhostRun::kSampleRate;
    p.position = {0.1f * static_cast<float>(i), 1.5f, 20.0f * static_cast<float>(i)};
    p.rotation = engine::EulerDegrees(5.0f * static_cast<float>(i), 30.0f, 0.0f);
    p.flags = static_cast<std::uint8_t>(game::kRiderShown | (i % 2 ? game::kCamInAir : 0));
    for (std::size_t b = 0; b < p.bones.size(); ++b)
      p.bones[b] = engine::EulerDegrees(static_cast<float>(b * 7), static_cast<float>(i), 3.0f);
    run.poses.push_back(p);
  }
  return run;
}

float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
  // A quaternion and its negative are the same rotation, hence the fabs. The min keeps rounding
  // from pushing the dot product above 1, where acos gives NaN. Two rotations 10 degrees apart
  // have a dot product of cos 5°, about 0.996, and doubling the acos gives 10 again.
  const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

TEST(GhostFile, ARunReadsBackAsItWasWritten) {
  const GhostRun run = SampleRun(5);
  GhostRun back;
  std::string why;
  ASSERT_TRUE(GhostFile::Decode(GhostFile::Encode(run), back, why)) << why;
  EXPECT_EQ(back.course, run.course);
  EXPECT_EQ(back.vehicle, 2);
  EXPECT_EQ(back.character, 1);
  EXPECT_FLOAT_EQ(back.raceTime, 41.07f);
  EXPECT_TRUE(back.completed);
  EXPECT_EQ(back.checkpointTimes, run.checkpointTimes);
  EXPECT_LT(AngleBetween(back.seatRotation, run.seatRotation), 0.25f);
  ASSERT_EQ(back.poses.size(), run.poses.size());
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    // Times, positions and flags must come back exactly. Only rotations are packed with loss, so
    // they are held to an angle instead.
    EXPECT_EQ(back.poses[i].raceTime, run.poses[i].raceTime);
    EXPECT_EQ(back.poses[i].position, run.poses[i].position);
    EXPECT_EQ(back.poses[i].flags, run.poses[i].flags);
    EXPECT_LT(AngleBetween(back.poses[i].rotation, run.poses[i].rotation), 0.25f);
    for (std::size_t b = 0; b < run.poses[i].bones.size(); ++b)
      EXPECT_LT(AngleBetween(back.poses[i].bones[b], run.poses[i].bones[b]), 0.25f);
  }
}

TEST(GhostFile, RotationsPackToWithinAQuarterOfADegree) {
  // A fixed seed gives the same 2000 rotations on each run, so a failure can be repeated.
  engine::Random::InitState(7);
  for (int i = 0; i < 2000; ++i) {
    const engine::Quat q = glm::normalize(
        engine::Quat(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                     engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)));
    EXPECT_LT(AngleBetween(GhostFile::UnpackRotation(GhostFile::PackRotation(q)), q), 0.25f);
  }
  EXPECT_LT(
      AngleBetween(GhostFile::UnpackRotation(GhostFile::PackRotation(engine::Quat(0, 0, 0, 0))),
                   engine::Quat(1, 0, 0, 0)),
      0.25f)
      << "a broken rotation reads as none";
}

// The packed rotation as the format defines it, part by part.
engine::Quat UnpackByFormula(std::uint32_t packed) {
  // 1/√2, the most that any part of a unit quaternion other than its largest can reach. The 10-bit
  // values 0 to 1023 spread over -0.7071 to 0.7071: 0 gives -0.7071, 1023 gives 0.7071, and 512
  // gives about 0.0007, as there is no exact zero.
  constexpr float kRange = 0.70710678f;
  const int largest = static_cast<int>(packed >> 30);
  float parts[4] = {0, 0, 0, 0};
  float sum = 0.0f;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    // The top two bits name the part that was left out. The other three follow in index order at
    // shifts 20, 10 and 0, so the shift moves on only for a part that is read.
    if (i == largest) continue;
    const float bits = static_cast<float>((packed >> shift) & 1023u);
    parts[i] = bits / 1023.0f * 2.0f * kRange - kRange;
    sum += parts[i] * parts[i];
    shift -= 10;
  }
  // The missing part follows from the unit length. Three stored parts at their extremes sum to
  // 1.5, which would put -0.5 under the root, so it is held at zero.
  parts[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  // The parts are kept as x, y, z, w, while the constructor takes w first.
  return glm::normalize(engine::Quat(parts[3], parts[0], parts[1], parts[2]));
}

TEST(GhostFile, UnpackedRotationsAreTheFormulasToTheBit) {
  // Every value of every part, with each part the largest, and the others varied.
  for (std::uint32_t largest = 0; largest < 4; ++largest)
    for (std::uint32_t v = 0; v < 1024; ++v)
      for (std::uint32_t other : {0u, 1u, 511u, 512u, 1023u, v ^ 0x2A5u}) {
        // The first part counts up while the third counts down, so both pass through all 1024
        // values. With v at 0 and `other` at 0 or 1023, all three are at their extremes and the
        // clamp under the root is reached.
        const std::uint32_t packed = largest << 30 | v << 20 | other << 10 | (1023u - v);
        const engine::Quat a = GhostFile::UnpackRotation(packed);
        const engine::Quat b = UnpackByFormula(packed);
        // memcmp also tells 0 from -0, which == would not. Reordering the arithmetic in
        // UnpackByFormula can change the last bit and break this.
        ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << std::hex << packed;
      }
}

TEST(GhostFile, TheChecksumIsTheByteByByteCrc32) {
  const auto bytewise = [](std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
      // Without the cast a char of 0x80 or more could be negative, and its sign bits would spoil
      // the upper 24 bits of the checksum.
      crc ^= static_cast<std::uint8_t>(ch);
      for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  EXPECT_EQ(GhostFile::Crc32("123456789"), 0xCBF43926u);  // CRC-32's published check value
  // Every length's tail (none to three bytes past a four-byte step), all byte values.
  std::string bytes;
  // 151 is odd, so any 256 consecutive steps give each byte value once. Lengths then run from 0 to
  // 16 one by one and on in steps of 37, which leaves each remainder by four in turn.
  for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<char>((i * 151 + 7) & 0xFF));
  for (std::size_t n = 0; n <= bytes.size(); n += (n < 16 ? 1 : 37))
    EXPECT_EQ(GhostFile::Crc32(std::string_view(bytes).substr(0, n)), bytewise(bytes.substr(0, n)))
        << n;
}

TEST(GhostFile, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = GhostFile::Encode(SampleRun(4));
  std::string otherVersion = good;
  // Byte 4 holds the version, and the 7 put there must turn up in the message.
  otherVersion[4] = 7;
  std::string badChecksum = good;
  badChecksum[good.size() - 3] ^= 0x40;
  std::string longer = good + "x";
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Reasons are compared word for word, so rewording a message in Decode means changing it here.
  // The cut payload must read as truncated and not as a bad checksum, so its length has to be
  // judged first.
  const Case cases[] = {
      {"empty", "", "not a ghost file"},
      {"garbage", "this is not a ghost at all, just text", "not a ghost file"},
      {"header cut short", good.substr(0, 10), "truncated"},
      {"payload cut short", good.substr(0, good.size() - 20), "truncated"},
      {"another version", otherVersion, "version 7 (this game reads 1)"},
      {"a flipped bit", badChecksum, "checksum mismatch"},
      {"bytes after the end", longer, "longer than its header says"},
  };
  for (const Case& c : cases) {
    GhostRun run;
    std::string why;
    EXPECT_FALSE(GhostFile::Decode(c.bytes, run, why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

TEST(GhostFile, ACareerRunOfAMinuteAndAHalfStaysUnder200KB) {
  // Level 30 takes the autopilot about 45 s; a slower player's best is still well inside.
  const std::size_t ninetySeconds = static_cast<std::size_t>(90 * GhostRun::kSampleRate);
  // The limit is 204,800 bytes. A higher sample rate or a larger pose both eat into it.
  EXPECT_LT(GhostFile::Encode(SampleRun(ninetySeconds)).size(), 200u * 1024u);
}

class GhostFileOnDisk : public testsupport::EngineTest {};

TEST_F(GhostFileOnDisk, SavedIntoTheUserFolderAndLoadedBack) {
  const std::string path = GhostFile::PathFor("career", 3);
  EXPECT_EQ(path, UserFile("ghosts/career-3.ghost"));
  GhostRun run;
  std::string why;
  EXPECT_FALSE(GhostFile::Load(path, run, why));
  // Load returns false both for no file and for a bad one. The empty reason is what tells a caller
  // that there was simply no ghost.
  EXPECT_TRUE(why.empty()) << "a missing ghost is no fault";
  ASSERT_TRUE(GhostFile::Save(path, SampleRun(3)));
  ASSERT_TRUE(GhostFile::Load(path, run, why)) << why;
  EXPECT_EQ(run.poses.size(), 3u);
  // Written atomically: nothing but the ghost is left in its folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(UserFile("ghosts"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
