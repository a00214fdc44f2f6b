/*
 * Paints a drawing in its window, lays the moving feedback over it, and turns timer ticks, wheel
 * turns and picks into redraws, zooms and selections. DrawQvx_Video paints from the background up
 * to the entities and refills the on-screen collection; DisegnaElementiDinamici adds previews,
 * snap markers, tips and the cursor. Work put off by flags is done at the next timer tick. Picks,
 * windows and polygons mark entities in the drawing's collection, and vertex mode also keeps
 * records of single vertices. The drafting switches are reached through Snap(), because their
 * place depends on whether commands are attached.
 */
#include "drawing_view/interactive_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "display/background_drawing.h"
#include "drawing_view/drawing_commands.h"
#include "display/collection_drawing.h"
#include "display/cursor_tip.h"
#include "display/entity_drawing.h"
#include "display/painter.h"
#include "display/reference_drawing.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/view_document.h"
#include "drawing_view/view_shell.h"
#include "platform/paths.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

using drawing_view::DraftingMode;

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
// A grid whose spacing is this many pixels or fewer is not drawn.
constexpr int kLeastGridPixels = 10;
// The origin symbol: a 10 x 10 box of world units on this many pixels.
constexpr int kOriginSymbolPixels = 160;
constexpr ColorRef kOriginColour = 0x808080;
// The red byte is the lowest one and green the next, so 0x0000FF is red, not blue.
constexpr ColorRef kBlinkRed = 0x0000FF, kBlinkGreen = 0x00FF00;
// The wheel zooms by these factors.
constexpr double kWheelZoomIn = 1.5, kWheelZoomOut = 0.7;

CQvxCurves& MovingCopiesOf(drawing_view::CDrawingCommands& commands) { return commands.MovingCopies(); }

// Adapts the mapping to a canvas whose pixel (0, 0) lies at (left, top) of the window. Pixels are
// divided by the scale to become drawing units: left = 100 at 2 pixels per unit moves the origin
// by 50.
CViewMapping ShiftedMapping(const CViewMapping& m, int left, int top) {
  CViewMapping shifted = m;
  shifted.originX += left / m.scaleX;
  shifted.originY += top / m.scaleY;
  return shifted;
}
}  // namespace

// One flag shared by all views of the process. Callers change it through the returned reference.
bool& InteractiveFeedback() {
  static bool on = true;
  return on;
}

CDrawingView::CDrawingView(CCadDrawing& drawing, drawing_view::ViewDocument& document,
                           drawing_view::DrawingViewHost& host)
    : CDrawingScrollView(host),
      drawing_(drawing),
      document_(document),
      viewHost_(host),
      onScreen_(std::make_unique<CQvxCurves>(CQvxCurves::ScratchTag{}, kOnScreenCapacity)) {
  // The settings are loaded before the object-snap modes are copied, so the defaults are the
  // stored modes.
  Snap().Load();
  defaultSnapModes = Snap().objectSnapModes;
}

// Defined here, where CQvxCurves is a complete type, as the deletion of onScreen_ requires.
CDrawingView::~CDrawingView() = default;

// Cuts the title at the first space or listed character: "Cover #2" with ".ext" gives "Cover.ext".
// A title without any of them is kept whole.
std::string drawing_view::ProposedDocumentFileName(const std::string& title, const std::string& extension) {
  const size_t cut = title.find_first_of(" #%;/\\");
  return (cut == std::string::npos ? title : title.substr(0, cut)) + extension;
}

// True means the caller may go on. Yes passes on the result of save, so a failed save holds the
// caller back as Cancel does; No goes on without saving.
bool drawing_view::AskToSaveChanges(const std::string& pathName, const std::string& title,
                                    const std::function<bool()>& save) {
  const std::string name = pathName.empty() ? title : platform::paths::FileName(pathName);
  switch (platform::Ask(platform::FormatText(platform::text_id::kSaveChangesQuestion, name),
                        platform::Buttons::YesNoCancel, platform::Answer::Yes)) {
    case platform::Answer::Yes: return save();
    case platform::Answer::No: return true;
    default: return false;
  }
}

// Zero stands for no backup: TimerTick starts the worker for a positive interval alone.
int drawing_view::ViewDocument::BackupIntervalSeconds() const {
  const CadCamSettings& s = TheCadCamSettings();
  return s.cadBackup ? s.secondsBetweenBackupsCad : 0;
}

void CDrawingView::OnInitialUpdate() {
  rasterShown = GetViewDrawing().background.IsPresent();
  // Must come before the zoom below, which returns at once while the view counts as being at its
  // extents.
  ClearAtExtents();
  const CRectD limit = document_.ViewLimits();
  drawing_view::ScrollLimits limits;
  limits.has = !limit.IsEmpty();
  limits.rect = limit;
  SetScrollLimits(limits);
  // The first view shows the whole drawing: a stored view may be any corner of it.
  ZoomExtentsOfDrawing();
}

// Shows the content, or the stored view rectangle when there is no content or it is a single
// point. Content flat in one direction, such as a horizontal line, is kept, since both sizes must
// be zero for the fallback. The extents of the listed drawings are then added.
void CDrawingView::ZoomExtentsOfDrawing() {
  if (AtExtents()) return;
  CCadDrawing& drawing = GetViewDrawing();
  CRectD extents;
  if (!drawing.GetContentExtents(extents)) extents = drawing.viewRect;
  if (extents.Width() <= 0.0 && extents.Height() <= 0.0) extents = drawing.viewRect;
  if (document_.Drawings().GetCount() > 0) {
    const CRectD more = document_.Drawings().GetExtents();
    extents.SetUnion(extents.left, extents.top, extents.right, extents.bottom, more.left, more.top, more.right,
                     more.bottom);
  }
  ZoomExtents(extents);
}

// A visible raster is painted on white, whatever background colour is set. The contrast colours
// are computed from this result, so the grid and the cursor follow it.
ColorRef CDrawingView::PaintBackground() const {
  if (rasterShown && GetViewDrawing().background.IsPresent()) return 0xFFFFFF;
  return TheCadCamSettings().cadBackgroundColour;
}

const CQvxCurve* CDrawingView::CurrentPrintArea() {
  CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c) return nullptr;
  // The remembered id is checked again on each call, because the entity may have been erased or
  // may no longer be a print area. Otherwise the current area is looked up anew, with 0 for none.
  if (printAreaId_ > 0)
    if (const CQvxCurve* e = c->FindById(printAreaId_); e && e->GetKind() == drawing::kKindPrintArea && !e->IsErased())
      return e;
  // The first area tells whether there is one; the current one need not be it.
  printAreaId_ = c->UpdatePrintAreas() > 0 ? c->GetCurrentPrintArea(nullptr) : 0;
  return printAreaId_ > 0 ? c->FindById(printAreaId_) : nullptr;
}

// The context keeps the addresses of painter, mapping and visible, so all three must outlive the
// drawing done with it. Fields not set here, such as the collector and the override colour, keep
// their earlier values when dc_ is used again.
void CDrawingView::PrepareContext(display::CDrawingContext& dc, display::Painter& painter, CViewMapping& mapping,
                              const CRectD& visible) {
  CCadDrawing& drawing = GetViewDrawing();
  const display::BackgroundColours bg = display::ComputeBackgroundColours(PaintBackground());
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.visibleRect = &visible;
  dc.backgroundColour = PaintBackground();
  dc.backgroundOrInverse = bg.backgroundOrInverse;
  dc.contrastColour = bg.contrast;
  dc.darkBackground = bg.dark;
  dc.palette = &drawing.palette;
  dc.lineweights = ApplyLineweights() ? &drawing.lineweights : nullptr;
  dc.overridePenWidth = ApplyLineweights() ? -1 : 0;
  dc.symbolLibrary = &drawing.symbols;
}

// Paints in layers, later ones on top: raster and its frame, grid, origin symbol, listed drawings,
// then the drawing's own content. The on-screen collection is emptied first and refilled through
// the context's collector while entities are drawn.
void CDrawingView::DrawQvx_Video(display::Painter& painter, const geometry::DeviceRect& canvas) {
  onScreen_->RemoveAll();
  // The mapping is refitted before it is copied, so that everything painted below uses the fitted
  // one.
  RefitViewMapping();
  lastPaintTime = host_.NowSeconds();
  CViewMapping mapping = ShiftedMapping(Mapping(), canvas.left, canvas.top);
  CCadDrawing& drawing = GetViewDrawing();
  if (rasterShown && drawing.background.IsPresent()) {
    display::CDrawingContext& dc = dc_;
    CRectD visible;
    mapping.ToWorldRect(visible, 0, 0, canvas.right - canvas.left, canvas.bottom - canvas.top);
    PrepareContext(dc, painter, mapping, visible);
    display::DrawBackground(drawing, dc, 0);
    const CRectD& p = drawing.background.placement;
    geometry::DeviceRect device;
    // The corners are sorted first, so a placement stored with swapped sides still gives an
    // upright frame.
    mapping.ToDeviceRect(device, std::min(p.left, p.right), std::max(p.top, p.bottom), std::max(p.left, p.right),
                         std::min(p.top, p.bottom));
    painter.SetPen(display::PenStyle::Dotted, 0, 0);
    painter.SetNoBrush();
    const display::DevicePoint frame[] = {{device.left, device.top},
                                          {device.right, device.top},
                                          {device.right, device.bottom},
                                          {device.left, device.bottom},
                                          {device.left, device.top}};
    painter.Polyline(frame);
  }
  DrawGrid(painter, mapping, canvas);
  if (originShown) DrawOriginSymbol(painter, mapping);
  CQvxCurves* collection = drawing.GetCollection();
  // With the entities hidden, the background, grid and origin are already painted and the
  // on-screen collection stays empty.
  if (!collection || !cadObjectsShown) return;
  CRectD visible;
  mapping.ToWorldRect(visible, 0, 0, canvas.right - canvas.left, canvas.bottom - canvas.top);
  display::CDrawingContext& dc = dc_;
  // The context must be prepared again: the raster block pointed it at its own visible rectangle,
  // which no longer exists here.
  PrepareContext(dc, painter, mapping, visible);
  dc.visibleCollector = onScreen_.get();
  dc.activePrintArea = CurrentPrintArea();
  dc.drawPrintAreas = printAreaShown ? 1 : 0;
  display::DrawAll(document_.Drawings(), dc);
  // Set again after the listed drawings, so that the drawing's own content uses its own palette
  // and no override colour left in the shared context.
  dc.palette = &drawing.palette;
  dc.overrideColour = -1;
  DrawContent(*collection, dc, painter, mapping);
  // The context outlives this paint; without the reset, later drawing through it would go on
  // filling the collection.
  dc.visibleCollector = nullptr;
}

void CDrawingView::DrawContent(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                               const CViewMapping& mapping) {
  (void)painter, (void)mapping;
  display::DrawDrawing(collection, dc);
}

void CDrawingView::DrawGrid(display::Painter& painter, const CViewMapping& mapping, const geometry::DeviceRect& canvas) {
  if (!GridShown()) return;
  const CadCamSettings& s = TheCadCamSettings();
  const double sx = s.gridSizeX, sy = s.gridSizeY;
  // Written as a negated comparison so that a spacing that is not a number is refused along with
  // zero and negative ones.
  if (!(sx > 0.0) || !(sy > 0.0)) return;
  // The narrower spacing decides. At 2 pixels per unit a spacing of 5 units is 10 pixels and is
  // left out; at 3 pixels per unit it is 15 and is drawn. The vertical length is made positive
  // because the y scale may be negative.
  if (std::min(mapping.LengthToDeviceX(sx), std::abs(mapping.LengthToDeviceY(sy))) <= kLeastGridPixels) return;
  const int width = canvas.right - canvas.left, height = canvas.bottom - canvas.top;
  painter.Save();
  geometry::DeviceRect world;
  mapping.ToDeviceRect(world, WorldWindow().left, WorldWindow().top, WorldWindow().right, WorldWindow().bottom);
  // The clip is the part of the world window that lies on the canvas, so no cross is painted
  // beyond either.
  painter.ClipToRect(std::max(0, world.left + 1), std::max(0, world.top + 1), std::min(width, world.right),
                     std::min(height, world.bottom));
  CRectD area;
  mapping.ToWorldRect(area, 0, 0, width, height);
  const double grow = std::max(sx, sy) / 100.0;
  area.Inflate(area.Width() * grow, area.Height() * grow);
  const double r = std::max(area.Width(), area.Height());
  double angle = std::fmod(s.gridAngle, kHalfPi);
  if (angle < 0) angle += kHalfPi;
  const double c = std::cos(angle), sn = std::sin(angle);
  // The enlarged rectangle's lower-left corner in the grid's own axes,
  // brought down to a node.
  const double rx = area.left - s.gridOffsetX, ry = area.bottom - s.gridOffsetY;
  const double gu = std::trunc((rx * c + ry * sn) / sx) * sx;
  const double gv = std::trunc((-rx * sn + ry * c) / sy) * sy;
  // Turns the node from the grid's own axes back to drawing axes and adds the grid offset again.
  const double startX = s.gridOffsetX + gu * c - gv * sn, startY = s.gridOffsetY + gu * sn + gv * c;
  painter.SetPen(display::PenStyle::Solid, 0, display::ComputeBackgroundColours(PaintBackground()).contrast);
  auto node = [&](double x, double y) {
    const int dx = mapping.ToDeviceX(x), dy = mapping.ToDeviceY(y);
    // The margin of 3 pixels keeps crosses whose centre is just outside the canvas but whose arms
    // reach into it.
    if (dx < -3 || dy < -3 || dx > width + 3 || dy > height + 3) return;
    painter.MoveTo(dx - 2, dy);
    painter.LineTo(dx + 3, dy);
    painter.MoveTo(dx, dy - 2);
    painter.LineTo(dx, dy + 3);
  };
  // The angle lies between 0 and 90 degrees, so whatever is right of and above the start has t of
  // zero or more but may lie on either side of the t axis. Hence t runs one way and u both ways.
  // Going to 2r covers the diagonal, at most about 1.42r.
  for (double t = 0; t < 2 * r; t += sx)
    for (double u = 0; u < 2 * r; u += sy) {
      node(startX + t * c - u * sn, startY + t * sn + u * c);
      // The row at u = 0 is its own mirror image and would otherwise be drawn twice.
      if (std::fabs(u) > 1e-7) node(startX + t * c + u * sn, startY + t * sn - u * c);
    }
  painter.Restore();
}

// Draws the shapes on the layer "ORIGINE" at a fixed size in pixels, whatever the zoom. Without
// the shapes or that layer nothing is drawn.
void CDrawingView::DrawOriginSymbol(display::Painter& painter, const CViewMapping& mapping) {
  CQvxCurves* loaded = drawing_view::Shell().SnapMarkerShapes();
  if (!loaded) return;
  CQvxCurves& shapes = *loaded;
  LayerTable* layers = shapes.GetLayers();
  const int layer = layers ? layers->FindByName("ORIGINE") : -1;
  if (layer < 0) return;
  constexpr double kScale = kOriginSymbolPixels / 10.0;
  CViewMapping symbol;
  symbol.scaleX = kScale;
  symbol.scaleY = -kScale;
  // Places the symbol's own origin on the pixel of the drawing's origin. With 16 pixels per unit
  // and that pixel at (320, 240), originX is -20 and originY is 15: (0 + 20) * 16 = 320 and (0 -
  // 15) * -16 = 240.
  symbol.originX = -mapping.ToDeviceX(0.0) / kScale;
  symbol.originY = mapping.ToDeviceY(0.0) / kScale;
  // A context of its own keeps the grey override colour out of the shared dc_.
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &symbol;
  dc.layers = layers;
  dc.overrideColour = kOriginColour;
  dc.Begin();
  for (int i = 0; i < shapes.GetCount(); ++i)
    if (CQvxCurve* e = shapes.GetAt(i); e && e->GetLayer() == layer && !e->IsErased()) display::DrawEntity(*e, dc);
  dc.End();
}

namespace {
constexpr ColorRef kSnapMarkerColour = 0x00FFFF;
}  // namespace

// Draws what follows the pointer on top of the finished picture: previews, snap markers, tips,
// then the cursor. Save and Restore enclose it all, so the painter's state is handed back as it
// came.
void CDrawingView::DisegnaElementiDinamici(display::Painter& painter) {
  // A held button switches the feedback off too, yet what it drags stays shown.
  if (!InteractiveFeedback() && !gesture.captured) return;
  painter.Save();
  const ColorRef contrast = display::ComputeBackgroundColours(PaintBackground()).contrast;
  {
    // The dynamic elements, in their overlay order, in drawing units.
    display::CDrawingContext dc;
    CViewMapping mapping = Mapping();
    // The scroll offset is folded into a copy of the mapping as drawing units; the view's own
    // mapping is not altered.
    mapping.originX += ScrollX() / mapping.scaleX;
    mapping.originY += ScrollY() / mapping.scaleY;
    const CRectD visible = GetCurrentViewRect();
    PrepareContext(dc, painter, mapping, visible);
    dc.Begin();
    const auto draw = [&dc](CQvxCurve& e) {
      // A dynamic element that is not in use has no curve and is passed over.
      if (e.GetCurve()) display::DrawEntity(e, dc);
    };
    for (int i = 0; i < tracking_.GetCount(); ++i) draw(tracking_.GetAt(i).entity);
    const DynamicElements& d = dynamic_;
    // These four are dereferenced without a test, so they must exist at all times, if need be
    // without a curve. The lists below may be null.
    for (CQvxCurve* e : {d.rubberLine.get(), d.polygonOutline.get(), d.polygonFill.get(), d.windowRectangle.get()})
      draw(*e);
    for (CQvxCurves* list : {commands_ ? &MovingCopiesOf(*commands_) : nullptr, d.areaPreview.get(),
                             d.vertexStretchPreview.get(), d.referenceLines.get(), d.tracking.get()})
      if (list)
        for (int i = 0; i < list->GetCount(); ++i) draw(*list->GetAt(i));
    dc.End();
    // Object-snap markers: the shape of the type on every point found; a
    // square of the marker size where the shapes hold none.
    const int half = std::max(2, TheCadCamSettings().autosnapmarkerSizePixel / 2);
    CQvxCurves* shapes = drawing_view::Shell().SnapMarkerShapes();
    for (int i = 0; i < markers_.GetCount(); ++i) {
      const display::CSnapMarker& m = markers_.GetAt(i);
      if (m.type == display::SnapMode::kParallel) continue;
      // The shape for the marker's type is tried first; the square below is drawn when there are
      // no shapes or this call reports false.
      if (shapes && display::DrawSnapMarker(painter, mapping, *shapes, m, half, kSnapMarkerColour)) continue;
      painter.SetPen(display::PenStyle::Solid, 2, kSnapMarkerColour);
      painter.SetNoBrush();
      int x = 0, y = 0;
      WorldToClient(m.x, m.y, x, y);
      const display::DevicePoint box[] = {
          {x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}, {x - half, y - half}};
      painter.Polyline(box);
    }
    for (const drawing_view::CursorTipSpec& spec : tips_) {
      display::CCursorTip tip;
      tip.lines = {spec.text};
      tip.x = spec.x;
      tip.y = spec.y;
      if (spec.kind == 1) tip.backgroundColour = 0xFFFF80;
      tip.Draw(painter);
    }
  }
  // The cursor is drawn in the active view while the pointer is inside it, and not before the
  // paint count has passed 1.
  if (InteractiveFeedback() && active && cursorInside && paintCount > 1) {
    const CadCamSettings& s = TheCadCamSettings();
    const double l = s.lenLineeCursor, c = s.cosCursor, sn = s.sinCursor;
    const int x = cursorX, y = cursorY;
    painter.SetPen(display::PenStyle::Solid, 0, contrast);
    // Pixel y grows downwards, hence the mixed signs. At angle 0 the sine is 0 and the cosine 1:
    // this line is vertical, from y + l to y - l, and the next one horizontal. l is thus half the
    // length of each line.
    painter.MoveTo(x + static_cast<int>(l * sn), y + static_cast<int>(l * c));
    painter.LineTo(x - static_cast<int>(l * sn), y - static_cast<int>(l * c));
    painter.MoveTo(x + static_cast<int>(l * c), y - static_cast<int>(l * sn));
    painter.LineTo(x - static_cast<int>(l * c), y + static_cast<int>(l * sn));
    painter.SetNoBrush();
    // The shape tells what a click will do: a square of the aperture size while a point is
    // expected, a diamond of the pick-box size otherwise.
    if (PointExpected()) {
      const int a = s.aperturSizePixel;
      const display::DevicePoint square[] = {{x - a, y - a}, {x + a, y - a}, {x + a, y + a}, {x - a, y + a}, {x - a, y - a}};
      painter.Polyline(square);
    } else {
      const int p = s.pickBoxSizePixel;
      const display::DevicePoint diamond[] = {{x, y - p}, {x + p, y}, {x, y + p}, {x - p, y}, {x, y - p}};
      painter.Polyline(diamond);
    }
  }
  painter.Restore();
}

// A forced redraw concerns this view alone. Otherwise all views are redrawn together, provided
// there is more than one and the drawing keeps its views in step.
void CDrawingView::RedrawDrawing(bool force) {
  if (force || document_.ViewCount() == 1 || !GetViewDrawing().synchroniseViews) {
    CDrawingScrollView::RedrawDrawing(force);
    return;
  }
  document_.RedrawAllViews();
}

// Returns the new text of the line and keeps no state. Backspace and Enter work even when typing
// is disabled.
std::string CDrawingView::TypeIntoCommandLine(std::string text, char typed, bool typingEnabled) {
  // Backspace takes a line end's worth: two characters.
  constexpr size_t kBackspaceCount = 2;
  if (typed == '\b') {
    text.resize(text.size() > kBackspaceCount ? text.size() - kBackspaceCount : 0);
  } else if (typed == '\r') {
    text += "\r\n";
  } else if (typed >= '!' && typed <= 'z' && typingEnabled) {
    // Letters are stored as capitals, which the commands' word comparisons rely on. A space lies
    // below '!' and is dropped. The cast is needed because toupper is undefined for negative char
    // values.
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
  }
  return text;
}

void CDrawingView::OnTimer(int timer) {
  // A failing tick is told once, not ten times a second, and the view goes on.
  try {
    TimerTick(timer);
    // A tick that succeeds arms the report again, so a later failure is told anew.
    timerFailing_ = false;
  } catch (const std::exception& e) {
    ReportTimerFailure(e);
  } catch (...) {
    ReportTimerFailure(std::runtime_error(platform::LoadText(platform::text_id::kUnknownException)));
  }
}

void CDrawingView::ReportTimerFailure(const std::exception& e) {
  if (timerFailing_) return;
  timerFailing_ = true;
  drawing_view::Shell().ReportException("CViewCad::OnTimer", e);
}

// Does the work that was put off, in a fixed order: first zoom, pending repaint, replay of the
// pointer, then backup, snap search and blinking. An exception in one step skips the rest of this
// tick and is caught in OnTimer.
void CDrawingView::TimerTick(int timer) {
  if (zoomExtentsOnFirstTick) {
    zoomExtentsOnFirstTick = false;
    ClearAtExtents();
    ZoomExtentsOfDrawing();
  }
  if (pendingRedraw_) {
    // Cleared before the repaint, so a request made while painting is kept for the next tick.
    pendingRedraw_ = false;
    host_.RepaintNow();
  }
  if (gesture.pointerReplayPending) {
    // The drawing moved under a still pointer: the cursor point follows it.
    gesture.pointerReplayPending = false;
    // Marks the move as made by the view, not by the user. The left button is passed on as it
    // stands, so a drag in progress goes on.
    gesture.syntheticMove = true;
    OnMouseMove(gesture.leftDown ? drawing_view::kKeyLeftButton : 0, cursorX, cursorY);
  }
  FeedZoomHistory();
  OnViewTimerTick();
  CCadDrawing& drawing = GetViewDrawing();
  const int backupInterval = document_.BackupIntervalSeconds();
  if (backupInterval > 0 && !drawing.IsBackupRunning() &&
      static_cast<double>(std::time(nullptr) - drawing.lastBackupTime.load()) > backupInterval) {
    // Stamped now, so that no second worker starts while this one runs.
    drawing.lastBackupTime = std::time(nullptr);
    // The worker captures the document and not this view, so it is the document that must outlive
    // the run.
    drawing_view::ViewDocument* doc = &document_;
    viewHost_.StartWorker([doc] { doc->BackupStep(); });
  }
  SearchForOSnap();
  // Slow ticks alternate red and green on the highlighted entity; the counter's parity picks the
  // colour.
  if (timer == kTimerSlow && highlighted && highlighted->GetCurve()) {
    viewHost_.DrawEntityNow(*highlighted, blinkCounter % 2 == 0 ? kBlinkRed : kBlinkGreen);
    ++blinkCounter;
  }
  OnWindowTick(timer);
}

// Shift scrolls up and down, Control sideways, and a plain turn zooms about the pointer. Shift
// wins when both keys are held, and a delta of 0 counts as a turn down.
void CDrawingView::OnMouseWheel(int delta, bool shift, bool control, int x, int y) {
  if (shift)
    OnScroll(delta <= 0 ? drawing_view::ScrollCode::LineDown : drawing_view::ScrollCode::LineUp);
  else if (control)
    OnScroll(delta <= 0 ? drawing_view::ScrollCode::LineRight : drawing_view::ScrollCode::LineLeft);
  else
    ZoomBy(delta <= 0 ? kWheelZoomOut : kWheelZoomIn, true, x, y);
}

double CDrawingView::PickAperture(bool control) const {
  const CadCamSettings& s = TheCadCamSettings();
  int pixels = s.pickBoxSizePixel + 1;
  if (control) pixels *= std::max(1, s.magnifyFactor);
  return std::fabs(Mapping().LengthToWorldX(pixels));
}

// Returns 1 when an object was picked, 0 when there was none, and -1 when the choice among several
// was given up. The id and segment are set to -1 first; foot is written on a successful pick
// alone.
int CDrawingView::SelezionaEx(const CPoint2D& point, bool toggle, int mode, int32_t* id, int* segment, CPoint2D* foot) {
  if (id) *id = -1;
  if (segment) *segment = -1;
  CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c) return 0;
  std::vector<int32_t> ids;
  std::vector<int> segments, kinds;
  std::vector<CPoint2D> feet;
  if (c->CollectEntitiesAt(point.x, point.y, PickAperture(host_.ControlDown()), ids, &segments, &feet, &kinds,
                           false) == 0)
    return 0;
  if (commands_) {
    // What may never be selected is not a candidate, so a part over the stock is picked alone.
    for (size_t i = ids.size(); i-- > 0;) {
      const CQvxCurve* candidate = c->FindById(ids[i]);
      if (!candidate || !commands_->NeverSelected(*candidate)) continue;
      // The four lists are parallel, so an entry leaves them together. The loop runs from the end,
      // which keeps the indices still to be visited valid.
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < segments.size()) segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < feet.size()) feet.erase(feet.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < kinds.size()) kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (ids.empty()) return 0;
  size_t chosen = 0;
  if (ids.size() > 1) {
    int index = 0;
    {
      // Feedback is off while the user chooses. The inner block ends its scope before the redraw
      // that follows.
      const ScopedFeedbackOff noFeedback;
      index = drawing_view::Shell().ChooseSingleObject(*this, ids, kinds);
    }
    RedrawDrawing(true);
    if (index < 0 || static_cast<size_t>(index) >= ids.size()) return -1;
    chosen = static_cast<size_t>(index);
  }
  CQvxCurve* e = c->FindById(ids[chosen]);
  if (!e) return 0;
  if (id) *id = ids[chosen];
  if (segment) *segment = segments[chosen];
  if (foot) *foot = feet[chosen];
  // With toggle a selected object is deselected; in every other case the object ends up selected.
  CQvxCurve::SelectEntity(*e, !(toggle && e->IsSelected()), mode);
  // An object just deselected also loses its vertex records, so that a later stretch does not move
  // vertices of something no longer picked.
  if (selection.vertexStretchArmed && !e->IsSelected()) selection.selectedVertices.RemoveEntity(e->GetId());
  if (selection.vertexSelectionMode) DropStaleVertices();
  highlighted.reset();
  return 1;
}

namespace {
// The polygon of a polygon selection as a closed polyline, and its extents.
std::unique_ptr<CQvxCurve> ClosedOutline(const std::vector<CPoint2D>& points, CRectD& extents) {
  // The list must not be empty; SelectByPolygon asks for at least four points before calling. No
  // closing vertex is added here.
  auto outline = CQvxCurve::ConstructTemp();
  outline->StartPolyline(points.front());
  for (size_t i = 1; i < points.size(); ++i) outline->AddVertex(points[i]);
  extents = outline->GetExtents();
  return outline;
}

// Polygon selections leave print areas to the kind filter alone.
bool PolygonMayTake(const CQvxCurves& c, const CQvxCurve& e) {
  if (e.IsErased()) return false;
  // An entity whose layer has no record is refused, like one on a layer that cannot be selected.
  const Layer* layer = c.GetLayerRecord(e.GetLayer());
  return layer && layer->IsSelectable() && e.PassesKindFilter(static_cast<uint32_t>(c.kindFilter));
}
}  // namespace

void CDrawingView::Seleziona(const CPoint2D& first, const CPoint2D& second, bool toggle, int mode) {
  CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c) return;
  CRectD r;
  r.Set(first, second);
  if (selection.vertexSelectionMode) {
    // Whole entities inside the rectangle are selected first. The loop below then takes vertices
    // from the rest, since TakesVertices refuses what is already selected.
    c->SelectInRectangle(r, true, toggle, mode);
    c->LimitGrips(kMostGripEntities);
    for (int i = 0; i < c->GetCount(); ++i) {
      const CQvxCurve* e = c->GetAt(i);
      const CRectD ex = e->GetExtents();
      if (TakesVertices(*c, *e) && r.Intersects(ex.left, ex.top, ex.right, ex.bottom))
        display::SelectCharacteristicPointsInRect(*e, r, toggle, selection.selectedVertices);
    }
    if (commands_) commands_->DropNeverSelected();
    DropStaleVertices();
    return;
  }
  // Dragged to the right: what lies inside; to the left: what it crosses too.
  c->SelectInRectangle(r, first.x < second.x, toggle, mode);
  // Removed after the marking, because the collection's own selection does not consult the
  // commands. The grip limit then applies to what is left.
  if (commands_) commands_->DropNeverSelected();
  c->LimitGrips(kMostGripEntities);
}

// Tells whether single vertices of an entity may be collected. Selected entities are refused, so
// an entity is held either whole or by its vertices, not both. The layer must exist and be on.
bool CDrawingView::TakesVertices(const CQvxCurves& c, const CQvxCurve& e) const {
  if (e.IsErased() || e.IsSelected()) return false;
  const Layer* layer = c.GetLayerRecord(e.GetLayer());
  if (!layer || !layer->on) return false;
  for (int kind : {1, 4, 6, 7, 12, 14, 23})
    if (e.GetKind() == kind) return true;
  return false;
}

void CDrawingView::DropStaleVertices() {
  // Records of entities that went away or were selected whole are of no use.
  const CQvxCurves* c = GetViewDrawing().GetCollection();
  // Runs from the end because RemoveAt shifts the records that follow.
  for (int i = selection.selectedVertices.GetCount() - 1; i >= 0; --i) {
    const CQvxCurve* e = c ? c->FindById(selection.selectedVertices.GetAt(i).entityId) : nullptr;
    if (!e || e->IsErased() || e->IsSelected()) selection.selectedVertices.RemoveAt(i);
  }
}

// Uses the polygon walk for its side effect: the predicate collects grips and returns false, so
// SelectByPolygon selects nothing itself.
void CDrawingView::SelezionaPoligonaleVertici() {
  const CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c) return;
  const bool toggle = host_.ShiftDown();
  // Only grips are collected: no entity qualifies for selection here.
  SelectByPolygon([&](const CQvxCurve& e, const CQvxCurve& outline, const CRectD& box) {
    const CRectD ex = e.GetExtents();
    if (TakesVertices(*c, e) && box.Intersects(ex.left, ex.top, ex.right, ex.bottom))
      display::CollectGripsInside(e, outline, toggle, selection.selectedVertices);
    return false;
  });
  DropStaleVertices();
  for (int i = 0; i < c->GetCount(); ++i)
    if (CQvxCurve* e = c->GetAt(i); e->IsSelected()) CQvxCurve::SelectEntity(*e, true, 0);
}

// In vertex mode the entities wholly inside are selected first, so the second pass collects
// vertices from the others alone.
void CDrawingView::SelezionaPoligonale() {
  if (selection.vertexSelectionMode) {
    SelezionaPoligonaleDentro();
    SelezionaPoligonaleVertici();
  } else if (selection.polygonCrossing)
    SelezionaPoligonaleCross();
  else
    SelezionaPoligonaleDentro();
}


// The common walk of the polygon selections. The general tests run before qualifies, so the
// caller's predicate sees only entities that may be taken. With fewer than four points nothing
// happens. Holding Shift reverses the mark of an entity already selected.
void CDrawingView::SelectByPolygon(const std::function<bool(const CQvxCurve& entity, const CQvxCurve& outline,
                                                         const CRectD& box)>& qualifies) {
  CQvxCurves* c = GetViewDrawing().GetCollection();
  if (!c || selection.polygonPoints.size() < 4) return;
  CRectD box;
  const auto outline = ClosedOutline(selection.polygonPoints, box);
  const bool toggle = host_.ShiftDown();
  for (int i = 0; i < c->GetCount(); ++i) {
    CQvxCurve* e = c->GetAt(i);
    if (!PolygonMayTake(*c, *e) || (commands_ && commands_->NeverSelected(*e)) || !qualifies(*e, *outline, box))
      continue;
    CQvxCurve::SelectEntity(*e, !(toggle && e->IsSelected()), 1);
  }
  c->LimitGrips(kMostGripEntities);
}

void CDrawingView::SelezionaPoligonaleDentro() {
  // The comparison of boxes comes first because it is cheap; the exact test against the outline
  // runs for entities that pass it.
  SelectByPolygon([](const CQvxCurve& e, const CQvxCurve& outline, const CRectD& box) {
    const CRectD ex = e.GetExtents();
    return box.ContainsRect(ex.left, ex.top, ex.right, ex.bottom) && outline.ContainsEntity(e);
  });
}

void CDrawingView::SelezionaPoligonaleCross() {
  SelectByPolygon([](const CQvxCurve& e, const CQvxCurve& outline, const CRectD& box) {
    const CRectD ex = e.GetExtents();
    if (!box.Intersects(ex.left, ex.top, ex.right, ex.bottom)) return false;
    CPointArray hits;
    e.Intersect(outline, hits, false);
    // An entity lying wholly inside does not meet the outline and gives no hits, so containment is
    // tested as well.
    return hits.GetSize() > 0 || outline.ContainsEntity(e);
  });
}

// Carries the drafting switches across: attaching hands the view's copy to the commands, and
// detaching brings theirs back, so changes made meanwhile are kept. The copy back must come before
// the pointer is replaced.
void CDrawingView::AttachCommands(drawing_view::CDrawingCommands* commands) {
  if (commands_ && !commands) ownSwitches_ = commands_->switches;
  commands_ = commands;
  if (commands_) commands_->switches = ownSwitches_;
}

// Callers should not keep the reference across AttachCommands, which changes the object it stands
// for.
ViewSnapSettings& CDrawingView::Snap() { return commands_ ? commands_->switches : ownSwitches_; }
const ViewSnapSettings& CDrawingView::Snap() const { return commands_ ? commands_->switches : ownSwitches_; }

bool CDrawingView::IsModeOn(DraftingMode mode) const {
  return IsDraftingModeOn(Snap(), mode);
}

// Of the modes, the grid display alone forces a redraw here. The refresh of the bar is optional
// and skipped when no callback is set.
void CDrawingView::ToggleMode(DraftingMode mode) {
  ToggleDraftingMode(Snap(), mode);
  if (mode == DraftingMode::GridDisplay) RedrawDrawing(true);
  if (refreshDraftingBar) refreshDraftingBar();
}
