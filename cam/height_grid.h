#pragma once
// The height grid of a milling stock: columns x rows single-precision heights
// in row-major order (column index fastest) over a rectangle of the job. The
// machining writes it into the simulation packet; the milling simulator reads
// it back and draws the machined surface from it.

#include <cstdint>
#include <vector>

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

class CHeightGrid {
 public:
  enum class ReadResult { Ok, NewerVersion, Damaged };

  int32_t columns = 0;
  int32_t rows = 0;
  // Kept and written back; the simulator does not use it.
  double cellSize = 0.0;
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
  std::vector<float> heights;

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
};
