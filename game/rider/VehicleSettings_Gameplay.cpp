/*
 * Loads a vehicle body's throttle strength from the economy data and takes its female rider
 * anchors from named children. LoadSpeed runs both from Start and from PlayerScript, in either
 * order, since a repeat simply reads the record again.
 */
#include "game/rider/VehicleSettings_Gameplay.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/progress/EconomyManager.h"
#include "game/race/GameManager.h"

namespace game {

VehicleSettings_Gameplay::VehicleSettings_Gameplay() {
  Expose("SetFemaleIKs", &VehicleSettings_Gameplay::SetIKS);
}

void VehicleSettings_Gameplay::Start() { LoadSpeed(); }

void VehicleSettings_Gameplay::LoadSpeed() {
  EconomyManager* em = EconomyManager::instance.get();
  GameEconomy* eco = em ? em->Game_Eco.get() : nullptr;
  // With no economy data the speed already set stays in force.
  if (!eco) return;
  // The race's own choice (a trial vehicle during a trial), else the saved one.
  const GameManager* gm = GameManager::instance;
  const int index = gm ? gm->currentVehicle : eco->userstats.user_Current_Vehicle;
  if (index < 0 || index >= static_cast<int>(eco->vehicles.size())) {
    engine::LogError("VehicleSettings_Gameplay: vehicle " + std::to_string(index) +
                     " has no economy record; keeping speed " + std::to_string(speed));
    return;
  }
  speed = eco->vehicles[static_cast<std::size_t>(index)].Speed;
  char buf[32];
  // to_chars writes no terminating null, so the string is built from the range up to `end`. It
  // gives the shortest exact form: 55.0f becomes "55".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, speed);
  engine::Log("Speed : " + (ec == std::errc() ? std::string(buf, end) : std::string("?")));
}

// A child that is not found is logged and its anchor becomes null, replacing whatever was assigned
// before; the remaining anchors are still looked up.
void VehicleSettings_Gameplay::SetIKS() {
  engine::Transform* t = transform();
  auto child = [t](const char* name) -> engine::GameObject* {
    engine::Transform* c = t->Find(name);
    if (!c) engine::LogError("SetFemaleIKs: '" + t->gameObject()->name() + "' has no " + name);
    return c ? c->gameObject() : nullptr;
  };
  leftHandIKFemale = child("lefthandposFemale");
  rightHandIKFemale = child("righthandposFemale");
  leftFootIKFemale = child("leftlegFemale");
  rightFootIKFemale = child("rightlegFemale");
  headLookAtFemale = child("headlookatFemale");
  mainbodyTransformFemale = child("PlayerTransformFemale");
}

}  // namespace game
