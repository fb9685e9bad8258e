#pragma once

#include "engine/core/Transform.h"

// The colours of the game's screens: the menu, the race HUD and its panels, the pop-ups.
// A builder that needs a colour takes it from here; one of its own only for a thing
// that appears nowhere else (a gauge, a tile, a set's own colour).
namespace content::kit {

// Behind a plate of text, a bar, or the whole screen under a panel.
inline const engine::Vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
// The card a panel's content sits on.
inline const engine::Vec4 kCard{0.06f, 0.21f, 0.38f, 0.95f};
// The way on: play, claim, continue, watch.
inline const engine::Vec4 kGo{0.13f, 0.71f, 0.36f, 1.0f};
// A quiet button: back, menu, restart.
inline const engine::Vec4 kPlain{0.15f, 0.35f, 0.57f, 1.0f};
// What cannot be had yet, or is declined.
inline const engine::Vec4 kLocked{0.33f, 0.37f, 0.44f, 1.0f};
inline const engine::Vec4 kAqua{0.05f, 0.55f, 0.80f, 1.0f};
// Videos and offers.
inline const engine::Vec4 kOrange{0.97f, 0.55f, 0.11f, 1.0f};
// Coins, titles, stars.
inline const engine::Vec4 kGold{1.0f, 0.84f, 0.10f, 1.0f};
inline const engine::Vec4 kGem{0.55f, 0.85f, 1.0f, 1.0f};
// Close, fail, not enough.
inline const engine::Vec4 kWarn{0.87f, 0.23f, 0.20f, 1.0f};
// The pro league's own colour, on its mode tile and its level row.
inline const engine::Vec4 kPurple{0.55f, 0.25f, 0.75f, 1.0f};
// The deep blue a full-screen frame is made of (the market).
inline const engine::Vec4 kDeep{0.02f, 0.12f, 0.24f, 0.95f};
// The night between two screens: the fade cover and the splash's fade.
inline const engine::Vec4 kNight{0.01f, 0.08f, 0.16f, 1.0f};

}  // namespace content::kit
