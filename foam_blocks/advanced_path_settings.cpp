/*
 * Loads and saves the path settings and applies the linear transform of each carriage axis.
 * Loading and saving walk the same list of key names and fields, so the two agree on what is
 * stored. The transforms multiply by a scale and then add an offset, either after conversion to
 * the output unit or directly in millimetres.
 */
#include "foam_blocks/advanced_path_settings.h"

#include "platform/settings_file.h"
#include "platform/units_of_measure.h"
#include "wing/settings_keys.h"

// Self is const when saving and non-const when loading, so one list serves both. A new field needs
// a line here to be stored at all.
template <class Self, class Visit>
void CAdvancedPathSettings::ForEachKey(Self& self, Visit&& visit) {
  visit("APPLY_HOME_IN", self.APPLY_HOME_IN);
  visit("XHomeIn0", self.XHomeIn0);
  visit("XHomeIn1", self.XHomeIn1);
  visit("YHomeIn0", self.YHomeIn0);
  visit("YHomeIn1", self.YHomeIn1);
  visit("APPLY_HOME_OUT", self.APPLY_HOME_OUT);
  visit("XHomeOut0", self.XHomeOut0);
  visit("XHomeOut1", self.XHomeOut1);
  visit("YHomeOut0", self.YHomeOut0);
  visit("YHomeOut1", self.YHomeOut1);
  visit("kx0", self.kx0);
  visit("kx1", self.kx1);
  visit("ky0", self.ky0);
  visit("ky1", self.ky1);
  visit("ox0", self.ox0);
  visit("ox1", self.ox1);
  visit("oy0", self.oy0);
  visit("oy1", self.oy1);
}

CAdvancedPathSettings::CAdvancedPathSettings() {
  // The fields already hold their built-in values here, and keys missing from the program's file
  // leave them so.
  CSettingsFile program;
  Load(program, kDefaultSection);
}

// The BuiltIn constructor reads no file; the default constructor would bring the program-wide
// defaults back.
void CAdvancedPathSettings::ResetDefaults() { *this = CAdvancedPathSettings(BuiltIn{}); }

void CAdvancedPathSettings::Load(CSettingsFile& file, const std::string& section) {
  ForEachKey(*this, foam_keys::Reader{file, section.empty() ? std::string(kSection) : section});
}

void CAdvancedPathSettings::Save(CSettingsFile& file, const std::string& section) const {
  ForEachKey(*this, foam_keys::Writer{file, section.empty() ? std::string(kSection) : section});
}

void CAdvancedPathSettings::SaveAsProgramDefaults() const {
  CSettingsFile program;
  Save(program, kDefaultSection);
}

double CAdvancedPathSettings::HorizontalLeft(double v, const CUnitsOfMeasure& units) const {
  // The offset is added after conversion and scaling, so it counts in the output unit. With
  // inches, v = 25.4, kx0 = 2 and ox0 = 0.5 give 1 * 2 + 0.5 = 2.5.
  return units.LengthToDisplay(v) * kx0 + ox0;
}
double CAdvancedPathSettings::VerticalLeft(double v, const CUnitsOfMeasure& units) const {
  return units.LengthToDisplay(v) * ky0 + oy0;
}
double CAdvancedPathSettings::HorizontalRight(double v, const CUnitsOfMeasure& units) const {
  return units.LengthToDisplay(v) * kx1 + ox1;
}
double CAdvancedPathSettings::VerticalRight(double v, const CUnitsOfMeasure& units) const {
  return units.LengthToDisplay(v) * ky1 + oy1;
}
double CAdvancedPathSettings::HorizontalLeft(double v) const { return HorizontalLeft(v, *g_pUnits()); }
double CAdvancedPathSettings::VerticalLeft(double v) const { return VerticalLeft(v, *g_pUnits()); }
double CAdvancedPathSettings::HorizontalRight(double v) const { return HorizontalRight(v, *g_pUnits()); }
double CAdvancedPathSettings::VerticalRight(double v) const { return VerticalRight(v, *g_pUnits()); }
double CAdvancedPathSettings::Horizontal(int side, double v) const {
  // Side 0 is the left carriage; any other value selects the right one.
  return side == 0 ? HorizontalLeft(v) : HorizontalRight(v);
}
double CAdvancedPathSettings::Vertical(int side, double v) const {
  return side == 0 ? VerticalLeft(v) : VerticalRight(v);
}
double CAdvancedPathSettings::HorizontalMM(int side, double v) const {
  // The same offset counts as millimetres here: 25.4 * 2 + 0.5 gives 51.3.
  return side == 0 ? v * kx0 + ox0 : v * kx1 + ox1;
}
double CAdvancedPathSettings::VerticalMM(int side, double v) const {
  return side == 0 ? v * ky0 + oy0 : v * ky1 + oy1;
}
