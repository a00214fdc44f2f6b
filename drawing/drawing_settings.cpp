/*
 * Writes and reads the two settings records, each a version string followed by numbers in a fixed
 * order. Each Read gathers the values in locals and assigns the members only after the last value
 * has arrived, so a failed read leaves the settings as they were. A tolerance from a file is
 * checked before it is kept.
 */
#include "drawing/drawing_settings.h"

#include <cmath>
#include <string>

#include "drawing/linear_tolerance.h"
#include "drawing/record_version.h"

namespace {

// A damaged tolerance would become the program's current one: only a
// positive finite value is taken from a file.
double UsableTolerance(double stored) {
  // NaN, infinity, zero and negative values all give the current tolerance: a stored -0.01 is
  // replaced, a stored 0.01 is kept.
  return std::isfinite(stored) && stored > 0.0 ? stored : drawing::CurrentLinearTolerance();
}

}  // namespace

CDrawingSettings::CDrawingSettings() : tolerance(drawing::CurrentLinearTolerance()) {}

void CDrawingSettings::Write(platform::ByteWriter& out) const {
  out.WriteString(drawing::GetCurrentRecordVersion());
  out.WriteF64(basePoint.x);
  out.WriteF64(basePoint.y);
  out.WriteF64(tolerance);
}

bool CDrawingSettings::Read(platform::ByteReader& in, std::string_view filePath) {
  std::string version;
  if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion101, filePath, version)) return false;
  double x = 0.0, y = 0.0;
  if (!in.ReadF64(x) || !in.ReadF64(y)) return false;
  // Stays in force for a "v1.00" record, which ends after the base point; reading a tolerance
  // there would take bytes that belong to whatever follows in the stream.
  double readTolerance = drawing::CurrentLinearTolerance();
  if (drawing::IsVersionNewer(version, drawing::kRecordVersion100)) {
    double stored = 0.0;
    if (!in.ReadF64(stored)) return false;
    readTolerance = UsableTolerance(stored);
  }
  basePoint.x = x;
  basePoint.y = y;
  tolerance = readTolerance;
  return true;
}

CCamDrawingSettings::CCamDrawingSettings() : tolerance(drawing::CurrentLinearTolerance()) {}

void CCamDrawingSettings::Write(platform::ByteWriter& out) const {
  // This record holds its tolerance from "v1.00" on, so Read takes it without the version test
  // that CDrawingSettings needs.
  out.WriteString(drawing::kRecordVersion100);
  out.WriteF64(basePoint.x);
  out.WriteF64(basePoint.y);
  out.WriteF64(stockX);
  out.WriteF64(stockY);
  out.WriteF64(stockThickness);
  out.WriteI32(stockOption);
  out.WriteF64(tolerance);
}

bool CCamDrawingSettings::Read(platform::ByteReader& in, std::string_view filePath) {
  std::string version;
  if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion100, filePath, version)) return false;
  double x = 0.0, y = 0.0, sx = 0.0, sy = 0.0, thickness = 0.0, storedTolerance = 0.0;
  int32_t option = 0;
  // Same order as in Write; a change to one side alone would shift the values after it.
  if (!in.ReadF64(x) || !in.ReadF64(y) || !in.ReadF64(sx) || !in.ReadF64(sy) || !in.ReadF64(thickness) ||
      !in.ReadI32(option) || !in.ReadF64(storedTolerance)) {
    return false;
  }
  basePoint.x = x;
  basePoint.y = y;
  stockX = sx;
  stockY = sy;
  stockThickness = thickness;
  stockOption = option;
  tolerance = UsableTolerance(storedTolerance);
  return true;
}
