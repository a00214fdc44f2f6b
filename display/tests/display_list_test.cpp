#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "display/collection_drawing.h"
#include "display/display_list.h"
#include "display/linetype_drawing.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

// A linetype from (advance, pen down) pairs; element 0 is the period start.
drawing::Linetype DashedLinetype(std::string name, std::initializer_list<std::pair<double, bool>> elements) {
  drawing::Linetype lt(name);
  lt.solid = 0;
  for (auto [advance, down] : elements) lt.elements.emplace_back(advance, 0.0, down);
  lt.UpdatePatternLength();
  return lt;
}

struct Stroke {
  double x1, y1, x2, y2;
};

// The drawn strokes of a list built from lines: type 0 lines and type 1
// continuations, in world coordinates.
std::vector<Stroke> Strokes(const CDisplayList& list) {
  std::vector<Stroke> out;
  double penX = 0, penY = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    const DisplayPrimitive& p = list.GetAt(i);
    const double x2 = list.OriginX() + p.x2, y2 = list.OriginY() + p.y2;
    if (p.Type() == PrimitiveType::Line) {
      out.push_back({list.OriginX() + p.x1, list.OriginY() + p.y1, x2, y2});
    } else if (p.Type() == PrimitiveType::LineTo) {
      out.push_back({penX, penY, x2, y2});
    }
    penX = x2;
    penY = y2;
  }
  return out;
}

void ExpectStrokes(const std::vector<Stroke>& got, const std::vector<Stroke>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-5);
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-5);
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-5);
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-5);
  }
}

const drawing::Linetype kFiveTwo = DashedLinetype("5-2", {{0, false}, {5, true}, {2, false}});

TEST(DashWalk, PatternPhaseRunsOnAcrossAVertex) {
  // Two 6-unit segments: a dash of 5, a gap of 2 of which 1 lies on the
  // second segment, then the next dash 1 unit into the second segment.
  CDisplayList list;
  list.PrepareDashPattern(kFiveTwo, -1, 1.0);
  list.BeginDashRun(0, 0, kEntityColour);
  list.DashLineTo(6, 0, false, false);
  list.DashLineTo(6, 6, false, true);
  ExpectStrokes(Strokes(list), {{0, 0, 5, 0}, {6, 1, 6, 6}});
}

TEST(DashWalk, DashOpenAtAVertexContinuesWithoutANewStart) {
  // A dash of 8 begun on the first segment ends 2 units into the second.
  const drawing::Linetype lt = DashedLinetype("8-2", {{0, false}, {8, true}, {2, false}});
  CDisplayList list;
  list.PrepareDashPattern(lt, -1, 1.0);
  list.BeginDashRun(0, 0, kEntityColour);
  list.DashLineTo(6, 0, false, false);
  list.DashLineTo(6, 6, false, true);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(1).Type(), PrimitiveType::LineTo);  // the dash goes round the corner
  ExpectStrokes(Strokes(list), {{0, 0, 6, 0}, {6, 0, 6, 2}, {6, 4, 6, 6}});
}

TEST(DashWalk, AdjustedPatternFitsAWholeNumberOfPeriods) {
  drawing::Linetype lt = DashedLinetype("adjust", {{0, false}, {2, true}, {1, false}});
  lt.adjustPatternLength = 1;
  CDisplayList list;
  list.AddLineDashed(0, 0, 10, 0, &lt, 1.0, kEntityColour);
  EXPECT_NEAR(list.PatternLength(), 10.0 / 3.0, 1e-12);
  ExpectStrokes(Strokes(list), {{0, 0, 20.0 / 9, 0}, {10.0 / 3, 0, 10.0 / 3 + 20.0 / 9, 0},
                                {20.0 / 3, 0, 20.0 / 3 + 20.0 / 9, 0}});
}

TEST(DashWalk, WhichLinetypesAreDashed) {
  struct Case {
    const char* what;
    drawing::Linetype lt;
    double scale;
    int primitives;
  };
  drawing::Linetype solid = kFiveTwo;
  solid.solid = 1;
  solid.UpdatePatternLength();
  const Case cases[] = {
      {"a solid record draws one line", solid, 1.0, 1},
      {"a pattern shorter than 10 tolerances draws one line", DashedLinetype("s", {{0, false}, {0.1, true}, {0.05, false}}), 1000.0, 1},
      {"one element draws nothing", DashedLinetype("one", {{5, true}}), 1.0, 0},
      {"a zero scale draws one line", kFiveTwo, 0.0, 1},
      {"a pattern too fine for the line draws one line", kFiveTwo, 1e-9, 1},
      {"a real pattern dashes", kFiveTwo, 1.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDisplayList list;
    list.AddLineDashed(0, 0, 20, 0, &c.lt, c.scale, kEntityColour);
    EXPECT_EQ(list.GetCount(), c.primitives);
  }
  CDisplayList none;
  none.AddLineDashed(0, 0, 20, 0, nullptr, 1.0, kEntityColour);
  EXPECT_EQ(none.GetCount(), 1);
}

TEST(DashWalk, DamagedPatternsEnd) {
  // Negative advances (a damaged file) would walk backwards for ever.
  drawing::Linetype backwards = DashedLinetype("back", {{0, false}, {-5, true}, {10, false}});
  CDisplayList list;
  list.AddLineDashed(0, 0, 20, 0, &backwards, 1.0, kEntityColour);
  list.AddCircleDashed(0, 0, 5, &backwards, 1.0, kEntityColour);
  // All the advance in the first element: the circle's rounds pass it over.
  drawing::Linetype firstOnly = DashedLinetype("first", {{5, false}, {0, true}, {0, false}});
  list.AddCircleDashed(0, 0, 5, &firstOnly, 1.0, kEntityColour);
  list.AddArcDashed(0, 0, 5, 0, 1, &firstOnly, 1.0, kEntityColour);
  EXPECT_GT(list.GetCount(), 0);
}

// A pattern that is no number (a damaged file) passes every comparison:
// it draws the line, the circle and the arc plain, and ends.
TEST(DashWalk, NonFinitePatternsDrawPlain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    drawing::Linetype lt;
  } cases[] = {
      {"no-number advance", DashedLinetype("nan", {{0, false}, {nan, true}, {-1, false}})},
      {"advances of both infinities", DashedLinetype("inf", {{0, false}, {inf, true}, {-inf, false}})},
      {"one infinite advance", DashedLinetype("inf1", {{0, false}, {inf, true}, {2, false}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDisplayList list;
    list.AddLineDashed(0, 0, 20, 0, &c.lt, 1.0, kEntityColour);
    EXPECT_EQ(list.GetCount(), 1);
    list.AddCircleDashed(0, 0, 5, &c.lt, 1.0, kEntityColour);
    list.AddArcDashed(0, 0, 5, 0, 1, &c.lt, 1.0, kEntityColour);
    list.AddHatchLineDashed(0, 0, 20, 0, &c.lt, 1.0, kEntityColour, 0.0);
    EXPECT_EQ(list.GetCount(), 4);
  }
  // A lateral offset that is no number draws plain too.
  drawing::Linetype sideways = DashedLinetype("side", {{0, false}, {5, true}, {2, false}});
  sideways.elements[1].y = nan;
  sideways.UpdatePatternLength();
  CDisplayList list;
  list.AddLineDashed(0, 0, 20, 0, &sideways, 1.0, kEntityColour);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0).Type(), PrimitiveType::Line);
}

TEST(DashWalk, CircleStartsWithItsFirstDashAtAngleZero) {
  const drawing::Linetype lt = DashedLinetype("4-2", {{0, false}, {4, true}, {2, false}});
  CDisplayList list;
  const double r = 6.0 / std::numbers::pi;  // circumference 12: two periods
  list.AddCircleDashed(0, 0, r, &lt, 1.0, kEntityColour);
  ASSERT_EQ(list.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const DisplayPrimitive& p = list.GetAt(i);
    EXPECT_EQ(p.Type(), PrimitiveType::Arc);
    EXPECT_NEAR(p.x2, i * std::numbers::pi, 1e-5);  // start angle
    EXPECT_NEAR(p.y2, 4 / r, 1e-5);                 // sweep of a 4-unit dash
  }
}

TEST(DashWalk, TwoDimensionalPatternJoinsOffsetBoundaries) {
  // A zig-zag: up by 1 after 2 units, back down after 2 more.
  drawing::Linetype zig;
  zig.solid = 0;
  zig.elements = {CPoint2D(0, 0, false), CPoint2D(2, 1, true), CPoint2D(2, 0, true)};
  zig.UpdatePatternLength();
  CDisplayList list;
  list.AddLineDashed(0, 0, 8, 0, &zig, 1.0, kEntityColour);
  ExpectStrokes(Strokes(list), {{0, 0, 2, 1}, {2, 1, 4, 0}, {4, 0, 6, 1}, {6, 1, 8, 0}});
}

TEST(DashWalk, HatchLineStartsAtItsPhase) {
  // Phase 3 of a 7-unit period starts 4 units into it: 1 unit of dash is left.
  CDisplayList list;
  list.AddHatchLineDashed(0, 0, 20, 0, &kFiveTwo, 1.0, kEntityColour, 3.0);
  ExpectStrokes(Strokes(list), {{0, 0, 0, 0}, {0, 0, 1, 0}, {3, 0, 8, 0}, {10, 0, 15, 0}, {17, 0, 20, 0}});
}

}  // namespace
}  // namespace display

namespace display {
namespace {

TEST(DisplayListExplode, PrimitivesBecomeEntitiesWithThePenChanges) {
  CDisplayList list;
  list.AddLine(0, 0, 10, 0, 1);
  list.AddLineTo(10, 10);
  list.AddLineTo(10.01, 10.01);  // below "TollUnits" both ways: dropped
  list.AddPenChange(3, 50);
  list.AddArc(0, 0, 5, 0, std::numbers::pi / 2, 1);
  list.AddPenChange(-1, -1);
  list.AddCircle(20, 20, 2, 1);
  list.AddFloodFill(1, 1, 2, 3, 3);
  CQvxCurves target;
  list.ExplodeToEntities(target, 7, 2, 25);
  struct Want {
    int kind, colour, lineweight;
  };
  const Want want[] = {{drawing::kKindLine, 7, 25},
                       {drawing::kKindLine, 7, 25},
                       {drawing::kKindArc, 3, 50},
                       {drawing::kKindCircle, 7, 25}};
  ASSERT_EQ(target.GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CQvxCurve& e = *target.GetAt(i);
    EXPECT_EQ(e.GetKind(), want[i].kind);
    EXPECT_EQ(e.GetColor(), want[i].colour);
    EXPECT_EQ(e.GetLineweight(), want[i].lineweight);
    EXPECT_EQ(e.GetLayer(), 2);
  }
  CPoint2D end;
  ASSERT_TRUE(target.GetAt(1)->GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 10, 1e-6);
  EXPECT_NEAR(end.y, 10, 1e-6);
}

TEST(DisplayListExplode, ACollectionAddsItsLiveEntitiesUnderTheTransform) {
  CQvxCurves entities;
  auto line = [&](double x, double y, int16_t erasedMark) {
    CQvxCurve* e = entities.GetAt(entities.AddNew());
    e->MakeSegment(CPoint2D(x, y), CPoint2D(x + 1, y), drawing::kKindLine);
    e->SetErasedMark(erasedMark);
  };
  line(0, 0, 0);
  line(0, 5, 1);   // erased: left out
  line(0, 9, -1);  // its erasure undone: drawn
  CDisplayList list;
  // A quarter turn about the origin, doubled, then shifted by (100, 0).
  DrawIntoDisplayList(entities, list, ListTransform{100, 0, 2, 0, 1, 0, 0});
  const std::vector<Stroke> strokes = Strokes(list);
  ASSERT_EQ(strokes.size(), 2u);
  const Stroke want[] = {{100, 0, 100, 2}, {82, 0, 82, 2}};
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(strokes[k].x1, want[k].x1, 1e-5);
    EXPECT_NEAR(strokes[k].y1, want[k].y1, 1e-5);
    EXPECT_NEAR(strokes[k].x2, want[k].x2, 1e-5);
    EXPECT_NEAR(strokes[k].y2, want[k].y2, 1e-5);
  }
}

}  // namespace
}  // namespace display
