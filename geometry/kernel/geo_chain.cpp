#include "geometry/kernel/geo_chain.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The nearest pair of a curve's ends (s, e) and the chain's (cs, ce): its
// distance, and its code (1x the chain's end, 0x its start; x0 the curve's
// start, x1 its end). The first of equal pairs wins.
inline double NearestEndPair(const GeoPoint& cs, const GeoPoint& ce, const GeoPoint& s, const GeoPoint& e, int& code) {
  const double d[4] = {PointDistance(ce, s), PointDistance(ce, e), PointDistance(cs, s), PointDistance(cs, e)};
  const int codes[4] = {10, 11, 0, 1};
  double m = d[0];
  code = codes[0];
  for (int i = 1; i < 4; ++i)
    if (d[i] < m) {
      m = d[i];
      code = codes[i];
    }
  return m;
}

// GetCurveStartPoint and GetCurveEndPoint of the curve; a line's by their
// formula in place, as every chaining step reads the ends.
inline bool CurveEnds(const GeoCurve* curve, GeoPoint* s, GeoPoint* e) {
  if (curve && curve->geom && curve->kind == GeoKindLine) {
    const GeoLine* line = static_cast<const GeoLine*>(curve->geom);
    const double a = curve->start.t, b = curve->end.t;
    *s = {(1 - a) * line->x0 + a * line->x1, (1 - a) * line->y0 + a * line->y1};
    *e = {(1 - b) * line->x0 + b * line->x1, (1 - b) * line->y0 + b * line->y1};
    return true;
  }
  return GetCurveStartPoint(curve, s) && GetCurveEndPoint(curve, e);
}

// NearestEndPair's code when a pair of the ends is equal (finite points,
// at distance zero exactly then): the first such pair in its order; -1
// when none is.
inline int TouchingEndCode(const GeoPoint& cs, const GeoPoint& ce, const GeoPoint& s, const GeoPoint& e) {
  auto same = [](const GeoPoint& a, const GeoPoint& b) { return a.x == b.x && a.y == b.y; };
  if (same(ce, s)) return 10;
  if (same(ce, e)) return 11;
  if (same(cs, s)) return 0;
  if (same(cs, e)) return 1;
  return -1;
}

// Above this many curves a chaining goes through the end-point grid: each
// curve's ends are then evaluated once instead of at every growth step.
constexpr int kIndexedChainCurves = 12;

// The nearest entry an index found, handed back as FindNearestCurveEnd hands
// back its answer: the curve's ends, the distance and the end code.
template <typename Entry>
GeoNode* GiveNearest(const Entry* best, double bestD, int bestCode, GeoPoint* curveStart, GeoPoint* curveEnd,
                     double* distance, int* code) {
  if (!best) return nullptr;
  if (curveStart) *curveStart = best->s;
  if (curveEnd) *curveEnd = best->e;
  if (distance) *distance = bestD;
  if (code) *code = bestCode;
  return best->node;
}

// The end points of the loose curves in a grid of cells no smaller than the
// tolerance, so that a growth step looks only at curves with an end near one
// of the chain's ends. It answers exactly as the full scan of
// FindNearestCurveEnd whenever that scan's winner lies within the tolerance
// (the only case in which a chain grows): the same distances, the same code
// order, and on equal distances the curve earlier in the list.
class CurveEndIndex {
 public:
  // False when the tolerance or the coordinates do not suit a grid; the
  // caller then scans the list.
  bool Build(GeoList* curves, double tol) {
    if (!(tol > 0) || !curves) return false;
    tol_ = tol;
    // A point within tol is never more than one cell away, and the reach of
    // tol about a point spans two cells at most, so a query reads four.
    cell_ = 2.02 * tol;
    int order = 0;
    std::vector<std::pair<std::uint64_t, int>> keyed;  // cell key and entry, for the table
    entries_.reserve(curves->count);
    keyed.reserve(2 * static_cast<size_t>(curves->count));
    for (GeoNode* n = curves->head; n; n = n->next, ++order) {
      auto* curve = static_cast<GeoCurve*>(n->data);
      Entry e{n, curve, {}, {}, order, true};
      if (!CurveEnds(curve, &e.s, &e.e)) continue;
      if (!Fits(e.s) || !Fits(e.e)) return false;
      const int id = static_cast<int>(entries_.size());
      entries_.push_back(e);
      keyed.push_back({Key(e.s), id});
      if (Key(e.e) != Key(e.s)) keyed.push_back({Key(e.e), id});
    }
    // Each cell's entries in the order met, behind one slot of an open
    // addressed table of the keys: counted, placed, then filled.
    size_t slots = 16;
    while (2 * slots < 3 * keyed.size()) slots *= 2;
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
    for (const auto& [key, id] : keyed) {
      Slot& slot = slots_[Place(key)];
      slot.key = key;
      slot.start = 0;
      ++slot.end;
    }
    int placed = 0;
    for (Slot& slot : slots_)
      if (slot.start >= 0) {
        slot.start = placed;
        placed += slot.end;
        slot.end = slot.start;
      }
    ids_.resize(keyed.size());
    for (const auto& [key, id] : keyed) ids_[slots_[Place(key)].end++] = id;
    // By curve, for Remove: the last entry of a curve listed twice, as a map
    // assigned in list order keeps.
    byCurve_.reserve(entries_.size());
    for (size_t id = 0; id < entries_.size(); ++id) byCurve_.push_back({entries_[id].curve, static_cast<int>(id)});
    std::stable_sort(byCurve_.begin(), byCurve_.end(), [](const CurveId& a, const CurveId& b) {
      return std::less<const GeoCurve*>()(a.curve, b.curve);
    });
    seen_.assign(entries_.size(), 0);
    return true;
  }

  // Whether the list's first node is the first entry still live (entries
  // keep the list's order), the one a search gives among equal distances.
  bool FirstLive(const GeoNode* head) {
    while (firstLive_ < entries_.size() && !entries_[firstLive_].live) ++firstLive_;
    return firstLive_ < entries_.size() && entries_[firstLive_].node == head;
  }
  // Takes that entry, once FirstLive said so.
  void RemoveFirst() { entries_[firstLive_].live = false; }

  // The curve the last Nearest gave, taken by the chain: no search for it.
  void RemoveNearest() {
    if (nearest_ >= 0) entries_[nearest_].live = false;
    nearest_ = -1;
  }

  void Remove(const GeoCurve* curve) {
    auto it = std::upper_bound(byCurve_.begin(), byCurve_.end(), curve, [](const GeoCurve* c, const CurveId& e) {
      return std::less<const GeoCurve*>()(c, e.curve);
    });
    if (it != byCurve_.begin() && (--it)->curve == curve) entries_[it->id].live = false;
  }

  // The nearest curve end within the tolerance of the chain's ends, or null.
  GeoNode* Nearest(const GeoPoint& cs, const GeoPoint& ce, GeoPoint* curveStart, GeoPoint* curveEnd, double* distance,
                   int* code) {
    const Entry* best = Touching(cs, ce);
    double bestD = 0;
    int bestCode = -1;
    if (best) {
      bestCode = TouchingEndCode(cs, ce, best->s, best->e);
      return Give(best, bestD, bestCode, curveStart, curveEnd, distance, code);
    }
    ++stamp_;
    // Plain pointers in the walk: every growth step reads these.
    const int* const ids = ids_.data();
    Entry* const entries = entries_.data();
    unsigned* const seen = seen_.data();
    for (const GeoPoint& p : {ce, cs}) {
      // The cells the reach of tol about p meets, with a margin for the
      // rounding of a distance found within tol; never beyond the neighbours.
      const double mx = tol_ * (1 + 1e-9) + 1e-15 * std::fabs(p.x), my = tol_ * (1 + 1e-9) + 1e-15 * std::fabs(p.y);
      const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
      const std::int64_t i0 = std::max(cx - 1, Cell(p.x - mx)), i1 = std::min(cx + 1, Cell(p.x + mx));
      const std::int64_t j0 = std::max(cy - 1, Cell(p.y - my)), j1 = std::min(cy + 1, Cell(p.y + my));
      for (std::int64_t i = i0; i <= i1; ++i)
        for (std::int64_t j = j0; j <= j1; ++j) {
          const Slot* cell = Find(Pack(i, j));
          if (!cell) continue;
          for (int k = cell->start; k < cell->end; ++k) {
            const int id = ids[k];
            Entry& e = entries[id];
            if (!e.live || seen[id] == stamp_) continue;
            seen[id] = stamp_;
            int c = -1;
            const double m = NearestEndPair(cs, ce, e.s, e.e, c);
            if (m > tol_) continue;
            if (!best || m < bestD || (m == bestD && e.order < best->order)) {
              best = &e;
              bestD = m;
              bestCode = c;
            }
          }
        }
    }
    return Give(best, bestD, bestCode, curveStart, curveEnd, distance, code);
  }

 private:
  struct Entry {
    GeoNode* node;
    GeoCurve* curve;
    GeoPoint s, e;
    int order;  // position in the list when the index was built
    bool live;
  };
  GeoNode* Give(const Entry* best, double bestD, int bestCode, GeoPoint* curveStart, GeoPoint* curveEnd,
               double* distance, int* code) {
    nearest_ = best ? static_cast<int>(best - entries_.data()) : -1;
    return GiveNearest(best, bestD, bestCode, curveStart, curveEnd, distance, code);
  }

  // The live entry first in the list with an end exactly on an end of the
  // chain, or null: at distance zero none comes nearer, and those equally
  // near go by the list's order, so it is the search's answer. An end equal
  // to a point lies in that point's own cell.
  const Entry* Touching(const GeoPoint& cs, const GeoPoint& ce) const {
    if (!(Fits(cs) && Fits(ce))) return nullptr;
    const Entry* best = nullptr;
    const int* const ids = ids_.data();
    const Entry* const entries = entries_.data();
    for (const GeoPoint& p : {ce, cs}) {
      const Slot* cell = Find(Key(p));
      if (!cell) continue;
      for (int k = cell->start; k < cell->end; ++k) {
        const Entry& e = entries[ids[k]];
        if (!e.live || (best && e.order >= best->order)) continue;
        if (TouchingEndCode(cs, ce, e.s, e.e) >= 0) best = &e;
      }
    }
    return best;
  }

  // Cell numbers must fit 64 bits; farther points take the scan.
  bool Fits(const GeoPoint& p) const {
    return std::fabs(p.x / cell_) < 1e18 && std::fabs(p.y / cell_) < 1e18;
  }
  std::int64_t Cell(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
  // Two cells may share a key; that only adds candidates, whose distances are exact.
  static std::uint64_t Pack(std::int64_t i, std::int64_t j) {
    return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j);
  }
  std::uint64_t Key(const GeoPoint& p) const { return Pack(Cell(p.x), Cell(p.y)); }

  // A cell's key and its entries, ids_[start, end); start -1 when unused.
  struct Slot {
    std::uint64_t key = 0;
    int start = -1, end = 0;
  };
  struct CurveId {
    const GeoCurve* curve;
    int id;
  };
  size_t Home(std::uint64_t key) const { return static_cast<size_t>((key ^ (key >> 31)) * 0xBF58476D1CE4E5B9ull >> 17) & mask_; }
  // The slot of the key, or of the first free place after its home.
  size_t Place(std::uint64_t key) const {
    const Slot* const slots = slots_.data();
    size_t at = Home(key);
    while (slots[at].start >= 0 && slots[at].key != key) at = (at + 1) & mask_;
    return at;
  }
  const Slot* Find(std::uint64_t key) const {
    const Slot& s = slots_.data()[Place(key)];
    return s.start >= 0 ? &s : nullptr;
  }

  double tol_ = 0;
  double cell_ = 0;
  std::vector<Entry> entries_;
  std::vector<CurveId> byCurve_;  // by curve
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<int> ids_;
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
  int nearest_ = -1;
  size_t firstLive_ = 0;  // no entry before it is live
};

}  // namespace

GeoNode* FindNearestCurveEnd(const GeoList* curves, const GeoPoint& cs, const GeoPoint& ce, GeoPoint* curveStart,
                             GeoPoint* curveEnd, double* distance, int* code) {
  if (!curves) return nullptr;
  GeoNode* best = nullptr;
  double bestD = 0;
  int bestCode = -1;
  GeoPoint bestS{}, bestE{};
  for (GeoNode* n = curves->head; n; n = n->next) {
    auto* curve = static_cast<GeoCurve*>(n->data);
    GeoPoint s{}, e{};
    if (!CurveEnds(curve, &s, &e)) continue;
    int c = -1;
    const double m = NearestEndPair(cs, ce, s, e, c);
    if (!best || m < bestD) {
      best = n;
      bestD = m;
      bestCode = c;
      bestS = s;
      bestE = e;
    }
  }
  if (!best) return nullptr;
  if (curveStart) *curveStart = bestS;
  if (curveEnd) *curveEnd = bestE;
  if (distance) *distance = bestD;
  if (code) *code = bestCode;
  return best;
}

GeoEdge* AttachCurveToChain(GeoContour* contour, GeoCurve* curve, GeoPoint* cs, GeoPoint* ce,
                            const GeoPoint* curveStart, const GeoPoint* curveEnd, int code, double tol) {
  if (!contour || !curve) return nullptr;
  // GeoMax: only compared with, where either zero of a tie does alike.
  double eff = GeoMax(tol, GeoAbsTol);
  GeoPoint S{}, E{};
  if (curveStart) S = *curveStart; else if (!GetCurveStartPoint(curve, &S)) return nullptr;
  if (curveEnd) E = *curveEnd; else if (!GetCurveEndPoint(curve, &E)) return nullptr;
  bool empty = !contour->edges || contour->edges->count == 0;
  int sense = 1;
  bool atEnd = true;
  if (empty) {
    *cs = S;
    *ce = E;
  } else {
    if (code == -1) {
      if (PointDistance(*ce, S) <= eff) code = 10;
      else if (PointDistance(*ce, E) <= eff) code = 11;
      else if (PointDistance(*cs, S) <= eff) code = 0;
      else if (PointDistance(*cs, E) <= eff) code = 1;
      else return nullptr;
    }
    switch (code) {
      case 10: sense = 1; atEnd = true; *ce = E; break;
      case 11: sense = -1; atEnd = true; *ce = S; break;
      case 0: sense = -1; atEnd = false; *cs = E; break;
      case 1: sense = 1; atEnd = false; *cs = S; break;
      default: return nullptr;
    }
  }
  // The flag follows from the chain's ends, set below.
  GeoEdge* edge = ContourAddCurveLeavingClosed(contour, curve, sense, 0, atEnd);
  if (!edge) return nullptr;
  contour->closed = PointDistance(*cs, *ce) <= eff ? 1 : 0;
  return edge;
}

namespace {

// FindNearestCurveEnd over a short list that only loses curves meanwhile,
// each curve's ends found once: the same distances in the same order.
// At most kIndexedChainCurves curves, on the stack.
class ListedCurveEnds {
 public:
  // False for a longer list.
  bool Build(const GeoList* curves) {
    if (curves->count > kIndexedChainCurves) return false;
    count_ = 0;
    for (GeoNode* n = curves->head; n && count_ < kIndexedChainCurves; n = n->next) {
      auto* curve = static_cast<GeoCurve*>(n->data);
      Entry& e = entries_[count_++];
      e = Entry{n, curve, {}, {}, true};
      e.usable = CurveEnds(curve, &e.s, &e.e);
    }
    return true;
  }
  void Remove(const GeoCurve* curve) {
    // ListRemoveData takes the first node of the curve.
    for (int k = 0; k < count_; ++k)
      if (entries_[k].node && entries_[k].curve == curve) {
        entries_[k].node = nullptr;
        return;
      }
  }
  void Remove(const GeoNode* node) {
    for (int k = 0; k < count_; ++k)
      if (entries_[k].node == node) {
        entries_[k].node = nullptr;
        return;
      }
  }
  GeoNode* Nearest(const GeoPoint& cs, const GeoPoint& ce, GeoPoint* curveStart, GeoPoint* curveEnd, double* distance,
                   int* code) const {
    const Entry* best = nullptr;
    double bestD = 0;
    int bestCode = -1;
    for (int k = 0; k < count_; ++k) {
      const Entry& e = entries_[k];
      if (!e.node || !e.usable) continue;
      int c = -1;
      const double m = NearestEndPair(cs, ce, e.s, e.e, c);
      if (!best || m < bestD) {
        best = &e;
        bestD = m;
        bestCode = c;
      }
    }
    return GiveNearest(best, bestD, bestCode, curveStart, curveEnd, distance, code);
  }

 private:
  struct Entry {
    GeoNode* node;  // null once taken
    GeoCurve* curve;
    GeoPoint s, e;
    bool usable;
  };
  Entry entries_[kIndexedChainCurves];
  int count_ = 0;
};

// The first curve of the list when one of its ends lies exactly on one of
// the chain's ends: every search gives it then, as no distance is below
// zero and equal distances go to the curve first in the list. Its ends and
// code as the search gives them; null otherwise.
GeoNode* HeadMeetingChain(const GeoList* curves, const GeoPoint& cs, const GeoPoint& ce, GeoNode** known,
                          GeoPoint* ks, GeoPoint* ke, bool* usable, GeoPoint* s, GeoPoint* e, int* code) {
  GeoNode* head = curves->head;
  if (!head) return nullptr;
  if (head != *known) {
    *known = head;
    const auto* curve = static_cast<const GeoCurve*>(head->data);
    *usable = CurveEnds(curve, ks, ke) && std::isfinite(ks->x) &&
              std::isfinite(ks->y) && std::isfinite(ke->x) && std::isfinite(ke->y);
  }
  if (!*usable || !(std::isfinite(cs.x) && std::isfinite(cs.y) && std::isfinite(ce.x) && std::isfinite(ce.y)))
    return nullptr;
  // Finite points: a distance is zero exactly when the points are equal.
  const int touching = TouchingEndCode(cs, ce, *ks, *ke);
  if (touching < 0) return nullptr;
  *code = touching;
  *s = *ks;
  *e = *ke;
  return head;
}

bool GrowChainWith(GeoContour* contour, GeoList* curves, GeoCurve* startCurve, double tol, CurveEndIndex* index) {
  if (!contour || !curves) return false;
  GeoPoint cs{}, ce{};
  bool empty = !contour->edges || contour->edges->count == 0;
  // Without the grid, a short list's ends are found once for all the steps
  // that need a search, when the first does (of the curves left then).
  ListedCurveEnds ends;
  const bool shortList = !index && curves->count <= kIndexedChainCurves;
  ListedCurveEnds* listed = nullptr;
  auto take = [&](GeoCurve* c) {
    ListRemoveData(curves, c);
    if (index) index->Remove(c);
    if (listed) listed->Remove(c);
  };
  if (!empty) {
    if (!ContourStartPoint(contour, &cs) || !ContourEndPoint(contour, &ce)) return false;
    if (startCurve && AttachCurveToChain(contour, startCurve, &cs, &ce, nullptr, nullptr, -1, tol)) take(startCurve);
  } else {
    GeoCurve* first = startCurve ? startCurve : static_cast<GeoCurve*>(ListFirstData(curves));
    if (!first) return false;
    if (!AttachCurveToChain(contour, first, &cs, &ce, nullptr, nullptr, -1, tol)) return false;
    take(first);
  }
  GeoNode* known = nullptr;  // the head whose ends ks, ke are
  GeoPoint ks{}, ke{};
  bool usable = false;
  for (;;) {
    if (PointDistance(cs, ce) <= tol) return true;
    if (curves->count == 0) return true;
    GeoPoint s{}, e{};
    double d = 0;
    int code = -1;
    // Mostly the next curve of the list goes on: no search then.
    if (GeoNode* head = !(0 > tol) ? HeadMeetingChain(curves, cs, ce, &known, &ks, &ke, &usable, &s, &e, &code)
                                   : nullptr;
        head && (!index || index->FirstLive(head))) {
      if (!AttachCurveToChain(contour, static_cast<GeoCurve*>(head->data), &cs, &ce, &s, &e, code, tol)) return true;
      if (index) index->RemoveFirst();
      if (listed) listed->Remove(head);
      ListRemoveNode(curves, head);
      continue;
    }
    if (shortList && !listed && ends.Build(curves)) listed = &ends;
    GeoNode* node = index    ? index->Nearest(cs, ce, &s, &e, &d, &code)
                    : listed ? listed->Nearest(cs, ce, &s, &e, &d, &code)
                             : FindNearestCurveEnd(curves, cs, ce, &s, &e, &d, &code);
    if (!node || d > tol) return true;
    auto* curve = static_cast<GeoCurve*>(node->data);
    if (!AttachCurveToChain(contour, curve, &cs, &ce, &s, &e, code, tol)) return true;
    if (listed) listed->Remove(node);
    ListRemoveNode(curves, node);
    if (index) index->RemoveNearest();
  }
}

GeoContour* BuildChainWith(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, double tol, CurveEndIndex* index) {
  GeoListPtr edges = NewGeoList();
  if (!edges) return nullptr;
  GeoContour* c = NewContour(owner, edges.release());
  if (!c) return nullptr;
  GrowChainWith(c, curves, startCurve, tol, index);
  if (!c->edges || c->edges->count == 0) {
    FreeContour(c);
    return nullptr;
  }
  NormalizeContour(c, tol);
  return c;
}

}  // namespace

bool GrowChain(GeoContour* contour, GeoList* curves, GeoCurve* startCurve, double tol) {
  return GrowChainWith(contour, curves, startCurve, tol, nullptr);
}

GeoContour* BuildChain(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, double tol) {
  return BuildChainWith(owner, curves, startCurve, tol, nullptr);
}

void DissolveContour(GeoContour* contour, GeoList* curves) {
  if (!contour) return;
  if (contour->edges) {
    for (void* d : GeoListRange(contour->edges)) {
      auto* edge = static_cast<GeoEdge*>(d);
      if (edge->curve && curves && ListAppend(curves, edge->curve)) edge->curve = nullptr;
    }
  }
  FreeContour(contour);
}

namespace {

// Indices i < j of two edges of a closed contour starting at one point
// within tol, or false.
bool FindPinchSorting(const std::vector<GeoPoint>& starts, double tol, size_t* first, size_t* second) {
  std::vector<size_t> order(starts.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return starts[a].x < starts[b].x || (starts[a].x == starts[b].x && a < b);
  });
  bool found = false;
  for (size_t k = 0; k < order.size(); ++k)
    for (size_t m = k + 1; m < order.size() && starts[order[m]].x - starts[order[k]].x <= tol; ++m) {
      if (PointDistance(starts[order[k]], starts[order[m]]) > tol) continue;
      const size_t i = std::min(order[k], order[m]), j = std::max(order[k], order[m]);
      if (!found || i < *first || (i == *first && j < *second)) {
        *first = i;
        *second = j;
        found = true;
      }
    }
  return found;
}

// The lists the pinch search works in, kept from contour to contour.
struct PinchScratch {
  std::vector<GeoNode*> nodes;
  std::vector<GeoPoint> starts;
  std::vector<std::pair<double, std::uint32_t>> byX;
};

// FindPinchSorting's answer. With every x finite the pairs it looks at are
// those whose x lie within tol, and it gives the least (i, j) of them whose
// starts are not farther apart than tol: a few starts are compared pair by
// pair in that order, more are sorted by x and index as it sorts them.
bool FindPinch(PinchScratch& scratch, double tol, size_t* first, size_t* second) {
  const std::vector<GeoPoint>& starts = scratch.starts;
  const size_t n = starts.size();
  bool finite = n < 0xffffffffu;
  for (const GeoPoint& p : starts) finite = finite && std::isfinite(p.x);
  if (!finite) return FindPinchSorting(starts, tol, first, second);
  const GeoPoint* const at = starts.data();
  if (n <= 32) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (std::fabs(at[j].x - at[i].x) <= tol && !(PointDistance(at[i], at[j]) > tol)) {
          *first = i;
          *second = j;
          return true;
        }
    return false;
  }
  auto& byX = scratch.byX;
  byX.resize(n);
  for (size_t k = 0; k < n; ++k) byX[k] = {starts[k].x, static_cast<std::uint32_t>(k)};
  std::sort(byX.begin(), byX.end());
  const std::pair<double, std::uint32_t>* const sorted = byX.data();
  bool found = false;
  for (size_t k = 0; k < n; ++k)
    for (size_t m = k + 1; m < n && sorted[m].first - sorted[k].first <= tol; ++m) {
      const size_t a = sorted[k].second, b = sorted[m].second;
      if (PointDistance(at[a], at[b]) > tol) continue;
      const size_t i = std::min(a, b), j = std::max(a, b);
      if (!found || i < *first || (i == *first && j < *second)) {
        *first = i;
        *second = j;
        found = true;
      }
    }
  return found;
}

}  // namespace

void SplitPinchedContours(GeoList* contours, double tol) {
  if (!contours) return;
  PinchScratch scratch;
  std::vector<GeoNode*>& nodes = scratch.nodes;
  std::vector<GeoPoint>& starts = scratch.starts;
  for (GeoNode* cn = contours->head; cn; cn = cn->next) {
    GeoContour* c = ContourOf(cn);
    if (!c->edges || !UpdateClosedFlag(c)) continue;
    // Each cut takes at least one edge away, so the loop ends.
    while (c->edges->count > 1) {
      nodes.clear();
      starts.clear();
      for (GeoNode* n = c->edges->head; n; n = n->next) {
        GeoPoint s{};
        // A line's start in place, as EdgeStartPoint evaluates it.
        if (!LineEdgePoint(EdgeOf(n), false, &s) && !EdgeStartPoint(EdgeOf(n), &s)) break;
        nodes.push_back(n);
        starts.push_back(s);
      }
      size_t i = 0, j = 0;
      if (nodes.size() != static_cast<size_t>(c->edges->count) || !FindPinch(scratch, tol, &i, &j)) break;
      GeoListPtr edges = NewGeoList();
      if (!edges) return;
      for (size_t k = i; k < j; ++k) {
        GeoEdge* e = EdgeOf(nodes[k]);
        if (!ListAppend(edges.get(), e)) return;
        ListRemoveNode(c->edges, nodes[k]);
      }
      GeoContour* loop = NewContour(c->owner, edges.get());
      if (!loop) {
        for (void* d : GeoListRange(edges.get())) ListAppend(c->edges, d);
        return;
      }
      edges.release();
      if (!ListAppend(contours, loop)) {
        FreeContour(loop);
        return;
      }
      // The new joint of each part meets only within tol: join it again.
      for (GeoContour* part : {c, loop}) {
        part->flags &= ~kContourJointsExact;
        NormalizeContour(part, tol);
        UpdateClosedFlag(part);
        UpdateContourBounds(part);
      }
    }
  }
}

namespace {
GeoList* ChainCurvesFrom(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, bool keepOpen, double tol,
                         std::vector<int>* starts) {
  GeoListPtr result = NewGeoList();
  if (!result) return nullptr;
  if (starts) starts->clear();
  if (!curves) return result.release();
  SplitForChaining(curves);
  GeoListPtr open = NewGeoList();
  if (!open) return nullptr;
  // The curves in their first order, for the places of the chains' starts.
  std::vector<const void*> order;
  std::vector<int> openStarts;
  size_t scan = 0;
  if (starts) {
    order.reserve(curves->count);
    for (void* d : GeoListRange(curves)) order.push_back(d);
  }
  // Small lists are scanned; larger ones go through the end-point grid.
  CurveEndIndex index;
  const bool indexed = curves->count > kIndexedChainCurves && index.Build(curves, tol);
  bool firstPass = true;
  while (curves->count > 0) {
    // Every curve before the first one left was taken.
    if (starts)
      for (const void* head = ListFirstData(curves); scan < order.size() && order[scan] != head;) ++scan;
    GeoContour* c = BuildChainWith(owner, curves, firstPass ? startCurve : nullptr, tol, indexed ? &index : nullptr);
    firstPass = false;
    if (!c) {
      // Nothing could be placed: drop the unusable first curve so the loop ends.
      auto* bad = static_cast<GeoCurve*>(ListFirstData(curves));
      ListRemoveHead(curves);
      if (indexed) index.Remove(bad);
      FreeCurve(bad);
      continue;
    }
    const bool closed = c->closed;
    if (ListAppend(closed ? result.get() : open.get(), c) && starts)
      (closed ? *starts : openStarts).push_back(static_cast<int>(scan));
  }
  if (keepOpen) {
    for (void* d : GeoListRange(open.get())) DissolveContour(static_cast<GeoContour*>(d), curves);
  } else {
    ListConcat(result.get(), open.get());
    if (starts) starts->insert(starts->end(), openStarts.begin(), openStarts.end());
  }
  return result.release();
}
}  // namespace

GeoList* ChainCurves(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, bool keepOpen, double tol) {
  return ChainCurvesFrom(owner, curves, startCurve, keepOpen, tol, nullptr);
}

GeoList* ChainCurvesWithStarts(GeoRegion* owner, GeoList* curves, bool keepOpen, double tol, std::vector<int>* starts) {
  return ChainCurvesFrom(owner, curves, nullptr, keepOpen, tol, starts);
}

namespace {

// True when the pieces of an exploded polyline join end to start in list
// order and no two of its vertices lie within tol of each other: the chain
// then grows from the first piece by each next one in turn, the only curve
// with an end within tol of the chain's end.
bool PolylinePiecesApart(const GeoList* pieces, double tol) {
  std::vector<GeoPoint> vertices;
  vertices.reserve(static_cast<size_t>(pieces->count) + 1);
  for (void* d : GeoListRange(pieces)) {
    const auto* curve = static_cast<const GeoCurve*>(d);
    GeoPoint s{}, e{};
    if (!GetCurveStartPoint(curve, &s) || !GetCurveEndPoint(curve, &e)) return false;
    if (vertices.empty()) {
      vertices.push_back(s);
    } else if (s.x != vertices.back().x || s.y != vertices.back().y) {
      return false;
    }
    vertices.push_back(e);
  }
  if (vertices.size() < 2) return false;
  std::vector<size_t> order(vertices.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return vertices[a].x < vertices[b].x; });
  for (size_t k = 0; k < order.size(); ++k)
    for (size_t m = k + 1; m < order.size() && vertices[order[m]].x - vertices[order[k]].x <= tol; ++m)
      if (PointDistance(vertices[order[k]], vertices[order[m]]) <= tol) return false;
  return true;
}

// The chain of such pieces, attached in list order as the growth would:
// each as it is, after the last, the contour's box grown by it; the closed
// flag the last attachment leaves, from the chain's two ends.
GeoContour* ChainPolylinePiecesInOrder(GeoRegion* owner, GeoList* pieces, double tol) {
  GeoListPtr edges = NewGeoList();
  if (!edges) return nullptr;
  GeoContour* c = NewContour(owner, edges.release());
  if (!c) return nullptr;
  GeoPoint cs{}, ce{};
  const auto* firstCurve = static_cast<const GeoCurve*>(ListFirstData(pieces));
  if (firstCurve && GetCurveStartPoint(firstCurve, &cs)) {
    GeoList* list = c->edges;
    const GeoCurve* last = nullptr;
    while (pieces->count > 0) {
      auto* curve = static_cast<GeoCurve*>(ListFirstData(pieces));
      GeoEdge* edge = NewEdge(c, curve, 1);
      if (!edge) break;
      if (!ListAppend(list, edge)) {
        edge->curve = nullptr;
        FreeEdge(edge);
        break;
      }
      if (list->count > 1)
        BoxUnionInPlace(&c->bounds, curve->bounds);
      else
        c->bounds = curve->bounds;
      ListRemoveHead(pieces);
      last = curve;
    }
    if (last && GetCurveEndPoint(last, &ce)) c->closed = PointDistance(cs, ce) <= std::fmax(tol, GeoAbsTol) ? 1 : 0;
  }
  if (!c->edges || c->edges->count == 0) {
    FreeContour(c);
    return nullptr;
  }
  NormalizeContour(c, tol);
  return c;
}

}  // namespace

GeoContour* ChainCurveSegments(GeoRegion* owner, const GeoCurve* polyline) {
  GeoList* pieces = ExplodePolyline(polyline, nullptr);
  if (!pieces) return nullptr;
  const double tol = 10 * GeoAbsTol;
  if (PolylinePiecesApart(pieces, std::fmax(tol, GeoAbsTol))) {
    GeoContour* c = ChainPolylinePiecesInOrder(owner, pieces, tol);
    FreeGeoList(pieces, FreeCurveData);
    return c;
  }
  // A long polyline's pieces go through the end index, as ChainCurves does.
  CurveEndIndex index;
  const bool indexed = pieces->count > kIndexedChainCurves && index.Build(pieces, tol);
  GeoContour* c = BuildChainWith(owner, pieces, nullptr, tol, indexed ? &index : nullptr);
  FreeGeoList(pieces, FreeCurveData);
  return c;
}
