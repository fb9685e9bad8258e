/*
 * Ties each scene index to a name and a builder function; the three race scenes share
 * BuildRaceScene and differ only in the index they pass to it.
 */
#include "content/Scenes.h"

#include "content/moto/StuntParkScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/RaceScene.h"
#include "engine/core/Engine.h"
#include "game/LevelSets.h"

namespace content {

using game::kBonusRaceScene;
using game::kCareerRaceScene;
using game::kChallengeRaceScene;
using game::kMenuScene;
using game::kStuntParkScene;

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kMenuScene, "Menu", BuildMenuScene);
  // The builder is registered without arguments, so a lambda fixes the index; it must match the
  // index registered beside it.
  engine.RegisterScene(kCareerRaceScene, "Race", [] { BuildRaceScene(kCareerRaceScene); });
  engine.RegisterScene(kChallengeRaceScene, "RaceChallange",
                       [] { BuildRaceScene(kChallengeRaceScene); });
  engine.RegisterScene(kBonusRaceScene, "RaceBonus", [] { BuildRaceScene(kBonusRaceScene); });
  engine.RegisterScene(kStuntParkScene, "StuntPark", BuildStuntParkScene);
}

}  // namespace content
