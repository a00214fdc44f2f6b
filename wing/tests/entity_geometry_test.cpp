/*
 * Checks the CElementGeometry helpers on small shapes whose answers can be worked out by hand:
 * crossings, rays, tangents, clipping, splitting, trimming and offsets. Polyline builds the test
 * curves from point lists, and Section supplies the outline that several tests share. The helpers
 * report success as a bool and write their result into out parameters, which the tests read back
 * through EndOf and VerticesOf. Several tests first fix the drawing tolerance at 0.02 with a
 * scoped object that lives until the test ends. The test of repeated offsets compares vertex bytes
 * with an offset made directly by drawing::OffsetPolylineCurve.
 */
#include "wing/entity_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/entity_offset.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"

namespace {


// The list must hold at least one point, because points[0] is read unchecked to start the
// polyline. For a closed curve the first point must not be repeated at the end of the list:
// ClosePolyline supplies the way back to it.
std::unique_ptr<CQvxCurve> Polyline(const std::vector<CPoint2D>& points, bool closed) {
  auto e = std::make_unique<CQvxCurve>();
  e->StartPolyline(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) e->AddVertex(points[i]);
  if (closed) e->ClosePolyline();
  return e;
}

// A section-like outline: nose at (0, 0), trailing edge at (100, 0), upper
// surface up to y 10 and lower surface down to y -4, clockwise.
std::unique_ptr<CQvxCurve> Section() {
  return Polyline({{0, 0}, {20, 10}, {60, 8}, {100, 0}, {60, -3}, {20, -4}}, true);
}

TEST(ElementGeometry, VerticalCrossings) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto section = Section();
  const CQvxCurve& s = *section;
  CPoint2D up, low;
  // x = 20 runs exactly through the vertices (20, 10) and (20, -4). Each belongs to two segments,
  // so a crossing found twice at a joint must not upset the upper and lower pair.
  ASSERT_TRUE(CElementGeometry::IntersectVerticalAtX(s, 20, up, low));
  EXPECT_NEAR(up.y, 10, 1e-9);
  EXPECT_NEAR(low.y, -4, 1e-9);
  // Here both crossings fall inside segments. Halfway from (20, 10) to (60, 8) gives y 9, and
  // halfway from (60, -3) to (20, -4) gives -3.5.
  ASSERT_TRUE(CElementGeometry::IntersectVerticalAtX(s, 40, up, low));
  EXPECT_NEAR(up.x, 40, 1e-9);
  EXPECT_NEAR(up.y, 9, 1e-9);
  EXPECT_NEAR(low.y, -3.5, 1e-9);
  EXPECT_FALSE(CElementGeometry::IntersectVerticalAtX(s, 120, up, low));

  // An open curve crossed once: a single point, but no upper and lower pair.
  const auto upper = Polyline({{0, 0}, {20, 10}, {100, 0}}, false);
  CPoint2D p;
  // x = 60 is halfway along the piece from (20, 10) to (100, 0), hence y 5. PointAtX is content
  // with one crossing, where IntersectVerticalAtX needs two and returns false.
  ASSERT_TRUE(CElementGeometry::PointAtX(*upper, 60, p));
  EXPECT_NEAR(p.y, 5, 1e-9);
  EXPECT_FALSE(CElementGeometry::IntersectVerticalAtX(*upper, 60, up, low));
  EXPECT_FALSE(CElementGeometry::PointAtX(*upper, -5, p));
}

TEST(ElementGeometry, RaysAndLines) {
  const auto section = Section();
  const CQvxCurve& s = *section;
  CPoint2D hit;
  // The ray starts inside the outline, so it meets only the upper surface ahead of it: 10 - 2 * 30
  // / 40 = 8.5 at x = 50.
  ASSERT_TRUE(CElementGeometry::RayHit(s, {50, 0}, std::numbers::pi / 2, hit));
  EXPECT_NEAR(hit.x, 50, 1e-9);
  EXPECT_NEAR(hit.y, 8.5, 1e-9);
  // From outside, pointing away: nothing; a line finds it behind.
  EXPECT_FALSE(CElementGeometry::RayHit(s, {50, 20}, std::numbers::pi / 2, hit));
  // The line crosses both surfaces, at y 8.5 and y -3.25. Only x is checked, so the test does not
  // settle which of the two is returned.
  ASSERT_TRUE(CElementGeometry::LineHit(s, {50, 20}, std::numbers::pi / 2, hit));
  EXPECT_NEAR(hit.x, 50, 1e-9);
  // The factor weighs the first argument, the reverse of the usual lerp: 1 gives the first value
  // and 0 the second. With 0.25 the result is 0.25 * 10 + 0.75 * 20 = 17.5.
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 0), 20);
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 1), 10);
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 0.25), 17.5);
}

TEST(ElementGeometry, TangentAngles) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto line = Polyline({{0, 0}, {10, 10}}, false);
  double a = 0;
  // With true the angle follows the drawing direction of the curve, here pi/4. With false pi is
  // taken off, which gives -3 pi/4.
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*line, {5, 5}, a, true));
  EXPECT_NEAR(a, std::numbers::pi / 4, 1e-9);
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*line, {5, 5}, a, false));
  EXPECT_NEAR(a, -3 * std::numbers::pi / 4, 1e-9);
  // The point (5, 5.1) lies about 0.07 from the line, more than the tolerance of 0.02, so it does
  // not count as being on the curve.
  EXPECT_FALSE(CElementGeometry::TangentAngleAt(*line, {5, 5.1}, a, true)) << "off the entity";

  // Reversed by pi, a direction along +x lands at -pi, never at +pi.
  const auto back = Polyline({{10, 0}, {0, 0}}, false);
  // This line runs towards -x, so its own direction is pi and the reversed one is 0. The next line
  // runs towards +x, and its 0 becomes -pi.
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*back, {5, 0}, a, false));
  EXPECT_NEAR(a, 0, 1e-9);
  const auto fwd = Polyline({{0, 0}, {10, 0}}, false);
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*fwd, {5, 0}, a, false));
  EXPECT_NEAR(a, -std::numbers::pi, 1e-9);

  // On a clockwise section both angles point the same way along the chord.
  double up = 0, low = 0;
  // Drawn clockwise, the upper surface runs towards +x and the lower one towards -x. Both cosines
  // being negative therefore means that the upper tangent was turned round and the lower one kept.
  ASSERT_TRUE(CElementGeometry::TangentAnglesAt(*Section(), {40, 9}, {40, -3.5}, up, low));
  EXPECT_LT(std::cos(up), 0);
  EXPECT_LT(std::cos(low), 0);
}

// The flag is not symmetric. With true the polyline is reversed only if it runs towards -x, so
// both such cases start at x 0. With false it is reversed whatever its direction, so a caller who
// passes false twice gets the first order back.
TEST(ElementGeometry, OrientPolylines) {
  struct Case {
    std::vector<CPoint2D> points;
    bool towardsPlusX;
    double startX;
  } cases[] = {
      {{{0, 0}, {10, 1}}, true, 0},
      {{{10, 0}, {0, 1}}, true, 0},
      {{{0, 0}, {10, 1}}, false, 10},
      {{{10, 0}, {0, 1}}, false, 0},  // reversed even when it already runs towards -x
  };
  for (const auto& c : cases) {
    auto e = Polyline(c.points, false);
    ASSERT_TRUE(CElementGeometry::OrientPolyline(*e, c.towardsPlusX));
    CPoint2D start;
    ASSERT_TRUE(e->GetEndPoint(0, start));
    EXPECT_EQ(start.x, c.startX);
  }
  // A plain line segment is not a polyline and is refused, even though it has two ends that could
  // be swapped. An empty list, in contrast, counts as success because nothing in it fails.
  CQvxCurve line;
  ASSERT_TRUE(line.MakeSegment({0, 0}, {1, 1}, drawing::kKindLine));
  EXPECT_FALSE(CElementGeometry::OrientPolyline(line, true));

  CQvxCurves none;
  EXPECT_TRUE(CElementGeometry::OrientPolylines(none, true));
}

// End 0 is the start of the curve and end 1 its finish. EXPECT is used because the ASSERT macros
// return without a value and so cannot stand in a function that returns one.
CPoint2D EndOf(const CQvxCurve& e, int end) {
  CPoint2D p;
  EXPECT_TRUE(e.GetEndPoint(end, p));
  return p;
}

// The vertices of a polyline in order, end point included.
std::vector<CPoint2D> VerticesOf(const CQvxCurve& e) {
  std::vector<CPoint2D> out;
  // Neighbouring pieces share a point, so the start of each piece plus the end of the last one
  // gives every vertex once. A closed outline shows its first point again at the back, and a curve
  // without pieces gives an empty vector.
  const auto pieces = drawing::PolylinePieces(e.GetCurve());
  for (const auto& p : pieces) out.emplace_back(p.s.x, p.s.y);
  if (!pieces.empty()) out.emplace_back(pieces.back().e.x, pieces.back().e.y);
  return out;
}

TEST(ElementGeometry, ClipPolylineToX) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto line = Polyline({{0, 0}, {50, 5}, {100, 0}}, false);
  // The third case cuts 20 mm off each end and then lengthens the result by the tolerance along
  // the sloping segment. The slope is 1 in 10, so the x share is 0.02 * 10 / hypot(10, 1), about
  // 0.0199, and the ends land near 19.9801 and 80.0199. The checks use 1e-6, fine enough to tell a
  // lengthened end from a plain cut.
  struct Case {
    double from, to, startX, endX;
  } cases[] = {
      {0.5, 99.5, 0, 100},             // within 1 mm of the ends: untouched
      {3, 97, 3, 97},                  // clipped, but the span is under 5 mm past: not lengthened
      {20, 80, 20 - 0.02 * 10 / std::hypot(10.0, 1.0), 80 + 0.02 * 10 / std::hypot(10.0, 1.0)},
      {-50, 150, 0, 100},              // bounds outside: nothing to cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    CQvxCurve out;
    ASSERT_TRUE(CElementGeometry::ClipPolylineToX(*line, out, c.from, c.to));
    EXPECT_NEAR(EndOf(out, 0).x, c.startX, 1e-6);
    EXPECT_NEAR(EndOf(out, 1).x, c.endX, 1e-6);
  }
  EXPECT_NEAR(EndOf(*line, 1).x, 100, 1e-12) << "the source is never changed";

  // Only polylines are clipped. A line segment over the same span is refused, and the output stays
  // without a curve.
  CQvxCurve segment, out;
  ASSERT_TRUE(segment.MakeSegment({0, 0}, {100, 0}, drawing::kKindLine));
  EXPECT_FALSE(CElementGeometry::ClipPolylineToX(segment, out, 10, 90));
  EXPECT_EQ(out.GetCurve(), nullptr);
}

TEST(ElementGeometry, PrepareClosedOutline) {
  // Each outline is the section, possibly reversed or starting elsewhere.
  struct Case {
    const char* name;
    std::vector<CPoint2D> points;
    bool startAtRight;
    CPoint2D start, second;
  } cases[] = {
      {"clockwise from the nose", {{0, 0}, {20, 10}, {60, 8}, {100, 0}, {60, -3}, {20, -4}}, false, {0, 0}, {20, 10}},
      {"counter-clockwise", {{0, 0}, {20, -4}, {60, -3}, {100, 0}, {60, 8}, {20, 10}}, false, {0, 0}, {20, 10}},
      {"starting mid-surface", {{60, 8}, {100, 0}, {60, -3}, {20, -4}, {0, 0}, {20, 10}}, false, {0, 0}, {20, 10}},
      {"from the trailing edge", {{60, 8}, {100, 0}, {60, -3}, {20, -4}, {0, 0}, {20, 10}}, true, {100, 0}, {60, -3}},
      // Within 1 mm of the least x: kept as it starts, not broken at (0, 0).
      {"near the extreme", {{0.5, 1}, {20, 10}, {60, 8}, {100, 0}, {60, -3}, {20, -4}, {0, 0}}, false, {0.5, 1},
       {20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outline = Polyline(c.points, true);
    CQvxCurve out;
    ASSERT_TRUE(CElementGeometry::PrepareClosedOutline(*outline, out, c.startAtRight));
    EXPECT_TRUE(CQvxCurve::IsClockwise(out.GetCurve())) << "always clockwise";
    const auto v = VerticesOf(out);
    ASSERT_GE(v.size(), 3u);
    EXPECT_NEAR(v[0].x, c.start.x, 1e-9);
    EXPECT_NEAR(v[0].y, c.start.y, 1e-9);
    EXPECT_NEAR(v[1].x, c.second.x, 1e-9);
    EXPECT_NEAR(v[1].y, c.second.y, 1e-9);
    EXPECT_NEAR(v.back().x, c.start.x, 1e-9) << "still closed";
    // Neither the starting vertex nor the direction changes the size of the area, so equal values
    // show that no corner was lost on the way. The absolute values drop the sign, which a reversal
    // can flip.
    EXPECT_NEAR(std::abs(drawing::GetCurveArea(out.GetCurve(), false)),
                std::abs(drawing::GetCurveArea(outline->GetCurve(), false)), 1e-9);
  }
  CQvxCurve segment, out;
  ASSERT_TRUE(segment.MakeSegment({0, 0}, {100, 0}, drawing::kKindLine));
  EXPECT_FALSE(CElementGeometry::PrepareClosedOutline(segment, out, false));
  EXPECT_EQ(out.GetCurve(), nullptr);
}

TEST(ElementGeometry, SplitOutlineAtNose) {
  // Lifted by 50 mm the nose ray along y = 0 misses: the segment start of
  // least x stands for the nose.
  for (double lift : {0.0, 50.0}) {
    SCOPED_TRACE(lift);
    // The outline starts at (60, 8), partway along the upper surface, so the upper part has to run
    // across the original start. Each part holds four vertices: lower goes 100, 60, 20, 0 in x and
    // upper goes 0, 20, 60, 100.
    const auto outline =
        Polyline({{60, 8 + lift}, {100, lift}, {60, -3 + lift}, {20, -4 + lift}, {0, lift}, {20, 10 + lift}}, true);
    CQvxCurve lower, upper;
    ASSERT_TRUE(CElementGeometry::SplitOutlineAtNose(*outline, lower, upper));
    const auto lv = VerticesOf(lower), uv = VerticesOf(upper);
    ASSERT_EQ(lv.size(), 4u);
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_NEAR(lv.front().x, 100, 1e-9);
    EXPECT_NEAR(lv.back().x, 0, 1e-6);
    EXPECT_NEAR(lv.back().y, lift, 1e-6);
    EXPECT_NEAR(lv[1].y, -3 + lift, 1e-9) << "lower runs along the lower surface";
    EXPECT_NEAR(uv.front().x, 0, 1e-6);
    EXPECT_NEAR(uv[1].y, 10 + lift, 1e-9);
    EXPECT_NEAR(uv.back().x, 100, 1e-9);
  }
}

TEST(ElementGeometry, TrimOutline) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto section = Section();
  // The segments a and b mark where the part begins and ends, and each must cross the outline
  // exactly once. In the first case they meet the upper surface at (40, 9) and (80, 4), and the
  // length is the sum of the two straight stretches that meet at (60, 8).
  struct Case {
    const char* name;
    CPoint2D a1, a2, b1, b2;
    bool startAtRight, ok;
    CPoint2D from, to;
    double length;
  } cases[] = {
      {"along the upper surface", {40, 5}, {40, 15}, {80, 0.5}, {80, 15}, false, true, {40, 9}, {80, 4},
       std::hypot(20.0, 1.0) + std::hypot(20.0, 4.0)},
      // From the trailing edge the upper crossing comes late: the part runs
      // on through the start.
      {"through the start", {40, 5}, {40, 15}, {40, -1}, {40, -10}, true, true, {40, 9}, {40, -3.5},
       std::hypot(20.0, 1.0) + std::hypot(40.0, 8.0) + std::hypot(40.0, 3.0) + std::hypot(20.0, 0.5)},
      {"a segment crossing twice", {40, -10}, {40, 20}, {80, 0.5}, {80, 15}, false, false, {}, {}, 0},
      {"a segment missing", {140, -10}, {140, 20}, {80, 0.5}, {80, 15}, false, false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve out;
    // In the second case the outline starts at (100, 0) and runs clockwise, so it meets (40, -3.5)
    // before (40, 9). The part from a to b therefore passes the start, by way of (60, 8), (100, 0)
    // and (60, -3).
    ASSERT_EQ(CElementGeometry::TrimOutlineBetweenSegments(*section, out, c.a1, c.a2, c.b1, c.b2, c.startAtRight),
              c.ok);
    if (!c.ok) {
      EXPECT_EQ(out.GetCurve(), nullptr) << "emptied on failure";
      continue;
    }
    EXPECT_NEAR(EndOf(out, 0).x, c.from.x, 1e-6);
    EXPECT_NEAR(EndOf(out, 0).y, c.from.y, 1e-6);
    EXPECT_NEAR(EndOf(out, 1).x, c.to.x, 1e-6);
    EXPECT_NEAR(EndOf(out, 1).y, c.to.y, 1e-6);
    EXPECT_NEAR(out.GetLength(), c.length, 1e-6);
  }

  // Rays from inside: up to the upper surface, round the trailing edge, down
  // to the lower surface.
  CQvxCurve out;
  // At x = 50 the upper surface has y 8.5 and the lower one -3.25. The extent check proves that
  // the part goes round the trailing edge at x = 100 and not back over the nose.
  ASSERT_TRUE(CElementGeometry::TrimOutlineBetweenRays(*section, out, {50, 0}, std::numbers::pi / 2, -std::numbers::pi / 2, false));
  EXPECT_NEAR(EndOf(out, 0).y, 8.5, 1e-6);
  EXPECT_NEAR(EndOf(out, 1).y, -3.25, 1e-6);
  EXPECT_GT(out.GetExtents().right, 99.999);
  // A second ray pointing away from the outline finds nothing.
  EXPECT_FALSE(CElementGeometry::TrimOutlineBetweenRays(*section, out, {150, 0}, std::numbers::pi, 0, false));
  // The same out still held the part from the successful call, so this shows that a failure clears
  // an old result and does not merely leave a fresh curve empty.
  EXPECT_EQ(out.GetCurve(), nullptr);
}

TEST(ElementGeometry, Offsets) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto line = Polyline({{0, 0}, {100, 0}}, false);

  CQvxCurve copy;
  ASSERT_TRUE(CElementGeometry::OffsetPolylineLongest(*line, copy, 0.09));
  EXPECT_NEAR(EndOf(copy, 0).y, 0, 1e-12) << "under 0.1 mm a plain copy";
  CQvxCurve moved;
  ASSERT_TRUE(CElementGeometry::OffsetPolylineLongest(*line, moved, 2));
  EXPECT_NEAR(std::abs(EndOf(moved, 0).y), 2, 1e-6);
  EXPECT_NEAR(moved.GetLength(), 100, 1e-6);
  CQvxCurve segment;
  ASSERT_TRUE(segment.MakeSegment({0, 0}, {100, 0}, drawing::kKindLine));
  // Refusing the segment must leave moved as it was, because its start point is read again just
  // below to find the offset side.
  EXPECT_FALSE(CElementGeometry::OffsetPolylineLongest(segment, moved, 2));

  // The offset side follows the sign; mirroring takes the other side and
  // keeps the direction, a real offset otherwise reverses it by pi, and no
  // offset gives the plain tangent.
  const double side = EndOf(moved, 0).y / 2;
  struct Case {
    double d;
    bool mirrored;
    double y, angle;
  } cases[] = {
      {2, false, 2 * side, -std::numbers::pi},
      {2, true, -2 * side, 0},
      {0.001, false, 0, 0},
      {0.001, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << (c.mirrored ? " mirrored" : ""));
    CPoint2D p;
    // The starting value 1 matches no expected angle, so a call that forgets to write the angle is
    // caught.
    double angle = 1;
    ASSERT_TRUE(CElementGeometry::OffsetCurveCrossingAtX(*line, 30, c.d, p, angle, c.mirrored));
    EXPECT_NEAR(p.x, 30, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-6);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
  CPoint2D p;
  double angle = 0;
  EXPECT_FALSE(CElementGeometry::OffsetCurveCrossingAtX(*line, 130, 2, p, angle, false));

  // A closed box offset by 1 mm: the crossings move out or in together.
  const auto box = Polyline({{0, 0}, {0, 10}, {100, 10}, {100, 0}}, true);
  CPoint2D up, low;
  double ua = 0, la = 0;
  // The box is 10 high, so the crossings end up at 11 and -1 or at 9 and 1. Either way they add up
  // to 10, and their distance, 12 or 8, differs from 10 by 2.
  ASSERT_TRUE(CElementGeometry::OffsetCrossingsAtX(*box, 50, 1, up, low, ua, la));
  EXPECT_NEAR(up.y + low.y, 10, 1e-6);
  EXPECT_NEAR(std::abs(up.y - low.y - 10), 2, 1e-6);
  EXPECT_NEAR(std::abs(std::cos(ua)), 1, 1e-9);
  EXPECT_NEAR(std::cos(ua), std::cos(la), 1e-9) << "both angles point the same way along the chord";
  ASSERT_TRUE(CElementGeometry::OffsetCrossingsAtX(*box, 50, 0.001, up, low, ua, la));
  EXPECT_NEAR(up.y, 10, 1e-9);
  EXPECT_NEAR(low.y, 0, 1e-9);
  EXPECT_FALSE(CElementGeometry::OffsetCrossingsAtX(*box, 150, 1, up, low, ua, la));
}

// The vertices of the longest piece drawing::OffsetPolylineCurve makes, bit
// for bit, or empty.
std::vector<GeoVertex> FreshLongestOffset(const CQvxCurve& source, double d) {
  // This is the reference for the memo test: it calls the drawing function directly and picks the
  // longest piece itself. Of equally long pieces the first is kept, since the comparison is
  // strict, and a different rule for ties could make the two results differ.
  CQvxCurves pieces;
  if (!drawing::OffsetPolylineCurve(pieces, d, source.GetCurve()) || pieces.GetCount() == 0) return {};
  const CQvxCurve* longest = pieces.GetAt(0);
  for (int i = 1; i < pieces.GetCount(); ++i)
    if (pieces.GetAt(i)->GetLength() > longest->GetLength()) longest = pieces.GetAt(i);
  const GeoVertexArray* v = drawing::PolylineVertices(longest->GetCurve());
  // The vertices are copied into a vector so that the result does not depend on the local list of
  // pieces.
  return v ? std::vector<GeoVertex>(v->verts, v->verts + v->count) : std::vector<GeoVertex>{};
}

// Comparing bytes is stricter than comparing doubles: even 0.0 and -0.0 differ. An empty reference
// never matches, so a failed fresh offset cannot pass as equal.
bool SameBits(const std::vector<GeoVertex>& a, const CQvxCurve& b) {
  const GeoVertexArray* v = drawing::PolylineVertices(b.GetCurve());
  return v && !a.empty() && static_cast<size_t>(v->count) == a.size() &&
         std::memcmp(a.data(), v->verts, a.size() * sizeof(GeoVertex)) == 0;
}

// Repeated offsets are copied from the thread's last results: every one must
// be what a fresh offset gives, whatever changed in between (the distance,
// a vertex moved in place, either tolerance).
TEST(ElementGeometry, RepeatedOffsetsMatchFreshOnes) {
  drawing::ScopedLinearTolerance tol(0.02);
  std::vector<CPoint2D> points;
  // This gives 41 points from x 0 to 100 on a wavy, rising line. Vertex 20, the one moved later,
  // sits in the middle at x = 50.
  for (int i = 0; i <= 40; ++i) points.push_back({2.5 * i, 6 * std::sin(i * 0.3) + 0.02 * i * i});
  const auto surface = Polyline(points, false);
  // The pointer reaches into the curve's own vertex array, so a step can change a coordinate
  // without calling any method of the curve.
  GeoVertexArray* vertices = drawing::PolylineVertices(surface->GetCurve());
  ASSERT_NE(vertices, nullptr);
  std::vector<GeoVertex> first;
  // Either marks steps where equality with the first result is not settled beforehand. Adding 1e-3
  // and taking it off again may leave a rounding difference in vertex 20, and another tolerance
  // may or may not change the offset.
  enum class First { Same, Differs, Either };
  struct Step {
    const char* what;
    double d;
    double linearTolerance;
    double kernelEps;   // 0: as it is
    double moveVertex;  // added to vertex 20's y before the offset
    First likeFirst;
  };
  const Step steps[] = {
      {"first", 0.5, 0.02, 0, 0, First::Same},
      {"again", 0.5, 0.02, 0, 0, First::Same},
      {"other distance", 0.4, 0.02, 0, 0, First::Differs},
      {"first again", 0.5, 0.02, 0, 0, First::Same},
      {"vertex moved in place", 0.5, 0.02, 0, 1e-3, First::Differs},
      {"moved back", 0.5, 0.02, 0, -1e-3, First::Either},
      {"linear tolerance", 0.5, 0.01, 0, 0, First::Either},
      {"kernel tolerance", 0.5, 0.02, 1e-7, 0, First::Either},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The moves add up over the steps: the vertex stays displaced until the step that moves it
    // back.
    vertices->verts[20].y += s.moveVertex;
    drawing::ScopedLinearTolerance stepTol(s.linearTolerance);
    ScopedGeoTolerance kernel;
    if (s.kernelEps > 0) SetLinearTolerance(s.kernelEps);
    CQvxCurve memo;
    ASSERT_TRUE(CElementGeometry::OffsetPolylineLongest(*surface, memo, s.d));
    // The fresh offset is made in the same iteration, under the same tolerances and vertex
    // position as the memo. Otherwise a difference in bits would prove nothing.
    const std::vector<GeoVertex> fresh = FreshLongestOffset(*surface, s.d);
    EXPECT_TRUE(SameBits(fresh, memo));
    if (first.empty()) first = fresh;
    if (s.likeFirst != First::Either) {
      EXPECT_EQ(SameBits(first, memo), s.likeFirst == First::Same);
    }
  }
}


TEST(ElementGeometry, AddOffsetCopyTagsWhatItAddsAndLeavesNothingOnFailure) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto open = Polyline({{0, 0}, {50, 0}, {100, 10}}, false);
  CQvxCurves list;
  struct Case {
    const char* what;
    double d;
    double minY;
  } cases[] = {{"a tiny distance copies", 0.05, 0.0}, {"an offset lies beside the source", 2.0, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list carries over from case to case, so the new curve is looked for at the old count.
    // After both cases it holds two curves, the number the failed circle must leave unchanged.
    const int before = list.GetCount();
    ASSERT_TRUE(CElementGeometry::AddOffsetCopy(*open, list, c.d, 7, 11, 1));
    ASSERT_EQ(list.GetCount(), before + 1);
    const CQvxCurve& added = *list.GetAt(before);
    const CEntityWork* w = added.FindWork();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->panelKey, 7);
    EXPECT_EQ(w->stationKey, 11);
    EXPECT_EQ(w->elementValue, 1);
    CPoint2D p;
    // x = 25 lies on the flat first piece, where y is 0 in the source. The size of y is thus the
    // offset distance itself, whichever side is taken.
    ASSERT_TRUE(CElementGeometry::PointAtX(added, 25, p));
    EXPECT_NEAR(std::abs(p.y), c.minY, 1e-6);
  }
  // Only polylines are offset: a circle offset fails and is not left behind.
  CQvxCurve circle;
  circle.MakeCircle({0, 0}, 5);
  EXPECT_FALSE(CElementGeometry::AddOffsetCopy(circle, list, 1.0, 7, 11, 0));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(ElementGeometry, EveryEntityStartsAsAHoleObstacle) {
  CQvxCurve e;
  EXPECT_TRUE(IsHoleObstacle(e)) << "before its working fields exist";
  TagEntityOwner(e, 1, 2, 0);
  EXPECT_TRUE(IsHoleObstacle(e)) << "tagging keeps the mark";
  // The mark is cleared before copying because true is also the answer for a curve without working
  // fields. A copy that lost the mark would read true and fail here.
  SetHoleObstacle(e, false);
  CQvxCurve copy;
  copy.CopyFrom(e);
  EXPECT_FALSE(IsHoleObstacle(copy)) << "a copy keeps a cleared mark";
}

}  // namespace
