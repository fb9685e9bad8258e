/*
 * Writes starting values straight into the static members of the menu, race and park classes, then
 * has EconomyManager reset its energy. The three helpers touch separate classes, so none depends
 * on another having run. Nothing is gathered automatically: a static that outlives its scene keeps
 * its old value unless a line here sets it.
 */
#include "game/GameStatics.h"

#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/EconomyManager.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/ConsentScript.h"

namespace game {

namespace {

void ResetMenuStatics() {
  // 0 is the career set.
  MainMenuController::modeType = 0;
  MainMenuController::LevelSelection = false;
  MainMenuController::qualityFixedForRun = false;
  MainMenuController::frameHeightFixedForRun = false;
  MainMenuController::PlayAnim = false;
  loading::splashShownOnce = false;
  ConsentScript::startedThisRun = false;
  AdsManager::userConsent = false;
}

void ResetRaceStatics() {
  GameManager::levelsPlayed = 0;
  GameManager::NumberOfRevivals = 0;
  Checkpoint::lastPoint.reset();
  Checkpoint::moto.reset();
  Checkpoint::scoreAtLastPoint = 0;
  PlayerMove::crash = false;
  PlayerMove::hasEnterenCheckpoint = false;
  PlayerMove::score = 0;
  // Unlike the flags around it, this one starts true; the autopilot counts a vehicle as stuck only
  // while it is set.
  PlayerMove::isControllable = true;
  PlayerMove::crashed = false;
  BodyTrigger::finish = false;
}

void ResetParkStatics() {
  Motorcycle_Controller::crash = false;
  Motorcycle_Controller::crashed = false;
  Motorcycle_Controller::isControllable = true;
  Motorcycle_Controller::score = 0;
  Motorcycle_Controller::hasEnterenCheckpoint = false;
  IK_Snap1::inStunt = false;
  IK_Snap1::alternateCall = false;
}

}  // namespace

void ResetGameStatics() {
  ResetMenuStatics();
  ResetRaceStatics();
  ResetParkStatics();
  EconomyManager::ResetEnergy();
}

}  // namespace game
