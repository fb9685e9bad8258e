// The 3D stages behind the screens: a lit podium with the browsed rider, another
// with the browsed vehicle, each turning slowly, and the main menu's scenery.
#include "content/EconomyData.h"
#include "content/kit/Parts.h"
#include "content/scenes/menu/MenuParts.h"
#include "content/vehicle/RiderModels.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TweenRotation.h"
#include "game/menus/EquippedRide.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/GameEconomy.h"
#include "game/rider/IK_Snap_new.h"

namespace content::menu {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

using kit::Part;

// The root gets no parent and no position here, so every stage made by this function stands in the
// same place, and no two should be active together.
GameObject* Podium(const std::string& name) {
  GameObject* stage = engine::Engine::Get().CreateObject(name);
  Transform* t = stage->transform();
  Part(t, "Pool", PrimitiveShape::Cylinder, {0, -0.35f, 0}, {7.0f, 0.2f, 7.0f},
       {0.15f, 0.55f, 0.85f, 1})
      ->GetComponent<engine::MeshRenderer>()
      ->material.water = true;
  Part(t, "Podium", PrimitiveShape::Cylinder, {0, -0.1f, 0}, {3.0f, 0.4f, 3.0f},
       {0.95f, 0.95f, 0.92f, 1});
  Part(t, "Rim", PrimitiveShape::Cylinder, {0, 0.1f, 0}, {3.2f, 0.06f, 3.2f},
       {0.98f, 0.55f, 0.12f, 1});
  return stage;
}

// Turns a stage's models slowly about the vertical axis, for ever.
Transform* Turntable(Transform* stage) {
  // The loop runs from 200 to 560 degrees, exactly one full turn, so the jump back to the start
  // can't be seen; a span that isn't a multiple of 360 would make the models snap. At 14 seconds a
  // turn that is about 26 degrees a second.
  GameObject* table = engine::Engine::Get().CreateObject("Turntable", stage);
  auto* turn = table->AddComponent<engine::TweenRotation>();
  turn->from = Vec3(0.0f, 200.0f, 0.0f);
  turn->to = Vec3(0.0f, 560.0f, 0.0f);
  turn->duration = 14.0f;
  turn->style = engine::Tweener::Style::Loop;
  return table->transform();
}

// Where the vehicle's root stands on the podium: its hull's keel just on the rim.
constexpr float kRideHeight = 0.36f;

// The equipped vehicle under the rider: every vehicle's model, one shown at a time.
void BuildRide(Transform* table, std::size_t vehicles) {
  // BuildStageMoves searches the character stage for the name "Ride" and gives up on all hops and
  // flourishes if it is missing. Models are added by rising index, so equipped->vehicles[i] is
  // vehicle i.
  GameObject* ride = engine::Engine::Get().CreateObject("Ride", table);
  ride->transform()->SetLocalPosition({0.0f, kRideHeight, 0.0f});
  auto* equipped = ride->AddComponent<game::EquippedRide>();
  for (std::size_t i = 0; i < vehicles; ++i) {
    GameObject* model = BuildVehicleModel(ride->transform(), static_cast<int>(i));
    model->SetActive(false);
    equipped->vehicles.push_back(model);
  }
}

void BuildCharacterStage(MenuBuild& b) {
  GameObject* stage = Podium("CharacterSelectionContainer");
  Transform* table = Turntable(stage->transform());
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  // With no economy asset, or an empty list in it, the count falls back to 1, so the stage still
  // gets vehicle 0 and, by the same rule below, one rider with default name and type.
  BuildRide(table, eco && !eco->vehicles.empty() ? eco->vehicles.size() : 1);
  const std::size_t count = eco && !eco->characters.empty() ? eco->characters.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* c = eco && i < eco->characters.size() ? &eco->characters[i] : nullptr;
    GameObject* model =
        engine::Engine::Get().CreateObject("Character" + std::to_string(i + 1), table);
    // Child 0 shows while browsing, child 1 once the rider is chosen.
    Part(model->transform(), "Browse", PrimitiveShape::Cylinder, {0, 0.14f, 0}, {1.6f, 0.02f, 1.6f},
         {0.3f, 0.8f, 1.0f, 1});
    // It shares the browse disc's centre but is wider and thicker (1.8 by 0.03 against 1.6 by
    // 0.02), so it covers that disc even when both are on.
    Part(model->transform(), "Equipped", PrimitiveShape::Cylinder, {0, 0.14f, 0},
         {1.8f, 0.03f, 1.8f}, {1.0f, 0.84f, 0.1f, 1})
        ->SetActive(false);
    const std::string name = c ? c->Character_Name : "Rider";
    const RiderLook look =
        LookFor(static_cast<int>(i), name, RiderTypeOf(c ? c->riderType : "male"));
    // Created after both discs so that they keep child places 0 and 1. The holder carries the seat
    // offset because the hop's position keys start and end at zero: an offset on the rider itself
    // would be lost when the hop plays. BuildStageMoves finds the holder by this name and animates
    // its first child.
    GameObject* holder = engine::Engine::Get().CreateObject("Rider", model->transform());
    holder->transform()->SetLocalPosition(Vec3(0.0f, kRideHeight, 0.0f) + RiderSeat(look.type));
    game::IK_Snap_new* rider = BuildRider(holder->transform(), look);
    rider->useIK = false;
    model->SetActive(false);
    // The order is the lookup: the select handler in StageMoves reads
    // characterobjects[CharactercurrentItemId - 1], so id 1 is the model built at i = 0.
    b.mm->characterobjects.push_back(model);
  }
  b.mm->CharacterSelectionContainer = stage;
}

void BuildVehicleStage(MenuBuild& b) {
  GameObject* stage = Podium("itemsContainer");
  Transform* table = Turntable(stage->transform());
  GameObject* models = engine::Engine::Get().CreateObject("model_vehicles", table);
  // Height and scale sit on this shared parent because the squash flourish keys a model's own
  // scale around 1 and would overwrite a 0.7 set there.
  models->transform()->SetLocalPosition({0.0f, 0.35f, 0.0f});
  // Small enough to turn between the stats card and the arrows without going under them.
  models->transform()->SetLocalScale(Vec3(0.7f));
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  const std::size_t count = eco && !eco->vehicles.empty() ? eco->vehicles.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    GameObject* model = BuildVehicleModel(models->transform(), static_cast<int>(i));
    model->SetActive(false);
    b.mm->itemsObjects.push_back(model);
  }
  b.mm->model_vehicles = models;
  b.mm->itemsContainer = stage;
  // Both podiums share one spot, so this one starts hidden while the character stage is left
  // active.
  stage->SetActive(false);
}

// Slides and palms behind the podium, shown with the main menu only.
void BuildScenery(MenuBuild& b) {
  GameObject* scenery = engine::Engine::Get().CreateObject("MainMenuObjects");
  Transform* t = scenery->transform();
  Part(t, "Tower", PrimitiveShape::Box, {-5.5f, 2.5f, 9.0f}, {1.6f, 5.0f, 1.6f},
       {0.95f, 0.9f, 0.8f, 1});
  Part(t, "TowerTop", PrimitiveShape::Box, {-5.5f, 5.2f, 9.0f}, {2.2f, 0.4f, 2.2f},
       {0.98f, 0.55f, 0.12f, 1});
  for (int i = 0; i < 6; ++i) {
    // Each piece steps 1.4 in x, -0.75 in y and -0.2 in z: piece 0 is at (-4.2, 4.6, 8.5), by the
    // tower, and piece 5 at (2.8, 0.85, 7.5).
    const float f = static_cast<float>(i);
    Part(t, "Flume" + std::to_string(i), PrimitiveShape::Capsule,
         {-4.2f + 1.4f * f, 4.6f - 0.75f * f, 8.5f - 0.2f * f}, {0.9f, 1.6f, 0.9f},
         {0.1f, 0.6f, 0.95f, 1})
        ->transform()
        ->SetLocalEulerAngles({0, 0, -60});
  }
  for (float x : {-8.0f, 7.5f, 10.5f}) {
    Part(t, "Palm", PrimitiveShape::Cylinder, {x, 2.0f, 12.0f}, {0.35f, 4.0f, 0.35f},
         {0.55f, 0.4f, 0.25f, 1});
    Part(t, "Leaves", PrimitiveShape::Sphere, {x, 4.2f, 12.0f}, {2.6f, 1.0f, 2.6f},
         {0.2f, 0.65f, 0.3f, 1});
  }
  b.mm->MainMenuObjects = scenery;
}

}  // namespace

// b.mm must be set before this runs, since the builders store their objects there without a check.
void BuildStages(MenuBuild& b) {
  BuildCharacterStage(b);
  BuildVehicleStage(b);
  BuildScenery(b);
}

}  // namespace content::menu
