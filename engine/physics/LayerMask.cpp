/*
 * Translates between layer names, numbers and bit masks by searching or indexing one fixed table
 * of names.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
// The project's layer names; unnamed layers are "".
const std::array<const char*, LayerMask::kCount>& Names() {
  static const std::array<const char*, LayerMask::kCount> names = [] {
    std::array<const char*, LayerMask::kCount> n{};
    // The braces above leave null pointers, which must not be compared with or turned into a
    // std::string.
    n.fill("");
    n[LayerMask::Default] = "Default";
    n[LayerMask::TransparentFX] = "TransparentFX";
    n[LayerMask::IgnoreRaycast] = "Ignore Raycast";
    n[LayerMask::Water] = "Water";
    n[LayerMask::UI] = "UI";
    n[LayerMask::Motorcycle] = "Motorcycle";
    n[LayerMask::Ragdoll] = "Ragdoll";
    n[LayerMask::LevelTriggers] = "LevelTriggers";
    n[LayerMask::Stunts] = "Stunts";
    n[LayerMask::Slides] = "Slides";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Without this, an empty name would match the first unnamed slot, layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (name == Names()[static_cast<std::size_t>(i)]) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  // An unknown name gives -1, which Bit turns into 0; "Water" and "UI" give 16 | 32 = 48.
  for (const auto& n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

}  // namespace engine
