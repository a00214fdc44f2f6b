#pragma once
// The scroll and zoom base of the drawing views (CAD and CAM): the world
// window shown, the scroll area in pixels and the position in it, the
// world-to-pixel mapping, zooming, scrolling past the end, the zoom history
// and the periodic work of the view timer. Plain C++: the window it runs in
// is a ViewHost, so scripted sessions drive a view without widgets.

#include <cstdint>
#include <string>

#include "drawing_view/view_support.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

namespace drawing_view {

// What the view core asks of its window.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  // Invalidate, erase and paint at once.
  virtual void RepaintNow() = 0;
  // The drawing itself changed on the screen (zoom, growth, edits): its
  // buffered picture must be made again at the next paint.
  virtual void InvalidateDrawing() {}
  // The scroll sizes or the position changed: the bars follow.
  virtual void ScrollStateChanged() {}
  // Seconds of a steady clock.
  virtual double NowSeconds() const = 0;
  virtual bool ShiftDown() const { return false; }
  virtual bool ControlDown() const { return false; }
  // The main frame shows its no-document toolbars when no drawing window is
  // active any more.
  virtual void RestoreIdleToolbars() {}
};

enum class ScrollCode { LineLeft, LineRight, LineUp, LineDown, PageLeft, PageRight, PageUp, PageDown, Top, Bottom };

// Where the view may grow when the user scrolls past the end.
struct ScrollLimits {
  bool has = false;
  CRectD rect;
};

// The buffered picture of the drawing covers the client area and a margin
// around it, so that short scrolls only copy it: kCanvasFactor times the
// client in each direction (a full-screen view on a 4K screen takes about
// 75 MB).
inline constexpr double kCanvasFactor = 1.5;
void CanvasSizeFor(int clientWidth, int clientHeight, int& width, int& height);
// Moves the canvas (logical scroll-area pixels, its size given) so that it
// covers the client area; true when it moved or changed size, and must be
// drawn again.
bool PlaceCanvas(geometry::DeviceRect& canvas, int width, int height, const geometry::DeviceRect& client);

// What a paint shows while renders are slow: the full render, the old
// picture moved with the exposed bands filled (a pan), or the old picture
// stretched by the pending zoom factor about the cursor (a zoom).
enum class PaintKind { Full, BandFill, Stretch };
struct PaintChoiceInputs {
  bool canvasValid = false;
  double lastRenderSeconds = 0.0;
  // Pan: the scroll since the last full paint and the client size.
  bool fastPan = true, panning = false;
  int dx = 0, dy = 0, clientWidth = 1, clientHeight = 1;
  // Zoom.
  bool zoomPreviewMode = true, shift = false, previewNow = false, forceFullRender = false;
  double pendingZoomFactor = 1.0;
  bool stretchWithinFixedExtents = true;
};
// Renders quicker than this are always shown in full.
inline constexpr double kSlowRenderSeconds = 0.1;
PaintKind ChoosePaint(const PaintChoiceInputs& in);

}  // namespace drawing_view

class CDrawingScrollView {
 public:
  // Scroll sizes above this switch zooming to moving the world window instead.
  static constexpr double kMaxScrollExtent = 200000000.0;
  // The zoom history takes the visible area at most this often.
  static constexpr double kHistoryInterval = 2.0;
  // Pixels kept free around the drawing inside the scroll area.
  static constexpr int kScrollMargin = 5;

  explicit CDrawingScrollView(drawing_view::ViewHost& host);
  virtual ~CDrawingScrollView();
  CDrawingScrollView(const CDrawingScrollView&) = delete;
  CDrawingScrollView& operator=(const CDrawingScrollView&) = delete;

  static int LiveViewCount();

  // device = world x scale + origin, rounded by adding 0.5 and truncating.
  int WorldToDeviceX(double x) const;
  int WorldToDeviceY(double y) const;
  // Scroll sizes in pixels; page half of the main window's client area, line
  // a fifteenth of the page.
  void SetScrollSizesFromFrame(int totalWidth, int totalHeight, int frameClientWidth, int frameClientHeight);
  // scrollWindow: the content moves with the position; otherwise only the bars.
  void SetScrollPositions(int x, int y, bool scrollWindow);
  static std::string FormatSelectPrompt(int formatId, int textId);
  static std::string FormatSelectPrompt2(int formatId, int firstTextId, int secondTextId);

  // The window's client area in pixels (the part of the scroll area shown).
  void SetViewportSize(int width, int height);
  int ViewportWidth() const { return viewportWidth_; }
  int ViewportHeight() const { return viewportHeight_; }
  int ScrollWidth() const { return scrollWidth_; }
  int ScrollHeight() const { return scrollHeight_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int PageX() const { return pageX_; }
  int PageY() const { return pageY_; }
  int LineX() const { return lineX_; }
  int LineY() const { return lineY_; }

  // World window.
  const CRectD& WorldWindow() const { return world_; }
  void SetWorldWindow(const CRectD& world);
  double WorldWidth() const { return worldWidth_; }
  double WorldHeight() const { return worldHeight_; }
  void UpdateWorldSize();
  // Grows the window symmetrically to the aspect ratio width / height.
  static void FitToAspect(CRectD& world, double aspect);

  // Mapping of world points to scroll-area pixels.
  const CViewMapping& Mapping() const { return mapping_; }
  void RefitViewMapping();
  CPoint2D ClientToWorld(int x, int y) const;
  void WorldToClient(double x, double y, int& outX, int& outY) const;
  // The client area at the current scroll position, in world units.
  CRectD GetCurrentViewRect() const;

  // Zooming. ZoomExtents does nothing while the view is already there.
  void ZoomExtents(const CRectD& extents);
  // False (and nothing changes) for an area without width or height.
  bool ZoomWindow(const CRectD& area);
  void ZoomToViewRecord(const ViewRecord& record);
  // factor > 1 magnifies; about the client point (the cursor), or the centre.
  // Past kMaxScrollExtent the scroll area stays and the world window shrinks
  // (the enlarged mode) until zooming out brings the scroll area back.
  void ZoomBy(double factor, bool aboutPoint, int clientX = 0, int clientY = 0);
  // The name the view's menu commands call it by.
  void ZoomByFactor(double factor, bool aboutPoint, int clientX = 0, int clientY = 0) {
    ZoomBy(factor, aboutPoint, clientX, clientY);
  }
  // Grows the world window by percent on each side; false when fixed
  // extents made it show the extents instead.
  bool ZoomOutPercent(int percent);
  void ZoomWindowAboutCentre(double factor);
  // Shows the rectangle (refused outside fixed extents).
  void ZoomToRect(const CRectD& rect, bool redraw);
  void ScaleWorldWindow(double ratio, double centreX, double centreY);
  // False when the history holds no earlier area.
  bool ZoomPrevious();
  bool AtExtents() const { return atExtents_; }
  void ClearAtExtents() { atExtents_ = false; }
  bool EnlargedMode() const { return enlarged_; }
  double EnlargementFactor() const { return enlargement_; }
  const CRectD& SavedWorldWindow() const { return savedWorld_; }
  // The scroll area takes the size given, the point at the window's centre
  // staying there; width and height scale apart.
  void ResizeScrollArea(int width, int height);
  // "Extents" of the drawing; the core knows only the fixed extents.
  virtual void ZoomToExtents();

  // Cheap previews while renders are slow: the product of the zoom factors
  // since the last full render (the stretch of the old picture), and the
  // flags of the paint that shows it.
  double pendingZoomFactor = 1.0;
  bool zoomPreviewMode = true, previewNow = false, forceFullRender = false;
  // A preview was shown: the timer asks for the full render.
  bool previewShown = false;
  // The one panning flag: set by scrolling and by a drag pan with the time
  // of the last pan step, cleared by a button release and by the timer a
  // second after the last step.
  bool fastPan = true, panning = false;
  double panTime = 0.0;
  // Seconds the last full render took and when the last buffered paint began.
  double lastRenderSeconds = 0.0, lastPaintSeconds = 0.0;
  // The deferred render and the toolbar restore of each timer tick.
  void OnViewTimerTick();
  // How the next paint shows the drawing (the client's scroll since the
  // last full paint given), and the bookkeeping of a full render.
  drawing_view::PaintKind ChoosePaintNow(bool canvasValid, int dx, int dy) const;
  void FullRenderDone(double seconds);

  // Scrolling; a line past the end grows the drawing area within the limits.
  void OnScroll(drawing_view::ScrollCode code);
  // One line of the given length, as OnScroll scrolls (and grows) it.
  void ScrollOneLine(drawing_view::ScrollCode code, int pixels);
  void ScrollBy(int dx, int dy);
  // The drawing's fixed extents: scrolling and zooming stay inside them.
  void SetScrollLimits(const drawing_view::ScrollLimits& limits) { limits_ = limits; }
  const drawing_view::ScrollLimits& ScrollLimitsOf() const { return limits_; }

  // The zoom history's share of a timer tick.
  void FeedZoomHistory();
  ZoomHistory& History() { return history_; }

  // Asks for a repaint at the next timer tick.
  void RequestRedraw() { pendingRedraw_ = true; }
  bool RedrawPending() const { return pendingRedraw_; }
  virtual void RedrawDrawing(bool force);

 protected:
  drawing_view::ViewHost& host_;
  bool pendingRedraw_ = false;
  // How the world window fills the scroll area: pixels kept free on every
  // side, and a downward shift of the fit when the height limits it (room
  // for a text line at the top).
  int fitMargin_ = kScrollMargin;
  int fitYOffset_ = 0;

 private:
  void ClampScroll();
  void SetScrollSizes(int width, int height);
  // The scroll area shrinks to the window, which shows the area given.
  void ShowVisibleArea(const CRectD& visible);
  // Scales the scroll area so that the window shows the area, scrolled to
  // it; falls back to ShowVisibleArea where the scroll area cannot hold it.
  void ShowAreaByScrolling(const CRectD& visible);
  void ScaleScrollArea(double factor, bool aboutPoint, int clientX, int clientY);
  void ResizeScrollAreaAbout(int width, int height, int clientX, int clientY);
  void RepaintPreview();

  CRectD world_;
  double worldWidth_ = 0.0, worldHeight_ = 0.0;
  int viewportWidth_ = 1, viewportHeight_ = 1;
  int scrollWidth_ = 1, scrollHeight_ = 1;
  int scrollX_ = 0, scrollY_ = 0;
  int pageX_ = 1, pageY_ = 1, lineX_ = 1, lineY_ = 1;
  int frameClientWidth_ = 0, frameClientHeight_ = 0;
  CViewMapping mapping_;
  double scaleX_ = 1.0, scaleY_ = -1.0, originX_ = 0.0, originY_ = 0.0;
  bool atExtents_ = false;
  bool enlarged_ = false;
  double enlargement_ = 1.0;
  CRectD savedWorld_;
  drawing_view::ScrollLimits limits_;
  ZoomHistory history_;
  double lastHistoryPush_ = 0.0;
};
