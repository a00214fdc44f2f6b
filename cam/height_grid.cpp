#include "cam/height_grid.h"

#include <cmath>
#include <string>

#include "geometry/services/style_file_version.h"
#include "platform/byte_stream.h"
#include "platform/file_utilities.h"

void CHeightGrid::Write(platform::ByteWriter& file) const {
  WriteStringToFile(file, geometry::StyleFileVersion());
  file.WriteI32(columns);
  file.WriteI32(rows);
  file.WriteF64(cellSize);
  for (double v : {left, right, bottom, top}) file.WriteF64(v);
  if (columns > 0 && rows > 0 && heights.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
    file.WriteBytes(heights.data(), heights.size() * sizeof(float));
  }
}

CHeightGrid::ReadResult CHeightGrid::Read(platform::ByteReader& file) {
  std::string version;
  if (!ReadStringFromFile(file, version)) return ReadResult::Damaged;
  if (geometry::StyleFileVersion() < version) return ReadResult::NewerVersion;
  CHeightGrid read;
  double bounds[4] = {};
  if (!file.ReadI32(read.columns) || !file.ReadI32(read.rows) || !file.ReadF64(read.cellSize) ||
      !std::isfinite(read.cellSize)) {
    return ReadResult::Damaged;
  }
  for (double& v : bounds) {
    if (!file.ReadF64(v) || !std::isfinite(v)) return ReadResult::Damaged;
  }
  if (read.columns < 0 || read.rows < 0) return ReadResult::Damaged;
  if (read.columns > 0 && read.rows > 0) {
    const int64_t count = int64_t{read.columns} * read.rows;
    if (!file.CheckCount(count, sizeof(float))) return ReadResult::Damaged;
    read.heights.resize(static_cast<size_t>(count));
    if (!file.ReadBytes(read.heights.data(), read.heights.size() * sizeof(float))) return ReadResult::Damaged;
  }
  read.left = bounds[0];
  read.right = bounds[1];
  read.bottom = bounds[2];
  read.top = bounds[3];
  read.world_ = world_;
  read.corner_ = corner_;
  *this = std::move(read);
  ComputeMapping();
  return ReadResult::Ok;
}

bool CHeightGrid::GetCellHeight(int column, int row, double& height) const {
  float h = 0.0f;
  if (!GetCellHeight(column, row, h)) return false;
  height = h;
  return true;
}

bool CHeightGrid::GetCellHeight(int column, int row, float& height) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  const size_t index = static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(columns);
  if (index >= heights.size()) return false;
  height = heights[index];
  return true;
}

void CHeightGrid::ComputeMapping() {
  double l = left, r = right, b = bottom, t = top;
  const double width = r - l, height = t - b;
  if (width == 0.0 && height == 0.0) return;
  if (width == 0.0) {
    const double centre = (l + r) / 2;
    l = centre - height / 2;
    r = centre + height / 2;
  } else if (height == 0.0) {
    const double centre = (b + t) / 2;
    b = centre - width / 2;
    t = centre + width / 2;
  }
  if (columns <= 0 || rows <= 0) return;
  const double sx = (r - l) / columns, sy = (t - b) / rows;
  world_ = {l, b, sx, sy};
  corner_ = {0.0, 0.0, sx, sy};
}
