/*
 * Paints one entity through the context. DrawEntity drops what is hidden or out of view, shrinks
 * tiny things to one pixel, selects the linetype and pen, and then draws a straight line, a dashed
 * path or the kind's own picture. Paths are turned into segments by CurveSegments, arcs are cut
 * into chords whose length depends on the mapping's scale, and the result goes to the painter as
 * one chain. Chords and point symbols can be kept in the entity's display cache slot, which has
 * one user at a time. The static buffers are shared between calls, so painting belongs on one
 * thread.
 */
#include "display/entity_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/box_drawing.h"
#include "display/display_list.h"
#include "display/display_services.h"
#include "display/grip_markers.h"
#include "display/linetype_drawing.h"
#include "display/print_area_drawing.h"
#include "display/reference_drawing.h"
#include "display/region_drawing.h"
#include "display/symbol_drawing.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"
#include "drawing/shape_symbol.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_bulge.h"
#include "styles/layer_table.h"

namespace display {

using namespace drawing;

// The path's points in drawing units, its arcs cut into the chords that
// DrawCurvePath draws at the mapping's scale.
void ArcPathWorldPoints(const std::vector<CPathSegment>& segments, const CViewMapping& mapping,
                        std::vector<CPoint2D>& out);

namespace {
// In radians, the longest step between chord points; even the smallest full circle gets 17 chords,
// as sixteen steps make 6.28, just short of 2 pi.
constexpr double kMostArcPolylineStep = 0.3925;
constexpr double kLeastArcStepPart = 0.001;  // at most 1000 steps
// Entities smaller than this many pixels each way are drawn as one pixel.
constexpr int kOnePixelSize = 2;

// The second style value of a point says its size is in drawing units; the
// further value is its rotation.
bool PointHasAbsoluteSize(const CPointData& point) { return point.style2 != 0; }
double PointRotation(const CPointData& point) { return point.further; }

// The end points follow from the angles: centre (0, 0), radius 2, start 0 and sweep pi / 2 give
// (2, 0) and (0, 2). A negative sweep runs towards smaller angles.
void AddArcSegment(CPathSegment& seg, double cx, double cy, double radius, double start, double sweep) {
  seg.arc = true;
  seg.cx = cx;
  seg.cy = cy;
  seg.radius = radius;
  seg.startAngle = start;
  seg.sweep = sweep;
  seg.sx = cx + radius * std::cos(start);
  seg.sy = cy + radius * std::sin(start);
  seg.ex = cx + radius * std::cos(start + sweep);
  seg.ey = cy + radius * std::sin(start + sweep);
}

// The infinite line through the curve's two points clipped to the rectangle;
// a ray keeps only the part from its start in its direction.
bool ClipInfiniteLine(const GeoCurve* curve, bool ray, const CRectD& r, double& x0, double& y0, double& x1,
                      double& y1) {
  std::vector<CPathSegment> segs;
  if (!CurveSegments(curve, segs) || segs.empty()) return false;
  // Points on the line are p + t * d, with t = 0 at the curve's first point and t = 1 at its last.
  const double px = segs.front().sx, py = segs.front().sy;
  const double dx = segs.back().ex - px, dy = segs.back().ey - py;
  if (std::fabs(dx) + std::fabs(dy) < kDisplayCoincidence) return false;
  double lo = -INFINITY, hi = INFINITY;
  // Narrows lo..hi to the t values inside one pair of sides. With p = 0, d = 1 and sides 10 and 20
  // it leaves 10..20; an empty range means the line misses the rectangle.
  auto clip = [&](double p, double d, double low, double high) {
    // Parallel to these sides, the line is inside for every t or for none, and dividing by d would
    // be meaningless.
    if (std::fabs(d) < 1e-300) return p >= low && p <= high;
    double t0 = (low - p) / d, t1 = (high - p) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return lo <= hi;
  };
  if (!clip(px, dx, r.left, r.right) || !clip(py, dy, r.bottom, r.top)) return false;
  if (ray) {
    // Negative t lies behind the ray's start. A rectangle wholly behind it leaves lo above hi and
    // nothing is drawn.
    lo = std::max(lo, 0.0);
    if (lo > hi) return false;
  }
  x0 = px + lo * dx;
  y0 = py + lo * dy;
  x1 = px + hi * dx;
  y1 = py + hi * dy;
  return true;
}

bool LayerHides(const CQvxCurve& entity, CDrawingContext& dc) {
  // Block contents and print areas skip the layer test, and an entity whose layer can't be found
  // stays visible. On paper only the layer's print flag counts, so a layer switched off can still
  // be printed.
  if (!dc.layers || dc.insideBlock || dc.drawAllLayers || entity.GetKind() == kKindPrintArea) return false;
  const Layer* layer = dc.layers->Peek(entity.GetLayer());
  if (!layer) return false;
  return dc.IsPrinting() ? layer->print == 0 : layer->on == 0;
}

// The world points of a path with arcs, cut into chords for one scale: a
// paint at that scale maps them without the trigonometry. Dropped with the
// entity's other caches; the curve and its box are checked besides.
class ArcPathCache : public CEntityDisplayCache {
 public:
  // The scale the chords were cut for. Panning leaves it alone, so the points are reused; zooming
  // cuts them again.
  double scaleX = 0.0;
  // Compared by address and not read through.
  const GeoCurve* curve = nullptr;
  GeoBox bounds{};
  std::vector<CPoint2D> points;

  // An edit that keeps both the curve's address and its box passes this test, so such a change has
  // to drop the cache itself.
  bool Fits(const GeoCurve* c, double scale) const {
    return c == curve && scale == scaleX && c->bounds.xmin == bounds.xmin && c->bounds.ymin == bounds.ymin &&
           c->bounds.xmax == bounds.xmax && c->bounds.ymax == bounds.ymax;
  }
};

// The path of lines, arcs, polylines and circles; those with arcs through the
// entity's cache unless its slot holds another (a linetype's dashes).
void DrawArcPath(CQvxCurve& entity, Painter& painter, const CViewMapping& mapping) {
  const GeoCurve* curve = entity.GetDisplayCurve();
  if (!curve) return;
  CEntityDisplayCache* slot = entity.GetDisplayCache();
  auto* cache = dynamic_cast<ArcPathCache*>(slot);
  if (!cache || !cache->Fits(curve, mapping.scaleX)) {
    static std::vector<CPathSegment> segments;  // reused: this runs for every entity of every paint
    if (!CurveSegments(curve, segments) || segments.empty()) return;
    const bool arcs = std::any_of(segments.begin(), segments.end(), [](const CPathSegment& s) { return s.arc; });
    // Straight paths have no trigonometry to save, and a slot holding another kind of cache must
    // not be overwritten; both are drawn directly.
    if (!arcs || (slot && !cache)) {
      DrawCurvePath(painter, mapping, curve);
      return;
    }
    if (!cache) {
      auto made = std::make_unique<ArcPathCache>();
      cache = made.get();
      entity.SetDisplayCache(std::move(made));
    }
    cache->curve = curve;
    cache->scaleX = mapping.scaleX;
    cache->bounds = curve->bounds;
    cache->points.clear();
    ArcPathWorldPoints(segments, mapping, cache->points);
  }
  static std::vector<DevicePoint> device;
  device.clear();
  for (const CPoint2D& p : cache->points) device.push_back({mapping.ToDeviceX(p.x), mapping.ToDeviceY(p.y)});
  painter.LineChain(device);
}

// The caller has already selected the pen and made sure that painter and mapping are set; the path
// kinds draw with that pen as it is.
void DrawKind(CQvxCurve& entity, CDrawingContext& dc) {
  Painter& painter = dc.GetPainter();
  const CViewMapping& mapping = *dc.mapping;
  switch (entity.GetKind()) {
    case kKindLine:
    case kKindArc:
    case kKindPolyline:
    case kKindCircle:
      DrawArcPath(entity, painter, mapping);
      break;
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      DrawCurvePath(painter, mapping, entity.GetCurve(0));
      break;
    case kKindPoint:
      if (!entity.GetPointData() || !dc.pointsEnabled) break;
      // A size in drawing units can be kept as a display list, while a size tied to the screen is
      // worked out again at each paint.
      if (PointHasAbsoluteSize(*entity.GetPointData())) {
        dc.displayListColour = dc.ResolveColor(entity);
        DrawPointSymbol(entity, dc);
      } else {
        const bool keepForced = dc.forcedLayerColour, keepDotted = dc.dottedMode;
        // Makes by-layer colours resolve to the current pen's colour while the marker is drawn.
        // The flag and the dotted mode are put back so that the next entity isn't affected.
        dc.forcedLayerColour = true;
        dc.displayListColour = dc.GetPenColour();
        if (dc.ShowsSelection(entity)) dc.dottedMode = true;
        DrawPointMarker(entity, dc);
        dc.forcedLayerColour = keepForced;
        dc.dottedMode = keepDotted;
      }
      break;
    case kKindRegion: {
      // The fill or hatch first, then the outline and the loops over it.
      DrawRegionFill(entity, dc);
      const CRegionData* region = entity.GetRegionData();
      // With the flag at zero the region is fill alone, without outline or loops.
      if (region && !region->outlineFlag) break;
      if (dc.ShowsSelection(entity)) {
        dc.SelectPen(PenStyle::Dotted, 0, dc.ResolveColor(entity));
      } else {
        dc.SelectEntityPen(entity);
      }
      const Linetype* lt = dc.resolvedLinetype;
      if (lt && !LinetypeIsPlain(*lt)) {
        dc.displayListColour = dc.ResolveColor(entity);
        // A zero result means the dashes weren't drawn, and the plain outline and loops follow
        // instead.
        if (DrawWithLinetype(entity, dc, *lt)) break;
      }
      DrawCurvePath(painter, mapping, entity.GetDisplayCurve());
      if (region) {
        for (const auto& loop : region->loops) {
          if (loop) DrawCurvePath(painter, mapping, loop->GetDisplayCurve());
        }
      }
      break;
    }
    case kKindText:
    case kKindAttribute:
      DrawText(entity, dc);
      break;
    case kKindCurveText:
      DrawTextOnPath(entity, dc);
      break;
    case kKindRichText:
      DrawRichText(entity, dc);
      break;
    case kKindRaster:
      DrawRaster(entity, dc);
      break;
    default:
      if (entity.IsDimension()) {
        if (const DimensionDrawer& draw = InstalledDimensionDrawer()) draw(entity, dc);
      }
      break;
  }
}
}  // namespace

// True can still come with an empty list, as for a polyline of a single vertex, which is why
// callers test both. The list is cleared first, so a failed call leaves nothing from the previous
// curve.
bool CurveSegments(const GeoCurve* curve, std::vector<CPathSegment>& segments) {
  segments.clear();
  if (!curve || !curve->geom) return false;
  if (curve->kind == GeoKindLine) {
    const GeoLine* l = CurveLine(curve);
    CPathSegment& s = segments.emplace_back();
    s.sx = l->x0;
    s.sy = l->y0;
    s.ex = l->x1;
    s.ey = l->y1;
    return true;
  }
  if (curve->kind == GeoKindArc) {
    GeoPoint centre{};
    double radius = 0, start = 0, sweep = 0;
    int direction = 1;
    if (!QueryArcCurve(curve, &centre, &radius, &start, &sweep, &direction)) return false;
    AddArcSegment(segments.emplace_back(), centre.x, centre.y, radius, start, sweep);
    return true;
  }
  if (curve->kind != GeoKindPolyline) return false;
  auto add = [&](const PolylinePiece& piece) {
    CPathSegment& s = segments.emplace_back();
    s.sx = piece.s.x;
    s.sy = piece.s.y;
    s.ex = piece.e.x;
    s.ey = piece.e.y;
    // The piece stays a straight line from start to end if its arc can't be computed.
    if (!BulgeIsStraight(piece.bulge)) {
      GeoSegQuery q{};
      if (QuerySeg(GeoArc{piece.s.x, piece.s.y, piece.bulge, piece.e.x, piece.e.y, 0}, &q)) {
        s.arc = true;
        s.cx = q.centre.x;
        s.cy = q.centre.y;
        s.radius = q.radius;
        s.startAngle = q.startAngle;
        s.sweep = q.sweep;
      }
    }
  };
  // Whole polylines are read in place: this runs for every entity of every
  // paint, and the pieces of a trimmed one need a list of their own.
  const GeoVertexArray* v = PolylineVertices(curve);
  if (v && !IsTrimmedPolyline(curve)) {
    // Five vertices give four pieces. The last vertex's bulge isn't used, and no piece runs from
    // it back to the first.
    for (int i = 0; i + 1 < v->count; ++i) {
      add(PolylinePiece{{v->verts[i].x, v->verts[i].y}, {v->verts[i + 1].x, v->verts[i + 1].y}, v->verts[i].bulge});
    }
    return true;
  }
  for (const PolylinePiece& piece : PolylinePieces(curve)) add(piece);
  return true;
}

double ArcPolylineStep(double radiusPixels, double sweep) {
  const double r = std::max(1.0, radiusPixels);
  // A chord of this step strays half a pixel from the arc: at a radius of 100 pixels the step is
  // about 0.2 and a full circle takes 32 chords. At 1 pixel the formula gives 2.09 and the cap of
  // 0.3925 applies.
  const double step = std::min(2.0 * std::acos(1.0 - 0.5 / r), kMostArcPolylineStep);
  // On a huge radius the formula shrinks towards zero; the floor of a thousandth of the sweep
  // keeps the number of points bounded.
  return std::max(step, std::fabs(sweep) * kLeastArcStepPart);
}

namespace {
// The points of an arc polyline after its first, in drawing units: the
// chords of DrawArcPolyline.
template <class Emit>
void ArcChordPoints(const CViewMapping& mapping, double cx, double cy, double radius, double start, double sweep,
                    Emit emit) {
  // The sweep's sign sets which way the step goes: a sweep of -1 with steps of 0.3 gives points at
  // 0.3, 0.6 and 0.9 below the start, then the end.
  const double step = (sweep < 0 ? -1.0 : 1.0) * ArcPolylineStep(std::fabs(radius * mapping.scaleX), sweep);
  const double end = start + sweep;
  for (double a = start + step; sweep > 0 ? a < end : a > end; a += step)
    emit(cx + radius * std::cos(a), cy + radius * std::sin(a));
  emit(cx + radius * std::cos(end), cy + radius * std::sin(end));
}

void AppendArcPoints(std::vector<DevicePoint>& out, const CViewMapping& mapping, double cx, double cy, double radius,
                     double start, double sweep) {
  ArcChordPoints(mapping, cx, cy, radius, start, sweep,
                 [&](double x, double y) { out.push_back({mapping.ToDeviceX(x), mapping.ToDeviceY(y)}); });
}

DevicePoint ArcStart(const CViewMapping& mapping, double cx, double cy, double radius, double start) {
  return {mapping.ToDeviceX(cx + radius * std::cos(start)), mapping.ToDeviceY(cy + radius * std::sin(start))};
}
}  // namespace

// Must give its points in the same order as DrawCurvePath, since a path looks the same with and
// without a cache only if the two agree.
void ArcPathWorldPoints(const std::vector<CPathSegment>& segments, const CViewMapping& mapping,
                        std::vector<CPoint2D>& out) {
  if (segments.empty()) return;
  out.emplace_back(segments.front().sx, segments.front().sy);
  for (const CPathSegment& s : segments) {
    if (s.arc) {
      out.emplace_back(s.cx + s.radius * std::cos(s.startAngle), s.cy + s.radius * std::sin(s.startAngle));
      ArcChordPoints(mapping, s.cx, s.cy, s.radius, s.startAngle, s.sweep,
                     [&](double x, double y) { out.emplace_back(x, y); });
    } else {
      out.emplace_back(s.ex, s.ey);
    }
  }
}

void DrawArcPolyline(Painter& painter, const CViewMapping& mapping, double cx, double cy, double radius,
                     double start, double sweep, bool moveFirst) {
  static std::vector<DevicePoint> points;  // reused: arcs are drawn by the thousand
  points.clear();
  // Without a move the chain starts with a line from the pen position.
  if (!moveFirst) points.push_back(painter.CurrentPosition());
  points.push_back(ArcStart(mapping, cx, cy, radius, start));
  AppendArcPoints(points, mapping, cx, cy, radius, start, sweep);
  painter.LineChain(points);
}

void DrawCurvePath(Painter& painter, const CViewMapping& mapping, const GeoCurve* curve) {
  // Reused: this runs for every entity of every paint.
  static std::vector<CPathSegment> segments;
  static std::vector<DevicePoint> points;
  if (!CurveSegments(curve, segments) || segments.empty()) return;
  points.clear();
  points.push_back({mapping.ToDeviceX(segments.front().sx), mapping.ToDeviceY(segments.front().sy)});
  for (const CPathSegment& s : segments) {
    if (s.arc) {
      // The line to the arc's start, then its chords.
      points.push_back(ArcStart(mapping, s.cx, s.cy, s.radius, s.startAngle));
      AppendArcPoints(points, mapping, s.cx, s.cy, s.radius, s.startAngle, s.sweep);
    } else {
      points.push_back({mapping.ToDeviceX(s.ex), mapping.ToDeviceY(s.ey)});
    }
  }
  painter.LineChain(points);
}

// Draws from a display list built afresh for this call. Cosine and sine describe a turn about the
// origin, and kinds outside the test below are ignored.
void DrawRotated(CQvxCurve& entity, CDrawingContext& dc, double cosine, double sine) {
  if (!dc.painter || !dc.mapping || !entity.GetCurve()) return;
  const int kind = entity.GetKind();
  const bool drawable = kind == kKindLine || (kind >= kKindArc && kind <= kKindEllipticalArc) ||
                        kind == kKindSmartShape || kind == kKindRegion;
  if (!drawable) return;
  CDisplayList list;
  AddEntityToDisplayList(entity, list, ListTransform{0.0, 0.0, 1.0, cosine, sine, 0.0, 0.0});
  // The rotated extents decide the one-pixel rule.
  double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
  const CRectD e = entity.GetExtents();
  // All four corners are turned, as any may become an extreme: a unit box at the origin turned by
  // 45 degrees spans -0.71 to 0.71 across and 0 to 1.41 up.
  for (auto [x, y] : {std::pair{e.left, e.bottom}, {e.right, e.bottom}, {e.right, e.top}, {e.left, e.top}}) {
    const double rx = x * cosine - y * sine, ry = x * sine + y * cosine;
    left = std::min(left, rx);
    right = std::max(right, rx);
    bottom = std::min(bottom, ry);
    top = std::max(top, ry);
  }
  geometry::DeviceRect device;
  dc.mapping->ToDeviceRect(device, left, top, right, bottom);
  if (std::fabs(device.Width()) < kOnePixelSize && std::fabs(device.Height()) < kOnePixelSize &&
      !dc.ShowsSelection(entity)) {
    dc.GetPainter().SetPixel(std::min(device.left, device.right), std::min(device.top, device.bottom),
                             dc.ResolveColor(entity));
    return;
  }
  if (dc.ShowsSelection(entity)) {
    dc.SelectPen(PenStyle::Dotted, 0, dc.ResolveColor(entity));
  } else {
    dc.GetEntityLinetype(entity);
    dc.SelectEntityPen(entity);
  }
  dc.displayListColour = dc.ResolveColor(entity);
  list.Draw(dc, &entity);
}

namespace {
void CollectVisible(CQvxCurve& entity, CDrawingContext& dc) {
  if (!dc.visibleCollector || !dc.layers) return;
  const Layer* layer = dc.layers->Peek(entity.GetLayer());
  if (layer && layer->IsSnappable()) dc.visibleCollector->Append(&entity, dc.collectorFlag != 0);
}

// A reference draws what it holds; its outline only bounds it. The
// expansion is rebuilt before the visibility test, since a reference read
// from a file has none yet.
void DrawReference(CQvxCurve& entity, CDrawingContext& dc) {
  if (entity.GetKind() == kKindBlockRef) {
    const CBlockRefData* b = entity.GetBlockRefData();
    if (b && b->expansion && b->expansion->GetCount() == 0) RegenBlockRef(entity);
  }
  const CRectD extents = entity.GetExtents();
  if (extents.IsNull()) return;
  if (dc.visibleRect && !dc.visibleRect->Intersects(extents.left, extents.top, extents.right, extents.bottom)) return;
  const bool drawn = entity.GetKind() == kKindBlockRef ? DrawBlockRef(entity, dc) : DrawXref(entity, dc);
  if (!drawn) return;
  entity.SetOnScreen(true);
  CollectVisible(entity, dc);
  DrawEntityMarkers(entity, dc);
}
}  // namespace

void DrawEntity(CQvxCurve& entity, CDrawingContext& dc) {
  // Cleared first so that the rejections below leave the entity marked as off screen, as does
  // drawing it as a single pixel.
  entity.SetOnScreen(false);
  if (!dc.painter || !dc.mapping) return;
  const int kind = entity.GetKind();
  // Wherever it lies, a print area takes part in choosing the active one.
  if (kind == kKindPrintArea) {
    DrawPrintArea(entity, dc);
    return;
  }
  if (LayerHides(entity, dc)) return;
  if (kind == kKindBlockRef || kind == kKindXref) {
    DrawReference(entity, dc);
    return;
  }
  const bool infinite = entity.IsInfiniteLine();
  const CRectD extents = entity.GetExtents();
  // An infinite line isn't bounded by its extents, so it passes here and is clipped later.
  if (dc.visibleRect && !infinite &&
      !dc.visibleRect->Intersects(extents.left, extents.top, extents.right, extents.bottom)) {
    return;
  }
  if (!entity.GetCurve() || (infinite && !dc.drawInfiniteLines)) return;
  geometry::DeviceRect device;
  dc.mapping->ToDeviceRect(device, extents.left, extents.top, extents.right, extents.bottom);
  const int left = std::min(device.left, device.right), top = std::min(device.top, device.bottom);
  const double width = std::fabs(device.Width()), height = std::fabs(device.Height());
  // A box of 1 by 1 pixels becomes a dot, one of 1 by 50 is drawn in full. Points, infinite lines
  // and selected entities are exempt, since a dot would hide their marker, course or selection.
  if (width < kOnePixelSize && height < kOnePixelSize && !infinite && kind != kKindPoint && !dc.ShowsSelection(entity)) {
    dc.GetPainter().SetPixel(left, top, dc.ResolveColor(entity));
    return;
  }
  entity.SetOnScreen(true);
  // The linetype comes before the pen, whose width may be read from it.
  const Linetype* lt = dc.GetEntityLinetype(entity);
  if (!dc.ShowsSelection(entity)) {
    dc.SelectEntityPen(entity);
  } else {
    dc.SelectPen(PenStyle::Dotted, 0, dc.ResolveColor(entity));
  }
  if (dc.selectWhileDrawing && entity.IsSelected() && kind != kKindText) CQvxCurve::SelectEntity(entity, true, 0);
  Painter& painter = dc.GetPainter();
  if (infinite) {
    double x0, y0, x1, y1;
    // Without a visible rectangle there is nothing to clip against and the line isn't drawn.
    if (dc.visibleRect && ClipInfiniteLine(entity.GetCurve(), kind == kKindRay, *dc.visibleRect, x0, y0, x1, y1)) {
      painter.MoveTo(dc.mapping->ToDeviceX(x0), dc.mapping->ToDeviceY(y0));
      painter.LineTo(dc.mapping->ToDeviceX(x1), dc.mapping->ToDeviceY(y1));
    }
  } else {
    // The box is a single row or column of pixels, so one line covers it without walking the path.
    // A box 40 wide and 0 high is drawn from left + 40 to left.
    const bool flat = (width > 0 && height < 1) || (width == 0 && height > 0);
    if (flat && !lt && kind <= kKindSmartShape && !dc.showStartPoints) {
      if (height == 0) {
        painter.MoveTo(left + width, top);
        painter.LineTo(left, top);
      } else {
        painter.MoveTo(left, top + height);
        painter.LineTo(left, top);
      }
    } else {
      const bool dashKind = kind == kKindLine || (kind >= kKindArc && kind <= kKindEllipticalArc) ||
                            kind == kKindSmartShape;
      bool drawn = false;
      // Regions aren't among the dashed kinds here, because DrawKind has to paint their fill
      // before the dashes.
      if (lt && dashKind && !LinetypeIsPlain(*lt)) {
        dc.displayListColour = dc.ResolveColor(entity);
        drawn = DrawWithLinetype(entity, dc, *lt) != 0;
      }
      if (!drawn) DrawKind(entity, dc);
    }
  }
  CollectVisible(entity, dc);
  DrawEntityMarkers(entity, dc);
}

}  // namespace display

namespace display {

namespace {
bool PointPosition(const CQvxCurve& entity, double& x, double& y) {
  GeoPoint centre{};
  if (!QueryArcCurve(entity.GetCurve(), &centre, nullptr, nullptr, nullptr, nullptr)) return false;
  x = centre.x;
  y = centre.y;
  return true;
}
}  // namespace

void DrawPointMarker(CQvxCurve& entity, CDrawingContext& dc) {
  double x = 0, y = 0;
  if (!PointPosition(entity, x, y)) return;
  Painter& painter = dc.GetPainter();
  const DevicePoint p = dc.ToDevice(x, y);
  if (!NearView(p)) return;
  if (dc.roundPoints && dc.overridePenWidth >= 1) {
    const int d = dc.overridePenWidth;
    const ColorRef colour = dc.overrideColour != -1 ? static_cast<ColorRef>(dc.overrideColour) : dc.GetPenColour();
    painter.SetPen(PenStyle::Solid, 1, colour);
    painter.SetBrush(colour);
    // The far edges are counted from the near ones, so an odd size isn't lost to rounding: 5 gives
    // -2 to 3, where half on each side would give only 4.
    painter.Ellipse(p.x - d / 2, p.y - d / 2, p.x - d / 2 + d, p.y - d / 2 + d);
    painter.SetNoBrush();
    // The pen was set on the painter directly, so the context must forget the one it remembers or
    // the next SelectPen could be skipped.
    dc.ResetPenCache();
    return;
  }
  CPointData& data = *entity.GetPointData();
  if (data.style != 0) {
    const drawing::ShapeSymbol* symbol = dc.FindShape(data.symbol);
    // A relative size of 5 on a screen of 1000 by 600 gives 1600 * 5 * 0.005 = 40 pixels, which is
    // 5 percent of the mean side of 800.
    if (symbol) {
      // The size is a percentage of the mean screen side on screen.
      const int pixels = !PointHasAbsoluteSize(data) && dc.visibleRect
                             ? static_cast<int>((painter.Width() + painter.Height()) * data.size * 0.005 + 0.5)
                             : dc.mapping->LengthToDeviceX(data.size);
      const int keep = dc.overridePenWidth;
      // The symbol's pens take the width now selected; the former override is restored afterwards.
      dc.overridePenWidth = dc.GetPenWidth();
      DrawScaled(*symbol, dc, p.x, p.y, pixels, PointRotation(data));
      dc.overridePenWidth = keep;
      return;
    }
    // A symbol that isn't found changes the point's own data to the plain cross, so later paints
    // don't search for it.
    data.style = 0;
  }
  const int d = GetDisplaySettings().pointHalfSize;
  painter.MoveTo(p.x - d, p.y);
  painter.LineTo(p.x + d, p.y);
  painter.MoveTo(p.x, p.y - d);
  painter.LineTo(p.x, p.y + d);
}

void DrawPointSymbol(CQvxCurve& entity, CDrawingContext& dc) {
  // The cast gives null for an empty slot and for a cache of another type; either way a list is
  // built and put in the slot.
  auto* list = dynamic_cast<CDisplayList*>(entity.GetDisplayCache());
  if (!list) {
    double x = 0, y = 0;
    if (!PointPosition(entity, x, y)) return;
    auto built = std::make_unique<CDisplayList>();
    CPointData& data = *entity.GetPointData();
    const drawing::ShapeSymbol* symbol = data.style != 0 ? dc.FindShape(data.symbol) : nullptr;
    if (data.style != 0 && !symbol) data.style = 0;
    if (symbol) {
      AddToDisplayListRotated(*symbol, *built, x, y, data.size, PointRotation(data), 0.0, 0.0);
      list = built.get();
      entity.SetDisplayCache(std::move(built));
      list->Draw(dc, &entity);
      return;
    }
    // The cross is stored in drawing units, sized to 3 pixels one way and 4 the other at the scale
    // of the paint that builds it.
    const double left = dc.mapping->LengthToWorldX(3), right = dc.mapping->LengthToWorldX(4);
    built->AddLine(x - left, y, x + right, y, kEntityColour);
    built->AddLine(x, y - left, x, y + right, kEntityColour);
    list = built.get();
    entity.SetDisplayCache(std::move(built));
  }
  list->Draw(dc, &entity);
}

}  // namespace display
