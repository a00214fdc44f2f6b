/*
 * Draws grips, direction marks and cam overlays into a painter that records calls, then checks the
 * recorded shapes, lines and text. A test builds an entity, selects it where grips are wanted,
 * calls one of the draw functions and reads the painter. The fixture ties painter and mapping to
 * the drawing context and opens it before the test body, so expected device positions can be
 * worked out by hand. Grip settings are shared state reached by reference, which is why they are
 * saved before each test and put back after it.
 */
#include "display/grip_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/entity_grips.h"
#include "display/tests/recording_painter.h"
#include "drawing/qvx_curve.h"

namespace display {
namespace {


// Records the filled shapes with their brush, and the lines with their pen.
class ShapePainter : public testing::RecordingPainter {
 public:
  struct Shape {
    std::vector<DevicePoint> points;
    ColorRef brush;
  };
  struct Line {
    DevicePoint from, to;
    PenStyle style;
    ColorRef colour;
  };
  void SetPen(PenStyle style, int, ColorRef colour) override { pen = style, penColour = colour; }
  void SetBrush(ColorRef colour) override { brush = colour; }
  // Copies the points, since a span does not own them. The per-polygon counts are ignored, so a
  // call with several polygons would be recorded as one Shape holding all their points.
  void PolyPolygon(std::span<const DevicePoint> points, std::span<const int>) override {
    shapes.push_back({{points.begin(), points.end()}, brush});
  }
  void MoveTo(int x, int y) override {
    from = {x, y};
    RecordingPainter::MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    // The start of a line is the position left by the last MoveTo or LineTo, so the record must be
    // made before `from` moves on.
    lines.push_back({from, {x, y}, pen, penColour});
    from = {x, y};
    RecordingPainter::LineTo(x, y);
  }
  // Shapes whose brush is the colour.
  int Count(ColorRef colour) const {
    int n = 0;
    // The comparison yields 0 or 1, so the sum is the number of matches.
    for (const Shape& s : shapes) n += s.brush == colour;
    return n;
  }

  std::vector<Shape> shapes;
  std::vector<Line> lines;
  PenStyle pen = PenStyle::Solid;
  ColorRef penColour = 0, brush = 0;
  DevicePoint from;
};

// World (x, y) at device (x, 100 - y): one pixel per unit, y up.
class GripMarkersTest : public ::testing::Test {
 protected:
  // With scale -1 and origin 100, world y 10 lands at device y 100 - 10 = 90. The context keeps
  // pointers to painter and mapping; both are declared before it and so outlive it.
  GripMarkersTest() {
    mapping.scaleY = -1;
    mapping.originY = 100;
    dc.painter = &painter;
    dc.mapping = &mapping;
    // An arbitrary but recognisable value, so that a test can tell whether the outline pen really
    // took the contrast colour.
    dc.contrastColour = 0x123456;
    dc.Begin();
    saved_ = GetGripSettings();
  }
  ~GripMarkersTest() override {
    dc.End();
    GetGripSettings() = saved_;
  }
  // Mean of the corners in integer arithmetic: a square with x from 6 to 14 gives (6 + 14 + 14 +
  // 6) / 4 = 10. The shape must have at least one point, or the division is by zero.
  static DevicePoint Centre(const ShapePainter::Shape& s) {
    int x = 0, y = 0;
    for (const DevicePoint& p : s.points) x += p.x, y += p.y;
    const int n = static_cast<int>(s.points.size());
    return {x / n, y / n};
  }

  ShapePainter painter;
  CViewMapping mapping;
  CDrawingContext dc;
  GripSettings saved_;
};

// Needs at least one point, because points[0] opens the polyline. Repeating the first point at the
// end closes it and adds a vertex of its own.
void Polyline(CQvxCurve& e, const std::vector<CPoint2D>& points) {
  e.StartPolyline(points[0]);
  for (size_t i = 1; i < points.size(); ++i) e.AddVertexRaw(points[i]);
}

TEST_F(GripMarkersTest, GripsOfAClosedPolylineInGripMode) {
  const GripSettings& s = GetGripSettings();
  CQvxCurve e(3);
  Polyline(e, {{10, 10}, {30, 10}, {30, 30}, {10, 10}});
  DrawGripMarkers(e, dc);
  EXPECT_TRUE(painter.shapes.empty()) << "no grips unless in grip mode";

  CQvxCurve::SelectEntity(e, true, 1);
  DrawGripMarkers(e, dc);
  // Four stored vertices plus three segment midpoints make 7. As the total below is also 7, no
  // shape was painted in a third colour.
  ASSERT_EQ(painter.Count(s.characteristicColour) + painter.Count(s.gripColour), 7);
  EXPECT_EQ(painter.shapes.size(), 7u);
  // Characteristic points first (the repeated start too), then the grip points.
  const ShapePainter::Shape& first = painter.shapes[0];
  ASSERT_EQ(first.points.size(), 4u);
  // The first vertex (10, 10) is at device (10, 90). Corners 0 and 2 are opposite, 4 pixels either
  // side of it, so the square is 8 pixels wide.
  EXPECT_EQ(first.points[0].x, 10 - 4);
  EXPECT_EQ(first.points[0].y, 90 - 4);
  EXPECT_EQ(first.points[2].x, 10 + 4);
  EXPECT_EQ(first.points[2].y, 90 + 4);
  EXPECT_EQ(Centre(painter.shapes[3]).x, 10);
  EXPECT_EQ(painter.shapes[4].brush, s.gripColour);
  // Midpoint of the first segment, (10, 10) to (30, 10): world (20, 10), device (20, 90).
  EXPECT_EQ(Centre(painter.shapes[4]).x, 20);
  EXPECT_EQ(Centre(painter.shapes[4]).y, 90);
  EXPECT_EQ(painter.penColour, dc.contrastColour);

  // Emptied so that only shapes from the print-mode call can make the next check fail. The entity
  // is still selected, so print mode alone must suppress its grips.
  painter.shapes.clear();
  dc.printModeA = 1;
  DrawGripMarkers(e, dc);
  EXPECT_TRUE(painter.shapes.empty()) << "grips are never printed";
}

TEST_F(GripMarkersTest, EntityDrawingEndsWithTheGrips) {
  CQvxCurve e(3);
  e.MakeSegment(CPoint2D(10, 10), CPoint2D(40, 10), drawing::kKindLine);
  CQvxCurve::SelectEntity(e, true, 1);
  DrawEntity(e, dc);
  // Checked before the counts, so that a line that was never drawn is not mistaken for missing
  // grips.
  ASSERT_TRUE(e.IsOnScreen()) << "the line was not drawn";
  EXPECT_EQ(painter.Count(GetGripSettings().characteristicColour), 2);
  EXPECT_EQ(painter.Count(GetGripSettings().gripColour), 1);
}

TEST_F(GripMarkersTest, SplineEndsAreRedWithDottedTangentHandles) {
  CQvxCurve e(3);
  CPointArray p;
  p.AddPoint(10, 10), p.AddPoint(20, 20), p.AddPoint(30, 10);
  ASSERT_TRUE(e.MakeSpline(p, CPoint2D(2, 0), CPoint2D(0, 2)));
  CQvxCurve::SelectEntity(e, true, 1);
  DrawGripMarkers(e, dc);
  // Three control points and two tangent handles. The end points differ in brush from the middle
  // one, which keeps the ordinary characteristic colour.
  ASSERT_EQ(painter.shapes.size(), 5u);
  EXPECT_EQ(painter.shapes[0].brush, 0x0000FFu);
  EXPECT_EQ(painter.shapes[1].brush, GetGripSettings().characteristicColour);
  EXPECT_EQ(painter.shapes[2].brush, 0x0000FFu);
  ASSERT_EQ(painter.lines.size(), 2u);
  for (const ShapePainter::Line& l : painter.lines) {
    EXPECT_EQ(l.style, PenStyle::Dotted);
    EXPECT_EQ(l.colour, 0x00FF00u);
  }
  // The start handle lies against its tangent, at (10, 10) - (2, 0), so x is 8. The end handle
  // lies along its tangent, at (30, 10) + (0, 2), which is device y 100 - 12 = 88.
  EXPECT_EQ(painter.lines[0].from.x, 10);
  EXPECT_EQ(painter.lines[0].to.x, 8);  // first control point - start tangent
  EXPECT_EQ(painter.lines[1].to.y, 100 - 12);
}

TEST_F(GripMarkersTest, ArcRadiusGripsAreDoubleArrowsAlongTheirDirection) {
  CQvxCurve e(3);
  ASSERT_TRUE(e.MakeArcEntity(CPoint2D(50, 50), 20, 0, std::numbers::pi, 1));
  CQvxCurve::SelectEntity(e, true, 1);
  DrawGripMarkers(e, dc);
  const ColorRef arcColour = GetGripSettings().arcRadiusColour;
  // Two triangles per radius grip, drawn before the squares.
  ASSERT_GE(painter.shapes.size(), 4u);
  // Two radius grips with two triangles each fill the first four places.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(painter.shapes[i].brush, arcColour);
    EXPECT_EQ(painter.shapes[i].points.size(), 3u);
  }
  // The first grip at 45 degrees: apex 2s + 3 = 11 pixels out along it.
  const double g = 50 + 20 * std::sqrt(0.5);
  // Rounds to the nearest pixel as floor(v + 0.5): g is about 64.14, which gives device (64, 36).
  // The expected y offset below is negative because device y grows downwards, and the tolerance of
  // one pixel absorbs rounding of the apex.
  const DevicePoint grip{static_cast<int>(std::floor(g + 0.5)), static_cast<int>(std::floor(100 - g + 0.5))};
  const DevicePoint apex = painter.shapes[0].points[0];
  EXPECT_NEAR(apex.x - grip.x, 11 * std::sqrt(0.5), 1.0);
  EXPECT_NEAR(apex.y - grip.y, -11 * std::sqrt(0.5), 1.0);
  const DevicePoint opposite = painter.shapes[1].points[0];
  EXPECT_NEAR(opposite.x - grip.x, -11 * std::sqrt(0.5), 1.0);
}

TEST_F(GripMarkersTest, NumbersStartAtOneBelowAndTheFirstLeftOfItsGrip) {
  // Changes the shared settings; the fixture's destructor undoes it, so later tests do not see the
  // numbers.
  GetGripSettings().showIndices = true;
  CQvxCurve e(3);
  e.MakeSegment(CPoint2D(10, 10), CPoint2D(40, 10), drawing::kKindLine);
  CQvxCurve::SelectEntity(e, true, 1);
  DrawGripMarkers(e, dc);
  ASSERT_GE(painter.outputs.size(), 2u);
  EXPECT_EQ(painter.outputs[0].text, "1");
  // The line start is at device (10, 90). Its number is moved 10 left and 10 down to (0, 100),
  // while the second number only moves down, to (40, 100).
  EXPECT_EQ(painter.outputs[0].at.x, 10 - 10);
  EXPECT_EQ(painter.outputs[0].at.y, 90 + 10);
  EXPECT_EQ(painter.outputs[1].text, "2");
  EXPECT_EQ(painter.outputs[1].at.x, 40);
  EXPECT_EQ(painter.outputs[1].at.y, 90 + 10);
}

TEST_F(GripMarkersTest, DirectionMarksAlongPaths) {
  // The three-segment case uses unequal lengths 10, 20 and 30, so its marks at 5, 20 and 45 can
  // only come from the middle of each segment, not from an even split of the total length.
  struct Case {
    const char* name;
    std::vector<CPoint2D> vertices;  // one segment: a line entity
    std::vector<double> xs;          // where the marks lie along y = 0
  } cases[] = {
      {"a line of 100 mm: a quarter and three quarters", {{0, 0}, {100, 0}}, {25, 75}},
      {"a line of 30 mm: one mark in the middle", {{0, 0}, {30, 0}}, {15}},
      {"a polyline of 3 segments: their middles", {{0, 0}, {10, 0}, {30, 0}, {60, 0}}, {5, 20, 45}},
      {"a polyline of 10 segments, length 80: every eighth, 7 marks",
       {{0, 0}, {8, 0}, {16, 0}, {24, 0}, {32, 0}, {40, 0}, {48, 0}, {56, 0}, {64, 0}, {72, 0}, {80, 0}},
       {10, 20, 30, 40, 50, 60, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(3);
    if (c.vertices.size() == 2)
      e.MakeSegment(c.vertices[0], c.vertices[1], drawing::kKindLine);
    else
      Polyline(e, c.vertices);
    CPointArray marks;
    CollectDirectionMarks(dc, e, marks, true);
    // Must be fatal: the loop below indexes the expected values by mark number and would run past
    // them if there were too many marks.
    ASSERT_EQ(marks.GetSize(), static_cast<int>(c.xs.size()));
    for (int i = 0; i < marks.GetSize(); ++i) {
      EXPECT_NEAR(marks[i].x, c.xs[i], 1e-9);
      EXPECT_NEAR(marks[i].y, 0, 1e-9);
      // DirectionOfMark receives nothing but the mark, so the direction travels inside the point
      // itself. Along positive x it must be exactly zero.
      EXPECT_EQ(DirectionOfMark(marks[i]), 0.0);
    }
    CollectDirectionMarks(dc, e, marks, true);
    EXPECT_EQ(marks.GetSize(), static_cast<int>(c.xs.size())) << "a list with marks is left alone";
  }
  // A vertical line shows that the angle turns from the x axis towards positive y: upwards is pi /
  // 2.
  CQvxCurve up(4);
  up.MakeSegment(CPoint2D(0, 0), CPoint2D(0, 10), drawing::kKindLine);
  CPointArray marks;
  CollectDirectionMarks(dc, up, marks, false);
  ASSERT_EQ(marks.GetSize(), 1);
  EXPECT_NEAR(DirectionOfMark(marks[0]), std::numbers::pi / 2, 1e-3);
}

TEST_F(GripMarkersTest, CamOverlaysArePrintedInMillimetres) {
  const GripSettings& s = GetGripSettings();
  dc.showVertices = true;
  dc.showStartPoints = true;
  // The entity is never selected, so the overlays depend on the context's two flags and not on
  // grip mode.
  CQvxCurve e(3);
  e.MakeSegment(CPoint2D(10, 10), CPoint2D(110, 10), drawing::kKindLine);

  DrawCamOverlays(e, dc);
  EXPECT_EQ(painter.Count(s.camVertexColour), 2);
  EXPECT_EQ(painter.Count(s.camDirectionColour), 2 + 1) << "two marks and the start point share the default green";
  ASSERT_FALSE(painter.shapes.empty());
  // Opposite corners give the full width, twice the half size of 3, hence 6 pixels.
  EXPECT_EQ(painter.shapes[0].points[2].x - painter.shapes[0].points[0].x, 2 * 3) << "screen: the pixel size";

  painter.shapes.clear();
  dc.printModeA = 1;
  // Ten pixels per unit make a size in millimetres distinguishable from the fixed pixel size,
  // which would still give 6.
  mapping.scaleX = 10, mapping.scaleY = -10;
  dc.unitFactor = 0.5;  // the integer half of 3 mm is 1 mm, 2 units, 20 pixels
  DrawCamOverlays(e, dc);
  ASSERT_FALSE(painter.shapes.empty()) << "overlays are printed";
  EXPECT_EQ(painter.shapes[0].points[2].x - painter.shapes[0].points[0].x, 2 * 20);

  CQvxCurve region(1), outline(2);
  Polyline(outline, {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}});
  ASSERT_TRUE(region.MakeRegion(outline, false, false, 0));
  // Set after MakeRegion, so the id under test holds whatever the building step does to it. Both
  // overlay flags are still on, so the empty result is due to the region.
  region.SetId(1);
  painter.shapes.clear();
  DrawCamOverlays(region, dc);
  EXPECT_TRUE(painter.shapes.empty()) << "the region with id 1 shows neither vertices nor start points";
}

}  // namespace
}  // namespace display
