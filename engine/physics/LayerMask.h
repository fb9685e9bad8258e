#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// The 32 physics layers: numbers, names and bit masks. Layer 8 is the player's
// vehicle ("Motorcycle"), 9 the rider's ragdoll; the explosion hazard treats both as heavy.
struct LayerMask {
  static constexpr int kCount = 32;
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Motorcycle = 8;
  static constexpr int Ragdoll = 9;
  static constexpr int LevelTriggers = 10;
  static constexpr int Stunts = 11;
  // Slide chutes: the ground ray sees them, the vehicle's hull passes through.
  static constexpr int Slides = 12;

  int value = 0;

  // -1 for a name no layer has.
  static int NameToLayer(const std::string& name);
  // "" for an unnamed layer or a number out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  static constexpr int Bit(int layer) {
    return layer >= 0 && layer < kCount ? static_cast<int>(1u << layer) : 0;
  }
};

}  // namespace engine
