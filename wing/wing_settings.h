#pragma once
// Precision, tolerance and preview options of the wing computations, stored
// in section "OpzioniWing". One program-wide current record that every
// computation reads, and one copy inside every wing project.

class CSettingsFile;

class CWingSettings {
 public:
  CWingSettings() { SetDefaults(); }
  virtual ~CWingSettings() = default;
  CWingSettings(const CWingSettings&) = default;
  CWingSettings& operator=(const CWingSettings&) = default;

  void SetDefaults();
  // Missing keys keep the current values; the counts and the tolerance are
  // brought into their valid form afterwards.
  void Load(CSettingsFile& file);
  // False when a value could not be written.
  bool Save(CSettingsFile& file) const;
  void LoadFromProgramSettings();
  // False (after a message naming the file) when the file could not be written.
  bool SaveToProgramSettings() const;
  void Normalize();

  int GetPreviewPointCount() const;
  double GetOuterTessellationTolerance() const;
  double GetInnerTessellationTolerance() const;

  bool operator==(const CWingSettings&) const = default;

  double PannelloMinimalLengthMM;
  double PannelloMinimalChordMM;
  int RisoluzionePreview3D;
  int NumPuntiProfilo;
  int NumPuntiInterpAngled;
  double SparWebThicknessLessMM;
  double SparWebWidthLessMM;
  double SparWebWidthMinMM;
  double HalfRibShorteningMM;
  double AreaMinimaDopoClipMMQ;
  double AreaMinimaAlleggAutoMMQ;
  double AreaMinimaSingoloAlleggAutoMMQ;
  double AreaMinimaAlleggPerApplicareSparMMQ;
  double AltezzaPropostaBTEasysnapMM;
  double TollMM;
  double TollMMTessellazione;
  double TollMMTessellazioneIsole;
  int NumPuntiCutElemento;
  double MaxLenTrattoCutElementoMM;
  double LenTrattoUscitaFrontMM;
  double SafeYTemporaneoMM;
  double MassimoScostamentoPercDaParallPerNonApplicareResynch;
  double RaggioFilePreviewMM;
};

// The program-wide current wing options.
CWingSettings& CurrentWingSettings();
// Makes the record the current options and puts its TollMM in force as the
// program's linear tolerance.
void InstallCurrentWingSettings(const CWingSettings& settings);
