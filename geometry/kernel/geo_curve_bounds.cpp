#include "geometry/kernel/geo_curve_bounds.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
void ArcBounds(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  if (arc.isPoint) {
    GeoPoint c;
    SegCentre(arc, &c);
    BoxFromPoint(box, c);
  } else if (t1 <= 1 + GeoEps) {
    SegBoundsInit(arc, t0, t1 > 1 ? 1 : t1, box);
  } else if (BulgeIsStraight(arc.bulge)) {
    BoxFromPoint(box, SegStart(arc));
    BoxAddPoint(box, SegEnd(arc));
  } else {
    GeoPoint c;
    SegCentre(arc, &c);
    double r = SegRadius(arc);
    BoxAroundPoint(box, &c, 2 * r, 2 * r);
  }
}

// The general way for one segment of a whole array, out of the loop's way.
[[gnu::noinline]] void WholeSegmentBounds(const GeoArc& seg, bool init, GeoBox* box) {
  if (init)
    SegBoundsInit(seg, 0, 1, box);
  else
    SegBoundsAdd(seg, 0, 1, box);
}

// The bounds of a whole array of two vertices or more, as
// VertexArrayBoundsFirst / More give them over all its segments, point for
// point in the same order. A straight segment whose ends have no zero
// coordinate adds its stored end alone (its start is the end added before,
// or the first point), as BoxAddPoint would: the box's minimum never lies
// above its maximum, so testing both sides gives the same. Every other
// segment goes the general way.
void WholeArrayBounds(const GeoVertexArray* array, bool first, GeoBox* box) {
  const GeoVertex* v = array->verts;
  const int segments = array->count - 1;
  // Neither coordinate is zero of either sign.
  auto nonZero = [](const GeoVertex& p) {
    uint64_t x, y;
    std::memcpy(&x, &p.x, 8);
    std::memcpy(&y, &p.y, 8);
    return (x << 1) != 0 && (y << 1) != 0;
  };
  auto plain = [](const GeoVertex& p, const GeoVertex& q) {
    return p.bulge == 0 && SegBoundsAreEnds(GeoArc{p.x, p.y, p.bulge, q.x, q.y, 0});
  };
  auto add = [](GeoBox& b, const GeoVertex& p) {
    b.xmin = p.x < b.xmin ? p.x : b.xmin;
    b.xmax = p.x > b.xmax ? p.x : b.xmax;
    b.ymin = p.y < b.ymin ? p.y : b.ymin;
    b.ymax = p.y > b.ymax ? p.y : b.ymax;
  };
  auto general = [](const GeoVertex& p, const GeoVertex& q, bool init, GeoBox& b) {
    GeoBox copy = b;  // so that the running box stays out of memory
    WholeSegmentBounds(GeoArc{p.x, p.y, p.bulge, q.x, q.y, 0}, init, &copy);
    b = copy;
  };
  GeoBox b = first ? GeoBox{} : *box;
  bool endNonZero = nonZero(v[1]);
  if (nonZero(v[0]) && endNonZero && plain(v[0], v[1])) {
    if (first)
      b = GeoBox{v[0].x, v[0].y, v[0].x, v[0].y};
    else
      add(b, v[0]);
    add(b, v[1]);
  } else {
    general(v[0], v[1], first, b);
  }
  for (int j = 1; j < segments; ++j) {
    const GeoVertex& p = v[j];
    const GeoVertex& q = v[j + 1];
    const bool startNonZero = endNonZero;
    endNonZero = nonZero(q);
    if (startNonZero && endNonZero && plain(p, q))
      add(b, q);
    else
      general(p, q, false, b);
  }
  *box = b;
}

// Two doubles handled as one: a vertex's x and y side by side.
typedef double GeoBoundsPair __attribute__((vector_size(16)));

// WholeArrayBounds for an array of straight segments whose vertices have no
// coordinate that is zero, subnormal, of magnitude 2^1022 or more or not
// finite: then
// every segment adds its ends alone, and with no signed zero or NaN to tie,
// the box of the vertices taken in any order is the same, bit for bit. False,
// box untouched, for any other array.
bool StraightArrayBounds(const GeoVertexArray* array, bool first, GeoBox* box) {
  const GeoVertex* v = array->verts;
  const int n = array->count;
  // The first segment stands for the tolerance the shortcut needs.
  if (!SegBoundsAreEnds(GeoArc{v[0].x, v[0].y, v[0].bulge, v[1].x, v[1].y, 0})) return false;
  GeoBoundsPair lo, hi;
  std::memcpy(&lo, &v[0].x, sizeof lo);
  hi = lo;
  // A coordinate is fit when its magnitude lies in [2^-1022, 2^1022): its
  // exponent field in 1 .. 0x7FC, which leaves out zero, subnormals and the
  // largest. The smallest magnitude tells the one side; the largest is that
  // of the least or greatest value. p - p, 0 for a finite p and NaN for any
  // other (which no comparison keeps), leaves a sum that stays NaN once it is.
  typedef int64_t GeoBoundsMask __attribute__((vector_size(16)));
  const GeoBoundsMask kMagnitude = {INT64_MAX, INT64_MAX};
  auto magnitudeOf = [&kMagnitude](const GeoBoundsPair& p) {
    GeoBoundsMask bits;
    std::memcpy(&bits, &p, sizeof bits);
    bits &= kMagnitude;
    GeoBoundsPair magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude;
  };
  GeoBoundsPair least = magnitudeOf(lo), notFinite = lo - lo;
  uint64_t bulges = 0;
  auto take = [&](const GeoVertex& vertex) {
    GeoBoundsPair p;
    std::memcpy(&p, &vertex.x, sizeof p);
    const GeoBoundsPair magnitude = magnitudeOf(p);
    least = magnitude < least ? magnitude : least;
    notFinite += p - p;
    lo = p < lo ? p : lo;
    hi = p > hi ? p : hi;
  };
  // A segment's bulge is its start's (0 of either sign); the last vertex starts none.
  for (int i = 0; i + 1 < n; ++i) {
    take(v[i]);
    uint64_t b;
    std::memcpy(&b, &v[i].bulge, 8);
    bulges |= b << 1;
  }
  take(v[n - 1]);
  const GeoBoundsPair lowMagnitude = magnitudeOf(lo), highMagnitude = magnitudeOf(hi);
  const bool fit = notFinite[0] == 0 && notFinite[1] == 0 && least[0] >= 0x1p-1022 && least[1] >= 0x1p-1022 &&
                   lowMagnitude[0] < 0x1p1022 && lowMagnitude[1] < 0x1p1022 && highMagnitude[0] < 0x1p1022 &&
                   highMagnitude[1] < 0x1p1022;
  if (!fit || bulges != 0) return false;
  GeoBox b{lo[0], lo[1], hi[0], hi[1]};
  if (!first) {
    // As adding each vertex to the box before would: comparisons that a NaN
    // or a tie there leaves as they were.
    b.xmin = b.xmin < box->xmin ? b.xmin : box->xmin;
    b.xmax = b.xmax > box->xmax ? b.xmax : box->xmax;
    b.ymin = b.ymin < box->ymin ? b.ymin : box->ymin;
    b.ymax = b.ymax > box->ymax ? b.ymax : box->ymax;
  }
  *box = b;
  return true;
}

// The bounds of a whole array of two vertices or more.
void WholeChunkBounds(const GeoVertexArray* array, bool first, GeoBox* box) {
  if (array->count == 2) {
    // A single segment, an arc most often: the array shortcuts would end in
    // the general way or give the box it gives.
    const GeoVertex* v = array->verts;
    WholeSegmentBounds(GeoArc{v[0].x, v[0].y, v[0].bulge, v[1].x, v[1].y, 0}, first, box);
  } else if (!StraightArrayBounds(array, first, box)) {
    WholeArrayBounds(array, first, box);
  }
}

void PolylineBounds(const GeoPolyline& polyline, double t0, double t1, GeoBox* box) {
  // The whole of a polyline of one array, as most are: what the walk below
  // comes to for it.
  const int count = polyline.first.count;
  if (count > 1 && t0 == 0 && t1 == count - 1 && (!polyline.more || !polyline.more->head)) {
    WholeChunkBounds(&polyline.first, true, box);
    return;
  }
  bool any = false;
  double offset = 0;
  auto chunk = [&](const GeoVertexArray* array) {
    double last = offset + (array->count > 1 ? array->count - 1 : 0);
    if (array->count > 0 && t1 >= offset && t0 <= last) {
      double a = t0 < offset ? offset : t0, b = t1 > last ? last : t1;
      if (array->count > 1 && a == offset && b == last) {
        WholeChunkBounds(array, !any, box);
        any = true;
      } else {
        bool ok =
            any ? VertexArrayBoundsMore(array, a, b, offset, box) : VertexArrayBoundsFirst(array, a, b, offset, box);
        any = any || ok;
      }
    }
    offset = last;
  };
  chunk(&polyline.first);
  for (void* more : GeoListRange(polyline.more)) chunk(static_cast<const GeoVertexArray*>(more));
}

void SplineBounds(const GeoSpline& spline, GeoBox* box) {
  GeoBox b;
  if (!BoxOfWeightedPoints(spline.poles, spline.n, &b)) return;
  InflateBox(&b, std::fabs(spline.offset));
  *box = b;
}

// The kinds other than lines, out of line: inlined, they gave the common
// line case their stack frame.
[[gnu::noinline]] void OtherCurveBounds(GeoCurve* curve) {
  if (GeoArc* arc = CurveArc(curve)) {
    ArcBounds(*arc, curve->start.t, curve->end.t, &curve->bounds);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    PolylineBounds(*polyline, curve->start.t, curve->end.t, &curve->bounds);
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    SplineBounds(*spline, &curve->bounds);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    BoxFromPoint(&curve->bounds, {corner->x, corner->y});
  }
}
}  // namespace

bool CopyVerticesGatheringBounds(const void* bytes, GeoVertex* verts, int n, GeoBox* box, bool* boxSet) {
  *boxSet = false;
  if (n < 1) return true;
  typedef uint64_t GeoBitsPair __attribute__((vector_size(16)));
  constexpr uint64_t kExponent = 0x7FF0000000000000ull, kOne = 0x0010000000000000ull;
  const auto* from = static_cast<const uint8_t*>(bytes);
  // A value is not finite when all its exponent bits are set: then, and only
  // then, adding one to the exponent carries into the top bit.
  auto finite = [&] {
    GeoBitsPair carries = {0, 0};
    int i = 0;
    for (; i + 2 <= 3 * n; i += 2) {
      GeoBitsPair bits;
      std::memcpy(&bits, from + 8 * i, sizeof bits);
      carries |= (bits & kExponent) + kOne;
    }
    uint64_t all = carries[0] | carries[1];
    if (i < 3 * n) {
      uint64_t bits;
      std::memcpy(&bits, from + 8 * i, sizeof bits);
      all |= (bits & kExponent) + kOne;
    }
    return (all >> 63) == 0;
  };
  if (n < 3) {
    // Nothing to gather: a single segment goes its own way, as
    // WholeChunkBounds sends it, and a single point the general one.
    if (n == 2) {
      std::memcpy(verts, from, 2 * sizeof(GeoVertex));
      if (!finite()) return false;
      WholeSegmentBounds(GeoArc{verts[0].x, verts[0].y, verts[0].bulge, verts[1].x, verts[1].y, 0}, true, box);
      *boxSet = true;
      return true;
    }
    std::memcpy(verts, from, sizeof(GeoVertex));
    return finite();
  }
  // A coordinate is fit as StraightArrayBounds wants it when its exponent
  // field lies in 1 .. 0x7FC: adding three carries into the top bit for the
  // largest and those not finite, taking one away borrows for zero and
  // subnormals. Fit coordinates and bulges all 0 of either sign are finite;
  // only other vertices need a look of their own.
  GeoBitsPair unfit = {0, 0};
  uint64_t bulges = 0;
  GeoBoundsPair lo, hi;
  std::memcpy(&lo, from, sizeof lo);
  hi = lo;
  auto take = [&](int i) {
    GeoBitsPair xy;
    uint64_t bulge;
    std::memcpy(&xy, from + 24 * i, sizeof xy);
    std::memcpy(&bulge, from + 24 * i + 16, sizeof bulge);
    std::memcpy(&verts[i].x, &xy, sizeof xy);
    std::memcpy(&verts[i].bulge, &bulge, sizeof bulge);
    const GeoBitsPair e = xy & kExponent;
    unfit |= (e + 3 * kOne) | (e - kOne);
    GeoBoundsPair p;
    std::memcpy(&p, &xy, sizeof p);
    lo = p < lo ? p : lo;
    hi = p > hi ? p : hi;
    return bulge << 1;
  };
  // A segment's bulge is its start's; the last vertex starts none.
  for (int i = 0; i + 1 < n; ++i) bulges |= take(i);
  const uint64_t lastBulge = take(n - 1);
  const bool fit = ((unfit[0] | unfit[1]) >> 63) == 0;
  if ((!fit || (bulges | lastBulge) != 0) && !finite()) return false;
  // As WholeChunkBounds: every coordinate fit and every segment straight give
  // StraightArrayBounds' box, the first segment standing for the tolerance
  // it needs.
  if (fit && bulges == 0 &&
      SegBoundsAreEnds(GeoArc{verts[0].x, verts[0].y, verts[0].bulge, verts[1].x, verts[1].y, 0})) {
    *box = GeoBox{lo[0], lo[1], hi[0], hi[1]};
    *boxSet = true;
  }
  return true;
}

void UpdateCurveBounds(GeoCurve* curve) {
  if (!curve || !curve->geom) return;
  if (GeoLine* line = CurveLine(curve)) {
    BoxFromPoint(&curve->bounds, LinePointAt(*line, curve->start.t));
    BoxAddPoint(&curve->bounds, LinePointAt(*line, curve->end.t));
  } else {
    OtherCurveBounds(curve);
  }
}
