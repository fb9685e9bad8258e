/*
 * Keeps a slider's value inside its range and lays out the fill and handle to match. Accepted
 * changes to the value or the range end in `Set`, which clamps, stores, places the visuals and
 * only then notifies listeners. Pointer input runs the other way round, from screen point to
 * fraction to value, and joins the same path through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool Horizontal(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
std::string NameOf(const Component& c) {
  return c.gameObject() ? c.gameObject()->name() : std::string("?");
}
}  // namespace

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // NaN compares false with both limits, so the clamp would let it through to the anchors and the
  // listeners.
  if (std::isnan(v)) {
    LogError("Slider.SetValue: not a number on '" + NameOf(*this) + "'; value kept");
    return;
  }
  float next = Clamp(v);
  bool changed = next != value_;
  value_ = next;
  // Runs even when the value is unchanged, because the range may have moved around it: 5 sits at
  // 0.5 in 0..10 but at 0.25 in 0..20.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::Clamp(float v) const {
  v = std::clamp(v, min_, max_);
  // Rounding after the clamp cannot leave the range, since the setters keep both ends whole in
  // this mode.
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v > max_) {
    LogError("Slider.SetMinValue: " + std::to_string(v) + " is above the maximum on '" +
             NameOf(*this) + "'; set the maximum first");
    return;
  }
  min_ = wholeNumbers_ ? std::round(v) : v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v < min_) {
    LogError("Slider.SetMaxValue: " + std::to_string(v) + " is below the minimum on '" +
             NameOf(*this) + "'; set the minimum first");
    return;
  }
  max_ = wholeNumbers_ ? std::round(v) : v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  if (on) {
    min_ = std::round(min_);
    max_ = std::round(max_);
  }
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal ends would make the division below 0 / 0 and put NaN into the anchors.
  if (max_ - min_ <= 0.0f) return 0.0f;
  return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) n = 0.0f;
  SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool horizontal = Horizontal(direction);
  bool reversed = Reversed(direction);
  int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1 along the axis and
    // the full extent across it.
    if (reversed)
      lo[axis] = 1.0f - n;
    else
      hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screenPos) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  int axis = Horizontal(direction) ? 0 : 1;
  float extent = axis == 0 ? r.width : r.height;
  if (extent <= 0.0f) return;
  float n = (screenPos[axis] - r.min()[axis]) / extent;
  // With a rectangle 200 pixels wide starting at x = 100, a pointer at x = 150 gives 0.25, or 0.75
  // when reversed. Points beyond the edges are clamped by SetNormalizedValue.
  SetNormalizedValue(Reversed(direction) ? 1.0f - n : n);
}

}  // namespace engine
