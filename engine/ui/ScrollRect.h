#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A horizontal scroll view: `content` is wider than the viewport (the scroll rect's
// own rectangle unless `viewport` is set) and slides sideways. The normalised
// position is 0 with the content's left edge at the viewport's left edge and 1
// with its right edge at the viewport's right edge. Dragging scrolls it.
class ScrollRect final : public Behaviour, public IDragHandler {
  FLUME_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;

  // 0 when the content fits inside the viewport or there is no content.
  float horizontalNormalizedPosition() const;
  // Clamped to 0..1; moves the content's anchored position.
  void SetHorizontalNormalizedPosition(float n);

  void OnDrag(PointerEventData& e) override;

 private:
  RectTransform* Viewport() const;
  // How far the content can travel, in canvas units of the viewport.
  float Overflow() const;
};

}  // namespace engine
