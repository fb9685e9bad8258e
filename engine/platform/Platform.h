#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Screen size and resolution. The window backend reports its size here and
// acts on SetResolution through the resolution listener; tests set sizes directly.
class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  static void SetResolution(int width, int height, bool fullScreen);
  // Full screen on or off, the window keeping its windowed size for when it comes back.
  static void SetFullScreen(bool on);
  // The height the 3D frame is drawn at before it is scaled to the window; 0 (the
  // default) leaves it to the quality level. The desktop's resolution setting.
  static int renderHeight();
  static void SetRenderHeight(int height);
  // Called by the window backend when the window changes size.
  static void ReportSize(int width, int height);
  static void ReportFullScreen(bool on);
  using ResolutionListener = std::function<void(int, int, bool)>;
  static void SetResolutionListener(ResolutionListener listener);
};

class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  static const std::vector<std::string>& names();
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};
enum class RuntimePlatform { Android, IPhonePlayer, Other };

class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatformForTests(RuntimePlatform p);
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);
  // Opens a web address in the system's browser (through the backend's opener).
  static void OpenURL(const std::string& url);
  static const std::string& lastOpenedURL();
  using URLOpener = std::function<void(const std::string&)>;
  static void SetURLOpener(URLOpener opener);
  // The system clipboard: the window backend's writer when one is set; the last text
  // is always kept here too (tests read it back).
  static bool SetClipboardText(const std::string& text);
  static const std::string& clipboardText();
  using ClipboardWriter = std::function<bool(const std::string&)>;
  static void SetClipboardWriter(ClipboardWriter writer);
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
};

class SystemInfo {
 public:
  static std::string deviceModel();
  static int systemMemorySize();  // MB
  // The process's resident memory in KiB (0 where the system does not tell).
  static long long residentMemoryKb();
  static void SetDeviceModel(const std::string& model);
  static void SetSystemMemorySize(int megabytes);
};

// Local date and time, to the second. "Now" can be pinned for tests.
struct DateTime {
  long long secondsSinceEpoch = 0;  // local wall-clock seconds since 1970-01-01 00:00:00

  static DateTime Now();
  static void SetNowForTests(const DateTime* pinned);
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
  // Reads "yyyy-MM-dd HH:mm:ss" (the form ToString writes) and "MM/dd/yyyy HH:mm:ss".
  static bool TryParse(const std::string& text, DateTime& out);
  std::string ToString() const;
  void Parts(int& year, int& month, int& day, int& hour, int& minute, int& second) const;

  DateTime AddSeconds(long long s) const { return {secondsSinceEpoch + s}; }
  friend long long operator-(const DateTime& a, const DateTime& b) {
    return a.secondsSinceEpoch - b.secondsSinceEpoch;
  }
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Resets every platform value to its default (tests).
void ResetPlatformForTests();

}  // namespace engine
