/*
 * Checks 3D points, their arrays, the binary form of an array and the sorted point set. Much of it
 * concerns the flag on a point: copy construction and CopyFrom clear it, while moving and
 * assignment keep it. The stream tests fix the exact bytes and require a failed read to leave the
 * target alone. The sorted set is checked for order, tolerance and ownership of its index lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/box3d.h"
#include "geometry/matrix3d.h"
#include "geometry/point3d.h"
#include "platform/byte_stream.h"

namespace {

// Returning the local by name moves or elides it, so the flag survives where a copy would clear
// it.
CPoint3D Flagged(double x, double y, double z) {
  CPoint3D p(x, y, z);
  p.flag = true;
  return p;
}

TEST(Point3D, CopyConstructionClearsTheFlagAssignmentKeepsIt) {
  const CPoint3D f = Flagged(1, 2, 3);
  const CPoint3D copied(f);
  EXPECT_FALSE(copied.flag);
  CPoint3D assigned;
  assigned = f;
  EXPECT_TRUE(assigned.flag);
  EXPECT_EQ(assigned.z, 3);

  // A growing vector moves its points and keeps their flags.
  std::vector<CPoint3D> many;
  // std::vector copies its elements on growth if their move constructor may throw, and that would
  // clear the flags. A hundred points force several reallocations.
  for (int i = 0; i < 100; ++i) many.push_back(Flagged(i, 0, 0));
  for (const auto& p : many) EXPECT_TRUE(p.flag);
}

TEST(Point3D, Arithmetic) {
  const CPoint3D a(1, 2, 3), b(4, 6, 3);
  EXPECT_EQ(CPoint3D::Add(a, b).y, 8);
  EXPECT_EQ(CPoint3D::Subtract(b, a).x, 3);
  // The difference is (3, 4, 0): the straight distance is 5 and the sum of the sides is 7.
  EXPECT_DOUBLE_EQ(a.DistanceTo(b), 5);
  EXPECT_DOUBLE_EQ(a.ManhattanDistance(b), 7);
  // Flagged beforehand, because SetMidpoint must clear the flag.
  CPoint3D m = Flagged(0, 0, 0);
  m.SetMidpoint(a, b);
  EXPECT_EQ(m.x, 2.5);
  EXPECT_FALSE(m.flag);
  // Three offsets of 3e-8 add up to 9e-8 and still count as equal; two of 5e-8 reach 1e-7 and do
  // not.
  EXPECT_TRUE(a.Equals(CPoint3D(1 + 3e-8, 2 + 3e-8, 3 + 3e-8)));
  EXPECT_TRUE(a.NotEquals(CPoint3D(1 + 5e-8, 2 + 5e-8, 3)));

  // The last case is negative, so that a check without absolute values would fail.
  struct Case {
    CPoint3D p;
    bool zero;
  } cases[] = {{CPoint3D(1e-10, 0, -1e-10), true}, {CPoint3D(2e-10, 0, 0), false}, {CPoint3D(0, 0, -3e-10), false}};
  for (const auto& c : cases) EXPECT_EQ(c.p.IsZero(), c.zero) << c.p.x << " " << c.p.z;
}

TEST(Point3DArray, CopiesAndFlags) {
  CPoint3DArray a;
  a.AddXYZFlag(1, 2, 3, true);
  a.Add(Flagged(4, 5, 6));
  a.AddXYZ(7, 8, 9);
  a.InsertAt(0, Flagged(0, 0, 0));
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_TRUE(a[0].flag);
  EXPECT_FALSE(a[3].flag);

  CPoint3DArray kept;
  // Assignment keeps the flags of the points and CopyFrom clears them.
  kept = a;
  CPoint3DArray cleared;
  cleared.CopyFrom(a);
  ASSERT_EQ(kept.GetSize(), 4);
  ASSERT_EQ(cleared.GetSize(), 4);
  EXPECT_TRUE(kept[1].flag);
  EXPECT_FALSE(cleared[1].flag);
  EXPECT_EQ(cleared[2].y, 5);

  CMatrix3D m;
  m.Translate(0, 0, 1, false);
  // Transforming a 3D point array clears the flags, whereas a path point array keeps them.
  kept.Transform(m);
  EXPECT_FALSE(kept[1].flag);
  EXPECT_EQ(kept[1].z, 4);

  a.RemoveAt(0);
  EXPECT_EQ(a[0].x, 1);
  CPoint3D* added = a.AddNew();
  EXPECT_EQ(added, a.GetAt(a.GetSize() - 1));
}

TEST(Point3DArray, BoundsStartFromTheFirstPoint) {
  CPoint3DArray a;
  EXPECT_TRUE(a.GetBounds().IsNull());
  // The points are all positive, so a box that started from the origin would show 0 as a minimum.
  a.AddXYZ(5, 5, 5);
  a.AddXYZ(7, 2, 6);
  a.AddXYZ(6, 9, 4);
  const CBox3D b = a.GetBounds();
  EXPECT_EQ(b.xmin, 5);
  EXPECT_EQ(b.xmax, 7);
  EXPECT_EQ(b.ymin, 2);
  EXPECT_EQ(b.ymax, 9);
  EXPECT_EQ(b.zmin, 4);
  EXPECT_EQ(b.zmax, 6);
}

TEST(Point3DArray, StreamSizesAndLayout) {
  CPoint3DArray empty;
  platform::ByteWriter w;
  ASSERT_TRUE(empty.Write(&w, true));
  // A 4-byte length with the low byte first, the five version characters and a 4-byte count make a
  // header of 13 bytes.
  EXPECT_EQ(w.Buffer(), (std::vector<uint8_t>{5, 0, 0, 0, 'v', '1', '.', '0', '0', 0, 0, 0, 0}));

  CPoint3DArray two;
  two.AddXYZFlag(1, 2, 3, true);
  two.AddXYZ(-4, 5.5, 6);
  platform::ByteWriter plain, flagged;
  two.Write(&plain, false);
  two.Write(&flagged, true);
  // Two points of 24 bytes follow the 13-byte header, 61 in total. With flags a point takes 25
  // bytes, which makes 63.
  EXPECT_EQ(plain.Size(), 61u);
  EXPECT_EQ(flagged.Size(), 63u);
  platform::ByteWriter expected;
  expected.WriteString("v1.00");
  expected.WriteI32(2);
  for (double v : {1.0, 2.0, 3.0}) expected.WriteF64(v);
  expected.WriteU8(1);
  for (double v : {-4.0, 5.5, 6.0}) expected.WriteF64(v);
  expected.WriteU8(0);
  EXPECT_EQ(flagged.Buffer(), expected.Buffer());
  EXPECT_FALSE(two.Write(nullptr, true));
  EXPECT_FALSE(two[0].Write(nullptr, true));

  for (bool withFlags : {false, true}) {
    CPoint3DArray back;
    platform::ByteReader r(withFlags ? flagged.Buffer() : plain.Buffer());
    // Nothing in the stream tells whether flags were written, so the reader must pass the same
    // choice as the writer.
    ASSERT_TRUE(back.Read(r, withFlags));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1].y, 5.5);
    EXPECT_EQ(back[0].flag, withFlags);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Point3DArray, ReadRejectsCountsBeyondTheData) {
  CPoint3DArray two;
  two.AddXYZ(1, 2, 3);
  two.AddXYZ(4, 5, 6);
  platform::ByteWriter w;
  two.Write(&w, false);
  std::vector<uint8_t> data = w.Buffer();
  // Byte 9 is the low byte of the count, after the 4-byte length and five characters. Setting the
  // top bit of byte 12 below makes the count negative.
  data[9] = 3;  // count 3, two points stored
  std::vector<uint8_t> negative = w.Buffer();
  negative[12] = 0x80;
  for (const auto* d : {&data, &negative}) {
    CPoint3DArray target;
    target.AddXYZ(9, 9, 9);
    platform::ByteReader r(*d);
    EXPECT_FALSE(target.Read(r, false));
    // A refused read must leave the point that was there before.
    ASSERT_EQ(target.GetSize(), 1);
    EXPECT_EQ(target[0].x, 9);
  }
  // A flag byte short: the flagged form needs 25 bytes a point.
  CPoint3DArray target;
  // The unflagged stream holds 48 bytes of points, fewer than the 50 needed with flags.
  platform::ByteReader r(w.Buffer());
  EXPECT_FALSE(target.Read(r, true));
}

TEST(SortedPoint3DArray, CompareFindAndInsertUnique) {
  CSortedPoint3DEntry e;
  // x is compared first, then y, then z, and a coordinate within the tolerance passes the decision
  // on. Here 1 matches 1.000005 and the y values are equal, so z decides, 3 being below 3.5; in
  // the next case y = 2.1 settles it before z.
  e.point = CPoint3D(1.000005, 2, 3.5);
  EXPECT_EQ(CSortedPoint3DArray::Compare(CPoint3D(1, 2, 3), e), -1);
  EXPECT_EQ(CSortedPoint3DArray::Compare(CPoint3D(1, 2.1, 3), e), 1);
  EXPECT_EQ(CSortedPoint3DArray::Compare(CPoint3D(1.00001, 2, 3.500001), e), 0);

  CSortedPoint3DArray set;
  // Starts as true to prove that Find resets it on an empty set.
  bool found = true;
  EXPECT_EQ(set.Find(CPoint3D(), found), 0);
  EXPECT_FALSE(found);
  const CPoint3D points[] = {{3, 0, 0}, {1, 5, 0}, {1, 2, 0}, {2, 0, 0}, {1, 2, -1}};
  for (const auto& p : points) {
    CSortedPoint3DEntry entry;
    entry.point = p;
    entry.vector = CPoint3D(0, 0, 1);
    ASSERT_GE(set.InsertUnique(entry), 0);
    // A successful insertion hands the index list back through the entry, so the caller can fill
    // it afterwards.
    ASSERT_NE(entry.indices, nullptr);
    entry.indices->push_back(7);  // the list is the one the set owns
  }
  ASSERT_EQ(set.GetSize(), 5);
  for (int i = 1; i < set.GetSize(); ++i)
    EXPECT_EQ(CSortedPoint3DArray::Compare(set.GetAt(i - 1).point, set.GetAt(i)), -1) << i;
  EXPECT_EQ(set.GetAt(0).point.z, -1);
  // A size of 1 shows that the five entries do not share a list.
  EXPECT_EQ(set.GetAt(0).indices->size(), 1u);

  CSortedPoint3DEntry near;
  // Within 9e-6 of (2, 0, 0) on each axis, so it is refused as a duplicate. Its indices stay null,
  // and Find must be used to reach the stored entry, which keeps x = 2.
  near.point = CPoint3D(2 + 9e-6, -9e-6, 9e-6);
  EXPECT_EQ(set.InsertUnique(near), -1);
  EXPECT_EQ(near.indices, nullptr);
  const int at = set.Find(near.point, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(set.GetAt(at).point.x, 2);
  set.RemoveAll();
  EXPECT_EQ(set.GetSize(), 0);
}

}  // namespace
