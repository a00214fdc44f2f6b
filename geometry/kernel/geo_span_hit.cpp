/*
 * Turns the local parameters of a found hit into global ones, compares them with the hits already
 * listed, and then replaces, cancels, keeps or appends.
 */
#include "geometry/kernel/geo_span_hit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_tolerance.h"

int AddSpanHit(GeoList* list, double uA, double t0A, double t1A, int spanA, double uB, double t0B, double t1B,
               int spanB, const GeoPoint& point, double dist, int order) {
  double tA = t0A + uA * (t1A - t0A);
  double tB = t0B + uB * (t1B - t0B);
  for (GeoNode* node = list->head; node; node = node->next) {
    GeoHit* hit = HitOf(node);
    int k = std::max(std::abs(order), std::abs(hit->order));
    // A higher-order contact has less exact parameters, so the tolerance widens: a GeoEps of 1e-12
    // would give 1e-6 for order 2 and 1e-4 for order 3.
    double tol = k <= 1 ? GeoEps : (k == 2 ? std::sqrt(GeoEps) : std::pow(GeoEps, 1.0 / k));
    if (std::fabs(tA - hit->first.t) > tol || std::fabs(tB - hit->second.t) > tol) continue;
    if ((order < 0 && hit->order > 0) || dist < hit->dist) {
      *hit = GeoHit{point, dist, {tA, spanA, 0}, {tB, spanB, 0}, order, 0};
      return 0;
    }
    // A nearer duplicate has already replaced the old hit above, so only one that is no nearer
    // cancels.
    if (order < 0 && order == hit->order) {
      ListRemoveNode(list, node);
      FreeBlock(hit);
      return -1;
    }
    if (order > 0 && hit->order > 0) return 0;
  }
  auto* hit = static_cast<GeoHit*>(AllocBlock(sizeof(GeoHit)));
  if (!hit) return -2;
  *hit = GeoHit{point, dist, {tA, spanA, 0}, {tB, spanB, 0}, order, 0};
  if (!ListAppend(list, hit)) {
    FreeBlock(hit);
    return -2;
  }
  return 1;
}
