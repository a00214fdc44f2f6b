#include "drawing_view/cad_cam_settings.h"

#include <type_traits>

#include "display/drawing_context.h"
#include "display/entity_grips.h"
#include "drawing/linear_tolerance.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace {

constexpr const char* kOldCountKey = "Num_PolarSnapAltriAngoli";
constexpr const char* kCountKey = "Num_PolarSnapAltriAngoli2";

std::string AngleKey(int i) { return platform::text::StrFormat("PolarSnapAltriAngoli#%i", i); }

struct Reader {
  CSettingsFile& file;
  void operator()(const char* key, double& v) { v = file.GetDouble(kOptionsSection, key, v); }
  void operator()(const char* key, int32_t& v) { v = file.GetInt(kOptionsSection, key, v); }
  // Colours are stored as signed 32-bit integers.
  void operator()(const char* key, uint32_t& v) {
    v = static_cast<uint32_t>(file.GetInt(kOptionsSection, key, static_cast<int32_t>(v)));
  }
  void operator()(const char* key, std::string& v) { v = file.GetString(kOptionsSection, key, v); }
};

// Written in the settings file's own forms, into one document that is saved
// once (a write per key would rewrite the whole file each time).
struct Writer {
  platform::IniDocument& doc;
  bool ok = true;
  void Set(const char* key, std::string_view value) { ok = doc.Set(kOptionsSection, key, value) && ok; }
  void operator()(const char* key, const double& v) { Set(key, FormatSettingsDouble(v)); }
  void operator()(const char* key, const int32_t& v) { Set(key, std::to_string(v)); }
  void operator()(const char* key, const uint32_t& v) { Set(key, std::to_string(static_cast<int32_t>(v))); }
  void operator()(const char* key, const std::string& v) { Set(key, v); }
};

}  // namespace

void CadCamSettings::Load(CSettingsFile& settings) {
  Reader read{settings};
  VisitFieldsBeforeAngles(*this, read);
  extraPolarAngles.RemoveAll();
  // A file without the old key was written by a run that had already
  // retired it: its count is the new key's.
  int count = settings.GetInt(kOptionsSection, kOldCountKey, kRetiredCountMarker);
  if (count == kRetiredCountMarker)
    count = settings.GetInt(kOptionsSection, kCountKey, 0);
  else
    settings.WriteInt(kOptionsSection, kOldCountKey, kRetiredCountMarker);
  for (int i = 0; i < count; ++i) extraPolarAngles.AddPoint(settings.GetDouble(kOptionsSection, AngleKey(i), 0.0), 0.0);
  VisitFieldsAfterAngles(*this, read);
  // Compressed CAD files are not offered for CAD; timed backups follow the
  // user's own setting.
  zipCadFile = 0;
}

void CadCamSettings::Load() {
  CSettingsFile settings;
  Load(settings);
}

bool CadCamSettings::Save(const std::string& path) const {
  platform::IniDocument doc = platform::IniDocument::Load(path);
  Writer write{doc};
  VisitFieldsBeforeAngles(*this, write);
  write(kCountKey, static_cast<int32_t>(extraPolarAngles.GetSize()));
  for (int i = 0; i < extraPolarAngles.GetSize(); ++i) write.Set(AngleKey(i).c_str(), FormatSettingsDouble(extraPolarAngles[i].x));
  VisitFieldsAfterAngles(*this, write);
  return write.ok && doc.Save(path);
}

bool CadCamSettings::Save() const { return Save(CSettingsFile::DefaultFileName()); }

void CadCamSettings::SetTollUnits(double tolerance) {
  tollUnits = tolerance;
  drawing::SetCurrentLinearTolerance(tolerance);
  display::GetDisplaySettings().toleranceUnits = tolerance;
}

CadCamSettings& TheCadCamSettings() {
  static CadCamSettings settings;
  return settings;
}

void ApplyCadCamSettingsToDisplay(const CadCamSettings& s) {
  auto& d = display::GetDisplaySettings();
  d.pointHalfSize = s.pointHalfSize;
  d.toleranceUnits = s.tollUnits;
  d.constructionColour = s.constructionLineColour;
  auto& g = display::GetGripSettings();
  g.midpointGripLimit = s.midpointGripLimit;
  g.gripSizePixel = s.gripSizePixel;
  g.showIndices = s.showVertexIndices != 0;
  g.characteristicColour = s.gripColourT1;
  g.gripColour = s.gripColourT2;
  g.arcRadiusColour = s.gripColourT3;
  g.camGripSizePixel = s.camGripSizePixel;
  g.camVertexColour = s.camVertexColour;
  g.camStartPointColour = s.camStartPointColour;
  g.camDirectionColour = s.camDirectionColour;
  g.camBridgeColour = s.camBridgeColour;
  g.camSelectedBridgeColour = s.camSelectedBridgeColour;
}

void ViewSnapSettings::Load(CSettingsFile& settings) {
  objectSnapOn = settings.GetInt(kOptionsSection, "AbilitaObjectSnap", objectSnapOn);
  gridSnapOn = settings.GetInt(kOptionsSection, "AbilitaGridSnap", gridSnapOn);
  polarOn = settings.GetInt(kOptionsSection, "AbilitaPolarSnap", polarOn);
  smartPolarOn = settings.GetInt(kOptionsSection, "AbilitaSmartPolarSnap", smartPolarOn);
  smartPolar45 = settings.GetInt(kOptionsSection, "AbilitaSmartPolarSnap45", smartPolar45);
  orthoOn = settings.GetInt(kOptionsSection, "AbilitaSnapOrto", orthoOn);
  objectSnapModes = 0;
  distanceSnapOn = 0;
}

void ViewSnapSettings::Load() {
  CSettingsFile settings;
  Load(settings);
}

namespace drawing_view {

void ToggleDraftingMode(ViewSnapSettings& s, DraftingMode mode) {
  auto flip = [](int32_t& flag) {
    flag = flag ? 0 : 1;
    return flag != 0;
  };
  switch (mode) {
    case DraftingMode::GridSnap:
      if (flip(s.gridSnapOn)) s.polarOn = s.smartPolarOn = s.orthoOn = s.distanceSnapOn = 0;
      break;
    case DraftingMode::GridDisplay:
      flip(s.gridShown);
      break;
    case DraftingMode::SmartPolar:
      if (flip(s.smartPolarOn)) s.gridSnapOn = s.orthoOn = 0;
      break;
    case DraftingMode::Polar:
      if (flip(s.polarOn)) s.gridSnapOn = s.orthoOn = 0;
      break;
    case DraftingMode::Ortho:
      if (flip(s.orthoOn)) s.polarOn = s.smartPolarOn = s.gridSnapOn = 0;
      break;
    case DraftingMode::ObjectSnap:
      flip(s.objectSnapOn);
      break;
  }
}

bool IsDraftingModeOn(const ViewSnapSettings& s, DraftingMode mode) {
  switch (mode) {
    case DraftingMode::GridSnap: return s.gridSnapOn != 0;
    case DraftingMode::GridDisplay: return s.gridShown != 0;
    case DraftingMode::SmartPolar: return s.smartPolarOn != 0;
    case DraftingMode::Ortho: return s.orthoOn != 0;
    case DraftingMode::Polar: return s.polarOn != 0;
    case DraftingMode::ObjectSnap: return s.objectSnapOn != 0;
  }
  return false;
}

}  // namespace drawing_view
