/*
 * Turns a recorded run into a self-checking block of bytes and back, and keeps such blocks on
 * disk. Encode builds the payload first, because the header in front of it carries the payload's
 * length and checksum. Decode checks the magic, version, length and checksum before ReadPayload
 * parses a single field, and ReadPayload must take the fields in exactly the order Encode wrote
 * them. Rotations go through PackRotation and UnpackRotation and lose a little precision, while
 * plain floats keep their bits. A failed Decode or Load leaves the caller's run as it was.
 */
#include "game/ghost/GhostFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/geometric.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace game {

namespace {

constexpr char kMagic[4] = {'F', 'R', 'G', 'H'};
// 4 bytes of magic, 2 of version, 2 reserved, 4 of length and 4 of checksum. Decode cuts the
// payload off at this offset, so a field added to the header in Encode has to change it.
constexpr std::size_t kHeaderSize = 16;
// Nothing a race records comes near these; a file claiming more is damaged.
constexpr std::uint32_t kMaxPoses = 30u * 60u * 30u;  // half an hour
// Applied on writing, in bytes; it also keeps a text's length within its 16-bit prefix.
constexpr std::size_t kMaxText = 4096;
// Encode drops checkpoints past this and ReadPayload refuses a file that claims more; the count
// has to fit its single byte.
constexpr std::size_t kMaxCheckpoints = 64;

// Appends values to the payload, little-endian.
class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Low byte first: 0x1234 goes out as 0x34, 0x12. U32 sends its low half first in the same way,
  // so the file does not depend on the machine's own byte order.
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void F32(float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    U32(v);
  }
  // The prefix and the bytes are cut by the same limit, so a shortened text still reads back in
  // step with the fields after it.
  void Text(const std::string& s) {
    U16(static_cast<std::uint16_t>(std::min(s.size(), kMaxText)));
    out_.append(s, 0, std::min(s.size(), kMaxText));
  }
  void Vec(const engine::Vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads values back; any read past the end marks the reader failed.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == in_.size(); }
  // Past the end this gives 0 and clears ok_, which nothing sets again. ReadPayload can therefore
  // read a whole row of fields and test ok() once after them.
  std::uint8_t U8() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint16_t U16() {
    // Read in a statement of its own: the operands of | have no fixed order, so two reads in one
    // expression could swap the bytes. U32 does the same with its halves.
    const std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    return lo | (static_cast<std::uint32_t>(U16()) << 16);
  }
  float F32() {
    const std::uint32_t v = U32();
    float f = 0.0f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
  std::string Text() {
    const std::size_t n = U16();
    // Compared with what is left instead of adding n to at_; at_ never passes the end, so the
    // subtraction cannot wrap.
    if (!ok_ || n > in_.size() - at_) {
      ok_ = false;
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  engine::Vec3 Vec() {
    const float x = F32(), y = F32();
    return {x, y, F32()};
  }
  std::size_t left() const { return in_.size() - at_; }
  // The next `n` bytes, known to be there (left() >= n), and the reader past them.
  const unsigned char* Take(std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(in_.data() + at_);
    at_ += n;
    return p;
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Race time, position, body rotation, 4 bytes for each kept bone, flags: 10 bones would make 61
// bytes. WritePose and ReadPose must both match this sum, since ReadPayload checks the sample
// block's length against it.
constexpr std::size_t kPoseBytes = 4 + 12 + 4 + 4 * kGhostBones.size() + 1;

void WritePose(Writer& w, const GhostPose& p) {
  w.F32(p.raceTime);
  w.Vec(p.position);
  w.U32(GhostFile::PackRotation(p.rotation));
  for (const engine::Quat& b : p.bones) w.U32(GhostFile::PackRotation(b));
  w.U8(p.flags);
}

// Little-endian values of a block whose length was checked before.
std::uint32_t LoadU32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

float LoadF32(const unsigned char* at) {
  const std::uint32_t v = LoadU32(at);
  float f = 0.0f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// One sample, kPoseBytes of it, from a block the payload's length check vouched for.
GhostPose ReadPose(const unsigned char* at) {
  GhostPose p;
  p.raceTime = LoadF32(at);
  p.position = {LoadF32(at + 4), LoadF32(at + 8), LoadF32(at + 12)};
  p.rotation = GhostFile::UnpackRotation(LoadU32(at + 16));
  // Skips the 4 + 12 + 4 bytes read above, to the first bone.
  at += 20;
  for (engine::Quat& b : p.bones) {
    b = GhostFile::UnpackRotation(LoadU32(at));
    at += 4;
  }
  p.flags = *at;
  return p;
}

bool Finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The payload after the header; false with the reason when it does not hold together.
bool ReadPayload(Reader& r, GhostRun& run, std::string& why) {
  run.course.set = r.Text();
  run.course.level = r.U16();
  run.course.seed = r.U32();
  run.course.order = r.Text();
  run.vehicle = r.U8();
  run.character = r.U8();
  run.seatPosition = r.Vec();
  run.seatRotation = GhostFile::UnpackRotation(r.U32());
  run.raceTime = r.F32();
  run.completed = r.U8() != 0;
  const std::size_t checkpoints = r.U8();
  if (checkpoints > kMaxCheckpoints) {
    why = "too many checkpoints (" + std::to_string(checkpoints) + ")";
    return false;
  }
  run.checkpointTimes.clear();
  for (std::size_t i = 0; i < checkpoints; ++i) run.checkpointTimes.push_back(r.F32());
  const std::uint32_t poses = r.U32();
  // The samples must fill the rest of the payload exactly. Testing the cap first keeps the product
  // and the reserve below small, and the exact length is what lets Take and ReadPose go without
  // checks of their own.
  if (!r.ok() || poses > kMaxPoses || r.left() != poses * kPoseBytes) {
    why = r.ok() && poses <= kMaxPoses ? "sample count does not match its length" : "truncated";
    return false;
  }
  run.poses.clear();
  run.poses.reserve(poses);
  for (std::uint32_t i = 0; i < poses; ++i) {
    run.poses.push_back(ReadPose(r.Take(kPoseBytes)));
    // The checksum only shows that the bytes are the ones written; a NaN or an infinity that was
    // recorded would pass it, so the values are tested too.
    if (!Finite(run.poses.back().position) || !std::isfinite(run.poses.back().raceTime)) {
      why = "sample " + std::to_string(i) + " is not a number";
      return false;
    }
  }
  if (!std::isfinite(run.raceTime) || !Finite(run.seatPosition)) {
    why = "its race time or seat is not a number";
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t GhostFile::Crc32(std::string_view bytes) {
  // t[0] is the byte table; t[k] advances a byte's remainder over k more zero bytes, so
  // four bytes go in a step (the same value as byte by byte).
  static const std::array<std::array<std::uint32_t, 256>, 4> t = [] {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // One bit of the CRC division per turn, lowest bit first, which is why the polynomial stands
      // in its reflected form.
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // Each entry takes the previous table's remainder through one more zero byte: its low byte
    // looks up t[0], the rest moves down by eight bits.
    for (std::size_t k = 1; k < 4; ++k)
      for (std::uint32_t i = 0; i < 256; ++i)
        t[k][i] = t[0][t[k - 1][i] & 0xFFu] ^ (t[k - 1][i] >> 8);
    return t;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (; n >= 4; n -= 4, p += 4) {
    // LoadU32 puts the first byte lowest on any machine. That byte has three more behind it in
    // this step and so uses t[3], while the last one uses t[0].
    crc ^= LoadU32(p);
    crc =
        t[3][crc & 0xFFu] ^ t[2][(crc >> 8) & 0xFFu] ^ t[1][(crc >> 16) & 0xFFu] ^ t[0][crc >> 24];
  }
  // The zero to three bytes left over go singly. Empty input skips both loops and gives 0.
  for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t GhostFile::PackRotation(const engine::Quat& q) {
  // Smallest three: drop the largest part (its sign made positive), keep the others
  // in [-1/sqrt2, 1/sqrt2] at 10 bits each.
  float parts[4] = {q.x, q.y, q.z, q.w};
  const float length = std::sqrt(parts[0] * parts[0] + parts[1] * parts[1] + parts[2] * parts[2] +
                                 parts[3] * parts[3]);
  // A zero, infinite or NaN quaternion is stored as no rotation; the comparison is negated so that
  // NaN fails it as well. The identity has length 1, so the call goes only one level deep.
  if (!(length > 1e-6f) || !std::isfinite(length)) return PackRotation(engine::Quat(1, 0, 0, 0));
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
  // q and -q are the same rotation, so flipping all signs costs nothing and lets UnpackRotation
  // take the positive root for the dropped part.
  const float sign = parts[largest] < 0.0f ? -1.0f : 1.0f;
  constexpr float kRange = 0.70710678f;
  // Bits 30 and 31 name the dropped part; the others follow at bits 20, 10 and 0 in x, y, z, w
  // order. The identity drops w (3) and packs to 0xE0080200.
  std::uint32_t packed = static_cast<std::uint32_t>(largest) << 30;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const float v = std::clamp(parts[i] * sign / length, -kRange, kRange);
    // -kRange maps to 0 and +kRange to 1023. Zero falls on 511.5 and rounds to 512, which reads
    // back as about 0.0007, not exactly 0.
    const auto bits =
        static_cast<std::uint32_t>(std::lround((v + kRange) / (2.0f * kRange) * 1023.0f));
    packed |= bits << shift;
    shift -= 10;
  }
  return packed;
}

engine::Quat GhostFile::UnpackRotation(std::uint32_t packed) {
  // Each 10-bit part's value, worked out once (a ghost file holds some 16,000 rotations).
  static const std::array<float, 1024> value = [] {
    constexpr float kRange = 0.70710678f;
    std::array<float, 1024> v{};
    for (std::uint32_t b = 0; b < 1024; ++b) {
      const float bits = static_cast<float>(b);
      v[b] = bits / 1023.0f * 2.0f * kRange - kRange;
    }
    return v;
  }();
  const int largest = static_cast<int>(packed >> 30);
  float parts[4] = {0, 0, 0, 0};
  float sum = 0.0f;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    parts[i] = value[(packed >> shift) & 1023u];
    sum += parts[i] * parts[i];
    shift -= 10;
  }
  // The dropped part follows from unit length. Arbitrary bits can make the sum exceed 1 (three
  // parts at 1023 give 1.5), so the root's argument is held at 0 and the result normalized.
  parts[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  // The constructor takes w first, while parts holds it last.
  return glm::normalize(engine::Quat(parts[3], parts[0], parts[1], parts[2]));
}

std::string GhostFile::Encode(const GhostRun& run) {
  Writer p;
  p.Text(run.course.set);
  // Clamped, not wrapped, into the field's 16 bits: -1 is stored as 0 and 70000 as 65535.
  p.U16(static_cast<std::uint16_t>(std::clamp(run.course.level, 0, 65535)));
  p.U32(run.course.seed);
  p.Text(run.course.order);
  p.U8(static_cast<std::uint8_t>(std::clamp(run.vehicle, 0, 255)));
  p.U8(static_cast<std::uint8_t>(std::clamp(run.character, 0, 255)));
  p.Vec(run.seatPosition);
  p.U32(PackRotation(run.seatRotation));
  p.F32(run.raceTime);
  p.U8(run.completed ? 1 : 0);
  // The count and the loop share this limit, as they do for the samples below, so what is written
  // agrees with its own count and stays within what ReadPayload accepts. Entries past the limit
  // are lost from the end.
  const std::size_t checkpoints = std::min(run.checkpointTimes.size(), kMaxCheckpoints);
  p.U8(static_cast<std::uint8_t>(checkpoints));
  for (std::size_t i = 0; i < checkpoints; ++i) p.F32(run.checkpointTimes[i]);
  const std::size_t poses = std::min<std::size_t>(run.poses.size(), kMaxPoses);
  p.U32(static_cast<std::uint32_t>(poses));
  for (std::size_t i = 0; i < poses; ++i) WritePose(p, run.poses[i]);

  Writer h;
  h.bytes().append(kMagic, sizeof kMagic);
  h.U16(kVersion);
  // The reserved field; Decode reads it only to step over it.
  h.U16(0);
  h.U32(static_cast<std::uint32_t>(p.bytes().size()));
  h.U32(Crc32(p.bytes()));
  return h.bytes() + p.bytes();
}

bool GhostFile::Decode(std::string_view bytes, GhostRun& run, std::string& why) {
  // A short file that still begins with the magic counts as a ghost cut off, say 10 bytes starting
  // with FRGH; 3 bytes are no ghost file at all.
  if (bytes.size() < kHeaderSize) {
    why = bytes.size() >= sizeof kMagic && bytes.substr(0, 4) == std::string_view(kMagic, 4)
              ? "truncated"
              : "not a ghost file";
    return false;
  }
  if (bytes.substr(0, 4) != std::string_view(kMagic, 4)) {
    why = "not a ghost file";
    return false;
  }
  // Always the 12 header bytes after the magic, given the size check above, so ok() needs no test
  // here.
  Reader h(bytes.substr(4, kHeaderSize - 4));
  const std::uint16_t version = h.U16();
  h.U16();
  const std::uint32_t length = h.U32();
  const std::uint32_t crc = h.U32();
  // Tested before length and checksum, so a file of another version is reported as that and not as
  // damaged.
  if (version != kVersion) {
    why = "version " + std::to_string(version) + " (this game reads " + std::to_string(kVersion) +
          ")";
    return false;
  }
  const std::string_view payload = bytes.substr(kHeaderSize);
  if (payload.size() != length) {
    why = payload.size() < length ? "truncated" : "longer than its header says";
    return false;
  }
  if (Crc32(payload) != crc) {
    why = "checksum mismatch";
    return false;
  }
  Reader r(payload);
  // Parsed into a local run and moved out only on success, so a payload that fails halfway never
  // reaches the caller.
  GhostRun read;
  if (!ReadPayload(r, read, why)) return false;
  run = std::move(read);
  return true;
}

// Set "career" and level 12 give career-12.ghost in the ghosts folder.
std::string GhostFile::PathFor(const std::string& set, int level) {
  return (std::filesystem::path(engine::Paths::UserFolder()) / "ghosts" /
          (set + "-" + std::to_string(level) + ".ghost"))
      .string();
}

bool GhostFile::Save(const std::string& path, const GhostRun& run) {
  std::error_code ec;
  // An existing folder is no error here, and the error code keeps a failure from throwing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) {
    engine::LogError("Ghost: cannot make the folder for " + path + " (" + ec.message() + ")");
    return false;
  }
  return engine::WriteFileAtomic(path, Encode(run));
}

bool GhostFile::Load(const std::string& path, GhostRun& run, std::string& why) {
  // Cleared first, so that false with an empty reason can only mean that no file is there;
  // GhostKeeper::PrepareCourse stays silent on that.
  why.clear();
  if (!engine::FileExists(path)) return false;
  const std::optional<std::string> bytes = engine::ReadFile(path);
  if (!bytes) {
    why = "unreadable";
    return false;
  }
  return Decode(*bytes, run, why);
}

}  // namespace game
