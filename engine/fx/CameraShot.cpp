/*
 * Ties a shot's enabled state to its place in the CameraRigSystem: enabling enters it, disabling
 * removes it, and Active() asks that system.
 */
#include "engine/fx/CameraShot.h"

#include "engine/core/Engine.h"
#include "engine/fx/CameraRigSystem.h"

namespace engine {

CameraShot* CameraShot::Active() { return Engine::Get().GetSystem<CameraRigSystem>().Active(); }

void CameraShot::OnEnable() { Engine::Get().GetSystem<CameraRigSystem>().Register(this); }
void CameraShot::OnDisable() { Engine::Get().GetSystem<CameraRigSystem>().Unregister(this); }

}  // namespace engine
