/*
 * Tests of the DXF painter, from palette and view arithmetic through curves, linetypes, layers and
 * pens to blocks, bounds, clipping and cancelling. Most fill a store, paint it into the recording
 * painter and compare the logged calls with pixel positions worked out by hand; a few call the
 * bounds function or the single-entity painter directly. Device y is the view height minus the
 * scaled drawing y, so a larger y in an expected point means lower in the drawing. Tests that loop
 * over cases start each one with a new store, a new painter or both, since entities and logged
 * calls would otherwise add up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxf/dxf_painter.h"
#include "dxf/tests/dxf_paint_support.h"

using dxf::testing::PaintFixture;
using dxf::testing::TracePainter;
using dxf::testing::ViewAt;
using Op = TracePainter::Op;

TEST(DxfColorPalette, FixedColoursAndTheHueRule) {
  const struct {
    int index, r, g, b;
  } cases[] = {
      {0, 255, 255, 255}, {1, 255, 0, 0},     {2, 255, 255, 0},   {5, 0, 0, 255},    {7, 255, 255, 255},
      {8, 128, 128, 128}, {9, 192, 192, 192}, {10, 255, 0, 0},    {11, 255, 127, 127}, {12, 204, 0, 0},
      {18, 76, 0, 0},     {20, 255, 63, 0},   {21, 255, 159, 127}, {100, 0, 255, 63}, {249, 76, 38, 47},
      {250, 51, 51, 51},  {252, 132, 132, 132}, {255, 255, 255, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DxfColorPalette()[c.index], MakeRgb(c.r, c.g, c.b)) << "index " << c.index;
}

TEST(DxfView, SetViewRecomputesTheEdgesAndNeedsAStore) {
  DxfStorePtr store = DxfStoreCreate();
  DxfView v = ViewAt(2.0, 400);
  // The two scales multiply to 2 pixels a unit. The right edge is then 10 + 400 / 2 = 210 and the
  // top edge -5 + 300 / 2 = 145.
  v.scale1 = 4, v.scale2 = 0.5;
  v.originX = 10, v.originY = -5, v.bottom = 300;
  ASSERT_EQ(DxfSetView(store.get(), v), 1);
  DxfView out;
  DxfGetView(store.get(), out);
  EXPECT_EQ(out.valid, 1);
  EXPECT_DOUBLE_EQ(out.rightX, 210);
  EXPECT_DOUBLE_EQ(out.topY, 145);
  // A null store is reported by returning 0, both here and when painting, and the painter then
  // receives no logged call.
  EXPECT_EQ(DxfSetView(nullptr, v), 0);
  TracePainter painter;
  EXPECT_EQ(DxfPaintDrawing(nullptr, painter), 0);
  EXPECT_TRUE(painter.calls.empty());
}

// Adds nothing to the fixture but gives these tests their own suite name. GoogleTest builds a new
// fixture for each test, so they start with an empty store and an empty log.
class DxfPainterTest : public PaintFixture {};

TEST_F(DxfPainterTest, ChordsPerTurnFollowTheScaleWithinLimits) {
  const struct {
    double scale, radius;
    int chords;
  } cases[] = {{1, 1, 8}, {1000, 1, 100}, {50, 1, 63}, {1, 20, 26}};
  for (const auto& c : cases) {
    store = DxfStoreCreate();
    SetView(ViewAt(c.scale));
    Add(DxfStoreKind::Circle, DxfCircleData{{0.5, 0.5, 0}, c.radius});
    painter = TracePainter();
    Paint();
    EXPECT_EQ(painter.Count(Op::Line), c.chords) << "scale " << c.scale << " radius " << c.radius;
    // A single move shows that the chords form one connected path.
    EXPECT_EQ(painter.Count(Op::Move), 1);
  }
}

TEST_F(DxfPainterTest, ArcOfManyTurnsIsDrawnOnce) {
  Add(DxfStoreKind::Arc, DxfArcData{{10, 10, 0}, 1, 0, 3600});
  // At 1e300 neighbouring doubles are much further apart than 360, so taking off one turn at a
  // time would never change the angle. The sweep has to be limited in some other way.
  Add(DxfStoreKind::Arc, DxfArcData{{10, 10, 0}, 1, -1e300, 1e300});
  Paint();
  // A full circle of 1 pixel radius takes 8 chords. The bound leaves room for one more in each of
  // the two arcs.
  EXPECT_LE(painter.Count(Op::Line), 2 * 9);
}

TEST_F(DxfPainterTest, EllipseArcRunsCounterClockwiseThroughParameterZero) {
  SetView(ViewAt(10));
  // Start 5, end 1: through 2π (= 0), never through π.
  Add(DxfStoreKind::Ellipse, DxfEllipseData{{50, 50, 0}, {20, 0, 0}, 0.5, 5, 1});
  Paint();
  const auto points = painter.Points();
  ASSERT_GE(points.size(), 3u);
  const auto right = std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; });
  // The exact right end is pixel 700. Two pixels of slack are left because no chord end has to
  // fall exactly on parameter 0.
  EXPECT_GE(right->x, 698) << "passes parameter 0 at (70, 50)";
  // The centre is at pixel 500. Between parameters 5 and 2π + 1 the cosine stays above 0.28, so
  // the correct arc keeps well to the right of it.
  for (auto p : points) EXPECT_GT(p.x, 500) << "crossed to the left half";
}

// Pattern of 4 drawing units: 4 pixels draws solid, 5 draws dashes.
TEST_F(DxfPainterTest, DashesOnlyWhenThePatternSpansFivePixels) {
  for (double s : {1.0, 1.25}) {
    store = DxfStoreCreate();
    SetView(ViewAt(s));
    const uint32_t dashed = AddLinetype("DASHED", {2, -2});
    AddLine(1, 10, 98, 10, 0, 7, 0, dashed);
    painter = TracePainter();
    Paint();
    const int moves = painter.Count(Op::Move);
    if (s == 1.0) {
      EXPECT_EQ(moves, 1);
      EXPECT_EQ(painter.Count(Op::Line), 1);
    } else {
      // The line is 97 units long, which is 24 patterns of 4 and 1 unit over. Dashes therefore
      // begin at x = 1, 5, and so on up to 97, which makes 25.
      EXPECT_EQ(moves, 25) << "one move per gap, after the first";
    }
  }
}

TEST_F(DxfPainterTest, DashPatternRunsOnAcrossPolylineVertices) {
  SetView(ViewAt(10));
  const uint32_t dashed = AddLinetype("DASHED", {3, -1});
  // Two segments of 2 units: a pattern restarting at the vertex would begin a
  // dash there; running on, the gap starts at 3 units, 1 unit after the vertex.
  DxfPolylineData p;
  p.vertices = {{10, 10, 0, 0}, {12, 10, 0, 0}, {14, 10, 0, 0}};
  Add(DxfStoreKind::Polyline, p, 0, 7, 0, dashed);
  Paint();
  std::vector<int> moveX;
  for (const auto& c : painter.calls)
    if (c.op == Op::Move) moveX.push_back(c.at.x);
  // The dash covers x = 10 to 13 and the gap 13 to 14. The gap ends exactly on the last vertex,
  // which gives the move to 140 with no length left to draw.
  EXPECT_EQ(moveX, (std::vector<int>{100, 140}));
}

TEST_F(DxfPainterTest, DotsAreSinglePixelsInThePenColour) {
  SetView(ViewAt(1));
  // A zero-length element is a dot. The pattern is 5 units long, at 1 pixel a unit just enough not
  // to be drawn solid.
  const uint32_t dotted = AddLinetype("DOT", {0, -5});
  AddLine(0, 10, 31, 10, 0, 1, 0, dotted);
  Paint();
  std::vector<int> xs;
  for (const auto& c : painter.calls)
    if (c.op == Op::Pixel) {
      xs.push_back(c.at.x);
      EXPECT_EQ(c.colour, MakeRgb(255, 0, 0));
    }
  // No dot is expected at the start point, x = 0. The first follows a full gap, and the one after
  // 30 would fall at 35, past the end at 31.
  EXPECT_EQ(xs, (std::vector<int>{5, 10, 15, 20, 25, 30}));
}

TEST_F(DxfPainterTest, BulgeArcsLieOnTheirSideOfTheChord) {
  SetView(ViewAt(100));
  const struct {
    double bulge;
    bool below;
  } cases[] = {{1, true}, {-1, false}};
  for (const auto& c : cases) {
    store = DxfStoreCreate();
    SetView(ViewAt(100));
    DxfPolylineData p;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, and its sign
    // gives the direction. Positive runs counter-clockwise, which from left to right passes below
    // the chord.
    p.vertices = {{1, 5, 0, c.bulge}, {3, 5, 0, 0}};
    Add(DxfStoreKind::Polyline, p);
    painter = TracePainter();
    Paint();
    const auto points = painter.Points();
    const int chordY = 1000 - 500;
    // Radius 1 about (2, 5): every point on one side, the apex 100 pixels off the chord at x = 200.
    const int side = c.below ? 1 : -1;
    for (auto q : points) EXPECT_GE(side * (q.y - chordY), 0) << c.bulge;
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](auto q) {
      return std::abs(q.x - 200) <= 1 && std::abs(q.y - (chordY + side * 100)) <= 1;
    })) << c.bulge;
    // The arc must end exactly on the vertex, without rounding drift, so that a following segment
    // would join it.
    EXPECT_EQ(points.back(), (display::DevicePoint{300, chordY}));
  }
}

TEST_F(DxfPainterTest, PolyfaceFlagSkipsTheSecondToFourthVertices) {
  // 64 alone triggers the skip. 65 adds the closing bit 1, and then all six vertices are drawn and
  // the path returns to x = 10.
  for (int flags : {64, 65}) {
    store = DxfStoreCreate();
    SetView(ViewAt(1));
    DxfPolylineData p;
    p.flags = static_cast<int16_t>(flags);
    p.vertices = {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}};
    Add(DxfStoreKind::Polyline, p);
    painter = TracePainter();
    Paint();
    const auto points = painter.Points();
    std::vector<int> xs;
    for (auto pt : points) xs.push_back(pt.x);
    if (flags == 64) {
      EXPECT_EQ(xs, (std::vector<int>{10, 50, 60}));
    } else {
      EXPECT_EQ(xs, (std::vector<int>{10, 20, 30, 40, 50, 60, 10}));
    }
  }
}

TEST_F(DxfPainterTest, ClosedPolylineClosesWithTheLastBulge) {
  SetView(ViewAt(100));
  DxfPolylineData p;
  p.flags = 1;
  // A vertex's bulge shapes the segment that leaves it, so the bulge of the last vertex belongs to
  // the closing segment.
  p.vertices = {{3, 5, 0, 0}, {1, 5, 0, 1}};
  Add(DxfStoreKind::Polyline, p);
  Paint();
  const auto points = painter.Points();
  // The closing arc from (1, 5) back to (3, 5) counter-clockwise passes below, through (2, 4).
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](auto q) { return std::abs(q.x - 200) <= 1 && std::abs(q.y - 600) <= 1; }));
  EXPECT_EQ(points.back(), (display::DevicePoint{300, 500}));
}

TEST_F(DxfPainterTest, FileOrderListsAreWalkedFromTheLast) {
  DxfPolylineData p;
  // Stored from right to left. With fileOrder set the painter starts at the last vertex, so the
  // drawn path runs from x = 10 to 30.
  p.vertices = {{30, 10}, {20, 10}, {10, 10}};
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Polyline, h.colour = 7, h.fileOrder = 1;
  DxfStoreAddEntity(store.get(), 0, h, p);
  Paint();
  const auto points = painter.Points();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.front().x, 10);
  EXPECT_EQ(points.back().x, 30);
}

TEST_F(DxfPainterTest, SplineThroughTwoFitPointsIsStraight) {
  SetView(ViewAt(10));
  // Both a zero tangent and one pointing straight up in y are expected to leave the curve
  // straight.
  for (DxfPoint3 tangent : {DxfPoint3{}, DxfPoint3{0, 1, 0}}) {
    store = DxfStoreCreate();
    SetView(ViewAt(10));
    DxfSplineData s;
    s.fitPoints = {{10, 10, 0}, {30, 20, 0}};
    s.startTangent = tangent;
    Add(DxfStoreKind::Spline, DxfBox<DxfSplineData>(s));
    painter = TracePainter();
    Paint();
    const auto points = painter.Points();
    // One move and ten chords for the single span between the two fit points.
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points.front(), (display::DevicePoint{100, 900}));
    EXPECT_EQ(points.back(), (display::DevicePoint{300, 800}));
    // The line rises 10 units over 20, so y falls half a pixel for each pixel of x: at x = 300 it
    // is 900 - 100 = 800. One pixel is allowed for rounding.
    for (auto q : points) EXPECT_NEAR(q.y, 900 - (q.x - 100) / 2.0, 1.0) << "tangent y " << tangent.y;
  }
}

TEST_F(DxfPainterTest, SplineTangentBendsTheEndsWithoutDrawingThePhantom) {
  SetView(ViewAt(10));
  DxfSplineData s;
  s.fitPoints = {{10, 10, 0}, {30, 10, 0}};
  // A unit vector at 45 degrees, while the fit points lie on a horizontal line, so any bend comes
  // from the tangent alone.
  s.startTangent = {std::sqrt(0.5), std::sqrt(0.5), 0};
  Add(DxfStoreKind::Spline, DxfBox<DxfSplineData>(s));
  Paint();
  const auto points = painter.Points();
  // Still eleven points starting at the first fit point: the helper point that carries the tangent
  // must add no chords of its own.
  ASSERT_EQ(points.size(), 11u);
  EXPECT_NEAR(points.front().x, 100, 1);
  EXPECT_NEAR(points.front().y, 900, 1);
  EXPECT_LT(points[2].y, 899) << "leaves upwards along the start tangent";
}

TEST_F(DxfPainterTest, LayersHideAndGiveColours) {
  const uint32_t red = AddLayer("RED", 1);
  const uint32_t frozen = AddLayer("FROZEN", 1, 0, 1);
  const uint32_t off = AddLayer("OFF", 1, 0, 0, 0);
  const uint32_t negative = AddLayer("NEG", -3);
  const struct {
    uint32_t layer;
    int colour;
    bool drawn;
    ColorRef pen;
  } cases[] = {
      {red, 256, true, MakeRgb(255, 0, 0)},  {red, 3, true, MakeRgb(0, 255, 0)},
      {red, 0, true, MakeRgb(255, 0, 0)},    {frozen, 3, false, 0},
      {off, 3, false, 0},                    {negative, 3, false, 0},
      {9999, 300, true, MakeRgb(0, 0, 0)},  // no layer: colour 0 (white), black on white
  };
  for (const auto& c : cases) {
    DxfEntityHeader h;
    h.kind = DxfStoreKind::Line, h.colour = static_cast<int16_t>(c.colour), h.layerId = c.layer;
    DxfPaintContext ctx;
    ctx.store = store.get();
    // Assigning a new TracePainter below resets the member in place, so this address stays valid.
    ctx.painter = &painter;
    DxfGetView(store.get(), ctx.view);
    painter = TracePainter();
    // The line is painted directly and never added to the store, and the new context keeps pen
    // state from carrying over between cases.
    DxfPaintEntity(ctx, h, DxfLineData{{1, 1, 0}, {5, 1, 0}}, DxfPlacement{}, true);
    EXPECT_EQ(painter.Count(Op::Line), c.drawn ? 1 : 0) << "layer " << c.layer << " colour " << c.colour;
    if (c.drawn) {
      EXPECT_EQ(painter.pen, c.pen) << "layer " << c.layer << " colour " << c.colour;
    }
  }
}

TEST_F(DxfPainterTest, BackgroundSwapsBlackAndWhiteAndMonochromeUsesTheForeground) {
  const struct {
    int dark, mono, colour;
    ColorRef pen;
  } cases[] = {
      {0, 0, 7, MakeRgb(0, 0, 0)},     {1, 0, 7, MakeRgb(255, 255, 255)}, {1, 0, 250, MakeRgb(51, 51, 51)},
      {1, 1, 1, MakeRgb(255, 255, 255)}, {0, 1, 1, MakeRgb(0, 0, 0)},
  };
  for (const auto& c : cases) {
    store = DxfStoreCreate();
    DxfView v = ViewAt(1);
    v.darkBackground = c.dark, v.monochrome = c.mono;
    SetView(v);
    AddLine(1, 1, 5, 1, 0, c.colour);
    painter = TracePainter();
    Paint();
    EXPECT_EQ(painter.pen, c.pen) << c.colour << " dark " << c.dark << " mono " << c.mono;
  }
}

TEST_F(DxfPainterTest, PenChangesOnlyWithColourOrWidth) {
  DxfView v = ViewAt(10);
  v.showLineweights = 1;
  v.lineweightDivisor = 1;
  SetView(v);
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Line, h.colour = 1, h.lineweight = 50;
  // Three lines of equal colour and width must share one pen call.
  for (int i = 0; i < 3; ++i) DxfStoreAddEntity(store.get(), 0, h, DxfLineData{{1, 1, 0}, {5, 1, 0}});
  h.lineweight = 100;
  DxfStoreAddEntity(store.get(), 0, h, DxfLineData{{1, 1, 0}, {5, 1, 0}});
  // The width stays at 100, so the second 10 in the list comes from the colour change alone.
  h.colour = 2;
  DxfStoreAddEntity(store.get(), 0, h, DxfLineData{{1, 1, 0}, {5, 1, 0}});
  Paint();
  std::vector<int> widths;
  for (const auto& c : painter.calls)
    if (c.op == Op::Pen) widths.push_back(c.width);
  // 0.5 mm × 10 pixels a unit ÷ 1 mm a unit = 5 pixels.
  EXPECT_EQ(widths, (std::vector<int>{5, 10, 10}));
}

TEST_F(DxfPainterTest, BlockReferencePlacesTheBasePointOnTheInsertion) {
  SetView(ViewAt(1));
  const uint32_t block = AddBlock("B", {10, 0, 0});
  Add(DxfStoreKind::Point, DxfPointData{{10, 0, 0}}, block);
  Add(DxfStoreKind::Point, DxfPointData{{20, 0, 0}}, block);
  AddInsert("B", {100, 100, 0}, 0, 90);
  Paint();
  std::vector<display::DevicePoint> pixels;
  for (const auto& c : painter.calls)
    if (c.op == Op::Pixel) pixels.push_back(c.at);
  // The first point is the base point itself and lands on the insertion (100, 100), row 900. The
  // second lies 10 units along x from the base; turned by 90 degrees it points up, to (100, 110),
  // row 890.
  EXPECT_EQ(pixels, (std::vector<display::DevicePoint>{{100, 900}, {100, 890}}));
}

TEST_F(DxfPainterTest, BlockColoursByBlockAndByLayer) {
  const uint32_t green = AddLayer("GREEN", 3);
  const uint32_t block = AddBlock("B");
  // Colour 0 inside a block takes the colour of the reference, here 5, blue. Colour 256 on the
  // next line takes the colour of the entity's own layer, whatever the reference has.
  AddLine(1, 1, 5, 1, block, 0);
  AddLine(1, 2, 5, 2, block, 256, green);
  AddInsert("B", {0, 0, 0}, 0, 0, 1, 1, 5);
  Paint();
  std::vector<ColorRef> pens;
  for (const auto& c : painter.calls)
    if (c.op == Op::Line) pens.push_back(c.colour);
  EXPECT_EQ(pens, (std::vector<ColorRef>{MakeRgb(0, 0, 255), MakeRgb(0, 255, 0)}));
}

// A block that inserts itself, directly or through another, is drawn once;
// a chain deeper than any drawing needs stops.
TEST_F(DxfPainterTest, BlockCyclesAndDeepNestingStop) {
  const uint32_t self = AddBlock("SELF");
  AddLine(1, 1, 5, 1, self);
  AddInsert("SELF", {10, 0, 0}, self);
  const uint32_t a = AddBlock("A"), b = AddBlock("B");
  AddLine(1, 1, 5, 1, a);
  AddInsert("B", {0, 10, 0}, a);
  AddLine(1, 1, 5, 1, b);
  AddInsert("A", {0, 10, 0}, b);
  const uint32_t top = AddInsert("SELF", {0, 0, 0});
  AddInsert("A", {100, 0, 0});
  Paint();
  // One line each from SELF, A and the B inside A. The references that lead back to a block
  // already being drawn add nothing.
  EXPECT_EQ(painter.Count(Op::Line), 3);

  DxfEntityHeader h;
  DxfPayload payload;
  // The lookup by id reads the wanted id from the header, so it has to be set first. The call then
  // fills in the header and payload.
  h.id = top;
  ASSERT_NE(DxfStoreNextEntity(store.get(), nullptr, h, payload, dxf::kFindById), 0u);
  GeoBox box{};
  ASSERT_TRUE(DxfEntityBounds(store.get(), h, payload, box));
  // The bounds must stop at the cycle too. Following the inner reference just once would shift the
  // line by 10 and give 15.
  EXPECT_DOUBLE_EQ(box.xmax, 5);

  store = DxfStoreCreate();
  SetView(ViewAt(1));
  constexpr int kChain = 200;
  for (int i = 0; i < kChain; ++i) {
    const uint32_t id = AddBlock("N" + std::to_string(i));
    AddLine(1, 1, 2, 1, id);
    // Each block refers to the next one before that exists, and the last refers to N200, which is
    // never added.
    AddInsert("N" + std::to_string(i + 1), {0, 0, 0}, id);
  }
  AddInsert("N0", {0, 0, 0});
  painter = TracePainter();
  Paint();
  // Only a range is checked: ordinary nesting must get through, but the chain has to stop before
  // its 200 levels. The exact limit is left to the painter.
  EXPECT_GT(painter.Count(Op::Line), 8);
  EXPECT_LT(painter.Count(Op::Line), kChain);
}

TEST_F(DxfPainterTest, InsertBoxIsScaledRotatedAndMoved) {
  const uint32_t block = AddBlock("B", {1, 1, 0});
  AddLine(1, 1, 3, 2, block);
  DxfInsertData ins;
  // The base point is taken off first, so the line runs from (0, 0) to (2, 1), and scaling by 2
  // and 3 makes that (4, 3). Scaling has to come before the turn: the other way round the box
  // would be 2 wide and 6 high instead of 3 by 4.
  ins.blockName = "B", ins.insertion = {10, 10, 0}, ins.scaleX = 2, ins.scaleY = 3, ins.rotation = 90;
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Insert;
  GeoBox box{};
  ASSERT_TRUE(DxfEntityBounds(store.get(), h, ins, box));
  // (0..4) × (0..3) turned a quarter: (-3..0) × (0..4), moved by (10, 10).
  EXPECT_NEAR(box.xmin, 7, 1e-12);
  EXPECT_NEAR(box.xmax, 10, 1e-12);
  EXPECT_NEAR(box.ymin, 10, 1e-12);
  EXPECT_NEAR(box.ymax, 14, 1e-12);

  ins.blockName = "MISSING";
  // Without its block a reference has no extent, which is reported as false.
  EXPECT_FALSE(DxfEntityBounds(store.get(), h, ins, box));
}

TEST_F(DxfPainterTest, ArcBoxIsExact) {
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Arc;
  GeoBox box{};
  // The sweep from 350 to 100 degrees passes 0 and 90, so the maxima are the full radius although
  // neither end lies there. The minima come from the ends: x from 100 degrees, y from 350.
  ASSERT_TRUE(DxfEntityBounds(store.get(), h, DxfArcData{{0, 0, 0}, 2, 350, 100}, box));
  EXPECT_NEAR(box.xmax, 2, 1e-12);
  EXPECT_NEAR(box.ymax, 2, 1e-12);
  EXPECT_NEAR(box.xmin, 2 * std::cos(100 * std::numbers::pi / 180), 1e-12);
  EXPECT_NEAR(box.ymin, 2 * std::sin(-10 * std::numbers::pi / 180), 1e-12);
}

TEST_F(DxfPainterTest, EntitiesOutsideTheClipWindowAreSkippedButDimensionsNeverAre) {
  DxfView v = ViewAt(1);
  v.clipXMax = 100, v.clipYMax = 100;
  SetView(v);
  AddLine(200, 10, 300, 10);
  // Crosses the clip edge, so it is drawn, and at full length: the test below finds its start at
  // -50, not cut to 0.
  AddLine(-50, 10, 50, 10);
  const uint32_t block = AddBlock("*D1");
  AddLine(500, 500, 600, 500, block);
  DxfDimensionData dim;
  dim.blockName = "*D1";
  Add(DxfStoreKind::Dimension, DxfBox<DxfDimensionData>(dim));
  DxfDimensionData orphan;
  // Names a block that doesn't exist; it must draw nothing and not stop the painting.
  orphan.blockName = "*D9";
  Add(DxfStoreKind::Dimension, DxfBox<DxfDimensionData>(orphan));
  Paint();
  const auto points = painter.Points();
  // Two lines of two points each: the one crossing the edge and the one in the dimension's block.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].x, -50);
  EXPECT_EQ(points[2].x, 500) << "the dimension's block, though outside";
}

TEST_F(DxfPainterTest, LeaderGetsAFilledArrowAtItsFirstVertex) {
  SetView(ViewAt(10));
  // With 2.0 set here the arrow's edges are 2 units long, 20 pixels at this scale, and open 10
  // degrees to the side of the leader.
  DxfStoreSetHeader(store.get(), 1, 2.0);
  DxfLeaderData l;
  l.vertices = {{10, 10}, {30, 10}};
  Add(DxfStoreKind::Leader, l, 0, 1);
  Paint();
  ASSERT_EQ(painter.polygons.size(), 1u);
  const auto& tri = painter.polygons[0];
  EXPECT_EQ(tri[0], (display::DevicePoint{100, 900}));
  EXPECT_NEAR(tri[1].x, 100 + 20 * std::cos(10 * std::numbers::pi / 180), 1);
  EXPECT_NEAR(tri[1].y, 900 + 20 * std::sin(10 * std::numbers::pi / 180), 1);
  EXPECT_EQ(painter.brush, MakeRgb(255, 0, 0));
}

TEST_F(DxfPainterTest, EscapeStopsAfterTheCurrentEntity) {
  for (int i = 0; i < 5; ++i) AddLine(1, i + 1.0, 5, i + 1.0);
  int polls = 0;
  // The first poll is the wait for a key still held; the third entity sees Escape.
  DxfPaintDrawing(store.get(), painter, [&] { return ++polls == 4; });
  // The fourth poll is the first to report the key. Less the initial one that makes three
  // entities, and the third is still finished.
  EXPECT_EQ(painter.Count(Op::Line), 3);
}

TEST_F(DxfPainterTest, InvalidStorePaintsOnlyTheBackground) {
  AddLine(1, 1, 5, 1);
  DxfView v = ViewAt(1);
  v.valid = 0;
  SetView(v);
  // An invalid view still counts as a successful paint and returns 1; 0 is what a null store
  // gives.
  EXPECT_EQ(Paint(), 1);
  EXPECT_EQ(painter.Count(Op::Line), 0);
}
