/*
 * Turns the side and jump axes into single presses and passes them to the slide follower.
 */
#include "game/rider/SlideControls.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/rider/RunnerController.h"

namespace game {

void SlideControls::Update() {
  const float side = engine::Input::GetAxisRaw("Horizontal");
  const bool jump = engine::Input::GetAxisRaw("Jump") >= pressThreshold;
  const bool sidePressed = std::fabs(side) >= pressThreshold && !sideHeld_;
  const bool jumpPressed = jump && !jumpHeld_;
  // Updated even while no slide is ridden, so a key already held when the ride begins does not
  // count as a fresh press.
  sideHeld_ = std::fabs(side) >= pressThreshold;
  jumpHeld_ = jump;
  auto* follower = GetComponent<RunnerController>();
  if (!follower || !follower->IsEnabled()) return;
  if (sidePressed && follower->CanSwitch()) follower->Switch(side > 0.0f ? 1 : -1);
  if (jumpPressed) follower->StartJump();
}

}  // namespace game
