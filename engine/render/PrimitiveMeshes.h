#pragma once

#include "engine/scene/MeshRenderer.h"

namespace engine {

// Unit-sized meshes for the primitive shapes, in the layout the renderer scales.
// Faces wind so that cross(b - a, c - a) points outwards.
namespace primitives {

// Cube from -0.5 to 0.5, each face with its own UVs.
Mesh Box();
// Sphere of diameter 1.
Mesh Sphere(int slices = 32, int stacks = 16);
// Cylinder of diameter 1 and height 1 along Y, with caps.
Mesh Cylinder(int slices = 32);
// Capsule of diameter 1 whose total height is `heightOverDiameter` (at least 1) along Y.
Mesh Capsule(float heightOverDiameter, int slices = 24, int stacks = 8);
// Quad of 1 by 1 in XZ facing +Y, UVs 0..1 with U along X and V along Z.
Mesh Plane();

// Fills missing normals (smooth, by face area) and UVs (zero) so any mesh can be drawn.
void CompleteForDrawing(Mesh& mesh);

}  // namespace primitives
}  // namespace engine
