#pragma once
// How the plan picture is cut into textures of at most 1024 x 1024 pixels.

#include <vector>

namespace preview3d {

inline constexpr int kTileTexels = 1024;

struct PictureTileCrop {
  int column = 0, row = 0;  // row 0 at the bottom of the picture
  // Pixel columns [left, right) and rows [bottom, top) counted up from the bottom edge.
  int left = 0, right = 0, bottom = 0, top = 0;
};

struct PictureTileLayout {
  int columns = 0, rows = 0;
  std::vector<PictureTileCrop> tiles;  // rows from the bottom, columns from the left
};

PictureTileLayout LayoutPictureTiles(int width, int height);

}  // namespace preview3d
