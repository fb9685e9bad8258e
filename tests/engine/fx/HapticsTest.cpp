/*
 * Checks where haptic pulses go: the desktop implementation turns a pulse into a log line, a
 * recording fake keeps pulses in a list, and an engine reset puts the desktop one back.
 */
#include <gtest/gtest.h>

#include "engine/fx/Haptics.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Haptics;
using engine::HapticType;

class HapticsTest : public testsupport::EngineTest {};

TEST_F(HapticsTest, DesktopPulsesAreLogLines) {
  Haptics::Pulse(HapticType::Warning);
  EXPECT_TRUE(Logged("Haptics: Warning"));
}

TEST_F(HapticsTest, RecordingFakeKeepsPulsesUntilTheEngineIsReset) {
  auto fake = std::make_unique<engine::RecordingHaptics>();
  // Use takes the pointer by move, so the test keeps a raw one for reading pulses, and reads it
  // only before the reset.
  engine::RecordingHaptics* rec = fake.get();
  Haptics::Use(std::move(fake));
  Haptics::Pulse(HapticType::Warning);
  Haptics::Pulse(HapticType::HeavyImpact);
  EXPECT_EQ(rec->pulses, std::vector<HapticType>({HapticType::Warning, HapticType::HeavyImpact}));
  EXPECT_FALSE(Logged("Haptics:"));
  engine_ = &engine::Engine::Reset();
  EXPECT_NE(dynamic_cast<engine::DesktopHaptics*>(&Haptics::Current()), nullptr);
}

TEST_F(HapticsTest, UsingNothingKeepsTheCurrentOne) {
  Haptics::Use(nullptr);
  EXPECT_TRUE(LoggedError("no implementation given"));
  Haptics::Pulse(HapticType::Success);
  EXPECT_TRUE(Logged("Haptics: Success"));
}

}  // namespace
