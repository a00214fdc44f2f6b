#pragma once
// Lengths are held in millimetres everywhere; the units object converts them
// for display and input only (millimetre or inch).

#include <memory>
#include <string>

inline constexpr double kMMPerInch = 25.4;

inline constexpr double kSquareMMPerSquareInch = 645.16;
// 25.4 / 60 as the nearest double (127 / 300 rounded once; 25.4 / 60 in
// doubles lands one ulp lower and would put some speeds two ulps off).
inline constexpr double kMMPerSecondPerInchPerMinute = 127.0 / 300.0;

// One rounded division or multiplication by the double 25.4, so that 25.4 mm
// is exactly 1 in and a value typed in inches shows again as typed; each is
// within one ulp of the exact ratio 127 / 5.
inline double MillimetresToInches(double mm) { return mm / kMMPerInch; }
inline double InchesToMillimetres(double inches) { return inches * kMMPerInch; }

class CUnitsOfMeasure {
 public:
  // Reads the unit code from the program INI file.
  CUnitsOfMeasure();
  // A units object with the given code, without touching any file.
  static std::unique_ptr<CUnitsOfMeasure> WithCode(int code);

  // 1 inch; any other value millimetre (0 is stored for millimetre).
  int Code() const { return code_; }
  void SetCode(int code) { code_ = code; }
  bool IsInch() const { return code_ == 1; }

  double LengthFromDisplay(double v) const;
  double AreaFromDisplay(double v) const;
  double SpeedFromDisplay(double v) const;  // inches per minute to mm per second
  double LengthToDisplay(double v) const;
  double AreaToDisplay(double v) const;
  double SpeedToDisplay(double v) const;

  // v with the given decimals; a value that rounds to zero shows as "0.000",
  // never "-0.000". The numeric edits format through it too.
  static std::string FormatShown(double v, int decimals);
  // No conversion: "%.3lf" in inch mode, "%.2lf" otherwise.
  std::string FormatValue(double v) const;
  std::string FormatLength(double v) const;
  std::string FormatArea(double v) const;
  std::string FormatSpeed(double v) const;

  std::string LengthUnitName() const;
  std::string LengthUnitAbbrev() const;
  std::string AreaUnitAbbrev() const;
  std::string SpeedUnitAbbrev() const;

  // The converted value with the decimals of the current unit, a blank and
  // the unit abbreviation.
  std::string FormatLengthWithUnit(double v, int decimalsMM, int decimalsInch) const;
  std::string FormatAreaWithUnit(double v, int decimalsMM, int decimalsInch) const;
  std::string FormatSpeedWithUnit(double v, int decimalsMM, int decimalsInch) const;

  void Load();
  void Save() const;

 private:
  struct NoLoad {};
  explicit CUnitsOfMeasure(NoLoad) {}
  std::string WithUnit(double shown, int decimalsMM, int decimalsInch, const std::string& abbrev) const;

  int code_ = -1;
};

// The program-wide units object. Never null: until the program installs one,
// a millimetre object stands in, so model code may call it at any time.
CUnitsOfMeasure* g_pUnits();
// Installs the program-wide object; returns the previous one (null for the stand-in).
std::unique_ptr<CUnitsOfMeasure> SetProgramUnits(std::unique_ptr<CUnitsOfMeasure> units);

// Installs a units object for a scope (tests, tools) and restores the previous one.
class ScopedProgramUnits {
 public:
  explicit ScopedProgramUnits(std::unique_ptr<CUnitsOfMeasure> units)
      : previous_(SetProgramUnits(std::move(units))) {}
  ~ScopedProgramUnits() { SetProgramUnits(std::move(previous_)); }
  ScopedProgramUnits(const ScopedProgramUnits&) = delete;
  ScopedProgramUnits& operator=(const ScopedProgramUnits&) = delete;

 private:
  std::unique_ptr<CUnitsOfMeasure> previous_;
};
