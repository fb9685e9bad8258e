#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// Triangle mesh data in the object's local space. `version` goes up on every edit
// so a renderer knows to upload it again.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::uint64_t version = 0;
  void MarkChanged() { ++version; }
};

// How a surface looks. `water` surfaces get the procedural water texture, which
// scrolls by `textureOffset` (driven by the scrolling-surface component).
struct Material {
  std::string name = "Default";
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool transparent = false;
  bool water = false;
  bool unlit = false;
  Vec2 textureOffset{0.0f, 0.0f};
  Vec2 textureScale{1.0f, 1.0f};
  // Drawn from both sides (thin walls, open channels). Custom meshes always are.
  bool doubleSided = false;
};

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane, Mesh };

// Draws a primitive (sized by `size`, centred on the object) or a custom mesh.
// Box: size is the full extent; Sphere: size.x is the diameter; Cylinder and
// Capsule: size.x diameter, size.y height, along local Y; Plane: size.x by size.z in XZ.
class MeshRenderer final : public Behaviour {
  FLUME_COMPONENT(MeshRenderer)
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};
  Vec3 offset{0.0f, 0.0f, 0.0f};
  std::shared_ptr<Mesh> mesh;  // for PrimitiveShape::Mesh; shared between clones
  Material material;
  bool castShadows = true;
  // Drawn after the screens' UI, over it, with no depth test (the result screen's
  // 3D stars land in front of the result card). Keep such objects convex or flat.
  bool overUi = false;
};

}  // namespace engine
