/*
 * Converts lengths, areas and speeds between millimetre-based values and the unit shown to the
 * user, and formats them as text. The unit code comes from the settings file, and one program-wide
 * object, swapped under a mutex, reaches callers through g_pUnits(). The second half reads a file
 * of named units into three parallel lists, which the constructor fills and the lookups then
 * search by index or by factor.
 */
#include "app/units_of_measure.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>

#include "app/csv_record.h"
#include "app/settings_file.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {
constexpr double kMMPerInch = 25.4;
constexpr double kSquareMMPerSquareInch = 645.16;
// 25.4 / 60, as an inch per minute is 25.4 mm in 60 seconds: 100 in/min becomes about 42.33 mm/s.
constexpr double kMMPerSecondPerInchPerMinute = 0.4233333333333333;
// This and the next two are the reciprocals of the three factors above. Change them in pairs, or a
// value shown and read back will drift.
constexpr double kInchPerMM = 0.03937007874015748;
constexpr double kSquareInchPerSquareMM = 0.0015500031000062;
constexpr double kInchPerMinutePerMMPerSecond = 2.3622047244094486;
constexpr double kFactorTolerance = 1e-7;

constexpr const char* kSection = "UnitaMisura";
constexpr const char* kKey = "Codice";

std::mutex g_unitsMutex;
std::unique_ptr<CUnitsOfMeasure> g_units;

std::mutex g_tableMutex;
std::string g_tableFileName;

// Limits the count at both ends: -1 becomes 0 and 20 becomes 15.
int ClampDecimals(int decimals) { return std::clamp(decimals, 0, 15); }
}  // namespace

CUnitsOfMeasure::CUnitsOfMeasure() { Load(); }

// Goes through the NoLoad constructor, so the settings file is not read and the code is taken as
// given, without a check.
std::unique_ptr<CUnitsOfMeasure> CUnitsOfMeasure::WithCode(int code) {
  std::unique_ptr<CUnitsOfMeasure> units(new CUnitsOfMeasure(NoLoad{}));
  units->code_ = code;
  return units;
}

double CUnitsOfMeasure::LengthFromDisplay(double v) const { return IsInch() ? v * kMMPerInch : v; }
double CUnitsOfMeasure::AreaFromDisplay(double v) const { return IsInch() ? v * kSquareMMPerSquareInch : v; }
double CUnitsOfMeasure::SpeedFromDisplay(double v) const {
  return IsInch() ? v * kMMPerSecondPerInchPerMinute : v;
}
double CUnitsOfMeasure::LengthToDisplay(double v) const { return IsInch() ? v * kInchPerMM : v; }
double CUnitsOfMeasure::AreaToDisplay(double v) const { return IsInch() ? v * kSquareInchPerSquareMM : v; }
double CUnitsOfMeasure::SpeedToDisplay(double v) const {
  return IsInch() ? v * kInchPerMinutePerMMPerSecond : v;
}

// Expects a value already converted for display. Inches get a third decimal because the unit is
// coarser: 10 mm reads "10.00" in millimetres and "0.394" in inches.
std::string CUnitsOfMeasure::FormatValue(double v) const {
  return platform::text::FormatFixed(v, IsInch() ? 3 : 2);
}
std::string CUnitsOfMeasure::FormatLength(double v) const { return FormatValue(LengthToDisplay(v)); }
std::string CUnitsOfMeasure::FormatArea(double v) const { return FormatValue(AreaToDisplay(v)); }
std::string CUnitsOfMeasure::FormatSpeed(double v) const { return FormatValue(SpeedToDisplay(v)); }

std::string CUnitsOfMeasure::LengthUnitName() const { return IsInch() ? "inches" : "mm"; }
std::string CUnitsOfMeasure::LengthUnitAbbrev() const { return IsInch() ? "in" : "mm"; }
std::string CUnitsOfMeasure::AreaUnitAbbrev() const { return IsInch() ? "sq in" : "mmq"; }
std::string CUnitsOfMeasure::SpeedUnitAbbrev() const { return IsInch() ? "in/min" : "mm/s"; }

// The caller converts first and passes the matching abbreviation; only the number of decimals is
// chosen here, so passing a raw millimetre value would print it under the wrong unit.
std::string CUnitsOfMeasure::WithUnit(double shown, int decimalsMM, int decimalsInch,
                                      const std::string& abbrev) const {
  // Out-of-range decimals would make an invalid format; keep them sane.
  const int decimals = ClampDecimals(IsInch() ? decimalsInch : decimalsMM);
  return platform::text::FormatFixed(shown, decimals) + " " + abbrev;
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

// Uses the same section and key as Load(), so the code saved here is what the next
// default-constructed object picks up.
void CUnitsOfMeasure::Save() const {
  CSettingsFile settings;
  settings.WriteInt(kSection, kKey, code_);
}

// The lock covers the lookup, not the use of the result: the pointer is good only while the object
// it names is alive. With no program object set, callers get a shared object with code 0 instead
// of null.
CUnitsOfMeasure* g_pUnits() {
  std::lock_guard lock(g_unitsMutex);
  if (g_units) return g_units.get();
  static const std::unique_ptr<CUnitsOfMeasure> standIn = CUnitsOfMeasure::WithCode(0);
  return standIn.get();
}

// Hands the former object back, so the caller decides when it dies. Passing null puts g_pUnits()
// back on its code 0 object.
std::unique_ptr<CUnitsOfMeasure> SetProgramUnits(std::unique_ptr<CUnitsOfMeasure> units) {
  std::lock_guard lock(g_unitsMutex);
  std::swap(g_units, units);
  return units;
}

UnitsTable::UnitsTable() { Read(DefaultFileName()); }

UnitsTable::UnitsTable(const std::string& fileName) { Read(fileName); }

void UnitsTable::SetDefaultFileName(std::string path) {
  std::lock_guard lock(g_tableMutex);
  g_tableFileName = std::move(path);
}

// Returns a copy made under the lock. An empty stored path means the standard one, worked out anew
// at each call.
std::string UnitsTable::DefaultFileName() {
  std::lock_guard lock(g_tableMutex);
  if (g_tableFileName.empty())
    return platform::paths::Join(platform::paths::ProgramDataFolder("VelkorFoam"), "VelkorFoam.uni");
  return g_tableFileName;
}

void UnitsTable::Read(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // A file that cannot be opened leaves the table empty after one warning, which tells a missing
  // file from one that exists but cannot be read.
  if (!in) {
    const int cause =
        platform::paths::FileExists(fileName) ? platform::text_id::kAccessDenied : platform::text_id::kFileNotFound;
    platform::ShowWarning(platform::FormatText(platform::text_id::kFailureOn, fileName) + platform::LoadText(cause));
    return;
  }
  CCsvRecord parser;
  parser.SetCollectFailures(true);
  CsvFileFailures failures(fileName);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Binary mode keeps the carriage return of a CR LF line end; left in place, it would end up in
    // the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // getline has removed the line feed, so it is put back to give the parser a complete record.
    std::string record = platform::text::FromStored(line) + "\n";
    std::string name, abbreviation;
    CPoint2D numbers;
    parser.NextString(record, name);
    parser.NextString(record, abbreviation);
    parser.NextDouble(record, numbers.x);
    parser.NextDouble(record, numbers.y);
    failures.TakeFrom(parser, lineNumber);
    // Kept even when a field failed, as the table has always done.
    names_.push_back(std::move(name));
    abbreviations_.push_back(std::move(abbreviation));
    numbers_.push_back(numbers);
  }
  // Field failures are gathered over the whole file and reported here, not line by line.
  failures.ReportOnce();
}

bool UnitsTable::IsOffered(size_t i) const {
  if (i >= numbers_.size()) return false;
  const CPoint2D& n = numbers_[i];
  // Both tests must hold: a row with x 10 and y 1 is left out, and so is one with x 25.4 and y 0.
  return n.y > 0.5 && (std::fabs(n.x - 1.0) <= kFactorTolerance || std::fabs(n.x - 25.4) <= kFactorTolerance);
}

std::vector<size_t> UnitsTable::OfferedIndices() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < numbers_.size(); ++i)
    if (IsOffered(i)) out.push_back(i);
  return out;
}

bool UnitsTable::GetEntry(size_t index, std::string& name, std::string& abbreviation, CPoint2D& numbers) const {
  if (index >= names_.size()) return false;
  name = names_[index];
  abbreviation = abbreviations_[index];
  numbers = numbers_[index];
  return true;
}

// The first match in file order wins, and y is not looked at, so a unit that is not offered can
// still be found.
bool UnitsTable::FindByFactor(double millimetresPerUnit, std::string& name, std::string& abbreviation) const {
  for (size_t i = 0; i < numbers_.size(); ++i) {
    if (std::fabs(numbers_[i].x - millimetresPerUnit) <= kFactorTolerance) {
      name = names_[i];
      abbreviation = abbreviations_[i];
      return true;
    }
  }
  return false;
}
