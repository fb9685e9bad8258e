/*
 * Switches a vehicle between free physics and a ride along a spline when it touches a trigger.
 * Start takes the spline from the parent object and settles whether this trigger is an entry or an
 * exit. OnTriggerEnter then starts the ride through the vehicle's PlayerMove or passes it to
 * HandBack, which ends the ride.
 */
#include "game/track/SplineEnterExit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/rider/PlayerMove.h"

namespace game {

void SplineEnterExit::Start() {
  engine::Transform* parent = transform()->parent();
  currentSpline = parent ? parent->gameObject()->GetComponent<engine::Spline>() : nullptr;
  // splineType decides; a value set in isEnter beforehand is overwritten here.
  isEnter = splineType == SplineType::Enter;
  if (!currentSpline)
    engine::LogError("SplineEnterExit on '" + gameObject()->name() +
                     "': its parent has no spline; the slide cannot be ridden");
}

void SplineEnterExit::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g || !g->CompareTag("Player")) return;
  // The probe is a child of the vehicle; the vehicle's motion sits on its root.
  auto* move = g->GetComponentInParent<PlayerMove>();
  if (!move) return;
  engine::GameObject* player = move->gameObject();
  if (isEnter) {
    // Already riding: the probe switching on inside this trigger is the same ride.
    if (move->splineActive) return;
    currentPlayer = player;
    move->SplinePosition(currentSpline.get(), splineSpeed, true);
    if (move->playeraudio) move->playeraudio->Play();
    return;
  }
  // Each hand-back halves the velocity, so a repeat contact would take 20 to 10 and then to 5. A
  // vehicle still riding is handed back whatever the time.
  const bool sameExit =
      lastExited_.get() == player && engine::Time::time() - lastExitTime_ < kExitOnceSeconds;
  if (!move->splineActive && sameExit) return;
  HandBack(*player);
}

void SplineEnterExit::HandBack(engine::GameObject& player) {
  currentPlayer = &player;
  lastExited_ = &player;
  lastExitTime_ = engine::Time::time();
  auto* move = player.GetComponent<PlayerMove>();
  move->SplinePosition(currentSpline.get(), splineSpeed, false);
  if (auto* body = player.GetComponent<engine::Rigidbody>())
    body->SetVelocity(body->velocity() / 2.0f);
  if (move->playeraudio) move->playeraudio->Stop();
  if (!resetAngles) return;
  player.transform()->SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::Log("honaChaye");
}

}  // namespace game
