#pragma once

#include <string>

#include "game/events/Attached.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// What a race reports to the screen over it: flips, bystanders, the offers after a
// crash, the end of a race, the fuel's "no video" notice. The race, the rider, the
// motorcycle and the coin offer call it; the race HUD implements it and attaches
// itself while its scene lives (Current() is null without one). It sits below every
// subsystem so that none of them has to know the HUD.
class RaceEvents : public Attached<RaceEvents> {
 public:
  // The panels a watcher of the race reads to tell how it ended.
  struct Screens {
    bool trialOver = false;
    bool timeUp = false;
    bool stuntsMissing = false;
    bool completed = false;
    bool failed = false;
    bool paused = false;
  };
  // The flip points counted so far and, in a challenge, the flips asked for.
  struct FlipTally {
    int frontPoints = 0;
    int backPoints = 0;
    int requiredFront = 0;
    int requiredBack = 0;
  };

  // The start of a race.
  // The level's name ("12", "BONUS", "PARK"); `sign` is the course's own sign, where
  // it shows when the HUD has no place of its own for it (null: none).
  virtual void ShowLevelName(const std::string& name, engine::Text* sign) = 0;
  virtual void ShowChallengeBriefing() = 0;
  // Where the checkpoints' marks go along the progress bar (null: no bar).
  virtual engine::Transform* CheckpointMarkRow() = 0;
  virtual void ShowProgress(float ratio) = 0;

  // On the way.
  virtual void CountFlip(bool front, int points) = 0;
  virtual FlipTally Flips() const = 0;
  virtual void ShowBystanderHeader(const std::string& title) = 0;
  virtual void CountBystanderHit(const std::string& title) = 0;
  virtual void ShowNoVideoNotice(bool shown) = 0;

  // The end of a race.
  virtual void HideRaceHud() = 0;
  virtual void ShowRestartOffer() = 0;
  virtual void ShowReviveOffer() = 0;
  virtual void ShowTimeUp() = 0;
  // A challenge reached the finish without the flips it asked for.
  virtual void OnStuntsMissing() = 0;
  virtual void TrialCompleted() = 0;
  virtual void OnLevelComplete() = 0;
  virtual void OnCrash() = 0;
  virtual Screens Shown() const = 0;

 protected:
  ~RaceEvents() = default;
};

}  // namespace game
