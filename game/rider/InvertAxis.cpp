#include "game/rider/InvertAxis.h"

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"

namespace game {

int VerticalAxisMultiplier() {
  const int stored =
      engine::Prefs::GetInt(PrefKeys::YAxisInvertMultiplier, PrefDefaults::YAxisInvertMultiplier);
  return stored == -1 ? -1 : 1;
}

float VehicleVerticalAxis() {
  return engine::Input::GetAxis("Vertical") * static_cast<float>(VerticalAxisMultiplier());
}

float VehicleVerticalAxisRaw() {
  return engine::Input::GetAxisRaw("Vertical") * static_cast<float>(VerticalAxisMultiplier());
}

}  // namespace game
