#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

class MovedStaticTest : public PhysicsTest {
 protected:
  GameObject* Trigger(const std::string& name, const Vec3& pos, const Vec3& size) {
    GameObject* g = Box(name, pos, size);
    g->GetComponent<engine::BoxCollider>()->isTrigger = true;
    return g;
  }
  int EntersFrom(const Recorder& log, const std::string& name) const {
    int n = 0;
    for (const std::string& line : log.log) n += line == "enter " + name;
    return n;
  }
};

// Static colliders moved by code every step, slowly, fast and by jumps, through resting
// (then sleeping) balls, a kinematic carrier with a trigger and a field of other statics,
// while statics come and go and a body is put down in the middle of the field, with a ray
// cast after each step (its box updates come before the step's own): each ball hears the
// sweeping trigger once, and debug builds find the broadphase's pairs for every moved box
// the same as Bullet's own tree search, and every update skipped as one that repeats the
// last gives Bullet's box.
TEST_F(MovedStaticTest, MovedStaticsMeetWhatTheyPass) {
  Floor();
  std::vector<Recorder*> balls;
  for (int i = 0; i < 5; ++i) {
    GameObject* ball = Ball("ball" + std::to_string(i), Vec3(-8.0f + 4.0f * i, 0.5f, 0.0f));
    Body(ball);
    balls.push_back(ball->AddComponent<Recorder>());
  }
  GameObject* carrier = Box("carrier", Vec3(0, 1.5f, -6), Vec3(1.0f));
  Body(carrier)->isKinematic = true;
  GameObject* sensor = Trigger("sensor", Vec3(0, 1.5f, -6), Vec3(1.5f));
  sensor->transform()->SetParent(carrier->transform());
  std::vector<GameObject*> field;
  for (int x = 0; x < 20; ++x)
    for (int z = 0; z < 15; ++z)
      field.push_back(Box("field", Vec3(-10.0f + x, 3.5f, -7.0f + z), Vec3(0.8f)));
  GameObject* sweeper = Trigger("sweeper", Vec3(-14, 2, 0), Vec3(9.0f, 5.0f, 14.0f));
  GameObject* creeper = Trigger("creeper", Vec3(-4, 3.5f, 0.5f), Vec3(1.0f));
  GameObject* jumper = Box("jumper", Vec3(6, 3.5f, 0), Vec3(1.0f));
  GameObject* diver = Ball("diver", Vec3(30, 3.5f, 30), 1.2f);  // put into the field by code
  Body(diver, 1.0f, false);
  Steps(150);  // the balls come to rest and fall asleep
  for (int step = 0; step < 120; ++step) {
    const float t = static_cast<float>(step);
    sweeper->transform()->SetPosition(Vec3(-14.0f + 0.25f * t, 2.0f, 0.0f));
    creeper->transform()->SetPosition(Vec3(-4.0f + 0.01f * t, 3.5f, 0.5f));
    if (step % 20 == 0) jumper->transform()->SetPosition(Vec3(step % 40 ? 6.0f : -6.0f, 3.5f, 0));
    carrier->transform()->SetPosition(Vec3(0.1f * t - 6.0f, 1.5f, -6.0f));
    if (step == 30) diver->transform()->SetPosition(Vec3(-2.5f, 3.5f, -3.5f));
    if (step == 60) {
      for (GameObject* g : field) engine::Destroy(g);
      Box("late", Vec3(2.0f, 3.5f, 0.0f), Vec3(0.8f));
    }
    Steps(1);
    engine::Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));  // brings the boxes up to date
  }
  for (Recorder* ball : balls) EXPECT_EQ(EntersFrom(*ball, "sweeper"), 1);
  EXPECT_FALSE(LoggedError("differ from Bullet's search"));
}

}  // namespace
}  // namespace physicstest
