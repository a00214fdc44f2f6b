#pragma once
// The height grid of a milling stock: columns x rows single-precision heights
// in row-major order (column index fastest) over a rectangle of the job. The
// machining writes it into the simulation packet; the milling simulator reads
// it back and draws the machined surface from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/rect_d.h"

class CQvxCurves;

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

class CHeightGrid {
 public:
  enum class ReadResult { Ok, NewerVersion, Damaged };

  CHeightGrid();
  ~CHeightGrid();
  CHeightGrid(const CHeightGrid& other);
  CHeightGrid& operator=(const CHeightGrid& other);
  CHeightGrid(CHeightGrid&&) noexcept;
  CHeightGrid& operator=(CHeightGrid&&) noexcept;

  int32_t columns = 0;
  int32_t rows = 0;
  // The height of the untouched material (heights are measured from its
  // bottom). The simulator keeps it and writes it back without using it.
  double topHeight = 0.0;
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
  std::vector<float> heights;

  // Nodes at cellsPerUnit over the rectangle, every one at topHeight; false
  // (and an empty grid) when they cannot be held.
  bool Setup(const CRectD& rect, double topHeight, double cellsPerUnit);
  bool IsAllocated() const { return !heights.empty(); }
  // The tool's side profile (x the radius, y the height above its tip), as
  // CCamTool::BuildOutline draws it; the milling tables follow on first use.
  void SetTool(const CQvxCurves& outline, double diameter, bool flat);
  // Lowers every node under the tool's tip placed at (x, y, z).
  void MillAt(double x, double y, double z);
  double CellsPerUnit() const { return cellsPerUnit_; }
  bool IsFlatTool() const { return flat_; }
  double ToolDiameter() const { return diameter_; }

  // Version text "v1.00", columns, rows, cell size, the bounds (left, right,
  // bottom, top) and the heights when there are any.
  void Write(platform::ByteWriter& file) const;
  // The grid is replaced only when the whole record reads; a newer version
  // text, negative sizes, bounds that are no number or heights past the end
  // of the data leave it as it was.
  ReadResult Read(platform::ByteReader& file);

  // False outside the grid.
  bool GetCellHeight(int column, int row, double& height) const;
  bool GetCellHeight(int column, int row, float& height) const;

  // Node positions in path coordinates, and measured from the lower-left
  // corner of the bounds.
  double CellToWorldX(int column) const { return world_.x0 + column * world_.sx; }
  double CellToWorldY(int row) const { return world_.y0 + row * world_.sy; }
  double CellToCornerX(int column) const { return corner_.x0 + column * corner_.sx; }
  double CellToCornerY(int row) const { return corner_.y0 + row * corner_.sy; }
  // Both mappings from the bounds; a zero extent takes the other one around
  // the same centre, and with both zero the mappings stay as they were.
  void ComputeMapping();

 private:
  struct Mapping {
    double x0 = 0.0, y0 = 0.0, sx = 1.0, sy = 1.0;
  };
  Mapping world_, corner_;
  void BuildTables();

  double cellsPerUnit_ = 1.0;
  std::unique_ptr<CQvxCurves> outline_;
  double diameter_ = 0, squaredRadius_ = 0;
  int32_t radiusCells_ = 0;
  bool flat_ = false, tablesReady_ = false;
  CRectD reach_;
  int32_t samples_ = 0;  // n
  double sampleStep_ = 0;
  std::vector<float> profile_;  // n + 1 heights above the tip
  int32_t radialSide_ = 0;
  std::vector<float> radial_;  // by offset in sample steps, radialSide_ squared
};
