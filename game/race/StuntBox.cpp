#include "game/race/StuntBox.h"

#include "engine/physics/Collider.h"
#include "game/race/StuntManager.h"
#include "game/rider/PlayerMove.h"

namespace game {

void StuntBox::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  StuntManager* detector = g ? g->GetComponent<StuntManager>() : nullptr;
  if (!detector) return;
  // A flip is a turn in the air: a hull rolling over on the water makes none.
  const PlayerMove* vehicle = detector->GetComponentInParent<PlayerMove>();
  if (vehicle && !vehicle->inAir) return;
  if (!detector->isStarted) {
    if (pointType == Type::BackFlip)
      detector->InitializeBackFlip();
    else if (pointType == Type::FrontFlip)
      detector->InitializeFrontFlip();
  }
  if (detector->isStarted && !isTaken) {
    detector->StuntBoxTaken(gameObject());
    isTaken = true;
  }
}

}  // namespace game
