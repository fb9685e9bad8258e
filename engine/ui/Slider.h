#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A value between a minimum and a maximum, shown by a fill rectangle that grows
// with it and a handle that sits at it (both children laid out by their anchors).
// Dragging on the slider sets the value from the pointer when interactable.
class Slider final : public Selectable, public IDragHandler {
  FLUME_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // Called with the new value whenever it changes.
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); not-a-number is refused.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // A maximum below the minimum is refused with a log line. The value is clamped again.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  // Value as a fraction of the range, 0..1 (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  // Places the fill and handle for the current value.
  void UpdateVisuals();

  void Awake() override { UpdateVisuals(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void SetFromPointer(Vec2 screenPos);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace engine
