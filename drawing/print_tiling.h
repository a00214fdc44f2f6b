#pragma once
// How a print area lies over a grid of overlapping sheets. All lengths share
// one unit: paper millimetres for the printing views, drawing lengths for the
// grid shown on screen.

#include <cstdint>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class PrintTiling {
 public:
  PrintTiling(const CPoint2D& centre, double areaWidth, double areaHeight, double paperWidth, double paperHeight,
              int32_t landscape, double overlapX, double overlapY, uint8_t fanfold, uint8_t centred, double offsetX,
              double offsetY);

  double StepX() const { return paperWidth_ - overlapX_; }
  double StepY() const { return paperHeight_ - overlapY_; }
  // At least 1; a step of 0 or less (an overlap as large as the paper)
  // gives 1 instead of dividing by it.
  int PagesAcross() const;
  int PagesDown() const;
  double OffsetX() const;
  double OffsetY() const;
  const CRectD& GetArea() const { return area_; }
  double PaperWidth() const { return paperWidth_; }
  double PaperHeight() const { return paperHeight_; }
  double OverlapX() const { return overlapX_; }
  double OverlapY() const { return overlapY_; }
  // Lower-left corner of the sheet in column j and row i (rows from the bottom).
  CPoint2D SheetCorner(int column, int row) const;

 private:
  CRectD area_;
  double paperWidth_, paperHeight_;
  int32_t landscape_;
  double overlapX_, overlapY_;
  uint8_t fanfold_, centred_;
  double offsetX_, offsetY_;
};

namespace drawing {
// Pages of a print job: across x down, at least 1.
int PrintPageCount(int across, int down);
// The cell of page p (from 1): its column and its row counted from the
// bottom; sheet 1 is the top-left cell when firstCellTop is set, else the
// bottom-left one.
void PrintPageCell(int page, int across, int down, bool firstCellTop, int& column, int& row);
}  // namespace drawing
