/*
 * Checks how one object at a time answers for an interface through Attached, and that the race HUD
 * takes that role for RaceEvents. A small interface and a component that implements it stand in
 * for real users. The tests attach, detach and destroy implementers and read Current() after each
 * step, which must be null when nobody living is attached.
 */
#include "game/events/Attached.h"

#include <gtest/gtest.h>

#include "content/scenes/RaceHud.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/events/RaceEvents.h"
#include "game/race_ui/UIController.h"
#include "tests/support/EngineFixture.h"

namespace {

class Greeter : public game::Attached<Greeter> {
 public:
  virtual int Greet() const = 0;

 protected:
  // Being protected and not virtual, it stops code from deleting an implementer through a Greeter
  // pointer. The engine owns the Host and ends its life.
  ~Greeter() = default;
};

class Host final : public engine::Behaviour, public Greeter {
  FLUME_COMPONENT(Host)
 public:
  int Greet() const override { return number; }
  int number = 0;
};

using AttachedTest = testsupport::EngineTest;

TEST_F(AttachedTest, TheLastAttachedAnswersUntilItDetachesOrItsObjectDies) {
  EXPECT_EQ(Greeter::Current(), nullptr);
  auto* first = engine_->CreateObject("First")->AddComponent<Host>();
  auto* second = engine_->CreateObject("Second")->AddComponent<Host>();
  first->number = 1;
  second->number = 2;
  Greeter::Attach(*first, *first);
  Greeter::Attach(*second, *second);
  ASSERT_NE(Greeter::Current(), nullptr);
  EXPECT_EQ(Greeter::Current()->Greet(), 2);
  // One that is no longer attached cannot take the other's place away.
  Greeter::Detach(*first);
  EXPECT_EQ(Greeter::Current(), second);
  // A dead implementer reads as none though it never detached.
  engine::Destroy(second->gameObject());
  // Destroy takes effect as the frame runs, so Current() is read only after one has passed.
  Frames(1);
  EXPECT_EQ(Greeter::Current(), nullptr);
  Greeter::Attach(*first, *first);
  Greeter::Detach(*first);
  EXPECT_EQ(Greeter::Current(), nullptr);
}

TEST_F(AttachedTest, TheRaceHudTakesTheRaceEventsWhileItLives) {
  EXPECT_EQ(game::RaceEvents::Current(), nullptr);
  game::UIController* hud = content::BuildRaceHud();
  Frames(1);
  game::RaceEvents* events = game::RaceEvents::Current();
  // The cast moves the pointer to the RaceEvents part of the HUD, so both sides name the same
  // address.
  ASSERT_EQ(events, static_cast<game::RaceEvents*>(hud));
  // True counts a front flip and false a back flip. The different points, 200 and 150, would show
  // the two being swapped.
  events->CountFlip(true, 200);
  events->CountFlip(false, 150);
  const game::RaceEvents::FlipTally flips = events->Flips();
  EXPECT_EQ(flips.frontPoints, 200);
  EXPECT_EQ(flips.backPoints, 150);
  EXPECT_EQ(hud->frontflipScore, 200);
  EXPECT_EQ(hud->backflipScore, 150);
  engine::Destroy(hud->gameObject());
  Frames(1);
  EXPECT_EQ(game::RaceEvents::Current(), nullptr);
}

}  // namespace
