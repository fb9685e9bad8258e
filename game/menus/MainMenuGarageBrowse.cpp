// The garage's browsing: stepping through the fleet, picking a vehicle or rider from
// the strip, the stat bars easing to the browsed vehicle, the riders' voices and poses.
#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/menus/CharactersUIController.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"

namespace game {

namespace {

// Takes the index as a signed int so that -1, which a 1-based id of 0 turns into, fails the first
// test instead of wrapping round to a huge unsigned value.
template <class List>
bool InRange(const List& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

// ---------------------------------------------------------------- the models

void MainMenuController::ShowVehicleModel(int index) {
  // currentItemId is 1-based while the lists are 0-based. With currentItemId 3 and index 4, model
  // 2 is hidden, model 4 shown and 5 stored.
  const int shown = currentItemId - 1;
  // Showing the model that is already up skips the hiding, so it is not switched off and on again.
  if (shown != index && InRange(itemsObjects, shown))
    Show(itemsObjects[static_cast<std::size_t>(shown)], false);
  if (InRange(itemsObjects, index)) Show(itemsObjects[static_cast<std::size_t>(index)], true);
  // Written after the old model is hidden, because the line that finds that model reads the same
  // field. Callers that need the previous index have to take it before calling.
  currentItemId = index + 1;
  // The carousel brings the shown model to the middle of the podium, whichever way it
  // was switched on.
  if (CharactersUIController* preview = CharactersUIController::instance)
    preview->ChangeVehile(index);
}

// Works as ShowVehicleModel does, with the riders' own 1-based counter: hide the old model, show
// the new one, store index + 1, then move the carousel.
void MainMenuController::ShowCharacterModel(int index) {
  const int shown = CharactercurrentItemId - 1;
  if (shown != index && InRange(characterobjects, shown))
    Show(characterobjects[static_cast<std::size_t>(shown)], false);
  if (InRange(characterobjects, index))
    Show(characterobjects[static_cast<std::size_t>(index)], true);
  CharactercurrentItemId = index + 1;
  if (CharactersUIController* preview = CharactersUIController::instance)
    preview->ChangeCharacter(index);
}

// Either index may be out of range or point at an empty slot; paint then skips that icon and still
// handles the other.
void MainMenuController::HighlightIcon(std::vector<engine::Ref<engine::GameObject>>& icons,
                                       int previous, int current) const {
  auto paint = [&](int i, const engine::Sprite& picture) {
    if (!InRange(icons, i) || !icons[static_cast<std::size_t>(i)]) return;
    if (auto* image = icons[static_cast<std::size_t>(i)]->GetComponent<engine::Image>())
      image->sprite = picture;
  };
  // The old icon is painted first so that picking the same item twice, where both indexes are
  // equal, ends with the selected picture.
  paint(previous, NonSelectedItemImage);
  paint(current, SelectedItemImage);
}

// ---------------------------------------------------------------- vehicles

void MainMenuController::NextItem() {
  ClickSound();
  // Stops at the last model and while an earlier step is still running.
  if (changingItem || currentItemId - 1 >= static_cast<int>(itemsObjects.size()) - 1) return;
  GameEconomy* eco = Economy();
  const int records = eco ? static_cast<int>(eco->vehicles.size()) : 0;
  // A model may stand on the podium without a record in the economy. With 6 models and 4 records,
  // stepping works up to index 3; the next press opens the coming soon panel.
  if (currentItemId - 1 < records - 1) {
    StartCoroutine("ItemChange", ItemChange(true));
    return;
  }
  if (comingSoonItemsPanel && !comingSoonItemsPanel->ActiveSelf()) Show(comingSoonItemsPanel, true);
}

void MainMenuController::PreviousItem() {
  ClickSound();
  if (changingItem || currentItemId <= 1) return;
  StartCoroutine("ItemChange", ItemChange(false));
}

engine::Routine MainMenuController::ItemChange(bool changeToNext) {
  // NextItem and PreviousItem refuse to start while this flag is up, so two steps don't overlap.
  // It has to come down again at the end or the arrows stay dead.
  changingItem = true;
  co_await engine::NextFrame{};
  // Read after the frame's wait, so the step starts from the item browsed at that moment.
  const int previous = currentItemId - 1;
  const int next = previous + (changeToNext ? 1 : -1);
  ShowVehicleModel(next);
  SetItemInfo(next);
  HighlightIcon(VehicleScrollItems, previous, next);
  changingItem = false;
}

void MainMenuController::VehicleChange(int vehicleno) {
  GameEconomy* eco = Economy();
  // vehicleno is 1-based, so vehicle 1 is record 0. A number without a record is refused before
  // the click or any state change.
  if (!eco || !InRange(eco->vehicles, vehicleno - 1)) {
    engine::Log("Garage: no vehicle " + std::to_string(vehicleno) + " to browse");
    return;
  }
  // Saved before ShowVehicleModel overwrites currentItemId; HighlightIcon needs it to unmark the
  // old icon.
  previousValue_Vehicle = currentItemId - 1;
  ClickSound();
  ShowVehicleModel(vehicleno - 1);
  SetItemInfo(vehicleno - 1);
  HighlightIcon(VehicleScrollItems, previousValue_Vehicle, vehicleno - 1);
}

void MainMenuController::UpdateVehicleStats() {
  if (!inVehicleSelection) return;
  GameEconomy* eco = Economy();
  const int index = currentItemId - 1;
  if (!eco || !InRange(eco->vehicles, index)) return;
  const auto& attributes = eco->vehicles[static_cast<std::size_t>(index)].attributes;
  // Each call closes part of the remaining gap: a frame of 0.05 s closes a fifth of it. The cap at
  // 1 makes a frame of 0.25 s or longer land on the value instead of overshooting it.
  const float step = std::min(1.0f, 4.0f * engine::Time::deltaTime());
  for (std::size_t k = 0; k < vehiclestats.size() && k < attributes.size(); ++k) {
    engine::Image* bar = vehiclestats[k].stat_value;
    if (!bar) continue;
    bar->SetFillAmount(bar->fillAmount() + (attributes[k].value - bar->fillAmount()) * step);
  }
}

// ---------------------------------------------------------------- riders

void MainMenuController::characterchange(int characterno) {
  GameEconomy* eco = Economy();
  if (!eco || !InRange(eco->characters, characterno - 1)) {
    engine::Log("Garage: no rider " + std::to_string(characterno) + " to browse");
    return;
  }
  // Kept for the icon highlight at the end, since ShowCharacterModel replaces the current id.
  previousValue_Character = CharactercurrentItemId - 1;
  ClickSound();
  // The click and any voice still talking make way for this rider's voice.
  if (audio_ && audio_->isPlaying()) audio_->Stop();
  PlayCharacterVoice(characterno - 1);
  ShowCharacterModel(characterno - 1);
  Setcharacetrinfo(characterno - 1);
  if (InRange(characterobjects, characterno - 1)) {
    const auto& model = characterobjects[static_cast<std::size_t>(characterno - 1)];
    // Both children are needed for the swap, so a model with fewer than two is left alone.
    // Browsing turns child 0 on and child 1 off; equipping the rider does the reverse.
    if (model && model->transform()->childCount() > 1) {
      model->transform()->GetChild(0)->gameObject()->SetActive(true);
      model->transform()->GetChild(1)->gameObject()->SetActive(false);
    }
  }
  // The three numbers are 1-based like characterno, while PlayRandomPose takes a 0-based index.
  if (characterno != 2 && characterno != 5 && characterno != 9) PlayRandomPose(characterno - 1);
  HighlightIcon(characters_Scroller_Icon, previousValue_Character, characterno - 1);
}

// A rider without a recorded voice stays silent: a missing audio source, a short list and an empty
// slot are each passed over.
void MainMenuController::PlayCharacterVoice(int index) {
  if (!audio_ || !InRange(CharacterAudios, index)) return;
  if (const auto& voice = CharacterAudios[static_cast<std::size_t>(index)])
    audio_->PlayOneShot(voice);
}

void MainMenuController::PlayRandomPose(int index) {
  if (!InRange(CharacterAnimators, index)) return;
  // The animation name is built from the drawn number, so a 2 plays "Anim2". Each animator needs
  // states named in this way.
  if (engine::Animator* animator = CharacterAnimators[static_cast<std::size_t>(index)])
    animator->Play("Anim" + std::to_string(engine::Random::Range(0, 4)));
}

}  // namespace game
