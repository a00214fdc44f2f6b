/*
 * Checks how a hole shape is built from corners, a rectangle or an ellipse, and how a list of such
 * shapes is stored, thinned out and cut into a rib. SetFromCorners keeps the four corners in
 * vertices and derives the outlines from them, with mirroring, rounding, webs and clipping to a
 * container applied on the way. The outlines, areaMMQ and valid describe one result and have to
 * change together. A list relies on valid when it saves and when it cuts. The tests that build
 * outlines hold a linear tolerance in scope while they do so.
 */
#include "wing/shapes.h"

#include <gtest/gtest.h>

#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace {

TEST(Shape, FromCornersMirroredTwiceGivesFourOutlines) {
  drawing::ScopedLinearTolerance tol(0.02);
  struct Case {
    int mirrorX, mirrorY, foam;
    int outlines;
  } cases[] = {{0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {1, 1, 0, 4}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mirrorX << c.mirrorY << c.foam);
    CShape s;
    s.AlsoXMirrored = c.mirrorX;
    s.AlsoYMirrored = c.mirrorY;
    s.MODO_FOAM_CUTTING = c.foam;
    // After the four corners come the wall thickness, the web kind, the shape kind and the rib
    // mode. Each mirror switch doubles the outlines, so both give 2 * 2 = 4, but foam cutting
    // keeps a single one whatever the switches say.
    ASSERT_TRUE(s.SetFromCorners({10, 5}, {50, 5}, {50, 25}, {10, 25}, 2.0, 0, ShapeKind::FromCorners, 0));
    ASSERT_EQ(s.OutlineCount(), c.outlines);
    // 40 x 20 less a little at each rounded corner.
    EXPECT_LT(s.areaMMQ, 800.0 * c.outlines);
    EXPECT_GT(s.areaMMQ, 795.0 * c.outlines);
    if (c.outlines == 4) {
      const CRectD box = s.outlines[3]->GetExtents();  // mirrored in x, then in y
      EXPECT_NEAR(box.left, -50, 1e-6);
      // The y axis points up here, so top is the larger value: y 5..25 mirrored becomes -25..-5,
      // with its top at -5.
      EXPECT_NEAR(box.top, -5, 1e-6);
    }
  }
}

TEST(Shape, FromCornersRefusesOrNarrowsTowardsTheHigherEnd) {
  drawing::ScopedLinearTolerance tol(0.02);
  CShape s;
  EXPECT_FALSE(s.SetFromCorners({10, 0}, {11.5, 0}, {40, 20}, {10, 20}, 2.0, 0, ShapeKind::FromCorners, 0))
      << "lower side shorter than the thickness";
  EXPECT_EQ(s.OutlineCount(), 0);
  EXPECT_FALSE(s.SetFromCorners({0, 0}, {40, 0}, {40, 1.5}, {0, 1.5}, 2.0, 0, ShapeKind::FromCorners, 0))
      << "both heights below the thickness";

  // Start height 0.5 < t/2: the start moves towards the end, which stays.
  ASSERT_TRUE(s.SetFromCorners({0, 0}, {40, 0}, {40, 10}, {0, 0.5}, 2.0, 0, ShapeKind::FromCorners, 0));
  ASSERT_EQ(s.vertices.GetSize(), 4);
  EXPECT_EQ(s.vertices[1].x, 40);
  EXPECT_EQ(s.vertices[2].x, 40);
  EXPECT_NEAR(s.vertices[0].x, 40 - 40 * 0.66, 1e-9);
  EXPECT_NEAR(s.vertices[3].y, 10 - 9.5 * 0.66, 1e-9) << "D slid along the upper side";
  // Too low at the start and narrowing never reaches enough height: refused.
  EXPECT_FALSE(s.SetFromCorners({0, 0}, {3, 0}, {3, 10}, {0, 0.5}, 2.0, 0, ShapeKind::FromCorners, 0));
}

TEST(Shape, ListSaveDropsInvalidShapesAndLoadRebuilds) {
  drawing::ScopedLinearTolerance tol(0.02);
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("s.ini"), true);
  CShapes list;
  ASSERT_TRUE(list.AddNew()->SetFromCorners({0, 0}, {30, 0}, {30, 10}, {0, 10}, 2.0, 0, ShapeKind::FromCorners, 0));
  list.AddNew();  // never built: invalid
  list.AddNew()->SetRectangle({5, 5}, 20, 10, 0.3);
  list.Save(file, "P", "Holes");
  // The unbuilt shape in the middle is skipped and not counted, so the rectangle is read back as
  // the second item and not the third.
  EXPECT_EQ(file.GetInt("P", "Holes_NumItems", -1), 2);
  CShapes back;
  back.Load(file, "P", "Holes");
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_NEAR(back.items[0]->areaMMQ, list.items[0]->areaMMQ, 1e-6);
  EXPECT_NEAR(back.items[1]->areaMMQ, 200, 1e-6);
  EXPECT_NEAR(back.items[1]->Angolo, 0.3, 1e-8);

  CShapes copy(back);
  // Emptying the source shows that the copy owns its shapes and their outlines and does not share
  // them.
  back.RemoveAll();
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.items[0]->OutlineCount(), 1);
}

TEST(Shape, EllipseAndSymmetryMode) {
  drawing::ScopedLinearTolerance tol(0.02);
  CShape e;
  e.SetEllipse({5, 5}, 40, 20, 0.5);
  EXPECT_EQ(e.kind, static_cast<int>(ShapeKind::Ellipse));
  ASSERT_EQ(e.OutlineCount(), 1);
  // The sizes 40 and 20 are full axes, so the area is pi * 20 * 10, about 628 mm2, where the
  // rectangle would have 800.
  EXPECT_NEAR(e.areaMMQ, std::numbers::pi * 20 * 10, 2.0) << "an ellipse, not the rectangle";
  EXPECT_FALSE(e.SetSymmetryMode(1)) << "only holes have a symmetry mode";

  // A new non-zero mode rebuilds the hole as the axis-aligned rectangle of
  // its sizes around its reference point (the first corner); mode 0, the
  // same mode, or leaving mode 3 only store the mode.
  struct Case {
    int from, to;
    bool rebuilt;
  } cases[] = {{0, 2, true}, {1, 2, true}, {0, 0, false}, {2, 2, false}, {1, 0, false}, {3, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    CShape h;
    h.ModoAsseSimmetria = c.from;
    ASSERT_TRUE(h.SetFromCorners({10, 5}, {50, 5}, {50, 25}, {10, 25}, 2.0, 0, ShapeKind::FromCorners, 0));
    ASSERT_TRUE(h.SetSymmetryMode(c.to));
    EXPECT_EQ(h.ModoAsseSimmetria, c.to);
    ASSERT_EQ(h.vertices.GetSize(), 4);
    // A rebuilt hole is centred on the first corner (10, 5): its left side lies at 10 - 40 / 2 =
    // -10 and its upper side at 5 + 20 / 2 = 15. The sizes stay 40 by 20 either way.
    EXPECT_NEAR(h.vertices[0].x, c.rebuilt ? -10 : 10, 1e-9);
    EXPECT_NEAR(h.vertices[2].y, c.rebuilt ? 15 : 25, 1e-9);
    EXPECT_NEAR(h.Value1MM, 40, 1e-9);
    EXPECT_EQ(h.valid, 1);
  }
}

TEST(Shape, RemoveSmallOutlinesAndNarrowest) {
  drawing::ScopedLinearTolerance tol(0.02);
  CShape s;
  s.AlsoXMirrored = 1;
  s.MODO_FOAM_CUTTING = 0;
  ASSERT_TRUE(s.SetFromCorners({10, 5}, {50, 5}, {50, 25}, {10, 25}, 2.0, 0, ShapeKind::FromCorners, 0));
  ASSERT_EQ(s.OutlineCount(), 2);
  // The hole and its mirror image have equal areas, so one limit just below and one just above
  // this value keep both or drop both.
  const double each = s.areaMMQ / 2;
  s.RemoveSmallOutlines(each - 1);
  EXPECT_EQ(s.OutlineCount(), 2);
  EXPECT_EQ(s.valid, 1);
  s.RemoveSmallOutlines(each + 1);
  EXPECT_EQ(s.OutlineCount(), 0);
  EXPECT_EQ(s.valid, 0) << "no outline left";
  // Once the last outline is gone, the flags and the area have to be reset with it, or the list
  // would still treat the shape as a hole.
  EXPECT_EQ(s.clipped, 0);
  EXPECT_EQ(s.areaMMQ, 0);

  CShapes list;
  list.RemoveNarrowest();  // nothing to remove
  list.AddNew()->SetRectangle({0, 0}, 30, 10, 0);
  list.AddNew()->SetRectangle({100, 0}, 10, 50, 0);
  list.AddNew()->SetRectangle({200, 0}, 10, 5, 0);
  // Narrow refers to the width alone. The second and third rectangles are both 10 wide; the 10 by
  // 50 one goes because it comes first, although the other is lower.
  list.RemoveNarrowest();
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.items[0]->PcMM.x, 0);
  EXPECT_EQ(list.items[1]->PcMM.x, 200) << "the first of the equally narrow goes";
}

TEST(Shape, WebsSplitTheHoleIntoRoundedPieces) {
  drawing::ScopedLinearTolerance tol(0.02);
  // 60 x 40 with 4 mm walls: the webs are 4 mm bands between the corners or
  // the side midpoints. The areas are measured; with sharp corners left on
  // the pieces they come out 1 to 50 mm² larger.
  struct Case {
    int web, foam;
    int pieces;
    double area;
  } cases[] = {{0, 0, 1, 2387.7}, {1, 0, 2, 2090.9}, {5, 0, 4, 1806.8},
               {6, 0, 4, 1994.1}, {8, 0, 5, 1796.4}, {5, 1, 1, 455.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "web " << c.web << " foam " << c.foam);
    CShape s;
    s.MODO_FOAM_CUTTING = c.foam;
    ASSERT_TRUE(s.SetFromCorners({0, 0}, {60, 0}, {60, 40}, {0, 40}, 4.0, c.web, ShapeKind::FromCorners, 0));
    EXPECT_EQ(s.OutlineCount(), c.pieces);
    EXPECT_EQ(s.valid, 1);
    // The tolerance is no larger than the smallest difference that sharp corners would make, so
    // pieces left unrounded show up here. Foam cutting again yields one outline, even with web
    // kind 5.
    EXPECT_NEAR(s.areaMMQ, c.area, 1.0);
  }
  // Narrower than three walls: neither split nor rounded further.
  CShape narrow;
  narrow.MODO_FOAM_CUTTING = 0;
  ASSERT_TRUE(narrow.SetFromCorners({0, 0}, {60, 0}, {60, 10}, {0, 10}, 4.0, 5, ShapeKind::FromCorners, 0));
  // The height of 10 mm is below 3 * 4 = 12 mm, so web kind 5, which makes four pieces of the 40
  // mm high hole above, is ignored.
  EXPECT_EQ(narrow.OutlineCount(), 1);
}

TEST(Shapes, CutIntoLeavesTheRibLessItsValidHoles) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurve box;
  box.StartPolyline({0, 0});
  for (const CPoint2D& p : {CPoint2D(100, 0), CPoint2D(100, 40), CPoint2D(0, 40)}) box.AddVertex(p);
  box.ClosePolyline();
  CQvxCurves rib;
  ASSERT_TRUE(rib.GetAt(rib.AddNew())->MakeRegion(box, false, false, 0));

  // The shapes keep the address of the rib list they cut, so the list is declared first and
  // outlives them.
  CShapes holes;
  ASSERT_TRUE(holes.AddNew()->SetFromCorners({10, 10}, {40, 10}, {40, 30}, {10, 30}, 2.0, 0, ShapeKind::FromCorners, 0));
  holes.AddNew()->SetRectangle({70, 20}, 10, 10, 0);
  holes.AddNew();  // invalid: cuts nothing
  std::vector<int> steps;
  holes.CutInto(rib, 7, [&](int step, int of) {
    EXPECT_EQ(of, 3);
    steps.push_back(step);
  });
  // Progress starts at 0 and ends at the count, which makes four calls for three shapes. The
  // invalid one still counts as a step.
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_GE(rib.GetCount(), 1);
  double area = 0;
  for (int i = 0; i < rib.GetCount(); ++i) {
    // Cutting may leave more than one region, so the areas are added up. The expected rest is 100
    // * 40 less the rounded hole and the 10 by 10 rectangle.
    area += rib.GetAt(i)->GetArea();
    EXPECT_EQ(rib.GetAt(i)->GetRegionFillColor(), 7);
  }
  EXPECT_NEAR(area, 4000 - holes.items[0]->areaMMQ - 100, 1.0);
  EXPECT_EQ(holes.items[0]->containerList, &rib);

  CShapes none;
  none.CutInto(rib, 9);
  EXPECT_EQ(rib.GetAt(0)->GetRegionFillColor(), 7) << "an empty list changes nothing";
}

TEST(Shape, ShapedHoleFollowsItsContainer) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurve box;
  box.StartPolyline({0, 0});
  for (const CPoint2D& p : {CPoint2D(100, 0), CPoint2D(100, 40), CPoint2D(0, 40)}) box.AddVertex(p);
  box.ClosePolyline();
  // The container inset by the 2 mm wall spans y 2..38.
  struct Case {
    const char* name;
    bool contained;
    int ribMode;
    CPoint2D lowerLeft, upperRight;
    int clipped;
    CRectD expected;  // left, top, right, bottom
  } cases[] = {
      {"clipped to the inset", true, 0, {10, -10}, {60, 50}, 1, {10, 38, 60, 2}},
      {"rib mode spans the height", true, 1, {20, 10}, {40, 30}, 1, {20, 38, 40, 2}},
      {"no container: the raw shape", false, 0, {10, -10}, {60, 50}, 0, {10, 50, 60, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShape s;
    s.MODO_FOAM_CUTTING = 0;
    // The shape stores only the address, so box has to live as long as the shape does.
    if (c.contained) s.containerEntity = &box;
    const CPoint2D a = c.lowerLeft, cc = c.upperRight;
    ASSERT_TRUE(s.SetFromCorners(a, {cc.x, a.y}, cc, {a.x, cc.y}, 2.0, 0, ShapeKind::Shaped, c.ribMode));
    ASSERT_EQ(s.OutlineCount(), 1);
    // The flag is 1 for both contained cases. In rib mode the given y 10..30 is replaced by the
    // full 2..38, while x 20..40 is kept.
    EXPECT_EQ(s.clipped, c.clipped);
    const CRectD got = s.outlines[0]->GetExtents();
    EXPECT_NEAR(got.left, c.expected.left, 0.05);
    EXPECT_NEAR(got.right, c.expected.right, 0.05);
    EXPECT_NEAR(got.top, c.expected.top, 0.05);
    EXPECT_NEAR(got.bottom, c.expected.bottom, 0.05);
  }
}

}  // namespace
