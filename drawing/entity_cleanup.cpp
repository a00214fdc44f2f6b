// Direction changes and clean-ups of entity curves, and arc fitting.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_tolerance.h"
#include "drawing/linear_tolerance.h"

using namespace drawing;

namespace {

// Serves for lengths, coordinate differences and bulges alike: anything smaller counts as zero.
constexpr double kTiny = 1e-7;

using Piece = PolylinePiece;

bool Straight(const Piece& p) { return BulgeIsStraight(p.bulge); }

std::vector<Piece> Pieces(const GeoCurve* curve) { return PolylinePieces(curve); }

GeoCurvePtr Rebuild(const std::vector<Piece>& pieces) { return PolylineFromPieces(pieces); }

bool Coincide(const GeoPoint& a, const GeoPoint& b) { return std::fabs(a.x - b.x) < kTiny && std::fabs(a.y - b.y) < kTiny; }

double Distance(const GeoPoint& a, const GeoPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The line through a and b, its length taken once for many points' distances
// (from a when they coincide).
struct CleanupLine {
  CleanupLine(const GeoPoint& from, const GeoPoint& to)
      : a(from), dx(to.x - from.x), dy(to.y - from.y), l(std::hypot(dx, dy)) {}
  // Cross product over length: for the line from (0, 0) to (4, 0) and p = (1, 3) it is |1 * 0 - 3
  // * 4| / 4 = 3. The line has no ends here, so a point in line with it but beyond b has distance
  // 0.
  double DistanceOf(const GeoPoint& p) const {
    if (l < kTiny) return Distance(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / l;
  }
  GeoPoint a;
  double dx, dy, l;
};

double LineDistance(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) { return CleanupLine(a, b).DistanceOf(p); }

double BulgeThrough(const GeoPoint& a, const GeoPoint& via, const GeoPoint& b) {
  GeoArc arc{};
  ArcThroughPoint(a, via, b, &arc);
  return arc.bulge;
}

}  // namespace

// Works relative to a, which keeps precision far from the origin. d is four times the signed area
// of the triangle; near zero the points are in line or coincide and there is no centre. For (0,
// 0), (2, 0) and (0, 2), d is 8 and the centre (1, 1).
bool drawing::CentreOfArcThrough3Points(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, CPoint2D& centre) {
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double d = 2 * (bx * cy - by * cx);
  if (std::fabs(d) < kTiny * kTiny) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  centre.x = a.x + (cy * b2 - by * c2) / d;
  centre.y = a.y + (bx * c2 - cx * b2) / d;
  return std::isfinite(centre.x) && std::isfinite(centre.y);
}

// Changes the curve in place and knows nothing of the entity around it, so a caller that reverses
// an entity's own curve must drop its caches afterwards, as ReverseEntity does.
void CQvxCurve::Reverse(GeoCurve* curve) {
  if (!curve || !curve->geom) return;
  if (curve->kind == GeoKindLine) {
    GeoLine* l = CurveLine(curve);
    std::swap(l->x0, l->x1);
    std::swap(l->y0, l->y1);
    return;
  }
  GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 2) return;
  const int n = v->count - 1;
  std::vector<GeoVertex> old(v->verts, v->verts + v->count);
  for (int i = 0; i <= n; ++i) {
    v->verts[i].x = old[n - i].x;
    v->verts[i].y = old[n - i].y;
    // A bulge belongs to the piece that starts at its vertex, so it moves by one place, and its
    // sign flips because the arc is now run the other way. Bulges 0.5, 0.2, 0 become -0.2, -0.5,
    // 0.
    v->verts[i].bulge = i < n ? -old[n - 1 - i].bulge : 0.0;
  }
  // A trimmed curve keeps its part: the range turns round with the vertices.
  const double t0 = n - curve->end.t, t1 = n - curve->start.t;
  // With four pieces a range from 0.5 to 3 becomes 1 to 3.5, in spans 1 and 3. The end uses the
  // ceiling less one so that a whole value such as 3 belongs to span 2, the piece it finishes.
  curve->start.t = t0;
  curve->start.span = std::clamp(static_cast<int>(std::floor(t0)), 0, n - 1);
  curve->end.t = t1;
  curve->end.span = std::clamp(static_cast<int>(std::ceil(t1)) - 1, 0, n - 1);
}

// Gives null for a line too, although Reverse could turn one.
GeoCurvePtr CQvxCurve::ReversedCurveCopy(const GeoCurve* curve) {
  if (!curve || curve->kind != GeoKindPolyline) return nullptr;
  GeoCurvePtr copy = CopyCurve(curve);
  Reverse(copy.get());
  return copy;
}

bool CQvxCurve::ReverseEntity() {
  bool done = false;
  switch (kind_) {
    case kKindLine: {
      CPoint2D s, e;
      done = GetEndPoint(0, s) && GetEndPoint(1, e) && SetAsLine(e, s);
      break;
    }
    case kKindArc:
    case kKindPolyline:
    case kKindCurveText:
      if (curve_) {
        Reverse(curve_.get());
        InvalidateCaches();
        done = true;
      }
      break;
    case kKindSpline: {
      CSplineData* data = GetSplineData();
      if (!data) break;
      CPointArray points;
      // A spline is made again from its points in reverse order instead of having its curve
      // turned, so that points and curve keep matching.
      for (int i = data->points.GetSize() - 1; i >= 0; --i) points.AddPoint(data->points[i].x, data->points[i].y);
      if (data->endTangents) {
        // The tangents change places and both are negated, since the curve now leaves where it
        // used to arrive: (1, 0) at the start and (0, 1) at the end become (0, -1) and (-1, 0).
        const CPoint2D t0(-data->endTx, -data->endTy), t1(-data->startTx, -data->startTy);
        done = MakeSpline(points, t0, t1);
      } else if (data->closed) {
        done = MakeClosedSpline(points);
      } else {
        done = MakeSplineFromPoints(points);
      }
      break;
    }
    default:
      break;
  }
  // Done for every kind and even when nothing was reversed, so that no grip made for the former
  // direction remains.
  if (CEntityWork* work = WorkIfAny()) work->grips.RemoveAll();
  return done;
}

bool CQvxCurve::ConvertToPolyline() {
  switch (kind_) {
    case kKindPolyline:
      return true;
    case kKindConstructionLine:
    case kKindRay:
    case kKindPoint:
      return false;
    case kKindLine: {
      CPoint2D s, e;
      if (!GetEndPoint(0, s) || !GetEndPoint(1, e)) return false;
      GeoCurvePtr c = Rebuild({{{s.x, s.y}, {e.x, e.y}, 0.0}});
      if (!c) return false;
      SetCurve(std::move(c));
      kind_ = kKindPolyline;
      return true;
    }
    default: {
      // A curve never drawn has no display cache yet: tessellate it here.
      GeoCurvePtr holder;
      const GeoCurve* display = GetDisplayCurveOrTemporary(holder);
      if (!display || display->kind != GeoKindPolyline) return false;
      // Pieces copies the geometry out, so replacing the entity's curve afterwards cannot disturb
      // it. The result is only as fine as the display curve.
      GeoCurvePtr c = Rebuild(Pieces(display));
      if (!c) return false;
      SetCurve(std::move(c));
      // The payload describes the former kind. It goes only once the new curve exists, so a failed
      // rebuild leaves the entity as it was.
      payload_.reset();
      kind_ = kKindPolyline;
      return true;
    }
  }
}

// Adds a straight piece back to the start, where CloseOutline moves an end vertex instead. The
// work is done on a copy, so a failed append leaves the entity's curve alone.
bool CQvxCurve::ClosePolyline() {
  if ((kind_ != kKindPolyline && kind_ != kKindRegion) || !curve_ || IsClosed()) return false;
  GeoPoint start{};
  if (!GetCurveStartPoint(curve_.get(), &start)) return false;
  GeoCurvePtr c = CopyCurve(curve_.get());
  if (!c || !PolylineAppend(c.get(), start, 0.0)) return false;
  UpdateCurveBounds(c.get());
  curve_ = std::move(c);
  GeometryChanged();
  return true;
}

// Swaps the last arc for the other part of its circle between the same two points, and only when
// it sweeps more than half a turn. A bulge of 2.414 is a sweep of 270 degrees; it becomes -90
// degrees, bulge -0.414. An exact half circle is refused.
bool CQvxCurve::FlipClosingArc() {
  if (!curve_ || !IsClosed()) return false;
  std::vector<Piece> pieces = Pieces(curve_.get());
  if (pieces.empty() || Straight(pieces.back())) return false;
  const double sweep = 4 * std::atan(pieces.back().bulge);
  if (std::fabs(sweep) <= std::numbers::pi) return false;
  const double other = sweep > 0 ? sweep - 2 * std::numbers::pi : sweep + 2 * std::numbers::pi;
  pieces.back().bulge = std::tan(other / 4);
  GeoCurvePtr c = Rebuild(pieces);
  if (!c) return false;
  curve_ = std::move(c);
  GeometryChanged();
  return true;
}

bool CQvxCurve::RemoveDuplicateVertices() {
  if (kind_ != kKindPolyline) return false;
  const GeoVertexArray* v = PolylineVertices(curve_.get());
  if (!v || v->count < 2) return false;
  std::vector<GeoVertex> kept;
  for (int i = 0; i < v->count; ++i) {
    // Compares neighbours only, so a vertex that returns to an earlier place after others is kept.
    // Of a run of duplicates the last one survives.
    if (i + 1 < v->count && Coincide({v->verts[i].x, v->verts[i].y}, {v->verts[i + 1].x, v->verts[i + 1].y}))
      continue;  // the following vertex keeps its own arc value
    kept.push_back(v->verts[i]);
  }
  if (static_cast<int>(kept.size()) == v->count) return false;
  // One vertex makes no piece, so the entity is remade as a point; after a true result a caller
  // must not count on a polyline.
  if (kept.size() == 1) {
    const CPoint2D at(kept[0].x, kept[0].y);
    return MakePoint(at, 0, 0, 5.0, "", 0.0);
  }
  std::vector<Piece> pieces;
  for (size_t i = 0; i + 1 < kept.size(); ++i)
    pieces.push_back({{kept[i].x, kept[i].y}, {kept[i + 1].x, kept[i + 1].y}, kept[i].bulge});
  GeoCurvePtr c = Rebuild(pieces);
  if (!c) return false;
  curve_ = std::move(c);
  return true;
}

// Curves of three pieces or fewer are refused, and true means that the number of pieces fell.
bool CQvxCurve::SimplifyPolyline(double tolerance) {
  if (!curve_ || curve_->kind != GeoKindPolyline) return false;
  std::vector<Piece> seg = Pieces(curve_.get());
  if (seg.size() <= 3) return false;
  const size_t before = seg.size();
  bool merged = false;
  // A run of straight pieces that stays within the tolerance becomes its last
  // piece drawn from the run's start; the kept pieces are moved down once
  // rather than erased run by run.
  size_t kept = 0;
  for (size_t o = 0; o < seg.size();) {
    size_t last = o;
    if (Straight(seg[o])) {
      for (size_t i = o + 1; i < seg.size() && Straight(seg[i]); ++i) {
        // A piece without length cannot end a run, but it does not break one either: a later piece
        // that fits takes it in.
        if (Distance(seg[i].s, seg[i].e) < kTiny) continue;
        const CleanupLine line(seg[i].e, seg[o].s);
        bool within = true;
        // Each vertex passed over is measured against the new chord, so errors cannot add up along
        // a slow bend. With tolerance 0.1 the points (0, 0), (1, 0.05), (2, 0) become one piece,
        // the middle one being 0.05 off. The first chord that fails ends the run.
        for (size_t j = o; j < i && within; ++j) within = line.DistanceOf(seg[j].e) <= tolerance;
        if (!within) break;
        last = i;
      }
    }
    if (last > o) {
      seg[last].s = seg[o].s;
      merged = true;
    }
    // kept never passes last, so no piece still to be read is overwritten.
    if (kept != last) seg[kept] = seg[last];
    ++kept;
    o = last + 1;
  }
  seg.resize(kept);
  // The runs above cannot cross the start of a closed outline. If its last and first pieces are in
  // line, the first takes over the start of the last, and the outline then begins at that vertex.
  if (merged && seg.size() > 1 && Straight(seg.front()) && Straight(seg.back()) &&
      Coincide(seg.back().e, seg.front().s) &&
      LineDistance(seg.front().s, seg.back().s, seg.front().e) < tolerance) {
    seg.front().s = seg.back().s;
    seg.pop_back();
  }
  if (seg.size() >= before) return false;
  GeoCurvePtr c = Rebuild(seg);
  if (!c) return false;
  curve_ = std::move(c);
  return true;
}

// A spike is a pair of straight neighbours whose far ends lie closer together than length, however
// far they reach out: (0, 0) to (5, 0) and back to (0.01, 0) goes when length is 0.1.
bool CQvxCurve::RemoveSpikes(double length) {
  if (!curve_ || curve_->kind != GeoKindPolyline) return false;
  std::vector<Piece> seg = Pieces(curve_.get());
  if (seg.size() <= 3) return false;
  const size_t before = seg.size();
  for (size_t i = 0; i < seg.size() && seg.size() >= 2;) {
    const size_t next = (i + 1) % seg.size();
    if (Straight(seg[i]) && Straight(seg[next]) && Distance(seg[next].e, seg[i].s) < length && next != i) {
      // The higher index goes first, so that the lower one still names its piece.
      seg.erase(seg.begin() + static_cast<std::ptrdiff_t>(std::max(i, next)));
      seg.erase(seg.begin() + static_cast<std::ptrdiff_t>(std::min(i, next)));
      // The piece before the gap has a new neighbour and may form a spike with it, so it is tested
      // again.
      i = i > 0 ? i - 1 : 0;
      continue;
    }
    ++i;
  }
  if (seg.size() >= before || seg.empty()) return false;
  // A removed spike leaves a gap where its neighbours met it: close it up.
  for (size_t i = 1; i < seg.size(); ++i) seg[i].s = seg[i - 1].e;
  GeoCurvePtr c = Rebuild(seg);
  if (!c) return false;
  curve_ = std::move(c);
  return true;
}

// Arcs already present are cut into chords, then a greedy pass replaces each run of points that
// lies on one circle within t by an arc. The entity's curve is replaced only at the end, if the
// box has kept its size. Without force, a curve that already holds an arc is left alone.
bool CQvxCurve::FitArcs(double t, const GeoCurve* curve, bool force) {
  if (!curve && kind_ == kKindRegion) {
    bool any = FitArcs(t, GetDisplayCurve(), force);
    if (CRegionData* region = GetRegionData())
      for (auto& loop : region->loops)
        if (loop) any = loop->FitArcs(t, loop->GetDisplayCurve(), force) || any;
    return any;
  }
  if (!curve) curve = GetDisplayCurve();
  if (!curve || curve->kind != GeoKindPolyline) return false;
  const std::vector<Piece> pieces = Pieces(curve);
  if (pieces.size() < 5) return false;
  if (!force && std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !Straight(p); })) return false;
  const GeoBox oldBox = curve->bounds;
  // A shape less than ten tolerances wide or high is refused: with t = 0.1, anything under 1 in
  // either direction.
  if (oldBox.xmax - oldBox.xmin < 10 * t || oldBox.ymax - oldBox.ymin < 10 * t) return false;

  std::vector<GeoPoint> p{pieces.front().s};
  auto add = [&p](const GeoPoint& q) {
    if (Distance(q, p.back()) >= kTiny) p.push_back(q);
  };
  for (const Piece& piece : pieces) {
    if (Straight(piece)) {
      add(piece.e);
      continue;
    }
    // Chords whose sagitta stays within t / 2.
    GeoSegQuery q{};
    if (!QuerySeg(GeoArc{piece.s.x, piece.s.y, piece.bulge, piece.e.x, piece.e.y, 0}, &q)) return false;
    // Solves radius * (1 - cos(step / 2)) = t / 2 for the step. Radius 10 and t = 0.1 give about
    // 0.2 radians, so a quarter circle gets 8 chords. The lower limit of -1 keeps acos defined
    // when the radius is tiny beside t.
    const double step = 2 * std::acos(std::max(-1.0, 1 - (t / 2) / std::max(q.radius, kTiny)));
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(q.sweep) / std::max(step, 1e-6))));
    for (int k = 1; k <= n; ++k) {
      const double a = q.startAngle + q.sweep * k / n;
      // The last chord ends on the stored end point, so that rounding opens no gap to the next
      // piece.
      add(k == n ? piece.e : GeoPoint{q.centre.x + q.radius * std::cos(a), q.centre.y + q.radius * std::sin(a)});
    }
  }
  const int n = static_cast<int>(p.size());

  // Takes the circle through the first, middle and last points of the run and checks the others
  // against it. k must be at least cur + 2.
  auto fits = [&](int cur, int k, GeoPoint& centre) {
    const int mid = (cur + k) / 2;
    CPoint2D c;
    if (!CentreOfArcThrough3Points(CPoint2D(p[cur].x, p[cur].y), CPoint2D(p[mid].x, p[mid].y),
                                   CPoint2D(p[k].x, p[k].y), c))
      return false;
    centre = {c.x, c.y};
    const double r = Distance(p[cur], centre);
    if (r > 6000) return false;
    for (int j = cur; j <= k; ++j) {
      if (std::fabs(Distance(p[j], centre) - r) > t) return false;
      if (j < k) {
        // Vertices alone would pass the corners of a square as a circle. For side 10 the radius is
        // 7.07, but the middle of a side is only 5 from the centre, and the run is refused.
        const GeoPoint m{(p[j].x + p[j + 1].x) / 2, (p[j].y + p[j + 1].y) / 2};
        if (std::fabs(Distance(m, centre) - r) > t) return false;
      }
    }
    const double span = Distance(p[k], p[k - 2]);
    // The last two chords together must span more than either of them, so a run that folds back
    // sharply ends here.
    return span - Distance(p[k - 1], p[k - 2]) >= kTiny && span - Distance(p[k], p[k - 1]) >= kTiny;
  };

  std::vector<Piece> out;
  // Both helpers below start from end and move it on, which keeps the output connected whatever
  // mix of pieces is added.
  GeoPoint end = p[0];
  auto straight = [&](const GeoPoint& q) {
    if (Coincide(q, end)) return;
    out.push_back({end, q, 0.0});
    end = q;
  };
  auto arc = [&](const GeoPoint& via, const GeoPoint& q) {
    out.push_back({end, q, BulgeThrough(end, via, q)});
    end = q;
  };
  auto manhattan = [](const GeoPoint& a, const GeoPoint& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); };
  int cur = 0;
  while (cur < n) {
    // Fewer than three points remain, too few for an arc. Just after an arc p[cur] equals end, and
    // nothing is added.
    if (cur >= n - 2) {
      straight(p[cur]);
      ++cur;
      continue;
    }
    int e = -1;
    GeoPoint centre{};
    // Stops at the first point that does not fit; a longer run that would fit again beyond it is
    // not sought.
    for (int k = cur + 2; k < n && fits(cur, k, centre); ++k) e = k;
    if (e < 0) {
      straight(p[cur + 1]);
      ++cur;
      continue;
    }
    const int m = (cur + e) / 2;
    if (manhattan(p[cur], p[m]) < 2 * t || manhattan(p[m], p[e]) < 2 * t) {
      // Half the run spans less than 2 * t, too short to take an arc from, so its chords are kept.
      for (int j = cur + 1; j <= e; ++j) straight(p[j]);
    } else if (std::fabs(p[cur].x - p[e].x) >= t || std::fabs(p[cur].y - p[e].y) >= t) {
      CPoint2D c;
      // A run under 1 long with a radius over 10 strays only about 1 / (8 * 10) = 0.0125 from its
      // chord, so a straight piece replaces it.
      const bool small = Distance(p[m], p[cur]) + Distance(p[e], p[m]) < 1;
      const bool flat = CentreOfArcThrough3Points(CPoint2D(p[cur].x, p[cur].y), CPoint2D(p[m].x, p[m].y),
                                                  CPoint2D(p[e].x, p[e].y), c) &&
                        std::hypot(p[cur].x - c.x, p[cur].y - c.y) > 10;
      if (small && flat) straight(p[e]);
      else arc(p[m], p[e]);
    } else if (std::fabs(p[m].x - p[cur].x) > kTiny || std::fabs(p[m].y - p[cur].y) > kTiny) {
      // The run ends where it began, a full circle, which no single bulge can express. It becomes
      // two arcs, each through its own quarter point: for points 0 to 20, from 0 over 5 to 10 and
      // from 10 over 15 to 20.
      const int q1 = cur + static_cast<int>(0.25 * (e - cur));
      const int q3 = cur + static_cast<int>(0.75 * (e - cur));
      arc(p[q1], p[m]);
      arc(p[q3], p[e]);
    }
    // The end point is shared: the next run starts on it.
    cur = e;
  }
  GeoCurvePtr fitted = Rebuild(out);
  if (!fitted) return false;
  const GeoBox& b = fitted->bounds;
  // An arc that bulges the wrong way swells the box and is caught here. The changes in height and
  // width are added up; a shift of the box is not looked at.
  if (std::fabs((b.ymax - b.ymin) - (oldBox.ymax - oldBox.ymin)) +
          std::fabs((b.xmax - b.xmin) - (oldBox.xmax - oldBox.xmin)) >
      4 * t)
    return false;
  SetCurve(std::move(fitted));
  return true;
}

// The outline and each loop are simplified separately, and one success is enough for true.
bool CQvxCurve::SimplifyRegion(double tolerance) {
  bool any = SimplifyPolyline(tolerance);
  if (CRegionData* region = GetRegionData())
    for (auto& loop : region->loops)
      if (loop) any = loop->SimplifyPolyline(tolerance) || any;
  return any;
}

// A loop that is too short or has no spikes stays as it is without stopping the others.
bool CQvxCurve::RemoveRegionSpikes(double length) {
  bool any = RemoveSpikes(length);
  if (CRegionData* region = GetRegionData())
    for (auto& loop : region->loops)
      if (loop) any = loop->RemoveSpikes(length) || any;
  return any;
}

namespace {

// Moves vertex `index` (-1: the last) of a polyline copy to point.
GeoCurvePtr WithVertexAt(const GeoCurve* curve, int index, const GeoPoint& point) {
  GeoCurvePtr copy = CopyCurve(curve);
  GeoVertexArray* v = PolylineVertices(copy.get());
  if (!v || v->count < 2) return nullptr;
  // The bulges are kept, so an arc at the moved vertex keeps its sweep and changes its radius with
  // the new chord.
  GeoVertex& moved = v->verts[index < 0 ? v->count - 1 : index];
  moved.x = point.x;
  moved.y = point.y;
  UpdateCurveBounds(copy.get());
  return copy;
}

}  // namespace

// With moveLast the last vertex goes to the start, otherwise the first goes to the end. No piece
// is added, so the neighbouring piece changes its direction and length.
bool CQvxCurve::CloseOutline(bool moveLast) {
  if ((kind_ != kKindPolyline && kind_ != kKindRegion) || !curve_ || IsClosed()) return false;
  GeoPoint s{}, e{};
  if (!GetCurveStartPoint(curve_.get(), &s) || !GetCurveEndPoint(curve_.get(), &e)) return false;
  GeoCurvePtr c = moveLast ? WithVertexAt(curve_.get(), -1, s) : WithVertexAt(curve_.get(), 0, e);
  if (!c) return false;
  curve_ = std::move(c);
  GeometryChanged();
  return true;
}

// For curves that IsCurveClosed already accepts: the last vertex takes the coordinates of the
// start, so that the two are equal and not merely close.
bool CQvxCurve::SnapClosure() {
  if (!curve_ || curve_->kind != GeoKindPolyline || !IsCurveClosed(curve_.get())) return false;
  GeoPoint s{};
  if (!GetCurveStartPoint(curve_.get(), &s)) return false;
  GeoCurvePtr c = WithVertexAt(curve_.get(), -1, s);
  if (!c) return false;
  curve_ = std::move(c);
  GeometryChanged();
  return true;
}

// Lowers the bulge of arcs that join a straight piece smoothly, so that they are no longer exactly
// tangent. It edits the curve given or, without one, the entity's display curve in place.
bool CQvxCurve::PerturbTangentArcs(double maxAngle, GeoCurve* curve) {
  GeoCurve* c = curve ? curve : const_cast<GeoCurve*>(GetDisplayCurve());
  GeoVertexArray* v = c ? PolylineVertices(c) : nullptr;
  if (!v || v->count <= 3) return false;
  const int segments = v->count - 1;
  // The chord of the first piece serves as the length scale for all arcs; if it has no length, the
  // mean of the box's width and height does.
  double d = std::hypot(v->verts[1].x - v->verts[0].x, v->verts[1].y - v->verts[0].y);
  if (d < kTiny) {
    const CRectD box = GetExtents();
    d = (std::fabs(box.Width()) + std::fabs(box.Height())) / 2;
  }
  const double t = CurrentLinearTolerance();
  // The index wraps round: for the first piece, i = 1, the neighbour i - 2 = -1 is the last piece.
  auto straight = [&](int s) { return BulgeIsStraight(v->verts[(s + segments) % segments].bulge); };
  bool changed = false;
  for (int i = 1; i < v->count; ++i) {
    double& w = v->verts[i - 1].bulge;
    if (std::fabs(w) <= kTiny) continue;
    if (!straight(i) && !straight(i - 2)) continue;
    if (!IsSmoothAtVertex(c, i - 1, maxAngle) && !IsSmoothAtVertex(c, i, maxAngle)) continue;
    // With t = 0.01, d = 10 and w = 0.5 the factor is 1 - 0.01 / 5 = 0.998. The limit of 0.99
    // means that no arc loses more than one percent of its bulge.
    w *= std::max(1 - t / std::fabs(d * w), 0.99);
    changed = true;
  }
  if (changed) UpdateCurveBounds(c);
  return changed;
}

// Cuts one loop in each pass and intersects again, because a cut renumbers the pieces behind it.
bool CQvxCurve::RemoveSelfLoops() {
  if (!curve_ || curve_->kind != GeoKindPolyline) return false;
  bool changed = false;
  int previous = -2;
  for (int pass = 0; pass < 1000; ++pass) {
    GeoHitListPtr hits(NewGeoList().release());
    if (!hits) break;
    const int n = SelfIntersectCurve(curve_.get(), hits.get());
    // An unchanged number of hits means that the last cut gained nothing. Together with the limit
    // on passes this ends the loop; previous starts at -2, which is no count.
    if (n < 0 || n == previous || n == 0) break;
    previous = n;
    const int lastSegment = static_cast<int>(Pieces(curve_.get()).size()) - 1;
    const GeoHit* loop = nullptr;
    for (void* data : GeoListRange(hits.get())) {
      const GeoHit* h = static_cast<const GeoHit*>(data);
      // The first and last pieces of a closed outline meet at its start, and that contact is no
      // loop to cut.
      const bool closing = (h->first.span == 0 && h->second.span == lastSegment) ||
                           (h->second.span == 0 && h->first.span == lastSegment);
      if (h->order % 2 != 0 && !closing) {
        loop = h;
        break;
      }
    }
    if (!loop) break;
    GeoParam a = loop->first, b = loop->second;
    // Puts the two passages through the crossing in curve order. With t at 1.5 and 4.2 the head
    // runs up to 1.5, the tail starts at 4.2, and the stretch between them is the loop dropped.
    if (b.t < a.t) std::swap(a, b);
    GeoCurvePtr head = CopyCurvePart(curve_.get(), nullptr, &a);
    GeoCurvePtr tail = CopyCurvePart(curve_.get(), &b, nullptr);
    if (!head || !tail) break;
    std::vector<Piece> pieces = Pieces(head.get());
    const std::vector<Piece> rest = Pieces(tail.get());
    pieces.insert(pieces.end(), rest.begin(), rest.end());
    GeoCurvePtr joined = Rebuild(pieces);
    if (!joined) break;
    curve_ = std::move(joined);
    GeometryChanged();
    changed = true;
  }
  return changed;
}

// Takes ownership of the curve, which is freed whatever FlattenCurve returns; the caller keeps
// only the result.
GeoCurvePtr CQvxCurve::FlattenAndFreeCurve(GeoCurvePtr curve) {
  return FlattenCurve(curve.get(), CurrentLinearTolerance());
}
