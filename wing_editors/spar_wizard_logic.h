#pragma once
// The spar wizards' dialog logic over the working wizard: the edit session
// (spar list snapshot, preview, OK, Cancel), what each wizard's controls show
// and store, their enabling rules, the panels joiner's pair of panels and
// the graphic input of their fields.

#include <string>
#include <vector>

#include "platform/value_range.h"

#include "wing/section_pickers.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/preview_layers.h"
#include "wing_geometry/spar_wizards.h"

class CProgetto;

namespace wing_editors {

// One run of a wizard dialog. A new wizard is appended to the wizard list
// at once with the defaults of its type and the whole wing as its range.
class SparWizardSession {
 public:
  SparWizardSession(CProgetto& project, int index, int type);
  bool Valid() const { return valid_; }
  bool IsNew() const { return index_ == -1; }
  int EditIndex() const { return working_.GetEditedIndex(); }
  CSparWizard& Working() { return working_; }
  CProgetto& Project() { return project_; }
  // The working wizard's spars made again, every spar applied, the wizards checked.
  void UpdatePreview();
  // The D-box's: the working wizard also goes into the list before the check.
  void UpdatePreviewDBox();
  void Ok();
  void Cancel();

 private:
  CProgetto& project_;
  CSparWizard working_;
  CSparWizard backup_;
  int index_ = -1;
  bool valid_ = false;
};

// Control ids the wizards share with the spar settings dialog.
namespace wizard_ids {
inline constexpr int kName = 1106, kSign = 1107, kFrom = preview_ids::kFrom, kTo = preview_ids::kTo,
                     kSelector = preview_ids::kSelector, kCutting = 1760;
// D-box.
inline constexpr int kDbStraightX = 1464, kDbSnapInner = 1453, kDbSnapExternal = 1454, kDbCutUpper = 1827,
                     kDbCutLower = 1761;
inline constexpr int kDbUpW0 = 1468, kDbUpW1 = 1469, kDbUpH0 = 1470, kDbUpH1 = 1471, kDbLoW0 = 1472, kDbLoW1 = 1473,
                     kDbLoH0 = 1474, kDbLoH1 = 1475;
inline constexpr int kDbTapered = 1400, kDbDifferent = 1401, kDbUseSweep = 1749, kDbSweep = 1750,
                     kDbExtended = 1428, kDbApplyX = 1403, kDbDxDistance = 1452, kDbDxPercent = 1455;
inline constexpr int kDbDx0 = 1481, kDbDx1 = 1482, kDbPerc0 = 1413, kDbPerc1 = 1422, kDbApplyY = 1402,
                     kDbUpDy0 = 1477, kDbUpDy1 = 1478, kDbLoDy0 = 1479, kDbLoDy1 = 1480;
// Aligned.
inline constexpr int kAlStraightX = 1464, kAlCount = 1031, kAlSides = 1511, kAlFromDistance = 1518,
                     kAlFromPercent = 1519, kAlFrom0 = 1513, kAlFrom1 = 1514, kAlFromPerc0 = 1515,
                     kAlFromPerc1 = 1516, kAlFromRef = 1517;
inline constexpr int kAlToDistance = 1525, kAlToPercent = 1526, kAlTo0 = 1520, kAlTo1 = 1521, kAlToPerc0 = 1522,
                     kAlToPerc1 = 1523, kAlToRef = 1524, kAlSpacing = 1527;
inline constexpr int kAlW0 = 1436, kAlW1 = 1437, kAlH0 = 1439, kAlH1 = 1440, kAlTapered = 1400,
                     kAlSplitsHoles = 1467, kAlLargeClip = 1401, kAlApplyY = 1402, kAlDy0 = 1528, kAlDy1 = 1529,
                     kAlExtended = 1428;
// Joiners.
inline constexpr int kJShape = 1434, kJX0 = 1436, kJX1 = 1437, kJY0 = 1439, kJY1 = 1440, kJH0 = 1442, kJH1 = 1443,
                     kJPosX = 1449, kJDxDistance = 1531, kJDxPercent = 1532, kJDx0 = 1412, kJDx1 = 1421,
                     kJPerc0 = 1413, kJPerc1 = 1422, kJIgnoreTip = 1533, kJDy0 = 1414, kJAngle = 1530,
                     kJTapered = 1400, kJApplyAngle = 1403, kJLeftRight = 1402, kJPair = 1534, kJStraightY = 1465,
                     kJCompute = 1535;
}  // namespace wizard_ids

// What the fields of the wizard of the type may be typed as (the spar's
// ranges by role).
std::vector<platform::FieldRange> SparWizardRanges(SparWizardType type);

// Lengths in millimetres, percentages in percent, angles in degrees.
struct DBoxFields {
  std::string name, sign;
  int straightX = 1, comboTipoPosY = 0;
  double upW[2] = {8, 8}, upH[2] = {8, 8}, loW[2] = {8, 8}, loH[2] = {8, 8};
  int tapered = 0, differentSizes = 0, useSweep = 0;
  double sweepDeg = 0;
  int extended = 0, applyX = 0, dxPercMode = 0;
  double dxMM[2] = {0, 0}, dxPerc[2] = {0, 0};
  int applyY = 0;
  double upDy[2] = {0, 0}, loDy[2] = {0, 0};
};
DBoxFields DBoxToFields(const CSparWizard& w);
void FieldsToDBox(const DBoxFields& f, const CProgetto& project, const SectionCombo& from, const SectionCombo& to,
                  CSparWizard& w);
struct DBoxStates {
  bool snapShown = false, upTipEnabled = false, loRootEnabled = false, loTipEnabled = false;
  bool xGroupShown = false, dyGroupShown = false, dxEnabled[2] = {}, percEnabled[2] = {}, sweepEnabled = false;
  bool extendedEnabled = false;
};
DBoxStates UpdateDBoxStates(DBoxFields& f, const CProgetto& project, bool fromOnFirstItem);
// Typing into a size: the followers of that field (control id) take its value.
void MirrorDBoxSize(DBoxFields& f, int control);
void OnDBoxTaperedToggled(DBoxFields& f);
void OnDBoxDifferentToggled(DBoxFields& f);

struct AlignedFields {
  std::string name, sign;
  int straightX = 0, comboTipoPosY = 0, numSpars = 3, sides = 2;
  int fromPercMode = 1, fromRef = 0, toPercMode = 1, toRef = 2, spacing = 0;
  double fromMM[2] = {0, 0}, fromPerc[2] = {0, 0}, toMM[2] = {0, 0}, toPerc[2] = {0, 0};
  double w[2] = {5, 5}, h[2] = {5, 5};
  int tapered = 0, splitsHoles = 1, largeClip = 1, applyY = 0;
  double dy[2] = {0, 0};
  int extended = 0;
};
AlignedFields AlignedToFields(const CSparWizard& w);
void FieldsToAligned(const AlignedFields& f, const CProgetto& project, const SectionCombo& from,
                     const SectionCombo& to, CSparWizard& w);
struct AlignedStates {
  bool snapShown = false, tipEnabled = false, dyShown = false, fromEnabled[2] = {}, toEnabled[2] = {};
  bool extendedEnabled = false;
};
AlignedStates UpdateAlignedStates(AlignedFields& f, const CProgetto& project, bool fromOnFirstItem);

struct JoinerFields {
  std::string name, sign;
  int shape = 1, tipoPosX = 2, dxPercMode = 0, ignoreTip = 1, tapered = 0;
  double xSize[2] = {4, 4}, ySize[2] = {8, 8}, heightPerc[2] = {50, 50}, dxMM[2] = {0, 0}, dxPerc[2] = {0, 0};
  double dy0 = 0, angleFrontDeg = 0;
  int applyAngleFront = 0, leftAndRight = 0, straightY = 1;
};
JoinerFields JoinerToFields(const CSparWizard& w);
void FieldsToJoiner(const JoinerFields& f, const CProgetto& project, const SectionCombo& from,
                    const SectionCombo& to, CSparWizard& w);
struct JoinerStates {
  std::string xLabel, yLabel;
  bool yRowShown = false, heightShown = false, tipEnabled = false, dxEnabled[2] = {}, percEnabled[2] = {};
  bool angleEnabled = false, computeEnabled = false;
};
JoinerStates UpdateJoinerStates(const JoinerFields& f, bool panelsJoiner);
void OnJoinerTaperedToggled(JoinerFields& f);

// The panels joiner's range combos for the pair whose first panel is given:
// "Apply from" the stations up to that panel (its second-to-last item
// selected), "to" those from the next panel on (its second item, or its
// last with two items or fewer).
void ApplyJoinerPair(const CProgetto& project, int firstPanel, SectionCombo& from, SectionCombo& to);
// The pair item that holds the stored range (its start in the pair's first
// panel or before, its end after it), else the first item; -1 when empty.
int PairHoldingRange(const SectionCombo& pairs, const CRangeElement& range);
// A new joiner's range: the range's first panel at its middle station.
void SetNewJoinerRangeEnd(const CProgetto& project, CRangeElement& range);

// The state a wizard pick reads and writes; the fields of the wizard shown.
struct WizardPickContext : PreviewPickContext {
  CSparWizard& working;
};
// A chordwise position field of a template at a range end (from a station
// picture or the planform): writes millimetres and percent.
PickResult WizardPickX(WizardPickContext& c, PickMode mode, int control, const CSpar& templ, int end,
                       double& mm, double& perc);
// A size of a spar at a range end: width (true) or height mark, PickedDistance written.
PickResult WizardPickSize(WizardPickContext& c, PickMode mode, int control, CSpar& spar, int end, bool width,
                          double& value);

// A protrusion at a range end of a spar snapped up (upperSnap) or down.
PickResult WizardPickProtrusion(WizardPickContext& c, PickMode mode, int control, CSpar& spar, int end,
                                bool upperSnap, double& value);
// The half wings joiner's root y offset (first station only) and the panels
// joiner's joining-rib offset (the station at the pair's joint), above the
// chord line or the range's first station's mean line.
PickResult WizardPickJoinerOffset(WizardPickContext& c, PickMode mode, int control, bool panelsJoiner,
                                  int jointPanel, double& value);

}  // namespace wing_editors
