/*
 * Checks the 3D matrix and the free vector functions, mostly against points worked out by hand.
 * The matrix tests build a transform step by step, and the last bool of a step chooses whether it
 * acts before or after what is already there. A point is then pushed through TransformXYZ and its
 * coordinates are compared. The stream tests pin the byte layout and require a failed Read to
 * leave the target as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "geometry/matrix3d.h"
#include "platform/byte_stream.h"

namespace {


// p is a copy, so the caller's point stays as it was whatever TransformXYZ does to its argument.
CPoint3D Apply(const CMatrix3D& m, CPoint3D p) { return m.TransformXYZ(p); }

void ExpectPoint(const CPoint3D& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Compares all 3 x 4 elements, the translation in column 3 included; a tolerance of 0 demands
// exact equality.
void ExpectSameMatrix(const CMatrix3D& a, const CMatrix3D& b, double tol = 1e-12) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.Get(r, c), b.Get(r, c), tol) << r << "," << c;
}

TEST(Matrix3D, PrependDecidesWhichTransformActsFirst) {
  CMatrix3D append;
  append.RotateZ(std::numbers::pi / 2, false);
  // Appended, the move acts last: (1, 0, 0) turns to (0, 1, 0) and then shifts to (1, 1, 0).
  append.Translate(1, 0, 0, false);
  ExpectPoint(Apply(append, CPoint3D(1, 0, 0)), 1, 1, 0);

  CMatrix3D prepend;
  prepend.RotateZ(std::numbers::pi / 2, false);
  // Prepended, the move acts first: (1, 0, 0) shifts to (2, 0, 0) and then turns to (0, 2, 0).
  prepend.Translate(1, 0, 0, true);
  ExpectPoint(Apply(prepend, CPoint3D(1, 0, 0)), 0, 2, 0);

  // Composition agrees with applying the pieces one after the other.
  CMatrix3D a, b;
  a.RotateX(0.3, false);
  a.Translate(1, 2, 3, false);
  b.RotateAboutAxis(1, 2, 3, 0.7, false);
  b.ShearYZ(0.2, false);
  const CPoint3D p(0.5, -1.5, 2.25);
  CMatrix3D ab = a;
  ab.Multiply(b, true);  // b first, then a
  const CPoint3D expected = Apply(a, Apply(b, p));
  const CPoint3D got = Apply(ab, p);
  ExpectPoint(got, expected.x, expected.y, expected.z);
  CMatrix3D ba = a;
  ba.Multiply(b, false);  // a first, then b
  const CPoint3D expected2 = Apply(b, Apply(a, p));
  const CPoint3D got2 = Apply(ba, p);
  ExpectPoint(got2, expected2.x, expected2.y, expected2.z);
}

TEST(Matrix3D, ElementaryTransforms) {
  CMatrix3D m;
  // A half turn about the line y = 1, z = 0 takes y = 2 to y = 0.
  m.RotateXAbout(std::numbers::pi, CPoint3D(0, 1, 0), false);
  ExpectPoint(Apply(m, CPoint3D(0, 2, 0)), 0, 0, 0);

  CMatrix3D y;
  y.RotateY(std::numbers::pi / 2, false);
  // Positive angles are right-handed: a quarter turn about y takes +x to -z, and the one about x
  // below takes +y to +z.
  ExpectPoint(Apply(y, CPoint3D(1, 0, 0)), 0, 0, -1);
  CMatrix3D x;
  x.RotateX(std::numbers::pi / 2, false);
  ExpectPoint(Apply(x, CPoint3D(0, 1, 0)), 0, 0, 1);
  CMatrix3D zc;
  zc.RotateZAbout(std::numbers::pi / 2, CPoint3D(1, 1, 0), false);
  // Relative to the centre the point is (1, 0); it turns to (0, 1), which is (1, 2) again in
  // absolute terms, and z stays 5.
  ExpectPoint(Apply(zc, CPoint3D(2, 1, 5)), 1, 2, 5);
  CMatrix3D yc;
  yc.RotateYAbout(std::numbers::pi, CPoint3D(1, 0, 0), false);
  ExpectPoint(Apply(yc, CPoint3D(2, 3, 0)), 0, 3, 0);

  CMatrix3D axis, z;
  // The axis has length 2 on purpose: only its direction may count, so the result must equal a
  // plain turn about z.
  axis.RotateAboutAxis(0, 0, 2, std::numbers::pi / 2, false);
  z.RotateZ(std::numbers::pi / 2, false);
  ExpectSameMatrix(axis, z);
  CMatrix3D tiny;
  tiny.Translate(1, 2, 3, false);
  const CMatrix3D before = tiny;
  // An axis of length 1e-8 gives no usable direction, and the call must leave the matrix exactly
  // as it was.
  tiny.RotateAboutAxis(0, 0, 1e-8, 1.0, false);
  ExpectSameMatrix(tiny, before, 0);

  CMatrix3D through;
  through.RotateAboutAxisThrough(0, 0, 1, std::numbers::pi / 2, CPoint3D(1, 1, 0), false);
  ExpectSameMatrix(through, zc);

  CMatrix3D mirror;
  mirror.MirrorY(5, false);
  // y changes sign about 0, so 2 becomes -2; the 5 passed in does not move the mirror plane.
  ExpectPoint(Apply(mirror, CPoint3D(1, 2, 3)), 1, -2, 3);

  CMatrix3D shear;
  shear.ShearYZ(std::numbers::pi / 2, false);
  // The tangent has a pole at pi/2. The expected angle is 0.49 pi, which holds the shear at about
  // 31.8.
  EXPECT_DOUBLE_EQ(shear.Get(1, 2), std::tan(1.5393804002589986));
  CMatrix3D shear2;
  shear2.ShearYZ(0.25, false);
  ExpectPoint(Apply(shear2, CPoint3D(1, 2, 4)), 1, 2 + 4 * std::tan(0.25), 4);
}

TEST(Matrix3D, TransformPointClearsTheFlagAndTransformXYZKeepsIt) {
  CMatrix3D m;
  m.Translate(1, 1, 1, false);
  CPoint3D p(1, 2, 3);
  p.flag = true;
  CPoint3D q = p;
  q.flag = true;
  // TransformPoint writes the result back into its argument and drops the flag; for TransformXYZ
  // only the kept flag is checked.
  m.TransformPoint(p);
  ExpectPoint(p, 2, 3, 4);
  EXPECT_FALSE(p.flag);
  m.TransformXYZ(q);
  EXPECT_TRUE(q.flag);
}

TEST(Matrix3D, StreamFormIsVersionThenTwelveDoubles) {
  CMatrix3D identity;
  platform::ByteWriter w;
  ASSERT_TRUE(identity.Write(&w));
  // 4 bytes of length, 5 characters of version and 12 doubles of 8 bytes make 105.
  ASSERT_EQ(w.Size(), 105u);
  const std::vector<uint8_t> head(w.Buffer().begin(), w.Buffer().begin() + 9);
  EXPECT_EQ(head, (std::vector<uint8_t>{5, 0, 0, 0, 'v', '1', '.', '0', '0'}));
  platform::ByteWriter values;
  for (double v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}) values.WriteF64(v);
  EXPECT_TRUE(std::equal(values.Buffer().begin(), values.Buffer().end(), w.Buffer().begin() + 9));
  EXPECT_FALSE(identity.Write(nullptr));

  CMatrix3D m;
  m.RotateAboutAxis(1, -2, 0.5, 0.8, false);
  m.Translate(3, -4, 5, true);
  platform::ByteWriter mw;
  m.Write(&mw);
  // Row by row: the translation x sits at the end of the first row.
  double tx = 0;
  // Nine bytes of head and three doubles lead to byte 33, which is not aligned for a double, hence
  // memcpy.
  std::memcpy(&tx, mw.Buffer().data() + 9 + 3 * 8, 8);
  EXPECT_EQ(tx, m.Get(0, 3));
  CMatrix3D back;
  platform::ByteReader r(mw.Buffer());
  ASSERT_TRUE(back.Read(r));
  ExpectSameMatrix(back, m, 0);
}

TEST(Matrix3D, ReadRejectsBadStreamsAndKeepsTheTransform) {
  CMatrix3D m;
  m.Translate(7, 8, 9, false);
  platform::ByteWriter good;
  m.Write(&good);

  // Three kinds of damage: the last double is one byte short, the last character of the version
  // differs, and the top byte of the little-endian length is raised so that it claims over two
  // billion characters.
  std::vector<uint8_t> truncated(good.Buffer().begin(), good.Buffer().end() - 1);
  std::vector<uint8_t> badVersion = good.Buffer();
  badVersion[8] = '1';
  std::vector<uint8_t> hugeLength = good.Buffer();
  hugeLength[3] = 0x7F;
  for (const auto* data : {&truncated, &badVersion, &hugeLength}) {
    // The target starts with a rotation, so a Read that resets it or fills it partly before
    // failing would show.
    CMatrix3D target;
    target.RotateZ(1, false);
    const CMatrix3D before = target;
    platform::ByteReader r(*data);
    EXPECT_FALSE(target.Read(r));
    ExpectSameMatrix(target, before, 0);
  }
}

TEST(VectorFunctions, SubtractCrossNormalizeAndTriangleNormal) {
  CPoint3D out;
  // The start point comes first: the result is the third argument minus the second, (4 - 1, 3 - 1,
  // 2 - 1).
  Subtract(out, CPoint3D(1, 1, 1), CPoint3D(4, 3, 2));
  ExpectPoint(out, 3, 2, 1);
  Cross(out, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
  ExpectPoint(out, 0, 0, 1);

  CPoint3D v(3, 0, 4);
  EXPECT_TRUE(Normalize(v));
  ExpectPoint(v, 0.6, 0, 0.8);
  CPoint3D small(5e-8, 0, 0);
  // A length of 5e-8 counts as zero: the call returns false and leaves the vector unscaled.
  EXPECT_FALSE(Normalize(small));
  EXPECT_EQ(small.x, 5e-8);
  double x = 0, y = 2, z = 0;
  EXPECT_TRUE(NormalizeAxis(x, y, z));
  EXPECT_EQ(y, 1);

  TriangleNormal(out, CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
  ExpectPoint(out, 0, 0, 1);
  EXPECT_FALSE(out.flag);
  TriangleNormal(out, CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(2, 0, 0));
  ExpectPoint(out, 0, 0, 0);  // degenerate: the unnormalised cross product
}

}  // namespace
