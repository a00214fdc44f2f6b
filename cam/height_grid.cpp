/*
 * Holds a stock surface as a grid of heights, lowers it under a moving tool, and stores or reloads
 * it as a binary record. Setup sizes the grid and gives the cell density, and SetTool then derives
 * the tool's cell radius and reach from both, so it has to follow Setup. The first MillAt after
 * that samples the tool's profile into lookup tables, and later calls reuse them until the tool is
 * set again or the grid is assigned. ComputeMapping rebuilds the node positions from the bounds
 * after a record is read.
 */
#include "cam/height_grid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"
#include "geometry/services/style_file_version.h"
#include "platform/byte_stream.h"
#include "platform/file_utilities.h"

void CHeightGrid::Write(platform::ByteWriter& file) const {
  WriteStringToFile(file, geometry::StyleFileVersion());
  file.WriteI32(columns);
  file.WriteI32(rows);
  file.WriteF64(topHeight);
  for (double v : {left, right, bottom, top}) file.WriteF64(v);
  // The heights go out as raw floats with no count of their own; Read works the count out from
  // columns times rows.
  if (columns > 0 && rows > 0 && heights.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
    file.WriteBytes(heights.data(), heights.size() * sizeof(float));
  }
}

CHeightGrid::ReadResult CHeightGrid::Read(platform::ByteReader& file) {
  std::string version;
  if (!ReadStringFromFile(file, version)) return ReadResult::Damaged;
  // The versions are compared as text. An older or equal one is accepted, and the record is then
  // read with the same layout.
  if (geometry::StyleFileVersion() < version) return ReadResult::NewerVersion;
  // Everything is read into a separate grid, so an early return leaves this one untouched. The
  // record has no tool, so after a successful read MillAt does nothing until SetTool is called.
  CHeightGrid read;
  double bounds[4] = {};
  if (!file.ReadI32(read.columns) || !file.ReadI32(read.rows) || !file.ReadF64(read.topHeight) ||
      !std::isfinite(read.topHeight)) {
    return ReadResult::Damaged;
  }
  for (double& v : bounds) {
    if (!file.ReadF64(v) || !std::isfinite(v)) return ReadResult::Damaged;
  }
  if (read.columns < 0 || read.rows < 0) return ReadResult::Damaged;
  if (read.columns > 0 && read.rows > 0) {
    // Widened before multiplying, because two valid 32-bit sizes can overflow 32 bits. The count
    // is checked before the resize so that a damaged header cannot ask for a huge allocation.
    const int64_t count = int64_t{read.columns} * read.rows;
    if (!file.CheckCount(count, sizeof(float))) return ReadResult::Damaged;
    read.heights.resize(static_cast<size_t>(count));
    if (!file.ReadBytes(read.heights.data(), read.heights.size() * sizeof(float))) return ReadResult::Damaged;
  }
  read.left = bounds[0];
  read.right = bounds[1];
  read.bottom = bounds[2];
  read.top = bounds[3];
  // ComputeMapping returns early for bounds without extent or a grid without cells; carrying the
  // old mappings over keeps them in that case.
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
  // Columns, rows and heights are public and can disagree, so the index is also checked against
  // the stored heights.
  if (index >= heights.size()) return false;
  height = heights[index];
  return true;
}

// Works on copies, so the stored bounds keep their zero extent. With left and right both 5 and a
// height of 10, the mapping runs from 0 to 10 across. The steps are extent over cell count, which
// can differ from Setup's: a width of 10.3 at one cell per unit gives 10 columns, with a step of 1
// there and 1.03 here.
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

namespace {

// The tables' mark of a place the tool surface does not reach.
double NotReached(double diameter) { return 1000.0 * diameter; }
// Grids are refused beyond this many nodes.
constexpr int64_t kMostNodes = int64_t{1} << 28;
// The profile samples of a tool are at most this many.
constexpr int kMostSamples = 1000;

}  // namespace

CHeightGrid::CHeightGrid() = default;
CHeightGrid::~CHeightGrid() = default;
CHeightGrid::CHeightGrid(CHeightGrid&&) noexcept = default;
CHeightGrid& CHeightGrid::operator=(CHeightGrid&&) noexcept = default;

CHeightGrid::CHeightGrid(const CHeightGrid& other) { *this = other; }

CHeightGrid& CHeightGrid::operator=(const CHeightGrid& other) {
  if (this == &other) return *this;
  columns = other.columns, rows = other.rows, topHeight = other.topHeight;
  left = other.left, right = other.right, bottom = other.bottom, top = other.top;
  heights = other.heights;
  world_ = other.world_, corner_ = other.corner_;
  cellsPerUnit_ = other.cellsPerUnit_;
  // The outline is owned by one grid, so its curves are copied one by one. The tables are not
  // copied; clearing tablesReady_ makes the next MillAt rebuild them.
  outline_.reset();
  if (other.outline_) {
    outline_ = std::make_unique<CQvxCurves>();
    for (int i = 0; i < other.outline_->GetCount(); ++i) outline_->AddCopy(*other.outline_->GetAt(i), nullptr, -999);
  }
  diameter_ = other.diameter_, squaredRadius_ = other.squaredRadius_, radiusCells_ = other.radiusCells_;
  flat_ = other.flat_, reach_ = other.reach_;
  tablesReady_ = false;
  return *this;
}

bool CHeightGrid::Setup(const CRectD& rect, double height, double cellsPerUnit) {
  // Emptied first, so that each failure below leaves a grid with no nodes.
  columns = rows = 0;
  heights.clear();
  heights.shrink_to_fit();
  left = rect.left, right = rect.right, bottom = rect.bottom, top = rect.top;
  topHeight = height;
  if (!(cellsPerUnit > 0) || !std::isfinite(cellsPerUnit)) return false;
  cellsPerUnit_ = cellsPerUnit;
  const double c = std::fabs(rect.Width()) * cellsPerUnit + 0.5, r = std::fabs(rect.Height()) * cellsPerUnit + 0.5;
  // Tested as doubles before the cast, which is undefined for values out of range; the negated
  // form also refuses NaN. With both below 2^28, the product below fits in 64 bits.
  if (!(c < static_cast<double>(kMostNodes)) || !(r < static_cast<double>(kMostNodes))) return false;
  const int64_t nc = static_cast<int64_t>(c), nr = static_cast<int64_t>(r);
  if (nc * nr > kMostNodes) return false;
  try {
    heights.assign(static_cast<size_t>(nc * nr), static_cast<float>(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only once the heights exist. An extent under half a cell rounds to zero nodes, so the call
  // can succeed with no heights.
  columns = static_cast<int32_t>(nc), rows = static_cast<int32_t>(nr);
  const double cell = 1.0 / cellsPerUnit;
  world_ = {std::min(left, right), std::min(bottom, top), cell, cell};
  corner_ = {0.0, 0.0, cell, cell};
  return true;
}

void CHeightGrid::SetTool(const CQvxCurves& outline, double diameter, bool flat) {
  outline_ = std::make_unique<CQvxCurves>();
  for (int i = 0; i < outline.GetCount(); ++i) outline_->AddCopy(*outline.GetAt(i), nullptr, -999);
  diameter_ = diameter;
  flat_ = flat;
  squaredRadius_ = diameter * diameter / 4;
  // No reach past the grid's own size matters; the bound keeps the cast defined.
  const double most = static_cast<double>(std::max(columns, rows)) + 1;
  // Radius in cells, rounded to the nearest: 2 cells per unit and a diameter of 6 give 6.4999, so
  // 6.
  const double cells = cellsPerUnit_ * diameter / 2 + 0.4999;
  radiusCells_ = cells >= 0 ? static_cast<int32_t>(std::min(cells, most)) : 0;
  reach_.left = std::min(left, right) - diameter / 2, reach_.right = std::max(left, right) + diameter / 2;
  reach_.bottom = std::min(bottom, top) - diameter / 2, reach_.top = std::max(bottom, top) + diameter / 2;
  tablesReady_ = false;
  profile_.clear();
  radial_.clear();
}

void CHeightGrid::BuildTables() {
  tablesReady_ = true;
  const double far = NotReached(diameter_);
  // Ten samples per cell along the radius, within the limits. A diameter of 6 at 2 cells per unit
  // gives 60 samples of 0.05, a tenth of the 0.5 cell.
  samples_ = std::max(1, std::min(kMostSamples, static_cast<int>(diameter_ * cellsPerUnit_ * 5)));
  sampleStep_ = diameter_ * 0.5 / samples_;
  profile_.assign(static_cast<size_t>(samples_) + 1, static_cast<float>(far));
  for (int i = 0; i <= samples_; ++i) {
    // The last sample a hair inside the edge, where a flat end's corner still meets it.
    const double x = i == samples_ ? diameter_ / 2 * (1 - 1e-9) : i * sampleStep_;
    CQvxCurve probe(-1);
    // A vertical line at this radius is cut with each outline curve, and the lowest crossing is
    // the tool's surface there. Without a crossing the sample keeps the not-reached mark.
    probe.SetAsLine(CPoint2D(x, -1.0), CPoint2D(x, diameter_ * 1000));
    double lowest = far;
    for (int k = 0; outline_ && k < outline_->GetCount(); ++k) {
      CPointArray points;
      probe.Intersect(*outline_->GetAt(k), points, false);
      for (int p = 0; p < points.GetCount(); ++p) lowest = std::min(lowest, points[p].y);
    }
    profile_[static_cast<size_t>(i)] = static_cast<float>(lowest);
  }
  // Offsets past the profile's last sample are never reached (MillAt skips
  // them), so the table ends there: a tiny tool on a coarse grid once asked
  // for gigabytes of unreachable offsets.
  radialSide_ = samples_ + 1;
  radial_.assign(static_cast<size_t>(radialSide_) * static_cast<size_t>(radialSide_), static_cast<float>(far));
  for (int k = 0; k <= samples_ && k < radialSide_; ++k)
    for (int l = 0; l <= samples_ && l < radialSide_; ++l) {
      // The offset's distance from the axis, rounded down to a sample: offsets 3 and 4 give sample
      // 5. Corners of the square beyond the last sample keep the not-reached mark.
      const int index = static_cast<int>(std::sqrt(static_cast<double>(k) * k + static_cast<double>(l) * l));
      if (index <= samples_)
        radial_[static_cast<size_t>(k) * static_cast<size_t>(radialSide_) + static_cast<size_t>(l)] =
            profile_[static_cast<size_t>(index)];
    }
}

void CHeightGrid::MillAt(double x, double y, double z) {
  if (heights.empty() || !outline_ || diameter_ <= 0) return;
  // A point that is no number mills nothing (and is cast to no cell).
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  if (x < reach_.left || x > reach_.right || y < reach_.bottom || y > reach_.top) return;
  if (!tablesReady_) BuildTables();
  const int column = static_cast<int>((x - world_.x0) * cellsPerUnit_ + 0.49999);
  const int row = static_cast<int>((y - world_.y0) * cellsPerUnit_ + 0.49999);
  int reach = radiusCells_;
  if (!flat_) {
    // Parts of the tool above the untouched top cannot lower a node, so a shaped tool searches
    // only as far as its profile is below that depth. For a cone as high as its radius, with the
    // 0.05 samples above and a depth of 1.02, the last sample below is 20, the length 1.05 and the
    // reach 2 cells instead of 6.
    const double depth = topHeight - z;
    if (samples_ >= 1 && profile_[static_cast<size_t>(samples_ - 1)] > depth) {
      int i = -1;
      for (int k = 0; k <= samples_; ++k)
        if (profile_[static_cast<size_t>(k)] < depth) i = k;
      const double length = std::min(samples_ * sampleStep_, (i + 1) * sampleStep_);
      reach = std::min(reach, static_cast<int>(cellsPerUnit_ * length + 0.4999));
    }
  }
  // One cell more each way: the tip need not stand on a node.
  const int extra = reach + 1;
  const double inverseStep = 1.0 / sampleStep_;
  // Clamped to the grid, so a tool centred outside the edge still cuts the nodes it overlaps.
  for (int r = std::max(0, row - extra); r <= std::min(rows - 1, row + extra); ++r) {
    const double dy = std::fabs(world_.y0 + r * world_.sy - y);
    const int l = static_cast<int>(dy * inverseStep);
    if (l >= radialSide_) continue;
    float* line = heights.data() + static_cast<size_t>(r) * static_cast<size_t>(columns);
    for (int c = std::max(0, column - extra); c <= std::min(columns - 1, column + extra); ++c) {
      const double dx = std::fabs(world_.x0 + c * world_.sx - x);
      // The table is read by whole steps on each axis; the rim is decided exactly.
      if (dx * dx + dy * dy > squaredRadius_) continue;
      const int k = static_cast<int>(dx * inverseStep);
      if (k >= radialSide_) continue;
      const float h = radial_[static_cast<size_t>(k) * static_cast<size_t>(radialSide_) + static_cast<size_t>(l)];
      // The mark is converted to float as it was when stored, so the two compare equal despite
      // rounding.
      if (h >= static_cast<float>(NotReached(diameter_))) continue;
      // Taking the minimum means a pass never raises a node, and repeated or overlapping passes
      // can come in any order.
      line[c] = std::min(line[c], static_cast<float>(z + h));
    }
  }
}
