#include "game/rider/PlayerMove.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"

namespace game {

void PlayerMove::Start() {
  crash = false;
  crashed = false;
  isControllable = true;
  rgBody = GetComponent<engine::Rigidbody>();
  auto& e = engine::Engine::Get();
  if (engine::GameObject* g = e.Find("backflip particle"))
    backflipParticle = g->GetComponent<engine::ParticleSystem>();
  if (engine::GameObject* g = e.Find("frontflip particle"))
    frontflipParticle = g->GetComponent<engine::ParticleSystem>();
  if (GameManager::instance) GameManager::instance->mainPlayer = this;
}

bool PlayerMove::CheckSpeed() const { return rgBody && rgBody->speed() < MaxSpeed; }

void PlayerMove::StuntsComplete(const std::string& FrontComp) {
  UIController* ui = UIController::instance;
  if (FrontComp == "front") {
    if (frontflipParticle) frontflipParticle->Play();
    score += 200;
    if (ui) ui->frontflipScore += 200;
  } else if (FrontComp == "back") {
    if (backflipParticle) backflipParticle->Play();
    score += 200;
    if (ui) ui->backflipScore += 200;
  }
}

void PlayerMove::ResetToCheckpoint() {
  if (isFinshed || !Checkpoint::lastPoint) return;
  Checkpoint::Reset();
  engine::Destroy(gameObject());
  if (GameManager::instance) GameManager::instance->timerEnabled = true;
}

void PlayerMove::ResetLevel() {
  if (isFinshed) return;
  score = 0;
  auto& e = engine::Engine::Get();
  e.LoadScene(e.ActiveSceneIndex());
}

}  // namespace game
