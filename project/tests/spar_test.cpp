// Spars: outlines and clips at every station, what they cut from the ribs,
// their foam cuts and automatic entry mode, the stored form, and the views
// and measures of a computed spar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "foam_blocks/cut.h"
#include "platform/settings_file.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/spar.h"

namespace {


// Applies spars to a wing of two panels and compares the rib outlines, clip paths, foam cuts, web
// patterns and stored values with sizes known beforehand. A typical test adds a spar over the full
// span, changes its settings and runs ApplyAll on the list, which fills both the stations'
// sections and the foam blocks. PrepareEnds is also called alone, to see how settings become
// working values for the two ends. The default spar is 8 mm square, hence the 64 and 32 that recur
// below. Results belong to the last ApplyAll, so a changed setting needs another run before they
// are read.
class SparTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    // No trailing edges: the spar stage starts from the sheeted outlines.
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  }
  CSpar& AddWholeWing() {
    CSpar& spar = *project->Spars.AddNew();
    SpanWholeWing(spar);
    return spar;
  }
  // An empty list gives false, the same answer as a point in the opening, so a caller must check
  // first that there are outlines.
  static bool InsideAny(const CQvxCurves& list, const CPoint2D& p) {
    for (int i = 0; i < list.GetCount(); ++i)
      if (list.GetAt(i)->IsInsideRegion(p)) return true;
    return false;
  }
};

TEST_F(SparTest, DefaultSparAtMaximumThicknessIsCutFromEveryRibThroughTheNearerSurface) {
  CSpar& spar = AddWholeWing();
  // The expected positions rest on these two defaults: the x position follows the section's
  // thickest point, and the y position leaves the centre at height 0.
  ASSERT_EQ(spar.TipoPosX, 2);
  ASSERT_EQ(spar.TipoPosY, 0);
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  EXPECT_TRUE(env.ui.messages.empty());

  int checked = 0;
  for (auto [p, station] : AllStations()) {
    SCOPED_TRACE("panel " + std::to_string(p) + " station " + std::to_string(station->GetId()));
    const CPanelSection& s = station->Section;
    // The wing's outer faces, side 0 of the first station and side 1 of the last, have no bay
    // beyond them and so carry no spar.
    const bool first = p == 0 && station == &Station(0, 0), last = p == 1 && station == &Station(1, 2);
    for (int side = 0; side < 2; ++side) {
      if ((first && side == 0) || (last && side == 1)) {
        EXPECT_EQ(s.SparCuts[side].GetCount(), 0);
        continue;
      }
      ASSERT_EQ(s.SparPieces[side].GetCount(), 1);
      ASSERT_EQ(s.SparCuts[side].GetCount(), 1);
      const CQvxCurve& piece = *s.SparPieces[side].GetAt(0);
      EXPECT_NEAR(piece.GetArea(), 64.0, 0.5);
      const CRectD box = piece.GetExtents();
      const CPoint2D centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      // Straight in plan between the thickest points of the end ribs.
      if (first || last) {
        EXPECT_NEAR(centre.x, s.MaxThicknessX, 0.05);
      }
      EXPECT_NEAR(centre.y, 0.0, 1e-6);
      ASSERT_GT(s.SparOutlines[side].GetCount(), 0);
      EXPECT_FALSE(InsideAny(s.SparOutlines[side], centre)) << "the spar is cut out of the rib";
      double area = 0.0;
      for (int i = 0; i < s.SparOutlines[side].GetCount(); ++i) area += s.SparOutlines[side].GetAt(i)->GetArea();
      // TEOutline is the outline compared against, before any spar is taken out. At least the
      // spar's 64 mm2 has to go, give or take 0.5, and the opening to the surface takes more.
      EXPECT_LT(area, s.TEOutline[side].GetArea() - 64.0 + 0.5);

      // The clip opens through the surface nearer the spar: below the mean
      // line (cambered sections) through the lower one.
      const CQvxCurve* clip = nullptr;
      // The clips of the different stations and sides share one list on the spar, so the right one
      // is found by its station, panel and side keys.
      for (int i = 0; i < spar.ClipOutlines.GetCount(); ++i) {
        const CEntityWork* w = spar.ClipOutlines.GetAt(i)->FindWork();
        if (w->stationKey == station->GetId() && w->panelKey == Panel(p).GetId() && w->elementValue == side)
          clip = spar.ClipOutlines.GetAt(i);
      }
      ASSERT_NE(clip, nullptr);
      const CPointArray& path = clip->FindWork()->sourcePoints;
      ASSERT_EQ(path.GetSize(), 5);
      CPoint2D mean, upper, lower;
      ASSERT_TRUE(CElementGeometry::PointAtX(s.MeanLine, centre.x, mean));
      ASSERT_TRUE(CElementGeometry::IntersectVerticalAtX(s.Outline, centre.x, upper, lower));
      // The spar's centre lies at height 0, so a mean line above it puts the lower surface nearer.
      // On a symmetrical section the mean line is level with the centre up to rounding; the 1e-7
      // keeps noise from deciding that tie, and the clip then goes up.
      const bool down = mean.y > 1e-7;
      // Upwards: C1, two crossings, C4, C1; downwards: two crossings round C2, C3.
      const CPoint2D out1 = down ? path[0] : path[1], out2 = down ? path[3] : path[2];
      // Both outer points must lie more than 5 mm beyond the surface, so the clip cuts right
      // through the rib's edge instead of ending at it.
      for (const CPoint2D& q : {out1, out2}) {
        if (down) {
          EXPECT_LT(q.y, lower.y - 5.0);
        } else {
          EXPECT_GT(q.y, upper.y + 5.0);
        }
      }
      EXPECT_LT(path.SignedArea(), 0.0) << "anticlockwise, so that the kerf stays inside";
      EXPECT_DOUBLE_EQ(ClipPerimeterValue(*clip), 32.0);
      ++checked;
    }
  }
  // Seven stations with two sides make 14, less the 2 outer faces: 12. The count also shows that
  // the loop did not pass by checking nothing.
  EXPECT_EQ(checked, 12);

  // The seven stations, four in the first panel and three in the second, bound 3 + 2 = 5 bays,
  // with a block for each.
  ASSERT_EQ(project->Blocchi.GetSize(), 5);
  for (const auto& block : project->Blocchi.items) {
    ASSERT_EQ(block->Tagli.GetSize(), 1);
    const CTaglio& cut = *block->Tagli.GetAt(0);
    EXPECT_EQ(cut.Kind, CutKind::Spar);
    EXPECT_EQ(cut.Name, "Spar #1 'Unnamed'");
    EXPECT_EQ(cut.OutlinePoints[0].GetSize(), 5);
    EXPECT_EQ(cut.OutlinePoints[1].GetSize(), 5);
    EXPECT_EQ(cut.SourceVertices[0].GetSize(), 5);
    // The reference length is the spar's own perimeter, 4 * 8 = 32, not the length of the longer
    // path that also runs out through the opening.
    EXPECT_EQ(cut.RefLengthMM[0], 32.0);
  }
  // Every kerf offset keeps the wire inside the opening.
  EXPECT_TRUE(project->Blocchi.GetAt(0)->Tagli.GetAt(0)->ApplyKerf(*project->Blocchi.GetAt(0), false));
}

// A spar that cannot be placed makes ApplyAll return false, yet the list is worked to its end: the
// second spar still gets its outlines and one cut in each block. One message is expected for the
// faulty spar, however many stations it spans.
TEST_F(SparTest, ASparOutsideTheChordIsReportedOnceByName) {
  CSpar& spar = AddWholeWing();
  spar.Nome = "Front jig";
  spar.TipoPosX = 0;
  spar.dxMM0 = spar.dxMM1 = -60.0;
  CSpar& good = AddWholeWing();
  EXPECT_FALSE(project->Spars.ApplyAll(false));
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("Some wrong settings in spar named 'Front jig'"));
  EXPECT_GT(good.SectionOutlines.GetCount(), 0) << "the others are still applied";
  for (const auto& block : project->Blocchi.items) {
    int spars = 0;
    // Counting by element id as well as kind keeps any cut of the other spar out of the sum.
    for (const auto& c : block->Tagli.items) spars += c->Kind == CutKind::Spar && c->ElementId == good.Id;
    EXPECT_EQ(spars, 1);
  }
}

TEST_F(SparTest, PreparationClampsWhatItWorksWithAndLeavesTheSettingsAlone) {
  struct Case {
    const char* name;
    int shape;
    double width, height, fraction, angle;
    // The wanted values are those in Ends(), the working copy. Shape 0 is square, so 6 by 3
    // becomes 6 by 6; sizes below 0.5 mm are raised to 0.5; the height fraction is held between
    // 0.05 and 0.9. The angle is held within 60 degrees either way: 70 degrees gives pi / 3, about
    // 1.0472, and -1.5 gives its negative.
    double wantWidth, wantHeight, wantFraction, wantAngle;
  };
  const Case cases[] = {
      {"square takes the width", 0, 6.0, 3.0, 1.0, 0.0, 6.0, 6.0, 0.9, 0.0},
      {"tiny sizes", 1, 0.2, 0.1, 1.0, 0.0, 0.5, 0.5, 0.9, 0.0},
      {"steep angle and full height", 4, 5.0, 5.0, 1.0, 70.0 * std::numbers::pi / 180.0, 5.0, 5.0, 0.9, 1.0471975511965976},
      {"thin shaped", 4, 5.0, 5.0, 0.01, -1.5, 5.0, 5.0, 0.05, -1.0471975511965976},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    project->Spars.RemoveAll();
    CSpar& spar = AddWholeWing();
    spar.TipoShape = c.shape;
    spar.TipoAngle = 2;
    spar.xSizeMM0 = c.width, spar.ySizeMM0 = c.height, spar.ySizePerc0 = c.fraction, spar.Angle0 = c.angle;
    spar.xSizeMM1 = 99.0;  // not tapered: the tip takes the root's sizes
    ASSERT_TRUE(spar.PrepareEnds(project->Pannelli));
    for (int end = 0; end < 2; ++end) {
      EXPECT_DOUBLE_EQ(spar.Ends().width[end], c.wantWidth);
      EXPECT_DOUBLE_EQ(spar.Ends().height[end], c.wantHeight);
      EXPECT_DOUBLE_EQ(spar.Ends().heightFraction[end], c.wantFraction);
    }
    EXPECT_DOUBLE_EQ(spar.Ends().angle[0], c.wantAngle);
    // Clamping acts on the working copy alone. Were it written back, the user's own figures would
    // be lost after one run.
    EXPECT_EQ(spar.xSizeMM0, c.width);
    EXPECT_EQ(spar.xSizeMM1, 99.0);
    EXPECT_EQ(spar.ySizePerc0, c.fraction);
    EXPECT_EQ(spar.Angle0, c.angle);
    EXPECT_EQ(spar.LEFT_AND_RIGHT, 1) << "kept as the user set it";
  }
}

// With x position type 1 the distance is measured from the trailing edge. Without USE_SWEEP_ANGLE
// the sweep is derived from the distances at the two ends; with it the angle is given and the tip
// distance is derived instead, in the working copy only.
TEST_F(SparTest, SweepFollowsThePlanOrRewritesTheTipPosition) {
  CSpar& spar = AddWholeWing();
  spar.TipoPosX = 1;
  spar.dxMM0 = spar.dxMM1 = 40.0;  // the trailing edge is straight: no sweep
  ASSERT_TRUE(spar.PrepareEnds(project->Pannelli));
  EXPECT_NEAR(spar.Ends().sweep, 0.0, 1e-12);
  spar.dxMM1 = 20.0;
  ASSERT_TRUE(spar.PrepareEnds(project->Pannelli));
  // The tip stands 20 mm nearer the trailing edge than the root's plan line.
  EXPECT_NEAR(spar.Ends().sweep, std::atan2(-20.0, 550.0), 1e-9);
  spar.USE_SWEEP_ANGLE = 1;
  // This angle moves the tip 10 mm towards the trailing edge over the 550 mm span: 40 - 10 = 30.
  // The fraction has to follow, 30 / 180, while the stored dxMM1 keeps its 20.
  spar.SweepAngle = std::atan2(-10.0, 550.0);
  ASSERT_TRUE(spar.PrepareEnds(project->Pannelli));
  EXPECT_NEAR(spar.Ends().dxMM[1], 30.0, 1e-9);
  EXPECT_NEAR(spar.Ends().dxPerc[1], 30.0 / 180.0, 1e-9);
  EXPECT_EQ(spar.dxMM1, 20.0);
  // A span of 5 mm or less has no sweep to measure.
  spar.USE_SWEEP_ANGLE = 0;
  // Moving station 1 onto the root leaves the range from station 0 to station 1 without any span.
  // The distances 40 and 20 would otherwise give atan2(-20, 0), a right angle.
  Station(0, 1).PosizioneApplicataMM = 0.0;
  spar.IndPannelloTo = 0, spar.IndCentinaTo = 1;
  ASSERT_TRUE(spar.PrepareEnds(project->Pannelli));
  EXPECT_EQ(spar.Ends().sweep, 0.0);
}

TEST_F(SparTest, LengthAndVolumeOfAStraightSpar) {
  CSpar& spar = AddWholeWing();
  // Length and volume come from what ApplyAll leaves behind, so before the first run both are 0.
  EXPECT_EQ(spar.GetLength(*project), 0.0);
  EXPECT_EQ(spar.GetVolume(*project), 0.0);
  // A fixed 40 mm from the straight trailing edge makes the spar run parallel to it, so its length
  // equals the 550 mm span and its volume is 64 * 550 = 35200 mm3.
  spar.TipoPosX = 1;
  spar.dxMM0 = spar.dxMM1 = 40.0;
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  EXPECT_NEAR(spar.GetLength(*project), 550.0, 1e-6);
  EXPECT_NEAR(spar.GetVolume(*project), 64.0 * 550.0, 1e-3);

  CQvxCurves plan(CQvxCurves::ChildTag{});
  spar.DrawPlanOutline(*project, plan, 2, false);
  ASSERT_EQ(plan.GetCount(), 1);
  EXPECT_EQ(plan.GetAt(0)->GetRegionFillColor(), 5);
  const CRectD box = plan.GetAt(0)->GetExtents();
  EXPECT_NEAR(box.left, 0.0, 1e-6);
  EXPECT_NEAR(box.right, 550.0, 1e-6);
  // The plan is laid out with the span across and the distance from the trailing edge upwards: 40
  // mm plus and minus half the 8 mm width.
  EXPECT_NEAR(box.bottom, 36.0, 1e-6);
  EXPECT_NEAR(box.top, 44.0, 1e-6);
}

TEST_F(SparTest, ShapedSparWebLiesFlatAlongTheSpanAndMirrorsAcrossTheCentre) {
  CSpar& spar = AddWholeWing();
  spar.TipoShape = 4;
  spar.ySizePerc0 = 0.5;
  spar.LEFT_AND_RIGHT = 0;
  spar.TipoPosX = 1;  // a fixed distance from the straight trailing edge: straight in plan
  spar.dxMM0 = spar.dxMM1 = 40.0;
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  ASSERT_EQ(spar.WebPattern.GetKind(), drawing::kKindRegion);
  EXPECT_EQ(spar.WebPattern.GetRegionFillColor(), 5);
  // The web is as tall as the highest top and the lowest bottom found among the section outlines.
  // The start values lie far outside the wing, so the first outline replaces both.
  double top = -1e9, bottom = 1e9;
  for (int i = 0; i < spar.SectionOutlines.GetCount(); ++i) {
    const CRectD b = spar.SectionOutlines.GetAt(i)->GetExtents();
    top = std::max(top, b.top), bottom = std::min(bottom, b.bottom);
  }
  CRectD box = spar.WebPattern.GetExtents();
  EXPECT_NEAR(box.left, 0.0, 1e-6);
  EXPECT_NEAR(box.right, 550.0, 1e-6);
  EXPECT_NEAR(box.top, top, 1e-6);
  EXPECT_NEAR(box.bottom, bottom, 1e-6);
  const double half = spar.WebPattern.GetArea();
  EXPECT_GT(half, 0.0);

  // Both half wings, apart by 60 mm: one web bridging the gap.
  spar.LEFT_AND_RIGHT = 1;
  project->DistanzaFraSemialiMM = 60.0;
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  ASSERT_EQ(spar.WebPattern.GetKind(), drawing::kKindRegion);
  box = spar.WebPattern.GetExtents();
  // Each half moves out by half the gap: 550 + 60 / 2 = 580. The joined web holds the two halves
  // and the 60 mm between them, so its area exceeds twice that of one half.
  EXPECT_NEAR(box.left, -580.0, 1e-6);
  EXPECT_NEAR(box.right, 580.0, 1e-6);
  EXPECT_GT(spar.WebPattern.GetArea(), 2 * half);

  // A phantom spar has no web, so the region left by the previous run must be gone after this one.
  spar.PHANTOM = 1;
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  EXPECT_NE(spar.WebPattern.GetKind(), drawing::kKindRegion);
}

// Even with EXTENDED set, the answer is true only with a gap between the half wings and a spar
// that starts at the root station. The method just reports: a false answer must leave EXTENDED as
// it was, or the user's choice would be lost before the gap is set.
TEST_F(SparTest, CentreJoinerAnswersWithoutTouchingTheFlag) {
  CSpar& spar = AddWholeWing();
  spar.EXTENDED = 1;
  EXPECT_FALSE(spar.IsCentreJoiner(*project));
  EXPECT_EQ(spar.EXTENDED, 1);
  project->DistanzaFraSemialiMM = 60.0;
  EXPECT_TRUE(spar.IsCentreJoiner(*project));
  spar.IndCentinaFrom = 1;
  EXPECT_FALSE(spar.IsCentreJoiner(*project));
}

// Positions 2 and 4 have to resolve to mode 32, positions 3 and 5 to 64. ResetForPaths works the
// mode out from the spar the cut belongs to, so it is called before resolvedMode is read.
TEST_F(SparTest, AutomaticEntryFollowsTheSnappedSurface) {
  struct Case {
    int tipoPosY;
    int32_t want;
  };
  for (const Case& c : {Case{2, 32}, Case{4, 32}, Case{3, 64}, Case{5, 64}}) {
    project->Spars.RemoveAll();
    CSpar& spar = AddWholeWing();
    spar.TipoPosY = c.tipoPosY;
    spar.dyMM0 = spar.dyMM1 = 0.0;
    ASSERT_TRUE(project->Spars.ApplyAll(false)) << c.tipoPosY;
    CBlocco& block = *project->Blocchi.GetAt(0);
    CTaglio& cut = *block.Tagli.GetAt(block.Tagli.GetSize() - 1);
    ASSERT_EQ(cut.Kind, CutKind::Spar);
    cut.ResetForPaths(block);
    EXPECT_EQ(cut.Modo.resolvedMode, c.want) << c.tipoPosY;
  }
  // A spar deleted from the list no longer resolves.
  CBlocco& block = *project->Blocchi.GetAt(0);
  CTaglio& cut = *block.Tagli.GetAt(block.Tagli.GetSize() - 1);
  // Removing the spar leaves the block's cut in place with an id that leads nowhere. The mode must
  // then become -1 and not stay at the one resolved earlier.
  project->Spars.RemoveAll();
  cut.ResetForPaths(block);
  EXPECT_EQ(cut.Modo.resolvedMode, -1);
}

TEST_F(SparTest, StoredFormAndRenumberedIds) {
  CSpars& list = project->Spars;
  CSpar& a = *list.AddNew();
  a.Nome = "Main";
  a.TipoShape = 3;
  a.ySizeMM1 = 6.5;
  a.ModoInOut.DistanzaMM = 3.0;
  a.IdWizard = 4;
  CSettingsFile file("", true);
  list.Save(file);
  EXPECT_EQ(file.GetInt("Spars", "Num", -1), 1);
  // The nested entry mode is stored in a section of its own, named after the spar's.
  EXPECT_EQ(file.GetDouble("Spar_#0_ModoInOutTaglio", "DistanzaMM", 0.0), 3.0);
  CSpars loaded;
  LoadProblems problems;
  loaded.Load(file, problems);
  ASSERT_EQ(loaded.GetSize(), 1);
  EXPECT_EQ(loaded.items[0]->Nome, "Main");
  EXPECT_EQ(loaded.items[0]->TipoShape, 3);
  EXPECT_EQ(loaded.items[0]->ySizeMM1, 6.5);
  EXPECT_EQ(loaded.items[0]->IdWizard, 4);
  EXPECT_EQ(loaded.items[0]->ModoInOut.DistanzaMM, 3.0);

  // Two spars without ids and one stored shape beyond the known ones.
  CSettingsFile damaged("", true);
  damaged.WriteInt("Spars", "Num", 3);
  damaged.WriteString("Spar_#0", "Nome", "A");
  damaged.WriteString("Spar_#1", "Nome", "B");
  damaged.WriteInt("Spar_#1", "TipoShape", 7);
  // Id 1 is held by the last entry, which comes after the two without an id. New ids therefore
  // cannot simply be counted from 1 in reading order; they must avoid those stored further on.
  damaged.WriteInt("Spar_#2", "Id", 1);
  loaded.Load(damaged, problems);
  // Load replaces the spar read earlier, so the list holds three and not four.
  ASSERT_EQ(loaded.GetSize(), 3);
  EXPECT_EQ(loaded.items[1]->TipoShape, 4);
  EXPECT_EQ(loaded.items[2]->Id, 1);
  EXPECT_NE(loaded.items[0]->Id, loaded.items[1]->Id);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(loaded.items[static_cast<size_t>(i)]->Id, 1);
    EXPECT_NE(loaded.items[static_cast<size_t>(i)]->Id, 1);
  }
  // Just the two spars that lacked an id are recorded as renumbered; the one stored with id 1
  // keeps it.
  EXPECT_EQ(loaded.renumberedOnLoad.size(), 2u);
  EXPECT_FALSE(problems.lines.empty());

  CSpars copy;
  copy.CopyFrom(loaded);
  EXPECT_EQ(copy.items[2]->Id, 1);
  // CopyFrom keeps the ids, whereas AddCopy puts a second version of a spar into the same list and
  // so has to give it a fresh id, which becomes the highest.
  const int added = copy.AddCopy(*copy.items[0])->Id;
  EXPECT_EQ(added, copy.MaxId());
  copy.RemoveById(1);
  EXPECT_EQ(copy.IndexOfId(1), -1);
  // Three copied spars plus the added one make four, and removing id 1 leaves three.
  EXPECT_EQ(copy.GetSize(), 3);
}

}  // namespace
