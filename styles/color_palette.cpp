/*
 * Builds the default colours from a rule, keeps one drawing palette with marks for the colours in
 * use, and turns that state into chooser cells, index names and combo box contents. CellRect and
 * HitTest mirror each other through a pair of row tables. The marks have to be set before the
 * combo contents are built, because a shortened list offers colours from 10 up only when they are
 * marked. Streams and palette files share one layout, 256 values of four bytes in index order.
 */
#include "styles/color_palette.h"

#include <cmath>

#include "platform/string_table.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace {

std::array<ColorRef, 256> BuildDefaultPalette() {
  std::array<ColorRef, 256> p{};
  p[0] = MakeRgb(0, 0, 0);
  p[1] = MakeRgb(255, 0, 0);
  p[2] = MakeRgb(255, 255, 0);
  p[3] = MakeRgb(0, 255, 0);
  p[4] = MakeRgb(0, 255, 255);
  p[5] = MakeRgb(0, 0, 255);
  p[6] = MakeRgb(255, 0, 255);
  p[7] = MakeRgb(0, 0, 0);
  p[8] = MakeRgb(128, 128, 128);
  p[9] = MakeRgb(192, 192, 192);
  static constexpr int kLevels[5] = {255, 204, 153, 127, 76};
  // Indexes 10 to 249 are 24 hues of 10 shades. An even shade is pure; an odd one is raised by
  // half its level. Index 32 has hue 2, shade 2, level 204 and m 0; f is 0.5, so rise is 102 and
  // the colour (204, 102, 0). Index 31 has level 255 and m 127, giving (255, 191, 127).
  for (int i = 10; i < 250; ++i) {
    const int h = (i - 10) / 10, k = (i - 10) % 10;
    const int L = kLevels[k / 2];
    const int m = (k % 2) ? L / 2 : 0;
    const int s = h / 4;
    const double f = (h % 4) / 4.0;
    const int rise = m + static_cast<int>(std::floor(f * (L - m)));
    const int fall = m + static_cast<int>(std::floor((1.0 - f) * (L - m)));
    int r = 0, g = 0, b = 0;
    // s runs from 0 to 5, a sixth of the colour circle each; the default case is 5 and leads from
    // magenta back towards red.
    switch (s) {
      case 0: r = L, g = rise, b = m; break;
      case 1: r = fall, g = L, b = m; break;
      case 2: r = m, g = L, b = rise; break;
      case 3: r = m, g = fall, b = L; break;
      case 4: r = rise, g = m, b = L; break;
      default: r = L, g = m, b = fall; break;
    }
    p[static_cast<size_t>(i)] = MakeRgb(r, g, b);
  }
  // Drawings made with the default palette hold this value here; the rule would give (127, 255, 159).
  p[101] = MakeRgb(127, 255, 129);
  static constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) p[static_cast<size_t>(250 + i)] = MakeRgb(kGreys[i], kGreys[i], kGreys[i]);
  return p;
}

// Grid rows from the top hold these shades.
constexpr int kShadeOfRow[10] = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
// The inverse of kShadeOfRow: row 0 holds shade 8, and shade 8 is in row 0. Change both together,
// or a click picks another colour than the cell shows.
constexpr int kRowOfShade[10] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
constexpr int kGridGap = 5;
}  // namespace

const std::array<ColorRef, 256>& DefaultPalette() {
  static const auto p = BuildDefaultPalette();
  return p;
}

PixelRect ColorGridGeometry::CellRect(int index) const {
  const int w = basicRow.width / 9;
  if (index == -1) return background;
  if (index >= 1 && index <= 9) return {basicRow.left + (index - 1) * w, basicRow.top, w, w};
  if (index >= 250 && index <= 255) return {greyRow.left + (index - 250) * w, greyRow.top, w, w};
  if (index >= 10 && index < 250) {
    // With a grid of 240 by 105 a cell is 10 by 10. Index 101 is column 9, shade 1, row 5, so it
    // sits 90 to the right and 55 down, 5 of which are the gap.
    const int cw = grid.width / 24, rh = (grid.height - kGridGap) / 10;
    const int column = (index - 10) / 10, row = kRowOfShade[(index - 10) % 10];
    return {grid.left + column * cw, grid.top + row * rh + (row >= 5 ? kGridGap : 0), cw, rh};
  }
  return {};
}

int ColorGridGeometry::HitTest(int x, int y) const {
  if (background.Contains(x, y)) return -1;
  if (grid.Contains(x, y)) {
    const int cw = grid.width / 24, rh = (grid.height - kGridGap) / 10;
    // A grid under 24 wide or 15 high has cells of size 0, which would divide by zero below.
    if (cw <= 0 || rh <= 0) return -1;
    const int dy = y - grid.top;
    int row = 0;
    if (dy < 5 * rh) row = dy / rh;
    else if (dy < 5 * rh + kGridGap) return -1;
    else row = 5 + (dy - 5 * rh - kGridGap) / rh;
    const int column = (x - grid.left) / cw;
    // Integer division can leave pixels over at the right and bottom: in a grid 250 wide, column
    // 24 starts at 240 and belongs to no cell.
    if (row > 9 || column >= 24) return -1;
    return 10 + 10 * column + kShadeOfRow[row];
  }
  const int w = basicRow.width / 9;
  if (w <= 0) return -1;
  if (basicRow.Contains(x, y)) {
    const int column = (x - basicRow.left) / w;
    return column < 9 ? 1 + column : -1;
  }
  if (greyRow.Contains(x, y)) {
    const int column = (x - greyRow.left) / w;
    return column < 6 ? 250 + column : -1;
  }
  return -1;
}

CDialColor::CDialColor() { ResetPalette(); }

ColorRef CDialColor::GetPaletteColor(int index) const {
  if (index < 0 || index > 255) return 0;
  return palette_[static_cast<size_t>(index)];
}

void CDialColor::SetPaletteColor(int index, ColorRef color) {
  // Drops the top byte, so the entry can equal a MakeRgb value in IsPaletteColor.
  if (index >= 0 && index <= 255) palette_[static_cast<size_t>(index)] = color & 0xFFFFFF;
}

void CDialColor::SetDarkBackground(bool dark) {
  const ColorRef c = dark ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
  palette_[0] = c;
  palette_[7] = c;
}

bool CDialColor::IsPaletteColor(ColorRef color) const {
  for (const ColorRef c : palette_)
    if (c == color) return true;
  return false;
}

void CDialColor::ResetPalette() { palette_ = DefaultPalette(); }

bool CDialColor::ReadPalette(platform::ByteReader& in) {
  for (auto& entry : palette_) {
    // Checked before the read so that a partial value is never stored: with 10 bytes, entries 0
    // and 1 are set, then the call fails with 2 bytes left.
    if (in.Remaining() < 4) {
      in.Fail();
      return false;
    }
    uint32_t v = 0;
    in.ReadU32(v);
    entry = v;
  }
  return true;
}

void CDialColor::WritePalette(platform::ByteWriter& out) const {
  for (const ColorRef c : palette_) out.WriteU32(c);
}

bool CDialColor::LoadPaletteFile(const std::string& path) {
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  ReadPalette(in);  // a short file keeps the entries past its end
  return true;
}

bool CDialColor::SavePaletteFile(const std::string& path) const {
  platform::ByteWriter out;
  WritePalette(out);
  return styles::SaveStyleFile(path, out);
}

void CDialColor::MarkUsedColors(std::span<const int> entityColors, std::span<const int> fillColors) {
  // Both sets start empty, so marks made earlier with MarkUsed are lost.
  used_.fill(0);
  usedFill_.fill(0);
  for (const int c : entityColors) MarkUsed(c, false);
  for (const int c : fillColors) MarkUsed(c, true);
}

void CDialColor::MarkUsed(int index, bool fill) {
  if (index < 0 || index > 255) return;
  (fill ? usedFill_ : used_)[static_cast<size_t>(index)] = 1;
}

bool CDialColor::IsUsed(int index, bool fill) const {
  if (index < 0 || index > 255) return false;
  return (fill ? usedFill_ : used_)[static_cast<size_t>(index)] != 0;
}

std::string CDialColor::GetColorName(int index, bool blackForm) {
  namespace tid = platform::text_id;
  static constexpr int kNames[10] = {tid::kColorNameBlack, tid::kColorNameRed,    tid::kColorNameYellow,
                                     tid::kColorNameGreen, tid::kColorNameCyan,   tid::kColorNameBlue,
                                     tid::kColorNamePurple, 0,                    tid::kColorNameGrey,
                                     tid::kColorNameLightGrey};
  // Handled before the table, whose slot 7 holds 0 and no text.
  if (index == 7) return platform::LoadText(blackForm ? tid::kColorNameBlack : tid::kColorNameWhiteBlack);
  if (index >= 0 && index <= 9) return platform::LoadText(kNames[index]);
  return platform::text::StrFormat(platform::LoadText(tid::kColorNameNumbered).c_str(), index);
}

int CDialColor::ParseIndexText(std::string_view text) {
  const auto t = platform::text::Trim(text);
  if (t == platform::LoadText(platform::text_id::kByBlock) || t == "ByBlock") return -2;
  if (t == platform::LoadText(platform::text_id::kByLayer) || t == "ByLayer") return -1;
  if (t == platform::LoadText(platform::text_id::kByBoundary) || t == "ByBoundary") return -1;
  const int v = platform::text::ParseIntPrefix(t);
  // A parsed -2 or -1 becomes 0, so the special codes come from the words alone; 300 becomes 255.
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

std::string CDialColor::IndexText(int index) {
  if (index == -2) return platform::LoadText(platform::text_id::kByBlock);
  if (index == -1) return platform::LoadText(platform::text_id::kByLayer);
  return std::to_string(index);
}

bool CDialColor::Shown(int index, bool allColors, bool fillOnly) const {
  if (allColors || index < 10) return true;
  return fillOnly ? IsUsed(index, true) : (IsUsed(index, false) || IsUsed(index, true));
}

CDialColor::ComboContents CDialColor::FillColorCombo(int layerColor, bool allColors) const {
  ComboContents c;
  // Maps a palette index to its picture, -1 for none. In a shortened list with nothing marked,
  // colours 1 to 9 get pictures 0 to 8; a layer colour of 40 then gets picture 9 but no item of
  // its own, since imageOf is not updated for it.
  std::vector<int> imageOf(256, -1);
  for (int i = 1; i < 256; ++i)
    if (Shown(i, allColors, false)) {
      imageOf[static_cast<size_t>(i)] = static_cast<int>(c.imageColors.size());
      c.imageColors.push_back(i);
    }
  int layerImage = -1;
  if (layerColor >= 0 && layerColor <= 255) {
    layerImage = imageOf[static_cast<size_t>(layerColor)];
    if (layerImage < 0) {  // the layer's colour is not listed: give it its own picture
      layerImage = static_cast<int>(c.imageColors.size());
      c.imageColors.push_back(layerColor);
    }
  }
  c.items.push_back({"  " + platform::LoadText(platform::text_id::kByLayer), -1, layerImage});
  // The picture of colour 7 exists in either list, because Shown accepts indexes below 10.
  c.items.push_back({"  " + platform::LoadText(platform::text_id::kByBlock), -2, imageOf[7]});
  for (int i = 1; i < 256; ++i)
    if (imageOf[static_cast<size_t>(i)] >= 0)
      c.items.push_back({"  " + GetColorName(i), i, imageOf[static_cast<size_t>(i)]});
  if (!allColors) c.items.push_back({"  " + platform::LoadText(platform::text_id::kMoreColors), -4, -1});
  return c;
}

CDialColor::ComboContents CDialColor::FillFillColorCombo(bool allColors) const {
  ComboContents c;
  c.items.push_back({"  " + platform::LoadText(platform::text_id::kByBoundary), -1, -1});
  for (int i = 1; i < 256; ++i)
    if (Shown(i, allColors, true)) {
      // The size is read before the push, so it is the number of the picture added next.
      c.items.push_back({"  " + GetColorName(i), i, static_cast<int>(c.imageColors.size())});
      c.imageColors.push_back(i);
    }
  if (!allColors) c.items.push_back({"  " + platform::LoadText(platform::text_id::kMoreColors), -4, -1});
  return c;
}

int CDialColor::SelectComboItem(const std::vector<ComboItem>& items, std::string_view remembered) {
  // The combo texts begin with two blanks, so the remembered text has to include them. An empty
  // one matches the first item; no match also gives 0.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text.compare(0, remembered.size(), remembered) == 0) return static_cast<int>(i);
  return items.empty() ? -1 : 0;
}
