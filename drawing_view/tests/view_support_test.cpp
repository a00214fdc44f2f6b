/*
 * Pins down when two view rectangles count as the same view, how the zoom history stores and gives
 * back areas, and how a pick set keeps its points per slot. The history tests lean on the same
 * tolerance as the view comparison: Push refuses an area close to the newest one, and ZoomPrevious
 * passes over areas equal to the view shown, using entries up as it goes.
 */
#include "drawing_view/view_support.h"

#include <gtest/gtest.h>

namespace {

CRectD Rect(double l, double b, double r, double t) {
  CRectD x;
  x.left = l, x.bottom = b, x.right = r, x.top = t;
  return x;
}

TEST(ViewRecord, SameViewWithinFivePercentOfTheLargerSide) {
  struct Case {
    CRectD a, b;
    bool same;
  };
  // The rows with 4.9 and 5.0 bracket the limit on a side of 100: exactly five percent already
  // counts as a different view.
  const Case cases[] = {
      {Rect(0, 0, 100, 100), Rect(0, 0, 100, 100), true},
      {Rect(0, 0, 100, 100), Rect(4.9, 0, 100, 100), true},
      {Rect(0, 0, 100, 100), Rect(5.0, 0, 100, 100), false},
      {Rect(0, 0, 100, 100), Rect(1, 1, 101, 101), true},   // 4 / 101
      {Rect(0, 0, 100, 100), Rect(3, 0, 103, 100), false},  // 6 / 103
      // Degenerate rectangles anywhere are the same view.
      {Rect(0, 0, 5e-8, 5e-8), Rect(1000, 1000, 1000 + 5e-8, 1000), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewRecord(c.a).IsSameView(ViewRecord(c.b)), c.same) << c.b.left << " " << c.b.right;
    // Asked the other way round too, as the answer must not depend on which view is the receiver.
    EXPECT_EQ(ViewRecord(c.b).IsSameView(ViewRecord(c.a)), c.same);
  }
}

TEST(ZoomHistory, KeepsAtMost101DistinctAreasNewestFirst) {
  ZoomHistory h;
  EXPECT_TRUE(h.Push(Rect(0, 0, 100, 100)));
  EXPECT_FALSE(h.Push(Rect(0, 0, 100, 100)));
  // The shift moves two edges by 1 each, about two percent of the side, so the area is refused as
  // a repeat.
  EXPECT_FALSE(h.Push(Rect(1, 0, 101, 100)));
  EXPECT_EQ(h.Size(), 1u);
  // These 149 areas and the first make 150. With 101 kept, index 0 is i = 149 (left 1490) and
  // index 100 is i = 49 (left 490).
  for (int i = 1; i < 150; ++i) EXPECT_TRUE(h.Push(Rect(i * 10.0, 0, i * 10.0 + 100, 100)));
  EXPECT_EQ(h.Size(), 101u);
  EXPECT_DOUBLE_EQ(h.At(0).rect.left, 1490.0);
  EXPECT_DOUBLE_EQ(h.At(100).rect.left, 490.0);
}

TEST(ZoomHistory, PreviousSkipsAreasEqualToTheCurrentOne) {
  ZoomHistory h;
  h.Push(Rect(0, 0, 10, 10));
  h.Push(Rect(0, 0, 100, 100));
  ViewRecord out;
  // The newest equals the view shown: it is dropped, the older one is given
  // and stays for the next request.
  ASSERT_TRUE(h.ZoomPrevious(ViewRecord(Rect(0, 0, 100, 100)), out));
  EXPECT_DOUBLE_EQ(out.rect.right, 10.0);
  EXPECT_EQ(h.Size(), 1u);
  // Asked again from there, nothing earlier is left.
  EXPECT_FALSE(h.ZoomPrevious(ViewRecord(Rect(0, 0, 10, 10)), out));
  EXPECT_TRUE(h.IsEmpty());
}

TEST(PickSet, AnAppendedSlotStartsUnsetAtTheOrigin) {
  PickSet set;
  set.AppendEmpty();
  set.AppendEmpty();
  ASSERT_EQ(set.GetSize(), 2);
  set.currentSlot = 1;
  int32_t flag = -1;
  CPoint2D& first = set.GetFirst(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_DOUBLE_EQ(first.x, 0.0);
  // GetFirst gives a reference into the current slot, so the assignment stores the point in the
  // set itself.
  first = CPoint2D(3, 4);
  set.MarkFirst();
  EXPECT_DOUBLE_EQ(set.GetFirst(flag).y, 4.0);
  EXPECT_EQ(flag, 1);
  set.GetSecond(flag);
  EXPECT_EQ(flag, 0);
  // Slot 0 must still be unset, as the point above went into slot 1.
  set.currentSlot = 0;
  set.GetFirst(flag);
  EXPECT_EQ(flag, 0);
  set.Clear();
  EXPECT_EQ(set.GetSize(), 0);
}

}  // namespace
