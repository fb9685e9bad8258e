#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The question "quit the game?" answering the back key. It freezes game time while it
// is open and gives back the time scale it found when it closes. One object per run;
// it survives scene loads and a second copy destroys itself at once.
class AppExitScript final : public engine::Behaviour {
  FLUME_COMPONENT(AppExitScript)
 public:
  static inline engine::Ref<AppExitScript> instance;

  engine::Ref<engine::GameObject> PanelBg;
  bool PanelShowed = false;
  // Opens on the back key by itself. The desktop turns this off: there Escape pauses a
  // race and steps back through the menu, and only the main menu asks this prompt.
  bool openOnBackKey = true;

  void EscapePressed();
  void Btn_Yes();
  void Btn_No();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseRoutine();
  float timeScaleFound_ = 1.0f;
  bool closing_ = false;
};

}  // namespace game
