/*
 * Converts lengths, areas and speeds between millimetre-based values and the displayed unit,
 * formats them, and holds the program-wide units object. A single code picks the unit for
 * conversions, default decimals and abbreviations. The Format functions for a quantity convert
 * first and then pass the result on to FormatShown, which does no conversion. The mutex guards
 * just the program-wide pointer, not the object behind it.
 */
#include "platform/units_of_measure.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/settings_file.h"
#include "platform/text.h"

namespace {
constexpr const char* kSection = "UnitaMisura";
constexpr const char* kKey = "Codice";

std::mutex g_unitsMutex;
std::unique_ptr<CUnitsOfMeasure> g_units;

int ClampDecimals(int decimals) { return std::clamp(decimals, 0, 15); }
}  // namespace

CUnitsOfMeasure::CUnitsOfMeasure() { Load(); }

// Uses new directly because std::make_unique cannot reach the private NoLoad constructor, which
// skips Load and so the settings file.
std::unique_ptr<CUnitsOfMeasure> CUnitsOfMeasure::WithCode(int code) {
  std::unique_ptr<CUnitsOfMeasure> units(new CUnitsOfMeasure(NoLoad{}));
  units->code_ = code;
  return units;
}

double CUnitsOfMeasure::LengthFromDisplay(double v) const { return IsInch() ? InchesToMillimetres(v) : v; }
double CUnitsOfMeasure::AreaFromDisplay(double v) const { return IsInch() ? v * kSquareMMPerSquareInch : v; }
// 60 in/min times 127/300 gives 25.4 mm/s; SpeedToDisplay divides by the same factor to get back.
double CUnitsOfMeasure::SpeedFromDisplay(double v) const { return IsInch() ? v * kMMPerSecondPerInchPerMinute : v; }
double CUnitsOfMeasure::LengthToDisplay(double v) const { return IsInch() ? MillimetresToInches(v) : v; }
double CUnitsOfMeasure::AreaToDisplay(double v) const { return IsInch() ? v / kSquareMMPerSquareInch : v; }
double CUnitsOfMeasure::SpeedToDisplay(double v) const { return IsInch() ? v / kMMPerSecondPerInchPerMinute : v; }

// With two decimals, -0.004 formats as "-0.00" and loses its sign, while -0.006 gives "-0.01" and
// keeps it because of the 1.
std::string CUnitsOfMeasure::FormatShown(double v, int decimals) {
  std::string text = platform::text::FormatFixed(v, decimals);
  // A small negative value (or -0.0) rounds to "-0.000": nothing is left to be negative.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string CUnitsOfMeasure::FormatValue(double v) const { return FormatShown(v, IsInch() ? 3 : 2); }
std::string CUnitsOfMeasure::FormatLength(double v) const { return FormatValue(LengthToDisplay(v)); }
std::string CUnitsOfMeasure::FormatArea(double v) const { return FormatValue(AreaToDisplay(v)); }
std::string CUnitsOfMeasure::FormatSpeed(double v) const { return FormatValue(SpeedToDisplay(v)); }

std::string CUnitsOfMeasure::LengthUnitName() const { return IsInch() ? "inches" : "mm"; }
std::string CUnitsOfMeasure::LengthUnitAbbrev() const { return IsInch() ? "in" : "mm"; }
std::string CUnitsOfMeasure::AreaUnitAbbrev() const { return IsInch() ? "sq in" : "mmq"; }
std::string CUnitsOfMeasure::SpeedUnitAbbrev() const { return IsInch() ? "in/min" : "mm/s"; }

// Takes a value already converted for display. With decimals 1 and 3, a length of 50.8 mm arrives
// as 2 in inch mode and gives "2.000 in"; in millimetre mode it gives "50.8 mm".
std::string CUnitsOfMeasure::WithUnit(double shown, int decimalsMM, int decimalsInch,
                                      const std::string& abbrev) const {
  // Out-of-range decimals would make an invalid format; keep them sane.
  const int decimals = ClampDecimals(IsInch() ? decimalsInch : decimalsMM);
  return FormatShown(shown, decimals) + " " + abbrev;
}

std::string CUnitsOfMeasure::FormatLengthWithUnit(double v, int decimalsMM, int decimalsInch) const {
  return WithUnit(LengthToDisplay(v), decimalsMM, decimalsInch, LengthUnitAbbrev());
}
std::string CUnitsOfMeasure::FormatAreaWithUnit(double v, int decimalsMM, int decimalsInch) const {
  return WithUnit(AreaToDisplay(v), decimalsMM, decimalsInch, AreaUnitAbbrev());
}
std::string CUnitsOfMeasure::FormatSpeedWithUnit(double v, int decimalsMM, int decimalsInch) const {
  return WithUnit(SpeedToDisplay(v), decimalsMM, decimalsInch, SpeedUnitAbbrev());
}

void CUnitsOfMeasure::Load() {
  CSettingsFile settings;
  code_ = settings.GetInt(kSection, kKey, 0);
}

void CUnitsOfMeasure::Save() const {
  CSettingsFile settings;
  settings.WriteInt(kSection, kKey, code_);
}

CUnitsOfMeasure* g_pUnits() {
  std::lock_guard lock(g_unitsMutex);
  if (g_units) return g_units.get();
  static const std::unique_ptr<CUnitsOfMeasure> standIn = CUnitsOfMeasure::WithCode(0);
  return standIn.get();
}

std::unique_ptr<CUnitsOfMeasure> SetProgramUnits(std::unique_ptr<CUnitsOfMeasure> units) {
  std::lock_guard lock(g_unitsMutex);
  std::swap(g_units, units);
  return units;
}
