// Preparation of two boolean operands: near coincidences are snapped and
// both boundaries are cut at their mutual crossings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

// BoxesOverlap, inline: the cut and the snapping test every listed pair.
inline bool BoxesMeet(const GeoBox& a, const GeoBox& b) {
  const double tol = GeoAbsTol;
  return !(b.xmin - tol > a.xmax) && !(a.xmin - tol > b.xmax) && !(b.ymin - tol > a.ymax) && !(a.ymin - tol > b.ymax);
}

GeoPoint CurvePointAtT(const GeoCurve* c, double t) {
  GeoParam p{t, 0, 0};
  NormaliseCurveParam(c, &p);
  GeoPoint q{};
  GetCurvePoint(c, p, &q);
  return q;
}

// A line from s to e, or an arc through s, m and e; null for other kinds.
GeoCurvePtr Rebuild(const GeoCurve* c, const GeoPoint& s, const GeoPoint& m, const GeoPoint& e) {
  if (c->kind == GeoKindLine) return NewLine(s, e);
  if (c->kind == GeoKindArc) return NewArcThroughPoints(s, m, e);
  return nullptr;
}

void ReplaceCurveKeeping(GeoEdge* edge, GeoCurvePtr curve) {
  if (curve) ReplaceEdgeCurve(edge, curve.release());
}

void RemoveCloseHits(GeoList* hits, double t) {
  GeoNode* n = hits->head;
  while (n && n->next) {
    GeoNode* next = n->next;
    if (PointDistance(HitOf(n)->point, HitOf(next)->point) < t) {
      FreeBlock(n->data);
      ListRemoveNode(hits, n);
    }
    n = next;
  }
}

// A whole line (parameters 0 to 1), whose ends are its geometry's.
const GeoLine* WholeLine(const GeoCurve* c) {
  if (c->kind != GeoKindLine || !c->geom || c->start.t != 0 || c->end.t != 1) return nullptr;
  return static_cast<const GeoLine*>(c->geom);
}

// Squared distance from p to the segment a b.
double SnapSegmentDistanceSq(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  double u = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  u = u < 0 ? 0 : (u > 1 ? 1 : u);
  const double qx = a.x + u * dx - p.x, qy = a.y + u * dy - p.y;
  return qx * qx + qy * qy;
}

// Two whole lines give an event only through a hit within t of an end of
// e, and every hit of two such lines lies on f to within a few of the snap
// tolerances: with both ends of e farther than `reach` from f the pair gives
// none, and its intersection is not worked out.
bool EndsClearOfLine(const GeoCurve* e, const GeoCurve* f, double reach) {
  const GeoLine* le = WholeLine(e);
  const GeoLine* lf = WholeLine(f);
  if (!le || !lf) return false;
  const GeoPoint a{lf->x0, lf->y0}, b{lf->x1, lf->y1};
  const double r2 = reach * reach;
  return SnapSegmentDistanceSq({le->x0, le->y0}, a, b) > r2 && SnapSegmentDistanceSq({le->x1, le->y1}, a, b) > r2;
}

void CollectSplitEvents(SplitCurveEvents* record, GeoEdge* f, double t) {
  GeoEdge* e = record->item;
  if (!e->curve || !f->curve || !BoxesOverlap(e->curve->bounds, f->curve->bounds)) return;
  GeoHitListPtr hits(NewGeoList().release());
  if (!hits) return;
  {
    ScopedGeoTolerance snapTol(t);
    IntersectCurves(e->curve, f->curve, hits.get());
  }
  RemoveCloseHits(hits.get(), t);
  GeoPoint S{}, E{};
  GetCurveStartPoint(e->curve, &S);
  GetCurveEndPoint(e->curve, &E);
  auto crossing = [&](const GeoHit* h) {
    SplitEvent* ev = NewSplitEvent(1, h->first.t, -1, e, f, h->second.t, -1, h->point, h->point);
    if (ev && !ListAppend(record->events, ev)) FreeSplitEventChain(ev);
  };
  if (hits->count == 1) {
    const GeoHit* h = HitOf(hits->head);
    if (PointDistance(h->point, S) < t || PointDistance(h->point, E) < t) crossing(h);
  } else if (hits->count == 2 && HitOf(hits->head)->order == -2 && HitOf(hits->tail)->order == -2) {
    const GeoHit* h1 = HitOf(hits->head);
    const GeoHit* h2 = HitOf(hits->tail);
    if (h1->first.t > h2->first.t) std::swap(h1, h2);
    bool nearS = PointDistance(S, h1->point) <= t, nearE = PointDistance(E, h2->point) <= t;
    if (nearS && nearE) {
      SplitEvent* ev = NewSplitEvent(2, h1->first.t, h2->first.t, e, f, h1->second.t, h2->second.t, h1->point, h2->point);
      if (ev && !ListAppend(record->events, ev)) FreeSplitEventChain(ev);
    } else if (nearS) {
      crossing(h1);
    } else if (nearE) {
      crossing(h2);
    }
  }
}

void MergeSplitEvents(SplitCurveEvents* record, double t) {
  GeoList* events = record->events;
  SortGeoList(events, CompareSplitEvents);
  GeoNode* n = events->head;
  while (n && n->next) {
    auto* x = static_cast<SplitEvent*>(n->data);
    GeoNode* yn = n->next;
    auto* y = static_cast<SplitEvent*>(yn->data);
    if (x->kind == 1) {
      if (PointDistance(y->p1, x->p1) < t) {
        FreeSplitEventChain(x);
        ListRemoveNode(events, n);
      }
      n = yn;
      continue;
    }
    SplitEvent* z = LastSplitEvent(x);
    if (y->kind == 1 && PointDistance(y->p1, z->p2) < t) {
      FreeSplitEventChain(y);
      ListRemoveNode(events, yn);
      continue;
    }
    if (y->kind == 2 && PointDistance(y->p1, z->p2) < t) {
      ListRemoveNode(events, yn);
      ChainSplitEvent(x, y);
      continue;
    }
    n = yn;
  }
}

void SnapEndToEvent(GeoEdge* e, const SplitEvent* x, double t) {
  GeoCurve* c = e->curve;
  GeoPoint S{}, M{}, E{};
  GetCurveStartPoint(c, &S);
  GetCurveMidPoint(c, &M);
  GetCurveEndPoint(c, &E);
  GeoPoint target = CurvePointAtT(x->itemB->curve, x->b1);
  if (PointDistance(S, x->p1) < t)
    S = target;
  else if (PointDistance(E, x->p1) < t)
    E = target;
  else
    M = target;
  ReplaceCurveKeeping(e, Rebuild(c, S, M, E));
}

void SnapToOverlap(GeoEdge* e, const SplitEvent* x, double) {
  GeoCurve* c = e->curve;
  GeoPoint S{}, M{}, E{};
  GetCurveStartPoint(c, &S);
  GetCurveMidPoint(c, &M);
  GetCurveEndPoint(c, &E);
  double chord = PointDistance(S, E);
  if (chord <= 0) return;
  double r = std::min(kBooleanSnap * GeoEps / chord, 0.05);
  const SplitEvent* z = x;
  while (z->next) z = z->next;
  double d = PointDistance(x->p1, z->p2);
  if (d / chord < 1 - r || d / chord > 1 + r) return;
  GeoPoint s2 = CurvePointAtT(x->itemB->curve, x->b1);
  GeoPoint m2{};
  if (!NearestPointOnCurve(x->itemB->curve, M, nullptr, &m2)) m2 = M;
  GeoPoint e2 = CurvePointAtT(z->itemB->curve, z->b2);
  ReplaceCurveKeeping(e, Rebuild(c, s2, m2, e2));
}

void ApplySplitEvents(SplitCurveEvents* record, double t) {
  GeoEdge* e = record->item;
  if (!e->curve || (e->curve->kind != GeoKindLine && e->curve->kind != GeoKindArc)) return;
  for (void* d : GeoListRange(record->events)) {
    auto* ev = static_cast<SplitEvent*>(d);
    if (ev->kind == 1)
      SnapEndToEvent(e, ev, t);
    else
      SnapToOverlap(e, ev, t);
  }
}

// Moves the end of `edge` at the joint (its end when atEnd, else its start,
// in its direction of travel) to v.
void MoveEdgeEnd(GeoEdge* edge, bool atEnd, const GeoPoint& v) {
  GeoCurve* c = edge->curve;
  if (!c || (c->kind != GeoKindLine && c->kind != GeoKindArc)) return;
  GeoPoint S{}, M{}, E{};
  GetCurveStartPoint(c, &S);
  GetCurveMidPoint(c, &M);
  GetCurveEndPoint(c, &E);
  bool storedEnd = atEnd == (edge->sense >= 0);
  if (storedEnd)
    E = v;
  else
    S = v;
  if (PointDistance(S, E) <= GeoAbsTol) return;
  ReplaceCurveKeeping(edge, Rebuild(c, S, M, E));
}

// True unless j lies farther than tau outside the bounds of the edge's curve,
// where neither its start point nor its nearest point can be within tau.
bool MayComeNear(const GeoEdge* edge, const GeoPoint& j, double tau) {
  if (!edge->curve) return false;
  const GeoBox& b = edge->curve->bounds;
  return j.x >= b.xmin - tau && j.x <= b.xmax + tau && j.y >= b.ymin - tau && j.y <= b.ymax + tau;
}

// Curves on a grid by the cells they come within `margin` of: a whole line
// by the cells along its segment, any other curve by those of its box. Two
// curves that come within the margin of each other share a cell, so a
// query lists (ascending, each once) every curve that comes that near the
// query curve, and some more. Long slanted lines, whose boxes overlap many
// others they never come near, meet far fewer than in a box index.
class EdgeCellIndex {
 public:
  EdgeCellIndex(const std::vector<GeoEdge*>& edges, double margin) : margin_(margin) {
    const int n = static_cast<int>(edges.size());
    seen_.assign(n, 0);
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    int finite = 0;
    for (const GeoEdge* e : edges) {
      if (!e->curve) continue;
      const GeoBox& b = e->curve->bounds;
      if (!CellBoxFinite(b)) continue;
      xmin = b.xmin < xmin ? b.xmin : xmin;
      ymin = b.ymin < ymin ? b.ymin : ymin;
      xmax = b.xmax > xmax ? b.xmax : xmax;
      ymax = b.ymax > ymax ? b.ymax : ymax;
      ++finite;
    }
    if (finite > 0 && std::isfinite(margin) && margin >= 0) {
      // About one curve a cell, no finer than the margin: a line is listed
      // along its length, not over its box.
      const double width = std::fmax(xmax - xmin, 1e-300), height = std::fmax(ymax - ymin, 1e-300);
      const double side = std::fmax(std::sqrt(width * height / finite), 4 * margin + 1e-300);
      FitGridCells(width, height, side, 2048.0, &nx_, &ny_, &w_, &h_);
      x0_ = xmin;
      y0_ = ymin;
    }
    const size_t cells = static_cast<size_t>(nx_) * ny_;
    start_.assign(cells + 1, 0);
    // The cells of each curve, found once for both passes.
    std::vector<std::uint32_t> covered;
    std::vector<int> coverStart(n + 1, 0);
    covered.reserve(4 * static_cast<size_t>(n));
    // Lines across the whole extent, or big boxes, would list a curve in
    // too many cells: past this the index is not used (usable()).
    const size_t limit = 64 * static_cast<size_t>(n) + 65536;
    for (int k = 0; k < n; ++k) {
      const GeoCurve* c = edges[k]->curve;
      if (c && (nx_ == 0 || !Cover(c, [&](size_t cell) {
                  covered.push_back(static_cast<std::uint32_t>(cell));
                  ++start_[cell + 1];
                })))
        everywhere_.push_back(k);
      coverStart[k + 1] = static_cast<int>(covered.size());
      if (covered.size() > limit) {
        usable_ = false;
        return;
      }
    }
    for (size_t cell = 0; cell < cells; ++cell) start_[cell + 1] += start_[cell];
    members_.resize(start_[cells]);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int k = 0; k < n; ++k)
      for (int m = coverStart[k]; m < coverStart[k + 1]; ++m) members_[fill[covered[m]]++] = k;
  }

  bool usable() const { return usable_; }

  // The curves that may come within the margin of c.
  void Near(const GeoCurve* c, std::vector<int>* out) const {
    out->clear();
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    auto take = [&](int k) {
      if (seen_[k] == stamp_) return;
      seen_[k] = stamp_;
      out->push_back(k);
    };
    for (int k : everywhere_) take(k);
    const bool covered = nx_ > 0 && Cover(c, [&](size_t cell) {
      for (int m = start_[cell]; m < start_[cell + 1]; ++m) take(members_[m]);
    });
    if (!covered)
      for (int k = 0; k < static_cast<int>(seen_.size()); ++k) take(k);
    std::sort(out->begin(), out->end());
  }

 private:
  static bool CellBoxFinite(const GeoBox& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax) &&
           b.xmin <= b.xmax && b.ymin <= b.ymax;
  }
  int CellX(double x) const { return GridCell(x, x0_, w_, nx_); }
  int CellY(double y) const { return GridCell(y, y0_, h_, ny_); }
  // Calls visit for every cell the curve, grown by the margin, may reach;
  // false (nothing visited) for a curve without finite bounds.
  template <typename Visit>
  bool Cover(const GeoCurve* c, Visit&& visit) const {
    const GeoBox& b = c->bounds;
    if (!CellBoxFinite(b)) return false;
    const double m = margin_;
    // Room for the rounding of the cell borders and of the heights below.
    const double slack = 1e-9 * (1 + std::fabs(b.xmin) + std::fabs(b.xmax) + std::fabs(b.ymin) + std::fabs(b.ymax));
    const int i0 = CellX(b.xmin - m - slack), i1 = CellX(b.xmax + m + slack);
    const GeoLine* line = c->kind == GeoKindLine && c->geom && c->start.t == 0 && c->end.t == 1
                              ? static_cast<const GeoLine*>(c->geom)
                              : nullptr;
    if (line && !(std::isfinite(line->x0) && std::isfinite(line->y0) && std::isfinite(line->x1) &&
                  std::isfinite(line->y1)))
      line = nullptr;
    if (!line || i0 == i1) {
      const int j0 = CellY(b.ymin - m - slack), j1 = CellY(b.ymax + m + slack);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) visit(static_cast<size_t>(j) * nx_ + i);
      return true;
    }
    // Column by column: the part of the segment within the margin of the
    // column (its x within the column's range grown by the margin), its
    // heights grown by the margin. The outer columns reach out for ever.
    // All finite here: plain comparisons.
    const double px = line->x0, py = line->y0, dx = line->x1 - line->x0, dy = line->y1 - line->y0;
    const double sxmin = dx < 0 ? line->x1 : line->x0, sxmax = dx < 0 ? line->x0 : line->x1;
    const double reach = m + slack;
    auto heightAt = [&](double x) {
      double u = (x - px) / dx;
      u = u < 0 ? 0 : (u > 1 ? 1 : u);
      return py + u * dy;
    };
    for (int i = i0; i <= i1; ++i) {
      double xa = i == 0 ? sxmin : x0_ + i * w_ - reach;
      double xb = i == nx_ - 1 ? sxmax : x0_ + (i + 1) * w_ + reach;
      xa = xa < sxmin ? sxmin : xa;
      xb = xb > sxmax ? sxmax : xb;
      if (xa > xb) xa = xb = xa > sxmax ? sxmax : sxmin;
      // Upright: the whole height in every column it reaches.
      double ya = dx != 0 ? heightAt(xa) : line->y0, yb = dx != 0 ? heightAt(xb) : line->y1;
      if (ya > yb) std::swap(ya, yb);
      const int j0 = CellY(ya - reach), j1 = CellY(yb + reach);
      for (int j = j0; j <= j1; ++j) visit(static_cast<size_t>(j) * nx_ + i);
    }
    return true;
  }

  double margin_ = 0;
  bool usable_ = true;
  double x0_ = 0, y0_ = 0, w_ = 1, h_ = 1;
  int nx_ = 0, ny_ = 0;
  std::vector<int> start_;
  std::vector<int> members_;
  std::vector<int> everywhere_;
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

// The edges of a region in the order the whole-region walks take them, with
// an index of their curves' boxes. Edges without a curve are listed with an
// empty box that no query meets; every caller skips them.
// The reach of the hits of two curves off either of them at the current
// tolerances (crossings, pulled ends, common parts), with a wide margin.
double HitReach() { return 100 * (GeoAbsTol + GeoEps); }

// Whether the curves' boxes cover their extent many times over (long
// slanted edges, as of stars): a box index then gives each curve many
// others it never comes near, and the cell index pays for its dearer cells.
// Either gives the same results.
bool BoxesCrowded(const std::vector<GeoEdge*>& edges) {
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300, areas = 0;
  for (const GeoEdge* e : edges) {
    if (!e->curve) continue;
    const GeoBox& b = e->curve->bounds;
    if (!(b.xmin <= b.xmax && b.ymin <= b.ymax)) continue;
    xmin = b.xmin < xmin ? b.xmin : xmin;
    ymin = b.ymin < ymin ? b.ymin : ymin;
    xmax = b.xmax > xmax ? b.xmax : xmax;
    ymax = b.ymax > ymax ? b.ymax : ymax;
    areas += (b.xmax - b.xmin) * (b.ymax - b.ymin);
  }
  const double extent = (xmax - xmin) * (ymax - ymin);
  return extent > 0 && std::isfinite(areas) && areas > 2 * extent;
}

struct RegionEdges {
  std::vector<GeoEdge*> edges;
  std::vector<GeoBox> boxes;  // as indexed
  std::unique_ptr<CurveBoxIndex> index;
  // Whether the index still serves the region after its curves were
  // snapped: the same edges, each box within half of GeoAbsTol of the one
  // indexed. Every box test allows GeoAbsTol less than the index is asked
  // with (QueryMargin), so every box it would keep is still found.
  bool StillHolds(const GeoRegion* r) const {
    const double g = GeoAbsTol / 2;
    size_t k = 0;
    for (void* cd : GeoListRange(r->contours))
      for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) {
        if (k >= edges.size() || edges[k] != ed) return false;
        const GeoCurve* c = edges[k]->curve;
        const GeoBox& was = boxes[k++];
        if (!c) {
          if (was.xmin <= was.xmax) return false;
          continue;
        }
        const GeoBox& b = c->bounds;
        if (!(b.xmin >= was.xmin - g && b.xmax <= was.xmax + g && b.ymin >= was.ymin - g && b.ymax <= was.ymax + g))
          return false;
      }
    return k == edges.size();
  }
  // The edges by the cells their curves come near, made on first use: by
  // then the snapping has moved what it moves.
  const EdgeCellIndex& Cells() const {
    if (!cells) cells = std::make_unique<EdgeCellIndex>(edges, HitReach());
    return *cells;
  }
  mutable std::unique_ptr<EdgeCellIndex> cells;
  // Whether the cuts go by the cells (see BoxesCrowded), found on first use.
  bool Crowded() const {
    if (crowded < 0) crowded = BoxesCrowded(edges) && Cells().usable() ? 1 : 0;
    return crowded == 1;
  }
  mutable int crowded = -1;
  explicit RegionEdges(const GeoRegion* r) {
    size_t count = 0;
    for (void* cd : GeoListRange(r->contours))
      if (const GeoList* list = static_cast<GeoContour*>(cd)->edges) count += list->count;
    edges.reserve(count);
    boxes.reserve(count);
    for (void* cd : GeoListRange(r->contours))
      for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) {
        auto* edge = static_cast<GeoEdge*>(ed);
        edges.push_back(edge);
        boxes.push_back(edge->curve ? edge->curve->bounds : GeoBox{0, 0, -1, -1});
      }
    index = std::make_unique<CurveBoxIndex>(boxes);
  }
};

// Every box test below allows at most GeoAbsTol plus the given reach; the
// index is asked with twice that, so rounding at the cell borders cannot
// drop a pair the test would keep.
double QueryMargin(double reach) { return 2 * (GeoAbsTol + reach) + 1e-12; }

// The edges of r that may come within tau of j, after position `after`.
void NearEdges(const RegionEdges& r, const GeoPoint& j, double tau, int after, std::vector<int>* out) {
  r.index->Query(GeoBox{j.x, j.y, j.x, j.y}, QueryMargin(tau), out);
  out->erase(out->begin(), std::upper_bound(out->begin(), out->end(), after));
}

// The edges that may come near j are asked again whenever j moves, from
// the edge that moved it on: the walk meets the edges the whole-region walk
// would act on, in its order.
void SnapJointToRegion(GeoEdge* p, GeoEdge* n, const RegionEdges& r, double tau, std::vector<int>& near) {
  GeoPoint j{};
  if (!EdgeStartPoint(n, &j)) return;
  NearEdges(r, j, tau, -1, &near);
  bool moved = false;
  for (size_t i = 0; i < near.size(); ++i) {
    const int k = near[i];
    GeoEdge* edge = r.edges[k];
    GeoPoint v{};
    if (!MayComeNear(edge, j, tau)) continue;
    if (!EdgeStartPoint(edge, &v) || !(PointDistance(v, j) < tau)) continue;
    MoveEdgeEnd(p, true, v);
    MoveEdgeEnd(n, false, v);
    j = v;
    moved = true;
    NearEdges(r, j, tau, k, &near);
    i = static_cast<size_t>(-1);
  }
  // Unmoved, j still has the whole list of the first query.
  if (moved) NearEdges(r, j, tau, -1, &near);
  for (size_t i = 0; i < near.size(); ++i) {
    const int k = near[i];
    GeoEdge* edge = r.edges[k];
    GeoPoint f{};
    if (!MayComeNear(edge, j, tau) || !NearestPointOnCurve(edge->curve, j, nullptr, &f) || !(PointDistance(f, j) < tau)) continue;
    MoveEdgeEnd(p, true, f);
    MoveEdgeEnd(n, false, f);
    j = f;
    NearEdges(r, j, tau, k, &near);
    i = static_cast<size_t>(-1);
  }
}

bool HitBefore(const GeoHit* a, const GeoHit* b) { return a->first.t < b->first.t; }

// The pieces of a cut curve that reach its start and its end, each only
// when no hit lies at that end: the other boundary neither crosses nor
// touches the curve there.
struct CutEnds {
  SplitCurve* atStart = nullptr;
  SplitCurve* atEnd = nullptr;
};

CutEnds CutCurveAtHits(GeoEdge* e, const GeoCurve* curve, std::vector<GeoHit*>& hits, GeoList* pieces) {
  std::stable_sort(hits.begin(), hits.end(), HitBefore);
  GeoParam from = curve->start;
  bool fromStart = true, hitAtStart = false, hitAtEnd = false;
  SplitCurve* first = nullptr;
  SplitCurve* last = nullptr;
  bool firstAtStart = false, lastAtEnd = false;
  auto emit = [&](const GeoParam* a, const GeoParam* b, bool toEnd) {
    // CopyCurvePart, measured once: the part's length is the curve's
    // between a and b, and parts too short to keep are not copied.
    const double length = GetCurveLengthBetween(curve, a, b);
    if (length <= GeoAbsTol || length <= kBooleanSnap * GeoEps) return;
    GeoCurvePtr part = CopyCurve(curve);
    if (!part) return;
    part->start = {a->t, a->span, part->start.flag};
    part->end = {b->t, b->span, part->end.flag};
    UpdateCurveBounds(part.get());
    SplitCurve* piece = NewSplitCurve(e, part.get());
    if (piece && ListAppend(pieces, piece)) {
      part.release();
      if (!first) {
        first = piece;
        firstAtStart = fromStart;
      }
      last = piece;
      lastAtEnd = toEnd;
    } else if (piece) {
      piece->curve = nullptr;
      FreeSplitCurve(piece);
    }
  };
  for (GeoHit* h : hits) {
    GeoParam to = h->first;
    NormaliseCurveParam(curve, &to);
    hitAtStart = hitAtStart || to.t <= curve->start.t;
    hitAtEnd = hitAtEnd || to.t >= curve->end.t;
    if (to.t <= from.t || to.t >= curve->end.t) continue;
    emit(&from, &to, false);
    from = to;
    fromStart = false;
  }
  emit(&from, &curve->end, true);
  CutEnds ends;
  if (first && firstAtStart && !hitAtStart) ends.atStart = first;
  if (last && lastAtEnd && !hitAtEnd) ends.atEnd = last;
  return ends;
}

}  // namespace

namespace {
// SnapEdgesToContour, optionally with the box index of a region whose first
// edges are those of k, in their order.
void SnapEdgesWith(GeoList* edges, const GeoContour* k, double t, const RegionEdges* region) {
  if (!edges || !k || !k->edges) return;
  // Far beyond where a hit of two curves may lie off them at the snap tolerance.
  double reach = 0;
  {
    ScopedGeoTolerance snapTol(t);
    reach = 10 * t + HitReach();
  }
  // Pairs that come no nearer give no hits, so no events.
  std::vector<GeoEdge*> others;
  others.reserve(k->edges->count);
  for (void* fd : GeoListRange(k->edges)) others.push_back(static_cast<GeoEdge*>(fd));
  std::unique_ptr<EdgeCellIndex> cells;
  std::unique_ptr<CurveBoxIndex> boxIndex;
  const CurveBoxIndex* shared = nullptr;
  if (BoxesCrowded(others)) {
    cells = std::make_unique<EdgeCellIndex>(others, reach);
    if (!cells->usable()) cells.reset();
  }
  if (!cells) {
    if (region && region->edges.size() >= others.size() &&
        std::equal(others.begin(), others.end(), region->edges.begin())) {
      // The region's index lists the contour's edges under the same numbers.
      shared = region->index.get();
    } else {
      // CollectSplitEvents skips pairs whose boxes miss each other (by GeoAbsTol).
      std::vector<GeoBox> boxes;
      boxes.reserve(others.size());
      for (const GeoEdge* f : others) boxes.push_back(f->curve ? f->curve->bounds : GeoBox{0, 0, -1, -1});
      boxIndex = std::make_unique<CurveBoxIndex>(boxes);
    }
  }
  std::vector<int> near;
  // Only edges with events are changed, each by its own events alone: the
  // others get no record. All are collected before any is applied.
  std::vector<SplitCurveEvents*> records;
  bool failed = false;
  for (void* ed : GeoListRange(edges)) {
    auto* edge = static_cast<GeoEdge*>(ed);
    if (!edge->curve) continue;
    if (cells) {
      cells->Near(edge->curve, &near);
    } else if (shared) {
      shared->Query(edge->curve->bounds, QueryMargin(0), &near);
      near.erase(std::lower_bound(near.begin(), near.end(), static_cast<int>(others.size())), near.end());
    } else {
      boxIndex->Query(edge->curve->bounds, QueryMargin(0), &near);
    }
    // The record is made at the first pair that may give events.
    SplitCurveEvents* record = nullptr;
    for (int i : near) {
      GeoEdge* f = others[i];
      if (!f->curve || !BoxesMeet(edge->curve->bounds, f->curve->bounds) ||
          EndsClearOfLine(edge->curve, f->curve, reach))
        continue;
      if (!record && !(record = NewSplitCurveEvents(edge))) {
        failed = true;
        break;
      }
      CollectSplitEvents(record, f, t);
    }
    if (failed) break;
    if (!record) continue;
    if (record->events->count == 0) {
      FreeSplitCurveEvents(record);
      continue;
    }
    records.push_back(record);
  }
  if (!failed)
    for (SplitCurveEvents* record : records) {
      MergeSplitEvents(record, t);
      ApplySplitEvents(record, t);
    }
  for (SplitCurveEvents* record : records) FreeSplitCurveEvents(record);
}
}  // namespace

void SnapEdgesToContour(GeoList* edges, const GeoContour* k, double t) { SnapEdgesWith(edges, k, t, nullptr); }

namespace {
// Whether the contour at `place` is the next untouched one (from *next on,
// in their order), stepping past it.
bool TakeUntouched(const UntouchedContours* untouched, size_t* next, int place) {
  if (!untouched || *next >= untouched->size() || (*untouched)[*next].place != place) return false;
  ++*next;
  return true;
}

void SnapJointsToEdges(BooleanOperand* a, const RegionEdges& r, double tau,
                       const UntouchedContours* untouched = nullptr) {
  std::vector<int> near;
  size_t next = 0;
  int place = -1;
  for (void* cd : GeoListRange(a->source->contours)) {
    auto* c = static_cast<GeoContour*>(cd);
    ++place;
    if (TakeUntouched(untouched, &next, place)) continue;
    if (!c->edges || c->edges->count == 0) continue;
    for (GeoNode* n = c->edges->head; n && n->next; n = n->next) SnapJointToRegion(EdgeOf(n), EdgeOf(n->next), r, tau, near);
    if (UpdateClosedFlag(c)) SnapJointToRegion(EdgeOf(c->edges->tail), EdgeOf(c->edges->head), r, tau, near);
  }
}
}  // namespace

void SnapJointsToRegion(BooleanOperand* a, const BooleanOperand* b, double tau) {
  SnapJointsToEdges(a, RegionEdges(b->source), tau);
}

namespace {
// CutEdgeAtRegion with the region's edges indexed: IntersectCurves lists
// nothing for curves whose boxes miss (by GeoAbsTol).
// The lists a cut works in, kept from edge to edge.
struct CutScratch {
  std::vector<int> near;
  GeoHitListPtr hits{NewGeoList().release()};  // emptied after each edge
  std::vector<GeoHit*> list;
};

// How near the other boundary may come to a clean vertex: farther than any
// tolerance the cutting and matching allow.
double JointClearance() { return 2 * kCoincidentPieceTol * GeoEps + 2 * GeoAbsTol; }

// The edges of r the cut of e looks at: by the cells when crowded, else from
// the box index asked wide enough that the list also holds every edge that
// comes within the joint clearance of a point within GeoEps of e (NearList).
CutEnds CutEdgeAtEdges(GeoEdge* e, const RegionEdges& r, GeoList* pieces, CutScratch& scratch) {
  if (!e || !e->curve || !scratch.hits) return {};
  GeoList* hits = scratch.hits.get();
  // With no curve of r listed, how far every one of them stays from e: the
  // index's reach, less what the snapping may have grown a box since it was
  // indexed (StillHolds), with room for the rounding. The box index also
  // lists boxes of the same cells that lie farther off than it was asked:
  // those stay as far as the ones not listed.
  double clear = 0;
  if (r.Crowded()) {
    r.Cells().Near(e->curve, &scratch.near);
    clear = HitReach() / 2;
    if (!scratch.near.empty()) clear = 0;
  } else {
    clear = JointClearance();
    const double m = QueryMargin(clear + GeoEps);
    r.index->Query(e->curve->bounds, m, &scratch.near);
    const GeoBox& b = e->curve->bounds;
    if (!GetBooleanShortcuts().exactClearance && !scratch.near.empty()) clear = 0;
    for (int i : scratch.near) {
      const GeoBox& f = r.boxes[i];
      if (!(f.xmin > b.xmax + m || f.xmax < b.xmin - m || f.ymin > b.ymax + m || f.ymax < b.ymin - m)) {
        clear = 0;
        break;
      }
    }
  }
  for (int i : scratch.near) {
    GeoEdge* f = r.edges[i];
    // IntersectCurves lists nothing for boxes apart.
    if (f->curve && (f->curve == e->curve || BoxesMeet(e->curve->bounds, f->curve->bounds)))
      IntersectCurves(e->curve, f->curve, hits);
  }
  scratch.list.clear();
  for (void* d : GeoListRange(hits)) scratch.list.push_back(static_cast<GeoHit*>(d));
  GeoNode* last = pieces->tail;
  const CutEnds ends = CutCurveAtHits(e, e->curve, scratch.list, pieces);
  if (clear > 0)
    for (GeoNode* n = last ? last->next : pieces->head; n; n = n->next) static_cast<SplitCurve*>(n->data)->clear = clear;
  ListForEach(hits, FreeBlock);
  ClearGeoList(hits);
  return ends;
}

// The point where a piece leaves its contour (atEnd) or enters it.
bool PieceContourEnd(const SplitCurve* piece, bool atEnd, GeoPoint* p) {
  const bool curveEnd = (piece->source->sense >= 0) == atEnd;
  return curveEnd ? GetCurveEndPoint(piece->curve, p) : GetCurveStartPoint(piece->curve, p);
}

// Whether some edge of the list, which holds every edge of r that may come
// within tau of p, does.
bool NearList(const RegionEdges& r, const GeoPoint& p, double tau, const std::vector<int>& near) {
  for (int k : near) {
    const GeoEdge* edge = r.edges[k];
    GeoPoint f{};
    if (!MayComeNear(edge, p, tau)) continue;
    if (!NearestPointOnCurve(edge->curve, p, nullptr, &f) || !(PointDistance(f, p) >= tau)) return true;
  }
  return false;
}

// Whether some edge of r comes within tau of p.
bool NearRegion(const RegionEdges& r, const GeoPoint& p, double tau, std::vector<int>* near) {
  r.index->Query(GeoBox{p.x, p.y, p.x, p.y}, QueryMargin(tau), near);
  return NearList(r, p, tau, *near);
}

// Each piece that meets the one before it on its contour at a clean vertex
// is told which: it lies on the same side of the other operand. Clean: no
// hit on either edge there, the ends together, and the other boundary
// farther off than any tolerance the cutting and matching allow.
void CutRegionAtEdges(const GeoRegion* cut, const RegionEdges& r, GeoList* pieces,
                      const UntouchedContours* untouched = nullptr) {
  CutScratch scratch;
  const double clear = JointClearance();
  // Not crowded, the cut's list of the entering edge serves the vertex at its start.
  const bool listed = !r.Crowded();
  size_t next = 0;
  int place = -1;
  for (void* cd : GeoListRange(cut->contours)) {
    ++place;
    if (TakeUntouched(untouched, &next, place)) continue;
    GeoNode* last = pieces->tail;
    SplitCurve* before = nullptr;  // the clean piece at the previous edge's end
    for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) {
      auto* e = static_cast<GeoEdge*>(ed);
      const CutEnds ends = CutEdgeAtEdges(e, r, pieces, scratch);
      const bool forward = e->sense >= 0;
      SplitCurve* entering = forward ? ends.atStart : ends.atEnd;
      if (before && entering) {
        GeoPoint p{}, q{};
        if (PieceContourEnd(before, true, &p) && PieceContourEnd(entering, false, &q) && PointDistance(p, q) <= GeoEps &&
            !(listed ? NearList(r, p, clear, scratch.near) : NearRegion(r, p, clear, &scratch.near))) {
          entering->joins = before;
          before->joinedBy = entering;
        }
      }
      before = forward ? ends.atEnd : ends.atStart;
    }
    for (GeoNode* n = last ? last->next : pieces->head; n; n = n->next) static_cast<SplitCurve*>(n->data)->contour = place;
  }
}

// Farther than the snapping, cutting and matching reach, with a wide margin:
// the snaps of the outlines, which come before, move edges by far less.
double UntouchedClearance() { return 4 * (HitReach() + JointClearance() + kBooleanSnap * GeoEps + GeoAbsTol); }

// The contours of the region that no edge of r comes within the clearance
// of (by their boxes), in their order, each edge long enough for the cut to
// keep it whole. Such a contour meets nothing of r: the cut would make one
// piece of each edge, a copy of its curve, and no joint would move.
// Whether some edge of `by`, not of `skip`, comes within m of the box,
// touched unless surely apart (a box that is not finite is not). The index
// may be older than the outlines' snaps: it is asked wider.
bool EdgesNearBox(const RegionEdges& by, const GeoBox& box, double m, const GeoContour* skip, std::vector<int>* near) {
  by.index->Query(box, QueryMargin(2 * m), near);
  for (int k : *near) {
    const GeoCurve* f = by.edges[k]->curve;
    if (!f || by.edges[k]->owner == skip) continue;
    const GeoBox& b = f->bounds;
    if (!(b.xmin > box.xmax + m || b.xmax < box.xmin - m || b.ymin > box.ymax + m || b.ymax < box.ymin - m))
      return true;
  }
  return false;
}

void FindUntouchedContours(const GeoRegion* region, const RegionEdges& r, UntouchedContours* out) {
  out->clear();
  const double m = UntouchedClearance();
  std::vector<int> near;
  int place = -1;
  for (void* cd : GeoListRange(region->contours)) {
    ++place;
    auto* c = static_cast<GeoContour*>(cd);
    // Closed (as RemoveShortEdges left the flag): the rays of the other's
    // classification take it as one loop.
    if (!c->edges || c->edges->count == 0 || !c->closed) continue;
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    bool usable = true;
    for (void* ed : GeoListRange(c->edges)) {
      const GeoCurve* curve = static_cast<GeoEdge*>(ed)->curve;
      if (!curve) {
        usable = false;
        break;
      }
      const GeoBox& b = curve->bounds;
      if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax) &&
            b.xmin <= b.xmax && b.ymin <= b.ymax)) {
        usable = false;
        break;
      }
      xmin = b.xmin < xmin ? b.xmin : xmin;
      ymin = b.ymin < ymin ? b.ymin : ymin;
      xmax = b.xmax > xmax ? b.xmax : xmax;
      ymax = b.ymax > ymax ? b.ymax : ymax;
    }
    if (!usable) continue;
    auto touches = [&](const GeoBox& box) { return EdgesNearBox(r, box, m, nullptr, &near); };
    // A long contour's box holds much of r: its edges are asked one by one,
    // up to the first one touched.
    bool touched = false;
    if (c->edges->count <= 16) {
      touched = touches(GeoBox{xmin, ymin, xmax, ymax});
    } else {
      for (void* ed : GeoListRange(c->edges))
        if ((touched = touches(static_cast<GeoEdge*>(ed)->curve->bounds))) break;
    }
    if (touched) continue;
    // As CutCurveAtHits measures the whole curve; a curve is no shorter than
    // its box is wide or high, so one of twice the shortest kept needs no
    // measuring.
    const double shortest = std::fmax(GeoAbsTol, kBooleanSnap * GeoEps);
    for (void* ed : GeoListRange(c->edges)) {
      const GeoCurve* curve = static_cast<GeoEdge*>(ed)->curve;
      const GeoBox& b = curve->bounds;
      if (b.xmax - b.xmin > 2 * shortest || b.ymax - b.ymin > 2 * shortest) continue;
      const double length = GetCurveLengthBetween(curve, &curve->start, &curve->end);
      if (length <= GeoAbsTol || length <= kBooleanSnap * GeoEps) {
        usable = false;
        break;
      }
    }
    if (!usable) continue;
    out->push_back({c, place, 0, GeoBox{xmin, ymin, xmax, ymax}});
  }
}
}  // namespace

void CutEdgeAtRegion(GeoEdge* e, const GeoRegion* r, GeoList* pieces) {
  if (!e || !e->curve) return;
  const RegionEdges edges(r);
  CutScratch scratch;
  CutEdgeAtEdges(e, edges, pieces, scratch);
}

void PrepareBooleanOperands(BooleanOperand* a, BooleanOperand* b) { PrepareBooleanOperands(a, b, nullptr, nullptr); }

struct BooleanEdgeIndexes {
  virtual ~BooleanEdgeIndexes() = default;
};

namespace {
struct KeptEdgeIndexes : BooleanEdgeIndexes {
  KeptEdgeIndexes(std::unique_ptr<RegionEdges> ofA, std::unique_ptr<RegionEdges> ofB)
      : a(std::move(ofA)), b(std::move(ofB)) {}
  std::unique_ptr<RegionEdges> a, b;
  std::vector<int> near;  // kept from call to call
};
}  // namespace

void FreeBooleanEdgeIndexes(BooleanEdgeIndexes* kept) { delete kept; }

bool UntouchedContourApart(const BooleanEdgeIndexes* kept, bool ofA, const UntouchedContour& u) {
  auto* k = const_cast<KeptEdgeIndexes*>(static_cast<const KeptEdgeIndexes*>(kept));
  const RegionEdges* own = k ? (ofA ? k->a : k->b).get() : nullptr;
  if (!own) return false;
  // The chaining joins ends within its tolerance, far less than the clearance.
  return !EdgesNearBox(*own, u.box, UntouchedClearance(), u.contour, &k->near);
}

void PrepareBooleanOperands(BooleanOperand* a, BooleanOperand* b, UntouchedContours* untouchedA,
                            UntouchedContours* untouchedB, BooleanEdgeIndexes** kept) {
  RemoveShortEdges(a->source);
  RemoveShortEdges(b->source);
  const double t = kBooleanSnap * GeoEps;
  auto* ka = static_cast<GeoContour*>(ListFirstData(a->source->contours));
  auto* kb = static_cast<GeoContour*>(ListFirstData(b->source->contours));
  // Each region's edges are indexed once and the index kept while the
  // snapping moves them too little to matter (StillHolds).
  auto edgesOfA = std::make_unique<RegionEdges>(a->source);
  std::unique_ptr<RegionEdges> edgesOfB;
  if (ka && kb) {
    SnapEdgesWith(kb->edges, ka, t, edgesOfA.get());
    edgesOfB = std::make_unique<RegionEdges>(b->source);
    SnapEdgesWith(ka->edges, kb, t, edgesOfB.get());
  } else {
    edgesOfB = std::make_unique<RegionEdges>(b->source);
  }
  if (untouchedA) FindUntouchedContours(a->source, *edgesOfB, untouchedA);
  if (untouchedB) FindUntouchedContours(b->source, *edgesOfA, untouchedB);
  SnapJointsToEdges(a, *edgesOfB, GeoEps, untouchedA);
  if (!edgesOfA->StillHolds(a->source)) edgesOfA = std::make_unique<RegionEdges>(a->source);
  // Snapping b's joints leaves a as it is, and cutting changes neither: the
  // index of a's edges serves both.
  SnapJointsToEdges(b, *edgesOfA, GeoEps, untouchedB);
  if (!edgesOfB->StillHolds(b->source)) edgesOfB = std::make_unique<RegionEdges>(b->source);
  CutRegionAtEdges(a->source, *edgesOfB, a->pieces, untouchedA);
  CutRegionAtEdges(b->source, *edgesOfA, b->pieces, untouchedB);
  if (kept) *kept = new (std::nothrow) KeptEdgeIndexes(std::move(edgesOfA), std::move(edgesOfB));
}
