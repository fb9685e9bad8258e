#pragma once

namespace engine {
class GameObject;
}
namespace game {
class RewardTimer;
}

namespace content {

// The popup over the result panel that offers to multiply the race's coins for a
// video, with its countdown and the note that thanks the player afterwards.
game::RewardTimer* BuildRewardPopup(engine::GameObject* canvas);

}  // namespace content
