// The garage on the rider and vehicle screens: what the stages show and how the
// screens' BUY, step and strip buttons reach the menu controller.
#include <memory>
#include <string>

#include "content/EconomyData.h"
#include "content/audio/SoundBank.h"
#include "content/scenes/menu/GarageParts.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture.h"
#include "game/menus/CharacterDetails.h"
#include "game/menus/CharactersUIController.h"
#include "game/menus/MainMenuController.h"
#include "game/race_ui/ScrollerScript.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace content::menu {

using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
using game::MainMenuController;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// The strips run along the bottom left, clear of the card on the right.
constexpr float kStripWidth = 770.0f;

// Puts both strips in the same place. Anchors and pivot are all the parent's bottom-left corner,
// so anchoredPosition is the strip's own lower-left corner: it covers x 30 to 800 and y 110 to
// 200. A strip without a RectTransform is left as it was.
void PlaceStrip(Transform* strip) {
  auto* rect = strip->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchors({0, 0}, {0, 0});
  rect->pivot = {0, 0};
  rect->sizeDelta = {kStripWidth, 90.0f};
  rect->anchoredPosition = {30.0f, 110.0f};
}

// Clamping comes before the cast because converting a float outside 0 to 255 to a byte is
// undefined in C++. The cast truncates rather than rounds: 0.5 gives 127 and 0.95 gives 242.
Pixel ToPixel(const Vec4& c) {
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// A tile background: a fill with a lighter frame, so the three kinds read apart.
engine::Sprite TileSprite(const std::string& name, const Vec4& fill, const Vec4& frame) {
  auto t = std::make_shared<engine::Texture>(24, 24);
  // The fill has to come first, since it covers the whole texture and would wipe out the frame.
  t->Fill(ToPixel(fill));
  for (int i = 0; i < 24; ++i)
    for (int k = 0; k < 2; ++k) {
      // The four writes draw the four edges at once. With k at 0 and 1 the frame takes rows and
      // columns 0, 1, 22 and 23, leaving a 20 by 20 middle of plain fill.
      t->SetPixel(i, k, ToPixel(frame));
      t->SetPixel(i, 23 - k, ToPixel(frame));
      t->SetPixel(k, i, ToPixel(frame));
      t->SetPixel(23 - k, i, ToPixel(frame));
    }
  t->MarkChanged();
  return {name, t};
}

// A padlock: a shackle over a body, on transparent ground.
engine::Sprite PadlockSprite() {
  auto t = std::make_shared<engine::Texture>(16, 16);
  t->Fill({0, 0, 0, 0});
  const Pixel metal{235, 235, 240, 255};
  // Row 0 is the top of the picture. The body fills rows 7 to 14 and columns 2 to 13, directly
  // under the shackle's legs, which end at row 6.
  for (int y = 7; y < 15; ++y)
    for (int x = 2; x < 14; ++x) t->SetPixel(x, y, metal);
  for (int y = 1; y < 7; ++y)
    for (int x : {4, 5, 10, 11}) t->SetPixel(x, y, metal);
  // Joins the two legs across the top; without it the shackle would be two separate posts.
  for (int x = 4; x < 12; ++x) t->SetPixel(x, 1, metal);
  // These four dark pixels form a 2 by 2 keyhole and must be drawn after the body, which covers
  // the same spot.
  t->SetPixel(7, 10, {40, 40, 50, 255});
  t->SetPixel(8, 10, {40, 40, 50, 255});
  t->SetPixel(7, 11, {40, 40, 50, 255});
  t->SetPixel(8, 11, {40, 40, 50, 255});
  t->MarkChanged();
  return {"padlock", t};
}

// A tick mark for the equipped item.
engine::Sprite TickSprite() {
  auto t = std::make_shared<engine::Texture>(16, 16);
  t->Fill({0, 0, 0, 0});
  const Pixel green{60, 220, 90, 255};
  // The short stroke goes down to the right, three pixels thick, from column 2 (rows 7 to 9) to
  // column 5 (rows 10 to 12).
  for (int i = 0; i < 4; ++i)
    for (int w = 0; w < 3; ++w) t->SetPixel(2 + i, 8 + i + w - 1, green);
  // The long stroke starts on that same column 5, rows 10 to 12, so the two join without a gap,
  // then climbs to column 13, rows 2 to 4.
  for (int i = 0; i < 9; ++i)
    for (int w = 0; w < 3; ++w) t->SetPixel(5 + i, 11 - i + w - 1, green);
  t->MarkChanged();
  return {"tick", t};
}

// A null screen, a missing name and an object without a Button all end the same way: one logged
// error and a null result. OnClick accepts that null, so lookups can be passed straight to it.
engine::Button* ButtonIn(GameObject* screen, const std::string& name) {
  Transform* t = screen ? screen->transform()->FindDeep(name) : nullptr;
  engine::Button* b = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!b) engine::LogError("Garage content: no button '" + name + "' on the screen");
  return b;
}

// The listener keeps a Ref and tests it at each click, so a click does nothing once the Ref is
// empty. The brackets around the member-pointer expression are required, because a call binds
// tighter than ->*.
void OnClick(engine::Button* b, MainMenuController* mm, void (MainMenuController::*handler)()) {
  if (!b) return;
  engine::Ref<MainMenuController> ref = mm;
  b->onClick.AddListener([ref, handler] {
    if (ref) (ref.get()->*handler)();
  });
}

// As above for handlers that take a number. The number is copied into the listener when it is
// wired, so loop counters can be passed without later clicks seeing a changed value.
void OnClick(engine::Button* b, MainMenuController* mm, void (MainMenuController::*handler)(int),
             int argument) {
  if (!b) return;
  engine::Ref<MainMenuController> ref = mm;
  b->onClick.AddListener([ref, handler, argument] {
    if (ref) (ref.get()->*handler)(argument);
  });
}

// The BUY button carries its price: the price text is the button's label (so the button
// cannot be pressed where the item is not sold) under a caption naming the currency.
engine::Text* PriceButton(GameObject* buyPanel, const std::string& button, const std::string& price,
                          const std::string& caption, const Vec4& priceColour) {
  // The separate price object is hidden, as the button's own label takes over its job. The
  // returned Text is what the caller stores as the price field.
  if (Transform* old = buyPanel->transform()->FindDeep(price)) old->gameObject()->SetActive(false);
  engine::Button* b = ButtonIn(buyPanel, button);
  if (!b) return nullptr;
  auto* rect = b->GetComponent<engine::RectTransform>();
  rect->sizeDelta = {180.0f, 96.0f};
  rect->anchoredPosition = {0.0f, -10.0f};
  // Relies on the button's text being its first child, which is not checked here. The caption is
  // added further down, so it comes after the label and child 0 stays the price.
  engine::Text* label = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  auto* labelRect = label->GetComponent<engine::RectTransform>();
  // The price takes the lower 62% of the button and the caption the part from 60% up. A zero
  // sizeDelta makes the label exactly as large as its anchored area, about 60 of the 96 units in
  // height.
  labelRect->SetAnchors({0, 0}, {1, 0.62f});
  labelRect->sizeDelta = {0, 0};
  label->fontSize = 30;
  label->color = priceColour;
  label->text = "0";
  UiKit::Label(b->gameObject(), "Caption", caption, 18,
               {{0, 0.6f}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  return label;
}

// ---------------------------------------------------------------- the stages

// Riders blink at their own pace, and have the four short poses the browser picks from.
void DressRiders(MainMenuController* mm) {
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  // The index i ties a model to the economy entry at the same position, so characterobjects and
  // eco->characters must keep the same order. Empty slots and models without a "Face" node are
  // passed over.
  for (std::size_t i = 0; i < mm->characterobjects.size(); ++i) {
    GameObject* model = mm->characterobjects[i];
    if (!model) continue;
    Transform* face = model->transform()->FindDeep("Face");
    if (!face) continue;
    auto* blink = model->AddComponent<game::CharacterDetails>();
    blink->Face = face->gameObject();
    if (Transform* lashes = model->transform()->FindDeep("EyeLashes"))
      blink->EyeLashes = lashes->gameObject();
    blink->EyesAtIndex = 1;
    // The delay depends on the rider's index, so neighbours do not blink together: 2.4 for the
    // first, 3.88 for the fifth, and the sixth starts again at 2.4.
    blink->EyeCloseDelay = 2.4f + 0.37f * static_cast<float>(i % 5);
    blink->EyeOpenDelay = 0.14f;
    engine::Animator* animator = model->GetComponentInChildren<engine::Animator>(true);
    if (animator) {
      for (int k = 0; k < 4; ++k) {
        const std::string pose = "Anim" + std::to_string(k);
        // Adds Anim0 to Anim3 with 0.6, 0.8, 1.0 and 1.2 as their second argument. Each gets a
        // transition back to "Idle", a state that is not added here and so has to come with the
        // model's animator.
        animator->AddState(pose, 0.6f + 0.2f * static_cast<float>(k));
        animator->AddTransition(pose, "Idle").ExitTime(1.0f).Fade(0.2f);
      }
    }
    // Pushed even when no animator was found, so this list and CharacterAudios grow together and
    // one index fits both. Readers must expect a null entry.
    mm->CharacterAnimators.push_back(animator);
    // Falls back to "male" when there is no economy asset or it has fewer characters than there
    // are models. Types other than "girl" and "kid" also end up with the male voice.
    const std::string type =
        eco && i < eco->characters.size() ? eco->characters[i].riderType : "male";
    mm->CharacterAudios.push_back(SoundBank::Sound(type == "girl"  ? "voice_girl"
                                                   : type == "kid" ? "voice_kid"
                                                                   : "voice_male"));
  }
}

// A covered shape after the last vehicle: stepping onto it says more are coming.
void AddComingSoonModel(MainMenuController* mm) {
  // The first vehicle supplies the parent for the new shape, so with no first vehicle nothing is
  // added.
  if (mm->itemsObjects.empty() || !mm->itemsObjects.front()) return;
  Transform* parent = mm->itemsObjects.front()->transform()->parent();
  GameObject* model = engine::Engine::Get().CreateObject("Vehicle_ComingSoon", parent);
  auto* r = model->AddComponent<engine::MeshRenderer>();
  r->shape = engine::PrimitiveShape::Box;
  r->size = {1.3f, 0.7f, 2.6f};
  r->material.color = {0.45f, 0.45f, 0.5f, 1.0f};
  r->material.name = "Tarp";
  // Starts hidden, and goes to the end of itemsObjects, where its index equals the number of
  // entries before it.
  model->SetActive(false);
  mm->itemsObjects.push_back(model);
}

// The preview: the rider models and a carousel that slides the browsed vehicle in.
void BuildPreview(MenuBuild& b) {
  MainMenuController* mm = b.mm;
  GameObject* holder = engine::Engine::Get().CreateObject("CharactersUIController");
  auto* preview = holder->AddComponent<game::CharactersUIController>();
  for (const auto& model : mm->characterobjects) preview->characters.push_back(model);
  auto* carousel = holder->AddComponent<game::ScrollerScript>();
  carousel->MoveDuration = 0.35f;
  Transform* stage = mm->itemsContainer ? mm->itemsContainer->transform() : nullptr;
  // Makes an empty marker at the vehicle model's position, moved along x, or measured from the
  // origin if there is no model_vehicles. With that model at x = 2 the three markers stand at -5,
  // 2 and 10.
  auto spot = [&](const char* name, float x) {
    GameObject* g = engine::Engine::Get().CreateObject(name, stage);
    const Vec3 centre = mm->model_vehicles ? mm->model_vehicles->transform()->position() : Vec3(0);
    g->transform()->SetPosition(centre + Vec3(x, 0.0f, 0.0f));
    return g->transform();
  };
  carousel->BackWardPosiotion = spot("CarouselBack", -7.0f);
  carousel->SelectedPosition = spot("CarouselSelected", 0.0f);
  carousel->ForwardPosition = spot("CarouselForward", 8.0f);
  // One pass fills both vehiclesSettings and Tubes, and a null model is left out of both, so the
  // same index means the same vehicle in each.
  for (const auto& model : mm->itemsObjects) {
    if (!model) continue;
    auto* settings = model->AddComponent<game::VehicleSettings_Gameplay>();
    settings->objects.push_back(model);
    preview->vehiclesSettings.push_back(settings);
    carousel->Tubes.push_back(model);
  }
  preview->TubeScroler = carousel;
}

// ---------------------------------------------------------------- strips

GameObject* StripIcon(GameObject* strip, int i, int count, const std::string& caption,
                      const engine::Sprite& back, const engine::Sprite& lock,
                      const engine::Sprite& tick) {
  // Icons are 76 wide until the strip gets full, then shrink to fit with gaps of 6. Nine icons
  // would allow 79.5 and are capped at 76; ten get 770 / 10 - 6 = 71 and take up 764 of the 770.
  // The count must not be zero.
  const float width = std::min(76.0f, kStripWidth / static_cast<float>(count) - 6.0f);
  // Centres the row on the strip's middle. Three icons of width 76 are 82 apart, at x = -82, 0 and
  // 82.
  const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * (width + 6.0f);
  engine::Image* icon = UiKit::Panel(strip, "Icon" + std::to_string(i + 1),
                                     Place::At({0.5f, 0.5f}, {width, 76.0f}, {x, 0}), {1, 1, 1, 1});
  icon->sprite = back;
  icon->gameObject()->AddComponent<engine::Button>();
  // Child 0 names it, child 1 is the lock, child 2 the equipped tick.
  UiKit::Label(icon->gameObject(), "Name", caption, 15, Place::At({0.5f, 0}, {width, 24}, {0, 4}));
  // The order in which the children are made is part of the contract: BuildStrips reaches the lock
  // and the tick by child index, so a new child belongs after them.
  engine::Image* padlock = UiKit::Panel(icon->gameObject(), "Lock",
                                        Place::At({0.5f, 1}, {32, 32}, {0, -8}), {1, 1, 1, 1});
  padlock->sprite = lock;
  // Lets a press on the padlock go through to the icon's button beneath it; the tick is set the
  // same way.
  padlock->raycastTarget = false;
  engine::Image* equipped = UiKit::Panel(icon->gameObject(), "Equipped",
                                         Place::At({1, 1}, {26, 26}, {-2, -2}), {1, 1, 1, 1});
  equipped->sprite = tick;
  equipped->raycastTarget = false;
  return icon->gameObject();
}

void BuildStrips(MenuBuild& b) {
  MainMenuController* mm = b.mm;
  // The three backgrounds are stored on the controller before the economy check, so they exist
  // even when no strip can be built.
  mm->SelectedItemImage = TileSprite("icon_selected", {0.95f, 0.62f, 0.1f, 1}, {1, 0.9f, 0.4f, 1});
  mm->NonSelectedItemImage =
      TileSprite("icon_plain", {0.1f, 0.3f, 0.5f, 1}, {0.3f, 0.55f, 0.8f, 1});
  mm->TrialImage = TileSprite("icon_trial", {0.1f, 0.6f, 0.3f, 1}, {0.5f, 0.95f, 0.6f, 1});
  const engine::Sprite lock = PadlockSprite();
  const engine::Sprite tick = TickSprite();
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  if (!eco) return;

  Transform* riders = mm->CSPanel ? mm->CSPanel->transform()->FindDeep("CharacterIcons") : nullptr;
  const int riderCount = static_cast<int>(eco->characters.size());
  if (riders) PlaceStrip(riders);
  for (int i = 0; riders && i < riderCount; ++i) {
    GameObject* icon = StripIcon(riders->gameObject(), i, riderCount,
                                 eco->characters[static_cast<std::size_t>(i)].Character_Name,
                                 mm->NonSelectedItemImage, lock, tick);
    // Handlers count from 1 while the loop counts from 0: the first icon is "Icon1" and sends 1.
    // The vehicle strip does the same.
    OnClick(icon->GetComponent<engine::Button>(), mm, &MainMenuController::characterchange, i + 1);
    mm->characters_Scroller_Icon.push_back(icon);
  }

  Transform* vehicles = mm->VSPanel ? mm->VSPanel->transform()->FindDeep("VehicleIcons") : nullptr;
  const int vehicleCount = static_cast<int>(eco->vehicles.size());
  if (vehicles) PlaceStrip(vehicles);
  for (int i = 0; vehicles && i < vehicleCount; ++i) {
    // The count is one more than the vehicles, to leave room for the SOON entry. Nine vehicles
    // give ten slots, each 71 wide.
    GameObject* icon = StripIcon(vehicles->gameObject(), i, vehicleCount + 1,
                                 eco->vehicles[static_cast<std::size_t>(i)].Vehicle_Name,
                                 mm->NonSelectedItemImage, lock, tick);
    OnClick(icon->GetComponent<engine::Button>(), mm, &MainMenuController::VehicleChange, i + 1);
    mm->vehicle_Scroller_Icon.push_back(icon);
    // Both vehicle lists receive the same icons in the same order. The SOON icon goes into
    // neither, so their length stays the vehicle count.
    mm->VehicleScrollItems.push_back(icon);
  }
  if (vehicles) {
    // The entry after the last vehicle: more are coming.
    GameObject* soon = StripIcon(vehicles->gameObject(), vehicleCount, vehicleCount + 1, "SOON",
                                 mm->NonSelectedItemImage, {}, {});
    // This entry was given empty sprites for its lock and tick, so both children are switched off.
    soon->transform()->GetChild(1)->gameObject()->SetActive(false);
    soon->transform()->GetChild(2)->gameObject()->SetActive(false);
    UiKit::Label(soon, "Mark", "?", 40, Place::At({0.5f, 1}, {60, 50}, {0, -2}));
    // The panel is read now, not at the click, so comingSoonItemsPanel has to be assigned before
    // the garage is built. With an empty Ref the click does nothing.
    engine::Ref<GameObject> panel = mm->comingSoonItemsPanel;
    soon->GetComponent<engine::Button>()->onClick.AddListener([panel] {
      if (panel) panel->SetActive(true);
    });
  }
}

// ---------------------------------------------------------------- buying

// A confirmation: its sentence sits on a card that sits on the panel (two levels up).
engine::Text* Confirmation(MenuBuild& b, const std::string& name, void (MainMenuController::*ok)(),
                           void (MainMenuController::*cancel)()) {
  // Builds the panel hidden and hands back its sentence, which starts empty for the controller to
  // fill. Putting another layer between text, card and panel would break the two-level climb.
  GameObject* panel = Hidden(UiKit::Panel(b.root, name, Place::Fill(), kShade)->gameObject());
  GameObject* card =
      UiKit::Panel(panel, "Card", Place::At({0.5f, 0.5f}, {660, 300}), kCard)->gameObject();
  engine::Text* sentence =
      UiKit::Label(card, "Sentence", "", 28, Place::At({0.5f, 1}, {600, 150}, {0, -24}));
  engine::Button* yes =
      Bind(card, "Buy", "BUY", Place::At({0.5f, 0}, {220, 70}, {-130, 30}), kGo, b.mm, ok, 28);
  Bind(card, "Cancel", "CANCEL", Place::At({0.5f, 0}, {220, 70}, {130, 30}), kPlain, b.mm, cancel,
       28);
  FocusFirst(yes);
  b.mm->closeOnBack.push_back(panel);
  return sentence;
}

void WireBuying(MenuBuild& b) {
  MainMenuController* mm = b.mm;
  // Describes one screen by pointers to the controller's fields and its confirm method, so a
  // single loop can wire vehicles and riders alike.
  struct Screen {
    GameObject* panel;
    engine::Ref<engine::GameObject> MainMenuController::*buyPanel;
    engine::Ref<engine::Text> MainMenuController::*coins;
    engine::Ref<engine::Text> MainMenuController::*gems;
    void (MainMenuController::*confirm)(int);
  };
  const Screen screens[] = {
      {mm->VSPanel, &MainMenuController::BuyInfoPanel, &MainMenuController::Vehicle_CoinsToBuy,
       &MainMenuController::Vehicle_GemsTOBuy, &MainMenuController::ShowBuyConfirmationVehicle},
      {mm->CSPanel, &MainMenuController::character_BuyInfoPanel,
       &MainMenuController::Character_CoinsToBuy, &MainMenuController::Character_GemsTOBuy,
       &MainMenuController::ShowBuyConfirmationCharacter},
  };
  for (const Screen& s : screens) {
    GameObject* buy = (mm->*s.buyPanel).get();
    // A screen without a buy panel is skipped and its two price fields stay untouched.
    if (!buy) continue;
    mm->*s.coins = PriceButton(buy, "BuyWithCoins", "CoinsPrice", "BUY WITH COINS", {1, 1, 1, 1});
    mm->*s.gems = PriceButton(buy, "BuyWithGems", "GemsPrice", "BUY WITH GEMS", {1, 1, 1, 1});
    // The argument tells the confirm method the currency: 1 for coins, 2 for gems. The button is
    // looked up a second time here, so a missing one is logged twice.
    OnClick(ButtonIn(buy, "BuyWithCoins"), mm, s.confirm, 1);
    OnClick(ButtonIn(buy, "BuyWithGems"), mm, s.confirm, 2);
  }
  mm->buyConfirmationVehicle =
      Confirmation(b, "VehicleBuyConfirmation", &MainMenuController::VehicleBuyConfirmationOK,
                   &MainMenuController::VehicleBuyConfirmationCancel);
  mm->buyConfirmationCharacter =
      Confirmation(b, "CharacterBuyConfirmation", &MainMenuController::CharacterbuyConfirmationOK,
                   &MainMenuController::CharacterBuyConfirmationCancel);
  // Long stat names ("Acceleration") fit beside their bars.
  for (auto& stat : mm->vehiclestats)
    if (stat.stat_name) stat.stat_name->fontSize = 18;
  // Step buttons are wired on the vehicle screen alone; riders are picked from their strip.
  OnClick(ButtonIn(mm->VSPanel, "NextItem"), mm, &MainMenuController::NextItem);
  OnClick(ButtonIn(mm->VSPanel, "PreviousItem"), mm, &MainMenuController::PreviousItem);
}

}  // namespace

// Expects the controller's panels, rider models and vehicle models to be in place already.
// BuildPreview must run before AddComingSoonModel: it turns each entry of itemsObjects into a
// carousel vehicle with settings, and the covered shape is not meant as one of those. Call it once
// per menu, since a second call would add the components and click listeners again.
void BuildGarage(MenuBuild& b) {
  DressRiders(b.mm);
  BuildPreview(b);
  AddComingSoonModel(b.mm);
  BuildStrips(b);
  WireBuying(b);
}

}  // namespace content::menu
