/*
 * Builds water slides and force zones as object trees under a parent transform. A slide starts as
 * a list of points that become marker objects, then a spline, then a mesh extruded along that
 * spline, with thin trigger boxes placed on it afterwards by distance. Jets and lifts share one
 * zone builder, which pairs a trigger box with a force component, and then add their own visuals
 * and particles. The order matters: the spline has to be generated before anything is extruded or
 * measured along it.
 */
#include "content/track/Slides.h"

#include "content/track/SegmentKit.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "game/rider/constantForce.h"
#include "game/track/SplineEnterExit.h"
#include "game/track/SplineGenerator.h"

namespace content {

using engine::GameObject;
using engine::SplineMeshGenerator;
using engine::Transform;
using engine::Vec3;

namespace {

// One extrusion of the chute; the floor sits the vehicle's ride height under the path.
SplineMeshGenerator* Extrude(engine::Spline& spline, const std::string& name,
                             SplineMeshGenerator::CrossSection shape, const ChuteLook& look) {
  GameObject* g = SegmentKit::Empty(spline.transform(), name, Vec3(0.0f));
  auto* gen = g->AddComponent<SplineMeshGenerator>();
  gen->spline = &spline;
  gen->shape = shape;
  gen->width = look.width;
  gen->height = look.height;
  // The section is raised by half its height and lowered by the ride height, which puts its bottom
  // edge at minus the ride height. With the default height of 3.2 the offset is 1.6 minus the ride
  // height.
  gen->offset = {0.0f, look.height * 0.5f - kVehicleRideHeight};
  gen->ringsPerUnit = 1.0f;
  // Runs after the fields above are set, because the mesh is built from them and the caller reads
  // it straight away for the collider.
  gen->Refresh();
  return gen;
}

// Makes two kinds of emitter. A looping one starts by itself and streams at `rate`; a one-shot one
// stays idle until something plays it, then throws 60 particles at once, so its callers pass a
// rate of 0.
engine::ParticleSystem* Fountain(Transform* parent, const Vec3& at, float rate, bool loop) {
  GameObject* g = SegmentKit::Empty(parent, "Fountain", at);
  g->transform()->SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});  // emitters point along +Z: up
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.loop = loop;
  ps->main.playOnAwake = loop;
  ps->main.duration = loop ? 1.0f : 0.5f;
  ps->main.startLifetime = 0.9f;
  ps->main.startSpeed = 7.0f;
  ps->main.startSize = 0.35f;
  ps->main.startColor = {0.85f, 0.95f, 1.0f, 0.85f};
  ps->main.gravityModifier = 1.0f;
  ps->shape.angle = 12.0f;
  ps->shape.radius = 0.3f;
  ps->emission.rateOverTime = rate;
  ps->emission.burstCount = loop ? 0 : 60;
  ps->fadeOut = true;
  return ps;
}

// The box is centred on `center`, so callers pass midpoints and full extents, not corners. The
// force component sits on the same object as the trigger.
GameObject* Zone(Transform* parent, const std::string& name, const Vec3& center, const Vec3& size,
                 game::ForceType kind, float force) {
  GameObject* zone = SegmentKit::Empty(parent, name, center);
  zone->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  auto* push = zone->AddComponent<game::constantForce>();
  push->forceApply = kind;
  push->forceSpeed = force;
  return zone;
}

}  // namespace

engine::Spline* SlideKit::Spline(Transform* parent, const std::string& name,
                                 const std::vector<Vec3>& path, const ChuteLook& look) {
  GameObject* slide = SegmentKit::Empty(parent, name, Vec3(0.0f));
  auto* spline = slide->AddComponent<engine::Spline>();
  // The slide tool lays the spline through marker objects, as a level builder does.
  auto* tool = slide->AddComponent<game::SplineGenerator>();
  // The tool needs its target spline and its markers, in path order, before it generates. The
  // slide object sits at the parent's origin, so path points serve unchanged as marker positions.
  tool->CS = spline;
  for (std::size_t i = 0; i < path.size(); ++i)
    tool->SplineTransfroms.push_back(
        SegmentKit::Empty(slide->transform(), "Marker " + std::to_string(i), path[i])->transform());
  tool->_SplineGenerator();

  SplineMeshGenerator* chute =
      Extrude(*spline, "Chute", SplineMeshGenerator::CrossSection::Channel, look);
  auto* floor = chute->gameObject()->AddComponent<engine::MeshCollider>();
  // Shares the extruded mesh, so the surface that is hit matches the one that is drawn.
  floor->sharedMesh = chute->mesh;
  chute->gameObject()->SetTag("Water");  // a chute is part of the water course
  chute->gameObject()->SetLayer(engine::LayerMask::Slides);
  if (auto* r = chute->GetComponent<engine::MeshRenderer>()) {
    r->material.color = look.color;
    r->material.name = "Chute";
  }
  if (look.roof) {
    SplineMeshGenerator* roof =
        Extrude(*spline, "Roof", SplineMeshGenerator::CrossSection::Roof, look);
    roof->addCollider = false;
    if (auto* r = roof->GetComponent<engine::MeshRenderer>()) {
      // Slightly brighter than the chute and see-through: the default green of 0.75 becomes 0.825
      // and the alpha of 1 becomes 0.4.
      r->material.color = look.color * engine::Vec4(1.1f, 1.1f, 1.1f, 0.4f);
      r->material.transparent = true;
      r->material.name = "ChuteRoof";
      r->castShadows = false;
    }
  }
  return spline;
}

// `at` is a distance along the path in units, converted to the spline's relative position before
// sampling. The box takes the path's orientation there, so it stands across the slide even where
// the path bends or drops.
GameObject* SlideKit::Trigger(engine::Spline& slide, bool entry, float at, float speed) {
  const float rel = slide.DistanceToRelative(at);
  GameObject* g = SegmentKit::Empty(slide.transform(), entry ? "SlideEntry" : "SlideExit",
                                    slide.Interpolate(rel));
  g->transform()->SetLocalRotation(slide.GetOrientation(rel));
  g->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->size = {6.0f, 3.5f, 1.2f};
  box->isTrigger = true;
  auto* end = g->AddComponent<game::SplineEnterExit>();
  end->splineType = entry ? game::SplineType::Enter : game::SplineType::Exit;
  end->splineSpeed = speed;
  return g;
}

engine::Spline* SlideKit::Slide(Transform* parent, const std::string& name,
                                const std::vector<Vec3>& path, float speed, const ChuteLook& look,
                                float exitBefore) {
  engine::Spline* s = Spline(parent, name, path, look);
  Trigger(*s, true, 0.0f, speed);
  // Measured back from the end: a path 40 units long with the default of 4 gets its exit at 36.
  // The path has to be longer than `exitBefore`, or the exit would not lie after the entry.
  Trigger(*s, false, s->Length() - exitBefore, speed);
  return s;
}

GameObject* SlideKit::Jet(Transform* parent, float z0, float z1, float y, float force) {
  const float len = z1 - z0;
  // The box is 2.4 high and centred 0.8 above `y`, so it reaches from 0.4 below the surface to 2.0
  // above it.
  GameObject* jet = Zone(parent, "Jet", {0.0f, y + 0.8f, (z0 + z1) * 0.5f},
                         {kChannelWidth - 0.2f, 2.4f, len}, game::ForceType::oneTime, force);
  // Chevrons on the water show where the jets push, and which way.
  for (float z = z0 + 1.5f; z < z1 - 1.0f; z += 3.0f)
    for (float side : {-1.0f, 1.0f}) {
      // The two halves of a pair turn 35 degrees in opposite directions to form an arrow. From 0
      // to 12 the pairs lie at 1.5, 4.5, 7.5 and 10.5.
      GameObject* c = SegmentKit::Block(parent, "Chevron", {side * 1.2f, y + 0.02f, z},
                                        {2.6f, 0.04f, 0.5f}, {0.9f, 0.97f, 1.0f, 0.9f}, false);
      c->transform()->SetLocalEulerAngles({0.0f, side * 35.0f, 0.0f});
    }
  // Thirds of the length give four pairs, at 0, 4, 8 and 12 for a jet of 12. The 0.01 keeps the
  // last pair when rounding carries z just past z1. The step comes from the length, so z1 must lie
  // beyond z0.
  for (float z = z0; z <= z1 + 0.01f; z += len / 3.0f)
    for (float side : {-1.0f, 1.0f})
      Fountain(parent, {side * (kChannelWidth * 0.5f - 0.4f), y, z}, 18.0f, true);
  jet->GetComponent<game::constantForce>()->ParticlesBoost =
      Fountain(parent, {0.0f, y, z0 + 1.0f}, 0.0f, false);
  return jet;
}

GameObject* SlideKit::Lift(Transform* parent, float z0, float z1, float y0, float y1, float force) {
  // Used for both the trigger and the visible box, so the water the player sees is exactly the
  // region that lifts. Both ranges must run from low to high to give positive sizes.
  const Vec3 size{kChannelWidth, y1 - y0, z1 - z0};
  GameObject* lift = Zone(parent, "Lift", {0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, size,
                          game::ForceType::Constant, force);
  // The rising water column the player sees.
  auto* r = lift->AddComponent<engine::MeshRenderer>();
  r->shape = engine::PrimitiveShape::Box;
  r->size = size;
  r->material.color = {0.55f, 0.85f, 1.0f, 0.35f};
  r->material.transparent = true;
  r->material.water = true;
  r->material.name = "LiftWater";
  r->castShadows = false;
  for (float z = z0 + 1.0f; z < z1; z += 3.0f)
    Fountain(parent, {0.0f, y0 + 0.5f, z}, 30.0f, true)->main.startSpeed = 12.0f;
  lift->GetComponent<game::constantForce>()->ParticlesBoost =
      Fountain(parent, {0.0f, y0 + 0.5f, (z0 + z1) * 0.5f}, 0.0f, false);
  return lift;
}

}  // namespace content
