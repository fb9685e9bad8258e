#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// A level-building aid: drag its marker along the course with the mouse, press X
// to lay a grid of coins at it, K to take the last grid back; Q/E, W/S and A/D
// move the main camera. Its own object is the marker and needs a collider.
class CoinsGenerator final : public engine::Behaviour {
  FLUME_COMPONENT(CoinsGenerator)
 public:
  engine::Ref<engine::GameObject> Track;
  engine::Ref<engine::GameObject> Coin;
  engine::Ref<engine::GameObject> CoinsContainer;
  engine::Vec3 screenPoint{0.0f};
  engine::Vec3 offset{0.0f};
  engine::Vec3 InstanitiatePosition{0.0f};
  float CameraSpeed = 0.0f;
  bool LockYPosition = false;
  float YLockoffset = 0.0f;
  int NoOfCoinsToGenerateOnX = 0;
  int NoOfCoinsToGenerateOnY = 0;
  float GapOnX = 0.0f;
  float GaponY = 0.0f;
  engine::Vec3 CoinRotation{0.0f};
  std::vector<engine::Ref<engine::GameObject>> CoinsToDelete;

  void Update() override;
  // The pointer pressed on the marker, and dragged with it (screen pixels).
  void OnPointerPressed(const engine::Vec2& screen);
  void OnPointerDragged(const engine::Vec2& screen);
  // Lays the grid of coins at the marker.
  void PlaceCoins();
  // Takes the last grid back.
  void UndoLastGrid();

 private:
  bool dragging_ = false;
};

}  // namespace game
