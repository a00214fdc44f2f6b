/*
 * Computes page rectangles, zoom ratios and page moves for a print preview and draws nothing
 * itself. PageRect works from the sizes given by CalcPageDisplaySize and SetUnscaledPageSize, so
 * both come first; the former depends on the grid, the page range and the zoom state and is needed
 * again when one of them changes. Zoom state 0 is the grid, the others show one page, and
 * zoomOutPages_ remembers the grid's page count meanwhile. Page moves end in SetCurrentPage, which
 * keeps them within the range.
 */
#include "app/preview_layout.h"

#include <algorithm>
#include <cstdint>

namespace {
// The 64-bit product cannot overflow; the quotient is cut toward zero, not rounded.
int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}
}  // namespace

PreviewRatio ZoomStateRatio(int state, PreviewRatio z) {
  const int cx = z.numerator, cy = z.denominator;
  switch (state) {
    case 0: return z;
    // Halfway between the zoom-out ratio and state 2: 50/100 gives 75/100 before 1/1, and 150/100
    // gives 175/100 before 200/100.
    case 1: return cx < cy ? PreviewRatio{(cx + cy) / 2, cy} : PreviewRatio{(3 * cx - cy) / 2, cy};
    case 2: return cx < cy ? PreviewRatio{1, 1} : PreviewRatio{2 * cx - cy, cy};
    case 3: return {15, 10};
    case 4: return {25, 10};
    case 5: return {4, 1};
    case 6: return {8, 1};
    case 7: return {16, 1};
    default: return {32, 1};
  }
}

PreviewRatio FitRatio(PreviewSize display, PreviewSize page) {
  if (page.cx <= 0 || page.cy <= 0) return {1, 1};
  // The smaller of the two fits: compare display.cx / page.cx with display.cy / page.cy.
  if (static_cast<int64_t>(display.cx) * page.cy < static_cast<int64_t>(display.cy) * page.cx)
    return {display.cx, page.cx};
  return {display.cy, page.cy};
}

void PreviewLayout::SetPageRange(int minimum, int maximum) {
  minPage_ = minimum;
  // std::clamp needs ordered bounds, so the maximum is kept from falling below the minimum.
  maxPage_ = std::max(minimum, maximum);
  SetCurrentPage(currentPage_);
}

void PreviewLayout::SetCurrentPage(int page) { currentPage_ = std::clamp(page, minPage_, maxPage_); }

bool PreviewLayout::ChoosePagesPerScreen(int command) {
  const auto it = std::find_if(kPreviewGridChoices.begin(), kPreviewGridChoices.end(),
                               [&](const PreviewGridChoice& c) { return c.command == command; });
  if (it == kPreviewGridChoices.end()) return false;
  columns_ = it->columns;
  rows_ = it->rows;
  pagesShown_ = std::min(columns_ * rows_, maxPage_);
  zoomOutPages_ = pagesShown_;
  if (zoomState_ == 0 && currentPage_ >= maxPage_ - pagesShown_) currentPage_ = maxPage_ - pagesShown_ + 1;
  SetCurrentPage(currentPage_);
  return true;
}

void PreviewLayout::CalcPageDisplaySize(int clientWidth, int clientHeight, int scrollBarWidth) {
  constexpr int kUnknownRange = 0xffff;
  if (zoomState_ == 0 && maxPage_ != kUnknownRange && maxPage_ - minPage_ > 0) clientWidth -= scrollBarWidth;
  const int m = kPreviewMargin;
  int cellHeight = clientHeight;
  rowPitch_ = 0;
  if (rows_ >= 2) {
    // The gaps between rows come off first: a height of 600 with 2 rows gives cells of (600 - 16 +
    // 8) / 2 = 296 and a pitch of 304.
    cellHeight = (clientHeight - m * rows_ + m) / rows_;
    rowPitch_ = cellHeight + m;
  }
  columnPitch_ = columns_ > 2 ? (clientWidth - m) / columns_ : (clientWidth - m) / 2;
  display_ = {(clientWidth - m * columns_ - m) / columns_, cellHeight - 2 * m};
}

PreviewRect PreviewLayout::PageRect(int n) const {
  const PreviewRatio r = CurrentRatio();
  const int w = MulDiv(unscaled_.cx, r.numerator, r.denominator);
  const int h = MulDiv(unscaled_.cy, r.numerator, r.denominator);
  PreviewRect rect{kPreviewMargin, kPreviewMargin, w + kPreviewMargin + 3, h + kPreviewMargin + 3};
  if (zoomState_ != 0) return rect;
  // Centres the page in its cell; n runs along the rows, so with 3 columns n = 4 lands in column 1
  // of row 1.
  const int dx = (display_.cx - rect.Width()) / 2 - 1 + (n % columns_) * columnPitch_;
  const int dy = (display_.cy - rect.Height()) / 2 - 1 + (n / columns_) * rowPitch_;
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

PreviewSize PreviewLayout::ZoomedInScrollSize() const {
  const PreviewRect r = PageRect(0);
  return {r.Width() + 2 * kPreviewMargin, r.Height() + 2 * kPreviewMargin};
}

void PreviewLayout::KeepLastScreenful() {
  if (currentPage_ >= maxPage_ - pagesShown_) SetCurrentPage(maxPage_ - pagesShown_ + 1);
}

void PreviewLayout::SetZoomState(int state, int page) {
  state = std::clamp(state, 0, kMostZoomState);
  if (state == zoomState_) return;
  const int previous = zoomState_;
  zoomState_ = state;
  if (state == 0) {
    pagesShown_ = zoomOutPages_;
  } else {
    pagesShown_ = 1;
    // page is a place on the screen: with page 7 first in the grid, a click on index 2 shows page
    // 9.
    if (previous == 0) currentPage_ += page;
  }
  SetCurrentPage(currentPage_);
}

void PreviewLayout::Click(int page) {
  SetZoomState(zoomState_ < kMostZoomState ? zoomState_ + 1 : 0, page);
  // A single page may be the last one, so the grid has to start earlier: with 4 shown, page 10 of
  // 10 becomes 7.
  if (zoomState_ == 0) KeepLastScreenful();
}

void PreviewLayout::LastPage() { SetCurrentPage(std::max(minPage_, maxPage_ - pagesShown_ + 1)); }

void PreviewLayout::ScrollPages(Scroll code, int thumbPage) {
  // A tenth of the range, rounded up: pages 1 to 25 give (24 + 9) / 10 = 3.
  const int step = (maxPage_ - minPage_ + 9) / 10;
  switch (code) {
    case Scroll::LineUp:
      if (currentPage_ != 0) SetCurrentPage(currentPage_ - 1);
      break;
    case Scroll::LineDown:
      // Stops at the last full screen: with 10 pages and 4 shown, 6 moves to 7 and 7 stays.
      if (maxPage_ - pagesShown_ >= currentPage_) SetCurrentPage(currentPage_ + 1);
      break;
    case Scroll::PageUp: SetCurrentPage(currentPage_ - step); break;
    case Scroll::PageDown: SetCurrentPage(currentPage_ + step); break;
    case Scroll::Thumb: SetCurrentPage(thumbPage); break;
    case Scroll::Top: SetCurrentPage(minPage_); break;
    case Scroll::Bottom: SetCurrentPage(maxPage_); break;
  }
}
