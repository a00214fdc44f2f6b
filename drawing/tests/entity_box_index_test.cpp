#include "drawing/entity_box_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "drawing/qvx_curves.h"

namespace {

using drawing::EntityBoxIndex;

// Lines from dots to ones across the whole drawing, a construction line and
// a point entity without size.
void FillRandom(CQvxCurves& c, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> where(-500.0, 500.0);
  std::exponential_distribution<double> size(0.2);
  for (int i = 0; i < count; ++i) {
    const double x = where(random), y = where(random);
    const double w = i % 97 == 0 ? 800.0 : size(random), h = i % 89 == 0 ? 900.0 : size(random);
    c.GetAt(c.AddNew())->MakeSegment(CPoint2D(x, y), CPoint2D(x + w, y - h), drawing::kKindLine);
  }
  c.GetAt(c.AddNew())->MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), drawing::kKindConstructionLine);
}

// What the index must give: every entity whose box meets the rectangle as
// CRectD::Intersects counts it, and those without a usable box.
std::vector<int> BruteForce(CQvxCurves& c, const CRectD& r) {
  std::vector<int> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve& e = *c.GetAt(i);
    const CRectD b = e.GetExtents();
    if (e.IsInfiniteLine() || b.IsNull() || r.Intersects(b.left, b.top, b.right, b.bottom)) out.push_back(i);
  }
  return out;
}

TEST(EntityBoxIndex, QueriesFindWhatAWalkFinds) {
  CQvxCurves c;
  FillRandom(c, 5000, 3);
  EntityBoxIndex& index = c.GetBoxIndex();
  ASSERT_EQ(index.Count(), c.GetCount());
  std::mt19937 random(11);
  std::uniform_real_distribution<double> where(-700.0, 700.0);
  std::exponential_distribution<double> side(0.02);
  std::vector<int> found;
  // Small, large (the pass over marks) and degenerate rectangles.
  for (int k = 0; k < 300; ++k) {
    CRectD r;
    const double x = where(random), y = where(random);
    const double w = k % 3 == 0 ? 0.0 : side(random) * (k % 10 == 1 ? 20 : 1);
    r.Set(x, y, x + w, y + side(random));
    index.Query(r, found);
    const std::vector<int> expected = BruteForce(c, r);
    // The index may give a few more within its margin, never fewer.
    std::vector<int> missing;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << "query " << k << " misses " << missing.size();
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
    EXPECT_LE(found.size(), expected.size() + 2) << "query " << k;
  }
}

TEST(EntityBoxIndex, RebuiltAfterChangesOfItsEntitiesOnly) {
  CQvxCurves c;
  FillRandom(c, 1000, 5);
  c.GetBoxIndex();
  std::vector<int> found;
  CRectD far;
  far.Set(2000, 2000, 2010, 2010);
  auto finds = [&](int i) {
    c.GetBoxIndex().Query(far, found);
    return std::binary_search(found.begin(), found.end(), i);
  };
  ASSERT_FALSE(finds(10));
  // What a paint or a selection changes is no edit: the index stays (a
  // build would clear every on-screen flag).
  CQvxCurve& e = *c.GetAt(10);
  CQvxCurve& witness = *c.GetAt(500);
  const std::vector<std::pair<const char*, std::function<void()>>> kept = {
      {"on-screen flag", [&] { e.SetOnScreen(true); }},
      {"selection", [&] { CQvxCurve::SelectEntity(e, true, 1); }},
      {"colour", [&] { e.SetColor(3); }},
      {"layer", [&] { e.SetLayer(0); }},
      {"erased mark", [&] { e.SetErasedMark(-1); }},
  };
  for (const auto& [what, change] : kept) {
    witness.SetOnScreen(true);
    change();
    c.GetBoxIndex();
    EXPECT_TRUE(witness.IsOnScreen()) << what;
  }
  // Geometry, kind and the entity list are.
  e.SetAsLine(CPoint2D(2001, 2001), CPoint2D(2002, 2002));
  EXPECT_TRUE(finds(10));
  CQvxCurve& added = *c.GetAt(c.AddNew());
  added.MakeSegment(CPoint2D(2003, 2003), CPoint2D(2004, 2005), drawing::kKindLine);
  EXPECT_TRUE(finds(c.GetCount() - 1));
  c.SwapEntities(10, c.GetCount() - 1);
  EXPECT_TRUE(finds(10));
  EXPECT_TRUE(finds(c.GetCount() - 1));
  c.RemoveAt(10);
  EXPECT_FALSE(finds(c.GetCount()));
  c.NoteEdit();
  EXPECT_EQ(c.GetBoxIndex().Count(), c.GetCount());
}

}  // namespace
