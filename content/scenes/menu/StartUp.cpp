// The start-up splash and the consent question, each on its own canvas above the menu.
#include "content/scenes/menu/MenuParts.h"
#include "engine/core/Engine.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"
#include "game/menus/loading.h"
#include "game/race_ui/PlayUIAnim.h"
#include "game/services/ConsentScript.h"

namespace content::menu {

using engine::TextAnchor;

// Needs b.root and a filled-in b.slides. The button and bar pointers are copied from b.slides at
// the end, so whatever builds them, BuildStatusBar among them, has to run first; a pointer set
// later would not reach the loading component.
void BuildSplash(MenuBuild& b) {
  engine::GameObject* canvas = UiKit::Canvas("SplashCanvas", 10);
  engine::GameObject* splash =
      UiKit::Panel(canvas, "Splash", Place::Fill(), {0.04f, 0.45f, 0.75f, 1})->gameObject();
  UiKit::Label(splash, "Title", "FLUME RIDER", 96, Place::At({0.5f, 0.5f}, {1000, 140}, {0, 60}),
               TextAnchor::MiddleCenter, {1, 1, 1, 1});
  UiKit::Label(splash, "Tagline", "a water-park racer", 32,
               Place::At({0.5f, 0.5f}, {800, 50}, {0, -30}), TextAnchor::MiddleCenter, kGold);
  UiKit::Label(splash, "Wait", "getting the flumes ready...", 24,
               Place::At({0.5f, 0}, {800, 40}, {0, 60}));

  // The fade is a full-size panel whose open state is alpha 0 and whose closed state is alpha 1.
  // It starts closed, so it hides the splash at first, and opening it uncovers the splash over 0.8
  // seconds.
  engine::GameObject* fade =
      UiKit::Panel(splash, "SplashFade", Place::Fill(), kNight)->gameObject();
  auto* anim = fade->AddComponent<engine::OpenCloseAnimation>();
  anim->openAlpha = 0.0f;
  anim->closedAlpha = 1.0f;
  anim->startOpen = false;
  anim->duration = 0.8f;
  fade->AddComponent<game::PlayUIAnim>();

  // Both network panels are built hidden and handed to the loading component below; nothing in
  // this function shows them.
  engine::GameObject* test =
      Hidden(UiKit::Label(splash, "NetworkTest", "Checking the connection...", 28,
                          Place::At({0.5f, 0}, {800, 50}, {0, 120}))
                 ->gameObject());
  engine::GameObject* tryAgain =
      Hidden(UiKit::Panel(splash, "NetworkTryAgain", Place::At({0.5f, 0.5f}, {600, 240}), kCard)
                 ->gameObject());
  UiKit::Label(tryAgain, "Text", "No connection.", 30, Place::At({0.5f, 1}, {560, 60}, {0, -30}));

  // The component is added before the two buttons because their callbacks capture a reference to
  // it. Each callback tests that reference first, so a click after the component is gone does
  // nothing. Its fields are filled in further down, so it is complete only when this function
  // returns.
  auto* l = splash->AddComponent<game::loading>();
  engine::Ref<game::loading> ref = l;
  UiKit::Button(tryAgain, "TryAgain", "TRY AGAIN", Place::At({0.5f, 0}, {240, 64}, {-130, 30}), kGo,
                [ref] {
                  if (ref) ref->NetworkTestTryAgain();
                });
  UiKit::Button(tryAgain, "Exit", "EXIT", Place::At({0.5f, 0}, {200, 64}, {130, 30}), kWarn, [ref] {
    if (ref) ref->NetworkTestExit();
  });
  l->Mainmenu = b.root;
  l->fadePanel = fade;
  l->networkConnectionTestPanel = test;
  l->networkConnectionTryAgainPanel = tryAgain;
  l->TweenManagerObject = b.slides->gameObject();
  l->ShopButton = b.slides->ShopButton;
  l->FreeCoinsButton = b.slides->FreeCoinsButton;
  l->SettingsButton = b.slides->SettingsButton;
  l->QuitButton = b.slides->QuitButton;
  l->StatusBar = b.slides->StatusBar;
  l->DailyRewardButton = b.slides->DailyRewardButton;
  l->PlayButton = b.slides->PlayButton;
  // Kept in the build state so that later build steps can reach the loading component.
  b.splash = l;
}

// The parameter is unnamed because the dialog takes nothing from the rest of the menu and can be
// built at any point in the order.
void BuildConsentDialog(MenuBuild&) {
  engine::GameObject* canvas = UiKit::Canvas("ConsentCanvas", 20);
  engine::GameObject* dialog =
      Hidden(UiKit::Panel(canvas, "ConsentDialog", Place::Fill(), {0, 0, 0, 0.7f})->gameObject());
  engine::GameObject* card =
      UiKit::Panel(dialog, "Card", Place::At({0.5f, 0.5f}, {760, 440}), kCard)->gameObject();
  UiKit::Label(card, "Title", "YOUR ADS, YOUR CHOICE", 38,
               Place::At({0.5f, 1}, {700, 60}, {0, -24}));
  UiKit::Label(card, "Text",
               "Flume Rider is free thanks to ads.\nMay we show you ads picked for your interests?",
               26, Place::At({0.5f, 0.5f}, {700, 120}, {0, 50}));

  // The script lives on an object of its own, not on the dialog, which starts hidden: showing or
  // hiding the dialog leaves the script's object as it is.
  engine::GameObject* holder = engine::Engine::Get().CreateObject("ConsentScript");
  auto* consent = holder->AddComponent<game::ConsentScript>();
  consent->dialog = dialog;
  consent->PrivacyPolicy = "https://flume-rider.example/privacy";
  engine::Ref<game::ConsentScript> c = consent;
  // The three answers are 200 wide and their offsets are 230 apart (-230, 0, 230), which leaves a
  // gap of 30 between neighbours and 660 in total, inside the 760 of the card.
  engine::Button* yes =
      UiKit::Button(card, "Yes", "YES", Place::At({0.5f, 0}, {200, 70}, {-230, 90}), kGo, [c] {
        if (c) c->Yes();
      });
  FocusFirst(yes);
  UiKit::Button(card, "No", "NO", Place::At({0.5f, 0}, {200, 70}, {0, 90}), kPlain, [c] {
    if (c) c->No();
  });
  UiKit::Button(card, "Decline", "DECLINE", Place::At({0.5f, 0}, {200, 70}, {230, 90}), kWarn, [c] {
    if (c) c->Decline();
  });
  // The background has alpha 0, so only the caption shows and the button reads as a text link.
  UiKit::Button(card, "Privacy", "Privacy policy", Place::At({0.5f, 0}, {300, 44}, {0, 24}),
                {0, 0, 0, 0}, [c] {
                  if (c) c->openPrivacyPolicy();
                });
}

}  // namespace content::menu
