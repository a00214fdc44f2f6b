// The chaining of a boolean's result curves when their ends pair off: the
// nearest-end growth then only ever takes the partner of one of the chain's
// two ends, which is found without searching the remaining curves.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

// PointDistance, with the common case of one point twice (both give 0) quick.
inline double EndDistance(const GeoPoint& a, const GeoPoint& b) {
  return a.x == b.x && a.y == b.y ? 0.0 : PointDistance(a, b);
}

// The chain's nearest pair with a curve's ends, as the growth measures it:
// distances to the chain's end, then its start; the first of equals.
double PairedEndDistance(const GeoPoint& cs, const GeoPoint& ce, const GeoPoint& s, const GeoPoint& e, int* code) {
  const double d[4] = {EndDistance(ce, s), EndDistance(ce, e), EndDistance(cs, s), EndDistance(cs, e)};
  const int codes[4] = {10, 11, 0, 1};
  double m = d[0];
  *code = codes[0];
  for (int i = 1; i < 4; ++i)
    if (d[i] < m) {
      m = d[i];
      *code = codes[i];
    }
  return m;
}

}  // namespace

GeoList* ChainPairedCurves(GeoList* curves, double tol, std::vector<int>* starts) {
  if (!curves || !(tol > 0) || curves->count > GetBooleanShortcuts().pairedChainCurves) return nullptr;
  const int n = curves->count;
  const double eff = std::fmax(tol, GeoAbsTol);
  std::vector<GeoNode*> nodes;
  std::vector<GeoPoint> ends;  // of curve k: 2k its start, 2k + 1 its end
  nodes.reserve(n);
  ends.resize(2 * static_cast<size_t>(n));
  for (GeoNode* node = curves->head; node; node = node->next) {
    auto* c = static_cast<GeoCurve*>(node->data);
    const size_t k = nodes.size();
    if (!c || SplitsForChaining(c) || !GetCurveStartPoint(c, &ends[2 * k]) || !GetCurveEndPoint(c, &ends[2 * k + 1]))
      return nullptr;
    for (const GeoPoint& p : {ends[2 * k], ends[2 * k + 1]})
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    nodes.push_back(node);
  }
  if (static_cast<int>(nodes.size()) != n) return nullptr;
  // Each end's partner, the one end (of another curve) within tol; every
  // other end lies beyond both tol and GeoAbsTol, or the growth could choose
  // among several or close a chain early, and the general chaining decides.
  const int endCount = 2 * n;
  const GeoPoint* end = ends.data();
  std::vector<std::pair<double, int>> byX(endCount);
  for (int i = 0; i < endCount; ++i) byX[i] = {end[i].x, i};
  std::sort(byX.begin(), byX.end());
  std::vector<int> partner(endCount, -1);
  int* const mate = partner.data();
  const std::pair<double, int>* const sorted = byX.data();
  // Beyond twice the reach along either axis no rounding of the distance
  // brings two ends within it.
  const double reach = 2 * eff;
  for (int i = 0; i < endCount; ++i) {
    const int a = sorted[i].second;
    for (int j = i + 1; j < endCount && sorted[j].first - sorted[i].first <= reach; ++j) {
      const int b = sorted[j].second;
      if (std::fabs(end[b].y - end[a].y) > reach) continue;
      const double d = EndDistance(end[a], end[b]);
      if (d > eff) continue;
      if (d > tol || a / 2 == b / 2 || mate[a] >= 0 || mate[b] >= 0) return nullptr;
      mate[a] = b;
      mate[b] = a;
    }
  }
  GeoListPtr result = NewGeoList();
  GeoListPtr open = NewGeoList();
  if (!result || !open) return nullptr;
  if (starts) starts->clear();
  std::vector<int> openStarts;
  std::vector<char> taken(n, 0);
  int first = 0;  // the first curve no chain has taken
  while (first < n) {
    GeoListPtr edges = NewGeoList();
    GeoContour* c = edges ? NewContour(nullptr, edges.release()) : nullptr;
    // The first curve left, as it is; then the partner of an end, the one
    // nearer the chain (the earlier in the list on a tie), as the growth takes it.
    int csId = 2 * first, ceId = 2 * first + 1;
    GeoPoint cs = ends[csId], ce = ends[ceId];
    const int start = first;
    const bool grew =
        c && c->edges && ContourAddCurveLeavingClosed(c, static_cast<GeoCurve*>(nodes[first]->data), 1, 0, true);
    if (!grew) {
      // Out of memory: the first curve is dropped, as the general chaining does.
      if (c) FreeContour(c);
      FreeCurve(static_cast<GeoCurve*>(nodes[first]->data));
      ListRemoveNode(curves, nodes[first]);
      taken[first] = 1;
      while (first < n && taken[first]) ++first;
      continue;
    }
    c->closed = PointDistance(cs, ce) <= eff ? 1 : 0;
    taken[first] = 1;
    ListRemoveNode(curves, nodes[first]);
    while (PointDistance(cs, ce) > tol && curves->count > 0) {
      int best = -1, bestCode = -1;
      double bestD = 0;
      for (const int id : {partner[ceId], partner[csId]}) {
        if (id < 0 || taken[id / 2]) continue;
        const int k = id / 2;
        int code = -1;
        const double m = PairedEndDistance(cs, ce, ends[2 * k], ends[2 * k + 1], &code);
        if (best < 0 || m < bestD || (m == bestD && k < best)) {
          best = k;
          bestD = m;
          bestCode = code;
        }
      }
      if (best < 0 || bestD > tol) break;
      const bool atEnd = bestCode >= 10;
      const bool reversed = bestCode == 11 || bestCode == 0;
      if (!ContourAddCurveLeavingClosed(c, static_cast<GeoCurve*>(nodes[best]->data), reversed ? -1 : 1, 0, atEnd)) break;
      if (atEnd) {
        ceId = bestCode == 10 ? 2 * best + 1 : 2 * best;
        ce = ends[ceId];
      } else {
        csId = bestCode == 0 ? 2 * best + 1 : 2 * best;
        cs = ends[csId];
      }
      c->closed = PointDistance(cs, ce) <= eff ? 1 : 0;
      taken[best] = 1;
      ListRemoveNode(curves, nodes[best]);
    }
    while (first < n && taken[first]) ++first;
    NormalizeContour(c, tol);
    const bool closed = c->closed;
    if (ListAppend(closed ? result.get() : open.get(), c)) {
      if (starts) (closed ? *starts : openStarts).push_back(start);
    } else {
      FreeContour(c);
    }
  }
  ListConcat(result.get(), open.get());
  if (starts) starts->insert(starts->end(), openStarts.begin(), openStarts.end());
  return result.release();
}
