/*
 * Works out how many overlapping sheets cover a print area, where their grid lies and which cell a
 * page falls in. The constructor fixes the area's rectangle and the overlaps; page counts come
 * from the steps, and offsets and sheet corners from the counts, worked out again on each call.
 */
#include "drawing/print_tiling.h"

#include <algorithm>

namespace {
// A remainder of more than 1 % of a step starts a new sheet; less is left
// to the overlap and the margins.
constexpr double kNewSheetFraction = 0.99;

int Pages(double length, double overlap, double step) {
  if (!(step > 0.0)) return 1;
  // With a step of 200 and an overlap of 10, a length of 500 gives 490 / 200 + 0.99 = 3.44, so 3
  // sheets; 411 gives 2.995, so 2.
  const double n = (length - overlap) / step + kNewSheetFraction;
  // Beyond any real job; keeps the conversion defined for absurd sizes.
  constexpr double kMostPages = 1e6;
  if (!(n >= 1.0)) return 1;
  return static_cast<int>(std::min(n, kMostPages));
}
}  // namespace

PrintTiling::PrintTiling(const CPoint2D& centre, double areaWidth, double areaHeight, double paperWidth,
                         double paperHeight, int32_t landscape, double overlapX, double overlapY, uint8_t fanfold,
                         uint8_t centred, double offsetX, double offsetY)
    : paperWidth_(paperWidth),
      paperHeight_(paperHeight),
      landscape_(landscape),
      overlapX_(overlapX),
      overlapY_(overlapY),
      fanfold_(fanfold),
      centred_(centred),
      offsetX_(offsetX),
      offsetY_(offsetY) {
  area_.left = centre.x - areaWidth / 2;
  area_.top = centre.y + areaHeight / 2;
  area_.right = centre.x + areaWidth / 2;
  area_.bottom = centre.y - areaHeight / 2;
  // Continuous paper has no overlap along its feed.
  if (fanfold_ == 1) {
    if (landscape_ != 0) {
      overlapX_ = 0.0;
    } else {
      overlapY_ = 0.0;
    }
  }
}

int PrintTiling::PagesAcross() const { return Pages(area_.Width(), overlapX_, StepX()); }

int PrintTiling::PagesDown() const { return Pages(area_.Height(), overlapY_, StepY()); }

double PrintTiling::OffsetX() const {
  // Negative when the sheets reach past the area: three steps of 200 and an overlap of 10 cover
  // 610, which puts an area of 500 at -55.
  if (centred_ == 1) return (area_.Width() - (StepX() * PagesAcross() + overlapX_)) / 2;
  return offsetX_;
}

double PrintTiling::OffsetY() const {
  if (centred_ == 1) return (area_.Height() - (StepY() * PagesDown() + overlapY_)) / 2;
  return offsetY_;
}

CPoint2D PrintTiling::SheetCorner(int column, int row) const {
  return CPoint2D(area_.left + OffsetX() + column * StepX(), area_.bottom + OffsetY() + row * StepY());
}

int drawing::PrintPageCount(int across, int down) { return std::max(1, across * down); }

void drawing::PrintPageCell(int page, int across, int down, bool firstCellTop, int& column, int& row) {
  across = std::max(1, across);
  down = std::max(1, down);
  // Page 4 on a grid 3 across and 2 down has index 3: column 0, and row 0 with the first cell at
  // the top, else row 1.
  const int index = std::max(0, page - 1);
  column = index % across;
  row = firstCellTop ? down - 1 - index / across : index / across;
}
