#include "game/track/CoinsGet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/track/CoinPurse.h"

namespace game {

namespace {

// The chime comes from the rider's own sound board, so it follows the vehicle.
void PlayCollectSound(PlayerMove* player) {
  IK_Snap_new* rider = player ? player->characterIKSnap.get() : nullptr;
  BodyTrigger* sensor = rider ? rider->bodytrig.get() : nullptr;
  if (!player) {
    const auto* bike = engine::FindObjectOfType<Motorcycle_Controller>();
    const IK_Snap1* stuntRider = bike ? bike->CharacterIK.get() : nullptr;
    sensor = stuntRider ? stuntRider->bodytrig.get() : nullptr;
  }
  if (sensor && sensor->coinCollectSC && sensor->coinCollectSound)
    sensor->coinCollectSC->PlayOneShot(sensor->coinCollectSound);
}

}  // namespace

void CoinsGet::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject() || other.gameObject()->layer() != engine::LayerMask::Motorcycle) return;
  if (Motorcycle_Controller::crash) return;
  CoinPurse* race = CoinPurse::Current();
  PlayerMove* racer = race ? race->CoinRacer() : nullptr;
  if (racer) {
    if (racer->isFinshed) return;
  } else if (const auto* bike = engine::FindObjectOfType<Motorcycle_Controller>();
             bike && bike->isFinshed) {
    // Only the stunt park's motorcycle races without the water vehicle: the scene-wide
    // search is left to it, not paid on every coin of a water race.
    return;
  }

  if (auto* scale = GetComponent<engine::TweenScale>()) {
    scale->from = transform()->localScale();
    scale->SetEnabled(true);
    scale->PlayForward();
  }
  if (auto* spin = GetComponent<engine::TweenRotation>()) {
    spin->from = transform()->localEulerAngles();
    spin->to = spin->from + engine::Vec3(0.0f, -360.0f, 0.0f);
    spin->duration = 0.5f;
    spin->PlayForward();
  }
  if (engine::Transform* coin = transform()->Find("coin")) {
    if (auto* jump = coin->gameObject()->GetComponent<engine::TweenPosition>()) {
      jump->from = coin->localPosition();
      jump->to = jump->from + coin->up() * 3.0f;
      jump->duration = 0.2f;
      jump->PlayForward();
    }
  }
  if (race) race->AddCoin();
  PlayCollectSound(racer);
  // No second pickup: the trigger goes off at once, the coin a second later.
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->SetEnabled(false);
  engine::Destroy(gameObject(), 1.0f);
}

}  // namespace game
