#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/autopilot/ForceZones.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/InvertAxis.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/RunnerController.h"

namespace game {

namespace {
// The two axes, named once: they are written every frame.
const std::string& VerticalAxis() {
  static const std::string name = "Vertical";
  return name;
}
const std::string& HorizontalAxis() {
  static const std::string name = "Horizontal";
  return name;
}
void SetFlipInput(float value) { engine::Input::SetVirtualAxis(HorizontalAxis(), value); }
// The autopilot means the throttle as the vehicle reads it, with "Invert up/down" applied.
void SetThrottle(float throttle) {
  engine::Input::SetVirtualAxis(VerticalAxis(),
                                throttle * static_cast<float>(VerticalAxisMultiplier()));
}
}  // namespace

using engine::Vec3;

namespace {

// The flip input is full for this long before a rate change is trusted as a sample.
constexpr float kLearnWindow = 0.1f;

// Game time of the last physics step: rates read between frames change only there.
double LastFixedStepTime() {
  const double step = engine::Time::fixedDeltaTime();
  return std::floor(engine::Time::time() / step + 1e-4) * step;
}

}  // namespace

// ---------------------------------------------------------------- driving

float Autopilot::PitchOf(const Vec3& forward) { return std::atan2(forward.y, forward.z); }

void Autopilot::Release() {
  engine::Input::SetVirtualAxis(VerticalAxis(), 0.0f);
  SetFlipInput(0.0f);
}

void Autopilot::Drive() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  TapBriefingStart();
  PlayerMove* p = gm->mainPlayer.get();
  if (!p || PlayerMove::crashed || gm->ended || p->isFinshed) {
    Release();
    return;
  }
  if (vehicle_ != p) {
    // A new vehicle (a revive): nothing learnt about its flight carries over but the feel.
    vehicle_ = p;
    wasInAir_ = false;
    havePitch_ = false;
  }
  if (p->rgBody) planner_.maxRate = p->rgBody->maxAngularVelocity;
  planner_.step = engine::Time::fixedDeltaTime();
  TrackPitch(*p);
  CountSlidesAndZones(*p);
  if (p->splineActive)
    DriveSlide(*p);
  else if (p->inAir)
    DriveAir(*p);
  else
    DriveGround(*p);
  wasInAir_ = p->inAir && !p->splineActive;
}

void Autopilot::TapBriefingStart() {
  UIController* ui = UIController::instance;
  if (!ui || !ui->challangeInfoPanel || !ui->challangeInfoPanel->ActiveInHierarchy()) {
    briefingTapped_ = false;
    return;
  }
  if (briefingTapped_) return;
  auto* button = ui->challangeInfoPanel->GetComponentInChildren<engine::Button>();
  auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  const engine::Vec2 centre = rect->ScreenRect().center();
  engine::UiEventSystem& events = engine::UiEventSystem::Get();
  events.PointerDown(0, centre);
  events.PointerUp(0, centre);
  briefingTapped_ = true;
}

void Autopilot::TrackPitch(PlayerMove& p) {
  // Between physics steps the vehicle has not turned: its pitch is worked out once a turn.
  const engine::Quat turn = p.transform()->rotation();
  if (!turnKnown_ || !engine::SameBits(turn, turn_)) {
    turn_ = turn;
    turnPitch_ = PitchOf(turn * Vec3(0, 0, 1));
    turnKnown_ = true;
  }
  const float raw = turnPitch_;
  if (!havePitch_) {
    pitch_ = raw;
    havePitch_ = true;
  } else {
    pitch_ += WrapAngle(raw - rawPitch_);
  }
  rawPitch_ = raw;
}

void Autopilot::DriveGround(PlayerMove& p) {
  plannedTurns_ = 0;
  lastInput_ = 0.0f;
  lastRateTime_ = -1.0;
  const float speed = p.rgBody ? p.rgBody->speed() : 0.0f;
  // Caught on an edge with the throttle open: back off a little and go again,
  // as a player would.
  const float dt = engine::Time::deltaTime();
  stuckSeconds_ = speed < 1.0f && PlayerMove::isControllable ? stuckSeconds_ + dt : 0.0f;
  if (stuckSeconds_ > 1.0f) reverseSeconds_ = 0.4f;
  float throttle = speed > settings.maxGroundSpeed ? 0.0f : 1.0f;
  if (reverseSeconds_ > 0.0f) {
    reverseSeconds_ -= dt;
    stuckSeconds_ = 0.0f;
    throttle = -1.0f;
  }
  SetThrottle(throttle);
  SetFlipInput(0.0f);
}

// On a slide the follower steers; the pilot keeps the throttle open (a full
// reverse would brake) and takes the first lane change it is offered, which is
// where the coins are.
void Autopilot::DriveSlide(PlayerMove& p) {
  stuckSeconds_ = reverseSeconds_ = 0.0f;
  float side = 0.0f;
  const RunnerController* follower = p.splineController.get();
  if (follower && follower->CanSwitch() && !switchedOnSlide_) {
    side = 1.0f;
    switchedOnSlide_ = true;
  }
  SetThrottle(1.0f);
  SetFlipInput(side);
}

void Autopilot::CountSlidesAndZones(PlayerMove& p) {
  if (wasOnSlide_ && !p.splineActive && !PlayerMove::crash) ++slides_;
  if (!p.splineActive) switchedOnSlide_ = false;
  wasOnSlide_ = p.splineActive;
  // A zone is passed through when the vehicle is no longer in it (each is listed once).
  const std::vector<engine::Collider*>& now = ZonesAround(p.transform()->position());
  for (const void* zone : insideZones_)
    if (std::find(now.begin(), now.end(), zone) == now.end()) ++zones_;
  insideZones_.assign(now.begin(), now.end());
}

const std::vector<engine::Collider*>& Autopilot::ZonesAround(const Vec3& position) {
  const std::uint64_t world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>().QueryState();
  OverlapMemo& m = overlap_;
  if (m.valid && m.world == world && engine::SameBits(m.position, position)) return m.found;
  m.found = ForceZonesTouching(position, 0.5f);
  m.valid = true;
  m.world = world;
  m.position = position;
  return m.found;
}

int Autopilot::FlipDirection() const {
  // A challenge asks for flips of each kind; do the kind still missing.
  const UIController* ui = UIController::instance;
  const GameManager* gm = GameManager::instance;
  if (ui && gm && gm->levelModes == LevelType::Challange) {
    const int frontLeft = ui->RequiredStuntsFront - ui->frontflipScore / 200;
    const int backLeft = ui->RequiredStuntsBack - ui->backflipScore / 200;
    if (frontLeft > backLeft) return -1;
    if (backLeft > 0) return 1;
  }
  // Off a ramp the nose is already coming up: a back flip goes with it.
  return 1;
}

namespace {
constexpr float kFlipPlanAccel = 40.0f;

bool IsChallenge() {
  const GameManager* gm = GameManager::instance;
  return gm && gm->levelModes == LevelType::Challange;
}
}  // namespace

void Autopilot::DriveAir(PlayerMove& p) {
  engine::Rigidbody* body = p.rgBody.get();
  SetThrottle(1.0f);
  if (!body) return;
  const float rate = -body->angularVelocity().x;
  if (!wasInAir_) {
    ++jumps_;
    takeoffPitch_ = pitch_;
    plannedTurns_ = 0;
    direction_ = FlipDirection();
  }
  LearnPitchAccel(rate, LastFixedStepTime());
  const LandingForecast f = Forecast(body->position(), body->velocity());
  const float surface = f.found ? f.surfacePitch : 0.0f;
  // Flips only pay in the challenge; elsewhere a flip must leave more room to land.
  const bool challenge = IsChallenge();
  const float margin = settings.landingMargin + (challenge ? 0.0f : 0.35f);
  const float secondsLeft = (f.found ? f.seconds : 4.0f) - margin;
  int maxTurns = plannedTurns_;
  if (maxTurns == 0 && settings.flips && f.found && !f.deadly &&
      f.seconds >= settings.minFlipAirtime)
    maxTurns = settings.maxTurnsPerJump;
  // Whether a turn fits is judged on how hard the vehicle really spins (it reaches
  // its rate cap within a few steps); the steering itself keeps the cautious
  // estimate, so it starts braking early and lands level.
  PitchPlanner judge = planner_;
  judge.pitchAccel = std::max(planner_.pitchAccel, kFlipPlanAccel);
  const FlipPlan plan =
      PlanFlips(judge, pitch_, rate, takeoffPitch_, surface, secondsLeft, direction_, maxTurns);
  if (plan.turns > plannedTurns_) flipsAttempted_ += plan.turns - plannedTurns_;
  plannedTurns_ = plan.turns;
  const float u = planner_.Steer(pitch_, rate, plan.target);
  // A positive flip input tips the nose down.
  SetFlipInput(-u);
  lastInput_ = u;
}

LandingForecast Autopilot::Forecast(const Vec3& position, const Vec3& velocity) {
  const Vec3 gravity = engine::Physics::gravity();
  const int mask = AutopilotCourseMask();
  const std::uint64_t world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>().QueryState();
  ForecastMemo& m = forecast_;
  if (m.valid && m.world == world && engine::SameBits(m.position, position) &&
      engine::SameBits(m.velocity, velocity) && engine::SameBits(m.gravity, gravity) &&
      m.clearance == settings.clearance && m.mask == mask)
    return m.answer;
  m = {true,
       position,
       velocity,
       gravity,
       settings.clearance,
       mask,
       world,
       ForecastLanding(position, velocity, gravity, settings.clearance, mask)};
  return m.answer;
}

void Autopilot::LearnPitchAccel(float rate, double now) {
  const bool full = std::fabs(lastInput_) > 0.99f;
  const bool saturated = std::fabs(rate) > planner_.maxRate * 0.9f;
  const float sign = lastInput_ > 0.0f ? 1.0f : -1.0f;
  if (!full || saturated) {
    lastRateTime_ = -1.0;
    return;
  }
  if (lastRateTime_ < 0.0 || sign != learnSign_) {
    learnSign_ = sign;
    lastRate_ = rate;
    lastRateTime_ = now;
    return;
  }
  const double span = now - lastRateTime_;
  if (span < kLearnWindow) return;
  const float sample = (rate - lastRate_) / static_cast<float>(span) / lastInput_;
  if (sample > 0.5f) planner_.pitchAccel = 0.5f * planner_.pitchAccel + 0.5f * sample;
  lastRate_ = rate;
  lastRateTime_ = now;
}

}  // namespace game
