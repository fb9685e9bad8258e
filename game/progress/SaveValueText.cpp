/*
 * Converts ints, booleans and floats to save-file text and back, the numbers through to_chars and
 * from_chars, which ignore the locale. The parsers trim first, the numeric ones also drop a plus
 * sign, and then the whole remaining text has to match. The output is written only on success, so
 * a caller's earlier value survives a failed parse.
 */
#include "game/progress/SaveValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace game {

namespace {

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes no leading "+", other writers may put one there.
std::string_view DropPlus(std::string_view text) {
  // A lone "+" and "+-5" keep their sign, so from_chars rejects them; "+5" becomes "5".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string IntText(int value) {
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const float magnitude = std::fabs(value);
  // 1e15 itself goes scientific and ends as "1E+15", while 0.00001 stays fixed; these limits also
  // keep fixed text well inside buf.
  const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
  const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  const auto end = std::to_chars(buf, buf + sizeof buf, value, format).ptr;
  std::string text(buf, end);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

bool ParseIntText(std::string_view text, int& out) {
  text = DropPlus(Trim(text));
  if (text.empty()) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12abc" stops at the "a" and "2147483648" overflows an int; both fail.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ParseBoolText(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoringCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool ParseFloatText(std::string_view text, float& out) {
  text = DropPlus(Trim(text));
  if (text.empty()) return false;
  float value = 0.0f;
  // The general format takes "12.5" and "1E+15" alike, and also the "NaN" and "Infinity" that
  // FloatText writes.
  const auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace game
