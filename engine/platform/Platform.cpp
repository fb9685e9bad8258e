/*
 * Keeps one process-wide record of screen, quality, application and system values, and does the
 * calendar arithmetic for local times. Setters change the record and, for resolution, web
 * addresses and the clipboard, pass the request on to a callback if one is installed, so the rest
 * works without a window. Device model, memory size and the clock come from the system unless a
 * value is pinned in the record. DateTime goes from calendar parts to seconds through a day count,
 * and back the same way.
 */
#include "engine/platform/Platform.h"

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct PlatformState {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  int renderHeight = 0;
  Screen::ResolutionListener resolutionListener;
  int quality = 2;
  RuntimePlatform platform = RuntimePlatform::Other;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string lastURL;
  Application::URLOpener opener;
  std::string clipboard;
  Application::ClipboardWriter clipboardWriter;
  bool quit = false;
  // While these three are empty the system is asked; a value here wins over it.
  std::optional<std::string> deviceModel;
  std::optional<int> memory;
  std::optional<DateTime> now;
};
PlatformState& S() {
  static PlatformState s;
  return s;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year and shifts no later
  // month. 1970-01-01 becomes year 1969 with day 306: era 4 and day 135080 within it, 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so a negative count is shifted first to round down to its era.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096,
  // they give 145999 / 365 = 399, where a plain division would give year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool ValidParts(int y, int mo, int d, int h, int mi, int s) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table lets 29 February through for any year; the next line refuses it outside leap years,
  // so 2000 passes and 1900 does not.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > days[mo - 1]) return false;
  if (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
  return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetResolution(int w, int h, bool full) {
  if (w <= 0 || h <= 0) {
    LogError("Screen.SetResolution: " + std::to_string(w) + "x" + std::to_string(h) +
             " is not a size");
    return;
  }
  // The record changes before the listener runs, so a listener that reads Screen sees the new
  // size, and a size it reports back is the one that stays.
  S().width = w;
  S().height = h;
  S().fullScreen = full;
  if (S().resolutionListener) S().resolutionListener(w, h, full);
}
void Screen::SetFullScreen(bool on) {
  S().fullScreen = on;
  // No size: the window keeps (or goes back to) its own windowed size.
  if (S().resolutionListener) S().resolutionListener(0, 0, on);
}
int Screen::renderHeight() { return S().renderHeight; }
void Screen::SetRenderHeight(int h) { S().renderHeight = h > 0 ? h : 0; }
// Only records what the window did. Calling the listener from here would send the window's own
// change back to it as a request.
void Screen::ReportSize(int w, int h) {
  S().width = w;
  S().height = h;
}
void Screen::ReportFullScreen(bool on) { S().fullScreen = on; }
void Screen::SetResolutionListener(ResolutionListener l) { S().resolutionListener = std::move(l); }

int QualitySettings::GetQualityLevel() { return S().quality; }
void QualitySettings::SetQualityLevel(int level) {
  const int top = static_cast<int>(names().size()) - 1;
  // Clamped to the names there are: -1 gives 0 and 7 gives 2.
  S().quality = level < 0 ? 0 : (level > top ? top : level);
}
const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = {"Low", "Medium", "High"};
  return n;
}

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatformForTests(RuntimePlatform p) { S().platform = p; }
NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { S().reachability = r; }
void Application::OpenURL(const std::string& url) {
  S().lastURL = url;
  Log("OpenURL " + url);
  if (S().opener) S().opener(url);
}
const std::string& Application::lastOpenedURL() { return S().lastURL; }
void Application::SetURLOpener(URLOpener opener) { S().opener = std::move(opener); }
bool Application::SetClipboardText(const std::string& text) {
  S().clipboard = text;
  // With no writer installed, keeping the text here counts as success; false means a writer
  // refused it.
  if (!S().clipboardWriter || S().clipboardWriter(text)) return true;
  LogError("Clipboard: the system clipboard did not take the text");
  return false;
}
const std::string& Application::clipboardText() { return S().clipboard; }
void Application::SetClipboardWriter(ClipboardWriter writer) {
  S().clipboardWriter = std::move(writer);
}
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuitRequest() { S().quit = false; }

std::string SystemInfo::deviceModel() {
  if (S().deviceModel) return *S().deviceModel;
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  if (in && std::getline(in, model) && !model.empty()) return model;
  return "Linux PC";
}
int SystemInfo::systemMemorySize() {
  if (S().memory) return *S().memory;
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  // Takes the name and number of each line and skips the rest, the unit included. 16384000 kB
  // comes back as 16000 MB; without a MemTotal line the fallback below is used.
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    in.ignore(256, '\n');
  }
  return 4096;
}
long long SystemInfo::residentMemoryKb() {
  // statm: total and resident size in pages.
  std::ifstream in("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  // The page size is turned into KiB first: with pages of 4096 bytes, 2500 pages are 10000 KiB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}
void SystemInfo::SetDeviceModel(const std::string& model) { S().deviceModel = model; }
void SystemInfo::SetSystemMemorySize(int mb) { S().memory = mb; }

DateTime DateTime::Now() {
  if (S().now) return *S().now;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0.
  return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec);
}

void DateTime::SetNowForTests(const DateTime* pinned) {
  if (pinned)
    S().now = *pinned;
  else
    S().now.reset();
}

// Does not check the parts: hour 25 runs over into the next day. TryParse checks them before
// calling this.
DateTime DateTime::FromParts(int y, int mo, int d, int h, int mi, int s) {
  return {DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s};
}

bool DateTime::TryParse(const std::string& text, DateTime& out) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  char tail;
  const char* c = text.c_str();
  // The extra %c catches trailing text: anything after the seconds makes seven conversions, not
  // six, and the form is refused. A T between date and time is accepted too.
  const bool iso = std::sscanf(c, "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6 ||
                   std::sscanf(c, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6;
  const bool us =
      !iso && std::sscanf(c, "%d/%d/%d %d:%d:%d%c", &mo, &d, &y, &h, &mi, &s, &tail) == 6;
  if (!iso && !us) return false;
  if (!ValidParts(y, mo, d, h, mi, s)) return false;
  // Written only once everything has passed, so a failed parse leaves the caller's value alone.
  out = FromParts(y, mo, d, h, mi, s);
  return true;
}

void DateTime::Parts(int& y, int& mo, int& d, int& h, int& mi, int& s) const {
  long long days = secondsSinceEpoch / 86400;
  long long rest = secondsSinceEpoch % 86400;
  // Before 1970 the remainder is negative. For -1 second, day 0 and rest -1 become day -1 and rest
  // 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  CivilFromDays(days, y, mo, d);
  h = static_cast<int>(rest / 3600);
  mi = static_cast<int>(rest % 3600 / 60);
  s = static_cast<int>(rest % 60);
}

std::string DateTime::ToString() const {
  int y, mo, d, h, mi, s;
  Parts(y, mo, d, h, mi, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

// Drops the installed callbacks as well as the values, so whoever needs them must set them again.
void ResetPlatformForTests() { S() = PlatformState{}; }

}  // namespace engine
