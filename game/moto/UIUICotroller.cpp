/*
 * Turns key, pad and panel presses into hops, stunts, level loads and a pause toggle. Awake looks
 * up the race manager and binds the keys, then Update polls them each frame and calls the same
 * methods the panel's buttons use. Hops share one lock, jumpdelay, which a coroutine releases;
 * stunts have no such lock here and go straight to the rider.
 */
#include "game/moto/UIUICotroller.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/KeyBindings.h"
#include "game/race/GameManager.h"

namespace game {

using engine::Input;
using engine::KeyCode;

UIUICotroller::UIUICotroller() {
  Expose("StuntStart", &UIUICotroller::StuntStart);
  Expose("StuntStart_2", &UIUICotroller::StuntStart_2);
  Expose("StuntStart_3", &UIUICotroller::StuntStart_3);
  Expose("FlyStart", &UIUICotroller::FlyStart);
  Expose("OnPause", &UIUICotroller::OnPause);
}

void UIUICotroller::BindKeys() {
  // Throttle, brake (the reverse keys), leaning (the flip keys), hop (jump) and
  // restart answer to the player's bindings; reversing after a stop stays on X.
  KeyBindings::ApplyStored();
  Input::BindKey(KeyCode::X, "Reverse");
}

void UIUICotroller::Awake() {
  gm = engine::FindObjectOfType<GameManager>();
  BindKeys();
}

void UIUICotroller::Update() {
  auto pressed = [](KeyCode key, engine::PadButton pad) {
    return Input::GetKeyDown(key) || Input::GetJoystickButtonDown(pad);
  };
  // Jump is read as a named button so that it follows the player's bindings; the stunt keys below
  // are fixed.
  if (Input::GetButtonDown("Jump") || Input::GetJoystickButtonDown(engine::PadButton::LeftShoulder))
    BikeBunnyHop(0.0f);
  if (pressed(KeyCode::Alpha1, engine::PadButton::RightShoulder)) StuntStart();
  if (pressed(KeyCode::Alpha2, engine::PadButton::DpadDown)) StuntStart_2();
  if (pressed(KeyCode::Alpha3, engine::PadButton::RightStick)) StuntStart_3();
  if (pressed(KeyCode::F, engine::PadButton::DpadUp)) FlyStart();
}

void UIUICotroller::LoadLevel(int level) { engine::Engine::Get().LoadScene(level); }

void UIUICotroller::BikeBunnyHop(float direction) {
  if (jumpdelay) return;
  // The lock is taken before anyone is asked to hop, so a press uses up the delay even when
  // neither a manager nor a bike is found. The manager goes first; the bike is called directly
  // only without one.
  jumpdelay = true;
  GameManager* race = gm ? gm.get() : GameManager::instance.get();
  if (race) {
    race->Hop(direction);
  } else if (auto* bike = engine::FindObjectOfType<Motorcycle_Controller>()) {
    bike->Hop(direction);
  }
  StartCoroutine("HopDelay", HopDelay());
}

engine::Routine UIUICotroller::HopDelay() {
  // A second press 1.0 s after a hop is dropped, not queued; one after 1.5 s counts.
  co_await engine::WaitForSeconds{kHopDelay};
  jumpdelay = false;
}

void UIUICotroller::StuntStart() {
  // The rider is looked up at every press, so one created after Awake is found too; with none the
  // press does nothing.
  if (auto* rider = engine::FindObjectOfType<IK_Snap1>()) rider->PerformStunt();
}

void UIUICotroller::StuntStart_2() {
  if (auto* rider = engine::FindObjectOfType<IK_Snap1>()) rider->PerformStunt_2();
}

void UIUICotroller::StuntStart_3() {
  if (auto* rider = engine::FindObjectOfType<IK_Snap1>()) rider->PerformStunt_3();
}

void UIUICotroller::FlyStart() {
  if (auto* rider = engine::FindObjectOfType<IK_Snap1>()) rider->FlyPose_Active();
}

void UIUICotroller::OnPause() {
  isPaused = !isPaused;
  // The listed objects are active while paused and inactive otherwise; the clock is not stopped
  // here.
  for (const auto& g : pauseObjectsHide)
    if (g) g->SetActive(isPaused);
}

}  // namespace game
