/*
 * Converts between the values typed in the slot wizards and a working CAileronSlot, with one
 * variant per slot type deciding which values that type stores. Both pick functions first write
 * the fields into the working slot, so the scene, the marks and the conversions follow what is
 * typed. An applied hinge, angle or radius pick changes only the fields and reaches the slot at
 * the next FieldsToSlot. The edit session works on its own copy, which goes back to the list entry
 * on preview or OK. Slots hold radians and diameters, fields hold degrees and radii.
 */
#include "wing_editors/slot_wizard_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/string_table.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_size_limits.h"
#include "wing_editors/child_cad_viewer.h"

namespace wing_editors {

namespace {
// Multiplying degrees by this gives radians; dividing radians by it gives degrees.
constexpr double kDeg = std::numbers::pi / 180.0;
// Bounds the angle handles only; the stored angle is limited separately, by
// CAileronSlot::kMaxAngle in FieldsToSlot.
constexpr double kMaxAngleDeg = 60.0;
constexpr double kFar = 1e20;

using namespace slot_ids;

constexpr SlotAngleControl kStockAngleRow{kStockAngle, SlotAngle::Stock, platform::text_id::kHolesAngleLabel};
constexpr int kKeepAligned = platform::text_id::kKeepVerticalHingePositionAlignedFor;
constexpr int kForceOut = platform::text_id::kForceAileronCutAwayFromWing;

// Starts from shared defaults, and each case changes what differs. Type numbers 1 to 8 give
// template ids 577 to 584, so the enum's numbers and the template ids must stay in step.
SlotVariant MakeVariant(SlotType type) {
  SlotVariant v;
  v.type = type;
  v.templateId = 576 + static_cast<int>(type);
  v.refAnglesCombo = v.refYHingeCombo = v.clearanceCombo = true;
  v.check1731 = true;
  // Replaces the variant's rows and counts them. The array holds four, which the Angled type
  // fills, so a type with more rows needs a larger array.
  const auto angles = [&v](std::initializer_list<SlotAngleControl> rows) {
    v.angleCount = 0;
    for (const SlotAngleControl& r : rows) v.angles[static_cast<size_t>(v.angleCount++)] = r;
  };
  switch (type) {
    case SlotType::Stock:
      v.caption = platform::text_id::kWizardToCreateAStockAileron;
      // Here box 1730 stores the keep-aligned choice, so 1731 is switched off; FieldsToSlot takes
      // the value through either box.
      v.check1730 = SlotCheck::KeepHingeYAligned, v.check1730Text = kKeepAligned, v.check1731 = false;
      angles({kStockAngleRow});
      break;
    case SlotType::VUpperHinged:
    case SlotType::VLowerHinged: {
      // The cuts lie opposite the hinge: the upper hinged type shows the lower angles. The type
      // also fixes the Y reference, so the combo is off and FieldsToSlot leaves TipoRefYHinge
      // alone.
      const bool upper = type == SlotType::VUpperHinged;
      v.caption = upper ? platform::text_id::kWizardToCreateAVShaped : platform::text_id::kWizardToCreateAVShaped2;
      v.refYHingeCombo = false;
      v.yOffsetRef = upper ? platform::text_id::kSurfaceReferenceOptions : platform::text_id::kFromTheLowerSurface;
      v.check1730 = SlotCheck::ForceCutOut, v.check1730Text = kForceOut;
      angles({{kFrontCut, upper ? SlotAngle::FrontLower : SlotAngle::FrontUpper, platform::text_id::kFrontCutAngle},
              {kRearCut, upper ? SlotAngle::RearLower : SlotAngle::RearUpper, platform::text_id::kRearCutAngle}});
      break;
    }
    case SlotType::Angled:
      v.caption = platform::text_id::kWizardToCreateAnAngledOr;
      angles({{kUpperFront, SlotAngle::FrontUpper, platform::text_id::kUpperAngleFront},
              {kUpperRear, SlotAngle::RearUpper, platform::text_id::kUpperAngleRear},
              {kLowerFront, SlotAngle::FrontLower, platform::text_id::kLowerAngleFront},
              {kLowerRear, SlotAngle::RearLower, platform::text_id::kLowerAngleRear}});
      break;
    case SlotType::FrontRounded:
    case SlotType::RearRounded:
      v.caption = type == SlotType::FrontRounded ? platform::text_id::kWizardToCreateAFrontRounded
                                                 : platform::text_id::kWizardToCreateARearRounded;
      // With these combos off and no angle rows, FieldsToSlot leaves the slot's angles,
      // TipoRefAngoli and TipoClearance as they were.
      v.refAnglesCombo = v.clearanceCombo = false;
      v.rounded = true;
      break;
    case SlotType::LowerSlicedFlap:
    case SlotType::UpperSlicedFlap: {
      // Unlike the V types, the cuts are on the side the type names: a lower sliced flap shows the
      // lower angles.
      const bool lower = type == SlotType::LowerSlicedFlap;
      v.caption =
          lower ? platform::text_id::kWizardToCreateALowerSliced : platform::text_id::kWizardToCreateAnUpperSliced;
      angles({{kFrontCut, lower ? SlotAngle::FrontLower : SlotAngle::FrontUpper, platform::text_id::kFrontCutAngle},
              {kRearCut, lower ? SlotAngle::RearLower : SlotAngle::RearUpper, platform::text_id::kRearCutAngle}});
      v.sliced = true;
      break;
    }
  }
  return v;
}

// Lower-side angles come from the direction less a quarter turn, upper ones
// from it plus a quarter turn; the front lower and rear upper cuts open the
// other way round.
bool LowerSide(SlotAngle a) {
  return a == SlotAngle::Stock || a == SlotAngle::FrontLower || a == SlotAngle::RearLower;
}
bool Negated(SlotAngle a) { return a == SlotAngle::FrontLower || a == SlotAngle::RearUpper; }

// Gives 0 for the root control, 1 for the tip control and -1 for any other, so the result must be
// checked before it indexes an array.
int EndOfField(int control, int root, int tip) { return control == root ? 0 : control == tip ? 1 : -1; }

// Searches only the variant's own rows because types share ids: 1604 is an angle for the Angled
// type but a clearance for the sliced ones. Null means the control is no angle field of this type.
const SlotAngleControl* AngleControl(const SlotVariant& v, int control) {
  for (int i = 0; i < v.angleCount; ++i)
    if (v.angles[static_cast<size_t>(i)].id == control) return &v.angles[static_cast<size_t>(i)];
  return nullptr;
}

// The field of an angle, for fields and const fields alike.
template <class Fields>
auto& AngleOf(Fields& f, SlotAngle a) {
  // Stock leaves the switch and takes the final return, so every path yields a reference.
  switch (a) {
    case SlotAngle::FrontUpper: return f.frontUpperDeg;
    case SlotAngle::FrontLower: return f.frontLowerDeg;
    case SlotAngle::RearUpper: return f.rearUpperDeg;
    case SlotAngle::RearLower: return f.rearLowerDeg;
    case SlotAngle::Stock: break;
  }
  return f.stockDeg;
}

// The slot's counterpart of AngleOf, in radians. Both must pair an angle with the same cut, or a
// typed value would be stored in another one.
double& StoredAngle(CAileronSlot& s, SlotAngle a) {
  switch (a) {
    case SlotAngle::FrontUpper: return s.FrontUpperAngle;
    case SlotAngle::FrontLower: return s.FrontLowerAngle;
    case SlotAngle::RearUpper: return s.RearUpperAngle;
    case SlotAngle::RearLower: return s.RearLowerAngle;
    case SlotAngle::Stock: break;
  }
  return s.StockAngle;
}

// The fields go into the working slot before the shown end is looked up, because the lookup uses
// that slot's range. The pick functions rely on the slot being up to date after this call.
ShownRangeEnd SceneOf(SlotPickContext& c) {
  FieldsToSlot(c.fields, c.project, c.from, c.to, c.working);
  return ShownEndOf(c.project, c.selector, c.working);
}

}  // namespace

double& AngleField(SlotFields& f, SlotAngle a) { return AngleOf(f, a); }

std::vector<platform::FieldRange> SlotWizardRanges(const SlotVariant& variant) {
  using namespace slot_ids;
  // A slot lies within the chord; its clearances and radius within the
  // thickest wing the largest chord gives (20 %), over 100 mm unusual; an
  // angle means something within a quarter turn either way.
  constexpr double kMaxSlotDetailMM = 0.2 * wing_limits::kMaxWingChordMM, kUsualSlotDetailMM = 100.0;
  constexpr platform::ValueRange kAlong{0.0, wing_limits::kMaxWingChordMM, wing_limits::kUsualWingChordMM};
  constexpr platform::ValueRange kOffset{-kMaxSlotDetailMM, kMaxSlotDetailMM, kUsualSlotDetailMM};
  constexpr platform::ValueRange kDetail{0.0, kMaxSlotDetailMM, kUsualSlotDetailMM};
  // The infinite usual limit leaves no angle unusual. The range is wider than what gets stored: 80
  // degrees may be typed, but FieldsToSlot then limits it to CAileronSlot::kMaxAngle.
  constexpr platform::ValueRange kAngle{-90.0, 90.0, std::numeric_limits<double>::infinity()};
  std::vector<platform::FieldRange> ranges = {{kHingeX0, kAlong},  {kHingeX1, kAlong},  {kHingeY0, kOffset},
                                              {kHingeY1, kOffset}, {kFront0, kDetail},  {kFront1, kDetail},
                                              {kRear0, kDetail},   {kRear1, kDetail}};
  for (int i = 0; i < variant.angleCount; ++i) ranges.push_back({variant.angles[static_cast<size_t>(i)].id, kAngle});
  if (variant.rounded) {
    ranges.push_back({kRadius0, kDetail});
    ranges.push_back({kRadius1, kDetail});
  }
  // These ids equal the four angle ids of the Angled type; no variant has both sets, so an id
  // enters the list once.
  if (variant.sliced)
    for (int id : {kUpperClear0, kUpperClear1, kLowerClear0, kLowerClear1}) ranges.push_back({id, kDetail});
  return ranges;
}

const SlotVariant* SlotVariantOf(int type) {
  // Built on the first call and kept until the program ends, so returned pointers stay valid. Type
  // t sits at index t - 1: type 8 is at 7, while 0 and 9 give null.
  static const std::array<SlotVariant, 8> variants = [] {
    std::array<SlotVariant, 8> all;
    for (int t = 1; t <= 8; ++t) all[static_cast<size_t>(t - 1)] = MakeVariant(static_cast<SlotType>(t));
    return all;
  }();
  if (type < 1 || type > 8) return nullptr;
  return &variants[static_cast<size_t>(type - 1)];
}

// Reads the values of every type, shown or not, so switching between slots leaves no value of the
// previous one in the fields.
SlotFields SlotToFields(const CAileronSlot& s) {
  SlotFields f;
  f.name = s.Nome;
  f.refAngles = s.TipoRefAngoli, f.refYHinge = s.TipoRefYHinge, f.clearanceKind = s.TipoClearance;
  for (int e = 0; e < 2; ++e) {
    f.hingeX[e] = s.xHingeOffsetMM[e], f.hingeY[e] = s.yHingeOffsetMM[e];
    f.front[e] = s.xFrontClearanceMM[e], f.rear[e] = s.xRearClearanceMM[e];
    f.radius[e] = s.DiameterMM[e] / 2.0;
    f.upperClear[e] = s.yUpperClearanceMM[e], f.lowerClear[e] = s.yLowerClearanceMM[e];
  }
  f.stockDeg = s.StockAngle / kDeg, f.frontUpperDeg = s.FrontUpperAngle / kDeg;
  f.frontLowerDeg = s.FrontLowerAngle / kDeg, f.rearUpperDeg = s.RearUpperAngle / kDeg;
  f.rearLowerDeg = s.RearLowerAngle / kDeg;
  f.autoDiameter = s.AUTO_DIAMETER, f.forceCutOut = s.ForceCutOut, f.keepHingeYAligned = s.KeepHingeYAligned;
  return f;
}

void FieldsToSlot(const SlotFields& f, const CProgetto& project, const SectionCombo& from, const SectionCombo& to,
                  CAileronSlot& s) {
  // The range is read before anything else, and the slot's Tipo is not touched: it must already be
  // set, since it selects the variant below.
  ReadRangeCombos(project, from, to, s);
  s.Nome = f.name;
  for (int e = 0; e < 2; ++e) {
    // A distance typed as -30 is stored as 30. The Y offset below keeps its sign, because the
    // hinge may lie on either side of its reference.
    s.xHingeOffsetMM[e] = std::fabs(f.hingeX[e]);
    s.yHingeOffsetMM[e] = f.hingeY[e];
    s.xFrontClearanceMM[e] = std::fabs(f.front[e]);
    s.xRearClearanceMM[e] = std::fabs(f.rear[e]);
  }
  // From here on only what the slot's type shows is stored. A type outside 1 to 8 keeps the base
  // fields just written and nothing more.
  const SlotVariant* v = SlotVariantOf(s.Tipo);
  if (!v) return;
  if (v->refAnglesCombo) s.TipoRefAngoli = f.refAngles;
  if (v->refYHingeCombo) s.TipoRefYHinge = f.refYHinge;
  if (v->clearanceCombo) s.TipoClearance = f.clearanceKind;
  if (v->check1730 == SlotCheck::ForceCutOut) s.ForceCutOut = f.forceCutOut;
  if (v->check1730 == SlotCheck::KeepHingeYAligned || v->check1731) s.KeepHingeYAligned = f.keepHingeYAligned;
  for (int i = 0; i < v->angleCount; ++i) {
    const SlotAngle a = v->angles[static_cast<size_t>(i)].angle;
    // Limits after converting, since kMaxAngle is in radians too: 45 degrees becomes about 0.785.
    StoredAngle(s, a) = std::clamp(AngleOf(f, a) * kDeg, -CAileronSlot::kMaxAngle, CAileronSlot::kMaxAngle);
  }
  if (v->rounded) {
    s.AUTO_DIAMETER = f.autoDiameter;
    // A radius of 5 is stored as a diameter of 10, the reverse of SlotToFields.
    for (int e = 0; e < 2; ++e) s.DiameterMM[e] = 2.0 * std::fabs(f.radius[e]);
  }
  if (v->sliced)
    for (int e = 0; e < 2; ++e) {
      s.yUpperClearanceMM[e] = std::fabs(f.upperClear[e]);
      s.yLowerClearanceMM[e] = std::fabs(f.lowerClear[e]);
    }
}

// ---- session ---------------------------------------------------------------------------

SlotEditSession::SlotEditSession(CProgetto& project, int index, int type) : project_(project) {
  // The type is checked only for a new slot. Each early return leaves valid_ false, so callers
  // must ask Valid() before using the session.
  if (index < 0 && !SlotVariantOf(type)) return;
  CAileronSlot* live = CAileronSlot::BeginEdit(project, index < 0 ? -1 : index, backup_, type);
  if (!live) return;
  // The range goes into the list entry before it is copied, so the entry and the working slot
  // start out equal.
  if (live->NewFlag) SetWholeWingRange(project, *live);
  working_.CopyFrom(*live);
  valid_ = true;
}

// Finds the list entry by index and confirms it by id. If the list has shifted and another slot
// sits at that index, the result is null and the callers do nothing instead of overwriting it.
CAileronSlot* SlotEditSession::Listed() const {
  CAileronSlots& list = project_.AileronSlots;
  const int i = working_.ListIndex;
  if (i < 0 || i >= list.GetSize() || list.GetAt(i)->Id != working_.Id) return nullptr;
  return list.GetAt(i);
}

void SlotEditSession::UpdatePreview() {
  CAileronSlot* listed = Listed();
  if (!listed) return;
  listed->CopyFrom(working_);
  // Applies all slots, not just this one, so the preview shows the wing as the whole list leaves
  // it.
  project_.AileronSlots.ApplyAll(true);
  // Looks the entry up again instead of reusing the pointer from before the pass, then takes over
  // the computed values. Without this copy the next preview would write the old ones back.
  if ((listed = Listed())) working_.CopyFrom(*listed);
}

// Applies only this slot to its stations, whereas UpdatePreview runs the whole list.
void SlotEditSession::Ok() {
  CAileronSlot* listed = Listed();
  if (!listed) return;
  listed->CopyFrom(working_);
  // The slot's own results go first: its pass over the range appends them.
  listed->ClearResults();
  listed->ApplyToStations(project_);
}

// The working slot's edits are simply dropped; the backup filled when the session began goes to
// CancelEdit.
void SlotEditSession::Cancel() {
  if (CAileronSlot* listed = Listed()) listed->CancelEdit(project_, backup_);
}

// ---- graphic input ----------------------------------------------------------------------

PickResult SlotPickPoint(SlotPickContext& c, PickMode mode, int control) {
  // Modes other than Apply only report whether the control can be picked, and draw the help mark
  // if it has the focus.
  const bool apply = mode == PickMode::Apply;
  const bool focused = control == c.focused;
  const ShownRangeEnd scene = SceneOf(c);
  if (!scene.view.valid) return PickResult::NotPickable;
  CAileronSlot& s = c.working;
  const CPoint2D picked = c.viewer.PickedPoint;
  if (scene.view.planform) {
    if (control == kFrom || control == kTo || control == kSelector) return PickRangeOrSelector(c, mode, control);
    // Only the X positions can be read from the planform; a height has no place there, so the Y
    // fields end as NotPickable.
    const int end = EndOfField(control, kHingeX0, kHingeX1);
    if (end < 0) return PickResult::NotPickable;
    const CCentina* station = RangeEndStation(c.project, s, end);
    if (!station) return PickResult::NotPickable;
    const double chord = station->Section.ChordMM;
    if (apply) {
      // The leading edge is at PuntoLE.y and the chord runs towards smaller y. With chord 200,
      // leading edge at 0 and a pick at -150, the hinge is 200 - 150 = 50 from the trailing edge.
      // The mark below reverses this.
      c.fields.hingeX[end] = chord - (station->PuntoLE.y - picked.y);
      ValueBeep(c.beeper);
      return PickResult::Applied;
    }
    if (focused)
      c.viewer.ShowHelpMarkPoint(station->GetSpanPosition(false), station->PuntoLE.y - (chord - s.xHingeOffsetMM[end]),
                                 0, 1, -kFar, kFar, -kFar, kFar);
    return PickResult::Pickable;
  }
  if (!scene.station) return PickResult::NotPickable;
  const int end = scene.end;
  const CCentina& station = *scene.station;
  // A rib shows one end of the range, so only that end's two fields can be picked in it.
  const bool xField = control == (end == 0 ? kHingeX0 : kHingeX1);
  const bool yField = control == (end == 0 ? kHingeY0 : kHingeY1);
  if (!xField && !yField) return PickResult::NotPickable;
  if (apply) {
    // One pick fills one field: X from the point's x, or Y from its height measured against the
    // slot's current hinge reference.
    if (xField) c.fields.hingeX[end] = CAileronSlot::DistanceFromTrailingEdge(picked.x, station);
    else c.fields.hingeY[end] = s.HingeOffsetFromHeight(picked.y, station, end);
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  CPoint2D hinge;
  // If no hinge point can be computed, the mark is left out but the field stays pickable.
  if (focused && s.GetHingePoint(c.project, end, hinge))
    c.viewer.ShowHelpMarkPoint(hinge.x, hinge.y, 0, 0, -kFar, kFar, -kFar, kFar);
  return PickResult::Pickable;
}

double SlotAngleFromPick(const CAileronSlot& slot, SlotAngle angle, double theta, const CCentina& first,
                         const CCentina& last) {
  const double candidate = PickedAngleDegrees(LowerSide(angle) ? theta - std::numbers::pi / 2 : theta + std::numbers::pi / 2);
  // The side's quarter turn is already removed; now the reference is taken off. A result of 20
  // stays 20 for the front upper cut and becomes -20 for the front lower one.
  const double value = slot.AngleFromReference(candidate, first, last);
  // + 0.0: a picked zero shows as 0, not -0.
  return (Negated(angle) ? -value : value) + 0.0;
}

PickResult SlotPickMeasure(SlotPickContext& c, PickMode mode, int control) {
  const bool apply = mode == PickMode::Apply;
  const bool focused = control == c.focused;
  const ShownRangeEnd scene = SceneOf(c);
  CAileronSlot& s = c.working;
  const SlotVariant* v = SlotVariantOf(s.Tipo);
  if (!v || !scene.view.valid || scene.view.planform || !scene.station) return PickResult::NotPickable;
  const int end = scene.end;
  const CChildCadViewer& viewer = c.viewer;
  // Angle rows are tried before the radius. An angle belongs to the whole slot, so it can be
  // picked in the rib of either end.
  if (const SlotAngleControl* row = AngleControl(*v, control)) {
    const CCentina* first = RangeEndStation(c.project, s, 0);
    const CCentina* last = RangeEndStation(c.project, s, 1);
    // Both ends are needed for the reference, and PrepareGeometry has to succeed before RefAngle
    // and HingePoint are read below.
    if (!first || !last || !s.PrepareGeometry(c.project)) return PickResult::NotPickable;
    if (apply) {
      AngleField(c.fields, row->angle) = SlotAngleFromPick(s, row->angle, viewer.PickedAngle, *first, *last);
      ValueBeep(c.beeper);
      return PickResult::Applied;
    }
    if (focused) {
      // The handle lies along the cut: a quarter turn from the reference, turned by the signed value.
      const double base = s.RefAngle / kDeg + (LowerSide(row->angle) ? -90.0 : 90.0);
      const double value = AngleField(c.fields, row->angle);
      const bool negated = Negated(row->angle);
      const CPoint2D& h = s.HingePoint[end];
      // The field's sign is turned back for drawing: -20 in a front lower field puts the handle at
      // +20 from the base.
      c.viewer.ShowHelpMarkAngles(h.x, h.y, base, negated ? -value : value, negated ? 1 : 0, 1, -kMaxAngleDeg,
                                  kMaxAngleDeg);
    }
    return PickResult::Pickable;
  }
  // The radius is pickable only for the shown end and only while it is typed; an automatic
  // diameter leaves nothing to pick.
  if (v->rounded && control == (end == 0 ? kRadius0 : kRadius1) && RadiusTyped(c.fields)) {
    if (apply) {
      c.fields.radius[end] = std::fabs(viewer.PickedDistance);
      ValueBeep(c.beeper);
      return PickResult::Applied;
    }
    CPoint2D h;
    if (focused && s.GetHingePoint(c.project, end, h)) {
      // The rounding lies a half turn from the flap: ahead of the hinge for a front rounded slot.
      const double toward = v->type == SlotType::FrontRounded ? std::numbers::pi : 0.0;
      const double r = std::fabs(c.fields.radius[end]);
      // With the hinge at x 150 and radius 5, the second point is at 145 for a front rounded slot
      // and at 155 for a rear one.
      c.viewer.ShowHelpMarkPair(h.x, h.y, h.x + r * std::cos(toward), h.y + r * std::sin(toward), 0, 0, 1, 0, -kFar,
                                kFar, -kFar, kFar);
    }
    return PickResult::Pickable;
  }
  return PickResult::NotPickable;
}

}  // namespace wing_editors
