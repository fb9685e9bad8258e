#include "content/scenes/SceneParts.h"

#include "content/EconomyData.h"
#include "content/kit/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuFocusStart.h"
#include "game/menus/MenuNavigation.h"
#include "game/progress/EconomyM.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/SaveProblemNotice.h"
#include "game/progress/SavedStateLine.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppExitScript.h"
#include "game/services/ConsentScript.h"
#include "game/services/LOcalNotification.h"
#include "game/services/ShareScreenShot.h"
#include "game/services/checkdepedency.h"

namespace content {

// Above every screen, below the race HUD's top bar and clock, and never in the way of
// a click or touch, so it reads the same on the menu and in a race.
void AddSaveProblemNotice() {
  engine::GameObject* canvas = UiKit::Canvas("SaveProblemNotice", 1000);
  engine::Image* back =
      UiKit::Panel(canvas, "Panel", Place::At({0.5f, 1.0f}, {520.0f, 56.0f}, {0.0f, -128.0f}),
                   {0.45f, 0.08f, 0.08f, 0.88f});
  back->raycastTarget = false;
  engine::Text* label =
      UiKit::Label(back->gameObject(), "Text", game::SaveProblemNotice::kText, 24, Place::Fill());
  label->raycastTarget = false;
  auto* notice = canvas->AddComponent<game::SaveProblemNotice>();
  notice->panel = back->gameObject();
  notice->label = label;
}

void AddEconomyManager() {
  AddSaveProblemNotice();
  // Without the economy asset there is nothing to load into, and the save file
  // is better left alone than reset.
  std::string error;
  if (!LoadEconomyAsset(error)) {
    engine::LogError(error);
    return;
  }
  engine::GameObject* holder = engine::Engine::Get().CreateObject("EconomyManager");
  holder->AddComponent<game::EconomyManager>()->Game_Eco = EconomyAsset();
  holder->AddComponent<game::EconomyM>()->Game_Eco = EconomyAsset();
}

namespace {
// The frame's four edges, `inset` units in from its rectangle, `t` thick.
void FrameEdges(engine::GameObject* frame, float inset, float t, const engine::Vec4& color) {
  const float along = -2.0f * inset;  // the edges shorten by the inset at both ends
  const Place edges[] = {{{0, 0}, {1, 0}, {along, t}, {0, inset}, {0.5f, 0}},
                         {{0, 1}, {1, 1}, {along, t}, {0, -inset}, {0.5f, 1}},
                         {{0, 0}, {0, 1}, {t, along}, {inset, 0}, {0, 0.5f}},
                         {{1, 0}, {1, 1}, {t, along}, {-inset, 0}, {1, 0.5f}}};
  for (const Place& p : edges) UiKit::Panel(frame, "Edge", p, color)->raycastTarget = false;
}

// The keyboard focus: a frame on a canvas above every screen, a bright yellow band
// between two dark ones, so it shows on a yellow button as on a dark screen.
engine::RectTransform* BuildFocusFrame() {
  // Above every pop-up, the quit question and the ads: the focus is only ever on a
  // button that shows, so its frame must never be drawn under what covers the screen.
  engine::GameObject* canvas = UiKit::Canvas("FocusCanvas", 5000);
  engine::GameObject* frame = UiKit::Node(canvas, "FocusFrame", Place::At({0, 0}, {100, 100}));
  FrameEdges(frame, 0.0f, 11.0f, {0.02f, 0.04f, 0.10f, 1.0f});
  FrameEdges(frame, 3.0f, 5.0f, {1.0f, 0.92f, 0.2f, 1.0f});
  frame->SetActive(false);
  return frame->GetComponent<engine::RectTransform>();
}

}  // namespace

game::MenuNavigation* AddMenuNavigation(bool onlyWhileGameTimeStops) {
  auto* nav =
      engine::Engine::Get().CreateObject("MenuNavigation")->AddComponent<game::MenuNavigation>();
  nav->focusFrame = BuildFocusFrame();
  nav->onlyWhileGameTimeStops = onlyWhileGameTimeStops;
  return nav;
}

void AddConsent() {
  // Without a dialog of its own: a race opened straight from the command line
  // starts the ads with the stored answer and never asks.
  engine::Engine::Get().CreateObject("ConsentScript")->AddComponent<game::ConsentScript>();
}

void AddAnalyticsManager() {
  engine::Engine::Get().CreateObject("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
}

}  // namespace content

namespace content {

void AddAdsManager() {
  using P = game::AdsManager::AdPlaceholder;
  auto* ads = engine::Engine::Get().CreateObject("AdsManager")->AddComponent<game::AdsManager>();
  // Placements 0..8 by screen; interstitials alternate between the two networks,
  // rewarded videos come from the first with the second as the fallback.
  for (int i = 0; i <= 8; ++i) {
    P p;
    p.adScene = static_cast<P::AdScene>(i);
    p.interstitialAds = {P::InterstitialAdNetwork::Admob, P::InterstitialAdNetwork::EngineAds};
    p.interstitialFailAd = P::InterstitialAdNetwork::EngineAds;
    p.rewardedAds = {P::RewardedAdNetwork::Admob};
    p.rewardedFailAd = P::RewardedAdNetwork::EngineAds;
    p.bannerAd = P::BannerAdNetwork::Admob;
    p.bigBannerAd = P::BigBannerAdNetwork::Admob;
    ads->adPlaceholdersList.push_back(p);
  }
}

}  // namespace content

namespace content {

void AddLocalNotification() {
  auto* reminder = engine::Engine::Get()
                       .CreateObject("LOcalNotification")
                       ->AddComponent<game::LOcalNotification>();
  reminder->title = "The flumes are waiting!";
  reminder->content = "Your next level is open. Come back and beat your best time.";
}

void AddAppExitScript() {
  engine::GameObject* canvas = UiKit::Canvas("AppExitPrompt", 1100);
  auto* prompt = canvas->AddComponent<game::AppExitScript>();
  prompt->openOnBackKey = false;
  engine::GameObject* panel =
      UiKit::Panel(canvas, "PanelBg", Place::Fill(), kit::kShade)->gameObject();
  engine::GameObject* card =
      UiKit::Panel(panel, "Card", Place::At({0.5f, 0.5f}, {560, 300}), kit::kCard)->gameObject();
  UiKit::Label(card, "Question", "Quit the game?", 44, Place::At({0.5f, 1}, {520, 80}, {0, -40}));
  engine::Text* hint = UiKit::Label(card, "Hint", game::SavedStateLine::kSaved, 24,
                                    Place::At({0.5f, 1}, {520, 40}, {0, -110}));
  hint->gameObject()->AddComponent<game::SavedStateLine>()->label = hint;
  engine::Ref<game::AppExitScript> self = prompt;
  UiKit::Button(card, "Yes", "YES", Place::At({0.5f, 0}, {200, 70}, {-120, 40}), kit::kWarn,
                [self] {
                  if (self) self->Btn_Yes();
                });
  engine::Button* no =
      UiKit::Button(card, "No", "NO", Place::At({0.5f, 0}, {200, 70}, {120, 40}), kit::kGo, [self] {
        if (self) self->Btn_No();
      });
  // The keyboard's focus starts on staying in the game.
  no->gameObject()->AddComponent<game::MenuFocusStart>()->priority = 100;
  panel->SetActive(false);
  prompt->PanelBg = panel;
}

}  // namespace content

namespace content {

void AddDependencyCheck() {
  engine::Engine::Get().CreateObject("checkdepedency")->AddComponent<game::checkdepedency>();
}

void AddLinkSharer() {
  auto* sharer =
      engine::Engine::Get().CreateObject("ShareScreenShot")->AddComponent<game::ShareScreenShot>();
  sharer->linkShare = kGameStorePage;
}

}  // namespace content
