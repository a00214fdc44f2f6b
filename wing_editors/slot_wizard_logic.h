#pragma once
// The slot wizards' logic over a working slot: the fields each of the eight
// types shows, what reading them stores (limits, radius as half the
// diameter), the edit session (preview, OK, Cancel) and the graphic input of
// the hinge, angle and radius fields.

#include <array>
#include <string>
#include <vector>

#include "platform/value_range.h"
#include "wing/section_pickers.h"
#include "wing_editors/preview_layers.h"
#include "wing_geometry/slot.h"

class CProgetto;

namespace wing_editors {

namespace slot_ids {
inline constexpr int kName = 1106, kFrom = preview_ids::kFrom, kTo = preview_ids::kTo,
                     kSelector = preview_ids::kSelector;
inline constexpr int kHingeX0 = 1594, kHingeX1 = 1595, kHingeY0 = 1596, kHingeY1 = 1597;
inline constexpr int kFront0 = 1598, kFront1 = 1599, kRear0 = 1600, kRear1 = 1601;
inline constexpr int kRefAngles = 1602, kRefYHinge = 1593, kClearanceKind = 1603;
inline constexpr int kCheck1730 = 1730, kCheck1731 = 1731, kAutoDiameter = 1606;
inline constexpr int kStockAngle = 1755, kFrontCut = 1530, kRearCut = 1756;
inline constexpr int kUpperFront = 1604, kUpperRear = 1605, kLowerFront = 1606, kLowerRear = 1607;
inline constexpr int kRadius0 = 1923, kRadius1 = 1925;
inline constexpr int kUpperClear0 = 1604, kUpperClear1 = 1605, kLowerClear0 = 1606, kLowerClear1 = 1607;
}  // namespace slot_ids

// The controls' values: lengths in millimetres, angles in degrees.
struct SlotFields {
  std::string name;
  int refAngles = 1, refYHinge = 1, clearanceKind = 1;
  double hingeX[2] = {0, 0}, hingeY[2] = {0, 0}, front[2] = {0, 0}, rear[2] = {0, 0};
  double stockDeg = 0, frontUpperDeg = 0, frontLowerDeg = 0, rearUpperDeg = 0, rearLowerDeg = 0;
  int autoDiameter = 1;
  double radius[2] = {5, 5}, upperClear[2] = {0, 0}, lowerClear[2] = {0, 0};
  int forceCutOut = 0, keepHingeYAligned = 0;
  bool operator==(const SlotFields&) const = default;
};

// The five cut angles; their help marks' modes are 0 to 4 in this order.
enum class SlotAngle : int { Stock = 0, FrontUpper = 1, FrontLower = 2, RearUpper = 3, RearLower = 4 };
double& AngleField(SlotFields& fields, SlotAngle angle);

// What a check box of a variant stores.
enum class SlotCheck { None, KeepHingeYAligned, ForceCutOut };

struct SlotAngleControl {
  int id = 0;
  SlotAngle angle = SlotAngle::Stock;
  int label = 0;  // text id
};

// What one type's wizard adds to the base fields.
struct SlotVariant {
  SlotType type = SlotType::Stock;
  int templateId = 0;
  int caption = 0;  // text id
  bool refAnglesCombo = false, refYHingeCombo = false, clearanceCombo = false;
  // The Y offset's reference when the type fixes it (no 1593).
  int yOffsetRef = 0;  // text id, 0: none
  SlotCheck check1730 = SlotCheck::None;
  int check1730Text = 0;  // text id
  bool check1731 = false;
  int angleCount = 0;
  std::array<SlotAngleControl, 4> angles{};
  bool rounded = false, sliced = false;
};
// The variant of a type 1..8; null for any other number.
const SlotVariant* SlotVariantOf(int type);
// What the wizard's fields of the variant may be typed as: positions and
// clearances (mm), the radius (mm) and the angles (degrees).
std::vector<platform::FieldRange> SlotWizardRanges(const SlotVariant& variant);

SlotFields SlotToFields(const CAileronSlot& slot);
// The range first, then the base fields (positions and clearances as
// absolute values), then the variant's own: angles limited to 60 degrees,
// diameters twice the radius, slice clearances as absolute values.
void FieldsToSlot(const SlotFields& fields, const CProgetto& project, const SectionCombo& from,
                  const SectionCombo& to, CAileronSlot& slot);
// Types 5 and 6: the radius is typed only when it is not computed.
inline bool RadiusTyped(const SlotFields& fields) { return fields.autoDiameter == 0; }

// One run of a wizard over the project's slot list. A new slot is appended
// at once with its type's defaults over the whole wing; Cancel removes it,
// or gives an existing slot every field back.
class SlotEditSession {
 public:
  SlotEditSession(CProgetto& project, int index, int type);
  bool Valid() const { return valid_; }
  bool IsNew() const { return working_.NewFlag != 0; }
  int Index() const { return working_.ListIndex; }
  int SlotId() const { return working_.Id; }
  CAileronSlot& Working() { return working_; }
  CProgetto& Project() { return project_; }
  // The working slot into the list, all slots applied to the wing, and the
  // computed slot back (automatic diameters, limited values).
  void UpdatePreview();
  // The working slot into the list and its geometry over its range.
  void Ok();
  void Cancel();

 private:
  CAileronSlot* Listed() const;
  CProgetto& project_;
  CAileronSlot working_;
  CAileronSlot backup_;
  bool valid_ = false;
};

// The dialog's state a pick reads and writes.
struct SlotPickContext : PreviewPickContext {
  CAileronSlot& working;
  SlotFields& fields;
};
// The hinge fields (a rib of the range's ends, or the planform for the X
// positions) and the planform picks of the combos.
PickResult SlotPickPoint(SlotPickContext& c, PickMode mode, int control);
// The angle and radius fields of the variant, in a rib of the range's ends.
PickResult SlotPickMeasure(SlotPickContext& c, PickMode mode, int control);
// A dropped angle handle's direction (radians) as a field's value: the
// candidate of the field's side, less the angle reference, signed.
double SlotAngleFromPick(const CAileronSlot& slot, SlotAngle angle, double theta, const CCentina& first,
                         const CCentina& last);

}  // namespace wing_editors
