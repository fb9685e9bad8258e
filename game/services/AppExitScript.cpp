#include "game/services/AppExitScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace game {

void AppExitScript::Awake() {
  if (instance && instance != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  Expose("Btn_Yes", &AppExitScript::Btn_Yes);
  Expose("Btn_No", &AppExitScript::Btn_No);
}

void AppExitScript::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AppExitScript::Update() {
  if (openOnBackKey && engine::Input::GetKeyDown(engine::KeyCode::Escape)) EscapePressed();
}

void AppExitScript::EscapePressed() {
  // While the prompt is open the back key answers NO.
  if (PanelShowed) {
    Btn_No();
    return;
  }
  engine::Log("Show Exit ad here");
  PanelShowed = true;
  // Reopened before the last close gave the time back: keep what was found then.
  if (closing_)
    StopCoroutine("Close");
  else
    timeScaleFound_ = engine::Time::timeScale();
  closing_ = false;
  engine::Time::SetTimeScale(0.0f);
  if (PanelBg) PanelBg->SetActive(true);
}

void AppExitScript::Btn_Yes() {
  engine::Log("Exit prompt: quitting");
  engine::Application::Quit();
}

void AppExitScript::Btn_No() {
  if (!PanelShowed) return;
  PanelShowed = false;
  if (PanelBg) PanelBg->SetActive(false);
  closing_ = true;
  StartCoroutine("Close", CloseRoutine());
}

engine::Routine AppExitScript::CloseRoutine() {
  // The press that closed the prompt must not reach the screen under it this frame.
  co_await engine::WaitForSecondsRealtime{0.0f};
  // A pause panel, a finished race or an open offer stays as frozen as it was.
  engine::Time::SetTimeScale(timeScaleFound_);
  closing_ = false;
}

}  // namespace game
