#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace content {

// The state the finish arch plays when the vehicle crosses the line.
inline constexpr const char* kFinishCelebration = "Celebrate";

// The finish arch's celebration on `arch` (at the line, the pool's end wall `endWallZ`
// ahead of it): the checker band `band` leaps and bobs, and two flags rise behind the
// end wall, where the camera looks once the vehicle has stopped, and wave there.
// "Idle" until the finish plays `kFinishCelebration`, which goes on into a waving loop.
engine::Animator* FinishCelebration(engine::Transform* arch, engine::Transform* band,
                                    float endWallZ);

// A checkpoint arch's cheer on `arch`: its banner flips over and leaps, and a pennant on
// each post (at ±`postX`, tops at `postTop`) shoots up spinning. The animator starts off;
// the checkpoint switches it on when first passed, and the cheer plays once.
engine::Animator* CheckpointCheer(engine::Transform* arch, engine::Transform* banner, float postX,
                                  float postTop);

}  // namespace content
