/*
 * Brings an edited settings record into range and passes it to the project. FormRarelyUsedSettings
 * changes the record in place, while TakeRarelyUsedSettings passes on what it gets without
 * clamping it, so forming has to come first.
 */
#include "wing_editors/rarely_used_settings_logic.h"

#include <algorithm>
#include <cmath>

#include "project/progetto.h"
#include "wing/wing_settings.h"

namespace wing_editors {

namespace {
// NaN and infinity become the lower limit, as clamping cannot repair a NaN. The sign is dropped:
// -0.5 is read as 0.5.
double Clamp(double v, double lo, double hi) {
  if (!std::isfinite(v)) return lo;
  return std::clamp(std::fabs(v), lo, hi);
}
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
}  // namespace

void FormRarelyUsedSettings(CWingSettings& s) {
  // Brought to form before clamping, and kept from overflowing when raised.
  int surface = std::clamp(s.NumPuntiProfilo, 0, 1000000);
  // 101 becomes 102. The later limits, 100 and 5000, are even themselves, so clamping keeps the
  // count even.
  if (surface % 2) ++surface;
  int internal = std::clamp(s.NumPuntiCutElemento, 0, 1000000);
  while (internal % 8) ++internal;
  s.NumPuntiProfilo = Clamp(surface, 100, 5000);
  // 41 was raised to 48 above; 40 and 800 are both multiples of 8, so clamping cannot break that
  // rule.
  s.NumPuntiCutElemento = Clamp(internal, 40, 800);
  s.MaxLenTrattoCutElementoMM = Clamp(s.MaxLenTrattoCutElementoMM, 0.2, 5.0);
  s.AreaMinimaAlleggAutoMMQ = Clamp(s.AreaMinimaAlleggAutoMMQ, 5.0, 100.0);
  s.AreaMinimaSingoloAlleggAutoMMQ = Clamp(s.AreaMinimaSingoloAlleggAutoMMQ, 2.0, 100.0);
  s.TollMM = Clamp(s.TollMM, 0.01, 1.0);
  s.MassimoScostamentoPercDaParallPerNonApplicareResynch =
      Clamp(s.MassimoScostamentoPercDaParallPerNonApplicareResynch, 0.1, 50.0);
  s.TollMMTessellazione = Clamp(s.TollMMTessellazione, 0.01, 0.5);
  s.TollMMTessellazioneIsole = Clamp(s.TollMMTessellazioneIsole, 0.01, 0.5);
  s.LenTrattoUscitaFrontMM = Clamp(s.LenTrattoUscitaFrontMM, 0.2, 5.0);
  s.SafeYTemporaneoMM = Clamp(s.SafeYTemporaneoMM, 1.0, 100.0);
  s.RaggioFilePreviewMM = Clamp(s.RaggioFilePreviewMM, 0.0, 10.0);
}

void TakeRarelyUsedSettings(CProgetto& project, const CWingSettings& edited, bool useForNewProjects,
                            bool fromGeneralPage) {
  project.ApplyEditedWingSettings(edited, useForNewProjects, fromGeneralPage);
  project.SetAllPagesDirty();
}

}  // namespace wing_editors
