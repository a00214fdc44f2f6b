/*
 * Answers geometric questions about one Bezier span and its offset: curvature extrema, nearest
 * foot, integrals, point membership and crossings with an axis line. The curvature functions turn
 * the numerator of the curvature derivative into a Bernstein polynomial and record its roots; they
 * must be called span by span along the curve, because the sign and the last record carry over.
 * The quadrature and the two searches split the span recursively, passing the matching global
 * interval down so that a local u can be mapped back at any depth. Only the quadrature table,
 * built on first use and constant afterwards, outlives a call.
 */
#include "geometry/kernel/geo_span_query.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "geometry/kernel/geo_bernstein.h"
#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_rational_extrema.h"
#include "geometry/kernel/geo_span_cone.h"
#include "geometry/kernel/geo_span_hit.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
constexpr int kMaxSearchDepth = 32;     // cone splits of the point search
constexpr int kMaxIntegrateDepth = 12;  // halvings of a span that does not converge
constexpr int kMaxAxisDepth = 40;       // splits of the axis-line crossing
constexpr int kMaxInvalidDepth = 12;    // splits of pieces with a vanishing weight

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
double Coordinate(const GeoPoint& p, int axis) { return axis == 0 ? p.x : p.y; }
double Other(const GeoPoint& p, int axis) { return axis == 0 ? p.y : p.x; }

void Differences(const double* c, int n, double* out) { VectorDifferences(c, n, out); }

int SignOf(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A repeat is recognised only against the last record, so extrema should arrive in order of t.
// This merges one found at the end of a span and again at the start of the next. The curvature
// stored is that of the base span, without offset.
int AddCurvatureExtremum(GeoList* records, const double* poles, int count, double u, double t0, double t1, int span) {
  double t = t0 + u * (t1 - t0);
  if (records->tail && std::fabs(static_cast<GeoExtremum*>(records->tail->data)->t - t) <= GeoEps) return 0;
  double curvature;
  if (!SpanOffsetCurvature(poles, count, 0, u, &curvature)) return 0;
  GeoExtremum* record = NewExtremumRecord(curvature, t, span);
  if (!record) return 0;
  // The list takes charge of the record only when the append succeeds; before that it must be
  // freed here.
  if (!ListAppend(records, record)) {
    FreeBlock(record);
    return 0;
  }
  return 1;
}

// Roots of the derivative numerator poly (size coefficients) as records.
int RecordCurvatureExtrema(const double* poly, int size, const double* poles, int count, double t0, double t1,
                           int span, int* sign, GeoList* records) {
  GeoRootListPtr roots(NewGeoList().release());
  if (!roots) return 0;
  BernsteinRoots(poly, size, roots.get());
  int added = 0;
  // The first and last Bernstein coefficients are the values at u = 0 and u = 1. With *sign = -1
  // from the previous span and poly[0] = 0.3, the derivative jumps through zero at the joint,
  // which no root inside either span would show, so t0 is recorded. A last coefficient of zero
  // leaves *sign 0 and switches this check off for the next joint.
  if ((*sign < 0 && poly[0] > 0) || (*sign > 0 && !(poly[0] >= 0)))
    added += AddCurvatureExtremum(records, poles, count, 0, t0, t1, span);
  *sign = SignOf(poly[size - 1]);
  for (void* data : GeoListRange(roots.get()))
    added += AddCurvatureExtremum(records, poles, count, static_cast<GeoRoot*>(data)->t, t0, t1, span);
  return added;
}

// Bump allocator over one work buffer.
class Carve {
 public:
  // Take makes no bounds check, so the caller has to size the buffer for the sum of its requests.
  explicit Carve(double* base) : next_(base) {}
  double* Take(int n) {
    double* p = next_;
    next_ += n;
    return p;
  }

 private:
  double* next_;
};

// A*B - s * C*D (Bernstein products; out has m_a + m_b - 1 coefficients).
void ProductDifference(const double* a, int na, const double* b, int nb, double s, const double* c, int nc,
                       const double* d, int nd, double* work, double* out) {
  // The products are subtracted term by term, so they need the same length: na + nb must equal nc
  // + nd, and work must hold that many coefficients less one.
  MultiplyBernstein(a, na, b, nb, out);
  MultiplyBernstein(c, nc, d, nd, work);
  for (int i = 0; i < na + nb - 1; ++i) out[i] -= s * work[i];
}

// Rows are x, y pairs: the point, then each derivative with respect to the local u, so m
// derivatives need 2 * (m + 1) doubles.
bool Evaluate(const double* poles, int count, double d, double u, int m, double* rows) {
  return GetSpanDerivatives(poles, count, d, u, m, rows);
}
}  // namespace

bool SpanEndPointOffset(const double* poles, int count, double d, GeoPoint* out) {
  return SpanEndPoint(poles, count, d, out);
}

bool SpanOffsetCurvature(const double* poles, int count, double d, double u, double* curvature) {
  double rows[9];
  BezierDerivatives(poles, count, 3, u, 2, rows);
  double k;
  if (!CurvatureFromDerivatives(rows, &k)) return false;
  if (std::fabs(d) > GeoAbsTol) {
    // The radius 1/k grows by d: k = 0.5 and d = 2 give q = 2 and curvature 0.25, radius 4 instead
    // of 2. With d = -2 the radius shrinks to nothing, q is 0 and there is no curvature to return.
    double q = 1 + d * k;
    if (std::fabs(q) <= GeoAbsTol) return false;
    k /= q;
  }
  *curvature = k;
  return true;
}

bool AllWeightsOne(const double* poles, int count) {
  // Tests for the value one, not for equal weights: a span with all weights 2 fails although its
  // shape is polynomial.
  for (int i = 0; i < count; ++i)
    if (std::fabs(poles[3 * i + 2] - 1) > GeoEps) return false;
  return true;
}

GeoExtremum* NewExtremumRecord(double curvature, double t, int span) {
  auto* r = static_cast<GeoExtremum*>(AllocBlock(sizeof(GeoExtremum)));
  if (r) *r = GeoExtremum{curvature, t, span};
  return r;
}

int PolySpanCurvatureExtrema(const double* poles, int n, double t0, double t1, int span, int* sign, GeoList* records) {
  // Fewer than three poles give a point or a straight piece, whose curvature does not vary.
  // Clearing the sign keeps the next span from being compared with the one before it.
  if (n < 3) {
    *sign = 0;
    return 0;
  }
  GeoWorkBuffer<512> buffer(static_cast<std::size_t>(40) * n);
  Carve carve(buffer.data());
  double* h = carve.Take(2 * (n - 1));
  // The legs join the Euclidean control points, so every weight must be nonzero. The common degree
  // factor of the hodograph is left out, since it cannot move a root.
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = poles + 3 * i;
    const double* b = a + 3;
    h[2 * i] = b[0] / b[2] - a[0] / a[2];
    h[2 * i + 1] = b[1] / b[2] - a[1] / a[2];
  }
  // D = h.h has degree 2n - 4. C = h x h' has only 2n - 6, because the leading terms cancel in the
  // cross product. For n = 4 that makes 5 and 3 coefficients and a numerator of 6. All requests
  // together come to 18n - 40 doubles, within the 40n reserved.
  const int nd = 2 * n - 3, nc = 2 * n - 5, size = 4 * n - 10;
  double* dd = carve.Take(nd);
  double* cc = carve.Take(nc);
  double* dD = carve.Take(nd - 1);
  double* poly = carve.Take(size);
  double* work = carve.Take(size);
  PolyDotProduct(h, n - 1, h, n - 1, dd);
  PolyCrossDerivative(h, n - 1, cc);
  Differences(dd, nd, dD);
  // Only n = 3 gives nc = 1; the general factor would then divide by nc - 1 = 0.
  if (nc > 1) {
    double* dC = carve.Take(nc - 1);
    Differences(cc, nc, dC);
    // Curvature is C / D^1.5, so its derivative has the sign of C' * D - 1.5 * D' * C. Differences
    // omit the degree, and dividing everything by deg C leaves the factor 1.5 * deg D / deg C; n =
    // 4 gives 1.5 * 4 / 2 = 3.
    ProductDifference(dd, nd, dC, nc - 1, 1.5 * (nd - 1) / (nc - 1), dD, nd - 1, cc, nc, work, poly);
  } else {
    // Constant C: only the speed term varies.
    MultiplyBernstein(dD, nd - 1, cc, nc, poly);
    for (int i = 0; i < size; ++i) poly[i] *= -1.5 * (nd - 1);
  }
  return RecordCurvatureExtrema(poly, size, poles, n, t0, t1, span, sign, records);
}

int RationalSpanCurvatureExtrema(const double* poles, int n, double t0, double t1, int span, int* sign,
                                 GeoList* records) {
  if (n < 3) {
    *sign = 0;
    return 0;
  }
  GeoWorkBuffer<1024> buffer(static_cast<std::size_t>(80) * n);
  Carve carve(buffer.data());
  // With the hodograph N / W^2, curvature is C * W^2 / D^1.5, where C = N x N' and D = N.N. Its
  // derivative has the numerator (C' * W + 2 * C * W') * D - 1.5 * D' * C * W after a factor W is
  // taken out, which keeps the sign only for positive weights. For n = 3 the counts are nn 3, nd
  // 5, nc 3, ng 4 and size 8.
  const int nn = 2 * n - 3, nd = 4 * n - 7, nc = 4 * n - 9, ng = 5 * n - 11, size = 9 * n - 19;
  double* hod = carve.Take(2 * nn);
  RationalHodograph(poles, n, hod);
  double* dd = carve.Take(nd);
  double* cc = carve.Take(nc);
  PolyDotProduct(hod, nn, hod, nn, dd);
  PolyCrossDerivative(hod, nn, cc);
  double* w = carve.Take(n);
  for (int i = 0; i < n; ++i) w[i] = poles[3 * i + 2];
  double* dW = carve.Take(n - 1);
  double* dC = carve.Take(nc - 1);
  double* dD = carve.Take(nd - 1);
  Differences(w, n, dW);
  Differences(cc, nc, dC);
  Differences(dd, nd, dD);
  // G = deg C * dC * W + 2 (n - 1) * C * dW
  double* g = carve.Take(ng);
  // Shared by the second product of G and by the final difference, so it is sized for the longer
  // of them.
  double* work = carve.Take(size);
  MultiplyBernstein(dC, nc - 1, w, n, g);
  MultiplyBernstein(cc, nc, dW, n - 1, work);
  for (int i = 0; i < ng; ++i) g[i] = (nc - 1) * g[i] + 2.0 * (n - 1) * work[i];
  // G * D - 1.5 deg D * dD * C * W
  double* cw = carve.Take(nc + n - 1);
  MultiplyBernstein(cc, nc, w, n, cw);
  double* poly = carve.Take(size);
  ProductDifference(g, ng, dd, nd, 1.5 * (nd - 1), dD, nd - 1, cw, nc + n - 1, work, poly);
  return RecordCurvatureExtrema(poly, size, poles, n, t0, t1, span, sign, records);
}

// ---- nearest point ----

namespace {
// The stationary points of the base span's squared distance that are minima
// of the offset span's; the nearest wins, the first on ties.
struct OffsetNearest {
  const double* poles;
  int count;
  double d;
  GeoPoint q;
  bool found = false;
  double dist2 = 0, u = 0;
  GeoPoint point{0, 0};

  static void Visit(const GeoStationary& record, void* context) {
    auto* self = static_cast<OffsetNearest*>(context);
    double rows[6];
    if (!Evaluate(self->poles, self->count, self->d, record.t, 2, rows)) return;
    GeoPoint v{rows[0] - self->q.x, rows[1] - self->q.y};
    // Half the second derivative of the squared distance. The offset moves along the normal, so a
    // stationary point of the base stays stationary, but once the offset passes the centre of
    // curvature a minimum turns into a maximum; only a positive value is a minimum here.
    double test = rows[2] * rows[2] + rows[3] * rows[3] + v.x * rows[4] + v.y * rows[5];
    double dist2 = v.x * v.x + v.y * v.y;
    if (test > 0 && (!self->found || dist2 < self->dist2)) {
      self->found = true;
      self->dist2 = dist2;
      self->u = record.t;
      self->point = {rows[0], rows[1]};
    }
  }
};
}  // namespace

bool SpanNearestPoint(const double* poles, int count, double d, const GeoPoint& q, double* u, GeoPoint* point,
                      double* distance) {
  if (count < 1) return false;
  const int pairCount = 2 * count - 1;
  GeoWorkBuffer<3 * 16 + 2 * 31> buffer(static_cast<std::size_t>(3) * count + 2 * pairCount);
  double* moved = buffer.data();
  double* pairs = moved + 3 * count;
  CopyDoubles(poles, 3 * count, moved);
  // With q moved to the origin, the dot product of the span with itself is the squared distance as
  // a rational function. A cubic gives 7 numerator and weight pairs.
  TranslateControlPoints(moved, count, q);
  RationalDotProduct(moved, count, moved, count, pairs);

  if (std::fabs(d) > GeoEps) {
    // Candidates are judged as they come, so the query builds no list.
    OffsetNearest best{poles, count, d, q};
    VisitRationalFunctionStationary(pairs, pairCount, 0, 1, 0, OffsetNearest::Visit, &best);
    if (!best.found) return false;
    *u = best.u;
    *point = best.point;
    *distance = std::sqrt(best.dist2);
    return true;
  }

  double t, value;
  if (!RationalFunctionExtreme(pairs, pairCount, false, &t, &value)) return false;
  bool atStart = t <= GeoEps, atEnd = t >= 1 - GeoEps;
  // The smallest value at an end may only mean that the span stops there. It counts as a foot when
  // the vector from q is perpendicular to the tangent, with a tolerance scaled by the tangent's
  // size.
  if (atStart || atEnd) {
    GeoPoint end, dir;
    bool ok = atStart ? SpanStartPoint(poles, count, 0, &end) && SpanStartDirection(poles, count, &dir)
                      : SpanEndPoint(poles, count, 0, &end) && SpanEndDirection(poles, count, &dir);
    if (!ok) return false;
    GeoPoint v{end.x - q.x, end.y - q.y};
    if (std::fabs(DotProduct(dir, v)) > (std::fabs(dir.x) + std::fabs(dir.y)) * GeoEps) return false;
  }
  if (!GetSpanPoint(poles, count, d, t, point)) return false;
  *u = t;
  *distance = value > 0 ? std::sqrt(value) : 0.0;
  return true;
}

// ---- integration ----

namespace {
// Positive nodes and weights of the Gauss-Legendre rules of orders 2, 4, ...,
// 16 on [-1, 1], found once by Newton on the Legendre polynomials (they agree
// with the published tables to the last digit).
struct GaussLegendreTable {
  // Orders 2 to 16 have 1 + 2 + ... + 8 = 36 positive nodes. Rule number pass occupies first[pass]
  // up to first[pass + 1], so the ninth entry closes the last range.
  double node[36];
  double weight[36];
  int first[9];

  GaussLegendreTable() {
    int at = 0;
    for (int pass = 0; pass < 8; ++pass) {
      int order = 2 * (pass + 1);
      first[pass] = at;
      for (int i = 0; i < order / 2; ++i) {
        // The usual cosine estimate starts Newton near the i-th root. For order 2 it is cos(54
        // degrees) = 0.588, which settles at 0.57735 with weight 1.
        double x = std::cos(3.14159265358979323846 * (i + 0.75) / (order + 0.5));
        double dp = 1;
        for (int iter = 0; iter < 100; ++iter) {
          double p0 = 1, p1 = x;
          for (int j = 2; j <= order; ++j) {
            double p2 = ((2 * j - 1) * x * p1 - (j - 1) * p0) / j;
            p0 = p1;
            p1 = p2;
          }
          dp = order * (x * p1 - p0) / (x * x - 1);
          double step = p1 / dp;
          x -= step;
          if (std::fabs(step) <= 1e-16) break;
        }
        node[at] = x;
        weight[at] = 2 / ((1 - x * x) * dp * dp);
        ++at;
      }
    }
    first[8] = at;
  }
};

// A function-local static is built once, on the first call, even when several threads arrive
// together.
const GaussLegendreTable& GaussTable() {
  static const GaussLegendreTable table;
  return table;
}

// The poles passed are those of the piece on [t0, t1] itself, so u always runs from 0 to 1. On
// failure result may already hold the left half.
bool IntegrateRec(const double* poles, int count, double d, double t0, double t1, const SpanIntegration& how,
                  double* result, int depth) {
  const int m = how.size, k = how.derivatives;
  const double h = t1 - t0;
  // An empty interval integrates to zero and must leave here, as the derivatives are divided by h
  // below.
  if (h == 0) {
    ZeroDoubles(result, m);
    return true;
  }
  GeoWorkBuffer<64> buffer(static_cast<std::size_t>(3) * m + 2 * (k + 1));
  double* sum = buffer.data();
  double* previous = sum + m;
  double* values = previous + m;
  double* rows = values + m;
  const GaussLegendreTable& table = GaussTable();
  for (int pass = 0; pass < 8; ++pass) {
    ZeroDoubles(sum, m);
    for (int i = table.first[pass]; i < table.first[pass + 1]; ++i) {
      const double x = table.node[i];
      // The rules are symmetric, so each stored node serves for x and -x, both mapped from [-1, 1]
      // to [0, 1].
      for (double u : {(1 + x) / 2, (1 - x) / 2}) {
        if (!Evaluate(poles, count, d, u, k, rows)) return false;
        double scale = 1;
        for (int j = 1; j <= k; ++j) {
          // Chain rule from u to the global parameter: the j-th derivative is divided by h^j. For
          // h = 0.5 the first is doubled and the second multiplied by 4.
          scale /= h;
          rows[2 * j] *= scale;
          rows[2 * j + 1] *= scale;
        }
        how.integrand(rows, k, how.context, values);
        VectorAxpyInPlace(sum, table.weight[i], values, m);
      }
    }
    // The first pass has nothing to compare with, so at least orders 2 and 4 are evaluated. The
    // comparison uses the sums before the factor h / 2 is applied.
    if (pass > 0 && VectorsEqualWithin(sum, previous, m, how.accuracy)) {
      VectorScale(sum, h / 2, m, result);
      return true;
    }
    CopyDoubles(sum, m, previous);
  }
  // At the depth limit the order 16 sum is taken as the value, and the call still returns true.
  if (depth >= kMaxIntegrateDepth) {
    VectorScale(previous, h / 2, m, result);
    return true;
  }
  // The halves share their middle pole: 2 * count - 1 poles in all, the right half starting at
  // pole count - 1.
  GeoWorkBuffer<3 * 31> split(static_cast<std::size_t>(3) * (2 * count - 1));
  SplitBezierHalf(poles, count, 3, split.data());
  double tm = 0.5 * (t0 + t1);
  if (!IntegrateRec(split.data(), count, d, t0, tm, how, result, depth + 1)) return false;
  // The left half already sits in result, so the right one needs its own storage before the two
  // are added.
  GeoWorkBuffer<64> right(static_cast<std::size_t>(m));
  if (!IntegrateRec(split.data() + 3 * (count - 1), count, d, tm, t1, how, right.data(), depth + 1)) return false;
  VectorAdd(result, right.data(), m, result);
  return true;
}
}  // namespace

bool SpanIntegrate(const double* poles, int count, double d, double t0, double t1, const SpanIntegration& how,
                   double* result) {
  if (count < 1 || how.size < 1 || how.derivatives < 0 || !how.integrand) return false;
  return IntegrateRec(poles, count, d, t0, t1, how, result, 0);
}

// ---- point search ----

double SpanFootStart(const double* poles, int count, double d, const GeoPoint& q) {
  GeoPoint s, e;
  // The middle is the start when an end cannot be evaluated or the chord is too short to project
  // on.
  double u0 = 0.5;
  if (SpanStartPoint(poles, count, d, &s) && SpanEndPoint(poles, count, d, &e) && PointDistanceL1(s, e) > GeoAbsTol)
    u0 = ProjectPointOnSegment(s, e, q, nullptr);
  double w0 = poles[2], wn = poles[3 * (count - 1) + 2];
  double den = u0 * wn + (1 - u0) * w0;
  return std::fabs(den) > GeoEps ? u0 * wn / den : u0;
}

bool SpanFootNewton(const double* poles, int count, double d, const GeoPoint& q, double* u) {
  *u = SpanFootStart(poles, count, d, q);
  // Solves (P - q).P' = 0; den is the derivative of that expression.
  for (int step = 0; step < 10; ++step) {
    double rows[6];
    if (!Evaluate(poles, count, d, *u, 2, rows)) return false;
    GeoPoint v{rows[0] - q.x, rows[1] - q.y};
    double m = rows[2] * rows[2] + rows[3] * rows[3];
    double den = m + v.x * rows[4] + v.y * rows[5];
    // Where the full derivative nearly vanishes, the squared speed alone serves as denominator. If
    // that vanishes too, the tangent is zero and no step can be formed.
    if (std::fabs(den) <= GeoAbsTol) {
      den = m;
      if (den <= GeoAbsTol) return false;
    }
    double s = (v.x * rows[2] + v.y * rows[3]) / den;
    *u -= s;
    // The first step may overshoot freely and is pulled back to the end. Later, leaving the range
    // by more than 0.2 is taken as divergence, and *u stays outside, which callers can test.
    if (*u > 1) {
      if (step > 0 && *u > 1.2) return false;
      *u = 1;
    } else if (*u < 0) {
      if (step > 0 && *u < -0.2) return false;
      *u = 0;
    }
    // Tests the unclamped step, so an iterate merely held at an end does not count as converged.
    if (std::fabs(s) <= GeoEps) return true;
  }
  return false;
}

namespace {
struct PointSearch {
  double d;
  GeoPoint q;
  double tol;
  double* t;
  double* distance;

  // s and e are the ends of the offset piece; they are handed down so that neighbouring parts use
  // the same joint. The outputs are written only just before returning true.
  bool Rec(const double* poles, int k, int parentCode, const GeoPoint& s, const GeoPoint& e, double t0, double t1,
           int depth) {
    if (depth > kMaxSearchDepth) return false;
    int code = std::abs(parentCode) == 1 ? parentCode : 0;
    SpanCone cone = SpanTangentCone(poles, k, &code);
    double split = 0.5;
    if (std::abs(code) >= 2) {
      // A piece that still turns half round at the size of the tolerance is
      // a point for this search.
      GeoBox box;
      if (BoxOfWeightedPoints(poles, k, &box) && (box.xmax - box.xmin) + (box.ymax - box.ymin) <= tol) {
        GeoPoint p;
        if (!GetSpanPoint(poles, k, d, 0.5, &p) || PointDistanceL1(p, q) > tol) return false;
        *t = t0 + 0.5 * (t1 - t0);
        *distance = PointDistance(p, q);
        return true;
      }
    } else {
      if (!PointInSpanCone(s, e, cone, q, tol)) return false;
      double u;
      bool converged = SpanFootNewton(poles, k, d, q, &u);
      // An iterate inside the range is tried even without convergence, since the distance test
      // decides. One outside is used only if Newton converged, and is then clamped.
      if (converged || (u >= -GeoEps && u <= 1 + GeoEps)) {
        u = Clamp(u, 0, 1);
        GeoPoint p;
        if (GetSpanPoint(poles, k, d, u, &p) && PointDistanceL1(p, q) <= tol) {
          *t = t0 + u * (t1 - t0);
          *distance = PointDistance(p, q);
          return true;
        }
        // A piece that has a usable cone but yields no point is split further only down to depth
        // 3. Pieces with a code of 2 or more may go on to the depth limit.
        if (depth > 3) return false;
        // Splitting near the foot isolates the closest region; the bounds keep each part at a
        // tenth of the piece or more, so both parts keep shrinking.
        split = Clamp(u, 0.1, 0.9);
      } else if (depth > 3) {
        return false;
      }
    }
    GeoWorkBuffer<3 * 31> buffer(static_cast<std::size_t>(3) * (2 * k - 1));
    SplitBezierAt(poles, k, 3, split, buffer.data());
    const double* left = buffer.data();
    const double* right = left + 3 * (k - 1);
    GeoPoint m;
    if (!SpanEndPoint(left, k, d, &m)) return false;
    double tm = t0 + split * (t1 - t0);
    // The left part goes first and the search stops at its first success, so the point returned is
    // within tol but need not be the nearest one.
    if (Rec(left, k, code, s, m, t0, tm, depth + 1)) return true;
    return Rec(right, k, code, m, e, tm, t1, depth + 1);
  }
};
}  // namespace

bool SpanPointSearch(const double* poles, int count, double d, const GeoPoint& q, double tol, double t0, double t1,
                     double* t, double* distance) {
  GeoPoint s, e;
  if (count < 1 || !SpanStartPoint(poles, count, d, &s) || !SpanEndPoint(poles, count, d, &e)) return false;
  PointSearch search{d, q, tol, t, distance};
  return search.Rec(poles, count, 0, s, e, t0, t1, 0);
}

// ---- crossings with an axis line ----

int SpanCoordinateMonotone(const double* poles, int count, int axis) {
  bool rising = false, falling = false;
  for (int i = 1; i < count; ++i) {
    const double* a = poles + 3 * (i - 1);
    const double* b = poles + 3 * i;
    // The difference of the two ratios multiplied by both weights, which avoids a division and
    // keeps the sign for positive weights. Ratios 2/2 and 3/1 give 3 * 2 - 2 * 1 = 4, rising.
    double c = b[axis] * a[2] - a[axis] * b[2];
    if (c > GeoAbsTol) rising = true;
    if (c < -GeoAbsTol) falling = true;
  }
  if (rising == falling) return 0;
  return rising ? 1 : -1;
}

bool SpanCoordinateBounds(const double* poles, int count, int axis, double* minimum, int* minIndex, double* maximum,
                          int* maxIndex) {
  for (int i = 0; i < count; ++i) {
    const double* p = poles + 3 * i;
    // With positive weights the span lies in the hull of its control points, so their extremes
    // bound it; without them the bounds would mean nothing. Ties keep the first index.
    if (p[2] <= GeoEps) return false;
    double r = p[axis] / p[2];
    if (i == 0 || r < *minimum) *minimum = r, *minIndex = i;
    if (i == 0 || r > *maximum) *maximum = r, *maxIndex = i;
  }
  return count > 0;
}

int SpanCoordinateStart(const double* poles, int count, int axis, int* monotone, double* minimum, double* maximum,
                        double* split) {
  *split = 0.5;
  int imn = 0, imx = 0;
  if (!SpanCoordinateBounds(poles, count, axis, minimum, &imn, maximum, &imx)) return -2;
  *monotone = SpanCoordinateMonotone(poles, count, axis);
  // A monotone control polygon has its extremes at the ends, so they replace the scanned bounds.
  if (*monotone != 0) {
    double first = poles[axis] / poles[2];
    double last = poles[3 * (count - 1) + axis] / poles[3 * (count - 1) + 2];
    *minimum = first < last ? first : last;
    *maximum = first < last ? last : first;
  } else if (count > 1) {
    // Splits at the control extremum nearer the middle, the minimum on a tie, to make the parts
    // monotone sooner. With 4 poles, minimum at 0 and maximum at 2, the distances from 1.5 are 1.5
    // and 0.5, so the split is 2/3.
    double middle = 0.5 * (count - 1);
    int index = std::fabs(imn - middle) <= std::fabs(imx - middle) ? imn : imx;
    *split = Clamp(static_cast<double>(index) / (count - 1), 0.1, 0.9);
  }
  return 0;
}

double AxisLineStart(double s, double e) {
  // Zero of the straight line through both end values: s = -1 and e = 3 give 0.25. Equal values
  // have no such zero and fall back to the middle.
  if (e == s) return 0.5;
  return Clamp(-s / (e - s), 0.1, 0.9);
}

bool AxisLineNewtonSimple(const double* poles, int count, double d, int axis, double* u) {
  GeoPoint s, e;
  double start = 0.5;
  if (SpanStartPoint(poles, count, d, &s) && SpanEndPoint(poles, count, d, &e))
    start = AxisLineStart(Coordinate(s, axis), Coordinate(e, axis));
  *u = start;
  // Plain Newton on one coordinate, with the same overshoot rule as SpanFootNewton. Unlike there,
  // a failure puts *u back to the start value.
  for (int step = 0; step < 10; ++step) {
    double rows[4];
    if (!Evaluate(poles, count, d, *u, 1, rows)) break;
    double slope = rows[2 + axis];
    if (std::fabs(slope) <= GeoEps) break;
    double move = rows[axis] / slope;
    *u -= move;
    if (*u > 1) {
      if (step > 0 && *u > 1.2) break;
      *u = 1;
    } else if (*u < 0) {
      if (step > 0 && *u < -0.2) break;
      *u = 0;
    }
    if (std::fabs(move) <= GeoEps) return true;
  }
  *u = start;
  return false;
}

// Newton adapted to multiple roots: k = 1 / (1 - p * p'' / p'^2) estimates the multiplicity and
// lengthens the step. For p = (u - 0.2)^2 at u = 0.5, p = 0.09, p' = 0.6 and p'' = 2 give g =
// 0.15, k = 2 and next = 0.5 - 0.3 = 0.2, the root in one step.
int AxisLineNewton(const double* poles, int count, double d, int axis, double* u) {
  *u = 0.5;
  double best = *u, bestValue = std::numeric_limits<double>::infinity();
  double previousStep = std::numeric_limits<double>::infinity(), previousK = 0;
  int multiplicity = 0;
  // When the iteration cannot go on, the best point so far still counts if it lies within
  // GeoAbsTol of the line. This matters at a double root, where the slope vanishes exactly at the
  // solution.
  auto fallback = [&]() {
    if (bestValue <= GeoAbsTol) {
      *u = best;
      return multiplicity >= 1 ? multiplicity : 1;
    }
    return multiplicity >= 1 ? -1 : 0;
  };
  for (int step = 0; step < 10; ++step) {
    double rows[6];
    if (!Evaluate(poles, count, d, *u, 2, rows)) return fallback();
    double p = rows[axis], p1 = rows[2 + axis], p2 = rows[4 + axis];
    if (std::fabs(p) < bestValue) {
      bestValue = std::fabs(p);
      best = *u;
    }
    if (std::fabs(p1) <= GeoAbsTol || std::fabs(p2) <= GeoAbsTol) return fallback();
    double g = p / p1;
    double den = 1 - g * p2 / p1;
    if (std::fabs(den) <= GeoEps) return fallback();
    double k = 1 / den;
    if (step == 0) multiplicity = static_cast<int>(std::lround(k));
    // Once the steps are tiny the estimate should have settled; a jump of 0.2 or more means that
    // it cannot be relied on.
    if (previousStep <= 1e-8 && std::fabs(k - previousK) >= 0.2) return fallback();
    double next = Clamp(*u - k * g, 0, 1);
    double moved = std::fabs(next - *u);
    *u = next;
    if (moved <= GeoEps) return multiplicity >= 1 ? multiplicity : 1;
    previousStep = moved;
    previousK = k;
  }
  return 0;
}

namespace {
struct AxisCrossing {
  double d;
  int span;
  int axis;
  int filter;
  GeoList* hits;
  int added;

  bool Kept(double other) const {
    if (filter == 1) return other >= -GeoAbsTol;
    if (filter == -1) return other <= GeoAbsTol;
    return true;
  }

  void Hit(const double* poles, int k, double u, double ta, double tb, int order) {
    GeoPoint p;
    if (!GetSpanPoint(poles, k, d, u, &p) || !Kept(Other(p, axis))) return;
    int r = AddSpanHit(hits, u, ta, tb, span, Other(p, axis), 0, 1, 0, p, std::fabs(Coordinate(p, axis)), order);
    // AddSpanHit may also report a removal, so added is a net count.
    if (r == 1) ++added;
    if (r == -1) --added;
  }

  double Ratio(const double* poles, int i) const { return poles[3 * i + axis] / poles[3 * i + 2]; }

  void Rec(const double* poles, int k, double ta, double tb, int depth) {
    const double tol = GeoAbsTol;
    int monotone = 0;
    double mn = 0, mx = 0, split = 0.5;
    bool valid = SpanCoordinateStart(poles, k, axis, &monotone, &mn, &mx, &split) == 0;
    if (valid) {
      // The bounds belong to the base span, and the offset lies at distance |d| from it, so they
      // are widened by |d| before the piece is rejected.
      double reach = std::fabs(d) + tol;
      if (0 < mn - reach || 0 > mx + reach) return;
      GeoPoint s, e;
      if (!SpanStartPoint(poles, k, d, &s) || !SpanEndPoint(poles, k, d, &e)) return;
      double sa = Coordinate(s, axis), ea = Coordinate(e, axis);
      if (monotone != 0) {
        if (std::fabs(sa) <= tol) {
          // Counts the poles from this end that share its coordinate, which gives the order of
          // contact. Ratios 0, 0, 5 give 2, a tangent touch.
          int mult = 1;
          while (mult < k && std::fabs(Ratio(poles, mult) - Ratio(poles, 0)) <= tol) ++mult;
          Hit(poles, k, 0, ta, tb, mult);
          return;
        }
        if (std::fabs(ea) <= tol) {
          int mult = 1;
          while (mult < k && std::fabs(Ratio(poles, k - 1 - mult) - Ratio(poles, k - 1)) <= tol) ++mult;
          Hit(poles, k, 1, ta, tb, mult);
          return;
        }
        // A rising piece that starts above the line or ends below it does not cross; a falling one
        // is the mirror case.
        bool sameSide = monotone > 0 ? (sa > tol || ea < -tol) : (sa < -tol || ea > tol);
        if (sameSide) return;
        double u;
        if (AxisLineNewtonSimple(poles, k, d, axis, &u)) {
          Hit(poles, k, u, ta, tb, 1);
          return;
        }
      }
      // The piece is nearly parallel to the line. If its start lies on the line, both ends are
      // recorded with order -1; otherwise one search for a possibly multiple root settles it, and
      // the piece is not split again.
      if (mx - mn <= std::sqrt(tol)) {
        if (std::fabs(sa) <= tol) {
          double so = Other(s, axis), eo = Other(e, axis);
          // Drops the stretch only when both ends are on the rejected side; Hit still filters each
          // end by itself.
          bool drop = (filter == 1 && so < -tol && eo < -tol) || (filter == -1 && so > tol && eo > tol);
          if (!drop) {
            Hit(poles, k, 0, ta, tb, -1);
            Hit(poles, k, 1, ta, tb, -1);
          }
          return;
        }
        double u;
        int mult = AxisLineNewton(poles, k, d, axis, &u);
        if (mult >= 1) Hit(poles, k, u, ta, tb, mult);
        return;
      }
    }
    // Halving cannot repair a vanishing end weight: such pieces get fewer tries.
    if (depth >= (valid ? kMaxAxisDepth : kMaxInvalidDepth)) return;
    GeoWorkBuffer<3 * 31> buffer(static_cast<std::size_t>(3) * (2 * k - 1));
    SplitBezierAt(poles, k, 3, split, buffer.data());
    double tm = ta + split * (tb - ta);
    // The right part is searched first, so hits from later parts of the span are passed on before
    // those from earlier ones.
    Rec(buffer.data() + 3 * (k - 1), k, tm, tb, depth + 1);
    Rec(buffer.data(), k, ta, tm, depth + 1);
  }
};
}  // namespace

int CrossSpanAxisLine(const double* poles, int count, double d, double t0, double t1, int span, int axis, int filter,
                      GeoList* hits) {
  // Non-finite poles must stop here: comparisons with NaN are false, so no piece would be rejected
  // and both halves would be split down to the depth limit.
  if (count < 1 || !hits || (axis != 0 && axis != 1) || !PolesFinite(poles, count)) return 0;
  AxisCrossing crossing{d, span, axis, filter, hits, 0};
  crossing.Rec(poles, count, t0, t1, 0);
  return crossing.added;
}
