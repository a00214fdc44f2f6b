// Display curves: the tessellation of infinite and rational kinds, the
// outline of smart shapes, and the small polyline builders they use.

#include <algorithm>
#include <cmath>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_transform.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"

using namespace drawing;

namespace {

// Lengths at or below this count as nothing: repeated sample points are dropped, and a corner with
// such a leg is drawn sharp.
constexpr double kTiny = 1e-7;
// Coordinates whose squares still stay well inside the range of a double.
constexpr double kLargestSquarable = 1e100;

GeoPoint G(const CPoint2D& p) { return {p.x, p.y}; }

// These kinds keep their display curve apart from curve_, in the tessellation slot. A smart shape
// is absent because its built outline is curve_ itself, so the functions below handle it
// separately.
bool IsTessellatedKind(int kind) {
  return kind == kKindConstructionLine || kind == kKindRay || kind == kKindSpline || kind == kKindEllipse ||
         kind == kKindEllipticalArc;
}

bool SamePoint(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

// The largest coordinate magnitude within the box.
double Reach(const GeoBox& b) {
  return std::max({std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax)});
}

// Bounds once for the whole curve: appending point by point would bound the
// growing curve at every point.
GeoCurvePtr PolylineThrough(const std::vector<GeoPoint>& points) {
  if (points.empty()) return nullptr;
  if (points.size() == 1) return NewPolylineWithCapacity(points.front(), 2);
  return NewPolylineFromPoints(points.data(), static_cast<int>(points.size()));
}

}  // namespace

void drawing::ArcThreePoints(const CPoint2D& c, double r, double a, double sweep, CPoint2D& start, CPoint2D& middle,
                             CPoint2D& end) {
  start = CPoint2D(c.x + r * std::cos(a), c.y + r * std::sin(a));
  middle = CPoint2D(c.x + r * std::cos(a + sweep / 2), c.y + r * std::sin(a + sweep / 2));
  end = CPoint2D(c.x + r * std::cos(a + sweep), c.y + r * std::sin(a + sweep));
}

// The arc starts at the polyline's present end, not at the start computed from centre and angle,
// so no gap opens between them; only the middle point comes from the circle. An arc both shorter
// than 1 and under 0.1 radians becomes a chord: radius 2 with sweep 0.05 is 0.1 long and stays
// straight, while radius 100 with sweep 0.02 is 2 long and gets a bulge.
bool drawing::PolylineAddArcOrChord(GeoCurve* curve, const CPoint2D& centre, const CPoint2D& end, double radius,
                                    double startAngle, double sweep) {
  GeoPoint from{};
  if (!curve || !GetCurveEndPoint(curve, &from)) return false;
  double bulge = 0.0;
  if (std::fabs(radius * sweep) >= 1 || std::fabs(sweep) >= 0.1) {
    CPoint2D s, m, e;
    ArcThreePoints(centre, radius, startAngle, sweep, s, m, e);
    GeoArc arc{};
    ArcThroughPoint(from, G(m), G(end), &arc);
    bulge = arc.bulge;
  }
  return PolylineAppend(curve, G(end), bulge);
}

bool drawing::GetPathStartPoint(const GeoCurve* curve, CPoint2D& point) {
  GeoPoint p{};
  if (const GeoVertexArray* v = PolylineVertices(curve)) {
    if (v->count < 1) return false;
    const auto pieces = PolylinePieces(curve);
    const GeoPoint p0 = pieces.empty() ? GeoPoint{v->verts[0].x, v->verts[0].y} : pieces.front().s;
    point = CPoint2D(p0.x, p0.y);
    return true;
  }
  if (!GetCurveStartPoint(curve, &p)) return false;
  point = CPoint2D(p.x, p.y);
  return true;
}

bool drawing::GetPathEndPoint(const GeoCurve* curve, CPoint2D& point) {
  GeoPoint p{};
  if (const GeoVertexArray* v = PolylineVertices(curve)) {
    if (v->count < 1) return false;
    const auto pieces = PolylinePieces(curve);
    const GeoPoint p1 = pieces.empty() ? GeoPoint{v->verts[0].x, v->verts[0].y} : pieces.back().e;
    point = CPoint2D(p1.x, p1.y);
    return true;
  }
  if (!GetCurveEndPoint(curve, &p)) return false;
  point = CPoint2D(p.x, p.y);
  return true;
}

// Joins source onto the end of target, with a straight link first when the two ends are more than
// GeoAbsTol apart in x or y. Arc pieces may become chords in PolylineAddArcOrChord, and an arc the
// kernel cannot query is added straight. A false result can leave target partly extended, since
// nothing is taken back.
bool drawing::AppendCurve(const GeoCurve* source, GeoCurve* target) {
  CPoint2D start, end;
  if (!source || !target || !GetPathStartPoint(source, start) || !GetPathEndPoint(target, end)) return false;
  if (!SamePoint(G(start), G(end)) && !PolylineAppend(target, G(start), 0.0)) return false;
  if (source->kind == GeoKindLine) {
    CPoint2D e;
    return GetPathEndPoint(source, e) && PolylineAppend(target, G(e), 0.0);
  }
  for (const PolylinePiece& p : PolylinePieces(source)) {
    const GeoPoint& a = p.s;
    const GeoPoint& b = p.e;
    GeoSegQuery q{};
    if (!BulgeIsStraight(p.bulge) && QuerySeg(GeoArc{a.x, a.y, p.bulge, b.x, b.y, 0}, &q)) {
      if (!PolylineAddArcOrChord(target, CPoint2D(q.centre.x, q.centre.y), CPoint2D(b.x, b.y), q.radius,
                                 q.startAngle, q.sweep))
        return false;
    } else if (!PolylineAppend(target, GeoPoint{b.x, b.y}, 0.0)) {
      return false;
    }
  }
  return true;
}

// Raises the requested tolerance for large or far-off curves and never lowers it. The result is
// the largest of the request, a share of the longer box side and a share of the farthest
// coordinate, so even a small curve far from the origin is sampled more coarsely. Terms that are
// not finite are skipped.
double drawing::DisplayTolerance(const GeoCurve* curve, double tolerance) {
  if (!curve) return tolerance;
  const GeoBox& b = curve->bounds;
  const double size = std::max(b.xmax - b.xmin, b.ymax - b.ymin);
  const double reach = Reach(b);
  double t = tolerance;
  if (std::isfinite(size)) t = std::max(t, size * kDisplayRelativeTolerance);
  if (std::isfinite(reach)) t = std::max(t, reach * kCoordinateResolution);
  return t;
}

namespace {

// The sampled points, those within tiny of the one before dropped.
GeoCurvePtr SampleIntoPolyline(const GeoCurve* curve, double tolerance, double tiny) {
  GeoParam position{};
  SelectParam(curve, nullptr, &position, false);
  std::vector<GeoPoint> points;
  GeoPoint chunk[10];
  GeoParam params[10];
  bool done = false;
  // The position carries the sampler's place from one chunk of ten to the next. The cap is tested
  // between chunks, so the result can pass it by up to nine points, plus the end point added
  // below.
  while (!done && points.size() < kMostDisplayPoints) {
    int written = 0;
    done = SampleCurve(curve, nullptr, &position, tolerance, true, chunk, params, 10, &written);
    for (int i = 0; i < written; ++i) {
      const GeoPoint& p = chunk[i];
      if (points.empty() || std::fabs(p.x - points.back().x) + std::fabs(p.y - points.back().y) > tiny)
        points.push_back(p);
    }
    if (written == 0) break;
  }
  // Cut short: the curve still ends where it ends.
  GeoPoint end{};
  if (!done && GetCurveEndPoint(curve, &end)) points.push_back(end);
  return PolylineThrough(points);
}

}  // namespace

GeoCurvePtr drawing::FlattenCurve(const GeoCurve* curve, double tolerance) {
  if (!curve) return nullptr;
  tolerance = DisplayTolerance(curve, tolerance);
  // The sampler squares lengths, which overflow far out: such a curve is
  // flattened at a power-of-two scale (exact both ways) and scaled back.
  const double reach = Reach(curve->bounds);
  if (!std::isfinite(reach) || reach <= kLargestSquarable) return SampleIntoPolyline(curve, tolerance, kTiny);
  // ilogb gives the binary exponent, so the scaled reach lands between 1 and 2: a reach of 2 to
  // the power 400 gets the factor 2 to the power -400. The tolerance and the drop distance shrink
  // by the same factor, which keeps them in proportion to the curve.
  const double factor = std::ldexp(1.0, -std::ilogb(reach));
  GeoCurvePtr scaled = CopyCurve(curve);
  if (!scaled || !ScaleCurve(scaled.get(), GeoPoint{0, 0}, factor)) return nullptr;
  GeoCurvePtr flat = SampleIntoPolyline(scaled.get(), tolerance * factor, kTiny * factor);
  if (flat) ScaleCurve(flat.get(), GeoPoint{0, 0}, 1 / factor);
  return flat;
}

// Corner values 0 to 3 are the horizontal radii and 4 to 7 the vertical ones, one of each per
// corner. Each is capped at half its edge less 1: an edge of 20 allows 9, so two blends leave at
// least 2 of straight edge, and an edge of 2 or less gives 0.
SmartShapeCornerSet drawing::SmartShapeCorners(const CSmartShapeData& shape) {
  SmartShapeCornerSet out;
  const auto& c = shape.corners;
  // A damaged record's negative radius makes a sharp corner, not a blend far outside the shape.
  auto clamp = [](double radius, double span) { return std::clamp(radius, 0.0, std::max(span / 2 - 1, 0.0)); };
  out.rx[0] = clamp(shape.cornerValues[0], std::fabs(c[0].x - c[1].x));
  out.ry[0] = clamp(shape.cornerValues[4], std::fabs(c[0].y - c[3].y));
  out.rx[1] = clamp(shape.cornerValues[1], std::fabs(c[1].x - c[0].x));
  out.ry[1] = clamp(shape.cornerValues[5], std::fabs(c[1].y - c[2].y));
  out.rx[2] = clamp(shape.cornerValues[2], std::fabs(c[2].x - c[3].x));
  out.ry[2] = clamp(shape.cornerValues[6], std::fabs(c[2].y - c[1].y));
  out.rx[3] = clamp(shape.cornerValues[3], std::fabs(c[3].x - c[2].x));
  out.ry[3] = clamp(shape.cornerValues[7], std::fabs(c[3].y - c[0].y));
  auto toward = [](const CPoint2D& from, const CPoint2D& to, double d) {
    const double l = std::hypot(to.x - from.x, to.y - from.y);
    // An edge without length has no direction; the corner itself is returned instead of dividing
    // by zero.
    return l < kTiny ? from : CPoint2D(from.x + d * (to.x - from.x) / l, from.y + d * (to.y - from.y) / l);
  };
  // Corners 0 and 2 enter along a vertical edge, corners 1 and 3 along a horizontal one.
  const double entryRadius[4] = {out.ry[0], out.rx[1], out.ry[2], out.rx[3]};
  const double exitRadius[4] = {out.rx[0], out.ry[1], out.rx[2], out.ry[3]};
  for (int i = 0; i < 4; ++i) {
    out.entry[i] = toward(c[i], c[(i + 3) % 4], entryRadius[i]);
    out.exit[i] = toward(c[i], c[(i + 1) % 4], exitRadius[i]);
  }
  return out;
}

GeoCurvePtr CQvxCurve::BuildSmartShapeCurve() const {
  const CSmartShapeData* shape = GetSmartShapeData();
  if (!shape) return nullptr;
  const SmartShapeCornerSet set = SmartShapeCorners(*shape);
  // Starts where corner 0 is left and visits corners 1, 2, 3 and then 0, so the exit of the last
  // corner brings the outline back to its first point.
  GeoCurvePtr outline = NewPolylineWithCapacity(G(set.exit[0]), 64);
  if (!outline) return nullptr;
  const double tol = CurrentLinearTolerance();
  for (int k = 1; k <= 4; ++k) {
    const int i = k % 4;
    const CPoint2D& corner = shape->corners[i];
    CPoint2D end;
    if (GetPathEndPoint(outline.get(), end) && !SamePoint(G(end), G(set.entry[i])))
      PolylineAppend(outline.get(), G(set.entry[i]), 0.0);
    const double legIn = std::hypot(set.entry[i].x - corner.x, set.entry[i].y - corner.y);
    const double legOut = std::hypot(set.exit[i].x - corner.x, set.exit[i].y - corner.y);
    CQvxCurve blend;
    // A blend needs both legs. If one is missing, the spline corner fails or flattening gives
    // nothing, control falls through to the sharp corner, which skips points that repeat the
    // present end.
    if (legIn > kTiny && legOut > kTiny &&
        blend.MakeSplineCorner(shape->corners[(i + 3) % 4], corner, shape->corners[(i + 1) % 4], corner, legIn,
                               legOut)) {
      if (GeoCurvePtr flat = FlattenCurve(blend.GetCurve(), tol)) {
        AppendCurve(flat.get(), outline.get());
        continue;
      }
    }
    // A sharp corner.
    if (GetPathEndPoint(outline.get(), end) && !SamePoint(G(end), G(corner)))
      PolylineAppend(outline.get(), G(corner), 0.0);
    if (GetPathEndPoint(outline.get(), end) && !SamePoint(G(end), G(set.exit[i])))
      PolylineAppend(outline.get(), G(set.exit[i]), 0.0);
  }
  UpdateCurveBounds(outline.get());
  return outline;
}

bool CQvxCurve::GetSmartShapeCentre(double& x, double& y) const {
  const CSmartShapeData* shape = GetSmartShapeData();
  if (!shape) return false;
  x = y = 0;
  for (const CPoint2D& p : shape->corners) {
    x += p.x / 4;
    y += p.y / 4;
  }
  return true;
}

GeoCurvePtr CQvxCurve::Tessellate(const GeoCurve* curve) const {
  if (!curve) curve = curve_.get();
  if (!curve) return nullptr;
  const double tol = CurrentLinearTolerance();
  switch (kind_) {
    case kKindConstructionLine:
    case kKindRay: {
      GeoPoint s{}, e{};
      if (!GetCurveStartPoint(curve, &s) || !GetCurveEndPoint(curve, &e)) return nullptr;
      // The line is drawn this far on each side of its first point, a ray on one side only; the
      // fallback gives 2000. Only the direction between the two defining points counts, and if
      // they coincide atan2 gives 0 and the line runs horizontally.
      const double reach = 2 * (GeoEps > 0 ? GeoAbsTol / GeoEps : 1000.0);
      const double a = std::atan2(e.y - s.y, e.x - s.x);
      const GeoPoint end{s.x + reach * std::cos(a), s.y + reach * std::sin(a)};
      const GeoPoint start = kind_ == kKindRay ? s : GeoPoint{s.x - reach * std::cos(a), s.y - reach * std::sin(a)};
      return PolylineThrough({start, end});
    }
    case kKindEllipticalArc: {
      const CEllipticalArcData* data = GetEllipticalArcData();
      GeoPoint c{};
      double a = 0, b = 0, phi = 0;
      if (!data || !::QuerySplineCurve(curve, &c, &a, &b, &phi)) return nullptr;
      // A chord over the angle d on radius r strays r * (1 - cos(d / 2)) from its arc; this solves
      // for d with the mean of a and b as r. A tolerance of 0.01 with both at 10 gives about
      // 0.0894. The max keeps acos in its domain when the tolerance is larger than the diameter,
      // and the clamp holds a full turn between about 16 and 100 chords.
      double d = 2 * std::acos(std::max(-1.0, 1 - tol / ((a + b) / 2)));
      d = std::clamp(d, 0.0628, 0.3925);
      // The end may be stored below the start: from 5 to 1 is walked as 5 to about 7.283, so the
      // parameter only grows.
      double t1 = data->end;
      while (t1 < data->start) t1 += 2 * std::acos(-1.0);
      std::vector<GeoPoint> points;
      auto add = [&](double t) {
        GeoPoint p{};
        GeoParam at{};
        MakeGeoParam(EllipseCurveParam(t), 0, 0, &at);
        if (!::GetCurvePoint(curve, at, &p)) return false;
        points.push_back(p);
        return true;
      };
      for (double t = data->start; t < t1; t += d)
        if (!add(t)) return nullptr;
      if (!add(t1)) return nullptr;
      return PolylineThrough(points);
    }
    default:
      return FlattenCurve(curve, tol);
  }
}

// 1 gives the raw curve and 2 the tessellation already held, or null; neither builds anything.
// Other values give the curve to display, built on first use. A failed tessellation falls back to
// the raw curve, and a smart shape's outline is stored as curve_.
const GeoCurve* CQvxCurve::GetCurve(int which) {
  if (which == 1) return curve_.get();
  if (which == 2) return Tessellation();
  if (IsTessellatedKind(kind_)) {
    if (!Tessellation() && curve_) SetTessellation(Tessellate());
    const GeoCurve* tessellation = Tessellation();
    return tessellation ? tessellation : curve_.get();
  }
  if (kind_ == kKindSmartShape && !curve_) curve_ = BuildSmartShapeCurve();
  return curve_.get();
}

GeoCurvePtr CQvxCurve::DetachCurve() {
  SetTessellation(nullptr);
  return std::move(curve_);
}

// Hands the display curve over so that a caller can change it and return it through
// SetDisplayCurve. For a smart shape this empties curve_ itself, and GetCurve(0) builds it again
// from the shape data if nothing is put back. Other kinds give null.
GeoCurvePtr CQvxCurve::DetachDisplayCurve() {
  if (IsTessellatedKind(kind_)) {
    CEntityWork* w = WorkIfAny();
    return w ? std::move(w->tessellation) : nullptr;
  }
  if (kind_ == kKindSmartShape) {
    NoteGeometryChange();
    return std::move(curve_);
  }
  return nullptr;
}

void CQvxCurve::SetDisplayCurve(GeoCurvePtr curve) {
  if (IsTessellatedKind(kind_)) SetTessellation(std::move(curve));
  else if (kind_ == kKindSmartShape) {
    NoteGeometryChange();
    curve_ = std::move(curve);
  }
}

void CQvxCurve::UpdateBounds(GeoCurve* curve) {
  NoteGeometryChange();
  if (!curve) {
    GetCurve(0);  // builds the display curve when it is missing
    curve = IsTessellatedKind(kind_) && Tessellation() ? Tessellation() : curve_.get();
  }
  if (curve) UpdateCurveBounds(curve);
}

// A throwaway entity does the circle arithmetic. The result is false when no arc can be built or
// the segment comes back straight, so segment counts only on true.
bool drawing::ArcSegmentRecord(const CPoint2D& start, const CPoint2D& through, const CPoint2D& end,
                               CPathSegment& segment) {
  CQvxCurve arc(-1);
  return arc.AddArcThrough3Points(start, through, end) && arc.GetSegment(segment, 0, true) && segment.arc;
}

GeoCurvePtr drawing::NewPolylineFromXY(double x, double y) { return NewPolylineWithCapacity(GeoPoint{x, y}, 8); }

bool drawing::PolylineAddXY(GeoCurve* curve, double x, double y) {
  return PolylineAppend(curve, GeoPoint{x, y}, 0.0);
}

// The const counterpart of GetCurve(0): what is missing is built into holder instead of being
// stored, so the pointer is good only while holder keeps that curve. A smart shape that cannot be
// built gives null, while a failed tessellation falls through to GetDisplayCurve.
const GeoCurve* CQvxCurve::GetDisplayCurveOrTemporary(GeoCurvePtr& holder) const {
  if (IsTessellatedKind(kind_) && !Tessellation() && curve_) {
    holder = Tessellate();
    if (holder) return holder.get();
  }
  if (kind_ == kKindSmartShape && !curve_) {
    holder = BuildSmartShapeCurve();
    return holder.get();
  }
  return GetDisplayCurve();
}
