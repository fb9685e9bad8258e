#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// One corner of a UI triangle: screen pixels (origin lower-left, y up), texture
// coordinates (t = 0 is the top row of the picture) and the colour it is tinted with.
struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
};

// Texture coordinates of a rectangle's lower-left and upper-right corners.
struct UvRect {
  Vec2 lowerLeft{0.0f, 1.0f};
  Vec2 upperRight{1.0f, 0.0f};
};

// Where a radial fill sweeps from: the centre, the direction of the first ray
// (degrees, counter-clockwise from +x) and the whole sweep a fill of 1 covers.
struct RadialSweep {
  Vec2 centre;
  float startDegrees = 0.0f;
  float totalDegrees = 360.0f;
  float direction = -1.0f;  // -1 clockwise, +1 counter-clockwise
};

// Radial360 turns about the centre starting at the origin edge (0 bottom, 1 right,
// 2 top, 3 left); Radial180 turns about the middle of the origin edge, starting along
// it; Radial90 turns about a corner (0 lower-left, 1 upper-left, 2 upper-right,
// 3 lower-right), starting along the corner's edge that the sweep direction leads away from.
RadialSweep RadialSweepFor(const Rect& r, Image::FillMethod method, int origin, bool clockwise);

// Two triangles covering `r`.
void AppendQuad(std::vector<UiVertex>& out, const Rect& r, const UvRect& uv, const Vec4& color);
// The part of `r` a radial fill of `amount` (0..1) covers, as a triangle fan from the
// sweep's centre; texture coordinates follow the position inside `r` and `uv`.
void AppendRadialFill(std::vector<UiVertex>& out, const Rect& r, const UvRect& uv,
                      const RadialSweep& sweep, float amount, const Vec4& color);
// Turns vertices [first, end) about a point, counter-clockwise for positive degrees.
void RotateVertices(std::vector<UiVertex>& v, std::size_t first, Vec2 pivot, float degrees);
// The overlap of two rectangles (empty when they do not overlap).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
