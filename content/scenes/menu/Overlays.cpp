// What lies over the screens: the notices, the loading panel and the fade cover.
#include "content/scenes/LoadingTips.h"
#include "content/scenes/menu/MenuParts.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/MainMenuController.h"

namespace content::menu {

using engine::TextAnchor;

namespace {

// A notice with one line and an OK that closes it.
engine::GameObject* Notice(MenuBuild& b, const std::string& name, const std::string& text) {
  // The shade fills the whole root and the card sits on it as a child, so switching this one
  // object shows or hides the entire notice.
  engine::GameObject* notice =
      Hidden(UiKit::Panel(b.root, name, Place::Fill(), kShade)->gameObject());
  engine::GameObject* card =
      UiKit::Panel(notice, "Card", Place::At({0.5f, 0.5f}, {600, 240}), kCard)->gameObject();
  UiKit::Label(card, "Text", text, 28, Place::At({0.5f, 0.5f}, {540, 100}, {0, 30}));
  engine::Ref<engine::GameObject> self = notice;
  // OK only deactivates the notice and does not destroy it, so the pointer kept by the controller
  // can be used to show it again.
  engine::Button* ok =
      UiKit::Button(card, "Ok", "OK", Place::At({0.5f, 0}, {200, 64}, {0, 24}), kGo, [self] {
        if (self) self->SetActive(false);
      });
  FocusFirst(ok);
  return notice;
}

}  // namespace

// Each notice goes into its own controller field. All of them start hidden, and they are siblings
// under the root, so a screen added to the root later is drawn over them.
void BuildNotices(MenuBuild& b) {
  b.mm->videoNotAvailable = Notice(b, "VideoNotAvailable", "No video right now. Try again later!");
  b.mm->comingSoonItemsPanel = Notice(b, "ComingSoonItems", "More vehicles are coming soon!");
  b.mm->comingSoonMapsPanel = Notice(b, "ComingSoonMaps", "More maps are coming soon!");
  b.mm->Cantbuypanelcoins = Notice(b, "CantBuyCoins", "Not enough coins.");
  b.mm->Cantbuypanelgems = Notice(b, "CantBuyGems", "Not enough gems.");
  b.mm->insufficientDiamondsPanel = Notice(b, "InsufficientGems", "You need a gem for energy.");
  b.mm->insufficientEnergyPanel = Notice(b, "InsufficientEnergy", "Not enough energy.");
  b.mm->EnergyRefilledPanel = Notice(b, "EnergyRefilled", "Energy refilled!");
}

void BuildLoadingPanel(MenuBuild& b) { b.mm->loading = BuildLoadingScreen(b.root); }

// Later siblings are drawn on top, so the cover has to be built after the screens it should hide.
// Unlike the notices it is not passed through Hidden and stays active.
void BuildFadeCover(MenuBuild& b) {
  engine::Image* cover = UiKit::Panel(b.root, "FadePanel", Place::Fill(), kNight);
  auto* fade = cover->gameObject()->AddComponent<engine::OpenCloseAnimation>();
  // Open uncovers the screen; it starts closed, so the menu's first toggle reveals it.
  fade->mode = engine::OpenCloseAnimation::Mode::Fade;
  // Open and closed are meant from the screen's side: open is alpha 0, with the menu visible, and
  // closed is alpha 1, with the cover opaque.
  fade->openAlpha = 0.0f;
  fade->closedAlpha = 1.0f;
  fade->startOpen = false;
  fade->duration = 0.3f;
  b.mm->FadePanel = cover->gameObject();
}

}  // namespace content::menu
