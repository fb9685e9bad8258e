/*
 * Turns UI rectangles into tinted, textured triangles in screen pixels. Quads and radial fans are
 * appended to the caller's vertex list, so several graphics can share one buffer. A radial fill
 * takes two steps: the fill settings become a centre, a first ray and a direction, then the fan is
 * cut along that sweep until the fill amount is used up. Rotation comes afterwards and changes the
 * tail of the same list in place. No state is kept between calls.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// A sweep is cut into slices of at most this many degrees (plus the rectangle's corners).
constexpr float kSliceDegrees = 4.0f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Maps a point's relative position in `r` onto `uv`. An axis without size gives fraction 0 instead
// of a division by zero.
Vec2 UvAt(const Rect& r, const UvRect& uv, Vec2 p) {
  const float fx = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
  const float fy = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
  return {uv.lowerLeft.x + (uv.upperRight.x - uv.lowerLeft.x) * fx,
          uv.lowerLeft.y + (uv.upperRight.y - uv.lowerLeft.y) * fy};
}

// Where a ray from `c` (inside or on the edge of `r`) at `degrees` leaves the rectangle.
Vec2 RayToEdge(const Rect& r, Vec2 c, float degrees) {
  const float dx = std::cos(Radians(degrees)), dy = std::sin(Radians(degrees));
  constexpr float kEps = 1e-6f;
  float t = std::numeric_limits<float>::max();
  // Each test gives the distance to the one wall the ray can reach on that axis, and the nearest
  // wall wins. An axis the ray hardly moves along is skipped, as its quotient would explode. From
  // the middle of a 10 by 10 square at 45 degrees both distances are about 7.07, which lands on
  // the corner.
  if (dx > kEps) t = std::min(t, (r.x + r.width - c.x) / dx);
  if (dx < -kEps) t = std::min(t, (r.x - c.x) / dx);
  if (dy > kEps) t = std::min(t, (r.y + r.height - c.y) / dy);
  if (dy < -kEps) t = std::min(t, (r.y - c.y) / dy);
  if (t == std::numeric_limits<float>::max()) t = 0.0f;
  return {c.x + dx * std::max(t, 0.0f), c.y + dy * std::max(t, 0.0f)};
}

}  // namespace

RadialSweep RadialSweepFor(const Rect& r, Image::FillMethod method, int origin, bool clockwise) {
  RadialSweep s;
  s.direction = clockwise ? -1.0f : 1.0f;
  // The second modulo brings negative origins into 0..3: -1 gives -1, then 3.
  const int o = ((origin % 4) + 4) % 4;
  // Edge directions for origins bottom, right, top, left.
  const float edgeOut[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  if (method == Image::FillMethod::Radial360) {
    s.centre = r.center();
    s.startDegrees = edgeOut[o];
    s.totalDegrees = 360.0f;
    return s;
  }
  if (method == Image::FillMethod::Radial180) {
    const Vec2 mids[4] = {{r.x + r.width * 0.5f, r.y},
                          {r.x + r.width, r.y + r.height * 0.5f},
                          {r.x + r.width * 0.5f, r.y + r.height},
                          {r.x, r.y + r.height * 0.5f}};
    // For the bottom edge turning clockwise the start is 270 + 90 + 180 = 540, the same ray as
    // 180: the sweep runs from left over the top to right. Counter-clockwise it starts at 360 and
    // runs the other way.
    s.centre = mids[o];
    // Start along the edge so the half turn sweeps over the rectangle's inside.
    s.startDegrees = edgeOut[o] + 90.0f * (clockwise ? 1.0f : -1.0f) + 180.0f;
    s.totalDegrees = 180.0f;
    return s;
  }
  // Corners lower-left, upper-left, upper-right, lower-right; the inside lies between
  // the corner's two edges, `inside` degrees to `inside + 90`.
  const Vec2 corners[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  const float inside[4] = {0.0f, 270.0f, 180.0f, 90.0f};
  s.centre = corners[o];
  // At the lower-left corner the inside spans 0 to 90 degrees, so a clockwise sweep starts at 90
  // and falls to 0, and the other starts at 0 and rises.
  s.startDegrees = clockwise ? inside[o] + 90.0f : inside[o];
  s.totalDegrees = 90.0f;
  return s;
}

void AppendQuad(std::vector<UiVertex>& out, const Rect& r, const UvRect& uv, const Vec4& color) {
  const Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height},
      p3{r.x, r.y + r.height};
  const Vec2 t0 = uv.lowerLeft, t2 = uv.upperRight;
  const Vec2 t1{t2.x, t0.y}, t3{t0.x, t2.y};
  out.insert(out.end(), {{p0, t0, color},
                         {p1, t1, color},
                         {p2, t2, color},
                         {p0, t0, color},
                         {p2, t2, color},
                         {p3, t3, color}});
}

void AppendRadialFill(std::vector<UiVertex>& out, const Rect& r, const UvRect& uv,
                      const RadialSweep& sweep, float amount, const Vec4& color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  const float sweepDegrees = sweep.totalDegrees * amount;
  // Angles along the sweep, as progress from the start: even slices plus every corner,
  // so the fan follows the rectangle's outline exactly.
  std::vector<float> steps;
  // A half-filled full turn covers 180 degrees and gets 45 slices; even a tiny sweep gets one.
  const int slices = std::max(1, static_cast<int>(std::ceil(sweepDegrees / kSliceDegrees)));
  for (int i = 0; i <= slices; ++i) steps.push_back(sweepDegrees * static_cast<float>(i) / slices);
  for (Vec2 corner : {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
    const Vec2 d = corner - sweep.centre;
    // A corner fill's own centre is one of these corners and has no angle seen from itself.
    if (std::abs(d.x) + std::abs(d.y) < 1e-4f) continue;
    const float a = std::atan2(d.y, d.x) * 180.0f / kPi;
    // Measures how far the sweep turns before it meets the corner. Starting at 270 clockwise, a
    // corner at 45 degrees lies at (45 - 270) * -1 = 225. Counter-clockwise the result is -225,
    // and since fmod keeps the sign, a full turn is added to make 135.
    float progress = std::fmod((a - sweep.startDegrees) * sweep.direction, 360.0f);
    if (progress < 0.0f) progress += 360.0f;
    // The two ends are already in the list, so just corners strictly between them are added.
    if (progress > 0.0f && progress < sweepDegrees) steps.push_back(progress);
  }
  std::sort(steps.begin(), steps.end());
  const Vec2 c = sweep.centre;
  const UiVertex centre{c, UvAt(r, uv, c), color};
  Vec2 prev = RayToEdge(r, c, sweep.startDegrees + sweep.direction * steps.front());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const Vec2 next = RayToEdge(r, c, sweep.startDegrees + sweep.direction * steps[i]);
    out.push_back(centre);
    out.push_back({prev, UvAt(r, uv, prev), color});
    out.push_back({next, UvAt(r, uv, next), color});
    prev = next;
  }
}

void RotateVertices(std::vector<UiVertex>& v, std::size_t first, Vec2 pivot, float degrees) {
  // A turn this small leaves the positions exactly as they were laid out.
  if (std::abs(degrees) < 1e-4f) return;
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  for (std::size_t i = first; i < v.size(); ++i) {
    const Vec2 d = v[i].position - pivot;
    v[i].position = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely touch count as empty too, and the result never has a negative size.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
