/*
 * Drives the exit prompt through the back key and its buttons, and checks the panel, the time
 * scale and the quit request. Opening freezes game time at 0 and closing must bring back the scale
 * found before, so most checks come in pairs around one open and close. The fixture builds one
 * prompt with its panel, which also serves as the living instance when a second prompt is added.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/services/AppExitScript.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AppExitScript;

class AppExitScriptTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* holder = engine::GameObject::Create("AppExit");
    panel = engine::Engine::Get().CreateObject("PanelBg", holder->transform());
    panel->SetActive(false);
    prompt = holder->AddComponent<AppExitScript>();
    // The panel is assigned after the component is added but before the first frame runs.
    prompt->PanelBg = panel;
    Frames(1);
  }
  void TearDown() override {
    // A test may end with the prompt still open and time frozen at 0, which would carry over into
    // the next test.
    engine::Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
  }
  // One frame with the key down and one with it up, so that two calls in a row count as two
  // separate presses.
  void BackKey() {
    engine::Input::SetBackKey(true);
    Frames(1);
    engine::Input::SetBackKey(false);
    Frames(1);
  }

  engine::GameObject* panel = nullptr;
  AppExitScript* prompt = nullptr;
};

TEST_F(AppExitScriptTest, BackKeyOpensThePromptAndTheNextOneAnswersNo) {
  BackKey();
  EXPECT_TRUE(prompt->PanelShowed);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Logged("Show Exit ad here"));
  // Without clearing, the line logged by the opening press would still be found after the closing
  // one.
  logLines_.clear();
  BackKey();
  EXPECT_FALSE(prompt->PanelShowed);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(Logged("Show Exit ad here"));
  EXPECT_FALSE(engine::Application::quitRequested());
  // Closing gives back the time scale found at the first press, not the frozen one.
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AppExitScriptTest, NoClosesAndRestoresTheTimeScaleItFound) {
  // A running race, a pause panel or finished race (0), a slowed moment.
  for (float found : {1.0f, 0.0f, 0.5f}) {
    SCOPED_TRACE(found);
    engine::Time::SetTimeScale(found);
    prompt->EscapePressed();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    prompt->Btn_No();
    EXPECT_FALSE(prompt->PanelShowed);
    EXPECT_FALSE(panel->ActiveSelf());
    // The old scale is looked for two frames after closing. With 0 found it must stay 0, so a
    // prompt that simply set 1 would fail here.
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), found);
  }
}

TEST_F(AppExitScriptTest, YesAsksTheApplicationToQuit) {
  prompt->EscapePressed();
  EXPECT_FALSE(engine::Application::quitRequested());
  prompt->Btn_Yes();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(AppExitScriptTest, OnTheDesktopOnlyTheMenuOpensIt) {
  prompt->openOnBackKey = false;
  BackKey();
  EXPECT_FALSE(prompt->PanelShowed);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AppExitScriptTest, ASecondPromptDestroysItsWholeObject) {
  engine::GameObject* other = engine::GameObject::Create("AppExit2");
  engine::GameObject* child = engine::Engine::Get().CreateObject("Panel", other->transform());
  other->AddComponent<AppExitScript>();
  EXPECT_EQ(AppExitScript::instance, prompt);
  // The raw pointers may dangle by now, so they are only wrapped in a Ref, which reads as false
  // for a destroyed object, and not dereferenced.
  EXPECT_FALSE(engine::Ref<engine::GameObject>(other));
  EXPECT_FALSE(engine::Ref<engine::GameObject>(child));
}

}  // namespace
