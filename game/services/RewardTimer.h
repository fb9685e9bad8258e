#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The popup after a race that offers to multiply its coins for a video, open for
// a few seconds of its being seen (a full-screen ad over it holds the countdown).
// The multiplier grows with the level.
class RewardTimer final : public engine::Behaviour {
  FLUME_COMPONENT(RewardTimer)
 public:
  static inline engine::Ref<RewardTimer> instance;

  int startTimer = 5;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> coinsMultiplyerText;
  engine::Ref<engine::Text> timerText;
  float currCountdownValue = 0.0f;
  int openAtLevel = 4;
  engine::Ref<engine::GameObject> rewardPopup;
  int coinsMultipliyer = 2;
  float coinsGot = 0.0f;
  float coinsGive = 0.0f;
  engine::Ref<engine::GameObject> congrtasPanel;
  engine::Ref<engine::Text> congratsText;

  void Start() override;
  void OnDestroy() override;

  void EnableRewardPopup(float totalcoins, int level);
  void ShowReward();
  void GiveRewardOnComplete();
  // NO THANKS: the offer closes before its time is up.
  void CloseOffer();
  engine::Routine TimerDec();

  // The multiplier for a level: 2 up to level 10, 3 up to 20, 4 up to 30, else `fallback`.
  static int MultiplierFor(int level, int fallback);
  // True from the popup's opening until its video has paid.
  bool RewardPending() const { return rewardPending_; }

 private:
  void HideOffer();
  bool rewardPending_ = false;
};

}  // namespace game
