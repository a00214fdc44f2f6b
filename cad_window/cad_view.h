#pragma once
// The drawing pane of a CAD window without its widget: display switches,
// painting through the display layer's painter, the view timer's work,
// selection by pick, rectangle and polygon, and the selection-window drag of
// an idle click. The window it lives in is a CadViewHost.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad_window/cad_cam_settings.h"
#include "cad_window/drawing_view.h"
#include "display/drawing_context.h"
#include "geometry/point2d.h"

class CCadDrawing;
class CDocCad;
class CQvxCurve;
class CQvxCurves;

namespace display {
class Painter;
}

namespace cad_window {

// What the CAD view asks of its window beyond the view core's needs.
class CadViewHost : public ViewHost {
 public:
  // Runs the work on a worker thread at the lowest priority.
  virtual void StartWorker(std::function<void()> work) = 0;
  // Draws one entity at once on the window in a colour (the blinking candidate).
  virtual void DrawEntityNow(const CQvxCurve& entity, ColorRef colour) { (void)entity, (void)colour; }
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

}  // namespace cad_window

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

class CViewCad : public CDrawingScrollView, public cad_window::DraftingModesTarget {
 public:
  // Command codes of the view that this pane runs itself.
  static constexpr int kCommandNone = 0;
  static constexpr int kCommandSelectionWindow = 4;
  // Timers.
  static constexpr int kTimerFast = 1, kTimerSlow = 2;
  static constexpr int kFastTimerMs = 100, kSlowTimerMs = 250;
  // A press and release closer than this are a click, not a window.
  static constexpr int kClickSlopPixels = 3;
  // The on-screen list of entities drawn.
  static constexpr int kOnScreenCapacity = 20000;
  // Grips are shown on at most this many entities after a window selection.
  static constexpr int kMostGripEntities = 10;

  CViewCad(CDocCad& document, cad_window::CadViewHost& host);
  ~CViewCad() override;

  CDocCad& Document() const { return document_; }
  CCadDrawing& GetViewDrawing() const;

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
  // The print area the painter frames: the remembered one, else the first
  // active or first one of the drawing. Painting never creates one.
  const CQvxCurve* CurrentPrintArea();
  int paintCount = 0;
  double lastPaintTime = 0.0;

  // With several views of one drawing and their synchronising switch on,
  // a redraw without force redraws them all.
  void RedrawDrawing(bool force) override;

  // The view timer.
  void OnTimer(int timer);

  // A character typed while the drawing has the focus goes to the command
  // line: the command line's text after it.
  static std::string TypeIntoCommandLine(std::string text, char typed, bool typingEnabled);

  // Input (client pixels).
  void OnMouseMove(int x, int y);
  void OnLeftButtonDown(int x, int y, bool shift);
  void OnLeftButtonUp(int x, int y, bool shift);
  // Wheel: Shift scrolls vertically, Control horizontally, else zooms about the cursor.
  void OnMouseWheel(int delta, bool shift, bool control, int x, int y);

  // Selection.
  int SelezionaEx(const CPoint2D& point, bool toggle, int mode, int32_t* id = nullptr, int* segment = nullptr,
                  CPoint2D* foot = nullptr);
  void Seleziona(const CPoint2D& first, const CPoint2D& second, bool toggle, int mode);
  void SelezionaPoligonale();
  void SelezionaPoligonaleDentro();
  void SelezionaPoligonaleCross();
  // Picks among several entities under a click: the index chosen, or -1
  // when cancelled. Until the single-object dialog is built the first is taken.
  std::function<int(const std::vector<int32_t>& ids, const std::vector<int>& kinds)> chooseSingleObject;
  std::vector<CPoint2D> polygonPoints;  // closed by repeating the first
  bool polygonCrossing = false;

  // Drafting modes.
  bool IsModeOn(cad_window::DraftingMode mode) const override;
  void ToggleMode(cad_window::DraftingMode mode) override;
  std::function<void()> refreshDraftingBar;
  std::function<void()> focusDrawing;
  void FocusDrawing() override {
    if (focusDrawing) focusDrawing();
  }

  ViewSnapSettings snap;
  int32_t defaultSnapModes = 0;
  bool gridShown = false, cadObjectsShown = true, originShown = true, rasterShown = false;
  bool printAreaShown = false, tilingShown = false, applyLineweights = true;
  bool active = false;

  int commandCode = kCommandNone;
  CPoint2D cursorPoint;
  int cursorX = 0, cursorY = 0;
  bool cursorInside = false;
  // The selection window while it is dragged (first corner to cursor).
  bool windowShown = false;
  CPoint2D windowFirst;
  int pressX = 0, pressY = 0;
  bool pointExpected = false;

  // The entity under the cursor, flashed by the slow timer.
  std::unique_ptr<CQvxCurve> highlighted;
  int blinkCounter = 0;
  CQvxCurves& OnScreenList() { return *onScreen_; }
  // The screen context, which holds the current properties of new entities.
  display::CDrawingContext& DrawingContext() { return dc_; }

 private:
  void PrepareContext(display::CDrawingContext& dc, display::Painter& painter, CViewMapping& mapping,
                      const CRectD& visible);
  double PickAperture(bool control) const;
  void SelectByPolygon(
      const std::function<bool(const CQvxCurve& entity, const CQvxCurve& outline, const CRectD& box)>& qualifies);

  CDocCad& document_;
  cad_window::CadViewHost& cadHost_;
  std::unique_ptr<CQvxCurves> onScreen_;
  display::CDrawingContext dc_;
  int32_t printAreaId_ = 0;
};
