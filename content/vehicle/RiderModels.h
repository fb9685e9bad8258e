#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/rider/IK_Snap_new.h"

namespace content {

// How one rider of the roster looks.
struct RiderLook {
  std::string name;
  game::characterType type = game::characterType::Male;
  engine::Vec4 skin{0.9f, 0.75f, 0.6f, 1.0f};
  engine::Vec4 shirt{0.2f, 0.4f, 0.9f, 1.0f};
  engine::Vec4 shorts{0.2f, 0.2f, 0.25f, 1.0f};
  engine::Vec4 hair{0.3f, 0.2f, 0.1f, 1.0f};
};

// The rider types of the economy's characters ("male", "girl", "kid").
game::characterType RiderTypeOf(const std::string& riderType);
// A look for roster entry `index` of the given type, distinct across the roster.
RiderLook LookFor(int index, const std::string& name, game::characterType type);

// The rider's looks alone under `parent`: primitive limbs named after the rig's
// bones and the hair, seated and facing +Z, with no animator or pose component.
engine::GameObject* BuildRiderBody(engine::Transform* parent, const RiderLook& look);

// An animated rider model under `parent`: the pose component, the animator with
// its states and IK pass, primitive limbs named after the rig's bones.
game::IK_Snap_new* BuildRider(engine::Transform* parent, const RiderLook& look);

// The same rider as a ragdoll template: jointed capsules and spheres on the
// ragdoll layer, the pelvis named "mixamorig:Hips".
engine::GameObject* BuildRagdollTemplate(const RiderLook& look);

}  // namespace content
