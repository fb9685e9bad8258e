#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

// What the renderer did in its last frame (tests and the benchmark read it).
struct RenderStats {
  int drawCalls = 0;     // instanced scene draws (objects sharing a mesh go in one)
  int objectsDrawn = 0;  // opaque and transparent
  int transparentDrawn = 0;
  int particlesDrawn = 0;  // live particles of all systems, after culling those behind the camera
  int objectsCulled = 0;   // outside the camera's view
  int triangles = 0;
  int meshUploads = 0;  // since the renderer started
  int cachedMeshes = 0;
  int targetWidth = 0;  // offscreen picture
  int targetHeight = 0;
  int samples = 1;
  int qualityLevel = 0;
  bool hadCamera = false;
  bool coveredByUi = false;       // an opaque screen-sized panel hid the scene, so none was drawn
  bool straightToWindow = false;  // drawn into the window, with no offscreen picture or pass
};

// Draws the scene with OpenGL 3.3 core into an offscreen picture, then runs the
// full-screen pass (smoothing, rain drops, colour grading) into the window; a frame of
// the window's size with no pass to run is drawn into the window itself.
// Only the windowed game creates it, after the window made its GL context current;
// headless runs and tests without a window never do. Draws in OnRender; later
// passes (the UI) draw on top of the window's framebuffer with a higher priority.
class Renderer final : public System {
 public:
  Renderer();
  ~Renderer() override;
  // Late in the render phase, but before overlays such as the UI.
  int Priority() const override { return 1000; }
  void OnRender() override;
  void OnSceneUnloaded() override;

  const RenderStats& stats() const;
  // False when GL could not be set up (the reason was logged once).
  bool ready() const;
  // The 3D frame is skipped while the UI covers the whole window with an opaque panel;
  // a measurement of what the scene costs (the quality probe) asks for it anyway.
  void SetDrawWhenCovered(bool draw);
  // Draws this frame's objects marked `overUi` straight into the window.
  void DrawOverUi();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The pass after the UI: the scene objects that show in front of the screens.
class OverUiRenderer final : public System {
 public:
  int Priority() const override { return 3000; }
  void OnRender() override;
};

}  // namespace engine
