#pragma once
// The canvas of the wing plan outlines editor: the project's main drawing as
// its cached picture, and over it the selected panel's LE and TE curve
// copies with their handles, which the user drags, adds and deletes. The
// panel's curves change when a drag is dropped or a point added or deleted.

#include <vector>

#include "drawing/cad_drawing.h"
#include "wing_editors/canvas_view.h"
#include "wing_editors/wingplan_outlines_logic.h"

class CPannello;
class CProgetto;

class CChildViewWingplanOutlines : public CChildViewCanvas {
 public:
  explicit CChildViewWingplanOutlines(wing_editors::CanvasHost& host);

  CProgetto* project = nullptr;
  // -1: none (or several) selected.
  int selectedPanel = -1;
  // Where panel coordinates stand in the main drawing.
  CPoint2D planOrigin;
  // 0..255; 255 or more hides the background picture.
  int backgroundLevel = 128;

  // The copies of the selected panel's curves, with their handles.
  void RebuildFromPanel();
  // The curves alone (the elliptic wizard's previews), without handles.
  void ShowPreviewCurves(const CQvxCurve& le, const CQvxCurve& te);
  void StartAddControlPoint();
  void StartDeleteControlPoint();

  enum class Edit { None, Dragging, Adding, Deleting };
  Edit Editing() const { return edit_; }
  const CQvxCurve& Copy(bool leadingEdge) const { return leadingEdge ? leCopy_ : teCopy_; }
  const std::vector<wing_editors::OutlineHandle>& Handles(bool leadingEdge) const {
    return leadingEdge ? leHandles_ : teHandles_;
  }

  void FitView() override;
  void DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop) override;
  void DisegnaElementiDinamici(display::Painter& painter) override;

 protected:
  const char* TraceName() const override { return "CChildViewWingplanOutlines"; }
  bool HoverAllowed() const override;
  void SelectionStep() override;
  std::string IdlePrompt() const override;
  bool SendsStateChanged() const override { return true; }
  bool SendsElementsMoved() const override { return true; }
  CPoint2D SnapCursorPoint(int x, int y) override;
  void ProcessMouseMove(const CPoint2D& point) override;
  void ProcessClick(const CPoint2D& point) override;
  void TrovaCosaHoCliccato(int x, int y) override;

 private:
  CPannello* Panel() const;
  void BuildHandles();
  void MoveHandles(const CPoint2D& point);
  // The edited copy back into the panel, less the plan origin.
  void TakeIntoPanel(bool leadingEdge);
  int NearestHandle(const std::vector<wing_editors::OutlineHandle>& handles, const CPoint2D& p, double r) const;

  CQvxCurve leCopy_{-1}, teCopy_{-1};
  std::vector<wing_editors::OutlineHandle> leHandles_, teHandles_;
  Edit edit_ = Edit::None;
  int leHit_ = -1, teHit_ = -1;
  bool leCurveHit_ = false, teCurveHit_ = false;
  bool xLimited_ = false;
  double xMin_ = 0, xMax_ = 0;
};
