#include "game/rider/RunnerController.h"

namespace game {

void RunnerController::SetSplineSpeed() { defaultSpeed = Speed; }

}  // namespace game
