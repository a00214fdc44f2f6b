/*
 * Narrows each intersection to single Bezier spans and leaves the numerical solution to the span
 * intersectors. Spline pairs and self-intersection recurse over SubRange views, which borrow the
 * spline's arrays and are halved until one span is left, and are dropped once their boxes are too
 * far apart or their range misses them. Lines and arcs are handled in one walk over the spans,
 * with a visitor and a context that holds the running count. Both remember the list tail first,
 * because the hits added behind it are rewritten afterwards into the parameters of the line or
 * circle.
 */
#include "geometry/kernel/geo_spline_intersect.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_span_cone.h"
#include "geometry/kernel/geo_span_intersect.h"
#include "geometry/kernel/geo_span_query.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
// A run of spans of a spline: pole and knot suffixes, own n, the global index
// of its first span, the range to intersect and the box of its poles.
struct SubRange {
  // Borrowed from the spline, which must outlive the range; a pole is three doubles, so a suffix
  // that skips o knots skips 3 * o doubles here.
  const double* poles;
  const double* knots;
  int n;
  int k;
  int base;
  double offset;
  double start;
  double end;
  GeoBox box;
  // False when no box could be made from the poles; Rejected then drops the whole run.
  bool boxOk;
};

SubRange WholeRange(const GeoSpline& s, const GeoParam& start, const GeoParam& end) {
  SubRange r{s.poles, s.knots, s.n, s.order, s.order - 1, s.offset, start.t, end.t, {}, false};
  r.boxOk = BoxOfWeightedPoints(r.poles, r.n, &r.box);
  return r;
}

bool Rejected(const SubRange& r) { return !r.boxOk || r.end < r.knots[r.k - 1] || r.start > r.knots[r.n]; }

void Halve(const SubRange& r, SubRange* first, SubRange* second) {
  // m is both the pole count of the first half and the knot index where the halves meet, and they
  // share k - 1 poles. With k = 4 and n = 7, m = 5 and o = 2: the first half keeps knots[3] to
  // knots[5], the second starts at pole 2 and covers knots[5] to knots[7]. The run must have n >
  // k, or the first half would get fewer than k poles.
  const int m = (r.n + r.k - 1) / 2;
  const int o = m - r.k + 1;
  *first = r;
  first->n = m;
  *second = r;
  second->poles = r.poles + 3 * o;
  second->knots = r.knots + o;
  second->n = r.n - o;
  second->base = r.base + o;
  first->boxOk = BoxOfWeightedPoints(first->poles, first->n, &first->box);
  second->boxOk = BoxOfWeightedPoints(second->poles, second->n, &second->box);
}

// Bezier poles of a single-span run clipped to its range; false when empty.
bool ExtractClippedSpan(const SubRange& r, double* out, double* t0, double* t1) {
  const int k = r.k;
  const double a = r.knots[k - 1], b = r.knots[k];
  // A repeated knot gives a span without length, which would also make the divisions below fail.
  if (b - a <= GeoEps) return false;
  ClampBothEnds(r.poles, k, r.knots, 3, out);
  *t0 = a;
  if (r.start > a + GeoEps) {
    BezierRightPart(out, k, 3, (r.start - a) / (b - a), out);
    *t0 = r.start;
  }
  *t1 = b;
  // The poles may already start at *t0, so the second cut is measured on what is left. For a span
  // 0 to 1 and a range 0.25 to 0.5, the first cut is at 0.25 and this one at 0.25 / 0.75 = 1/3.
  if (r.end < b - GeoEps) {
    BezierLeftPart(out, k, 3, (r.end - *t0) / (b - *t0), out);
    *t1 = r.end;
  }
  return *t1 - *t0 > GeoEps;
}

int IntersectSplineRanges(const SubRange& a, const SubRange& b, double d, GeoList* list) {
  // The boxes enclose the poles of the curves without their offsets, so d has to cover both
  // offsets.
  if (Rejected(a) || Rejected(b) || !BoxesOverlapGrown(a.box, b.box, d)) return 0;
  const int spansA = a.n - a.k, spansB = b.n - b.k;
  if (spansA > 0 || spansB > 0) {
    SubRange h1, h2;
    // The side with more spans is cut, so that both shrink towards one span at a similar pace.
    if (spansA >= spansB) {
      Halve(a, &h1, &h2);
      return IntersectSplineRanges(h1, b, d, list) + IntersectSplineRanges(h2, b, d, list);
    }
    Halve(b, &h1, &h2);
    return IntersectSplineRanges(a, h1, d, list) + IntersectSplineRanges(a, h2, d, list);
  }
  GeoWorkBuffer<48> bufA(3 * a.k), bufB(3 * b.k);
  double a0, a1, b0, b1;
  if (!ExtractClippedSpan(a, bufA.data(), &a0, &a1) || !ExtractClippedSpan(b, bufB.data(), &b0, &b1)) return 0;
  return IntersectSpans(bufA.data(), a.k, a.offset, a0, a1, a.base, bufB.data(), b.k, b.offset, b0, b1, b.base,
                        list);
}

int SelfIntersectSplineRange(const SubRange& r, GeoList* list) {
  if (Rejected(r)) return 0;
  int turn = 0;
  SpanTangentCone(r.poles, r.n, &turn);
  if (turn >= -1 && turn <= 1) return 0;  // the polygon cannot loop
  if (r.n > r.k) {
    SubRange h1, h2;
    Halve(r, &h1, &h2);
    int added = SelfIntersectSplineRange(h1, list);
    // The halves meet at their common knot, which the cross test can report as a hit. Keeping the
    // tail here limits the removal to hits of that test, and its count is taken off again.
    GeoNode* mark = list->tail;
    added += IntersectSplineRanges(h1, h2, 2 * std::fabs(r.offset) + GeoAbsTol, list);
    added -= RemoveSelfJointHits(list, mark);
    added += SelfIntersectSplineRange(h2, list);
    return added;
  }
  GeoWorkBuffer<48> buf(3 * r.k);
  double t0, t1;
  if (!ExtractClippedSpan(r, buf.data(), &t0, &t1)) return 0;
  return SelfIntersectSpan(buf.data(), r.k, r.offset, t0, t1, r.base, list);
}

bool Located(const GeoSpline& s, GeoParam* p) { return LocateKnotSpan(s.n, s.order, s.knots, p); }

// Passed to the visitor as an untyped pointer; the count is gathered here because the visitor
// itself returns only a bool.
struct AxisContext {
  double offset;
  GeoList* list;
  int added;
};
bool AxisVisit(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* c = static_cast<AxisContext*>(context);
  c->added += CrossSpanAxisLine(bez, k, c->offset, t0, t1, span, 1, 0, c->list);
  return true;
}

struct CircleContext {
  double offset;
  const double* circle;  // 9 poles
  GeoBox box;
  GeoList* list;
  int added;
};
bool CircleVisit(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* c = static_cast<CircleContext*>(context);
  GeoBox b;
  if (!BoxOfWeightedPoints(bez, k, &b)) return true;
  GeoBox grown = c->box;
  // The span's box ignores the spline's offset, so a copy of the circle's box is widened by it
  // instead; c->box stays unchanged for the next span.
  InflateBox(&grown, std::fabs(c->offset));
  if (!BoxesOverlap(b, grown)) return true;
  // Neighbouring quarters share a pole, so quarter i starts at pole 2 * i, or 6 * i doubles.
  // Quarter 3 uses poles 6 to 8 and parameters 1.5 to 2.
  for (int i = 0; i < 4; ++i)
    c->added += IntersectSpans(bez, k, c->offset, t0, t1, span, c->circle + 6 * i, 3, 0, i / 2.0, (i + 1) / 2.0, i,
                               c->list);
  return true;
}
}  // namespace

int IntersectSplines(const GeoSpline& a, const GeoParam& startA, const GeoParam& endA, const GeoSpline& b,
                     const GeoParam& startB, const GeoParam& endB, GeoList* list) {
  if (!list) return 0;
  const SubRange ra = WholeRange(a, startA, endA), rb = WholeRange(b, startB, endB);
  return IntersectSplineRanges(ra, rb, std::fabs(a.offset) + std::fabs(b.offset) + GeoAbsTol, list);
}

int SelfIntersectSpline(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, GeoList* list) {
  if (!list) return 0;
  return SelfIntersectSplineRange(WholeRange(spline, start, end), list);
}

int IntersectSplineLine(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, const GeoLine& line,
                        GeoList* list) {
  if (!list) return 0;
  const GeoPoint origin{line.x0, line.y0};
  const double dx = line.x1 - line.x0, dy = line.y1 - line.y0, e = GeoHypot(dx, dy);
  if (e <= GeoAbsTol) return 0;
  GeoParam s = start, t = end;
  if (!Located(spline, &s) || !Located(spline, &t)) return 0;
  // The line becomes the x axis of a copy of the poles.
  std::vector<double> poles(spline.poles, spline.poles + 3 * spline.n);
  // Turning about the line's start keeps that point fixed, so the translation after it can bring
  // it to zero. For a line from (1, 1) to (1, 5), the point (1, 3) ends up at (2, 0).
  RotateControlPoints(poles.data(), spline.n, origin, dx / e, -dy / e);
  TranslateControlPoints(poles.data(), spline.n, origin);
  GeoNode* mark = list->tail;
  AxisContext context{spline.offset, list, 0};
  ForEachSplineSpan(poles.data(), spline.order, spline.knots, s, t, AxisVisit, &context);
  // An empty list had no tail to remember, so the new hits then begin at the head.
  for (GeoNode* node = mark ? mark->next : list->head; node; node = node->next) {
    GeoHit* hit = HitOf(node);
    GeoPoint back;
    RotateVectorCS(hit->point, dx / e, dy / e, &back);
    hit->point = {back.x + origin.x, back.y + origin.y};
    // Along the axis the parameter is a distance; dividing by the length makes it a fraction, such
    // as 2 / 4 = 0.5 in a line of length 4.
    hit->second.t /= e;
    hit->second.span = 1;
  }
  return context.added;
}

int IntersectSplineArc(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, const GeoArc& arc,
                       GeoList* list) {
  if (!list || arc.isPoint) return 0;
  GeoSplinePtr circle = ArcToSplineGeom(arc, true);
  // CircleVisit reads four pieces of three poles, which needs exactly nine.
  if (!circle || circle->n != 9) return 0;
  GeoParam s = start, t = end;
  if (!Located(spline, &s) || !Located(spline, &t)) return 0;
  CircleContext context{spline.offset, circle->poles, {}, list, 0};
  if (!BoxOfWeightedPoints(circle->poles, 9, &context.box)) return 0;
  GeoNode* mark = list->tail;
  ForEachSplineSpan(spline.poles, spline.order, spline.knots, s, t, CircleVisit, &context);
  // Circle sides carry the arc curve's span: 0 on the stored arc, 1 beyond.
  for (GeoNode* node = mark ? mark->next : list->head; node; node = node->next) {
    GeoHit* hit = HitOf(node);
    // Replaces the quarter index 0 to 3 passed by the visitor; a parameter of exactly 1 gets span
    // 1.
    hit->second.span = hit->second.t >= 1 ? 1 : 0;
  }
  return context.added;
}

int SegmentsCross(const GeoPoint& a0, const GeoPoint& a1, const GeoPoint& b0, const GeoPoint& b1) {
  const GeoPoint dA{a1.x - a0.x, a1.y - a0.y}, dB{b1.x - b0.x, b1.y - b0.y}, w{b0.x - a0.x, b0.y - a0.y};
  const double sa = std::fabs(dA.x) + std::fabs(dA.y), sb = std::fabs(dB.x) + std::fabs(dB.y);
  const double tauA = sa > 0 ? GeoAbsTol / sa : 1, tauB = sb > 0 ? GeoAbsTol / sb : 1;
  const double E = CrossProduct(dA, dB);
  if (std::fabs(E) > GeoAbsTol) {
    // Solves a0 + ua * dA = b0 + ub * dB. For A from (0, 0) to (2, 0) and B from (1, -1) to (1,
    // 1), E is 4 and both parameters are 2 / 4 = 0.5.
    const double ua = CrossProduct(w, dB) / E, ub = CrossProduct(w, dA) / E;
    return (ua >= -tauA && ua <= 1 + tauA && ub >= -tauB && ub <= 1 + tauB) ? 1 : 0;
  }
  // Parallel segments can meet only if B's start lies on A's line.
  if (std::fabs(CrossProduct(w, dA)) > GeoAbsTol) return 0;
  const bool useX = std::fabs(w.x) + std::fabs(dB.x) + std::fabs(dA.x) > std::fabs(w.y) + std::fabs(dB.y) + std::fabs(dA.y);
  const double len = useX ? dA.x : dA.y;
  if (len == 0) {
    // A is a point on B's line: inside B's extent.
    const double lb = useX ? dB.x : dB.y;
    if (lb == 0) return std::fabs(w.x) + std::fabs(w.y) <= GeoAbsTol ? 1 : 0;
    const double u = -(useX ? w.x : w.y) / lb;
    return (u >= -tauB && u <= 1 + tauB) ? 1 : 0;
  }
  const double p0 = (useX ? w.x : w.y) / len, p1 = (useX ? w.x + dB.x : w.y + dB.y) / len;
  auto inside = [&](double p) { return p >= -tauB && p <= 1 + tauB; };
  if (inside(p0) || inside(p1)) return 1;
  // B may cover A with both its ends outside: A from 0 to 10 and B from -5 to 15 give p0 = -0.5
  // and p1 = 1.5.
  if ((p0 <= tauB && p1 >= 1 - tauB) || (p1 <= tauB && p0 >= 1 - tauB)) return 1;
  return 0;
}
