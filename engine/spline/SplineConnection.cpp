/*
 * Keeps a junction's member list, links added control points back to it, and lists the members a
 * follower could go to from one of them.
 */
#include "engine/spline/SplineConnection.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void SplineConnection::Add(Spline* spline, int cp) {
  if (!spline || cp < 0 || cp >= spline->ControlPointCount()) {
    LogError("SplineConnection.Add: control point " + std::to_string(cp) +
             " is not on the given spline; not added");
    return;
  }
  points.push_back({Ref<Spline>(spline), cp});
  spline->EditControlPoint(cp)->connection = this;
}

std::vector<ControlPointReference> SplineConnection::OthersThan(const Spline* spline,
                                                                int cp) const {
  std::vector<ControlPointReference> out;
  // Members whose spline or index is gone are skipped, so the result can be empty.
  for (const auto& r : points)
    if (r.IsSet() && !(r.Spline.get() == spline && r.CP == cp)) out.push_back(r);
  return out;
}

}  // namespace engine
