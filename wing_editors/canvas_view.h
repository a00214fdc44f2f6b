#pragma once
// The drawing canvases of the element dialogs (holes, splits, labels, wing
// plan outlines): a small drawing shown on the views' scroll base, zoomed by
// growing the scroll area, with a measure, a cursor tip, the prompt for the
// owner's prompt line and the carrying of the grips of selected entities.
// Each canvas class adds only its own rules. Plain C++: the window it runs
// in is a CanvasHost.

#include <cstdint>
#include <string>
#include <vector>

#include "display/cursor_tip.h"
#include "display/grip_picking.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/scroll_view.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CCadDrawing;
class CadCamSettings;
namespace display {
class CDrawingContext;
class Painter;
}

namespace wing_editors {

// Messages to the owner dialog.
inline constexpr int kCanvasStateChanged = 1026;
inline constexpr int kCanvasPromptChanged = 1027;
inline constexpr int kCanvasElementsMoved = 1028;

class CanvasHost : public drawing_view::ViewHost {
 public:
  virtual void NotifyOwner(int message) { (void)message; }
  virtual void TakeFocus() {}
};

enum class CanvasMode { Idle = 0, Carrying = 1, Measuring = 3, Deleting = 4 };
enum class CanvasStep { None = 0, MeasureFirst = 1, MeasureSecond = 2, DeleteLabel = 3 };

// "dx = ..., dy = ..., d = ..., alpha = ...°" from first to second: inches
// with 3 decimals, else millimetres with 2.
std::string FormatMeasureText(const CPoint2D& first, const CPoint2D& second, bool inch);
// The point turned about the base onto the nearest polar angle (the step
// from the offset, or one of the extra angles) when it lies within twice the
// pick length of it; false when it stays.
bool ApplyPolarSnap(CPoint2D& point, const CPoint2D& base, const CadCamSettings& settings, double pickLength);

}  // namespace wing_editors

class CChildViewCanvas : public CDrawingScrollView {
 public:
  // Scroll areas this large or larger are refused (device coordinate limit).
  static constexpr int kMaxCanvas = 32000;
  static constexpr double kWheelIn = 1.5, kWheelOut = 0.6666666;

  explicit CChildViewCanvas(wing_editors::CanvasHost& host);
  ~CChildViewCanvas() override;

  // The drawing shown and edited; owned by the dialog.
  CCadDrawing* drawing = nullptr;
  // Outside a measure the cursor position is the tip and the prompt.
  int showPosition = 0;
  int showCursor = 1;
  // The world area fitted into the scroll area; it grows with the drawing
  // until ZoomFit empties it.
  CRectD fitRect;
  // Drawn first in the dynamic layer; owned by the canvas.
  CQvxCurves overlay;

  void ZoomFit();
  void ZoomBy(double factor, bool aroundCursor, int cursorX = 0, int cursorY = 0);
  // Zooms about the cursor when it is over the canvas.
  void HandleMouseWheel(int delta, bool overCanvas, int clientX, int clientY);
  // The picture is made again and the window repainted.
  void Redraw();
  void ResetInteraction(bool recomputeExtents, bool redraw, bool now);
  // Escape: carried grips go back to where they were before the press.
  void CancelOperation();
  void StartMeasure();

  // The fit rectangle from the drawing and the mapping fitted to it.
  virtual void FitView();
  // The cached picture (the background) into a surface whose top-left is
  // canvasLeft, canvasTop of the scroll area.
  virtual void DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop);
  // Every paint, over the client area: overlay, entities, hover marker,
  // measure line, crosshair and tips.
  virtual void DisegnaElementiDinamici(display::Painter& painter);

  // Mouse, in client pixels.
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnRButtonDown() { ZoomFit(); }
  void OnMButtonDown() { ZoomFit(); }

  wing_editors::CanvasMode Mode() const { return mode_; }
  // The owner of two canvases sets a measuring one back to idle.
  void SetMode(wing_editors::CanvasMode mode) { mode_ = mode; }
  wing_editors::CanvasStep Step() const { return step_; }
  const std::string& Prompt() const { return prompt_; }
  const std::string& TipText() const { return tipText_; }
  const std::vector<display::CCursorTip>& CursorTips() const { return tips_; }
  const CPoint2D& CurrentPoint() const { return current_; }
  bool HoverShown() const { return hover_; }
  bool GripsPicked() const { return pickState_ == 2; }
  const CQvxCurve& RubberBand() const { return rubberBand_; }
  // The snapshot taken when grips were picked (empty when none is pending).
  const std::vector<uint8_t>& Snapshot() const { return snapshot_; }

 protected:
  wing_editors::CanvasHost& canvasHost_;
  void SetPrompt(const std::string& text);
  // The canvas's own rules.
  virtual const char* TraceName() const = 0;
  virtual bool HoverAllowed() const { return mode_ == wing_editors::CanvasMode::Idle; }
  virtual void SelectionStep() {}
  virtual std::string IdlePrompt() const { return {}; }
  virtual bool SendsStateChanged() const { return false; }
  virtual bool SendsElementsMoved() const { return false; }
  virtual bool PolarSnapWhileCarrying() const { return true; }
  // Texts offer their rotation handle as a grip.
  virtual bool TextRotationHandles() const { return false; }
  // The visible area given to the context; null for the whole drawing.
  virtual const CRectD* VisibleArea() { return nullptr; }
  // A release in a step of the canvas's own (deleting a label).
  virtual void OwnClick(const CPoint2D& point) { (void)point; }
  // Deselects everything, then selects and highlights the live entities on
  // the layer named "Labels".
  void SelectLabels();
  wing_editors::CanvasMode mode_ = wing_editors::CanvasMode::Idle;
  wing_editors::CanvasStep step_ = wing_editors::CanvasStep::None;

  // The mouse protocol's cores, which a canvas with its own hit test and
  // drag replaces.
  virtual CPoint2D SnapCursorPoint(int x, int y);
  virtual void ProcessMouseMove(const CPoint2D& point);
  virtual void ProcessClick(const CPoint2D& point);
  virtual void TrovaCosaHoCliccato(int x, int y);
  // The measure's share of a release and of a move: true when a measure step ran.
  bool MeasureClick(const CPoint2D& point);
  bool MeasureMove(const CPoint2D& point);
  void RebuildCursorTip();
  // Pieces of the dynamic layer.
  void DrawHoverMarker(display::Painter& painter);
  void DrawCrosshair(display::Painter& painter, uint32_t contrastColour);
  void DrawTips(display::Painter& painter);
  void DrawRubberBand(display::CDrawingContext& dc);
  CPoint2D current_;
  bool hover_ = false;
  CPoint2D hoverPoint_;
  std::string tipText_;
  bool pressSeen_ = false;

 private:
  void MovePickedGrips(const CPoint2D& point);
  // The grip context of the client mapping: handle lengths and text handles.
  void PrepareGripContext(display::CDrawingContext& dc, CViewMapping& mapping) const;
  void TakeSnapshot();
  void DropSnapshot();
  std::string PositionText() const;

  bool buttonDown_ = false;
  int pickState_ = 0;
  int pressX_ = 0, pressY_ = 0;
  CPoint2D click_;
  CPoint2D polarBase_;
  bool polarBaseSet_ = false;
  display::GripHits hits_;
  CQvxCurve rubberBand_{-1};
  std::vector<uint8_t> snapshot_;
  bool undoPending_ = false;
  std::vector<display::CCursorTip> tips_;
  std::string prompt_;
  CPoint2D measure1_, measure2_;
};

// The lightening-hole canvas: it edits the selected hole's shape by its grips.
class CChildViewSideAllegg : public CChildViewCanvas {
 public:
  explicit CChildViewSideAllegg(wing_editors::CanvasHost& host) : CChildViewCanvas(host) {}

 protected:
  const char* TraceName() const override { return "CChildViewSideAllegg"; }
  void SelectionStep() override { SelectLabels(); }
  bool SendsElementsMoved() const override { return true; }
};

// The part splitting canvas: the selected split line is dragged by its grips.
class CChildViewSplitLines : public CChildViewCanvas {
 public:
  explicit CChildViewSplitLines(wing_editors::CanvasHost& host) : CChildViewCanvas(host) { showPosition = 1; }

 protected:
  const char* TraceName() const override { return "CChildViewSplitLines"; }
  bool SendsElementsMoved() const override { return true; }
  // The drawing's extents grown by half.
  const CRectD* VisibleArea() override;

 private:
  CRectD visible_;
};

// The labels canvas: the texts on the layer "Labels" are moved and turned by
// their grips, or deleted one at a time, with the drawing's undo.
class CChildViewLabels : public CChildViewCanvas {
 public:
  explicit CChildViewLabels(wing_editors::CanvasHost& host) : CChildViewCanvas(host) {}
  void StartDeleteLabel();
  void Undo();
  void Redo();

 protected:
  const char* TraceName() const override { return "CChildViewLabels"; }
  bool HoverAllowed() const override {
    return mode_ == wing_editors::CanvasMode::Idle || mode_ == wing_editors::CanvasMode::Deleting;
  }
  void SelectionStep() override { SelectLabels(); }
  bool TextRotationHandles() const override { return mode_ != wing_editors::CanvasMode::Deleting; }
  std::string IdlePrompt() const override;
  bool SendsStateChanged() const override { return true; }
  void OwnClick(const CPoint2D& point) override;
};
