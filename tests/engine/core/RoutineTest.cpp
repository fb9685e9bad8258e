/*
 * Checks when routines resume and what stops them. Runner offers one routine for each kind of
 * wait, and each leaves its mark in log or counter, which the tests read between calls to Frames.
 * A routine runs up to its first wait inside StartCoroutine and then goes on during frames, as
 * long as its behaviour stays enabled, active and alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Routine;

class Runner : public engine::Behaviour {
  FLUME_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  int counter = 0;
  bool flag = false;

  Routine GameWait(float s) {
    log.push_back("begin");
    co_await engine::WaitForSeconds{s};
    log.push_back("game");
  }
  Routine RealWait(float s) {
    co_await engine::WaitForSecondsRealtime{s};
    log.push_back("real");
  }
  Routine Frames3() {
    for (int i = 0; i < 3; ++i) {
      co_await engine::NextFrame{};
      ++counter;
    }
  }
  Routine Until() {
    // Captures this, so the test can release the wait by setting flag.
    co_await engine::WaitUntil{[this] { return flag; }};
    log.push_back("until");
  }
  Routine Inner() {
    co_await engine::NextFrame{};
    log.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer");
  }
  Routine EndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    log.push_back("end-of-frame");
  }
  void Ping() { log.push_back("ping"); }
  // Makes the method known by name, which Invoke needs to find it from a string.
  void Awake() override { Expose("Ping", &Runner::Ping); }
};

class RoutineTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runner = GameObject::Create("runner")->AddComponent<Runner>();
  }
  Runner* runner = nullptr;
};

// Frames are 1/120 s: after 59 the time is 0.4917 s and the wait holds, after 61 it is 0.5083 s
// and the wait is over.
TEST_F(RoutineTest, FirstLegRunsAtOnceAndGameWaitResumesAfterItsTime) {
  runner->StartCoroutine(runner->GameWait(0.5f));
  EXPECT_EQ(runner->log, std::vector<std::string>{"begin"});
  Frames(59);
  EXPECT_EQ(runner->log.size(), 1u);
  Frames(2);
  EXPECT_EQ(runner->log.back(), "game");
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameWaitsButNotRealTimeWaits) {
  runner->StartCoroutine(runner->GameWait(0.1f));
  runner->StartCoroutine(runner->RealWait(0.1f));
  engine::Time::SetTimeScale(0.0f);
  // Half a second of real time, but no game time at all. The 13 frames after the scale is back
  // make 0.108 s, enough for the whole 0.1 s wait.
  Frames(60);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "real"}));
  engine::Time::SetTimeScale(1.0f);
  Frames(13);
  EXPECT_EQ(runner->log.back(), "game");
}

TEST_F(RoutineTest, NextFrameWaitUntilAndNestedRoutines) {
  runner->StartCoroutine(runner->Frames3());
  runner->StartCoroutine(runner->Until());
  runner->StartCoroutine(runner->Outer());
  Frames(1);
  EXPECT_EQ(runner->counter, 1);
  // Both in one frame: when the inner routine ends, the outer one goes on without waiting for
  // another frame.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"inner", "outer"}));
  Frames(5);
  EXPECT_EQ(runner->counter, 3);
  runner->flag = true;
  Frames(1);
  EXPECT_EQ(runner->log.back(), "until");
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
  auto h = runner->StartCoroutine(runner->GameWait(0.1f));
  runner->StartCoroutine("named", runner->RealWait(0.1f));
  runner->StartCoroutine(runner->Frames3());
  runner->StopCoroutine(h);
  runner->StopCoroutine("named");
  Frames(30);
  // "begin" was written before the stop. The 30 frames make 0.25 s, well past both 0.1 s waits, so
  // a routine still running would have logged.
  EXPECT_EQ(runner->log, std::vector<std::string>{"begin"});
  EXPECT_EQ(runner->counter, 3);

  runner->StartCoroutine(runner->Frames3());
  runner->StopAllCoroutines();
  Frames(5);
  EXPECT_EQ(runner->counter, 3);
}

// Stopping is final: enabling or activating the behaviour again does not resume the old routine,
// so counter stays 0.
TEST_F(RoutineTest, RoutinesOfDisabledDeactivatedOrDestroyedBehavioursStop) {
  runner->StartCoroutine(runner->Frames3());
  runner->SetEnabled(false);
  Frames(5);
  EXPECT_EQ(runner->counter, 0);

  runner->SetEnabled(true);
  runner->StartCoroutine(runner->Frames3());
  runner->gameObject()->SetActive(false);
  runner->gameObject()->SetActive(true);
  Frames(5);
  EXPECT_EQ(runner->counter, 0);

  runner->StartCoroutine(runner->Frames3());
  engine_->Destroy(runner->gameObject());
  Frames(5);  // would read freed memory under ASan if the routine went on
  EXPECT_EQ(engine_->ObjectCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameRunsInTheSameFrame) {
  runner->StartCoroutine(runner->EndOfFrame());
  Frames(1);
  EXPECT_EQ(runner->log, std::vector<std::string>{"end-of-frame"});
}

TEST_F(RoutineTest, InvokeCallsARegisteredMethodLater) {
  runner->Invoke("Ping", 0.25f);
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  // 29 frames make 0.2417 s, just short of 0.25 s; two more make 0.2583 s.
  Frames(29);
  EXPECT_TRUE(runner->log.empty());
  Frames(2);
  EXPECT_EQ(runner->log, std::vector<std::string>{"ping"});
  EXPECT_FALSE(runner->IsInvoking("Ping"));

  runner->Invoke("Ping", 0.1f);
  runner->CancelInvoke("Ping");
  Frames(30);
  EXPECT_EQ(runner->log.size(), 1u);

  // An unknown name is reported by Invoke itself, not when the delay ends.
  runner->Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(LoggedError("NoSuchMethod"));
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
  runner->gameObject()->SetActive(false);
  auto h = runner->StartCoroutine(runner->Frames3());
  // A refused start gives back an empty handle, which callers can test.
  EXPECT_FALSE(h);
  EXPECT_TRUE(LoggedError("inactive"));
}

}  // namespace
