/*
 * Makes the buttons the menu screens are built from and ties them to the menu controller through
 * member function pointers, so a click runs one handler on it. The rest attaches behaviour to
 * objects that already exist: a trial, the starting focus, a slide-in tween or the hidden state.
 * Sliding and Hidden return the object they were given, so a builder can wrap them around the call
 * that creates it.
 */
#include "content/scenes/menu/MenuParts.h"

#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuFocusStart.h"

namespace content::menu {

engine::Button* Bind(engine::GameObject* parent, const std::string& name, const std::string& label,
                     const Place& place, const engine::Vec4& color, game::MainMenuController* mm,
                     Handler handler, int fontSize) {
  engine::Ref<game::MainMenuController> controller = mm;
  engine::Button* b = UiKit::Button(parent, name, label, place, color, [controller, handler] {
    if (controller) (controller.get()->*handler)();
  });
  // The caption is expected in the button's first child. UiKit::Button is given no font size here,
  // so it is set afterwards.
  if (auto* text = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    text->fontSize = fontSize;
  return b;
}

engine::Button* BindInt(engine::GameObject* parent, const std::string& name,
                        const std::string& label, const Place& place, const engine::Vec4& color,
                        game::MainMenuController* mm, IntHandler handler, int argument,
                        int fontSize) {
  engine::Ref<game::MainMenuController> controller = mm;
  engine::Button* b =
      UiKit::Button(parent, name, label, place, color, [controller, handler, argument] {
        // The argument is copied into the closure, so buttons made in a loop each keep their own
        // number.
        if (controller) (controller.get()->*handler)(argument);
      });
  if (auto* text = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    text->fontSize = fontSize;
  return b;
}

engine::Button* UnwiredButton(engine::GameObject* parent, const std::string& name,
                              const std::string& label, const Place& place,
                              const engine::Vec4& color, int fontSize) {
  engine::Button* b = UiKit::Button(parent, name, label, place, color, nullptr);
  if (auto* text = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    text->fontSize = fontSize;
  return b;
}

void Trial(engine::Button* button, game::IngameTrials::Trial kind) {
  auto* trials = button->gameObject()->AddComponent<game::IngameTrials>();
  trials->TrialType = kind;
  // The method is bound by its name as a string, so renaming PlayTrial has to be matched here by
  // hand.
  button->onClick.AddPersistentListener(trials, "PlayTrial");
}

void FocusFirst(engine::Button* button) {
  button->gameObject()->AddComponent<game::MenuFocusStart>();
}

engine::GameObject* Sliding(engine::GameObject* g, float delay) {
  auto* tween = g->AddComponent<engine::TweenPosition>();
  tween->delay = delay;
  tween->ease = engine::Ease::OutQuad;
  // Left disabled so that the slide does not run until something enables the tween.
  tween->SetEnabled(false);
  return g;
}

engine::GameObject* Hidden(engine::GameObject* g) {
  g->SetActive(false);
  return g;
}

}  // namespace content::menu
