#include "game/autopilot/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/menus/MainMenuController.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Autopilot;
using game::PitchPlanner;

constexpr float kTwoPi = 6.28318531f;
constexpr float kDeg = 3.14159265f / 180.0f;

float Wrapped(float a) { return std::remainder(a, kTwoPi); }

// ---------------------------------------------------------------- the pitch law alone

// Runs the Steer law on an ideal body until it settles or the time runs out.
struct Flight {
  float pitch;
  float rate;
  float seconds;
};
Flight Fly(const PitchPlanner& p, float pitch, float rate, float target, float accel, float limit) {
  float t = 0.0f;
  while (t < limit) {
    if (std::fabs(target - pitch) < 0.09f && std::fabs(rate) < 0.6f) break;
    rate = std::clamp(rate + p.Steer(pitch, rate, target) * accel * p.step, -p.maxRate, p.maxRate);
    pitch += rate * p.step;
    t += p.step;
  }
  return {pitch, rate, t};
}

TEST(PitchPlannerTest, SteerBringsThePitchToRestAtTheTarget) {
  struct Case {
    float pitch, rate, target;
  };
  const Case cases[] = {
      {0.0f, 0.0f, kTwoPi},         // a back flip from level
      {0.0f, 0.0f, -kTwoPi},        // a front flip from level
      {0.4f, 2.0f, kTwoPi - 0.1f},  // off a ramp, nose already coming up
      {0.5f, -3.0f, 0.0f},          // levelling a nose that is falling
      {5.5f, 6.5f, kTwoPi},         // the end of a flip, still turning fast
  };
  PitchPlanner p;
  p.pitchAccel = 15.0f;
  for (const Case& c : cases) {
    // The real body may turn a little faster than learnt; the law must still settle.
    for (float accel : {15.0f, 18.0f}) {
      const Flight f = Fly(p, c.pitch, c.rate, c.target, accel, 5.0f);
      EXPECT_LT(f.seconds, 5.0f) << c.pitch << " -> " << c.target;
      EXPECT_NEAR(f.pitch, c.target, 0.1f) << c.pitch << " -> " << c.target;
      EXPECT_LT(std::fabs(f.rate), 0.6f);
    }
  }
}

TEST(PitchPlannerTest, SettleTimeGrowsWithTheAngleAndFallsWithTheAcceleration) {
  PitchPlanner slow;
  slow.pitchAccel = 8.0f;
  PitchPlanner fast;
  fast.pitchAccel = 20.0f;
  const float quarter = slow.SettleTime(0.0f, 0.0f, kTwoPi / 4.0f, 10.0f);
  const float full = slow.SettleTime(0.0f, 0.0f, kTwoPi, 10.0f);
  EXPECT_GT(quarter, 0.2f);
  EXPECT_GT(full, quarter);
  EXPECT_LT(fast.SettleTime(0.0f, 0.0f, kTwoPi, 10.0f), full);
  // A whole turn cannot be faster than the rate cap allows.
  EXPECT_GT(fast.SettleTime(0.0f, 0.0f, kTwoPi, 10.0f), kTwoPi / fast.maxRate);
  EXPECT_EQ(slow.SettleTime(0.0f, 0.0f, kTwoPi, 0.5f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(slow.SettleTime(0.01f, 0.0f, 0.0f, 1.0f), 0.0f);
}

TEST(PitchPlannerTest, FlipsArePlannedOnlyWhenTheyFitBeforeTouchDown) {
  PitchPlanner p;
  p.pitchAccel = 15.0f;
  struct Case {
    float pitch, rate, takeoff, surface, secondsLeft;
    int direction, maxTurns;
    int turns;
    float target;
  };
  const Case cases[] = {
      // Plenty of air: one back flip, landing on the flat.
      {0.3f, 0.0f, 0.3f, 0.0f, 3.0f, 1, 1, 1, kTwoPi},
      // The same jump as a front flip.
      {0.3f, 0.0f, 0.3f, 0.0f, 3.0f, -1, 1, 1, -kTwoPi},
      // A hop: level only.
      {0.3f, 0.0f, 0.3f, 0.0f, 0.4f, 1, 1, 0, 0.0f},
      // Flips not wanted.
      {0.3f, 0.0f, 0.3f, 0.0f, 3.0f, 1, 0, 0, 0.0f},
      // Landing on a downhill slide at -12 degrees.
      {0.0f, 0.0f, 0.0f, -12.0f * kDeg, 3.0f, 1, 1, 1, kTwoPi - 12.0f * kDeg},
      // Most of a back flip done and little time left: finish it, never turn back.
      {5.6f, 6.0f, 0.0f, 0.0f, 0.3f, 1, 1, 1, kTwoPi},
  };
  for (const Case& c : cases) {
    const game::FlipPlan plan = game::PlanFlips(p, c.pitch, c.rate, c.takeoff, c.surface,
                                                c.secondsLeft, c.direction, c.maxTurns);
    EXPECT_EQ(plan.turns, c.turns) << c.pitch << " " << c.secondsLeft;
    EXPECT_NEAR(plan.target, c.target, 1e-4f) << c.pitch << " " << c.secondsLeft;
  }
}

TEST(PitchPlannerTest, PitchOfReadsTheNoseInEveryQuarter) {
  struct Case {
    Vec3 forward;
    float pitch;
  };
  const Case cases[] = {{{0, 0, 1}, 0.0f},
                        {{0, 1, 0}, 90.0f * kDeg},
                        {{0, -1, 0}, -90.0f * kDeg},
                        {{0, 0.5f, -0.866f}, 150.0f * kDeg}};
  for (const Case& c : cases) EXPECT_NEAR(Autopilot::PitchOf(c.forward), c.pitch, 1e-3f);
}

// ---------------------------------------------------------------- the forecast

class LandingForecastTest : public testsupport::EngineTest {
 protected:
  GameObject* Floor(const std::string& tag, float y, float pitchDegrees = 0.0f) {
    GameObject* g = engine_->CreateObject("Floor");
    g->SetTag(tag);
    g->transform()->SetPosition({0.0f, y - 0.5f, 100.0f});
    g->transform()->SetLocalEulerAngles({-pitchDegrees, 0.0f, 0.0f});
    g->AddComponent<engine::BoxCollider>()->size = {8.0f, 1.0f, 400.0f};
    return g;
  }
  static constexpr int kMask = engine::Physics::DefaultRaycastLayers;
};

TEST_F(LandingForecastTest, AFallOntoTheFlatTakesTheBallisticTime) {
  Floor("Untagged", 0.0f);
  Frames(1);
  struct Case {
    Vec3 position, velocity;
  };
  const Case cases[] = {
      {{0, 10, 0}, {0, 0, 10}}, {{0, 2, 0}, {0, 6, 20}}, {{0, 20, 5}, {0, -3, 8}}};
  const Vec3 g(0.0f, -9.81f, 0.0f);
  for (const Case& c : cases) {
    const game::LandingForecast f = game::ForecastLanding(c.position, c.velocity, g, 0.35f, kMask);
    ASSERT_TRUE(f.found);
    const float h = c.position.y - 0.35f;
    const float vy = c.velocity.y;
    const float expected = (vy + std::sqrt(vy * vy + 2.0f * 9.81f * h)) / 9.81f;
    EXPECT_NEAR(f.seconds, expected, 0.03f) << c.position.y;
    EXPECT_NEAR(f.surfacePitch, 0.0f, 1e-3f);
    EXPECT_NEAR(f.point.z, c.position.z + c.velocity.z * f.seconds, 0.5f);
    EXPECT_FALSE(f.deadly);
  }
}

TEST_F(LandingForecastTest, ReadsTheSlopeAndTheKillFloor) {
  Floor("Untagged", 0.0f, -12.0f);
  Frames(1);
  const Vec3 g(0.0f, -9.81f, 0.0f);
  game::LandingForecast f = game::ForecastLanding({0, 40, 60}, {0, 0, 10}, g, 0.35f, kMask);
  ASSERT_TRUE(f.found);
  EXPECT_NEAR(f.surfacePitch, -12.0f * kDeg, 0.01f);

  StartOver();
  Floor("DeathTrigger", -25.0f);
  Frames(1);
  f = game::ForecastLanding({0, 1, 0}, {0, 2, 20}, g, 0.35f, kMask);
  ASSERT_TRUE(f.found);
  EXPECT_TRUE(f.deadly);
  // Off the end of the world: nothing below within the horizon.
  f = game::ForecastLanding({0, 1, 1000}, {0, 2, 20}, g, 0.35f, kMask, 2.0f);
  EXPECT_FALSE(f.found);
}

// The forecast as a ray for every point of the arc: what the real one must answer.
game::LandingForecast ForecastRayByRay(const Vec3& position, const Vec3& velocity,
                                       const Vec3& gravity, float clearance, int mask) {
  game::LandingForecast f;
  for (float t = 0.02f; t <= 4.0f; t += 0.02f) {
    const Vec3 q = position + velocity * t + gravity * (0.5f * t * t);
    const float drop = std::max(0.0f, -(velocity.y + gravity.y * t) * 0.02f);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(q + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit,
                                  1.0f + clearance + drop, mask))
      continue;
    f.found = true;
    f.seconds = t;
    f.point = hit.point;
    f.surfacePitch = std::atan2(-hit.normal.z, hit.normal.y);
    f.deadly = hit.collider->gameObject()->CompareTag("DeathTrigger");
    return f;
  }
  return f;
}

TEST_F(LandingForecastTest, GivesWhatARayForEveryPointOfTheArcGives) {
  // Steps, gaps, tilted boxes and a kill floor, launched over from many places.
  for (int i = 0; i < 24; ++i) {
    GameObject* g = Floor(i % 7 == 3 ? "DeathTrigger" : "Untagged", float(i % 5) * 1.5f - 6.0f,
                          float(i % 3) * 9.0f - 9.0f);
    g->transform()->SetPosition(
        {float(i % 4) * 3.0f - 4.5f, float(i % 5) * 1.5f - 6.0f, float(i) * 9.0f});
    g->GetComponent<engine::BoxCollider>()->size = {2.5f, 1.0f, 6.0f + float(i % 3)};
  }
  Frames(1);
  const Vec3 g(0.0f, -9.81f, 0.0f);
  int found = 0, missed = 0;
  for (int k = 0; k < 300; ++k) {
    const Vec3 p(float(k % 7) * 1.3f - 4.0f, float(k % 11) * 2.0f - 3.0f, float(k % 29) * 7.0f);
    const Vec3 v(float(k % 3) - 1.0f, float(k % 13) - 4.0f, float(k % 17) * 2.0f);
    const game::LandingForecast want = ForecastRayByRay(p, v, g, 0.35f, kMask);
    const game::LandingForecast got = game::ForecastLanding(p, v, g, 0.35f, kMask);
    ASSERT_EQ(got.found, want.found) << k;
    EXPECT_EQ(got.seconds, want.seconds) << k;
    EXPECT_EQ(got.point, want.point) << k;
    EXPECT_EQ(got.surfacePitch, want.surfacePitch) << k;
    EXPECT_EQ(got.deadly, want.deadly) << k;
    (want.found ? found : missed)++;
  }
  EXPECT_GT(found, 50);  // both kinds of arc are in the sample
  EXPECT_GT(missed, 20);
}

// ---------------------------------------------------------------- in the loop

// Stands in for the vehicle's air step: the flip input turns the body about its
// side axis, and a short ray tells ground from air.
class FlightStandIn final : public engine::Behaviour {
  FLUME_COMPONENT(FlightStandIn)
 public:
  float rotSpeed = 300.0f;
  void FixedUpdate() override {
    auto* p = GetComponent<game::PlayerMove>();
    auto* body = GetComponent<engine::Rigidbody>();
    const Vec3 pos = transform()->position();
    p->inAir = !engine::Physics::Raycast(pos, -transform()->up(), 0.3f,
                                         ~engine::LayerMask::Bit(engine::LayerMask::Motorcycle));
    if (p->inAir) {
      const float h = engine::Input::GetAxis("Horizontal");
      body->AddRelativeTorque({h * rotSpeed * engine::Time::fixedDeltaTime(), 0.0f, 0.0f});
    }
  }
};

class AutopilotFlightTest : public testsupport::EngineTest {
 protected:
  // A long flat floor, a race controller with no course, and a body launched at
  // `height` with `velocity`.
  game::PlayerMove* Launch(float height, const Vec3& velocity) {
    GameObject* floor = engine_->CreateObject("Floor");
    floor->transform()->SetPosition({0.0f, -0.5f, 200.0f});
    floor->AddComponent<engine::BoxCollider>()->size = {8.0f, 1.0f, 600.0f};
    auto* gm = engine_->CreateObject("GameManager")->AddComponent<game::GameManager>();
    gm->generateTrackAtStart = false;
    GameObject* v = engine_->CreateObject("Vehicle");
    v->SetTag("Player");
    v->SetLayer(engine::LayerMask::Motorcycle);
    v->transform()->SetPosition({0.0f, height, 0.0f});
    v->AddComponent<engine::BoxCollider>()->size = {1.0f, 0.5f, 2.0f};
    auto* body = v->AddComponent<engine::Rigidbody>();
    body->constraints = 34;
    body->allowSleep = false;
    v->AddComponent<FlightStandIn>();
    auto* p = v->AddComponent<game::PlayerMove>();
    // Into the physics world first (one physics step), then on its way.
    Frames(3);
    body->SetVelocity(velocity);
    return p;
  }

  // Drives frame by frame until the body is down again; returns the pitch then.
  float FlyUntilDown(Autopilot& pilot, game::PlayerMove* p, float& turned) {
    bool airborne = false;
    float last = Autopilot::PitchOf(p->transform()->forward());
    turned = 0.0f;
    for (int i = 0; i < 120 * 8; ++i) {
      pilot.Drive();
      Frames(1);
      const float now = Autopilot::PitchOf(p->transform()->forward());
      turned += Wrapped(now - last);
      last = now;
      if (p->inAir) airborne = true;
      if (airborne && !p->inAir) return now;
    }
    ADD_FAILURE() << "the body never came down";
    return 0.0f;
  }
};

TEST_F(AutopilotFlightTest, FlipsOnceWhenTheJumpIsLongAndLandsLevel) {
  game::PlayerMove* p = Launch(20.0f, {0.0f, 8.0f, 12.0f});
  Autopilot pilot;
  float turned = 0.0f;
  const float landing = FlyUntilDown(pilot, p, turned);
  EXPECT_NEAR(turned, kTwoPi, 20.0f * kDeg) << "one back flip";
  EXPECT_LT(std::fabs(landing), 10.0f * kDeg);
  EXPECT_EQ(pilot.jumps(), 1);
  EXPECT_EQ(pilot.flipsAttempted(), 1);
  // It learnt how hard the flip input turns this body.
  EXPECT_NE(pilot.planner().pitchAccel, PitchPlanner{}.pitchAccel);
}

TEST_F(AutopilotFlightTest, OnlyLevelsOnAShortHopAndNeverFlipsWhenTold) {
  struct Case {
    float height;
    Vec3 velocity;
    bool flips;
  };
  const Case cases[] = {{1.5f, {0.0f, 2.0f, 12.0f}, true}, {20.0f, {0.0f, 8.0f, 12.0f}, false}};
  for (const Case& c : cases) {
    StartOver();
    game::PlayerMove* p = Launch(c.height, c.velocity);
    // Nose up as off a kicker.
    p->transform()->SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
    Autopilot pilot;
    pilot.settings.flips = c.flips;
    float turned = 0.0f;
    const float landing = FlyUntilDown(pilot, p, turned);
    EXPECT_LT(std::fabs(turned), 60.0f * kDeg) << c.height;
    EXPECT_LT(std::fabs(landing), 10.0f * kDeg) << c.height;
    EXPECT_EQ(pilot.flipsAttempted(), 0);
  }
}

TEST_F(AutopilotFlightTest, HoldsTheThrottleOnTheGround) {
  game::PlayerMove* p = Launch(0.25f, {0.0f, 0.0f, 0.0f});
  Autopilot pilot;
  Frames(2);
  ASSERT_FALSE(p->inAir);
  pilot.Drive();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
  game::PlayerMove::crashed = true;
  pilot.Drive();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0.0f);
  game::PlayerMove::crashed = false;
}

TEST_F(AutopilotFlightTest, TapsTheChallengeBriefingStart) {
  game::MainMenuController::modeType = 1;
  game::UIController* ui = content::BuildRaceHud();
  auto* gm = engine_->CreateObject("GameManager")->AddComponent<game::GameManager>();
  gm->generateTrackAtStart = false;
  Frames(2);
  ASSERT_TRUE(ui->challangeInfoPanel->ActiveSelf());
  ASSERT_FALSE(gm->timerEnabled);
  Autopilot pilot;
  bool countdownShown = false;  // it calls 3, 2, 1, GO and goes
  for (int i = 0; i < 120 * 3; ++i) {
    pilot.Drive();
    Frames(1);
    countdownShown = countdownShown || ui->startCountdownPanel->ActiveSelf();
  }
  EXPECT_FALSE(ui->challangeInfoPanel->ActiveSelf());
  EXPECT_TRUE(countdownShown);
  // The two-second countdown of a challenge ran out and the race clock started.
  EXPECT_TRUE(game::PlayerMove::isControllable);
  EXPECT_GT(gm->gameplayTimer, 0.0f);
  game::MainMenuController::modeType = 0;
}

}  // namespace
