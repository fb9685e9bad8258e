/*
 * Fills a spline with control points taken from marker transforms and creates mesh generators that
 * follow it. Awake registers the filling step under a name, while GeneratorBuild is a separate
 * coroutine that calls buildGenerator for each section. Both work on CS, which the filling step
 * looks up when it is unset, so that step has to come first unless CS is already assigned.
 */
#include "game/track/SplineGenerator.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshGenerator.h"

namespace game {

void SplineGenerator::Awake() {
  Expose("SplineGenerate_Editor", &SplineGenerator::_SplineGenerator);
}

void SplineGenerator::_SplineGenerator() {
  // The slide's own spline first: with several slides in a scene, the first one
  // found anywhere would be another slide's.
  if (!CS) CS = GetComponent<engine::Spline>();
  if (!CS) CS = engine::FindObjectOfType<engine::Spline>();
  engine::Spline* s = CS.get();
  if (!s) {
    engine::LogError("SplineGenerator on '" + gameObject()->name() + "': no spline to fill");
    return;
  }
  // Points are appended and existing ones kept, so a second run adds the markers again. Unset
  // markers are skipped.
  for (const engine::Ref<engine::Transform>& marker : SplineTransfroms) {
    if (!marker) continue;
    // The point just appended, wherever the spline's existing points end.
    const int k = s->AddControlPoint(s->ToLocalPosition(marker->position()));
    s->SetControlPointLocalRotation(k, marker->localRotation());
    s->Refresh();
    s->SetOrientationAnchor(k, true);
    s->Refresh();
  }
}

engine::SplineMeshGenerator* SplineGenerator::buildGenerator() {
  engine::GameObject* g = engine::Engine::Get().CreateObject("Generator", transform());
  auto* gen = g->AddComponent<engine::SplineMeshGenerator>();
  gen->autoRefresh = false;
  gen->spline = CS;
  gen->cache = true;
  gen->shape = engine::SplineMeshGenerator::CrossSection::Channel;
  gen->width = 20.0f;
  gen->height = 2.0f;
  gen->optimize = false;
  gen->swapUV = true;
  gen->addCollider = false;
  return gen;
}

engine::Routine SplineGenerator::GeneratorBuild() {
  mGenerators.clear();
  for (int i = 0; i < Sections; ++i) {
    engine::SplineMeshGenerator* gen = buildGenerator();
    gen->gameObject()->SetName("Generator " + std::to_string(i));
    mGenerators.push_back(gen);
  }
  // Waiting starts after the whole set exists, and a reference that turns null ends its own wait.
  for (const engine::Ref<engine::SplineMeshGenerator>& gen : mGenerators)
    while (gen && !gen->IsInitialized()) co_await engine::NextFrame{};
}

}  // namespace game
