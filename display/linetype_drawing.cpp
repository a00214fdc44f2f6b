/*
 * Turns an entity's path into dashes and linetype symbols in a display list, which is cached on
 * the entity and replayed while the dash scale stays the same. DrawWithLinetype checks the cache
 * and has BuildLinetypeList refill it; that reads the curve as path segments, lays the dashes,
 * then runs SymbolPlacer over the same path. The order matters, because the placer takes its scale
 * from the list's pattern length and counts primitives from where the dashes ended. Separately,
 * curves and whole entities are copied into a list under a ListTransform, which DashPath also uses
 * for paths drawn without dashes.
 */
#include "display/linetype_drawing.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "display/display_list.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/symbol_drawing.h"
#include "drawing/linetype.h"
#include "drawing/shape_symbol.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace display {

using namespace drawing;

namespace {
// One threshold serves lengths, angles, pattern lengths and departures from the identity
// transform.
constexpr double kTiny = 1e-7;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The most symbols, and the most primitives, one entity's linetype places.
constexpr int kMostSymbols = 20'000;
// Counted from the list size at the placer's construction, so the dashes laid before it do not use
// up the allowance.
constexpr int kMostSymbolPrimitives = 100'000;

// Arc length is the magnitude of radius times sweep, so clockwise arcs add too: radius 2 and sweep
// -pi/2 give about 3.14.
double PathLength(const std::vector<CPathSegment>& segments) {
  double length = 0.0;
  for (const CPathSegment& s : segments) {
    length += s.arc ? std::fabs(s.radius * s.sweep) : std::hypot(s.ex - s.sx, s.ey - s.sy);
  }
  return length;
}

// Dashes along the pieces of one path; the pattern runs on across vertices.
void DashPath(const std::vector<CPathSegment>& segments, const GeoCurve* curve, CDisplayList& list,
              const Linetype& lt, double scale, bool closed) {
  // The calls to front() below need at least one piece.
  if (segments.empty()) return;
  const double length = PathLength(segments);
  // Prepared whatever the linetype: its symbols are scaled by the pattern.
  list.PrepareDashPattern(lt, lt.adjustPatternLength ? length : -1.0, scale);
  const DashMode mode = CDisplayList::DashModeOf(&lt);
  if (mode == DashMode::Nothing) return;
  // A pattern that would repeat more than kMostDashPeriods times along the path is drawn as the
  // continuous curve, which bounds the size of the list. The pattern length is read after
  // preparation, so it includes the scale and any fitting to the path.
  if (mode == DashMode::Plain || list.PatternLength() * kMostDashPeriods < length) {
    AddCurveToDisplayList(curve, list, ListTransform{}, kEntityColour, false);
    return;
  }
  const bool twoD = lt.twoDimensional != 0;
  // Only the run's start is given here; each later call passes just its end point, so the pieces
  // must follow one another in path order.
  list.BeginDashRun(segments.front().sx, segments.front().sy, kEntityColour);
  for (size_t i = 0; i < segments.size(); ++i) {
    const CPathSegment& s = segments[i];
    const bool last = i + 1 == segments.size();
    if (s.arc) {
      list.DashArc(s.cx, s.cy, s.radius, s.startAngle, s.sweep, s.ex, s.ey, twoD, last);
    } else {
      list.DashLineTo(s.ex, s.ey, twoD, last);
    }
  }
  // A closed path is joined back to its start only for a two-dimensional linetype whose elements
  // are all pen down.
  if (twoD && closed && lt.AllPenDown()) list.CloseDashRun(segments.front().sx, segments.front().sy);
}

// Places the symbols of a linetype along a path. False at a symbol entry
// without its figure: the placement stops there.
class SymbolPlacer {
 public:
  // Construct it after the pattern has been prepared and the dashes laid: both the scale and the
  // starting count are read from the list here.
  SymbolPlacer(const Linetype& lt, CDisplayList& list) : lt_(lt), list_(list), start_(list.GetCount()) {
    const double prepared = list.PatternLength();
    // The ratio of prepared to nominal pattern length carries the dash scale over to the symbols.
    // A nominal 2 prepared as 5 gives 2.5, so a spacing of 4 becomes 10. Without a usable length
    // on either side the symbols keep their nominal size.
    k_ = (prepared > kTiny && lt.patternLength > kTiny) ? prepared / lt.patternLength : 1.0;
  }

  // Every symbol entry runs its own series from its offset. With length 10, offset 1, spacing 4
  // and k_ 1, symbols land at 1, 5 and 9.
  bool AlongLine(double x0, double y0, double x1, double y1) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (length <= kTiny) return true;
    const double direction = std::atan2(y1 - y0, x1 - x0);
    for (const LinetypeSymbol& sym : lt_.symbols) {
      if (!sym.symbol) return false;
      if (Full()) return true;
      const double step = sym.spacing * k_;
      // The relative slack keeps a symbol that is due exactly at the end from being lost to
      // rounding.
      for (double at = sym.offset * k_; at <= length + kTiny * length; at += step) {
        Place(sym, x0 + (x1 - x0) * at / length, y0 + (y1 - y0) * at / length, direction);
        // Tested after placing, so an entry whose spacing does not advance still shows one symbol.
        if (!Advances(step, length) || Full()) break;
      }
    }
    return true;
  }

  // Distances become angles by division by the radius, counted counterclockwise from angle 0: a
  // spacing of 2 on radius 4 is a step of 0.5 radians.
  bool AlongCircle(double cx, double cy, double radius) {
    if (radius <= kTiny) return true;
    for (const LinetypeSymbol& sym : lt_.symbols) {
      if (!sym.symbol) return false;
      if (Full()) return true;
      const double step = sym.spacing * k_ / radius;
      // The full turn itself is excluded, since a symbol there would fall on the one at angle 0.
      for (double a = sym.offset * k_ / radius; a < kTwoPi; a += step) {
        Place(sym, cx + radius * std::cos(a), cy + radius * std::sin(a), a + kTwoPi / 4);
        if (!Advances(step, kTwoPi) || Full()) break;
      }
    }
    return true;
  }

  // The spacing runs on across the vertices of the path.
  bool AlongSegments(const std::vector<CPathSegment>& segments) {
    // The fineness test uses the whole path's length, because the spacing runs over all pieces and
    // not over one.
    const double total = PathLength(segments);
    for (const LinetypeSymbol& sym : lt_.symbols) {
      if (!sym.symbol) return false;
      if (Full()) return true;
      const double step = sym.spacing * k_;
      double next = sym.offset * k_;
      for (const CPathSegment& s : segments) {
        const double length = s.arc ? std::fabs(s.radius * s.sweep) : std::hypot(s.ex - s.sx, s.ey - s.sy);
        // next is measured from the start of the current piece, and the length is subtracted when
        // moving on. With pieces of 3 and 5, offset 1 and spacing 4, the first symbol is at 1;
        // next becomes 5, which is 2 into the second piece. A symbol that falls on a vertex
        // belongs to the piece ending there and takes its direction.
        for (; next <= length + kTiny; next += step) {
          // The slack in the loop condition may let next pass the end by a hair; the clamp keeps
          // the symbol on the piece.
          const double at = std::min(next, length);
          double x, y, tangent;
          if (s.arc) {
            // Travel follows the sign of the sweep, and the tangent is a quarter turn further in
            // that same sense.
            const double turn = s.sweep < 0 ? -1.0 : 1.0;
            const double a = s.startAngle + turn * at / s.radius;
            x = s.cx + s.radius * std::cos(a);
            y = s.cy + s.radius * std::sin(a);
            tangent = a + turn * kTwoPi / 4;
          } else {
            tangent = std::atan2(s.ey - s.sy, s.ex - s.sx);
            x = s.sx + (length > 0 ? (s.ex - s.sx) * at / length : 0.0);
            y = s.sy + (length > 0 ? (s.ey - s.sy) * at / length : 0.0);
          }
          Place(sym, x, y, tangent);
          if (!Advances(step, total) || Full()) return true;
        }
        next -= length;
      }
    }
    return true;
  }

 private:
  // A spacing that would not move on (only a damaged file has one) places
  // one symbol; so does a spacing too fine to show along the path.
  static bool Advances(double step, double length) { return step > kTiny && step * kMostDashPeriods >= length; }
  // Symbols of many parts at a fine spacing would fill the list without end:
  // placing stops at a bound, as flattening a curve does.
  bool Full() const { return placed_ >= kMostSymbols || list_.GetCount() - start_ >= kMostSymbolPrimitives; }

  // The path direction is added only for aligned symbols; others keep their own angle everywhere.
  // Size follows k_ just as spacing does.
  void Place(const LinetypeSymbol& sym, double x, double y, double direction) {
    ++placed_;
    const double angle = sym.angle + (sym.align ? direction : 0.0);
    AddToDisplayList(*sym.symbol, list_, x, y, sym.scale * k_, std::cos(angle), std::sin(angle), 0.0, 0.0);
  }

  const Linetype& lt_;
  CDisplayList& list_;
  int start_ = 0;
  int placed_ = 0;
  double k_ = 1.0;
};

}  // namespace

// A solid linetype that carries symbols is not plain, since the symbols still need a list.
bool LinetypeIsPlain(const Linetype& lt) { return lt.solid != 0 && lt.symbols.empty(); }

// Steps that would change nothing are skipped, so untouched coordinates pick up no rounding. With
// pivot (1, 0), a quarter turn, scale 2 and shift (3, 0), the point (2, 0) goes to (1, 1), then
// (2, 2), then (5, 2).
void ListTransform::Apply(double& x, double& y) const {
  // Both tests are needed: a half turn has sine 0, and a very small turn has a cosine of almost 1.
  if (std::fabs(cosine - 1.0) > kTiny || std::fabs(sine) > kTiny) {
    const double rx = x - pivotX, ry = y - pivotY;
    x = pivotX + rx * cosine - ry * sine;
    y = pivotY + rx * sine + ry * cosine;
  }
  if (std::fabs(scale - 1.0) > kTiny) {
    x *= scale;
    y *= scale;
  }
  if (std::fabs(dx) > kTiny || std::fabs(dy) > kTiny) {
    x += dx;
    y += dy;
  }
}

void AddCurveToDisplayList(const GeoCurve* curve, CDisplayList& list, const ListTransform& t, int16_t colour,
                           bool boundary) {
  // All calls share this buffer, so the function must not be re-entered or run on two threads at
  // once.
  static std::vector<CPathSegment> segments;
  if (!CurveSegments(curve, segments) || segments.empty()) return;
  const double turn = t.Angle();
  // A single arc of a full turn, in either sense, counts as a whole circle. As a boundary it still
  // goes in as an arc, because AddCircle is given no boundary flag.
  const bool whole = segments.size() == 1 && segments[0].arc &&
                     std::fabs(std::fabs(segments[0].sweep) - 2.0 * std::numbers::pi) < kTiny;
  bool first = true;
  for (const CPathSegment& s : segments) {
    if (s.arc) {
      double cx = s.cx, cy = s.cy;
      t.Apply(cx, cy);
      const double r = s.radius * std::fabs(t.scale);
      if (whole && !boundary) {
        list.AddCircle(cx, cy, r, colour);
      } else {
        list.AddArc(cx, cy, r, s.startAngle + turn, s.sweep, colour, boundary);
      }
      first = false;
      continue;
    }
    double sx = s.sx, sy = s.sy, ex = s.ex, ey = s.ey;
    t.Apply(sx, sy);
    t.Apply(ex, ey);
    if (first) {
      list.AddLine(sx, sy, ex, ey, colour, boundary);
      first = false;
    } else {
      // Passes no start, colour or boundary flag, so it relies on the primitive added just before
      // it, be that a line or an arc.
      list.AddLineTo(ex, ey);
    }
  }
}

void AddEntityToDisplayList(CQvxCurve& entity, CDisplayList& list, const ListTransform& t) {
  const int16_t colour = entity.GetColor();
  switch (entity.GetKind()) {
    case kKindLine:
    case kKindArc:
    case kKindPolyline:
    case kKindCircle:
      AddCurveToDisplayList(entity.GetDisplayCurve(), list, t, colour, false);
      break;
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      AddCurveToDisplayList(entity.GetCurve(0), list, t, colour, false);
      break;
    // The outline and the loops go in as boundaries before the fill, and the seed takes the same
    // transform as they do so that it stays inside them.
    case kKindRegion: {
      const CRegionData* region = entity.GetRegionData();
      AddCurveToDisplayList(entity.GetDisplayCurve(), list, t, colour, true);
      if (!region) break;
      for (const auto& loop : region->loops) {
        if (loop) AddCurveToDisplayList(loop->GetDisplayCurve(), list, t, colour, true);
      }
      double sx = region->seedX, sy = region->seedY;
      t.Apply(sx, sy);
      const CRectD e = entity.GetExtents();
      list.AddFloodFill(sx, sy, region->fillColour, e.Width() * std::fabs(t.scale), e.Height() * std::fabs(t.scale));
      break;
    }
    default:
      break;
  }
}

namespace {
// Used both to build a list and to check a cached one, so equal inputs give exactly equal values.
// Entity scale 2, context scale 1.5, unit factor 0.5 and drawing scale 10 give 60.
double DashScale(const CQvxCurve& entity, const CDrawingContext& dc) {
  return entity.GetLinetypeScale() * dc.linetypeScale / dc.unitFactor * dc.drawingScale;
}
}  // namespace

// An entity without path segments counts as built, with an empty list; false is kept for a symbol
// entry without its figure.
bool BuildLinetypeList(CQvxCurve& entity, CDrawingContext& dc, const Linetype& lt, CDisplayList& list) {
  const double scale = DashScale(entity, dc);
  list.dashScale = scale;
  const bool symbols = !lt.symbols.empty();
  std::vector<CPathSegment> segments;
  switch (entity.GetKind()) {
    case kKindLine: {
      if (!CurveSegments(entity.GetDisplayCurve(), segments) || segments.empty()) return true;
      const CPathSegment s = segments.front();
      list.AddLineDashed(s.sx, s.sy, s.ex, s.ey, &lt, scale, kEntityColour);
      return !symbols || SymbolPlacer(lt, list).AlongLine(s.sx, s.sy, s.ex, s.ey);
    }
    case kKindCircle: {
      if (!CurveSegments(entity.GetDisplayCurve(), segments) || segments.empty()) return true;
      const CPathSegment s = segments.front();
      list.AddCircleDashed(s.cx, s.cy, s.radius, &lt, scale, kEntityColour);
      return !symbols || SymbolPlacer(lt, list).AlongCircle(s.cx, s.cy, s.radius);
    }
    case kKindRegion: {
      std::vector<const GeoCurve*> paths{entity.GetDisplayCurve()};
      const CRegionData* region = entity.GetRegionData();
      if (region) {
        for (const auto& loop : region->loops) {
          if (loop) paths.push_back(loop->GetDisplayCurve());
        }
      }
      for (const GeoCurve* path : paths) {
        CurveSegments(path, segments);
        DashPath(segments, path, list, lt, scale, true);
      }
      // A region whose outline flag is off gets its dashes but no symbols.
      if (!symbols || (region && !region->outlineFlag)) return true;
      // One placer serves all the paths, so the symbol limits hold for the region as a whole.
      SymbolPlacer placer(lt, list);
      for (const GeoCurve* path : paths) {
        CurveSegments(path, segments);
        if (!placer.AlongSegments(segments)) return false;
      }
      return true;
    }
    default: {
      const GeoCurve* curve = entity.GetCurve(0);
      if (!CurveSegments(curve, segments)) return true;
      DashPath(segments, curve, list, lt, scale, entity.IsClosed());
      return !symbols || SymbolPlacer(lt, list).AlongSegments(segments);
    }
  }
}

int DrawWithLinetype(CQvxCurve& entity, CDrawingContext& dc, const Linetype& lt) {
  // An empty cache and a cache of another type both come out as null and lead to a rebuild.
  auto* list = dynamic_cast<CDisplayList*>(entity.GetDisplayCache());
  // Only the scale is compared. A change of linetype or geometry at the same scale is not noticed
  // here, so the cache has to be dropped where such a change is made.
  if (!list || list->dashScale != DashScale(entity, dc)) {
    auto built = std::make_unique<CDisplayList>();
    // A failed build leaves nothing cached, so that it is never replayed half made.
    if (!BuildLinetypeList(entity, dc, lt, *built)) {
      entity.DropDisplayCache();
      return 0;
    }
    // Taken before the move, which leaves built empty.
    list = built.get();
    entity.SetDisplayCache(std::move(built));
  }
  list->Draw(dc, &entity);
  return 1;
}

}  // namespace display
