/*
 * Assembles a loading panel's widgets and hands them to the components that animate them. The
 * loading screen is a full-size panel with a title, dots and a spinner; it then gets its tips from
 * the same function that other panels can call on their own. The work is done once, at build time,
 * and the finished panel is returned switched off for its owner to activate.
 */
#include "content/scenes/LoadingTips.h"

#include <string>

#include "content/kit/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Image.h"
#include "game/race_ui/ArrayCorutine.h"
#include "game/race_ui/RotateLoading.h"
#include "game/race_ui/hintLoading.h"

namespace content {

engine::GameObject* AddLoadingTips(engine::GameObject* panel, const engine::Vec4& color) {
  engine::GameObject* hints =
      UiKit::Node(panel, "hints", Place::At({0.5f, 0}, {1000, 80}, {0, 90}));
  engine::Text* line = UiKit::Label(hints, "HintText", "", 26, Place::Fill(),
                                    engine::TextAnchor::MiddleCenter, color);
  auto* tips = hints->AddComponent<game::hintLoading>();
  // The component is given the label's object, not the Text itself. The label starts empty, so no
  // tip is readable until the component writes one.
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

engine::GameObject* BuildLoadingScreen(engine::GameObject* parent) {
  engine::GameObject* panel =
      UiKit::Panel(parent, "LoadingPanel", Place::Fill(), {0.02f, 0.18f, 0.34f, 1})->gameObject();
  UiKit::Label(panel, "Loading", "LOADING", 56, Place::At({0.5f, 0.5f}, {600, 90}, {0, 40}));
  engine::GameObject* dotsRow =
      UiKit::Node(panel, "Dots", Place::At({0.5f, 0.5f}, {120, 30}, {0, -20}));
  auto* dots = dotsRow->AddComponent<game::ArrayCorutine>();
  dots->timedealy = 0.35f;
  // Offsets come out as -36, 0 and 36; with dots 18 wide that leaves gaps of 18.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* dot =
        UiKit::Panel(dotsRow, "Dot" + std::to_string(i),
                     Place::At({0.5f, 0.5f}, {18, 18}, {-36.0f + 36.0f * static_cast<float>(i), 0}),
                     kit::kGold)
            ->gameObject();
    // Dots start off and are stored from left to right, the order in which the component receives
    // them.
    dot->SetActive(false);
    dots->DotsArray.push_back(dot);
  }
  engine::GameObject* spinner =
      UiKit::Panel(panel, "Spinner", Place::At({0.5f, 0.5f}, {44, 44}, {220, 40}), kit::kAqua)
          ->gameObject();
  spinner->AddComponent<game::RotateLoading>()->speed = 180.0f;
  AddLoadingTips(panel, kit::kGold);
  // Only the panel's own flag changes here, so activating it brings back the spinner and tips
  // while the dots stay off until switched on.
  panel->SetActive(false);
  return panel;
}

}  // namespace content
