/*
 * Runs the mouse-driven editing canvas: it fits and paints the drawing, snaps the cursor, drags
 * grips, measures distances and lets labels be deleted. A move stores the snapped cursor in
 * current_, a press picks the grips there and takes a snapshot, and the picked grips then follow
 * the moves. The first release starts the carrying and the next click commits it, while cancelling
 * reads the snapshot back. The mode, step and pick state decide which of these a click means, and
 * the reset routine brings them back to idle. The views for split lines and labels plug their own
 * behaviour into this flow.
 */
#include "wing_editors/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <set>

#include "display/background_drawing.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/entity_grips.h"
#include "display/grip_dragging.h"
#include "display/painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/undo_manager.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/view_shell.h"
#include "platform/byte_stream.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "styles/layer_table.h"
#include "wing_editors/scroll_area_zoom.h"

namespace wing_editors {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTiny = 1e-7;

// Brings an angle into the range from 0 to a full turn. fmod keeps the sign of its argument, hence
// the correction: -0.5 becomes 5.78.
double Normalize(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

double Deviation(double candidate, double a) {
  return std::min({std::fabs(candidate - a), std::fabs(candidate - a - kTwoPi), std::fabs(candidate - a + kTwoPi)});
}
}  // namespace

std::string FormatMeasureText(const CPoint2D& first, const CPoint2D& second, bool inch) {
  double dx = second.x - first.x, dy = second.y - first.y;
  const char* unit = "mm";
  int decimals = 2;
  if (inch) {
    // Converted before the distance is computed, so d comes out in inches too; the angle is the
    // same in either unit.
    dx = MillimetresToInches(dx);
    dy = MillimetresToInches(dy);
    unit = "in";
    decimals = 3;
  }
  // Formatted in two passes. The first turns each doubled percent sign into a single one and fills
  // in the decimals, giving "%.02f" for millimetres and "%.03f" for inches; the second puts in the
  // values and units.
  const std::string format = platform::text::StrFormat(
      "dx = %%.%.2if %%s, dy = %%.%.2if %%s, d = %%.%.2if %%s, alpha = %%.2f\xC2\xB0", decimals, decimals, decimals);
  // The format is made above from fixed texts and a number only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return platform::text::StrFormat(format.c_str(), dx, unit, dy, unit, std::sqrt(dx * dx + dy * dy), unit,
                                   std::atan2(dy, dx) * 57.29577951308232);
#pragma GCC diagnostic pop
}

bool ApplyPolarSnap(CPoint2D& point, const CPoint2D& base, const CadCamSettings& s, double pickLength) {
  const double r = std::hypot(point.x - base.x, point.y - base.y);
  const double step = s.polarSnapStep;
  // A point on the base has no direction to snap, and a zero step would divide by zero below.
  if (r < kTiny || step < kTiny) return false;
  const double a = Normalize(std::atan2(point.y - base.y, point.x - base.x));
  // Rounds to the nearest step. Half a step is added before the cut, and the full turn keeps the
  // sum positive for offsets up to that size, where cutting and rounding down agree. In degrees,
  // with step 90 and offset 0, an angle of 80 gives (80 + 360 + 45) / 90 = 5.39, so k is 5 and the
  // candidate 450, which is 90.
  const double k = std::trunc((a + kTwoPi - s.polarSnapOffset + step / 2) / step);
  double candidate = Normalize(s.polarSnapOffset + k * step);
  double deviation = Deviation(candidate, a);
  if (s.polarSnapUseExtraAngles)
    for (int i = 0; i < s.extraPolarAngles.GetSize(); ++i) {
      const double c = Normalize(s.polarSnapOffset + s.extraPolarAngles[i].x);
      const double d = Deviation(c, a);
      // An extra angle has to be strictly closer than the best so far, so on a tie the regular
      // step wins.
      if (d < deviation) {
        deviation = d;
        candidate = c;
      }
    }
  // Radius times angle is the arc between the cursor and the snapped direction, so the limit is a
  // distance and the angle it allows shrinks further out: with a pickLength of 1 it is 0.02 rad at
  // r = 100.
  if (r * deviation > 2.0 * pickLength) return false;
  // The distance from the base is kept and the direction alone changes.
  point = CPoint2D(base.x + r * std::cos(candidate), base.y + r * std::sin(candidate));
  return true;
}

}  // namespace wing_editors

using wing_editors::CanvasMode;
using wing_editors::CanvasStep;

CChildViewCanvas::CChildViewCanvas(wing_editors::CanvasHost& host) : CDrawingScrollView(host), canvasHost_(host) {
  fitMargin_ = 0;
  fitYOffset_ = 0;
}

CChildViewCanvas::~CChildViewCanvas() = default;

void CChildViewCanvas::SetPrompt(const std::string& text) {
  // Moves set the prompt again and again, so the owner hears of it when the text really differs.
  if (text == prompt_) return;
  prompt_ = text;
  canvasHost_.NotifyOwner(wing_editors::kCanvasPromptChanged);
}

void CChildViewCanvas::ZoomFit() {
  SetScrollSizesFromFrame(ViewportWidth() - 4, ViewportHeight() - 4, ViewportWidth(), ViewportHeight());
  // Forgets the rectangle grown so far. Redraw then builds it afresh from the drawing, so the view
  // can also become tighter.
  fitRect.SetNull();
  Redraw();
}

void CChildViewCanvas::ZoomBy(double factor, bool aroundCursor, int cursorX, int cursorY) {
  const wing_editors::AreaZoomResult r =
      wing_editors::ZoomScrollArea(*this, factor, aroundCursor, cursorX, cursorY, kMaxCanvas);
  if (r.kind == wing_editors::AreaZoom::Fit) {
    ZoomFit();
  } else if (r.kind == wing_editors::AreaZoom::Zoomed) {
    // A result that is neither Fit nor Zoomed changes neither the scroll position nor the picture.
    SetScrollPositions(r.scrollX, r.scrollY, false);
    Redraw();
  }
}

void CChildViewCanvas::HandleMouseWheel(int delta, bool overCanvas, int clientX, int clientY) {
  // A delta of 0 counts as zooming out.
  if (overCanvas) ZoomBy(delta <= 0 ? kWheelOut : kWheelIn, true, clientX, clientY);
}

void CChildViewCanvas::Redraw() {
  FitView();
  host_.InvalidateDrawing();
  host_.RepaintNow();
}

void CChildViewCanvas::FitView() {
  // The rectangle, the world window and the mapping depend on one another in this order. Picking
  // and painting both convert through the mapping, so they need it refitted first.
  wing_editors::GrowFitRect(drawing, fitRect);
  SetWorldWindow(fitRect);
  RefitViewMapping();
}

// Paints the background alone; the entities come from DisegnaElementiDinamici. Exceptions are
// reported here and do not reach the caller that paints.
void CChildViewCanvas::DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop) {
  try {
    FitView();
    if (!drawing || !drawing->background.IsPresent()) return;
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), canvasLeft, canvasTop);
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    display::DrawBackground(*drawing, dc, 0);
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException(std::string(TraceName()) + "::DrawQvx_Video", e);
  }
}

// Paints from back to front: overlay, entities, hover marker, rubber band, then the tip and the
// crosshair. Changing the order changes what covers what.
void CChildViewCanvas::DisegnaElementiDinamici(display::Painter& painter) {
  try {
    painter.Save();
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), ScrollX(), ScrollY());
    if (overlay.GetCount() > 0) {
      display::CDrawingContext odc;
      odc.painter = &painter;
      odc.mapping = &mapping;
      odc.backgroundColour = 0xFFFFFF;
      display::DrawDrawing(overlay, odc);
    }
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.visibleRect = VisibleArea();
    dc.gripFlag = TextRotationHandles();
    if (drawing && drawing->GetCollection()) display::DrawDrawing(*drawing->GetCollection(), dc);
    DrawHoverMarker(painter);
    DrawRubberBand(dc);
    if (showCursor) {
      DrawTips(painter);
      DrawCrosshair(painter, dc.contrastColour);
    }
    painter.Restore();
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException(std::string(TraceName()) + "::DisegnaElementiDinamici", e);
  }
}

void CChildViewCanvas::DrawHoverMarker(display::Painter& painter) {
  if (!hover_ || !HoverAllowed()) return;
  const CadCamSettings& s = TheCadCamSettings();
  int x = 0, y = 0;
  WorldToClient(hoverPoint_.x, hoverPoint_.y, x, y);
  const int g = s.gripSizePixel;
  // gripSizePixel is half the side of the square: 5 gives a marker 10 pixels wide.
  painter.FillRect(x - g, y - g, x + g, y + g, s.gripHoverColour);
}

void CChildViewCanvas::DrawRubberBand(display::CDrawingContext& dc) {
  if (rubberBand_.GetKind() == 0) return;
  // Lifts the limit of the visible area, as the rubber band may reach outside it. The context is
  // the caller's and stays changed, so entities that need the limit have to be drawn before.
  dc.visibleRect = nullptr;
  dc.Begin();
  display::DrawEntity(rubberBand_, dc);
  dc.End();
}

void CChildViewCanvas::DrawTips(display::Painter& painter) {
  for (const display::CCursorTip& tip : tips_) tip.Draw(painter);
}

void CChildViewCanvas::DrawCrosshair(display::Painter& painter, uint32_t contrastColour) {
  if (!showCursor) return;
  const CadCamSettings& s = TheCadCamSettings();
  int x = 0, y = 0;
  WorldToClient(current_.x, current_.y, x, y);
  const double L = s.lenLineeCursor, sn = s.sinCursor, cs = s.cosCursor;
  const int p = s.pickBoxSizePixel;
  painter.SetPen(display::PenStyle::Solid, 0, contrastColour);
  // The two arms run along (sn, cs) and (cs, -sn), which are at right angles for any cursor angle.
  // With sine 0 and cosine 1 they are a vertical and a horizontal line, each 2 * L long.
  painter.MoveTo(static_cast<int>(x + L * sn), static_cast<int>(y + L * cs));
  painter.LineTo(static_cast<int>(x - L * sn), static_cast<int>(y - L * cs));
  painter.MoveTo(static_cast<int>(x + L * cs), static_cast<int>(y - L * sn));
  painter.LineTo(static_cast<int>(x - L * cs), static_cast<int>(y + L * sn));
  painter.SetNoBrush();
  // The first corner is repeated at the end because a polyline does not close itself.
  const display::DevicePoint box[] = {{x + p, y + p}, {x - p, y + p}, {x - p, y - p}, {x + p, y - p}, {x + p, y + p}};
  painter.Polyline(box);
}

// The context keeps a pointer to mapping, so the caller must hold both for as long as it uses the
// context.
void CChildViewCanvas::PrepareGripContext(display::CDrawingContext& dc, CViewMapping& mapping) const {
  mapping = Mapping();
  dc.mapping = &mapping;
  dc.gripFlag = TextRotationHandles();
}

CPoint2D CChildViewCanvas::SnapCursorPoint(int x, int y) {
  CPoint2D point = ClientToWorld(x, y);
  display::CDrawingContext gdc;
  CViewMapping gmap;
  PrepareGripContext(gdc, gmap);
  const CadCamSettings& s = TheCadCamSettings();
  // Converted from pixels, so the reach around a grip looks the same on the screen at any zoom.
  const double grip = Mapping().LengthToWorldX(s.gripSizePixel);
  hover_ = false;
  if (HoverAllowed() && drawing && drawing->GetCollection()) {
    CQvxCurves& c = *drawing->GetCollection();
    for (int i = 0; i < c.GetCount(); ++i) {
      CQvxCurve* e = c.GetAt(i);
      if (!e || !c.IsPickable(*e)) continue;
      int ci = -1, gi = -1, ai = -1;
      double gx = 0, gy = 0;
      // The first pickable entity in list order with a grip in reach wins, and the search ends
      // there even if a later one is closer.
      if (!display::FindGripNear(*e, point.x, point.y, grip, ci, gi, ai, gx, gy, &gdc)) continue;
      point = CPoint2D(gx, gy);
      if (ci >= 0 || gi >= 0 || ai >= 0) {
        hover_ = true;
        hoverPoint_ = point;
      }
      break;
    }
  }
  // Runs on the point the grip search may already have moved, so where both apply the polar
  // direction has the last word. While grips are carried, the view decides whether it applies.
  if (polarBaseSet_ && (mode_ != CanvasMode::Carrying || PolarSnapWhileCarrying()))
    wing_editors::ApplyPolarSnap(point, polarBase_, s, Mapping().LengthToWorldX(s.pickBoxSizePixel));
  return point;
}

std::string CChildViewCanvas::PositionText() const {
  const CUnitsOfMeasure& u = *g_pUnits();
  return u.FormatLengthWithUnit(current_.x, 2, 3) + ", " + u.FormatLengthWithUnit(current_.y, 2, 3);
}

void CChildViewCanvas::OnMouseMove(int x, int y) {
  try {
    // Emptied first so that the tip disappears when nothing in this move sets a new text.
    tipText_.clear();
    current_ = SnapCursorPoint(x, y);
    ProcessMouseMove(current_);
    canvasHost_.TakeFocus();
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException(std::string(TraceName()) + "::OnMouseMove", e);
  }
}

void CChildViewCanvas::MovePickedGrips(const CPoint2D& p) {
  if (!drawing || !drawing->GetCollection()) return;
  display::CDrawingContext gdc;
  CViewMapping gmap;
  PrepareGripContext(gdc, gmap);
  CQvxCurves& c = *drawing->GetCollection();
  // Selects the entity again after the change, because a later press picks from grip-selected
  // entities alone.
  const auto reselect = [](CQvxCurve& e) { CQvxCurve::SelectEntity(e, true, 1); };
  for (size_t i = 0; i < hits_.characteristic.ids.size(); ++i)
    if (CQvxCurve* e = c.FindById(hits_.characteristic.ids[i])) {
      // MoveGrip takes two indices, the characteristic point's and the grip's; -1 marks the one
      // that is not meant. Entities are looked up by id, and an id that is gone is skipped.
      display::MoveGrip(*e, p.x, p.y, hits_.characteristic.indices[i], -1, &gdc);
      reselect(*e);
    }
  for (size_t i = 0; i < hits_.grips.ids.size(); ++i)
    if (CQvxCurve* e = c.FindById(hits_.grips.ids[i])) {
      display::MoveGrip(*e, p.x, p.y, -1, hits_.grips.indices[i], &gdc);
      reselect(*e);
    }
  for (size_t i = 0; i < hits_.arcRadius.ids.size(); ++i)
    if (CQvxCurve* e = c.FindById(hits_.arcRadius.ids[i])) {
      display::FitArcThroughPoint(*e, p.x, p.y, hits_.arcRadius.indices[i], &gdc);
      reselect(*e);
    }
}

bool CChildViewCanvas::MeasureMove(const CPoint2D& point) {
  if (step_ != CanvasStep::MeasureSecond) return false;
  {
    measure2_ = point;
    // Shift locks the measure to the axis with the larger offset: 30 across and 12 up keep the
    // first point's y and measure horizontally. Equal offsets measure vertically.
    if (host_.ShiftDown()) {
      if (std::fabs(measure2_.y - measure1_.y) >= std::fabs(measure2_.x - measure1_.x))
        measure2_.x = measure1_.x;
      else
        measure2_.y = measure1_.y;
    }
    rubberBand_.MakeSegment(measure1_, measure2_, drawing::kKindLine);
    const std::string text = wing_editors::FormatMeasureText(measure1_, measure2_, g_pUnits()->IsInch());
    tipText_ = text;
    SetPrompt(platform::LoadText(platform::text_id::kCanvasMeasureSecond) + text);
  }
  // Tells ProcessMouseMove that the tip and prompt are taken, so the position text does not
  // replace the measure.
  return true;
}

void CChildViewCanvas::ProcessMouseMove(const CPoint2D& point) {
  // True while the button is still down after a pick and also while carrying, so grips follow a
  // drag as well as a move between two clicks.
  if (pressSeen_ && pickState_ == 2) MovePickedGrips(point);
  if (MeasureMove(point)) {
  } else if (showPosition) {
    tipText_ = PositionText();
    SetPrompt(tipText_);
  }
  RebuildCursorTip();
  host_.RepaintNow();
}

void CChildViewCanvas::RebuildCursorTip() {
  tips_.clear();
  if (!showCursor || tipText_.empty()) return;
  int a = 0, b = 0;
  WorldToClient(current_.x, current_.y, a, b);
  // Counts characters and not bytes: the degree sign in the measure text takes two bytes in UTF-8
  // and would make the tip seem wider.
  const int n = static_cast<int>(platform::text::ToCodePoints(tipText_).size());
  display::CCursorTip tip;
  tip.y = b + 10;
  // Reckons 7 pixels a character and moves the tip to the left of the cursor where it would not
  // fit. With 20 characters at x = 700 in a viewport of 800, 700 + 140 + 10 is too far, so it
  // starts at 560.
  tip.x = a + 7 * n + 10 > ViewportWidth() ? a - 7 * n : a + 10;
  tip.lines.push_back(tipText_);
  display::HighlightMessageItem(tip, 0);
  tips_.push_back(std::move(tip));
}

void CChildViewCanvas::OnLButtonDown(int x, int y) {
  try {
    pressX_ = x;
    pressY_ = y;
    hover_ = false;
    buttonDown_ = true;
    int cx = 0, cy = 0;
    // Picks at the snapped cursor of the last move and not at the raw press position, so a press
    // near a highlighted grip hits that grip.
    WorldToClient(current_.x, current_.y, cx, cy);
    TrovaCosaHoCliccato(cx, cy);
    pressSeen_ = true;
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException(std::string(TraceName()) + "::OnLButtonDown", e);
  }
}

void CChildViewCanvas::OnLButtonUp(int x, int y) {
  try {
    if (!pressSeen_) return;
    current_ = SnapCursorPoint(x, y);
    ProcessClick(current_);
    buttonDown_ = false;
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException(std::string(TraceName()) + "::OnLButtonUp", e);
  }
}

void CChildViewCanvas::TrovaCosaHoCliccato(int x, int y) {
  // Cleared before the mode is tested. The press that ends a carry thus stops the grips from
  // following; they stay where the last move put them, and the release commits that position.
  pickState_ = 0;
  if (mode_ != CanvasMode::Idle || !drawing || !drawing->GetCollection()) return;
  CQvxCurves& c = *drawing->GetCollection();
  const CPoint2D at = ClientToWorld(x, y);
  const CadCamSettings& s = TheCadCamSettings();
  const double grip = Mapping().LengthToWorldX(s.gripSizePixel);
  hits_.clear();
  double gx = 0, gy = 0;
  display::CDrawingContext gdc;
  CViewMapping gmap;
  PrepareGripContext(gdc, gmap);
  // Only what the owner selected in grip mode can be edited, and only when
  // it shows larger than a pixel.
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    if (!e || !c.IsPickable(*e) || !e->IsGripSelected()) continue;
    // Infinite kinds (construction lines) have no extents to measure.
    const CRectD box = e->GetExtents();
    if (!box.IsNull() && Mapping().LengthToDeviceX(std::max(box.Width(), std::fabs(box.top - box.bottom))) <= 1)
      continue;
    display::PickGripPoints(*e, at.x, at.y, grip, hits_, gx, gy, &gdc);
  }
  // Keeps one kind of hit where several coincide: grips come before characteristic points and
  // those before arc radii. Otherwise one drag would change an entity in two ways at once.
  if (!hits_.grips.empty()) {
    hits_.characteristic.clear();
    hits_.arcRadius.clear();
  } else if (!hits_.characteristic.empty()) {
    hits_.arcRadius.clear();
  }
  polarBaseSet_ = false;
  // Polar snapping needs one clear centre, so it is set up when a single grip was hit and its
  // entity yields exactly one characteristic point.
  if (hits_.grips.ids.size() == 1)
    if (const CQvxCurve* e = c.FindById(hits_.grips.ids[0])) {
      CPointArray points;
      if (display::GetCharacteristicPoints(*e, points, true) && points.GetSize() == 1) {
        polarBase_ = points[0];
        polarBaseSet_ = true;
      }
    }
  if (!hits_.characteristic.empty() || !hits_.grips.empty() || !hits_.arcRadius.empty()) {
    pickState_ = 2;
    // Escape and undo go back to the state before this press.
    TakeSnapshot();
  }
}

void CChildViewCanvas::TakeSnapshot() {
  // Discards what an earlier press left behind, including its open undo step, before a new one
  // begins.
  DropSnapshot();
  CQvxCurves& c = *drawing->GetCollection();
  platform::ByteWriter out;
  // The whole collection is written for CancelOperation; the undo step below holds just the picked
  // entities and serves undo after the commit.
  if (c.Write(out, false, true)) snapshot_ = out.Buffer();
  // A set, because one entity can be hit at several grips and should be saved once.
  std::set<int32_t> ids;
  for (const display::GripHitList* list : {&hits_.characteristic, &hits_.grips, &hits_.arcRadius})
    ids.insert(list->ids.begin(), list->ids.end());
  // Opened before any grip moves, so the saved entities show their state before the press.
  // ProcessClick commits the step and DropSnapshot throws it away.
  drawing->BeginUndoStep(CUndoStep::kModify);
  for (int32_t id : ids) {
    const int at = c.FindIndexById(id);
    if (at >= 0) drawing->GetCurrentStep()->SaveEntity(*c.GetAt(at), at);
  }
  undoPending_ = true;
}

void CChildViewCanvas::DropSnapshot() {
  if (undoPending_ && drawing) drawing->ResetUndo();
  undoPending_ = false;
  snapshot_.clear();
}

bool CChildViewCanvas::MeasureClick(const CPoint2D& point) {
  if (step_ == CanvasStep::MeasureFirst) {
    measure1_ = point;
    SetPrompt(platform::LoadText(platform::text_id::kCanvasMeasureSecond));
    step_ = CanvasStep::MeasureSecond;
  } else if (step_ == CanvasStep::MeasureSecond) {
    // Uses measure2_ from the last move and not the clicked point, which keeps the axis lock of
    // the Shift key.
    SetPrompt(wing_editors::FormatMeasureText(measure1_, measure2_, g_pUnits()->IsInch()));
    // Ends the measure by hand, since ResetInteraction would put the idle prompt over the measured
    // text.
    step_ = CanvasStep::None;
    mode_ = CanvasMode::Idle;
    rubberBand_.Reset(false, false);
    rubberBand_.SetKind(0);
    host_.RepaintNow();
  } else {
    return false;
  }
  return true;
}

void CChildViewCanvas::ProcessClick(const CPoint2D& point) {
  click_ = point;
  if (MeasureClick(point)) {
  } else if (mode_ == CanvasMode::Idle && pickState_ == 2) {
    // The first release just picks the grips up; the edit stays open until the next click.
    mode_ = CanvasMode::Carrying;
  } else if (mode_ == CanvasMode::Carrying) {
    if (drawing) drawing->CommitEdit();
    // Has to be cleared after the commit, or the next DropSnapshot would reset the undo although
    // this edit is finished.
    undoPending_ = false;
    snapshot_.clear();
    ResetInteraction(false, true, true);
    if (SendsElementsMoved()) canvasHost_.NotifyOwner(wing_editors::kCanvasElementsMoved);
  } else {
    // Clicks that neither measure nor carry go to the derived view, such as the one that deletes
    // labels.
    OwnClick(point);
  }
  ProcessMouseMove(current_);
}

void CChildViewCanvas::CancelOperation() {
  if (undoPending_ && drawing && drawing->GetCollection() && !snapshot_.empty()) {
    platform::ByteReader in{std::span<const uint8_t>(snapshot_)};
    CQvxCurves::ReadOptions options;
    options.snapshot = true;
    drawing->GetCollection()->Read(in, options);
  }
  // Comes after the read, because the reader looks straight into the buffer that is emptied here.
  // Without a pending edit, cancelling amounts to a reset.
  DropSnapshot();
  ResetInteraction(false, true, true);
}

void CChildViewCanvas::ResetInteraction(bool recomputeExtents, bool redraw, bool now) {
  hover_ = false;
  mode_ = CanvasMode::Idle;
  step_ = CanvasStep::None;
  pickState_ = 0;
  polarBaseSet_ = false;
  rubberBand_.Reset(false, false);
  rubberBand_.SetKind(0);
  tipText_.clear();
  SelectionStep();
  if (recomputeExtents && drawing && drawing->GetCollection()) drawing->GetCollection()->RecomputeExtents(false);
  if (redraw) {
    // With now set, the picture is repainted at once; otherwise Redraw refits the view and
    // invalidates the drawing before it repaints.
    if (now)
      host_.RepaintNow();
    else
      Redraw();
  }
  if (SendsStateChanged()) canvasHost_.NotifyOwner(wing_editors::kCanvasStateChanged);
  SetPrompt(IdlePrompt());
}

void CChildViewCanvas::StartMeasure() {
  SetPrompt(platform::LoadText(platform::text_id::kCanvasMeasureFirst));
  step_ = CanvasStep::MeasureFirst;
  mode_ = CanvasMode::Measuring;
}

void CChildViewCanvas::SelectLabels() {
  if (!drawing || !drawing->GetCollection()) return;
  CQvxCurves& c = *drawing->GetCollection();
  // Clears the whole selection before the layer is looked up, so a drawing without that layer ends
  // with nothing selected.
  c.SelectAll(false, 0);
  const LayerTable* layers = c.GetLayers();
  const int layer = layers ? layers->FindByName(platform::LoadText(platform::text_id::kLabelsLayerName)) : -1;
  if (layer < 0) return;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    if (e && !e->IsErased() && e->GetLayer() == layer) CQvxCurve::SelectEntity(*e, true, 1);
  }
}

const CRectD* CChildViewSplitLines::VisibleArea() {
  if (!drawing || !drawing->GetCollection()) return nullptr;
  visible_ = drawing->GetCollection()->GetExtents(false);
  visible_.InflatePercent(50.0);
  // Points into this view, so the next call overwrites the rectangle. It is worked out anew on
  // each call and follows the entities as they move.
  return &visible_;
}

std::string CChildViewLabels::IdlePrompt() const { return platform::LoadText(platform::text_id::kLabelsIdlePrompt); }

void CChildViewLabels::StartDeleteLabel() {
  SetPrompt(platform::LoadText(platform::text_id::kLabelsDeletePrompt));
  step_ = CanvasStep::DeleteLabel;
  mode_ = CanvasMode::Deleting;
  // Needed before the first click, because OwnClick considers grip-selected texts alone.
  SelectLabels();
  Redraw();
}

void CChildViewLabels::OwnClick(const CPoint2D& point) {
  if (step_ != CanvasStep::DeleteLabel || !drawing || !drawing->GetCollection()) return;
  CQvxCurves& c = *drawing->GetCollection();
  const double grip = Mapping().LengthToWorldX(TheCadCamSettings().gripSizePixel);
  display::GripHits hits;
  int answered = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    if (!e || e->GetKind() != drawing::kKindText || !e->IsGripSelected() || e->IsErased()) continue;
    double gx = 0, gy = 0;
    // The hits of all labels gather in one list. When exactly one label has answered, the first id
    // in it must be that label's.
    if (display::PickGripPoints(*e, point.x, point.y, grip, hits, gx, gy, nullptr)) ++answered;
  }
  // Two labels under the click: which one is meant is not clear, so none goes.
  if (answered != 1 || hits.characteristic.empty()) return;
  drawing->EraseById(hits.characteristic.ids.front());
  drawing->CommitEdit();
  // Ends the delete mode, so one start removes one label. The extents are computed again because
  // the erased label may have been the outermost entity.
  ResetInteraction(true, true, true);
}

void CChildViewLabels::Undo() {
  if (!drawing || !drawing->Undo()) return;
  // Selects the labels again, so that one brought back by the undo can be picked like the others.
  SelectLabels();
  host_.RepaintNow();
  canvasHost_.NotifyOwner(wing_editors::kCanvasStateChanged);
}

void CChildViewLabels::Redo() {
  if (!drawing || !drawing->Redo()) return;
  // Redo can change the set of labels just as undo does, so the selection is rebuilt here too
  // before the repaint.
  SelectLabels();
  host_.RepaintNow();
  canvasHost_.NotifyOwner(wing_editors::kCanvasStateChanged);
}
