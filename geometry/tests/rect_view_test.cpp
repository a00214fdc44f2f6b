/*
 * Checks a rectangle type whose y axis points up, the mapping between world and device
 * coordinates, and a 3D box. The rectangle tests fix how sides are ordered, where tolerances apply
 * and how the sides are stored. The mapping tests fit a world rectangle into a device rectangle
 * and then read the result back through the conversions, so scale, origin and rounding are tested
 * together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"

namespace {

// Sides are given as left, top, right, bottom, which differs from the stored order of left, right,
// bottom, top.
void ExpectRect(const CRectD& r, double l, double t, double rt, double b) {
  EXPECT_DOUBLE_EQ(r.left, l);
  EXPECT_DOUBLE_EQ(r.top, t);
  EXPECT_DOUBLE_EQ(r.right, rt);
  EXPECT_DOUBLE_EQ(r.bottom, b);
}

TEST(RectD, SettersNormaliseAndOperationsMoveSides) {
  CRectD r;
  EXPECT_TRUE(r.IsNull());
  // The arguments are two opposite corners in any order: x of 5 and 2, y of 1 and 4. The larger y
  // becomes top, so Height is top minus bottom.
  r.Set(5, 1, 2, 4);
  ExpectRect(r, 2, 4, 5, 1);
  r.Set(CPoint2D(-1, 7), CPoint2D(3, -2));
  ExpectRect(r, -1, 7, 3, -2);
  EXPECT_EQ(r.Width(), 4);
  EXPECT_EQ(r.Height(), 9);
  r.Set(0, 0, 10, 20);
  r.InflatePercent(10);  // each side by 10 per cent of the size
  ExpectRect(r, -1, 22, 11, -2);
  r.Inflate(1, 2);
  ExpectRect(r, -2, 24, 12, -4);
  r.Offset(2, 4);
  ExpectRect(r, 0, 28, 14, 0);
  EXPECT_EQ(r.Center().x, 7);
  EXPECT_EQ(r.Center().y, 14);
  EXPECT_EQ(r.Center().reference, -1);

  CRectD e;
  // IsEmpty has a tolerance, so a width of 5e-6 still counts as none. IsNull is a different
  // question: this rectangle has a position and is not null.
  e.Set(3, 3, 3 + 5e-6, 3);
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_FALSE(e.IsNull());
  // Each group of four is left, top, right, bottom. The union replaces what e held before.
  e.SetUnion(0, 1, 1, 0, 5, 8, 6, 7);
  ExpectRect(e, 0, 8, 6, 0);
}

TEST(RectD, IntersectionAndContainment) {
  CRectD r;
  EXPECT_TRUE(r.SetIntersection(0, 10, 5, 0, 5, 10, 9, 0));  // touching along x = 5
  EXPECT_EQ(r.Width(), 0);
  // A gap of only 0.001 is a miss, and the result is then reset to null, so nothing of the earlier
  // intersection survives.
  EXPECT_FALSE(r.SetIntersection(0, 10, 5, 0, 5.001, 10, 9, 0));
  EXPECT_TRUE(r.IsNull());
  EXPECT_TRUE(r.SetIntersection(0, 10, 5, 0, 3, 12, 9, 4));
  ExpectRect(r, 3, 10, 5, 4);

  CRectD box;
  // Right and top lie at 0, so the values below test the tolerance itself without rounding from
  // larger coordinates. A point may lie outside by less than 0.001, but not by exactly that.
  // Intersects has no such margin.
  box.Set(-10, -10, 0, 0);
  EXPECT_TRUE(box.Intersects(0, 5, 5, 0));
  EXPECT_FALSE(box.Intersects(0.001, 5, 5, 0));
  EXPECT_TRUE(box.ContainsPoint(0.0009, -5));
  EXPECT_FALSE(box.ContainsPoint(0.001, -5));
  EXPECT_TRUE(box.ContainsPoint(-5, 0.0009));
  EXPECT_FALSE(box.ContainsPoint(-5, 0.001));
  EXPECT_TRUE(box.ContainsRect(-9, -1, -1, -9));
  EXPECT_FALSE(box.ContainsRect(-9, 1, -1, -9));
}

TEST(RectD, BinaryFormIsLeftRightBottomTop) {
  CRectD r;
  r.left = 1;
  r.top = 4;
  r.right = 2;
  r.bottom = 3;
  platform::ByteWriter w;
  ASSERT_TRUE(r.Save(w));
  platform::ByteWriter expected;
  for (double v : {1.0, 2.0, 3.0, 4.0}) expected.WriteF64(v);
  EXPECT_EQ(w.Buffer(), expected.Buffer());
  ASSERT_EQ(w.Size(), 32u);

  CRectD back;
  platform::ByteReader reader(w.Buffer());
  ASSERT_TRUE(back.Load(reader));
  ExpectRect(back, 1, 4, 2, 3);

  // One byte short of the 32 needed. The first three values could still be read, so Load must not
  // assign any side before all four have arrived.
  std::vector<uint8_t> shortData(w.Buffer().begin(), w.Buffer().begin() + 31);
  platform::ByteReader shortReader(shortData);
  EXPECT_FALSE(back.Load(shortReader));
  ExpectRect(back, 1, 4, 2, 3);  // unchanged
}

TEST(ViewMapping, DeviceConversionsTruncateTowardZero) {
  CViewMapping m;
  struct Case {
    double world;
    int device;
  } cases[] = {{-2.7, -2}, {2.5, 2}, {2.6, 3}, {0.0, 0}, {-0.6, 0}};
  // The conversion adds 0.4999 and then cuts off the fraction, for negative values too: 2.5 gives
  // 2.9999 and so 2, 2.6 gives 3.0999 and so 3, and -2.7 gives -2.2001 and so -2.
  for (const auto& c : cases) {
    EXPECT_EQ(m.ToDeviceX(c.world), c.device) << c.world;
    EXPECT_EQ(m.ToDeviceY(c.world), c.device) << c.world;
  }
  EXPECT_EQ(m.LengthToDeviceX(-1.6), -1);
  EXPECT_EQ(m.LengthToDeviceX(1.6), 2);
  m.scaleY = -2;
  // Lengths in y subtract 0.4999 where lengths in x add it. Adding here would give -2.7 and so -2.
  EXPECT_EQ(m.LengthToDeviceY(1.6), -3);  // -3.2 - 0.4999
  EXPECT_EQ(m.LengthToDeviceY(0.1), -0);
  EXPECT_DOUBLE_EQ(m.LengthToWorldY(4), -2);

  // Far outside the int range (extreme zoom): the ends of the range.
  m.scaleX = 1e6;
  // Converting a double that does not fit an int is undefined in C++, so the value of 1e15 has to
  // be limited before the cast.
  EXPECT_EQ(m.ToDeviceX(1e9), std::numeric_limits<int>::max());
  EXPECT_EQ(m.ToDeviceX(-1e9), std::numeric_limits<int>::min());
  EXPECT_EQ(m.LengthToDeviceX(1e9), std::numeric_limits<int>::max());
}

TEST(ViewMapping, FitRectWithKeepAspectCentresTheSlack) {
  CRectD world;
  world.Set(0, 0, 100, 100);
  CViewMapping m;
  // The width would allow a scale of 2 and the height 1; the smaller one is used for both axes.
  // The y scale is negative because device y grows downwards and world y upwards.
  m.FitRect(geometry::DeviceRect{0, 0, 200, 100}, world, true, 0);
  EXPECT_DOUBLE_EQ(m.scaleX, 1);
  EXPECT_DOUBLE_EQ(m.scaleY, -1);
  EXPECT_EQ(m.ToDeviceX(0), 50);  // 50 units of slack on each side
  EXPECT_EQ(m.ToDeviceX(100), 150);
  EXPECT_EQ(m.ToDeviceY(0), 100);
  EXPECT_EQ(m.ToDeviceY(100), 0);

  m.FitRect(geometry::DeviceRect{0, 0, 200, 100}, world, true, 10);
  EXPECT_EQ(m.ToDeviceY(0), 110);  // bottom lies 10 below the device bottom

  m.FitRect(geometry::DeviceRect{0, 0, 100, 200}, world, true, 10);  // vertical slack; offset unused
  EXPECT_DOUBLE_EQ(m.scaleY, -1);
  EXPECT_EQ(m.ToDeviceY(0), 150);
  EXPECT_EQ(m.ToDeviceY(100), 50);
  EXPECT_EQ(m.ToDeviceX(0), 0);

  geometry::DeviceRect d;
  m.ToDeviceRect(d, 0, 100, 100, 0);
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.right, 100);
  EXPECT_EQ(d.top, 50);
  EXPECT_EQ(d.bottom, 150);
  CRectD back;
  // Scales of 1 and -1 and whole-number origins make the way back exact; in general the rounding
  // to device units loses the fraction.
  m.ToWorldRect(back, d.left, d.top, d.right, d.bottom);
  ExpectRect(back, 0, 100, 100, 0);
}

TEST(ViewMapping, FitRectWithoutAspectAndDegenerateWorlds) {
  CRectD world;
  world.Set(0, 0, 100, 100);
  CViewMapping m;
  // Without keeping the aspect each axis fills its own side: 200 / 100 = 2 and 100 / 100 = 1.
  m.FitRect(geometry::DeviceRect{0, 0, 200, 100}, world, false, 0);
  EXPECT_DOUBLE_EQ(m.scaleX, 2);
  EXPECT_DOUBLE_EQ(m.scaleY, -1);
  EXPECT_EQ(m.ToDeviceX(100), 200);

  CRectD line;
  // The missing width is taken from the height and spread around x = 5, giving 0 to 10. Without
  // this the scale would divide by zero.
  line.Set(5, 0, 5, 10);  // zero width: widened to 10 by 10
  m.FitRect(geometry::DeviceRect{0, 0, 100, 100}, line, true, 0);
  EXPECT_DOUBLE_EQ(m.scaleX, 10);
  EXPECT_DOUBLE_EQ(m.scaleY, -10);
  EXPECT_EQ(m.ToDeviceX(0), 0);
  EXPECT_EQ(m.ToDeviceX(10), 100);

  CRectD flat;
  // The same in y: 3 plus and minus 5 gives -2 to 8, so 8 maps to the top of the device and -2 to
  // the bottom.
  flat.Set(0, 3, 10, 3);  // zero height: widened to 10 by 10
  m.FitRect(geometry::DeviceRect{0, 0, 100, 100}, flat, false, 0);
  EXPECT_EQ(m.ToDeviceY(8), 0);
  EXPECT_EQ(m.ToDeviceY(-2), 100);

  const CViewMapping before = m;
  CRectD point;
  point.Set(4, 4, 4, 4);
  // With both sizes zero there is no size to borrow, and the mapping keeps its previous state.
  m.FitRect(geometry::DeviceRect{0, 0, 100, 100}, point, true, 0);
  EXPECT_EQ(m.scaleX, before.scaleX);
  EXPECT_EQ(m.originY, before.originY);
}

TEST(Box3D, UnionSizesAndCentre) {
  CBox3D a, b, u;
  EXPECT_TRUE(a.IsNull());
  a.xmin = -1, a.xmax = 1, a.ymin = 0, a.ymax = 2, a.zmin = 5, a.zmax = 6;
  b.xmin = 0, b.xmax = 3, b.ymin = -4, b.ymax = 1, b.zmin = 5.5, b.zmax = 9;
  // The union runs from the smaller minimum to the larger maximum on each axis: x from -1 to 3, y
  // from -4 to 2 and z from 5 to 9, which puts the centre at (1, -1, 7).
  u.SetUnion(a, b);
  EXPECT_EQ(u.SizeX(), 4);
  EXPECT_EQ(u.SizeY(), 6);
  EXPECT_EQ(u.SizeZ(), 4);
  const CPoint3D c = u.Center();
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, -1);
  EXPECT_EQ(c.z, 7);
  EXPECT_FALSE(c.flag);
  u.SetNull();
  EXPECT_TRUE(u.IsNull());
}

}  // namespace
