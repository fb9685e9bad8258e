/*
 * Puts the chosen rider model on the chosen vehicle body, and decides what follows a crash or an
 * arrival at the finish. Start takes the choice from the GameManager, switches the candidate
 * models off, then lets SetupCharacter and SetupVehicle switch the chosen ones on. Both find their
 * model through the checked lookups CharacterAt and VehicleAt. OnCrashed and OnFinishLineReached
 * read the race state kept by PlayerMove, GameManager and RaceEvents, and answer through the
 * latter two.
 */
#include "game/rider/PlayerScript.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/events/RaceEvents.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace game {

namespace {

constexpr int kPointsPerFlip = 200;

// The values are local, so `to` lands on the anchor only where both parents are placed alike. With
// no anchor the pose stays as it was.
void CopyLocalPose(engine::Transform* to, const engine::Ref<engine::GameObject>& from) {
  if (!from) return;
  to->SetLocalPosition(from->transform()->localPosition());
  to->SetLocalRotation(from->transform()->localRotation());
}

}  // namespace

void PlayerScript::Awake() { MainPlayer = GetComponent<PlayerMove>(); }

void PlayerScript::Start() {
  // The motorcycle carries a set-up with nothing to choose from: its rider is its own.
  if (characters.empty() && vehiclesSettings.empty()) return;
  // Without a GameManager the indices already in the fields are used.
  if (const GameManager* gm = GameManager::instance) {
    activeCharacter = gm->currentCharacter;
    activeVehicle = gm->currentVehicle;
  }
  // All candidates go off first, so a model left active in the scene does not show beside the
  // chosen one.
  for (const Character& c : characters)
    if (c.characterIKSnap) c.characterIKSnap->gameObject()->SetActive(false);
  for (const auto& v : vehiclesSettings)
    if (v) v->gameObject()->SetActive(false);
  SetupCharacter();
  SetupVehicle();
}

// A negative index quietly means no rider; an index past the end or an empty slot is logged. With
// three characters, -1 gives null in silence and 3 gives null with an error.
IK_Snap_new* PlayerScript::CharacterAt(int index) const {
  if (index < 0) return nullptr;
  if (index >= static_cast<int>(characters.size()) ||
      !characters[static_cast<std::size_t>(index)].characterIKSnap) {
    engine::LogError("PlayerScript: no rider model for character " + std::to_string(index));
    return nullptr;
  }
  return characters[static_cast<std::size_t>(index)].characterIKSnap.get();
}

VehicleSettings_Gameplay* PlayerScript::VehicleAt(int index) const {
  if (index < 0) return nullptr;
  if (index >= static_cast<int>(vehiclesSettings.size()) ||
      !vehiclesSettings[static_cast<std::size_t>(index)]) {
    engine::LogError("PlayerScript: no vehicle body for vehicle " + std::to_string(index));
    return nullptr;
  }
  return vehiclesSettings[static_cast<std::size_t>(index)].get();
}

void PlayerScript::SetupCharacter() {
  IK_Snap_new* rider = CharacterAt(activeCharacter);
  if (!rider) return;
  // OnCrashed reaches the ragdoll through this reference.
  if (MainPlayer) MainPlayer->characterIKSnap = rider;
  const VehicleSettings_Gameplay* v = VehicleAt(activeVehicle);
  engine::Transform* seat = rider->transform();
  // Without a vehicle body the rider still appears, keeping the targets and pose it had.
  if (v && rider->CharacterType == characterType::Male) {
    rider->StratureLeftPoint = v->leftHandIK;
    rider->StratureRightPoint = v->rightHandIK;
    rider->StratureLeftPoint_Leg = v->leftFootIK;
    rider->StratureRightPoint_Leg = v->rightFootIK;
    rider->lookat_transform = v->headLookAt;
    CopyLocalPose(seat, v->mainbodyTransform);
  } else if (v && rider->CharacterType == characterType::Girl) {
    rider->StratureLeftPoint = v->leftHandIKFemale;
    rider->StratureRightPoint = v->rightHandIKFemale;
    rider->StratureLeftPoint_Leg = v->leftFootIKFemale;
    rider->StratureRightPoint_Leg = v->rightFootIKFemale;
    rider->lookat_transform = v->headLookAtFemale;
    CopyLocalPose(seat, v->mainbodyTransformFemale);
  }
  // Switched on last, with its targets and seat already in place.
  rider->gameObject()->SetActive(true);
}

void PlayerScript::SetupVehicle() {
  VehicleSettings_Gameplay* v = VehicleAt(activeVehicle);
  if (!v) return;
  // The economy speed of this race's vehicle, whichever of the two first runs comes first.
  v->LoadSpeed();
  // A copy, so it has to follow LoadSpeed; a later change to v->speed does not reach the player.
  if (MainPlayer) MainPlayer->speed = v->speed;
  for (const auto& part : v->objects)
    if (part) part->SetActive(true);
  v->gameObject()->SetActive(true);
}

void PlayerScript::OnCrashed() {
  PlayerMove* pm = MainPlayer.get();
  if (pm && pm->characterIKSnap) pm->characterIKSnap->CrashedIk();
  RaceEvents* hud = RaceEvents::Current();
  // Trials are settled before the finish and checkpoint tests, so they get neither offer.
  if (IsTrialRace()) {
    if (hud) hud->TrialCompleted();
    engine::Log("Trial completed On crash");
    return;
  }
  // A crash after the finish still drops the rider but brings up no offer.
  if (pm && pm->isFinshed) return;
  if (!PlayerMove::hasEnterenCheckpoint) {
    if (hud) hud->ShowRestartOffer();
    engine::Log("Restart On crash");
    return;
  }
  if (GameManager* gm = GameManager::instance) gm->timerEnabled = false;
  if (hud) hud->ShowReviveOffer();
  // Raised after ShowReviveOffer, so that call still sees the earlier count.
  GameManager::NumberOfRevivals += 1;
  engine::Log("Number Of Revivals" + std::to_string(GameManager::NumberOfRevivals));
}

bool PlayerScript::MeetsStuntRequirements(int frontflipScore, int backflipScore, int requiredFront,
                                          int requiredBack) {
  // Integer division drops an unfinished flip: 500 points count as 2 flips, which meets a
  // requirement of 2 but not of 3.
  return frontflipScore / kPointsPerFlip >= requiredFront &&
         backflipScore / kPointsPerFlip >= requiredBack;
}

void PlayerScript::OnFinishLineReached() {
  GameManager* gm = GameManager::instance;
  RaceEvents* hud = RaceEvents::Current();
  // The flip check needs both the manager and the HUD that holds the tally; without the HUD a
  // challenge completes like any other level.
  if (gm && hud && gm->levelModes == LevelType::Challange) {
    const RaceEvents::FlipTally flips = hud->Flips();
    if (!MeetsStuntRequirements(flips.frontPoints, flips.backPoints, flips.requiredFront,
                                flips.requiredBack)) {
      hud->OnStuntsMissing();
      return;
    }
  }
  if (gm) gm->LevelComplete(4.0f);
}

}  // namespace game
