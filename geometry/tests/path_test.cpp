/*
 * Checks path segments, the arrays and lists that hold them, and path points with their
 * attributes. Two helpers build consistent line and arc segments, from which the tests measure
 * lengths, points along the way, end directions, closure and the nearest vertex. The path point
 * tests follow which attributes survive copying, subtracting and transforming, and how a bit mask
 * on kind selects points for array operations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/matrix3d.h"
#include "geometry/path_point.h"
#include "geometry/path_segment.h"

namespace {


// Sets just the two ends; the segment stays a line because arc keeps its default.
CPathSegment Line(double x0, double y0, double x1, double y1) {
  CPathSegment s;
  s.sx = x0;
  s.sy = y0;
  s.ex = x1;
  s.ey = y1;
  return s;
}

// Derives both ends from the angles, so they agree with the arc data. A negative sweep runs
// clockwise.
CPathSegment Arc(double cx, double cy, double r, double start, double sweep) {
  CPathSegment s;
  s.arc = true;
  s.cx = cx;
  s.cy = cy;
  s.radius = r;
  s.startAngle = start;
  s.sweep = sweep;
  s.sx = cx + r * std::cos(start);
  s.sy = cy + r * std::sin(start);
  s.ex = cx + r * std::cos(start + sweep);
  s.ey = cy + r * std::sin(start + sweep);
  return s;
}

TEST(PathSegment, ArcMeasuresAndMidpoint) {
  CPathSegment arc = Arc(0, 0, 10, 0, std::numbers::pi / 2);
  // A non-zero mark, since UpdateMidpoint must also reset it to 0.
  arc.mark = 5;
  EXPECT_DOUBLE_EQ(arc.Length(), 5 * std::numbers::pi);
  arc.UpdateMidpoint();
  EXPECT_NEAR(arc.mx, 7.0711, 1e-4);
  EXPECT_NEAR(arc.my, 7.0711, 1e-4);
  EXPECT_EQ(arc.mark, 0);
  double x = 0, y = 0;
  ASSERT_TRUE(arc.PointAtDistance(5 * std::numbers::pi, x, y));
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  // Distance counts along the direction of travel: 5*pi is half of this arc's length of 10*pi, so
  // the point is the lowest one, (0, -10).
  ASSERT_TRUE(Arc(0, 0, 10, 0, -std::numbers::pi).PointAtDistance(5 * std::numbers::pi, x, y));  // clockwise half-way
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, -10, 1e-12);
}

TEST(PathSegment, LineMeasures) {
  CPathSegment line = Line(0, 0, 3, 4);
  line.UpdateMidpoint();
  EXPECT_EQ(line.mx, 1.5);
  EXPECT_EQ(line.my, 2);
  double x = -1, y = -1;
  // The line is 5 long, so 6 is refused and the outputs stay untouched, while exactly 5 is
  // accepted below and gives the end.
  EXPECT_FALSE(line.PointAtDistance(6, x, y));
  EXPECT_EQ(x, -1);
  ASSERT_TRUE(line.PointAtDistance(5, x, y));
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_DOUBLE_EQ(y, 4);
  ASSERT_TRUE(line.PointAtDistance(2.5, x, y));
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_FALSE(Line(1, 1, 1, 1).PointAtDistance(0, x, y));  // too short
}

TEST(PathSegment, DirectionsAtTheEnds) {
  // An arc's direction is its angle at that end plus pi/2, or minus pi/2 when clockwise. The
  // clockwise arc from pi/2 to 0 therefore starts at 0 and ends at -pi/2.
  struct Case {
    const char* name;
    CPathSegment s;
    double start, end;
  } cases[] = {
      {"line", Line(0, 0, -1, -1), -3 * std::numbers::pi / 4, -3 * std::numbers::pi / 4},
      {"counter-clockwise arc", Arc(0, 0, 10, 0, std::numbers::pi / 2), std::numbers::pi / 2, std::numbers::pi},
      {"clockwise arc", Arc(0, 0, 10, std::numbers::pi / 2, -std::numbers::pi / 2), 0, -std::numbers::pi / 2},
      {"full clockwise circle", Arc(5, 5, 1, 0, -2 * std::numbers::pi), -std::numbers::pi / 2, -std::numbers::pi / 2},
  };
  for (const auto& c : cases) {
    // The start directions in the table stay away from pi and can be compared directly. An end
    // direction of pi may come out as -pi through rounding, hence the remainder below.
    EXPECT_NEAR(c.s.StartDirection(), c.start, 1e-12) << c.name;
    // pi and -pi are the same direction.
    const double d = std::remainder(c.s.EndDirection() - c.end, 2 * std::numbers::pi);
    EXPECT_NEAR(d, 0, 1e-12) << c.name;
  }
}

TEST(PathSegmentArray, ClosedWhenTheEndsMeet) {
  CPathSegmentArray path;
  path.Add(Line(0, 0, 1, 0));
  EXPECT_FALSE(path.IsClosed());
  // An end 1e-8 from the start still counts as meeting it.
  path.Add(Line(1, 0, 1e-8, 0));
  EXPECT_TRUE(path.IsClosed());
  path.InsertAt(1, Line(1, 0, 1, 1));
  EXPECT_EQ(path[1].ey, 1);
  // The insertion moved the former second line to index 2, so this shifts the end of the path. A
  // gap of 1e-6 is too wide.
  path[2].ex = 1e-6;
  EXPECT_FALSE(path.IsClosed());
}

TEST(PathSegmentList, FindNearestVertex) {
  CPathSegmentList list;
  int pathIndex = 9, segmentIndex = 9;
  CPoint2D out(7, 7);
  out.tag = 4;
  // An empty list answers false and leaves the indices and the point as they were.
  EXPECT_FALSE(list.FindNearestVertex(CPoint2D(0, 0), pathIndex, segmentIndex, out));
  EXPECT_EQ(pathIndex, 9);
  EXPECT_EQ(out.x, 7);

  CPathSegmentArray* a = list.AddNewArray();
  a->Add(Line(0, 0, 10, 0));
  a->Add(Line(10, 0, 10, 10));
  CPathSegmentArray* b = list.AddNewArray();
  b->Add(Line(20, 20, 30, 20));
  ASSERT_EQ(list.GetSize(), 2);

  // segment is -1 for the start point of a path, otherwise the index of the segment that ends at
  // the vertex. The corner (10, 0), shared by two lines, is thus reported as the end of segment 0.
  struct Case {
    double x, y;
    int path, segment;
    double px, py;
  } cases[] = {
      {1, 1, 0, -1, 0, 0},  // the start point of the first path
      {9, 1, 0, 0, 10, 0},
      {11, 9, 0, 1, 10, 10},
      {21, 21, 1, -1, 20, 20},
      {40, 20, 1, 0, 30, 20},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(list.FindNearestVertex(CPoint2D(c.x, c.y), pathIndex, segmentIndex, out));
    EXPECT_EQ(pathIndex, c.path);
    EXPECT_EQ(segmentIndex, c.segment);
    EXPECT_EQ(out.x, c.px);
    EXPECT_EQ(out.y, c.py);
    EXPECT_EQ(out.tag, 4);  // only x and y are written
  }
}

TEST(PathPoint, DefaultsCopiesAndMasks) {
  const CPathPoint p;
  // The default 3 sets bits 1 and 2, so a default point matches masks 1, 2 and 3 but not 4.
  EXPECT_EQ(p.kind, 3);
  for (int mask : {1, 2, 3}) EXPECT_NE(p.kind & mask, 0) << mask;
  EXPECT_EQ(p.kind & 4, 0);

  CPathPoint q(1, 2, 3);
  q.flag = true;
  q.tag = 5;
  q.kind = 16;
  q.extra = 6;
  q.tag2 = 7;
  // Copy construction drops flag but keeps the other attributes.
  const CPathPoint copy(q);
  EXPECT_FALSE(copy.flag);
  EXPECT_EQ(copy.extra, 6);
  CPathPoint attrs;
  // Takes over the attributes without the coordinates, so x stays 0.
  attrs.CopyAttributes(q);
  EXPECT_EQ(attrs.kind, 16);
  EXPECT_EQ(attrs.tag2, 7);
  EXPECT_EQ(attrs.x, 0);

  // The difference starts with default attributes and inherits none from q: z is 3 - 1 = 2, kind 3
  // and tag 0.
  const CPathPoint d = CPathPoint::Subtract(q, CPathPoint(1, 1, 1));
  EXPECT_EQ(d.z, 2);
  EXPECT_EQ(d.kind, 3);
  EXPECT_EQ(d.tag, 0);

  CMatrix3D m;
  m.Translate(1, 0, 0, false);
  q.Transform(m);
  // Unlike a copy, a transform in place keeps flag and tag.
  EXPECT_EQ(q.x, 2);
  EXPECT_TRUE(q.flag);
  EXPECT_EQ(q.tag, 5);
}

TEST(PathPointArray, CopyBoundsAndMaskedOperations) {
  CPathPointArray a;
  // The last two arguments are tag and kind. Kinds 2, 3, 4 and 8 let the masks below pick
  // different points.
  a.AddPoint(0, 0, 1, 11, 2);
  a.AddPoint(5, 3, 2, 12, 3);
  a.AddPoint(-1, 8, 3, 13, 4);
  CPathPoint flagged(9, 9, 9);
  flagged.flag = true;
  flagged.kind = 8;
  a.Add(flagged);
  EXPECT_TRUE(a[3].flag);

  CPathPointArray copy;
  // Adding a point kept its flag, but assigning the whole array clears it.
  copy = a;
  ASSERT_EQ(copy.GetSize(), 4);
  EXPECT_FALSE(copy[3].flag);
  EXPECT_EQ(copy[1].tag, 12);

  const CBox3D all = a.GetBounds();
  EXPECT_EQ(all.xmin, -1);
  EXPECT_EQ(all.zmax, 9);
  // Kinds 2 and 3 share bit 2 with the mask, while 4 and 8 do not, so the points with x = -1 and x
  // = 9 stay out.
  const CBox3D masked = a.GetBoundsMasked(2);  // kinds 2 and 3
  EXPECT_EQ(masked.xmin, 0);
  EXPECT_EQ(masked.xmax, 5);
  EXPECT_EQ(masked.ymax, 3);
  CPathPointArray defaults;
  defaults.AddNew();
  defaults.AddNew()->x = 4;
  // No default point has bit 4, and a selection without points gives the null box.
  EXPECT_TRUE(defaults.GetBoundsMasked(4).IsNull());
  EXPECT_EQ(defaults.GetBounds().xmax, 4);
  EXPECT_TRUE(CPathPointArray().GetBounds().IsNull());

  // true adds the value: z goes from 1 to 6 and from 2 to 7, and the point of kind 4 keeps 3. With
  // false, as for y below, the value replaces the old one.
  a.SetZMasked(5, 2, true);
  EXPECT_EQ(a[0].z, 6);
  EXPECT_EQ(a[1].z, 7);
  EXPECT_EQ(a[2].z, 3);
  a.SetYMasked(-1, 4, false);
  EXPECT_EQ(a[2].y, -1);
  EXPECT_EQ(a[1].y, 3);

  CMatrix3D m;
  m.Translate(0, 0, 10, false);
  a.Transform(m);
  EXPECT_EQ(a[2].z, 13);
  EXPECT_TRUE(a[3].flag);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

}  // namespace
