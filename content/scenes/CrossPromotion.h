#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Makes `banner` (an object with an Image and a Button) the cross-promotion banner: it
// shows one of our other games, picked at random each time it shows, and a tap opens
// that game's store page.
void MakeCrossPromotionBanner(engine::GameObject* banner);

}  // namespace content
