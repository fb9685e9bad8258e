/*
 * Checks the path from a result screen to a shared picture: crop, delayed capture, preview, PNG
 * file and share request. TakeScreenShot waits in real time, reads a square for the preview and
 * then the whole screen, and Share_screen_shot writes the whole one to a fixed file and hands it
 * to the share sheet with a message. A fake screen records each read and a fake sheet each
 * request, so no window or system dialog is needed. Tests must run enough frames between capture
 * and share. The last test uses the desktop sheet directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/DesktopShareSheet.h"
#include "game/services/RecordingAnalytics.h"
#include "game/services/ScreenNotice.h"
#include "game/services/ShareScreenShot.h"
#include "game/services/ShareSheet.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::PixelRect;
using game::ShareScreenShot;

// A result screen's sharer with its preview panel, on a fake screen.
class ShareScreenShotTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sheet = std::make_shared<game::RecordingShareSheet>();
    game::Sharing::SetSheet(sheet);
    game::Analytics::SetLogger(std::make_shared<game::RecordingAnalytics>());
    auto fakeCapture = std::make_unique<engine::FakeScreenCapture>();
    // The pointer is taken before the move because ScreenCapture owns the fake afterwards; it may
    // be used only while that fake is installed.
    capture = fakeCapture.get();
    engine::ScreenCapture::Use(std::move(fakeCapture));
    engine::GameObject* holder = engine::GameObject::Create("Sharer");
    panel = engine::GameObject::Create("SSPanel");
    panel->SetActive(false);
    sharer = holder->AddComponent<ShareScreenShot>();
    sharer->SSPanel = panel;
    sharer->ssImage = engine::GameObject::Create("Preview")->AddComponent<engine::RawImage>();
    // One frame lets the new components start before a test calls them.
    Frames(1);
  }
  void TearDown() override {
    game::Sharing::SetSheet(nullptr);
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }

  // Captures on a screen of the size given, with game time stopped as on the result screen.
  void Capture(int width, int height) {
    engine::Screen::ReportSize(width, height);
    // With game time at 0, a delay counted in game time would never end, so these captures prove
    // that the wait uses real time.
    engine::Time::SetTimeScale(0.0f);
    sharer->TakeScreenShot(0.5f);
  }
  // The share is completed over the following frames, so results are read only after two of them.
  void Share() {
    sharer->Share_screen_shot();
    Frames(2);
  }
  // The file name is fixed, so each share replaces the previous picture.
  std::string SharedFile() const {
    return (std::filesystem::path(engine::Paths::TemporaryCachePath()) / "shared img.png").string();
  }

  std::shared_ptr<game::RecordingShareSheet> sheet;
  engine::FakeScreenCapture* capture = nullptr;
  engine::GameObject* panel = nullptr;
  ShareScreenShot* sharer = nullptr;
};

TEST_F(ShareScreenShotTest, SquareCropSitsAtAThirdAndAHalfAndStaysOnScreen) {
  struct Case {
    int width, height;
    PixelRect crop;
  };
  // The side is the shorter screen edge and the square must stay inside the frame: at 1920x1080 it
  // runs from x 240 to 1320, left of the middle. When both edges are equal there is no room to
  // shift and x is 0. An empty screen gives an empty rectangle.
  const Case cases[] = {
      {1920, 1080, {240, 0, 1080, 1080}},
      {1280, 720, {160, 0, 720, 720}},
      {1080, 1080, {0, 0, 1080, 1080}},
      {720, 1280, {0, 0, 720, 720}},  // portrait: the side is the width
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShareScreenShot::SquareCrop(c.width, c.height), c.crop) << c.width << "x" << c.height;
}

TEST_F(ShareScreenShotTest, CaptureWaitsInRealTimeThenTakesTheSquareAndTheWholeScreen) {
  Capture(1920, 1080);
  Frames(30);  // a quarter of a second: not yet
  EXPECT_TRUE(capture->reads.empty());
  bool panelShown = false;
  // The preview is up only briefly, so it is looked for after every frame. These 60 frames bring
  // the total to 0.75 seconds, past the 0.5 second delay.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    panelShown = panelShown || panel->ActiveSelf();
  }
  // The square is read first and the full screen second; the order is part of the check.
  const std::vector<PixelRect> expected = {{240, 0, 1080, 1080}, {0, 0, 1920, 1080}};
  EXPECT_EQ(capture->reads, expected);
  ASSERT_NE(sharer->TempTexture, nullptr);
  EXPECT_EQ(sharer->TempTexture->width, 1080);
  EXPECT_EQ(sharer->TempTexture->height, 1080);
  ASSERT_NE(sharer->TempTexture2, nullptr);
  EXPECT_EQ(sharer->TempTexture2->width, 1920);
  // The preview shows the square picture, while the full one is kept in TempTexture2 for sharing.
  EXPECT_EQ(sharer->ssImage->texture, sharer->TempTexture);
  // The preview is shown for the full capture's frame, then hidden again.
  EXPECT_TRUE(panelShown);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ShareScreenShotTest, ThePictureLeavesOutWhatLiesOverTheRaceScreens) {
  // The race's own canvas, and over it the focus frame's and a test ad's.
  struct Layer {
    const char* name;
    int sortingOrder;
    bool inPicture;
  };
  // The canvas at order 0 belongs in the picture; those at 30 and 900 lie over it and must be
  // switched off while it is taken.
  const Layer layers[] = {
      {"RaceCanvas", 0, true}, {"FocusCanvas", 30, false}, {"TestBanner", 900, false}};
  std::vector<engine::GameObject*> canvases;
  for (const Layer& l : layers) {
    engine::GameObject* c = engine::GameObject::Create(l.name);
    c->AddComponent<engine::Canvas>()->sortingOrder = l.sortingOrder;
    canvases.push_back(c);
  }
  Capture(1280, 720);
  bool checked = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    // Exactly one recorded read means the square is done and the full screen is still to come, the
    // only moment at which the hiding can be seen from outside.
    if (capture->reads.size() != 1) continue;
    // Between the two reads: the overlays are still off, the race's canvas on.
    for (std::size_t k = 0; k < canvases.size(); ++k)
      EXPECT_EQ(canvases[k]->ActiveSelf(), layers[k].inPicture) << layers[k].name;
    checked = true;
  }
  // If no frame ever ended between the two reads, the loop would have checked nothing and passed
  // unnoticed.
  EXPECT_TRUE(checked);
  EXPECT_EQ(capture->reads.size(), 2u);
  for (engine::GameObject* c : canvases) EXPECT_TRUE(c->ActiveSelf()) << "shown again";
}

TEST_F(ShareScreenShotTest, PortraitCaptureStaysInsideTheFrame) {
  Capture(720, 1280);
  // 70 frames are about 0.58 seconds, enough for the 0.5 second delay and the two reads. The other
  // tests wait the same way.
  Frames(70);
  const std::vector<PixelRect> expected = {{0, 0, 720, 720}, {0, 0, 720, 1280}};
  EXPECT_EQ(capture->reads, expected);
}

TEST_F(ShareScreenShotTest, ShareWritesThePictureAndSharesItWithTheMessage) {
  // The time in the message comes from this callback, so the test can set it without running a
  // race.
  sharer->finalTimeText = [] { return std::string("00:41:123"); };
  sharer->linkShare = "https://example.org/flume";
  Capture(320, 180);
  Frames(70);
  Share();
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_EQ(sheet->shares[0].subject, "Beat Me!");
  EXPECT_EQ(sheet->shares[0].text,
            "I Just Beat This Level in 00:41:123. Check out how quick you are:\n"
            "https://example.org/flume");
  EXPECT_EQ(sheet->shares[0].filePath, SharedFile());
  EXPECT_EQ(sharer->filePath, SharedFile());
  EXPECT_TRUE(sharer->SSTaken);
  engine::Picture written;
  ASSERT_TRUE(engine::LoadPng(SharedFile(), written));
  // The file holds the full 320x180 capture, not the 180x180 square of the preview.
  EXPECT_EQ(written.width, 320);
  EXPECT_EQ(written.height, 180);
}

TEST_F(ShareScreenShotTest, SharingTwiceOverwritesTheFileWithTheNewerCapture) {
  Capture(320, 180);
  Frames(70);
  Share();
  // A different size lets the picture in the file show which capture it came from.
  Capture(400, 200);
  Frames(70);
  Share();
  ASSERT_EQ(sheet->shares.size(), 2u);
  EXPECT_EQ(sheet->shares[0].filePath, sheet->shares[1].filePath);
  engine::Picture written;
  ASSERT_TRUE(engine::LoadPng(SharedFile(), written));
  EXPECT_EQ(written.width, 400);
  EXPECT_EQ(written.height, 200);
  // The folder is counted as a whole, so any leftover beside the picture would raise the number
  // above 1.
  const auto folder = std::filesystem::path(SharedFile()).parent_path();
  int files = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

TEST_F(ShareScreenShotTest, WithoutAPictureTheTextGoesAloneAndIsNotReportedAsTaken) {
  struct Case {
    const char* what;
    bool capture;
    bool blockFile;  // something that is not a file stands where the picture goes
  };
  // The case without a capture has to come first: both use the same sharer, which keeps its
  // textures once a capture has been made.
  for (const Case c : {Case{"no capture", false, false}, Case{"write fails", true, true}}) {
    SCOPED_TRACE(c.what);
    sheet->shares.clear();
    logLines_.clear();
    // A directory under the picture's own name makes writing the PNG fail although a capture
    // exists.
    if (c.blockFile) std::filesystem::create_directories(SharedFile());
    if (c.capture) {
      Capture(320, 180);
      Frames(70);
    }
    Share();
    ASSERT_EQ(sheet->shares.size(), 1u);
    // An empty path tells the sheet that there is no picture; the message must still be sent.
    EXPECT_TRUE(sheet->shares[0].filePath.empty());
    EXPECT_FALSE(sheet->shares[0].text.empty());
    EXPECT_FALSE(sharer->SSTaken);
    EXPECT_TRUE(Logged("sharing the text alone"));
  }
}

TEST_F(ShareScreenShotTest, WithoutAWindowNoPictureSizedTextureIsMade) {
  // This replaces the fake, so the capture pointer must not be used from here on.
  engine::ScreenCapture::Use(std::make_unique<engine::NoScreenCapture>());
  Capture(1280, 720);
  Frames(70);
  EXPECT_EQ(sharer->TempTexture, nullptr);
  EXPECT_EQ(sharer->TempTexture2, nullptr);
  EXPECT_TRUE(Logged("there is no frame to capture"));
  EXPECT_FALSE(panel->ActiveSelf()) << "the preview panel is put away as with a window";
}

TEST_F(ShareScreenShotTest, ARefusedShareIsNotReportedAsTaken) {
  // The picture is captured as usual, but the sheet turns the request down, so SSTaken has to
  // depend on its answer too.
  sheet->accept = false;
  Capture(320, 180);
  Frames(70);
  Share();
  EXPECT_FALSE(sharer->SSTaken);
  EXPECT_TRUE(LoggedError("did not take the share"));
}

TEST_F(ShareScreenShotTest, GameLinkIsTextOnly) {
  sharer->linkShare = "https://example.org/flume";
  // No frames are run here: a plain link needs no capture, so the request is there as soon as the
  // call returns.
  sharer->ShareGame_Simple();
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_EQ(sheet->shares[0],
            (game::ShareRequest{"Download Now!", "https://example.org/flume", ""}));
}

TEST_F(ShareScreenShotTest, DesktopSheetCopiesTheMessageAndNamesThePicture) {
  game::DesktopShareSheet desktop;
  // The sheet is called without a sharer, so the path is plain text for the notice and no such
  // file is needed.
  ASSERT_TRUE(desktop.Share({"Beat Me!", "the message", "cache/shared img.png"}));
  EXPECT_EQ(engine::Application::clipboardText(), "the message");
  ASSERT_NE(game::ScreenNotice::current, nullptr);
  EXPECT_EQ(game::ScreenNotice::current->text,
            "Copied to the clipboard; picture saved to cache/shared img.png");
  // The notice goes after a few seconds of real time, also with game time stopped.
  engine::Time::SetTimeScale(0.0f);
  // At 120 frames a second this is five seconds of real time.
  Frames(5 * 120);
  EXPECT_EQ(game::ScreenNotice::current, nullptr);
  // When the clipboard cannot be written the message has gone nowhere, so the sheet must report
  // failure.
  engine::Application::SetClipboardWriter([](const std::string&) { return false; });
  EXPECT_FALSE(desktop.Share({"Download Now!", "link", ""}));
}

}  // namespace
