/*
 * Captures the result screen and shares it in two separate steps. TakeScreenShot starts TakeSS,
 * which leaves the square preview in TempTexture and the whole screen in TempTexture2.
 * Share_screen_shot later starts TakeSSAndShare, which has WriteCapture save TempTexture2 as a PNG
 * and passes it on with the message; with no capture taken yet, the text goes alone.
 * ShareGame_Simple needs no capture.
 */
#include "game/services/ShareScreenShot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/ShareSheet.h"

namespace game {

void ShareScreenShot::Awake() {
  Expose("Share_screen_shot", &ShareScreenShot::Share_screen_shot);
  Expose("ShareGame_Simple", &ShareScreenShot::ShareGame_Simple);
}

void ShareScreenShot::Start() { instance = this; }

void ShareScreenShot::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// A 1280 x 720 screen gives a side of 720 at x 160; a 720 x 1280 one gives a side of 720 at x 0. A
// zero or negative dimension gives a side of 0.
engine::PixelRect ShareScreenShot::SquareCrop(int width, int height) {
  // A window taller than wide has no H x H square inside it: the side is the width.
  const int side = std::max(0, std::min(width, height));
  const float left = static_cast<float>(width) / 3.5f - static_cast<float>(side) / 3.5f;
  // Rounded: in floats 1920 / 3.5 - 1080 / 3.5 comes out a hair under 240.
  const int x = std::clamp(static_cast<int>(std::lround(left)), 0, std::max(0, width - side));
  return {x, 0, side, side};
}

std::string ShareScreenShot::ShareText(const std::string& finalTime, const std::string& storePage) {
  return "I Just Beat This Level in " + finalTime + ". Check out how quick you are:\n" + storePage;
}

void ShareScreenShot::TakeScreenShot(float tme) { StartCoroutine("TakeSS", TakeSS(tme)); }

namespace {

// What lies over the race's own screens (the keyboard focus frame, ads, notices) draws
// on canvases sorted above them; the shared picture shows the race's screens alone.
constexpr int kOverlaySortingOrder = 30;

// Returns just the objects it switched off itself. Canvases that were already inactive are left
// out, so ShowAgain does not turn on something that was meant to stay hidden.
std::vector<engine::Ref<engine::GameObject>> HideOverlays() {
  std::vector<engine::Ref<engine::GameObject>> hidden;
  for (engine::Canvas* c : engine::Engine::Get().FindObjectsOfType<engine::Canvas>()) {
    if (c->sortingOrder < kOverlaySortingOrder || !c->gameObject()->ActiveSelf()) continue;
    hidden.push_back(c->gameObject());
    c->gameObject()->SetActive(false);
  }
  return hidden;
}

// An overlay may be destroyed while the pictures are taken, a notice that expires for example, so
// each reference is tested first.
void ShowAgain(const std::vector<engine::Ref<engine::GameObject>>& hidden) {
  for (const auto& g : hidden)
    if (g) g->SetActive(true);
}

}  // namespace

engine::Routine ShareScreenShot::TakeSS(float tm) {
  co_await engine::WaitForSecondsRealtime{tm};
  // Hidden before this frame draws, shown again once both pictures are taken.
  const std::vector<engine::Ref<engine::GameObject>> hidden = HideOverlays();
  // The screen is read once this frame has been drawn without the overlays; reading earlier would
  // still find them in the picture.
  co_await engine::WaitForEndOfFrame{};
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const engine::PixelRect square = SquareCrop(w, h);
  // Without a window there is nothing to read: no picture-sized textures for nothing.
  const bool frames = engine::ScreenCapture::Current().HasFrames();
  if (frames) {
    // The first picture is taken before SSPanel opens, so the preview does not contain its own
    // panel.
    TempTexture = std::make_shared<engine::Texture>(square.width, square.height);
    engine::ScreenCapture::ReadInto(*TempTexture, square);
    if (ssImage) ssImage->texture = TempTexture;
  }
  if (SSPanel) SSPanel->SetActive(true);
  // The next frame draws the preview panel; the full capture shows it.
  co_await engine::WaitForEndOfFrame{};
  auto full = frames ? std::make_shared<engine::Texture>(w, h) : nullptr;
  // A null full, when there are no frames, and a failed read both end in the log line below, and
  // TempTexture2 is not assigned.
  if (full && engine::ScreenCapture::ReadInto(*full, {0, 0, w, h})) {
    TempTexture2 = full;
    if (TempRawImage) TempRawImage->texture = TempTexture2;
  } else {
    engine::Log("ShareScreenShot: there is no frame to capture");
  }
  if (SSPanel) SSPanel->SetActive(false);
  ShowAgain(hidden);
}

void ShareScreenShot::Share_screen_shot() {
  StartCoroutine("TakeSSAndShare", TakeSSAndShare());
  const int level = levelNumber ? levelNumber() : 0;
  // Logged when the share is asked for, whatever the sheet later answers.
  Analytics::Logger().LogEvent("LevelDesignEvents", "ShareScreenShot",
                               "Level" + std::to_string(level));
}

bool ShareScreenShot::WriteCapture() {
  if (!TempTexture2 || !TempTexture2->Valid()) {
    engine::Log("ShareScreenShot: no screen capture to attach; sharing the text alone");
    return false;
  }
  std::string png;
  // Encoding comes first, so a picture that cannot be encoded does not touch the file on disk.
  if (!engine::EncodePng(engine::PictureOf(*TempTexture2), png) ||
      !engine::WriteFileAtomic(filePath, png)) {
    engine::LogError("ShareScreenShot: cannot write " + filePath + "; sharing the text alone");
    return false;
  }
  return true;
}

engine::Routine ShareScreenShot::TakeSSAndShare() {
  co_await engine::WaitForEndOfFrame{};
  // Set before WriteCapture, which writes to this member. The name is the same for every share, so
  // a new picture takes the place of the last one.
  filePath = (std::filesystem::path(engine::Paths::TemporaryCachePath()) / kFileName).string();
  engine::Log(filePath);
  ShareRequest request;
  request.subject = "Beat Me!";
  request.text = ShareText(finalTimeText ? finalTimeText() : "", linkShare);
  // The request names the file only after a successful write; otherwise its path stays empty,
  // which means text only.
  if (WriteCapture()) request.filePath = filePath;
  const bool shared = Sharing::Sheet().Share(request);
  // True only when the sheet took the share and a picture went with it; a share of text alone
  // leaves it false.
  SSTaken = shared && !request.filePath.empty();
  if (!shared) engine::LogError("ShareScreenShot: the share sheet did not take the share");
}

void ShareScreenShot::ShareGame_Simple() {
  ShareRequest request;
  request.subject = "Download Now!";
  request.text = linkShare;
  if (!Sharing::Sheet().Share(request))
    engine::Log("ShareScreenShot: the game link was not shared");
}

}  // namespace game
