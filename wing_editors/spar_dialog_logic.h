#pragma once
// The spar settings dialog's logic over its working spar: what the controls
// show and what reading them stores (limits and conversions), the enabling
// rules, the small handlers, the edit session (preview, OK, Cancel) and the
// graphic input of its fields.

#include <string>
#include <utility>
#include <vector>

#include "platform/value_range.h"

#include "wing/section_pickers.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/preview_layers.h"
#include "wing_geometry/spar.h"

class CProgetto;

namespace wing_editors {

namespace spar_ids {
inline constexpr int kName = 1106, kSign = 1107, kFrom = preview_ids::kFrom, kTo = preview_ids::kTo,
                     kSelector = preview_ids::kSelector;
inline constexpr int kShape = 1434, kXSize0 = 1436, kXSize1 = 1437, kYSize0 = 1439, kYSize1 = 1440;
inline constexpr int kHeight0 = 1442, kHeight1 = 1443, kTapered = 1400, kLeftRight = 1402, kPosX = 1449;
inline constexpr int kDxDistance = 1452, kDxPercent = 1464, kDx0 = 1412, kDx1 = 1421, kPerc0 = 1413, kPerc1 = 1422;
inline constexpr int kUseSweep = 1749, kSweep = 1750, kStraightX = 1477, kPosY0 = 1453, kStraightY = 1465;
inline constexpr int kDy0 = 1414, kDy1 = 1423, kAngle0Radio = 1460, kAngle0 = 1419, kAngle1 = 1420;
inline constexpr int kWashout = 1463, kLargeClip = 1401, kExtended = 1424, kPhantom = 1198, kSplitsHoles = 1467;
inline constexpr int kCutting = 1760, kUpdate = 1094, k3D = 1374, kCustomize = 1611, kSlider = 1008;
inline constexpr int kXLabel = 1435, kYLabel = 1438, kHeightLabel = 1441, kPercentLabel = 1444, kDyLabel = 1459;
inline constexpr int kYUnit = 1300;
}  // namespace spar_ids

// What a spar's or a spar wizard's fields may be typed as, by role: sizes,
// distances along and over the chord (mm), shares of the rib height and of
// the chord (percent), angles (degrees).
struct SparFieldRanges {
  platform::ValueRange size, alongChord, overChord, shareOfRib, shareOfChord, angle;
};
const SparFieldRanges& SparRanges();
// The spar dialog's fields; within their ranges the sizes are still raised
// to their least, the height kept to its most and the angles to 60 degrees.
const std::vector<platform::FieldRange>& SparDialogRanges();

// The controls' values: lengths in millimetres (the edits convert the
// unit), percentages in percent, angles in degrees.
struct SparFields {
  std::string name, sign;
  int shape = 0;
  double xSize[2] = {8, 8}, ySize[2] = {8, 8}, heightPerc[2] = {100, 100};
  int tapered = 0, leftAndRight = 0, tipoPosX = 0, dxPercMode = 0;
  double dxMM[2] = {0, 0}, dxPerc[2] = {0, 0};
  int useSweep = 0;
  double sweepDeg = 0;
  int straightX = 0, tipoPosY = 0, straightY = 0;
  double dyMM[2] = {0, 0};
  int tipoAngle = 0;
  double angleDeg[2] = {0, 0};
  int washout = 0, largeClip = 0, extended = 0, phantom = 0, splitsHoles = 0;
  bool operator==(const SparFields&) const = default;
};

SparFields SparToFields(const CSpar& spar);
// The range is read first (its end stations give the chords), then the
// fields with their limits; without "Tapered spar" the tip sizes are the root's.
void FieldsToSpar(const SparFields& fields, const CProgetto& project, const SectionCombo& from,
                  const SectionCombo& to, CSpar& spar);

// One end's chordwise position by its form: from the percent (x 0.01 of the
// chord) or from millimetres (the fraction 0.5 on a chord of 1 mm or less).
void ReadSparX(int dxPercMode, double fieldMM, double fieldPerc, double chord, double& dxMM, double& dxPerc);

// The x size's label of a shape: "Size: ", "Width:", "Diameter:", ...
std::string SparShapeXLabel(int shape);

struct SparControlStates {
  std::string xLabel, yLabel, dyLabel;
  bool yRowShown = false, tipYEnabled = false, tipXEnabled = false, tipHeightEnabled = false;
  bool innerSnapEnabled = false, alignedEnabled = false, givenEnabled = false, washoutEnabled = false;
  bool heightShown = false, angleEnabled = false, dxEnabled[2] = {}, percEnabled[2] = {}, sweepEnabled = false;
  bool largeClipEnabled = true, leftRightShown = false, straightYEnabled = false, extendedEnabled = false;
};
// The rules of the control states; the fields they correct are corrected
// in place (the caller shows them again).
SparControlStates UpdateSparControlStates(SparFields& fields, const CProgetto& project, bool fromOnFirstItem);

// The small handlers.
void OnSparTaperedToggled(SparFields& fields);
void OnSparShapeChanged(SparFields& fields);
void OnSparPosXChanged(SparFields& fields);
void OnSparSnapClicked(SparFields& fields);

// One run of the dialog over the project's spar list. A new spar is
// appended at once (whole wing, "Spar n", "#n" with the next id); Cancel
// removes it by its id, whatever "Update preview picture" did to the list.
class SparEditSession {
 public:
  SparEditSession(CProgetto& project, int index);
  bool Valid() const { return valid_; }
  bool IsNew() const { return isNew_; }
  int SparId() const { return working_.Id; }
  // The spar's index in the project's list now, -1 when it is gone.
  int Index() const;
  CSpar& Working() { return working_; }
  CProgetto& Project() { return project_; }
  // The working spar into the project's spar, all spars applied, the
  // wizards checked, and the computed spar back into the working one.
  void UpdatePreview();
  void Ok();
  void Cancel();

 private:
  CSpar* Listed() const;
  CProgetto& project_;
  CSpar working_;
  CSpar backup_;
  bool isNew_ = false, valid_ = false;
};

// The dialog's state a pick reads and writes.
struct SparPickContext : PreviewPickContext {
  CSpar& working;
  SparFields& fields;
};
PickResult SparPickPoint(SparPickContext& c, PickMode mode, int control);
// The planform's sweep field of a spar (the field shows -sweep, degrees):
// an angle mark at the root station's span position and the spar's
// chordwise position; the picked angle is written negated.
PickResult PickSparSweep(PreviewPickContext& c, PickMode mode, bool focused, CSpar& spar, double& sweepDeg);
// A protrusion measured from the snapped surface: negated for an upper snap
// when the angle is not strictly between 0 and pi, for a lower one when it is.
double PickedProtrusion(double distance, double angle, bool upperSnap);
// The protrusion mark of a spar at a station: from the snapped surface at
// x along the spar's angle over the protrusion.
void ProtrusionMark(const CCentina& station, double x, double angle, double protrusion, bool upperSnap, CPoint2D& a,
                    CPoint2D& b);
PickResult SparPickMeasure(SparPickContext& c, PickMode mode, int control);

// A pick that fails leaves the fields and the working spar as they were.
template <class Pick>
PickResult GuardedSparPick(SparFields& fields, CSpar& working, Pick&& pick) {
  return GuardedPick(fields, working, std::forward<Pick>(pick));
}

}  // namespace wing_editors
