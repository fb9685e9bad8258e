/*
 * Each physics step turns the paddles and pedals by an angle taken from the rear wheel's speed and
 * feeds the animator. Start has to find the controller on the same object first; without it or its
 * rear wheel, or during a stunt, the step changes nothing, so the last speed and animator values
 * stay.
 */
#include "game/moto/Pedals.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"

namespace game {

// 1.23 units per second give 44.28, rounded to 44, so 4.4 km/h.
float Pedals::KmhOf(float unitsPerSecond) {
  // nearbyint rounds halves to even under the default rounding mode.
  return std::nearbyint(unitsPerSecond * 3.6f * 10.0f) * 0.1f;
}

void Pedals::Start() { mc = GetComponent<Motorcycle_Controller>(); }

void Pedals::FixedUpdate() {
  const Motorcycle_Controller* bike = mc.get();
  if (IK_Snap1::inStunt || !bike || !bike->rearWheel) return;
  currentvelocity = KmhOf(bike->rearWheel->speed());
  if (!bike->inAir) {
    // A pedal speed of 0 would turn them infinitely fast: they stand still instead.
    const float degrees = paddlesspeed != 0.0f ? currentvelocity / paddlesspeed : 0.0f;
    // With neither flag set the pedals rest though the bike rolls; with both, the two turns cancel
    // out.
    if (bike->accelerate) Turn(degrees);
    if (bike->inReverse) Turn(-degrees);
    if (anim) anim->SetFloat("moveforw", currentvelocity > 1.0f ? 1.0f : 0.0f);
  }
  // Leaning is reported in the air too, and left wins when both are held.
  if (anim) anim->SetFloat("mylean", bike->left ? -1.0f : (bike->right ? 1.0f : 0.0f));
}

void Pedals::Turn(float degrees) {
  const engine::Quat forward = engine::EulerDegrees(degrees, 0.0f, 0.0f);
  const engine::Quat back = engine::EulerDegrees(-degrees, 0.0f, 0.0f);
  for (engine::GameObject* g : {Paddles.get(), pedalRight.get()})
    if (g) g->transform()->SetLocalRotation(g->transform()->localRotation() * forward);
  if (pedalLeft)
    pedalLeft->transform()->SetLocalRotation(pedalLeft->transform()->localRotation() * back);
}

}  // namespace game
