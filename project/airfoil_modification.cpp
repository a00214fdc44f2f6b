/*
 * Turns six shape values of an airfoil, kept as fractions of the chord, into a modified airfoil
 * and a two-colour preview. Initialise measures the reference and copies the results into the new
 * values, so it comes before any editing. Edits pass through a display factor and are clamped;
 * they reach the airfoil only when Preview runs, which Reset and OkResult do themselves.
 */
#include "project/airfoil_modification.h"

#include <algorithm>
#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/paths.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"

namespace {
// In displayed units, like the values Spin compares.
constexpr double kUnchangedSpin = 1e-7;
// Rows follow the order of AirfoilShapeValue, which indexes them. A typed nose radius may go down
// to 0.001, while spinning stops at 0.01.
const AirfoilShapeLimits kLimits[kAirfoilShapeValueCount] = {
    {0.005, 0.75, 0.005, 0.75, 1, 10},  // thickness
    {0.05, 0.95, 0.05, 0.95, 1, 10},    // its position
    {0.0, 0.5, 0.0, 0.5, 0.2, 1},       // camber
    {0.05, 0.95, 0.05, 0.95, 1, 10},    // its position
    {0.001, 0.25, 0.01, 0.25, 1, 10},   // nose radius
    {0.0, 0.25, 0.0, 0.25, 1, 10},      // trailing-edge thickness
};
}  // namespace

const AirfoilShapeLimits& ShapeLimits(AirfoilShapeValue value) { return kLimits[static_cast<int>(value)]; }

std::string WithModSuffix(const std::string& name) {
  if (name.size() > 4 && name.ends_with("-Mod")) return name;
  return name + "-Mod";
}

CAirfoilModification::CAirfoilModification(const CAirfoil& airfoil, double chordMM)
    : reference_(airfoil), modified_(airfoil), chordMM_(chordMM), drawing_(std::make_unique<CCadDrawing>()) {
  drawing_->Initialize({}, nullptr);
  // A scratch project: the open project's working folder and the program's
  // wing options stay as they are.
  work_ = std::make_unique<CProgetto>(std::string(), std::string(), 1, ProjectRole::TemporaryWork);
}

CAirfoilModification::~CAirfoilModification() = default;

void CAirfoilModification::Initialise(bool percentage) {
  double gap = 0.0;
  reference_.MeasureShape(measured_[0], measured_[1], measured_[2], measured_[3], measured_[4], gap);
  measured_[5] = gap;
  // Without camber its position has no meaning, so it takes the thickness position.
  if (measured_[2] < kTiny) {
    measured_[2] = 0.0;
    measured_[3] = measured_[1];
  }
  SetPercentage(percentage);
  Reset();
}

void CAirfoilModification::SetPercentage(bool percentage) {
  percentage_ = percentage;
  // Fraction times factor is the shown number: a thickness of 0.12 shows as 12 in percent, or as
  // 24 for a chord displayed as 200.
  factor_ = percentage ? 100.0 : g_pUnits()->LengthToDisplay(chordMM_);
}

std::string CAirfoilModification::GetUnitText() const {
  return percentage_ ? std::string("%") : g_pUnits()->LengthUnitAbbrev();
}

std::string CAirfoilModification::GetChordText() const { return g_pUnits()->FormatLengthWithUnit(chordMM_, 2, 3); }

std::string CAirfoilModification::MeasuredText(AirfoilShapeValue v) const {
  return CUnitsOfMeasure::FormatShown(measured_[Index(v)] * factor_, 3);
}

std::string CAirfoilModification::NewText(AirfoilShapeValue v) const {
  return CUnitsOfMeasure::FormatShown(new_[Index(v)] * factor_, 3);
}

void CAirfoilModification::SetNewFromDisplay(AirfoilShapeValue v, double shown) {
  const AirfoilShapeLimits& l = ShapeLimits(v);
  // A non-finite entry or a zero factor yields the lower limit; 80 percent thickness becomes 0.8
  // and is clamped to 0.75.
  const double fraction = factor_ > 0 && std::isfinite(shown) ? shown / factor_ : l.acceptedMin;
  new_[Index(v)] = std::clamp(fraction, l.acceptedMin, l.acceptedMax);
}

bool CAirfoilModification::Spin(AirfoilShapeValue v, double shown, int count, bool large, double& result) const {
  const AirfoilShapeLimits& l = ShapeLimits(v);
  const double step = large ? l.largeStep : l.step;
  // The steps are already in displayed units, so only the limits are scaled. Camber at 49.9
  // percent plus 0.2 stops at 50, and the next spin up returns false. Nothing is stored here.
  result = std::clamp(shown + step * count, l.spinMin * factor_, l.spinMax * factor_);
  return std::fabs(result - shown) >= kUnchangedSpin;
}

void CAirfoilModification::Reset() {
  new_ = measured_;
  Preview();
}

void CAirfoilModification::Preview() {
  platform::WaitCursor wait;
  // Starting from the reference keeps successive edits from accumulating, and also restores its
  // name after SaveDat.
  modified_ = reference_;
  modified_.ApplyShape(new_[0], new_[1], new_[2], new_[3], new_[4], new_[5]);
  BuildPreviewDrawing();
}

void CAirfoilModification::BuildPreviewDrawing() {
  if (work_->Pannelli.GetSize() == 0) work_->BuildDefaultPanels();
  if (work_->Pannelli.GetSize() == 0) return;
  CPannello& panel = *work_->Pannelli.items[0];
  // The reference and chord stay fixed after construction, so this outline is built once.
  if (!previewed_) {
    panel.RootSection.BuildAirfoilOutline(reference_, chordMM_, 0.0);
    panel.RootSection.BuildSurfaceCurves();
  }
  panel.TipSection.BuildAirfoilOutline(modified_, chordMM_, 1.0);
  panel.TipSection.BuildSurfaceCurves();
  CQvxCurves& c = *drawing_->GetCollection();
  c.RemoveAll();
  auto add = [&c](const CQvxCurve& curve, int colour) {
    CQvxCurve* copy = c.GetAt(c.AddCopy(curve, nullptr, -998));
    if (copy) copy->SetColor(colour);
  };
  add(panel.RootSection.UpperCurve, kReferenceColour);
  add(panel.RootSection.LowerCurve, kReferenceColour);
  add(panel.TipSection.UpperCurve, kModifiedColour);
  add(panel.TipSection.LowerCurve, kModifiedColour);
  previewed_ = true;
}

CAirfoil CAirfoilModification::OkResult() {
  Preview();
  CAirfoil result = modified_;
  // Only the returned copy is renamed.
  result.Nome = WithModSuffix(result.Nome);
  return result;
}

int CAirfoilModification::SaveDat(const std::string& path) {
  // Writes the shape of the last Preview, so that must follow any SetNewFromDisplay. The new name
  // also feeds ProposedFileName until the next Preview.
  modified_.Nome = platform::paths::Stem(path);
  return modified_.ExportDat(path, true);
}
