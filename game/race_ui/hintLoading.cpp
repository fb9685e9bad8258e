/*
 * Turns the tips on a text label. OnEnable writes the first tip and starts ShowHints, which picks
 * the next index, waits, writes that tip and starts itself again.
 */
#include "game/race_ui/hintLoading.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void hintLoading::OnEnable() {
  if (!rotateWhenShown || hints.empty()) return;
  const int count = static_cast<int>(hints.size());
  const int first = isLinear ? 0 : engine::Random::Range(0, count);
  hintsIndex = first;
  if (hint_text)
    if (auto* t = hint_text->GetComponent<engine::Text>())
      t->text = hints[static_cast<std::size_t>(first)];
  // Stops a rotation still running, since two would both move hintsIndex.
  StopCoroutine("ShowHints");
  StartCoroutine("ShowHints", ShowHints());
}

engine::Routine hintLoading::ShowHints() {
  const int count = static_cast<int>(hints.size());
  if (isLinear)
    hintsIndex += 1;
  else
    hintsIndex = count > 0 ? engine::Random::Range(0, count) : 0;
  // A scaled wait would not end while the time scale is 0.
  if (engine::Time::timeScale() != 0.0f)
    co_await engine::WaitForSeconds{3.0f};
  else
    co_await engine::WaitForSecondsRealtime{3.0f};
  if (hintsIndex >= 0 && hintsIndex < count) {
    if (hint_text)
      if (auto* t = hint_text->GetComponent<engine::Text>())
        t->text = hints[static_cast<std::size_t>(hintsIndex)];
  } else {
    // The next linear pass adds one, so -1 leads back to tip 0.
    hintsIndex = -1;
  }
  StartCoroutine("ShowHints", ShowHints());
}

}  // namespace game
