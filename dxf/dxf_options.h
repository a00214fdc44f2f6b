#pragma once
// How polylines are to be written when wing panels go to DXF: loaded from
// the program's settings file once at start-up and kept for the run. The
// values and what the editing dialog does with them live here; the dialog
// widget only shows them.

#include <memory>

class CSettingsFile;

namespace dxf {

enum class PolylineMode : int {
  AllVertices = 0,    // every vertex, full precision
  LinesToArcs = 1,    // runs of lines become arcs and circles
  FewerVertices = 2,  // vertices within the tolerance are dropped
};

struct DxfOutputSettings {
  static constexpr const char* kSection = "DXF";
  static constexpr const char* kModeKey = "TipoPolilinee";
  static constexpr const char* kArcToleranceKey = "ErrOttArchi";
  static constexpr const char* kVertexToleranceKey = "ErrOttVertici";

  PolylineMode mode = PolylineMode::AllVertices;
  double arcTolerance = 0.2;     // millimetres
  double vertexTolerance = 0.2;  // millimetres

  // Values outside the three modes read as the default mode.
  static DxfOutputSettings Load(CSettingsFile& file);
  bool Save(CSettingsFile& file) const;
};

// The dialog's rules: each tolerance edit is enabled only in its mode.
bool ArcToleranceEnabled(PolylineMode mode);
bool VertexToleranceEnabled(PolylineMode mode);
// OK: the typed tolerances (in the user's unit, factor millimetres per unit)
// become millimetres, negative ones their absolute value; then the three
// keys are written.
bool AcceptDxfOutputSettings(CSettingsFile& file, PolylineMode mode, double arcTyped, double vertexTyped,
                             double millimetresPerUnit, DxfOutputSettings& into);

// The program's instance, made at start-up; null before and after the run.
const DxfOutputSettings* ProgramDxfOutputSettings();
void SetProgramDxfOutputSettings(std::unique_ptr<DxfOutputSettings> settings);

}  // namespace dxf
