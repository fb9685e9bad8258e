#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Poses one rider model like another, bone by bone (both share one skeleton).
class playerCharacters final : public engine::Behaviour {
  FLUME_COMPONENT(playerCharacters)
 public:
  static inline engine::Ref<playerCharacters> Instance;

  engine::Ref<engine::GameObject> MainParent;
  std::vector<engine::Ref<engine::GameObject>> Parentobject;
  engine::Ref<engine::GameObject> changeObject;
  std::vector<engine::Ref<engine::GameObject>> objctTochange;

  void SetCharacterPosition(engine::GameObject* ReferenceObj, engine::GameObject* PlayerObj);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
