/*
 * Checks how Explode and ExplodeToLines take entities apart. Explode puts pieces into a target
 * list, converts the entity where it stands, or does nothing, and its result code tells the caller
 * which of these happened. ExplodeToLines goes all the way down to straight lines and answers with
 * a bool. Sources and pieces are kept in separate lists, so the target's count shows what was
 * produced.
 */
#include "drawing/entity_explode.h"

#include <gtest/gtest.h>

#include <numbers>

#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/linear_tolerance.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

TEST(ExplodeTest, PiecesOrConversionInPlaceByKind) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, target;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  EXPECT_EQ(Explode(line, target, nullptr, 0), ExplodeResult::kNothing);
  EXPECT_EQ(line.GetKind(), kKindLine);

  // One segment is far too short to keep; the arc stays an arc.
  CQvxCurve& poly = AddPolyline(c, {{0, 0}, {10, 0}, {10, 1e-8}});
  poly.AddVertexWithBulge(0, 10, 0.4);
  poly.SetColor(4);
  ASSERT_EQ(Explode(poly, target, nullptr, 1), ExplodeResult::kPieces);
  // Three segments go in, with lengths 10 and 1e-8 and then the bulged one; the middle one is
  // under the tolerance of 0.02, so two pieces arrive.
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetAt(0)->GetKind(), kKindLine);
  EXPECT_EQ(target.GetAt(1)->GetKind(), kKindArc);
  EXPECT_EQ(target.GetAt(1)->GetColor(), 4);

  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 5);
  EXPECT_EQ(Explode(circle, target, nullptr, 2), ExplodeResult::kInPlace);
  EXPECT_EQ(circle.GetKind(), kKindPolyline);
  EXPECT_TRUE(circle.IsClosed());
  // With a chord height of 0.02 on a radius of 5, one chord spans 2 * acos(1 - 0.004), about 0.18
  // radians, so roughly 35 chords would close the circle; 20 is a loose lower bound.
  EXPECT_GT(circle.GetSegmentCount(), 20);
}

TEST(ExplodeTest, RegionGivesItsOutlineAndLoopsAndReducesToLines) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c, target;
  CQvxCurve& region = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_TRUE(MakeRegionFromOutline(region, region.DetachCurve()));
  CQvxCurve hole;
  hole.MakeCircle(CPoint2D(5, 5), 2);
  ASSERT_TRUE(AddRegionLoopCurve(region, FlattenCurve(hole.GetCurve(), 0.02)));
  ASSERT_EQ(Explode(region, target, nullptr, 0), ExplodeResult::kPieces);
  // The outline comes first and the loop second; the hole's segment count below is read from index
  // 1.
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetAt(0)->GetKind(), kKindPolyline);
  EXPECT_EQ(region.GetKind(), kKindRegion);  // the caller removes it

  CQvxCurves lines;
  ASSERT_TRUE(ExplodeToLines(region, lines, false));
  const int holeSegments = target.GetAt(1)->GetSegmentCount();
  ASSERT_EQ(lines.GetCount(), 4 + holeSegments);
  for (int i = 0; i < lines.GetCount(); ++i) EXPECT_EQ(lines.GetAt(i)->GetKind(), kKindLine) << i;

  // An arc is flattened on the way.
  CQvxCurve arc;
  arc.AddVertex(CPoint2D(10, 0));
  arc.AddVertexWithBulge(0, 10, 0.4);
  arc.SetKind(kKindArc);
  CQvxCurves arcLines;
  ASSERT_TRUE(ExplodeToLines(arc, arcLines, false));
  EXPECT_GT(arcLines.GetCount(), 5);

  CQvxCurve point;
  point.MakePoint(CPoint2D(0, 0), 0, 0, 1, "", 0);
  EXPECT_FALSE(ExplodeToLines(point, arcLines, false));
}

TEST(ExplodeTest, BlockReferenceGivesItsPlacedCopiesUnlessTheDefinitionForbidsIt) {
  CQvxCurves c;
  CBlockDefinition* def = c.GetBlocks()->Add(c, "Rib");
  def->basePoint = CPoint2D(1, 1);
  CQvxCurve& line = *def->entities->GetAt(def->entities->AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(2, 1), CPoint2D(1, 3));
  CQvxCurve& ref = *c.GetAt(c.AddNew());
  ASSERT_TRUE(MakeBlockReference(ref, *def, nullptr, c, CPoint2D(10, 0), 0, 0, 2, 2, std::numbers::pi / 2));

  CQvxCurves target(CQvxCurves::ChildTag{}, c);
  ASSERT_TRUE(CanExplode(ref));
  ASSERT_EQ(Explode(ref, target, nullptr, 0), ExplodeResult::kPieces);
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_EQ(target.GetAt(0)->GetKind(), kKindLine);
  // The line's start (2,1) less the base point is (1,0); scaled by 2 it is (2,0), turned by 90
  // degrees (0,2), and moved to the insertion point (10,0) it is (10,2).
  CPoint2D start;
  ASSERT_TRUE(target.GetAt(0)->GetEndPoint(0, start));
  EXPECT_NEAR(start.x, 10, 1e-12);
  EXPECT_NEAR(start.y, 2, 1e-12);

  // The flag is changed after the reference was made, and the reference follows it, so the
  // definition is consulted at the time of the call.
  def->explodable = 0;
  CQvxCurves none(CQvxCurves::ChildTag{}, c);
  EXPECT_FALSE(CanExplode(ref));
  EXPECT_EQ(Explode(ref, none, nullptr, 0), ExplodeResult::kNothing);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_FALSE(ExplodeToLines(ref, none, false));
}
