/*
 * Sends a vehicle through the entry and exit triggers of a slide and checks who is in control
 * before, during and after. The fixture's helpers build the vehicle, the triggers and a descending
 * spline; the ride test then lets frames run so that physics fires the triggers, while the test of
 * a lone exit calls the trigger handler by hand. During a ride the hull is off and the slide probe
 * is on, and the exit swaps them back. The last two tests cover the authoring tool that adds
 * control points and mesh generators to a spline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/RunnerController.h"
#include "game/track/SplineEnterExit.h"
#include "game/track/SplineGenerator.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::Vec3;
using game::SplineEnterExit;

class SplineEnterExitTest : public testsupport::EngineTest {
 protected:
  // A vehicle with its follower and the probe that is on while it rides.
  ridertest::Vehicle Vehicle(const Vec3& at) {
    ridertest::Vehicle v = ridertest::MakeVehicle(at);
    auto* follower = v.root->AddComponent<game::RunnerController>();
    // Starts disabled because the entry is what turns following on; the tests without an entry
    // expect it still off at the end.
    follower->SetEnabled(false);
    v.move->splineController = follower;
    v.move->playerCollider = v.hull;
    engine::GameObject* probe = engine_->CreateObject("SlideProbe", v.root->transform());
    // The hull is disabled during a ride, so the exit has to detect this probe instead. It carries
    // the player's tag and the motorcycle layer for that.
    probe->SetTag("Player");
    probe->SetLayer(engine::LayerMask::Motorcycle);
    auto* sphere = probe->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.4f;
    sphere->isTrigger = true;
    sphere->SetEnabled(false);
    v.move->slideProbe = sphere;
    return v;
  }

  // Makes a box trigger as a child of the spline, so the position is given in the spline's own
  // space. The speed of 10 is what the ride test halves.
  SplineEnterExit* Trigger(engine::Spline* s, game::SplineType type, const Vec3& at) {
    engine::GameObject* g = engine_->CreateObject("Trigger", s->transform());
    g->SetLayer(engine::LayerMask::LevelTriggers);
    g->transform()->SetLocalPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = {6.0f, 3.5f, 1.2f};
    box->isTrigger = true;
    auto* t = g->AddComponent<SplineEnterExit>();
    t->splineType = type;
    t->splineSpeed = 10.0f;
    return t;
  }

  // A slide going down from z = 0 to z = 30, its exit at z = 24.
  engine::Spline* Slide(SplineEnterExit*& entry, SplineEnterExit*& exit) {
    auto* s = engine_->CreateObject("Slide")->AddComponent<engine::Spline>();
    for (Vec3 p :
         {Vec3(0, 0.15f, 0), Vec3(0, 0.15f, 5), Vec3(0, -2, 15), Vec3(0, -4, 25), Vec3(0, -6, 35)})
      s->AddControlPoint(p);
    entry = Trigger(s, game::SplineType::Enter, {0, 0.15f, 0});
    // The 24 is a distance along the curve, which is converted to the relative position that
    // Interpolate takes.
    exit = Trigger(s, game::SplineType::Exit, s->Interpolate(s->DistanceToRelative(24.0f)));
    return s;
  }

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(logLines_.begin(), logLines_.end(), line));
  }
};

TEST_F(SplineEnterExitTest, ARideFromEntryToExitHandsBackHalfTheSpeedLevelAndOnce) {
  for (bool resetAngles : {true, false}) {
    StartOver();
    logLines_.clear();
    SplineEnterExit *entry = nullptr, *exit = nullptr;
    engine::Spline* slide = Slide(entry, exit);
    exit->resetAngles = resetAngles;
    // One unit short of the entry, close enough for the ride to have begun within the three frames
    // below.
    ridertest::Vehicle v = Vehicle({0.0f, 0.15f, -1.0f});
    Frames(3);
    ASSERT_TRUE(v.move->splineActive);
    EXPECT_FALSE(v.hull->IsEnabled());
    EXPECT_TRUE(v.move->slideProbe->IsEnabled());
    EXPECT_EQ(entry->currentPlayer.get(), v.root);
    engine::Vec3 left{0.0f};
    // The limit of 600 frames turns a missed exit into a failed assert rather than an endless
    // loop.
    for (int i = 0; i < 600 && v.move->splineActive; ++i) Frames(1);
    ASSERT_FALSE(v.move->splineActive) << "the exit never saw the vehicle";
    left = v.root->transform()->position();
    // Handed back where the slide let it go, not at the slide's start.
    EXPECT_GT(left.z, 22.0f);
    // Half of the splineSpeed of 10 set in Trigger. The speed is the length of the whole vector,
    // so a downhill part counts towards it.
    EXPECT_NEAR(glm::length(v.body->velocity()), 5.0f, 0.05f);
    EXPECT_LT(v.body->velocity().y, 0.0f);  // still going downhill
    EXPECT_TRUE(v.hull->IsEnabled());
    EXPECT_FALSE(v.move->slideProbe->IsEnabled());
    const engine::Quat q = v.root->transform()->rotation();
    // A level rotation has w = 1. The slide falls about 2 units in 10 here, a pitch of roughly 11
    // degrees, which gives w = cos(5.7 degrees), about 0.995, clearly below the limit.
    if (resetAngles)
      EXPECT_NEAR(q.w, 1.0f, 1e-5f);
    else
      EXPECT_LT(q.w, 0.9999f);  // pitched down as the slide left it
    // The hull coming back on inside the exit does not run the exit again.
    Frames(60);
    // Count compares whole lines, so this proves the exit ran a single time with resetAngles on.
    // With it off, the line is not written at all.
    EXPECT_EQ(Count("honaChaye"), resetAngles ? 1 : 0);
    EXPECT_EQ(slide, exit->currentSpline.get());
  }
}

TEST_F(SplineEnterExitTest, OnlyThePlayerIsHandedOver) {
  SplineEnterExit *entry = nullptr, *exit = nullptr;
  Slide(entry, exit);
  // Parked 40 units away from the entry, so that if the ride started, the ball would have to be
  // the cause.
  ridertest::Vehicle v = Vehicle({0.0f, 0.15f, -40.0f});
  engine::GameObject* ball = engine_->CreateObject("Ball");
  ball->transform()->SetPosition({0.0f, 0.15f, 0.0f});
  // Without gravity the ball stays inside the entry box for all three frames instead of falling
  // out of it.
  ball->AddComponent<engine::Rigidbody>()->useGravity = false;
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  Frames(3);
  EXPECT_FALSE(v.move->splineActive);
  EXPECT_FALSE(v.move->splineController->IsEnabled());
  EXPECT_EQ(entry->currentPlayer.get(), nullptr);
}

TEST_F(SplineEnterExitTest, AnExitWithoutAnEntryStillHandsBackAtHalfSpeed) {
  SplineEnterExit *entry = nullptr, *exit = nullptr;
  Slide(entry, exit);
  // High above and well behind the slide, so no trigger fires by itself and the direct call below
  // is the one event.
  ridertest::Vehicle v = Vehicle({0.0f, 10.0f, -40.0f});
  // Gravity would add to the vertical speed and spoil the exact comparison with -2.
  v.body->useGravity = false;
  Frames(1);
  v.body->SetVelocity({0.0f, -4.0f, 20.0f});
  exit->OnTriggerEnter(*v.hull);
  EXPECT_FALSE(v.move->splineController->IsEnabled());
  EXPECT_FALSE(v.move->splineActive);
  // The velocity present at the exit is halved, from (-4, 20) to (-2, 10) in y and z; no ride had
  // set a speed before.
  const Vec3 vel = v.body->velocity();
  EXPECT_FLOAT_EQ(vel.y, -2.0f);
  EXPECT_FLOAT_EQ(vel.z, 10.0f);
  EXPECT_EQ(Count("honaChaye"), 1);
}

TEST_F(SplineEnterExitTest, TheSlideToolAppendsAfterExistingPoints) {
  engine::GameObject* g = engine_->CreateObject("Slide");
  auto* s = g->AddComponent<engine::Spline>();
  // This point must stay at index 0 and keep its missing anchor; the three markers become indices
  // 1 to 3.
  s->AddControlPoint({0, 0, -10});
  auto* tool = g->AddComponent<game::SplineGenerator>();
  for (float z : {0.0f, 10.0f, 20.0f}) {
    engine::GameObject* m = engine_->CreateObject("Marker", g->transform());
    m->transform()->SetLocalPosition({1.0f, 0.0f, z});
    // Rolls of 0, 10 and 20 degrees keep the markers distinguishable, so a rotation given to the
    // wrong point shows up.
    m->transform()->SetLocalEulerAngles({0.0f, 0.0f, z});
    tool->SplineTransfroms.push_back(m->transform());
  }
  tool->_SplineGenerator();
  ASSERT_EQ(s->ControlPointCount(), 4);
  EXPECT_FALSE(s->GetControlPoint(0).orientationAnchor);
  for (int k = 1; k <= 3; ++k) {
    const engine::ControlPoint& cp = s->GetControlPoint(k);
    EXPECT_EQ(cp.position, Vec3(1.0f, 0.0f, 10.0f * static_cast<float>(k - 1))) << k;
    EXPECT_TRUE(cp.orientationAnchor);
    // Each new point carries its own marker's rotation.
    const engine::Quat marker =
        tool->SplineTransfroms[static_cast<std::size_t>(k - 1)]->localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. A
    // neighbouring marker, 10 degrees off, would give cos(5 degrees), about 0.996, and fail.
    EXPECT_GT(std::abs(glm::dot(cp.rotation, marker)), 0.99999f) << k;
  }
  // The test never assigned CS, so the tool has to have found the spline on its own object.
  EXPECT_EQ(tool->CS.get(), s);
}

TEST_F(SplineEnterExitTest, TheBuildRoutineMakesOneGeneratorPerSection) {
  for (int sections : {0, 3}) {
    StartOver();
    engine::GameObject* g = engine_->CreateObject("Slide");
    auto* s = g->AddComponent<engine::Spline>();
    s->AddControlPoint({0, 0, 0});
    s->AddControlPoint({0, 0, 10});
    auto* tool = g->AddComponent<game::SplineGenerator>();
    tool->CS = s;
    tool->Sections = sections;
    tool->StartCoroutine("GeneratorBuild", tool->GeneratorBuild());
    // The list has its full length as soon as the routine is started; the generators' settings are
    // checked after two frames.
    ASSERT_EQ(static_cast<int>(tool->mGenerators.size()), sections);
    Frames(2);
    for (int i = 0; i < sections; ++i) {
      engine::SplineMeshGenerator* gen = tool->mGenerators[static_cast<std::size_t>(i)].get();
      ASSERT_NE(gen, nullptr);
      EXPECT_EQ(gen->gameObject()->name(), "Generator " + std::to_string(i));
      EXPECT_TRUE(gen->IsInitialized());
      EXPECT_FLOAT_EQ(gen->width, 20.0f);
      EXPECT_FLOAT_EQ(gen->height, 2.0f);
      EXPECT_TRUE(gen->swapUV);
      EXPECT_FALSE(gen->WantsCollider());
    }
  }
}

}  // namespace
