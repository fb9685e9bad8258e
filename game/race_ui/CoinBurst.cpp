/*
 * Every OnEnable puts the children back at the centre and starts a move and a fade for each, then
 * HideLater switches the object off after the same duration.
 */
#include "game/race_ui/CoinBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace game {

void CoinBurst::OnEnable() {
  engine::Transform* t = transform();
  const int n = t->childCount();
  for (int i = 0; i < n; ++i) {
    engine::Transform* coin = t->GetChild(i);
    // A tween left from an earlier burst would pull against the new one.
    engine::Tweens().Kill(coin->gameObject());
    coin->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Evenly round the circle, every other coin a little further out.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // With a spread of 260, even coins fly 260 units and odd ones 182.
    const float reach = spread * (i % 2 == 0 ? 1.0f : 0.7f);
    engine::Tweens()
        .MoveLocal(coin, {std::cos(angle) * reach, std::sin(angle) * reach, 0.0f}, duration)
        .SetEase(engine::Ease::OutCubic)
        .SetIgnoreTimeScale();
    if (auto* g = coin->gameObject()->GetComponent<engine::Graphic>()) {
      g->color.a = 1.0f;
      engine::Tweens().Alpha(g, 0.0f, duration).SetEase(engine::Ease::InQuad).SetIgnoreTimeScale();
    }
  }
  StartCoroutine("HideLater", HideLater());
}

engine::Routine CoinBurst::HideLater() {
  // Real time matches the tweens, which ignore the time scale.
  co_await engine::WaitForSecondsRealtime{duration};
  gameObject()->SetActive(false);
}

}  // namespace game
