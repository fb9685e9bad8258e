// The garage's displays: the browsed rider or vehicle on its stage, its name,
// prices and marks, and the strip icons' lock and equipped states.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/CharactersUIController.h"
#include "game/menus/GarageRules.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"

namespace game {

namespace {

// A price on its BUY button; the button cannot be pressed where the item is not sold.
void ShowPrice(const engine::Ref<engine::Text>& text, int price) {
  // The button is reached through its text, so without the text the button keeps its state too.
  if (!text) return;
  text->text = GarageRules::PriceText(price);
  // A price of 0 means not sold in that currency, which OpenPurchase also refuses; disabling the
  // button here stops the press earlier.
  if (auto* buy = text->GetComponentInParent<engine::Button>()) buy->interactable = price > 0;
}

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Switches the child's Image component and leaves the child object itself active. On the strip
// icons, child 1 is the lock and child 2 the equipped mark, so their order in the scene matters.
void SetChildImage(const engine::Ref<engine::GameObject>& icon, int child, bool on) {
  if (!icon) return;
  engine::Transform* c = icon->transform()->GetChild(child);
  if (!c) return;
  if (auto* image = c->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(on);
}

// A stored index from the save file picks a model: keep it inside the list.
int ClampIndex(int index, std::size_t count, const char* what) {
  // An empty list has no valid index, and std::clamp must not be given an upper bound of -1. The 0
  // returned here is not a usable index, so callers compare it with the model count before using
  // it.
  if (count == 0) return 0;
  const int top = static_cast<int>(count) - 1;
  // With 10 entries, a stored 12 becomes 9 and a stored -1 becomes 0; both are logged.
  const int clamped = std::clamp(index, 0, top);
  if (clamped != index)
    engine::Log(std::string("Menu: stored current ") + what + " " + std::to_string(index) +
                " is outside 0.." + std::to_string(top) + "; showing " + std::to_string(clamped));
  return clamped;
}

// An item lent for a trial counts as usable alongside an unlocked one. Locks, BUY panels and
// select buttons all go by this test, so a change here reaches each of them.
template <class Item>
bool Usable(const Item& item) {
  return item.Unlocked() || item.freeTrial;
}

}  // namespace

// Ends browsing: puts the equipped rider back on the stage and makes it the browsed one, whatever
// was being looked at before.
void MainMenuController::ShowEquippedCharacter() {
  GameEconomy* eco = Economy();
  const std::size_t models = characterobjects.size();
  // The browsed model has to be hidden before CharactercurrentItemId is overwritten below, or it
  // would stay on the stage beside the equipped one.
  const int current = CharactercurrentItemId - 1;
  if (current >= 0 && current < static_cast<int>(models))
    SetOn(characterobjects[static_cast<std::size_t>(current)], false);
  // The limit is the shorter of the model and record lists, so the index fits both: with 9 models
  // and 12 records, a stored 10 shows rider 8. Without an economy the first model is taken.
  const int equipped =
      ClampIndex(eco ? eco->userstats.User_Current_Character() : 0,
                 std::min(models, eco ? eco->characters.size() : models), "character");
  CharactercurrentItemId = equipped + 1;
  if (CharactersUIController* preview = CharactersUIController::instance)
    preview->ChangeCharacter(equipped);
  // Fails when there are no models, the case in which ClampIndex returned 0 for an empty list.
  if (equipped < static_cast<int>(models)) {
    const auto& model = characterobjects[static_cast<std::size_t>(equipped)];
    SetOn(model, true);
    // Returns the model to the same child arrangement that characterchange gives a browsed rider,
    // undoing the swap made when it was equipped.
    if (model && model->transform()->childCount() > 1) {
      model->transform()->GetChild(0)->gameObject()->SetActive(true);
      model->transform()->GetChild(1)->gameObject()->SetActive(false);
    }
  }
  // The info panel describes one rider, while the two calls after it refresh the whole strip from
  // the records.
  Setcharacetrinfo(equipped);
  SetCharacterLockImage();
  SetCharacterSelectedIcon();
}

// The vehicles' counterpart of ShowEquippedCharacter, with the same order: hide the browsed model,
// clamp the stored index, then make it current.
void MainMenuController::ShowEquippedVehicle() {
  GameEconomy* eco = Economy();
  const std::size_t models = itemsObjects.size();
  const int current = currentItemId - 1;
  if (current >= 0 && current < static_cast<int>(models))
    SetOn(itemsObjects[static_cast<std::size_t>(current)], false);
  // Clamped to the shorter list so that both the model and its record exist; a corrected value is
  // shown but not written back here.
  const int equipped = ClampIndex(eco ? eco->userstats.User_Current_Vehicle() : 0,
                                  std::min(models, eco ? eco->vehicles.size() : models), "vehicle");
  currentItemId = equipped + 1;
  if (equipped < static_cast<int>(models))
    SetOn(itemsObjects[static_cast<std::size_t>(equipped)], true);
  // The carousel brings the equipped vehicle back to the middle of the podium.
  if (CharactersUIController* preview = CharactersUIController::instance)
    preview->ChangeVehile(equipped);
  SetItemInfo(equipped);
  SetVehicleLockImage();
  SetVehicleSelectedIcon();
}

// Fills the panel for a 0-based vehicle index. An index without a record leaves the previous
// vehicle's details standing.
void MainMenuController::SetItemInfo(int itemIndex) {
  GameEconomy* eco = Economy();
  if (!eco || itemIndex < 0 || itemIndex >= static_cast<int>(eco->vehicles.size())) return;
  const GameEconomy::Vehicles& v = eco->vehicles[static_cast<std::size_t>(itemIndex)];
  // Bars and attributes are paired by position, and the loop ends with the shorter list, so a bar
  // without an attribute keeps its old fill and name.
  for (std::size_t k = 0; k < vehiclestats.size() && k < v.attributes.size(); ++k) {
    if (vehiclestats[k].stat_value)
      vehiclestats[k].stat_value->SetFillAmount(v.attributes[k].value);
    if (vehiclestats[k].stat_name) vehiclestats[k].stat_name->text = v.attributes[k].name;
  }
  ShowPrice(Vehicle_CoinsToBuy, v.Coins_To_Buy);
  ShowPrice(Vehicle_GemsTOBuy, v.Gems_To_Buy);
  if (Current_Vehicle_name) Current_Vehicle_name->text = v.Vehicle_Name;
  if (Current_Vehicle_line) Current_Vehicle_line->text = v.Vehicle_Line;
  // The four marks below come from two facts. Not usable shows the BUY panel and the lock; usable
  // but not equipped shows the select mark; usable and equipped shows the selected button. One of
  // these states is on at a time.
  const bool usable = Usable(v);
  SetOn(BuyInfoPanel, !usable);
  SetOn(lockimage, !usable);
  SetOn(selectimage, usable && !v.Equipped());
  SetOn(Vehicle_selected_button, usable && v.Equipped());
}

// Same rules as SetItemInfo for a rider, without stat bars. A purchase calls it again with the
// same index so that the lock gives way to the select mark.
void MainMenuController::Setcharacetrinfo(int characterindex) {
  GameEconomy* eco = Economy();
  if (!eco || characterindex < 0 || characterindex >= static_cast<int>(eco->characters.size()))
    return;
  const GameEconomy::Character& c = eco->characters[static_cast<std::size_t>(characterindex)];
  if (Current_Character_name) Current_Character_name->text = c.Character_Name;
  // Changes just the name inside the sprite, so its other fields carry over from the previous
  // rider.
  if (Current_Character_image) Current_Character_image->sprite.name = c.Characterimage;
  ShowPrice(Character_CoinsToBuy, c.Coins_To_Buy);
  ShowPrice(Character_GemsTOBuy, c.Gems_To_Buy);
  const bool usable = Usable(c);
  SetOn(character_BuyInfoPanel, !usable);
  SetOn(character_lockimage, !usable);
  SetOn(character_selectimage, usable && !c.Equipped());
  SetOn(Character_selected_button, usable && c.Equipped());
}

// Icon i belongs to record i. Icons beyond the records, and records beyond the icons, are passed
// over.
void MainMenuController::SetVehicleLockImage() {
  GameEconomy* eco = Economy();
  if (!eco) return;
  for (std::size_t i = 0; i < vehicle_Scroller_Icon.size() && i < eco->vehicles.size(); ++i)
    SetChildImage(vehicle_Scroller_Icon[i], 1, !Usable(eco->vehicles[i]));
}

void MainMenuController::SetCharacterLockImage() {
  GameEconomy* eco = Economy();
  if (!eco) return;
  for (std::size_t i = 0; i < characters_Scroller_Icon.size() && i < eco->characters.size(); ++i)
    SetChildImage(characters_Scroller_Icon[i], 1, !Usable(eco->characters[i]));
}

// Rebuilds marks and backgrounds from the records rather than from what was shown before, so it
// can be called after any change of equipment or trial.
void MainMenuController::SetVehicleSelectedIcon() {
  GameEconomy* eco = Economy();
  if (!eco) return;
  for (std::size_t i = 0; i < vehicle_Scroller_Icon.size() && i < eco->vehicles.size(); ++i) {
    const auto& v = eco->vehicles[i];
    SetChildImage(vehicle_Scroller_Icon[i], 2, v.Equipped());
    // SetChildImage checks for an empty icon itself, but the background lookup below needs its own
    // check.
    if (!vehicle_Scroller_Icon[i]) continue;
    // Equipped wins over a trial: a lent vehicle that is also equipped gets the selected picture,
    // not the trial one.
    if (auto* image = vehicle_Scroller_Icon[i]->GetComponent<engine::Image>())
      image->sprite = v.Equipped()  ? SelectedItemImage
                      : v.freeTrial ? TrialImage
                                    : NonSelectedItemImage;
  }
}

// Uses the same icons that characterchange highlights while browsing, so running it replaces the
// browsing highlight with the equipped and trial pictures.
void MainMenuController::SetCharacterSelectedIcon() {
  GameEconomy* eco = Economy();
  if (!eco) return;
  for (std::size_t i = 0; i < characters_Scroller_Icon.size() && i < eco->characters.size(); ++i) {
    const auto& c = eco->characters[i];
    SetChildImage(characters_Scroller_Icon[i], 2, c.Equipped());
    if (!characters_Scroller_Icon[i]) continue;
    if (auto* image = characters_Scroller_Icon[i]->GetComponent<engine::Image>())
      image->sprite = c.Equipped()  ? SelectedItemImage
                      : c.freeTrial ? TrialImage
                                    : NonSelectedItemImage;
  }
}

// Ends the loans: Usable then falls back on Unlocked() alone. The strip is not repainted here;
// that takes SetVehicleLockImage and SetVehicleSelectedIcon.
void MainMenuController::ResetFreeTrialVehicles() {
  if (GameEconomy* eco = Economy())
    for (auto& v : eco->vehicles) v.freeTrial = false;
}

// Changes the records only, as for the vehicles; equipment and unlocks stay as they are.
void MainMenuController::ResetFreeTrialCharacters() {
  if (GameEconomy* eco = Economy())
    for (auto& c : eco->characters) c.freeTrial = false;
}

}  // namespace game
