/*
 * Carries the polyline output settings between a settings file, typed values and one program-wide
 * instance. The instance starts null and is owned by a function-local static, so a pointer handed
 * out earlier is valid only until the instance is replaced.
 */
#include "dxf/dxf_options.h"

#include <cmath>

#include "platform/settings_file.h"

namespace dxf {

DxfOutputSettings DxfOutputSettings::Load(CSettingsFile& file) {
  DxfOutputSettings s;
  const int mode = file.GetInt(kSection, kModeKey, 0);
  // The range test comes before the cast, so a stored 3 or -1 gives AllVertices.
  s.mode = mode >= 0 && mode <= 2 ? static_cast<PolylineMode>(mode) : PolylineMode::AllVertices;
  s.arcTolerance = file.GetDouble(kSection, kArcToleranceKey, 0.2);
  s.vertexTolerance = file.GetDouble(kSection, kVertexToleranceKey, 0.2);
  return s;
}

bool DxfOutputSettings::Save(CSettingsFile& file) const {
  bool ok = file.WriteInt(kSection, kModeKey, static_cast<int>(mode));
  // The write stands left of && so that it still runs after an earlier key has failed.
  ok = file.WriteDouble(kSection, kArcToleranceKey, arcTolerance) && ok;
  return file.WriteDouble(kSection, kVertexToleranceKey, vertexTolerance) && ok;
}

bool ArcToleranceEnabled(PolylineMode mode) { return mode == PolylineMode::LinesToArcs; }
bool VertexToleranceEnabled(PolylineMode mode) { return mode == PolylineMode::FewerVertices; }

bool AcceptDxfOutputSettings(CSettingsFile& file, PolylineMode mode, double arcTyped, double vertexTyped,
                             double millimetresPerUnit, DxfOutputSettings& into) {
  into.mode = mode;
  // A typed -0.5 with 25.4 millimetres per unit is kept as 12.7.
  into.arcTolerance = std::fabs(arcTyped * millimetresPerUnit);
  into.vertexTolerance = std::fabs(vertexTyped * millimetresPerUnit);
  return into.Save(file);
}

namespace {
std::unique_ptr<DxfOutputSettings>& Instance() {
  static std::unique_ptr<DxfOutputSettings> instance;
  return instance;
}
}  // namespace

const DxfOutputSettings* ProgramDxfOutputSettings() { return Instance().get(); }
void SetProgramDxfOutputSettings(std::unique_ptr<DxfOutputSettings> settings) { Instance() = std::move(settings); }

}  // namespace dxf
