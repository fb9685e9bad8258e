/*
 * Turns control points into a curve sampled by arc length, with an up direction free of stray
 * twist. Edits only mark the cache dirty; the next query goes through Ready, which samples the
 * segments into one table of positions, running distances, tangents and ups. Locate maps a
 * relative position to a segment and parameter through that table, and the sampling methods
 * evaluate the cubic itself there. Const queries can rebuild the mutable cache, so they must not
 * run on several threads at once after an edit.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// `v` with its part along the unit vector `axis` removed, made unit length.
Vec3 Perpendicular(Vec3 v, Vec3 axis, Vec3 fallback) {
  return SafeNormalize(v - axis * glm::dot(v, axis), fallback);
}

// Any unit vector at right angles to `axis`, preferring the local up.
Vec3 AnyUp(Vec3 axis) {
  // The zero fallback marks failure: it comes back unchanged when `axis` is vertical, and Z is
  // tried instead, so an axis of (0, 1, 0) gives (0, 0, 1).
  Vec3 up = Perpendicular(Vec3(0, 1, 0), axis, Vec3(0));
  if (up == Vec3(0)) up = Perpendicular(Vec3(0, 0, 1), axis, Vec3(1, 0, 0));
  return up;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  return std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to));
}

// Brings an angle in radians into -pi..pi by whole turns; 340 degrees becomes -20.
float WrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

Quat Basis(Vec3 forward, Vec3 up) {
  Vec3 right = glm::cross(up, forward);
  return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

// Checked against the current point count, so a reference stops being set when its spline shrinks
// to CP points or fewer.
bool ControlPointReference::IsSet() const {
  engine::Spline* s = Spline.get();
  return s && CP >= 0 && CP < s->ControlPointCount();
}

// ---------------------------------------------------------------- editing

const ControlPoint& Spline::GetControlPoint(int index) const {
  static const ControlPoint none;
  if (index < 0 || index >= ControlPointCount()) {
    LogError("Spline.GetControlPoint: index " + std::to_string(index) + " is out of range (" +
             std::to_string(ControlPointCount()) + " points)");
    return none;
  }
  return points_[index];
}

ControlPoint* Spline::EditControlPoint(int index) {
  if (index < 0 || index >= ControlPointCount()) {
    LogError("Spline.EditControlPoint: index " + std::to_string(index) + " is out of range (" +
             std::to_string(ControlPointCount()) + " points)");
    return nullptr;
  }
  // Marked before the caller writes, so the write has to come before the next query or the rebuilt
  // tables miss it. Adding points can leave the returned pointer dangling.
  MarkDirty();
  return &points_[index];
}

int Spline::AddControlPoint(Vec3 localPosition) {
  ControlPoint cp;
  cp.position = localPosition;
  return AddControlPoint(cp);
}

int Spline::AddControlPoint(const ControlPoint& point) {
  points_.push_back(point);
  MarkDirty();
  return ControlPointCount() - 1;
}

void Spline::SetControlPoints(std::vector<ControlPoint> points) {
  points_ = std::move(points);
  MarkDirty();
  Refresh();
}

void Spline::Clear() {
  points_.clear();
  MarkDirty();
}

void Spline::SetControlPointPosition(int index, Vec3 p) {
  if (ControlPoint* cp = EditControlPoint(index)) cp->position = p;
}

void Spline::SetControlPointWorldPosition(int index, Vec3 p) {
  SetControlPointPosition(index, ToLocalPosition(p));
}

void Spline::SetControlPointLocalRotation(int index, Quat q) {
  if (ControlPoint* cp = EditControlPoint(index)) cp->rotation = glm::normalize(q);
}

void Spline::SetOrientationAnchor(int index, bool anchor) {
  if (ControlPoint* cp = EditControlPoint(index)) cp->orientationAnchor = anchor;
}

// ---------------------------------------------------------------- the curve

int Spline::SegmentCount() const {
  int n = ControlPointCount();
  if (n < 2) return 0;
  // Closing needs three points and adds a segment from the last back to the first: 4 points give 4
  // segments, against 3 when open. The tables do not notice a change of `closed` until a refresh.
  return closed && n >= 3 ? n : n - 1;
}

Vec3 Spline::PointAt(int i) const {
  int n = ControlPointCount();
  // The double modulo wraps negative indices too: with 4 points, -1 becomes 3 and 4 becomes 0.
  if (closed && n >= 3) return points_[((i % n) + n) % n].position;
  // Open ends: mirror the neighbour so the curve leaves along the end chord.
  if (i < 0) return 2.0f * points_[0].position - points_[1].position;
  if (i > n - 1) return 2.0f * points_[n - 1].position - points_[n - 2].position;
  return points_[i].position;
}

// Uniform Catmull-Rom: t = 0 gives p1 and t = 1 gives p2, so segments meet at the control points,
// while p0 and p3 only shape the slopes.
Vec3 Spline::Point(int segment, float t) const {
  Vec3 p0 = PointAt(segment - 1), p1 = PointAt(segment), p2 = PointAt(segment + 1),
       p3 = PointAt(segment + 2);
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 Spline::Derivative(int segment, float t) const {
  Vec3 p0 = PointAt(segment - 1), p1 = PointAt(segment), p2 = PointAt(segment + 1),
       p3 = PointAt(segment + 2);
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

void Spline::Refresh() const {
  // The tables are made from the control points alone, so building them now or at the
  // next query gives the same numbers; the version steps now, as a rebuild would.
  cache_.dirty = true;
  // Tells Ready that the version already includes this refresh. A later edit clears the flag
  // through MarkDirty and so gets its own step.
  cache_.counted = true;
  ++cache_.version;
}

const Spline::Cache& Spline::Ready() const {
  Cache& c = cache_;
  if (!c.dirty) return c;
  c.dirty = false;
  if (!c.counted) ++c.version;
  c.counted = false;
  // The default of 32 gives 33 samples per segment, both ends included.
  c.samples = std::max(2, samplesPerSegment) + 1;
  c.table.clear();
  c.segmentStart.clear();
  c.length = 0.0f;
  int segs = SegmentCount();
  float dist = 0.0f;
  for (int s = 0; s < segs; ++s) {
    c.segmentStart.push_back(dist);
    for (int j = 0; j < c.samples; ++j) {
      Sample smp;
      smp.position = Point(s, static_cast<float>(j) / (c.samples - 1));
      // Skipping j = 0 adds nothing at a join, where the last sample of one segment and the first
      // of the next share position and distance. It also keeps `back()` off an empty table.
      if (j > 0) dist += glm::length(smp.position - c.table.back().position);
      smp.distance = dist;
      c.table.push_back(smp);
    }
  }
  c.length = dist;
  BuildOrientation();
  return c;
}

void Spline::BuildOrientation() const {
  Cache& c = cache_;
  if (c.table.empty()) return;
  int per = c.samples;
  // Stands in when the first derivative is zero, as with coinciding points; later zero derivatives
  // reuse the tangent before them.
  Vec3 lastTangent =
      SafeNormalize(points_.back().position - points_.front().position, Vec3(0, 0, 1));
  // Tangents, then an up carried along them without twist.
  for (std::size_t i = 0; i < c.table.size(); ++i) {
    int s = static_cast<int>(i) / per;
    float t = static_cast<float>(i % per) / (per - 1);
    lastTangent = SafeNormalize(Derivative(s, t), lastTangent);
    c.table[i].tangent = lastTangent;
  }
  Vec3 up = AnyUp(c.table[0].tangent);
  for (auto& smp : c.table) {
    // Projecting the previous up onto the plane across the new tangent turns it only as far as the
    // bend requires, adding no roll.
    up = Perpendicular(up, smp.tangent, AnyUp(smp.tangent));
    smp.up = up;
  }
  // Anchors: the twist each needs, blended by distance between them.
  struct Anchor {
    float distance;
    float twist;
  };
  std::vector<Anchor> anchors;
  for (int i = 0; i < ControlPointCount(); ++i) {
    if (!points_[i].orientationAnchor) continue;
    // Control point i is the first sample of segment i, so with 33 samples per segment point 2 is
    // at 66. An open spline's last point starts no segment and takes the final sample.
    std::size_t at = i < SegmentCount() ? static_cast<std::size_t>(i) * per : c.table.size() - 1;
    const Sample& smp = c.table[at];
    Vec3 want = Perpendicular(points_[i].rotation * Vec3(0, 1, 0), smp.tangent, smp.up);
    float twist = SignedAngle(smp.up, want, smp.tangent);
    // Takes the short way round from the previous anchor: after 170 degrees, a twist of -170
    // becomes 190, so the blend turns 20 degrees and not 340 back.
    if (!anchors.empty()) twist = anchors.back().twist + WrapAngle(twist - anchors.back().twist);
    anchors.push_back({smp.distance, twist});
  }
  if (anchors.empty()) return;
  // Samples and anchors both run in order of distance, so `k` only moves forward. Samples before
  // the first anchor take its twist, and those after the last keep the last one's.
  std::size_t k = 0;
  for (auto& smp : c.table) {
    while (k + 1 < anchors.size() && smp.distance > anchors[k + 1].distance) ++k;
    float twist = anchors[k].twist;
    if (k + 1 < anchors.size() && smp.distance > anchors[k].distance) {
      float span = anchors[k + 1].distance - anchors[k].distance;
      float f = span > 0.0f ? (smp.distance - anchors[k].distance) / span : 1.0f;
      twist += (anchors[k + 1].twist - twist) * f;
    }
    smp.up = glm::angleAxis(twist, smp.tangent) * smp.up;
  }
}

// ---------------------------------------------------------------- measuring

float Spline::Length() const { return Ready().length; }

float Spline::WorldLength() const {
  Transform* t = transform();
  if (!t) return Length();
  // The mean of the axis scales, exact for uniform scale: 10 units at scale (2, 2, 2) give 20.
  // `abs` keeps mirroring from making it negative.
  Vec3 s = glm::abs(t->lossyScale());
  return Length() * (s.x + s.y + s.z) / 3.0f;
}

float Spline::RelativeToDistance(float relative) const {
  return std::clamp(relative, 0.0f, 1.0f) * Length();
}

float Spline::DistanceToRelative(float distance) const {
  float len = Length();
  return len > 0.0f ? std::clamp(distance / len, 0.0f, 1.0f) : 0.0f;
}

void Spline::Locate(float relative, int& segment, float& t, int& sample, float& frac) const {
  const Cache& c = Ready();
  segment = 0;
  t = 0.0f;
  sample = 0;
  frac = 0.0f;
  int segs = SegmentCount();
  if (segs == 0) return;
  // NaN is caught apart because `std::clamp` would pass it through; it counts as the start.
  float d = (std::isnan(relative) ? 0.0f : std::clamp(relative, 0.0f, 1.0f)) * c.length;
  // Finds the last segment starting at or before `d`. At relative 1 the search runs off the end,
  // and stepping back one gives the final segment.
  auto it = std::upper_bound(c.segmentStart.begin(), c.segmentStart.end(), d);
  segment = std::clamp(static_cast<int>(it - c.segmentStart.begin()) - 1, 0, segs - 1);
  int per = c.samples;
  std::size_t base = static_cast<std::size_t>(segment) * per;
  int lo = 0, hi = per - 2;
  while (lo < hi) {
    // Rounding up lets `lo = mid` make progress with two candidates left; rounding down would loop
    // forever.
    int mid = (lo + hi + 1) / 2;
    if (c.table[base + mid].distance <= d)
      lo = mid;
    else
      hi = mid - 1;
  }
  float d0 = c.table[base + lo].distance, d1 = c.table[base + lo + 1].distance;
  frac = d1 > d0 ? std::clamp((d - d0) / (d1 - d0), 0.0f, 1.0f) : 0.0f;
  sample = static_cast<int>(base) + lo;
  // With 33 samples, lo = 8 and frac = 0.5 give t = 8.5 / 32, about 0.266.
  t = (static_cast<float>(lo) + frac) / (per - 1);
}

float Spline::DistanceAt(int segment, float t) const {
  const Cache& c = Ready();
  int per = c.samples;
  float x = std::clamp(t, 0.0f, 1.0f) * (per - 1);
  int j = std::min(static_cast<int>(x), per - 2);
  std::size_t base = static_cast<std::size_t>(segment) * per;
  float d0 = c.table[base + j].distance, d1 = c.table[base + j + 1].distance;
  return d0 + (d1 - d0) * (x - j);
}

int Spline::SegmentIndexAt(float relative) const {
  int segment, sample;
  float t, frac;
  Locate(relative, segment, t, sample, frac);
  return segment;
}

float Spline::ControlPointRelativePosition(int index) const {
  const Cache& c = Ready();
  int n = ControlPointCount();
  if (index < 0 || index >= n || c.length <= 0.0f) return 0.0f;
  // Reached by the last point of an open spline; on a closed one that point starts the closing
  // segment and has its own distance.
  if (index >= SegmentCount()) return 1.0f;
  return c.segmentStart[index] / c.length;
}

int Spline::ControlPointIndexAt(float relative, float tolerance) const {
  for (int i = 0; i < ControlPointCount(); ++i)
    if (std::abs(ControlPointRelativePosition(i) - relative) <= tolerance) return i;
  return -1;
}

// ---------------------------------------------------------------- sampling

Vec3 Spline::Interpolate(float relative) const {
  if (ControlPointCount() == 0) return Vec3(0.0f);
  if (SegmentCount() == 0) return points_[0].position;
  int segment, sample;
  float t, frac;
  Locate(relative, segment, t, sample, frac);
  return Point(segment, t);
}

Vec3 Spline::GetTangent(float relative) const {
  if (SegmentCount() == 0) return Vec3(0, 0, 1);
  int segment, sample;
  float t, frac;
  Locate(relative, segment, t, sample, frac);
  return SafeNormalize(Derivative(segment, t), cache_.table[sample].tangent);
}

Vec3 Spline::GetUp(float relative) const {
  if (SegmentCount() == 0) return Vec3(0, 1, 0);
  int segment, sample;
  float t, frac;
  Locate(relative, segment, t, sample, frac);
  const Sample& a = cache_.table[sample];
  // This stays in the same segment, because Locate stops at a segment's second-last sample.
  const Sample& b = cache_.table[sample + 1];
  Vec3 tangent = SafeNormalize(Derivative(segment, t), a.tangent);
  // The blend of two ups need not be unit length or square to the exact tangent, so both are
  // restored here.
  return Perpendicular(glm::mix(a.up, b.up, frac), tangent, a.up);
}

Quat Spline::GetOrientation(float relative) const {
  return Basis(GetTangent(relative), GetUp(relative));
}

Quat Spline::GetOrientationWorld(float relative) const {
  Transform* t = transform();
  Quat local = GetOrientation(relative);
  return t ? glm::normalize(t->rotation() * local) : local;
}

Spline::Nearest Spline::GetNearestPoint(Vec3 p, int fromSegment, int toSegment) const {
  Nearest best;
  int segs = SegmentCount();
  if (segs == 0) {
    best.position = Interpolate(0.0f);
    best.distance = glm::length(best.position - p);
    return best;
  }
  const Cache& c = Ready();
  int from = std::clamp(fromSegment, 0, segs - 1);
  int to = toSegment < 0 || toSegment >= segs ? segs - 1 : std::max(toSegment, from);
  int per = c.samples;
  int bestSeg = from, bestJ = 0;
  float bestD = INFINITY;
  for (int s = from; s <= to; ++s)
    for (int j = 0; j < per; ++j) {
      float d = glm::length(c.table[static_cast<std::size_t>(s) * per + j].position - p);
      if (d < bestD) {
        bestD = d;
        bestSeg = s;
        bestJ = j;
      }
    }
  // Golden-section search between the neighbouring samples.
  float lo = std::max(0.0f, (bestJ - 1.0f) / (per - 1));
  float hi = std::min(1.0f, (bestJ + 1.0f) / (per - 1));
  auto dist = [&](float t) { return glm::length(Point(bestSeg, t) - p); };
  // Each pass keeps about 0.618 of the bracket, which assumes a single minimum between those
  // samples.
  const float g = 0.618034f;
  for (int i = 0; i < 40; ++i) {
    float a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (dist(a) < dist(b))
      hi = b;
    else
      lo = a;
  }
  float t = 0.5f * (lo + hi);
  best.segment = bestSeg;
  best.position = Point(bestSeg, t);
  best.distance = glm::length(best.position - p);
  best.relativePosition = c.length > 0.0f ? DistanceAt(bestSeg, t) / c.length : 0.0f;
  return best;
}

// ---------------------------------------------------------------- spaces

Vec3 Spline::ToWorldPosition(Vec3 local) const {
  Transform* t = transform();
  return t ? t->TransformPoint(local) : local;
}
Vec3 Spline::ToLocalPosition(Vec3 world) const {
  Transform* t = transform();
  return t ? t->InverseTransformPoint(world) : world;
}
Vec3 Spline::ToWorldDirection(Vec3 local) const {
  Transform* t = transform();
  return t ? t->TransformDirection(local) : local;
}
Vec3 Spline::ToLocalDirection(Vec3 world) const {
  Transform* t = transform();
  return t ? t->InverseTransformDirection(world) : world;
}

}  // namespace engine
