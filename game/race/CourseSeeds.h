#pragma once

#include <cstdint>
#include <string>

#include "game/LevelSets.h"
#include "game/events/Attached.h"

namespace game {

// Who picks the seed an ordinary level's course is built from: the ghost keeper, when
// the race scene has one (the stored ghost's seed, so the ghost rides the same gaps
// and heights). The race controller asks it as the course is built.
class CourseSeeds : public Attached<CourseSeeds> {
 public:
  // Called as the course of an ordinary level is built: returns the seed to build from.
  virtual std::uint32_t PrepareCourse(LevelType type, int level, const std::string& order) = 0;

 protected:
  ~CourseSeeds() = default;
};

}  // namespace game
