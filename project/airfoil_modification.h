#pragma once
// What the airfoil modification dialog does: the six shape values measured
// and new, their display as percent of the chord or as lengths, clamping,
// the spin steps, the preview of the unchanged and the modified airfoil at
// the chord length, and what OK and Save hand back.

#include <array>
#include <memory>
#include <string>

#include "airfoils/airfoil.h"

class CCadDrawing;
class CProgetto;

enum class AirfoilShapeValue {
  Thickness = 0,
  ThicknessPosition,
  Camber,
  CamberPosition,
  NoseRadius,
  TrailingEdgeThickness,
};
inline constexpr int kAirfoilShapeValueCount = 6;

// Fractions of the chord, except the steps, which are in displayed units.
struct AirfoilShapeLimits {
  double acceptedMin, acceptedMax;
  double spinMin, spinMax;
  double step, largeStep;
};
const AirfoilShapeLimits& ShapeLimits(AirfoilShapeValue value);

// "-Mod" appended unless the name is longer than 4 characters and ends with it.
std::string WithModSuffix(const std::string& name);

class CAirfoilModification {
 public:
  // Colours of the preview: the unchanged airfoil and the modified one.
  static constexpr int kReferenceColour = 5, kModifiedColour = 1;

  CAirfoilModification(const CAirfoil& airfoil, double chordMM);
  ~CAirfoilModification();
  CAirfoilModification(const CAirfoilModification&) = delete;
  CAirfoilModification& operator=(const CAirfoilModification&) = delete;

  // Measures the reference airfoil and starts from its values.
  void Initialise(bool percentage);
  void SetPercentage(bool percentage);
  bool IsPercentage() const { return percentage_; }
  double GetDisplayFactor() const { return factor_; }
  std::string GetUnitText() const;
  std::string GetChordText() const;
  const std::string& GetTitle() const { return reference_.Nome; }
  // The camber values are edited only for a cambered airfoil.
  bool IsCamberEditable() const { return measured_[2] > kTiny; }

  double Measured(AirfoilShapeValue v) const { return measured_[Index(v)]; }
  double New(AirfoilShapeValue v) const { return new_[Index(v)]; }
  // The values as the edits show them: 3 decimals of fraction × factor.
  std::string MeasuredText(AirfoilShapeValue v) const;
  std::string NewText(AirfoilShapeValue v) const;
  // A typed value, divided by the factor and clamped into the accepted range.
  void SetNewFromDisplay(AirfoilShapeValue v, double shown);
  // A spin of count steps on the shown value; false (the caller beeps) when
  // the limits left it unchanged. shown receives the new shown value.
  bool Spin(AirfoilShapeValue v, double shown, int count, bool large, double& result) const;

  void Reset();
  // Rebuilds the modified airfoil from the reference one and the preview drawing.
  void Preview();
  bool IsFirstPreviewDone() const { return previewed_; }
  const CAirfoil& GetModified() const { return modified_; }
  CCadDrawing& GetDrawing() { return *drawing_; }
  // What OK hands back: the modified airfoil with the "-Mod" name.
  CAirfoil OkResult();
  std::string ProposedFileName() const { return WithModSuffix(modified_.Nome); }
  // The modified airfoil named after the file, written with re-panelling.
  int SaveDat(const std::string& path);

 private:
  static constexpr double kTiny = 1e-7;
  static int Index(AirfoilShapeValue v) { return static_cast<int>(v); }
  void BuildPreviewDrawing();

  CAirfoil reference_;
  CAirfoil modified_;
  double chordMM_;
  bool percentage_ = true;
  double factor_ = 100.0;
  std::array<double, kAirfoilShapeValueCount> measured_{};
  std::array<double, kAirfoilShapeValueCount> new_{};
  std::unique_ptr<CCadDrawing> drawing_;
  std::unique_ptr<CProgetto> work_;  // its default panel's end sections draw the two airfoils
  bool previewed_ = false;
};
