/*
 * Turns entities into GEOS geometry and back, and checks the buffers and differences built on that
 * by kind, ring count, arc count and area. The helpers add entities to a collection and return
 * references, which tests go on using after adding more, so they rely on entities staying where
 * they are. Expected areas are sums of plain rectangles, triangles and circles. Where a result
 * depends closely on how arcs are flattened, a scoped linear tolerance holds for the length of the
 * test.
 */
#include "drawing/geos_operations.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include "drawing/linear_tolerance.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

// The result is null when the text cannot be parsed. The geometry does not depend on the reader,
// which can be destroyed at once. A call such as Wkt(...).get() is good only within its own
// statement, as the temporary owner frees the geometry at the end of it.
GeosGeometryPtr Wkt(const char* text) {
  GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosContext());
  GeosGeometryPtr g(GEOSWKTReader_read_r(GeosContext(), reader, text));
  GEOSWKTReader_destroy_r(GeosContext(), reader);
  return g;
}

// Closing means repeating the first corner as a fifth vertex; without it the outline has three
// sides and stays open.
CQvxCurve& Rectangle(CQvxCurves& c, double x0, double y0, double x1, double y1, bool closed = true) {
  CQvxCurve& e = AddPolyline(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  if (closed) e.AddVertex(CPoint2D(x0, y0));
  return e;
}

CQvxCurve& RegionRectangle(CQvxCurves& c, double x0, double y0, double x1, double y1) {
  CQvxCurve& e = Rectangle(c, x0, y0, x1, y1);
  // The curve is taken off the entity and handed back as the region's outline, so no copy is made.
  EXPECT_TRUE(MakeRegionFromOutline(e, e.DetachCurve()));
  return e;
}

int ArcCount(const CQvxCurve& e) {
  std::vector<CPathSegment> segments;
  e.GetSegments(segments, true);
  int arcs = 0;
  for (const CPathSegment& s : segments) arcs += s.arc;
  return arcs;
}

// Meant for points, lines and rings; GEOS gives no coordinate sequence for a polygon. The sequence
// belongs to the geometry and must not be freed. A ring's closing coordinate is counted too.
int CoordinateCount(const GEOSGeometry* g) {
  unsigned size = 0;
  GEOSCoordSeq_getSize_r(GeosContext(), GEOSGeom_getCoordSeq_r(GeosContext(), g), &size);
  return static_cast<int>(size);
}

}  // namespace

TEST(GeosConversionTest, ClosedOutlineIsAnExactRingOpenOneALineString) {
  CQvxCurves c;
  CQvxCurve& closed = Rectangle(c, 0, 0, 10, 10);
  // Within the tolerance of the start, but not on it: the ring still closes exactly.
  CQvxCurve& nearlyClosed = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.005, 0}});
  CQvxCurve& open = Rectangle(c, 0, 0, 10, 10, false);
  for (CQvxCurve* e : {&closed, &nearlyClosed}) {
    GeosGeometryPtr g = ToGeosGeometry(*e, false);
    ASSERT_TRUE(g);
    EXPECT_EQ(GEOSGeomTypeId_r(GeosContext(), g.get()), GEOS_LINEARRING);
    // For the nearly closed outline, 5 means that its last point was moved onto the start; adding
    // a closing point after it would give 6.
    EXPECT_EQ(CoordinateCount(g.get()), 5);
    // GEOS answers 2 when the check itself fails, so the result is compared with 1 and not just
    // taken as true.
    EXPECT_EQ(GEOSisRing_r(GeosContext(), g.get()), 1);
  }
  GeosGeometryPtr line = ToGeosGeometry(open, true);
  ASSERT_TRUE(line);
  EXPECT_EQ(GEOSGeomTypeId_r(GeosContext(), line.get()), GEOS_LINESTRING);
  unsigned dims = 0;
  GEOSCoordSeq_getDimensions_r(GeosContext(), GEOSGeom_getCoordSeq_r(GeosContext(), line.get()), &dims);
  EXPECT_EQ(dims, 3u);
}

TEST(GeosConversionTest, CircleIsFlattenedAndRegionKeepsOnlyRingIslands) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c;
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 5);
  GeosGeometryPtr ring = ToGeosGeometry(circle, false);
  ASSERT_TRUE(ring);
  EXPECT_EQ(GEOSGeomTypeId_r(GeosContext(), ring.get()), GEOS_LINEARRING);
  EXPECT_GT(CoordinateCount(ring.get()), 20);
  double length = 0;
  GEOSLength_r(GeosContext(), ring.get(), &length);
  EXPECT_NEAR(length, 2 * std::numbers::pi * 5, 0.1);

  CQvxCurve& region = RegionRectangle(c, 0, 0, 30, 10);
  Rectangle(c, 2, 2, 4, 4);
  Rectangle(c, 6, 2, 8, 4);
  // Self-crossing: not a ring, so it is left out.
  AddPolyline(c, {{10, 2}, {12, 4}, {12, 2}, {10, 4}, {10, 2}});
  // The last three entities are the two squares and the crossing line. Copies go into the region,
  // so the entities keep their own curves.
  for (int i = c.GetCount() - 3; i < c.GetCount(); ++i)
    ASSERT_TRUE(AddRegionLoopCurve(region, CopyCurve(c.GetAt(i)->GetCurve())));
  GeosGeometryPtr polygon = ToGeosGeometry(region, true);
  ASSERT_TRUE(polygon);
  EXPECT_EQ(GEOSGeomTypeId_r(GeosContext(), polygon.get()), GEOS_POLYGON);
  EXPECT_EQ(GEOSGetNumInteriorRings_r(GeosContext(), polygon.get()), 2);
  double area = 0;
  GEOSArea_r(GeosContext(), polygon.get(), &area);
  // 30 x 10 less two islands of 2 x 2.
  EXPECT_NEAR(area, 300 - 8, 1e-9);
}

TEST(GeosConversionTest, GeometryBackToEntities) {
  CQvxCurves c;
  GeosGeometryPtr g = Wkt(
      "GEOMETRYCOLLECTION(POINT(1 2), LINESTRING(0 0, 5 0, 5 0, 5 5),"
      " MULTIPOLYGON(((0 0, 10 0, 10 10, 0 10, 0 0), (2 2, 4 2, 4 4, 2 4, 2 2)), ((20 0, 30 0, 30 10, 20 0))))");
  ASSERT_TRUE(g);
  ASSERT_TRUE(AddGeosGeometry(c, g.get()));
  // Nested collections are taken apart: the point, the line and the two polygons of the
  // multipolygon become an entity each.
  ASSERT_EQ(c.GetCount(), 4);
  EXPECT_EQ(c.GetAt(0)->GetKind(), kKindPoint);
  EXPECT_DOUBLE_EQ(c.GetAt(0)->GetPointSize(), 5.0);
  EXPECT_EQ(c.GetAt(1)->GetKind(), kKindPolyline);
  EXPECT_EQ(c.GetAt(1)->GetSegmentCount(), 2);  // the repeated point is skipped
  ASSERT_EQ(c.GetAt(2)->GetKind(), kKindRegion);
  EXPECT_EQ(c.GetAt(2)->GetRegionData()->loops.size(), 1u);
  // The 10 x 10 square less its 2 x 2 hole. The second polygon is a triangle of 10 x 10 / 2 = 50.
  EXPECT_NEAR(c.GetAt(2)->GetArea(), 96, 1e-9);
  EXPECT_EQ(c.GetAt(3)->GetKind(), kKindRegion);
  EXPECT_NEAR(c.GetAt(3)->GetArea(), 50, 1e-9);

  EXPECT_FALSE(GeosToNewEntity(Wkt("POLYGON EMPTY").get()));
  std::unique_ptr<CQvxCurve> temp = GeosToNewEntity(Wkt("LINESTRING(0 0, 1 1)").get());
  ASSERT_TRUE(temp);
  // An entity made this way belongs to no collection and has the id -1.
  EXPECT_EQ(temp->GetId(), -1);
}

TEST(GeosBufferTest, SquareBufferedByOneIsOneRegionWithArcCorners) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves source, target;
  Rectangle(source, 0, 0, 10, 10);
  target.AddNew();  // emptied first
  ASSERT_TRUE(BufferEntities(target, source, 1.0, 8, false));
  ASSERT_EQ(target.GetCount(), 1);
  const CQvxCurve& region = *target.GetAt(0);
  EXPECT_EQ(region.GetKind(), kKindRegion);
  // GEOS returns rounded corners as runs of short chords, so one arc per corner shows that they
  // were joined into arcs again.
  EXPECT_EQ(ArcCount(region), 4);
  const CRectD r = region.GetExtents();
  EXPECT_NEAR(r.left, -1, 1e-9);
  EXPECT_NEAR(r.right, 11, 1e-9);
  // An outline is a line: its buffer is a band around it, with the inner square as a loop.
  ASSERT_EQ(region.GetRegionData()->loops.size(), 1u);
  EXPECT_EQ(ArcCount(*region.GetRegionData()->loops[0]), 0);
  // The outside is the square, four strips of 10 x 1 and four quarter circles of radius 1. The
  // band also reaches 1 inwards, which leaves an 8 x 8 opening. The tolerance allows for flattened
  // corners.
  EXPECT_NEAR(region.GetArea(), 100 + 40 + std::numbers::pi - 64, 0.05);

  // A region's buffer is filled.
  CQvxCurves regions;
  RegionRectangle(regions, 0, 0, 10, 10);
  ASSERT_TRUE(BufferEntities(target, regions, 1.0, 8, false));
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_TRUE(target.GetAt(0)->GetRegionData()->loops.empty());
  EXPECT_NEAR(target.GetAt(0)->GetArea(), 100 + 40 + std::numbers::pi, 0.05);
}

TEST(GeosBufferTest, SelectedOnlyAndNothingToBuffer) {
  CQvxCurves source, target;
  Rectangle(source, 0, 0, 10, 10);
  CQvxCurve::SelectEntity(Rectangle(source, 20, 0, 30, 10), true, 0);
  ASSERT_TRUE(BufferEntities(target, source, 1.0, 8, true));
  ASSERT_EQ(target.GetCount(), 1);
  // The selected rectangle starts at 20, less the distance of 1; had the other one been buffered,
  // the left edge would be -1.
  EXPECT_NEAR(target.GetAt(0)->GetExtents().left, 19, 1e-9);
  // An inward buffer that swallows the square leaves nothing.
  CQvxCurves regions;
  RegionRectangle(regions, 0, 0, 10, 2);
  // Taking 1.5 off both sides needs a height of more than 3 and the region has 2. The target still
  // holds the previous result and must be emptied even though the call returns false.
  EXPECT_FALSE(BufferEntities(target, regions, -1.5, 8, false));
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(GeosSubtractTest, DifferencesReplaceTheEntitiesAndCoveredOnesGo) {
  CQvxCurves c, cutter;
  RegionRectangle(c, 0, 0, 10, 10);    // cut in two by the bar
  RegionRectangle(c, 20, 0, 22, 2);    // inside the big cutter: removed
  RegionRectangle(c, 40, 40, 50, 50);  // untouched: stays whole
  RegionRectangle(cutter, 4, -5, 6, 15);
  CQvxCurve& big = *cutter.GetAt(cutter.AddNew());
  big.MakeCircle(CPoint2D(21, 1), 5);
  // The outline comes from a copy of the display curve, so the circle keeps its own curve while it
  // is turned into a region.
  ASSERT_TRUE(MakeRegionFromOutline(big, CopyCurve(big.GetDisplayCurve())));
  ASSERT_TRUE(SubtractCollection(c, cutter));
  ASSERT_EQ(c.GetCount(), 3);
  double area = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    EXPECT_EQ(c.GetAt(i)->GetKind(), kKindRegion);
    area += c.GetAt(i)->GetArea();
  }
  // The bar from x = 4 to 6 leaves two pieces of 4 x 10, and the distant square keeps its 100.
  // Areas are summed because the order of the resulting entities is not fixed here.
  EXPECT_NEAR(area, 40 + 40 + 100, 1e-6);
}

TEST(GeosSubtractTest, ACutterWithoutGeometryLeavesTheCollectionAsItWas) {
  CQvxCurves c;
  RegionRectangle(c, 0, 0, 10, 10);
  RegionRectangle(c, 20, 0, 30, 10);
  const int32_t first = c.GetAt(0)->GetId(), second = c.GetAt(1)->GetId();
  CQvxCurve text;
  text.SetKind(kKindText);
  EXPECT_EQ(SubtractEntity(c, *c.GetAt(0), text), GeosSubtractResult::kFailed);
  EXPECT_FALSE(SubtractFromAll(c, text));
  // The ids are compared as well as the count, so entities replaced by equal new ones would not
  // pass as untouched.
  ASSERT_EQ(c.GetCount(), 2);
  EXPECT_EQ(c.GetAt(0)->GetId(), first);
  EXPECT_EQ(c.GetAt(1)->GetId(), second);
}
