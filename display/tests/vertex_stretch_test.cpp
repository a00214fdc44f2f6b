/*
 * Checks the set of picked vertices and the stretching that moves them. The set is ordered by
 * entity and then by vertex, which lets a lookup return the place where an absent key belongs.
 * Stretch tests compare an entity's characteristic points before and after a move, including
 * regions, which must stay closed and valid or be put back as they were.
 */
#include "display/vertex_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "display/entity_grips.h"
#include "drawing/qvx_curve.h"
#include "geometry/rect_d.h"

namespace display {
namespace {

using namespace drawing;

// Flattens the set to pairs in stored order, so a comparison checks order and uniqueness at once.
std::vector<std::pair<int, int>> Keys(const SelectedVertexArray& set) {
  std::vector<std::pair<int, int>> keys;
  for (int i = 0; i < set.GetCount(); ++i) keys.emplace_back(set.GetAt(i).entityId, set.GetAt(i).vertexIndex);
  return keys;
}

std::vector<CPoint2D> Points(const CQvxCurve& e) {
  CPointArray points;
  GetCharacteristicPoints(e, points, true);
  std::vector<CPoint2D> out;
  for (int i = 0; i < points.GetSize(); ++i) out.push_back(points[i]);
  return out;
}

// The size check is fatal, which keeps the loop from reading past the shorter list.
void ExpectPoints(const CQvxCurve& e, const std::vector<CPoint2D>& want) {
  const std::vector<CPoint2D> got = Points(e);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
  }
}

TEST(SelectedVertexArrayTest, KeepsKeysSortedAndUnique) {
  SelectedVertexArray set;
  // Starts as true so that the lookup in the empty set has to write false.
  bool found = true;
  EXPECT_EQ(set.Find(1, 1, found), 0);
  EXPECT_FALSE(found);
  EXPECT_GE(set.Add(5, 2, {}), 0);
  EXPECT_GE(set.Add(3, 7, {}), 0);
  EXPECT_GE(set.Add(5, 1, {}), 0);
  EXPECT_EQ(set.Add(5, 1, {}), -1);
  EXPECT_EQ(Keys(set), (std::vector<std::pair<int, int>>{{3, 7}, {5, 1}, {5, 2}}));
  // Where absent keys would go, before, between and after.
  for (auto [id, vertex, at] : {std::tuple{1, 0, 0}, {4, 0, 1}, {5, 3, 3}, {9, 9, 3}}) {
    EXPECT_EQ(set.Find(id, vertex, found), at) << id << "," << vertex;
    EXPECT_FALSE(found);
  }
  set.RemoveEntity(5);
  EXPECT_EQ(Keys(set), (std::vector<std::pair<int, int>>{{3, 7}}));
}

// The rectangle covers the vertices at (0, 0) and (10, 0) but not (10, 10). The first pass adds
// those two, the second removes them, and vertex 2, picked beforehand and outside the rectangle,
// is left alone both times.
TEST(SelectedVertexArrayTest, ToggleTwiceOverTheSameRectangleLeavesTheSetAsItWas) {
  CQvxCurve poly(4);
  poly.StartPolyline(CPoint2D(0, 0));
  poly.AddVertex(CPoint2D(10, 0));
  poly.AddVertex(CPoint2D(10, 10));
  SelectedVertexArray set;
  set.Add(4, 2, {});
  CRectD rect;
  rect.Set(-1, -1, 11, 1);
  SelectCharacteristicPointsInRect(poly, rect, true, set);
  EXPECT_EQ(Keys(set), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}}));
  SelectCharacteristicPointsInRect(poly, rect, true, set);
  EXPECT_EQ(Keys(set), (std::vector<std::pair<int, int>>{{4, 2}}));
}

// The move is (3, 4), so the end at (10, 0) goes to (13, 4). A line must keep its kind and be
// marked changed whichever ends are moved.
TEST(VertexStretchTest, StretchTable) {
  struct Case {
    const char* what;
    std::vector<int> vertices;
    std::vector<CPoint2D> want;
  } lineCases[] = {
      {"index 1 moves the end", {1}, {{0, 0}, {13, 4}}},
      {"index 0 moves the start", {0}, {{3, 4}, {10, 0}}},
      {"both move the whole line", {0, 1}, {{3, 4}, {13, 4}}},
  };
  for (const Case& c : lineCases) {
    SCOPED_TRACE(c.what);
    CQvxCurve line(1);
    line.MakeSegment(CPoint2D(0, 0), CPoint2D(10, 0), kKindLine);
    StretchVertices(line, 3, 4, c.vertices);
    EXPECT_EQ(line.GetKind(), kKindLine);
    EXPECT_TRUE(line.IsChanged());
    ExpectPoints(line, c.want);
  }
  CQvxCurve poly(2);
  poly.StartPolyline(CPoint2D(0, 0));
  poly.AddVertex(CPoint2D(10, 0));
  poly.AddVertex(CPoint2D(10, 10));
  StretchVertices(poly, 1, 1, {1, 7});  // an index past the vertices is ignored
  ExpectPoints(poly, {{0, 0}, {11, 1}, {10, 10}});
}

// The outline has four sides and five points, numbers 0 to 4, with the last repeating the first.
// The hole's points follow from number 5.
TEST(VertexStretchTest, RegionLoopStaysClosedAndAnInvalidStretchIsRestored) {
  CQvxCurve outline(-1), hole(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 100, 100, 0, 0);
  hole.MakeRectangle(CPoint2D(40, 40), 20, 20, 0, 0);
  CQvxCurve region(7);
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(hole, true, false, 0));
  const std::vector<CPoint2D> before = Points(region);
  const int n = region.GetSegmentCount();
  ASSERT_EQ(n, 4);

  {
    SCOPED_TRACE("the closing vertex takes the first with it");
    CQvxCurve e(7);
    e.CopyFrom(region);
    // Vertex 4 alone is named, yet vertex 0 has to move by the same amount or the loop would open.
    StretchVertices(e, -5, -5, {n});
    EXPECT_TRUE(e.IsClosed());
    EXPECT_TRUE(e.IsValidRegion());
    EXPECT_NEAR(Points(e)[0].x, before[0].x - 5, 1e-9);
    EXPECT_NEAR(Points(e)[static_cast<size_t>(n)].x, before[static_cast<size_t>(n)].x - 5, 1e-9);
  }
  {
    SCOPED_TRACE("a hole pushed out of the outline restores the region");
    CQvxCurve e(7);
    e.CopyFrom(region);
    std::vector<int> hole;
    for (int k = n + 1; k < static_cast<int>(before.size()); ++k) hole.push_back(k);
    // The hole spans x 40 to 60, so a move of 200 puts it beyond the outline's edge at 100. The
    // region would be invalid, and the old points are expected back.
    StretchVertices(e, 200, 0, hole);
    EXPECT_TRUE(e.IsValidRegion());
    ExpectPoints(e, before);
  }
}

}  // namespace
}  // namespace display
