#include "content/scenes/LoadingTips.h"

#include "content/ui/UiKit.h"
#include "game/race_ui/hintLoading.h"

namespace content {

engine::GameObject* AddLoadingTips(engine::GameObject* panel, const engine::Vec4& color) {
  engine::GameObject* hints =
      UiKit::Node(panel, "hints", Place::At({0.5f, 0}, {1000, 80}, {0, 90}));
  engine::Text* line = UiKit::Label(hints, "HintText", "", 26, Place::Fill(),
                                    engine::TextAnchor::MiddleCenter, color);
  auto* tips = hints->AddComponent<game::hintLoading>();
  tips->hint_text = line->gameObject();
  tips->rotateWhenShown = true;
  tips->hints = {
      "Tip: lean back in the air to land a back flip.",
      "Tip: lean forward in the air for a front flip; each flip pays 200 points.",
      "Tip: pick up fuel cans on the way; an empty tank ends the race.",
      "Tip: a checkpoint is where a revive puts you back on the water.",
      "Tip: finish without a revive for three stars.",
      "Tip: water jets push you on; ride them for speed.",
      "Tip: hold RESTART (or R) for a second to start the race over.",
      "Tip: knocking over bystanders in a row pays a combo of coins.",
      "Tip: faster vehicles from the garage beat the clock more easily.",
  };
  return hints;
}

}  // namespace content
