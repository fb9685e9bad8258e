/*
 * Cycles a row of dots with a coroutine that shows one, waits, then starts itself again for the
 * next.
 */
#include "game/race_ui/ArrayCorutine.h"

namespace game {

void ArrayCorutine::Start() { StartCoroutine("Dots", Dots()); }

engine::Routine ArrayCorutine::Dots() {
  if (DotsArray.empty()) co_return;
  if (currentnum < 0 || currentnum >= static_cast<int>(DotsArray.size())) currentnum = 0;
  if (auto& dot = DotsArray[static_cast<std::size_t>(currentnum)]) dot->SetActive(true);
  co_await engine::WaitForSeconds{timedealy};
  currentnum += 1;
  // With three dots, index 2 steps to 3, so all are hidden and counting restarts at 0.
  if (currentnum == static_cast<int>(DotsArray.size())) {
    currentnum = 0;
    for (auto& dot : DotsArray)
      if (dot) dot->SetActive(false);
  }
  StartCoroutine("Dots", Dots());
}

}  // namespace game
