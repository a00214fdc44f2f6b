/*
 * Stores a foam block's cutting choices as keys of one settings section and reads them back. Load
 * and Save run the same ForEachKey walk, so a field added there is written and read under one
 * name, and a field left out is neither. The constructor and LoadDefaults go through Load too, so
 * its rules also hold for new blocks.
 */
#include "wing/cutting_strategy.h"

#include <string>

#include "platform/settings_file.h"
#include "wing/settings_keys.h"


// Self is the const class when saving and the plain one when loading, so one list serves both
// directions. effectiveShapingType is not visited and keeps its value through a Load.
template <class Self, class Visit>
void CCuttingStrategy::ForEachKey(Self& self, Visit&& visit) {
  // The key of each side is the name and its digit ("...0", "...1").
  const auto pair = [&](const char* key, auto& values) {
    std::string name(key);
    // Adds one character for the loop to overwrite, so AllungaTEMM is visited as AllungaTEMM0,
    // then AllungaTEMM1.
    name += '0';
    for (int side = 0; side < 2; ++side) {
      name.back() = static_cast<char>('0' + side);
      visit(name, values[side]);
    }
  };
  visit("ModoTaglio", self.ModoTaglio);
  visit("AddFrontExitCut", self.AddFrontExitCut);
  visit("ApplicaAllungaTE", self.ApplicaAllungaTE);
  pair("TipoAllungaTEUpper", self.TipoAllungaTEUpper);
  pair("TipoAllungaTELower", self.TipoAllungaTELower);
  pair("CorreggiIncrociAllungaTE", self.CorreggiIncrociAllungaTE);
  pair("AllungaTEMM", self.AllungaTEMM);
  visit("ApplicaXCu", self.ApplicaXCu);
  visit("TipoXCut", self.TipoXCut);
  visit("XCutEsciDaFoam", self.XCutEsciDaFoam);
  pair("XCutAlphaAngle", self.XCutAlphaAngle);
  pair("XCutBetaAngle", self.XCutBetaAngle);
  pair("XCutLengthMM", self.XCutLengthMM);
  pair("XCutAlphaHeightMM", self.XCutAlphaHeightMM);
  pair("XCutBetaHeightMM", self.XCutBetaHeightMM);
  visit("TipoCutDir", self.TipoCutDir);
  visit("CutShellHor", self.CutShellHor);
  visit("CutShellHorType", self.CutShellHorType);
  visit("ApplyShellMode", self.ApplyShellMode);
  visit("CutWhat", self.CutWhat);
  visit("LE_TE_ShapingType", self.LE_TE_ShapingType);
  pair("LE_ShapingDistanceMM", self.LE_ShapingDistanceMM);
  pair("TE_ShapingDistanceMM", self.TE_ShapingDistanceMM);
  visit("RootShapingDistanceMM", self.RootShapingDistanceMM);
  visit("TipShapingDistanceMM", self.TipShapingDistanceMM);
  visit("TipoResynchUpper", self.TipoResynchUpper);
  visit("TipoResynchLower", self.TipoResynchLower);
  visit("TipoRotazioneAsseY", self.TipoRotazioneAsseY);
  visit("TipoRotazioneAsseZ", self.TipoRotazioneAsseZ);
  visit("UpperSpaceMM", self.UpperSpaceMM);
  visit("LowerSpaceMM", self.LowerSpaceMM);
  visit("OffsetYMM", self.OffsetYMM);
  visit("TipoAllineaFacce", self.TipoAllineaFacce);
  visit("AllineaFacceOffsetMM", self.AllineaFacceOffsetMM);
  visit("OTTIMIZZA_PERCORSI", self.OTTIMIZZA_PERCORSI);
}

CCuttingStrategy::CCuttingStrategy() {
  LoadDefaults();
  // These assignments must follow LoadDefaults, which would otherwise put stored values back into
  // the fields.
  ApplyShellMode = 0;
  CutWhat = 0;
  RootShapingDistanceMM = 0.0;
  TipShapingDistanceMM = 0.0;
  TipoRotazioneAsseY = 0;
  TipoRotazioneAsseZ = 0;
}

void CCuttingStrategy::Load(CSettingsFile& file, const std::string& name) {
  const std::string section = SectionName(name);
  // The job-wide choice is the default of a record that does not hold its own.
  OTTIMIZZA_PERCORSI = file.GetInt("CuttingStrategyJob", "OTTIMIZZA_PERCORSI", 1);
  ForEachKey(*this, foam_keys::Reader{file, section});
  // Runs after the walk, so a loaded record ends with 0 here whatever its key holds.
  CutShellHorType = 0;
}

void CCuttingStrategy::Save(CSettingsFile& file, const std::string& name) const {
  const std::string section = SectionName(name);
  ForEachKey(*this, foam_keys::Writer{file, section});
}

void CCuttingStrategy::LoadDefaults() {
  CSettingsFile program;
  // Load adds its suffix to this name too, so the section is
  // CuttingStrategy_Default_CuttingStrategy, the same one SaveDefaults writes.
  Load(program, kDefaultName);
}

void CCuttingStrategy::SaveDefaults() const {
  CSettingsFile program;
  Save(program, kDefaultName);
}
