#include "cam/new_cam_project_logic.h"

#include <cmath>
#include <limits>

#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"

namespace {
// Above this many millimetres per unit a unit counts as inch-sized.
constexpr double kInchSizedFactor = 1.5;
// A click selects a spot nearer than this, in pixels.
constexpr int kOriginSpotReach = 6;
// Factors of the units table are written with a few decimals.
constexpr double kSameUnitFactor = 1e-7;

// Picture pixels of the spots by row: x of the three columns, y on the
// bottom face and on the top face.
struct OriginSpotRow {
  int x[3];
  int yBottom, yTop;
};
constexpr OriginSpotRow kOriginSpotRows[3] = {
    {{30, 129, 228}, 152, 113},
    {{71, 170, 270}, 110, 71},
    {{113, 212, 311}, 68, 30},
};

int OriginChoiceInRange(int v, int last) { return v < 0 || v > last ? 0 : v; }
}  // namespace

bool NewCamProjectValues::IsInch() const { return unitFactor > kInchSizedFactor; }

namespace cam {

NewCamProjectValues ReadNewCamProject(CSettingsFile& file) {
  NewCamProjectValues v;
  const char* s = kNewCamDocSection;
  v.unitName = file.GetString(s, "NomeUnita", v.unitName);
  v.width = file.GetDouble(s, "Width", v.width);
  v.height = file.GetDouble(s, "Height", v.height);
  v.thickness = file.GetDouble(s, "Thickness", v.thickness);
  v.tolerance = file.GetDouble(s, "Tolerance", v.tolerance);
  // A hand-edited file may hold anything: out-of-range choices fall back to the corner.
  v.originX = OriginChoiceInRange(file.GetInt(s, "iXOrigin", 0), 2);
  v.originY = OriginChoiceInRange(file.GetInt(s, "iYOrigin", 0), 2);
  v.originZ = OriginChoiceInRange(file.GetInt(s, "iZOrigin", 0), 1);
  return v;
}

bool WriteNewCamProject(CSettingsFile& file, const NewCamProjectValues& v) {
  const char* s = kNewCamDocSection;
  bool ok = file.WriteString(s, "NomeUnita", v.unitName);
  ok = file.WriteDouble(s, "Width", v.width) && ok;
  ok = file.WriteDouble(s, "Height", v.height) && ok;
  ok = file.WriteDouble(s, "Thickness", v.thickness) && ok;
  ok = file.WriteDouble(s, "Tolerance", v.tolerance) && ok;
  ok = file.WriteInt(s, "iXOrigin", v.originX) && ok;
  ok = file.WriteInt(s, "iYOrigin", v.originY) && ok;
  ok = file.WriteInt(s, "iZOrigin", v.originZ) && ok;
  return ok;
}

std::optional<size_t> FindCamUnit(const std::vector<CamUnit>& units, const std::string& name, double factor) {
  for (size_t i = 0; i < units.size(); ++i)
    if (platform::text::EqualsNoCase(units[i].name, name)) return i;
  for (size_t i = 0; i < units.size(); ++i)
    if (std::fabs(units[i].factor - factor) <= kSameUnitFactor) return i;
  return std::nullopt;
}

bool CamUnitNameChanged(const std::string& last, const std::string& chosen) {
  return !platform::text::EqualsNoCase(last, chosen);
}

NewCamProjectShown ShowNewCamProject(const NewCamProjectValues& v) {
  NewCamProjectShown shown;
  shown.values[0] = v.width;
  shown.values[1] = v.height;
  shown.values[2] = v.thickness;
  shown.values[3] = v.tolerance;
  return shown;
}

NewCamProjectShown ConvertForUnit(const double typed[4], double toFactor) {
  NewCamProjectShown shown;
  const bool intoInch = toFactor > kInchSizedFactor;
  for (int i = 0; i < 4; ++i) {
    const bool tolerance = i == 3;
    if (intoInch) {
      shown.values[i] = MillimetresToInches(typed[i]);
      shown.decimals[i] = tolerance ? 5 : 3;
    } else {
      // Half the last shown place added, so that 11.811 in comes back as 300.0 mm.
      shown.values[i] = InchesToMillimetres(typed[i]) + (tolerance ? 0.00005 : 0.005);
      shown.decimals[i] = tolerance ? 3 : 1;
    }
  }
  return shown;
}

int OriginIndex(const NewCamProjectValues& v) { return v.originX + 3 * v.originY + 9 * v.originZ; }

void SetOriginIndex(NewCamProjectValues& v, int index) {
  if (index < 0 || index > 17) return;
  v.originX = index % 3;
  v.originY = (index % 9) / 3;
  v.originZ = index / 9;
}

OriginSpot OriginSpotAt(int index) {
  if (index < 0 || index > 17) return {};
  const OriginSpotRow& row = kOriginSpotRows[(index % 9) / 3];
  return {row.x[index % 3], index / 9 == 1 ? row.yTop : row.yBottom};
}

int OriginSpotHit(int x, int y) {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (int i = 0; i < 18; ++i) {
    const OriginSpot s = OriginSpotAt(i);
    const double d = std::hypot(static_cast<double>(x - s.x), static_cast<double>(y - s.y));
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return bestDistance < kOriginSpotReach ? best : -1;
}

}  // namespace cam
