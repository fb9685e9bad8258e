/*
 * Copies the pose of one model onto another in two stages: first the root's local position,
 * rotation and scale, then the local position and rotation of the bones. Both hierarchies are
 * walked in the same depth-first order and their bones are paired by index, not by name. The
 * gathered lists stay in the component's fields until the next call clears and refills them.
 */
#include "game/rider/playerCharacters.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

namespace game {

namespace {

// Active descendants of `root`, itself included, in hierarchy order, whose name is a rig bone's.
void CollectBones(engine::GameObject* root, std::vector<engine::Ref<engine::GameObject>>& out,
                  bool logEach) {
  std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
    engine::GameObject* g = t->gameObject();
    if (!g->ActiveInHierarchy()) return;
    if (logEach) engine::Log("dhundnay aya");
    if (g->name().find("mixamorig") != std::string::npos) out.push_back(g);
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  walk(root->transform());
}

}  // namespace

void playerCharacters::Awake() { Instance = this; }

void playerCharacters::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void playerCharacters::SetCharacterPosition(engine::GameObject* ReferenceObj,
                                            engine::GameObject* PlayerObj) {
  if (!ReferenceObj || !PlayerObj) {
    engine::LogError("playerCharacters: SetCharacterPosition needs two models");
    return;
  }
  changeObject = PlayerObj;
  MainParent = ReferenceObj;
  Parentobject.clear();
  objctTochange.clear();
  engine::Transform* from = ReferenceObj->transform();
  engine::Transform* to = PlayerObj->transform();
  to->SetLocalPosition(from->localPosition());
  to->SetLocalRotation(from->localRotation());
  to->SetLocalScale(from->localScale());
  CollectBones(ReferenceObj, Parentobject, true);
  CollectBones(PlayerObj, objctTochange, false);
  // The shorter list sets the limit: with 65 and 60 bones, 60 pairs are posed and 5 bones are
  // skipped. Index i must mean the same bone in both lists.
  const std::size_t n = std::min(Parentobject.size(), objctTochange.size());
  for (std::size_t i = 0; i < n; ++i) {
    engine::Transform* a = Parentobject[i]->transform();
    engine::Transform* b = objctTochange[i]->transform();
    b->SetLocalPosition(a->localPosition());
    b->SetLocalRotation(a->localRotation());
  }
}

}  // namespace game
