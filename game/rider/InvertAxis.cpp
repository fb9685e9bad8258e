#include "game/rider/InvertAxis.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"

namespace game {

int VerticalAxisMultiplier() {
  // Read every frame by the vehicle and the autopilot: the key is made once.
  static const std::string key = PrefKeys::YAxisInvertMultiplier;
  const int stored = engine::Prefs::GetInt(key, PrefDefaults::YAxisInvertMultiplier);
  return stored == -1 ? -1 : 1;
}

float VehicleVerticalAxis() {
  return engine::Input::GetAxis("Vertical") * static_cast<float>(VerticalAxisMultiplier());
}

float VehicleVerticalAxisRaw() {
  return engine::Input::GetAxisRaw("Vertical") * static_cast<float>(VerticalAxisMultiplier());
}

}  // namespace game
