/*
 * Ends the run when a collider tagged Player enters the finish trigger. A motorcycle at the root
 * goes through BikeArrives, which asks GameManager for the completion; otherwise a PlayerMove is
 * looked up, slowed, and handed to the HUD in a trial or to its PlayerScript. Both paths share
 * Celebrate, whose isFisnhed flag keeps later contacts from finishing twice.
 */
#include "game/race/FinishLine.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "game/events/RaceEvents.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"

namespace game {

void FinishLine::Start() {
  if (!audio_finsh) audio_finsh = GetComponent<engine::AudioSource>();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj || !obj->CompareTag("Player")) return;
  if (auto* bike = obj->transform()->root()->gameObject()->GetComponent<Motorcycle_Controller>()) {
    BikeArrives(*bike);
    return;
  }
  if (PlayerMove::crash) return;
  PlayerMove* player = obj->GetComponent<PlayerMove>();
  if (!player) player = obj->GetComponentInParent<PlayerMove>();
  if (!player || isFisnhed) return;
  Player = player;
  if (player->characterIKSnap) player->characterIKSnap->hands_In_The_Air();
  RaceEvents* hud = RaceEvents::Current();
  if (hud) hud->HideRaceHud();
  GameManager* gm = GameManager::instance;
  if (gm && gm->mainPlayer) gm->mainPlayer->isFinshed = true;
  if (engine::Rigidbody* body = player->rgBody.get()) {
    const engine::Vec3 v = body->velocity();
    // Sideways and vertical speed go at once and half the z speed stays, so 20 becomes 10 until
    // StopPlayer zeroes it.
    body->SetVelocity({0.0f, 0.0f, v.z * 0.5f});
  }
  StartCoroutine("StopPlayer", StopPlayer(player));
  Celebrate();
  if (IsTrialRace()) {
    if (hud) hud->TrialCompleted();
  } else if (player->playerScript) {
    player->playerScript->OnFinishLineReached();
  }
}

void FinishLine::Celebrate() {
  isFisnhed = true;
  for (const AnimationsPlay& a : animPlay)
    if (a.animator) a.animator->Play(a.animationName);
  if (audio_finsh) {
    if (finshsound) audio_finsh->clip = finshsound;
    if (!audio_finsh->isPlaying()) audio_finsh->Play();
  }
  if (enableFireWorks) enableFireWorks->SetActive(true);
}

void FinishLine::BikeArrives(Motorcycle_Controller& bike) {
  if (Motorcycle_Controller::crash || isFisnhed) return;
  bike.Finish();
  if (RaceEvents* hud = RaceEvents::Current()) hud->HideRaceHud();
  Celebrate();
  // LevelComplete settles the coins at once; the 4 seconds only hold back the result screen.
  if (GameManager* gm = GameManager::instance) gm->LevelComplete(4.0f);
}

engine::Routine FinishLine::StopPlayer(engine::Ref<PlayerMove> Plyr) {
  // Waits in real time, so a changed time scale can't stretch the delay. The player may be gone by
  // then, hence the check afterwards.
  co_await engine::WaitForSecondsRealtime{2.5f};
  if (Plyr && Plyr->rgBody) Plyr->rgBody->SetVelocity({0.0f, 0.0f, 0.0f});
}

}  // namespace game
