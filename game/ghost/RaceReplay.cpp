/*
 * Plays a recorded run over the race scene and puts the scene back afterwards. Open copies the
 * run, builds an opaque model, hides the player and the listed objects, and borrows the race
 * camera; Update then advances a clock in real time and Pose applies the samples found there.
 * Close undoes these steps from the states saved on opening, so whatever Open or its helpers
 * change needs a matching restore.
 */
#include "game/ghost/RaceReplay.h"

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/StateDrivenCamera.h"
#include "engine/input/Input.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/ghost/GhostKeeper.h"
#include "game/race/GameManager.h"
#include "game/race_ui/ClockText.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"

namespace game {

namespace {

engine::Animator* CameraAnimator() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->bikeVirtualCamAnimator.get() : nullptr;
}

}  // namespace

void RaceReplay::Awake() { instance = this; }

void RaceReplay::OnDestroy() {
  model_.Destroy();
  // Clears the shared reference only if it still points here, so a newer replay keeps its place.
  if (instance == this) instance = nullptr;
}

bool RaceReplay::OpenThisRace() {
  GhostKeeper* keeper = GhostKeeper::instance;
  if (!keeper) return false;
  return Open(keeper->recording());
}

bool RaceReplay::Open(const GhostRun& run) {
  // While a replay is open a second call succeeds without switching to the new run.
  if (open_) return true;
  GameManager* gm = GameManager::instance;
  PlayerMove* player = gm ? gm->mainPlayer.get() : nullptr;
  const PlayerScript* setup = player ? player->GetComponent<PlayerScript>() : nullptr;
  // Pose takes the sample count minus one, which would wrap round for an empty run, so such a run
  // must be refused here.
  if (run.poses.empty() || !setup) {
    engine::LogWarning("Replay: nothing to play (no recorded samples or no vehicle in the scene)");
    return false;
  }
  // A copy, because `run` may be the keeper's own recording, which can change later.
  run_ = run;
  if (!model_.Build(*setup, run_, 1.0f, "Replay")) return false;
  open_ = true;
  clock_ = 0.0f;
  if (GhostKeeper* keeper = GhostKeeper::instance) {
    keeper->Hold(true);
    keeper->ShowGhost(false);
  }
  shown_.clear();
  for (const auto& g : hideWhileOpen)
    if (g) {
      // The earlier state is kept so that an object already hidden is still hidden after Close.
      shown_.emplace_back(g, g->ActiveSelf());
      g->SetActive(false);
    }
  if (overlay) overlay->SetActive(true);
  // Must come after the model is built, since the copy leaves out disabled renderers and would
  // otherwise be empty.
  HidePlayer();
  // Must come before the first Pose, which overwrites the camera bools saved here and moves the
  // target created here.
  TakeCamera();
  Pose();
  return true;
}

void RaceReplay::Close() {
  if (!open_) return;
  // Cleared first, so a nested call to Close returns at once.
  open_ = false;
  GiveCameraBack();
  RestorePlayer();
  model_.Destroy();
  if (overlay) overlay->SetActive(false);
  for (auto& [g, on] : shown_)
    if (g) g->SetActive(on);
  shown_.clear();
  if (GhostKeeper* keeper = GhostKeeper::instance) {
    keeper->Hold(false);
    keeper->ShowGhost(true);
  }
  // Last of all, when the scene is restored and the callback may open another replay.
  if (onClose) onClose();
}

void RaceReplay::Update() {
  if (!open_) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    Close();
    return;
  }
  // Real speed whatever the race behind does: it stands frozen on its result screen.
  clock_ += engine::Time::unscaledDeltaTime();
  Pose();
}

void RaceReplay::Pose() {
  const auto& poses = run_.poses;
  const float at = clock_ * GhostRun::kSampleRate;
  const std::size_t a = std::min(poses.size() - 1, static_cast<std::size_t>(at));
  const std::size_t b = std::min(poses.size() - 1, a + 1);
  // Past the end the fraction would grow beyond 1, so it is set to 0 there.
  const float t = a == b ? 0.0f : at - static_cast<float>(a);
  model_.Apply(poses[a], poses[b], t);
  const GhostPose& now = t < 0.5f ? poses[a] : poses[b];
  raceTime_ = now.raceTime;
  if (clockText)
    clockText->text = ClockText::Hud(raceTime_) + " / " + ClockText::Hud(run_.raceTime);
  if (engine::Animator* cam = CameraAnimator())
    for (std::size_t i = 0; i < kGhostCameraBools.size(); ++i)
      cam->SetBool(kGhostCameraBools[i], (now.flags & (kCamThirdCam << i)) != 0);
  // The camera follows a point that turns with the vehicle's heading only, as the race's does.
  if (cameraTarget_ && model_.root()) {
    const engine::Vec3 p = model_.root()->position();
    engine::Vec3 ahead = model_.root()->forward();
    ahead.y = 0.0f;
    cameraTarget_->transform()->SetPosition(p);
    // A vehicle pointing straight up or down has no heading once flattened, so the target keeps
    // its last one.
    if (glm::length(ahead) > 1e-3f) cameraTarget_->transform()->LookAt(p + ahead);
  }
}

void RaceReplay::HidePlayer() {
  hiddenRenderers_.clear();
  GameManager* gm = GameManager::instance;
  std::vector<engine::Transform*> roots;
  if (gm && gm->mainPlayer) {
    roots.push_back(gm->mainPlayer->transform());
    const IK_Snap_new* rider = gm->mainPlayer->characterIKSnap.get();
    // The rider's deadCharac is searched as a root of its own, so its renderers are hidden too.
    if (rider && rider->deadCharac) roots.push_back(rider->deadCharac->transform());
  }
  for (engine::Transform* root : roots)
    for (engine::MeshRenderer* r :
         root->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
      if (r->IsEnabled()) {
        r->SetEnabled(false);
        hiddenRenderers_.push_back(r);
      }
}

void RaceReplay::RestorePlayer() {
  for (auto& r : hiddenRenderers_)
    if (r) r->SetEnabled(true);
  hiddenRenderers_.clear();
}

void RaceReplay::TakeCamera() {
  engine::Animator* cam = CameraAnimator();
  if (cam)
    for (std::size_t i = 0; i < kGhostCameraBools.size(); ++i)
      bools_[i] = cam->GetBool(kGhostCameraBools[i]);
  rig_ = cam ? cam->GetComponent<engine::StateDrivenCamera>() : nullptr;
  cameraTarget_ = engine::Engine::Get().CreateObject("ReplayCameraTarget");
  // Without a rig the target still exists and is moved, but no camera follows it.
  if (!rig_) return;
  rigFollow_ = rig_->follow;
  rigLookAt_ = rig_->lookAt;
  rigIgnoredTimeScale_ = rig_->ignoreTimeScale;
  rig_->follow = cameraTarget_->transform();
  rig_->lookAt = cameraTarget_->transform();
  // The race behind is frozen; the cameras move in real time.
  rig_->ignoreTimeScale = true;
}

void RaceReplay::GiveCameraBack() {
  if (engine::Animator* cam = CameraAnimator())
    for (std::size_t i = 0; i < kGhostCameraBools.size(); ++i)
      cam->SetBool(kGhostCameraBools[i], bools_[i]);
  if (rig_) {
    rig_->follow = rigFollow_;
    rig_->lookAt = rigLookAt_;
    rig_->ignoreTimeScale = rigIgnoredTimeScale_;
  }
  // Destroyed only after the rig points back at its own targets, so it does not follow a destroyed
  // object.
  if (cameraTarget_) engine::Destroy(cameraTarget_.get());
  cameraTarget_ = {};
}

}  // namespace game
