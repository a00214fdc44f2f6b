#include "geometry/kernel/geo_region_boolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour_join.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_curve_transform.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

void FreeSplitCurveData(void* p) { FreeSplitCurve(static_cast<SplitCurve*>(p)); }
void FreeSplitEventData(void* p) { FreeSplitEventChain(static_cast<SplitEvent*>(p)); }

// One ray from p in direction +x against the curves: the crossing count, or
// -1 when the ray is ambiguous, or -2 when p lies on a curve. The answer does
// not depend on the order of the curves.
// `walk(visit)` calls visit(c) for every curve that may meet the ray (the
// curves whose boxes pass the test below among them) until visit gives
// false, and gives -1 then; else the crossings it counted itself, of curves
// it did not visit.
template <typename Walk>
int CastRayWith(const GeoPoint& p, Walk&& walk) {
  const double d = 10 * GeoEps;
  const double margin = 100 * GeoEps;
  // The ray lives on the stack: this runs for every tested point.
  GeoLine rayLine{p.x, p.y, p.x + 10, p.y};
  GeoCurve ray{};
  ray.kind = GeoKindLine;
  ray.geom = &rayLine;
  ray.start = {0, 1, 0};
  ray.end = {1, 2, 0};
  UpdateCurveBounds(&ray);
  int crossings = 0;
  bool ambiguous = false;
  // One hit of c: false when p lies on it (the answer is -2).
  auto count = [&](const GeoCurve* c, double t, const GeoPoint& at, int order) {
    const double t0 = c->start.t, t1 = c->end.t;
    if (t < t0 - margin || t > t1 + margin || at.x < p.x - d) return true;
    if (PointDistance(at, p) <= d) return false;
    if (order % 2 == 0 || std::fabs(t - t0) <= margin || std::fabs(t - t1) <= margin)
      ambiguous = true;
    else
      ++crossings;
    return true;
  };
  // One hit list for the other curves, emptied before each.
  GeoList hits{};
  hits.head = nullptr;
  hits.tail = nullptr;
  hits.count = 0;
  auto clearHits = [&] {
    ListForEach(&hits, FreeBlock);
    ClearGeoList(&hits);
  };
  // False when p lies on c.
  auto visit = [&](GeoCurve* c) {
    if (!(p.x - d <= c->bounds.xmax && c->bounds.ymin <= p.y + d && p.y - d <= c->bounds.ymax)) return true;
    // A line meets the ray in at most one hit, the one IntersectCurvePair
    // would list.
    if (const GeoLine* line = c->geom ? CurveLine(c) : nullptr) {
      double tc = 0, tr = 0;
      GeoPoint at{};
      int order = 0;
      std::uint8_t flag = 0;
      const int n = IntersectLineLine(*line, rayLine, &tc, &tr, &at, &order, &flag);
      if (n < 0) {
        ambiguous = true;
      } else if (n == 1 && !count(c, tc, at, order)) {
        return false;
      }
      return true;
    }
    clearHits();
    int n = IntersectCurvePair(c, &ray, &hits);
    if (n < 0) {
      ambiguous = true;
      return true;
    }
    for (void* hd : GeoListRange(&hits)) {
      auto* h = static_cast<GeoHit*>(hd);
      if (!count(c, h->first.t, h->point, h->order)) return false;
    }
    return true;
  };
  const int counted = walk(visit);
  clearHits();
  if (counted < 0) return -2;
  crossings += counted;
  return ambiguous ? -1 : crossings;
}

// CastRayWith over every curve of the list.
int CastRay(const GeoList* curves, const GeoPoint& p) {
  return CastRayWith(p, [&](auto&& visit) {
    for (void* data : GeoListRange(curves))
      if (!visit(static_cast<GeoCurve*>(data))) return -1;
    return 0;
  });
}

void AppendPieceCurves(const GeoList* pieces, GeoList* curves) {
  for (void* d : GeoListRange(pieces)) {
    auto* piece = static_cast<SplitCurve*>(d);
    if (piece->curve) ListAppend(curves, piece->curve);
  }
}

int CountEdges(const GeoRegion* r) {
  int n = 0;
  for (void* d : GeoListRange(r->contours)) {
    auto* c = static_cast<GeoContour*>(d);
    n += c->edges ? c->edges->count : 0;
  }
  return n;
}

bool HasFewerEdges(const void* a, const void* b) {
  return CountEdges(static_cast<const GeoRegion*>(a)) <= CountEdges(static_cast<const GeoRegion*>(b));
}

enum class BooleanKind { kUnion, kIntersection, kDifference };

// A result curve and the flags of the edge it came from.
using CurveFlags = std::pair<const GeoCurve*, std::int32_t>;

// The curves of an untouched contour apart from all others, chained on
// their own; `before` counts the curves of the whole list ahead of them.
struct ApartCurves {
  GeoListPtr curves;
  int before;
};

// The curves of the pieces, and of the untouched contours on the given side
// where their pieces would lie among them (by contour), as the cut would
// have made them; those of contours apart from all others into lists of
// their own when `apart` is given.
void TakePieces(GeoList* pieces, GeoList* curves, GeoList* selected, UntouchedContours* untouched = nullptr,
                int side = 0, std::vector<CurveFlags>* passed = nullptr, std::vector<ApartCurves>* apart = nullptr,
                const BooleanEdgeIndexes* kept = nullptr, bool ofA = true) {
  size_t next = 0;
  auto passBefore = [&](int place) {
    if (!untouched) return;
    for (; next < untouched->size() && (*untouched)[next].place < place; ++next) {
      const UntouchedContour& u = (*untouched)[next];
      if (u.side != side) continue;
      GeoList* into = curves;
      if (apart && UntouchedContourApart(kept, ofA, u)) {
        GeoListPtr own = NewGeoList();
        if (own) {
          apart->push_back({std::move(own), curves->count});
          into = apart->back().curves.get();
        }
      }
      for (void* ed : GeoListRange(u.contour->edges)) {
        auto* edge = static_cast<GeoEdge*>(ed);
        if (!edge->curve) continue;
        // The cut's copy has its box worked out anew.
        UpdateCurveBounds(edge->curve);
        if (ListAppend(into, edge->curve)) {
          passed->push_back({edge->curve, edge->flags});
          edge->curve = nullptr;
        }
      }
    }
  };
  for (void* d : GeoListRange(pieces)) {
    auto* piece = static_cast<SplitCurve*>(d);
    if (!piece->curve) continue;
    passBefore(piece->contour);
    piece->remembered = piece->curve;
    if (ListAppend(curves, piece->curve)) {
      piece->curve = nullptr;
      ListAppend(selected, piece);
    }
  }
  passBefore(std::numeric_limits<int>::max());
}

// Stable, by the curves' addresses as std::less orders them: a long list by
// the digits of the addresses (those that differ, 11 bits at a time).
void SortByCurve(std::vector<CurveFlags>& items) {
  const size_t n = items.size();
  if (n < 1024) {
    std::stable_sort(items.begin(), items.end(), [](const CurveFlags& a, const CurveFlags& b) {
      return std::less<const GeoCurve*>()(a.first, b.first);
    });
    return;
  }
  auto key = [](const CurveFlags& c) { return reinterpret_cast<std::uintptr_t>(c.first); };
  std::uintptr_t low = key(items[0]), high = low, differ = 0;
  for (const CurveFlags& c : items) {
    const std::uintptr_t k = key(c);
    low = k < low ? k : low;
    high = k > high ? k : high;
    differ |= k ^ key(items[0]);
  }
  if (differ == 0) return;
  const int shift = __builtin_ctzll(static_cast<unsigned long long>(differ));
  const std::uintptr_t range = (high - low) >> shift;
  constexpr int kBits = 11;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<CurveFlags> other(n);
  std::vector<size_t> count(kBuckets);
  CurveFlags* from = items.data();
  CurveFlags* to = other.data();
  for (int at = 0; at < 64 && (range >> at) != 0; at += kBits) {
    std::fill(count.begin(), count.end(), 0);
    size_t* c = count.data();
    auto digit = [&](const CurveFlags& x) { return static_cast<size_t>(((key(x) - low) >> shift >> at) & (kBuckets - 1)); };
    for (size_t i = 0; i < n; ++i) ++c[digit(from[i])];
    size_t sum = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
      const size_t k = c[b];
      c[b] = sum;
      sum += k;
    }
    for (size_t i = 0; i < n; ++i) to[c[digit(from[i])]++] = from[i];
    std::swap(from, to);
  }
  if (from != items.data()) items.swap(other);
}

// The chaining of the whole list with the apart curves put back where they
// came, given as the chaining of the rest with each apart list chained on
// its own: a chain starts at the first curve left, and none of an apart
// list's curves has an end near any other list's, so each chain keeps to
// one list and the contours go in the order of the curves they start from.
// Splitting for the chaining would move the places counted, so a list with
// curves to split is chained whole.
GeoList* ChainApart(GeoList* curves, std::vector<ApartCurves>& apart, double tol) {
  bool splits = false;
  for (void* d : GeoListRange(curves)) splits = splits || SplitsForChaining(static_cast<GeoCurve*>(d));
  if (splits) {
    GeoNode* at = nullptr;  // the node of curve `place - 1`
    int place = 0;
    for (ApartCurves& u : apart) {
      for (; place < u.before; ++place) at = at ? at->next : curves->head;
      while (GeoNode* head = u.curves->head) {
        void* d = head->data;
        ListRemoveHead(u.curves.get());
        GeoNode* added = ListInsertAfter(curves, at, d);
        if (!added) {
          FreeCurve(static_cast<GeoCurve*>(d));
          continue;
        }
        at = added;
      }
    }
    apart.clear();
  }
  // Ends that pair off chain without the general search.
  auto chain = [tol](GeoList* list, std::vector<int>* starts) {
    GeoList* paired = ChainPairedCurves(list, tol, starts);
    if (paired) return paired;
    return starts ? ChainCurvesWithStarts(nullptr, list, false, tol, starts) : ChainCurves(nullptr, list, nullptr, false, tol);
  };
  if (apart.empty()) return chain(curves, nullptr);
  std::vector<int> starts;
  GeoListPtr rest(chain(curves, &starts));
  GeoListPtr result = NewGeoList();
  if (!rest || !result || static_cast<size_t>(rest->count) != starts.size()) {
    for (ApartCurves& u : apart) FreeGeoList(u.curves.release(), FreeCurveData);
    if (rest) FreeGeoList(rest.release(), FreeContourData);
    return nullptr;
  }
  // Each contour with the place it starts from (an apart list's curves come
  // just before the whole list's curve `before`, hence the half).
  using Placed = std::pair<double, GeoContour*>;
  std::vector<Placed> closed, open;
  size_t k = 0;
  for (void* d : GeoListRange(rest.get())) {
    auto* c = static_cast<GeoContour*>(d);
    (c->closed ? closed : open).push_back({starts[k++], c});
  }
  ClearGeoList(rest.get());
  // Apart lists in their order, each from its own chaining; both sequences
  // are in the order of their places already.
  std::vector<Placed> apartClosed, apartOpen;
  for (ApartCurves& u : apart) {
    GeoListPtr own(chain(u.curves.get(), nullptr));
    FreeGeoList(u.curves.release(), FreeCurveData);
    for (void* d : GeoListRange(own.get())) {
      auto* c = static_cast<GeoContour*>(d);
      (c->closed ? apartClosed : apartOpen).push_back({u.before - 0.5, c});
    }
    if (own) ClearGeoList(own.get());
  }
  auto merge = [&](const std::vector<Placed>& x, const std::vector<Placed>& y) {
    size_t i = 0, j = 0;
    while (i < x.size() || j < y.size()) {
      const bool fromX = j >= y.size() || (i < x.size() && x[i].first < y[j].first);
      GeoContour* c = fromX ? x[i++].second : y[j++].second;
      if (!ListAppend(result.get(), c)) FreeContour(c);
    }
  };
  merge(closed, apartClosed);
  merge(open, apartOpen);
  return result.release();
}

GeoList* RunBoolean(const GeoRegion* ra, const GeoRegion* rb, GeoList* out, BooleanKind kind) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  if (!ra || !rb) {
    created.release();
    return out;
  }
  GeoRegion* ca = CopyRegion(ra);
  GeoRegion* cb = CopyRegion(rb);
  BooleanOperand* a = ca ? NewBooleanOperand(ca) : nullptr;
  BooleanOperand* b = cb ? NewBooleanOperand(cb) : nullptr;
  if (!a || !b) {
    if (a) FreeBooleanOperand(a); else FreeRegion(ca);
    if (b) FreeBooleanOperand(b); else FreeRegion(cb);
    created.release();
    return out;
  }
  UntouchedContours untouchedA, untouchedB;
  BooleanEdgeIndexes* indexes = nullptr;
  PrepareBooleanOperands(a, b, &untouchedA, &untouchedB, &indexes);
  const std::unique_ptr<BooleanEdgeIndexes, void (*)(BooleanEdgeIndexes*)> keptIndexes(indexes, FreeBooleanEdgeIndexes);
  ClassifyPieces(a, b, &untouchedA, &untouchedB);
  ClassifyPieces(b, a, &untouchedB, &untouchedA);
  GeoListPtr curves = NewGeoList();
  GeoListPtr selected = NewGeoList();
  std::vector<CurveFlags> passed;
  std::vector<ApartCurves> apart;
  if (curves && selected) {
    GeoList* c = curves.get();
    GeoList* s = selected.get();
    switch (kind) {
      case BooleanKind::kUnion:
        TakePieces(a->outside, c, s, &untouchedA, 2, &passed, &apart, indexes, true);
        TakePieces(b->outside, c, s, &untouchedB, 2, &passed, &apart, indexes, false);
        TakePieces(a->same, c, s);
        break;
      case BooleanKind::kIntersection:
        TakePieces(a->inside, c, s, &untouchedA, 1, &passed, &apart, indexes, true);
        TakePieces(b->inside, c, s, &untouchedB, 1, &passed, &apart, indexes, false);
        TakePieces(a->same, c, s);
        break;
      case BooleanKind::kDifference:
        TakePieces(a->outside, c, s, &untouchedA, 2, &passed, &apart, indexes, true);
        TakePieces(b->inside, c, s, &untouchedB, 1, &passed, &apart, indexes, false);
        TakePieces(a->opposite, c, s);
        break;
    }
    int before = out->count;
    // Loops of the result may touch at a vertex, which the chaining can walk
    // through as one pinched loop: those are cut apart before nesting.
    GeoList* contours = ChainApart(curves.get(), apart, kBooleanSnap * GeoEps);
    if (contours) {
      SplitPinchedContours(contours, kBooleanSnap * GeoEps);
      OrientAndNestContours(contours, out);
    }
    // Curves the chaining did not use stay in the list and are freed here.
    FreeGeoList(curves.release(), FreeCurveData);
    // Result edges take the flags of the edges their pieces came from (the
    // first piece that held the curve).
    std::vector<CurveFlags> byCurve;
    byCurve.reserve(selected->count + passed.size());
    for (void* pd : GeoListRange(selected.get())) {
      auto* piece = static_cast<SplitCurve*>(pd);
      byCurve.push_back({piece->remembered, piece->source ? piece->source->flags : 0});
    }
    byCurve.insert(byCurve.end(), passed.begin(), passed.end());
    // By curve, the first piece of each curve ahead of the others.
    auto byPointer = [](const CurveFlags& a, const CurveFlags& b) {
      return std::less<const GeoCurve*>()(a.first, b.first);
    };
    SortByCurve(byCurve);
    // The lower bound of each edge's curve, galloping from the last one
    // found: the curves of edges in a row were mostly made one after another.
    size_t hint = 0;
    auto firstOf = [&](const GeoCurve* c) {
      const size_t size = byCurve.size();
      const CurveFlags key{c, 0};
      // A short list is searched whole: the gallop costs more than it saves.
      if (size < 512) return std::lower_bound(byCurve.begin(), byCurve.end(), key, byPointer);
      if (hint >= size) hint = size - 1;
      auto below = [&](size_t k) { return std::less<const GeoCurve*>()(byCurve[k].first, c); };
      size_t lo = 0, hi = 0;
      if (below(hint)) {
        size_t bound = 1;
        while (hint + bound < size && below(hint + bound)) bound *= 2;
        lo = hint + bound / 2 + 1;
        hi = std::min(hint + bound, size);
      } else {
        size_t bound = 1;
        while (bound <= hint && !below(hint - bound)) bound *= 2;
        lo = bound <= hint ? hint - bound + 1 : 0;
        hi = hint - bound / 2;
      }
      auto it = std::lower_bound(byCurve.begin() + lo, byCurve.begin() + hi, key, byPointer);
      hint = static_cast<size_t>(it - byCurve.begin());
      return it;
    };
    GeoNode* n = out->head;
    for (int i = 0; i < before && n; ++i) n = n->next;
    for (; n; n = n->next)
      for (void* cd : GeoListRange(RegionOf(n)->contours))
        for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) {
          auto* edge = static_cast<GeoEdge*>(ed);
          auto it = firstOf(edge->curve);
          if (it != byCurve.end() && it->first == edge->curve)
            edge->flags = it->second;
        }
  }
  FreeBooleanOperand(a);
  FreeBooleanOperand(b);
  FreeRegion(ca);
  FreeRegion(cb);
  created.release();
  return out;
}

}  // namespace

namespace {

// Rotated copies for the retries of PointInCurves, made only for the curves
// that can reach the current ray. A copy is brought to the current attempt
// by the same single steps of 2.1 degrees that turning every curve at every
// attempt would apply, so it is bit for bit the curve a full copy would hold.
class RotatedCopies {
 public:
  RotatedCopies(const GeoList* curves, const GeoPoint& p) : p_(p) {
    items_.reserve(curves ? curves->count : 0);
    for (void* d : GeoListRange(curves)) items_.push_back({static_cast<GeoCurve*>(d), nullptr, 0});
  }
  // Over banded curves: only the curves the bands give for each retry are
  // looked at, in the list's order, so the retries see what they would see
  // walking the whole list.
  RotatedCopies(const CurveBands* bands, const GeoPoint& p) : p_(p), bands_(bands) {}
  ~RotatedCopies() {
    for (Item& it : items_) FreeCurve(it.copy);
    for (auto& [k, it] : byPlace_) FreeCurve(it.copy);
  }
  RotatedCopies(const RotatedCopies&) = delete;
  RotatedCopies& operator=(const RotatedCopies&) = delete;

  // The curves of the given attempt that may reach its ray; false when a copy
  // cannot be made.
  bool Collect(int attempt, GeoList* out) {
    ClearGeoList(out);
    const double angle = -attempt * kStep;
    const GeoPoint u{std::cos(angle), std::sin(angle)};
    auto take = [&](Item& it) {
      if (!it.copy) {
        it.copy = CopyCurve(it.source).release();
        if (!it.copy) return false;
      }
      for (; it.turns < attempt; ++it.turns) RotateCurve(it.copy, p_, kStep);
      return ListAppend(out, it.copy) != nullptr;
    };
    if (bands_) {
      const std::vector<int>* near = bands_->RetryCandidates(attempt, p_);
      const int n = near ? static_cast<int>(near->size()) : bands_->count();
      for (int i = 0; i < n; ++i) {
        const int k = near ? (*near)[i] : i;
        GeoCurve* source = bands_->curve(k);
        if (!MayReach(source->bounds, u)) continue;
        auto [at, added] = byPlace_.try_emplace(k, Item{source, nullptr, 0});
        if (!take(at->second)) return false;
      }
      return true;
    }
    for (Item& it : items_) {
      if (!MayReach(it.source->bounds, u)) continue;
      if (!take(it)) return false;
    }
    return true;
  }

  static constexpr double kStep = 0.03665191429188093;

 private:
  struct Item {
    GeoCurve* source;
    GeoCurve* copy;
    int turns;
  };
  // std::fmax and std::fmin, inline: this runs for every curve at every retry.
  static double Larger(double a, double b) { return b != b ? a : (a != a ? b : (a > b ? a : b)); }
  static double Smaller(double a, double b) { return b != b ? a : (a != a ? b : (a < b ? a : b)); }
  // False only when the box, turned onto the ray, cannot meet the band that
  // CastRay tests (with a wide margin for the rounding of the turns).
  bool MayReach(const GeoBox& b, const GeoPoint& u) const {
    const double size = std::fabs(b.xmax - p_.x) + std::fabs(b.xmin - p_.x) + std::fabs(b.ymax - p_.y) +
                        std::fabs(b.ymin - p_.y);
    const double m = 10 * GeoEps + 1e-9 * (1 + size);
    double alongMax = -1e300, acrossMin = 1e300, acrossMax = -1e300;
    for (const GeoPoint& c : {GeoPoint{b.xmin, b.ymin}, GeoPoint{b.xmax, b.ymin}, GeoPoint{b.xmin, b.ymax},
                              GeoPoint{b.xmax, b.ymax}}) {
      const GeoPoint v{c.x - p_.x, c.y - p_.y};
      const double along = v.x * u.x + v.y * u.y, across = u.x * v.y - u.y * v.x;
      alongMax = Larger(alongMax, along);
      acrossMin = Smaller(acrossMin, across);
      acrossMax = Larger(acrossMax, across);
    }
    return alongMax >= -m && acrossMin <= m && acrossMax >= -m;
  }

  GeoPoint p_;
  std::vector<Item> items_;
  const CurveBands* bands_ = nullptr;
  std::unordered_map<int, Item> byPlace_;
};

}  // namespace

namespace {
// The retries after a first ray, which always run on the whole list.
PointSide RetryPointInCurves(const GeoList* curves, const GeoPoint& point, int count,
                             const CurveBands* bands = nullptr) {
  std::unique_ptr<RotatedCopies> copies;
  GeoListPtr current;
  for (int attempt = 1; count == -1; ++attempt) {
    // Still ambiguous after the last retry: outside.
    if (attempt > kPointInCurvesMaxRetries) return PointSide::Outside;
    if (!copies) {
      copies = bands ? std::make_unique<RotatedCopies>(bands, point) : std::make_unique<RotatedCopies>(curves, point);
      current = NewGeoList();
      if (!current) return PointSide::Outside;
    }
    if (!copies->Collect(attempt, current.get())) return PointSide::Outside;
    count = CastRay(current.get(), point);
  }
  if (count == -2) return PointSide::On;
  return count % 2 == 1 ? PointSide::Inside : PointSide::Outside;
}
}  // namespace

PointSide PointInCurves(const GeoList* curves, const GeoPoint& point) {
  return RetryPointInCurves(curves, point, CastRay(curves, point));
}

namespace {
// A line c that CastRay's walk, from any p with y in a band the line spans
// (both band ends within the parameters tFrom..tTo of the line's height) and
// x below the bound, counts as one crossing: IntersectLineLine then meets it
// well inside its parameter range and more than 2 d right of p. The margins
// exceed the rounding of those sums by orders of magnitude.
struct CrossingLine {
  double y0 = 0, dy = 1, tFrom = 0, tTo = -1;
  double bound = 0;
};

bool MakeCrossingLine(const GeoCurve* c, double eps, double absTol, CrossingLine* out) {
  if (c->kind != GeoKindLine || !c->geom) return false;
  const GeoLine* line = CurveLine(c);
  if (!line) return false;
  const double t0 = c->start.t, t1 = c->end.t;
  const GeoBox& b = c->bounds;
  for (double v : {line->x0, line->y0, line->x1, line->y1, t0, t1, b.xmin})
    if (!std::isfinite(v)) return false;
  if (!(t0 < t1)) return false;
  const double dy = line->y1 - line->y0;
  if (!(std::fabs(dy) > 2 * absTol)) return false;  // far from parallel to the ray
  const double slack = 1e-9 * (1 + std::fabs(t0) + std::fabs(t1));
  const double margin = 100 * eps;  // CastRay's, in the parameter
  const double ex = 1e-9 * (1 + std::fabs(line->x0) + std::fabs(line->x1) + std::fabs(b.xmin)) *
                    (1 + std::fabs(t0) + std::fabs(t1));
  *out = CrossingLine{line->y0, dy, t0 + margin + slack, t1 - margin - slack, b.xmin - ex - 2 * (10 * eps)};
  return std::isfinite(out->bound) && out->tFrom < out->tTo;
}
}  // namespace

CurveBands::CurveBands(const GeoList* curves) : curves_(curves) {
  if (!curves || curves->count < 32) return;  // a walk over the list is as quick
  std::vector<GeoCurve*> all;
  all.reserve(curves->count);
  for (void* d : GeoListRange(curves)) all.push_back(static_cast<GeoCurve*>(d));
  Build(all);
}

CurveBands::CurveBands(std::vector<GeoCurve*> curves) : crossedLinesFrom_(kBandCrossedLineCurves) {
  Build(curves);
  if (banded()) return;
  // The plain walks take a list.
  owned_ = NewGeoList();
  if (owned_)
    for (GeoCurve* c : curves) ListAppend(owned_.get(), c);
  curves_ = owned_.get();
}

// Takes the curves when it makes the bands.
void CurveBands::Build(std::vector<GeoCurve*>& curves) {
  const int n = static_cast<int>(curves.size());
  if (n < 32) return;
  double lo = 1e300, hi = -1e300;
  for (const GeoCurve* c : curves) {
    // GeoMin and GeoMax: a zero of either sign gives the same bands.
    lo = GeoMin(lo, c->bounds.ymin);
    hi = GeoMax(hi, c->bounds.ymax);
  }
  if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  all_ = std::move(curves);
  for (const GeoCurve* c : all_) {
    const GeoBox& b = c->bounds;
    if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax)))
      reach_ = std::numeric_limits<double>::infinity();  // no retry tables
    else
      reach_ = std::max({reach_, std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax)});
  }
  bands_ = std::min(2048, n / 4);
  y0_ = lo;
  height_ = std::fmax((hi - lo) / bands_, 1e-300);
  // Wider than the band CastRay tests, with room for the rounding of both sides.
  auto span = [&](const GeoBox& b, int* first, int* last) {
    const double m = 1000 * GeoEps + 1e-12 * (1 + std::fabs(b.ymin) + std::fabs(b.ymax));
    *first = Band(b.ymin - m);
    *last = Band(b.ymax + m);
  };
  eps_ = GeoEps;
  absTol_ = GeoAbsTol;
  // Each band's lines that every ray across it crosses once it starts far
  // enough left go last, by that bound; the others keep the list's order.
  struct Run {
    int curve, from, to;  // the bands the line crosses for certain
    double bound;
  };
  std::vector<Run> runs;
  std::vector<int> others(bands_ + 1, 0), crossed(bands_ + 1, 0);
  // Each curve's bands, found once for both passes.
  struct BandSpan {
    int first, last;
  };
  std::vector<BandSpan> spans(n);
  for (int i = 0; i < n; ++i) {
    int f, l;
    span(all_[i]->bounds, &f, &l);
    spans[i] = {f, l};
    CrossingLine c;
    // Only the bands strictly between its first and last can be crossed through.
    if (n >= crossedLinesFrom_ && l - f >= 2 && MakeCrossingLine(all_[i], eps_, absTol_, &c)) {
      // The bands it spans form one run, as both ends of a band move with k.
      const bool up = c.dy > 0;
      auto lowInside = [&](int k) { return (up ? BandLow(k) - c.y0 : BandHigh(k) - c.y0) / c.dy > c.tFrom; };
      auto highInside = [&](int k) { return (up ? BandHigh(k) - c.y0 : BandLow(k) - c.y0) / c.dy < c.tTo; };
      // First k in [lo, hi) with pred, else hi, for pred false and then true.
      auto firstWhere = [](int lo, int hi, auto&& pred) {
        while (lo < hi) {
          const int mid = lo + (hi - lo) / 2;
          if (pred(mid))
            hi = mid;
          else
            lo = mid + 1;
        }
        return lo;
      };
      // Going up lowInside turns true and highInside false; going down the roles swap.
      const int from = firstWhere(f, l + 1, [&](int k) { return up ? lowInside(k) : highInside(k); });
      const int to = firstWhere(from, l + 1, [&](int k) { return up ? !highInside(k) : !lowInside(k); }) - 1;
      if (from <= to) runs.push_back({i, from, to, c.bound});
    }
    // Plain pointers in the counts and fills: a long curve spans many bands.
    int* const toOthers = others.data();
    if (!runs.empty() && runs.back().curve == i) {
      const Run& run = runs.back();
      int* const toCrossed = crossed.data();
      for (int k = f; k <= l; ++k) ++(k >= run.from && k <= run.to ? toCrossed : toOthers)[k + 1];
    } else {
      for (int k = f; k <= l; ++k) ++toOthers[k + 1];
    }
  }
  start_.assign(bands_ + 1, 0);
  crossedFrom_.assign(bands_, 0);
  boundStart_.assign(bands_ + 1, 0);
  for (int k = 0; k < bands_; ++k) {
    start_[k + 1] = start_[k] + others[k + 1] + crossed[k + 1];
    crossedFrom_[k] = start_[k] + others[k + 1];
    boundStart_[k + 1] = boundStart_[k] + crossed[k + 1];
  }
  members_.resize(start_[bands_]);
  bounds_.resize(boundStart_[bands_]);
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  int* const next = fill.data();
  GeoCurve** const members = members_.data();
  size_t r = 0;
  for (int i = 0; i < n; ++i) {
    const int f = spans[i].first, l = spans[i].last;
    const Run* run = r < runs.size() && runs[r].curve == i ? &runs[r++] : nullptr;
    GeoCurve* const curve = all_[i];
    if (!run) {
      for (int k = f; k <= l; ++k) members[next[k]++] = curve;
      continue;
    }
    for (int k = f; k <= l; ++k)
      if (k < run->from || k > run->to) members[next[k]++] = curve;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.bound < b.bound; });
  std::copy(crossedFrom_.begin(), crossedFrom_.end(), fill.begin());
  for (const Run& run : runs)
    for (int k = run.from; k <= run.to; ++k) {
      bounds_[boundStart_[k] + (next[k] - crossedFrom_[k])] = run.bound;
      members[next[k]++] = all_[run.curve];
    }
}

double CurveBands::BandLow(int k) const { return y0_ + k * height_; }
double CurveBands::BandHigh(int k) const { return y0_ + (k + 1) * height_; }

// Monotone in y, so a curve listed in the bands of ymin - m .. ymax + m is
// in the band of every height within that range; outside heights clamp.
int CurveBands::Band(double y) const {
  const double f = (y - y0_) / height_;
  if (!(f > 0)) return 0;
  if (f >= bands_) return bands_ - 1;
  return static_cast<int>(f);
}

// The lines of the band that the ray crosses for certain are counted, not
// visited, when the tolerances are those the band was sorted at.
int CurveBands::CastRay(const GeoPoint& p) const {
  const int k = Band(p.y);
  const bool sorted = GeoEps == eps_ && GeoAbsTol == absTol_ && std::fabs(p.x) < 1e15 && p.y >= BandLow(k) &&
                      p.y <= BandHigh(k);
  const int end = sorted ? crossedFrom_[k] : start_[k + 1];
  GeoCurve* const* const members = members_.data();
  return CastRayWith(p, [&](auto&& visit) {
    for (int m = start_[k]; m < end; ++m)
      if (!visit(members[m])) return -1;
    if (!sorted) return 0;
    // Bounds ascending: from the first above p.x on, every line is crossed.
    const double* first = bounds_.data() + boundStart_[k];
    const double* last = bounds_.data() + boundStart_[k + 1];
    const double* from = std::upper_bound(first, last, p.x);
    for (int m = crossedFrom_[k]; m < crossedFrom_[k] + (from - first); ++m)
      if (!visit(members[m])) return -1;
    return static_cast<int>(last - from);
  });
}

namespace {
// The turn of retry `attempt`, as RotatedCopies::Collect forms it.
GeoPoint RetryDirection(int attempt) {
  const double angle = -attempt * RotatedCopies::kStep;
  return {std::cos(angle), std::sin(angle)};
}
}  // namespace

// Heights across the turned ray are taken about the origin, not about the
// tested point, and widened by far more than the retry filter's own margin
// and the rounding of the difference: a curve the filter keeps is listed.
void CurveBands::BuildTurnedBands(int attempt, TurnedBands* t) const {
  const GeoPoint u = RetryDirection(attempt);
  const int n = count();
  t->eps = GeoEps;
  const double widen = 2 * (10 * GeoEps + 1e-9 * (5 + 12 * reach_)) + 1e-12 * (1 + reach_);
  std::vector<double> lo(n), hi(n);
  double all0 = 1e300, all1 = -1e300;
  for (int k = 0; k < n; ++k) {
    const GeoBox& b = all_[k]->bounds;
    double a0 = 1e300, a1 = -1e300;
    for (const GeoPoint& c : {GeoPoint{b.xmin, b.ymin}, GeoPoint{b.xmax, b.ymin}, GeoPoint{b.xmin, b.ymax},
                              GeoPoint{b.xmax, b.ymax}}) {
      const double across = u.x * c.y - u.y * c.x;
      a0 = GeoMin(a0, across);
      a1 = GeoMax(a1, across);
    }
    lo[k] = a0 - widen;
    hi[k] = a1 + widen;
    all0 = GeoMin(all0, lo[k]);
    all1 = GeoMax(all1, hi[k]);
  }
  t->bands = std::max(1, std::min(1024, n / 4));
  t->y0 = all0;
  t->height = std::fmax((all1 - all0) / t->bands, 1e-300);
  auto band = [&](double y) {
    const double f = (y - t->y0) / t->height;
    if (!(f > 0)) return 0;
    if (f >= t->bands) return t->bands - 1;
    return static_cast<int>(f);
  };
  std::vector<int> fill(t->bands + 1, 0);
  for (int k = 0; k < n; ++k)
    for (int j = band(lo[k]); j <= band(hi[k]); ++j) ++fill[j + 1];
  t->start.assign(t->bands + 1, 0);
  for (int j = 0; j < t->bands; ++j) t->start[j + 1] = t->start[j] + fill[j + 1];
  t->members.assign(t->start[t->bands], 0);
  std::copy(t->start.begin(), t->start.end() - 1, fill.begin());
  for (int k = 0; k < n; ++k)
    for (int j = band(lo[k]); j <= band(hi[k]); ++j) t->members[fill[j]++] = k;
}

const std::vector<int>* CurveBands::RetryCandidates(int attempt, const GeoPoint& p) const {
  if (bands_ == 0 || !std::isfinite(reach_) || attempt < 1 || attempt > kPointInCurvesMaxRetries) return nullptr;
  // The widening holds for points within the curves' reach only.
  if (!(std::fabs(p.x) <= 2 * reach_ + 1 && std::fabs(p.y) <= 2 * reach_ + 1)) return nullptr;
  if (turned_.size() <= static_cast<size_t>(attempt)) turned_.resize(attempt + 1);
  std::unique_ptr<TurnedBands>& t = turned_[attempt];
  if (t && t->eps < GeoEps) t.reset();  // built for a finer tolerance than the filter's now
  if (!t) {
    t = std::make_unique<TurnedBands>();
    BuildTurnedBands(attempt, t.get());
  }
  const GeoPoint u = RetryDirection(attempt);
  const double f = ((u.x * p.y - u.y * p.x) - t->y0) / t->height;
  const int j = !(f > 0) ? 0 : (f >= t->bands ? t->bands - 1 : static_cast<int>(f));
  t->answer.assign(t->members.begin() + t->start[j], t->members.begin() + t->start[j + 1]);
  return &t->answer;
}

PointSide PointInCurves(const CurveBands& bands, const GeoPoint& point) {
  if (!bands.banded()) return PointInCurves(bands.curves(), point);
  return RetryPointInCurves(bands.curves(), point, bands.CastRay(point), &bands);
}

namespace {
bool FiniteBox(const GeoBox& b) {
  return std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax) &&
         b.xmin <= b.xmax && b.ymin <= b.ymax;
}
}  // namespace

CurveBoxIndex::CurveBoxIndex(const std::vector<GeoBox>& boxes) : count_(static_cast<int>(boxes.size())) {
  seen_.assign(boxes.size(), 0);
  // Plain pointers in the loops: each box is read two or three times.
  const GeoBox* const box = boxes.data();
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300, sizes = 0;
  int finite = 0;
  for (int k = 0; k < count_; ++k) {
    const GeoBox& b = box[k];
    if (!FiniteBox(b)) continue;
    // Finite: the plain comparisons give what std::fmin and std::fmax would.
    xmin = b.xmin < xmin ? b.xmin : xmin;
    ymin = b.ymin < ymin ? b.ymin : ymin;
    xmax = b.xmax > xmax ? b.xmax : xmax;
    ymax = b.ymax > ymax ? b.ymax : ymax;
    sizes += (b.xmax - b.xmin) + (b.ymax - b.ymin);
    ++finite;
  }
  if (xmin <= xmax && ymin <= ymax) {
    // Square cells, about one per box, but no smaller than a box on average:
    // smaller cells list a long curve in many cells and give it back many times.
    const double width = std::fmax(xmax - xmin, 1e-300), height = std::fmax(ymax - ymin, 1e-300);
    const double cells = std::clamp(static_cast<double>(finite), 1.0, 1048576.0);
    const double side = std::fmax(std::sqrt(width * height / cells), sizes / (2 * std::fmax(finite, 1)));
    FitGridCells(width, height, side, 4096.0, &nx_, &ny_, &w_, &h_);
    x0_ = xmin;
    y0_ = ymin;
  }
  const size_t cells = static_cast<size_t>(nx_) * ny_;
  start_.assign(cells + 1, 0);
  int* const start = start_.data();
  // The cells of each box, found once for both passes; -1 for the boxes
  // listed everywhere.
  struct Cover {
    int i0, i1, j0, j1;
  };
  std::vector<Cover> covers(count_);
  Cover* const cover = covers.data();
  const size_t nx = static_cast<size_t>(nx_);
  for (int k = 0; k < count_; ++k) {
    const GeoBox& b = box[k];
    if (!FiniteBox(b) || nx_ == 0) {
      everywhere_.push_back(k);
      cover[k] = {0, -1, 0, -1};
      continue;
    }
    const Cover c{CellX(b.xmin), CellX(b.xmax), CellY(b.ymin), CellY(b.ymax)};
    cover[k] = c;
    for (int j = c.j0; j <= c.j1; ++j)
      for (int i = c.i0; i <= c.i1; ++i) ++start[j * nx + i + 1];
  }
  for (size_t cell = 0; cell < cells; ++cell) start[cell + 1] += start[cell];
  members_.resize(start[cells]);
  int* const members = members_.data();
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  int* const next = fill.data();
  for (int k = 0; k < count_; ++k) {
    const Cover& c = cover[k];
    for (int j = c.j0; j <= c.j1; ++j)
      for (int i = c.i0; i <= c.i1; ++i) members[next[j * nx + i]++] = k;
  }
}

void CurveBoxIndex::Query(const GeoBox& box, double margin, std::vector<int>* out) const {
  out->clear();
  if (!FiniteBox(box) || !std::isfinite(margin)) {
    for (int k = 0; k < count_; ++k) out->push_back(k);
    return;
  }
  out->insert(out->end(), everywhere_.begin(), everywhere_.end());
  if (nx_ > 0) {
    const int i0 = CellX(box.xmin - margin), i1 = CellX(box.xmax + margin);
    const int j0 = CellY(box.ymin - margin), j1 = CellY(box.ymax + margin);
    // Plain pointers: every query reads the cell tables.
    const int* const start = start_.data();
    const int* const members = members_.data();
    if (i0 == i1 && j0 == j1 && everywhere_.empty()) {
      // One cell lists each of its boxes once, ascending.
      const size_t cell = static_cast<size_t>(j0) * nx_ + i0;
      out->insert(out->end(), members + start[cell], members + start[cell + 1]);
      return;
    }
    if ((i1 - i0 + 1) * (j1 - j0 + 1) <= 4 && everywhere_.empty()) {
      // A few cells, each ascending: merged, a box in several cells once.
      const int* from[4];
      const int* to[4];
      int ranges = 0;
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          const size_t cell = static_cast<size_t>(j) * nx_ + i;
          if (start[cell] == start[cell + 1]) continue;
          from[ranges] = members + start[cell];
          to[ranges] = members + start[cell + 1];
          ++ranges;
        }
      if (ranges == 2) {
        // Two lists, the common case: a plain merge, a box in both once.
        const int *p = from[0], *pe = to[0], *q = from[1], *qe = to[1];
        while (p != pe && q != qe) {
          const int x = *p, y = *q;
          out->push_back(x < y ? x : y);
          p += x <= y;
          q += y <= x;
        }
        out->insert(out->end(), p, pe);
        out->insert(out->end(), q, qe);
        return;
      }
      while (ranges > 0) {
        int least = *from[0];
        for (int r = 1; r < ranges; ++r) least = *from[r] < least ? *from[r] : least;
        out->push_back(least);
        for (int r = 0; r < ranges;) {
          if (*from[r] == least && ++from[r] == to[r]) {
            --ranges;
            from[r] = from[ranges];
            to[r] = to[ranges];
          } else {
            ++r;
          }
        }
      }
      return;
    }
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    unsigned* const seen = seen_.data();
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const size_t cell = static_cast<size_t>(j) * nx_ + i;
        for (int m = start[cell]; m < start[cell + 1]; ++m) {
          const int k = members[m];
          if (seen[k] == stamp_) continue;
          seen[k] = stamp_;
          out->push_back(k);
        }
      }
  }
  std::sort(out->begin(), out->end());
}

namespace {
// The curves of all of the operand's pieces.
GeoListPtr OperandCurves(const BooleanOperand* op) {
  GeoListPtr curves = NewGeoList();
  if (!curves) return curves;
  AppendPieceCurves(op->inside, curves.get());
  AppendPieceCurves(op->outside, curves.get());
  AppendPieceCurves(op->same, curves.get());
  AppendPieceCurves(op->opposite, curves.get());
  AppendPieceCurves(op->pieces, curves.get());
  return curves;
}
}  // namespace

PointSide ClassifyPointAgainstOperand(const BooleanOperand* op, const GeoPoint& point) {
  GeoListPtr curves = OperandCurves(op);
  if (!curves) return PointSide::Outside;
  return PointInCurves(curves.get(), point);
}

namespace {
// True when p lies on the piece's curve within the coincidence tolerance: a
// midpoint alone also matches a curve that only touches the piece there.
bool LiesOnPiece(const SplitCurve* piece, const GeoPoint& p) {
  GeoPoint foot{};
  return piece->curve && NearestPointOnCurve(piece->curve, p, nullptr, &foot) &&
         PointDistance(p, foot) <= kCoincidentPieceTol * GeoEps;
}
}  // namespace

namespace {
// FindCoincidentPiece over the other operand's unclassified pieces, which
// the classification only removes from: the pieces in list order with an
// index of their boxes, and a flag for those gone. Gives the position of the
// match, or -1.
class CoincidentPieces {
 public:
  // With skipClear, pieces the cut found clear of every curve of the
  // operand whose pieces are matched here, by far more than a match's reach,
  // are left out: none of its points comes near them.
  explicit CoincidentPieces(const GeoList* others, bool skipClear = false) {
    std::vector<GeoBox> boxes;
    nodes_.reserve(others->count);
    boxes.reserve(others->count);
    const double reach = 2 * kCoincidentPieceTol * GeoEps;
    for (GeoNode* n = others->head; n; n = n->next) {
      auto* other = static_cast<SplitCurve*>(n->data);
      if (skipClear && other->curve && other->clear > 0) {
        const GeoBox& b = other->curve->bounds;
        const double size = std::fabs(b.xmin) + std::fabs(b.xmax) + std::fabs(b.ymin) + std::fabs(b.ymax);
        if (other->clear > reach + 1e-9 * (1 + 2 * size)) continue;
      }
      nodes_.push_back(n);
      boxes.push_back(other->curve ? other->curve->bounds : GeoBox{0, 0, -1, -1});
    }
    gone_.assign(nodes_.size(), false);
    index_ = std::make_unique<CurveBoxIndex>(boxes);
  }
  GeoNode* node(int k) const { return nodes_[k]; }
  void Remove(int k) { gone_[k] = true; }

  int Find(const SplitCurve* piece, bool* sameDirection) {
    if (!piece || !piece->curve) return -1;
    const double tol = kCoincidentPieceTol * GeoEps;
    GeoPoint p{}, t{};
    if (!GetCurveMidPointAndTangent(piece->curve, 1, &p, &t)) return -1;
    if (piece->source && piece->source->sense < 0) t = {-t.x, -t.y};
    int best = -1;
    double bestD = 0;
    GeoParam bestParam{};
    index_->Query(GeoBox{p.x, p.y, p.x, p.y}, 2 * tol + 1e-12, &near_);
    for (int k : near_) {
      if (gone_[k]) continue;
      auto* other = static_cast<SplitCurve*>(nodes_[k]->data);
      if (!other->curve) continue;
      const GeoBox& box = other->curve->bounds;
      if (p.x < box.xmin - tol || p.x > box.xmax + tol || p.y < box.ymin - tol || p.y > box.ymax + tol) continue;
      GeoParam q{};
      GeoPoint foot{};
      if (!NearestPointOnCurve(other->curve, p, &q, &foot)) continue;
      double d = PointDistance(p, foot);
      if (d > tol || d >= 1) continue;
      if (best < 0 || d < bestD) {
        best = k;
        bestD = d;
        bestParam = q;
      }
    }
    if (best < 0) return -1;
    auto* match = static_cast<SplitCurve*>(nodes_[best]->data);
    GeoPoint mt{};
    if (!GetCurvePointAndTangent(match->curve, bestParam, nullptr, &mt)) mt = {0, 0};
    if (match->source && match->source->sense < 0) mt = {-mt.x, -mt.y};
    if (sameDirection) *sameDirection = DotProduct(t, mt) > 0;
    return best;
  }

 private:
  std::vector<GeoNode*> nodes_;
  std::vector<bool> gone_;
  std::unique_ptr<CurveBoxIndex> index_;
  std::vector<int> near_;
};
}  // namespace

GeoNode* FindCoincidentPiece(const SplitCurve* piece, const GeoList* others, bool* sameDirection) {
  if (!piece || !piece->curve || !others) return nullptr;
  CoincidentPieces candidates(others);
  const int k = candidates.Find(piece, sameDirection);
  return k >= 0 ? candidates.node(k) : nullptr;
}

namespace {
// 1 when p lies inside an odd number of the untouched contours (their boxes
// indexed in their order), else 0; out of line, as most points lie in none.
[[gnu::noinline]] int InsideUntouchedLoops(const CurveBoxIndex& index, const UntouchedContours& untouched,
                                           const GeoPoint& p, std::vector<int>* holding) {
  index.Query(GeoBox{p.x, p.y, p.x, p.y}, 0, holding);
  int inside = 0;
  for (int k : *holding) {
    const UntouchedContour& u = untouched[k];
    if (!(p.x >= u.box.xmin && p.x <= u.box.xmax && p.y >= u.box.ymin && p.y <= u.box.ymax)) continue;
    const GeoList* edges = u.contour->edges;
    const int count = CastRayWith(p, [&](auto&& visit) {
      for (void* ed : GeoListRange(edges))
        if (!visit(static_cast<GeoEdge*>(ed)->curve)) return -1;
      return 0;
    });
    if (count >= 0) {
      inside ^= count & 1;
      continue;
    }
    GeoListPtr curves = NewGeoList();
    if (!curves) continue;
    for (void* ed : GeoListRange(edges)) ListAppend(curves.get(), static_cast<GeoEdge*>(ed)->curve);
    inside ^= RetryPointInCurves(curves.get(), p, count) == PointSide::Inside ? 1 : 0;
  }
  return inside;
}

// The point of a piece that its first ray starts from.
bool RayPoint(const GeoCurve* c, GeoPoint* p) {
  GeoParam at{c->start.t + 0.3275471 * (c->end.t - c->start.t), 0, 0};
  NormaliseCurveParam(c, &at);
  return GetCurvePoint(c, at, p);
}

// An untouched contour's pieces would all join through clean vertices: the
// first that a first ray answers gives the side of all, and when none does
// the last one's retries decide, as for its waiting pieces. Out of line,
// away from the loop over the pieces.
[[gnu::noinline]] void PlaceUntouched(UntouchedContours* untouched, const std::function<int(const GeoPoint&)>& firstRay,
                                      const std::function<int(const GeoPoint&)>& retrySide) {
  for (UntouchedContour& u : *untouched) {
    GeoPoint p{};
    bool any = false;
    for (void* ed : GeoListRange(u.contour->edges)) {
      if (!RayPoint(static_cast<GeoEdge*>(ed)->curve, &p)) continue;
      any = true;
      const int count = firstRay(p);
      if (count >= 0) {
        u.side = count % 2 == 1 ? 1 : 2;
        break;
      }
    }
    if (!u.side && any) u.side = retrySide(p);
  }
}
}  // namespace

void ClassifyPieces(BooleanOperand* a, BooleanOperand* b) { ClassifyPieces(a, b, nullptr, nullptr); }

void ClassifyPieces(BooleanOperand* a, BooleanOperand* b, UntouchedContours* untouchedA,
                    const UntouchedContours* untouchedB) {
  // Classification runs at a finer tolerance; the guard restores it on every way out.
  ScopedGeoTolerance fine(GeoEps * 0.01);
  // The curves of all of b's pieces. Classifying moves pieces between the
  // lists but never changes this set, and the ray count does not depend on
  // the order, so one set serves the whole pass.
  std::vector<GeoCurve*> others;
  const GeoList* const lists[] = {b->inside, b->outside, b->same, b->opposite, b->pieces};
  size_t total = 0;
  for (const GeoList* list : lists) total += list->count;
  others.reserve(total);
  for (const GeoList* list : lists)
    for (void* d : GeoListRange(list))
      if (GeoCurve* c = static_cast<SplitCurve*>(d)->curve) others.push_back(c);
  const size_t wanted = others.size();
  const CurveBands bands(std::move(others));
  // Out of memory for the plain walk's list: pieces left unclassified
  // rather than every ray answered outside.
  if (!bands.banded() && (!bands.curves() || static_cast<size_t>(bands.curves()->count) != wanted)) return;
  CoincidentPieces candidates(b->pieces, true);
  // A first ray that is ambiguous (it runs along the piece's own line
  // through crossings further on, as on the edges of holes in a row) waits
  // until the pieces after it are placed: the one it leads into through a
  // clean vertex has its side, else the retries decide. The pieces then move
  // to their lists in their own order, as if placed one by one.
  struct Waiting {
    SplitCurve* piece;
    GeoPoint p;
  };
  std::vector<Waiting> waiting;
  // b's untouched contours bound b as well, each a closed loop that nothing
  // of a comes near: a ray from a point of a crosses one an odd number of
  // times exactly when the point lies inside it, so each is asked on its own
  // (those whose boxes hold the point) and the rays over the rest of b's
  // curves count that in.
  std::unique_ptr<CurveBoxIndex> untouchedIndex;
  std::vector<int> holding;
  if (untouchedB && !untouchedB->empty()) {
    std::vector<GeoBox> boxes;
    boxes.reserve(untouchedB->size());
    for (const UntouchedContour& u : *untouchedB) boxes.push_back(u.box);
    untouchedIndex = std::make_unique<CurveBoxIndex>(boxes);
  }
  auto insideUntouched = [&](const GeoPoint& p) {
    return untouchedIndex ? InsideUntouchedLoops(*untouchedIndex, *untouchedB, p, &holding) : 0;
  };
  auto turned = [](PointSide where, int inside) {
    return !inside || where == PointSide::On ? where
           : where == PointSide::Inside      ? PointSide::Outside
                                             : PointSide::Inside;
  };
  auto firstRay = [&](const GeoPoint& p) {
    const int count = bands.banded() ? bands.CastRay(p) : CastRay(bands.curves(), p);
    return count >= 0 ? count + insideUntouched(p) : count;
  };
  auto retry = [&](const GeoPoint& p) {
    return turned(RetryPointInCurves(bands.curves(), p, -1, bands.banded() ? &bands : nullptr), insideUntouched(p));
  };
  auto sideOf = [](PointSide where) { return where == PointSide::Inside ? 1 : where == PointSide::Outside ? 2 : 0; };
  if (untouchedA && !untouchedA->empty()) {
    const std::function<int(const GeoPoint&)> first = firstRay;
    const std::function<int(const GeoPoint&)> last = [&](const GeoPoint& p) { return sideOf(retry(p)); };
    PlaceUntouched(untouchedA, first, last);
  }
  bool placedLater = false;
  GeoNode* node = a->pieces->head;
  while (node) {
    GeoNode* next = node->next;
    auto* piece = static_cast<SplitCurve*>(node->data);
    GeoPoint p{};
    if (!RayPoint(piece->curve, &p)) {
      node = next;
      continue;
    }
    // A piece on the other boundary is matched before any ray is cast: at the
    // fine tolerance its points, off that boundary by the rounding of the
    // snapped curves, would be taken as inside or outside. A piece the cut
    // found clear of every curve of b by far more than the match's reach has
    // no match.
    bool same = false;
    const bool clear = piece->clear > 0 &&
                       piece->clear > 2 * kCoincidentPieceTol * GeoEps + 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y));
    const int found = clear ? -1 : candidates.Find(piece, &same);
    GeoNode* match = found >= 0 ? candidates.node(found) : nullptr;
    const bool onMatch = match && LiesOnPiece(static_cast<SplitCurve*>(match->data), p);
    if (!match) {
      // Off the other boundary: a piece that continues one already placed
      // through a clean vertex takes its side without a ray.
      const int carried = piece->joins ? piece->joins->side : 0;
      const int count = carried ? 0 : firstRay(p);
      if (count == -1) {
        waiting.push_back({piece, p});
      } else {
        piece->side = carried ? carried : count == -2 ? 0 : count % 2 == 1 ? 1 : 2;
        placedLater = placedLater || piece->side != 0;
      }
      node = next;
      continue;
    }
    const PointSide where = onMatch ? PointSide::On : turned(PointInCurves(bands, p), insideUntouched(p));
    piece->side = sideOf(where);
    if (piece->side) {
      placedLater = true;
    } else {
      auto* other = static_cast<SplitCurve*>(match->data);
      ListRemoveNode(a->pieces, node);
      ListRemoveNode(b->pieces, match);
      candidates.Remove(found);
      ListAppend(same ? a->same : a->opposite, piece);
      ListAppend(same ? b->same : b->opposite, other);
    }
    node = next;
  }
  // Last first: a waiting piece may lead into another that waits.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    SplitCurve* piece = it->piece;
    const SplitCurve* after = piece->joinedBy;
    piece->side = after && after->side ? after->side : sideOf(retry(it->p));
    placedLater = placedLater || piece->side != 0;
  }
  if (!placedLater) return;
  // The pieces placed inside or outside, in their order.
  for (GeoNode* n = a->pieces->head; n;) {
    GeoNode* next = n->next;
    auto* piece = static_cast<SplitCurve*>(n->data);
    if (piece->side == 1 || piece->side == 2) {
      ListRemoveNode(a->pieces, n);
      ListAppend(piece->side == 1 ? a->inside : a->outside, piece);
    }
    n = next;
  }
}

namespace {
// GetCurveLength(c) >= minimum. A line's length is its direction's length
// (the square root of a rounded sum of squares, no less than the larger
// side) times its parameter range, so the larger side times the range
// mostly decides without the root.
bool CurveAtLeast(const GeoCurve* c, double minimum) {
  if (c->kind == GeoKindLine && c->geom) {
    const GeoLine* l = static_cast<const GeoLine*>(c->geom);
    const double dx = l->x1 - l->x0, dy = l->y1 - l->y0;
    const double s = dx * dx + dy * dy;
    const double side = std::fmax(std::fabs(dx), std::fabs(dy));
    const double range = c->start.t <= c->end.t ? c->end.t - c->start.t : c->start.t - c->end.t;
    if (s < 1e300 && s > 1e-280 && side * range >= minimum) return true;
  }
  return GetCurveLength(c) >= minimum;
}
}  // namespace

void RemoveShortEdges(GeoRegion* region) {
  if (!region) return;
  const double minimum = 100 * GeoEps;
  for (void* cd : GeoListRange(region->contours)) {
    auto* c = static_cast<GeoContour*>(cd);
    if (!c->edges || c->edges->count < 2) continue;
    bool closed = UpdateClosedFlag(c) != 0;
    GeoEdge* kept = closed ? EdgeOf(c->edges->tail) : nullptr;
    GeoNode* node = c->edges->head;
    while (node) {
      GeoNode* next = node->next;
      GeoEdge* edge = EdgeOf(node);
      if (!edge->curve || CurveAtLeast(edge->curve, minimum) || c->edges->count < 2) {
        kept = edge;
        node = next;
        continue;
      }
      bool wasLast = next == nullptr;
      ListRemoveNode(c->edges, node);
      if (kept == edge) kept = nullptr;
      FreeEdge(edge);
      GeoNode* follower = next;
      if (!follower && closed && wasLast) follower = c->edges->head;
      if (follower && kept && EdgeOf(follower) != kept) {
        GeoEdge* f = EdgeOf(follower);
        JoinCurveEnds(kept->curve, kept->sense, f->curve, f->sense);
        kept = f;
        if (wasLast) break;
        node = follower->next;
        continue;
      }
      node = next;
    }
  }
}

BooleanOperand* NewBooleanOperand(GeoRegion* region) {
  auto* op = static_cast<BooleanOperand*>(AllocBlock(sizeof(BooleanOperand)));
  if (!op) return nullptr;
  *op = BooleanOperand{};
  op->source = region;
  op->pieces = NewGeoList().release();
  op->inside = NewGeoList().release();
  op->outside = NewGeoList().release();
  op->same = NewGeoList().release();
  op->opposite = NewGeoList().release();
  if (!op->pieces || !op->inside || !op->outside || !op->same || !op->opposite) {
    op->source = nullptr;
    FreeBooleanOperand(op);
    return nullptr;
  }
  return op;
}

void FreeBooleanOperand(BooleanOperand* op) {
  if (!op) return;
  FreeGeoList(op->pieces, FreeSplitCurveData);
  FreeGeoList(op->inside, FreeSplitCurveData);
  FreeGeoList(op->outside, FreeSplitCurveData);
  FreeGeoList(op->same, FreeSplitCurveData);
  FreeGeoList(op->opposite, FreeSplitCurveData);
  FreeBlock(op);
}

SplitCurve* NewSplitCurve(GeoEdge* source, GeoCurve* curve) {
  auto* p = static_cast<SplitCurve*>(AllocRecordBlock(sizeof(SplitCurve)));
  if (!p) return nullptr;
  *p = SplitCurve{source, curve, curve, nullptr, nullptr, 0, 0, 0};
  return p;
}

void FreeSplitCurve(SplitCurve* piece) {
  if (!piece) return;
  FreeCurve(piece->curve);
  FreeBlock(piece);
}

SplitEvent* NewSplitEvent(int kind, double a1, double a2, GeoEdge* itemA, GeoEdge* itemB, double b1, double b2,
                          const GeoPoint& p1, const GeoPoint& p2) {
  auto* e = static_cast<SplitEvent*>(AllocRecordBlock(sizeof(SplitEvent)));
  if (!e) return nullptr;
  *e = SplitEvent{kind, a1, a2, itemA, itemB, b1, b2, p1, p2, nullptr};
  return e;
}

void FreeSplitEventChain(SplitEvent* event) {
  while (event) {
    SplitEvent* next = event->next;
    FreeBlock(event);
    event = next;
  }
}

bool CompareSplitEvents(const void* pa, const void* pb) {
  auto* a = static_cast<const SplitEvent*>(pa);
  auto* b = static_cast<const SplitEvent*>(pb);
  if (b->a1 - a->a1 > GeoEps) return true;
  if (std::fabs(b->a1 - a->a1) <= GeoEps) return a->kind == 1;
  return false;
}

SplitEvent* LastSplitEvent(SplitEvent* e) {
  while (e && e->next) e = e->next;
  return e;
}

SplitEvent* ChainSplitEvent(SplitEvent* e, SplitEvent* f) {
  SplitEvent* last = LastSplitEvent(e);
  if (last) last->next = f;
  return last;
}

SplitCurveEvents* NewSplitCurveEvents(GeoEdge* item) {
  auto* r = static_cast<SplitCurveEvents*>(AllocRecordBlock(sizeof(SplitCurveEvents)));
  if (!r) return nullptr;
  r->item = item;
  r->events = NewGeoList().release();
  if (!r->events) {
    FreeBlock(r);
    return nullptr;
  }
  return r;
}

void FreeSplitCurveEvents(SplitCurveEvents* r) {
  if (!r) return;
  FreeGeoList(r->events, FreeSplitEventData);
  FreeBlock(r);
}

namespace {
BooleanShortcuts gBooleanShortcuts;
}  // namespace

BooleanShortcuts GetBooleanShortcuts() { return gBooleanShortcuts; }
void SetBooleanShortcuts(const BooleanShortcuts& shortcuts) { gBooleanShortcuts = shortcuts; }

GeoList* UniteTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out) {
  return RunBoolean(a, b, out, BooleanKind::kUnion);
}
GeoList* IntersectTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out) {
  return RunBoolean(a, b, out, BooleanKind::kIntersection);
}
GeoList* SubtractTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out) {
  return RunBoolean(a, b, out, BooleanKind::kDifference);
}

GeoList* UniteRegionWithList(const GeoRegion* region, const GeoList* regions, GeoList* out) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  // Every region takes part in the merging, so results that come to overlap
  // through a later region are merged as well.
  GeoListPtr work = NewGeoList();
  if (!work) {
    created.release();
    return out;
  }
  GeoRegion* first = CopyRegion(region);
  if (first) ListAppend(work.get(), first);
  for (void* d : GeoListRange(regions)) {
    GeoRegion* copy = CopyRegion(static_cast<GeoRegion*>(d));
    if (copy && !ListAppend(work.get(), copy)) FreeRegion(copy);
  }
  UniteOverlappingRegions(work.get(), out);
  created.release();
  return out;
}

GeoList* IntersectRegionWithList(const GeoRegion* region, const GeoList* regions, GeoList* out) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  for (void* d : GeoListRange(regions)) IntersectTwoRegions(region, static_cast<GeoRegion*>(d), out);
  created.release();
  return out;
}

GeoList* SubtractRegionList(const GeoRegion* region, const GeoList* regions, GeoList* out) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  GeoListPtr merged = NewGeoList();
  GeoListPtr copies = NewGeoList();
  GeoListPtr work = NewGeoList();
  if (!merged || !copies || !work) {
    created.release();
    return out;
  }
  for (void* d : GeoListRange(regions)) {
    GeoRegion* copy = CopyRegion(static_cast<GeoRegion*>(d));
    if (copy && !ListAppend(copies.get(), copy)) FreeRegion(copy);
  }
  UniteOverlappingRegions(copies.get(), merged.get());
  GeoRegion* start = CopyRegion(region);
  if (start) ListAppend(work.get(), start);
  for (void* md : GeoListRange(merged.get())) {
    GeoListPtr next = NewGeoList();
    if (!next) break;
    for (void* wd : GeoListRange(work.get())) SubtractTwoRegions(static_cast<GeoRegion*>(wd), static_cast<GeoRegion*>(md), next.get());
    FreeGeoList(work.release(), FreeRegionData);
    work = std::move(next);
  }
  ListConcat(out, work.get());
  FreeGeoList(merged.release(), FreeRegionData);
  created.release();
  return out;
}

GeoList* UniteOverlappingRegions(GeoList* regions, GeoList* out) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  if (!regions) {
    created.release();
    return out;
  }
  while (regions->count > 1) {
    SortGeoList(regions, HasFewerEdges);
    GeoRegion* f = RegionOf(regions->head);
    GeoContour* fc = static_cast<GeoContour*>(ListFirstData(f->contours));
    bool merged = false;
    for (GeoNode* n = regions->head->next; n && fc; n = n->next) {
      GeoRegion* g = RegionOf(n);
      GeoContour* gc = static_cast<GeoContour*>(ListFirstData(g->contours));
      if (!gc || !BoxesOverlap(fc->bounds, gc->bounds)) continue;
      GeoListPtr u = NewGeoList();
      if (!u) break;
      UniteTwoRegions(f, g, u.get());
      // Two regions did not really overlap. Only a single region counts as
      // merged, so every pass shortens the list and the loop ends.
      if (u->count != 1) {
        FreeGeoList(u.release(), FreeRegionData);
        continue;
      }
      ListRemoveNode(regions, n);
      ListRemoveHead(regions);
      FreeRegion(f);
      FreeRegion(g);
      GeoRegion* r = RegionOf(u->head);
      ListRemoveHead(u.get());
      ListAdd(regions, r, true);
      merged = true;
      break;
    }
    if (!merged) {
      ListRemoveHead(regions);
      ListAppend(out, f);
    }
  }
  if (regions->count == 1) {
    ListAppend(out, RegionOf(regions->head));
    ListRemoveHead(regions);
  }
  created.release();
  return out;
}
