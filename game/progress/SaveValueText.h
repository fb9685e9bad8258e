#pragma once

#include <string>
#include <string_view>

namespace game {

// The text forms of values in the save file. Writing and reading never consult
// the C locale, so a German or French system still writes "12.5".

// Base 10, a leading "-" when negative.
std::string IntText(int value);
// "True" or "False".
std::string BoolText(bool value);
// The number's general form: "0", "1.5", "12.25"; scientific ("1E+15") only for
// very large or very small magnitudes. Shortest text that reads back exactly.
std::string FloatText(float value);

// Readers accept surrounding white space and any letter case for booleans; they
// fail on anything else rather than guess.
bool ParseIntText(std::string_view text, int& out);
bool ParseBoolText(std::string_view text, bool& out);
bool ParseFloatText(std::string_view text, float& out);

}  // namespace game
