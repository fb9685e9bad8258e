#pragma once

#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Sprite.h"

namespace content::menu {

// The garage on the rider and vehicle screens: the 3D preview with the carousel and
// the riders' blinking, the strips of icons, the BUY buttons with their prices, the
// purchase confirmations, the step buttons and the coming-soon entry.
void BuildGarage(MenuBuild& b);
// The market's tabs and its coins page: four coin packs for gems and the energy refill.
void BuildMarketPages(MenuBuild& b);
// The daily-reward panel and the main menu's daily-reward button with its countdown
// and ready mark.
void BuildDailyReward(MenuBuild& b);
// A gold coin for rewards, prices and the coin burst.
engine::Sprite CoinSprite();

}  // namespace content::menu
