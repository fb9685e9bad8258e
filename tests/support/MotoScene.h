#pragma once

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace game {
class IK_Snap1;
class Motorcycle_Controller;
}  // namespace game

namespace mototest {

// A flat street, its top at y = 0, tagged as the motorcycle's ground.
engine::GameObject* Street();

// The game's motorcycle, cloned from its template at `at` (its root where the wheels touch).
struct Bike {
  engine::GameObject* templ = nullptr;
  engine::GameObject* root = nullptr;
  game::Motorcycle_Controller* mc = nullptr;
  game::IK_Snap1* rider = nullptr;
};
Bike SpawnBike(const engine::Vec3& at = {0.0f, 0.02f, 0.0f});

class MotoTest : public testsupport::EngineTest {
 protected:
  // Holds or lets go of a named on-screen button, seen from the next frame.
  static void Press(const char* button, bool down);
};

}  // namespace mototest
