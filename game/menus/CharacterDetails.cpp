/*
 * Makes a character blink with an endless coroutine, started on enabling, that switches the eye
 * weight of the face and lashes between open and closed.
 */
#include "game/menus/CharacterDetails.h"

#include "engine/animation/BlendShapes.h"

namespace game {

void CharacterDetails::OnEnable() { StartCoroutine("Blink", Blink()); }

engine::Routine CharacterDetails::Blink() {
  for (;;) {
    co_await engine::WaitForSeconds{EyeOpenDelay};
    SetEyesWeight(EyesOpendValue);
    co_await engine::WaitForSeconds{EyeCloseDelay};
    SetEyesWeight(EyesClosedValue);
  }
}

// Any non-zero EyesAtIndex, even 3, selects face shape 1; the lashes use shape 0.
void CharacterDetails::SetEyesWeight(float weight) {
  if (Face)
    if (auto* face = Face->GetComponent<engine::BlendShapes>())
      face->SetBlendShapeWeight(EyesAtIndex != 0 ? 1 : 0, weight);
  if (EyeLashes)
    if (auto* lashes = EyeLashes->GetComponent<engine::BlendShapes>())
      lashes->SetBlendShapeWeight(0, weight);
}

}  // namespace game
