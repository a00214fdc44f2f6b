/*
 * Multiplies control polygons in Bernstein form and finds the roots of such polynomials on [0, 1].
 * BernsteinRoots solves degrees 1 and 2 in closed form; above that it reads zeros at the ends off
 * the coefficients and lets BernsteinRootsRec search the inside by sign changes, Newton steps and
 * splitting. Records must arrive in ascending order, since AddRoot and AddZeroInterval compare
 * with the list's tail alone. A last pass classifies records marked -1, which needs both
 * neighbours in place.
 */
#include "geometry/kernel/geo_bernstein.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
// Binomial coefficients from the shared table (no table per call).
class Binomials {
 public:
  explicit Binomials(int) {}
  double operator()(int n, int k) const { return BinomialCoefficient(n, k); }
};

GeoRoot* RootOf(const GeoNode* node) { return static_cast<GeoRoot*>(node->data); }

// The list takes over the record once ListAppend succeeds; until then it is freed here.
bool AppendRecord(GeoList* roots, double t, double end, int multiplicity) {
  auto* r = static_cast<GeoRoot*>(AllocBlock(sizeof(GeoRoot)));
  if (!r) return false;
  *r = GeoRoot{t, end, multiplicity};
  if (!ListAppend(roots, r)) {
    FreeBlock(r);
    return false;
  }
  return true;
}
}  // namespace

// Term j, k lands on coefficient j + k, weighted by binomials. For two lines the middle weight is
// 1 * 1 / 2, so out[1] is the mean of a0.b1 and a1.b0. out is cleared first and must not overlap
// the inputs.
void PolyDotProduct(const double* a, int m, const double* b, int n, double* out) {
  Binomials C(m + n - 1);
  for (int i = 0; i < m + n - 1; ++i) out[i] = 0.0;
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < n; ++k)
      out[j + k] += C(m - 1, j) * C(n - 1, k) * (a[2 * j] * b[2 * k] + a[2 * j + 1] * b[2 * k + 1]) / C(m + n - 2, j + k);
}

void RationalDotProduct(const double* a, int m, const double* b, int n, double* out) {
  Binomials C(m + n - 1);
  for (int i = 0; i < 2 * (m + n - 1); ++i) out[i] = 0.0;
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < n; ++k) {
      double f = C(m - 1, j) * C(n - 1, k) / C(m + n - 2, j + k);
      const double* p = a + 3 * j;
      const double* q = b + 3 * k;
      out[2 * (j + k)] += f * (p[0] * q[0] + p[1] * q[1]);
      out[2 * (j + k) + 1] += f * p[2] * q[2];
    }
}

void RationalHodograph(const double* poles, int n, double* out) {
  int d = n - 1;
  if (d < 1) return;
  if (d == 1) {
    out[0] = poles[3] * poles[2] - poles[0] * poles[5];
    out[1] = poles[4] * poles[2] - poles[1] * poles[5];
    return;
  }
  Binomials C(2 * d);
  for (int m = 0; m <= 2 * d - 2; ++m) {
    double x = 0, y = 0;
    for (int j = 0; j <= d; ++j) {
      // Swapping j and k flips the sign of both j - k and the bracket, so one pass with j > k
      // covers both orders, and equal indices add nothing. For a quadratic, m = 1 leaves j = 2, k
      // = 0: f = 2, divided by C(2, 1) = 2.
      int k = m + 1 - j;
      if (k < 0 || k >= j || k > d) continue;
      const double* pj = poles + 3 * j;
      const double* pk = poles + 3 * k;
      double f = (j - k) * C(d, j) * C(d, k);
      x += f * (pj[0] * pk[2] - pk[0] * pj[2]);
      y += f * (pj[1] * pk[2] - pk[1] * pj[2]);
    }
    out[2 * m] = x / C(2 * d - 2, m);
    out[2 * m + 1] = y / C(2 * d - 2, m);
  }
}

void PolyCrossDerivative(const double* p, int n, double* out) {
  int d = n - 1;
  if (d < 1) return;
  if (d == 1) {
    out[0] = p[0] * p[3] - p[1] * p[2];
    return;
  }
  Binomials C(2 * d);
  for (int m = 0; m <= 2 * d - 2; ++m) {
    double sum = 0;
    for (int i = 0; i <= d; ++i) {
      int j = m + 1 - i;
      if (j < 0 || j >= i || j > d) continue;
      double cross = p[2 * j] * p[2 * i + 1] - p[2 * j + 1] * p[2 * i];
      sum += (i - j) * C(d, i) * C(d, j) * cross;
    }
    out[m] = sum / C(2 * d - 2, m);
  }
}

void BernsteinEvaluate(const double* coeffs, int n, double t, double* value, double* d1, double* d2) {
  double rows[3];
  BezierDerivatives(coeffs, n, 1, t, 2, rows);
  if (value) *value = rows[0];
  if (d1) *d1 = rows[1];
  if (d2) *d2 = rows[2];
}

// False means a duplicate of the last record or a failed allocation; a duplicate leaves the first
// multiplicity in place.
bool AddRoot(GeoList* roots, double t, int multiplicity) {
  if (const GeoNode* last = roots->tail) {
    const GeoRoot* r = RootOf(last);
    if (r->multiplicity > 0 && std::fabs(t - r->t) <= GeoEps) return false;
    if (r->multiplicity == -1 && std::fabs(t - r->end) <= GeoEps) return false;
  }
  return AppendRecord(roots, t, t, multiplicity);
}

void AddZeroInterval(GeoList* roots, double t0, double t1) {
  if (GeoNode* last = roots->tail) {
    GeoRoot* r = RootOf(last);
    if ((r->multiplicity > 0 && std::fabs(t0 - r->t) <= GeoEps) ||
        (r->multiplicity == -1 && std::fabs(t0 - r->end) <= GeoEps)) {
      r->end = t1;
      r->multiplicity = -1;
      return;
    }
  }
  AppendRecord(roots, t0, t1, -1);
}

// Samples the sign halfway to each neighbour, or takes the end coefficient where there is none.
// 0.2 before and 0.3 after gives -2; 0.2 and -0.1 leaves -1.
void ClassifyZeroInterval(const double* coeffs, int n, GeoList* roots, GeoNode* node) {
  (void)roots;
  GeoRoot* r = RootOf(node);
  double before, after;
  if (node->prev) {
    const GeoRoot* p = RootOf(node->prev);
    double from = p->multiplicity > 0 ? p->t : p->end;
    BernsteinEvaluate(coeffs, n, (from + r->t) / 2, &before, nullptr, nullptr);
  } else {
    before = coeffs[0];
  }
  if (node->next) {
    BernsteinEvaluate(coeffs, n, (r->end + RootOf(node->next)->t) / 2, &after, nullptr, nullptr);
  } else {
    after = coeffs[n - 1];
  }
  if ((before > 0) == (after > 0)) r->multiplicity = -2;
}

int BernsteinNewton(const double* coeffs, int n, double t0, double t1, double* t) {
  double prevAbs = 0, prevT = *t;
  for (int step = 0; step < 10; ++step) {
    double f, df;
    BernsteinEvaluate(coeffs, n, *t, &f, &df, nullptr);
    // A growing value means the last step overshot: the previous point is kept if it was already
    // within tolerance, otherwise the search fails.
    if (step > 0 && std::fabs(f) > prevAbs) {
      if (prevAbs > GeoAbsTol) return 0;
      *t = prevT;
      return 1;
    }
    // A flat spot where the value also vanishes is treated as a multiple root; plain Newton would
    // divide by almost nothing here.
    if (std::fabs(df) <= GeoAbsTol) {
      if (std::fabs(f) > GeoAbsTol) return 0;
      return BernsteinNewtonMultiple(coeffs, n, t0, t1, t);
    }
    double delta = f / df;
    prevT = *t;
    prevAbs = std::fabs(f);
    *t -= delta;
    if (*t < t0 || *t > t1) {
      *t = (t0 + t1) / 2;
      return 0;
    }
    if (std::fabs(delta) <= GeoEps) return 1;
  }
  return 0;
}

int BernsteinNewtonMultiple(const double* coeffs, int n, double t0, double t1, double* t) {
  double prevM = -1, prevStep = 1;
  int answer = -1;
  for (int step = 0; step < 10; ++step) {
    double f, d1, d2;
    BernsteinEvaluate(coeffs, n, *t, &f, &d1, &d2);
    if (std::fabs(d1) <= GeoEps || std::fabs(d2) <= GeoEps) return std::fabs(f) > GeoEps ? -1 : answer;
    // For (t - r)^k this gives exactly k, and the step m * f / d1 lands on r. With (t - 0.5)^2 at
    // 0.7: f = 0.04, d1 = 0.4, d2 = 2, m = 1 / (1 - 0.1 / 0.2) = 2, move = 0.2.
    double m = 1 / (1 - (f / d1) / (d1 / d2));
    // After a tiny step a jump in the estimate is taken as noise, so the previous multiplicity
    // stands if f vanishes.
    if (std::fabs(prevStep) <= 1e-8 && std::fabs(m - prevM) >= 0.2) return std::fabs(f) > GeoAbsTol ? 0 : answer;
    answer = static_cast<int>(std::trunc(m + 0.5));
    double move = m * f / d1;
    *t -= move;
    if (*t < t0) *t = t0;
    if (*t > t1) *t = t1;
    if (std::fabs(move) <= GeoEps) return answer;
    prevM = m;
    prevStep = move;
  }
  return 0;
}

void BernsteinRootsRec(const double* coeffs, const double* part, int n, double t0, double t1, int a, int b,
                       GeoList* roots) {
  if (a + b >= n) {
    AddZeroInterval(roots, t0, t1);
    return;
  }
  // Sign changes, skipping exact zeros so that a root at a zero coefficient is kept.
  int changes = 0, best = -1;
  double bestJump = -1;
  int last = -1;
  for (int j = a; j <= n - 1 - b; ++j) {
    if (part[j] == 0) continue;
    if (last >= 0 && ((part[last] < 0 && part[j] > 0) || (part[last] > 0 && part[j] < 0))) {
      ++changes;
      double jump = std::fabs(part[j] - part[last]);
      if (jump > bestJump) {
        bestJump = jump;
        best = j;
      }
    }
    last = j;
  }
  // Without a sign change in the coefficients the polynomial has no root inside the part; zeros at
  // its ends are recorded by the caller.
  if (changes == 0) return;
  double mid = (t0 + t1) / 2;
  if (t1 - t0 <= GeoEps) {
    // Nothing left to split: a root of unknown multiplicity.
    AddRoot(roots, mid, -1);
    return;
  }
  // Starts half a coefficient before the end of the largest jump: best = 2 with n = 4 on [0, 1]
  // gives 1.5 / 3 = 0.5.
  double g = t0 + (t1 - t0) * (best - 0.5) / (n - 1);
  int mult = (changes == 1 || t1 - t0 > 0.001) ? BernsteinNewton(coeffs, n, t0, t1, &g)
                                                : BernsteinNewtonMultiple(coeffs, n, t0, t1, &g);
  bool found = mult > 0;
  if (mult == -1) {
    // An unknown multiplicity counts only where the polynomial vanishes.
    double f;
    BernsteinEvaluate(coeffs, n, g, &f, nullptr, nullptr);
    found = std::fabs(f) <= GeoAbsTol;
  }
  if (found && changes == 1) {
    AddRoot(roots, g, mult);
    return;
  }
  if (!found || g <= t0 || g >= t1) {
    // A root at an end of the part is the parent's split point or an end of
    // [0, 1], recorded there; it gives no split, so halve instead.
    found = false;
    g = mid;
    mult = 0;
  }
  // Both halves share entry n - 1, the value at g: the left one starts at 0, the right one at n -
  // 1.
  GeoWorkBuffer<128> split(static_cast<std::size_t>(2 * n - 1));
  SplitBezierAt(part, n, 1, (g - t0) / (t1 - t0), split.data());
  int skip = mult > 0 ? mult : 0;
  if (!found && std::fabs(split[n - 1]) <= GeoAbsTol) {
    // The middle landed on a root: keep it, with the zeros on both sides as
    // its multiplicity, instead of losing it between the two halves.
    int left = 0, right = 0;
    while (left < n && std::fabs(split[n - 1 - left]) <= GeoAbsTol) ++left;
    while (right < n && std::fabs(split[n - 1 + right]) <= GeoAbsTol) ++right;
    found = true;
    mult = skip = std::min(left, right);
  }
  // Left half, root, right half keeps the list ascending. skip tells both halves how many
  // coefficients next to g count as zero, so the root at g is not searched for again.
  BernsteinRootsRec(coeffs, split.data(), n, t0, g, a, skip, roots);
  if (found) AddRoot(roots, g, mult);
  BernsteinRootsRec(coeffs, split.data() + (n - 1), n, g, t1, skip, b, roots);
}

int BernsteinRoots(const double* coeffs, int n, GeoList* roots) {
  if (n <= 1) return 0;
  int before = roots->count;
  if (n <= 3) {
    double r[2];
    int mults[2] = {1, 1};
    int count = n == 2 ? SolveLinear(coeffs[1] - coeffs[0], coeffs[0], &r[0], &mults[0])
                       : SolveBernsteinQuadratic(coeffs[0], coeffs[1], coeffs[2], r, mults);
    if (count <= 0) return count;
    for (int i = 0; i < count; ++i)
      if (r[i] >= -GeoEps && r[i] <= 1 + GeoEps) AddRoot(roots, r[i], mults[i]);
    return roots->count - before;
  }
  auto zero = [](double c) { return std::fabs(c) <= GeoAbsTol; };
  // k zero coefficients at an end are a root of multiplicity k there: 0, 0, 1, 2 gives a double
  // root at t = 0 and nothing inside.
  int lead = 0;
  while (lead < n && zero(coeffs[lead])) ++lead;
  if (lead == n) {
    AddZeroInterval(roots, 0, 1);
    return roots->count - before;
  }
  // Needs no bound check, as lead < n proves a nonzero coefficient.
  int trail = 0;
  while (zero(coeffs[n - 1 - trail])) ++trail;
  // Last record from before this call; null when the list was empty, so the pass below starts at
  // the head.
  GeoNode* firstNew = roots->tail;
  if (lead > 0) AddRoot(roots, 0, lead);
  BernsteinRootsRec(coeffs, coeffs, n, 0, 1, lead, trail, roots);
  if (trail > 0) AddRoot(roots, 1, trail);
  for (GeoNode* node = firstNew ? firstNew->next : roots->head; node; node = node->next)
    if (RootOf(node)->multiplicity == -1) ClassifyZeroInterval(coeffs, n, roots, node);
  return roots->count - before;
}
