#pragma once
// What is added around a job's machine paths: the optional home positions
// before and after the path, and a linear transform of each carriage axis
// (to match the machine's axis directions, scales and zero points).

#include <cstdint>
#include <string>

class CSettingsFile;
class CUnitsOfMeasure;

class CAdvancedPathSettings {
 public:
  // The built-in defaults, then the program-wide defaults.
  CAdvancedPathSettings();
  virtual ~CAdvancedPathSettings() = default;
  CAdvancedPathSettings(const CAdvancedPathSettings&) = default;
  CAdvancedPathSettings& operator=(const CAdvancedPathSettings&) = default;
  bool operator==(const CAdvancedPathSettings&) const = default;

  void ResetDefaults();
  // An empty section name means "AdvancedPathSettings"; missing keys leave
  // their fields as they are.
  void Load(CSettingsFile& file, const std::string& section);
  void Save(CSettingsFile& file, const std::string& section) const;
  void SaveAsProgramDefaults() const;

  // Millimetres in, the output unit out (G-code, point and DXF files).
  double HorizontalLeft(double v) const;
  double VerticalLeft(double v) const;
  double HorizontalRight(double v) const;
  double VerticalRight(double v) const;
  // The same in the given unit, for writers that place many points at once.
  double HorizontalLeft(double v, const CUnitsOfMeasure& units) const;
  double VerticalLeft(double v, const CUnitsOfMeasure& units) const;
  double HorizontalRight(double v, const CUnitsOfMeasure& units) const;
  double VerticalRight(double v, const CUnitsOfMeasure& units) const;
  double Horizontal(int side, double v) const;
  double Vertical(int side, double v) const;
  // The same without the unit conversion, always millimetres (GMFC, HPGL).
  double HorizontalMM(int side, double v) const;
  double VerticalMM(int side, double v) const;

  static constexpr const char* kSection = "AdvancedPathSettings";
  static constexpr const char* kDefaultSection = "AdvancedPathSettings_Default";

  int32_t APPLY_HOME_IN = 0;
  double XHomeIn0 = 0.0, XHomeIn1 = 0.0;
  double YHomeIn0 = 0.0, YHomeIn1 = 0.0;
  int32_t APPLY_HOME_OUT = 0;
  double XHomeOut0 = 0.0, XHomeOut1 = 0.0;
  double YHomeOut0 = 0.0, YHomeOut1 = 0.0;
  double kx0 = 1.0, kx1 = 1.0;
  double ky0 = 1.0, ky1 = 1.0;
  double ox0 = 0.0, ox1 = 0.0;
  double oy0 = 0.0, oy1 = 0.0;

 private:
  struct BuiltIn {};
  explicit CAdvancedPathSettings(BuiltIn) {}
  template <class Self, class Visit>
  static void ForEachKey(Self& self, Visit&& visit);
};
