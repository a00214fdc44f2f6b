#include <numbers>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_offset_options.h"
#include "geometry/kernel/geo_offset_raw.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/four_digit_section.h"
#include "geometry/kernel/tests/offset_test_support.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {


class OffsetRawTest : public GeoToleranceTest {};

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void ExpectSameBox(const GeoBox& a, const GeoBox& b, const std::string& where) {
  EXPECT_EQ(Bits(a.xmin), Bits(b.xmin)) << where;
  EXPECT_EQ(Bits(a.ymin), Bits(b.ymin)) << where;
  EXPECT_EQ(Bits(a.xmax), Bits(b.xmax)) << where;
  EXPECT_EQ(Bits(a.ymax), Bits(b.ymax)) << where;
}

void ExpectSameParam(const GeoParam& a, const GeoParam& b, const std::string& where) {
  EXPECT_EQ(Bits(a.t), Bits(b.t)) << where;
  EXPECT_EQ(a.span, b.span) << where;
  EXPECT_EQ(a.flag, b.flag) << where;
}

// The doubles of a line, arc or corner record, in order.
std::vector<double> GeometryValues(const GeoCurve* c) {
  if (const GeoLine* l = CurveLine(c)) return {l->x0, l->y0, l->x1, l->y1};
  if (const GeoArc* a = CurveArc(c)) return {a->x0, a->y0, a->bulge, a->x1, a->y1, a->isPoint ? 1.0 : 0.0};
  if (const GeoCorner* k = CurveCorner(c)) return {k->x, k->y, k->dx0, k->dy0, k->dx1, k->dy1};
  return {};
}

// Every field of every edge and run, to the bit.
void ExpectSameRuns(const GeoList* a, const GeoList* b) {
  ASSERT_EQ(a->count, b->count);
  int r = 0;
  for (GeoNode *na = a->head, *nb = b->head; na && nb; na = na->next, nb = nb->next, ++r) {
    const GeoContour* ra = ContourOf(na);
    const GeoContour* rb = ContourOf(nb);
    const std::string run = "run " + std::to_string(r);
    EXPECT_EQ(ra->closed, rb->closed) << run;
    EXPECT_EQ(ra->flags, rb->flags) << run;
    EXPECT_EQ(ra->origin, rb->origin) << run;
    ExpectSameBox(ra->bounds, rb->bounds, run);
    ASSERT_EQ(ra->edges->count, rb->edges->count) << run;
    int i = 0;
    for (GeoNode *ea = ra->edges->head, *eb = rb->edges->head; ea && eb; ea = ea->next, eb = eb->next, ++i) {
      const GeoEdge* x = EdgeOf(ea);
      const GeoEdge* y = EdgeOf(eb);
      const std::string where = run + " edge " + std::to_string(i);
      EXPECT_EQ(x->owner, ra) << where;
      EXPECT_EQ(y->owner, rb) << where;
      EXPECT_EQ(x->origin, y->origin) << where;
      EXPECT_EQ(x->sense, y->sense) << where;
      EXPECT_EQ(x->flags, y->flags) << where;
      EXPECT_EQ(x->joint, y->joint) << where;
      EXPECT_EQ(x->reserved, y->reserved) << where;
      for (int j = 0; j < 4; ++j) EXPECT_EQ(x->jointData[j], y->jointData[j]) << where;
      ASSERT_TRUE(x->curve && y->curve) << where;
      EXPECT_EQ(x->curve->kind, y->curve->kind) << where;
      EXPECT_EQ(x->curve->user, y->curve->user) << where;
      ExpectSameParam(x->curve->start, y->curve->start, where);
      ExpectSameParam(x->curve->end, y->curve->end, where);
      ExpectSameBox(x->curve->bounds, y->curve->bounds, where);
      const std::vector<double> gx = GeometryValues(x->curve), gy = GeometryValues(y->curve);
      ASSERT_EQ(gx.size(), gy.size()) << where;
      for (size_t k = 0; k < gx.size(); ++k) EXPECT_EQ(Bits(gx[k]), Bits(gy[k])) << where << " value " << k;
    }
  }
}

std::vector<GeoPoint> Star(int points, double outer, double inner) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 ? inner : outer, a = std::numbers::pi * i / points;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

std::vector<GeoPoint> FineCircle(int n, double r, double wobble = 0) {
  std::vector<GeoPoint> pts;
  unsigned seed = 12345;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double k = r + wobble * (static_cast<double>(seed >> 8) / (1u << 24) - 0.5);
    pts.push_back({k * std::cos(2 * std::numbers::pi * i / n), k * std::sin(2 * std::numbers::pi * i / n)});
  }
  return pts;
}

// A circle of radius 1 as one edge: one run of one edge, its own neighbour.
GeoRegion* OneEdgeCircle() {
  GeoList* edges = NewGeoList().release();
  ListAppend(edges, NewEdge(nullptr, NewCircle({3, 4}, 1).release(), 1));
  return NewRegionFromContour(NewContour(nullptr, edges));
}

// A dodecagon whose sides step sideways by a turn just past the tangent
// angle, right then left: its offset runs meet across gaps small enough to
// be closed, the first run's start among them. The step is a side of
// length first between sides of length side.
std::vector<GeoPoint> KinkedDodecagon(double kink = 1.83e-4, double first = 1, double side = 5) {
  std::vector<GeoPoint> pts;
  GeoPoint p{0, 0};
  double heading = 0;
  auto go = [&](double length) { p = {p.x + length * std::cos(heading), p.y + length * std::sin(heading)}; };
  for (int k = 0; k < 12; ++k) {
    pts.push_back(p);  // the right turn
    heading -= kink;
    go(first);
    pts.push_back(p);  // the left turn back
    heading += kink;
    go(side);
    pts.push_back(p);  // the corner
    heading += std::numbers::pi / 6;
    go(side);
  }
  return pts;
}

// A source split into runs while its edges are copied (and offset on the
// way) must give the runs of the plain path, which copies every edge first
// and offsets the runs afterwards: the same joints, zero arcs, gaps closed,
// end caps of an open source, rebuilt runs and marks, to the last bit, and
// the source untouched.
TEST_F(OffsetRawTest, RunsOfCopiesMadeOnTheWayMatchThePlainPath) {
  struct ShapeCase {
    const char* name;
    std::vector<GeoPoint> pts;
    std::vector<double> bulges;  // a bulge per side; none for lines, no points for the circle
    // The largest coordinate whose tolerances apply (ApplyExtentTolerance),
    // or 0 for the fixture's.
    double extent = 0;
  };
  const ShapeCase shapes[] = {
      {"arc sides", {{0, 0}, {6, 0}, {6, 3}, {0, 3}}, {0, 0.3, 0, -0.3}},
      // A semicircular notch of radius 0.5: its offset collapses beyond that.
      {"notch", {{0, 0}, {4, 0}, {4, 4}, {2.5, 4}, {1.5, 4}, {0, 4}}, {0, 0, 0, -1, 0, 0}},
      // Thousands of small convex turns: a zero arc at each.
      {"fine circle", FineCircle(4000, 10), {}},
      {"fine polygon", FineCircle(48, 10), {}},
      // Turns scattered about zero: many runs, joined across small gaps.
      {"wobbly circle", FineCircle(3000, 10, 4e-5), {}},
      {"star", Star(7, 5, 2), {}},
      {"kinked dodecagon", KinkedDodecagon(), {}},
      {"one-edge circle", {}, {}},
      {"dodecagon from a tangent vertex", DodecagonFromTangentVertex(), {}},
      {"bulged star", Star(5, 5, 2), {0.2, -0.1, 0.2, -0.1, 0.2, -0.1, 0.2, -0.1, 0.2, -0.1}},
      // Gaps joining a long line to a short one: only the long one moves.
      {"uneven kinks", KinkedDodecagon(1.83e-4, 0.2), {}},
      {"uneven tangent kinks", KinkedDodecagon(1e-4, 0.2), {}},
      // At a drawing's tolerances the neighbours of a fine outline are
      // collinear to them: the cuts of common parts and of ends apart, the
      // faint kinks' ends within GeoEps of the other side's range.
      {"fine section", FourDigitOfVertices(1000), {}, 200},
      {"faint kinks", KinkedDodecagon(6e-7, 15, 15), {}, 200},
  };
  const int styles[] = {-1, kOffsetCornerRound, kOffsetCornerMitred, kOffsetCornerSquared};
  for (const ShapeCase& s : shapes) {
    ScopedGeoTolerance keep;
    if (s.extent > 0) ApplyExtentTolerance(s.extent);
    for (int variant = 0; variant < 4; ++variant) {
      const bool reversed = variant & 1, open = variant & 2;
      GeoRegionPtr region(s.pts.empty() ? OneEdgeCircle() : PolygonRegion(s.pts, s.bulges));
      ASSERT_TRUE(region) << s.name;
      GeoContour* c = ContourOf(region->contours->head);
      if (reversed) ReverseContour(c);
      ASSERT_TRUE(c->closed) << s.name;
      if (open) {
        // The outline without its last side: an open chain with end caps.
        if (c->edges->count < 3) continue;
        FreeEdge(EdgeOf(c->edges->tail));
        ListRemoveTail(c->edges);
        UpdateClosedFlag(c);
        ASSERT_FALSE(c->closed) << s.name;
      }
      std::vector<std::int32_t> joints;
      for (void* v : GeoListRange(c->edges)) joints.push_back(static_cast<GeoEdge*>(v)->joint);
      for (int style : styles) {
        OptionsPtr o(style < 0 ? nullptr : SetOffsetCornerStyle(nullptr, style));
        for (double D : {0.05, 0.7, 2.0}) {
          SCOPED_TRACE(std::string(s.name) + (reversed ? " reversed" : "") + (open ? " open" : "") + " style " + std::to_string(style) +
                       " d " + std::to_string(D));
          OffsetRunsPtr made(SplitCopiesIntoOffsetRuns(c, D, o.get(), nullptr));
          ASSERT_TRUE(made);
          OffsetRuns(made.get(), D, o.get(), nullptr);
          GeoList* copies = CopyEdgesForOffset(c, D, nullptr, nullptr);
          ASSERT_TRUE(copies);
          OffsetRunsPtr plain(SplitIntoOffsetRuns(c, copies, D, nullptr, nullptr));
          ASSERT_TRUE(plain);
          OffsetRuns(plain.get(), D, o.get(), nullptr);
          ExpectSameRuns(made.get(), plain.get());
          int i = 0;
          for (void* v : GeoListRange(c->edges)) EXPECT_EQ(static_cast<GeoEdge*>(v)->joint, joints[i++]);
        }
      }
    }
  }
}

}  // namespace
