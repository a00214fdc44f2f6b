// The slot wizards' logic over the working slot: what reading the fields
// stores, the edit session's Cancel, which fields a view can set, the angle
// picks and their help marks, and the slots in a station's picture.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/tests/quiet_viewer_host.h"
#include "wing_editors/slot_wizard_logic.h"
#include "wing_editors/tests/slot_editor_wing.h"

using namespace wing_editors;
using namespace wing_editors::slot_ids;

namespace {

// Tests the slot wizards without their dialogs: SlotToFields fills the entry fields, FieldsToSlot
// stores them with their limits, and SlotEditSession keeps a working slot that UpdatePreview puts
// in the project and Cancel takes back. Picks run in two steps, Probe to ask whether a field can
// be set and to show its help mark, then Apply to take the viewer's picked point, angle or
// distance. The tests write those picked values straight into the viewer instead of moving a
// mouse. The last test draws a station's picture and counts the slot regions in it.
constexpr double kDeg = std::numbers::pi / 180.0;

// Holds what the dialog would own: the three combos, the viewer and its host. The host is declared
// before the viewer, which is built from it.
class SlotLogicTest : public SlotEditorWing {
 protected:
  // The dialog's combos: the whole wing, the view on the given item.
  void FillCombos(int viewItem) {
    // Only the selector gets the extra first item, the planform, so item 0 there means the plan
    // view and a station in the other two.
    FillSectionCombo(project->Pannelli, from, false, false);
    FillSectionCombo(project->Pannelli, to, false, false);
    FillSectionCombo(project->Pannelli, selector, true, false);
    selector.selected = viewItem;
  }
  // The context refers to the combos, viewer, slot and fields rather than copying them. The tests
  // rely on this and go on changing them after the context is made.
  SlotPickContext Context(CAileronSlot& working, SlotFields& fields, int focused) {
    return SlotPickContext{{*project, from, to, selector, viewer, focused, &host}, working, fields};
  }
  // Both indexes count from 0, so (0, 1) is the station named A-2 and (1, 1) is B-2.
  const CCentina& Station(int panel, int station) const {
    return *project->Pannelli.items[static_cast<size_t>(panel)]->Centine.items[static_cast<size_t>(station)];
  }
  SectionCombo from, to, selector;
  QuietHost host;
  CChildCadViewer viewer{host};
};

TEST_F(SlotLogicTest, ReadingTheFieldsStoresTheVariantsFieldsWithTheirLimits) {
  struct Case {
    SlotType type;
    std::function<void(SlotFields&)> type_in;
    std::function<void(const CAileronSlot&, const SlotFields& shownBack)> check;
  };
  const Case cases[] = {
      {SlotType::Stock, [](SlotFields& f) { f.stockDeg = 75.0, f.frontLowerDeg = 10.0; },
       [](const CAileronSlot& s, const SlotFields& back) {
         // 75 degrees is cut to the limit of 60 on storing, and reading the slot back gives 60, so
         // the user sees the value in force.
         EXPECT_DOUBLE_EQ(s.StockAngle, CAileronSlot::kMaxAngle);
         EXPECT_NEAR(back.stockDeg, 60.0, 1e-9);
         EXPECT_DOUBLE_EQ(s.FrontLowerAngle, 0.0) << "not a field of the stock slot";
       }},
      {SlotType::Angled, [](SlotFields& f) { f.frontUpperDeg = -75.0, f.rearLowerDeg = 12.5; },
       [](const CAileronSlot& s, const SlotFields& back) {
         EXPECT_NEAR(back.frontUpperDeg, -60.0, 1e-9);
         EXPECT_NEAR(s.RearLowerAngle, 12.5 * kDeg, 1e-12);
       }},
      {SlotType::FrontRounded, [](SlotFields& f) { f.radius[0] = 3.0, f.radius[1] = -4.0, f.autoDiameter = 0; },
       [](const CAileronSlot& s, const SlotFields& back) {
         // The fields show radii and the slot stores diameters: 3 becomes 6, and -4 loses its sign
         // and becomes 8.
         EXPECT_DOUBLE_EQ(s.DiameterMM[0], 6.0);
         EXPECT_DOUBLE_EQ(s.DiameterMM[1], 8.0);
         EXPECT_DOUBLE_EQ(back.radius[0], 3.0);
         EXPECT_EQ(s.AUTO_DIAMETER, 0);
       }},
      {SlotType::UpperSlicedFlap, [](SlotFields& f) { f.upperClear[0] = -1.5, f.lowerClear[1] = -2.0; },
       [](const CAileronSlot& s, const SlotFields&) {
         EXPECT_DOUBLE_EQ(s.yUpperClearanceMM[0], 1.5);
         EXPECT_DOUBLE_EQ(s.yLowerClearanceMM[1], 2.0);
       }},
      {SlotType::VUpperHinged, [](SlotFields& f) { f.hingeX[0] = -40.0, f.front[1] = -2.0, f.forceCutOut = 1; },
       [](const CAileronSlot& s, const SlotFields&) {
         EXPECT_DOUBLE_EQ(s.xHingeOffsetMM[0], 40.0);
         EXPECT_DOUBLE_EQ(s.xFrontClearanceMM[1], 2.0);
         EXPECT_EQ(s.ForceCutOut, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    CAileronSlot slot;
    slot.Tipo = static_cast<int32_t>(c.type);
    // Zeroed so that the stock case can tell an angle left alone from one stored by mistake.
    slot.FrontLowerAngle = slot.RearLowerAngle = 0.0;
    SlotFields f = SlotToFields(slot);
    c.type_in(f);
    // The combos are empty because this test is about the numeric fields, not the range.
    FieldsToSlot(f, *project, SectionCombo{}, SectionCombo{}, slot);
    c.check(slot, SlotToFields(slot));
  }
  // Types run from 1 to 8; the values just outside have no variant.
  EXPECT_EQ(SlotVariantOf(0), nullptr);
  EXPECT_EQ(SlotVariantOf(9), nullptr);
}

TEST_F(SlotLogicTest, ANewSlotCoversTheWingAndCancelLeavesTheListAsItWas) {
  AddSlot(SlotType::Angled);
  // The list as stored text, so one comparison covers every saved field of every slot.
  const std::string before = SlotsText();
  const int lastPanel = project->Pannelli.GetSize() - 1;
  for (int type = 1; type <= 8; ++type) {
    SCOPED_TRACE(type);
    // An index of -1 asks for a new slot of the given type.
    SlotEditSession session(*project, -1, type);
    ASSERT_TRUE(session.Valid());
    ASSERT_TRUE(session.IsNew());
    const CAileronSlot& w = session.Working();
    EXPECT_EQ(w.IndPannelloFrom, 0);
    EXPECT_EQ(w.IndCentinaFrom, 0);
    EXPECT_EQ(w.IndPannelloTo, lastPanel);
    EXPECT_EQ(w.IndCentinaTo, project->Pannelli.items.back()->Centine.GetSize() - 1);
    EXPECT_EQ(w.TipoRefYHinge, type == 2 ? 0 : type == 3 ? 2 : 1);
    session.UpdatePreview();
    // The preview puts the working slot into the project's own list, next to the one already
    // there, so Cancel has something to take out.
    EXPECT_EQ(project->AileronSlots.GetSize(), 2);
    session.Cancel();
    EXPECT_EQ(SlotsText(), before);
  }
  // Type 9 does not exist, and neither does index 1, since the one slot in the list is at 0.
  EXPECT_FALSE(SlotEditSession(*project, -1, 9).Valid());
  EXPECT_FALSE(SlotEditSession(*project, 1, 1).Valid());

  // An existing slot changed, previewed twice and cancelled gets every field back, its range too.
  SlotEditSession session(*project, 0, 4);
  CAileronSlot& w = session.Working();
  w.Nome = "Changed";
  w.IndCentinaTo = 1;
  // The slot keeps its range as indexes and as ids, so the ids have to follow a changed index.
  w.IdsFromIndexes(project->Pannelli);
  w.xHingeOffsetMM[1] = 30.0;
  session.UpdatePreview();
  // A second change after a preview: Cancel must go back to the state at opening, not to the one
  // before the last preview.
  w.RearUpperAngle = 0.1;
  session.UpdatePreview();
  EXPECT_EQ(project->AileronSlots.GetAt(0)->Nome, "Changed");
  session.Cancel();
  EXPECT_EQ(SlotsText(), before);
}

TEST_F(SlotLogicTest, OnlyTheShownEndsFieldsArePickableAndThePlanTakesXPositionsAndStations) {
  CAileronSlot& stored = AddSlot(SlotType::Stock);
  SlotEditSession session(*project, 0, 1);
  SlotFields fields = SlotToFields(session.Working());
  FillCombos(0);
  // A range of one station, A-2: both ends, the tip side wins.
  SelectComboPanelSplit(from, 0, 1);
  SelectComboPanelSplit(to, 0, 1);
  SelectComboPanelSplit(selector, 0, 1);
  SlotPickContext c = Context(session.Working(), fields, kHingeX0);
  EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, kHingeX0), PickResult::NotPickable);
  // Apply checks for itself whether the field can be set, without relying on an earlier Probe.
  EXPECT_EQ(SlotPickPoint(c, PickMode::Apply, kHingeX0), PickResult::NotPickable);
  EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, kHingeY1), PickResult::Pickable);
  viewer.PickedPoint = CPoint2D(120.0, 1.0);
  EXPECT_EQ(SlotPickPoint(c, PickMode::Apply, kHingeX1), PickResult::Applied);
  // The picked x runs from the leading edge, while the offset is measured from the trailing edge,
  // so the field gets the chord less 120.
  EXPECT_DOUBLE_EQ(fields.hingeX[1], Station(0, 1).Section.ChordMM - 120.0);
  // Both beeps come from the one applied pick; the refused Apply before it was silent.
  EXPECT_EQ(host.beeps, (std::vector<int>{1000, 2000}));

  // A station inside the range is neither end: nothing is pickable.
  SelectComboPanelSplit(from, 0, 0);
  SelectComboPanelSplit(to, 0, 3);
  // The view is still on A-2, now between the ends of the range. Both pick functions are asked for
  // every id, as each handles only some of the fields.
  for (int id : {kHingeX0, kHingeX1, kHingeY0, kHingeY1, kFrom, kTo, kSelector, kStockAngle})
    EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, id) == PickResult::Pickable ||
                  SlotPickMeasure(c, PickMode::Probe, id) == PickResult::Pickable,
              false)
        << id;

  // The planform: X positions and the combos, never the Y offsets.
  selector.selected = 0;
  for (int id : {kHingeX0, kHingeX1, kFrom, kTo, kSelector})
    EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, id), PickResult::Pickable) << id;
  for (int id : {kHingeY0, kHingeY1}) EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, id), PickResult::NotPickable);
  // The root X position's mark sits on the hinge line and moves only along the chord.
  c.focused = kHingeX0;
  EXPECT_EQ(SlotPickPoint(c, PickMode::Probe, kHingeX0), PickResult::Pickable);
  const CCentina& root = Station(0, 0);
  // The slot's offset is 50 mm from the trailing edge, so in the plan the mark lies the chord less
  // 50 behind the leading edge.
  EXPECT_NEAR(viewer.Input().P1().y - viewer.InputOrigin.y,
              root.PuntoLE.y - (root.Section.ChordMM - stored.xHingeOffsetMM[0]), 1e-9);
  // 100 mm behind the leading edge leaves the chord less 100 to the trailing edge, which is the
  // value the field takes.
  viewer.PickedPoint = CPoint2D(root.GetSpanPosition(false), root.PuntoLE.y - 100.0);
  EXPECT_EQ(SlotPickPoint(c, PickMode::Apply, kHingeX0), PickResult::Applied);
  EXPECT_NEAR(fields.hingeX[0], root.Section.ChordMM - 100.0, 1e-9);
  // "Apply from" takes the station nearest the click.
  const CCentina& b2 = Station(1, 1);
  // 3 mm beyond B-2 across the span, so the click has to be matched to a station and not met
  // exactly.
  viewer.PickedPoint = CPoint2D(b2.GetSpanPosition(false) + 3.0, 0.0);
  EXPECT_EQ(SlotPickPoint(c, PickMode::Apply, kFrom), PickResult::Applied);
  // The pick moved only the combo. Reading the combos is what brings the range into the working
  // slot.
  ReadRangeCombos(*project, from, to, session.Working());
  EXPECT_EQ(session.Working().IndPannelloFrom, 1);
  EXPECT_EQ(session.Working().IndCentinaFrom, 1);
}

TEST_F(SlotLogicTest, AnglePicksTakeTheSidesCandidateLessTheReferenceAndMatchTheirMarks) {
  AddSlot(SlotType::VUpperHinged);
  SlotEditSession session(*project, 0, 2);
  SlotFields fields = SlotToFields(session.Working());
  FillCombos(0);
  SelectComboPanelSplit(from, 0, 0);
  SelectComboPanelSplit(to, 0, 3);
  SelectComboPanelSplit(selector, 0, 3);
  SlotPickContext c = Context(session.Working(), fields, kFrontCut);
  // Straight below the hinge, chord-line reference: both cuts 0.
  fields.refAngles = 0;
  viewer.PickedAngle = -90.0 * kDeg;
  for (int id : {kFrontCut, kRearCut}) {
    c.focused = id;
    EXPECT_EQ(SlotPickMeasure(c, PickMode::Apply, id), PickResult::Applied);
  }
  EXPECT_EQ(fields.frontLowerDeg, 0.0);
  // Negative zero compares equal to zero, so the check above would let it through and the field
  // would show a minus sign.
  EXPECT_FALSE(std::signbit(fields.frontLowerDeg)) << "shown as 0.00, not -0.00";
  EXPECT_EQ(fields.rearLowerDeg, 0.0);
  // Mean-line reference: the written angle differs by the mean slope at the two hinges.
  fields.refAngles = 1;
  // 20 degrees away from straight below, so the cut would be 20 with the chord line as reference.
  viewer.PickedAngle = -70.0 * kDeg;
  c.focused = kRearCut;
  ASSERT_EQ(SlotPickMeasure(c, PickMode::Apply, kRearCut), PickResult::Applied);
  CAileronSlot& w = session.Working();
  // The reference is the mean of the slopes at the root and tip hinges, converted from radians to
  // degrees.
  const double slope = (Station(0, 0).Section.MeanLineAngleAt(w.HingePoint[0].x) +
                        Station(0, 3).Section.MeanLineAngleAt(w.HingePoint[1].x)) / 2 / kDeg;
  // With no slope the two references would agree and the next check would prove nothing.
  ASSERT_GT(std::fabs(slope), 0.1);
  EXPECT_NEAR(fields.rearLowerDeg, 20.0 - slope, 1e-9);

  // Every angle's help mark, dropped where it is shown, gives its value back.
  struct Case {
    SlotAngle angle;
    double value;
  };
  for (const Case& k : {Case{SlotAngle::Stock, 12.0}, Case{SlotAngle::FrontUpper, 25.0},
                        Case{SlotAngle::FrontLower, -15.0}, Case{SlotAngle::RearUpper, 40.0},
                        Case{SlotAngle::RearLower, 33.0}}) {
    SCOPED_TRACE(static_cast<int>(k.angle));
    // The stock angle is a field of type 1; the other four are all found in type 4.
    const int type = k.angle == SlotAngle::Stock ? 1 : 4;
    w.Tipo = type;
    const SlotVariant& v = *SlotVariantOf(type);
    int id = 0;
    // Looks the control's id up in the variant's own table, which ties the test to the dialog's
    // real assignment.
    for (int i = 0; i < v.angleCount; ++i)
      if (v.angles[static_cast<size_t>(i)].angle == k.angle) id = v.angles[static_cast<size_t>(i)].id;
    ASSERT_NE(id, 0);
    AngleField(fields, k.angle) = k.value;
    c.focused = id;
    // Probe also shows the help mark, whose angles are read next, so it must come before them.
    ASSERT_EQ(SlotPickMeasure(c, PickMode::Probe, id), PickResult::Pickable);
    ASSERT_EQ(viewer.Input().Kind(), HelpMarkKind::Angle);
    // As if the handle were dropped where it is shown, without being carried.
    viewer.PickedAngle = viewer.Input().BaseAngle() + viewer.Input().AcceptedAngle();
    // The handle lies along the cut the slot makes (the stock slot's wall runs across its axis).
    const double cut[] = {w.StockDir - std::numbers::pi / 2, w.FrontUpperDir, w.FrontLowerDir, w.RearUpperDir,
                          w.RearLowerDir};
    // The remainder takes out whole turns, so 350 and -10 degrees count as the same direction.
    EXPECT_NEAR(std::remainder(viewer.PickedAngle - cut[static_cast<int>(k.angle)], 2 * std::numbers::pi), 0.0,
                1e-9);
    // Cleared so that the value found afterwards can only come from Apply. The mean-line reference
    // is still on, so the slope must be added for the mark and taken off again here.
    AngleField(fields, k.angle) = 0.0;
    ASSERT_EQ(SlotPickMeasure(c, PickMode::Apply, id), PickResult::Applied);
    EXPECT_NEAR(AngleField(fields, k.angle), k.value, 1e-9);
  }
}

TEST_F(SlotLogicTest, RadiusPicksOnlyWhenTypedAndAFailedPickChangesNothing) {
  AddSlot(SlotType::RearRounded);
  SlotEditSession session(*project, 0, 6);
  SlotFields fields = SlotToFields(session.Working());
  FillCombos(0);
  SelectComboPanelSplit(from, 0, 0);
  SelectComboPanelSplit(to, 0, 3);
  SelectComboPanelSplit(selector, 0, 0);
  SlotPickContext c = Context(session.Working(), fields, kRadius0);
  ASSERT_EQ(fields.autoDiameter, 1);
  // With the automatic diameter on, the radius is not typed, so there is no field for a pick to
  // fill.
  EXPECT_EQ(SlotPickMeasure(c, PickMode::Probe, kRadius0), PickResult::NotPickable);
  fields.autoDiameter = 0;
  EXPECT_EQ(SlotPickMeasure(c, PickMode::Probe, kRadius0), PickResult::Pickable);
  EXPECT_EQ(viewer.Input().Kind(), HelpMarkKind::TwoPoints);
  // The same mode, but the tip's radius: the view is on the root station, the other end of the
  // range.
  EXPECT_EQ(SlotPickMeasure(c, PickMode::Probe, kRadius1), PickResult::NotPickable) << "the root is shown";
  viewer.PickedDistance = 4.25;
  EXPECT_EQ(SlotPickMeasure(c, PickMode::Apply, kRadius0), PickResult::Applied);
  EXPECT_DOUBLE_EQ(fields.radius[0], 4.25);

  const SlotFields kept = fields;
  const std::string slot = [&] {
    CSettingsFile file("", true);
    session.Working().SaveKeys(file, "S");
    return Text(file);
  }();
  // The pick writes to the fields and to the slot and then throws. GuardedPick must catch the
  // exception, put both back and report that nothing was picked, or a half-made change would stay
  // in the wizard.
  const PickResult r = GuardedPick(fields, session.Working(), [&]() -> PickResult {
    fields.radius[1] = 99.0;
    session.Working().Nome = "half written";
    session.Working().DiameterMM[0] = 1.0;
    throw std::runtime_error("failed");
  });
  EXPECT_EQ(r, PickResult::NotPickable);
  EXPECT_EQ(fields, kept);
  CSettingsFile file("", true);
  session.Working().SaveKeys(file, "S");
  EXPECT_EQ(Text(file), slot);
  EXPECT_NE(session.Working().Nome, "half written");
}

TEST_F(SlotLogicTest, AStationPictureShowsTheSlotsByTheFlagWithTheEditedOneHighlighted) {
  const int first = AddSlot(SlotType::Stock).Id;
  CAileronSlot& second = AddSlot(SlotType::Stock);
  // Moved from 50 to 20 mm from the trailing edge so that the two slots do not lie on each other.
  second.xHingeOffsetMM[0] = second.xHingeOffsetMM[1] = 20.0;
  // AddSlot computed the slot at 50 mm, so it has to be computed again after the move.
  ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  PreviewOptionFlags flags;
  // Everything else is switched off, so that what is drawn comes from the slots alone.
  flags.ShowCurrentRib = flags.ShowAirfoilShape = flags.ShowReferenceLines = 0;
  flags.ShowSlots = 1;
  StationPreviewRequest request;
  request.highlightedSlotId = first;
  // A-2 has both bays, each with both slots.
  DrawStationPreview(*project, drawing, 0, 1, flags, request);
  const CQvxCurves& e = *drawing.GetCollection();
  int highlighted = 0, regions = 0;
  for (int i = 0; i < e.GetCount(); ++i) {
    if (e.GetAt(i)->GetKind() != drawing::kKindRegion) continue;
    ++regions;
    if (e.GetAt(i)->GetColor() == 1) ++highlighted;
  }
  // Two bays times two slots gives four regions; the highlighted slot accounts for one in each
  // bay, so two.
  EXPECT_EQ(regions, 4);
  EXPECT_EQ(highlighted, 2);
  flags.ShowSlots = 0;
  // Drawn into the same drawing, so a count of 0 also shows that the earlier picture is cleared
  // first.
  DrawStationPreview(*project, drawing, 0, 1, flags, request);
  EXPECT_EQ(drawing.GetCollection()->GetCount(), 0);
}

}  // namespace
