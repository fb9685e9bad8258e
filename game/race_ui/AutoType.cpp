/*
 * Types a story through one named coroutine, which OnEnable restarts and OnDisable stops.
 */
#include "game/race_ui/AutoType.h"

#include "engine/ui/Text.h"

namespace game {

void AutoType::OnEnable() {
  if (!txt) txt = GetComponent<engine::Text>();
  if (!txt) return;
  txt->text.clear();
  // Stopping an earlier run first keeps two from mixing their characters in one text.
  StopCoroutine("PlayText");
  StartCoroutine("PlayText", PlayText());
}

void AutoType::OnDisable() {
  StopCoroutine("PlayText");
  if (txt) txt->text.clear();
}

engine::Routine AutoType::PlayText() {
  if (txt) txt->text.clear();
  co_await engine::WaitUntil{[this] { return gameObject()->ActiveInHierarchy(); }};
  for (char c : story) {
    if (!txt) co_return;
    txt->text += c;
    // Real-time waits keep the typing going while the time scale is 0.
    co_await engine::WaitForSecondsRealtime{0.03f};
  }
}

}  // namespace game
