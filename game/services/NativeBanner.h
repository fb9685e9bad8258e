#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace game {

// A banner or icon in the menu that advertises another of our apps: it shows one of
// the designer's promoted apps and, when tapped, opens that app's store page.
class NativeBanner final : public engine::Behaviour {
  FLUME_COMPONENT(NativeBanner)
 public:
  enum class Adtype { Banner = 0, Icon = 1 };
  enum class Platform { IOS = 0, Android = 1 };
  // One promoted app.
  struct bannerTypes {
    std::string Name;
    engine::Sprite banner;
    std::string bannerLink;  // the app's id at the store of SelectPlatform
  };

  engine::Ref<engine::GameObject> bannerAdButon;
  engine::Ref<engine::Image> _img;
  Adtype _adType = Adtype::Banner;
  Platform SelectPlatform = Platform::Android;
  std::vector<bannerTypes> myBanner;
  int openlink = 0;
  bool SelectionRamdon = false;

  void SelctBanner_Random();
  void defaultBanner();
  void OpenLink();
  void Showbanner();
  void HideBsanner();
  void SettingRefrence();
  // The store page of a promoted app's id.
  static std::string StorePage(Platform platform, const std::string& appId);

  void Awake() override;
  void OnEnable() override;

 private:
  bool HasEntry() const;
  void ShowEntry();
};

}  // namespace game
