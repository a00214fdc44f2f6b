/*
 * Checks HitTest, which decides whether a point lies on an entity within a tolerance t and reports
 * where. A table builds one entity per row through small helpers and checks the return value, the
 * segment index and the parameter; the index is -1 both for a miss and for a hit inside an area.
 * FakeDimension backs the dimension rows, so that text box, frame and centre can be set directly.
 * Separate tests cover the parameter along a curve, text, and block references, which are hit on
 * the entities they show.
 */
#include "display/hit_testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "display/entity_grips.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_build.h"

namespace display {
namespace {

// The list must hold at least one point, as the first starts the polyline. A ring is closed by
// repeating its first point at the end; nothing here closes it.
void Polyline(CQvxCurve& e, const std::vector<CPoint2D>& points) {
  e.StartPolyline(points[0]);
  for (size_t i = 1; i < points.size(); ++i) e.AddVertexRaw(points[i]);
}

// A region 0..30 square with a hole 10..20.
void HoledRegion(CQvxCurve& region) {
  CQvxCurve outline(1), hole(2);
  Polyline(outline, {{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}});
  // The side from (20, 20) to (10, 20) is the hole's segment 2. The outline's four sides are
  // counted first, so in the region it becomes 4 + 2 = 6.
  Polyline(hole, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  region.MakeRegion(outline, false, false, 0);
  region.AddRegionLoop(hole, false, false, 0);
}

// A dimension payload as a kind gives it: a text box, a centre, a frame flag.
class FakeDimension : public CEntityPayload, public DimensionHandleSource {
 public:
  FakeDimension(bool framed, CPoint2D centre) : framed_(framed), centre_(centre) {
    box_ = drawing::NewPolylineFromXY(40, 40);
    // The sides count from (40, 40), so the top one at y = 45 is segment 2, the index the framed
    // row expects.
    for (auto [x, y] : {std::pair{50.0, 40.0}, {50.0, 45.0}, {40.0, 45.0}, {40.0, 40.0}})
      drawing::PolylineAddXY(box_.get(), x, y);
  }
  // The copy builds its own box through the constructor and shares none with the source.
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<FakeDimension>(framed_, centre_); }
  void AppendCharacteristicPoints(const CQvxCurve&, CPointArray& points) const override { points.AddPoint(0, 0); }
  void AppendGripPoints(const CQvxCurve&, CPointArray& points, const CDrawingContext*) const override { points.AddPoint(45, 42.5); }
  bool HitCentre(CPoint2D& c) const override {
    c = centre_;
    return true;
  }
  const GeoCurve* TextBox() const override { return box_.get(); }
  bool FramesText() const override { return framed_; }

 private:
  bool framed_;
  CPoint2D centre_;
  GeoCurvePtr box_;
};

void Dimension(CQvxCurve& e, int kind, bool framed) {
  e.MakeSegment(CPoint2D(0, 0), CPoint2D(100, 0), drawing::kKindLine);  // the kind's outline
  // The kind is set after MakeSegment, which is itself given the line kind.
  e.SetKind(kind);
  e.SetPayload(std::make_unique<FakeDimension>(framed, CPoint2D(70, 70)));
}

struct Case {
  const char* name;
  std::function<void(CQvxCurve&)> build;
  double x, y, t;
  bool fourPoint;
  bool hit;
  int segment;  // -1: not a curve hit
};

TEST(HitTestingTest, TablePerKind) {
  // The radial rows measure |dx| + |dy| to the centre (70, 70) and need less than t = 1: 70.4
  // gives 0.8 and hits, 70.5 gives exactly 1 and misses. In the two point rows the cursor is 3
  // from the point, beyond t, so a hit has to come from the drawn size.
  const std::vector<Case> cases = {
      {"line through the point, four-point option", [](CQvxCurve& e) { e.MakeSegment({0, 0}, {10, 0}, 1); }, 5, 0, 1,
       true, true, 0},
      {"line 1.5 t away: missed at the point", [](CQvxCurve& e) { e.MakeSegment({0, 0}, {10, 0}, 1); }, 5, 1.5, 1,
       false, false, -1},
      {"line 1.5 t away: an offset point reaches it", [](CQvxCurve& e) { e.MakeSegment({0, 0}, {10, 0}, 1); }, 5, 1.5,
       1, true, true, 0},
      {"line beyond 2 t: never hit", [](CQvxCurve& e) { e.MakeSegment({0, 0}, {10, 0}, 1); }, 5, 2.01, 1, true,
       false, -1},
      {"polyline: index of the segment hit",
       [](CQvxCurve& e) { Polyline(e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}); }, 15, 10.5, 1, false, true, 2},
      {"polyline end point: on its last segment",
       [](CQvxCurve& e) { Polyline(e, {{0, 0}, {10, 0}, {10, 10}}); }, 10, 10, 0.5, false, true, 1},
      {"circle: centre is not on it", [](CQvxCurve& e) { e.MakeCircle({0, 0}, 10); }, 0, 0, 1, false, false, -1},
      {"circle: on its curve", [](CQvxCurve& e) { e.MakeCircle({0, 0}, 10); }, 0, 10.5, 1, false, true, 0},
      {"point drawn larger than the tolerance", [](CQvxCurve& e) { e.MakePoint({5, 5}, 1, 1, 4.0, "S", 0); }, 8, 5, 1,
       false, true, 0},
      {"point of relative size: the tolerance alone", [](CQvxCurve& e) { e.MakePoint({5, 5}, 1, 0, 4.0, "S", 0); }, 8,
       5, 1, false, false, -1},
      {"region: inside, away from every boundary", HoledRegion, 5, 25, 1, false, true, -1},
      {"region: in the hole", HoledRegion, 15, 15, 1, false, false, -1},
      {"region: on the outline", HoledRegion, 0.5, 15, 1, false, true, 0},
      {"region: on the hole's third side, counted after the outline", HoledRegion, 15, 20.5, 1, false, true, 4 + 2},
      {"region: outside", HoledRegion, 35, 15, 1, false, false, -1},
      {"rich-text box: inside its outline",
       [](CQvxCurve& e) {
         Polyline(e, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
         // With this kind the inside counts as a hit, although (10, 5) is 5 from the nearest side.
         // No segment was touched, hence the index -1.
         e.SetKind(drawing::kKindRichText);
       },
       10, 5, 1, false, true, -1},
      {"raster image: outside its outline",
       [](CQvxCurve& e) {
         Polyline(e, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
         e.SetKind(drawing::kKindRaster);
       },
       25, 5, 1, false, false, -1},
      {"linear dimension: on its outline", [](CQvxCurve& e) { Dimension(e, 17, false); }, 50, 0.5, 1, false, true, 0},
      {"linear dimension: inside the text box", [](CQvxCurve& e) { Dimension(e, 17, false); }, 45, 42, 1, false, true,
       -1},
      {"linear dimension: beside an unframed text box", [](CQvxCurve& e) { Dimension(e, 17, false); }, 45, 45.5, 1,
       false, false, -1},
      {"linear dimension: beside a framed text box", [](CQvxCurve& e) { Dimension(e, 17, true); }, 45, 45.5, 1, false,
       true, 2},
      {"ordinate dimension: the centre does not count", [](CQvxCurve& e) { Dimension(e, 19, false); }, 70.2, 70.2, 1,
       false, false, -1},
      {"radial dimension: near its centre", [](CQvxCurve& e) { Dimension(e, 21, false); }, 70.4, 70.4, 1, false, true,
       -1},
      {"radial dimension: a Manhattan distance of t is too far", [](CQvxCurve& e) { Dimension(e, 21, false); }, 70.5,
       70.5, 1, false, false, -1},
      {"entity without a curve", [](CQvxCurve& e) { e.SetKind(drawing::kKindPolyline); }, 0, 0, 100, false, false,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(7);
    c.build(e);
    // Values that no row expects, so a HitTest that left its outputs unset on a miss would fail
    // the checks below.
    int segment = 99;
    double parameter = 99;
    EXPECT_EQ(HitTest(e, c.x, c.y, c.t, c.fourPoint, &segment, &parameter), c.hit);
    EXPECT_EQ(segment, c.segment);
    // This covers area hits as well as misses: without a curve hit there is no place along the
    // curve to report.
    if (c.segment < 0) {
      EXPECT_EQ(parameter, 0.0);
    }
  }
}

TEST(HitTestingTest, ParameterOfACurveHitLiesOnItsSegment) {
  CQvxCurve e(1);
  Polyline(e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
  int segment = -1;
  double parameter = 0;
  // The cursor is 0.2 off the segment from (10, 0) to (10, 10) and a quarter of the way along it.
  // The parameter is the segment index plus the share covered: 1 + 2.5 / 10 = 1.25.
  ASSERT_TRUE(HitTest(e, 10.2, 2.5, 0.5, false, &segment, &parameter));
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(parameter, 1.25, 1e-9);
  EXPECT_TRUE(HitTest(e, 10.2, 2.5, 0.5, false)) << "the outputs are optional";
}

TEST(HitTestingTest, TextIsNeverHitByTheBandAroundItsOutline) {
  TextStyle style;
  style.name = "Standard";
  CQvxCurve text(1);
  ASSERT_TRUE(MakeText(text, "ABC", CPoint2D(10, 10), 0.0, 0.0, 5.0, 2, style));
  const CRectD box = text.GetExtents();
  const double midY = (box.top + box.bottom) / 2;
  // Within the tolerance of the outline's right side but outside it.
  EXPECT_FALSE(HitTest(text, box.right + 0.5, midY, 1.0, true));
  // The point is 0.5 from the box with a tolerance of 1, so a plain curve test on the outline
  // would hit. Text has to refuse it with and without the offset points.
  EXPECT_FALSE(HitTest(text, box.right + 0.5, midY, 1.0, false));
}

TEST(HitTestingTest, BlockReferenceIsHitOnTheEntitiesItShows) {
  CQvxCurves collection;
  CBlockDefinition* block = collection.GetBlocks()->Add(collection, "Diagonal");
  ASSERT_NE(block, nullptr);
  CQvxCurve& line = *block->entities->GetAt(block->entities->AddNew());
  // Inserted at (100, 100) with scales of 1, this line shows from (100, 100) to (110, 110).
  line.MakeSegment(CPoint2D(0, 0), CPoint2D(10, 10), drawing::kKindLine);
  CQvxCurve& ref = *collection.GetAt(collection.AddNew());
  ASSERT_TRUE(drawing::MakeBlockReference(ref, *block, &collection, collection, CPoint2D(100, 100), 0, 0, 1, 1, 0));
  // (105, 105.5) is about 0.35 from the line shown. (108, 102) is inside the line's bounding box
  // but about 4.2 from the line, so testing the box alone would give a false hit.
  struct Case {
    const char* name;
    double x, y;
    bool hit;
  } cases[] = {
      {"on the line it shows", 105, 105.5, true},
      {"inside its box, away from the line", 108, 102, false},
      {"outside its box", 95, 95, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(ref, c.x, c.y, 1, false), c.hit) << c.name;
}

}  // namespace
}  // namespace display
