#pragma once

#include "engine/core/GameObject.h"

namespace content {

// The tips line of a loading panel: a child "hints" whose text turns every three
// seconds through the game's tips while the panel is up.
engine::GameObject* AddLoadingTips(engine::GameObject* panel, const engine::Vec4& color);

}  // namespace content
