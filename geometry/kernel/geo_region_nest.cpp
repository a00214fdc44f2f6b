#include "geometry/kernel/geo_region_nest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

GeoContour* KeyContour(const NestingKey* key) { return key->pos.edge ? key->pos.edge->owner : nullptr; }

GeoListPtr CurvesOf(const GeoContour* contour) {
  GeoListPtr list = NewGeoList();
  if (!list || !contour->edges) return list;
  for (void* d : GeoListRange(contour->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (edge->curve) ListAppend(list.get(), edge->curve);
  }
  return list;
}

// Box of all the contour's curves; false when some edge has none.
bool CurveBoundsOf(const GeoContour* contour, GeoBox* box) {
  if (!contour->edges || contour->edges->count == 0) return false;
  bool first = true;
  for (void* d : GeoListRange(contour->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (!edge->curve) return false;
    const GeoBox& b = edge->curve->bounds;
    if (first) {
      *box = b;
      first = false;
    } else {
      // GeoMin and GeoMax: the box is only compared and moved by margins.
      *box = {GeoMin(box->xmin, b.xmin), GeoMin(box->ymin, b.ymin), GeoMax(box->xmax, b.xmax), GeoMax(box->ymax, b.ymax)};
    }
  }
  return true;
}

// A point beyond the bounds of a contour's curves lies outside it, which
// never excludes a direct child; only nearby contours need the ray.
bool MayContain(const GeoBox* box, const GeoPoint& p) {
  if (!box) return true;
  const double m = 10 * GeoEps + GeoAbsTol;
  return p.x >= box->xmin - m && p.x <= box->xmax + m && p.y >= box->ymin - m && p.y <= box->ymax + m;
}

// The side of `other` on which the contour lies, from its start point p; when
// p is on `other` (loops touching at a vertex), from the first edge midpoint
// that is not.
PointSide ContourSide(const GeoContour* other, const GeoContour* contour, const GeoPoint& p) {
  PointSide side = PointInContour(other, p);
  if (side != PointSide::On) return side;
  for (void* d : GeoListRange(contour->edges)) {
    GeoPoint m{};
    if (!GetCurveMidPoint(static_cast<GeoEdge*>(d)->curve, &m)) continue;
    PointSide at = PointInContour(other, m);
    if (at != PointSide::On) return at;
  }
  return side;
}

// True when the contour, from p (or the first edge midpoint not on `other`),
// lies inside `other`, by the crossings alone: a loop of no area has no
// orientation to read a side from, and contains nothing.
bool ContourInside(const GeoContour* other, const GeoContour* contour, const GeoPoint& p) {
  GeoListPtr curves = CurvesOf(other);
  PointSide where = PointInCurves(curves.get(), p);
  if (where == PointSide::On) {
    for (void* d : GeoListRange(contour->edges)) {
      GeoPoint m{};
      if (!GetCurveMidPoint(static_cast<GeoEdge*>(d)->curve, &m)) continue;
      where = PointInCurves(curves.get(), m);
      if (where != PointSide::On) break;
    }
  }
  return where == PointSide::Inside;
}

// IsDirectChild with the boxes of the key contours computed once (by key).
bool IsDirectChildWith(const GeoList* keys, const GeoContour* contour,
                       const std::unordered_map<const NestingKey*, GeoBox>* boxes) {
  GeoPoint p{};
  if (!ContourStartPoint(contour, &p)) return true;
  for (void* d : GeoListRange(keys)) {
    auto* key = static_cast<NestingKey*>(d);
    GeoContour* other = KeyContour(key);
    if (!other || other == contour) continue;
    GeoBox own{};
    const GeoBox* box = nullptr;
    if (boxes) {
      auto it = boxes->find(key);
      if (it != boxes->end()) box = &it->second;
    } else if (CurveBoundsOf(other, &own)) {
      box = &own;
    }
    if (!MayContain(box, p)) continue;
    if (ContourInside(other, contour, p)) return false;
  }
  return true;
}

}  // namespace

PointSide PointInContour(const GeoContour* contour, const GeoPoint& point) {
  if (!contour) return PointSide::Right;
  GeoListPtr curves = CurvesOf(contour);
  PointSide where = PointInCurves(curves.get(), point);
  if (where == PointSide::On) return PointSide::On;
  const int side = ChordContourOrientation(contour);
  bool clockwise = (side >= 0 ? side : ContourOrientation(contour)) == 1;
  bool inside = where == PointSide::Inside;
  return inside != clockwise ? PointSide::Left : PointSide::Right;
}

double NestingKeyArea(const NestingKey* key) {
  if (std::isnan(key->area)) const_cast<NestingKey*>(key)->area = ContourSignedArea(KeyContour(key));
  return key->area;
}

int ChordContourOrientation(const GeoContour* c) {
  if (!c || !c->closed || !c->edges) return -1;
  GeoPoint o{};
  BoxCentre(c->bounds, &o);  // the reference of ContourSignedArea
  ChordSides sides(o);
  for (const GeoNode* n = c->edges->head; n; n = n->next) sides.Add(EdgeOf(n));
  return sides.Side();
}

bool CompareNestingKeys(const void* pa, const void* pb) {
  auto* a = static_cast<const NestingKey*>(pa);
  auto* b = static_cast<const NestingKey*>(pb);
  if (std::fabs(a->x - b->x) > GeoAbsTol) return a->x > b->x;
  const double A = NestingKeyArea(a), B = NestingKeyArea(b);
  if (std::fabs(std::fabs(A) - std::fabs(B)) <= GeoAbsTol) return a->counterClockwise != 0;
  return A > B;
}

namespace {

// True when CompareNestingKeys orders the sorted keys as a total preorder:
// x-ties (within GeoAbsTol) form groups whose members all tie, and within a
// group the keys that compare equal both ways stand together. A bubble sort
// and a stable merge sort then give the same order.
bool IsConsistentNestingOrder(const std::vector<void*>& s) {
  const size_t n = s.size();
  auto x = [&](size_t i) { return static_cast<const NestingKey*>(s[i])->x; };
  size_t a = 0;
  double previousMin = 0;
  while (a < n) {
    size_t b = a + 1;
    while (b < n && std::fabs(x(b - 1) - x(b)) <= GeoAbsTol) ++b;
    double lo = x(a), hi = x(a);
    for (size_t k = a; k < b; ++k) lo = GeoMin(lo, x(k)), hi = GeoMax(hi, x(k));  // compared only: either zero alike
    if (!(hi - lo <= GeoAbsTol)) return false;
    if (a > 0 && !(previousMin - hi > GeoAbsTol)) return false;
    previousMin = lo;
    if (b - a >= 2) {
      // Areas all within GeoAbsTol of each other (as of holes of one size
      // in a column): every pair compares by the first key's orientation,
      // so the group is in order exactly when all but its last key run
      // counter-clockwise, and the classes below then always hold.
      double areaLo = 0, areaHi = 0;
      bool finite = true;
      for (size_t k = a; k < b && finite; ++k) {
        const double u = std::fabs(NestingKeyArea(static_cast<const NestingKey*>(s[k])));
        finite = std::isfinite(u);
        areaLo = k == a || u < areaLo ? u : areaLo;
        areaHi = k == a || u > areaHi ? u : areaHi;
      }
      if (finite && areaHi - areaLo <= GeoAbsTol) {
        for (size_t k = a; k + 1 < b; ++k)
          if (static_cast<const NestingKey*>(s[k])->counterClockwise == 0) return false;
        a = b;
        continue;
      }
    }
    // Within the group: every pair in order, and the pairs in order both
    // ways contiguous classes.
    std::vector<size_t> cls(b - a);
    for (size_t i = a; i < b; ++i) {
      cls[i - a] = i == a ? 0 : cls[i - a - 1] + (CompareNestingKeys(s[i], s[i - 1]) ? 0 : 1);
      for (size_t j = i + 1; j < b; ++j) {
        if (!CompareNestingKeys(s[i], s[j])) return false;
      }
    }
    for (size_t i = a; i < b; ++i)
      for (size_t j = i + 1; j < b; ++j)
        if (CompareNestingKeys(s[j], s[i]) != (cls[i - a] == cls[j - a])) return false;
    a = b;
  }
  return true;
}

}  // namespace

void SortNestingKeys(GeoList* keys) {
  if (!keys || keys->count <= 1) return;
  std::vector<void*> order;
  order.reserve(keys->count);
  for (void* d : GeoListRange(keys)) order.push_back(d);
  // Bottom-up merge sort that takes from the right only when the pair is out
  // of order, as the list's bubble sort swaps: stable for any comparator.
  std::vector<void*> sorted = order, buffer(order.size());
  const size_t n = sorted.size();
  for (size_t width = 1; width < n; width *= 2) {
    void* const* const from = sorted.data();
    void** const to = buffer.data();
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) to[k++] = CompareNestingKeys(from[i], from[j]) ? from[i++] : from[j++];
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    sorted.swap(buffer);
  }
  if (!IsConsistentNestingOrder(sorted)) {
    // Ties the comparator does not order consistently: the bubble sort's own
    // answer, which depends on the order the keys came in.
    SortGeoList(keys, CompareNestingKeys);
    return;
  }
  size_t k = 0;
  for (GeoNode* node = keys->head; node; node = node->next) node->data = sorted[k++];
}

void SetNestingKeyOrientation(NestingKey* key, const GeoContour* c) {
  if (int side = ChordContourOrientation(c); side >= 0) {
    key->counterClockwise = side == 0 ? 1 : 0;
  } else {
    key->area = ContourSignedArea(c);
    key->counterClockwise = !(std::fabs(key->area) <= GeoAbsTol) && key->area > 0 ? 1 : 0;
  }
}

namespace {
// ContourOrientation of the contour from its signed area, known.
int OrientationOfArea(const GeoContour* c, double area) {
  if (!c || !c->closed) return 2;
  if (std::fabs(area) <= GeoAbsTol) return 2;
  return area > 0 ? 0 : 1;
}

// ContourNestingKeys; `unturned`, when given, the areas the contours of the
// list (by their place) had before they were turned about, NaN for the others.
GeoList* ContourNestingKeysWith(const GeoList* contours, const std::vector<double>* unturned) {
  GeoListPtr keys = NewGeoList();
  if (!keys) return nullptr;
  size_t place = 0;
  for (void* d : GeoListRange(contours)) {
    auto* c = static_cast<GeoContour*>(d);
    const size_t at = place++;
    if (!UpdateClosedFlag(c)) continue;
    auto* key = static_cast<NestingKey*>(AllocRecordBlock(sizeof(NestingKey)));
    if (!key) {
      FreeGeoList(keys.release(), FreeBlock);
      return nullptr;
    }
    *key = NestingKey{};
    key->x = RightmostPointOfContour(c, &key->pos);
    key->pos.edge = key->pos.edge ? key->pos.edge : FirstEdge(c);
    // ContourOrientation of the closed contour, from its chords when they
    // decide; the area is computed when the sort needs it.
    SetNestingKeyOrientation(key, c);
    if (unturned && at < unturned->size()) key->unturnedArea = (*unturned)[at];
    if (!ListAppend(keys.get(), key)) {
      FreeBlock(key);
      FreeGeoList(keys.release(), FreeBlock);
      return nullptr;
    }
  }
  SortNestingKeys(keys.get());
  return keys.release();
}
}  // namespace

GeoList* ContourNestingKeys(const GeoList* contours) { return ContourNestingKeysWith(contours, nullptr); }

bool IsDirectChild(const GeoList* keys, const GeoContour* contour) {
  return IsDirectChildWith(keys, contour, nullptr);
}

void TakeNextRegion(GeoList* contours, GeoList* keys, GeoList* out) {
  if (!keys || keys->count == 0) return;
  auto* first = static_cast<NestingKey*>(keys->head->data);
  GeoContour* outer = KeyContour(first);
  bool ccw = first->counterClockwise != 0;
  ListRemoveHead(keys);
  FreeBlock(first);
  ListRemoveData(contours, outer);
  if (!ccw) SetContourOrientation(outer, true);
  GeoListPtr members = NewGeoList();
  if (!members || !ListAppend(members.get(), outer)) {
    FreeContour(outer);
    return;
  }
  std::unordered_map<const NestingKey*, GeoBox> boxes;
  for (void* d : GeoListRange(keys)) {
    auto* key = static_cast<NestingKey*>(d);
    GeoBox box{};
    if (KeyContour(key) && CurveBoundsOf(KeyContour(key), &box)) boxes[key] = box;
  }
  for (void* d : GeoListRange(keys)) {
    auto* key = static_cast<NestingKey*>(d);
    key->direct = IsDirectChildWith(keys, KeyContour(key), &boxes) ? 1 : 0;
  }
  GeoNode* node = keys->head;
  while (node) {
    GeoNode* next = node->next;
    auto* key = static_cast<NestingKey*>(node->data);
    GeoContour* c = KeyContour(key);
    GeoPoint p{};
    if (outer->bounds.xmin <= key->x && key->direct && ContourStartPoint(c, &p)) {
      PointSide side = ContourSide(outer, c, p);
      if (side == PointSide::Left || side == PointSide::On) {
        SetContourOrientation(c, false);
        if (ListAppend(members.get(), c)) {
          ListRemoveData(contours, c);
          ListRemoveNode(keys, node);
          FreeBlock(key);
        }
      }
    }
    node = next;
  }
  GeoRegion* region = NewRegion(members.get());
  if (!region) {
    FreeGeoList(members.release(), FreeContourData);
    return;
  }
  members.release();
  if (!ListAppend(out, region)) FreeRegion(region);
}

namespace {

// One closed contour while the regions are taken: its curves banded once for
// the many point tests against it, and the orientation PointInContour reads,
// which stays as it is until the contour is taken.
struct NestEntry {
  NestingKey* key = nullptr;
  GeoContour* contour = nullptr;
  bool hasBox = false;
  GeoBox box{};
  bool hasStart = false;
  GeoPoint start{};
  GeoListPtr curves;
  std::unique_ptr<CurveBands> bands;
  int clockwise = -1;            // unknown until asked
  std::vector<int> near;         // keys whose start point lies in this one's box
  // Of each of those, what PointInCurves gave for its start point against
  // this one's curves, once asked; the curves stay as they are meanwhile.
  std::vector<PointSide> nearWhere;
  std::vector<bool> nearAsked;
  int containers = 0;            // keys this one's start point lies inside, not taken yet
  bool taken = false;
};

// PointInContour with the entry's orientation, from what PointInCurves gave
// against its curves.
PointSide EntrySideOf(NestEntry& e, PointSide where) {
  if (where == PointSide::On) return PointSide::On;
  if (e.clockwise < 0) {
    const int side = ChordContourOrientation(e.contour);
    e.clockwise = (side >= 0 ? side : ContourOrientation(e.contour)) == 1 ? 1 : 0;
  }
  const bool inside = where == PointSide::Inside;
  return inside != (e.clockwise == 1) ? PointSide::Left : PointSide::Right;
}

// PointInContour with the entry's banded curves and orientation.
PointSide EntryPointSide(NestEntry& e, const GeoPoint& point) {
  if (!e.bands) {
    e.curves = CurvesOf(e.contour);
    e.bands = std::make_unique<CurveBands>(e.curves.get());
  }
  return EntrySideOf(e, PointInCurves(*e.bands, point));
}

// ContourSide against the entry; `known`, when given, what PointInCurves
// gave for p against the entry's curves.
PointSide EntryContourSide(NestEntry& other, const GeoContour* contour, const GeoPoint& p,
                           const PointSide* known = nullptr) {
  PointSide side = known ? EntrySideOf(other, *known) : EntryPointSide(other, p);
  if (side != PointSide::On) return side;
  for (void* d : GeoListRange(contour->edges)) {
    GeoPoint m{};
    if (!GetCurveMidPoint(static_cast<GeoEdge*>(d)->curve, &m)) continue;
    PointSide at = EntryPointSide(other, m);
    if (at != PointSide::On) return at;
  }
  return side;
}

// SetContourOrientation leaves a loop of less area than the tolerance as it
// is: a sliver hole would then add its area to the region. Its area's sign
// still tells which way it runs.
void TurnByAreaSign(GeoContour* c, bool counterClockwise) {
  if (ContourOrientation(c) != 2) return;
  const double area = ContourSignedArea(c);
  if (area != 0 && (area > 0) != counterClockwise) ReverseContour(c);
}

// SetContourOrientation(c, false) and then TurnByAreaSign(c, false), the
// area found once of each state of the contour: the key's for the contour
// as it is, and the one before it was turned about when it turns back.
void OrientHole(GeoContour* c, const NestingKey* key) {
  if (!c) return;
  double area = 0;
  bool known = false;  // area is of the contour as it is now
  if (c->closed) {
    area = NestingKeyArea(key);
    known = true;
  }
  int side = OrientationOfArea(c, area);
  if (c->closed && side == 0) {
    ReverseContour(c);
    known = !std::isnan(key->unturnedArea);
    area = known ? key->unturnedArea : 0;
    side = known ? OrientationOfArea(c, area) : ContourOrientation(c);
  }
  if (side != 2) return;
  if (!known) area = ContourSignedArea(c);
  if (area != 0 && area > 0) ReverseContour(c);
}

// True when the contour, from its start point p (or the first edge midpoint
// not on the entry's curves), lies inside the entry. Decided by the crossings
// alone: a loop of no area has no orientation to read a side from, and
// contains nothing. *atP: what PointInCurves gave for p.
bool EntryContains(NestEntry& other, const GeoContour* contour, const GeoPoint& p, PointSide* atP) {
  if (!other.bands) {
    other.curves = CurvesOf(other.contour);
    other.bands = std::make_unique<CurveBands>(other.curves.get());
  }
  PointSide where = PointInCurves(*other.bands, p);
  *atP = where;
  if (where == PointSide::On) {
    for (void* d : GeoListRange(contour->edges)) {
      GeoPoint m{};
      if (!GetCurveMidPoint(static_cast<GeoEdge*>(d)->curve, &m)) continue;
      where = PointInCurves(*other.bands, m);
      if (where != PointSide::On) break;
    }
  }
  return where == PointSide::Inside;
}

// The regions TakeNextRegion takes one by one from the sorted keys, with the
// containment of every pair of contours decided once: only contours whose
// start point lies in another's box are tested against it, and a key is a
// direct child while none of the contours containing it is left. False (and
// nothing changed) when some key has no contour.
bool NestSortedKeys(GeoList* contours, GeoList* keys, GeoList* out) {
  const int n = keys->count;
  std::vector<NestEntry> entryStore(n);
  NestEntry* const entries = entryStore.data();  // plain: every walk below indexes it
  {
    int k = 0;
    for (void* d : GeoListRange(keys)) {
      NestEntry& e = entries[k++];
      e.key = static_cast<NestingKey*>(d);
      e.contour = KeyContour(e.key);
      if (!e.contour) return false;
    }
  }
  std::vector<int> boxless;
  for (int k = 0; k < n; ++k) {
    NestEntry& e = entries[k];
    e.hasBox = CurveBoundsOf(e.contour, &e.box);
    e.hasStart = ContourStartPoint(e.contour, &e.start);
    if (!e.hasBox) boxless.push_back(k);
  }
  // Start points by x, to find those in each box.
  std::vector<int> byX;
  for (int k = 0; k < n; ++k)
    if (entries[k].hasStart) byX.push_back(k);
  std::sort(byX.begin(), byX.end(), [&](int a, int b) { return entries[a].start.x < entries[b].start.x; });
  // Many contours: the finite start points also on a grid of about one a
  // cell, so that a small box looks at the points of its cells only. The box
  // test then keeps the same points the walk along x would.
  std::vector<int> cellStart, cellMembers, unplaced;
  int gnx = 0, gny = 0;
  double gx0 = 0, gy0 = 0, gw = 1, gh = 1;
  if (byX.size() >= 64) {
    double x1 = -1e300, y1 = -1e300;
    gx0 = gy0 = 1e300;
    for (int k : byX) {
      const GeoPoint& p = entries[k].start;
      if (!(std::isfinite(p.x) && std::isfinite(p.y))) continue;
      gx0 = std::min(gx0, p.x);
      gy0 = std::min(gy0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    const double w = x1 - gx0, h = y1 - gy0, count = static_cast<double>(byX.size());
    if (w >= 0 && h >= 0 && std::isfinite(w) && std::isfinite(h)) {
      const double side = std::fmax(std::sqrt(w * h / count), std::fmax(w, h) / count);
      FitGridCells(w, h, side, 1024.0, &gnx, &gny, &gw, &gh);
      cellStart.assign(static_cast<size_t>(gnx) * gny + 1, 0);
      auto cellOf = [&](const GeoPoint& p) {
        return static_cast<size_t>(GridCell(p.y, gy0, gh, gny)) * gnx + GridCell(p.x, gx0, gw, gnx);
      };
      for (int k : byX) {
        const GeoPoint& p = entries[k].start;
        if (std::isfinite(p.x) && std::isfinite(p.y))
          ++cellStart[cellOf(p) + 1];
        else
          unplaced.push_back(k);
      }
      for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
      cellMembers.resize(cellStart.back());
      std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
      for (int k : byX) {
        const GeoPoint& p = entries[k].start;
        if (std::isfinite(p.x) && std::isfinite(p.y)) cellMembers[fill[cellOf(p)]++] = k;
      }
    }
  }
  // Container and contained, found by container in order.
  std::vector<std::pair<int, int>> containment;
  for (int o = 0; o < n; ++o) {
    NestEntry& e = entries[o];
    if (e.hasBox) {
      const double m = 10 * GeoEps + GeoAbsTol;  // MayContain's margin
      if (gnx > 0) {
        const int* const cellStarts = cellStart.data();
        const int* const members = cellMembers.data();
        const int i0 = GridCell(e.box.xmin - m, gx0, gw, gnx), i1 = GridCell(e.box.xmax + m, gx0, gw, gnx);
        const int j0 = GridCell(e.box.ymin - m, gy0, gh, gny), j1 = GridCell(e.box.ymax + m, gy0, gh, gny);
        for (int j = j0; j <= j1; ++j)
          for (int i = i0; i <= i1; ++i) {
            const size_t c = static_cast<size_t>(j) * gnx + i;
            for (int at = cellStarts[c]; at < cellStarts[c + 1]; ++at) {
              const int k = members[at];
              if (k != o && MayContain(&e.box, entries[k].start)) e.near.push_back(k);
            }
          }
        for (int k : unplaced)
          if (k != o && MayContain(&e.box, entries[k].start)) e.near.push_back(k);
      } else {
        auto first = std::lower_bound(byX.begin(), byX.end(), e.box.xmin - m,
                                      [&](int k, double x) { return entries[k].start.x < x; });
        for (auto it = first; it != byX.end() && entries[*it].start.x <= e.box.xmax + m; ++it)
          if (*it != o && MayContain(&e.box, entries[*it].start)) e.near.push_back(*it);
      }
    } else {
      for (int k = 0; k < n; ++k)
        if (k != o && entries[k].hasStart) e.near.push_back(k);
    }
    std::sort(e.near.begin(), e.near.end());
    e.nearWhere.assign(e.near.size(), PointSide::Undecided);
    e.nearAsked.assign(e.near.size(), false);
    for (size_t i = 0; i < e.near.size(); ++i) {
      const int k = e.near[i];
      NestEntry& child = entries[k];
      if (child.contour == e.contour) continue;
      PointSide where = PointSide::Undecided;
      if (EntryContains(e, child.contour, child.start, &where)) {
        containment.push_back({o, k});
        ++child.containers;
      }
      e.nearWhere[i] = where;
      e.nearAsked[i] = true;
    }
  }
  // The keys each one contains, from the pairs found (by container).
  std::vector<int> containsStart(static_cast<size_t>(n) + 1, 0);
  for (const auto& [o, k] : containment) ++containsStart[o + 1];
  for (int o = 0; o < n; ++o) containsStart[o + 1] += containsStart[o];
  auto release = [&](int o) {
    for (int i = containsStart[o]; i < containsStart[o + 1]; ++i) --entries[containment[i].second].containers;
  };
  // The contours taken into regions, sorted once all are taken.
  std::vector<const GeoContour*> moved;
  moved.reserve(n);
  std::vector<int> holes;
  int next = 0;
  while (true) {
    while (next < n && entries[next].taken) ++next;
    if (next == n) break;
    NestEntry& first = entries[next];
    first.taken = true;
    release(next);
    GeoContour* outer = first.contour;
    moved.push_back(outer);
    if (!first.key->counterClockwise) {
      SetContourOrientation(outer, true);
      TurnByAreaSign(outer, true);
      first.clockwise = -1;
    }
    GeoListPtr members = NewGeoList();
    if (!members || !ListAppend(members.get(), outer)) {
      FreeContour(outer);
      continue;
    }
    holes.clear();
    for (size_t i = 0; i < first.near.size(); ++i) {
      const int k = first.near[i];
      NestEntry& c = entries[k];
      if (c.taken || c.containers != 0 || !(outer->bounds.xmin <= c.key->x)) continue;
      const PointSide side =
          EntryContourSide(first, c.contour, c.start, first.nearAsked[i] ? &first.nearWhere[i] : nullptr);
      if (side != PointSide::Left && side != PointSide::On) continue;
      OrientHole(c.contour, c.key);
      if (ListAppend(members.get(), c.contour)) {
        moved.push_back(c.contour);
        c.taken = true;
        holes.push_back(k);
      }
    }
    for (int k : holes) release(k);
    GeoRegion* region = NewRegion(members.get());
    if (!region) {
      FreeGeoList(members.release(), FreeContourData);
      continue;
    }
    members.release();
    if (!ListAppend(out, region)) FreeRegion(region);
  }
  std::sort(moved.begin(), moved.end(), std::less<const GeoContour*>());
  for (GeoNode* node = contours->head; node;) {
    GeoNode* after = node->next;
    if (std::binary_search(moved.begin(), moved.end(), static_cast<const GeoContour*>(node->data),
                           std::less<const GeoContour*>()))
      ListRemoveNode(contours, node);
    node = after;
  }
  FreeGeoList(keys, FreeBlock);
  return true;
}

}  // namespace

namespace {
GeoList* NestContoursWith(GeoList* contours, GeoList* out, const std::vector<double>* unturned) {
  GeoListPtr created;
  if (!out) {
    created = NewGeoList();
    if (!created) return nullptr;
    out = created.get();
  }
  GeoList* keys = ContourNestingKeysWith(contours, unturned);
  if (keys && !NestSortedKeys(contours, keys, out)) {
    while (keys->count > 0) {
      int before = keys->count;
      TakeNextRegion(contours, keys, out);
      if (keys->count >= before) break;  // no progress: out of memory
    }
    FreeGeoList(keys, FreeBlock);
  }
  created.release();
  return out;
}
}  // namespace

GeoList* NestContours(GeoList* contours, GeoList* out) { return NestContoursWith(contours, out, nullptr); }

GeoList* OrientAndNestContours(GeoList* contours, GeoList* out) {
  // SetContourOrientation(c, true), keeping the area of each contour turned.
  std::vector<double> unturned;
  unturned.reserve(contours ? contours->count : 0);
  for (void* d : GeoListRange(contours)) {
    auto* c = static_cast<GeoContour*>(d);
    double before = std::numeric_limits<double>::quiet_NaN();
    if (c && c->closed) {
      const double area = ContourSignedArea(c);
      if (OrientationOfArea(c, area) != 0) {
        ReverseContour(c);
        before = area;
      }
    }
    unturned.push_back(before);
  }
  GeoList* result = NestContoursWith(contours, out, &unturned);
  FreeGeoList(contours, FreeContourData);  // open chains left behind
  return result;
}

GeoList* BuildOrientedContours(GeoList* curves, GeoCurve* startCurve, double tol, GeoList* out) {
  GeoList* contours = ChainCurves(nullptr, curves, startCurve, false, tol);
  if (!contours) return nullptr;
  return OrientAndNestContours(contours, out);
}

void MakeOuterContourFirst(GeoList* contours) {
  if (!contours || contours->count == 0) return;
  GeoNode* best = nullptr;
  double bestX = 0;
  for (GeoNode* n = contours->head; n; n = n->next) {
    double x = RightmostPointOfContour(ContourOf(n), nullptr);
    if (!best || x > bestX) {
      best = n;
      bestX = x;
    }
  }
  for (GeoNode* n = contours->head; n; n = n->next) SetContourOrientation(ContourOf(n), n == best);
  MoveNodeToFront(contours, best);
}

GeoRegion* BuildRegionFromCurves(GeoList* curves, GeoCurve* startCurve, double tol) {
  GeoList* contours = ChainCurves(nullptr, curves, startCurve, false, tol);
  if (!contours) return nullptr;
  if (contours->count == 0) {
    DeleteGeoList(contours);
    return nullptr;
  }
  MakeOuterContourFirst(contours);
  GeoContour* outer = ContourOf(contours->head);
  GeoNode* node = contours->head->next;
  while (node) {
    GeoNode* next = node->next;
    GeoContour* c = ContourOf(node);
    GeoPoint p{};
    GeoEdge* first = FirstEdge(c);
    if (!(first && first->curve && GetCurveMidPoint(first->curve, &p)) && !ContourStartPoint(c, &p)) p = {};
    if (PointInContour(outer, p) != PointSide::Left) {
      ListRemoveNode(contours, node);
      DissolveContour(c, curves);
    }
    node = next;
  }
  GeoRegion* region = NewRegion(contours);
  if (!region) FreeGeoList(contours, FreeContourData);
  return region;
}
