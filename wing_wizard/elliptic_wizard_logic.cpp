/*
 * Builds elliptic leading- and trailing-edge curves from a panel's root to the wing tip and cuts
 * them into the panels. BuildCurves shapes each chosen edge as an elliptical arc fitted to its
 * root and tip points and hands it over as a polyline. ApplyToPanels cuts those polylines at the
 * panel boundaries on a copy of the panels, so the project changes only after the cutting and the
 * outline check succeed. Both steps need the same settings and first panel, because the settings
 * decide which curves are expected to be filled.
 */
#include "wing_wizard/elliptic_wizard_logic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/entity_map_transform.h"
#include "geometry/matrix2d.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "wing/section_pickers.h"
#include "wing/wing_panel.h"
#include "wing_editors/wingplan_outlines_logic.h"

namespace wing_wizard {

namespace {

constexpr const char* kEllipticSection = "DialEllipticWizard";
// Below this a sweep is no sweep, and two span positions coincide.
constexpr double kEllipticTiny = 1e-7;

// The range is tested before the cast, so a stray INI number cannot become an enumerator that does
// not exist: with last 2, a stored 3 or -1 gives the fallback.
template <typename E>
E EllipticEnumIn(int value, int last, E fallback) {
  return value >= 0 && value <= last ? static_cast<E>(value) : fallback;
}

bool EllipticEnd(const CQvxCurve& curve, int end, CPoint2D& point) { return curve.GetEndPoint(end, point); }

bool EllipticMap(CQvxCurve& curve, const CMatrix2D& map) {
  drawing::TransformEntity(curve, map);
  return curve.GetCurve() != nullptr;
}

// One edge: the arc, its shear for a linear sweep, then moved and scaled so
// that the end `tipEnd` lies on the tip point and the other on the root point.
bool BuildEllipticEdge(bool leading, double angle, SweptBackType type, double sweep, double x0, double tipX,
                       double chord, double middle, const CPoint2D& root, CQvxCurve& out) {
  const double pi = std::numbers::pi;
  const double theta = leading ? pi / 2 - angle : 3 * pi / 2 - angle;
  // A positive angle moves the centre inboard of the root by b, and rx grows by the same amount,
  // so the arc still reaches exactly tipX. At angle 0, b is 0 and the arc is a quarter ellipse
  // centred on the root.
  const double b = std::tan(angle) * chord / 2;
  const double rx = b + (tipX - x0);
  // Puts the arc half a chord away from the centre line at theta. For the trailing edge at angle 0
  // the sine is -1, hence the absolute value.
  double ry = (chord / 2) / std::sin(theta);
  if (!leading) ry = std::fabs(ry);
  CPoint2D centre(x0 - b, middle);
  if (type == SweptBackType::Elliptic) {
    // The centre drops by the sweep and the radii make up for it, so the tip moves while the root
    // does not. With chord 200, sweep 30 and angle 0, the radii are 130 and 70 about middle - 30,
    // which still gives middle + 100 and middle - 100.
    ry += leading ? sweep : -sweep;
    centre.y = middle - sweep;
  }
  CQvxCurve arc;
  const double from = leading ? 0.0 : theta, to = leading ? theta : 2 * pi;
  if (!arc.MakeEllipticalArc(centre, rx, ry, 0.0, from, to, true, true)) return false;
  if (type == SweptBackType::Linear && std::fabs(sweep) > kEllipticTiny) {
    CMatrix2D shear;
    // The slope is -sweep over the span from x0 to tipX, so the root stays and the tip goes down
    // by the sweep.
    shear.ShearY(x0, std::atan2(-sweep, tipX - x0));
    if (!EllipticMap(arc, shear)) return false;
  }
  const CPoint2D tip(tipX, middle - sweep);
  const int tipEnd = leading ? 0 : 1;
  CPoint2D at;
  if (!EllipticEnd(arc, tipEnd, at)) return false;
  CMatrix2D move;
  move.Translate(tip.x - at.x, tip.y - at.y);
  if (!EllipticMap(arc, move) || !EllipticEnd(arc, 1 - tipEnd, at)) return false;
  // The scale factors below divide by these two distances, so an arc whose ends share an x or a y
  // cannot be fitted.
  if (std::fabs(at.x - tip.x) < kEllipticTiny || std::fabs(at.y - tip.y) < kEllipticTiny) return false;
  CMatrix2D scale;
  // The tip is the fixed point of the scaling, so only the root end is still to be brought into
  // place, with separate factors for x and y.
  scale.ScaleAbout(tip, (root.x - tip.x) / (at.x - tip.x), (root.y - tip.y) / (at.y - tip.y));
  if (!EllipticMap(arc, scale) || !arc.ConvertToPolyline()) return false;
  out.CopyFrom(arc);
  return true;
}

// The piece of a curve monotone in x between two span positions, in the
// curve's own direction.
bool EllipticPiece(const CQvxCurve& curve, double xa, double xb, CQvxCurve& piece) {
  CQvxCurve work;
  work.CopyFrom(curve);
  const double bounds[2] = {xa, xb};
  // Cuts at one bound, keeps the half that holds the other, then repeats with the roles swapped.
  // For a curve over 0 to 1000 with bounds 600 and 400, the first cut keeps 0 to 600 and the
  // second keeps 400 to 600.
  for (int k = 0; k < 2; ++k) {
    const double x = bounds[k], other = bounds[1 - k];
    CPoint2D s, e;
    if (!work.GetEndPoint(0, s) || !work.GetEndPoint(1, e)) return false;
    // A bound already at an end of the curve needs no cut, as at the root of the first panel.
    if (std::fabs(x - s.x) < kEllipticTiny || std::fabs(x - e.x) < kEllipticTiny) continue;
    CQvxCurve first, second;
    double y = 0.0;
    if (!CPannelli::SplitCurveAtX(first, second, work, x, y)) return false;
    CPoint2D fs, fe;
    if (!first.GetEndPoint(0, fs) || !first.GetEndPoint(1, fe)) return false;
    const bool inFirst = other >= std::min(fs.x, fe.x) - kEllipticTiny && other <= std::max(fs.x, fe.x) + kEllipticTiny;
    work.CopyFrom(inFirst ? first : second);
  }
  piece.CopyFrom(work);
  return true;
}

}  // namespace

EllipticWizardSettings EllipticWizardSettings::Read(CSettingsFile& ini) {
  EllipticWizardSettings s;
  s.BordiScelti = EllipticEnumIn(ini.GetInt(kEllipticSection, "BordiScelti", 2), 2, EllipticEdges::Both);
  s.StartAngleLE = ClampStartAngle(ini.GetDouble(kEllipticSection, "StartAngleLE", 0.0));
  s.SweptBackLE = EllipticEnumIn(ini.GetInt(kEllipticSection, "SweptBackLE", 0), 1, SweptBackType::Linear);
  s.StartAngleTE = ClampStartAngle(ini.GetDouble(kEllipticSection, "StartAngleTE", 0.0));
  s.SweptBackTE = EllipticEnumIn(ini.GetInt(kEllipticSection, "SweptBackTE", 0), 1, SweptBackType::Linear);
  const double extra = ini.GetDouble(kEllipticSection, "ExtraLengthMM", 0.0);
  s.ExtraLengthMM = std::isfinite(extra) ? std::max(extra, 0.0) : 0.0;
  const double sweep = ini.GetDouble(kEllipticSection, "SweptBackMM", 0.0);
  s.SweptBackMM = std::isfinite(sweep) ? sweep : 0.0;
  return s;
}

void EllipticWizardSettings::Write(CSettingsFile& ini) const {
  ini.WriteInt(kEllipticSection, "BordiScelti", static_cast<int>(BordiScelti));
  ini.WriteDouble(kEllipticSection, "StartAngleLE", StartAngleLE);
  ini.WriteInt(kEllipticSection, "SweptBackLE", static_cast<int>(SweptBackLE));
  ini.WriteDouble(kEllipticSection, "StartAngleTE", StartAngleTE);
  ini.WriteInt(kEllipticSection, "SweptBackTE", static_cast<int>(SweptBackTE));
  ini.WriteDouble(kEllipticSection, "ExtraLengthMM", ExtraLengthMM);
  ini.WriteDouble(kEllipticSection, "SweptBackMM", SweptBackMM);
}

double ClampStartAngle(double radians) {
  // std::clamp would let a NaN through unchanged, so non-finite input is turned into 0 first.
  if (!std::isfinite(radians)) return 0.0;
  return std::clamp(radians, kMinStartAngle, kMaxStartAngle);
}

bool BuildCurves(const CPannelli& panels, int firstPanel, const EllipticWizardSettings& s, CQvxCurve& le,
                 CQvxCurve& te) {
  le.Reset(false, false);
  te.Reset(false, false);
  if (firstPanel < 0 || firstPanel >= panels.GetSize()) return false;
  const CPannello& p = *panels.items[static_cast<size_t>(firstPanel)];
  const CPannello& last = *panels.items.back();
  // With extra length the curves meet beyond the last panel, so that panel still has some chord at
  // its outer end.
  const double tipX = last.xFineMM + s.ExtraLengthMM;
  const double chord = p.GetRootChord();
  const double middle = p.yTEInizioMM + chord / 2;
  bool ok = true;
  if (s.ShapesLE())
    ok = BuildEllipticEdge(true, s.StartAngleLE, s.SweptBackLE, s.SweptBackMM, p.xInizioMM, tipX, chord, middle,
                           CPoint2D(p.xInizioMM, p.yLEInizioMM), le);
  if (ok && s.ShapesTE())
    ok = BuildEllipticEdge(false, s.StartAngleTE, s.SweptBackTE, s.SweptBackMM, p.xInizioMM, tipX, chord, middle,
                           CPoint2D(p.xInizioMM, p.yTEInizioMM), te);
  if (!ok) {
    le.Reset(false, false);
    te.Reset(false, false);
  }
  return ok;
}

EllipticApplyResult ApplyToPanels(CProgetto& project, int firstPanel, const EllipticWizardSettings& s,
                                  const CQvxCurve& le, const CQvxCurve& te) {
  EllipticApplyResult result;
  // All edits go to this copy; each early return below simply drops it and leaves the project as
  // it was.
  CPannelli copy(&project, &project);
  copy.CopyFrom(project.Pannelli);
  copy.UpdatePanelPositions(0);
  if (firstPanel < 0 || firstPanel >= copy.GetSize()) return result;
  struct EdgeJob {
    bool shaped;
    const CQvxCurve& curve;
    bool leading;
  };
  const EdgeJob jobs[2] = {{s.ShapesLE(), le, true}, {s.ShapesTE(), te, false}};
  for (const EdgeJob& job : jobs)
    if (job.shaped && job.curve.GetKind() != drawing::kKindPolyline) return result;
  for (int i = firstPanel; i < copy.GetSize(); ++i) {
    CPannello& panel = *copy.items[static_cast<size_t>(i)];
    for (const EdgeJob& job : jobs) {
      if (!job.shaped) continue;
      CPoint2D tip;
      CQvxCurve piece;
      // The leading edge runs from the tip to the root, the trailing edge the other way.
      const double from = job.leading ? panel.xFineMM : panel.xInizioMM;
      const double to = job.leading ? panel.xInizioMM : panel.xFineMM;
      if (!PointOnCurveAtX(panel.xFineMM, job.curve, tip) || !EllipticPiece(job.curve, from, to, piece)) return result;
      (job.leading ? panel.yLEFineMM : panel.yTEFineMM) = tip.y;
      (job.leading ? panel.CurvaLE : panel.CurvaTE).CopyFrom(piece);
    }
    // The next panel's root follows this tip.
    copy.UpdatePanelPositions(0);
  }
  copy.BuildCustomizedRibs();
  // Both fields tell failures apart: crossing edges set invalidPanel, while a bad index or a
  // failed cut leaves it at -1 with applied false.
  const int bad = wing_editors::FirstPanelWithBadOutline(copy);
  if (bad >= 0) {
    result.invalidPanel = bad;
    return result;
  }
  project.Pannelli.CopyFrom(copy);
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildCustomizedRibs();
  result.applied = true;
  return result;
}

bool BuildImportedEllipticPlanform(CProgetto& project, double extraLengthMM, double sweptBackMM) {
  CSettingsFile ini;
  // Of the stored settings only the edge choice and the two start angles survive; the sweeps and
  // lengths are replaced here.
  EllipticWizardSettings s = EllipticWizardSettings::Read(ini);
  s.SweptBackLE = SweptBackType::Elliptic;
  s.SweptBackTE = SweptBackType::Elliptic;
  s.ExtraLengthMM = extraLengthMM;
  s.SweptBackMM = sweptBackMM;
  CQvxCurve le, te;
  if (!BuildCurves(project.Pannelli, 0, s, le, te)) return false;
  if (!ApplyToPanels(project, 0, s, le, te).applied) return false;
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildCustomizedRibs();
  return true;
}

}  // namespace wing_wizard
