#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Spline;
class SplineMeshGenerator;
}  // namespace engine

namespace game {

// The level builder's slide tool: turns a row of marker objects into a slide's
// spline and makes mesh generators that extrude the chute along it.
class SplineGenerator final : public engine::Behaviour {
  FLUME_COMPONENT(SplineGenerator)
 public:
  std::vector<engine::Ref<engine::Transform>> SplineTransfroms;
  engine::Ref<engine::Spline> CS;
  std::vector<engine::Ref<engine::SplineMeshGenerator>> mGenerators;
  int Sections = 6;

  // "SplineGenerate_Editor": appends one control point per marker, in order.
  void _SplineGenerator();
  // Creates `Sections` generators and waits, frame by frame, until each has built.
  engine::Routine GeneratorBuild();
  // One generator extruding a 20 x 2 rectangle along CS.
  engine::SplineMeshGenerator* buildGenerator();

  void Awake() override;
};

}  // namespace game
