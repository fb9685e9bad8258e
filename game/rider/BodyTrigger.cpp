/*
 * Turns the rider's trigger contacts into a finish or a crash, and plays the sounds for them.
 * Start looks up the controllers and builds the audio sources the other methods play.
 * OnTriggerEnter sorts each contact, and DeadPlayer carries out the crash. The crash flag is a
 * static of Motorcycle_Controller when one was found, otherwise of PlayerMove, and it keeps a
 * crash from being handled twice or followed by a finish.
 */
#include "game/rider/BodyTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/Haptics.h"
#include "engine/fx/PostProcessing.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/race/GameManager.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"

namespace game {

void BodyTrigger::Start() {
  finish = false;
  engine::Transform* parent = transform()->parent();
  // Looked up on the direct parent only, while the motorcycle is searched for further up the
  // hierarchy.
  if (parent) pm = parent->gameObject()->GetComponent<PlayerMove>();
  mc = GetComponentInParent<Motorcycle_Controller>();
  auto* own = GetComponent<engine::Collider>();
  if (parent && own) {
    // Keeps the parent's own collider from being reported as a hit.
    if (auto* body = parent->gameObject()->GetComponent<engine::Collider>())
      engine::Physics::IgnoreCollision(body, own);
  }
  bonesCrackSC = MakeSource(bonesCrackSound);
  hitSC = MakeSource(hitSound);
  hitSC_Girl = MakeSource(hitSound_Girl);
  hitSC_Kid = MakeSource(hitSound_Kid);
  oohCrowdSC = MakeSource(oohCrowdSound);
  const GameManager* gm = GameManager::instance;
  const int character = gm ? gm->currentCharacter : 0;
  // Even characters take sound 1 and odd ones sound 0: character 3 gets CharacterSounds[0]. With
  // no GameManager the character counts as 0.
  stuntSoundSC = MakeSource(CharacterSounds[character % 2 == 0 ? 1 : 0]);
  Female_hitSoundSC = MakeSource(Female_hitSound);
  Male_hitSoundSC = MakeSource(Male_hitSound);
  miscellaneus_soundSC = MakeSource(miscellaneus_sound);
  waterSplash_SC = MakeSource(waterSplash);
  waterSpray_SC = MakeSource(waterSpray);
  coinCollectSC = MakeSource(coinCollectSound);
}

// Each clip gets its own source, so different sounds can overlap and each can be checked for
// playing separately.
BodyTrigger::Source BodyTrigger::MakeSource(const Clip& clip) {
  auto* s = gameObject()->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->rolloffMode = engine::AudioRolloffMode::Linear;
  s->clip = clip;
  return s;
}

bool BodyTrigger::IsExempt(const engine::GameObject& other) {
  return other.CompareTag("Checkpoint") || other.CompareTag("Water") ||
         other.layer() == engine::LayerMask::LevelTriggers ||
         other.layer() == engine::LayerMask::Stunts;
}

void BodyTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g) return;
  if (g->CompareTag("Finish")) {
    // After a crash, crossing the line no longer counts as a finish.
    if (CrashFlag()) return;
    finish = true;
    if (mc)
      mc->Finish();
    else
      PlayerMove::isControllable = false;
    nextLevel = true;
    return;
  }
  // The rider passes through these without crashing; anything else except the finish is deadly.
  if (IsExempt(*g)) return;
  engine::Log("Dead By" + g->name());
  if (CrashFlag()) return;
  DeadPlayer();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

bool BodyTrigger::CrashFlag() const {
  return mc ? Motorcycle_Controller::crash : PlayerMove::crash;
}

void BodyTrigger::RaiseCrashFlag() {
  if (mc)
    Motorcycle_Controller::crash = true;
  else
    PlayerMove::crash = true;
}

void BodyTrigger::DeadPlayer() {
  // A rider dies once; a second report of the same crash changes nothing.
  if (CrashFlag()) return;
  // Raised before the effects, so a further call stops at the check above.
  RaiseCrashFlag();
  if (auto* post = engine::FindObjectOfType<engine::PostProcessing>()) post->Switch(true, true);
  GameManager* gm = GameManager::instance;
  if (gm && gm->bikeVirtualCamAnimator) gm->bikeVirtualCamAnimator->SetBool("Crash", true);
  // The rider leaves its parent here; mc and pm still work because Start stored them.
  transform()->SetParent(nullptr);
  PlayUnlessPlaying(bonesCrackSC);
  // With no PlayerMove or no IK_Snap_new the rider counts as Male, and types other than Girl and
  // Kid share hitSC.
  const IK_Snap_new* rider = pm ? pm->characterIKSnap.get() : nullptr;
  const characterType type = rider ? rider->CharacterType : characterType::Male;
  if (type == characterType::Girl)
    PlayUnlessPlaying(hitSC_Girl);
  else if (type == characterType::Kid)
    PlayUnlessPlaying(hitSC_Kid);
  else
    PlayUnlessPlaying(hitSC);
  PlayUnlessPlaying(oohCrowdSC);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  engine::Haptics::Pulse(engine::HapticType::Warning);
}

// A sound already playing runs on without a restart, and a source without a clip is skipped.
void BodyTrigger::PlayUnlessPlaying(const Source& source) {
  if (source && source->clip && !source->isPlaying()) source->Play();
}

// Names must match exactly, case included; an unknown one plays nothing.
void BodyTrigger::PlaySound(const std::string& soundType) {
  if (soundType == "Girl")
    PlayUnlessPlaying(Female_hitSoundSC);
  else if (soundType == "Boy")
    PlayUnlessPlaying(Male_hitSoundSC);
  else if (soundType == "Ball" || soundType == "Chair" || soundType == "Table")
    PlayUnlessPlaying(miscellaneus_soundSC);
  else if (soundType == "watersplash")
    PlayUnlessPlaying(waterSplash_SC);
  else if (soundType == "waterspray")
    PlayUnlessPlaying(waterSpray_SC);
}

void BodyTrigger::playWohSound() { PlayUnlessPlaying(stuntSoundSC); }

}  // namespace game
