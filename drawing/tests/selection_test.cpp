/*
 * Checks how entities of a CQvxCurves collection are selected, picked and, for print areas, made
 * current. The fixture's helpers append entities to the shared collection c_, each test then calls
 * the collection's selection or search methods, and the outcome is read back from flags on the
 * entities or from returned ids and pointers. Ids and positions differ: the first entity added
 * sits at position 0 but has id 1. Several tests depend on the order in which entities are added,
 * since that order decides which of several candidates wins.
 */
#include <gtest/gtest.h>

#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

class SelectionTest : public ::testing::Test {
 protected:
  // The reference is kept by tests while further entities are added, so they rely on an entity
  // staying at its address as the collection grows.
  CQvxCurve& Line(double x0, double y0, double x1, double y1) {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
    // Needed for picking: FindOnlyEntityAt passes over entities that are off screen.
    e.SetOnScreen(true);
    return e;
  }
  CQvxCurve& Circle(double x, double y, double r) {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    e.MakeCircle(CPoint2D(x, y), r);
    e.SetOnScreen(true);
    return e;
  }
  CQvxCurve& PrintArea() {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    SetBoxOutline(e, 0, 0, 100);
    e.SetKind(kKindPrintArea);
    // The payload holds the active flag that the print area tests read and set.
    e.SetPayload(std::make_unique<CPrintAreaData>());
    e.SetOnScreen(true);
    return e;
  }
  // Bit i stands for position i, not for an id: the first two entities selected give 0b0011. An
  // int has room for the few entities a test adds.
  int SelectedIds() const {
    int bits = 0;
    for (int i = 0; i < c_.GetCount(); ++i)
      if (c_.GetAt(i)->IsSelected()) bits |= 1 << i;
    return bits;
  }

  CQvxCurves c_;
};

// Window takes what lies wholly inside; crossing also what the frame cuts.
TEST_F(SelectionTest, WindowAndCrossingRectangles) {
  Line(1, 1, 4, 4);      // inside
  Line(3, 3, 20, 3);     // crosses the frame
  Line(30, 30, 40, 40);  // outside
  Circle(5, 5, 100);     // the frame lies inside it, touching nothing
  CRectD frame;
  frame.Set(0, 0, 10, 10);
  struct Case {
    bool window;
    int selected;
  } cases[] = {{true, 0b0001}, {false, 0b0011}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.window);
    c_.SelectAll(false, 0);
    c_.SelectInRectangle(frame, k.window, false, 0);
    EXPECT_EQ(SelectedIds(), k.selected);
  }
  // Toggle deselects what was selected and selects the rest it takes.
  c_.SelectAll(false, 0);
  CQvxCurve::SelectEntity(*c_.GetAt(0), true, 0);
  c_.SelectInRectangle(frame, false, true, 0);
  // Entity 0 was selected and the crossing frame takes 0 and 1, so 0b0001 becomes 0b0010.
  EXPECT_EQ(SelectedIds(), 0b0010);
}

TEST_F(SelectionTest, PickingAtAPointWhereTwoOverlap) {
  // Takes up id 1, which FindOnlyEntityAt skips, and lies far from the points picked below.
  Line(100, 100, 101, 101);  // id 1, never the only one
  CQvxCurve& first = Line(0, 0, 10, 0);
  CQvxCurve& second = Line(5, -5, 5, 5);
  int segment = -1;
  CPoint2D foot;
  // The point is 0.1 from the first line and exactly on the second, yet the first is returned:
  // within the tolerance, order in the collection counts, not distance. The foot belongs to the
  // returned line.
  EXPECT_EQ(c_.FindEntityAt(5, 0.1, 0.5, false, &segment, &foot), &first);
  EXPECT_NEAR(foot.x, 5, 1e-9);
  EXPECT_NEAR(foot.y, 0, 1e-9);
  EXPECT_EQ(c_.FindEntityAt(5, 3, 0.5, true), nullptr);  // only among the selected
  EXPECT_EQ(c_.FindOnlyEntityAt(5, 0.1, 0.5), nullptr);   // two are hit
  // Two units above the first line is beyond the tolerance of 0.5, which leaves the second alone.
  EXPECT_EQ(c_.FindEntityAt(5, 2, 0.5, false), &second);
  EXPECT_EQ(c_.FindOnlyEntityAt(5, 2, 0.5), &second);

  std::vector<int32_t> ids;
  std::vector<int> segments, kinds;
  std::vector<CPoint2D> feet;
  // The output vectors run in parallel, one entry per hit, in collection order.
  EXPECT_EQ(c_.CollectEntitiesAt(5, 0.1, 0.5, ids, &segments, &feet, &kinds, false), 2);
  EXPECT_EQ(ids, (std::vector<int32_t>{first.GetId(), second.GetId()}));
  EXPECT_EQ(feet.size(), 2u);
  EXPECT_EQ(kinds, (std::vector<int>{kKindLine, kKindLine}));
}

TEST_F(SelectionTest, FindOnlyEntityAtSkipsIdOneAndOffScreenEntities) {
  CQvxCurve& first = Line(0, 0, 10, 0);
  ASSERT_EQ(first.GetId(), 1);
  CQvxCurve& second = Line(0, 0.2, 10, 0.2);
  // Both lines are 0.1 from the point. Two hits would give null, so the result shows that id 1 is
  // not counted.
  EXPECT_EQ(c_.FindOnlyEntityAt(5, 0.1, 0.5), &second);
  second.SetOnScreen(false);
  EXPECT_EQ(c_.FindOnlyEntityAt(5, 0.1, 0.5), nullptr);
}

TEST_F(SelectionTest, GripsShowOnAtMostTenEntities) {
  // One past the limit takes the grips off all eleven, not just the last, while the selection
  // itself stays.
  for (int count : {10, 11}) {
    SCOPED_TRACE(count);
    CQvxCurves c;
    for (int i = 0; i < count; ++i) {
      CQvxCurve& e = AddPolyline(c, {{0, double(i)}, {1, double(i)}});
      CQvxCurve::SelectEntity(e, true, 1);
    }
    c.LimitGrips(10);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(c.GetAt(i)->IsSelected());
      EXPECT_EQ(c.GetAt(i)->IsGripSelected(), count == 10);
    }
  }
}

TEST_F(SelectionTest, UnselectableLayersAndPrintAreas) {
  Layer locked("Locked");
  locked.SetSelect(0);
  const int layer = c_.GetLayers()->Add(locked);
  CQvxCurve& onLocked = Line(0, 0, 1, 1);
  onLocked.SetLayer(static_cast<int16_t>(layer));
  CQvxCurve& area = PrintArea();
  CQvxCurve& plain = Line(2, 2, 3, 3);

  c_.SelectAll(true, 1);
  EXPECT_FALSE(onLocked.IsSelected());
  EXPECT_FALSE(area.IsSelected());
  EXPECT_TRUE(plain.IsSelected());
  EXPECT_EQ(c_.FindEntityAt(0.5, 0.5, 0.1, false), nullptr);

  // SelectEntity sets the flag directly, without looking at the layer.
  CQvxCurve::SelectEntity(onLocked, true, 0);  // selected before its layer was locked
  c_.SelectAll(false, 0);
  EXPECT_FALSE(onLocked.IsSelected());

  CRectD all;
  all.Set(-10, -10, 200, 200);
  c_.SelectInRectangle(all, false, false, 0);
  c_.ToggleSelection();
  EXPECT_FALSE(plain.IsSelected());
  EXPECT_FALSE(onLocked.IsSelected()) << "inverting selects only what can be picked";
  c_.ToggleSelection();
  EXPECT_TRUE(plain.IsSelected());
  EXPECT_FALSE(onLocked.IsSelected());
  CQvxCurve::SelectEntity(onLocked, true, 0);
  c_.ToggleSelection();
  EXPECT_FALSE(onLocked.IsSelected()) << "but it loses its selection";
  c_.SelectLayer(0, true, 0);
  EXPECT_FALSE(area.IsSelected());
}

TEST_F(SelectionTest, OnlyOnePrintAreaStaysCurrent) {
  EXPECT_EQ(c_.UpdatePrintAreas(), 0);
  Line(0, 0, 1, 1);
  CQvxCurve& a = PrintArea();
  CQvxCurve& b = PrintArea();
  auto current = [](const CQvxCurve& e) { return e.GetPrintAreaData()->active != 0; };
  EXPECT_EQ(c_.UpdatePrintAreas(), a.GetId());  // none current: the first becomes it
  EXPECT_TRUE(current(a));
  EXPECT_FALSE(current(b));
  // UpdatePrintAreas settles a double flag in favour of the first area, whereas
  // GetCurrentPrintArea, tested below, answers with the last flagged one.
  b.GetPrintAreaData()->active = 1;  // both flagged
  c_.UpdatePrintAreas();
  EXPECT_TRUE(current(a));
  EXPECT_FALSE(current(b));
  c_.SetCurrentPrintArea(b.GetId());
  EXPECT_FALSE(current(a));
  EXPECT_TRUE(current(b));
}

TEST_F(SelectionTest, TheCurrentPrintAreaIsTheLastFlaggedElseTheFirstElseANewOne) {
  Line(0, 0, 1, 1);
  EXPECT_EQ(c_.GetCount(), 1);
  const int32_t made = c_.GetCurrentPrintArea(nullptr);
  ASSERT_EQ(c_.GetCount(), 2);
  ASSERT_EQ(c_.FindById(made)->GetKind(), kKindPrintArea);
  EXPECT_EQ(c_.GetCurrentPrintArea(nullptr), made);  // none flagged: the first
  CQvxCurve& b = PrintArea();
  CQvxCurve& c = PrintArea();
  b.GetPrintAreaData()->active = 1;
  EXPECT_EQ(c_.GetCurrentPrintArea(nullptr), b.GetId());
  c.GetPrintAreaData()->active = 1;
  EXPECT_EQ(c_.GetCurrentPrintArea(nullptr), c.GetId());
  c.SetErasedMark(1);
  EXPECT_EQ(c_.GetCurrentPrintArea(nullptr), b.GetId());
  // The line, the area made on demand, b and c: the erased one still counts, and no further area
  // was made.
  EXPECT_EQ(c_.GetCount(), 4);
}

TEST_F(SelectionTest, RegionsArePickedOnTheirLoopsToo) {
  CQvxCurves c;
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
  CQvxCurve& island = AddPolyline(c, {{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}});
  CQvxCurve region;
  ASSERT_TRUE(region.MakeRegion(square, true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(island, true, false, 0));
  // The point is 0.2 above the island's lower edge and far from the square, so this hit comes from
  // the inner loop. At (7, 7) the nearest edges, x = 5 and y = 5, are both 2 away.
  EXPECT_TRUE(region.HitTest(7, 5.2, 0.5));
  EXPECT_FALSE(region.HitTest(7, 7, 0.5));
  EXPECT_NEAR(region.DistanceToPoint(7, 7), 2, 1e-9);
  // An entity without geometry reports a fixed large distance.
  EXPECT_DOUBLE_EQ(CQvxCurve().DistanceToPoint(1, 1), 1e4);
}

}  // namespace
