/*
 * Checks CMatrix2D by mapping known points and comparing the results with values worked out by
 * hand. The cases cover the order in which operations combine, coefficient access, the cached
 * answers about shape and orientation, the binary form, and the hand-over to a device context and
 * to curves. Operations on one matrix accumulate, so the tests start a new matrix where a fresh
 * identity is needed.
 */
#include "geometry/matrix2d.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"
#include "platform/byte_stream.h"

namespace {

// TransformXY overwrites its arguments; x and y are taken by value here, so callers can pass
// literals.
void ExpectMaps(const CMatrix2D& m, double x, double y, double ex, double ey) {
  m.TransformXY(x, y);
  EXPECT_NEAR(x, ex, 1e-12);
  EXPECT_NEAR(y, ey, 1e-12);
}

TEST(Matrix2D, CompositionActsInOrder) {
  CMatrix2D about;
  // The point (11, 0) lies at (1, 0) from the centre, turns to (0, 1) and ends at (10, 1).
  about.RotateAbout(CPoint2D(10, 0), M_PI / 2);
  ExpectMaps(about, 11, 0, 10, 1);

  CMatrix2D m;
  m.Translate(5, 0);
  m.Rotate(M_PI / 2);  // acts after the translation
  // The origin moves to (5, 0) and then turns to (0, 5). In the opposite order it would end at (5,
  // 0).
  ExpectMaps(m, 0, 0, 0, 5);

  CMatrix2D mirror;
  mirror.MirrorAbout(CPoint2D(0, 0), CPoint2D(1, 1));
  ExpectMaps(mirror, 1, 0, 0, 1);
  EXPECT_FALSE(mirror.PreservesOrientation());
  CMatrix2D same;
  // Two equal points define no mirror axis, and the matrix must stay the identity.
  same.MirrorAbout(CPoint2D(2, 2), CPoint2D(2, 2));
  EXPECT_TRUE(same.IsIdentity());

  CMatrix2D scale;
  // Distances from (1, 1) are scaled: (2, 2) goes to (1 + 1*2, 1 + 1*3) = (3, 4).
  scale.ScaleAbout(CPoint2D(1, 1), 2, 3);
  ExpectMaps(scale, 2, 2, 3, 4);

  CMatrix2D shear;
  // ShearX returns the angle it applied: 2.0 radians is cut to the limit, and the negative limit
  // passes unchanged below.
  EXPECT_EQ(shear.ShearX(0, 2.0), CMatrix2D::kMaxShearAngle);
  ExpectMaps(shear, 0, 1, -std::tan(CMatrix2D::kMaxShearAngle), 1);
  CMatrix2D shear2;
  EXPECT_EQ(shear2.ShearX(0, -CMatrix2D::kMaxShearAngle), -CMatrix2D::kMaxShearAngle);
  CMatrix2D shearY;
  shearY.ShearY(1, M_PI / 4);
  ExpectMaps(shearY, 3, 0, 3, 2);  // y grows with the distance from x = 1
  CMatrix2D shearAbove;
  // A positive ShearX moves points above its base line to the left: (0, 3) with base 1 shifts by
  // -(3 - 1)*tan(pi/4) = -2.
  shearAbove.ShearX(1, M_PI / 4);
  ExpectMaps(shearAbove, 0, 3, -2, 3);
}

TEST(Matrix2D, CoefficientsPointsAndAngles) {
  CMatrix2D m;
  // Row 2 is outside the two rows of coefficients; reading it answers 1.0, and writing to row 5
  // below changes nothing.
  EXPECT_EQ(m.GetCoefficient(2, 0), 1.0);
  EXPECT_EQ(m.GetCoefficient(0, 0), 1.0);
  m.SetCoefficient(0, 2, 4);
  m.SetCoefficient(5, 0, 9);  // ignored
  EXPECT_EQ(m.GetCoefficient(0, 2), 4);
  EXPECT_TRUE(m.IsTranslation());
  EXPECT_FALSE(m.IsIdentity());

  // The attributes are set to non-default values first, because TransformPoint must reset pen,
  // reference and tag as well as move the point.
  CPoint2D p(1, 2, false);
  p.reference = 7;
  p.tag = 3;
  m.TransformPoint(p);
  EXPECT_EQ(p.x, 5);
  EXPECT_TRUE(p.pen);
  EXPECT_EQ(p.reference, -1);
  EXPECT_EQ(p.tag, 0);

  CMatrix2D r;
  r.Rotate(M_PI / 2);
  double vx = 1, vy = 0;
  r.TransformVector(vx, vy);
  EXPECT_NEAR(vx, 0, 1e-15);
  EXPECT_NEAR(vy, 1, 1e-15);
  double angle = 0, length = 2;
  CMatrix2D s;
  s.ScaleAbout(CPoint2D(0, 0), 3, 1);
  s.Rotate(M_PI / 4);
  // Length 2 at angle 0 is the vector (2, 0). It is stretched to (6, 0) and then turned by pi/4,
  // which gives length 6.
  s.TransformPolar(angle, length);
  EXPECT_NEAR(angle, M_PI / 4, 1e-12);
  EXPECT_NEAR(length, 6, 1e-12);
}

TEST(Matrix2D, CachedShapeAndOrientationAnswers) {
  // make changes a fresh identity matrix; the two flags are the answers expected afterwards.
  // Mirroring y still counts as an unrotated similarity, mirroring x does not.
  struct Case {
    const char* name;
    void (*make)(CMatrix2D&);
    bool similarity;
    bool orientation;
  } cases[] = {
      {"identity", [](CMatrix2D&) {}, true, true},
      {"uniform scale", [](CMatrix2D& m) { m.ScaleAbout(CPoint2D(1, 2), 3, 3); }, true, true},
      {"mirror y", [](CMatrix2D& m) { m.ScaleAbout(CPoint2D(0, 0), 1, -1); }, true, false},
      {"mirror x", [](CMatrix2D& m) { m.ScaleAbout(CPoint2D(0, 0), -1, 1); }, false, false},
      {"rotation", [](CMatrix2D& m) { m.Rotate(0.3); }, false, true},
      {"stretch", [](CMatrix2D& m) { m.ScaleAbout(CPoint2D(0, 0), 2, 1); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMatrix2D m;
    c.make(m);
    EXPECT_EQ(m.IsUnrotatedSimilarity(), c.similarity);
    EXPECT_EQ(m.IsUnrotatedSimilarity(), c.similarity);  // from the cache
    EXPECT_EQ(m.PreservesOrientation(), c.orientation);
  }
  CMatrix2D m;
  // Asked before the change, so that there is a cached answer to drop.
  EXPECT_TRUE(m.PreservesOrientation());
  m.ScaleAbout(CPoint2D(0, 0), -1, 1);  // a change drops the cached answers
  EXPECT_FALSE(m.PreservesOrientation());
  EXPECT_FALSE(m.IsUnrotatedSimilarity());
  m.SetIdentity();
  EXPECT_TRUE(m.IsUnrotatedSimilarity());
}

TEST(Matrix2D, BinaryForm) {
  platform::ByteWriter w;
  CMatrix2D id;
  id.Write(w);
  EXPECT_EQ(w.Buffer().size(), 1u);
  CMatrix2D m;
  m.Rotate(0.5);
  m.Translate(2, -3);
  m.Write(w);
  // The identity took 1 byte, and the general matrix adds 49: one leading byte and six 8-byte
  // doubles.
  ASSERT_EQ(w.Buffer().size(), 50u);

  platform::ByteReader r(w.Buffer());
  CMatrix2D a, b;
  // Starting away from the identity proves that reading the 1-byte form resets the matrix.
  a.Translate(1, 1);
  ASSERT_TRUE(a.Read(r));
  EXPECT_TRUE(a.IsIdentity());
  ASSERT_TRUE(b.Read(r));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(b.GetCoefficient(row, col), m.GetCoefficient(row, col));

  // Skips the identity's byte and keeps 19 of the 49 bytes of the second record, so the data ends
  // among the coefficients.
  std::vector<uint8_t> shortData(w.Buffer().begin() + 1, w.Buffer().begin() + 20);
  platform::ByteReader cut(shortData);
  CMatrix2D c;
  c.Translate(7, 0);
  EXPECT_FALSE(c.Read(cut));
  EXPECT_EQ(c.GetCoefficient(0, 2), 7);  // unchanged on short data
}

TEST(Matrix2D, DeviceTransformAndCurves) {
  // Keeps the transform it is given, so the values meant for a device context can be checked
  // without one.
  struct Recorder : WorldTransformTarget {
    WorldTransform got{};
    bool SetWorldTransform(const WorldTransform& t) override {
      got = t;
      return true;
    }
  } dc;
  CMatrix2D r;
  r.Rotate(M_PI / 2);
  r.Translate(3, 4);
  ASSERT_TRUE(r.ApplyToDC(dc));
  EXPECT_NEAR(dc.got.eM11, 0, 1e-15);
  EXPECT_NEAR(dc.got.eM12, -1, 1e-15);
  EXPECT_NEAR(dc.got.eM21, 1, 1e-15);
  EXPECT_NEAR(dc.got.eM22, 0, 1e-15);
  EXPECT_EQ(dc.got.eDx, 3);
  EXPECT_EQ(dc.got.eDy, 4);

  // A stretch turns a circle into an ellipse: a rational spline of kind 3.
  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  CMatrix2D stretch;
  stretch.ScaleAbout(CPoint2D(0, 0), 2, 1);
  // The curve is changed in place and the same pointer comes back, so circle remains its owner.
  ASSERT_EQ(stretch.TransformCurve(circle.get()), circle.get());
  EXPECT_EQ(circle->kind, GeoKindConic);
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.3, 1.75}) {
    GeoPoint p;
    GeoParam at{t, 0, 0};
    ASSERT_TRUE(GetCurvePoint(circle.get(), at, &p));
    // Points of the stretched circle satisfy x*x/4 + y*y = 1, the ellipse with half axes 2 and 1.
    // The bounds and the length below must follow the new shape too.
    EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-12) << t;
  }
  EXPECT_NEAR(circle->bounds.xmax, 2, 1e-9);
  EXPECT_NEAR(GetCurveLength(circle.get()), 9.688448220547675, 1e-5);

  // A rotation keeps an arc an arc.
  GeoCurvePtr arc = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  // r turns the start (1, 0) to (0, 1) and then shifts it by (3, 4) to (3, 5).
  r.TransformCurve(arc.get());
  EXPECT_EQ(arc->kind, GeoKindArc);
  GeoPoint s;
  GetCurveStartPoint(arc.get(), &s);
  EXPECT_NEAR(s.x, 3, 1e-12);
  EXPECT_NEAR(s.y, 5, 1e-12);
}

}  // namespace
