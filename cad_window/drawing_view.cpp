/*
 * Shows a world window through a scroll area measured in pixels, of which the viewport is the
 * visible part. World y grows upwards and device y downwards. A zoom either enlarges the scroll
 * area around an unchanged world window, or sets a new world window on a scroll area about the
 * size of the viewport. Both ways go through SetScrollSizes, which rebuilds the mapping from the
 * world window, so that window must be set first. The host is told of scroll changes and asked to
 * repaint.
 */
#include "cad_window/drawing_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/string_table.h"
#include "platform/text.h"

using cad_window::ScrollCode;

namespace {
std::atomic<int> g_liveViews{0};

// An area narrower than this has no size to zoom to.
constexpr double kLeastZoomSize = 1e-9;

// The cast cuts towards zero, so this rounds properly for zero and positive values only: 2.5 gives
// 3, but -2.7 gives -2.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }
}  // namespace

CDrawingScrollView::CDrawingScrollView(cad_window::ViewHost& host) : host_(host) {
  ++g_liveViews;
  lastHistoryPush_ = host_.NowSeconds();
}

CDrawingScrollView::~CDrawingScrollView() { --g_liveViews; }

int CDrawingScrollView::LiveViewCount() { return g_liveViews.load(); }

// Gives a position in the scroll area, with the scroll offset still in it; WorldToClient takes the
// offset off.
int CDrawingScrollView::WorldToDeviceX(double x) const { return static_cast<int>(x * scaleX_ + originX_ + 0.5); }
int CDrawingScrollView::WorldToDeviceY(double y) const { return static_cast<int>(y * scaleY_ + originY_ + 0.5); }

void CDrawingScrollView::SetScrollSizesFromFrame(int totalWidth, int totalHeight, int frameClientWidth,
                                                 int frameClientHeight) {
  frameClientWidth_ = frameClientWidth;
  frameClientHeight_ = frameClientHeight;
  SetScrollSizes(totalWidth, totalHeight);
}

void CDrawingScrollView::SetScrollSizes(int width, int height) {
  scrollWidth_ = std::max(1, width);
  scrollHeight_ = std::max(1, height);
  const int frameW = frameClientWidth_ > 0 ? frameClientWidth_ : viewportWidth_;
  const int frameH = frameClientHeight_ > 0 ? frameClientHeight_ : viewportHeight_;
  // A page is half the frame and a line a fifteenth of a page: a frame of 900 pixels gives 450 and
  // 30. The lower bound of 1 keeps small frames scrolling, since a page of 10 would otherwise give
  // a line of 0.
  pageX_ = std::max(1, RoundHalfUp(frameW / 2.0));
  pageY_ = std::max(1, RoundHalfUp(frameH / 2.0));
  lineX_ = std::max(1, pageX_ / 15);
  lineY_ = std::max(1, pageY_ / 15);
  // The mapping and the scroll range both depend on the new sizes, and the host is told last so
  // that it reads a consistent state.
  RefitViewMapping();
  ClampScroll();
  host_.ScrollStateChanged();
}

void CDrawingScrollView::SetScrollPositions(int x, int y, bool scrollWindow) {
  scrollX_ = x;
  scrollY_ = y;
  ClampScroll();
  host_.ScrollStateChanged();
  if (scrollWindow) RedrawDrawing(false);
}

std::string CDrawingScrollView::FormatSelectPrompt(int formatId, int textId) {
  return platform::FormatText(formatId, platform::LoadText(textId));
}

std::string CDrawingScrollView::FormatSelectPrompt2(int formatId, int firstTextId, int secondTextId) {
  const std::string format = platform::LoadText(formatId);
  return platform::text::StrFormat(format.c_str(), platform::LoadText(firstTextId).c_str(),
                                   platform::LoadText(secondTextId).c_str());
}

void CDrawingScrollView::SetViewportSize(int width, int height) {
  viewportWidth_ = std::max(1, width);
  viewportHeight_ = std::max(1, height);
  // The fitted view belonged to the old window size; clearing the flag lets the next ZoomExtents
  // work again. The mapping stays as it is, since it depends on the scroll area and not on the
  // viewport.
  atExtents_ = false;
  ClampScroll();
}

void CDrawingScrollView::SetWorldWindow(const CRectD& world) {
  world_ = world;
  UpdateWorldSize();
}

void CDrawingScrollView::UpdateWorldSize() {
  worldWidth_ = world_.right - world_.left;
  worldHeight_ = world_.top - world_.bottom;
}

void CDrawingScrollView::FitToAspect(CRectD& w, double aspect) {
  const double width = w.right - w.left, height = w.top - w.bottom;
  // Written as a negation so that a NaN aspect is refused too. A rectangle without height is left
  // unchanged.
  if (!(aspect > 0.0) || height <= 0.0) return;
  // Only the side that is too short grows, equally at both ends, so the centre stays and nothing
  // is cut off: 10 by 10 at aspect 2 grows by 5 on the left and right to 20 by 10.
  if (width / height >= aspect) {
    const double grow = (width / aspect - height) / 2;
    w.top += grow;
    w.bottom -= grow;
  } else {
    const double grow = (height * aspect - width) / 2;
    w.left -= grow;
    w.right += grow;
  }
}

void CDrawingScrollView::RefitViewMapping() {
  geometry::DeviceRect device{kScrollMargin, kScrollMargin, scrollWidth_ - kScrollMargin,
                              scrollHeight_ - kScrollMargin};
  // A scroll area no larger than its two margins would leave no room to fit into; one pixel is
  // kept so that the scale is not taken from an empty or reversed rectangle.
  if (device.right <= device.left) device.right = device.left + 1;
  if (device.bottom <= device.top) device.bottom = device.top + 1;
  CRectD w = world_;
  // Only a window empty in both directions is replaced, and only in this copy; world_ keeps its
  // value.
  if (w.right - w.left <= 0.0 && w.top - w.bottom <= 0.0) w.Set(-1.0, -1.0, 1.0, 1.0);
  mapping_.FitRect(device, w, true, 0);
  scaleX_ = mapping_.scaleX;
  scaleY_ = mapping_.scaleY;
  // Turns the mapping into the form world * scale + origin used by WorldToDeviceX and
  // WorldToDeviceY: with origin 100 and scale 2 this is -200, so world 150 lands on 100.
  originX_ = -mapping_.originX * mapping_.scaleX;
  originY_ = -mapping_.originY * mapping_.scaleY;
}

CPoint2D CDrawingScrollView::ClientToWorld(int x, int y) const {
  return CPoint2D(mapping_.ToWorldX(x + scrollX_), mapping_.ToWorldY(y + scrollY_));
}

void CDrawingScrollView::WorldToClient(double x, double y, int& outX, int& outY) const {
  outX = mapping_.ToDeviceX(x) - scrollX_;
  outY = mapping_.ToDeviceY(y) - scrollY_;
}

CRectD CDrawingScrollView::GetCurrentViewRect() const {
  CRectD r;
  mapping_.ToWorldRect(r, scrollX_, scrollY_, scrollX_ + viewportWidth_, scrollY_ + viewportHeight_);
  return r;
}

void CDrawingScrollView::ZoomExtents(const CRectD& extents) {
  // The flag is not tied to the argument: different extents are ignored as well until a zoom, a
  // resize or a line scroll that enlarges the area clears it.
  if (atExtents_) return;
  CRectD w = extents;
  // A single point is widened first, because FitToAspect would leave its zero height alone.
  if (w.right - w.left < kLeastZoomSize && w.top - w.bottom < kLeastZoomSize) w.Inflate(1.0, 1.0);
  const int cw = std::max(1, viewportWidth_ - kScrollMargin);
  const int ch = std::max(1, viewportHeight_ - kScrollMargin);
  FitToAspect(w, static_cast<double>(cw) / ch);
  SetWorldWindow(w);
  scrollX_ = scrollY_ = 0;
  SetScrollSizes(cw, ch);
  atExtents_ = true;
  RedrawDrawing(false);
}

bool CDrawingScrollView::ZoomWindow(const CRectD& area) {
  CRectD a;
  a.Set(area.left, area.bottom, area.right, area.top);
  // One side that is too thin is enough to refuse, whereas ZoomExtents widens the area only when
  // both are.
  if (a.right - a.left < kLeastZoomSize || a.top - a.bottom < kLeastZoomSize) return false;
  ZoomToViewRecord(ViewRecord(a));
  return true;
}

void CDrawingScrollView::ZoomToViewRecord(const ViewRecord& record) {
  CRectD w = record.rect;
  if (w.right - w.left < kLeastZoomSize || w.top - w.bottom < kLeastZoomSize) return;
  FitToAspect(w, static_cast<double>(viewportWidth_) / viewportHeight_);
  ShowVisibleArea(w);
  RedrawDrawing(false);
}

void CDrawingScrollView::ShowVisibleArea(const CRectD& visible) {
  // The scroll area becomes the window; the world window is what lies
  // inside its margin, so that the window shows the area itself.
  const double mx = (visible.right - visible.left) * kScrollMargin / viewportWidth_;
  // Converts the margin from pixels to world units: a window 1000 pixels wide showing 100 units
  // loses 0.1 unit per margin pixel on each side, which keeps the scale at 10 pixels per unit.
  const double my = (visible.top - visible.bottom) * kScrollMargin / viewportHeight_;
  CRectD w = visible;
  w.left += mx;
  w.right -= mx;
  w.bottom += my;
  w.top -= my;
  SetWorldWindow(w);
  scrollX_ = scrollY_ = 0;
  atExtents_ = false;
  SetScrollSizes(viewportWidth_, viewportHeight_);
}

void CDrawingScrollView::ZoomByFactor(double factor, bool aboutPoint, int clientX, int clientY) {
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  if (!aboutPoint) {
    clientX = viewportWidth_ / 2;
    clientY = viewportHeight_ / 2;
  }
  // Taken before anything changes; both ways of zooming below keep this world point under the same
  // pixel.
  const CPoint2D fixed = ClientToWorld(clientX, clientY);
  const double width = scrollWidth_ * factor, height = scrollHeight_ * factor;
  atExtents_ = false;
  // Zooming by scrolling leaves the world window alone and enlarges the scroll area. It is tried
  // only if the new area stays within the limit and still covers the viewport.
  bool byScrolling = width <= kMaxScrollExtent && height <= kMaxScrollExtent && width >= viewportWidth_ &&
                     height >= viewportHeight_;
  if (byScrolling) {
    // SetScrollSizes changes the mapping, the sizes and, by clamping, the scroll position, so all
    // are saved in case the attempt fails. The separate scale and origin fields need no saving,
    // because ShowVisibleArea recomputes them.
    const CViewMapping before = mapping_;
    const int sw = scrollWidth_, sh = scrollHeight_, sx = scrollX_, sy = scrollY_;
    SetScrollSizes(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    const int x = mapping_.ToDeviceX(fixed.x) - clientX, y = mapping_.ToDeviceY(fixed.y) - clientY;
    byScrolling = x >= 0 && y >= 0 && x <= scrollWidth_ - viewportWidth_ && y <= scrollHeight_ - viewportHeight_;
    if (byScrolling) {
      scrollX_ = x;
      scrollY_ = y;
      host_.ScrollStateChanged();
    } else {
      mapping_ = before;
      scrollWidth_ = sw;
      scrollHeight_ = sh;
      scrollX_ = sx;
      scrollY_ = sy;
    }
  }
  if (!byScrolling) {
    // Past what the scroll area holds, smaller than the window, or where the
    // scroll position cannot keep the point: the world window shrinks or
    // grows about the fixed point instead.
    const CRectD v = GetCurrentViewRect();
    CRectD w;
    // With the fixed point at 10, a view from 0 to 40 and factor 2, the new view runs from 5 to
    // 25: half as wide, with the point still a quarter of the way in.
    w.left = fixed.x - (fixed.x - v.left) / factor;
    w.right = fixed.x + (v.right - fixed.x) / factor;
    w.bottom = fixed.y - (fixed.y - v.bottom) / factor;
    w.top = fixed.y + (v.top - fixed.y) / factor;
    ShowVisibleArea(w);
  }
  RedrawDrawing(false);
}

bool CDrawingScrollView::ZoomPrevious() {
  if (history_.IsEmpty()) return false;
  ViewRecord previous;
  if (!history_.ZoomPrevious(ViewRecord(GetCurrentViewRect()), previous)) return false;
  ZoomToViewRecord(previous);
  return true;
}

void CDrawingScrollView::OnScroll(ScrollCode code) {
  const bool horizontal = code == ScrollCode::LineLeft || code == ScrollCode::LineRight;
  const bool line = horizontal || code == ScrollCode::LineUp || code == ScrollCode::LineDown;
  // A line step at the end of the scroll area can enlarge the area, as long as the world edge on
  // that side is still inside the limits or no limits are set. Page steps, Top and Bottom move
  // only within the existing area.
  if (line) {
    const CRectD& lim = limits_.rect;
    bool allowed = true, atEnd = false;
    switch (code) {
      case ScrollCode::LineLeft:
        allowed = !limits_.has || world_.left > lim.left;
        atEnd = scrollX_ <= 0;
        break;
      case ScrollCode::LineRight:
        allowed = !limits_.has || world_.right < lim.right;
        atEnd = scrollX_ >= std::max(0, scrollWidth_ - viewportWidth_);
        break;
      case ScrollCode::LineUp:
        allowed = !limits_.has || world_.top < lim.top;
        atEnd = scrollY_ <= 0;
        break;
      default:
        allowed = !limits_.has || world_.bottom > lim.bottom;
        atEnd = scrollY_ >= std::max(0, scrollHeight_ - viewportHeight_);
        break;
    }
    if (allowed && atEnd) {
      const int step = horizontal ? lineX_ : lineY_;
      // The absolute value is needed because world and device y run in opposite directions.
      const double worldStep = horizontal ? mapping_.LengthToWorldX(step) : std::fabs(mapping_.LengthToWorldY(step));
      switch (code) {
        case ScrollCode::LineLeft: world_.left -= worldStep; break;
        case ScrollCode::LineRight: world_.right += worldStep; break;
        case ScrollCode::LineUp: world_.top += worldStep; break;
        default: world_.bottom -= worldStep; break;
      }
      UpdateWorldSize();
      // The area grows on the side scrolled to; on the left and top the
      // content moves by the step, which is the scroll.
      if (horizontal)
        SetScrollSizes(scrollWidth_ + step, scrollHeight_);
      else
        SetScrollSizes(scrollWidth_, scrollHeight_ + step);
      atExtents_ = false;
      RedrawDrawing(false);
    }
  }
  // This also runs after the area has grown. On the right, an area of 1000 in a viewport of 800
  // scrolled to 200 becomes 1020 with a line of 20, and the scroll moves on to 220. On the left,
  // the position is clamped back to 0.
  int dx = 0, dy = 0;
  switch (code) {
    case ScrollCode::LineLeft: dx = -lineX_; break;
    case ScrollCode::LineRight: dx = lineX_; break;
    case ScrollCode::LineUp: dy = -lineY_; break;
    case ScrollCode::LineDown: dy = lineY_; break;
    case ScrollCode::PageLeft: dx = -pageX_; break;
    case ScrollCode::PageRight: dx = pageX_; break;
    case ScrollCode::PageUp: dy = -pageY_; break;
    case ScrollCode::PageDown: dy = pageY_; break;
    case ScrollCode::Top: dy = -scrollY_; break;
    // Deliberately too far; ClampScroll brings it back to the last valid position.
    case ScrollCode::Bottom: dy = scrollHeight_; break;
  }
  ScrollBy(dx, dy);
}

void CDrawingScrollView::ScrollBy(int dx, int dy) {
  const int x = scrollX_, y = scrollY_;
  scrollX_ += dx;
  scrollY_ += dy;
  ClampScroll();
  // At the end of the range nothing has moved, so the host is neither told nor asked to repaint.
  if (x == scrollX_ && y == scrollY_) return;
  host_.ScrollStateChanged();
  host_.RepaintNow();
}

void CDrawingScrollView::ClampScroll() {
  // An area of 1000 in a viewport of 800 scrolls from 0 to 200. The inner maximum pins a smaller
  // area to 0 and keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, scrollWidth_ - viewportWidth_));
  scrollY_ = std::clamp(scrollY_, 0, std::max(0, scrollHeight_ - viewportHeight_));
}

void CDrawingScrollView::FeedZoomHistory() {
  const double now = host_.NowSeconds();
  // Records the current view at most once per interval, counted from construction at first; a
  // stored time of exactly 0 counts as no record yet.
  if (now - lastHistoryPush_ > kHistoryInterval || lastHistoryPush_ == 0.0) {
    history_.Push(GetCurrentViewRect());
    lastHistoryPush_ = now;
  }
}

// The argument is ignored, so every call invalidates the drawing and repaints at once.
void CDrawingScrollView::RedrawDrawing(bool) {
  pendingRedraw_ = false;
  host_.InvalidateDrawing();
  host_.RepaintNow();
}

namespace cad_window {

void CanvasSizeFor(int clientWidth, int clientHeight, int& width, int& height) {
  // Rounded up so that the canvas is never smaller than the factor asks; a client without size
  // counts as one pixel.
  width = static_cast<int>(std::ceil(std::max(1, clientWidth) * kCanvasFactor));
  height = static_cast<int>(std::ceil(std::max(1, clientHeight) * kCanvasFactor));
}

bool PlaceCanvas(geometry::DeviceRect& canvas, int width, int height, const geometry::DeviceRect& client) {
  const bool sized = canvas.right - canvas.left == width && canvas.bottom - canvas.top == height;
  const bool covers = client.left >= canvas.left && client.top >= canvas.top && client.right <= canvas.right &&
                      client.bottom <= canvas.bottom;
  // False means the canvas can stay where it is. A canvas from 0 to 1200 serves a client from 100
  // to 1100, but one from 250 to 1250 sticks out, so the canvas is centred on 750 and runs from
  // 150 to 1350.
  if (sized && covers) return false;
  const int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
  canvas.left = cx - width / 2;
  canvas.top = cy - height / 2;
  // Taken from the left edge and not from the centre, so that an odd width stays exact and passes
  // the size test next time: centre 10 and width 5 give 8 to 13.
  canvas.right = canvas.left + width;
  canvas.bottom = canvas.top + height;
  return true;
}

}  // namespace cad_window
