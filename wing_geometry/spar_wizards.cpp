/*
 * Turns a wizard's settings into ordinary spars in the project and keeps track of them by id.
 * Generate checks the range, removes the spars made earlier, and hands over to the generator for
 * the wizard's type, which resolves positions from the two templates and passes finished spars to
 * Emit. Emit stores a copy in the project and records its id, so that later removal, lookup or
 * conversion can find it. Editing works on a separate wizard object with a backup of the project's
 * spars, between BeginEdit and either ApplyEdit or CancelEdit. The list class at the end applies
 * these operations to its wizards.
 */
#include "wing_geometry/spar_wizards.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/stored_ids.h"
#include "wing/wing_panel.h"
#include "wing_geometry/wing_parts.h"

namespace {

// A D-box whose end chord is this short takes the middle of the chord.
constexpr double kShortestDBoxChordMM = 1.0;
constexpr double kMiddleOfChord = 0.5;
// Aligned spars keep this far from the nose and the trailing edge beyond their half width.
constexpr double kAlignedEdgeClearanceMM = 1.0;
// A panels joiner may stand out of a rib by this much before it is reported.
constexpr double kJoinerOutOfRibMM = 1.0;

// Zero in the combo snaps to the inner side of the surface, and any other value to the external
// side.
int UpperSnap(int combo) { return combo ? static_cast<int>(SparPosY::ExternalUpper) : static_cast<int>(SparPosY::InnerUpper); }
int LowerSnap(int combo) { return combo ? static_cast<int>(SparPosY::ExternalLower) : static_cast<int>(SparPosY::InnerLower); }

// Without taper the root size holds at both ends, whatever the second size field contains.
double EndWidth(const CSpar& s, int end) { return end == 0 || !s.TAPERED ? s.xSizeMM0 : s.xSizeMM1; }
double EndHeight(const CSpar& s, int end) { return end == 0 || !s.TAPERED ? s.ySizeMM0 : s.ySizeMM1; }
// These three return references, so the generators can assign through them for either end.
double& DxMM(CSpar& s, int end) { return end == 0 ? s.dxMM0 : s.dxMM1; }
double& DxPerc(CSpar& s, int end) { return end == 0 ? s.dxPerc0 : s.dxPerc1; }
double& DyMM(CSpar& s, int end) { return end == 0 ? s.dyMM0 : s.dyMM1; }

// Assigns only the range base class, leaving the size, position and other fields of the target as
// they were.
void CopyRange(const CSpar& from, CSpar& to) { static_cast<CRangeElement&>(to) = from; }

// The front-view height of a station's mean line at x.
double MeanLineHeight(const CCentina& station, double x) { return station.Section.MeanLineHeightAt(x); }

void ReadDouble(CSettingsFile& file, const std::string& section, const char* key, double& value) {
  // The current value is passed as the default, and a number that is not finite is dropped, so the
  // field then keeps what it had.
  const double read = file.GetDouble(section, key, value);
  if (std::isfinite(read)) value = read;
}

// count points at equal lengths along the polyline, both ends included.
bool PointsAlong(const CQvxCurve& curve, int count, std::vector<double>& xs) {
  xs.clear();
  const double length = curve.GetLength();
  // The negated test also rejects a length that is not a number, and a count of one would divide
  // by zero below.
  if (!(length > 0.0) || count < 2) return false;
  for (int k = 0; k < count; ++k) {
    double x = 0.0, y = 0.0, angle = 0.0;
    // The last point is pulled back by a tiny fraction so that rounding cannot carry it past the
    // end. A length of 100 with five points gives 0, 25, 50, 75 and just under 100.
    const double at = std::min(length * k / (count - 1), length * (1.0 - 1e-12));
    if (!curve.PointAtLength(at, x, y, angle)) return false;
    xs.push_back(x);
  }
  return true;
}

}  // namespace

// ---- records -------------------------------------------------------------------

CSparWizard::CSparWizard() = default;

// Copies the settings and the id, but not the editing state: editedIndex_, newWizard_ and backup_
// stay with their own object. A new setting has to be added here as well as in Load and Save.
void CSparWizard::CopyFrom(const CSparWizard& o) {
  Id = o.Id, Nome = o.Nome, Sigla = o.Sigla, Tipo = o.Tipo;
  TemplateA.CopyFrom(o.TemplateA);
  TemplateB.CopyFrom(o.TemplateB);
  WebThicknessMM = o.WebThicknessMM, ComboTipoPosY = o.ComboTipoPosY, OneForPanel = o.OneForPanel;
  ApplyXOffset = o.ApplyXOffset, ApplyYOffset = o.ApplyYOffset, ModoSpacing = o.ModoSpacing;
  DifferentSizes = o.DifferentSizes;
  NumSpars = o.NumSpars, ModoSopraSotto = o.ModoSopraSotto, dxIgnoreTip = o.dxIgnoreTip;
  AngleFront = o.AngleFront, ApplyAngleFront = o.ApplyAngleFront;
  dxIgnoreRootFront = o.dxIgnoreRootFront, dxIgnoreRootRear = o.dxIgnoreRootRear;
  ModoClip = o.ModoClip, TipoPosX_A = o.TipoPosX_A, TipoPosX_B = o.TipoPosX_B;
  DX_PERC_A = o.DX_PERC_A, DX_PERC_B = o.DX_PERC_B;
  dxPerc_A0 = o.dxPerc_A0, dxPerc_A1 = o.dxPerc_A1, dxPerc_B0 = o.dxPerc_B0, dxPerc_B1 = o.dxPerc_B1;
  dxMM_A0 = o.dxMM_A0, dxMM_A1 = o.dxMM_A1, dxMM_B0 = o.dxMM_B0, dxMM_B1 = o.dxMM_B1;
  // Only the ids are copied, so both wizards then refer to the same spars in the project.
  CopyIdArray(IdSpars, o.IdSpars);
  CutMode1.CopyFrom(o.CutMode1);
  CutMode2.CopyFrom(o.CutMode2);
  APPLY_TO_CENTINE = o.APPLY_TO_CENTINE;
  Material.CopyFrom(o.Material);
}

std::string CSparWizard::SectionName(int index) { return platform::text::StrFormat("SparWizard_#%i", index); }

// Fields are read with their present values as defaults, so keys absent from the file leave them
// unchanged. Id is the exception and falls back to 0.
void CSparWizard::Load(CSettingsFile& f, int index) {
  const std::string s = SectionName(index);
  Id = f.GetInt(s, "Id", 0);
  f.GetString(Nome, s, "Nome", Nome);
  f.GetString(Sigla, s, "Sigla", Sigla);
  Tipo = f.GetInt(s, "Tipo", Tipo);
  TemplateA.Load(f, 0, s);
  TemplateB.Load(f, 1, s);
  // The templates belong to no spar list: a template written without an id
  // stays unnumbered rather than taking the list default of 0.
  TemplateA.Id = f.GetInt(CSpar::SectionName(s, 0), "Id", -1);
  TemplateB.Id = f.GetInt(CSpar::SectionName(s, 1), "Id", -1);
  ReadDouble(f, s, "WebThicknessMM", WebThicknessMM);
  ComboTipoPosY = f.GetInt(s, "ComboTipoPosY", ComboTipoPosY);
  OneForPanel = f.GetInt(s, "OneForPanel", OneForPanel);
  ApplyXOffset = f.GetInt(s, "ApplyXOffset", ApplyXOffset);
  ApplyYOffset = f.GetInt(s, "ApplyYOffset", ApplyYOffset);
  ModoSpacing = f.GetInt(s, "ModoSpacing", ModoSpacing);
  NumSpars = f.GetInt(s, "NumSpars", NumSpars);
  ModoSopraSotto = f.GetInt(s, "ModoSopraSotto", ModoSopraSotto);
  dxIgnoreTip = f.GetInt(s, "dxIgnoreTip", dxIgnoreTip);
  ReadDouble(f, s, "AngleFront", AngleFront);
  ApplyAngleFront = f.GetInt(s, "ApplyAngleFront", ApplyAngleFront);
  dxIgnoreRootFront = f.GetInt(s, "dxIgnoreRootFront", dxIgnoreRootFront);
  dxIgnoreRootRear = f.GetInt(s, "dxIgnoreRootRear", dxIgnoreRootRear);
  // Tipo has to be read before this test. Save writes these keys under the same condition, so the
  // two lists must be kept in step.
  if (Tipo == kKeptKeysType) {
    ModoClip = f.GetInt(s, "ModoClip", ModoClip);
    TipoPosX_A = f.GetInt(s, "TipoPosX_A", TipoPosX_A);
    TipoPosX_B = f.GetInt(s, "TipoPosX_B", TipoPosX_B);
    DX_PERC_A = f.GetInt(s, "DX_PERC_A", DX_PERC_A);
    DX_PERC_B = f.GetInt(s, "DX_PERC_B", DX_PERC_B);
    ReadDouble(f, s, "dxPerc_A0", dxPerc_A0);
    ReadDouble(f, s, "dxPerc_A1", dxPerc_A1);
    ReadDouble(f, s, "dxPerc_B0", dxPerc_B0);
    ReadDouble(f, s, "dxPerc_B1", dxPerc_B1);
    ReadDouble(f, s, "dxMM_A0", dxMM_A0);
    ReadDouble(f, s, "dxMM_A1", dxMM_A1);
    ReadDouble(f, s, "dxMM_B0", dxMM_B0);
    ReadDouble(f, s, "dxMM_B1", dxMM_B1);
  }
  IdSpars.Load(f, s, "IdSpars");
  // The suffixes give the two cut modes their own sections, so their keys do not overwrite each
  // other.
  CutMode1.Load(f, s + "_1");
  CutMode2.Load(f, s + "_2");
  APPLY_TO_CENTINE = f.GetInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  Material.Load(f, 0, s);
}

void CSparWizard::Save(CSettingsFile& f, int index) const {
  const std::string s = SectionName(index);
  f.WriteInt(s, "Id", Id);
  f.WriteString(s, "Nome", Nome);
  f.WriteString(s, "Sigla", Sigla);
  f.WriteInt(s, "Tipo", Tipo);
  TemplateA.Save(f, 0, s);
  TemplateB.Save(f, 1, s);
  f.WriteDouble(s, "WebThicknessMM", WebThicknessMM);
  f.WriteInt(s, "ComboTipoPosY", ComboTipoPosY);
  f.WriteInt(s, "OneForPanel", OneForPanel);
  f.WriteInt(s, "ApplyXOffset", ApplyXOffset);
  f.WriteInt(s, "ApplyYOffset", ApplyYOffset);
  f.WriteInt(s, "ModoSpacing", ModoSpacing);
  f.WriteInt(s, "NumSpars", NumSpars);
  f.WriteInt(s, "ModoSopraSotto", ModoSopraSotto);
  f.WriteInt(s, "dxIgnoreTip", dxIgnoreTip);
  f.WriteDouble(s, "AngleFront", AngleFront);
  f.WriteInt(s, "ApplyAngleFront", ApplyAngleFront);
  f.WriteInt(s, "dxIgnoreRootFront", dxIgnoreRootFront);
  f.WriteInt(s, "dxIgnoreRootRear", dxIgnoreRootRear);
  if (Tipo == kKeptKeysType) {
    f.WriteInt(s, "ModoClip", ModoClip);
    f.WriteInt(s, "TipoPosX_A", TipoPosX_A);
    f.WriteInt(s, "TipoPosX_B", TipoPosX_B);
    f.WriteInt(s, "DX_PERC_A", DX_PERC_A);
    f.WriteInt(s, "DX_PERC_B", DX_PERC_B);
    f.WriteDouble(s, "dxPerc_A0", dxPerc_A0);
    f.WriteDouble(s, "dxPerc_A1", dxPerc_A1);
    f.WriteDouble(s, "dxPerc_B0", dxPerc_B0);
    f.WriteDouble(s, "dxPerc_B1", dxPerc_B1);
    f.WriteDouble(s, "dxMM_A0", dxMM_A0);
    f.WriteDouble(s, "dxMM_A1", dxMM_A1);
    f.WriteDouble(s, "dxMM_B0", dxMM_B0);
    f.WriteDouble(s, "dxMM_B1", dxMM_B1);
  }
  IdSpars.Save(f, s, "IdSpars");
  CutMode1.Save(f, s + "_1");
  CutMode2.Save(f, s + "_2");
  f.WriteInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  Material.Save(f, 0, s);
}

// ---- generation ------------------------------------------------------------------

CSpar* CSparWizard::Emit(CWingParts& project, const CSpar& spar, const CModoInOutTaglio& mode) {
  // The tags go on the list's copy, not on the spar passed in, because the recorded id must be the
  // one that copy carries in the project. The returned pointer belongs to the project.
  CSpar* made = project.Spars.AddCopy(spar);
  made->IdWizard = Id;
  made->APPLY_TO_CENTINE = APPLY_TO_CENTINE;
  made->ModoInOut.CopyFrom(mode);
  IdSpars.Add(static_cast<std::uint32_t>(made->Id));
  return made;
}

void CSparWizard::RemoveSpars(CWingParts& project) {
  // Spars are removed by id because their places in the list can shift as others are added or
  // removed.
  for (int i = 0; i < IdSpars.GetSize(); ++i) project.Spars.RemoveById(static_cast<int>(IdSpars.GetAt(i)));
  IdSpars.RemoveAll();
}

bool CSparWizard::Generate(CWingParts& project) {
  // The range is checked before anything is removed, so an invalid range leaves the earlier spars
  // in place. A failure inside a generator comes after the removal.
  if (!TemplateA.ValidateRange(&project.Pannelli)) return false;
  RemoveSpars(project);
  switch (static_cast<SparWizardType>(Tipo)) {
    case SparWizardType::DBox: return GenerateDBox(project);
    case SparWizardType::Aligned: return GenerateAligned(project);
    case SparWizardType::HalfWingsJoiner: return GenerateHalfWingsJoiner(project);
    case SparWizardType::PanelsJoiner: return GeneratePanelsJoiner(project);
    default: return false;
  }
}

// Makes one upper and one lower spar. Template A leads: its range, taper and chordwise position
// are copied onto template B, which keeps its own sizes.
bool CSparWizard::GenerateDBox(CWingParts& project) {
  CSpar& a = TemplateA;
  CSpar& b = TemplateB;
  CopyRange(a, b);
  b.TAPERED = a.TAPERED, b.DX_PERC = a.DX_PERC, b.STRAIGHT_X = a.STRAIGHT_X;
  b.USE_SWEEP_ANGLE = a.USE_SWEEP_ANGLE, b.SweepAngle = a.SweepAngle, b.EXTENDED = a.EXTENDED;
  const CCentina* ends[2] = {a.GetRootStation(project.Pannelli), a.GetTipStation(project.Pannelli)};
  for (int e = 0; e < 2; ++e) {
    if (!ends[e]) return false;
    const double chord = ends[e]->Section.ChordMM;
    // Keeps the millimetre and chord-fraction forms in step. On a 200 mm chord, a fraction of 0.25
    // sets 50 mm, and 50 mm sets 0.25.
    if (a.DX_PERC) DxMM(a, e) = chord * DxPerc(a, e);
    else DxPerc(a, e) = chord > kShortestDBoxChordMM ? DxMM(a, e) / chord : kMiddleOfChord;
    DxMM(b, e) = DxMM(a, e);
    DxPerc(b, e) = DxPerc(a, e);
  }
  CSpar upper, lower;
  // The offsets and snaps below are applied to copies, so that they do not build up in the
  // templates each time the wizard runs.
  upper.CopyFrom(a);
  lower.CopyFrom(b);
  upper.Nome = Nome + " " + platform::LoadText(platform::text_id::kUpperSparSuffix);
  upper.Sigla = Sigla + " " + platform::LoadText(platform::text_id::kUpperSparSuffix);
  lower.Nome = Nome + " " + platform::LoadText(platform::text_id::kLowerSparSuffix);
  lower.Sigla = Sigla + " " + platform::LoadText(platform::text_id::kLowerSparSuffix);
  upper.TipoPosY = UpperSnap(ComboTipoPosY);
  lower.TipoPosY = LowerSnap(ComboTipoPosY);
  for (int e = 0; e < 2; ++e) {
    if (!ApplyXOffset) DxMM(upper, e) = DxPerc(upper, e) = DxMM(lower, e) = DxPerc(lower, e) = 0.0;
    // The two spars share their rear face.
    const double k = (EndWidth(a, e) - EndWidth(b, e)) / 4.0;
    // Widths 10 and 6 give k = 1. The upper rear face is then at 5 - 1 and the lower one at 3 + 1,
    // both 4 mm behind the common position.
    DxMM(upper, e) -= k;
    DxMM(lower, e) += k;
    if (!ApplyYOffset) DyMM(upper, e) = DyMM(lower, e) = 0.0;
  }
  if (ApplyYOffset) lower.dyMM0 = b.dyMM0, lower.dyMM1 = b.dyMM1;
  CSpar* made = Emit(project, upper, CutMode1);
  Emit(project, lower, CutMode2);
  double x = 0.0;
  // Both ends are computed before Ends() is read. The tip offset and sweep found for the upper
  // spar go back into template A, so the wizard holds the resolved values.
  if (made->ComputeEndX(project.Pannelli, *ends[0], 0, x) && made->ComputeEndX(project.Pannelli, *ends[1], 1, x)) {
    a.dxMM1 = made->Ends().dxMM[1];
    a.dxPerc1 = made->Ends().dxPerc[1];
    a.SweepAngle = made->Ends().sweep;
  }
  return true;
}

// Spreads NumSpars spars between a front position from template A and a rear position from
// template B, on the upper surface, the lower surface or both.
bool CSparWizard::GenerateAligned(CWingParts& project) {
  if (NumSpars <= 0) return false;
  CSpar& a = TemplateA;
  if (!ApplyYOffset) a.dyMM0 = a.dyMM1 = 0.0;
  const double tol = drawing::CurrentLinearTolerance();
  // An offset close to zero at either end turns the large clip on in the template itself, and the
  // spars copied from it below inherit the setting.
  if (std::abs(a.dyMM0) < tol || std::abs(a.dyMM1) < tol) a.LARGE_CLIP = 1;
  const CCentina* ends[2] = {a.GetRootStation(project.Pannelli), a.GetTipStation(project.Pannelli)};
  if (!ends[0] || !ends[1]) return false;
  // The rear position is template B's, over template A's range.
  CSpar rear, front;
  rear.CopyFrom(TemplateB);
  CopyRange(a, rear);
  front.CopyFrom(a);
  double xa[2], xb[2];
  for (int e = 0; e < 2; ++e) {
    if (!front.ComputeEndX(project.Pannelli, *ends[e], e, xa[e]) || !rear.ComputeEndX(project.Pannelli, *ends[e], e, xb[e]))
      return false;
    // The two templates may be given in either order. After the swap xa is the forward position,
    // as the spacing below expects.
    if (xa[e] > xb[e]) std::swap(xa[e], xb[e]);
    const double halfWidth = EndWidth(a, e) / 2.0;
    // A 5 mm wide spar on a 200 mm chord is kept between 3.5 and 196.5 mm.
    xa[e] = std::max(xa[e], halfWidth + kAlignedEdgeClearanceMM);
    xb[e] = std::min(xb[e], ends[e]->Section.ChordMM - halfWidth - kAlignedEdgeClearanceMM);
  }
  for (int set = 0; set < 2; ++set) {
    const bool upper = set == 0;
    // Mode 0 makes only the upper set and mode 1 only the lower. Other values make both.
    if (upper ? ModoSopraSotto == 1 : ModoSopraSotto == 0) continue;
    std::vector<double> positions[2];
    for (int e = 0; e < 2; ++e) {
      // A single spar takes the front position. It is handled apart because the even spacing
      // divides by NumSpars - 1.
      if (NumSpars == 1) {
        positions[e] = {xa[e]};
      } else if (ModoSpacing == 0) {
        const CPanelSection& s = ends[e]->Section;
        CQvxCurve part, shifted;
        if (!ClipPolylineToX(upper ? s.UpperCurve : s.LowerCurve, part, xa[e], xb[e])) return false;
        const double h = EndHeight(a, e) / 2.0;
        // Equal spacing is measured along the surface moved by half the spar height, up or down
        // according to the side. If the offset fails, the unshifted curve is used instead.
        const CQvxCurve* along = OffsetPolylineLongest(part, shifted, upper ? h : -h) ? &shifted : &part;
        if (!PointsAlong(*along, NumSpars, positions[e])) return false;
      } else {
        // Equal steps along the chord: five spars from 10 to 110 stand at 10, 35, 60, 85 and 110.
        for (int k = 0; k < NumSpars; ++k) positions[e].push_back(xa[e] + k * (xb[e] - xa[e]) / (NumSpars - 1));
      }
      if (static_cast<int>(positions[e].size()) != NumSpars) return false;
    }
    const int format = upper ? platform::text_id::kUpperSparName : platform::text_id::kLowerSparName;
    for (int k = 0; k < NumSpars; ++k) {
      CSpar spar;
      spar.CopyFrom(a);
      spar.Nome = platform::text::StrFormat(platform::LoadText(format).c_str(), Nome.c_str(), k + 1);
      spar.Sigla = platform::text::StrFormat(platform::LoadText(format).c_str(), Sigla.c_str(), k + 1);
      spar.TipoPosY = upper ? UpperSnap(ComboTipoPosY) : LowerSnap(ComboTipoPosY);
      // The computed positions are distances from the leading edge in millimetres, so the
      // template's own reference and percentage mode must be replaced.
      spar.TipoPosX = static_cast<int>(SparPosX::LeadingEdge);
      spar.DX_PERC = 0;
      spar.dxMM0 = positions[0][static_cast<size_t>(k)];
      spar.dxMM1 = positions[1][static_cast<size_t>(k)];
      Emit(project, spar, CutMode1);
    }
  }
  return true;
}

// Makes one joiner whose ends are first resolved with the template's settings and then fixed as
// distances from the leading edge. Its tip height comes from the front angle or from the thickness
// ratio.
bool CSparWizard::GenerateHalfWingsJoiner(CWingParts& project) {
  CSpar& a = TemplateA;
  a.ASSUMES_WASHOUT_ANGLE = 1;
  a.Nome = Nome;
  a.Sigla = Sigla;
  const CCentina* root = a.GetRootStation(project.Pannelli);
  const CCentina* tip = a.GetTipStation(project.Pannelli);
  if (!root || !tip) return false;
  if (a.TipoPosY == static_cast<int>(SparPosY::MeanLine)) {
    // Changing the reference to the chord line would move the spar, so the mean line height is
    // added to its offset: offset 1 over a mean height of 3 becomes 4. As the template is changed
    // too, the next run does not add it again.
    a.TipoPosY = TemplateB.TipoPosY = static_cast<int>(SparPosY::ChordLine);
    CPoint2D mean;
    if (a.PrepareEnds(project.Pannelli) && PointAtX(root->Section.MeanLine, a.Ends().x[0], mean)) a.dyMM0 += mean.y;
  }
  CSpar joiner;
  joiner.CopyFrom(a);
  double x0 = 0.0, x1 = 0.0;
  // The ends are computed before TipoPosX is overwritten, since they depend on the template's
  // original reference.
  if (!joiner.ComputeEndX(project.Pannelli, *root, 0, x0) || !joiner.ComputeEndX(project.Pannelli, *tip, 1, x1))
    return false;
  joiner.TipoPosX = static_cast<int>(SparPosX::LeadingEdge);
  joiner.DX_PERC = 0;
  joiner.STRAIGHT_X = 1;
  joiner.dxMM0 = x0;
  joiner.dxMM1 = x1;
  if (dxIgnoreTip) {
    joiner.SweepAngle = 0.0;
    joiner.USE_SWEEP_ANGLE = 1;
  }
  // With the angle applied, a tip at span 100, tangent 0.05, root offset 2 and tip elevation 4
  // gives 5 + 2 - 4 = 3. Otherwise the offset follows the thickness: 4 at a root of 20 becomes 3
  // at a tip of 15. A root thickness of zero leaves the tip offset unchanged.
  if (ApplyAngleFront)
    joiner.dyMM1 = tip->GetSpanPosition(false) * std::tan(AngleFront) + a.dyMM0 - tip->Section.ElevationMM;
  else if (root->SpessoreMM[1] > 0.0)
    joiner.dyMM1 = a.dyMM0 * tip->SpessoreMM[0] / root->SpessoreMM[1];
  Emit(project, joiner, CutMode1);
  return true;
}

// Makes one joiner across a panel joint. The chordwise line is settled first, because the heights
// are then taken at the positions it gives.
bool CSparWizard::GeneratePanelsJoiner(CWingParts& project) {
  CSpar& a = TemplateA;
  a.STRAIGHT_X = 1;
  a.ASSUMES_WASHOUT_ANGLE = 1;
  a.Nome = Nome;
  a.Sigla = Sigla;
  CPannelli& panels = project.Pannelli;
  const CCentina* root = a.GetRootStation(panels);
  const CCentina* tip = a.GetTipStation(panels);
  if (!root || !tip) return false;
  const CPannello& firstPanel = *panels.items[static_cast<size_t>(a.IndPannelloFrom)];
  const CPannello& lastPanel = *panels.items[static_cast<size_t>(a.IndPannelloTo)];
  if (firstPanel.Centine.GetSize() == 0 || lastPanel.Centine.GetSize() == 0) return false;
  const CCentina& lastOfFirst = *firstPanel.Centine.items.back();
  const CCentina& firstOfLast = *lastPanel.Centine.items.front();
  const double start = lastPanel.xInizioMM;
  // The joint is represented by whichever station lies nearer to the start of the last panel. On a
  // tie the last station of the first panel is taken.
  const CCentina& joint = std::abs(firstOfLast.GetSpanPosition(false) - start) <
                                  std::abs(lastOfFirst.GetSpanPosition(false) - start)
                              ? firstOfLast
                              : lastOfFirst;
  CSpar joiner;
  joiner.CopyFrom(a);
  double x0 = 0.0, x1 = 0.0;
  if (!joiner.ComputeEndX(panels, *root, 0, x0) || !joiner.ComputeEndX(panels, *tip, 1, x1)) return false;
  joiner.TipoPosX = static_cast<int>(SparPosX::LeadingEdge);
  joiner.DX_PERC = 0;
  joiner.dxMM0 = x0;
  joiner.dxMM1 = x1;
  const double planRoot = root->PuntoLE.y - x0, planTip = tip->PuntoLE.y - x1;
  const double spanRoot = root->GetSpanPosition(false), spanTip = tip->GetSpanPosition(false);
  const double spanJoint = joint.GetSpanPosition(false);
  double jointX;
  if (dxIgnoreTip) {
    // Ignoring the tip keeps the root's plan position along the whole joiner. With the root
    // leading edge at 0, x0 at 50 and the tip leading edge at -20, the tip offset becomes 30.
    joiner.dxMM1 = tip->PuntoLE.y - planRoot;
    jointX = joint.PuntoLE.y - planRoot;
    joiner.SweepAngle = 0.0;
    joiner.USE_SWEEP_ANGLE = 1;
  } else {
    // Otherwise the joiner runs straight in plan from root to tip, and the joint position is read
    // off that line at the joint's share of the span.
    jointX = joint.PuntoLE.y - Interpolate(spanTip - spanRoot, spanJoint - spanRoot, planRoot, planTip);
  }
  if (!joiner.STRAIGHT_Y) {
    // Without a straight height, each end scales the root offset by a thickness ratio towards the
    // joint. A zero divisor skips the step and keeps the template's value for that end.
    if (root->SpessoreMM[1] > 0.0) joiner.dyMM0 = a.dyMM0 * joint.SpessoreMM[0] / root->SpessoreMM[1];
    if (tip->SpessoreMM[0] > 0.0) joiner.dyMM1 = a.dyMM0 * joint.SpessoreMM[1] / tip->SpessoreMM[0];
  } else {
    const double hJoint = MeanLineHeight(joint, jointX) + a.dyMM0;
    const CCentina* ends[2] = {root, tip};
    bool outside = false;
    for (int e = 0; e < 2; ++e) {
      // The heights lie on a line through the joint at AngleFront. A joint height of 10 and an end
      // 100 mm further out at tangent 0.05 give 15; over a mean line at 12 the stored offset is 3.
      const double hEnd = hJoint + (ends[e]->GetSpanPosition(false) - spanJoint) * std::tan(AngleFront);
      DyMM(joiner, e) = hEnd - MeanLineHeight(*ends[e], DxMM(joiner, e));
      CPoint2D top, bottom;
      const double h = EndHeight(joiner, e), dy = DyMM(joiner, e);
      // A vertical that misses the section outline counts as standing out, just like an excess
      // over the limit.
      if (!IntersectVerticalAtX(ends[e]->Section.Outline, DxMM(joiner, e), top, bottom) ||
          dy + h / 2 - top.y > kJoinerOutOfRibMM || bottom.y - (dy - h / 2) > kJoinerOutOfRibMM)
        outside = true;
    }
    // This is only a notice: the joiner is still added. One message covers both ends.
    if (outside) platform::ShowInfo(platform::FormatText(platform::text_id::kSparWizardOutOfRibs, Nome));
  }
  Emit(project, joiner, CutMode1);
  return true;
}

// Works on a copy of template A and makes no spars. It returns the front-view angle in radians
// between the two end heights, or zero when a station or position cannot be found.
double CSparWizard::ComputeJoinerAngle(CWingParts& project) const {
  CPannelli& panels = project.Pannelli;
  CSpar spar;
  spar.CopyFrom(TemplateA);
  spar.STRAIGHT_X = 1;
  const CCentina* root = spar.GetRootStation(panels);
  const CCentina* tip = spar.GetTipStation(panels);
  if (!root || !tip) return 0.0;
  double x0 = 0.0, x1 = 0.0;
  if (!spar.ComputeEndX(panels, *root, 0, x0) || !spar.ComputeEndX(panels, *tip, 1, x1)) return 0.0;
  const auto halfThickness = [](const CCentina& st, double x) { return st.Section.ThicknessAt(x) / 2.0; };
  const auto sparHeight = [&](int e, double half) {
    switch (static_cast<SparShape>(spar.TipoShape)) {
      // Square and round shapes use the width as their height. A shaped spar has no fixed height
      // here and takes a fraction of the half thickness passed in.
      case SparShape::Square:
      case SparShape::Circle: return EndWidth(spar, e);
      case SparShape::Shaped: return (e == 0 || !spar.TAPERED ? spar.ySizePerc0 : spar.ySizePerc1) * half;
      default: return EndHeight(spar, e);
    }
  };
  const double q = MeanLineHeight(*root, x0), s = MeanLineHeight(*tip, x1);
  const double hr = halfThickness(*root, x0), ht = halfThickness(*tip, x1);
  const double cr = sparHeight(0, hr), ct = sparHeight(1, ht);
  const double firstDihedral = panels.items[static_cast<size_t>(spar.IndPannelloFrom)]->RootSection.DihedralAngle;
  const double lastDihedral = panels.items[static_cast<size_t>(spar.IndPannelloTo)]->RootSection.DihedralAngle;
  // A greater dihedral in the last panel puts the spar against the lower surface, otherwise
  // against the upper. With half thickness 10 and spar height 6, its centre is 7 below or above
  // the mean line.
  const double sign = lastDihedral > firstDihedral ? -1.0 : 1.0;
  const double a = s + sign * (ht - ct / 2), b = q + sign * (hr - cr / 2);
  return std::atan2(a - b, tip->GetSpanPosition(false) - root->GetSpanPosition(false));
}

void CSparWizard::GetSpars(CWingParts& project, CSpar*& first, CSpar*& second, CSpar*& third) {
  const auto nth = [&](int i) -> CSpar* {
    return i < IdSpars.GetSize() ? project.Spars.FindById(static_cast<int>(IdSpars.GetAt(i))) : nullptr;
  };
  first = nth(0);
  second = nth(1);
  third = nth(2);
  // The first two pointers fall back to the templates, so they are never null. The third has no
  // fallback, and callers must test it.
  if (!first) first = &TemplateA;
  if (!second) second = &TemplateB;
}

// ---- editing -------------------------------------------------------------------------

void CSparWizard::SetDefaultsOfType(const CWingParts& project) {
  CSpar& a = TemplateA;
  const bool hasSheetings = project.Coperture.GetSize() > 0;
  switch (static_cast<SparWizardType>(Tipo)) {
    case SparWizardType::DBox:
      a.TipoPosX = 2, a.TipoAngle = 0, a.TipoShape = 1, a.LARGE_CLIP = 1, a.DX_PERC = 0, a.STRAIGHT_Y = 0;
      a.ASSUMES_WASHOUT_ANGLE = 0, a.PHANTOM = 0, a.SPLITS_HOLES = 1;
      // With sheetings in the project the spars snap to the inner side, and without them to the
      // external side.
      ComboTipoPosY = hasSheetings ? 0 : 1;
      TemplateB.CopyFrom(a);
      break;
    case SparWizardType::Aligned:
      a.TipoPosX = 0, a.dxPerc0 = a.dxPerc1 = 0.1, a.dxMM0 = a.dxMM1 = 10.0;
      a.xSizeMM0 = a.xSizeMM1 = a.ySizeMM0 = a.ySizeMM1 = 5.0;
      a.TipoShape = 1, a.TipoAngle = 1, a.LARGE_CLIP = 1, a.DX_PERC = 1, a.SPLITS_HOLES = 1;
      a.STRAIGHT_X = a.STRAIGHT_Y = a.ASSUMES_WASHOUT_ANGLE = a.PHANTOM = 0;
      TemplateB.CopyFrom(a);
      // Template B is copied from A first and then given its own rear position, so the remaining
      // defaults stay equal.
      TemplateB.TipoPosX = 2, TemplateB.dxPerc0 = TemplateB.dxPerc1 = -0.05, TemplateB.dxMM0 = TemplateB.dxMM1 = -10.0;
      ComboTipoPosY = hasSheetings ? 0 : 1;
      break;
    case SparWizardType::HalfWingsJoiner:
    case SparWizardType::PanelsJoiner:
      // The joiner starts with the first panel's dihedral. Without panels the present angle is
      // kept.
      if (!project.Pannelli.items.empty()) AngleFront = project.Pannelli.items.front()->RootSection.DihedralAngle;
      a.xSizeMM0 = a.xSizeMM1 = 4.0, a.ySizeMM0 = a.ySizeMM1 = 8.0, a.ySizePerc0 = a.ySizePerc1 = 0.5;
      a.dxMM0 = a.dxMM1 = a.dxPerc0 = a.dxPerc1 = 0.0;
      a.TipoPosX = 2, a.TipoPosY = Tipo == static_cast<int>(SparWizardType::HalfWingsJoiner) ? 0 : 1;
      a.TipoAngle = 0, a.TipoShape = 1, a.LARGE_CLIP = 0, a.DX_PERC = 0, a.STRAIGHT_X = 1, a.STRAIGHT_Y = 1;
      a.ASSUMES_WASHOUT_ANGLE = 1, a.PHANTOM = 0, a.SPLITS_HOLES = 1;
      TemplateB.CopyFrom(a);
      break;
    default: return;
  }
  OneForPanel = 0;
  const struct {
    int name;
    const char* sign;
  } named[] = {{platform::text_id::kDBoxWizardName, "DB"},
               {platform::text_id::kAlignedWizardName, "A"},
               {platform::text_id::kHalfWingsJoinerName, "WJ"},
               {platform::text_id::kPanelsJoinerName, "PJ"}};
  // The table is indexed by type number less one, so its order must follow the wizard types.
  // Unknown types have already returned above.
  Nome = platform::LoadText(named[Tipo - 1].name);
  Sigla = named[Tipo - 1].sign;
}

bool CSparWizard::BeginEdit(CSparWizards& list, int index, CSparWizard& saved) {
  CWingParts* project = list.GetProject();
  if (!project) return false;
  // An index of -1 starts a new wizard: the defaults are set, a copy joins the list, and this
  // object takes over the id given there. In this case saved is left untouched.
  if (index == -1) {
    SetDefaultsOfType(*project);
    editedIndex_ = list.AddCopy(*this);
    Id = list.items[static_cast<size_t>(editedIndex_)]->Id;
    newWizard_ = true;
  } else {
    if (index < 0 || index >= list.GetSize()) return false;
    saved.CopyFrom(*list.items[static_cast<size_t>(index)]);
    CopyFrom(*list.items[static_cast<size_t>(index)]);
    editedIndex_ = index;
    newWizard_ = false;
  }
  // The whole spar list is kept, not just this wizard's spars, so CancelEdit can restore the
  // project in one step.
  backup_.CopyFrom(project->Spars);
  return true;
}

bool CSparWizard::ApplyEdit(CWingParts& project) {
  if (editedIndex_ < 0 || editedIndex_ >= project.SparWizards.GetSize()) return false;
  CSparWizard& listed = *project.SparWizards.items[static_cast<size_t>(editedIndex_)];
  const int id = listed.Id;
  listed.CopyFrom(*this);
  // CopyFrom brings the edited object's id along, so the listed wizard's own id is put back before
  // its spars are tagged with it.
  listed.Id = id;
  return listed.Generate(project);
}

bool CSparWizard::CancelEdit(CWingParts& project, const CSparWizard& saved) {
  if (editedIndex_ < 0 || editedIndex_ >= project.SparWizards.GetSize()) return false;
  project.Spars.CopyFrom(backup_);
  backup_.RemoveAll();
  // A new wizard is removed without its spars, because restoring the backup has already put the
  // spar list back. An existing one gets the settings saved by BeginEdit.
  if (newWizard_) project.SparWizards.RemoveAt(editedIndex_, false);
  else project.SparWizards.items[static_cast<size_t>(editedIndex_)]->CopyFrom(saved);
  return true;
}

// ---- CSparWizards -------------------------------------------------------------------------

int CSparWizards::AddCopy(const CSparWizard& wizard) {
  // Returns the index of the new entry, which BeginEdit keeps as editedIndex_.
  CElementList::AddCopy(wizard);
  return GetSize() - 1;
}

void CSparWizards::RemoveAt(int index, bool removeSpars) {
  if (index < 0 || index >= GetSize()) return;
  // The spars go first, since their ids are known only to the wizard about to be erased. An index
  // out of range is ignored.
  if (removeSpars && project_) items[static_cast<size_t>(index)]->RemoveSpars(*project_);
  items.erase(items.begin() + index);
}

void CSparWizards::RemoveAll(bool removeSpars) {
  while (!items.empty()) RemoveLast(removeSpars);
}

void CSparWizards::RemoveLast(bool removeSpars) { RemoveAt(GetSize() - 1, removeSpars); }

bool CSparWizards::GenerateAll() {
  if (!project_) return false;
  bool ok = true;
  // Generate stands before the && so that it runs for every wizard, even after one has failed.
  for (const auto& w : items) ok = w->Generate(*project_) && ok;
  return ok;
}

bool CSparWizards::CheckAll() {
  bool ok = true;
  // Without a project nothing is checked and the wizard counts as good.
  for (const auto& w : items) ok = (!project_ || w->Check(*project_)) && ok;
  return ok;
}

bool CSparWizards::ConvertToGeneric(int index) {
  if (index < 0 || index >= GetSize()) return false;
  CSparWizard& w = *items[static_cast<size_t>(index)];
  // The spars stay in the project but lose their tie to the wizard, with -1 as the mark for none.
  // Ids whose spar no longer exists are passed over.
  if (project_)
    for (int i = 0; i < w.IdSpars.GetSize(); ++i)
      if (CSpar* spar = project_->Spars.FindById(static_cast<int>(w.IdSpars.GetAt(i)))) spar->IdWizard = -1;
  w.IdSpars.RemoveAll();
  items.erase(items.begin() + index);
  return true;
}

