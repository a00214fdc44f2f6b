// Lengths, areas and lengthening of entities.

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"

using namespace drawing;

namespace {

// Areas below this count as nothing enclosed, and lengths below it are too short to divide by.
constexpr double kTiny = 1e-7;

// One polyline segment, straight unless arc is set; c, r, a, sweep and dir carry data only then.
// The sweep is signed, so Length takes its absolute value and At follows its sign.
struct Seg {
  GeoPoint s, e;
  bool arc = false;
  GeoPoint c{}, m{};
  double r = 0, a = 0, sweep = 0;
  int dir = 1;
  double Length() const { return arc ? r * std::fabs(sweep) : std::hypot(e.x - s.x, e.y - s.y); }
  GeoPoint At(double d) const {
    if (!arc) {
      const double l = Length();
      const double f = l > 0 ? d / l : 0;
      return {s.x + (e.x - s.x) * f, s.y + (e.y - s.y) * f};
    }
    // Distance over radius is the angle travelled, given the sign of the sweep: with r = 2 and
    // sweep = -pi/2, d = pi/2 lands pi/4 clockwise from a.
    const double t = a + (sweep >= 0 ? d : -d) / r;
    return {c.x + r * std::cos(t), c.y + r * std::sin(t)};
  }
};

// The segments of a polyline curve, with arc data and midpoints.
std::vector<Seg> Segments(const GeoCurve* curve, GeoPoint shift = {0, 0}) {
  std::vector<Seg> out;
  for (const PolylinePiece& p : PolylinePieces(curve)) {
    Seg seg;
    seg.s = {p.s.x - shift.x, p.s.y - shift.y};
    seg.e = {p.e.x - shift.x, p.e.y - shift.y};
    seg.m = {(seg.s.x + seg.e.x) / 2, (seg.s.y + seg.e.y) / 2};
    GeoSegQuery query{};
    // A segment whose arc query fails stays straight and keeps the chord's midpoint.
    if (!BulgeIsStraight(p.bulge) && QuerySeg(GeoArc{seg.s.x, seg.s.y, p.bulge, seg.e.x, seg.e.y, 0}, &query)) {
      seg.arc = true;
      seg.c = query.centre;
      seg.r = query.radius;
      seg.a = query.startAngle;
      seg.sweep = query.sweep;
      seg.dir = query.direction;
      // At reads c, r, a and sweep, so the arc's midpoint can be computed only after they are set.
      seg.m = seg.At(seg.Length() / 2);
    }
    out.push_back(seg);
  }
  return out;
}

// Shoelace sum with its terms ordered so that clockwise comes out positive: (0,0), (0,1), (1,1),
// (1,0) gives 1. The last point is joined back to the first.
double ChordArea(const std::vector<GeoPoint>& points) {
  double c = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    c += points[i].y * points[i + 1].x - points[i].x * points[i + 1].y;
  if (!points.empty()) c += points.back().y * points.front().x - points.back().x * points.front().y;
  return c / 2;
}

bool ArcOfCurve(const GeoCurve* c, GeoPoint& centre, double& radius, double& start, double& sweep) {
  int direction = 1;
  return c && c->kind == GeoKindArc && QueryArcCurve(c, &centre, &radius, &start, &sweep, &direction);
}

}  // namespace

// Sums the polygon of the segment ends, then corrects it by the sliver between each arc and its
// chord. With absolute false the result is positive for a clockwise outline and negative for the
// other way. Null and curves that are not polylines give 0.
double drawing::GetCurveArea(const GeoCurve* curve, bool absolute) {
  if (!curve || curve->kind != GeoKindPolyline) return 0.0;
  GeoPoint start{};
  GeoPoint shift{0, 0};
  // Far from the origin the chord products lose the digits the area needs.
  if (GetCurveStartPoint(curve, &start) && (start.x > 10000 || start.y > 10000)) shift = start;
  const std::vector<Seg> segs = Segments(curve, shift);
  if (segs.empty()) return 0.0;
  std::vector<GeoPoint> chord;
  for (const Seg& s : segs) chord.push_back(s.s);
  chord.push_back(segs.back().e);
  double c = 0;
  for (size_t i = 0; i + 1 < chord.size(); ++i) c += chord[i].y * chord[i + 1].x - chord[i].x * chord[i + 1].y;
  // An open curve is measured as if a straight chord closed it; a closed one already ends where it
  // starts.
  if (!IsCurveClosed(curve)) c += chord.back().y * chord.front().x - chord.back().x * chord.front().y;
  double area = c / 2;
  bool clockwise = area > 0;
  area = std::fabs(area);
  if (area < kTiny) {
    // The chords enclose nothing (two half circles): the arcs' midpoints tell.
    std::vector<GeoPoint> through{segs.front().s};
    bool anyArc = false;
    for (const Seg& s : segs) {
      if (s.arc) {
        through.push_back(s.m);
        anyArc = true;
      }
      through.push_back(s.e);
    }
    // Half circles (0,0) to (2,0) over (1,1) and back under (1,-1) have a chord area of 0; the
    // path through the midpoints gives 2, hence clockwise.
    if (anyArc) clockwise = ChordArea(through) > 0;
  }
  for (const Seg& s : segs) {
    if (!s.arc) continue;
    const double t = std::fabs(s.sweep);
    const double piece = s.r * s.r / 2 * (t - std::sin(t));
    // A sliver is added where the arc turns the outline's way and taken off where it turns against
    // it. The two half circles of radius 1 bring pi/2 each, which makes the full pi.
    area += (clockwise ? -piece : piece) * s.dir;
  }
  if (absolute) return std::fabs(area);
  return clockwise ? area : -area;
}

// Null and other curve kinds answer true, while a polyline that encloses nothing answers false.
// Callers comparing two directions depend on getting an answer in these cases too.
bool CQvxCurve::IsClockwise(const GeoCurve* curve) {
  if (!curve || curve->kind != GeoKindPolyline) return true;
  return GetCurveArea(curve, false) > 0;
}

double CQvxCurve::GetLength() const {
  switch (kind_) {
    case kKindConstructionLine:
    case kKindRay:
    case kKindPoint:
    case kKindUnused:
    case kKindPrintArea:
      return 0.0;
    case kKindCircle: {
      GeoPoint c{};
      double r = 0, a = 0, s = 0;
      return ArcOfCurve(curve_.get(), c, r, a, s) ? 2 * std::numbers::pi * r : 0.0;
    }
    case kKindText:
    case kKindCurveText:
      return GetTextData() ? GetTextData()->width : 0.0;
    case kKindAttribute:
      return GetAttributeData() ? GetAttributeData()->width : 0.0;
    case 22: {
      CPathSegment seg;
      return curve_ && GetSegment(seg, 1, true) ? seg.Length() : 0.0;
    }
    default:
      break;
  }
  if (kind_ == kKindEllipticalArc) {
    // The raw curve is the whole ellipse: integrate over the arc's parameters.
    const CEllipticalArcData* data = GetEllipticalArcData();
    GeoPoint c{};
    double a = 0, b = 0, rot = 0;
    if (data && ::QuerySplineCurve(curve_.get(), &c, &a, &b, &rot)) {
      // An arc may run through the zero angle: start 3pi/2 and end pi/2 give -pi, which one added
      // turn makes pi.
      double span = data->end - data->start;
      while (span < 0) span += 2 * std::numbers::pi;
      const int n = 2000;  // Simpson steps: far below the tolerances used
      const double h = span / n;
      // Length of the derivative of the ellipse at parameter p. Centre and rotation do not change
      // it, so they are left out. The 4, 2, 4 weights below need n to be even.
      auto speed = [&](double p) { return std::hypot(a * std::sin(p), b * std::cos(p)); };
      double sum = speed(data->start) + speed(data->start + span);
      for (int i = 1; i < n; ++i) sum += speed(data->start + i * h) * (i % 2 ? 4 : 2);
      return sum * h / 3;
    }
  }
  if (kind_ < 1 || kind_ > kKindLast) return 0.0;
  // Lengths of dimensions 17 to 21 are kept by the dimension layer.
  if (kind_ >= 17 && kind_ <= 21) return 0.0;
  const GeoCurve* c = GetDisplayCurve();
  return c ? GetCurveLength(c) : 0.0;
}

double CQvxCurve::GetArea() const {
  switch (kind_) {
    case kKindArc:
    case kKindPolyline:
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape: {
      GeoCurvePtr holder;  // the area needs the flattened curve even before it is drawn
      return GetCurveArea(GetDisplayCurveOrTemporary(holder), true);
    }
    case kKindCircle: {
      GeoPoint c{};
      double r = 0, a = 0, s = 0;
      return ArcOfCurve(curve_.get(), c, r, a, s) ? std::numbers::pi * r * r : 0.0;
    }
    case kKindRegion: {
      // Outline area less that of each loop, all taken as absolute values, so the direction in
      // which a loop runs does not matter: 100 with a loop of 20 gives 80.
      double area = GetCurveArea(GetDisplayCurve(), true);
      if (const CRegionData* region = GetRegionData())
        for (const auto& loop : region->loops)
          if (loop) area -= GetCurveArea(loop->GetDisplayCurve(), true);
      return area;
    }
    default:
      return 0.0;
  }
}

bool CQvxCurve::IsLengthenable() const {
  switch (kind_) {
    case kKindLine:
    case kKindArc:
    case kKindEllipticalArc:
      return true;
    case kKindPolyline:
      return !IsClosed();
    default:
      return false;
  }
}

// Walks the segments until the distance falls inside one. x, y and angle (radians) are written
// only on success. The given curve replaces the display curve, and it must be a polyline.
bool CQvxCurve::PointAtLength(double distance, double& x, double& y, double& angle, const GeoCurve* curve) const {
  const GeoCurve* c = curve ? curve : GetDisplayCurve();
  if (!c || c->kind != GeoKindPolyline) return false;
  const double tol = CurrentLinearTolerance();
  const double length = GetCurveLength(c);
  GeoPoint p{}, t{};
  auto answer = [&](const GeoPoint& point, const GeoPoint& tangent) {
    x = point.x;
    y = point.y;
    angle = std::atan2(tangent.y, tangent.x);
    return true;
  };
  // Both ends are answered within the tolerance before the walk, so rounding in the summed lengths
  // cannot lose them. Negative distances also give the start.
  if (distance < tol) return GetCurveStartPointAndTangent(c, &p, &t) && answer(p, t);
  if (std::fabs(distance - length) <= tol) return GetCurveEndPointAndTangent(c, &p, &t) && answer(p, t);
  if (distance > length) return false;
  double remaining = distance;
  for (const Seg& s : Segments(c)) {
    const double l = s.Length();
    // Being strict, this passes zero-length segments and puts a distance that hits a vertex on the
    // following segment. Lengths 3 and 4 with distance 5 leave 2 for the second.
    if (l > remaining) {
      GeoParam param{};
      GeoPoint foot{};
      // The tangent is asked for by curve parameter, which the nearest-point query supplies for
      // the computed point.
      NearestPointOnCurve(c, s.At(remaining), &param, &foot);
      if (!GetCurveTangentAt(c, param, &t)) return false;
      return answer(foot, t);
    }
    remaining -= l;
  }
  return false;
}

// Moves one end along the entity's own shape by delta, negative to shorten, and leaves the other
// end in place. Refuses when less than the tolerance would remain.
bool CQvxCurve::Lengthen(double delta, bool atEnd) {
  if (!IsLengthenable() || !curve_) return false;
  const double tol = CurrentLinearTolerance();
  const double length = GetLength();
  const double target = length + delta;
  if (target < tol || length < kTiny) return false;
  switch (kind_) {
    case kKindLine: {
      CPoint2D s, e;
      if (!GetEndPoint(0, s) || !GetEndPoint(1, e)) return false;
      // The fixed end plus the old direction scaled to the new length: (0,0) to (4,0) with delta 1
      // puts the end at x = 5.
      if (atEnd) e = CPoint2D(s.x + target * (e.x - s.x) / length, s.y + target * (e.y - s.y) / length);
      else s = CPoint2D(e.x + target * (s.x - e.x) / length, e.y + target * (s.y - e.y) / length);
      return SetAsLine(s, e);
    }
    case kKindArc: {
      GeoPoint c{};
      double r = 0, a = 0, sweep = 0;
      if (!ArcOfCurve(curve_.get(), c, r, a, sweep)) {
        const std::vector<Seg> segs = Segments(curve_.get());
        if (segs.empty() || !segs[0].arc) return false;
        c = segs[0].c;
        r = segs[0].r;
        a = segs[0].a;
        sweep = segs[0].sweep;
      }
      if (2 * std::numbers::pi * r < target) return false;
      // The sweep grows in proportion to the length and keeps its sign. When the start moves, it
      // goes back by ds while the sweep gains ds, so the end angle stays.
      const double ds = sweep * delta / length;
      const double start = atEnd ? a : a - ds;
      return SetAsArc(CPoint2D(c.x, c.y), r, start, sweep + ds, sweep >= 0 ? 1 : -1);
    }
    case kKindPolyline:
      break;
    case kKindEllipticalArc: {
      CEllipticalArcData* data = GetEllipticalArcData();
      GeoPoint c{};
      double ra = 0, rb = 0, rot = 0;
      if (!data || !::QuerySplineCurve(curve_.get(), &c, &ra, &rb, &rot)) return false;
      {
        CQvxCurve full;
        full.MakeEllipse(CPoint2D(c.x, c.y), ra, rb, rot);
        // The arc cannot become longer than the whole ellipse.
        if (full.GetLength() < target) return false;
      }
      // The search below rebuilds this entity at every step, so a failed one needs the old state
      // to return to.
      CQvxCurve backup;
      backup.CopyFrom(*this);
      double p0 = data->start, p1 = data->end;
      double h = (p1 - p0) * delta / length;
      // Arc length has no closed form in the parameter, so the free end is moved, measured and
      // corrected until a step is worth less than a tenth of the tolerance.
      for (int guard = 0; guard < 200 && std::fabs(h * (ra + rb) / 4) > 0.1 * tol; ++guard) {
        if (atEnd) p1 += h;
        else p0 -= h;
        MakeEllipticalArc(CPoint2D(c.x, c.y), ra, rb, rot, p0, p1, true, true);
        const double m = GetLength();
        const double next = m > 0 ? (target - m) / m * (p1 - p0) : 2 * std::fabs(h) + 1;
        // Steps must not grow. A zero measured length yields 2|h| + 1, which ends the search here
        // too.
        if (std::fabs(next) > std::fabs(h)) {
          CopyFrom(backup);
          return false;
        }
        h = next;
      }
      SetChanged(true);
      return true;
    }
    default:
      return false;
  }

  // Polylines.
  GeoCurvePtr copy;
  if (delta <= 0) {
    double x = 0, y = 0, angle = 0;
    // Length 10 and delta -3 cut at 7 when the end moves, at 3 when the start does.
    if (!PointAtLength(atEnd ? target : -delta, x, y, angle, curve_.get())) return false;
    GeoParam param{};
    GeoPoint foot{};
    if (!NearestPointOnCurve(curve_.get(), GeoPoint{x, y}, &param, &foot)) return false;
    copy = atEnd ? CopyCurvePart(curve_.get(), nullptr, &param) : CopyCurvePart(curve_.get(), &param, nullptr);
  } else {
    // The work is done on a copy, so the refusals below leave the entity as it was.
    copy = CopyCurve(curve_.get());
    GeoVertexArray* v = PolylineVertices(copy.get());
    const std::vector<Seg> segs = Segments(curve_.get());
    if (!v || segs.empty()) return false;
    const Seg& s = atEnd ? segs.back() : segs.front();
    const double l = s.Length();
    if (l < kTiny) return false;
    GeoVertex& moved = atEnd ? v->verts[v->count - 1] : v->verts[0];
    if (s.arc) {
      if (l + delta > 2 * std::numbers::pi * s.r) return false;
      const double sweep = s.sweep * (1 + delta / l);
      // Going back by the added sweep keeps the arc's far end at s.a + s.sweep.
      const double a = atEnd ? s.a : s.a - s.sweep * delta / l;
      const GeoPoint p = atEnd ? GeoPoint{s.c.x + s.r * std::cos(a + sweep), s.c.y + s.r * std::sin(a + sweep)}
                               : GeoPoint{s.c.x + s.r * std::cos(a), s.c.y + s.r * std::sin(a)};
      // The bulge belongs to the vertex that begins the arc, so lengthening the end changes the
      // last vertex's position but the bulge of the one before it. A half circle has tan(pi/4) =
      // 1.
      moved.x = p.x;
      moved.y = p.y;
      (atEnd ? v->verts[v->count - 2] : v->verts[0]).bulge = std::tan(sweep / 4);
    } else if (atEnd) {
      moved.x = s.s.x + (l + delta) * (s.e.x - s.s.x) / l;
      moved.y = s.s.y + (l + delta) * (s.e.y - s.s.y) / l;
    } else {
      moved.x = s.e.x + (l + delta) * (s.s.x - s.e.x) / l;
      moved.y = s.e.y + (l + delta) * (s.s.y - s.e.y) / l;
    }
    // The vertices were written directly, so the bounds still describe the old shape.
    UpdateCurveBounds(copy.get());
  }
  if (!copy) return false;
  SetCurve(std::move(copy));
  return true;
}
