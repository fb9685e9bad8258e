// Bit-for-bit comparisons of Bullet values, for skipping work whose result would be the
// very same bits (-0 is not +0 here, and a NaN is itself).
#pragma once

#include <btBulletCollisionCommon.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::physics_detail {

inline bool Identical(btScalar a, btScalar b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The three lanes a vector's value is.
inline bool Identical(const btVector3& a, const btVector3& b) {
  const std::uint32_t differ =
      (std::bit_cast<std::uint32_t>(a.x()) ^ std::bit_cast<std::uint32_t>(b.x())) |
      (std::bit_cast<std::uint32_t>(a.y()) ^ std::bit_cast<std::uint32_t>(b.y())) |
      (std::bit_cast<std::uint32_t>(a.z()) ^ std::bit_cast<std::uint32_t>(b.z()));
  return differ == 0;
}

inline bool Identical(const btTransform& a, const btTransform& b) {
  return Identical(a.getOrigin(), b.getOrigin()) && Identical(a.getBasis()[0], b.getBasis()[0]) &&
         Identical(a.getBasis()[1], b.getBasis()[1]) && Identical(a.getBasis()[2], b.getBasis()[2]);
}

// Whole objects byte for byte, unused lanes too (where a difference there only costs the
// work that is then not skipped).
template <class T>
bool SameBytes(const T& a, const T& b) {
  static_assert(sizeof(T) % 8 == 0);
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < sizeof(T); i += 8) {
    std::uint64_t u, v;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    differ |= u ^ v;
  }
  return differ == 0;
}

}  // namespace engine::physics_detail
