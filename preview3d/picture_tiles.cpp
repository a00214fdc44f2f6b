/*
 * Cuts a picture into textures and places them side by side as flat tiles in the 3D model.
 * BuildTiles loads the file, asks LayoutPictureTiles for the crops, stretches each with
 * StretchCrop, saves it as a bitmap if the tile folder exists and adds a tile with its corners.
 * When loading, stretching or saving fails, an error is shown and the tile list is left empty.
 */
#include "preview3d/picture_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "preview3d/preview_model.h"

namespace preview3d {

PictureTileLayout LayoutPictureTiles(int width, int height) {
  PictureTileLayout layout;
  if (width <= 0 || height <= 0) return layout;
  // Rounded up, so a width of 2500 gives 3 columns of about 833 pixels: [0, 833), [833, 1666),
  // [1666, 2500). Neighbours compute their common edge by the same expression and leave no gap.
  layout.columns = (width + kTileTexels - 1) / kTileTexels;
  layout.rows = (height + kTileTexels - 1) / kTileTexels;
  const double tw = static_cast<double>(width) / layout.columns, th = static_cast<double>(height) / layout.rows;
  for (int r = 0; r < layout.rows; ++r)
    for (int c = 0; c < layout.columns; ++c)
      layout.tiles.push_back({c, r, static_cast<int>(c * tw), static_cast<int>((c + 1) * tw), static_cast<int>(r * th),
                              static_cast<int>((r + 1) * th)});
  return layout;
}

}  // namespace preview3d

namespace {

using preview3d::kTileTexels;

// Pictures without a palette of their own are shown in grey levels.
uint8_t Grey(uint32_t colour) {
  const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return static_cast<uint8_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
}

// The crop stretched over a full texture, sampled bilinearly inside the crop only.
imaging::Image StretchCrop(const imaging::Image& source, const preview3d::PictureTileCrop& crop, bool grey) {
  imaging::Image tile(kTileTexels, kTileTexels, 24);
  if (!tile.IsValid()) return tile;
  const int h = source.Height();
  // x1 and y1 are the last pixels inside the crop; the max keeps them from falling before the
  // first when a crop is empty.
  const int x0 = crop.left, x1 = std::max(crop.right, crop.left + 1) - 1;
  // Image rows run from the top.
  const int y0 = h - crop.top, y1 = std::max(h - crop.bottom, y0 + 1) - 1;
  // Source pixels per texel: 833 / 1024 = 0.81 enlarges the crop.
  const double sx = static_cast<double>(crop.right - crop.left) / kTileTexels;
  const double sy = static_cast<double>(crop.top - crop.bottom) / kTileTexels;
  for (int ty = 0; ty < kTileTexels; ++ty) {
    // Texel centres are mapped to pixel centres, hence both halves. With sy = 0.81 the first texel
    // falls about 0.1 before y0 and is clamped to it, which keeps the neighbour tile's pixels out
    // of the blend.
    const double fy = std::clamp(y0 + (ty + 0.5) * sy - 0.5, static_cast<double>(y0), static_cast<double>(y1));
    const int ya = static_cast<int>(fy), yb = std::min(ya + 1, y1);
    const double wy = fy - ya;
    uint8_t* out = tile.Row(ty);
    for (int tx = 0; tx < kTileTexels; ++tx) {
      const double fx = std::clamp(x0 + (tx + 0.5) * sx - 0.5, static_cast<double>(x0), static_cast<double>(x1));
      const int xa = static_cast<int>(fx), xb = std::min(xa + 1, x1);
      const double wx = fx - xa;
      const uint32_t c[4] = {source.PixelColour(xa, ya), source.PixelColour(xb, ya), source.PixelColour(xa, yb),
                             source.PixelColour(xb, yb)};
      for (int ch = 0; ch < 3; ++ch) {
        auto value = [&](int k) {
          return grey ? static_cast<double>(Grey(c[k])) : static_cast<double>((c[k] >> (8 * ch)) & 0xFF);
        };
        const double v = (value(0) * (1 - wx) + value(1) * wx) * (1 - wy) + (value(2) * (1 - wx) + value(3) * wx) * wy;
        out[3 * tx + (2 - ch)] = static_cast<uint8_t>(std::lround(v));  // blue, green, red
      }
    }
  }
  return tile;
}

// "Piano.bmp", then "Piano1.bmp", "Piano2.bmp" ... whichever is free.
std::string FreeTileName(const std::string& folder) {
  const std::string first = platform::paths::Join(folder, PictureTile3D::kTextureName);
  if (!platform::paths::FileExists(first)) return first;
  // A name stays free until a file is written, so the caller has to save a tile before asking for
  // the next name.
  for (int n = 1;; ++n) {
    const std::string name = platform::paths::Join(folder, "Piano" + std::to_string(n) + ".bmp");
    if (!platform::paths::FileExists(name)) return name;
  }
}

}  // namespace

int Picture3D::LoadImage(const std::string& path, const CPoint2D& a, const CPoint2D& b, double z,
                         const std::string& tileFolder) {
  return BuildTiles(path, CPoint3D(a.x, -a.y, z), CPoint3D(b.x, -b.y, z), tileFolder);
}

// p is the corner where column 0 and row 0 of the layout begin, q the opposite one; the z of the
// tiles is taken from p.
int Picture3D::BuildTiles(const std::string& path, const CPoint3D& p, const CPoint3D& q,
                          const std::string& tileFolder) {
  tiles.clear();
  if (!platform::paths::FileExists(path)) {
    platform::ShowError(platform::FormatText(platform::text_id::kPictureFileNotFound, path));
    return 0;
  }
  std::string error;
  const auto picture = imaging::LoadFile(path, &error);
  if (!picture || !picture->IsValid()) {
    platform::ShowError(platform::FormatText(platform::text_id::kPictureFileInvalid, path));
    return 0;
  }
  const bool grey = picture->PaletteSize() == 0 || picture->PaletteSize() > 256;
  const auto layout = preview3d::LayoutPictureTiles(picture->Width(), picture->Height());
  for (const auto& crop : layout.tiles) {
    const imaging::Image bitmap = StretchCrop(*picture, crop, grey);
    if (!bitmap.IsValid()) {
      tiles.clear();
      platform::ShowError(platform::LoadText(platform::text_id::kPictureCannotBeShown));
      return 0;
    }
    // Without the tile folder the tile has no bitmap and is stored without an image.
    std::string file;
    if (!tileFolder.empty() && platform::paths::FolderExists(tileFolder)) {
      file = FreeTileName(tileFolder);
      if (!imaging::SaveFile(bitmap, file, imaging::ImageType::Bmp, &error)) {
        tiles.clear();
        platform::ShowError(file + " - " + error);
        return 0;
      }
    }
    PictureTile3D* tile = AddTile();
    tile->bitmapPath = file;
    // Marks the bitmap as written here for this tile; without one there is nothing to own.
    tile->ownsFile = !file.empty();
    // Corners are spaced by tile number, not by pixels, so column 1 of 3 covers 1/3 to 2/3 and its
    // edges equal those of the adjoining tiles exactly.
    const double fx0 = static_cast<double>(crop.column) / layout.columns;
    const double fx1 = static_cast<double>(crop.column + 1) / layout.columns;
    const double fy0 = static_cast<double>(crop.row) / layout.rows;
    const double fy1 = static_cast<double>(crop.row + 1) / layout.rows;
    const double x0 = p.x + (q.x - p.x) * fx0, x1 = p.x + (q.x - p.x) * fx1;
    const double y0 = p.y + (q.y - p.y) * fy0, y1 = p.y + (q.y - p.y) * fy1;
    tile->SetCorners({x0, y0, p.z}, {x1, y0, p.z}, {x1, y1, p.z}, {x0, y1, p.z});
  }
  return 1;
}
