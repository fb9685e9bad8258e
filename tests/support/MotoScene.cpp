/*
 * Builds the motorcycle test scene in the current engine: a static box as ground, and a bike
 * cloned from the content template, with pointers to its parts.
 */
#include "tests/support/MotoScene.h"

#include "content/moto/MotoTemplate.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/rider/PlayerMove.h"

namespace mototest {

engine::GameObject* Street() {
  engine::GameObject* g = engine::Engine::Get().CreateObject("Street");
  g->SetTag("street");
  g->transform()->SetPosition({0.0f, -0.5f, 0.0f});
  // Half the height of 1.0 above the centre at -0.5 puts the top at y = 0.
  g->AddComponent<engine::BoxCollider>()->size = {30.0f, 1.0f, 8.0f};
  return g;
}

Bike SpawnBike(const engine::Vec3& at) {
  engine::GameObject* templ = content::BuildMotoTemplate();
  Bike b;
  b.templ = templ;
  b.root = engine::Instantiate(templ, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  b.mc = b.root->GetComponent<game::Motorcycle_Controller>();
  // Stays null when the clone's root has no controller.
  b.rider = b.mc ? b.mc->CharacterIK.get() : nullptr;
  return b;
}

void MotoTest::Press(const char* button, bool down) { engine::Input::SetButton(button, down); }

}  // namespace mototest
