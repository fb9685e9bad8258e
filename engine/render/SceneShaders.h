#pragma once

#include <string>

namespace engine::shaders {

// GLSL 3.30 core sources. `detail` is the shading detail of the quality level:
// 0 lights per vertex, 1 per pixel, 2 adds sun highlights and glinting water.
std::string SceneVertex(int detail);
std::string SceneFragment(int detail);
// The sky gradient on a full-screen triangle at the far plane.
std::string SkyVertex();
std::string SkyFragment();
// The full-screen pass from the offscreen picture to the window: smoothing,
// rain drops on the lens, colour grading.
std::string ScreenVertex();
std::string ScreenFragment();

}  // namespace engine::shaders
