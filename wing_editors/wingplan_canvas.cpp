/*
 * Lets the user reshape the selected panel's leading- and trailing-edge curves by dragging, adding
 * and deleting control points. The canvas edits its own copies, shifted by planOrigin into plan
 * coordinates, and TakeIntoPanel writes a finished edit back to the panel before the owner is
 * notified. TrovaCosaHoCliccato records which handle or curve a press hit, and ProcessClick acts
 * on that record, so the hit test has to come first. Handles are derived from the copies and must
 * be rebuilt whenever a copy changes.
 */
#include "wing_editors/wingplan_canvas.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "display/background_drawing.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/painter.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/view_shell.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/wing_panel.h"
#include "wing_editors/scroll_area_zoom.h"

namespace {
namespace tid = platform::text_id;
// Handle colours: control points blue, tangent grips green.
constexpr uint32_t kControlColour = 0xFF0000, kTangentColour = 0x00FF00, kCurveColour = 0x000000;
// In pixels to each side of the centre, so a handle is a square 8 pixels wide.
constexpr int kHandleHalf = 4;
}  // namespace

using Edit = CChildViewWingplanOutlines::Edit;

CChildViewWingplanOutlines::CChildViewWingplanOutlines(wing_editors::CanvasHost& host) : CChildViewCanvas(host) {}

// The index is checked on every call, so a selection left over from a longer panel list gives
// null. Callers must test for it.
CPannello* CChildViewWingplanOutlines::Panel() const {
  if (!project || selectedPanel < 0 || selectedPanel >= project->Pannelli.GetSize()) return nullptr;
  return project->Pannelli.items[static_cast<size_t>(selectedPanel)].get();
}

// Both copies are emptied first, so nothing stays on screen when no panel is selected. Kind 0
// marks an empty curve, which the drawing and fitting code skips. Edits not yet taken into the
// panel are lost here.
void CChildViewWingplanOutlines::RebuildFromPanel() {
  leCopy_.Reset(false, false);
  leCopy_.SetKind(0);
  teCopy_.Reset(false, false);
  teCopy_.SetKind(0);
  leHandles_.clear();
  teHandles_.clear();
  if (CPannello* p = Panel()) {
    teCopy_.CopyFrom(p->CurvaTE);
    leCopy_.CopyFrom(p->CurvaLE);
    // With planOrigin at (100, 50), the panel's point (20, 5) appears at (120, 55). TakeIntoPanel
    // undoes exactly this shift.
    drawing::TranslateEntity(teCopy_, planOrigin.x, planOrigin.y);
    drawing::TranslateEntity(leCopy_, planOrigin.x, planOrigin.y);
    BuildHandles();
  }
}

// Expects curves in panel coordinates and leaves the panel untouched. No handles are built, so a
// preview cannot be dragged; a curve of kind 0 is not shown. RebuildFromPanel brings the real
// curves back.
void CChildViewWingplanOutlines::ShowPreviewCurves(const CQvxCurve& le, const CQvxCurve& te) {
  leHandles_.clear();
  teHandles_.clear();
  leCopy_.SetKind(0);
  teCopy_.SetKind(0);
  if (le.GetKind() != 0) {
    leCopy_.CopyFrom(le);
    drawing::TranslateEntity(leCopy_, planOrigin.x, planOrigin.y);
  }
  if (te.GetKind() != 0) {
    teCopy_.CopyFrom(te);
    drawing::TranslateEntity(teCopy_, planOrigin.x, planOrigin.y);
  }
  host_.RepaintNow();
}

void CChildViewWingplanOutlines::BuildHandles() {
  teHandles_ = wing_editors::OutlineHandles(teCopy_);
  leHandles_ = wing_editors::OutlineHandles(leCopy_);
}

// Only arms the edit; the insertion happens in ProcessClick. A click that hits no curve shows a
// message and leaves the edit armed for another try. Deleting works the same way.
void CChildViewWingplanOutlines::StartAddControlPoint() {
  SetPrompt(platform::LoadText(tid::kOutlinesAddPointPrompt));
  step_ = wing_editors::CanvasStep::None;
  edit_ = Edit::Adding;
}

void CChildViewWingplanOutlines::StartDeleteControlPoint() {
  SetPrompt(platform::LoadText(tid::kOutlinesDeletePointPrompt));
  step_ = wing_editors::CanvasStep::None;
  edit_ = Edit::Deleting;
}

// Snapping is off while dragging, or the point would stick to the handle being moved, and off
// while adding, so that the new point lands at the cursor and not on an existing handle.
bool CChildViewWingplanOutlines::HoverAllowed() const {
  return (mode_ == wing_editors::CanvasMode::Idle && edit_ == Edit::None) || edit_ == Edit::Deleting;
}

// Drops any edit in progress. Since a drag reaches the panel only when it ends, rebuilding from
// the panel also restores the curves of an abandoned one.
void CChildViewWingplanOutlines::SelectionStep() {
  edit_ = Edit::None;
  leHit_ = teHit_ = -1;
  leCurveHit_ = teCurveHit_ = false;
  xLimited_ = false;
  if (drawing && drawing->GetCollection()) drawing->GetCollection()->SelectAll(false, 0);
  RebuildFromPanel();
}

std::string CChildViewWingplanOutlines::IdlePrompt() const { return platform::LoadText(tid::kOutlinesDefaultPrompt); }

void CChildViewWingplanOutlines::FitView() {
  CRectD r;
  wing_editors::GrowFitRect(drawing, r);
  for (const CQvxCurve* c : {&leCopy_, &teCopy_})
    if (c->GetKind() != 0) {
      const CRectD b = c->GetExtents();
      if (r.IsNull())
        r = b;
      else
        r.SetUnion(r.left, r.top, r.right, r.bottom, b.left, b.top, b.right, b.bottom);
    }
  if (!r.IsNull()) {
    // The margin is added to the fresh rectangle, not to fitRect, so repeated paints of the same
    // content do not keep widening the view.
    r.InflatePercent(10.0);
    // fitRect only ever grows here, so the view does not shrink back when a curve gets smaller.
    if (fitRect.IsNull())
      fitRect = r;
    else
      fitRect.SetUnion(fitRect.left, fitRect.top, fitRect.right, fitRect.bottom, r.left, r.top, r.right, r.bottom);
  }
  SetWorldWindow(fitRect);
  RefitViewMapping();
}

void CChildViewWingplanOutlines::DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop) {
  try {
    // Fitting comes first because the mapping used below depends on it. It also runs without a
    // drawing, so the curves alone can still set the view.
    FitView();
    if (!drawing) return;
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), canvasLeft, canvasTop);
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    // The background is painted before the entities so that they lie on top of it. At level 255 it
    // is left out.
    if (backgroundLevel < 255 && drawing->background.IsPresent()) display::DrawBackground(*drawing, dc, backgroundLevel);
    if (drawing->GetCollection()) display::DrawDrawing(*drawing->GetCollection(), dc);
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException("CChildViewWingplanOutlines::DrawQvx_Video", e);
  }
}

void CChildViewWingplanOutlines::DisegnaElementiDinamici(display::Painter& painter) {
  try {
    painter.Save();
    display::CDrawingContext dc;
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), ScrollX(), ScrollY());
    dc.painter = &painter;
    dc.mapping = &mapping;
    DrawCrosshair(painter, dc.contrastColour);
    // The overrides give both edited curves the same pen and colour whatever their own attributes,
    // so they stand out from the plan beneath.
    dc.overridePenWidth = 2;
    dc.overrideColour = kCurveColour;
    dc.Begin();
    for (CQvxCurve* c : {&leCopy_, &teCopy_})
      if (c->GetKind() != 0) display::DrawEntity(*c, dc);
    dc.End();
    for (const auto* handles : {&leHandles_, &teHandles_})
      for (const wing_editors::OutlineHandle& h : *handles) {
        int x = 0, y = 0, ax = 0, ay = 0;
        WorldToClient(h.at.x, h.at.y, x, y);
        // A negative tag is a tangent grip, tied to its anchor by a dotted line; the other handles
        // are drawn as control points.
        if (h.tag < 0) {
          WorldToClient(h.anchor.x, h.anchor.y, ax, ay);
          painter.SetPen(display::PenStyle::Dotted, 0, kTangentColour);
          painter.MoveTo(x, y);
          painter.LineTo(ax, ay);
        }
        const uint32_t colour = h.tag < 0 ? kTangentColour : kControlColour;
        painter.FillRect(x - kHandleHalf, y - kHandleHalf, x + kHandleHalf, y + kHandleHalf, colour);
      }
    DrawHoverMarker(painter);
    // A fresh context, so the pen and colour overrides set for the curves do not reach the rubber
    // band.
    display::CDrawingContext rdc;
    rdc.painter = &painter;
    rdc.mapping = &mapping;
    DrawRubberBand(rdc);
    DrawTips(painter);
    painter.Restore();
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException("CChildViewWingplanOutlines::DisegnaElementiDinamici", e);
  }
}

int CChildViewWingplanOutlines::NearestHandle(const std::vector<wing_editors::OutlineHandle>& handles,
                                              const CPoint2D& p, double r) const {
  int best = -1;
  double bestD = r;
  for (size_t i = 0; i < handles.size(); ++i) {
    // The larger of the two axis distances is used, so the reach is a square: with r = 5 an offset
    // of (3, 4) counts as 4 and hits, while (6, 0) misses. On a tie the later handle wins, and an
    // empty list gives -1.
    const double d = std::max(std::fabs(handles[i].at.x - p.x), std::fabs(handles[i].at.y - p.y));
    if (d <= bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

CPoint2D CChildViewWingplanOutlines::SnapCursorPoint(int x, int y) {
  CPoint2D point = ClientToWorld(x, y);
  hover_ = false;
  if (HoverAllowed()) {
    const double grip = Mapping().LengthToWorldX(TheCadCamSettings().gripSizePixel);
    // The trailing edge is looked at second, so its handle sets the hover point when both edges
    // have one in reach.
    for (const auto* handles : {&leHandles_, &teHandles_}) {
      const int i = NearestHandle(*handles, point, grip);
      if (i < 0) continue;
      hoverPoint_ = (*handles)[static_cast<size_t>(i)].at;
      hover_ = true;
    }
    if (hover_) point = hoverPoint_;
  }
  // Only x is limited; y stays free. std::clamp needs xMin_ to be no greater than xMax_.
  if (edit_ == Edit::Dragging && xLimited_) point.x = std::clamp(point.x, xMin_, xMax_);
  return point;
}

void CChildViewWingplanOutlines::TrovaCosaHoCliccato(int x, int y) {
  // The press that ends a drag keeps what the drag carries.
  if (edit_ == Edit::Dragging) return;
  leHit_ = teHit_ = -1;
  leCurveHit_ = teCurveHit_ = false;
  if (mode_ != wing_editors::CanvasMode::Idle && mode_ != wing_editors::CanvasMode::Measuring) return;
  const CPoint2D at = ClientToWorld(x, y);
  // The pick size is converted from pixels, so the reach on screen stays the same at any zoom.
  const double r = Mapping().LengthToWorldX(TheCadCamSettings().pickBoxSizePixel + 1);
  // Both edges may be hit at once, for instance where their ends meet, and a drag then moves both
  // handles together. A hit on a handle rules out the curve test below.
  teHit_ = NearestHandle(teHandles_, at, r);
  leHit_ = NearestHandle(leHandles_, at, r);
  if (teHit_ >= 0 || leHit_ >= 0) return;
  const auto onCurve = [&](const CQvxCurve& c) {
    return (c.GetKind() == drawing::kKindPolyline || c.GetKind() == drawing::kKindSpline || c.GetKind() == drawing::kKindLine) &&
           c.DistanceToPoint(at.x, at.y) <= r;
  };
  // At most one curve is recorded, the trailing edge having precedence.
  teCurveHit_ = onCurve(teCopy_);
  if (!teCurveHit_) leCurveHit_ = onCurve(leCopy_);
}

// The hits are positions in the handle lists, so a drag relies on BuildHandles returning the
// handles in the same order after each move. The rebuild is needed because the curve has changed
// and the stored positions are out of date.
void CChildViewWingplanOutlines::MoveHandles(const CPoint2D& point) {
  if (leHit_ >= 0 && leHit_ < static_cast<int>(leHandles_.size()))
    wing_editors::MoveOutlineHandle(leCopy_, leHandles_[static_cast<size_t>(leHit_)].tag, point);
  if (teHit_ >= 0 && teHit_ < static_cast<int>(teHandles_.size()))
    wing_editors::MoveOutlineHandle(teCopy_, teHandles_[static_cast<size_t>(teHit_)].tag, point);
  BuildHandles();
}

void CChildViewWingplanOutlines::TakeIntoPanel(bool leadingEdge) {
  CPannello* p = Panel();
  if (!p) return;
  CQvxCurve& target = leadingEdge ? p->CurvaLE : p->CurvaTE;
  target.CopyFrom(leadingEdge ? leCopy_ : teCopy_);
  // The shift is applied to the panel's curve, not to the copy, which stays in plan coordinates.
  drawing::TranslateEntity(target, -planOrigin.x, -planOrigin.y);
}

void CChildViewWingplanOutlines::ProcessMouseMove(const CPoint2D& point) {
  // Measuring goes first; a move it consumes does not drag anything.
  if (!MeasureMove(point) && edit_ == Edit::Dragging) MoveHandles(point);
  RebuildCursorTip();
  host_.RepaintNow();
}

// A drag runs from click to click: the first, on a handle, starts it and the next one drops it.
// The branches are ordered so that measuring takes the click before any edit does.
void CChildViewWingplanOutlines::ProcessClick(const CPoint2D& point) {
  if (MeasureClick(point)) {
  } else if (edit_ == Edit::Dragging) {
    MoveHandles(point);
    // Noted, and taken into the panel, before the interaction is reset: SelectionStep clears the
    // hits and reloads the copies from the panel, which would lose the dragged shape.
    const bool le = leHit_ >= 0, te = teHit_ >= 0;
    if (le) TakeIntoPanel(true);
    if (te) TakeIntoPanel(false);
    ResetInteraction(false, true, true);
    if (le || te) canvasHost_.NotifyOwner(wing_editors::kCanvasElementsMoved);
  } else if (edit_ == Edit::Adding) {
    // A press on a handle picks the handle, never the curve.
    CQvxCurve* copy = teCurveHit_ ? &teCopy_ : leCurveHit_ ? &leCopy_ : nullptr;
    // Clicking off both curves and a refused insertion end in the same message, with the panel
    // unchanged.
    if (copy && wing_editors::InsertControlPoint(*copy, point)) {
      TakeIntoPanel(copy == &leCopy_);
      canvasHost_.NotifyOwner(wing_editors::kCanvasElementsMoved);
      ResetInteraction(false, true, true);
    } else {
      platform::ShowInfo(platform::LoadText(tid::kOutlinesCannotAddPoint));
    }
  } else if (edit_ == Edit::Deleting) {
    // One click deletes from one edge only, the leading edge when handles of both are hit.
    const bool le = leHit_ >= 0;
    const int hit = le ? leHit_ : teHit_;
    const auto& handles = le ? leHandles_ : teHandles_;
    CQvxCurve& copy = le ? leCopy_ : teCopy_;
    // Only tags from 1 up can be deleted; a tangent grip, with its negative tag, brings up the
    // message instead.
    if (hit >= 0 && handles[static_cast<size_t>(hit)].tag >= 1 &&
        wing_editors::DeleteControlPoint(copy, handles[static_cast<size_t>(hit)].tag)) {
      TakeIntoPanel(le);
      canvasHost_.NotifyOwner(wing_editors::kCanvasElementsMoved);
      ResetInteraction(false, true, true);
    } else {
      platform::ShowInfo(platform::LoadText(tid::kOutlinesNotAControlPoint));
    }
  } else if (mode_ == wing_editors::CanvasMode::Idle && (leHit_ >= 0 || teHit_ >= 0)) {
    edit_ = Edit::Dragging;
    xLimited_ = false;
    const CPannello* p = Panel();
    const auto tagOf = [](const std::vector<wing_editors::OutlineHandle>& h, int i) {
      return i >= 0 && i < static_cast<int>(h.size()) ? h[static_cast<size_t>(i)].tag : 0;
    };
    // Only control points are held within the panel's span; tangent grips may be pulled beyond it.
    // An edge that was not hit gives tag 0 and so never sets the limit.
    if (p && (tagOf(leHandles_, leHit_) >= 1 || tagOf(teHandles_, teHit_) >= 1)) {
      xLimited_ = true;
      // Passing values far beyond either end through ClampControlPointX yields the lowest and
      // highest x it permits, so the drag limits follow its rule without repeating it.
      xMin_ = wing_editors::ClampControlPointX(-1e300, p->xInizioMM, p->xFineMM, planOrigin.x);
      xMax_ = wing_editors::ClampControlPointX(1e300, p->xInizioMM, p->xFineMM, planOrigin.x);
    }
  }
  // Runs after every click to refresh the tip and the picture. When a drag has just begun, it
  // already moves the handle to the current point.
  ProcessMouseMove(current_);
}
