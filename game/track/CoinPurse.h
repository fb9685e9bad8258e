#pragma once

#include "game/events/Attached.h"

namespace game {

class PlayerMove;

// The race a coin pays into: the race controller, while its scene lives. A coin asks
// it whose water vehicle picks it up (null in the stunt park, where the motorcycle
// does) and adds itself to the race's count.
class CoinPurse : public Attached<CoinPurse> {
 public:
  virtual PlayerMove* CoinRacer() const = 0;
  virtual void AddCoin() = 0;

 protected:
  ~CoinPurse() = default;
};

}  // namespace game
