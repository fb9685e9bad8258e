#pragma once

#include <functional>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace game {
class DailyRewared;
}

namespace content {

// The daily-reward panel on the menu canvas: the seven days of the cycle, the
// reward of the day with its claim and 2x buttons, the countdown to the next one,
// and the coin burst after a claim. `menuButtonText` is the label of the menu's
// daily-reward button: it shows "ClaimNow!" or the countdown, and the ready mark is
// added as its first child. `claimTwice` asks for the video of the doubled claim.
game::DailyRewared* BuildDailyReward(engine::GameObject* canvas, engine::Text* menuButtonText,
                                     std::function<void()> claimTwice);

}  // namespace content
