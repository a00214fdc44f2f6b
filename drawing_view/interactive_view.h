#pragma once
// The interactive drawing view every drawing window shares, without its
// widget: display switches, painting through the display layer's painter,
// the view timer's work, selection by pick, rectangle and polygon, grips,
// snaps and tracking, and the mouse input that drives the attached command
// side. It sees a drawing, the view document and the shell; the window it
// lives in is a DrawingViewHost.

#include <cstdint>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/scroll_view.h"
#include "drawing_view/mouse_feedback.h"
#include "drawing_view/object_snap_search.h"
#include "drawing_view/registered_command.h"
#include "display/collection_snap.h"
#include "display/drawing_context.h"
#include "display/grip_picking.h"
#include "display/snap_markers.h"
#include "display/tracking_lines.h"
#include "display/vertex_stretch.h"
#include "geometry/point2d.h"

class CCadDrawing;
class CQvxCurve;
class CQvxCurves;

namespace display {
class Painter;
}

namespace drawing_view {
class CDrawingCommands;
class ViewDocument;
class ViewShell;

// What the CAD view asks of its window beyond the view core's needs.
class DrawingViewHost : public ViewHost {
 public:
  // Runs the work on a worker thread at the lowest priority.
  virtual void StartWorker(std::function<void()> work) = 0;
  // Draws one entity at once on the window in a colour (the blinking candidate).
  virtual void DrawEntityNow(const CQvxCurve& entity, ColorRef colour) { (void)entity, (void)colour; }
  // The mouse: capture while a button is held, the pointer put somewhere
  // (client pixels), the double-click time, the window on the screen.
  virtual void CaptureMouse(bool capture) { (void)capture; }
  virtual void SetPointerPosition(int x, int y) { (void)x, (void)y; }
  virtual double DoubleClickMilliseconds() const { return 400.0; }
  virtual void WindowOnScreen(int& left, int& top, int& right, int& bottom) const {
    left = top = 0;
    right = bottom = 0;
  }
  virtual int ScrollBarWidth() const { return 0; }
  // The main window's status-bar message.
  virtual void ShowStatusText(const std::string& text) { (void)text; }
  // Shows the menu at the client position; the command chosen, or 0.
  virtual int TrackMenu(const std::vector<MenuItemSpec>& items, int x, int y) {
    (void)items, (void)x, (void)y;
    return 0;
  }
};

// The six toggles the drafting-mode bar shows.
class DraftingModesTarget {
 public:
  virtual ~DraftingModesTarget() = default;
  virtual bool IsModeOn(DraftingMode mode) const = 0;
  virtual void ToggleMode(DraftingMode mode) = 0;
  // Typing goes back to the drawing.
  virtual void FocusDrawing() {}
};

}  // namespace drawing_view

// The program-wide switch of cursor feedback (cross-hair, aperture and
// dynamic elements): off while a modal dialog, message box or save runs.
bool& InteractiveFeedback();
// Switches it off for a scope (modal dialogs, saves).
class ScopedFeedbackOff {
 public:
  ScopedFeedbackOff() : was_(InteractiveFeedback()) { InteractiveFeedback() = false; }
  ~ScopedFeedbackOff() { InteractiveFeedback() = was_; }
  ScopedFeedbackOff(const ScopedFeedbackOff&) = delete;
  ScopedFeedbackOff& operator=(const ScopedFeedbackOff&) = delete;

 private:
  bool was_;
};

class CDrawingView : public CDrawingScrollView, public drawing_view::DraftingModesTarget {
 public:
  // Timers.
  static constexpr int kTimerFast = 1, kTimerSlow = 2;
  static constexpr int kFastTimerMs = 100, kSlowTimerMs = 250;
  // The on-screen list of entities drawn.
  static constexpr int kOnScreenCapacity = 20000;
  // Grips are shown on at most this many entities after a window selection.
  static constexpr int kMostGripEntities = 10;

  CDrawingView(CCadDrawing& drawing, drawing_view::ViewDocument& document, drawing_view::DrawingViewHost& host);
  ~CDrawingView() override;

  drawing_view::ViewDocument& Document() const { return document_; }
  const drawing_view::DrawingViewHost& Host() const { return viewHost_; }
  drawing_view::DrawingViewHost& Host() { return viewHost_; }
  CCadDrawing& GetViewDrawing() const { return drawing_; }

  // World window from the drawing's extents fitted to the client, the
  // display switches from the drawing, the command state idle.
  void OnInitialUpdate();
  // Zoom Extents of the drawing (and of its attached drawings).
  void ZoomExtentsOfDrawing();

  // Painting: everything drawn into a canvas that covers the logical
  // (scroll-area) rectangle; the overlay into a client-sized surface.
  void DrawQvx_Video(display::Painter& painter, const geometry::DeviceRect& canvas);
  void DrawGrid(display::Painter& painter, const CViewMapping& mapping, const geometry::DeviceRect& canvas);
  void DrawOriginSymbol(display::Painter& painter, const CViewMapping& mapping);
  void DisegnaElementiDinamici(display::Painter& painter);
  ColorRef PaintBackground() const;
  // The drawing's own content in the prepared screen context: its entities
  // here; a window adds what it draws over them (mapping: the canvas's).
  virtual void DrawContent(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                           const CViewMapping& mapping);
  // The print area the painter frames: the remembered one, else the first
  // active or first one of the drawing. Painting never creates one.
  const CQvxCurve* CurrentPrintArea();
  int paintCount = 0;
  double lastPaintTime = 0.0;

  // With several views of one drawing and their synchronising switch on,
  // a redraw without force redraws them all.
  void RedrawDrawing(bool force) override;

  // The view timer; a window adds its own work after the core's.
  // An exception of a tick is reported (the first of a run of failing ticks
  // only) and the tick ends; the next tick runs again.
  void OnTimer(int timer);
  virtual void OnWindowTick(int timer) { (void)timer; }
  // A tip of the window's own, shown until the cursor feedback is renewed.
  void ShowCursorTip(const drawing_view::CursorTipSpec& tip) { tips_.push_back(tip); }
  // The next tick runs Zoom Extents (a window that opens fitted once its
  // size is known).
  bool zoomExtentsOnFirstTick = false;

  // A character typed while the drawing has the focus goes to the command
  // line: the command line's text after it.
  static std::string TypeIntoCommandLine(std::string text, char typed, bool typingEnabled);

  // The command side the clicks and typed words drive (owned by the frame).
  // The drafting switches typed words change live on the command side; the
  // view's copy follows it, and the view's own toggles go back at once.
  void AttachCommands(drawing_view::CDrawingCommands* commands);
  drawing_view::CDrawingCommands* Commands() const { return commands_; }

  // The mouse: moves, presses and releases of each button, and the wheel
  // (Shift scrolls vertically, Control horizontally, else it zooms about
  // the cursor).
  void OnMouse(const drawing_view::MouseEvent& event);
  void MouseMove(double x, double y, int pixelX, int pixelY, int keyFlags, bool drag);
  void LButtonDown(int keyFlags, int x, int y);
  void ShowContextMenu(int x, int y);
  // The command of a context-menu item: a prompt option is typed here, any
  // other id goes to onMenuCommand; false when nothing ran it.
  bool OnMenuCommand(int command);
  std::function<bool(int command)> onMenuCommand;  // true when the command ran
  void ScrollLine(int scrollCode, int pixels);

  // The snapping pipeline: the client position to a drawing point; true when
  // the move belongs to a drag. With update the marker that snapped is used up.
  bool ComputeCursorPoint(int x, int y, CPoint2D& point, bool update);
  // Onto the darkest line of the background picture within the aperture
  // (drawing units); false when nothing moved it.
  bool RasterSnap(CPoint2D& point, double aperture) const;
  // Onto the nearest on-screen entity within the aperture, onto its vertex
  // within the grip aperture; true when it moved the point.
  bool NearestEntitySnap(CPoint2D& point, double aperture, double gripAperture) const;
  // What a left click at idle means: grips, a vertex stretch, a drag of the selection.
  int TrovaCosaHoCliccato(int x, int y);
  // The smart-snap guides of the handles a press took, in place of the old ones.
  void AddGripDragGuides(CQvxCurves& drawing);
  // The timer's object snap search.
  void SearchForOSnap();
  void UpdateCursorFeedback();
  display::CSnapMarkerList& SnapMarkers() { return markers_; }
  display::SmartTrackList& Tracking() { return tracking_; }
  const std::vector<drawing_view::CursorTipSpec>& CursorTips() const { return tips_; }
  CQvxCurves& ReferenceLineEntities() { return *dynamic_.referenceLines; }
  std::string trackingLabel;
  // What produced the cursor point.
  struct SnapResult {
    uint32_t snapType = 0;
    bool ortho = false, polar = false, smartPolar = false, parallel = false, radial = false;
    bool snappedToPoint = false;
    CPoint2D snappedPoint;
  } snapResult;
  // A tangent or perpendicular start waiting for the cursor, with the
  // object and the point of the marker that snapped.
  struct DeferredSnap {
    bool deferredTangent = false, deferredPerpendicular = false;
    int32_t deferredObjectId = 0;
    CPoint2D deferredMarkerPoint;
  } deferredSnap;
  // A deferred tangent or perpendicular start follows the cursor: the start
  // becomes the touching point or the foot seen from the cursor.
  void ApplyDeferredSnap();

  // The dynamic elements the overlay draws over the drawing, in one record:
  // the rubber line, the selection polygon and window, the AREA preview and
  // the tracking guides (emptied together when a command ends or a state
  // begins), the reference lines and the vertex stretch preview (refilled
  // by the steps that show them).
  struct DynamicElements {
    DynamicElements();
    void Reset();
    std::unique_ptr<CQvxCurve> rubberLine, polygonOutline, polygonFill, windowRectangle;
    std::unique_ptr<CQvxCurves> areaPreview, tracking, referenceLines, vertexStretchPreview;
  };
  const DynamicElements& Dynamic() const { return dynamic_; }
  CQvxCurve& RubberLine() { return *dynamic_.rubberLine; }
  CQvxCurve& PolygonOutline() { return *dynamic_.polygonOutline; }
  CQvxCurve& PolygonFill() { return *dynamic_.polygonFill; }
  CQvxCurve& WindowRectangle() { return *dynamic_.windowRectangle; }
  CQvxCurves& AreaPreview() { return *dynamic_.areaPreview; }
  void ResetDynamicElements();
  std::string statusText;

  CQvxCurves& VertexStretchPreview() { return *dynamic_.vertexStretchPreview; }
  // The mouse gesture under way: the presses and their times, the drag and
  // pan positions, what the press hit, and the moves replayed at the pointer.
  struct Gesture {
    bool captured = false, leftDown = false;
    bool syntheticMove = false;
    // Set by a line scroll: the next timer tick replays a move at the pointer.
    bool pointerReplayPending = false;
    int pressX = 0, pressY = 0;
    int lastDragX = 0, lastDragY = 0;
    CPoint2D lastDragPoint, grabPoint;
    int hitResult = 1;
    double lastLeftPress = -1e9, lastMiddlePress = -1e9, lastRightPress = -1e9;
    int lastMoveX = -100, lastMoveY = -100;
    std::vector<int32_t> draggedIds;
  } gesture;
  // Option letters of the items of the last context menu.
  std::vector<std::string> optionLetters;
  bool menuOpen = false;

  // Selection.
  int SelezionaEx(const CPoint2D& point, bool toggle, int mode, int32_t* id = nullptr, int* segment = nullptr,
                  CPoint2D* foot = nullptr);
  void Seleziona(const CPoint2D& first, const CPoint2D& second, bool toggle, int mode);
  void SelezionaPoligonale();
  void SelezionaPoligonaleDentro();
  void SelezionaPoligonaleCross();
  void SelezionaPoligonaleVertici();
  // What selecting holds: the grips and vertices of the last click, the
  // vertex modes, and the polygon of a polygon selection.
  struct Selection {
    display::GripHits gripHits;
    display::SelectedVertexArray selectedVertices;
    bool vertexSelectionMode = false, vertexStretchArmed = false;
    std::vector<CPoint2D> polygonPoints;  // closed by repeating the first
    bool polygonCrossing = false;
  } selection;

  // Drafting modes.
  bool IsModeOn(drawing_view::DraftingMode mode) const override;
  void ToggleMode(drawing_view::DraftingMode mode) override;
  std::function<void()> refreshDraftingBar;
  std::function<void()> focusDrawing;
  void FocusDrawing() override {
    if (focusDrawing) focusDrawing();
  }

  // The drafting switches: the attached commands' record, the view's own
  // until commands are attached.
  ViewSnapSettings& Snap();
  const ViewSnapSettings& Snap() const;
  bool GridShown() const { return Snap().gridShown != 0; }
  void SetGridShown(bool on) { Snap().gridShown = on ? 1 : 0; }
  bool ApplyLineweights() const { return Snap().applyLineweights != 0; }
  int32_t defaultSnapModes = 0;
  bool cadObjectsShown = true, originShown = true, rasterShown = false;
  bool printAreaShown = false, tilingShown = false;
  bool active = false;

  CPoint2D cursorPoint;
  int cursorX = 0, cursorY = 0;
  bool cursorInside = false;
  // A state of the running command takes points.
  bool PointExpected() const;

  // The entity under the cursor, flashed by the slow timer.
  std::unique_ptr<CQvxCurve> highlighted;
  int blinkCounter = 0;
  CQvxCurves& OnScreenList() { return *onScreen_; }
  // The screen context, which holds the current properties of new entities.
  display::CDrawingContext& DrawingContext() { return dc_; }

 private:
  void TimerTick(int timer);
  void ReportTimerFailure(const std::exception& e);
  bool timerFailing_ = false;
  // What each mouse event does (key flags, client pixels).
  void OnMouseMove(int keyFlags, int x, int y);
  void OnLButtonDown(int keyFlags, int x, int y);
  void OnLButtonUp(int keyFlags, int x, int y);
  void OnLButtonDblClk(int keyFlags, int x, int y);
  void OnMButtonDown(int keyFlags, int x, int y);
  void OnMButtonUp(int keyFlags, int x, int y);
  void OnMButtonDblClk(int keyFlags, int x, int y);
  void OnRButtonDown(int keyFlags, int x, int y);
  void OnRButtonUp(int keyFlags, int x, int y);
  void OnMouseWheel(int delta, bool shift, bool control, int x, int y);

  void PrepareContext(display::CDrawingContext& dc, display::Painter& painter, CViewMapping& mapping,
                      const CRectD& visible);
  double PickAperture(bool control) const;
  void SelectByPolygon(
      const std::function<bool(const CQvxCurve& entity, const CQvxCurve& outline, const CRectD& box)>& qualifies);

  bool SearchForOSnap_Run(const drawing_view::OSnapSearch& search);
  bool TakesVertices(const CQvxCurves& c, const CQvxCurve& e) const;
  void DropStaleVertices();
  void StateFeedback(const CPoint2D& cursor);
  // The window of two corners the running command shows, if it shows one.
  void WindowFeedback(const std::optional<drawing_view::CursorLook>& look);
  void DragsAndPans(int pixelX, int pixelY, int keyFlags, bool drag, std::string& gripText);
  void RefreshBlinkCandidate(int x, int y);
  double PixelsToWorld(double pixels) const;

  CCadDrawing& drawing_;
  drawing_view::ViewDocument& document_;
  drawing_view::DrawingViewHost& viewHost_;
  drawing_view::CDrawingCommands* commands_ = nullptr;
  ViewSnapSettings ownSwitches_;
  display::CSnapMarkerList markers_;
  display::CollectionSnapState snapState_;
  display::SmartTrackList tracking_;
  std::vector<drawing_view::CursorTipSpec> tips_;
  std::unique_ptr<CQvxCurves> onScreen_;
  DynamicElements dynamic_;
  display::CDrawingContext dc_;
  int32_t printAreaId_ = 0;
};
