/*
 * Exercises screen reading with a fake backend in place of a real window, then a PNG round trip
 * through a file. The reading tests report a screen size, install the fake and read into a
 * texture. The fake records the rectangles it is asked for and fills them with a pattern that can
 * be computed for any pixel, so both the clamping and the placement can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Texture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::PixelRect;
using engine::ScreenCapture;

class ScreenCaptureTest : public testsupport::EngineTest {
 protected:
  engine::FakeScreenCapture* InstallFake() {
    auto fake = std::make_unique<engine::FakeScreenCapture>();
    // Taken before the move, which hands ownership to ScreenCapture. Use the pointer just while
    // this fake stays installed.
    engine::FakeScreenCapture* raw = fake.get();
    ScreenCapture::Use(std::move(fake));
    return raw;
  }
};

TEST_F(ScreenCaptureTest, RectanglesAreClampedToTheScreen) {
  struct Case {
    PixelRect in;
    PixelRect out;
  };
  // Clamping moves the edges rather than shifting the rectangle: x from -160 with width 1280 ends
  // at 1120, so 0 to 1120 remains. A negative width becomes 0.
  const Case cases[] = {
      {{240, 0, 1080, 1080}, {240, 0, 1080, 1080}},  // inside
      {{-160, 0, 1280, 1280}, {0, 0, 1120, 1080}},   // left of and above the frame
      {{1900, 1000, 100, 100}, {1900, 1000, 20, 80}},
      {{2000, 0, 10, 10}, {1920, 0, 0, 10}},  // wholly outside: empty
      {{0, 0, -5, 10}, {0, 0, 0, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenCapture::ClampToScreen(c.in, 1920, 1080), c.out);
}

TEST_F(ScreenCaptureTest, ReadIntoPlacesTheRectangleAtTheTexturesLowerLeft) {
  engine::Screen::ReportSize(640, 360);
  engine::FakeScreenCapture* fake = InstallFake();
  engine::Texture square(360, 360);
  ASSERT_TRUE(ScreenCapture::ReadInto(square, {80, 0, 360, 360}));
  ASSERT_EQ(fake->reads.size(), 1u);
  EXPECT_EQ(fake->reads[0], (PixelRect{80, 0, 360, 360}));
  // Texture rows run from the top: its last row is the screen's bottom row.
  const auto bottomLeft = square.GetPixel(0, 359);
  const auto topRight = square.GetPixel(359, 0);
  const auto wantBottomLeft = engine::FakeScreenCapture::PatternAt(80, 0);
  // The rectangle's last column is 80 + 360 - 1 = 439 and its top row is 359.
  const auto wantTopRight = engine::FakeScreenCapture::PatternAt(439, 359);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bottomLeft[static_cast<std::size_t>(i)], wantBottomLeft[static_cast<std::size_t>(i)]);
    EXPECT_EQ(topRight[static_cast<std::size_t>(i)], wantTopRight[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(bottomLeft[3], 255);
}

TEST_F(ScreenCaptureTest, APortraitScreenIsNeverReadOutsideIt) {
  engine::Screen::ReportSize(360, 640);
  engine::FakeScreenCapture* fake = InstallFake();
  engine::Texture tall(640, 640);
  EXPECT_TRUE(ScreenCapture::ReadInto(tall, {-80, 0, 640, 640}));
  ASSERT_EQ(fake->reads.size(), 1u);
  // The request spans x from -80 to 560; the part on the 360-pixel screen is 0 to 360. The read
  // still succeeds although it is narrower than the texture.
  EXPECT_EQ(fake->reads[0], (PixelRect{0, 0, 360, 640}));
}

TEST_F(ScreenCaptureTest, WithoutAWindowNothingIsRead) {
  engine::Texture t(16, 16);
  EXPECT_FALSE(ScreenCapture::ReadInto(t, {0, 0, 16, 16}));
  // The alpha is still 0, so the refused read wrote no opaque pixels.
  EXPECT_EQ(t.GetPixel(0, 0)[3], 0);
}

TEST_F(ScreenCaptureTest, PngBytesDecodeToTheSamePicture) {
  engine::Picture p;
  p.width = 7;
  p.height = 5;
  // Neighbouring pixels and channels get different values, so swapped rows or channels would show.
  // Values wrap at 256: the last one is 34 * 7 + 100 = 338, stored as 82.
  for (int i = 0; i < p.width * p.height; ++i)
    for (int c = 0; c < 3; ++c) p.rgb.push_back(static_cast<std::uint8_t>(i * 7 + c * 50));
  std::string bytes;
  ASSERT_TRUE(engine::EncodePng(p, bytes));
  // A PNG file starts with a non-text byte, then these three letters.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const std::string path = UserFile("round.png");
  ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
  engine::Picture back;
  ASSERT_TRUE(engine::LoadPng(path, back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.rgb, p.rgb);
  EXPECT_FALSE(engine::EncodePng(engine::Picture{}, bytes));
}

}  // namespace
