/*
 * Runs the vertical axis from keyboard, touch and stick through VehicleVerticalAxisRaw under
 * different stored invert settings, one input at a time, and compares the result.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"
#include "game/rider/InvertAxis.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;

class InvertAxisTest : public testsupport::EngineTest {};

// The keyboard, the touch buttons (a virtual axis) and the stick all turn over with
// "Invert up/down"; a stored value other than -1 leaves the axis as it is.
TEST_F(InvertAxisTest, EveryHandOfTheVerticalAxisTurnsOverWhenInverted) {
  enum class Hand { UpArrow, DownArrow, TouchGas, StickBack };
  struct Case {
    Hand hand;
    int stored;
    float expected;
  };
  // The stored number is not a general multiplier: -1 turns 1 into -1, but 7 leaves 1 as it is.
  // The stick's -0.8 becomes 0.8, so a partial deflection keeps its size.
  const Case cases[] = {
      {Hand::UpArrow, 1, 1.0f},    {Hand::UpArrow, -1, -1.0f},  {Hand::DownArrow, 1, -1.0f},
      {Hand::DownArrow, -1, 1.0f}, {Hand::TouchGas, 1, 1.0f},   {Hand::TouchGas, -1, -1.0f},
      {Hand::StickBack, 1, -0.8f}, {Hand::StickBack, -1, 0.8f}, {Hand::UpArrow, 7, 1.0f},
  };
  for (const Case& c : cases) {
    engine::Prefs::SetInt(game::PrefKeys::YAxisInvertMultiplier, c.stored);
    switch (c.hand) {
      case Hand::UpArrow:
        Input::SetKey(KeyCode::UpArrow, true);
        break;
      case Hand::DownArrow:
        Input::SetKey(KeyCode::DownArrow, true);
        break;
      case Hand::TouchGas:
        Input::SetVirtualAxis("Vertical", 1.0f);
        break;
      case Hand::StickBack:
        Input::SetControllerAxis("Vertical", -0.8f);
        break;
    }
    // The input set above is read after a frame has taken it in.
    Frames(1);
    EXPECT_FLOAT_EQ(game::VehicleVerticalAxisRaw(), c.expected)
        << static_cast<int>(c.hand) << " stored " << c.stored;
    // The sources must be cleared between cases, or a held key or leftover axis would mix into the
    // next reading.
    Input::ReleaseAll();
    Input::SetVirtualAxis("Vertical", 0.0f);
    Input::SetControllerAxis("Vertical", 0.0f);
    Frames(1);
  }
}

}  // namespace
