#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Spline;
class SplineConnection;

// Which way a follower goes on after it is moved onto another control point.
// Auto: on towards the spline's end, unless that point is the end.
enum class SplineHeading { Auto, Forward, Backward };

// Names a control point on a spline.
struct ControlPointReference {
  Ref<engine::Spline> Spline;
  int CP = -1;
  bool IsSet() const;
};

// One control point, in the spline's local space, with the metadata the game reads.
struct ControlPoint {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The spline's up direction is turned to match this point's rotation here.
  bool orientationAnchor = false;
  // Metadata: a neighbouring spline a follower may switch to from here.
  ControlPointReference reference;
  // Where a follower continues when it reaches this point at a spline end.
  ControlPointReference FollowUp;
  SplineHeading FollowUpHeading = SplineHeading::Auto;
  // A junction this point shares with control points of other splines.
  Ref<SplineConnection> connection;
};

// A smooth path through control points (Catmull-Rom), measured along its length:
// a relative position 0..1 is a fraction of the arc length, so equal steps cover
// equal distances. Orientation follows the tangent, with the up direction carried
// along without twisting and turned to match the rotations of anchor points
// (blended by distance between anchors). Everything here is in the spline's local
// space; the *World helpers go through its Transform. Edits mark the spline for a
// refresh, which happens on the next query (or Refresh()).
class Spline final : public Component {
  FLUME_COMPONENT(Spline)
 public:
  bool closed = false;
  // Measuring samples per segment; more is more exact and slower to refresh.
  int samplesPerSegment = 32;

  int ControlPointCount() const { return static_cast<int>(points_.size()); }
  const std::vector<ControlPoint>& controlPoints() const { return points_; }
  // Out-of-range indices log and give a default point.
  const ControlPoint& GetControlPoint(int index) const;
  // For editing in place; null (with a log line) when out of range.
  ControlPoint* EditControlPoint(int index);
  int AddControlPoint(Vec3 localPosition);
  int AddControlPoint(const ControlPoint& point);
  void SetControlPoints(std::vector<ControlPoint> points);
  void Clear();
  void SetControlPointPosition(int index, Vec3 localPosition);
  void SetControlPointWorldPosition(int index, Vec3 worldPosition);
  void SetControlPointLocalRotation(int index, Quat rotation);
  void SetOrientationAnchor(int index, bool anchor);
  // Marks the measuring tables for a rebuild, made at the next query: a run of edits
  // each followed by a refresh (a generator filling a spline) measures the curve once.
  void Refresh() const;
  // Goes up by one on every refresh, and on the first query after an edit (mesh
  // generators rebuild on a change).
  std::uint64_t version() const { return cache_.dirty ? Ready().version : cache_.version; }

  int SegmentCount() const;
  float Length() const;       // local units
  float WorldLength() const;  // scaled by the Transform (uniform scale assumed)
  float RelativeToDistance(float relative) const;
  float DistanceToRelative(float distance) const;
  // The segment (control point i to i + 1) that holds a relative position.
  int SegmentIndexAt(float relative) const;
  float ControlPointRelativePosition(int index) const;
  int ControlPointIndexAt(float relative, float tolerance = 1e-4f) const;

  Vec3 Interpolate(float relative) const;
  Vec3 GetTangent(float relative) const;  // unit length
  Vec3 GetUp(float relative) const;       // unit, at right angles to the tangent
  Quat GetOrientation(float relative) const;

  Vec3 InterpolateWorld(float relative) const { return ToWorldPosition(Interpolate(relative)); }
  Vec3 GetTangentWorld(float relative) const { return ToWorldDirection(GetTangent(relative)); }
  Quat GetOrientationWorld(float relative) const;

  struct Nearest {
    float relativePosition = 0.0f;
    float distance = 0.0f;
    Vec3 position{0.0f};
    int segment = 0;
  };
  // The point of the spline nearest to a local position, searching the segments
  // from `fromSegment` to `toSegment` (-1: to the end).
  Nearest GetNearestPoint(Vec3 localPosition, int fromSegment = 0, int toSegment = -1) const;

  Vec3 ToWorldPosition(Vec3 local) const;
  Vec3 ToLocalPosition(Vec3 world) const;
  Vec3 ToWorldDirection(Vec3 local) const;
  Vec3 ToLocalDirection(Vec3 world) const;

 private:
  struct Sample {
    Vec3 position{0.0f};
    Vec3 tangent{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
  };
  struct Cache {
    bool dirty = true;
    // The rebuild due was asked for by Refresh(), which already stepped the version.
    bool counted = false;
    std::uint64_t version = 0;
    int samples = 0;                  // per segment, plus one
    std::vector<Sample> table;        // segment-major, samples + 1 per segment
    std::vector<float> segmentStart;  // distance at each segment's start
    float length = 0.0f;
  };
  void MarkDirty() {
    cache_.dirty = true;
    cache_.counted = false;
  }
  const Cache& Ready() const;
  void BuildOrientation() const;
  Vec3 PointAt(int i) const;
  Vec3 Point(int segment, float t) const;
  Vec3 Derivative(int segment, float t) const;
  void Locate(float relative, int& segment, float& t, int& sample, float& frac) const;
  float DistanceAt(int segment, float t) const;

  std::vector<ControlPoint> points_;
  mutable Cache cache_;
};

}  // namespace engine
