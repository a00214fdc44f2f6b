/*
 * Gives the wing options their start values, moves them to and from the settings file and derives
 * the preview detail from them. Loading hands the present members in as fallbacks, key by key, and
 * then normalizes the result, while saving writes the members as they stand. The program-wide
 * record is a function-local static that callers reach by reference. Changing it through that
 * reference leaves the drawing code's linear tolerance alone; installing a record updates both.
 */
#include "wing/wing_settings.h"

#include <cmath>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "platform/trace_log.h"

namespace {
constexpr const char* kSection = "OpzioniWing";
// Upper bounds keep the even/multiple-of-8 steps from overflowing and keep
// stored nonsense from sizing buffers.
constexpr int kMaxPointCount = 100000;

// Passes the current value in as the default and drops a NaN or infinity that comes back, leaving
// v as it was. A stored NaN would also make the defaulted operator== call a record unequal to its
// own copy.
void ReadDouble(CSettingsFile& f, const char* key, double& v) {
  const double read = f.GetDouble(kSection, key, v);
  if (std::isfinite(read)) v = read;
}
// Takes whatever integer comes back. Normalize bounds the three point counts afterwards, while
// RisoluzionePreview3D stays as read, so the code using it needs a branch for other values.
void ReadInt(CSettingsFile& f, const char* key, int& v) { v = f.GetInt(kSection, key, v); }

// Both limits are included. The upper one is a multiple of 8 (8 * 12500), so rounding up after the
// clamp cannot pass it: 99999 becomes 100000.
int ClampCount(int v, int lo) { return v < lo ? lo : (v > kMaxPointCount ? kMaxPointCount : v); }
}  // namespace

// The constructor relies on this for the first value of the fields, which have no initializers of
// their own. A new field needs a line here, in Load and in Save.
void CWingSettings::SetDefaults() {
  PannelloMinimalLengthMM = 10.0;
  PannelloMinimalChordMM = 10.0;
  RisoluzionePreview3D = 2;
  NumPuntiProfilo = 250;
  NumPuntiInterpAngled = 200;
  SparWebThicknessLessMM = 1.0;
  SparWebWidthLessMM = 2.0;
  SparWebWidthMinMM = 2.0;
  HalfRibShorteningMM = 0.5;
  AreaMinimaDopoClipMMQ = 25.0;
  AreaMinimaAlleggAutoMMQ = 25.0;
  AreaMinimaSingoloAlleggAutoMMQ = 10.0;
  AreaMinimaAlleggPerApplicareSparMMQ = 50.0;
  AltezzaPropostaBTEasysnapMM = 8.0;
  TollMM = 0.02;
  TollMMTessellazione = 0.05;
  TollMMTessellazioneIsole = 0.1;
  NumPuntiCutElemento = 240;
  MaxLenTrattoCutElementoMM = 1.0;
  LenTrattoUscitaFrontMM = 5.0;
  SafeYTemporaneoMM = 10.0;
  MassimoScostamentoPercDaParallPerNonApplicareResynch = 10.0;
  RaggioFilePreviewMM = 1.0;
}

void CWingSettings::Normalize() {
  // The negated test also catches a NaN, for which TollMM > 0.01 is false; written as TollMM <=
  // 0.01 it would let the NaN stay.
  if (!(TollMM > 0.01)) TollMM = 0.01;
  NumPuntiProfilo = ClampCount(NumPuntiProfilo, 2);
  NumPuntiInterpAngled = ClampCount(NumPuntiInterpAngled, 2);
  NumPuntiCutElemento = ClampCount(NumPuntiCutElemento, 8);
  // Rounds up to an even count, 251 to 252. The clamp has to come first, since it rules out
  // negative values and overflow.
  if (NumPuntiProfilo % 2) ++NumPuntiProfilo;
  if (NumPuntiInterpAngled % 2) ++NumPuntiInterpAngled;
  // Rounds up to a multiple of 8: 245 leaves 5, so 3 are added and 248 results, while 240 stays.
  if (NumPuntiCutElemento % 8) NumPuntiCutElemento += 8 - NumPuntiCutElemento % 8;
}

void CWingSettings::Load(CSettingsFile& f) {
  ReadDouble(f, "PannelloMinimalLengthMM", PannelloMinimalLengthMM);
  ReadDouble(f, "PannelloMinimalChordMM", PannelloMinimalChordMM);
  ReadInt(f, "RisoluzionePreview3D", RisoluzionePreview3D);
  ReadInt(f, "NumPuntiProfilo", NumPuntiProfilo);
  ReadInt(f, "NumPuntiInterpAngled", NumPuntiInterpAngled);
  ReadDouble(f, "SparWebThicknessLessMM", SparWebThicknessLessMM);
  ReadDouble(f, "SparWebWidthLessMM", SparWebWidthLessMM);
  ReadDouble(f, "SparWebWidthMinMM", SparWebWidthMinMM);
  ReadDouble(f, "HalfRibShorteningMM", HalfRibShorteningMM);
  ReadDouble(f, "AreaMinimaDopoClipMMQ", AreaMinimaDopoClipMMQ);
  ReadDouble(f, "AreaMinimaAlleggAutoMMQ", AreaMinimaAlleggAutoMMQ);
  ReadDouble(f, "AreaMinimaSingoloAlleggAutoMMQ", AreaMinimaSingoloAlleggAutoMMQ);
  ReadDouble(f, "AreaMinimaAlleggPerApplicareSparMMQ", AreaMinimaAlleggPerApplicareSparMMQ);
  ReadDouble(f, "AltezzaPropostaBTEasysnapMM", AltezzaPropostaBTEasysnapMM);
  ReadDouble(f, "TollMM", TollMM);
  ReadDouble(f, "TollMMTessellazione", TollMMTessellazione);
  ReadDouble(f, "TollMMTessellazioneIsole", TollMMTessellazioneIsole);
  ReadInt(f, "NumPuntiCutElemento", NumPuntiCutElemento);
  ReadDouble(f, "MaxLenTrattoCutElementoMM", MaxLenTrattoCutElementoMM);
  ReadDouble(f, "LenTrattoUscitaFrontMM", LenTrattoUscitaFrontMM);
  ReadDouble(f, "SafeYTemporaneoMM", SafeYTemporaneoMM);
  ReadDouble(f, "MassimoScostamentoPercDaParallPerNonApplicareResynch",
             MassimoScostamentoPercDaParallPerNonApplicareResynch);
  ReadDouble(f, "RaggioFilePreviewMM", RaggioFilePreviewMM);
  // Has to follow the reads because it corrects what they brought in. Running it again on its own
  // result changes nothing.
  Normalize();
}

bool CWingSettings::Save(CSettingsFile& f) const {
  bool ok = true;
  // The write stands left of && so that the remaining keys are still written after one fails; with
  // ok in front, the short circuit would skip them.
  ok = f.WriteDouble(kSection, "PannelloMinimalLengthMM", PannelloMinimalLengthMM) && ok;
  ok = f.WriteDouble(kSection, "PannelloMinimalChordMM", PannelloMinimalChordMM) && ok;
  ok = f.WriteInt(kSection, "RisoluzionePreview3D", RisoluzionePreview3D) && ok;
  ok = f.WriteInt(kSection, "NumPuntiProfilo", NumPuntiProfilo) && ok;
  ok = f.WriteInt(kSection, "NumPuntiInterpAngled", NumPuntiInterpAngled) && ok;
  ok = f.WriteDouble(kSection, "SparWebThicknessLessMM", SparWebThicknessLessMM) && ok;
  ok = f.WriteDouble(kSection, "SparWebWidthLessMM", SparWebWidthLessMM) && ok;
  ok = f.WriteDouble(kSection, "SparWebWidthMinMM", SparWebWidthMinMM) && ok;
  ok = f.WriteDouble(kSection, "HalfRibShorteningMM", HalfRibShorteningMM) && ok;
  ok = f.WriteDouble(kSection, "AreaMinimaDopoClipMMQ", AreaMinimaDopoClipMMQ) && ok;
  ok = f.WriteDouble(kSection, "AreaMinimaAlleggAutoMMQ", AreaMinimaAlleggAutoMMQ) && ok;
  ok = f.WriteDouble(kSection, "AreaMinimaSingoloAlleggAutoMMQ", AreaMinimaSingoloAlleggAutoMMQ) && ok;
  ok = f.WriteDouble(kSection, "AreaMinimaAlleggPerApplicareSparMMQ", AreaMinimaAlleggPerApplicareSparMMQ) && ok;
  ok = f.WriteDouble(kSection, "AltezzaPropostaBTEasysnapMM", AltezzaPropostaBTEasysnapMM) && ok;
  ok = f.WriteDouble(kSection, "TollMM", TollMM) && ok;
  ok = f.WriteDouble(kSection, "TollMMTessellazione", TollMMTessellazione) && ok;
  ok = f.WriteDouble(kSection, "TollMMTessellazioneIsole", TollMMTessellazioneIsole) && ok;
  ok = f.WriteInt(kSection, "NumPuntiCutElemento", NumPuntiCutElemento) && ok;
  ok = f.WriteDouble(kSection, "MaxLenTrattoCutElementoMM", MaxLenTrattoCutElementoMM) && ok;
  ok = f.WriteDouble(kSection, "LenTrattoUscitaFrontMM", LenTrattoUscitaFrontMM) && ok;
  ok = f.WriteDouble(kSection, "SafeYTemporaneoMM", SafeYTemporaneoMM) && ok;
  ok = f.WriteDouble(kSection, "MassimoScostamentoPercDaParallPerNonApplicareResynch", MassimoScostamentoPercDaParallPerNonApplicareResynch) && ok;
  ok = f.WriteDouble(kSection, "RaggioFilePreviewMM", RaggioFilePreviewMM) && ok;
  return ok;
}

void CWingSettings::LoadFromProgramSettings() {
  CSettingsFile file;
  // Fills this record alone. To put a loaded TollMM in force as well, hand the record to
  // InstallCurrentWingSettings.
  Load(file);
}

bool CWingSettings::SaveToProgramSettings() const {
  CSettingsFile file;
  if (Save(file)) return true;
  ReportFileException(file.FileName(), FileErrorCause::Generic);
  return false;
}

int CWingSettings::GetPreviewPointCount() const {
  if (RisoluzionePreview3D == 1) return 25;
  if (RisoluzionePreview3D == 2) return 50;
  // The value 3 and any out-of-range setting end here.
  return 100;
}

// A larger tolerance allows a coarser mesh. With the default 0.05, resolution 1 gives 0.1, 2 gives
// 0.05 and 3 gives 0.025; other values leave the tolerance unscaled.
static double ScaledByResolution(int resolution, double tolerance) {
  if (resolution == 1) return tolerance * 2.0;
  if (resolution == 3) return tolerance * 0.5;
  return tolerance;
}

double CWingSettings::GetOuterTessellationTolerance() const {
  return ScaledByResolution(RisoluzionePreview3D, TollMMTessellazione);
}

double CWingSettings::GetInnerTessellationTolerance() const {
  return ScaledByResolution(RisoluzionePreview3D, TollMMTessellazioneIsole);
}

CWingSettings& CurrentWingSettings() {
  // Built with the defaults on the first call, so it can be used before settings are loaded and
  // does not depend on the order of static initialization.
  static CWingSettings current;
  return current;
}

void InstallCurrentWingSettings(const CWingSettings& settings) {
  CurrentWingSettings() = settings;
  // TollMM goes out as given, without Normalize, so the caller should pass a record that has been
  // normalized.
  drawing::SetCurrentLinearTolerance(settings.TollMM);
}
