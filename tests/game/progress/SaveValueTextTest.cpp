/*
 * Checks the text form of numbers and booleans in the save file, in both directions. Writers must
 * give text that the matching parsers read back to the same value, whatever C locale the process
 * runs in, and parsers report unreadable text by returning false.
 */
#include "game/progress/SaveValueText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using namespace game;

TEST(SaveValueTextTest, FloatsUseTheGeneralFormWithAPoint) {
  struct Case {
    float value;
    const char* text;
  };
  // Very large and very small values switch to an exponent with a capital E, a sign and at least
  // two digits, as in 1E+20 and 1E-07.
  for (const Case c :
       {Case{0.0f, "0"}, Case{1.5f, "1.5"}, Case{12.25f, "12.25"}, Case{12.5f, "12.5"},
        Case{37.25f, "37.25"}, Case{0.1f, "0.1"}, Case{-3.75f, "-3.75"}, Case{100.0f, "100"},
        Case{61.123f, "61.123"}, Case{1e20f, "1E+20"}, Case{1e-7f, "1E-07"}}) {
    EXPECT_EQ(FloatText(c.value), c.text);
    // No row holds -1, so a parser that returned true without storing a result would be caught.
    float back = -1.0f;
    EXPECT_TRUE(ParseFloatText(c.text, back)) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
}

TEST(SaveValueTextTest, FloatTextReadsBackExactly) {
  // Each step grows by about 37 percent plus a small offset, which gives fractions with long
  // binary tails across several magnitudes.
  for (float v = 0.001f; v < 5000.0f; v = v * 1.37f + 0.013f) {
    float back = 0.0f;
    ASSERT_TRUE(ParseFloatText(FloatText(v), back)) << FloatText(v);
    EXPECT_EQ(back, v) << FloatText(v);
  }
}

TEST(SaveValueTextTest, TheCLocaleDoesNotChangeTheSeparator) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const char* set = nullptr;
  for (const char* n : names)
    if ((set = std::setlocale(LC_ALL, n))) break;
  if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string text = FloatText(12.5f);
  float back = 0.0f;
  const bool read = ParseFloatText("12.5", back);
  // The locale is process-wide, so it goes back to "C" before the results are judged.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(text, "12.5");
  EXPECT_TRUE(read);
  EXPECT_EQ(back, 12.5f);
}

TEST(SaveValueTextTest, ReadersRefuseWhatTheyCannotRead) {
  int i = 0;
  float f = 0.0f;
  bool b = false;
  for (const char* bad : {"", " ", "1,5", "12a", "0x10", "1.5.2", "--1"})
    EXPECT_FALSE(ParseFloatText(bad, f)) << bad;
  for (const char* bad : {"", "1.5", "abc", "99999999999", "1e3"})
    EXPECT_FALSE(ParseIntText(bad, i)) << bad;
  for (const char* bad : {"", "1", "yes", "Truee", "T"}) EXPECT_FALSE(ParseBoolText(bad, b)) << bad;
}

TEST(SaveValueTextTest, IntegersAndBooleans) {
  struct IntCase {
    const char* text;
    int value;
  };
  for (const IntCase c : {IntCase{"0", 0}, IntCase{"-12", -12}, IntCase{" 7 ", 7}, IntCase{"+3", 3},
                          IntCase{"2147483647", 2147483647}}) {
    int v = -99;
    EXPECT_TRUE(ParseIntText(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(IntText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntText(150), "150");
  EXPECT_EQ(BoolText(true), "True");
  EXPECT_EQ(BoolText(false), "False");
}

}  // namespace
