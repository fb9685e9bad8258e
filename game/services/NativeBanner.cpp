/*
 * Shows the entry of myBanner that openlink points at and opens its store page on a tap. OnEnable
 * settles the entry, at random or as set, and ShowEntry puts its sprite on the image. OpenLink
 * reads the same index later, so picture and link match only while openlink stays unchanged in
 * between.
 */
#include "game/services/NativeBanner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

void NativeBanner::Awake() {
  Expose("OpenLink", &NativeBanner::OpenLink);
  Expose("Showbanner", &NativeBanner::Showbanner);
  Expose("HideBsanner", &NativeBanner::HideBsanner);
}

void NativeBanner::OnEnable() {
  if (SelectionRamdon)
    SelctBanner_Random();
  else
    defaultBanner();
}

void NativeBanner::SettingRefrence() {
  bannerAdButon = gameObject();
  _img = GetComponent<engine::Image>();
}

bool NativeBanner::HasEntry() const {
  // Rules out an empty list, a negative index and one past the end: with 3 entries, 0 to 2 pass.
  return openlink >= 0 && openlink < static_cast<int>(myBanner.size());
}

// With nothing to promote the banner is not shown at all (rather than an empty frame
// that opens nothing).
void NativeBanner::ShowEntry() {
  if (!HasEntry()) {
    engine::Log("NativeBanner: no promoted app at " + std::to_string(openlink) + " of " +
                std::to_string(myBanner.size()) + "; the banner is hidden");
    if (bannerAdButon) bannerAdButon->SetActive(false);
    return;
  }
  if (_img) _img->sprite = myBanner[static_cast<std::size_t>(openlink)].banner;
}

void NativeBanner::SelctBanner_Random() {
  // An empty list leaves openlink as it was, and ShowEntry then hides the banner.
  if (!myBanner.empty()) openlink = engine::Random::Range(0, static_cast<int>(myBanner.size()));
  ShowEntry();
}

void NativeBanner::defaultBanner() { ShowEntry(); }

std::string NativeBanner::StorePage(Platform platform, const std::string& appId) {
  if (platform == Platform::IOS) return "https://apps.apple.com/app/id" + appId;
  return "https://play.google.com/store/apps/details?id=" + appId;
}

void NativeBanner::OpenLink() {
  if (!HasEntry()) return;
  const bannerTypes& entry = myBanner[static_cast<std::size_t>(openlink)];
  engine::Application::OpenURL(StorePage(SelectPlatform, entry.bannerLink));
  Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked",
                               _adType == Adtype::Icon ? "IconAd" : "BannerAd");
}

void NativeBanner::Showbanner() {
  // Without an entry the object is not switched on, which keeps it hidden as ShowEntry left it.
  if (!HasEntry()) return;
  if (bannerAdButon) bannerAdButon->SetActive(true);
}

void NativeBanner::HideBsanner() {
  if (bannerAdButon) bannerAdButon->SetActive(false);
}

}  // namespace game
