/*
 * Turns scroll and zoom requests into a world window, a scroll area in pixels and a position in
 * it, and keeps the world-to-pixel mapping that ties them together. A zoom normally resizes the
 * scroll area; where that area would pass its limit or fall below the window's size, the world
 * window changes instead. Changes to the world window or the area must be followed by a refit of
 * the mapping before positions are computed, then by clamping and a notice to the host. Painting
 * is asked of the host, and the free functions at the end decide between a full render and a cheap
 * preview, from the time the last render took and the zoom or pan still pending.
 */
#include "drawing_view/scroll_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/string_table.h"
#include "platform/text.h"

using drawing_view::ScrollCode;

namespace {
// Counted up in the constructor and down in the destructor; views cannot be copied, so the two
// stay paired. Atomic, so the count itself can be read from another thread.
std::atomic<int> g_liveViews{0};

// An area narrower than this has no size to zoom to.
constexpr double kLeastZoomSize = 1e-9;

int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }
}  // namespace

// Starting the history clock at the present time holds back the first history entry until
// kHistoryInterval has passed.
CDrawingScrollView::CDrawingScrollView(drawing_view::ViewHost& host) : host_(host) {
  ++g_liveViews;
  lastHistoryPush_ = host_.NowSeconds();
}

CDrawingScrollView::~CDrawingScrollView() { --g_liveViews; }

int CDrawingScrollView::LiveViewCount() { return g_liveViews.load(); }

// Gives a pixel in the scroll area, not in the window: the scroll position is not subtracted, as
// WorldToClient does. It uses the scale and origin cached by the last RefitViewMapping.
int CDrawingScrollView::WorldToDeviceX(double x) const { return static_cast<int>(x * scaleX_ + originX_ + 0.5); }
int CDrawingScrollView::WorldToDeviceY(double y) const { return static_cast<int>(y * scaleY_ + originY_ + 0.5); }

// The frame size is kept, so later calls of SetScrollSizes from zooming go on deriving page and
// line steps from it.
void CDrawingScrollView::SetScrollSizesFromFrame(int totalWidth, int totalHeight, int frameClientWidth,
                                                 int frameClientHeight) {
  frameClientWidth_ = frameClientWidth;
  frameClientHeight_ = frameClientHeight;
  SetScrollSizes(totalWidth, totalHeight);
}

// The order matters: the refit reads the new area size, the clamp needs it too, and the host is
// told last, when sizes and position agree. It does not paint; callers do that.
void CDrawingScrollView::SetScrollSizes(int width, int height) {
  scrollWidth_ = std::max(1, width);
  scrollHeight_ = std::max(1, height);
  // Until a frame size is known the viewport stands in for it. A frame 1000 pixels wide gives a
  // page of 500 and a line of 500 / 15 = 33; tiny frames still get steps of one pixel.
  const int frameW = frameClientWidth_ > 0 ? frameClientWidth_ : viewportWidth_;
  const int frameH = frameClientHeight_ > 0 ? frameClientHeight_ : viewportHeight_;
  pageX_ = std::max(1, RoundHalfUp(frameW / 2.0));
  pageY_ = std::max(1, RoundHalfUp(frameH / 2.0));
  lineX_ = std::max(1, pageX_ / 15);
  lineY_ = std::max(1, pageY_ / 15);
  RefitViewMapping();
  ClampScroll();
  host_.ScrollStateChanged();
}

// The position is clamped first, so the host may see another one than was passed in.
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

// The format must take two strings in this order. The loaded texts last until the call returns, so
// the pointers from c_str() stay valid while it formats.
std::string CDrawingScrollView::FormatSelectPrompt2(int formatId, int firstTextId, int secondTextId) {
  const std::string format = platform::LoadText(formatId);
  return platform::text::StrFormat(format.c_str(), platform::LoadText(firstTextId).c_str(),
                                   platform::LoadText(secondTextId).c_str());
}

void CDrawingScrollView::SetViewportSize(int width, int height) {
  viewportWidth_ = std::max(1, width);
  viewportHeight_ = std::max(1, height);
  // The fit was made for the old window size; clearing the flag lets ZoomExtents work again.
  atExtents_ = false;
  ClampScroll();
}

// Leaves the mapping as it was. Callers go on to SetScrollSizes or RefitViewMapping, and until
// then coordinate conversions still answer for the old window.
void CDrawingScrollView::SetWorldWindow(const CRectD& world) {
  world_ = world;
  UpdateWorldSize();
}

// Must run after each direct edit of world_, because ZoomOutPercent and ScaleWorldWindow compute
// from the cached sizes. World y grows upwards, hence top minus bottom.
void CDrawingScrollView::UpdateWorldSize() {
  worldWidth_ = world_.right - world_.left;
  worldHeight_ = world_.top - world_.bottom;
}

void CDrawingScrollView::FitToAspect(CRectD& w, double aspect) {
  const double width = w.right - w.left, height = w.top - w.bottom;
  // Written as a negation so that a NaN aspect is turned away too; a zero height would divide by
  // zero below.
  if (!(aspect > 0.0) || height <= 0.0) return;
  if (width / height >= aspect) {
    const double grow = (width / aspect - height) / 2;
    w.top += grow;
    w.bottom -= grow;
  } else {
    // A 10 by 10 window with aspect 2 grows by (10 * 2 - 10) / 2 = 5 on each side and becomes 20
    // by 10. The centre stays and nothing is cut off.
    const double grow = (height * aspect - width) / 2;
    w.left -= grow;
    w.right += grow;
  }
}

// Recomputes the mapping from the scroll area and world_, and the cached scale and origin from the
// mapping. It does not touch the scroll position, which then refers to the new pixels.
void CDrawingScrollView::RefitViewMapping() {
  geometry::DeviceRect device{fitMargin_, fitMargin_, scrollWidth_ - fitMargin_, scrollHeight_ - fitMargin_};
  // A scroll area no larger than its two margins would give an empty or reversed rectangle; one
  // pixel is kept instead.
  if (device.right <= device.left) device.right = device.left + 1;
  if (device.bottom <= device.top) device.bottom = device.top + 1;
  CRectD w = world_;
  // A window without width and height gives no scale, so a 2 by 2 square about the origin stands
  // in. world_ itself is not changed.
  if (w.right - w.left <= 0.0 && w.top - w.bottom <= 0.0) w.Set(-1.0, -1.0, 1.0, 1.0);
  mapping_.FitRect(device, w, true, fitYOffset_);
  scaleX_ = mapping_.scaleX;
  scaleY_ = mapping_.scaleY;
  // The mapping keeps its origin in world units; here it becomes a pixel offset, so that
  // WorldToDeviceX needs just one multiplication and one addition.
  originX_ = -mapping_.originX * mapping_.scaleX;
  originY_ = -mapping_.originY * mapping_.scaleY;
}

// Adds the scroll position to get from window pixels to scroll-area pixels, the space the mapping
// works in; WorldToClient subtracts it again.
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
  if (atExtents_) return;
  CRectD w = extents;
  // An area that is a single point is widened, so that there is something to scale to.
  if (w.right - w.left < kLeastZoomSize && w.top - w.bottom < kLeastZoomSize) w.Inflate(1.0, 1.0);
  const int cw = std::max(1, viewportWidth_ - kScrollMargin);
  const int ch = std::max(1, viewportHeight_ - kScrollMargin);
  FitToAspect(w, static_cast<double>(cw) / ch);
  SetWorldWindow(w);
  scrollX_ = scrollY_ = 0;
  // Comes after the new world window, because this call refits the mapping to it. The flag is set
  // after it, so that it stands for a finished fit.
  SetScrollSizes(cw, ch);
  atExtents_ = true;
  RedrawDrawing(false);
}

// True says that the area had a size; ZoomToRect can still turn it down when it reaches outside
// the fixed extents.
bool CDrawingScrollView::ZoomWindow(const CRectD& area) {
  CRectD a;
  a.Set(area.left, area.bottom, area.right, area.top);
  if (a.right - a.left < kLeastZoomSize || a.top - a.bottom < kLeastZoomSize) return false;
  ZoomToViewRecord(ViewRecord(a));
  return true;
}

void CDrawingScrollView::ZoomToViewRecord(const ViewRecord& record) {
  ZoomToRect(record.rect, true);
}

void CDrawingScrollView::ShowVisibleArea(const CRectD& visible) {
  // The scroll area becomes the window; the world window is what lies
  // inside its margin, so that the window shows the area itself.
  const double mx = (visible.right - visible.left) * kScrollMargin / viewportWidth_;
  const double my = (visible.top - visible.bottom) * kScrollMargin / viewportHeight_;
  // With a window 1000 pixels wide and 200 units to show, mx is 200 * 5 / 1000 = 1. The remaining
  // 198 units fill 990 pixels at 5 pixels a unit, and the 5-pixel margins show the missing unit on
  // each side.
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

// Chooses among three ways to zoom: scaling the scroll area, growing the world window when the
// area would be smaller than the window, and scaling the world window in enlarged mode. The anchor
// point counts just for the first; the other two keep the centre.
void CDrawingScrollView::ZoomBy(double factor, bool aboutPoint, int clientX, int clientY) {
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  // Collects the factors since the last full render, which is how far the old picture must be
  // stretched: 2 and then 1.5 make 3. FullRenderDone sets it back to 1.
  pendingZoomFactor *= factor;
  atExtents_ = false;
  const double limit = kMaxScrollExtent;
  if (factor <= 1.0) {
    if (enlarged_) {
      // Multiplying by enlargement_ gives the size the area would have without the limit. An area
      // of 150 million pixels enlarged twice counts as 300 million; a factor of 0.5 brings it to
      // 150 million, below the limit, and enlarged mode ends.
      if (factor * scrollWidth_ * enlargement_ >= limit || factor * scrollHeight_ * enlargement_ >= limit) {
        ZoomWindowAboutCentre(factor);
        return;
      }
      // Back to the world window of before: the scroll area takes the zoom again.
      CRectD v = GetCurrentViewRect();
      const CPoint2D c = v.Center();
      v.Set(c.x - v.Width() / factor / 2, c.y - v.Height() / factor / 2, c.x + v.Width() / factor / 2,
            c.y + v.Height() / factor / 2);
      // The target area v was worked out above with the enlarged mapping; once the saved world
      // window is back, that mapping is gone. The refit must then come before ShowAreaByScrolling,
      // which reads the scale.
      enlarged_ = false;
      enlargement_ = 1.0;
      SetWorldWindow(savedWorld_);
      RefitViewMapping();
      ShowAreaByScrolling(v);
      RedrawDrawing(false);
      return;
    }
    if (limits_.has) {
      // Zooming out past fixed extents shows the extents.
      const CRectD v = GetCurrentViewRect();
      // With 100 units visible, a factor of 0.5 asks for 200; if the extents are 150 wide, they
      // are shown instead. The pending factor is reset, as the old picture is no stretched form of
      // that view.
      if (v.Width() / factor > limits_.rect.Width() || v.Height() / factor > limits_.rect.Height()) {
        ZoomToExtents();
        pendingZoomFactor = 1.0;
        return;
      }
    }
    if (factor * scrollWidth_ >= viewportWidth_ && factor * scrollHeight_ >= viewportHeight_) {
      ScaleScrollArea(factor, aboutPoint, clientX, clientY);
      RepaintPreview();
      RedrawDrawing(false);
      return;
    }
    // The scroll area would be smaller than the window: the world window grows.
    pendingZoomFactor *= 0.8;
    // A factor of 0.5 becomes 100 percent, which adds a full width on each side. A false result
    // means the extents were already shown and painted, so no redraw follows.
    if (!ZoomOutPercent(static_cast<int>(1.0 / factor * 100.0 - 100.0))) return;
    RedrawDrawing(false);
    return;
  }
  if (!enlarged_ && (factor * scrollWidth_ > limit || factor * scrollHeight_ > limit)) {
    enlarged_ = true;
    // Kept at the moment of entering enlarged mode, before the world window is scaled; zooming out
    // restores it.
    savedWorld_ = world_;
  }
  if (!enlarged_) {
    ScaleScrollArea(factor, aboutPoint, clientX, clientY);
    RepaintPreview();
    RedrawDrawing(false);
    return;
  }
  ZoomWindowAboutCentre(factor);
}

// Without an anchor the window's centre is used. The products are truncated, so the area can come
// out a fraction of a pixel smaller than the exact factor.
void CDrawingScrollView::ScaleScrollArea(double factor, bool aboutPoint, int clientX, int clientY) {
  if (!aboutPoint) {
    clientX = viewportWidth_ / 2;
    clientY = viewportHeight_ / 2;
  }
  ResizeScrollAreaAbout(static_cast<int>(scrollWidth_ * factor), static_cast<int>(scrollHeight_ * factor), clientX,
                        clientY);
}

void CDrawingScrollView::ResizeScrollArea(int width, int height) {
  ResizeScrollAreaAbout(width, height, viewportWidth_ / 2, viewportHeight_ / 2);
}

void CDrawingScrollView::ResizeScrollAreaAbout(int width, int height, int clientX, int clientY) {
  // The world point under the anchor is found again after the resize, so the
  // scroll margin does not make it drift.
  const CPoint2D fixed = ClientToWorld(clientX, clientY);
  SetScrollSizes(width, height);
  // With the anchor at client x 300 and a scroll of 100, the point lies at pixel 400. Doubling the
  // area puts it near 800, so the scroll becomes about 500. Clamping may still move the point near
  // the edges of the area.
  scrollX_ = mapping_.ToDeviceX(fixed.x) - clientX;
  scrollY_ = mapping_.ToDeviceY(fixed.y) - clientY;
  ClampScroll();
  // SetScrollSizes has already told the host once, but with the old position.
  host_.ScrollStateChanged();
}

void CDrawingScrollView::RepaintPreview() {
  if (!zoomPreviewMode) return;
  // The next paint may show the stretched picture although Shift is up.
  previewNow = true;
  host_.RepaintNow();
}

// Keeps the scroll area's size and grows the world inside it, so it has to refit, clamp and tell
// the host itself. On true it has painted at most a preview, and the caller must redraw.
bool CDrawingScrollView::ZoomOutPercent(int percent) {
  const double p = percent / 100.0;
  if (limits_.has) {
    CRectD v = GetCurrentViewRect();
    v.Inflate(v.Width() * p, v.Height() * p);
    if (limits_.rect.Width() < v.Width() || limits_.rect.Height() < v.Height()) {
      ZoomToExtents();
      pendingZoomFactor = 1.0;
      return false;
    }
  }
  atExtents_ = false;
  // Taken before the world window changes, so that the same point can be put back at the centre
  // after the refit.
  const CPoint2D centre = ClientToWorld(viewportWidth_ / 2, viewportHeight_ / 2);
  world_.Inflate(worldWidth_ * p, worldHeight_ * p);
  UpdateWorldSize();
  RefitViewMapping();
  scrollX_ = mapping_.ToDeviceX(centre.x) - viewportWidth_ / 2;
  scrollY_ = mapping_.ToDeviceY(centre.y) - viewportHeight_ / 2;
  ClampScroll();
  host_.ScrollStateChanged();
  RepaintPreview();
  return true;
}

void CDrawingScrollView::ZoomWindowAboutCentre(double factor) {
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  const CRectD v = GetCurrentViewRect();
  const CPoint2D c = v.Center();
  CRectD r;
  r.Set(c.x - v.Width() / factor / 2, c.y - v.Height() / factor / 2, c.x + v.Width() / factor / 2,
        c.y + v.Height() / factor / 2);
  ZoomToRect(r, true);
}

void CDrawingScrollView::ZoomToRect(const CRectD& rect, bool redraw) {
  CRectD r;
  r.Set(rect.left, rect.bottom, rect.right, rect.top);
  if (r.Width() < kLeastZoomSize || r.Height() < kLeastZoomSize) return;
  if (limits_.has && !limits_.rect.ContainsRect(r.left, r.top, r.right, r.bottom)) return;
  atExtents_ = false;
  const CRectD v = GetCurrentViewRect();
  // The smaller ratio makes the whole rectangle fit. A view of 100 by 50 and a rectangle of 20 by
  // 20 give 5 and 2.5, so 2.5 is used and 40 by 20 units are shown about the rectangle's centre.
  const double ratio = std::min(v.Width() / r.Width(), v.Height() / r.Height());
  if (!(ratio > 0.0) || !std::isfinite(ratio)) return;
  // ZoomBy may have switched to enlarged mode already; the test keeps savedWorld_ from being
  // overwritten with a window that is already scaled.
  if (!enlarged_ && (scrollWidth_ * ratio > kMaxScrollExtent || scrollHeight_ * ratio > kMaxScrollExtent)) {
    enlarged_ = true;
    savedWorld_ = world_;
  }
  const CPoint2D c = r.Center();
  CRectD shown;
  shown.Set(c.x - v.Width() / ratio / 2, c.y - v.Height() / ratio / 2, c.x + v.Width() / ratio / 2,
            c.y + v.Height() / ratio / 2);
  if (enlarged_) {
    const CPoint2D vc = v.Center();
    ScaleWorldWindow(ratio, vc.x, vc.y);
    // ScaleWorldWindow does not touch the mapping, and the scroll position below has to be
    // computed in the new pixels.
    RefitViewMapping();
    scrollX_ = mapping_.ToDeviceX(shown.left);
    scrollY_ = mapping_.ToDeviceY(shown.top);
    ClampScroll();
    host_.ScrollStateChanged();
  } else {
    ShowAreaByScrolling(shown);
  }
  if (redraw) RedrawDrawing(false);
}

void CDrawingScrollView::ShowAreaByScrolling(const CRectD& visible) {
  // The ratio is how much larger the area must appear than now: 50 units at 10 pixels a unit take
  // 500 pixels, so a window of 1000 gives 2. An area 2010 pixels wide then becomes 2000 * 2 + 10 =
  // 4010.
  const double ratio = std::min(viewportWidth_ / (visible.Width() * mapping_.scaleX),
                                viewportHeight_ / (visible.Height() * std::fabs(mapping_.scaleY)));
  // The margin stays the same size, so the drawing's part of the area scales.
  const double width = std::round((scrollWidth_ - 2 * kScrollMargin) * ratio + 2 * kScrollMargin);
  const double height = std::round((scrollHeight_ - 2 * kScrollMargin) * ratio + 2 * kScrollMargin);
  if (std::isfinite(ratio) && width >= viewportWidth_ && height >= viewportHeight_ && width <= kMaxScrollExtent &&
      height <= kMaxScrollExtent) {
    SetScrollSizes(static_cast<int>(width), static_cast<int>(height));
    const int x = mapping_.ToDeviceX(visible.left), y = mapping_.ToDeviceY(visible.top);
    // The position is tested rather than clamped, since clamping would show another area than the
    // one asked for. On failure ShowVisibleArea replaces the sizes just set.
    if (x >= 0 && y >= 0 && x <= scrollWidth_ - viewportWidth_ && y <= scrollHeight_ - viewportHeight_) {
      scrollX_ = x;
      scrollY_ = y;
      host_.ScrollStateChanged();
      return;
    }
  }
  // Outside the world window or below the window's size: the world window
  // becomes what is shown.
  ShowVisibleArea(visible);
}

void CDrawingScrollView::ScaleWorldWindow(double ratio, double centreX, double centreY) {
  atExtents_ = false;
  // Accumulates the scaling done in place of a larger scroll area; ZoomBy reads it to tell when
  // the area can take over again.
  enlargement_ *= ratio;
  const double w = worldWidth_ / ratio, h = worldHeight_ / ratio;
  world_.Set(centreX - w / 2, centreY - h / 2, centreX + w / 2, centreY + h / 2);
  UpdateWorldSize();
}

void CDrawingScrollView::ZoomToExtents() {
  if (!limits_.has) return;
  // ZoomExtents returns at once while the flag is set, so it is cleared to force a new fit.
  atExtents_ = false;
  ZoomExtents(limits_.rect);
}

void CDrawingScrollView::OnViewTimerTick() {
  const double now = host_.NowSeconds();
  // A stretched preview or band fill stands until Shift is released, or for
  // half a second while it is held.
  if (zoomPreviewMode && previewShown) {
    if (!host_.ShiftDown()) {
      RedrawDrawing(false);
    } else if (now - lastPaintSeconds > 0.5) {
      // Shift is still down, so ChoosePaint could pick the stretch again; this flag rules it out
      // for the next paint.
      forceFullRender = true;
      RedrawDrawing(false);
    }
  }
  if (fastPan && panning && now - panTime > 1.0) {
    // Cleared before the redraw, so that ChoosePaint no longer takes the band fill.
    panning = false;
    RedrawDrawing(false);
  }
  host_.RestoreIdleToolbars();
}

bool CDrawingScrollView::ZoomPrevious() {
  if (history_.IsEmpty()) return false;
  ViewRecord previous;
  if (!history_.ZoomPrevious(ViewRecord(GetCurrentViewRect()), previous)) return false;
  ZoomToViewRecord(previous);
  return true;
}

// A line step at the end of the area first enlarges the world window and the area, then scrolls.
// Page steps and jumps to top or bottom move within the present area.
void CDrawingScrollView::OnScroll(ScrollCode code) {
  const bool horizontal = code == ScrollCode::LineLeft || code == ScrollCode::LineRight;
  const bool line = horizontal || code == ScrollCode::LineUp || code == ScrollCode::LineDown;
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
      // Here this is LineDown, the one line code left.
      default:
        allowed = !limits_.has || world_.bottom > lim.bottom;
        atEnd = scrollY_ >= std::max(0, scrollHeight_ - viewportHeight_);
        break;
    }
    if (allowed && atEnd) {
      const int step = horizontal ? lineX_ : lineY_;
      // The step is turned into world units so that world and area grow together: at 10 pixels a
      // unit, 30 pixels add 3 units. It is read before SetScrollSizes, which refits the mapping
      // and recomputes the line steps.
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
    // Deliberately larger than the way left; ScrollBy clamps it to the last position.
    case ScrollCode::Bottom: dy = scrollHeight_; break;
  }
  ScrollBy(dx, dy);
}

// Lends OnScroll another line length and then restores the usual one. The sign of pixels is
// dropped, as the code gives the direction, and zero counts as one pixel.
void CDrawingScrollView::ScrollOneLine(ScrollCode code, int pixels) {
  const int x = lineX_, y = lineY_;
  lineX_ = lineY_ = std::max(1, std::abs(pixels));
  OnScroll(code);
  lineX_ = x;
  lineY_ = y;
}

void CDrawingScrollView::ScrollBy(int dx, int dy) {
  const int x = scrollX_, y = scrollY_;
  scrollX_ += dx;
  scrollY_ += dy;
  ClampScroll();
  // At the edge nothing moves, so there is no paint and the pan timer is not renewed.
  if (x == scrollX_ && y == scrollY_) return;
  // Set before the repaint, which reads it when choosing a band fill. The buffered drawing is not
  // invalidated, because scrolling does not change its content.
  panning = true;
  panTime = host_.NowSeconds();
  host_.ScrollStateChanged();
  host_.RepaintNow();
}

void CDrawingScrollView::ClampScroll() {
  // An area 1000 wide in a window of 800 allows 0 to 200. The inner max keeps the upper bound from
  // going below 0, which std::clamp does not permit.
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, scrollWidth_ - viewportWidth_));
  scrollY_ = std::clamp(scrollY_, 0, std::max(0, scrollHeight_ - viewportHeight_));
}

void CDrawingScrollView::FeedZoomHistory() {
  const double now = host_.NowSeconds();
  if (now - lastHistoryPush_ > kHistoryInterval || lastHistoryPush_ == 0.0) {
    history_.Push(GetCurrentViewRect());
    lastHistoryPush_ = now;
  }
}

// The flag is ignored here. Invalidating comes first, so that the immediate repaint makes the
// buffered picture anew.
void CDrawingScrollView::RedrawDrawing(bool) {
  pendingRedraw_ = false;
  host_.InvalidateDrawing();
  host_.RepaintNow();
}

drawing_view::PaintKind CDrawingScrollView::ChoosePaintNow(bool canvasValid, int dx, int dy) const {
  drawing_view::PaintChoiceInputs in;
  in.canvasValid = canvasValid;
  in.lastRenderSeconds = lastRenderSeconds;
  in.fastPan = fastPan;
  in.panning = panning;
  in.dx = dx;
  in.dy = dy;
  in.clientWidth = viewportWidth_;
  in.clientHeight = viewportHeight_;
  in.zoomPreviewMode = zoomPreviewMode;
  in.shift = host_.ShiftDown();
  in.previewNow = previewNow;
  in.forceFullRender = forceFullRender;
  in.pendingZoomFactor = pendingZoomFactor;
  // Zooming in shows less than before, so the test is needed just for a pending zoom out;
  // otherwise the input keeps its default of true.
  if (limits_.has && pendingZoomFactor < 1.0) {
    // A stretch may not show more than the fixed extents hold.
    CRectD v = GetCurrentViewRect();
    v.InflatePercent((1.0 / pendingZoomFactor - 1.0) * 100.0);
    in.stretchWithinFixedExtents = v.Width() <= limits_.rect.Width() && v.Height() <= limits_.rect.Height();
  }
  return drawing_view::ChoosePaint(in);
}

// The picture now matches the view, so nothing is left to stretch or force. The time is kept for
// the next choice of paint.
void CDrawingScrollView::FullRenderDone(double seconds) {
  lastRenderSeconds = seconds;
  pendingZoomFactor = 1.0;
  previewShown = previewNow = forceFullRender = false;
}

namespace drawing_view {

// Previews are considered only after a slow render. The pan is tested before the zoom, so a band
// fill wins when both would do.
PaintKind ChoosePaint(const PaintChoiceInputs& in) {
  const bool slow = in.lastRenderSeconds > kSlowRenderSeconds;
  // A pan of 60 % of the client or more is drawn in full.
  constexpr double kMostBandShare = 0.6;
  // In a client 1000 pixels wide a move of 599 can be band filled and one of 600 cannot; both
  // directions must stay below the share. With a valid canvas there are no bands to fill.
  if (in.fastPan && !in.canvasValid && in.panning && slow &&
      std::abs(in.dx) / static_cast<double>(std::max(1, in.clientWidth)) < kMostBandShare &&
      std::abs(in.dy) / static_cast<double>(std::max(1, in.clientHeight)) < kMostBandShare)
    return PaintKind::BandFill;
  const double f = in.pendingZoomFactor;
  constexpr double kLeastStretch = 0.2, kMostStretch = 5.0;
  // Both bounds are exclusive. The last test leaves out factors that cancel, such as 2 and 0.5,
  // where a stretch would change nothing.
  if (in.stretchWithinFixedExtents && in.zoomPreviewMode && (in.shift || in.previewNow) && f > kLeastStretch &&
      f < kMostStretch && !in.forceFullRender && slow && std::fabs(f - 1.0) > 1e-7)
    return PaintKind::Stretch;
  return PaintKind::Full;
}

// Rounded up, so that the margin is not lost: 1001 pixels give 1501.5 and so 1502. An empty client
// counts as one pixel.
void CanvasSizeFor(int clientWidth, int clientHeight, int& width, int& height) {
  width = static_cast<int>(std::ceil(std::max(1, clientWidth) * kCanvasFactor));
  height = static_cast<int>(std::ceil(std::max(1, clientHeight) * kCanvasFactor));
}

bool PlaceCanvas(geometry::DeviceRect& canvas, int width, int height, const geometry::DeviceRect& client) {
  const bool sized = canvas.right - canvas.left == width && canvas.bottom - canvas.top == height;
  const bool covers = client.left >= canvas.left && client.top >= canvas.top && client.right <= canvas.right &&
                      client.bottom <= canvas.bottom;
  // A client still inside a canvas of the right size needs no new drawing.
  if (sized && covers) return false;
  const int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
  // A client from 0 to 1000 and a width of 1500 place the canvas from -250 to 1250, leaving 250
  // pixels to scroll either way. Right and bottom come from left and top plus the size, so an odd
  // width still passes the size test next time.
  canvas.left = cx - width / 2;
  canvas.top = cy - height / 2;
  canvas.right = canvas.left + width;
  canvas.bottom = canvas.top + height;
  return true;
}

}  // namespace drawing_view
