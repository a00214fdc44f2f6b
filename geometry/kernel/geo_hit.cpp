/*
 * Collects intersection hits in a list or a plain array without duplicates, and edits the newest
 * part of such a list. Both ways of adding compare the new hit with the stored ones from the
 * newest back through one shared test, which may overwrite the stored hit instead of adding
 * another. The list owns its hits, so removal unlinks the node first and then frees the block.
 */
#include "geometry/kernel/geo_hit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/kernel/geo_tolerance.h"

namespace {
double DuplicateTolerance(int order) {
  // A k-fold contact fixes its parameter only to about the k-th root of the error, so the
  // tolerance widens with the order: an epsilon of 1e-8 would give 1e-4 for order 2. Negative
  // orders use the plain epsilon.
  if (order <= 1) return GeoEps;
  if (order == 2) return std::sqrt(GeoEps);
  return std::pow(GeoEps, 1.0 / order);
}

// Whether the new hit duplicates hit, which it then may replace.
bool MergeDuplicateHit(GeoHit* hit, const GeoParam& param1, const GeoParam& param2, const GeoPoint& point, double dist,
                       std::int32_t order) {
  double tol = DuplicateTolerance(std::max(hit->order, order));
  if (std::fabs(hit->first.t - param1.t) > tol || std::fabs(hit->second.t - param2.t) > tol) return false;
  // An overlap end or end contact (negative order) displaces a crossing whatever their distances;
  // otherwise the smaller dist wins. The stored tag is left as it was.
  if ((order < 0 && hit->order > 0) || dist < hit->dist) {
    hit->first = {param1.t, param1.span, 0};
    hit->second = {param2.t, param2.span, 0};
    hit->point = point;
    hit->dist = dist;
    hit->order = order;
  }
  return true;
}
}  // namespace

bool AddHit(GeoList* list, const GeoParam& param1, const GeoParam& param2, const GeoPoint& point, double dist,
            std::int32_t order, std::int32_t tag) {
  if (!list) return false;
  for (GeoNode* node = list->tail; node; node = node->prev)
    if (MergeDuplicateHit(HitOf(node), param1, param2, point, dist, order)) return false;
  auto* hit = static_cast<GeoHit*>(AllocBlock(sizeof(GeoHit)));
  if (!hit) return false;
  *hit = GeoHit{point, dist, {param1.t, param1.span, 0}, {param2.t, param2.span, 0}, order, tag};
  if (!ListAppend(list, hit)) {
    // The list did not take the block, so it is still owned here.
    FreeSizedBlock(hit, sizeof(GeoHit));
    return false;
  }
  return true;
}

int AddHitTo(GeoHit* hits, int count, const GeoParam& param1, const GeoParam& param2, const GeoPoint& point, double dist,
             std::int32_t order, std::int32_t tag) {
  for (int i = count - 1; i >= 0; --i)
    if (MergeDuplicateHit(&hits[i], param1, param2, point, dist, order)) return count;
  hits[count] = GeoHit{point, dist, {param1.t, param1.span, 0}, {param2.t, param2.span, 0}, order, tag};
  return count + 1;
}

void SwapHitSides(GeoList* list, int n) {
  if (!list) return;
  GeoNode* node = list->tail;
  for (int i = 0; i < n && node; ++i, node = node->prev) {
    GeoHit* hit = HitOf(node);
    std::swap(hit->first.t, hit->second.t);
    std::swap(hit->first.span, hit->second.span);
  }
}

int RemoveHitsAtParam(const GeoParam& param, int side, GeoList* list, int n) {
  if (!list) return 0;
  int removed = 0;
  GeoNode* node = list->tail;
  // i counts the nodes visited, removed ones included, so the window stays the n hits that were
  // last on entry.
  for (int i = 0; i < n && node; ++i) {
    GeoNode* prev = node->prev;
    GeoHit* hit = HitOf(node);
    const GeoParam& p = side == 1 ? hit->first : hit->second;
    // Overlap ends and end contacts have negative order and stay.
    if (hit->order > 0 && p.span == param.span && std::fabs(p.t - param.t) <= GeoEps) {
      ListRemoveNode(list, node);
      FreeSizedBlock(hit, sizeof(GeoHit));
      ++removed;
    }
    node = prev;
  }
  return removed;
}

int RemoveSelfJointHits(GeoList* list, GeoNode* mark) {
  int removed = 0;
  GeoNode* node = mark ? mark->next : list->head;
  while (node) {
    // Fetched before the node can be removed.
    GeoNode* next = node->next;
    GeoHit* hit = HitOf(node);
    if (std::fabs(hit->first.t - hit->second.t) <= GeoAbsTol) {
      ListRemoveNode(list, node);
      FreeSizedBlock(hit, sizeof(GeoHit));
      ++removed;
    }
    node = next;
  }
  return removed;
}
