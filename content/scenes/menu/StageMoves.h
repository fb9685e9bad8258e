#pragma once

#include "content/scenes/menu/MenuParts.h"

namespace content::menu {

// What the stages' models do besides turning: the rider chosen with SELECT hops and
// flips on the vehicle and lands with a splash; a vehicle coming onto its stage shows off
// with a flourish. Needs the stages, the garage and the rider screen.
void BuildStageMoves(MenuBuild& b);

}  // namespace content::menu
