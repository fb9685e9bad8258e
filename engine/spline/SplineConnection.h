#pragma once

#include <vector>

#include "engine/spline/Spline.h"

namespace engine {

// A junction of control points of several splines, for followers that fall or
// jump from the end of one spline onto another.
class SplineConnection final : public Component {
  FLUME_COMPONENT(SplineConnection)
 public:
  std::vector<ControlPointReference> points;

  // Adds a control point and marks it as a member.
  void Add(Spline* spline, int cp);
  // The members other than the given one.
  std::vector<ControlPointReference> OthersThan(const Spline* spline, int cp) const;
};

}  // namespace engine
