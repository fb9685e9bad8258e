#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A panel's open/close animation: each Toggle() runs it from where it stands to the
// other state over `duration`. The open and closed poses are designer values, so a
// popup (open: alpha 1, scale 1) and a fade cover that uncovers the screen when
// open (open alpha 0, closed alpha 1, starting closed) are the same component.
// Fading drives a CanvasGroup on the object (added when missing); while fully
// transparent the object lets pointers through. Runs in real time by default, so
// covers and popups work while the game is paused.
class OpenCloseAnimation final : public Behaviour {
  FLUME_COMPONENT(OpenCloseAnimation)
 public:
  enum class Mode { Fade, Scale, FadeAndScale };

  Mode mode = Mode::Fade;
  float duration = 0.5f;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = true;
  float openAlpha = 1.0f;
  float closedAlpha = 0.0f;
  Vec3 openScale{1.0f};
  Vec3 closedScale{0.0f};
  bool startOpen = false;
  // Called with the new state when an animation has finished.
  UiEvent<bool> onFinished;

  void Toggle();
  void Open() { Run(true); }
  void Close() { Run(false); }
  // Jumps to a state at once (no animation).
  void SetOpenImmediate(bool open);
  bool isOpen() const { return open_; }
  bool IsAnimating() const;

  void Awake() override { SetOpenImmediate(startOpen); }
  void OnDisable() override;

 private:
  void Run(bool open);
  float Progress() const;  // 0 closed .. 1 open, as the object stands
  void ApplyPose(float openness);
  void UpdateRaycasts();

  bool open_ = false;
};

}  // namespace engine
