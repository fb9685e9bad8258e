/*
 * Checks how much of its rectangle an image fills, and how a texture handles pixel edits and
 * sizes. Fill tests set an amount, method and origin on a box in a test canvas and read back the
 * resulting screen rectangle, with no frame stepped in between. The texture test edits pixels
 * directly, then shares the texture with a raw image.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

class ImageTest : public testsupport::EngineTest {};

TEST_F(ImageTest, FillAmountIsClamped) {
  engine::GameObject* canvas = uitest::MakeCanvas();
  auto* img = uitest::MakeBox("bar", canvas, {0, 0}, {200, 20})->GetComponent<engine::Image>();
  struct Case {
    float set, want;
  };
  for (Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{1.0f, 1.0f}}) {
    img->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(img->fillAmount(), c.want) << c.set;
  }
  // The last row left the amount at 1, so reading 0 shows that a NaN empties the bar instead of
  // keeping the old value.
  img->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
  EXPECT_TRUE(LoggedError("Image.SetFillAmount: not a number"));
}

TEST_F(ImageTest, HorizontalAndVerticalFillsDrawPartOfTheRectangle) {
  engine::GameObject* canvas = uitest::MakeCanvas();
  auto* img = uitest::MakeBox("bar", canvas, {100, 50}, {200, 40})->GetComponent<engine::Image>();
  img->type = engine::Image::Type::Filled;
  img->SetFillAmount(0.25f);
  struct Case {
    engine::Image::FillMethod method;
    int origin;
    engine::Rect want;
  };
  // The box spans x 100 to 300 and y 50 to 90. A quarter is 50 wide or 10 high, and origin 1
  // measures it from the far edge: 300 - 50 = 250, and 90 - 10 = 80. A radial fill keeps the whole
  // rectangle, as its cut is not a smaller box.
  const Case cases[] = {
      {engine::Image::FillMethod::Horizontal, 0, {100, 50, 50, 40}},
      {engine::Image::FillMethod::Horizontal, 1, {250, 50, 50, 40}},
      {engine::Image::FillMethod::Vertical, 0, {100, 50, 200, 10}},
      {engine::Image::FillMethod::Vertical, 1, {100, 80, 200, 10}},
      {engine::Image::FillMethod::Radial360, 0, {100, 50, 200, 40}},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    EXPECT_EQ(img->FilledScreenRect(), c.want) << static_cast<int>(c.method) << "/" << c.origin;
  }
}

TEST_F(ImageTest, TexturesCountTheirEditsAndRefuseBadSizes) {
  auto tex = std::make_shared<engine::Texture>(2, 2);
  auto v = tex->version;
  tex->SetPixel(1, 1, {255, 0, 0, 255});
  tex->SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
  EXPECT_GT(tex->version, v);
  EXPECT_EQ(tex->GetPixel(1, 1), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  // Reading outside the texture gives transparent black, and the buffer keeps its 2 x 2 x 4 = 16
  // bytes, so the stray write did not grow it.
  EXPECT_EQ(tex->GetPixel(5, 5), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(tex->rgba.size(), 16u);

  engine::GameObject* canvas = uitest::MakeCanvas();
  auto* raw = engine::CreateUiObject("shot", canvas->transform())->AddComponent<engine::RawImage>();
  raw->texture = tex;
  // The image shares ownership of this texture, so a resize through one pointer is seen through
  // the other. A negative size leaves the texture invalid and logs an error.
  tex->Resize(-1, 4);
  EXPECT_FALSE(raw->texture->Valid());
  EXPECT_TRUE(LoggedError("is negative"));
}

}  // namespace
