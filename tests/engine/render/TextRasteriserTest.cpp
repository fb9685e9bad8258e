/*
 * Checks font lookup, text measuring, line breaking and rasterising with a real font from the
 * system. Most expectations compare one result with another instead of fixed pixel sizes: larger
 * text against smaller, wrapped lines against the wrap width, a rendered bitmap against its
 * measurement.
 */
#include "engine/render/TextRasteriser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/FontFiles.h"

namespace {

using engine::TextStyle;

TEST(TextRasteriserTest, TheDejaVuFontIsFoundInTheFontFolders) {
  const std::string path = engine::FindFontFile("DejaVuSans");
  ASSERT_FALSE(path.empty()) << "install fonts-dejavu-core";
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::path(path).filename(), "DejaVuSans.ttf");
  EXPECT_TRUE(engine::FindFontFile("NoSuchFontAnywhere").empty());
}

TEST(TextRasteriserTest, BiggerSizesMeasureBigger) {
  engine::TextRasteriser r;
  ASSERT_TRUE(r.HasFont("DejaVuSans"));
  TextStyle s;
  // Starting from zero makes the first size prove that it measures above nothing.
  float lastW = 0.0f, lastH = 0.0f;
  for (int size : {10, 20, 40, 80}) {
    s.pixelSize = size;
    const engine::Vec2 m = r.Measure("00:12:34", s);
    EXPECT_GT(m.x, lastW);
    EXPECT_GT(m.y, lastH);
    lastW = m.x;
    lastH = m.y;
  }
}

TEST(TextRasteriserTest, LinesBreakAtLineBreaksAndWrapAtTheWidth) {
  engine::TextRasteriser r;
  TextStyle s;
  s.pixelSize = 20;
  EXPECT_EQ(r.Lines("one\ntwo", s).size(), 2u);
  const float oneLine = r.Measure("CONTINUE FROM THE CHECKPOINT?", s).x;
  // Two lines of 0.6 hold 1.2 times the text, which leaves room to break at a space and still need
  // just two lines.
  s.wrapWidth = oneLine * 0.6f;
  const auto wrapped = r.Lines("CONTINUE FROM THE CHECKPOINT?", s);
  EXPECT_EQ(wrapped.size(), 2u);
  for (const std::string& line : wrapped) {
    TextStyle single = s;
    // A width of 0 turns wrapping off, so the line's natural width is measured.
    single.wrapWidth = 0.0f;
    EXPECT_LE(r.Measure(line, single).x, s.wrapWidth) << line;
  }
  EXPECT_EQ(r.Lines("UNBREAKABLEWORD", s).size(), 1u) << "a lone word stays whole";
}

TEST(TextRasteriserTest, RenderedCoverageMatchesTheMeasureAndAlignment) {
  engine::TextRasteriser r;
  TextStyle s;
  s.pixelSize = 30;
  engine::TextBitmap b;
  ASSERT_TRUE(r.Render("WIDE LINE\nI", s, b));
  EXPECT_NEAR(b.width, r.Measure("WIDE LINE\nI", s).x, 2.0f);
  EXPECT_EQ(b.height, static_cast<int>(r.Measure("WIDE LINE\nI", s).y));
  // The short second line sits left, centre or right in the block.
  auto inkCentre = [&](const engine::TextBitmap& bm) {
    // Averages x weighted by coverage over the bottom third, which keeps the wide first line out,
    // and scales it to 0 to 1. A region without ink gives -1, which fails the lower bound of each
    // case.
    double sum = 0.0, n = 0.0;
    for (int y = bm.height * 2 / 3; y < bm.height; ++y)
      for (int x = 0; x < bm.width; ++x) {
        const int a = bm.alpha[static_cast<std::size_t>(y) * bm.width + x];
        sum += a * x;
        n += a;
      }
    return n > 0 ? sum / n / bm.width : -1.0;
  };
  struct Case {
    TextStyle::Align align;
    double lo, hi;
  };
  // The "I" is narrow beside "WIDE LINE", so its centre falls near 0, 0.5 or 1 according to the
  // alignment.
  for (Case c : {Case{TextStyle::Align::Left, 0.0, 0.2}, Case{TextStyle::Align::Center, 0.4, 0.6},
                 Case{TextStyle::Align::Right, 0.8, 1.0}}) {
    s.align = c.align;
    ASSERT_TRUE(r.Render("WIDE LINE\nI", s, b));
    const double centre = inkCentre(b);
    EXPECT_GT(centre, c.lo) << static_cast<int>(c.align);
    EXPECT_LT(centre, c.hi) << static_cast<int>(c.align);
  }
  EXPECT_FALSE(r.Render("", s, b));
}

}  // namespace
