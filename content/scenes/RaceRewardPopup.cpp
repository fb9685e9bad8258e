/*
 * Builds a coin-multiplying offer and a separate congratulations panel on a canvas, both hidden at
 * first. One full-size holder carries the RewardTimer and parents both panels. The builder hands
 * the timer the nodes and labels it needs through its fields, and the offer's two buttons call
 * back into it, while the congratulations panel's OK button works without it.
 */
#include "content/scenes/RaceRewardPopup.h"

#include "content/kit/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/RewardTimer.h"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec4;

namespace {

using kit::kCard;
using kit::kGo;
using kit::kGold;
using kit::kLocked;
using kit::kShade;

}  // namespace

game::RewardTimer* BuildRewardPopup(GameObject* canvas) {
  GameObject* holder = UiKit::Node(canvas, "RewardTimer", Place::Fill());
  auto* timer = holder->AddComponent<game::RewardTimer>();
  // The click handlers outlive this call, so they capture this Ref and test it before use instead
  // of keeping the raw pointer.
  engine::Ref<game::RewardTimer> ref = timer;

  // The shade lets clicks through: the result screen's buttons stay usable under the offer.
  engine::Image* shade = UiKit::Panel(holder, "RewardPopup", Place::Fill(), kShade);
  shade->raycastTarget = false;
  GameObject* popup = shade->gameObject();
  // Only the popup is switched off; the holder stays active, so the timer component is not
  // deactivated along with the offer.
  popup->SetActive(false);
  timer->rewardPopup = popup;
  // Parented to the shade, so toggling the popup shows or hides shade and card together.
  GameObject* card =
      UiKit::Panel(popup, "Card", Place::At({0.5f, 0.5f}, {560, 400}), kCard)->gameObject();
  // Left of the countdown in the card's corner, so the two never overlap.
  UiKit::Label(card, "Title", "MULTIPLY YOUR COINS!", 34,
               Place::At({0.5f, 1}, {440, 60}, {-40, -20}), TextAnchor::MiddleCenter, kGold);
  timer->coinsMultiplyerText =
      UiKit::Label(card, "Multiplier", "X2", 72, Place::At({0.5f, 1}, {200, 90}, {-120, -120}),
                   TextAnchor::MiddleCenter, kGold);
  timer->coinsText =
      UiKit::Label(card, "Coins", "0\nCOINS", 34, Place::At({0.5f, 1}, {240, 100}, {110, -120}));
  UiKit::Panel(card, "TimerRing", Place::At({1, 1}, {64, 64}, {-24, -24}), kLocked)->raycastTarget =
      false;
  // Uses the same anchor, size and offset as the ring, so move both together.
  timer->timerText = UiKit::Label(card, "Timer", "5", 34, Place::At({1, 1}, {64, 64}, {-24, -24}));
  UiKit::Label(card, "Hint", "Watch a short video to take them all", 22,
               Place::At({0.5f, 0}, {520, 40}, {0, 130}));
  UiKit::Button(card, "VideoButton", "WATCH VIDEO", Place::At({0.5f, 0}, {260, 76}, {-130, 40}),
                kGo, [ref] {
                  if (ref) ref->ShowReward();
                });
  UiKit::Button(card, "NoThanks", "NO THANKS", Place::At({0.5f, 0}, {200, 76}, {140, 40}), kLocked,
                [ref] {
                  if (ref) ref->CloseOffer();
                });

  // A child of the holder, not of the popup, so it can be visible while the offer is hidden.
  GameObject* thanks =
      UiKit::Panel(holder, "CongratsPanel", Place::At({0.5f, 0.5f}, {520, 240}), kCard)
          ->gameObject();
  thanks->SetActive(false);
  timer->congrtasPanel = thanks;
  timer->congratsText =
      UiKit::Label(thanks, "Text", "", 34, Place::At({0.5f, 1}, {480, 100}, {0, -30}),
                   TextAnchor::MiddleCenter, kGold);
  engine::Ref<GameObject> thanksRef = thanks;
  // Hides the panel without destroying it, so the timer's reference stays usable for showing it
  // again.
  UiKit::Button(thanks, "OK", "OK", Place::At({0.5f, 0}, {200, 70}, {0, 50}), kGo, [thanksRef] {
    if (thanksRef) thanksRef->SetActive(false);
  });
  return timer;
}

}  // namespace content
