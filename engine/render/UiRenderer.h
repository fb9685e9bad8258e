#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// What the UI pass did in its last frame (tests and the benchmark read it).
struct UiRenderStats {
  int items = 0;      // graphics in the draw list
  int drawCalls = 0;  // one per run of items sharing a texture and clip
  int triangles = 0;
  int textUploads = 0;     // text blocks rasterised since the pass started
  int textureUploads = 0;  // sprite and raw-image pictures uploaded since the pass started
  int cachedTexts = 0;
  bool fontReady = false;
};

// Draws the screens (CollectUiDrawList) on top of the 3D frame, back to front: flat and
// textured images, horizontal, vertical and radial fills, raw images, text through
// SDL_ttf with the DejaVu font (best fit, alignment, wrapping), clipped to scroll views.
// Colours arrive with button tints and canvas-group alpha applied. Created by the
// windowed game after the window, like the Renderer.
class UiRenderer final : public System {
 public:
  UiRenderer();
  ~UiRenderer() override;
  // After the scene renderer (1000): the UI is an overlay.
  int Priority() const override { return 2000; }
  void OnRender() override;

  const UiRenderStats& stats() const;
  // False when GL could not be set up (the reason was logged once).
  bool ready() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The last item of a draw list that hides everything drawn before it, the 3D frame
// included (an opaque plain panel over the whole screen), or -1 when there is none.
int CoveringUiItem(const std::vector<UiDrawItem>& items, int width, int height);

}  // namespace engine
