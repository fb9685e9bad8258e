#pragma once

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {
class BodyTrigger;
class IK_Snap_new;
class PlayerMove;
class PlayerScript;
class VehicleSettings_Gameplay;
}  // namespace game

namespace ridertest {

// A flat stretch of water, its top at y = 0.
engine::GameObject* Water();

// A bare vehicle: root tagged "Player" on the vehicle layer with body, hull
// (its root at the hull's centre) and motion component.
struct Vehicle {
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::BoxCollider* hull = nullptr;
  game::PlayerMove* move = nullptr;
};
Vehicle MakeVehicle(const engine::Vec3& at);

// A rider model with an animator, a pose component and a ragdoll template, under `parent`.
game::IK_Snap_new* MakeRider(engine::Transform* parent, const std::string& name, int type);
// A vehicle body with both anchor sets, under `parent`.
game::VehicleSettings_Gameplay* MakeBody(engine::Transform* parent, const std::string& name,
                                         float seatZ);
// A body sensor under `parent`.
game::BodyTrigger* MakeSensor(engine::Transform* parent);

}  // namespace ridertest
