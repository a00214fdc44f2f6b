// Lofts of element shapes between two span positions.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "wing/wing_settings.h"
#include "wing_geometry/element_preview_pieces.h"

namespace {

CPoint3D Normal(const Triangle3D& t) { return t.GetFaceNormal(); }

// Half the length of the cross product of the edges from vertex 0, so the result is never negative
// and says nothing about winding.
double Area(const Triangle3D& t) {
  const CPoint3D a = t.Vertex(0), b = t.Vertex(1), c = t.Vertex(2);
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) + std::pow(ux * vy - uy * vx, 2)) / 2;
}

// Needs at least one point, since the first one starts the curve. The entity takes over the
// finished curve, so c is empty afterwards.
void Polyline(CQvxCurve& e, const std::vector<CPoint2D>& pts) {
  GeoCurvePtr c = drawing::NewPolylineFromXY(pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) drawing::PolylineAddXY(c.get(), pts[i].x, pts[i].y);
  e.SetKind(drawing::kKindPolyline);
  e.SetCurve(std::move(c));
}

// Every triangle's normal along +axis (sign +1) or -axis (sign -1) of the
// loft plane, and the summed area.
double ExpectFacing(const TriangleList& t, double sign) {
  double area = 0;
  for (int i = 0; i < t.GetSize(); ++i) {
    // A unit normal with z at 1 or -1 proves two things at once: the triangle lies flat in the
    // loft plane, and it is wound the expected way. An area of zero or a stray vertex off the
    // plane would show here.
    EXPECT_NEAR(Normal(t[i]).z, sign, 1e-9) << "triangle " << i;
    area += Area(t[i]);
  }
  return area;
}

class ElementPreviewTest : public ::testing::Test {
 protected:
  drawing::ScopedLinearTolerance tolerance{0.02};
  // A flat strip along the chord at height 0: lofts lie in the span-chord plane.
  void Chords(CQvxCurve& a, CQvxCurve& b) {
    // The middle points differ, 40 against 70, so a loft has to join points that do not face each
    // other straight across the span.
    Polyline(a, {{0, 0}, {40, 0}, {100, 0}});
    Polyline(b, {{0, 0}, {70, 0}, {100, 0}});
  }
};

TEST_F(ElementPreviewTest, LoftTrianglesCoverTheStripAndTheWindingTurnsThem) {
  CQvxCurve a, b;
  Chords(a, b);
  Mesh3D with, without;
  CElementPreview3D::AddLoftTriangles(with, a, b, 10.0, 60.0, true);
  CElementPreview3D::AddLoftTriangles(without, a, b, 10.0, 60.0, false);
  ASSERT_GT(with.triangles.GetSize(), 0);
  ASSERT_EQ(with.triangles.GetSize(), without.triangles.GetSize());
  const double areaWith = ExpectFacing(with.triangles, 1.0);
  const double areaWithout = ExpectFacing(without.triangles, -1.0);
  EXPECT_NEAR(areaWith, areaWithout, 1e-9);
  // The divided points span the same chord range on both sides.
  const CBox3D box = with.triangles.GetExtents();
  EXPECT_DOUBLE_EQ(box.xmin, 10.0);
  EXPECT_DOUBLE_EQ(box.xmax, 60.0);
  // The span is 60 - 10 = 50. With all triangles flat and facing one way, an overlap would push
  // the sum above the rectangle's area and a gap would leave it below.
  EXPECT_NEAR(areaWith, 50.0 * (box.ymax - box.ymin), 1e-6);
  // Same vertex set: every triangle of one has its reversed twin at the same index.
  for (int i = 0; i < with.triangles.GetSize(); ++i) {
    // A centroid does not depend on vertex order, so it matches for twins that differ only in
    // winding.
    const CPoint3D& c1 = with.triangles[i].GetCentroid();
    const CPoint3D& c2 = without.triangles[i].GetCentroid();
    EXPECT_NEAR(c1.x, c2.x, 1e-9);
    EXPECT_NEAR(c1.y, c2.y, 1e-9);
  }
}

TEST_F(ElementPreviewTest, LoftsOfMismatchedShapesAddNothing) {
  CQvxCurve a, degenerate, fourPoints;
  Polyline(a, {{0, 0}, {40, 0}, {100, 0}});
  // Two coincident points make a curve of zero length, which has nothing to divide.
  Polyline(degenerate, {{5, 5}, {5, 5}});
  Polyline(fourPoints, {{0, 0}, {30, 0}, {60, 0}, {100, 0}});
  Mesh3D mesh;
  CElementPreview3D::AddLoftTriangles(mesh, a, degenerate, 0, 10, true);
  EXPECT_EQ(mesh.triangles.GetSize(), 0);
  Object3D object;
  // Set to a value other than the expected 0, so the last check proves that the call sets the
  // primitive even when it adds no vertices.
  object.primitive = 1;
  CElementPreview3D::AddLoftQuads(object, a, fourPoints, 0, 10, true);
  EXPECT_EQ(object.vertices.GetSize(), 0);
  EXPECT_EQ(object.primitive, 0);
}

TEST_F(ElementPreviewTest, LoftQuadsJoinTheDefiningPoints) {
  CQvxCurve a, b;
  Chords(a, b);
  double firstSign = 0;
  for (bool winding : {true, false}) {
    Object3D object;
    CElementPreview3D::AddLoftQuads(object, a, b, 0.0, 20.0, winding);
    // Three points a side give two quads, and 12 vertices are six for each, as two separate
    // triangles need.
    ASSERT_EQ(object.vertices.GetSize(), 12);
    TriangleList t;
    object.GetTriangles(t);
    const double sign = Normal(t[0]).z;
    // Only the reversal is tested. The direction of the first round is taken as found.
    if (firstSign == 0) firstSign = sign;
    EXPECT_EQ(sign, winding ? firstSign : -firstSign) << "the winding flag turns the quads round";
    // Trapezoids 40/70 and 60/30 chord wide, 20 apart: 1100 + 900.
    EXPECT_NEAR(ExpectFacing(t, sign), 2000.0, 1e-9) << winding;
  }
}

TEST_F(ElementPreviewTest, QuadVerticesMakeAFlippedStripOfTheQuad) {
  const CPoint2D p1(0, 0), p2(10, 0), p3(0, 4), p4(10, 4);
  CPoint3D first;
  for (bool winding : {true, false}) {
    Object3D object;
    CElementPreview3D::AddQuadVertices(object, p1, p2, p3, p4, 0.0, 5.0, winding);
    EXPECT_EQ(object.primitive, 1);
    EXPECT_EQ(object.flip, 1);
    ASSERT_EQ(object.vertices.GetSize(), 4);
    TriangleList t;
    object.GetTriangles(t);
    ASSERT_EQ(t.GetSize(), 2);
    // The strip covers the quad (P1 P2 at z1, P3 P4 at z2) once: 10 wide,
    // from height 0 at z1 to 4 at z2.
    EXPECT_NEAR(Area(t[0]) + Area(t[1]), 10.0 * std::hypot(5.0, 4.0), 1e-9);
    const CPoint3D n0 = Normal(t[0]), n1 = Normal(t[1]);
    // Every second triangle of a strip has its vertices in the opposite order, so a dot product of
    // 1 shows that GetTriangles evens this out.
    EXPECT_NEAR(n0.x * n1.x + n0.y * n1.y + n0.z * n1.z, 1.0, 1e-9) << "both triangles turn one way";
    // The round with winding true must run first, because it fills the normal that the other round
    // compares with.
    if (winding)
      first = n0;
    else
      EXPECT_NEAR(n0.x * first.x + n0.y * first.y + n0.z * first.z, -1.0, 1e-9) << "the winding flag turns the quad";
  }
}

TEST_F(ElementPreviewTest, RenameReachesFromTheIndexToTheEnd) {
  Object3DList list;
  for (int i = 0; i < 4; ++i) list.AddObject();
  // Index 1, just below the start, must keep its default name.
  CElementPreview3D::RenameObjectsFrom(list, 2, "Spar 1");
  EXPECT_EQ(list[1].name, "Unnamed");
  EXPECT_EQ(list[2].name, "Spar 1");
  EXPECT_EQ(list[3].name, "Spar 1");
}

}  // namespace
