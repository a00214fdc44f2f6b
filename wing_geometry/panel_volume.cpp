/*
 * Adds up frustum volumes between neighbouring cross-sections of a panel. Body panels supply the
 * areas through their stations' outlines or rib pieces, while a wing tip has its areas estimated
 * from chords measured on the plan outline.
 */
#include "wing_geometry/panel_volume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/qvx_curve.h"
#include "platform/file_utilities.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {

// The wing tip's chord is measured this often along the span.
constexpr double kTipSliceMM = 10.0;
// How far the measuring line reaches past the outline.
constexpr double kMeasureOvershootMM = 10.0;

// Anything that is not a filled region counts as zero area, so a missing outline makes its frustum
// taper to nothing instead of stopping the sum.
double RegionArea(const CQvxCurve& entity) {
  return entity.GetKind() == drawing::kKindRegion && entity.GetCurve() ? entity.GetArea() : 0.0;
}

// Distance between the highest and the lowest crossing of the vertical line at x.
double ChordAt(const CQvxCurve& outline, double x) {
  const CRectD r = outline.GetExtents();
  CQvxCurve line;
  if (!line.SetAsLine(CPoint2D(x, r.bottom - kMeasureOvershootMM), CPoint2D(x, r.top + kMeasureOvershootMM)))
    return 0.0;
  CPointArray crossings;
  outline.Intersect(line, crossings, false);
  // A line that misses the outline or only touches it has no measurable chord.
  if (crossings.GetSize() < 2) return 0.0;
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (int i = 0; i < crossings.GetSize(); ++i) {
    lo = std::min(lo, crossings[i].y);
    hi = std::max(hi, crossings[i].y);
  }
  // Inner crossings do not matter: hits at -40, 10 and 120 give 160.
  return hi - lo;
}

double WingTipVolume(const CPannello& tip, const CQvxCurve* planOutline) {
  const double rootChord = tip.GetRootChord();
  // Also keeps the division by the squared root chord below away from zero.
  if (rootChord < CurrentWingSettings().TollMM || !planOutline) return 0.0;
  const CPannelli* list = tip.GetOwner();
  const CPannello* body = list ? list->LastBodyPanel() : nullptr;
  if (!body || body == &tip || body->CentineCopy.items.empty()) return 0.0;
  const CQvxCurve& lastRib = body->CentineCopy.items.back()->Section.Outline;
  if (lastRib.GetKind() != drawing::kKindRegion) return 0.0;
  // The area of similar sections grows with the square of the chord. A rib of 2400 mm2 on a 200 mm
  // chord gives k = 0.06, so a 100 mm chord counts as 600 mm2.
  const double k = lastRib.GetArea() / (rootChord * rootChord);
  double volume = 0.0, x1 = tip.xInizioMM, c1 = rootChord;
  // x2 stays below xFineMM, so a tip running from 0 to 35 is measured at 10, 20 and 30. Each
  // slice's end chord becomes the start of the next.
  for (double x2 = x1 + kTipSliceMM; x2 < tip.xFineMM; x2 += kTipSliceMM) {
    const double c2 = ChordAt(*planOutline, x2);
    volume += FrustumVolume(k * c1 * c1, k * c2 * c2, x2 - x1);
    x1 = x2;
    c1 = c2;
  }
  return volume;
}

}  // namespace

double GetPanelVolume(const CPannello& panel, const CQvxCurve* planOutline) {
  if (panel.IS_WINGTIP) return WingTipVolume(panel, planOutline);
  const auto& stations = panel.Centine.items;
  double volume = 0.0;
  // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty list; fewer than two
  // stations give 0.
  for (size_t i = 0; i + 1 < stations.size(); ++i) {
    const CCentina& a = *stations[i];
    const CCentina& b = *stations[i + 1];
    volume += FrustumVolume(RegionArea(a.Section.Outline), RegionArea(b.Section.Outline),
                            std::fabs(b.PosizioneApplicataMM - a.PosizioneApplicataMM));
  }
  return volume;
}

double GetPanelCoreVolume(const CPannello& panel) {
  if (panel.IS_WINGTIP || panel.GetRootChord() < CurrentWingSettings().TollMM) return 0.0;
  const auto& stations = panel.Centine.items;
  double volume = 0.0;
  for (size_t i = 0; i + 1 < stations.size(); ++i) {
    const CCentina& a = *stations[i];
    const CCentina& b = *stations[i + 1];
    // Side 1 of one station faces side 0 of the next, so these two lists border the same bay.
    const CQvxCurves& from = a.Section.HoleOutlines[1];
    const CQvxCurves& to = b.Section.HoleOutlines[0];
    const double h = std::fabs(b.GetNominalSpanPosition() - a.GetNominalSpanPosition());
    // Pieces are paired by index, and those without a partner on the other side are not counted.
    const int n = std::min(from.GetCount(), to.GetCount());
    for (int j = 0; j < n; ++j) volume += FrustumVolume(RegionArea(*from.GetAt(j)), RegionArea(*to.GetAt(j)), h);
  }
  return volume;
}
