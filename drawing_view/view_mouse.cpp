// The CAD view's mouse: the snapping of the cursor, the feedback of the
// running command on every move, the buttons, the hit test of an idle click
// and the right-button menu. Clicks and typed words drive the one command
// state of the attached command side.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "display/drag_guides.h"
#include "display/entity_grips.h"
#include "display/grip_dragging.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cursor_snap.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "imaging/image.h"
#include "platform/command_ids.h"
#include "platform/string_table.h"
#include "styles/layer_table.h"

namespace cid = platform::command_id;

using namespace drawing_view;
namespace tid = platform::text_id;

namespace {
// Distances in world units at or under this count as zero, so no tracking ray or rubber line is
// built between two points that coincide.
constexpr double kTiny = 1e-7;
// A press and this many pixels of movement make a drag.
constexpr int kDragPixels = 35;

// Straight-line distance. std::hypot avoids the overflow that squaring very large coordinates
// could bring.
double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// An entity whose layer has no record counts as locked, so the hit test leaves it out of stretches
// and drags just like one on a layer with the lock set.
bool LayerLocked(const CQvxCurves& c, const CQvxCurve& e) {
  const Layer* layer = c.GetLayerRecord(e.GetLayer());
  return !layer || layer->lock != 0;
}
}  // namespace

// False while no command side is attached, so the callers need no null check of their own before
// asking.
bool CDrawingView::PointExpected() const { return commands_ && commands_->pointPrompt; }

// Pixel sizes from the settings are turned into world lengths at the current mapping. The X scale
// serves both axes, and the absolute value keeps an aperture positive whatever the sign of the
// scale.
double CDrawingView::PixelsToWorld(double pixels) const { return std::fabs(Mapping().LengthToWorldX(pixels)); }

// Every element is allocated here, once. The rest of the view dereferences these pointers without
// a null check and only empties or refills what they point to, so none of them may be released or
// left unset.
CDrawingView::DynamicElements::DynamicElements()
    : rubberLine(CQvxCurve::ConstructTemp()),
      polygonOutline(CQvxCurve::ConstructTemp()),
      polygonFill(CQvxCurve::ConstructTemp()),
      windowRectangle(CQvxCurve::ConstructTemp()),
      areaPreview(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})),
      tracking(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})),
      referenceLines(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})),
      vertexStretchPreview(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})) {}

// Empties the elements but keeps the objects. The reference lines are not touched here, because
// UpdateCursorFeedback clears them itself each time it runs.
void CDrawingView::DynamicElements::Reset() {
  for (CQvxCurve* e : {rubberLine.get(), polygonOutline.get(), polygonFill.get(), windowRectangle.get()})
    e->Reset(false, false);
  areaPreview->RemoveAll();
  tracking->RemoveAll();
  // A stretch's copies go with the command that drew them.
  vertexStretchPreview->RemoveAll();
}

void CDrawingView::ResetDynamicElements() {
  dynamic_.Reset();
  // The guides through the ended command's points go with it.
  tracking_.RemoveAll();
}

// ---------------------------------------------------------------- snapping

bool CDrawingView::ComputeCursorPoint(int x, int y, CPoint2D& point, bool update) {
  // The unsnapped world point. Each snap below starts from what the one before it left in point,
  // so their order decides the result. The return value tells only whether a drag has begun, not
  // whether anything snapped.
  point = ClientToWorld(x, y);
  const CadCamSettings& s = TheCadCamSettings();
  const int dragTarget = commands_ ? commands_->dragTarget : 0;
  // With a drag target any move with the left button down is a drag; without one the pointer must
  // travel far enough along a single axis. After a press at (100, 100), a move to (134, 134) is
  // still a click, while (135, 100) is a drag.
  const bool dragStarted =
      gesture.leftDown && (dragTarget != 0 || std::abs(x - gesture.pressX) >= kDragPixels || std::abs(y - gesture.pressY) >= kDragPixels);
  // One pixel is added to the configured size. Control widens the box, and the max keeps a magnify
  // factor below 1 from shrinking it.
  double pickBox = PixelsToWorld(s.pickBoxSizePixel + 1);
  if (host_.ControlDown()) pickBox *= std::max(1, s.magnifyFactor);
  const double markerSize = PixelsToWorld(s.autosnapmarkerSizePixel);
  const int stage = commands_ ? commands_->pointStage : 0;
  // The polar, parallel, ortho and distance snaps measure from an earlier point. They run only at
  // stage 2 or 3 with a point already picked, since lastPoint means nothing to them before that.
  const bool hasBase = commands_ && commands_->points.pointPicked && (stage == 2 || stage == 3);
  const CPoint2D base = commands_ ? commands_->points.lastPoint : CPoint2D();
  snapResult = {};
  bool markerSnapped = false;
  // Where the snaps that move the system pointer last put the point.
  std::optional<CPoint2D> pointerAt;
  if (PointExpected() && Snap().objectSnapOn) {
    GeoPoint p{point.x, point.y};
    display::SnapMode type = display::SnapMode::kNone;
    int32_t owner = 0;
    // A marker gives the exact point, and markerSnapped then keeps the nearest-entity snap further
    // down from pulling the cursor off it.
    if (markers_.FindNearest(p, markerSize, type, owner)) {
      point = CPoint2D(p.x, p.y);
      markerSnapped = true;
      pointerAt = point;
      snapResult.snapType = static_cast<uint32_t>(type);
      // Only the release of the left button passes update as true. The press and the moves leave
      // the markers in place, so the release can still find the one the user aimed at. A tangent
      // or perpendicular marker taken here is remembered by entity id, and ApplyDeferredSnap works
      // out the real start on later moves.
      if (update) {
        deferredSnap.deferredTangent = type == display::SnapMode::kDeferredTangent;
        deferredSnap.deferredPerpendicular = type == display::SnapMode::kDeferredPerpendicular;
        deferredSnap.deferredObjectId = owner;
        deferredSnap.deferredMarkerPoint = point;
        markers_.DeleteAll();
      }
    }
  }
  if (commands_ && commands_->rasterSnap && RasterSnap(point, pickBox)) pointerAt = point;
  if (Snap().gridSnapOn && stage >= 1 && stage <= 3) {
    // The node is computed on a copy and taken only if it lies within the pick box, so between
    // nodes the cursor stays free. A distance of exactly zero changes nothing, as the point is
    // already on the node.
    CPoint2D node = point;
    GridSnapPoint(node, s.gridSizeX, s.gridSizeY, s.gridAngle, s.gridOffsetX, s.gridOffsetY);
    if (Distance(node, point) < pickBox && Distance(node, point) > 0) pointerAt = point = node;
  }
  // The tracking graphics are rebuilt on each call. Without this the circle, ray and mark of
  // earlier positions would pile up.
  dynamic_.tracking->RemoveAll();
  bool tracked = false;
  const int code = commands_ ? commands_->RunningCode() : 0;
  // Guide tracking also works while a selection is being dragged, when no point prompt need be
  // open. It moves the point and fills the label that UpdateCursorFeedback hands on for the tip.
  if ((PointExpected() || code == kCodeDragSelection) && Snap().smartPolarOn) {
    snapResult.smartPolar = SnapToTracking(tracking_, point, PixelsToWorld(s.pickBoxSizePixel), trackingLabel);
    if (snapResult.smartPolar) pointerAt = point;
  }
  if (Snap().polarOn && hasBase &&
      PolarSnapPoint(point, base, s.polarSnapOffset, s.polarSnapStep, s.polarSnapMagnet))
    snapResult.polar = tracked = true;
  if (PointExpected() && Snap().objectSnapOn && hasBase) {
    // The list is walked from its end and the loop stops at the first parallel marker met, so just
    // the last one added is tried. When it takes hold, the polar flag is cleared, so that the
    // feedback reports one of the two and not both.
    for (int i = markers_.GetCount() - 1; i >= 0; --i) {
      const display::CSnapMarker& m = markers_.GetAt(i);
      if (m.type != display::SnapMode::kParallel) continue;
      if (ParallelSnap(point, base, m.guides.DirectionAngle(), 2 * PixelsToWorld(s.pickBoxSizePixel))) {
        snapResult.parallel = tracked = true;
        snapResult.polar = false;
      }
      break;
    }
  }
  if (Snap().orthoOn && hasBase && OrthoSnap(point, base, s.gridAngle, s.polarSnapStep)) snapResult.ortho = tracked = true;
  // The point is pulled to a radial step around the base, and a circle through the result shows
  // the radius. A radius within the tolerance draws no circle. The ray below is wanted whether or
  // not the step took hold, hence tracked is set in either case.
  if (Snap().distanceSnapOn && hasBase) {
    snapResult.radial = DistanceSnap(point, base, s.radialSnapSpace, 2 * PixelsToWorld(s.pickBoxSizePixel));
    const double r = Distance(base, point);
    if (r > s.tollUnits) {
      CQvxCurve& circle = *dynamic_.tracking->GetAt(dynamic_.tracking->AddNew());
      circle.MakeCircle(base, r);
      CQvxCurve::SelectEntity(circle, true, 1);
    }
    tracked = true;
  }
  // A ray from the base through the point, plus a closed diamond on the point. With h = 2 and the
  // point at (10, 10) the diamond runs (10, 12), (12, 10), (10, 8), (8, 10) and back to (10, 12).
  if (tracked && Distance(base, point) > kTiny) {
    CQvxCurve& ray = *dynamic_.tracking->GetAt(dynamic_.tracking->AddNew());
    ray.MakeSegment(base, point, drawing::kKindRay);
    CQvxCurve::SelectEntity(ray, true, 1);
    // Taken from pixels on each call, so the mark keeps its size on the screen at any zoom.
    const double h = PixelsToWorld(8);
    CQvxCurve& mark = *dynamic_.tracking->GetAt(dynamic_.tracking->AddNew());
    mark.StartPolyline(CPoint2D(point.x, point.y + h));
    for (const CPoint2D& p : {CPoint2D(point.x + h, point.y), CPoint2D(point.x, point.y - h),
                              CPoint2D(point.x - h, point.y), CPoint2D(point.x, point.y + h)})
      mark.AddVertex(p);
  }
  if (!markerSnapped && NearestEntitySnap(point, pickBox, PixelsToWorld(s.gripSizePixel))) {
    pointerAt = point;
    snapResult.snappedToPoint = true;
    snapResult.snappedPoint = point;
  }
  // A selected vertex inside the pick box overrides all snaps above, an object snap marker
  // included. As point changes within the loop, later vertices are measured from the one just
  // taken.
  for (int i = 0; i < selection.selectedVertices.GetCount(); ++i) {
    const CPoint2D& g = selection.selectedVertices.GetAt(i).position;
    if (Distance(g, point) < pickBox) {
      pointerAt = point = g;
      snapResult.snappedToPoint = true;
      snapResult.snappedPoint = point;
    }
  }
  // Polar, parallel, ortho and distance snaps do not set pointerAt: they bend the world point
  // while the system pointer stays where the hand put it. The pointer is moved only when the
  // target is another pixel, so a cursor already in place is not set again.
  if (pointerAt) {
    int px = x, py = y;
    WorldToClient(pointerAt->x, pointerAt->y, px, py);
    if (px != x || py != y) viewHost_.SetPointerPosition(px, py);
  }
  return dragStarted;
}

// Searches the background picture for a line near the point. The point is converted to picture
// pixels, searched there and converted back through the same raster mapping. It changes only when
// a line is found.
bool CDrawingView::RasterSnap(CPoint2D& point, double aperture) const {
  const CBackgroundImage& raster = GetViewDrawing().background;
  if (!raster.HasPicture()) return false;
  const imaging::Image& picture = *raster.picture;
  const CViewMapping& m = raster.mapping;
  // The aperture in picture pixels plus one, held to 20 to bound the search: 12 pixels give 13,
  // and 30 give 20.
  const int radius = std::min(std::abs(m.LengthToDeviceX(aperture)) + 1, 20);
  // Each pixel is reduced to the sum of its three low colour bytes, from 0 for black to 765 for
  // white. The callback holds the picture by reference, so source must not outlive this call.
  RasterSnapSource source{picture.Width(), picture.Height(), [&picture](int column, int row) {
                            const uint32_t c = picture.PixelColour(column, row);
                            return static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
                          }};
  int column = 0, row = 0;
  if (!RasterLineSnap(source, m.ToDeviceX(point.x), m.ToDeviceY(point.y), radius, column, row)) return false;
  point = CPoint2D(m.ToWorldX(column), m.ToWorldY(row));
  return true;
}

// Chooses the entity first and the point on it second. On false the point is unchanged, which
// ComputeCursorPoint relies on.
bool CDrawingView::NearestEntitySnap(CPoint2D& point, double aperture, double gripAperture) const {
  const CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c) return false;
  std::vector<int32_t> ids;
  if (c->CollectEntitiesAt(point.x, point.y, aperture, ids, nullptr, nullptr, nullptr, false) == 0) return false;
  // Of all entities under the pick box the one whose curve passes closest wins.
  const CQvxCurve* best = nullptr;
  CPoint2D bestFoot;
  double bestDistance = 0;
  for (int32_t id : ids) {
    const CQvxCurve* e = c->FindById(id);
    int segment = -1;
    CPoint2D foot;
    GeoParam parameter{};
    // An id that no longer resolves, or an entity that yields no nearest point, drops out without
    // ending the search.
    if (!e || !e->NearestPoint(point, segment, foot, parameter)) continue;
    const double d = Distance(foot, point);
    // The strict comparison keeps the first entity found when two are equally close.
    if (!best || d < bestDistance) {
      best = e;
      bestFoot = foot;
      bestDistance = d;
    }
  }
  if (!best) return false;
  CPoint2D vertex;
  int index = -1;
  // A vertex of the winning entity beats the nearest point on its curve, even though it lies
  // farther away, provided it is within the grip aperture. With an aperture of 5, a curve 1 away
  // and its vertex 4 away, the vertex is taken.
  if (best->NearestVertex(point, vertex, index) && Distance(vertex, point) < gripAperture) {
    point = vertex;
    return true;
  }
  point = bestFoot;
  return true;
}

// ---------------------------------------------------------------- object snap

void CDrawingView::SearchForOSnap() {
  try {
    // All inputs are gathered into one structure before the search, so the search itself needs
    // nothing from the view but the entities on screen, the markers and the snap state.
    OSnapSearch search;
    search.pointPrompt = PointExpected();
    search.objectSnapOn = Snap().objectSnapOn != 0;
    search.modes = static_cast<uint32_t>(Snap().objectSnapModes);
    search.cursor = cursorPoint;
    search.lastPoint = commands_ ? commands_->points.lastPoint : CPoint2D();
    // Set only until the command has a picked point. A deferred snap stands for a start point that
    // can be settled later, once the cursor gives the other end.
    search.deferred = !(commands_ && commands_->points.pointPicked);
    const CadCamSettings& s = TheCadCamSettings();
    search.aperture = PixelsToWorld(s.aperturSizePixel);
    if (host_.ControlDown() && (search.modes & 0x100)) search.aperture *= std::max(1, s.magnifyFactor);
    // The line being drawn is offered to the search only when it has geometry. The element itself
    // always exists, so its curve is tested and not the pointer.
    search.drawn = dynamic_.rubberLine->GetCurve() ? dynamic_.rubberLine.get() : nullptr;
    search.viewRect = GetCurrentViewRect();
    if (SearchForOSnap_Run(search)) {
      // A replayed move re-snaps the cursor to what was found.
      gesture.syntheticMove = true;
      // The replay carries no key flags, which would look like a release of all buttons. The
      // synthetic mark makes MouseMove skip the capture and drag handling; without it the replay
      // could drop the mouse capture and end a running selection drag.
      OnMouseMove(0, cursorX, cursorY);
    }
    // The view is repainted only when the set of markers changed, and the flag is cleared first so
    // that one change causes one repaint.
    if (markers_.IsChanged()) {
      markers_.SetChanged(false);
      host_.RepaintNow();
    }
    // While a point is prompted for with snap modes on, the markers guide the user, so the
    // blinking copy of the entity under the cursor is dropped.
    if (search.pointPrompt && search.modes != 0) highlighted.reset();
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::SearchForOSnap", e);
  }
}

// onScreen_ is dereferenced without a check, so it must be set before a search runs.
bool CDrawingView::SearchForOSnap_Run(const OSnapSearch& search) {
  return drawing_view::SearchForOSnap(*onScreen_, search, markers_, snapState_);
}

void CDrawingView::UpdateCursorFeedback() {
  // Both outputs are emptied before the command check. Otherwise a view whose command side was
  // detached would go on showing the last tips and lines.
  tips_.clear();
  dynamic_.referenceLines->RemoveAll();
  if (!commands_) return;
  // The state of the view, the command and the last snap is copied into a plain input. The free
  // function decides from it alone which tips and reference lines to show, and the view only
  // stores the result. A new kind of feedback therefore needs its state passed in here.
  CursorFeedbackInput in;
  in.feedbackOn = InteractiveFeedback();
  in.commandCode = commands_->RunningCode();
  in.ownFeedback = commands_->RunningDrawsOwnFeedback();
  in.pointStage = commands_->pointStage;
  in.drawnHasGeometry = dynamic_.rubberLine->GetCurve() != nullptr;
  in.windowHasGeometry = dynamic_.windowRectangle->GetCurve() != nullptr;
  const CadCamSettings& s = TheCadCamSettings();
  in.showTip = s.showCursorTooltip != 0;
  in.showReferenceLines = s.showReferenceLines != 0;
  in.tip.lastPoint = commands_->points.lastPoint;
  in.tip.cursor = cursorPoint;
  in.tip.snapType = snapResult.snapType;
  in.tip.deferredPerpendicular = deferredSnap.deferredPerpendicular;
  in.tip.deferredTangent = deferredSnap.deferredTangent;
  in.tip.ortho = snapResult.ortho;
  in.tip.polar = snapResult.polar;
  in.tip.smartPolar = snapResult.smartPolar;
  in.tip.parallel = snapResult.parallel;
  in.tip.radial = snapResult.radial;
  in.tip.trackingLabel = trackingLabel;
  in.previousPoint = commands_->points.previousPoint;
  in.deviceX = cursorX;
  in.deviceY = cursorY;
  in.windowWidth = ViewportWidth();
  in.visibleWidth = GetCurrentViewRect().Width();
  in.toDevice = [this](const CPoint2D& p, int& x, int& y) { WorldToClient(p.x, p.y, x, y); };
  const CursorFeedback out = drawing_view::UpdateCursorFeedback(in);
  tips_ = out.tips;
  // The lines are added to a list emptied at the top of this method, so those on show belong to
  // the current cursor position.
  AddReferenceEntities(out.reference, commands_->points.previousPoint, cursorPoint, *dynamic_.referenceLines);
}

// ---------------------------------------------------------------- moves

void CDrawingView::RefreshBlinkCandidate(int x, int y) {
  const CadCamSettings& s = TheCadCamSettings();
  if (s.blinkUnderSelection) {
    // Both axes must have moved 3 pixels or more since the last move for it to count as fast. From
    // (10, 10) a move to (13, 13) is fast, one to (30, 10) is not. During fast moves the search
    // for an entity is skipped.
    const bool fast = std::abs(x - gesture.lastMoveX) >= 3 && std::abs(y - gesture.lastMoveY) >= 3;
    CQvxCurves* c = GetViewDrawing().GetCollection();
    if (PointExpected() || fast || !c) {
      highlighted.reset();
    } else if (CQvxCurve* e = c->FindOnlyEntityAt(cursorPoint.x, cursorPoint.y, PixelsToWorld(s.pickBoxSizePixel + 1));
               !e) {
      highlighted.reset();
    } else if (!e->IsSelected() && !(highlighted && highlighted->GetId() == e->GetId())) {
      // The blink works on a copy with the same id, so the selected look is set on the copy and
      // the entity in the drawing stays unselected.
      highlighted = std::make_unique<CQvxCurve>();
      highlighted->CopyFrom(*e);
      highlighted->SetId(e->GetId());
      CQvxCurve::SelectEntity(*highlighted, true, 2);
      blinkCounter = 0;
    }
  }
  // Recorded even with the blink option off, so the speed test has a recent position as soon as
  // the option is turned on.
  gesture.lastMoveX = x;
  gesture.lastMoveY = y;
}

void CDrawingView::OnMouse(const MouseEvent& e) {
  using Type = MouseEventType;
  // Button events return from the switch. Moves and wheel turns are handled only for events that
  // name no button; buttons held during a move are read from the key flags.
  switch (e.button) {
    case MouseButton::Left:
      if (e.type == Type::Press) OnLButtonDown(e.keys, e.x, e.y);
      if (e.type == Type::Release) OnLButtonUp(e.keys, e.x, e.y);
      return;
    case MouseButton::Middle:
      if (e.type == Type::Press) OnMButtonDown(e.keys, e.x, e.y);
      if (e.type == Type::Release) OnMButtonUp(e.keys, e.x, e.y);
      return;
    case MouseButton::Right:
      if (e.type == Type::Press) OnRButtonDown(e.keys, e.x, e.y);
      if (e.type == Type::Release) OnRButtonUp(e.keys, e.x, e.y);
      return;
    case MouseButton::None:
      break;
  }
  if (e.type == Type::Move) OnMouseMove(e.keys, e.x, e.y);
  if (e.type == Type::Wheel) OnMouseWheel(e.wheelDelta, (e.keys & kKeyShift) != 0, (e.keys & kKeyControl) != 0, e.x, e.y);
}

void CDrawingView::OnMouseMove(int keyFlags, int x, int y) {
  try {
    cursorX = x;
    cursorY = y;
    cursorInside = true;
    bool drag = false;
    // With the middle button held no snap is computed and cursorPoint keeps its last value, so a
    // pan does not shift the point the command works with.
    if (keyFlags & kKeyMiddleButton) {
      drag = true;
    } else {
      CPoint2D p;
      // The order of the operands matters. ComputeCursorPoint must run on every move because it
      // fills p; with the button test first, p would stay at its default whenever the left button
      // is up.
      drag = ComputeCursorPoint(x, y, p, false) && (keyFlags & kKeyLeftButton);
      cursorPoint = p;
    }
    // The command side gets the snapped point before MouseMove asks it what its step should show.
    if (commands_) commands_->points.cursorPoint = cursorPoint;
    RefreshBlinkCandidate(x, y);
    // Cleared on each move; StateFeedback draws it again if the running step still asks for a
    // window.
    dynamic_.windowRectangle->Reset(false, false);
    MouseMove(cursorPoint.x, cursorPoint.y, x, y, keyFlags, drag);
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::OnMouseMove", e);
  }
}

namespace {
template <typename F>
void ForEach(CQvxCurves& list, F f) {
  for (int i = 0; i < list.GetCount(); ++i) f(*list.GetAt(i));
}
}  // namespace

void CDrawingView::WindowFeedback(const std::optional<CursorLook>& look) {
  if (!look || look->shape != CursorLook::Shape::Window || look->vertices.empty()) return;
  const CPoint2D& first = look->vertices.front();
  const auto box = CQvxCurve::ConstructTemp();
  // The rectangle needs its lower corner and positive sizes whichever way the user drags. From
  // (10, 8) to (4, 2) it gets corner (4, 2), width 6 and height 6.
  box->MakeRectangle(CPoint2D(std::min(first.x, cursorPoint.x), std::min(first.y, cursorPoint.y)),
                     std::fabs(cursorPoint.x - first.x), std::fabs(cursorPoint.y - first.y), 0, 0);
  if (dynamic_.windowRectangle->MakeRegion(*box, false, false, 0)) {
    // The cursor's x and that of the first corner both go in, so the look can depend on the
    // direction of the drag.
    const WindowLook shown =
        WindowRectangleLook(selection.vertexSelectionMode, look->selecting, cursorPoint.x, first.x);
    dynamic_.windowRectangle->SetRegionFillColor(static_cast<int16_t>(shown.fillColour));
    dynamic_.windowRectangle->SetColor(shown.colour);
    dynamic_.windowRectangle->SetRegionTransparency(static_cast<uint8_t>(shown.transparency));
    CQvxCurve::SelectEntity(*dynamic_.windowRectangle, shown.selectedLook, 1);
  }
}

// Turns the look reported by the running command into temporary graphics. commands_ must be set;
// MouseMove checks it before calling.
void CDrawingView::StateFeedback(const CPoint2D& cursor) {
  CDrawingCommands& c = *commands_;
  bool rubber = false;
  CPoint2D rubberFrom = c.points.previousPoint;
  // The running command says what its step shows.
  const std::optional<CursorLook> look = c.OwnStateLook(cursor, tracking_);
  if (look) {
    rubber = look->rubber;
    rubberFrom = look->rubberFrom;
  }
  const CursorLook::Shape shape = look ? look->shape : CursorLook::Shape::None;
  // A named empty list lets the reference below bind either to it or to the command's own vertices
  // without a copy or a temporary, and it lives as long as the function.
  const std::vector<CPoint2D> none;
  const std::vector<CPoint2D>& vertices = look ? look->vertices : none;
  switch (shape) {
    case CursorLook::Shape::Stretch:
      if (const CQvxCurves* drawing = GetViewDrawing().GetCollection())
        StretchPreviewCopies(*drawing, selection.selectedVertices, *dynamic_.vertexStretchPreview, look->offset.x,
                             look->offset.y);
      break;
    case CursorLook::Shape::Polygon: {
      dynamic_.polygonOutline->Reset(false, false);
      dynamic_.polygonFill->Reset(false, false);
      if (vertices.empty()) break;
      dynamic_.polygonOutline->StartPolyline(vertices.front());
      for (size_t i = 1; i < vertices.size(); ++i) dynamic_.polygonOutline->AddVertex(vertices[i]);
      // The outline stays open at the picked vertices, while the fill is made from a copy closed
      // through the cursor. With vertices A, B, C and the cursor at P, the outline is A-B-C and
      // the fill A-B-C-P-A.
      const auto closed = CQvxCurve::ConstructTemp();
      closed->CopyFrom(*dynamic_.polygonOutline);
      closed->AddVertex(cursor);
      closed->AddVertex(vertices.front());
      if (dynamic_.polygonFill->MakeRegion(*closed, false, false, 0)) {
        const WindowLook fill = PolygonFillLook(selection.vertexSelectionMode, !look->crossing);
        dynamic_.polygonFill->SetRegionFillColor(static_cast<int16_t>(fill.fillColour));
        dynamic_.polygonFill->SetRegionTransparency(static_cast<uint8_t>(fill.transparency));
        dynamic_.polygonFill->SetColor(fill.colour);
        CQvxCurve::SelectEntity(*dynamic_.polygonFill, fill.selectedLook, 1);
      }
      break;
    }
    case CursorLook::Shape::Region: {
      dynamic_.areaPreview->RemoveAll();
      if (vertices.empty()) break;
      const auto outline = CQvxCurve::ConstructTemp();
      outline->StartPolyline(vertices.front());
      for (size_t i = 1; i < vertices.size(); ++i) outline->AddVertex(vertices[i]);
      outline->AddVertex(vertices.front());
      CQvxCurve& shown = *dynamic_.areaPreview->GetAt(dynamic_.areaPreview->AddNew());
      if (shown.MakeRegion(*outline, false, false, 0)) {
        shown.SetRegionFillColor(look->subtracting ? 1 : 4);
        shown.SetRegionTransparency(70);
        shown.SetColor(5);
      } else {
        // If no region can be made of the outline, the bare outline is shown, so the user still
        // sees the vertices picked so far.
        shown.CopyFrom(*outline);
      }
      break;
    }
    case CursorLook::Shape::Window:
      dynamic_.windowRectangle->Reset(false, false);
      WindowFeedback(look);
      break;
    case CursorLook::Shape::Outline:
      // Unlike the polygon look, this one closes on its first vertex and has no fill, so any fill
      // left from an earlier step is cleared as well.
      dynamic_.polygonOutline->Reset(false, false);
      dynamic_.polygonFill->Reset(false, false);
      if (vertices.empty()) break;
      dynamic_.polygonOutline->StartPolyline(vertices.front());
      for (size_t i = 1; i < vertices.size(); ++i) dynamic_.polygonOutline->AddVertex(vertices[i]);
      dynamic_.polygonOutline->AddVertex(vertices.front());
      break;
    case CursorLook::Shape::None:
      break;
  }
  // Reset on each call, so a step without a rubber line does not keep the last one. DragsAndPans
  // runs after this and sets its own line; in the opposite order this reset would wipe it.
  dynamic_.rubberLine->Reset(false, false);
  if (rubber && Distance(rubberFrom, cursor) > kTiny)
    dynamic_.rubberLine->MakeSegment(rubberFrom, cursor, drawing::kKindLine);
}

// Three gestures share this method: moving selected entities (drag target 1), reshaping by grips
// (target 2 with no vertex stretch armed), and otherwise panning. commands_ must be set by the
// time it is called.
void CDrawingView::DragsAndPans(int pixelX, int pixelY, int keyFlags, bool drag, std::string& gripText) {
  CDrawingCommands& c = *commands_;
  const bool left = keyFlags & kKeyLeftButton, middle = keyFlags & kKeyMiddleButton;
  // Last position minus the present one, the sign a scroll needs to carry the drawing with the
  // pointer. Moving from x = 100 to x = 90 gives dx = 10, which is added to the scroll offset.
  const int dx = gesture.lastDragX - pixelX, dy = gesture.lastDragY - pixelY;
  if (c.dragTarget == 1) {
    if (drag && left) {
      if (c.RunningCode() != kCodeDragSelection) c.BeginGesture(kCodeDragSelection);
      // The copies move by the step since the last drag point, so lastDragPoint must be updated
      // after each move. From a grab at (0, 0) through (3, 0) to (5, 0) the steps are 3 and 2, 5
      // in all; without the update the second step would be 5.
      ForEach(c.MovingCopies(), [&](CQvxCurve& e) {
        drawing::TranslateEntity(e, cursorPoint.x - gesture.lastDragPoint.x, cursorPoint.y - gesture.lastDragPoint.y);
      });
      dynamic_.rubberLine->MakeSegment(gesture.grabPoint, cursorPoint, drawing::kKindLine);
      c.pointStage = 3;
      gesture.lastDragX = pixelX;
      gesture.lastDragY = pixelY;
      gesture.lastDragPoint = cursorPoint;
    } else if (!left) {
      // A move with the left button up ends the target, so a later press starts afresh.
      c.dragTarget = 0;
    }
    return;
  }
  if (c.dragTarget == 2 && !selection.vertexStretchArmed) {
    if (!left) return;
    if (c.RunningCode() != kCodeGripDrag && c.RunningCode() != kCodeGripArmed) c.BeginGesture(kCodeGripArmed);
    CQvxCurves* drawing = GetViewDrawing().GetCollection();
    // Grip copies are rebuilt from the source entity on each move and then reshaped to the cursor,
    // so nothing accumulates and the original stays unchanged until the gesture ends. Entities
    // with no copy, such as those on locked layers, are passed over.
    const auto reshape = [&](const display::GripHitList& list, bool characteristic) {
      for (size_t i = 0; i < list.ids.size(); ++i) {
        const CQvxCurve* source = drawing ? drawing->FindById(list.ids[i]) : nullptr;
        CQvxCurve* copy = c.MovingCopies().FindById(list.ids[i]);
        if (!source || !copy) continue;
        copy->CopyFrom(*source);
        // The copy must keep the id of its source, since the next move looks both up by that id.
        copy->SetId(source->GetId());
        display::GripDragOutputs out;
        out.status = &gripText;
        // One index names a characteristic point and the other a grip. The one that does not apply
        // is passed as -1.
        display::MoveGrip(*copy, cursorPoint.x, cursorPoint.y, characteristic ? list.indices[i] : -1,
                          characteristic ? -1 : list.indices[i], nullptr, out);
      }
    };
    reshape(selection.gripHits.characteristic, true);
    reshape(selection.gripHits.grips, false);
    dynamic_.rubberLine->MakeSegment(c.points.lastPoint, cursorPoint, drawing::kKindLine);
    c.pointStage = 3;
    gesture.lastDragX = pixelX;
    gesture.lastDragY = pixelY;
    gesture.lastDragPoint = cursorPoint;
    return;
  }
  // From here on the gesture is a pan, which needs a started drag and the left or middle button.
  if (!(drag && (left || middle))) return;
  EdgeScrollInput in;
  // The edge test works in screen coordinates, so the window's position is added to the pointer's
  // pixel position.
  viewHost_.WindowOnScreen(in.left, in.top, in.right, in.bottom);
  in.pointerX = in.left + pixelX;
  in.pointerY = in.top + pixelY;
  in.scrollBarWidth = viewHost_.ScrollBarWidth();
  in.dx = dx;
  in.dy = dy;
  // The largest offset is the scroll width less the visible width: 2000 wide with 800 visible puts
  // the right end at 1200.
  in.atRightmost = ScrollX() >= ScrollWidth() - ViewportWidth();
  in.atLeftmost = ScrollX() == 0;
  in.atLowest = ScrollY() >= ScrollHeight() - ViewportHeight();
  in.atTop = ScrollY() == 0;
  // A window without width has no edges to test, so the default step is used.
  const EdgeScroll step = in.right > in.left ? ChooseEdgeScroll(in) : EdgeScroll{};
  // Scrolled by lines or panned, the drag is a pan, which its release ends.
  if (c.RunningCode() != CDrawingCommands::kCodePan) c.BeginGesture(CDrawingCommands::kCodePan);
  if (!step.pan)
    ScrollLine(step.scrollCode, step.pixels);
  else
    ScrollBy(ScrollWidth() > ViewportWidth() ? dx : 0, ScrollHeight() > ViewportHeight() ? dy : 0);
  gesture.lastDragX = pixelX;
  gesture.lastDragY = pixelY;
  // The start time is taken only on the first move of a pan, and the release of the button clears
  // the flag.
  if (!panning) {
    panning = true;
    panTime = host_.NowSeconds();
  }
}

void CDrawingView::MouseMove(double x, double y, int pixelX, int pixelY, int keyFlags, bool drag) {
  const bool pressed = (keyFlags & (kKeyLeftButton | kKeyMiddleButton)) || drag;
  std::string gripText;
  try {
    // Capture follows the buttons: taken on the first pressed move, given back on the first move
    // without one. Interactive feedback is off for that time. A replayed move has no true button
    // state and must not change either.
    if (!gesture.syntheticMove) {
      if (pressed && !gesture.captured) {
        gesture.captured = true;
        InteractiveFeedback() = false;
        viewHost_.CaptureMouse(true);
      } else if (!pressed && gesture.captured) {
        gesture.captured = false;
        viewHost_.CaptureMouse(false);
        InteractiveFeedback() = true;
      }
    }
    cursorPoint = CPoint2D(x, y);
    if (commands_) {
      // The deferred start must be settled first, because StateFeedback draws the rubber line from
      // the points it moves.
      ApplyDeferredSnap();
      StateFeedback(cursorPoint);
      if ((commands_->points.pickedOnce || (keyFlags & kKeyMiddleButton)) && !gesture.syntheticMove)
        DragsAndPans(pixelX, pixelY, keyFlags, drag, gripText);
      // The last parallel marker in the list also gets a construction line through the last point,
      // in the marker's direction, so the user sees the line being followed. The 100 units only
      // place a second point on it.
      for (int i = markers_.GetCount() - 1; i >= 0; --i) {
        const display::CSnapMarker& m = markers_.GetAt(i);
        if (m.type != display::SnapMode::kParallel) continue;
        const double a = m.guides.DirectionAngle();
        const CPoint2D& from = commands_->points.lastPoint;
        CQvxCurve& line = *dynamic_.tracking->GetAt(dynamic_.tracking->AddNew());
        line.MakeSegment(from, CPoint2D(from.x + 100 * std::cos(a), from.y + 100 * std::sin(a)),
                         drawing::kKindConstructionLine);
        CQvxCurve::SelectEntity(line, true, 1);
        break;
      }
    }
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::MouseMove-DOPPIA_POLILINEA", e);
  }
  // Only the active view writes the status text. gripText is filled by a grip drag in this same
  // move and is empty otherwise.
  if (active) {
    const CQvxCurves* c = GetViewDrawing().GetCollection();
    statusText = CoordinateReadout(cursorPoint, c ? c->unitAbbreviation : std::string(),
                                   commands_ && commands_->points.pointPicked,
                                   commands_ ? commands_->points.pickedPoint : CPoint2D(), gripText);
    viewHost_.ShowStatusText(statusText);
  }
  UpdateCursorFeedback();
  // Cleared outside the try block, so a replay that failed above does not make the next real move
  // look synthetic.
  gesture.syntheticMove = false;
  host_.RepaintNow();
}

// After a tangent or perpendicular marker was clicked, the start point depends on where the cursor
// is, so it is worked out again on each move. This lasts until the next left press clears the
// flags. If the entity is gone or has no such point, the points stay as they were.
void CDrawingView::ApplyDeferredSnap() {
  if (!commands_ || (!deferredSnap.deferredTangent && !deferredSnap.deferredPerpendicular)) return;
  const CQvxCurves* c = GetViewDrawing().GetCollection();
  const CQvxCurve* e = c ? c->FindById(deferredSnap.deferredObjectId) : nullptr;
  if (!e) return;
  CPoint2D start;
  if (deferredSnap.deferredPerpendicular) {
    if (!e->PerpendicularPoints(cursorPoint.x, cursorPoint.y, deferredSnap.deferredMarkerPoint.x, deferredSnap.deferredMarkerPoint.y, start.x,
                                start.y))
      return;
  } else {
    // Only round curves have tangent points; of the two the one nearer the
    // marker the user picked is meant.
    GeoPoint centre{};
    double radius = 0;
    CPoint2D t1, t2;
    if (!drawing::QueryArcCurve(e->GetDisplayCurve(), &centre, &radius, nullptr, nullptr, nullptr) ||
        !drawing::TangentPointsFromPoint(cursorPoint.x, cursorPoint.y, centre.x, centre.y, radius, t1, t2))
      return;
    // For a circle of radius 3 at (0, 0) and the cursor at (5, 0) the tangent points are (1.8,
    // 2.4) and (1.8, -2.4); a marker at (0, 3) selects the first.
    start = Distance(t1, deferredSnap.deferredMarkerPoint) <= Distance(t2, deferredSnap.deferredMarkerPoint) ? t1 : t2;
  }
  // The chosen point also becomes the marker point, so the next move compares with it and the
  // start stays on the same side as the cursor travels.
  commands_->points.previousPoint = commands_->points.lastPoint = deferredSnap.deferredMarkerPoint = start;
  // Guides through the former start would no longer match it.
  tracking_.RemoveAll();
}

void CDrawingView::ScrollLine(int scrollCode, int pixels) {
  try {
    ClearAtExtents();
    gesture.pointerReplayPending = true;
    // The scroll view's own line scroll: at the end of the area it grows
    // it, so a drag keeps moving the drawing where ScrollBy would stop.
    const int h = scrollCode & 0xFF, v = (scrollCode >> 8) & 0xFF;
    // The low byte is the horizontal direction and the next byte the vertical one; any value other
    // than 0 or 1 leaves that axis alone. 0x0101 scrolls right and down, 0xFF00 only left.
    if (h == 0x01) ScrollOneLine(ScrollCode::LineRight, pixels);
    if (h == 0x00) ScrollOneLine(ScrollCode::LineLeft, pixels);
    if (v == 0x01) ScrollOneLine(ScrollCode::LineDown, pixels);
    if (v == 0x00) ScrollOneLine(ScrollCode::LineUp, pixels);
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::ScrollLine", e);
  }
}

// ---------------------------------------------------------------- buttons

void CDrawingView::OnLButtonDown(int keyFlags, int x, int y) {
  try {
    const double now = host_.NowSeconds();
    // The last press time and position are read before this press overwrites them, so the test has
    // to come before both the assignment below and LButtonDown.
    const bool twice = IsDoubleClick((now - gesture.lastLeftPress) * 1000.0, viewHost_.DoubleClickMilliseconds(), x - gesture.pressX,
                                     y - gesture.pressY);
    gesture.lastLeftPress = now;
    if (twice)
      OnLButtonDblClk(keyFlags, x, y);
    else
      LButtonDown(keyFlags, x, y);
    // If the press left the command side idle, guides are laid through the clicked point, which
    // also becomes the point that later feedback measures from.
    if (commands_ && commands_->Idle()) {
      AddOrthoTracking(tracking_, cursorPoint, !commands_->transparent);
      if (Snap().smartPolar45) Add45Tracking(tracking_, cursorPoint, false);
      commands_->points.previousPoint = cursorPoint;
    }
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::OnLButtonDown", e);
  }
}

void CDrawingView::LButtonDown(int keyFlags, int x, int y) {
  (void)keyFlags;
  try {
    gesture.leftDown = true;
    // The press position serves both the drag threshold and the first drag step, so the first move
    // is measured from the press and not from an older gesture.
    gesture.pressX = gesture.lastDragX = x;
    gesture.pressY = gesture.lastDragY = y;
    if (!commands_) return;
    snapResult.snappedToPoint = false;
    // A new press ends any deferred snap still following the cursor. The release may set one
    // again.
    deferredSnap.deferredTangent = deferredSnap.deferredPerpendicular = false;
    commands_->points.keepLastPoint = false;
    commands_->points.clickArmed = true;
    CPoint2D p;
    ComputeCursorPoint(x, y, p, false);
    cursorPoint = p;
    int cx = 0, cy = 0;
    // The hit test takes the pixel of the snapped point, not the raw pointer position, so it
    // examines the spot the user sees as picked.
    WorldToClient(cursorPoint.x, cursorPoint.y, cx, cy);
    gesture.hitResult = TrovaCosaHoCliccato(cx, cy);
    // Zero means the hit test dealt with the press itself. No point is recorded then, and
    // OnLButtonUp sends none to the command. Otherwise both drag points start here, so the first
    // step of a move begins at zero.
    if (gesture.hitResult != 0) {
      commands_->SetPickedPoint(cursorPoint.x, cursorPoint.y);
      gesture.lastDragPoint = gesture.grabPoint = cursorPoint;
    }
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::LButtonDown", e);
  }
}

void CDrawingView::OnLButtonUp(int keyFlags, int x, int y) {
  try {
    if (commands_ && commands_->points.pickedOnce && gesture.hitResult != 0) {
      CPoint2D p;
      // The release of a gesture ends it where the drag left the pointer.
      const bool drag = ComputeCursorPoint(x, y, p, true) && commands_->GestureRunning();
      cursorPoint = p;
      commands_->ProcessPoint(p.x, p.y, x, y, keyFlags, drag);
    }
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::LButtonUp", e);
  }
  // Reached after a failure as well, so an exception in the command cannot leave the button
  // looking held. A hit result of 1 lets the next release through.
  gesture.leftDown = false;
  gesture.hitResult = 1;
  panning = false;
  if (commands_) commands_->points.clickArmed = false;
}

void CDrawingView::OnLButtonDblClk(int keyFlags, int x, int y) {
  (void)keyFlags, (void)x, (void)y;
  // Acts only when idle. During a command the second press of a fast pair is swallowed, as
  // OnLButtonDown calls this in place of LButtonDown.
  if (commands_ && commands_->Idle()) commands_->RunCommandText("PROPERTY");
}

void CDrawingView::OnMButtonDown(int keyFlags, int x, int y) {
  gesture.lastDragX = x;
  gesture.lastDragY = y;
  // With no drag target, DragsAndPans falls through to its pan branch, even if a selection or a
  // grip was targeted before.
  if (commands_) commands_->dragTarget = 0;
  const double now = host_.NowSeconds();
  // Time alone decides here; unlike the left button, the distance between the two presses is not
  // considered.
  if ((now - gesture.lastMiddlePress) * 1000.0 < viewHost_.DoubleClickMilliseconds()) OnMButtonDblClk(keyFlags, x, y);
  gesture.lastMiddlePress = now;
  if (commands_) commands_->BeginMiddlePan();
}

void CDrawingView::OnMButtonUp(int keyFlags, int x, int y) {
  (void)keyFlags;
  // A pan counts if the pointer has moved since the last drag step or if a pan was already under
  // way. The second test matters when the release comes at the very pixel of the last step.
  const bool panned = gesture.lastDragX != x || gesture.lastDragY != y || (commands_ && commands_->RunningCode() == CDrawingCommands::kCodePan &&
                                                           panning);
  // Scrolls the part of the movement that came after the last move event.
  ScrollBy(gesture.lastDragX - x, gesture.lastDragY - y);
  // A middle click without a pan leaves the running command as it was.
  if (commands_) commands_->EndMiddlePan(panned);
  panning = false;
  RedrawDrawing(false);
}

void CDrawingView::OnMButtonDblClk(int keyFlags, int x, int y) {
  (void)keyFlags, (void)x, (void)y;
  ClearAtExtents();
  ZoomExtentsOfDrawing();
}

void CDrawingView::OnRButtonDown(int keyFlags, int x, int y) {
  (void)keyFlags, (void)x, (void)y;
  // Only the time is taken. The release decides between Enter and the menu by how long the button
  // was held.
  gesture.lastRightPress = host_.NowSeconds();
}

void CDrawingView::OnRButtonUp(int keyFlags, int x, int y) {
  try {
    const CadCamSettings& s = TheCadCamSettings();
    // Whole milliseconds, as the limit is: a press of exactly the limit is short.
    const double heldMs = std::round((host_.NowSeconds() - gesture.lastRightPress) * 1000.0);
    // With a limit of 250, a press held 250.4 ms rounds to 250 and acts as Enter, while 250.6
    // rounds to 251 and opens the menu. Shift opens the menu however short the press.
    if (s.rightClickEnter && heldMs <= s.popupMenuDelayMs && !(keyFlags & kKeyShift)) {
      OnMenuCommand(cid::kEnterKey);
      return;
    }
    ShowContextMenu(x, y);
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::OnRButtonUp", e);
  }
}

void CDrawingView::ShowContextMenu(int x, int y) {
  std::vector<PromptOption> options;
  // The options come from the last line of the command pane, so the menu offers what the current
  // prompt offers.
  if (commands_) options = ParsePromptOptions(commands_->Pane().GetLastLine());
  // Kept in the order of the menu's options, because OnMenuCommand finds the letters by position.
  optionLetters.clear();
  for (const PromptOption& o : options) optionLetters.push_back(o.letters);
  ContextMenuState state;
  state.smartPolar = Snap().smartPolarOn != 0;
  state.gridSnap = Snap().gridSnapOn != 0;
  state.polar = Snap().polarOn != 0;
  state.ortho = Snap().orthoOn != 0;
  state.objectSnapModes = static_cast<uint32_t>(Snap().objectSnapModes);
  state.objectSnapOn = Snap().objectSnapOn != 0;
  if (CQvxCurves* c = GetViewDrawing().GetCollection())
    for (int i = 0; i < c->GetCount(); ++i) state.selectedCount += c->GetAt(i)->IsSelected() ? 1 : 0;
  int chosen = 0;
  {
    // The inner block ends the guard before the chosen command runs, so the command does not start
    // with feedback switched off by the menu.
    const ScopedFeedbackOff noFeedback;
    menuOpen = true;
    chosen = viewHost_.TrackMenu(BuildContextMenuItems(options, state), x, y);
    menuOpen = false;
  }
  host_.RepaintNow();
  // Zero means the menu was closed without a choice.
  if (chosen != 0) OnMenuCommand(chosen);
}

bool CDrawingView::OnMenuCommand(int command) {
  // Ids in this range stand for prompt options by position: the first id plus 2 runs the letters
  // of the third option. An id past the stored letters is taken as handled and does nothing.
  if (command >= kFirstOptionCommand && command < kFirstOptionCommand + kMostOptions) {
    const size_t i = static_cast<size_t>(command - kFirstOptionCommand);
    if (commands_ && i < optionLetters.size()) commands_->RunCommandText(optionLetters[i]);
    return true;
  }
  // Every other item is a view command, run by the window's one dispatcher
  // as the same id from the menu bar or a key would be.
  return onMenuCommand && onMenuCommand(command);
}

// ---------------------------------------------------------------- hit test

void CDrawingView::AddGripDragGuides(CQvxCurves& drawing) {
  // The guides of the handles under the press: the segments they end, the
  // circle of an arc, horizontal and vertical lines (and 45 degrees when on).
  tracking_.RemoveAll();
  display::DraftingState drafting;
  drafting.fortyFive = Snap().smartPolar45 != 0;
  const display::GripHitList& characteristic = selection.gripHits.characteristic;
  for (size_t i = 0; i < characteristic.ids.size(); ++i)
    if (const CQvxCurve* e = drawing.FindById(characteristic.ids[i]))
      display::AddCharacteristicPointGuides(*e, characteristic.indices[i], &tracking_, true, drafting);
  const display::GripHitList& grips = selection.gripHits.grips;
  for (size_t i = 0; i < grips.ids.size(); ++i)
    if (CQvxCurve* e = drawing.FindById(grips.ids[i])) {
      display::GetGripPoints(*e, &dc_);
      display::AddGripPointGuides(*e, grips.indices[i], &tracking_, true, drafting);
    }
}

// Decides what a press in the idle view has hold of and prepares the copies to drag. It returns 0
// when the press is finished here, and 1 when it should go on as a picked point, which is also the
// answer while a command runs or no drawing is open.
int CDrawingView::TrovaCosaHoCliccato(int x, int y) {
  try {
    if (!commands_) return 1;
    CDrawingCommands& c = *commands_;
    c.dragTarget = 0;
    if (!c.Idle()) return 1;
    CQvxCurves* drawing = GetViewDrawing().GetCollection();
    if (!drawing) return 1;
    const CPoint2D at = ClientToWorld(x, y);
    const CadCamSettings& s = TheCadCamSettings();
    const double pick = PickAperture(host_.ControlDown());
    const double grip = PixelsToWorld(s.gripSizePixel);
    double gx = 0, gy = 0;
    display::CollectGripHits(*drawing, at.x, at.y, grip, selection.gripHits, gx, gy, nullptr);
    // Done before any grip is known to be hit, so a press beside all grips still clears the old
    // guides.
    AddGripDragGuides(*drawing);
    const bool anyGrip = !selection.gripHits.characteristic.empty() || !selection.gripHits.grips.empty() || !selection.gripHits.arcRadius.empty();
    if (anyGrip) {
      // With Shift the press collects vertices for a stretch: one already in the list is taken
      // out, a new one is added. No drag copies are made yet.
      if (host_.ShiftDown()) {
        selection.vertexStretchArmed = true;
        c.dragTarget = 2;
        bool refused = false;
        for (size_t i = 0; i < selection.gripHits.characteristic.ids.size(); ++i) {
          const CQvxCurve* e = drawing->FindById(selection.gripHits.characteristic.ids[i]);
          if (!e || LayerLocked(*drawing, *e)) {
            refused = true;
            continue;
          }
          bool found = false;
          const int32_t id = selection.gripHits.characteristic.ids[i], index = selection.gripHits.characteristic.indices[i];
          const int at_ = selection.selectedVertices.Find(id, index, found);
          if (found)
            selection.selectedVertices.RemoveAt(at_);
          else
            selection.selectedVertices.Add(id, index, CPoint2D(gx, gy));
        }
        if (refused) c.WriteMessage(tid::kLayersLocked);
        return 1;
      }
      // A press on a grip without Shift starts the stretch of the collected vertices.
      if (selection.vertexStretchArmed && selection.selectedVertices.GetCount() > 0) {
        c.dragTarget = 2;
        dynamic_.vertexStretchPreview->RemoveAll();
        for (int i = 0; i < selection.selectedVertices.GetCount(); ++i) {
          const int32_t id = selection.selectedVertices.GetAt(i).entityId;
          const CQvxCurve* e = drawing->FindById(id);
          // An entity with several selected vertices gets a single preview copy.
          if (!e || dynamic_.vertexStretchPreview->FindById(id)) continue;
          CQvxCurve& copy = *dynamic_.vertexStretchPreview->GetAt(dynamic_.vertexStretchPreview->AddNew());
          copy.CopyFrom(*e);
          copy.SetId(id);
          CQvxCurve::SelectEntity(copy, false, 0);
        }
        c.BeginVertexStretch(cursorPoint);
        return 0;
      }
      // The base point is set only if no copies remain from an earlier grip press. The test must
      // come before the list is emptied on the next line.
      if (c.MovingCopies().GetCount() == 0) c.points.lastPoint = cursorPoint;
      c.MovingCopies().RemoveAll();
      bool refused = false;
      for (const display::GripHitList* list : {&selection.gripHits.characteristic, &selection.gripHits.grips, &selection.gripHits.arcRadius})
        for (int32_t id : list->ids) {
          const CQvxCurve* e = drawing->FindById(id);
          if (!e || LayerLocked(*drawing, *e)) {
            refused = true;
            continue;
          }
          // An entity can appear in more than one hit list, or several times in one; it is copied
          // once.
          if (c.MovingCopies().FindById(id)) continue;
          CQvxCurve& copy = *c.MovingCopies().GetAt(c.MovingCopies().AddNew());
          copy.CopyFrom(*e);
          copy.SetId(id);
        }
      if (refused) c.WriteMessage(tid::kLayersLocked);
      // The grip gesture opens as a command waiting at its last point, so snapping and the rubber
      // line work during it. If every entity was locked, none of this is set and the press stays a
      // plain click.
      if (c.MovingCopies().GetCount() > 0) {
        snapResult.snappedToPoint = true;
        c.pointPrompt = true;
        c.pointStage = 3;
        c.dragTarget = 2;
        c.points.keepLastPoint = true;
        c.BeginGesture(kCodeGripArmed);
        RedrawDrawing(false);
      }
      return 1;
    }
    // With nothing found under the pick box the drag target stays 0, and the press is an ordinary
    // pick.
    if (!drawing->FindEntityAt(at.x, at.y, pick, true)) return 1;
    c.points.lastPoint = cursorPoint;
    c.dragTarget = 1;
    c.MovingCopies().RemoveAll();
    gesture.draggedIds.clear();
    int examined = 0, refused = 0;
    // The whole selection moves, not just the entity under the press. Selected entities on locked
    // layers are deselected and counted: with 5 selected and 2 locked, 3 copies are made and the
    // message gets the values 2 and 5.
    for (int i = 0; i < drawing->GetCount(); ++i) {
      CQvxCurve* e = drawing->GetAt(i);
      if (!e->IsSelected()) continue;
      ++examined;
      if (LayerLocked(*drawing, *e)) {
        CQvxCurve::SelectEntity(*e, false, 0);
        ++refused;
        continue;
      }
      CQvxCurve& copy = *c.MovingCopies().GetAt(c.MovingCopies().AddNew());
      copy.CopyFrom(*e);
      copy.SetId(e->GetId());
      CQvxCurve::SelectEntity(copy, false, 0);
      copy.SetLinetype(-3);
      copy.SetColor(0);
      copy.SetLineweight(0);
      // The ids of the originals behind the copies are kept in the same order as the copies.
      gesture.draggedIds.push_back(e->GetId());
    }
    // Nothing is left to move, so the command is cancelled, and returning 0 keeps the release from
    // being taken as a picked point.
    if (c.MovingCopies().GetCount() == 0) {
      c.dragTarget = 0;
      c.WriteMessage(tid::kLayersLocked);
      c.CancelCommand(false);
      return 0;
    }
    if (refused > 0)
      c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kLockedLeftOut, {static_cast<double>(refused),
                                                                              static_cast<double>(examined)}));
    return 1;
  } catch (const std::exception& e) {
    if (commands_) commands_->ReportException("CViewCad::TrovaCosaHoCliccato", e);
    return 1;
  }
}
