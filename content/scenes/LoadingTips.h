#pragma once

#include "engine/core/GameObject.h"

namespace content {

// The tips line of a loading panel: a child "hints" whose text turns every three
// seconds through the game's tips while the panel is up.
engine::GameObject* AddLoadingTips(engine::GameObject* panel, const engine::Vec4& color);

// The loading screen both scenes show while the next scene loads, hidden until shown:
// "LOADING" with dots that fill up one by one, a spinner beside the word and the tips.
engine::GameObject* BuildLoadingScreen(engine::GameObject* parent);

}  // namespace content
