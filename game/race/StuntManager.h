#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The flip detector on the vehicle. The four boxes of the object tagged "Stunts"
// ride along with the vehicle without turning; this detector turns with it, so a
// full turn about the vehicle's side axis carries it through all four. A flip
// begins at its start box and is done once every box has been touched.
class StuntManager final : public engine::Behaviour {
  FLUME_COMPONENT(StuntManager)
 public:
  // Box 0 starts a back flip, box 2 a front flip; 1 and 3 are plain.
  static constexpr int kBoxes = 4;

  std::vector<engine::Ref<engine::GameObject>> allPoints;
  std::vector<engine::Ref<engine::GameObject>> BF;
  std::vector<engine::Ref<engine::GameObject>> FF;
  bool isBF = false;
  bool isFF = false;
  bool isStarted = false;

  void InitializeBackFlip();
  void InitializeFrontFlip();
  void StuntBoxTaken(engine::GameObject* go);
  void StuntComplete(const std::string& stType);

  void Awake() override;

 private:
  bool HasBoxes() const;
  void Begin(std::vector<engine::Ref<engine::GameObject>>& list, std::initializer_list<int> order);
  void ClearTaken();
};

}  // namespace game
