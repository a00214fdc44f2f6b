/*
 * Checks which handle points an entity offers for editing, kind by kind, and where they lie. Small
 * builders set up a curve with its kind and payload, and a table pairs such entities with two
 * expected lists: the characteristic points written into a caller's array and the grip points
 * cached on the entity. The order of both lists matters, since a handle is known by its index and
 * an inactive one still takes up its place. Further tests cover blocks, dimensions, regions, cache
 * lifetime, arc radius grips and small helpers. GetGripPoints has to run before CachedGripPoints
 * can give its list.
 */
#include "display/entity_grips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "display/drawing_context.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {


// Leaving out the third value means active, so the tables mark just the inactive handles with
// false.
struct Handle {
  double x, y;
  bool active = true;
};

// In these lists the `pen` field of a point carries the active flag of the handle, so it is what
// fills `active`.
std::vector<Handle> Handles(const CPointArray& points) {
  std::vector<Handle> out;
  for (int i = 0; i < points.GetSize(); ++i) out.push_back({points[i].x, points[i].y, points[i].pen});
  return out;
}

void ExpectHandles(const std::vector<Handle>& actual, const std::vector<Handle>& expected) {
  // A differing count ends the helper here, so the loop cannot index past the shorter list. The
  // calling test still carries on, because a gtest ASSERT returns just from the function it stands
  // in.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("handle " + std::to_string(i));
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6);
    EXPECT_EQ(actual[i].active, expected[i].active);
  }
}

using Builder = std::function<void(CQvxCurve&)>;

// Gives each table row a fresh entity, so no payload or grip cache carries over from the row
// before.
std::unique_ptr<CQvxCurve> Build(const Builder& build) {
  auto e = std::make_unique<CQvxCurve>(5);
  build(*e);
  return e;
}

// `points` must hold at least one point. A closed outline has to repeat its first point at the
// end: (0, 0), (10, 0), (10, 10), (0, 0) makes three segments.
void Polyline(CQvxCurve& e, const std::vector<CPoint2D>& points) {
  e.StartPolyline(points[0]);
  for (size_t i = 1; i < points.size(); ++i) e.AddVertexRaw(points[i]);
}

CSmartShapeData Shape(int mode, bool radiusHandles) {
  CSmartShapeData s;
  s.corners = {CPoint2D(0, 0), CPoint2D(40, 0), CPoint2D(40, 20), CPoint2D(0, 20)};
  // The first four values are radii along x, the last four along y, both in corner order. Corner 1
  // has 3 and 6, which puts its handles at (40 - 3, 0) = (37, 0) and (40, 6); corner 3's 8 gives
  // (0, 20 - 8) = (0, 12).
  s.cornerValues = {2, 3, 4, 30, 5, 6, 7, 8};  // corner 3's horizontal radius is clamped to 19
  s.style = mode;
  // With 0 here the radius handles drop out and the centre grip at (20, 10) is the one left.
  s.internal = radiusHandles ? 1 : 0;
  return s;
}

// About 7.071, both coordinates of the point at 45 degrees on a circle of radius 10 about the
// origin, where the table's quarter arc has its midpoint.
const double r45 = 10 * std::sqrt(0.5);

// A 20 x 10 box outline from (0, 0) of the given kind and payload.
template <class Payload>
void Box(CQvxCurve& e, int kind, std::unique_ptr<Payload> payload) {
  // The fifth vertex closes the outline, yet the box rows expect four corners, unlike a plain
  // closed polyline, which lists its repeated point as well.
  Polyline(e, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
  e.SetKind(kind);
  e.SetPayload(std::move(payload));
}

std::unique_ptr<CRichTextData> RichText() {
  auto r = std::make_unique<CRichTextData>();
  // Has to agree with the middle of the outline that Box draws. The rotation handle lies a third
  // of the width to the right of it: 10 + 20 / 3, about 16.67.
  r->centre = CPoint2D(10, 5);
  r->width = 20;
  return r;
}

std::unique_ptr<CPrintAreaData> PrintArea(bool fullDrawing) {
  auto p = std::make_unique<CPrintAreaData>();
  // When set, the corners stay in the list but turn inactive, and the side and centre grips are
  // gone.
  p->fullDrawing = fullDrawing;
  p->centre = CPoint2D(10, 5);
  return p;
}

// One table row. `characteristic` is compared with the caller's array, `grips` with the list
// cached when no drawing context is given.
struct Case {
  const char* name;
  Builder build;
  std::vector<Handle> characteristic;
  std::vector<Handle> grips;
};

const std::vector<Case>& Cases() {
  // Built once, on first use; the builders inside run later, when a test calls them. The two
  // elliptical arc rows show the effect of the sweep: at pi/2 the four axis points are active
  // although two lie off the arc, while at 3pi/2 the points at angles 0 and 3pi/2 are the arc's
  // ends and so are inactive.
  static const std::vector<Case> cases = {
      {"line: ends, midpoint",
       [](CQvxCurve& e) { e.MakeSegment(CPoint2D(1, 2), CPoint2D(11, 6), drawing::kKindLine); },
       {{1, 2}, {11, 6}},
       {{6, 4}}},
      {"arc: ends, then arc midpoint and centre",
       [](CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 10, 0, std::numbers::pi / 2, 1); },
       {{10, 0}, {0, 10}},
       {{r45, r45}, {0, 0}}},
      {"circle: quadrants counter-clockwise from +x, centre",
       [](CQvxCurve& e) { e.MakeCircle(CPoint2D(5, 5), 2); },
       {{7, 5}, {5, 7}, {3, 5}, {5, 3}},
       {{5, 5}}},
      {"closed polyline repeats its first point as its last",
       [](CQvxCurve& e) { Polyline(e, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}); },
       {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
       {{5, 0}, {10, 5}, {5, 5}}},
      {"spline without end tangents: control points, no grips",
       [](CQvxCurve& e) {
         CPointArray p;
         p.AddPoint(0, 0), p.AddPoint(10, 5), p.AddPoint(20, 0);
         e.MakeSplineFromPoints(p);
       },
       {{0, 0}, {10, 5}, {20, 0}},
       {}},
      {"spline with end tangents: tangent handles",
       [](CQvxCurve& e) {
         CPointArray p;
         p.AddPoint(0, 0), p.AddPoint(10, 5), p.AddPoint(20, 0);
         // The start handle is the first point minus its tangent, (0 - 3, 0 - 1) = (-3, -1). The
         // end handle is the last point plus its tangent, (20 + 2, 0 - 4) = (22, -4).
         e.MakeSpline(p, CPoint2D(3, 1), CPoint2D(2, -4));
       },
       {{0, 0}, {10, 5}, {20, 0}},
       {{-3, -1}, {22, -4}}},
      {"ellipse turned a quarter: axis points, centre and rotation handles",
       [](CQvxCurve& e) { e.MakeEllipse(CPoint2D(0, 0), 10, 4, std::numbers::pi / 2); },
       {{0, 10}, {-4, 0}, {0, -10}, {4, 0}},
       {{0, 0}, {0, 7}, {0, -7}}},
      {"elliptical arc of sweep pi/2: all axis points active, ends last",
       [](CQvxCurve& e) { e.MakeEllipticalArc(CPoint2D(0, 0), 10, 4, 0, 0, std::numbers::pi / 2, true, true); },
       {{10, 0}, {0, 4}, {-10, 0}, {0, -4}},
       {{0, 0}, {7, 0}, {-7, 0}, {10, 0}, {0, 4}}},
      {"elliptical arc of sweep 3pi/2: only axis points strictly inside",
       [](CQvxCurve& e) { e.MakeEllipticalArc(CPoint2D(0, 0), 10, 4, 0, 0, 1.5 * std::numbers::pi, true, true); },
       {{10, 0, false}, {0, 4}, {-10, 0}, {0, -4, false}},
       {{0, 0}, {7, 0}, {-7, 0}, {10, 0}, {0, -4}}},
      {"point without label: its position, no grip",
       [](CQvxCurve& e) { e.MakePoint(CPoint2D(3, 4), 0, 0, 1.0, "", 0.0); },
       {{3, 4}},
       {}},
      {"point with label: handle 100 units along the label angle without a view",
       [](CQvxCurve& e) { e.MakePoint(CPoint2D(3, 4), 0, 0, 1.0, "A", std::numbers::pi / 2); },
       {{3, 4}},
       {{3, 104}}},
      {"smart shape in corner mode 3: corner 2 free, handles 8 and 9 on 6 and 7",
       [](CQvxCurve& e) { e.MakeSmartShape(Shape(3, true)); },
       {{0, 0, false}, {40, 0, false}, {40, 20, false}, {0, 20, false}, {20, 0}, {40, 10}, {20, 20}, {0, 10}},
       {{2, 0, false}, {0, 5, false}, {37, 0, false}, {40, 6, false}, {36, 20}, {40, 13},
        {19, 20, false}, {0, 12, false}, {19, 20, false}, {0, 12, false}, {20, 10}}},
      {"rich-text box: corners, side midpoints, centre and rotation handle",
       [](CQvxCurve& e) { Box(e, drawing::kKindRichText, RichText()); },
       {{0, 0}, {20, 0}, {20, 10}, {0, 10}},
       {{10, 0}, {20, 5}, {10, 10}, {0, 5}, {10, 5}, {10 + 20.0 / 3, 5}}},
      {"print area: corners, side midpoints and centre",
       [](CQvxCurve& e) { Box(e, drawing::kKindPrintArea, PrintArea(false)); },
       {{0, 0}, {20, 0}, {20, 10}, {0, 10}},
       {{10, 0}, {20, 5}, {10, 10}, {0, 5}, {10, 5}}},
      {"print area of the full drawing: inactive corners, no grips",
       [](CQvxCurve& e) { Box(e, drawing::kKindPrintArea, PrintArea(true)); },
       {{0, 0, false}, {20, 0, false}, {20, 10, false}, {0, 10, false}},
       {}},
      {"path text: the vertices of its path",
       [](CQvxCurve& e) {
         Polyline(e, {{0, 0}, {10, 0}, {10, 5}});
         // Changing the kind keeps the polyline's handles: three vertices, and one midpoint for
         // each of the two segments.
         e.SetKind(drawing::kKindCurveText);
       },
       {{0, 0}, {10, 0}, {10, 5}},
       {{5, 0}, {10, 2.5}}},
      {"attribute: insertion and the handle at its width along its angle",
       [](CQvxCurve& e) {
         // The point gives the entity a curve, which the test demands before it asks for handles;
         // kind and payload then turn it into an attribute. Its handle lies 4 units from (1, 2) in
         // the direction pi/2, at (1, 6).
         e.MakePoint(CPoint2D(1, 2), 0, 0, 1.0, "", 0.0);
         e.SetKind(drawing::kKindAttribute);
         auto a = std::make_unique<CAttributeData>();
         a->insertion = CPoint2D(1, 2);
         a->rotation = std::numbers::pi / 2;
         a->width = 4;
         e.SetPayload(std::move(a));
       },
       {{1, 2}},
       {{1, 6}}},
      {"smart shape without radius handles: only the centre",
       [](CQvxCurve& e) { e.MakeSmartShape(Shape(0, false)); },
       {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {20, 0}, {40, 10}, {20, 20}, {0, 10}},
       {{20, 10}}},
  };
  return cases;
}

TEST(EntityGripsTest, HandleListsPerKind) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto e = Build(c.build);
    ASSERT_NE(e->GetCurve(), nullptr) << "fixture entity not built";
    CPointArray points;
    // A stray point put in beforehand. Passing true must empty the array first, or (99, 99) would
    // turn up as handle 0 and the counts would differ.
    points.AddPoint(99, 99);
    EXPECT_EQ(GetCharacteristicPoints(*e, points, true), 1);
    ExpectHandles(Handles(points), c.characteristic);
    // The null context stands for having no view, which is why the labelled point's handle falls
    // back to a fixed 100 units: (3, 4) becomes (3, 104).
    GetGripPoints(*e, nullptr);
    ASSERT_NE(CachedGripPoints(*e), nullptr);
    ExpectHandles(Handles(*CachedGripPoints(*e)), c.grips);
  }
}

TEST(EntityGripsTest, BlockReferenceInsertionAndRotationHandle) {
  CQvxCurves collection;
  CBlockDefinition* block = collection.GetBlocks()->Add(collection, "Square");
  ASSERT_NE(block, nullptr);
  // AddNew returns an index, and GetAt turns it into the entity to fill. The square belongs to the
  // block definition, not to the collection's own entities.
  Polyline(*block->entities->GetAt(block->entities->AddNew()), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CQvxCurve& ref = *collection.GetAt(collection.AddNew());
  // The 10 x 10 square is doubled and turned a quarter about its insertion point, so the block's
  // corner (10, 0) lands at (100, 70).
  ASSERT_TRUE(drawing::MakeBlockReference(ref, *block, &collection, collection, CPoint2D(100, 50), 0, 0, 2, 2,
                                          std::numbers::pi / 2));
  CPointArray points;
  GetCharacteristicPoints(ref, points, true);
  ExpectHandles(Handles(points), {{100, 50}});
  GetGripPoints(ref, nullptr);
  // Half the second side of its 20 x 20 outline along the rotation.
  ExpectHandles(Handles(*CachedGripPoints(ref)), {{100, 60}});
}

// What a dimension kind offers through the shared interface.
class HandleDimension : public CEntityPayload, public DimensionHandleSource {
 public:
  // The class has no state, so a new object is as good as a copy.
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<HandleDimension>(); }
  void AppendCharacteristicPoints(const CQvxCurve&, CPointArray& points) const override {
    points.AddPoint(1, 1);
    // Inactive on purpose, to show that the flag passes through to the caller's list unchanged.
    points.AddPoint(2, 2, false);
  }
  void AppendGripPoints(const CQvxCurve&, CPointArray& points, const CDrawingContext* dc) const override {
    // The x value records whether the context reached the payload: 3 with one, 4 without. The test
    // passes one and expects 3.
    points.AddPoint(dc ? 3 : 4, 0);
  }
};

TEST(EntityGripsTest, DimensionsGiveTheHandlesTheirKindOffers) {
  CDrawingContext dc;
  for (int kind = drawing::kKindDimensionFirst; kind <= drawing::kKindDimensionLast; ++kind) {
    SCOPED_TRACE(kind);
    CQvxCurve dim(1), plain(2);
    for (CQvxCurve* e : {&dim, &plain}) {
      // Both entities get a curve before the kind is set. For kind 22 its two ends are the handles
      // that must come back, whatever the payload offers.
      e->MakeSegment(CPoint2D(0, 0), CPoint2D(10, 0), drawing::kKindLine);
      e->SetKind(kind);
    }
    dim.SetPayload(std::make_unique<HandleDimension>());
    plain.SetPayload(std::make_unique<CDimensionData>());
    CPointArray points;
    GetCharacteristicPoints(dim, points, true);
    if (kind == 22) {
      // A tolerance frame's handles are the vertices of its outline.
      ExpectHandles(Handles(points), {{0, 0}, {10, 0}});
    } else {
      ExpectHandles(Handles(points), {{1, 1}, {2, 2, false}});
      GetGripPoints(dim, &dc);
      ExpectHandles(Handles(*CachedGripPoints(dim)), {{3, 0}});
    }
    // `points` still holds the handles of `dim`, so a size of 0 also shows that the array was
    // emptied. The result is 1 even then: it tells that the entity has a curve, not that handles
    // were found.
    EXPECT_EQ(GetCharacteristicPoints(plain, points, true), 1);
    EXPECT_EQ(points.GetSize(), kind == 22 ? 2 : 0) << "a payload without the interface offers no handles";
  }
}

// The outline has four segments and five vertices, the hole three segments, so the combined list
// has eight entries: 0 to 4 for the outline and 5 to 7 for the loop.
TEST(EntityGripsTest, RegionNumbersLoopVerticesAfterTheOutline) {
  CQvxCurve outline(1), hole(2), region(3);
  Polyline(outline, {{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}});
  Polyline(hole, {{10, 10}, {20, 10}, {20, 20}, {10, 10}});
  ASSERT_TRUE(region.MakeRegion(outline, false, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(hole, false, false, 0));
  CPointArray points;
  GetCharacteristicPoints(region, points, true);
  // A loop gives one point per segment: its start is its last point already.
  ASSERT_EQ(points.GetSize(), 5 + 3);
  CPointArray loop;
  // The expected vertices come from the region's own loop rather than from `hole`, so the check
  // holds whatever order the region stores them in.
  region.GetRegionLoop(0)->GetVertexPoints(loop);
  // Vertex 0 is skipped because it equals the last one. loop[1] is then points[5], directly after
  // the outline, and loop[3] is points[7].
  for (int i = 1; i < loop.GetSize(); ++i) {
    EXPECT_DOUBLE_EQ(points[4 + i].x, loop[i].x);
    EXPECT_DOUBLE_EQ(points[4 + i].y, loop[i].y);
  }
  GetGripPoints(region, nullptr);
  // One midpoint for each segment, with the loop's three after the outline's four.
  EXPECT_EQ(CachedGripPoints(region)->GetSize(), 4 + 3);
}

// The polyline has three segments, two straight and one arc. A limit of 4 leaves the straight
// midpoints active and a limit of 3 does not, so the segment count must stay below the limit.
TEST(EntityGripsTest, StraightMidpointsGoInactiveAtTheLimitButKeepTheirIndices) {
  struct LimitCase {
    int limit;
    bool straightActive;
  } cases[] = {{4, true}, {3, false}, {0, false}};
  const int saved = GetGripSettings().midpointGripLimit;
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.limit);
    GetGripSettings().midpointGripLimit = c.limit;
    // A new entity for each limit, because a grip list cached under the previous limit would be
    // kept.
    CQvxCurve e(1);
    Polyline(e, {{0, 0}, {10, 0}, {20, 0}});
    ASSERT_TRUE(e.AddArcThrough3Points(CPoint2D(20, 0), CPoint2D(25, 5), CPoint2D(30, 0)));
    ASSERT_EQ(e.GetSegmentCount(), 3);
    GetGripPoints(e, nullptr);
    const CPointArray& grips = *CachedGripPoints(e);
    // The count stays at 3 for every limit, so a grip's index is still its segment's index.
    ASSERT_EQ(grips.GetSize(), 3);
    EXPECT_EQ(grips[0].pen, c.straightActive);
    EXPECT_EQ(grips[1].pen, c.straightActive);
    EXPECT_TRUE(grips[2].pen) << "an arc segment's midpoint stays active";
    // The arc through (20, 0), (25, 5) and (30, 0) peaks at its midpoint, hence y = 5.
    EXPECT_NEAR(grips[2].y, 5, 1e-6);
  }
  GetGripSettings().midpointGripLimit = saved;
}

TEST(EntityGripsTest, GripCacheKeepsItsTextHandleUntilTheEntityChanges) {
  CQvxCurve text(1);
  text.MakePoint(CPoint2D(0, 0), 0, 0, 1.0, "", 0.0);  // any curve; the payload makes it a text
  text.SetKind(drawing::kKindText);
  auto data = std::make_unique<CTextData>();
  data->insertion = CPoint2D(2, 3);
  data->width = 10;
  data->rotation = 0;
  text.SetPayload(std::move(data));

  GetGripPoints(text, nullptr);
  // The list exists but is empty. It does not stop the later call with the grip flag set from
  // adding the handle.
  EXPECT_TRUE(CachedGripPoints(text)->IsEmpty()) << "no text handle without the context's grip flag";

  CDrawingContext dc;
  dc.gripFlag = true;
  GetGripPoints(text, &dc);
  ASSERT_EQ(CachedGripPoints(text)->GetSize(), 1);
  // The handle lies at the insertion plus the width along the rotation: 2 + 10 = 12.
  EXPECT_DOUBLE_EQ((*CachedGripPoints(text))[0].x, 12);

  // Writing to the payload directly leaves the cache as it is. Code that edits this way must call
  // InvalidateCaches before the handle moves to 2 + 20 = 22.
  text.GetTextData()->width = 20;
  GetGripPoints(text, &dc);
  EXPECT_DOUBLE_EQ((*CachedGripPoints(text))[0].x, 12) << "the cache is kept while nothing invalidates it";
  text.InvalidateCaches();
  GetGripPoints(text, &dc);
  EXPECT_DOUBLE_EQ((*CachedGripPoints(text))[0].x, 22);
}

// The two grips sit at a quarter and three quarters of the sweep. From 0 over pi/2 that gives pi/8
// and 3pi/8; the clockwise arc counts down from pi in the same steps.
TEST(EntityGripsTest, ArcRadiusGripsCarryTheirDirection) {
  struct ArcCase {
    const char* name;
    double start, sweep;
    int direction;
    double angle1, angle2;
  } cases[] = {
      {"counter-clockwise", 0, std::numbers::pi / 2, 1, std::numbers::pi / 8, 3 * std::numbers::pi / 8},
      {"clockwise", std::numbers::pi, -std::numbers::pi / 2, -1, std::numbers::pi - std::numbers::pi / 8, std::numbers::pi - 3 * std::numbers::pi / 8},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve arc(1);
    ASSERT_TRUE(arc.MakeArcEntity(CPoint2D(1, 1), 10, c.start, c.sweep, c.direction));
    CPointArray points;
    EXPECT_EQ(GetArcRadiusGrips(arc, points, true), 1);
    ASSERT_EQ(points.GetSize(), 2);
    const double angles[2] = {c.angle1, c.angle2};
    for (int i = 0; i < 2; ++i) {
      // The centre is (1, 1) rather than the origin, so a result that ignored the centre would
      // fail.
      EXPECT_NEAR(points[i].x, 1 + 10 * std::cos(angles[i]), 1e-6);
      EXPECT_NEAR(points[i].y, 1 + 10 * std::sin(angles[i]), 1e-6);
      // The direction is stored as whole thousandths of a radian, cut off rather than rounded:
      // pi/8 = 0.39269 is stored as 392. Reading it back can therefore be off by almost 0.001,
      // which sets the tolerance of the next check.
      EXPECT_EQ(points[i].classWord, static_cast<int32_t>(angles[i] * 1000));
      EXPECT_NEAR(HandleDirection(points[i]), angles[i], 1e-3);
    }
  }
  CQvxCurve line(2);
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), drawing::kKindLine);
  CPointArray none;
  // A line has a curve, so the result is 1, but it has no radius and adds nothing.
  EXPECT_EQ(GetArcRadiusGrips(line, none, true), 1);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(EntityGripsTest, EntityWithoutCurveHasNoHandles) {
  CQvxCurve empty(1);
  // A kind alone is not enough: without a curve the calls return 0 and leave the caller's array
  // untouched.
  empty.SetKind(drawing::kKindPolyline);
  CPointArray points;
  points.AddPoint(1, 1);
  EXPECT_EQ(GetCharacteristicPoints(empty, points, false), 0);
  EXPECT_EQ(points.GetSize(), 1) << "nothing is added";
  EXPECT_EQ(GetArcRadiusGrips(empty, points, false), 0);
  GetGripPoints(empty, nullptr);
  // No list is cached at all here, whereas an entity with a curve but no grips gets an empty one.
  // Callers have to tell null from empty.
  EXPECT_EQ(CachedGripPoints(empty), nullptr);
}

// Both ends of the sweep are outside, whole turns are ignored and a negative sweep runs clockwise.
// For example -pi/2 is the same direction as 3pi/2, the very end of a sweep of 3pi/2 from 0, so it
// is not inside; pi/2 plus two turns is inside a sweep of pi.
TEST(EntityGripsTest, AngleInSweepIsStrict) {
  struct SweepCase {
    double angle, start, sweep;
    bool inside;
  } cases[] = {
      {std::numbers::pi / 2, 0, std::numbers::pi, true},       {0, 0, std::numbers::pi, false},          {std::numbers::pi, 0, std::numbers::pi, false},
      {-std::numbers::pi / 2, 0, 1.5 * std::numbers::pi, false}, {std::numbers::pi / 2 + 4 * std::numbers::pi, 0, std::numbers::pi, true}, {-std::numbers::pi / 4, 0, -std::numbers::pi / 2, true},
  };
  for (const SweepCase& c : cases)
    EXPECT_EQ(AngleInSweep(c.angle, c.start, c.sweep), c.inside) << c.angle << " in " << c.start << "+" << c.sweep;
}

TEST(EntityGripsTest, RemoveLastVertexShortensOnlyPolylines) {
  CQvxCurve poly(1);
  Polyline(poly, {{0, 0}, {10, 0}, {10, 10}});
  RemoveLastVertex(poly);
  // Three vertices become two, leaving the one segment from (0, 0) to (10, 0).
  EXPECT_EQ(poly.GetSegmentCount(), 1);
  CPoint2D end;
  ASSERT_TRUE(poly.GetEndPoint(1, end));
  EXPECT_DOUBLE_EQ(end.x, 10);
  EXPECT_DOUBLE_EQ(end.y, 0);
  // The removed vertex was the one at y = 10, so a top of 0 shows the extents were worked out
  // again.
  EXPECT_DOUBLE_EQ(poly.GetExtents().top, 0) << "bounds follow";

  CQvxCurve line(2);
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(5, 0), drawing::kKindLine);
  RemoveLastVertex(line);
  ASSERT_TRUE(line.GetEndPoint(1, end));
  EXPECT_DOUBLE_EQ(end.x, 5);
}

}  // namespace
}  // namespace display
