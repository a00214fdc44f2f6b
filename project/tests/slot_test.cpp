// Aileron and flap slots on a straight NACA 2412 panel: every type's region,
// rib piece, hinge and foam cut; the clamps of the preparation; the foam cuts
// of the blocks; stored form and editing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/entity_list_operations.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing/panel_section.h"
#include "wing_geometry/slot.h"

namespace {

// Builds one slot at a time on a straight panel of four stations, applies it through the project's
// slot list and compares the regions, rib pieces, hinge marks and foam cuts it leaves with values
// worked out from the section. The fixture makes a fresh project for each test, and NewSlot gives
// the slot known clearances, so expected positions follow from kChord: the hinge, 40 mm ahead of
// the trailing edge, stands at x = 150 - 40 = 110. Regions and cuts are there only after ApplyAll;
// the clamp test calls PrepareGeometry alone.
constexpr double kChord = 150.0;

// Positive: anticlockwise with y up.
double SignedArea(const CQvxCurve& e) {
  CPointArray v;
  e.GetVertexPoints(v);
  // The point array counts area the other way round: an anticlockwise loop comes out negative, so
  // the sign is turned here.
  return -v.SignedArea();
}

class SlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildStraightPanel(*project, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), kChord));
  }
  CCentina& Station(int j) { return *project->Pannelli.items[0]->Centine.items[static_cast<size_t>(j)]; }
  // The type is set first because ApplyTypeDefaults fills in the name, angles and hinge reference
  // from it; the clearances come after, so that the defaults cannot overwrite them. Stations 0 to
  // 3 span three bays. The front, rear, upper and lower clearances differ (2, 3, 1 and 1.5 mm), so
  // a mix-up of two of them shows in a measured distance.
  CAileronSlot& NewSlot(SlotType type) {
    CAileronSlot* slot = project->AileronSlots.AddNew();
    slot->Tipo = static_cast<int32_t>(type);
    slot->ApplyTypeDefaults(*project);
    slot->IndCentinaFrom = 0;
    slot->IndCentinaTo = 3;
    slot->xFrontClearanceMM[0] = slot->xFrontClearanceMM[1] = 2.0;
    slot->xRearClearanceMM[0] = slot->xRearClearanceMM[1] = 3.0;
    slot->xHingeOffsetMM[0] = slot->xHingeOffsetMM[1] = 40.0;
    slot->yUpperClearanceMM[0] = slot->yUpperClearanceMM[1] = 1.0;
    slot->yLowerClearanceMM[0] = slot->yLowerClearanceMM[1] = 1.5;
    return *slot;
  }
  int CutsOfKind(CutKind kind) const { return CountCutsOfKind(project->Blocchi, kind); }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(SlotTest, EveryTypeBuildsRegionPieceHingeAndFoamCut) {
  struct Case {
    SlotType type;
    HingeHeightRef hingeOn;
    // The two rounded types cut along an open path, the other six along a closed loop, and the
    // checks on the foam outline differ accordingly.
    bool closedCut;
  };
  const Case cases[] = {
      {SlotType::Stock, HingeHeightRef::MeanLine, true},
      {SlotType::VUpperHinged, HingeHeightRef::UpperSurface, true},
      {SlotType::VLowerHinged, HingeHeightRef::LowerSurface, true},
      {SlotType::Angled, HingeHeightRef::MeanLine, true},
      {SlotType::FrontRounded, HingeHeightRef::MeanLine, false},
      {SlotType::RearRounded, HingeHeightRef::MeanLine, false},
      {SlotType::LowerSlicedFlap, HingeHeightRef::MeanLine, true},
      {SlotType::UpperSlicedFlap, HingeHeightRef::MeanLine, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)));
    // Emptying the list leaves the slot under test as the only one, so the area checks below see
    // no other type's piece.
    project->AileronSlots.items.clear();
    CAileronSlot& slot = NewSlot(c.type);
    ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
    const int id = slot.GetId();
    for (int j = 0; j < 4; ++j) {
      CCentina& st = Station(j);
      const CPanelSection& s = st.Section;
      // The first station has a bay only on side 1 and the last only on side 0, the inner ones on
      // both: 1 + 2 + 2 + 1 = 6 rib faces are examined.
      for (int side = (j == 0 ? 1 : 0); side <= (j == 3 ? 0 : 1); ++side) {
        SCOPED_TRACE("station " + std::to_string(j) + " side " + std::to_string(side));
        const CQvxCurve* region = drawing::FindByLink(s.SlotCuts[side], id);
        const CQvxCurve* piece = drawing::FindByLink(s.SlotPieces[side], id);
        ASSERT_TRUE(region && piece);
        EXPECT_EQ(region->GetKind(), drawing::kKindRegion);
        EXPECT_EQ(piece->GetKind(), drawing::kKindRegion);
        EXPECT_GT(piece->GetArea(), 0.0);
        EXPECT_LT(piece->GetArea(), s.Outline.GetArea());
        const CRectD box = piece->GetExtents(), rib = s.Outline.GetExtents();
        EXPECT_GE(box.left, rib.left - 1e-6);
        EXPECT_LE(box.right, rib.right + 1e-6);
        EXPECT_LE(box.top, rib.top + 1e-6);
        EXPECT_GE(box.bottom, rib.bottom - 1e-6);
        // The slot takes its piece out of the rib.
        EXPECT_LT(s.SlotOutlines[side].GetCount() ? s.SlotOutlines[side].GetAt(0)->GetArea() : 0.0,
                  s.Outline.GetArea() - 0.5 * piece->GetArea());

        ASSERT_EQ(s.SlotExtras[0][side].GetCount(), 1);
        const CRectD mark = s.SlotExtras[0][side].GetAt(0)->GetExtents();
        // The hinge position is read back as the middle of the mark's extents. Its x is 110 at
        // every station because both ends of the slot have the same offset and the chord does not
        // change.
        const CPoint2D h((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
        EXPECT_NEAR(h.x, kChord - 40.0, 1e-6);
        CPoint2D on;
        // The hinge height depends on the type, so it is compared with the curve named in the case
        // table, evaluated at the hinge's own x.
        const CQvxCurve& ref = c.hingeOn == HingeHeightRef::UpperSurface   ? s.UpperCurve
                               : c.hingeOn == HingeHeightRef::LowerSurface ? s.LowerCurve
                                                                           : s.MeanLine;
        ASSERT_TRUE(CElementGeometry::PointAtX(ref, h.x, on));
        EXPECT_NEAR(h.y, on.y, 0.01);
        EXPECT_GE(s.SlotExtras[1][side].GetCount(), 1) << "hinge marks";
        for (int m = 0; m < s.SlotExtras[1][side].GetCount(); ++m)
          EXPECT_EQ(EntityRole(*s.SlotExtras[1][side].GetAt(m)), 2);

        const CQvxCurve* cut = drawing::FindByKeys(slot.FoamCutOutlines, project->Pannelli.items[0]->Id, st.Id, side);
        ASSERT_TRUE(cut);
        if (c.closedCut) {
          EXPECT_TRUE(cut->IsClosed());
          EXPECT_GT(SignedArea(*cut), 0.0) << "cut outlines turn anticlockwise";
          // It reaches across the piece it cuts free.
          const CRectD cb = cut->GetExtents();
          EXPECT_LE(cb.bottom, box.bottom + 1e-6);
        } else {
          CPointArray pts;
          cut->GetVertexPoints(pts);
          // The integer division rounds an odd setting down: 41 points would give 2 * 20 = 40, so
          // the path has an even number of points.
          EXPECT_EQ(pts.GetSize(), 2 * (CurrentWingSettings().NumPuntiCutElemento / 2));
        }
      }
    }
    // Four stations bound three bays, with one cut for each. The count stays at three from type to
    // type, so ApplyAll has to clear the previous slot's cuts as well as add new ones.
    EXPECT_EQ(CutsOfKind(CutKind::Slot), 3);
  }
}

// PrepareGeometry writes the clamped values back into the slot itself, so the test reads the same
// fields it set. A stock angle of 1.5 is cut to pi / 3, about 1.047; an offset of 200 mm on the
// 150 mm chord becomes 135 mm, nine tenths of it; a diameter of 1.5 mm is raised to 2.
TEST_F(SlotTest, PreparationClampsAnglesOffsetsAndDiameters) {
  CAileronSlot& slot = NewSlot(SlotType::Stock);
  slot.StockAngle = 1.5;
  slot.FrontLowerAngle = -1.2;
  slot.FrontUpperAngle = -0.3;
  slot.RearUpperAngle = 0.1;
  slot.xHingeOffsetMM[0] = 200.0;
  slot.DiameterMM[1] = 1.5;
  ASSERT_EQ(slot.PrepareGeometry(*project), 1);
  EXPECT_DOUBLE_EQ(slot.StockAngle, std::numbers::pi / 3);
  // The front upper angle is raised until it and the rear upper one, 0.1, add up to pi / 10: -0.3
  // becomes about 0.214.
  EXPECT_DOUBLE_EQ(slot.FrontUpperAngle, std::numbers::pi / 10 - 0.1);
  EXPECT_DOUBLE_EQ(slot.xHingeOffsetMM[0], 135.0);
  EXPECT_DOUBLE_EQ(slot.DiameterMM[1], 2.0);
  // The hinge point comes from the clamped offset, 150 - 135 = 15. The 200 mm given would put it
  // ahead of the leading edge, at -50.
  EXPECT_NEAR(slot.HingePoint[0].x, 15.0, 1e-12);
  slot.StockAngle = -1.2;
  ASSERT_EQ(slot.PrepareGeometry(*project), 1);
  EXPECT_DOUBLE_EQ(slot.StockAngle, -std::numbers::pi / 3);
}

// A foam cut needs two stations to run between. With both ends of the range on station 2 there is
// no bay, and ApplyAll reports success while leaving no region and no cut.
TEST_F(SlotTest, ASingleStationRangeBuildsNothingAndSucceeds) {
  CAileronSlot& slot = NewSlot(SlotType::Stock);
  slot.IndCentinaFrom = slot.IndCentinaTo = 2;
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  EXPECT_EQ(slot.CutList.GetCount(), 0);
  EXPECT_EQ(CutsOfKind(CutKind::Slot), 0);
}

TEST_F(SlotTest, ACutWithoutItsEndOutlinesIsDroppedAndReported) {
  CAileronSlot& slot = NewSlot(SlotType::Angled);
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  ASSERT_EQ(CutsOfKind(CutKind::Slot), 3);
  // The cuts made by ApplyAll go first, otherwise those made by the direct call to MakeSlotCuts
  // could not be told from them by counting. The slot keeps its outlines, which that call works
  // from.
  project->Blocchi.RemoveCutKinds(KindBit(CutKind::Slot));
  // The tip outline of the middle bay goes missing.
  const int panelId = project->Pannelli.items[0]->Id;
  for (int i = 0; i < slot.FoamCutOutlines.GetCount(); ++i) {
    const CEntityWork* w = slot.FoamCutOutlines.GetAt(i)->FindWork();
    // The middle bay runs from station 1 to station 2, so its tip outline is the one stored for
    // station 2 on side 0.
    if (w && w->panelKey == panelId && w->stationKey == Station(2).Id && w->elementValue == 0) {
      slot.FoamCutOutlines.RemoveAt(i);
      break;
    }
  }
  // The incomplete bay turns the result to 0, yet the other two cuts are still made. Those left
  // must have a real outline, three points or more, at both ends.
  EXPECT_EQ(slot.MakeSlotCuts(*project, 0), 0);
  EXPECT_EQ(CutsOfKind(CutKind::Slot), 2);
  for (const auto& b : project->Blocchi.items)
    for (const auto& c : b->Tagli.items)
      if (c->Kind == CutKind::Slot) {
        EXPECT_GE(c->OutlinePoints[0].GetSize(), 3);
        EXPECT_GE(c->OutlinePoints[1].GetSize(), 3);
      }
}

// The upper sliced flap's rear corner lies u above the line to the trailing
// edge and r behind the rear face drawn along the rear-upper direction.
TEST_F(SlotTest, UpperSlicedFlapCornersFollowTheUpperDirections) {
  CAileronSlot& slot = NewSlot(SlotType::UpperSlicedFlap);
  slot.RearLowerAngle = 0.0;  // differs from the rear upper angle, pi / 4
  slot.FrontLowerAngle = 0.5;
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  const CQvxCurve* region = drawing::FindByKeys(slot.CutList, project->Pannelli.items[0]->Id, Station(1).Id, 1);
  ASSERT_TRUE(region);
  CPointArray v;
  region->GetVertexPoints(v);
  ASSERT_GE(v.GetSize(), 6);
  // Vertices are picked by their place in the region: 0 is the front corner, 3 the rear one, and 1
  // and 2 are the far ends of the faces that start there. A change in the drawing order needs a
  // change here.
  const CPoint2D k = v[0], j = v[3];
  const CPoint2D h(kChord - 40.0, slot.HingePoint[0].y);
  const double u = 1.0, lower = 1.5, f = 2.0, r = 3.0;
  // Direction from the hinge to the trailing edge, taken at (150, 0); a hinge above the chord line
  // makes it point slightly downwards.
  const double delta = std::atan2(-h.y, kChord - h.x);
  // Signed distance of p from the line through o. With a = 0 it is p.y - o.y, positive above; with
  // a = pi / 2 it is o.x - p.x, so a point behind the hinge is negative. That is why the rear
  // clearance is expected as -r and the front one as +f.
  const auto across = [](const CPoint2D& p, const CPoint2D& o, double a) {
    return -(p.x - o.x) * std::sin(a) + (p.y - o.y) * std::cos(a);  // left of the direction a through o
  };
  EXPECT_NEAR(across(j, h, delta), u, 1e-6);
  EXPECT_NEAR(across(j, h, slot.RearUpperDir), -r, 1e-6);
  EXPECT_NEAR(across(k, h, delta), -lower, 1e-6);
  EXPECT_NEAR(across(k, h, slot.FrontUpperDir), f, 1e-6);
  // The region's faces run from the corners along those same directions.
  EXPECT_NEAR(std::atan2(v[2].y - j.y, v[2].x - j.x), slot.RearUpperDir, 1e-9);
  EXPECT_NEAR(std::atan2(v[1].y - k.y, v[1].x - k.x), slot.FrontUpperDir, 1e-9);
}

// The test sets no diameter, so ApplyAll has to derive it from the section at the hinge. The
// vertical thickness at x = 110 serves as a near value: the two feet are not exactly on one
// vertical, hence the 5 percent allowance. Both ends must agree because the section is the same
// along the panel.
TEST_F(SlotTest, RoundedSlotOnTheMeanLineTakesTheMeanFootDistance) {
  CAileronSlot& slot = NewSlot(SlotType::FrontRounded);
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  const CPanelSection& s = Station(0).Section;
  const double hx = kChord - 40.0;
  CPoint2D up, low;
  ASSERT_TRUE(SectionCrossingsAtX(s.Outline, hx, up, low));
  // Near the flat part of the section the feet lie almost straight above and below.
  EXPECT_NEAR(slot.DiameterMM[0], up.y - low.y, 0.05 * (up.y - low.y));
  EXPECT_NEAR(slot.DiameterMM[0], slot.DiameterMM[1], 1e-9);
}

TEST_F(SlotTest, StoredFormKeepsEveryValue) {
  CAileronSlot& slot = NewSlot(SlotType::VLowerHinged);
  EXPECT_EQ(slot.Nome, "V shaped slot, Lower hinged");
  EXPECT_EQ(slot.TipoRefYHinge, static_cast<int>(HingeHeightRef::LowerSurface));
  EXPECT_DOUBLE_EQ(slot.RearUpperAngle, std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(slot.FrontUpperAngle + slot.FrontLowerAngle + slot.RearLowerAngle, 0.0);
  slot.ForceCutOut = 1;
  slot.KeepHingeYAligned = 1;
  slot.DiameterMM[1] = 7.25;
  slot.Modo.DistanzaMM = 3.5;
  CSettingsFile out(env.dir.File("slots.ini"), true);
  project->AileronSlots.Save(out);
  CAileronSlots back;
  LoadProblems problems;
  back.Load(out, problems);
  ASSERT_EQ(back.GetSize(), 1);
  const CAileronSlot& b = *back.GetAt(0);
  EXPECT_EQ(b.Id, slot.Id);
  EXPECT_EQ(b.Nome, slot.Nome);
  EXPECT_EQ(b.Tipo, 3);
  EXPECT_EQ(b.ForceCutOut, 1);
  EXPECT_EQ(b.KeepHingeYAligned, 1);
  // 7.25 has a short decimal form and comes back exactly, whereas pi / 4 is rounded on writing, by
  // at most 5e-9, well inside the 1e-7 allowed.
  EXPECT_DOUBLE_EQ(b.DiameterMM[1], 7.25);
  EXPECT_NEAR(b.RearUpperAngle, std::numbers::pi / 4, 1e-7);  // stored with 8 decimals
  EXPECT_DOUBLE_EQ(b.xRearClearanceMM[0], 3.0);
  EXPECT_DOUBLE_EQ(b.Modo.DistanzaMM, 3.5);
  EXPECT_EQ(static_cast<const CRangeElement&>(b), static_cast<const CRangeElement&>(slot));
  EXPECT_TRUE(problems.lines.empty());

  // The undo's copy is whole, ids and results included.
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  CAileronSlots copy;
  copy.CopyFrom(project->AileronSlots);
  ASSERT_EQ(copy.GetSize(), 1);
  EXPECT_EQ(copy.GetProject(), project.get());
  EXPECT_EQ(copy.GetAt(0)->Id, slot.Id);
  EXPECT_EQ(copy.GetAt(0)->ForceCutOut, 1);
  EXPECT_EQ(copy.GetAt(0)->CutList.GetCount(), slot.CutList.GetCount());
  // Without this the equal counts above could both be zero.
  EXPECT_GT(copy.GetAt(0)->CutList.GetCount(), 0);
}

// Index -1 asks BeginEdit for a new slot, here of type 6, and cancelling takes it out of the list
// again. A valid index edits the listed slot in place, and cancelling puts its earlier state back
// from the backup.
TEST_F(SlotTest, CancellingAnEditRemovesTheNewSlotOrRestoresTheOldOne) {
  CAileronSlot backup;
  CAileronSlot* added = CAileronSlot::BeginEdit(*project, -1, backup, 6);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->Nome, "Rear rounded slot");
  EXPECT_EQ(project->AileronSlots.GetSize(), 1);
  EXPECT_EQ(added->CancelEdit(*project, backup), 1);
  EXPECT_EQ(project->AileronSlots.GetSize(), 0);

  CAileronSlot& kept = NewSlot(SlotType::Stock);
  kept.StockAngle = 0.2;
  const int id = kept.Id;
  // The same backup object serves both edits, so nothing kept from the cancelled new slot may make
  // this one count as new: cancelling has to restore it, not remove it.
  CAileronSlot* edited = CAileronSlot::BeginEdit(*project, 0, backup, 1);
  ASSERT_EQ(edited, &kept);
  edited->StockAngle = 0.4;
  edited->Nome = "changed";
  // Even a changed id is undone; regions and pieces are looked up by the slot's id and would no
  // longer be found under another.
  edited->Id = 99;
  EXPECT_EQ(edited->CancelEdit(*project, backup), 1);
  EXPECT_DOUBLE_EQ(kept.StockAngle, 0.2);
  EXPECT_EQ(kept.Id, id);
  EXPECT_EQ(kept.Nome, "Stock slot");
  // The list holds one slot, so index 1 is past its end and there is nothing to edit.
  EXPECT_EQ(CAileronSlot::BeginEdit(*project, 1, backup, 1), nullptr);
}

}  // namespace
