/*
 * Shows a drawing in a scrolling viewer and turns mouse input into picked points, dragged values,
 * measures, panning and zooming, and also reads and writes the settings shared by the viewers. The
 * background goes into the cached picture, while entities, measure line, help marks, cursor and
 * texts are drawn again at each paint. Mouse events first pass through TrackCursor, whose world
 * point cursor_ feeds the input handles, the measure and the position text. FitView must have run
 * on the current drawing, because hasEntities_ enables clicks, wheel, timers and the drawn cursor.
 * Points cross the interface relative to InputOrigin but are held inside in world coordinates.
 */
#include "wing_editors/child_cad_viewer.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <exception>

#include "display/background_drawing.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/view_shell.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "wing_editors/scroll_area_zoom.h"

namespace wing_editors {

// One instance, built on the first call and used by every viewer, so a changed setting reaches
// them all. The room for the text line follows only when a viewer runs ZoomFit again.
ViewerSettings& SharedViewerSettings() {
  static ViewerSettings settings;
  return settings;
}

// The minimum is applied in the displayed unit, before the conversion to millimetres. NaN and
// infinity fail the finite test and give the minimum too, so a bad entry can't become the snap
// step.
double RadialStepMMFromDisplay(double shown, const CUnitsOfMeasure& units) {
  if (!std::isfinite(shown) || shown < kMinRadialStepDisplay) shown = kMinRadialStepDisplay;
  return units.LengthFromDisplay(shown);
}

// Each value's default is the one now in memory, so a key absent from the file leaves its setting
// as it is.
void ReadViewerSettings(CSettingsFile& file, const CUnitsOfMeasure& units) {
  ViewerSettings& s = SharedViewerSettings();
  s.showHelpLine = file.GetInt(kViewerSection, "ShowHelpLine", s.showHelpLine);
  s.showCadCursor = file.GetInt(kViewerSection, "SHOW_CAD_CURSOR", s.showCadCursor);
  s.showMousePosition = file.GetInt(kViewerSection, "ShowMousePosition", s.showMousePosition);
  // The stored millimetres go to the display unit and back so that the file value gets the same
  // minimum as a typed one. A non-finite value skips the first conversion and is replaced by the
  // minimum in RadialStepMMFromDisplay.
  const double mm = file.GetDouble(kViewerSection, "RadialSnapStepMM", s.radialSnapStepMM);
  s.radialSnapStepMM = RadialStepMMFromDisplay(std::isfinite(mm) ? units.LengthToDisplay(mm) : mm, units);
}

void WriteViewerSettings(CSettingsFile& file) {
  const ViewerSettings& s = SharedViewerSettings();
  file.WriteInt(kViewerSection, "ShowHelpLine", s.showHelpLine);
  file.WriteInt(kViewerSection, "SHOW_CAD_CURSOR", s.showCadCursor);
  file.WriteInt(kViewerSection, "ShowMousePosition", s.showMousePosition);
  file.WriteDouble(kViewerSection, "RadialSnapStepMM", s.radialSnapStepMM);
}

namespace {

// Decides whether 20 pixels of height are kept free for text instead of the 4 pixel frame.
// ZoomFit, SetScrollPosition and FitView must all use this same test, or the fitted size, the
// scroll check and the vertical offset disagree.
bool TextLineShown() {
  const ViewerSettings& s = SharedViewerSettings();
  return s.showHelpLine != 0 || s.showMousePosition != 0;
}

}  // namespace

}  // namespace wing_editors

using wing_editors::SharedViewerSettings;

// The host is kept a second time as a ViewerHost because the base's host_ covers repaints and the
// Shift key, while focus, timers, beeps and owner messages go through viewerHost_.
CChildCadViewer::CChildCadViewer(wing_editors::ViewerHost& host) : CDrawingScrollView(host), viewerHost_(host) {
  fitMargin_ = 0;
}

// Sizes the scroll area to the window less the frame: a 400 by 300 viewport gives 396 by 280 with
// a text line and 396 by 296 without. ViewExtents must be emptied before Redraw, because FitView
// only grows it and would otherwise keep the area of an earlier, larger drawing.
void CChildCadViewer::ZoomFit() {
  const int extra = wing_editors::TextLineShown() ? 20 : 4;
  SetScrollSizesFromFrame(ViewportWidth() - 4, ViewportHeight() - extra, ViewportWidth(), ViewportHeight());
  ViewExtents.SetNull();
  Redraw();
}

// ZoomScrollArea works out the new area and reports what happened: Fit falls back to the whole
// drawing, Zoomed supplies the scroll position to apply, and any other result leaves the view
// without a redraw. OwnerMayErase is off for the duration and set to true at the end, whatever it
// was before.
void CChildCadViewer::ZoomBy(double factor, bool keepCursor, int mouseX, int mouseY) {
  OwnerMayErase = false;
  const wing_editors::AreaZoomResult r =
      wing_editors::ZoomScrollArea(*this, factor, keepCursor, mouseX, mouseY, kMaxCanvas);
  if (r.kind == wing_editors::AreaZoom::Fit) {
    ZoomFit();
  } else if (r.kind == wing_editors::AreaZoom::Zoomed) {
    // The position is set without a repaint of its own, since Redraw follows and paints once with
    // the new mapping.
    SetScrollPosition(r.scrollX, r.scrollY, false);
    Redraw();
  }
  OwnerMayErase = true;
}

// Does nothing as soon as one axis of the scroll area fits the viewport, with the same margins as
// ZoomFit, so a fitted drawing can't be panned. The scrollWindow flag only asks for an immediate
// repaint; the base is told false either way.
void CChildCadViewer::SetScrollPosition(int x, int y, bool scrollWindow) {
  const int extra = wing_editors::TextLineShown() ? 20 : 4;
  if (ViewportWidth() - 4 >= ScrollWidth() || ViewportHeight() - extra >= ScrollHeight()) return;
  SetScrollPositions(x, y, false);
  if (scrollWindow) host_.RepaintNow();
}

// The mapping is fitted first so that the picture made again after the invalidation uses the
// current extents.
void CChildCadViewer::Redraw() {
  FitView();
  host_.InvalidateDrawing();
  host_.RepaintNow();
}

void CChildCadViewer::SetTransparency(int level) {
  TransparencyLevel = level;
  Redraw();
  viewerHost_.TakeFocus();
}

// Wheel steps are ignored when the pointer is elsewhere or the drawing is empty. Only the sign of
// delta counts, so a large delta zooms by one factor, and the result is 0 in all cases.
int CChildCadViewer::HandleMouseWheel(int delta, bool overViewer, int clientX, int clientY) {
  if (overViewer && hasEntities_) ZoomBy(delta > 0 ? kWheelIn : kWheelOut, true, clientX, clientY);
  return 0;
}

// The system cursor is hidden only under the conditions in which the crosshair can replace it;
// without entities DisegnaElementiDinamici returns before drawing one.
bool CChildCadViewer::HidesSystemCursor() const {
  return wing_editors::SharedViewerSettings().showCadCursor && Drawing && hasEntities_;
}

// Clearing hasEntities_ before the early return switches off clicks, wheel zoom and the drawn
// cursor when there is no drawing or collection. The old ViewExtents and mapping stay in that
// case.
void CChildCadViewer::FitView() {
  hasEntities_ = false;
  if (!Drawing || !Drawing->GetCollection()) return;
  hasEntities_ = Drawing->GetCollection()->GetCount() > 0;
  wing_editors::GrowFitRect(Drawing, ViewExtents);
  // Half of the 20 pixels that ZoomFit reserves for the text line.
  fitYOffset_ = wing_editors::TextLineShown() ? 10 : 0;
  SetWorldWindow(ViewExtents);
  RefitViewMapping();
}

// Paints only the background image, because the entities belong to the dynamic layer. The mapping
// is shifted by the surface's corner in the scroll area, so a partial surface still lines up with
// the rest.
void CChildCadViewer::DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop) {
  try {
    FitView();
    if (!Drawing || !BackgroundShown() || !Drawing->background.IsPresent()) return;
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), canvasLeft, canvasTop);
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    // The clamp keeps the level within 0 to 254, so a level of 300 draws as 254; TransparencyLevel
    // itself is not changed.
    display::DrawBackground(*Drawing, dc, std::clamp(TransparencyLevel, 0, 254));
  } catch (const std::exception& e) {
    // An exception is reported and ends here, so a failed picture does not break the caller's
    // paint.
    drawing_view::Shell().ReportException("CChildCadViewer::DrawQvx_Video", e);
  }
}

// Draws in client pixels, hence the mapping shifted by the scroll position. Later items cover
// earlier ones: entities, measure line, help line, crosshair, help marks, and the position text on
// top.
void CChildCadViewer::DisegnaElementiDinamici(display::Painter& painter) {
  if (!Drawing || !Drawing->GetCollection()) return;
  try {
    CViewMapping mapping = wing_editors::ShiftedMapping(Mapping(), ScrollX(), ScrollY());
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.visibleRect = &ViewExtents;
    display::DrawDrawing(*Drawing->GetCollection(), dc);
    if (measure_.GetKind() != 0) {
      // The measure line may run outside the fitted area, so the limit used for the entities is
      // lifted before it is drawn.
      dc.visibleRect = nullptr;
      dc.Begin();
      display::DrawEntity(measure_, dc);
      dc.End();
    }
    if (!hasEntities_) return;
    const wing_editors::ViewerSettings& s = SharedViewerSettings();
    if (s.showHelpLine && !helpLine_.empty()) {
      display::FontSpec font;
      font.face = "Verdana";
      font.height = 13;
      painter.SetFont(font);
      painter.SetTextColour(0);
      painter.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Top, false);
      // The line belongs to the bottom of the scroll area, but never above the bottom of the
      // window. With a 300 pixel viewport and a 280 pixel area h is 280; with a 1000 pixel area it
      // is 980 at scroll 0 and reaches 280 only at scroll 700.
      const int h = std::max(ViewportHeight(), ScrollHeight() - ScrollY()) - 4 - 16;
      painter.FillRect(0, h, ViewportWidth(), h + 20, 0xFFFFFF);
      painter.TextOut(5, h, helpLine_);
    }
    // A negative mouseX_ means there is no pointer position to draw at.
    if (s.showCadCursor && mouseX_ >= 0) {
      const CadCamSettings& cad = TheCadCamSettings();
      const double L = cad.lenLineeCursor, sn = cad.sinCursor, cs = cad.cosCursor;
      const int B = cad.pickBoxSizePixel, x = mouseX_, y = mouseY_;
      painter.SetPen(display::PenStyle::Solid, 0, dc.contrastColour);
      // Two lines at right angles, each reaching L pixels to both sides of the pointer, turned by
      // the cursor angle. With sine 0 and cosine 1 the first is vertical and the second
      // horizontal.
      painter.MoveTo(static_cast<int>(x + L * sn), static_cast<int>(y + L * cs));
      painter.LineTo(static_cast<int>(x - L * sn), static_cast<int>(y - L * cs));
      painter.MoveTo(static_cast<int>(x + L * cs), static_cast<int>(y - L * sn));
      painter.LineTo(static_cast<int>(x - L * cs), static_cast<int>(y + L * sn));
      painter.SetNoBrush();
      // The first corner is repeated to close the pick box, since a polyline does not close
      // itself.
      const display::DevicePoint box[] = {{x - B, y - B}, {x + B, y - B}, {x + B, y + B}, {x - B, y + B}, {x - B, y - B}};
      painter.Polyline(box);
      if (input_.Kind() != wing_editors::HelpMarkKind::None) DrawCursorRing(painter, x, y);
    }
    DrawHelpMarks(painter, mapping);
    // A measure result is shown even when the position display is off. Nothing is shown during a
    // pan, when cursor_ isn't updated.
    if ((!measureText_.empty() || s.showMousePosition) && viewerHost_.MouseInside() && !panning_ && mouseX_ >= 0) {
      const std::string text = PositionText();
      display::FontSpec font;
      font.face = "Verdana";
      font.height = 13;
      painter.SetFont(font);
      painter.SetTextColour(0);
      painter.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Top, false);
      const display::TextExtent size = painter.MeasureText(text);
      painter.FillRect(5, 2, 5 + static_cast<int>(size.width), 2 + static_cast<int>(size.height), 0xFFFFFF);
      painter.TextOut(5, 2, text);
    }
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException("CChildCadViewer::DisegnaElementiDinamici", e);
  }
}

// With NoInchConversion the number is printed unconverted, though UnitAbbrev still follows the
// unit system. Otherwise 50.8 mm shows as 2.00 on an inch system.
double CChildCadViewer::Shown(double mm) const {
  return g_pUnits()->IsInch() && !NoInchConversion ? mm / kMMPerInch : mm;
}

const char* CChildCadViewer::UnitAbbrev() const { return g_pUnits()->IsInch() ? "in" : "mm"; }

// A measure text takes precedence over the position until it is cleared. The position is given
// relative to InputOrigin, which matches the values put in PickedPoint.
std::string CChildCadViewer::PositionText() const {
  if (!measureText_.empty()) return measureText_;
  const char* u = UnitAbbrev();
  return platform::text::StrFormat("x = %.2f %s, y = %.2f %s", Shown(cursor_.x - InputOrigin.x), u,
                                   Shown(cursor_.y - InputOrigin.y), u);
}

// Runs only between the first and second measure click and rebuilds the line and its text from the
// constrained cursor. From (0, 0) to (3, 4) in millimetres the text gives dx = 3.00, dy = 4.00, d
// = 5.00 and alpha = 53.13°. The angle comes from atan2, so it lies between -180 and 180, and two
// equal points give 0.
void CChildCadViewer::UpdateMeasure() {
  if (measureState_ != 1) return;
  measure_.MakeSegment(measureStart_, cursor_, drawing::kKindLine);
  measure_.SetColor(5);
  const double dx = Shown(cursor_.x - measureStart_.x), dy = Shown(cursor_.y - measureStart_.y);
  const char* u = UnitAbbrev();
  measureText_ = platform::text::StrFormat("dx = %.2f %s, dy = %.2f %s, d = %.2f %s, alpha = %.2f\xC2\xB0", dx, u, dy,
                                           u, std::sqrt(dx * dx + dy * dy), u, std::atan2(dy, dx) * 180.0 / M_PI);
}

// A held button that moves past kPanThreshold on either axis pans; otherwise the move tracks the
// cursor and updates the measure.
void CChildCadViewer::OnMouseMove(int x, int y, bool leftHeld) {
  if (TakeFocusOnHover) viewerHost_.TakeFocus();
  mouseX_ = x;
  mouseY_ = y;
  // A release does not clear pressSeen_, so leftHeld is needed to tell a drag from a plain move,
  // and pressSeen_ rules out a button that was pressed before reaching this view.
  if (pressSeen_ && leftHeld && (std::abs(x - pressX_) > kPanThreshold || std::abs(y - pressY_) > kPanThreshold)) {
    panning_ = true;
    // The content follows the pointer: dragging 10 pixels right lowers the horizontal scroll by
    // 10. The press point then moves along, so the next step is measured from here and not from
    // the start of the drag.
    SetScrollPosition(ScrollX() + pressX_ - x, ScrollY() + pressY_ - y, true);
    pressX_ = x;
    pressY_ = y;
    host_.RepaintNow();
    return;
  }
  // Small moves during a pan wait until they add up past the threshold, and must not drag a handle
  // or stretch the measure meanwhile.
  if (panning_ && leftHeld) return;
  TrackCursor(x, y, true);
  UpdateMeasure();
  const wing_editors::ViewerSettings& s = SharedViewerSettings();
  // Skips the repaint when nothing on screen depends on the pointer.
  if (!measureText_.empty() || s.showMousePosition || s.showCadCursor) host_.RepaintNow();
}

void CChildCadViewer::OnLButtonDown(int x, int y) {
  pressX_ = x;
  pressY_ = y;
  pressSeen_ = true;
  panning_ = false;
  doubleClick_ = false;
}

// Returns true when the release counted as a click, that is, not after a pan, not the second
// release of a double click and not on an empty drawing. The input handles get the click first;
// only one that misses them goes to the measure.
bool CChildCadViewer::OnLButtonUp(int x, int y) {
  const bool click = pressSeen_ && !panning_ && !doubleClick_ && hasEntities_;
  if (click) {
    // cursor_ is brought to the release point before it is handed to Click, without a beep this
    // time.
    TrackCursor(x, y, false);
    wing_editors::PickedValues picked;
    const wing_editors::InputClick result = input_.Click(cursor_, Mapping().scaleX, picked);
    using wing_editors::InputClick;
    if (result == InputClick::NotOnHandle) {
      MeasureClick(x, y);
    } else if (result == InputClick::PickedUp) {
      // Picking up a handle ends a running measure, so that the next click drops the handle
      // instead of finishing a line.
      measureState_ = 0;
      measure_.SetKind(0);
    } else if (result == InputClick::DroppedPoint || result == InputClick::DroppedValue) {
      // PickedPoint keeps its earlier value for the two point mark, whose result is read from the
      // distance and the differences.
      if (input_.Kind() != wing_editors::HelpMarkKind::TwoPoints)
        PickedPoint = CPoint2D(picked.point.x - InputOrigin.x, picked.point.y - InputOrigin.y);
      if (result == InputClick::DroppedValue) {
        PickedAngle = picked.angle;
        PickedDistance = picked.distance;
        PickedDx = picked.dx;
        PickedDy = picked.dy;
      }
      // Sent last, because the owner reads the Picked values when the message arrives.
      viewerHost_.NotifyOwner(result == InputClick::DroppedPoint ? wing_editors::kPointPicked
                                                                 : wing_editors::kValuePicked);
    }
  }
  panning_ = false;
  doubleClick_ = false;
  host_.RepaintNow();
  return click;
}

// The first click fixes the start, the second ends the measure. UpdateMeasure does the work
// between them.
void CChildCadViewer::MeasureClick(int x, int y) {
  if (measureState_ == 0) {
    measureState_ = 1;
    // From a mark's handle exactly, also one that cannot be carried.
    measureStart_ = ClientToWorld(x, y);
    // cursor_ is moved to the handle as well, so the measure starts with zero length there.
    if (input_.SnapToShownHandle(measureStart_, Mapping().scaleX)) cursor_ = measureStart_;
    measureText_.clear();
    return;
  }
  measureState_ = 0;
  // The line disappears at once, while the text from the last move stays until OnTimer clears it.
  measure_.Reset(false, false);
  measure_.SetKind(0);
  // The result stays on screen for a while.
  viewerHost_.StartTimer(kMeasureTimer, kMeasureTextMs);
}

// Shows the next tip and is called again by its own timer, which is started only on the first
// call. StopTips keeps tipIndex_, so a later start goes on with the following tip.
void CChildCadViewer::StartTips() {
  static constexpr int kTips[] = {platform::text_id::kViewerTipWheel,  platform::text_id::kViewerTipMiddle,
                                  platform::text_id::kViewerTipRight,  platform::text_id::kViewerTipDouble,
                                  platform::text_id::kViewerTipMeasure, platform::text_id::kViewerTipShift};
  helpLine_ = platform::text::StrFormat(platform::LoadText(platform::text_id::kViewerTipFormat).c_str(),
                                        platform::LoadText(kTips[tipIndex_]).c_str());
  // Wraps after the last of the six tips: index 5 is followed by 0.
  tipIndex_ = (tipIndex_ + 1) % static_cast<int>(std::size(kTips));
  if (!tipsRunning_) viewerHost_.StartTimer(kTipTimer, kTipMs);
  tipsRunning_ = true;
  host_.RepaintNow();
}

void CChildCadViewer::StopTips() {
  if (tipsRunning_) viewerHost_.StopTimer(kTipTimer);
  tipsRunning_ = false;
  helpLine_.clear();
  host_.RepaintNow();
}

// The measure timer is stopped at its first tick and so acts once, while the tip timer keeps
// running until StopTips.
void CChildCadViewer::OnTimer(int id) {
  if (!hasEntities_) return;
  if (id == kTipTimer) {
    StartTips();
  } else if (id == kMeasureTimer) {
    viewerHost_.StopTimer(kMeasureTimer);
    measureText_.clear();
    host_.RepaintNow();
  }
}

// Picks the raw point under the pointer, without the snapping and constraints of TrackCursor. The
// first click of the pair may have started a measure, so that is dropped, and doubleClick_ keeps
// the release still to come from counting as another click.
void CChildCadViewer::OnLButtonDblClk(int x, int y) {
  const CPoint2D p = ClientToWorld(x, y);
  PickedPoint = CPoint2D(p.x - InputOrigin.x, p.y - InputOrigin.y);
  viewerHost_.NotifyOwner(wing_editors::kPointPicked);
  measureState_ = 0;
  measure_.SetKind(0);
  doubleClick_ = true;
}

// The order matters: the point is constrained first, so that the search for a hot handle and the
// drag both work with the snapped point. The measure start is passed along for constraints that
// refer to it while a measure runs.
void CChildCadViewer::TrackCursor(int x, int y, bool beep) {
  cursor_ = ClientToWorld(x, y);
  input_.Constrain(cursor_, host_.ShiftDown(), measureState_ == 1, measureStart_, RadialSnapEnabled,
                   SharedViewerSettings().radialSnapStepMM);
  if (input_.UpdateHotHandle(cursor_, Mapping().scaleX, beep)) viewerHost_.Beep(1000, 30);
  input_.ApplyHandleDrag(cursor_);
}

// Callers give limits relative to InputOrigin: with an origin x of 100, a range of 0 to 50 becomes
// 100 to 150. The mark's points are shifted in the same way, and the two must stay in step.
wing_editors::InputLimits CChildCadViewer::Limits(double minX, double maxX, double minY, double maxY) const {
  return {minX + InputOrigin.x, maxX + InputOrigin.x, minY + InputOrigin.y, maxY + InputOrigin.y};
}

void CChildCadViewer::AfterShow() { host_.RepaintNow(); }

void CChildCadViewer::ShowHelpMarkPoint(double x, double y, int horizontalOnly, int verticalOnly, double minX,
                                        double maxX, double minY, double maxY) {
  input_.ShowPoint(CPoint2D(x + InputOrigin.x, y + InputOrigin.y), horizontalOnly != 0, verticalOnly != 0,
                   Limits(minX, maxX, minY, maxY));
  AfterShow();
}

// Only the vertex is shifted by InputOrigin; angles and their limits are in degrees and don't
// depend on it.
void CChildCadViewer::ShowHelpMarkAngles(double x, double y, double baseDeg, double angleDeg, int reverseSign,
                                         int fixedVertex, double minDeg, double maxDeg) {
  input_.ShowAngles(CPoint2D(x + InputOrigin.x, y + InputOrigin.y), baseDeg, angleDeg, reverseSign != 0,
                    fixedVertex != 0, minDeg, maxDeg);
  AfterShow();
}

void CChildCadViewer::ShowHelpMarkWithShape(double x1, double y1, double x2, double y2, int fixedFirst,
                                            int symmetric, double minX, double maxX, double minY, double maxY) {
  input_.ShowWithShape(CPoint2D(x1 + InputOrigin.x, y1 + InputOrigin.y), CPoint2D(x2 + InputOrigin.x, y2 + InputOrigin.y),
                       fixedFirst != 0, symmetric != 0, Limits(minX, maxX, minY, maxY), GeoAbsTol);
  AfterShow();
}

void CChildCadViewer::ShowHelpMarkPair(double x1, double y1, double x2, double y2, int horizontalOnly,
                                       int verticalOnly, int fixedFirst, int symmetric, double minX, double maxX,
                                       double minY, double maxY) {
  input_.ShowPair(CPoint2D(x1 + InputOrigin.x, y1 + InputOrigin.y), CPoint2D(x2 + InputOrigin.x, y2 + InputOrigin.y),
                  horizontalOnly != 0, verticalOnly != 0, fixedFirst != 0, symmetric != 0,
                  Limits(minX, maxX, minY, maxY));
  AfterShow();
}

void CChildCadViewer::ShowHelpMarkLocation(double x, double y) {
  input_.ShowLocation(CPoint2D(x + InputOrigin.x, y + InputOrigin.y));
  AfterShow();
}

void CChildCadViewer::ShowHelpMarkCursorRing() {
  input_.ShowCursorRing();
  AfterShow();
}

// Drops the measure together with the input, including its text, so no result stays behind on the
// screen.
void CChildCadViewer::CancelInput() {
  input_.Cancel();
  measureState_ = 0;
  measure_.SetKind(0);
  measureText_.clear();
  host_.RepaintNow();
}

namespace {

// Colours hold red in the low byte and blue in the high one, hence 0x0000FF for red.
constexpr ColorRef kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Draws a target mark: rings of radius 6 to 10 with the odd ones coloured and the even ones white,
// so it stands out on light and dark drawings. A hot handle also gets a filled red disc of radius
// 5, which fits inside the innermost ring.
void Glyph(display::Painter& p, const display::DevicePoint& at, ColorRef colour, bool hot) {
  p.SetNoBrush();
  for (int r = 6; r <= 10; ++r) {
    p.SetPen(display::PenStyle::Solid, 0, r % 2 ? colour : kWhite);
    p.Ellipse(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
  }
  if (hot) {
    p.SetPen(display::PenStyle::Solid, 0, kRed);
    p.SetBrush(kRed);
    p.Ellipse(at.x - 5, at.y - 5, at.x + 6, at.y + 6);
    // The brush is taken off again so that ellipses drawn later aren't filled.
    p.SetNoBrush();
  }
  // The cross is drawn twice, a wide white one first as an outline and then the thin coloured one
  // over it.
  for (const auto& [width, c] : {std::pair{3, kWhite}, std::pair{0, colour}}) {
    p.SetPen(display::PenStyle::Solid, width, c);
    p.MoveTo(at.x - 14, at.y);
    p.LineTo(at.x + 14, at.y);
    p.MoveTo(at.x, at.y - 14);
    p.LineTo(at.x, at.y + 14);
  }
}

// A line with a width gets a white edge from a pen 2 pixels wider drawn beneath it: width 3 lies
// on a white 5. Width 0 is a plain thin line without an edge.
void Line(display::Painter& p, const display::DevicePoint& a, const display::DevicePoint& b, ColorRef colour,
          int width) {
  if (width > 0) {
    p.SetPen(display::PenStyle::Solid, width + 2, kWhite);
    p.MoveTo(a.x, a.y);
    p.LineTo(b.x, b.y);
  }
  p.SetPen(display::PenStyle::Solid, width, colour);
  p.MoveTo(a.x, a.y);
  p.LineTo(b.x, b.y);
}

}  // namespace

// Chooses the texts by the kind of mark and by what is carried, where 0 is nothing and 2 the
// second handle. Unused lines stay empty, and DrawCursorRing skips them.
CChildCadViewer::HelpLabel CChildCadViewer::HelpLabelLines() const {
  using wing_editors::HelpMarkKind;
  HelpLabel l;
  const int carried = input_.Carried();
  switch (input_.Kind()) {
    case HelpMarkKind::Point:
      l.first = carried ? platform::LoadText(platform::text_id::kMoveThePoint)
                        : platform::LoadText(platform::text_id::kClickTheRedMarkToMove);
      if (carried) l.second = platform::LoadText(platform::text_id::kClickToDropItEscTo);
      break;
    case HelpMarkKind::Angle:
      if (!carried) {
        l.first = input_.FixedFirst() ? platform::LoadText(platform::text_id::kClickTheRedMarkToChange)
                                      : platform::LoadText(platform::text_id::kClickTheRedMarkToChange2);
      } else {
        l.first = carried == 2 ? platform::LoadText(platform::text_id::kSetTheAngle)
                               : platform::LoadText(platform::text_id::kMoveTheVertex);
        l.second = platform::LoadText(platform::text_id::kClickToDropItEscTo);
        // Only a carried angle has a value to show; a carried vertex has none.
        if (carried == 2) l.value = platform::text::StrFormat("%.2f\xC2\xB0", input_.ValueLineDegrees(cursor_));
      }
      break;
    case HelpMarkKind::TwoPoints:
      if (!carried) {
        l.first = input_.FixedFirst() ? platform::LoadText(platform::text_id::kClickTheRedMarkToMove2)
                                      : platform::LoadText(platform::text_id::kClickAMarkToMoveAn);
      } else {
        l.first = platform::LoadText(platform::text_id::kClickToDropItEscTo);
        const CPoint2D &a = input_.P1(), &b = input_.P2();
        const bool inch = g_pUnits()->IsInch();
        const double dx = g_pUnits()->LengthToDisplay(std::fabs(b.x - a.x));
        const double dy = g_pUnits()->LengthToDisplay(std::fabs(b.y - a.y));
        const char* u = inch ? "in" : "mm";
        l.value = platform::text::StrFormat("dx = %.2f %s, dy = %.2f %s, d = %.2f %s", dx, u, dy, u,
                                            std::hypot(dx, dy), u);
      }
      break;
    case HelpMarkKind::Location:
      l.first = platform::LoadText(platform::text_id::kThePointShown);
      l.second = platform::LoadText(platform::text_id::kDoubleClickToPickAPoint);
      break;
    case HelpMarkKind::CursorRing:
      l.first = platform::LoadText(platform::text_id::kDoubleClickToPickAPoint);
      break;
    default:
      break;
  }
  return l;
}

// The final ring is red while something is carried and for the kinds that have no handle to pick
// up, and blue otherwise. The texts depend on the help line setting, but the ring does not.
void CChildCadViewer::DrawCursorRing(display::Painter& painter, int x, int y) {
  using wing_editors::HelpMarkKind;
  const HelpMarkKind kind = input_.Kind();
  const bool red = input_.Carried() || kind == HelpMarkKind::Location || kind == HelpMarkKind::CursorRing;
  painter.SetNoBrush();
  if (kind == HelpMarkKind::Angle || kind == HelpMarkKind::TwoPoints) {
    painter.SetPen(display::PenStyle::Solid, 0, 0x0000FF);
    painter.Ellipse(x - 10, y - 10, x + 11, y + 11);
  }
  painter.SetPen(display::PenStyle::Solid, 0, red ? 0x0000FF : 0xFF0000);
  painter.Ellipse(x - 10, y - 10, x + 11, y + 11);
  if (!SharedViewerSettings().showHelpLine) return;
  const HelpLabel l = HelpLabelLines();
  display::FontSpec font;
  font.face = "Verdana";
  font.height = 13;
  painter.SetFont(font);
  painter.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Top, false);
  painter.SetTextColour(0);
  if (!l.first.empty()) painter.TextOut(x + 8, y + 5, l.first);
  if (!l.second.empty()) painter.TextOut(x + 8, y + 20, l.second);
  painter.SetTextColour(0xFF0000);
  // The value goes above the pointer, clear of the two lines below it.
  if (!l.value.empty()) painter.TextOut(x + 8, y - 15, l.value);
}

void CChildCadViewer::DrawHelpMarks(display::Painter& painter, const CViewMapping& mapping) {
  using wing_editors::HelpMarkKind;
  const wing_editors::GraphicInput& in = input_;
  auto at = [&](const CPoint2D& p) { return display::DevicePoint{mapping.ToDeviceX(p.x), mapping.ToDeviceY(p.y)}; };
  switch (in.Kind()) {
    case HelpMarkKind::Point:
      // The mark stays at the accepted point while the point is carried; the ring at the cursor
      // shows the carrying.
      Glyph(painter, at(in.AcceptedP1()), kRed, false);
      break;
    case HelpMarkKind::Angle: {
      // The handle positions depend on the zoom, so they are placed for the current scale before
      // P2 and BaseHandle are read below.
      input_.PlaceAngleHandles(mapping.scaleX);
      const auto v = at(in.P1());
      if (in.Carried() == 2) {
        const double a = in.BaseAngle() + in.DrawnAngle(cursor_);
        const double d = 60.0 / std::fabs(mapping.scaleX);
        Line(painter, v, at(CPoint2D(in.P1().x + d * std::cos(a), in.P1().y + d * std::sin(a))), kRed, 0);
        Line(painter, v, at(cursor_), kRed, 1);
      }
      Line(painter, v, at(in.BaseHandle()), kBlue, 0);
      Line(painter, v, at(in.P2()), kBlue, 0);
      Glyph(painter, at(in.BaseHandle()), kBlue, in.Hot() == 3);
      Glyph(painter, v, in.FixedFirst() ? kBlue : kRed, in.Hot() == 1);
      Glyph(painter, at(in.P2()), kRed, in.Hot() == 2);
      break;
    }
    case HelpMarkKind::TwoPoints:
      // Points that coincide within the tolerance have no line to show, only their marks.
      if (std::hypot(in.AcceptedP2().x - in.AcceptedP1().x, in.AcceptedP2().y - in.AcceptedP1().y) > GeoAbsTol)
        Line(painter, at(in.AcceptedP1()), at(in.AcceptedP2()), kBlue, 3);
      // The new position is drawn in red over the accepted line in blue, so both can be compared
      // before the drop.
      if (in.Carried()) Line(painter, at(in.P1()), at(in.P2()), kRed, 3);
      Glyph(painter, at(in.AcceptedP1()), in.FixedFirst() ? kBlue : kRed, in.Hot() == 1);
      Glyph(painter, at(in.AcceptedP2()), kRed, in.Hot() == 2);
      break;
    case HelpMarkKind::Location:
      Glyph(painter, at(in.P1()), kBlue, false);
      break;
    default:
      break;
  }
}
