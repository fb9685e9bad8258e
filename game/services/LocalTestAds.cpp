/*
 * Plays the part of an ad network with overlays and boxes built from UI objects. The interstitial,
 * rewarded and big banner requests set loaded flags, which stay false until Initialize has run;
 * showing a full-screen ad clears its flag. Full-screen ads are put together from Overlay,
 * AddButton and FullScreenAdCover, which stops game time while the ad exists. Banners come from
 * Box and are remembered, so that they can be hidden and are not doubled.
 */
#include "game/services/LocalTestAds.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/FullScreenAdCover.h"

namespace game {

namespace {
engine::GameObject* UiChild(engine::GameObject* parent, const std::string& name,
                            engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size,
                            engine::Vec2 pos) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, parent->transform());
  auto* rt = g->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  // The pivot lies midway between the anchors, so a child pinned to a corner or edge stays inside
  // its parent at position 0. Anchors {1, 1} twice give pivot {1, 1}, and the child's own corner
  // meets the parent's; anchors {0, 0} and {1, 1} give the centre, {0.5, 0.5}.
  rt->pivot = (anchorMin + anchorMax) * 0.5f;
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return g;
}

engine::Text* Caption(engine::GameObject* parent, const std::string& text, int size,
                      engine::Vec2 pos) {
  auto* t = UiChild(parent, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 60}, pos)
                ->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = engine::TextAnchor::MiddleCenter;
  // The label takes no hits; otherwise it would lie over the button it names and catch the tap.
  t->raycastTarget = false;
  return t;
}

void AddButton(engine::GameObject* parent, const std::string& text, engine::Vec2 pos,
               engine::Vec4 color, std::function<void()> onClick) {
  engine::GameObject* b = UiChild(parent, text, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 64}, pos);
  b->AddComponent<engine::Image>()->color = color;
  b->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
  // The caption's usual 700 by 60 would reach beyond the button, so it is cut to the button's
  // size.
  Caption(b, text, 24, {0, 0})->GetComponent<engine::RectTransform>()->sizeDelta = {260, 64};
}
// "Ads: request interstitial npa=1": the kind and the extras each request carries,
// so the consent rule can be checked from the log.
void LogRequest(const std::string& kind, const AdRequest& r) {
  std::string line = "Ads: request " + kind;
  for (const auto& [key, value] : r.extras) line += " " + key + "=" + value;
  engine::Log(line);
}
}  // namespace

LocalTestAds::LocalTestAds(std::string label, bool alwaysReady)
    : label_(std::move(label)), alwaysReady_(alwaysReady) {}

void LocalTestAds::Initialize(const std::string&) {
  initialized_ = true;
  engine::Log("Ads: local test network " + label_ + " ready");
}

void LocalTestAds::RequestInterstitial(const AdRequest& r) {
  LogRequest("interstitial", r);
  // A request made before Initialize loads nothing and has to be repeated afterwards.
  interstitialLoaded_ = initialized_;
}
bool LocalTestAds::InterstitialReady() const {
  // With alwaysReady_ no request is needed, and showing an ad does not end the readiness.
  return initialized_ && (alwaysReady_ || interstitialLoaded_);
}
void LocalTestAds::RequestRewarded(const AdRequest& r) {
  LogRequest("rewarded", r);
  rewardedLoaded_ = initialized_;
}
bool LocalTestAds::RewardedReady() const {
  return initialized_ && (alwaysReady_ || rewardedLoaded_);
}

engine::GameObject* LocalTestAds::Overlay(const std::string& title, int sortingOrder) {
  auto& e = engine::Engine::Get();
  engine::GameObject* canvas = e.CreateObject("TestAd");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  UiChild(canvas, "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Image>()->color = {
      0.05f, 0.05f, 0.1f, 0.94f};
  Caption(canvas, "TEST AD - " + label_, 40, {0, 140});
  Caption(canvas, title, 28, {0, 70});
  return canvas;
}

void LocalTestAds::ShowInterstitial() {
  // One request pays for one showing: unless alwaysReady_ is set, InterstitialReady stays false
  // until the next request.
  interstitialLoaded_ = false;
  // Order 1000 puts the ad above the banner boxes, which use 900.
  engine::Ref<engine::GameObject> overlay = Overlay("An interstitial would show here.", 1000);
  auto close = [overlay] {
    if (overlay) engine::Destroy(overlay.get());
  };
  AddButton(overlay.get(), "Close", {0, -60}, {0.3f, 0.3f, 0.35f, 1}, close);
  overlay->AddComponent<FullScreenAdCover>()->onBack = close;
}

void LocalTestAds::ShowRewarded(std::function<void(AdResult)> done) {
  rewardedLoaded_ = false;
  engine::Ref<engine::GameObject> overlay = Overlay("A rewarded video would play here.", 1000);
  auto finish = [overlay, done](AdResult r) {
    // The overlay is handed to Destroy before the caller hears the result; an empty callback is
    // allowed.
    if (overlay) engine::Destroy(overlay.get());
    if (done) done(r);
  };
  AddButton(overlay.get(), "Watch to the end", {-150, -60}, {0.15f, 0.7f, 0.35f, 1},
            [finish] { finish(AdResult::Finished); });
  AddButton(overlay.get(), "Skip", {150, -60}, {0.6f, 0.25f, 0.2f, 1},
            [finish] { finish(AdResult::Skipped); });
  // The back key skips, once: the video is gone the moment it is answered.
  auto answered = std::make_shared<bool>(false);
  // std::function copies its callable, so the flag sits behind a shared_ptr and the copies see the
  // same answer.
  overlay->AddComponent<FullScreenAdCover>()->onBack = [finish, answered] {
    if (*answered) return;
    *answered = true;
    finish(AdResult::Skipped);
  };
}

engine::GameObject* LocalTestAds::Box(const std::string& name, const std::string& text,
                                      engine::Vec2 anchor, engine::Vec2 size) {
  auto& e = engine::Engine::Get();
  engine::GameObject* canvas = e.CreateObject(name);
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 900;
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  // Using one anchor for both corners pins the box to a point: {1, 1} is a corner of the screen,
  // {0.5, 0} the middle of an edge.
  engine::GameObject* box = UiChild(canvas, "Box", anchor, anchor, size, {0, 0});
  box->AddComponent<engine::Image>()->color = {0.9f, 0.9f, 0.9f, 0.9f};
  auto* t = UiChild(box, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = 18;
  t->color = {0.1f, 0.1f, 0.1f, 1};
  t->alignment = engine::TextAnchor::MiddleCenter;
  return canvas;
}

void LocalTestAds::RequestBigBanner(const AdRequest& r) {
  LogRequest("big banner", r);
  bigBannerLoaded_ = initialized_;
}

void LocalTestAds::ShowBigBanner() {
  // The loaded flag survives the showing, so one request is enough to hide and show the box
  // repeatedly. alwaysReady_ plays no part here.
  if (!bigBannerLoaded_ || bigBanner_) return;
  bigBanner_ = Box("TestBigBanner", "TEST AD - " + label_ + " 300x250", {1, 1}, {300, 250});
}

void LocalTestAds::HideBigBanner() {
  if (bigBanner_) engine::Destroy(bigBanner_.get());
  // Cleared at once, so that a following ShowBigBanner builds a new box instead of returning
  // early.
  bigBanner_ = nullptr;
}

void LocalTestAds::ShowBanner(const AdRequest& r) {
  LogRequest("banner", r);
  // The request is logged even when no box is built, be it for lack of Initialize or because one
  // is already up.
  if (!initialized_ || banner_) return;
  banner_ = Box("TestBanner", "TEST AD - " + label_ + " banner", {0.5f, 0}, {728, 60});
}

void LocalTestAds::HideBanner() {
  if (banner_) engine::Destroy(banner_.get());
  banner_ = nullptr;
}

}  // namespace game
