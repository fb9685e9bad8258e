#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

// Keyboard and game-controller control of the menus: arrow keys, the d-pad and
// the left stick move a visible focus between the buttons that show and can be
// pressed; Enter, Space or A presses the focused one; Escape, B or Start goes
// back. The focus starts on the button marked as the screen's main action.
// Mouse and touch work alongside; moving the mouse hides the focus frame.
class MenuNavigation final : public engine::Behaviour {
  FLUME_COMPONENT(MenuNavigation)
 public:
  enum class Direction { Left, Right, Up, Down };

  // Drawn around the focused button (a rectangle on a canvas of its own).
  engine::Ref<engine::RectTransform> focusFrame;
  // What the back key does.
  std::function<void()> onBack;
  // Seconds a held direction waits before it repeats, then between repeats.
  float repeatDelay = 0.4f;
  float repeatInterval = 0.14f;
  // In a race the keys drive the vehicle: the focus works only while game time
  // stands still (pause, the result and failure panels, the offers).
  bool onlyWhileGameTimeStops = false;
  // The panels that come up over a race (briefing, pause, result, crash, offers):
  // while one shows the focus works even as game time runs, it stays on their
  // buttons, and it shows at once on the panel's main action.
  std::vector<engine::Ref<engine::GameObject>> racePanels;

  void Update() override;

  engine::Button* focused() const { return focused_.get(); }
  // Moves the focus one step; false when no button lies that way.
  bool Move(Direction d);
  // Presses the focused button (picking the screen's main action first if none).
  bool Press();
  // The buttons a player can see and press now.
  static std::vector<engine::Button*> Candidates();
  // Those the focus may go to: the buttons of a race panel that shows, when it has any.
  std::vector<engine::Button*> Reachable() const;
  // Whether the keys drive the focus now (in a race: not while the vehicle is driven).
  bool Active() const;

 private:
  bool RacePanelShows() const;
  // Whether the focus may stay on a button that shows.
  bool ShownIsReachable(engine::Button* b) const;
  void Deactivate();
  bool EnsureFocus();
  void Focus(engine::Button* b);
  void ScrollIntoView(engine::Button* b);
  // focusShows: whether the focused button shows, when this frame already found out.
  void PlaceFrame(std::optional<bool> focusShows = std::nullopt);
  bool ReadDirection(Direction& d);

  engine::Ref<engine::Button> focused_;
  bool frameShown_ = false;
  bool wasActive_ = false;
  int held_ = -1;
  float heldFor_ = 0.0f;
  float nextRepeat_ = 0.0f;
  engine::Vec2 lastMouse_{0.0f, 0.0f};
};

}  // namespace game
