#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace content {

// Shared pieces of the course's props and hazards, built once per scene.
struct PropKit {
  engine::GameObject* explosionBurst = nullptr;  // template of the blast's particles
};
PropKit BuildPropKit();

// Which side of the channel a prop stands on: -1 left, +1 right. Props stand at
// the channel's edge, off the vehicle's line; their hit volume reaches the line,
// and a hit throws them up and outwards, away from the rider.
struct Spot {
  float side = 1.0f;
  float z = 0.0f;
  float y = 0.0f;
};

// A bystander standing in the shallows: "Boy" or "Girl".
engine::GameObject* Bystander(engine::Transform* parent, const Spot& at, const std::string& title,
                              const engine::Vec4& clothes);
// A beach ball bobbing and spinning in the water ("Ball").
engine::GameObject* BeachBall(engine::Transform* parent, const Spot& at, const engine::Vec4& color);
// A deck chair ("Chair") and a bar table with a glass ("Table") in the shallows.
engine::GameObject* DeckChair(engine::Transform* parent, const Spot& at, const engine::Vec4& color);
engine::GameObject* BarTable(engine::Transform* parent, const Spot& at);
// An exploding barrel beside the line: touching it kills, the blast throws what is near.
engine::GameObject* ExplodingBarrel(engine::Transform* parent, const Spot& at, const PropKit& kit);
// A giant gull that stalks a swimmer off the line, snatches them and flies off.
engine::GameObject* GrabbingGull(engine::Transform* parent, const engine::Vec3& swimmerAt,
                                 const engine::Vec3& gullAt);

}  // namespace content
