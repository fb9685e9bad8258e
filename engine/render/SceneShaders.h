#pragma once

#include <string>

namespace engine::shaders {

// GLSL 3.30 core sources, one program per variant: the software renderer runs both
// sides of a branch, so features that are off must not be in the program at all.
// `detail` is the shading detail of the quality level: 0 lights per vertex, 1 per
// pixel, 2 adds sun highlights and glinting water. `water` adds the scrolling ripples.
std::string SceneVertex(int detail);
std::string SceneFragment(int detail, bool water);
// The sky gradient on a full-screen triangle at the far plane.
std::string SkyVertex();
std::string SkyFragment();
// The full-screen pass from the offscreen picture to the window: smoothing,
// rain drops on the lens, colour grading.
std::string ScreenVertex();
std::string ScreenFragment(bool smoothing, bool grading, bool rain);

}  // namespace engine::shaders
