#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

#include "display/collection_drawing.h"
#include "display/entity_drawing.h"
#include "display/qt/tests/display_test_support.h"
#include "display/region_drawing.h"
#include "drawing/hatch_style.h"
#include "drawing/shape_symbol.h"

namespace display {
namespace {

using namespace drawing;
using testing::kWhite;

class RegionDrawing : public testing::ImageFixture {
 protected:
  RegionDrawing() {
    dc.hatchStyles = &hatches;
    dc.layers = drawing.GetLayers();
  }
  ColorRef At(double x, double y) const { return Pixel(DeviceX(x), DeviceY(y)); }
  ColorRef Colour(int index) const { return palette.GetPaletteColor(index); }

  CQvxCurve& Square(CQvxCurves& c, double x, double y, double size) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}, {0.0, 0.0}})
      e.AddVertex(CPoint2D(x + dx, y + dy));
    e.SetKind(kKindPolyline);
    return e;
  }
  // A 40 x 40 region at (5, 5) with two square islands.
  CQvxCurve& RegionWithIslands(int colour) {
    CQvxCurves scratch;
    CQvxCurve& region = *drawing.GetAt(drawing.AddNew());
    EXPECT_TRUE(region.MakeRegion(Square(scratch, 5, 5, 40), true, false, 0));
    EXPECT_TRUE(region.AddRegionLoop(Square(scratch, 10, 10, 10), true, false, 0));
    EXPECT_TRUE(region.AddRegionLoop(Square(scratch, 28, 28, 12), true, false, 0));
    region.SetColor(colour);
    region.SetLinetype(-3);
    region.SetLineweight(0);
    return region;
  }
  void DrawAll() {
    Start();
    DrawCollection(drawing, dc);
    Finish();
  }
  int InkIn(double x0, double y0, double x1, double y1) const {
    int n = 0;
    for (int y = DeviceY(y1); y <= DeviceY(y0); ++y)
      for (int x = DeviceX(x0); x <= DeviceX(x1); ++x) n += Pixel(x, y) != kWhite;
    return n;
  }

  drawing::HatchStyleTable hatches;
  CQvxCurves drawing;
};

// Lines at 45 degrees every 2 units: inside the region they are drawn, inside
// the islands (pixel probes well clear of the island outlines) nothing is.
TEST_F(RegionDrawing, HatchLeavesTheIslandsEmpty) {
  HatchStyle style;
  style.name = "Ribs";
  HatchPatternLine family;
  family.angle = std::numbers::pi / 4;
  family.rowDistance = 2.0;
  style.lines.push_back(family);
  ASSERT_GE(hatches.Add(style), 0);
  CQvxCurve& region = RegionWithIslands(1);
  region.SetRegionHatchStyle(0);
  DrawAll();

  EXPECT_GT(InkIn(22, 6, 44, 26), 500);  // hatched between the islands
  EXPECT_EQ(InkIn(11, 11, 19, 19), 0);   // first island
  EXPECT_EQ(InkIn(29, 29, 39, 39), 0);   // second island
  EXPECT_EQ(InkIn(46, 1, 51, 50), 0);    // outside
  EXPECT_EQ(At(25, 5), Colour(1));        // the outline over it
  EXPECT_EQ(At(10, 15), Colour(1));       // and the island's
  ASSERT_NE(region.GetRegionData()->hatchCache, nullptr);
  region.SetRegionHatchScale(2.0);
  EXPECT_EQ(region.GetRegionData()->hatchCache, nullptr);  // changed settings drop the lines
}

// Dashes of every piece are anchored on its line's lattice point, not on
// where the region happens to cut the line.
TEST_F(RegionDrawing, DashedFamilyKeepsItsPatternOnTheLattice) {
  HatchStyle style;
  style.name = "Dashes";
  HatchPatternLine family;
  family.rowDistance = 5.0;
  family.linetype = testing::DashedLinetype("Dash55", {{0, false}, {5, true}, {5, false}});
  style.lines.push_back(family);
  ASSERT_GE(hatches.Add(style), 0);
  CQvxCurves scratch;
  CQvxCurve& region = *drawing.GetAt(drawing.AddNew());
  ASSERT_TRUE(region.MakeRegion(Square(scratch, 3, 5, 40), true, false, 0));  // cut at x = 3 and 43
  region.SetColor(1);
  region.SetRegionHatchStyle(0);
  DrawAll();
  // The line y = 25 runs through the lattice point (20, 25): dashes over
  // x = 10..15, 20..25, 30..35, gaps between.
  for (double x : {12.0, 22.0, 32.0}) EXPECT_EQ(At(x, 25), Colour(1)) << x;
  for (double x : {7.0, 17.0, 27.0, 37.0}) EXPECT_EQ(At(x, 25), kWhite) << x;
}

// The dash budget holds for a family over the whole region: a pattern
// 16384 times finer than its unit once gave 41 s and gigabytes of dashes.
TEST_F(RegionDrawing, AFineDashPatternOverManyLinesIsDrawnAsPlainLines) {
  for (const double scale : {1.0, 1.0 / 16384}) {
    SCOPED_TRACE(scale);
    hatches.Clear();
    drawing.RemoveAll();
    HatchStyle style;
    style.name = "Fine";
    style.scale = scale;
    HatchPatternLine family;  // rows 10 apart, dashes of 5 every 10, both scaled
    family.linetype = testing::DashedLinetype("Dash55", {{0, false}, {5, true}, {5, false}});
    style.lines.push_back(family);
    ASSERT_GE(hatches.Add(style), 0);
    CQvxCurves scratch;
    CQvxCurve& region = *drawing.GetAt(drawing.AddNew());
    ASSERT_TRUE(region.MakeRegion(Square(scratch, 3, 5, 40), true, false, 0));
    region.SetRegionHatchStyle(0);
    const auto start = std::chrono::steady_clock::now();
    const CDisplayList* list = RegionHatchList(region, dc);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_NE(list, nullptr);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    // At scale 1 the four lines keep their dashes; the fine pattern (65 536
    // periods a line, on every line the least spacing leaves) is plain lines.
    if (scale == 1.0) {
      EXPECT_GE(list->GetCount(), 4 * 4);
      EXPECT_LT(list->GetCount(), 200);
    } else {
      EXPECT_LT(list->GetCount(), 1000);
    }
  }
}

// A grid of small crosses every 4 units: stamped over the region, none
// inside the islands.
TEST_F(RegionDrawing, SymbolGridStampsInsideOnly) {
  HatchStyle style;
  style.name = "Crosses";
  HatchSymbolPattern grid;
  grid.symbol = std::make_unique<ShapeSymbol>();
  for (const auto& l : {std::array<double, 4>{-1, 0, 1, 0}, std::array<double, 4>{0, -1, 0, 1}}) {
    CQvxCurve e;
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(l[0], l[1]), CPoint2D(l[2], l[3]));
    e.SetColor(-1);
    grid.symbol->AddEntity(e);
  }
  grid.spacing = 4;
  grid.rowDistance = 4;
  style.symbolPatterns.push_back(std::move(grid));
  ASSERT_GE(hatches.Add(style), 0);
  CQvxCurve& region = RegionWithIslands(1);
  region.SetRegionHatchStyle(0);
  DrawAll();
  EXPECT_GT(InkIn(22, 6, 44, 26), 300);
  EXPECT_EQ(InkIn(11, 11, 19, 19), 0);
  EXPECT_EQ(InkIn(29, 29, 39, 39), 0);
  EXPECT_EQ(InkIn(46, 1, 51, 50), 0);
}

// Symbols huge beside the view, or a region far outside it, are drawn in
// bounded time and never from device coordinates clamped to the int range.
TEST_F(RegionDrawing, HugeSymbolsAndFarRegionsStayBounded) {
  const struct {
    const char* what;
    double scale;    // of the cross, 2 units wide at 1
    double offset;   // of the region from its place in the view
    bool inked;
    double origin = 0;  // of the grid, on both axes
  } cases[] = {
      {"a cross of a million units over the view", 1e6, 0, false},
      {"a cross whose pixels pass the int range", 1e15, 0, false},
      {"an ordinary grid far off the view", 1, 1e12, false},
      {"an ordinary grid in the view", 1, 0, true},
      // A far origin only shifts the lattice, in bounded time.
      {"a grid whose origin lies 1e22 units away", 1, 0, true, 1e22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hatches.Clear();
    drawing.RemoveAll();
    image.fill(Qt::white);
    HatchStyle style;
    style.name = "Crosses";
    HatchSymbolPattern grid;
    grid.symbol = std::make_unique<ShapeSymbol>();
    for (const auto& l : {std::array<double, 4>{-1, 0, 1, 0}, std::array<double, 4>{0, -1, 0, 1}}) {
      CQvxCurve e;
      e.SetKind(kKindLine);
      e.SetAsLine(CPoint2D(l[0], l[1]), CPoint2D(l[2], l[3]));
      e.SetColor(-1);
      grid.symbol->AddEntity(e);
    }
    grid.scale = c.scale;
    grid.spacing = 4;
    grid.rowDistance = 4;
    grid.originX = grid.originY = c.origin;
    style.symbolPatterns.push_back(std::move(grid));
    ASSERT_GE(hatches.Add(style), 0);
    CQvxCurves scratch;
    CQvxCurve& region = *drawing.GetAt(drawing.AddNew());
    ASSERT_TRUE(region.MakeRegion(Square(scratch, 5 + c.offset, 5, 40), true, false, 0));
    region.SetColor(1);
    region.SetLinetype(-3);
    region.SetRegionHatchStyle(0);
    const CRectD visible{0, 51.2, 51.2, 0};
    dc.visibleRect = &visible;
    const auto start = std::chrono::steady_clock::now();
    DrawAll();
    const auto took = std::chrono::steady_clock::now() - start;
    dc.visibleRect = nullptr;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    EXPECT_EQ(InkIn(22, 6, 44, 26) > 300, c.inked);
  }
}

// Ticks of the family's linetype every 4 units along lines 4 apart, on the
// lattice through (24, 24), and none inside the islands.
TEST_F(RegionDrawing, LinetypeSymbolsRideTheFamilyLines) {
  HatchStyle style;
  style.name = "Ticked";
  HatchPatternLine family;
  family.rowDistance = 4.0;
  family.linetype.solid = 1;
  LinetypeSymbol tick;
  tick.symbol = std::make_unique<ShapeSymbol>();
  CQvxCurve up;
  up.SetKind(kKindLine);
  up.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 1));
  up.SetColor(-1);
  tick.symbol->AddEntity(up);
  tick.spacing = 4.0;
  tick.align = 0;
  family.linetype.symbols.push_back(std::move(tick));
  style.lines.push_back(std::move(family));
  ASSERT_GE(hatches.Add(style), 0);
  CQvxCurve& region = RegionWithIslands(1);
  region.SetRegionHatchStyle(0);
  DrawAll();
  EXPECT_EQ(At(24, 24), Colour(1));    // the line
  EXPECT_EQ(At(24, 24.6), Colour(1));  // a tick standing on it
  EXPECT_EQ(At(26, 24.6), kWhite);     // between ticks
  EXPECT_EQ(At(8, 8.6), Colour(1));
  EXPECT_EQ(InkIn(11, 11, 19, 19), 0);
  EXPECT_EQ(InkIn(29, 29, 39, 39), 0);
}

TEST_F(RegionDrawing, SolidFillsSkipIslandsAndHonourTransparency) {
  CQvxCurve& region = RegionWithIslands(3);
  region.SetRegionFillColor(5);
  struct Case {
    uint8_t transparency;
    bool filled;
  } cases[] = {{0, true}, {50, true}, {150, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.transparency);
    image.fill(Qt::white);
    region.SetRegionTransparency(k.transparency);
    DrawAll();
    const ColorRef inside = At(25, 8);
    if (k.transparency == 0) {
      EXPECT_EQ(inside, Colour(5));
    }
    EXPECT_EQ(inside != kWhite, k.filled);
    if (k.transparency == 50) {
      EXPECT_NE(inside, Colour(5));  // blended with the white below
    }
    EXPECT_EQ(At(15, 15), kWhite);
    EXPECT_EQ(At(25, 5), Colour(3));  // the outline is drawn in every case
  }
  // Fill mode off: only the outlines.
  image.fill(Qt::white);
  region.SetRegionTransparency(0);
  dc.fillEnabled = false;
  DrawAll();
  EXPECT_EQ(At(25, 8), kWhite);
}

TEST_F(RegionDrawing, HatchStyleOutsideTheTableDrawsOnlyTheOutline) {
  CQvxCurve& region = RegionWithIslands(2);
  region.SetRegionHatchStyle(4);
  DrawAll();
  EXPECT_EQ(InkIn(22, 7, 44, 26), 0);
  EXPECT_EQ(At(25, 5), Colour(2));
}

TEST_F(RegionDrawing, CollectionDrawsLiveEntitiesOnly) {
  CQvxCurves c;
  const int marks[] = {0, 2, -2};  // live, erased, erasure undone
  for (int i = 0; i < 3; ++i) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(5, 10 + 10 * i), CPoint2D(30, 10 + 10 * i));
    e.SetColor(1);
    e.SetErasedMark(static_cast<int16_t>(marks[i]));
  }
  Start();
  LayerTable* before = dc.layers;
  DrawCollection(c, dc);
  EXPECT_EQ(dc.layers, before);  // the context's own table is back
  Finish();
  EXPECT_EQ(At(20, 10), Colour(1));
  EXPECT_EQ(At(20, 20), kWhite);
  EXPECT_EQ(At(20, 30), Colour(1));
}

TEST_F(RegionDrawing, GuideArcTakesTheShorterWay) {
  const double d = std::numbers::pi / 18;  // 10 degrees
  const CPoint2D centre(25, 25);
  Start();
  dc.GetPainter().SetPen(PenStyle::Solid, 0, 0);
  DrawGuideArc(dc.GetPainter(), mapping, CPoint2D(25 + 20 * std::cos(-d), 25 + 20 * std::sin(-d)),
               CPoint2D(25 + 20 * std::cos(d), 25 + 20 * std::sin(d)), centre);
  Finish();
  EXPECT_NE(At(45, 25), kWhite);  // through 0 degrees
  EXPECT_EQ(At(5, 25), kWhite);   // not round the far side
  EXPECT_EQ(At(25, 45), kWhite);
}

}  // namespace
}  // namespace display
