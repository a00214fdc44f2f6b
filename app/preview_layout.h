#pragma once
// What the multi-page print preview shows: pages per screen in a grid of
// columns and rows, nine zoom states up to 32 : 1, the placement of every
// page on screen and the page moves of the buttons, the mouse and the
// scroll bar. Device pixels throughout; all divisions are integer ones.

#include <array>

#include "platform/command_ids.h"

struct PreviewSize {
  int cx = 0, cy = 0;
};
struct PreviewRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};
struct PreviewRatio {
  int numerator = 1, denominator = 1;
};

// Pages per screen of the pop-up menu's commands (32771 to 32780).
struct PreviewGridChoice {
  int command, columns, rows;
};
inline constexpr std::array<PreviewGridChoice, 10> kPreviewGridChoices = {
    {{platform::command_id::kPreviewPages1, 1, 1},
     {platform::command_id::kPreviewPages2, 2, 1},
     {platform::command_id::kPreviewPages3, 3, 1},
     {platform::command_id::kPreviewPages4, 2, 2},
     {platform::command_id::kPreviewPages6, 3, 2},
     {platform::command_id::kPreviewPages9, 3, 3},
     {platform::command_id::kPreviewPages16, 4, 4},
     {platform::command_id::kPreviewPages20, 5, 4},
     {platform::command_id::kPreviewPages25, 5, 5},
     {platform::command_id::kPreviewPages30, 6, 5}}};
inline constexpr int kMostPreviewPages = 30;
inline constexpr int kMostZoomState = 8;
inline constexpr int kPreviewMargin = 8;

// The ratio of a zoom state, the zoom-out ratio being cx / cy.
PreviewRatio ZoomStateRatio(int state, PreviewRatio zoomOut);
// The ratio that fits the page into the display size.
PreviewRatio FitRatio(PreviewSize display, PreviewSize page);

class PreviewLayout {
 public:
  // The page range of the job (maximum 0xffff while unknown).
  void SetPageRange(int minimum, int maximum);
  int MinPage() const { return minPage_; }
  int MaxPage() const { return maxPage_; }
  int CurrentPage() const { return currentPage_; }
  int PagesShown() const { return pagesShown_; }
  int ZoomState() const { return zoomState_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // The framework's page setting: clamped to the range.
  void SetCurrentPage(int page);
  // A menu command; false (nothing changes) for another command.
  bool ChoosePagesPerScreen(int command);

  // The cell size of the grid and its pitches for the client size.
  void CalcPageDisplaySize(int clientWidth, int clientHeight, int scrollBarWidth);
  PreviewSize PageDisplaySize() const { return display_; }
  int ColumnPitch() const { return columnPitch_; }
  int RowPitch() const { return rowPitch_; }

  // The unscaled size of every page (the paper in screen pixels); the
  // zoom-out ratio follows from it and the display size.
  void SetUnscaledPageSize(PreviewSize size) { unscaled_ = size; }
  PreviewRatio ZoomOutRatio() const { return FitRatio(display_, unscaled_); }
  PreviewRatio CurrentRatio() const { return ZoomStateRatio(zoomState_, ZoomOutRatio()); }
  // The screen rectangle of the n-th page shown (from 0).
  PreviewRect PageRect(int n) const;
  // The scroll size while zoomed in.
  PreviewSize ZoomedInScrollSize() const;

  // Zoom changes; a click goes to the next state (after 8 back to the grid).
  // Zooming in from the grid shows the clicked page (page: its index on screen).
  void SetZoomState(int state, int page = 0);
  void Click(int page = 0);
  void ZoomIn() { SetZoomState(zoomState_ < kMostZoomState ? zoomState_ + 1 : zoomState_); }
  void ZoomOut() { SetZoomState(zoomState_ > 0 ? zoomState_ - 1 : 0); }
  void OneToOne() { SetZoomState(0); }
  void FirstPage() { SetCurrentPage(minPage_); }
  void LastPage();

  // Vertical scrolling while zoomed out.
  enum class Scroll { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom };
  void ScrollPages(Scroll code, int thumbPage = 0);

  // Button enabling.
  bool CanZoomIn() const { return zoomState_ < kMostZoomState; }
  bool CanZoomOut() const { return zoomState_ > 0; }
  bool CanGoFirst() const { return currentPage_ > minPage_; }
  bool CanGoLast() const { return currentPage_ + pagesShown_ - 1 < maxPage_; }
  // The pages shown on screen now (one zoomed in).
  int PagesOnScreen() const { return zoomState_ == 0 ? pagesShown_ : 1; }

 private:
  void KeepLastScreenful();

  int minPage_ = 1, maxPage_ = 1, currentPage_ = 1;
  int zoomState_ = 0;
  int pagesShown_ = 1, zoomOutPages_ = 1;
  int columns_ = 1, rows_ = 1;
  int columnPitch_ = 0, rowPitch_ = 0;
  PreviewSize display_{1, 1};
  PreviewSize unscaled_{1, 1};
};
