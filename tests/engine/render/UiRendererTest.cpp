// The UI pass in a real window (SDL's offscreen driver): widgets must land on screen
// where their layout puts them, in their colours.
#include "engine/render/UiRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"

#include <memory>

#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec4;
using testsupport::BrightPixels;
using testsupport::MeanOf;
using testsupport::Rgb;

// Gives each test a canvas measured in window pixels with a black backdrop as its first child.
// Tests add widgets, call Run to draw some frames, and check colours in the picture it returns.
// Widgets added later are drawn over earlier ones.
class UiRendererTest : public testsupport::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Without a window there is no game to build a canvas in, so canvas_ stays null.
    if (!game_) return;
    canvas_ = engine::CreateUiObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    // One canvas unit is one pixel, so layouts are easy to read back from the picture.
    auto* scaler = canvas_->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.0f;
    // A black backdrop over the whole window: what is not a widget reads as black.
    Stretch(Add<engine::Image>(canvas_, "Backdrop", {0, 0}, {0, 0}))->color = {0, 0, 0, 1};
  }

  // A widget pinned by its lower-left corner at `pos` (pixels) with `size`.
  template <class W>
  W* Add(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* obj = engine::CreateUiObject(name, parent->transform());
    auto* rt = obj->GetComponent<engine::RectTransform>();
    // With both anchors on the parent's lower-left corner, sizeDelta is the widget's full size and
    // anchoredPosition is measured from that corner. Positions of nested widgets are therefore
    // relative to the parent: a child at (50, 50) in a panel at (200, 200) starts at (250, 250) on
    // screen.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return obj->AddComponent<W>();
  }
  template <class W>
  static W* Stretch(W* w) {
    // The template keyword is required because W is a template parameter; without it the < would
    // be parsed as a comparison.
    w->template GetComponent<engine::RectTransform>()->Stretch();
    return w;
  }

  engine::UiRenderer& ui() { return engine_->GetSystem<engine::UiRenderer>(); }

  GameObject* canvas_ = nullptr;
};

// Compares each channel separately, so a large error in one cannot be hidden by the other two.
bool Near(const Rgb& c, int r, int g, int b, int tolerance = 12) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}

TEST_F(UiRendererTest, ImageAndTextLandWhereTheLayoutPutsThem) {
  Add<engine::Image>(canvas_, "Red", {100, 100}, {200, 100})->color = {1, 0, 0, 1};
  Add<engine::Image>(canvas_, "Card", {600, 400}, {400, 120})->color = {0, 0, 1, 1};
  auto* label = Add<engine::Text>(canvas_, "Label", {600, 400}, {400, 120});
  label->text = "HELLO";
  label->fontSize = 48;
  label->alignment = engine::TextAnchor::MiddleCenter;
  const engine::Picture p = Run(2);
  ASSERT_FALSE(p.empty());
  ASSERT_TRUE(engine::SavePng(p, (OutputFolder() / "ui-image-text.png").string()));
  ASSERT_TRUE(ui().ready());
  ASSERT_TRUE(ui().stats().fontReady) << "DejaVuSans.ttf is not in the font folders";

  // Sampled 10 pixels inside the image's edges, so that blending at the border cannot shift the
  // mean.
  EXPECT_TRUE(Near(MeanOf(p, {110, 110, 180, 80}), 255, 0, 0)) << "the red image";
  EXPECT_TRUE(Near(MeanOf(p, {20, 20, 60, 60}), 0, 0, 0)) << "the backdrop around it";
  // Five pixels in from the card's corner, far from the centred glyphs.
  EXPECT_TRUE(Near(testsupport::PixelAtScreen(p, 605, 405), 0, 0, 255)) << "the card's corner";
  // White glyphs in the middle of the card, none near its left and right ends.
  const int glyphs = BrightPixels(p, {600, 400, 400, 120});
  EXPECT_GT(glyphs, 400) << "the text is drawn";
  EXPECT_EQ(BrightPixels(p, {600, 400, 60, 120}), 0) << "centred, not at the left edge";
  EXPECT_EQ(BrightPixels(p, {940, 400, 60, 120}), 0) << "centred, not at the right edge";
  // The card's centre is (800, 460). This smaller box around it must hold more than nine tenths of
  // the glyph pixels, which checks the centring both ways.
  EXPECT_GT(BrightPixels(p, {700, 430, 200, 60}), glyphs * 9 / 10);
  EXPECT_EQ(BrightPixels(p, {0, 0, 1280, 380}), 0) << "no text outside its rectangle";
}

TEST_F(UiRendererTest, TextFollowsItsAlignmentAndColour) {
  struct Case {
    engine::TextAnchor anchor;
    Rect inside, empty;
  };
  // Box 200..1000 x 200..500; each case names where the text must be and must not.
  const Case cases[] = {
      {engine::TextAnchor::UpperLeft, {200, 400, 300, 100}, {600, 200, 400, 200}},
      {engine::TextAnchor::LowerRight, {700, 200, 300, 100}, {200, 300, 400, 200}},
      {engine::TextAnchor::MiddleLeft, {200, 300, 300, 100}, {700, 200, 300, 300}},
  };
  auto* t = Add<engine::Text>(canvas_, "Label", {200, 200}, {800, 300});
  t->text = "Flume";
  t->fontSize = 60;
  t->color = {1, 1, 0, 1};
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    const engine::Picture p = Run(1);
    int yellow = 0;
    for (int y = static_cast<int>(c.inside.y); y < c.inside.y + c.inside.height; ++y)
      for (int x = static_cast<int>(c.inside.x); x < c.inside.x + c.inside.width; ++x) {
        const Rgb px = testsupport::PixelAtScreen(p, static_cast<float>(x), static_cast<float>(y));
        // The limit on blue tells yellow glyphs from white ones, so text drawn without its colour
        // would not be counted.
        if (px.r > 200 && px.g > 200 && px.b < 60) ++yellow;
      }
    EXPECT_GT(yellow, 300) << "anchor " << static_cast<int>(c.anchor);
    // Yellow has full red and the backdrop has none, so the red channel alone shows whether text
    // strayed here.
    EXPECT_LT(MeanOf(p, c.empty).r, 2) << "anchor " << static_cast<int>(c.anchor);
  }
}

TEST_F(UiRendererTest, BestFitShrinksLongTextIntoItsBox) {
  auto* t = Add<engine::Text>(canvas_, "Label", {100, 300}, {300, 60});
  t->text = "A LONG LINE OF TEXT THAT NEEDS SHRINKING";
  t->fontSize = 60;
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 6;
  t->resizeTextMaxSize = 60;
  t->alignment = engine::TextAnchor::MiddleCenter;
  const engine::Picture p = Run(1);
  const int inside = BrightPixels(p, {100, 300, 300, 60});
  EXPECT_GT(inside, 200);
  // The backdrop is black, so any bright pixel in the window belongs to the text. Equal counts
  // mean that none of them fell outside the box.
  EXPECT_EQ(BrightPixels(p, {0, 0, 1280, 720}), inside) << "every glyph stays in the box";
}

TEST_F(UiRendererTest, UnchangedTextIsRasterisedOnce) {
  auto* t = Add<engine::Text>(canvas_, "Timer", {100, 100}, {300, 60});
  t->text = "00:12:34";
  t->fontSize = 32;
  Run(3);
  // The first of the three frames rasterises the text and the other two reuse the cached picture.
  EXPECT_EQ(ui().stats().textUploads, 1);
  EXPECT_EQ(ui().stats().cachedTexts, 1);
  t->color = {1, 0, 0, 0.5f};  // colour and alpha are a tint, not a new picture
  Run(2);
  EXPECT_EQ(ui().stats().textUploads, 1);
  t->text = "00:12:35";
  Run(2);
  // The counter runs on across calls to Run: one upload for the first string and one for the
  // changed string, not one for each frame drawn since.
  EXPECT_EQ(ui().stats().textUploads, 2);
}

TEST_F(UiRendererTest, HorizontalVerticalAndRadialFillsDrawTheirShare) {
  auto filled = [&](const std::string& name, Vec2 pos, engine::Image::FillMethod m, int origin,
                    float amount) {
    auto* img = Add<engine::Image>(canvas_, name, pos, {200, 200});
    img->color = {0, 1, 0, 1};
    img->type = engine::Image::Type::Filled;
    img->fillMethod = m;
    img->fillOrigin = origin;
    img->SetFillAmount(amount);
  };
  using M = engine::Image::FillMethod;
  // The meaning of the origin number depends on the method: 0 is the left for Horizontal, 1 is the
  // top for Vertical and 2 is the top for Radial360.
  filled("Bar", {100, 100}, M::Horizontal, 0, 0.5f);    // left half
  filled("Gauge", {400, 100}, M::Vertical, 1, 0.25f);   // top quarter
  filled("Clock", {700, 100}, M::Radial360, 2, 0.25f);  // from the top, clockwise: upper right
  const engine::Picture p = Run(1);
  ASSERT_TRUE(engine::SavePng(p, (OutputFolder() / "ui-fills.png").string()));
  struct Case {
    Rect area;
    bool green;
  };
  // The samples keep 10 pixels away from where each fill should end. The bar spans x 100 to 300
  // and stops at 200, so 110 to 190 is filled and 210 to 290 is not. The gauge's top quarter
  // starts at y = 250. The clock's centre is (800, 200), with one sample in each quadrant.
  const Case cases[] = {
      {{110, 110, 80, 180}, true}, {{210, 110, 80, 180}, false},   // horizontal
      {{410, 260, 180, 30}, true}, {{410, 110, 180, 130}, false},  // vertical
      {{810, 210, 80, 80}, true},  {{710, 210, 80, 80}, false},    // radial: upper right only
      {{710, 110, 80, 80}, false}, {{810, 110, 80, 80}, false},
  };
  for (const Case& c : cases) {
    const Rgb m = MeanOf(p, c.area);
    if (c.green)
      EXPECT_GT(m.g, 240) << c.area.x << "," << c.area.y;
    else
      EXPECT_LT(m.g, 5) << c.area.x << "," << c.area.y;
  }
}

TEST_F(UiRendererTest, RawImageIsUploadedAgainWhenItsVersionChanges) {
  auto tex = std::make_shared<engine::Texture>(4, 4);
  tex->Fill({255, 0, 0, 255});
  // Needed after editing the pixels: it changes the texture's version, which is how the renderer
  // learns that its uploaded copy is out of date.
  tex->MarkChanged();
  auto* raw = Add<engine::RawImage>(canvas_, "Capture", {300, 300}, {100, 100});
  raw->texture = tex;
  EXPECT_TRUE(Near(MeanOf(Run(1), {310, 310, 80, 80}), 255, 0, 0));
  // Taken as a baseline after the first upload, so the checks below count just the uploads that
  // follow.
  const int uploads = ui().stats().textureUploads;
  Run(2);
  EXPECT_EQ(ui().stats().textureUploads, uploads) << "an unchanged picture stays on the GPU";
  tex->Fill({0, 0, 255, 255});
  tex->MarkChanged();
  EXPECT_TRUE(Near(MeanOf(Run(1), {310, 310, 80, 80}), 0, 0, 255)) << "the edit shows";
  // One edit costs exactly one more upload.
  EXPECT_EQ(ui().stats().textureUploads, uploads + 1);
}

TEST_F(UiRendererTest, SpriteTexturesAreTintedByTheImageColour) {
  auto tex = std::make_shared<engine::Texture>(2, 2);
  tex->Fill({255, 255, 255, 255});
  // Each texel covers 100 by 100 pixels of the image, so this one fills x 200 to 300 and y 300 to
  // 400. The samples below stay clear of the seams at 300, where filtering could mix neighbouring
  // texels.
  tex->SetPixel(0, 0, {0, 0, 0, 255});  // top-left texel black
  tex->MarkChanged();
  auto* img = Add<engine::Image>(canvas_, "Sprite", {200, 200}, {200, 200});
  img->sprite.texture = tex;
  img->color = {0, 1, 0, 1};
  const engine::Picture p = Run(1);
  EXPECT_TRUE(Near(MeanOf(p, {340, 220, 40, 40}), 0, 255, 0)) << "white texels take the tint";
  EXPECT_TRUE(Near(MeanOf(p, {210, 350, 30, 30}), 0, 0, 0)) << "the top-left texel is on top";
}

TEST_F(UiRendererTest, ScrollViewClipsItsContentToTheViewport) {
  auto* view = Add<engine::Image>(canvas_, "Levels", {300, 300}, {400, 100});
  view->color = {0, 0, 1, 1};
  // Placed on the same object as the blue image, so that image's rectangle, x 300 to 700, is the
  // viewport.
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  // A content row much wider than the view, sliding inside it.
  auto* row = Add<engine::Image>(view->gameObject(), "Row", {-300, 10}, {1200, 80});
  // The row's position is relative to the view, so unclipped it would span x 0 to 1200 on screen.
  // Both outer samples below lie within that span and would turn red if the clipping failed.
  row->color = {1, 0, 0, 1};
  scroll->content = row->GetComponent<engine::RectTransform>();
  const engine::Picture p = Run(1);
  EXPECT_GT(MeanOf(p, {310, 320, 380, 60}).r, 240) << "the content shows inside the view";
  EXPECT_LT(MeanOf(p, {100, 320, 180, 60}).r, 5) << "clipped on the left";
  EXPECT_LT(MeanOf(p, {720, 320, 150, 60}).r, 5) << "clipped on the right";
}

TEST_F(UiRendererTest, CanvasGroupAlphaFadesItsBranch) {
  auto* panel = Add<engine::Image>(canvas_, "Panel", {200, 200}, {300, 300});
  panel->color = {1, 1, 1, 1};
  auto* child = Add<engine::Image>(panel->gameObject(), "Child", {50, 50}, {100, 100});
  child->color = {1, 0, 0, 1};
  auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  // The group's alpha applies to each widget as it is drawn, not to the finished branch as one
  // picture. Over the panel's 128 grey, the child's red becomes 127.5 + 64 = 191 and its green and
  // blue become 64. Fading the branch as a whole would give 128, 0, 0 instead.
  group->SetAlpha(0.5f);
  const engine::Picture p = Run(1);
  // This sample lies in the panel but outside the child, which covers 250 to 350 on both axes.
  // White at half alpha over black gives 128.
  EXPECT_TRUE(Near(MeanOf(p, {400, 400, 50, 50}), 128, 128, 128, 6)) << "half-faded white";
  // The red child blends over the half-faded panel.
  EXPECT_TRUE(Near(MeanOf(p, {260, 260, 80, 80}), 191, 64, 64, 8));
  group->SetAlpha(0.0f);
  EXPECT_TRUE(Near(MeanOf(Run(1), {200, 200, 300, 300}), 0, 0, 0)) << "fully faded is gone";
}

TEST_F(UiRendererTest, RotatedImagesTurnAboutTheirPivot) {
  auto* bar = Add<engine::Image>(canvas_, "Needle", {590, 300}, {100, 20});
  bar->color = {1, 1, 1, 1};
  auto* rt = bar->GetComponent<engine::RectTransform>();
  // Add pinned the lower-left corner. With the pivot in the middle, anchoredPosition has to name
  // the bar's centre instead, here the centre of the 1280 by 720 window.
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {640, 360};
  bar->transform()->SetLocalEulerAngles({0, 0, 90});  // a vertical needle
  const engine::Picture p = Run(1);
  // The 100 by 20 bar now covers x 630 to 650 and y 310 to 410. The sample lies inside that and
  // has 1280 pixels, of which more than 900 must be bright.
  EXPECT_GT(BrightPixels(p, {632, 320, 16, 80}), 900);
  // This area would be partly covered by the bar if it still lay flat, from x 590 to 690.
  EXPECT_EQ(BrightPixels(p, {580, 352, 40, 16}), 0) << "no longer horizontal";
}

}  // namespace

namespace {

// What is marked to show over the UI is drawn after it; everything else stays under it.
TEST_F(UiRendererTest, SceneObjectsMarkedOverUiShowInFrontOfTheScreens) {
  if (!game_) GTEST_SKIP() << "no window";
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  struct Case {
    const char* name;
    float x;
    Vec4 color;
    bool overUi;
  };
  // SetUp's opaque backdrop covers the window, so the unmarked object must come out black while
  // the marked one keeps its green. Opposite x positions keep the two apart on screen.
  const Case cases[] = {{"Over", -3.0f, {0, 1, 0, 1}, true}, {"Under", 3.0f, {1, 0, 0, 1}, false}};
  for (const Case& c : cases) {
    auto* r = engine::GameObject::Create(c.name)->AddComponent<engine::MeshRenderer>();
    r->transform()->SetPosition({c.x, 0.0f, 12.0f});
    r->size = engine::Vec3(2.0f);
    r->material.color = c.color;
    // Unlit, so the picture shows the material's own colour without needing a light.
    r->material.unlit = true;
    r->overUi = c.overUi;
  }
  const engine::Picture p = Run(3);
  ASSERT_FALSE(p.empty());
  for (const Case& c : cases) {
    // Projecting the object's centre finds the pixels to sample, so the check holds whatever the
    // camera's default view is.
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({c.x, 0.0f, 12.0f});
    const Rgb at = MeanOf(p, Rect{s.x - 3, s.y - 3, 6, 6});
    if (c.overUi)
      EXPECT_TRUE(Near(at, 0, 255, 0, 40)) << c.name << " " << at.r << "," << at.g << "," << at.b;
    else
      EXPECT_TRUE(Near(at, 0, 0, 0, 20)) << c.name << " " << at.r << "," << at.g << "," << at.b;
  }
}

}  // namespace

namespace {

// An opaque plain panel over the whole window hides the 3D frame and everything drawn
// before it, so neither is drawn; any panel that lets something show through does not.
TEST_F(UiRendererTest, AnOpaquePanelOverTheWholeWindowHidesWhatIsBehindIt) {
  if (!game_) GTEST_SKIP() << "no window";
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->AddComponent<engine::Camera>();
  auto* cube = engine::GameObject::Create("Cube")->AddComponent<engine::MeshRenderer>();
  cube->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  // The fixture's black backdrop would hide the scene by itself: let it show through.
  canvas_->transform()->Find("Backdrop")->gameObject()->GetComponent<engine::Image>()->color.a =
      0.5f;
  Add<engine::Image>(canvas_, "Under", {100, 100}, {200, 100})->color = {1, 0, 0, 1};
  // Added last, so it is drawn over the backdrop and the red image.
  auto* cover = Stretch(Add<engine::Image>(canvas_, "Cover", {0, 0}, {0, 0}));
  auto tex = std::make_shared<engine::Texture>(2, 2);
  tex->Fill({255, 255, 255, 255});
  tex->MarkChanged();
  struct Case {
    const char* name;
    float alpha;
    float degrees;
    float inset;  // pixels short of the window's size
    bool textured;
    bool hides;
  };
  const Case cases[] = {{"opaque", 1.0f, 0.0f, 0.0f, false, true},
                        {"translucent", 0.6f, 0.0f, 0.0f, false, false},
                        {"turned", 1.0f, 10.0f, 0.0f, false, false},
                        {"short of the edges", 1.0f, 0.0f, 2.0f, false, false},
                        {"a picture (it may have holes)", 1.0f, 0.0f, 0.0f, true, false}};
  auto& renderer = engine_->GetSystem<engine::Renderer>();
  for (const Case& c : cases) {
    // Each pass sets colour, angle, size and texture anew, so nothing carries over from the case
    // before.
    cover->color = {0, 0, 1, c.alpha};
    cover->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
    // On a stretched rectangle sizeDelta is added to the parent's size: 0 fills the window and -2
    // leaves it two pixels short in each direction.
    cover->GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-c.inset);
    // The texture is opaque white throughout, yet this case must not count as hiding: having a
    // texture is enough to rule a panel out.
    cover->sprite.texture = c.textured ? tex : nullptr;
    const engine::Picture p = Run(2);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(renderer.stats().coveredByUi, c.hides) << c.name;
    if (c.hides) {
      EXPECT_EQ(renderer.stats().objectsDrawn, 0) << c.name;
      // One quad is two triangles, so the backdrop and the red image were skipped along with the
      // scene.
      EXPECT_EQ(ui().stats().triangles, 2) << c.name << ": only the cover's quad";
      EXPECT_TRUE(Near(MeanOf(p, {110, 110, 180, 80}), 0, 0, 255)) << c.name;
    } else {
      EXPECT_GT(renderer.stats().objectsDrawn, 0) << c.name;
      // Backdrop, red image and cover make six triangles when none is skipped, so more than four
      // means that all three were drawn.
      EXPECT_GT(ui().stats().triangles, 4) << c.name;
    }
  }
  // A measurement of the scene's cost draws it even behind the cover.
  cover->color = {0, 0, 1, 1};
  // Colour, angle, size and texture return to those of the "opaque" case, which did hide the
  // scene. The changed result below therefore comes from the switch alone.
  cover->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  cover->GetComponent<engine::RectTransform>()->sizeDelta = Vec2(0.0f);
  cover->sprite.texture = nullptr;
  renderer.SetDrawWhenCovered(true);
  Run(1);
  EXPECT_FALSE(renderer.stats().coveredByUi);
  EXPECT_GT(renderer.stats().objectsDrawn, 0);
  // Switched back so that the setting does not outlast this check.
  renderer.SetDrawWhenCovered(false);
}

}  // namespace
