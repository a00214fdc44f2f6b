/*
 * Draws small drawings through the entity, collection and snap marker routines and checks single
 * pixels against the expected colours. Helpers add plain unbroken lines and polylines, which the
 * tests then change where needed. Paint opens and closes the context by itself; a test that sets
 * context state after Begin or calls another draw routine uses Start and Finish instead. Cases
 * that share an image refill it with white first, so that one case's ink cannot pass for
 * another's. The last test needs no image: it checks the step of arc chords as plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/collection_drawing.h"
#include "display/display_list.h"
#include "display/entity_drawing.h"
#include "display/snap_markers.h"
#include "display/qt/tests/display_test_support.h"
#include "drawing/entity_payloads.h"
#include "drawing/shape_symbol.h"

namespace display {
namespace {

using namespace drawing;
using testing::DashedLinetype;
using testing::kWhite;

CQvxCurve& AddLine(CQvxCurves& c, double x0, double y0, double x1, double y1, int colour) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
  e.SetColor(colour);
  // Linetype -3 is drawn unbroken, so a probe anywhere on the line meets ink.
  e.SetLinetype(-3);
  e.SetLineweight(0);
  return e;
}

// The outline stays open unless the caller repeats the first vertex, as the region below does.
CQvxCurve& AddPolyline(CQvxCurves& c, std::initializer_list<std::pair<double, double>> xy, int colour,
                       int kind = kKindPolyline) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  for (auto [x, y] : xy) e.AddVertex(CPoint2D(x, y));
  e.SetKind(kind);
  e.SetColor(colour);
  e.SetLinetype(-3);
  e.SetLineweight(0);
  return e;
}

class EntityDrawing : public testing::ImageFixture {
 protected:
  // The colour at a world point.
  ColorRef At(double x, double y) const { return Pixel(DeviceX(x), DeviceY(y)); }
  ColorRef Colour(int index) const { return palette.GetPaletteColor(index); }
  CQvxCurves drawing;
};

TEST_F(EntityDrawing, SmallDrawingShowsEveryKindInItsColour) {
  const double pi = std::numbers::pi;
  AddLine(drawing, 2, 2, 20, 2, 1);
  {
    // A quarter arc about (30, 10) of radius 5.
    CQvxCurve& arc = *drawing.GetAt(drawing.AddNew());
    arc.AddVertex(CPoint2D(35, 10));
    // The bulge is the tangent of a quarter of the sweep: pi / 2 gives tan(pi / 8), about 0.414,
    // and a positive one turns counterclockwise.
    arc.AddVertexWithBulge(30, 15, std::tan(pi / 8));
    arc.SetKind(kKindArc);
    arc.SetColor(5);
  }
  {
    CQvxCurve& circle = *drawing.GetAt(drawing.AddNew());
    circle.MakeCircle(CPoint2D(10, 30), 5);
    circle.SetColor(3);
  }
  AddPolyline(drawing, {{25, 25}, {35, 25}, {35, 35}}, 6);
  {
    CQvxCurve& point = *drawing.GetAt(drawing.AddNew());
    point.MakePoint(CPoint2D(45, 45), 0, 0, 1.0, "", 0.0);
    point.SetColor(2);
  }
  // By layer: layer 1 draws in colour 4 with the 5-down/2-up linetype.
  linetypes.Add(DashedLinetype("Dash52", {{0, false}, {5, true}, {2, false}}));
  Layer dashed("Dashed");
  dashed.color = 4;
  dashed.linetype = 0;
  const int layer = layers.Add(dashed);
  // Colour -1 here and linetype -1 below hand both choices to the layer.
  CQvxCurve& path = AddPolyline(drawing, {{2, 40}, {8, 40}, {8, 46}}, -1);
  path.SetLayer(static_cast<int16_t>(layer));
  path.SetLinetype(-1);
  {
    // A region with a hole: outline and loop are drawn (a fully
    // transparent region shows no fill).
    CQvxCurve& region = AddPolyline(drawing, {{40, 5}, {50, 5}, {50, 15}, {40, 15}, {40, 5}}, 1, kKindRegion);
    auto data = std::make_unique<CRegionData>();
    data->transparency = 100;
    auto hole = std::make_unique<CQvxCurve>();
    for (auto [x, y] : {std::pair{43.0, 8.0}, {47.0, 8.0}, {47.0, 12.0}, {43.0, 12.0}, {43.0, 8.0}})
      hole->AddVertex(CPoint2D(x, y));
    hole->SetKind(kKindPolyline);
    data->loops.push_back(std::move(hole));
    region.SetPayload(std::move(data));
  }
  {
    // Dashed with a unit tick every 7 units from 2 on, in the line's colour.
    Linetype withTicks = DashedLinetype("DashTick", {{0, false}, {5, true}, {2, false}});
    LinetypeSymbol tick;
    tick.symbol = std::make_unique<ShapeSymbol>();
    CQvxCurve stroke;
    stroke.SetKind(kKindLine);
    stroke.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 1));
    tick.symbol->AddEntity(stroke);
    tick.offset = 2;
    tick.spacing = 7;
    tick.align = 0;
    withTicks.symbols.push_back(std::move(tick));
    // The helper updated the length before the symbol was added, so it is done again.
    withTicks.UpdatePatternLength();
    AddLine(drawing, 2, 49, 30, 49, 1).SetLinetype(static_cast<int16_t>(linetypes.Add(withTicks)));
  }
  Paint(drawing);

  EXPECT_EQ(At(10, 2), Colour(1));
  EXPECT_EQ(At(30 + 5 * std::cos(pi / 4), 10 + 5 * std::sin(pi / 4)), Colour(5));
  EXPECT_EQ(At(15, 30), Colour(3));
  EXPECT_EQ(At(10, 35), Colour(3));
  EXPECT_EQ(At(10, 30), kWhite);  // circles are outlines
  EXPECT_EQ(At(30, 25), Colour(6));
  EXPECT_EQ(At(35, 30), Colour(6));
  // The point's cross reaches 3 pixels out.
  const int px = DeviceX(45), py = DeviceY(45);
  EXPECT_EQ(Pixel(px + 3, py), Colour(2));
  EXPECT_EQ(Pixel(px, py - 3), Colour(2));
  EXPECT_EQ(Pixel(px + 4, py), kWhite);
  // Dashes by layer: 2..7 drawn, 7..8 and 8..9 round the corner a gap, then a dash.
  EXPECT_EQ(At(4, 40), Colour(4));
  EXPECT_EQ(At(6.9, 40), Colour(4));
  EXPECT_EQ(At(7.5, 40), kWhite);
  // The corner is 6 units along, inside the gap from 5 to 7, so the gap goes on for one unit up
  // the second side. This probe is 6.5 along, the next 7.5.
  EXPECT_EQ(At(8, 40.5), kWhite);
  EXPECT_EQ(At(8, 41.5), Colour(4));
  EXPECT_EQ(At(8, 45.5), Colour(4));
  EXPECT_EQ(At(45, 5), Colour(1));
  EXPECT_EQ(At(43, 10), Colour(1));
  // Between outline and hole, where a visible fill would show.
  EXPECT_EQ(At(41.5, 10), kWhite);
  // The ticked line: dashes 2..7 and 9..14, ticks at 4 and 11.
  EXPECT_EQ(At(3, 49), Colour(1));
  EXPECT_EQ(At(8, 49), kWhite);
  // The tick rises one unit from the line, so 0.6 above it meets only ticks, not dashes. They
  // stand 2 and 9 units along, at x = 4 and 11.
  EXPECT_EQ(At(4, 49.6), Colour(1));
  EXPECT_EQ(At(11, 49.6), Colour(1));
  EXPECT_EQ(At(8, 49.6), kWhite);
  for (int i = 0; i < drawing.GetCount(); ++i) EXPECT_TRUE(drawing.GetAt(i)->IsOnScreen()) << i;
}

TEST_F(EntityDrawing, EntitySmallerThanTwoPixelsSetsOnePixel) {
  struct Case {
    const char* what;
    bool selected;
    bool onScreen;
  };
  for (const Case& c : {Case{"plain: one pixel", false, false}, Case{"selected: drawn", true, true}}) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    CQvxCurves one;
    // The line spans 0.08 units, or 0.8 pixel, each way.
    CQvxCurve& tiny = AddLine(one, 20.02, 20.02, 20.1, 20.1, 1);
    if (c.selected) CQvxCurve::SelectEntity(tiny, true, 0);
    Paint(one);
    EXPECT_EQ(tiny.IsOnScreen(), c.onScreen);
    EXPECT_GE(InkCount(), 1);
    if (!c.selected) {
      EXPECT_EQ(InkCount(), 1);
      // With y up, the top is the larger y, 20.1.
      EXPECT_EQ(Pixel(DeviceX(20.02), DeviceY(20.1)), Colour(1));  // the left-top corner
    }
  }
}

// An entity whose device extents pass the int range at both ends is drawn
// across the view, not taken for a one-pixel entity by a wrapped width.
TEST_F(EntityDrawing, EntityBeyondTheIntRangeIsNoSinglePixel) {
  const struct {
    const char* what;
    double x0, y0, x1, y1;
    double probeX, probeY;
  } cases[] = {
      {"across, far beyond both sides", -1e12, 25, 1e12, 25, 25, 25},
      {"up, far beyond top and bottom", 25, -1e12, 25, 1e12, 25, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    CQvxCurves one;
    // 1e12 units are 1e13 pixels, far past the int limit of about 2.1e9.
    CQvxCurve& line = AddLine(one, c.x0, c.y0, c.x1, c.y1, 1);
    Paint(one);
    EXPECT_TRUE(line.IsOnScreen());
    EXPECT_EQ(At(c.probeX, c.probeY), Colour(1));
    EXPECT_GT(InkCount(), 100);
  }
}

TEST_F(EntityDrawing, LayerSwitchesDecideOnScreenAndInPrint) {
  struct Case {
    const char* what;
    int on, print;
    bool printing, insideBlock;
    bool drawn;
  };
  const Case cases[] = {
      {"visible on screen", 1, 1, false, false, true},
      {"off on screen", 0, 1, false, false, false},
      {"off but printed", 0, 1, true, false, true},
      {"visible but not printed", 1, 0, true, false, false},
      {"off inside a block reference", 0, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    // AddLine leaves the layer alone, so the switches of layer 0 govern the line.
    layers.GetAt(0)->on = c.on;
    layers.GetAt(0)->print = c.print;
    dc.printModeA = c.printing ? 1 : 0;
    CQvxCurves one;
    AddLine(one, 5, 5, 20, 5, 1);
    Start();
    // Set between Begin and the drawing, which Paint leaves no room for.
    dc.insideBlock = c.insideBlock;
    DrawEntity(*one.GetAt(0), dc);
    Finish();
    EXPECT_EQ(InkCount() > 0, c.drawn);
  }
}

TEST_F(EntityDrawing, EntitiesOutsideTheVisibleRectangleAreSkipped) {
  CRectD visible;
  visible.Set(0, 0, 10, 10);
  dc.visibleRect = &visible;
  CQvxCurves two;
  CQvxCurve& inside = AddLine(two, 1, 1, 5, 5, 1);
  CQvxCurve& outside = AddLine(two, 20, 20, 30, 30, 1);
  Paint(two);
  EXPECT_TRUE(inside.IsOnScreen());
  EXPECT_FALSE(outside.IsOnScreen());
  // (25, 25) is on the second line and within the image, so only the visible rectangle keeps it
  // white.
  EXPECT_EQ(At(25, 25), kWhite);
}

TEST_F(EntityDrawing, ConstructionLinesNeedAVisibleRectangle) {
  struct Case {
    const char* what;
    int kind;
    bool withRect;
    double probeX, probeY;
    bool inked;
  };
  // The line through (20, 20) and (21, 20), horizontal.
  const Case cases[] = {
      {"no rectangle: nothing", kKindConstructionLine, false, 20, 20, false},
      {"construction line from border to border", kKindConstructionLine, true, 1, 20, true},
      {"ray towards +x", kKindRay, true, 40, 20, true},
      {"ray not behind its start", kKindRay, true, 10, 20, false},
  };
  CRectD visible;
  visible.Set(0, 0, 51.2, 51.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    dc.visibleRect = c.withRect ? &visible : nullptr;
    CQvxCurves one;
    CQvxCurve& e = AddLine(one, 20, 20, 21, 20, 1);
    // For these kinds the two points give a place and a direction, not ends, so ink is looked for
    // far outside x 20 to 21.
    e.SetKind(c.kind);
    Paint(one);
    EXPECT_EQ(At(c.probeX, c.probeY) == Colour(1), c.inked);
  }
  CQvxCurves missing;
  // At y = 100 the line misses the rectangle however far it runs, so nothing may be drawn.
  CQvxCurve& far = AddLine(missing, 100, 100, 101, 100, 1);
  far.SetKind(kKindConstructionLine);
  image.fill(Qt::white);
  dc.visibleRect = &visible;
  Paint(missing);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(EntityDrawing, ChangingTheLinetypeRebuildsTheDashes) {
  linetypes.Add(DashedLinetype("Dash52", {{0, false}, {5, true}, {2, false}}));
  CQvxCurves one;
  CQvxCurve& line = AddLine(one, 2, 10, 30, 10, 1);
  line.SetLinetype(0);
  Paint(one);
  // x = 8 is 6 units along the line, between 5 and 7. The same entity is painted again below, so
  // dashes kept from this paint would show up as a gap.
  EXPECT_EQ(At(8, 10), kWhite);  // in the first gap
  line.SetLinetype(-3);
  image.fill(Qt::white);
  Paint(one);
  EXPECT_EQ(At(8, 10), Colour(1));
  line.SetLinetype(0);
  line.SetLinetypeScale(2.0f);  // the first gap now runs from 10 to 14 units along
  image.fill(Qt::white);
  Paint(one);
  // Doubled, the first dash covers 0 to 10 and so x 2 to 12; x = 13 is 11 along, in the gap.
  EXPECT_EQ(At(8, 10), Colour(1));
  EXPECT_EQ(At(13, 10), kWhite);
}

TEST_F(EntityDrawing, TheDrawingsGlobalLinePatternLengthScalesItsDashes) {
  CQvxCurves own;
  // The linetype is added to the drawing's own table; the fixture's gets none in this test.
  own.GetLinetypes()->Add(DashedLinetype("Dash52", {{0, false}, {5, true}, {2, false}}));
  AddLine(own, 2, 10, 30, 10, 1).SetLinetype(0);
  const struct {
    // At length 1 the first gap is x 7 to 9 and the next dash 9 to 14; at 2 the first dash is x 2
    // to 12 and the gap 12 to 16. The last case goes back to 1, so a scale that sticks is caught
    // too.
    double length, gapAt, dashAt;
  } cases[] = {{1.0, 8, 13}, {2.0, 13, 8}, {1.0, 8, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    own.GlobalLinePatternLength = c.length;
    image.fill(Qt::white);
    Start();
    DrawDrawing(own, dc);
    Finish();
    EXPECT_EQ(At(c.gapAt, 10), kWhite);
    EXPECT_EQ(At(c.dashAt, 10), Colour(1));
  }
}

TEST_F(EntityDrawing, SnapMarkersDrawTheirShapeAndExtensionsTheirGuides) {
  CQvxCurves shapes;
  for (const char* type : {"1", "8192"}) {
    const int layer = shapes.GetLayers()->Add(Layer(type));
    AddLine(shapes, -5, 0, 5, 0, 7).SetLayer(static_cast<int16_t>(layer));
  }
  const ColorRef colour = 0x00FF00;
  const int sx = DeviceX(30), sy = DeviceY(20);
  const auto paint = [&](SnapMode type, SnapGuides guides = {}) {
    image.fill(Qt::white);
    Start();
    const bool drawn = DrawSnapMarker(dc.GetPainter(), mapping, shapes, CSnapMarker(30, 20, type, 1, guides, 0), 10, colour);
    Finish();
    return drawn;
  };
  ASSERT_TRUE(paint(SnapMode::kEndPoint));
  EXPECT_EQ(Pixel(sx + 5, sy), colour);  // the shape's line, 10 pixels either side
  EXPECT_EQ(Pixel(sx + 15, sy), kWhite);
  EXPECT_EQ(Pixel(sx, sy - 5), kWhite);
  EXPECT_FALSE(paint(SnapMode::kMidPoint));  // no shape for the type
  EXPECT_EQ(InkCount(), 0);

  SnapGuides guides;
  guides.firstStart = {5, 20};  // along the row, from the left
  guides.secondStart = {30, 45};
  ASSERT_TRUE(paint(SnapMode::kExtension, guides));
  int guide = 0;
  // Counts from x = 6 to 12 pixels short of the marker, clear of its 10-pixel arm: 228 pixels in
  // all, of which a dotted guide colours only some.
  for (int x = DeviceX(6); x < sx - 12; ++x) guide += Pixel(x, sy) == 0x7FBFFF;
  EXPECT_GT(guide, 20);
  EXPECT_LT(guide, sx - 12 - DeviceX(6));  // dotted
}

TEST_F(EntityDrawing, DrawingCollectsVisibleSnappableEntities) {
  Layer noSnap("NoSnap");
  noSnap.snap = 0;
  const int layer = layers.Add(noSnap);
  CQvxCurves two;
  AddLine(two, 1, 1, 10, 1, 1);
  AddLine(two, 1, 3, 10, 3, 1).SetLayer(static_cast<int16_t>(layer));
  CQvxCurves collected(CQvxCurves::ScratchTag{}, 10);
  dc.visibleCollector = &collected;
  Paint(two);
  ASSERT_EQ(collected.GetCount(), 1);
  // Compared by address: the collector gets the entity itself, not a copy.
  EXPECT_EQ(collected.GetAt(0), two.GetAt(0));
}

TEST_F(EntityDrawing, RotationPreviewTurnsAboutTheDrawingOrigin) {
  mapping.originX = -25.6;  // the drawing origin in the middle of the image
  mapping.originY = 25.6;
  CQvxCurves one;
  CQvxCurve& line = AddLine(one, 5, 5, 15, 5, 1);
  Start();
  // 0 and 1 are the cosine and sine. (x, y) goes to (-y, x), so the line from (5, 5) to (15, 5)
  // ends up from (-5, 5) to (-5, 15).
  DrawRotated(line, dc, 0.0, 1.0);  // a quarter turn
  Finish();
  EXPECT_EQ(At(-5, 10), Colour(1));
  EXPECT_EQ(At(10, 5), kWhite);
  EXPECT_FALSE(line.IsOnScreen());  // a preview, not a paint
}

TEST(ArcPolyline, StepKeepsChordsWithinHalfAPixel) {
  struct Case {
    double radiusPixels, sweep, step;
  };
  // A chord of step s strays r * (1 - cos(s / 2)) from the arc; half a pixel at r = 1000 gives 2 *
  // acos(1 - 0.0005). At r = 1 the same rule gives about 2.09, so the cap of 0.3925 holds. At 1e7
  // it gives about 0.00063, and the floor of a thousandth of the sweep, 0.00628, wins.
  const Case cases[] = {
      {1000, 1.0, 2 * std::acos(1 - 0.0005)},  // about 0.0632
      {1, 1.0, 0.3925},
      {0.2, 1.0, 0.3925},          // radii below a pixel count as one
      {1e7, 2 * std::numbers::pi, 2 * std::numbers::pi * 0.001},  // at most 1000 steps
  };
  for (const Case& c : cases) EXPECT_NEAR(ArcPolylineStep(c.radiusPixels, c.sweep), c.step, 1e-9) << c.radiusPixels;
  EXPECT_NEAR(ArcPolylineStep(1000, 1.0), 0.0632, 1e-4);
}

}  // namespace
}  // namespace display
