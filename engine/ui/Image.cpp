/*
 * Keeps the fill amount in range and cuts the screen rectangle down to the filled part for
 * straight fills.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // Caught before the clamp, since std::clamp hands NaN back unchanged.
  if (std::isnan(amount)) {
    LogError("Image.SetFillAmount: not a number on '" +
             (gameObject() ? gameObject()->name() : std::string("?")) + "'; using 0");
    amount = 0.0f;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledScreenRect() const {
  Rect r = ScreenRect();
  if (type != Type::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    // Origin 1 keeps the right edge fixed: x 100 and width 200 at fill 0.25 give x 250 and width
    // 50.
    return {fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    return {r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h};
  }
  return r;
}

}  // namespace engine
