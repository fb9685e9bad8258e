/*
 * Turns mouse and key input into coin placement. Update moves the camera, then handles undo,
 * press, release and drag in that order each frame. A press on the marker stores its screen depth
 * and grab offset, which the drag uses to move it. PlaceCoins fills CoinsToDelete, and
 * UndoLastGrid empties it, so a single grid can be taken back.
 */
#include "game/track/CoinsGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vec3;

void CoinsGenerator::Update() {
  if (engine::Camera* cam = engine::Camera::main(); cam && CameraSpeed != 0.0f) {
    const float step = CameraSpeed * engine::Time::deltaTime();
    const struct {
      KeyCode key;
      Vec3 dir;
    } moves[] = {{KeyCode::Q, {-1, 0, 0}}, {KeyCode::E, {1, 0, 0}},  {KeyCode::W, {0, 1, 0}},
                 {KeyCode::S, {0, -1, 0}}, {KeyCode::A, {0, 0, -1}}, {KeyCode::D, {0, 0, 1}}};
    // Held keys add up: Q and E together cancel out, W and D together move diagonally.
    for (const auto& m : moves)
      if (Input::GetKey(m.key)) cam->transform()->Translate(m.dir * step, true);
  }
  if (Input::GetKeyDown(KeyCode::K)) UndoLastGrid();

  const engine::Vec2 mouse = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    engine::Camera* cam = engine::Camera::main();
    Vec3 origin, dir;
    engine::RaycastHit hit;
    if (cam) {
      cam->ScreenPointToRay(mouse, origin, dir);
      // The ray must hit this object's own collider; a click on anything else starts no drag.
      if (engine::Physics::Raycast(origin, dir, hit, 5000.0f) && hit.collider &&
          hit.collider->gameObject() == gameObject())
        OnPointerPressed(mouse);
    }
  }
  // Release is handled before the drag, so the marker does not move in the frame the button comes
  // up, and X lays coins only while it is held.
  if (!Input::GetMouseButton(0)) dragging_ = false;
  if (dragging_) {
    OnPointerDragged(mouse);
    if (Input::GetKeyDown(KeyCode::X)) PlaceCoins();
  }
}

void CoinsGenerator::OnPointerPressed(const engine::Vec2& screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  screenPoint = cam->WorldToScreenPoint(transform()->position());
  // The offset from pointer to marker keeps the marker from jumping its centre to the pointer when
  // grabbed off centre.
  offset = transform()->position() - cam->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z});
  dragging_ = true;
}

void CoinsGenerator::OnPointerDragged(const engine::Vec2& screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !Track) return;
  const Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z}) + offset;
  const Vec3 track = Track->transform()->position();
  // The marker stays in the course's plane (X of the track), optionally at a fixed height.
  transform()->SetPosition({track.x, LockYPosition ? track.y + YLockoffset : p.y, p.z});
}

void CoinsGenerator::PlaceCoins() {
  // Forgets the previous grid before the checks, so its coins stay for good even if nothing new is
  // laid.
  CoinsToDelete.clear();
  if (!Coin || NoOfCoinsToGenerateOnX <= 0 || NoOfCoinsToGenerateOnY <= 0) return;
  const Vec3 m = transform()->position();
  for (int r = 0; r < NoOfCoinsToGenerateOnY; ++r) {
    for (int c = 0; c < NoOfCoinsToGenerateOnX; ++c) {
      // Columns run along world Z and rows go up Y. With 3 columns, 2 rows, GapOnX 2 and GaponY 1,
      // the last coin is 1 above the marker and 4 along Z.
      const Vec3 at(m.x, m.y + GaponY * static_cast<float>(r),
                    m.z + GapOnX * static_cast<float>(c));
      engine::GameObject* coin =
          engine::Instantiate(Coin.get(), at, engine::EulerDegrees(CoinRotation));
      if (CoinsContainer) coin->transform()->SetParent(CoinsContainer->transform(), true);
      InstanitiatePosition = at;
      CoinsToDelete.push_back(coin);
    }
  }
}

void CoinsGenerator::UndoLastGrid() {
  if (CoinsToDelete.empty()) return;
  // Coins already gone from the scene, such as collected ones, are skipped.
  for (auto& coin : CoinsToDelete)
    if (coin) engine::Destroy(coin.get());
  CoinsToDelete.clear();
}

}  // namespace game
