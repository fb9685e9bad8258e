#include "game/menus/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "game/menus/ControlsScreen.h"
#include "game/menus/MenuFocusStart.h"

namespace game {

namespace {

using engine::Input;
using engine::KeyCode;

// Game-controller buttons in SDL's order.
// How far the stick must lean before it counts as a direction.
constexpr float kStickThreshold = 0.5f;

engine::Vec2 Centre(const engine::Button* b) {
  const engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool Shows(engine::Button* b) {
  auto* rt = b->GetComponent<engine::RectTransform>();
  if (!rt || !b->IsInteractable()) return false;
  const engine::Rect r = rt->ScreenRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  // Inside a scroll view a button may stand outside the viewport: it counts, and
  // focusing it scrolls it into view.
  if (b->GetComponentInParent<engine::ScrollRect>()) return true;
  // Otherwise it shows when a click on its middle would press it (nothing covers it).
  return engine::UiEventSystem::Get().ButtonAt(Centre(b)) == b;
}

}  // namespace

std::vector<engine::Button*> MenuNavigation::Candidates() {
  std::vector<engine::Button*> out;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
    if (Shows(b)) out.push_back(b);
  // A scroll row counts only when the screen around it shows: its viewport's
  // middle is not covered by anything but the row.
  std::vector<engine::Button*> visible;
  for (engine::Button* b : out) {
    engine::ScrollRect* row = b->GetComponentInParent<engine::ScrollRect>();
    if (!row) {
      visible.push_back(b);
      continue;
    }
    const engine::Rect vr = row->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::GameObject* hit =
        engine::UiEventSystem::Get().Raycast({vr.x + vr.width * 0.5f, vr.y + vr.height * 0.5f});
    bool inside = false;
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
      if (t == row->transform()) inside = true;
    if (inside) visible.push_back(b);
  }
  return visible;
}

bool MenuNavigation::RacePanelShows() const {
  return std::any_of(racePanels.begin(), racePanels.end(),
                     [](const auto& p) { return p && p->ActiveInHierarchy(); });
}

bool MenuNavigation::Active() const {
  return !onlyWhileGameTimeStops || engine::Time::timeScale() == 0.0f || RacePanelShows();
}

std::vector<engine::Button*> MenuNavigation::Reachable() const {
  std::vector<engine::Button*> all = Candidates();
  std::vector<engine::Button*> onPanels;
  for (engine::Button* b : all)
    for (const auto& p : racePanels)
      if (p && p->ActiveInHierarchy() && b->transform()->IsChildOf(p->transform()))
        onPanels.push_back(b);
  // Nothing of a panel shows (an ad covers it): what does show can be focused.
  return onPanels.empty() ? all : onPanels;
}

void MenuNavigation::Deactivate() {
  held_ = -1;
  frameShown_ = false;
  focused_ = nullptr;
  wasActive_ = false;
  PlaceFrame();
}

void MenuNavigation::Update() {
  // A run nobody watches (headless) has no one to show the focus to and no keys to move
  // it: finding which button shows is a UI raycast a frame, over a result screen's
  // seconds most of what such a run does after the finish.
  if (!engine::Engine::Get().Watched()) return;
  // The CONTROLS screen is waiting for the key to bind.
  if (ControlsScreen::MenuKeysHeld()) return;
  if (!Active()) {
    Deactivate();
    return;
  }
  // A panel that comes up over a race shows its focus straight away.
  if (!wasActive_ && onlyWhileGameTimeStops) frameShown_ = true;
  wasActive_ = true;
  const engine::Vec2 mouse = Input::mousePosition();
  if (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y) frameShown_ = false;
  lastMouse_ = mouse;
  // Whether the focused button shows, as this frame found it: it holds until a key acts.
  std::optional<bool> focusShows;
  if (frameShown_ && focused_) focusShows = Shows(focused_.get());
  // The focused button went under a pop-up or away: the new screen's main action takes it.
  if (frameShown_ && !(focused_ && *focusShows && ShownIsReachable(focused_.get()))) {
    EnsureFocus();
    focusShows.reset();
  }
  Direction d;
  if (ReadDirection(d)) {
    frameShown_ = true;
    if (EnsureFocus()) Move(d);
    focusShows.reset();
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetJoystickButtonDown(engine::PadButton::A)) {
    frameShown_ = true;
    Press();
    focusShows.reset();
  } else if (Input::GetKeyDown(KeyCode::Escape) ||
             Input::GetJoystickButtonDown(engine::PadButton::B)) {
    // The back key is a keyboard player's: what it opens shows its focus.
    frameShown_ = true;
    if (onBack) onBack();
    focusShows.reset();
  }
  PlaceFrame(focusShows);
}

bool MenuNavigation::ReadDirection(Direction& d) {
  int now = -1;
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetJoystickButton(engine::PadButton::DpadLeft) ||
      Input::GetAxisRaw("Horizontal") < -kStickThreshold)
    now = static_cast<int>(Direction::Left);
  else if (Input::GetKey(KeyCode::RightArrow) ||
           Input::GetJoystickButton(engine::PadButton::DpadRight) ||
           Input::GetAxisRaw("Horizontal") > kStickThreshold)
    now = static_cast<int>(Direction::Right);
  else if (Input::GetKey(KeyCode::UpArrow) || Input::GetJoystickButton(engine::PadButton::DpadUp) ||
           Input::GetAxisRaw("Vertical") > kStickThreshold)
    now = static_cast<int>(Direction::Up);
  else if (Input::GetKey(KeyCode::DownArrow) ||
           Input::GetJoystickButton(engine::PadButton::DpadDown) ||
           Input::GetAxisRaw("Vertical") < -kStickThreshold)
    now = static_cast<int>(Direction::Down);
  if (now < 0) {
    held_ = -1;
    // A tap shorter than a frame is over before the frame looks: it still moves once.
    const std::pair<KeyCode, Direction> taps[] = {{KeyCode::LeftArrow, Direction::Left},
                                                  {KeyCode::RightArrow, Direction::Right},
                                                  {KeyCode::UpArrow, Direction::Up},
                                                  {KeyCode::DownArrow, Direction::Down}};
    for (const auto& [key, dir] : taps) {
      if (!Input::GetKeyDown(key)) continue;
      d = dir;
      return true;
    }
    return false;
  }
  // Menus also run while the game's time stands still (the consent question).
  const float dt = engine::Time::unscaledDeltaTime();
  if (now != held_) {
    held_ = now;
    heldFor_ = 0.0f;
    nextRepeat_ = repeatDelay;
    d = static_cast<Direction>(now);
    return true;
  }
  heldFor_ += dt;
  if (heldFor_ < nextRepeat_) return false;
  nextRepeat_ += repeatInterval;
  d = static_cast<Direction>(now);
  return true;
}

bool MenuNavigation::ShownIsReachable(engine::Button* b) const {
  // A row's button stays under whatever covers the row (the loading panel) too.
  for (const auto& p : racePanels)
    if (p && p->ActiveInHierarchy() && b->transform()->IsChildOf(p->transform())) return true;
  const std::vector<engine::Button*> all = Reachable();
  return std::find(all.begin(), all.end(), b) != all.end();
}

bool MenuNavigation::EnsureFocus() {
  const std::vector<engine::Button*> all = Reachable();
  if (focused_ && std::find(all.begin(), all.end(), focused_.get()) != all.end()) return true;
  engine::Button* best = nullptr;
  int bestPriority = std::numeric_limits<int>::min();
  for (engine::Button* b : all) {
    auto* mark = b->GetComponent<MenuFocusStart>();
    if (mark && mark->priority > bestPriority) {
      best = b;
      bestPriority = mark->priority;
    }
  }
  if (!best) {
    // No main action marked: the top-left button.
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : all) {
      const engine::Vec2 c = Centre(b);
      const float score = c.x - 2.0f * c.y;
      if (score < bestScore) {
        bestScore = score;
        best = b;
      }
    }
  }
  Focus(best);
  return best != nullptr;
}

void MenuNavigation::Focus(engine::Button* b) {
  focused_ = b;
  if (b) ScrollIntoView(b);
}

namespace {

// How far `to` lies from `from` along a direction, and across it.
std::pair<float, float> Offset(MenuNavigation::Direction d, engine::Vec2 from, engine::Vec2 to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  switch (d) {
    case MenuNavigation::Direction::Left:
      return {-dx, dy};
    case MenuNavigation::Direction::Right:
      return {dx, dy};
    case MenuNavigation::Direction::Up:
      return {dy, dx};
    case MenuNavigation::Direction::Down:
      return {-dy, dx};
  }
  return {0.0f, 0.0f};
}

bool Sideways(MenuNavigation::Direction d) {
  return d == MenuNavigation::Direction::Left || d == MenuNavigation::Direction::Right;
}

engine::Rect RectOf(const engine::Button* b) {
  return b->GetComponent<engine::RectTransform>()->ScreenRect();
}

// How far b stands to the side of a move from `from`: the gap between their edges
// across the move, none when they share part of the column (or row). A near button
// that shares the column beats a far one whose middle lines up better.
float SideGap(MenuNavigation::Direction d, const engine::Rect& from, const engine::Rect& b) {
  const bool sideways = Sideways(d);
  const float a0 = sideways ? from.y : from.x;
  const float a1 = a0 + (sideways ? from.height : from.width);
  const float b0 = sideways ? b.y : b.x;
  const float b1 = b0 + (sideways ? b.height : b.width);
  return std::max({0.0f, b0 - a1, a0 - b1});
}

// Nearest that way, keeping to the same row or column where one exists.
engine::Button* Nearest(const std::vector<engine::Button*>& among, engine::Button* from,
                        MenuNavigation::Direction d) {
  const engine::Vec2 origin = Centre(from);
  const engine::Rect fromRect = RectOf(from);
  engine::Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (engine::Button* b : among) {
    if (b == from) continue;
    const auto [along, across] = Offset(d, origin, Centre(b));
    if (along <= 1.0f) continue;
    // The middles' offset only settles between buttons equally beside the move.
    const float score = along + 2.5f * SideGap(d, fromRect, RectOf(b)) + 0.25f * std::fabs(across);
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

// The button of a scroll row that starts it when entered that way: the leftmost when
// moving right into the row, the rightmost when moving left.
engine::Button* RowEnd(const std::vector<engine::Button*>& among, engine::ScrollRect* row,
                       MenuNavigation::Direction d) {
  engine::Button* end = nullptr;
  for (engine::Button* b : among) {
    if (b->GetComponentInParent<engine::ScrollRect>() != row) continue;
    if (!end) end = b;
    const bool further = d == MenuNavigation::Direction::Right ? Centre(b).x < Centre(end).x
                                                               : Centre(b).x > Centre(end).x;
    if (further) end = b;
  }
  return end;
}

}  // namespace

bool MenuNavigation::Move(Direction d) {
  if (!EnsureFocus()) return false;
  // A freshly picked focus is the first step.
  engine::Button* from = focused_.get();
  const std::vector<engine::Button*> all = Reachable();
  engine::ScrollRect* row = from->GetComponentInParent<engine::ScrollRect>();
  engine::Button* best = nullptr;
  // Along a scrolling row the focus walks the row to its end before it leaves it; the
  // buttons either side of the row (a page's arrows) come after its last button.
  if (row && Sideways(d)) {
    std::vector<engine::Button*> inRow;
    for (engine::Button* b : all)
      if (b->GetComponentInParent<engine::ScrollRect>() == row) inRow.push_back(b);
    best = Nearest(inRow, from, d);
  }
  if (!best) best = Nearest(all, from, d);
  if (!best) return false;
  // Stepping sideways into a row starts at its near end, whatever part of it shows.
  engine::ScrollRect* into = best->GetComponentInParent<engine::ScrollRect>();
  if (into && into != row && Sideways(d)) best = RowEnd(all, into, d);
  Focus(best);
  return true;
}

bool MenuNavigation::Press() {
  if (!EnsureFocus()) return false;
  return focused_->Press();
}

void MenuNavigation::ScrollIntoView(engine::Button* b) {
  engine::ScrollRect* row = b->GetComponentInParent<engine::ScrollRect>();
  if (!row || !row->content) return;
  auto* viewport = row->viewport ? row->viewport.get() : row->GetComponent<engine::RectTransform>();
  const engine::Rect vr = viewport->ScreenRect();
  const engine::Rect cr = row->content->ScreenRect();
  const engine::Rect br = b->GetComponent<engine::RectTransform>()->ScreenRect();
  const float overflow = cr.width - vr.width;
  if (overflow <= 0.0f) return;
  const float margin = 12.0f;
  float shift = 0.0f;
  if (br.x < vr.x + margin) shift = br.x - (vr.x + margin);
  if (br.x + br.width > vr.x + vr.width - margin)
    shift = br.x + br.width - (vr.x + vr.width - margin);
  if (shift != 0.0f)
    row->SetHorizontalNormalizedPosition(row->horizontalNormalizedPosition() + shift / overflow);
}

void MenuNavigation::PlaceFrame(std::optional<bool> focusShows) {
  if (!focusFrame) return;
  engine::GameObject* frame = focusFrame->gameObject();
  const bool show = frameShown_ && focused_ && (focusShows ? *focusShows : Shows(focused_.get()));
  if (frame->ActiveSelf() != show) frame->SetActive(show);
  if (!show) return;
  engine::Canvas* canvas = focusFrame->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const engine::Rect r = focused_->GetComponent<engine::RectTransform>()->ScreenRect();
  const float pad = 6.0f;
  focusFrame->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  focusFrame->pivot = {0.0f, 0.0f};
  focusFrame->anchoredPosition = {r.x / scale - pad, r.y / scale - pad};
  focusFrame->sizeDelta = {r.width / scale + 2.0f * pad, r.height / scale + 2.0f * pad};
}

}  // namespace game
