/*
 * Tracks a flip as a list of boxes still to be touched. Awake collects the boxes and points each
 * one back here; a StuntBox then starts a flip and reports touches, and removing the last listed
 * box hands the flip to the GameManager. One flip runs at a time, because StuntBox starts one only
 * while isStarted is false.
 */
#include "game/race/StuntManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/race/GameManager.h"
#include "game/race/StuntBox.h"

namespace game {

void StuntManager::Awake() {
  allPoints.clear();
  engine::GameObject* frame = engine::Engine::Get().FindWithTag("Stunts");
  if (!frame) {
    engine::LogError("StuntManager: no object tagged \"Stunts\"; flips will not count");
    return;
  }
  engine::Transform* t = frame->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* box = t->GetChild(i)->gameObject();
    allPoints.push_back(box);
    if (auto* sb = box->GetComponent<StuntBox>()) sb->sm = this;
  }
  if (!HasBoxes())
    engine::LogError("StuntManager: the \"Stunts\" object has " + std::to_string(allPoints.size()) +
                     " boxes, four are needed");
}

// Begin indexes up to 3, so both flip starters check this first; with fewer boxes no flip ever
// starts.
bool StuntManager::HasBoxes() const { return allPoints.size() >= kBoxes; }

void StuntManager::Begin(std::vector<engine::Ref<engine::GameObject>>& list,
                         std::initializer_list<int> order) {
  isStarted = true;
  for (int i : order) list.push_back(allPoints[static_cast<std::size_t>(i)]);
  // StuntBox sets isTaken after the completing call returns, so the last box of a flip is still
  // marked until this clears it. It also lets the start box count at once: touching box 0 leaves
  // {1, 2, 3}.
  ClearTaken();
}

void StuntManager::InitializeBackFlip() {
  if (!HasBoxes()) return;
  isBF = true;
  Begin(BF, {0, 1, 2, 3});
}

void StuntManager::InitializeFrontFlip() {
  if (!HasBoxes()) return;
  isFF = true;
  Begin(FF, {2, 1, 0, 3});
}

void StuntManager::StuntBoxTaken(engine::GameObject* go) {
  std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
  const char* kind = nullptr;
  if (isFF) {
    list = &FF;
    kind = "front";
  } else if (isBF) {
    list = &BF;
    kind = "back";
  } else {
    return;
  }
  // Boxes are matched by identity, not position, so the order passed to Begin is not enforced.
  auto it = std::find_if(list->begin(), list->end(),
                         [go](const engine::Ref<engine::GameObject>& r) { return r.get() == go; });
  if (it == list->end()) return;
  list->erase(it);
  if (list->empty()) StuntComplete(kind);
}

void StuntManager::ClearTaken() {
  for (const auto& p : allPoints)
    if (p) {
      if (auto* sb = p->GetComponent<StuntBox>()) sb->isTaken = false;
    }
}

void StuntManager::StuntComplete(const std::string& stType) {
  isStarted = false;
  isBF = false;
  isFF = false;
  ClearTaken();
  if (GameManager::instance) GameManager::instance->StuntCompleted(stType);
}

}  // namespace game
