/*
 * Finds the extreme value of a rational Bezier function and lists its stationary points. Both
 * searches bound a piece by its coefficient ratios, drop it when the bounds rule it out, and
 * otherwise split it near a Newton point or a fallback and recurse into both halves. The extreme
 * search carries one best value through all pieces. The stationary search sends records in rising
 * t to a sink, because merging compares a new record only with the latest one.
 */
#include "geometry/kernel/geo_rational_extrema.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
// Caps both recursions, so pieces whose bounds never settle still come to an end.
constexpr int kMaxDepth = 64;

double Ratio(const double* pairs, int i) { return pairs[2 * i] / pairs[2 * i + 1]; }

bool DenominatorsOk(const double* pairs, int count) {
  for (int i = 0; i < count; ++i)
    if (pairs[2 * i + 1] < GeoEps) return false;
  return true;
}

// N, D and their first two derivatives at t.
void Evaluate(const double* pairs, int count, double t, double* rows) { BezierDerivatives(pairs, count, 2, t, 2, rows); }
}  // namespace

bool RationalFunctionMaxCoef(const double* pairs, int count, double* value, int* index) {
  if (count < 1 || !DenominatorsOk(pairs, count)) return false;
  double best = Ratio(pairs, 0);
  int at = 0;
  for (int i = 1; i < count; ++i) {
    double r = Ratio(pairs, i);
    // The first of equal ratios is kept, except that the last coefficient wins a tie: ratios 3, 1,
    // 3 give index 2.
    if (r > best || (i == count - 1 && r >= best)) {
      best = r;
      at = i;
    }
  }
  *value = best;
  *index = at;
  return true;
}

bool RationalFunctionMinCoef(const double* pairs, int count, double* value, int* index) {
  if (count < 1 || !DenominatorsOk(pairs, count)) return false;
  double best = Ratio(pairs, 0);
  int at = 0;
  for (int i = 1; i < count; ++i) {
    double r = Ratio(pairs, i);
    // Same tie rule as for the maximum: ratios 1, 3, 1 give index 2.
    if (r < best || (i == count - 1 && r <= best)) {
      best = r;
      at = i;
    }
  }
  *value = best;
  *index = at;
  return true;
}

bool RationalFunctionBounds(const double* tuples, int count, int stride, int denPos, int numPos, double* maximum,
                            int* maxIndex, double* minimum, int* minIndex, bool* valid) {
  if (valid) *valid = false;
  if (count < 1) return false;
  auto den = [&](int i) { return tuples[i * stride + denPos]; };
  auto ratio = [&](int i) { return tuples[i * stride + numPos] / den(i); };
  // The four results stay unwritten on this way out.
  if (den(0) <= GeoEps || (count > 1 && den(1) <= GeoEps)) return false;
  for (int i = 2; i < count; ++i)
    if (den(i) < GeoEps) return false;
  if (valid) *valid = true;
  const double tol = GeoAbsTol;
  double mx = ratio(0), mn = mx;
  int imx = 0, imn = 0;
  int direction = 0;
  bool notMonotone = false;
  if (count > 1) {
    double r = ratio(1);
    // Only a difference above tol sets a direction, so rounding in a level start is not taken for
    // a slope.
    if (r > mx + tol) {
      mx = r, imx = 1, direction = 1;
    } else if (r < mn - tol) {
      mn = r, imn = 1, direction = -1;
    }
  }
  for (int i = 2; i < count - 1; ++i) {
    double r = ratio(i), prev = ratio(i - 1);
    // A step back against the current direction marks a turn; steps within tol do not count.
    if ((direction > 0 && r < prev - tol) || (direction < 0 && r > prev + tol)) notMonotone = true;
    if (r > mx) {
      mx = r, imx = i, direction = 1;
    } else if (r < mn) {
      mn = r, imn = i, direction = -1;
    }
  }
  if (count > 2) {
    int last = count - 1;
    double r = ratio(last), prev = ratio(last - 1);
    if ((direction > 0 && r < prev - tol) || (direction < 0 && r > prev + tol)) notMonotone = true;
    // Ties within tol go to the last ratio, so an extreme level with the end is placed on the end,
    // where the test below can see it.
    if (r >= mx - tol) {
      mx = r, imx = last;
    } else if (r <= mn + tol) {
      mn = r, imn = last;
    }
  }
  // With the lowest ratio at one end and the highest at the other, turns in between are
  // disregarded. Ratios 0, 2, 1, 3 set the flag at the 1, and it is cleared here.
  if ((imn == 0 && imx == count - 1) || (imx == 0 && imn == count - 1)) notMonotone = false;
  *maximum = mx;
  *maxIndex = imx;
  *minimum = mn;
  *minIndex = imn;
  return notMonotone;
}

bool RationalFunctionNewton(const double* pairs, int count, double* t, double* value) {
  double rows[6];
  for (int step = 0; step < 10; ++step) {
    Evaluate(pairs, count, *t, rows);
    double N = rows[0], D = rows[1], N1 = rows[2], D1 = rows[3], N2 = rows[4], D2 = rows[5];
    // The derivative of N / D is zero where D * N1 - D1 * N is, and slope is the derivative of
    // that expression. For pairs (0,1), (1,1), (0,1) and t = 0.25 it gives 1 / -4, so t moves to
    // 0.5, where the next move is 0 and the value is 0.5.
    double slope = D * N2 - D2 * N;
    if (slope == 0) return false;
    double move = (D * N1 - D1 * N) / slope;
    *t -= move;
    // Leaving [0, 1] counts as failure. t has been changed by then but value has not, so callers
    // go back to a start of their own.
    if (*t > 1) {
      *t = 1;
      return false;
    }
    if (*t < 0) {
      *t = 0;
      return false;
    }
    // t has already moved, so the rows are worked out again to give the value at the final t.
    if (std::fabs(move) <= GeoFineTol) {
      Evaluate(pairs, count, *t, rows);
      *value = rows[0] / rows[1];
      return true;
    }
  }
  return false;
}

namespace {
// The state of one search. The best value never gets worse, so a good one found early cuts off
// many later pieces.
struct ExtremeSearch {
  const double* whole;
  int count;
  bool maximum;
  double bestT;
  double bestValue;

  // part holds the coefficients of f over [t0, t1], given in the parameter of the whole function.
  // False only when a piece has a denominator that is too small; a piece cut off by its bound
  // gives true.
  bool Step(const double* part, double t0, double t1, int depth) {
    double bound;
    int index;
    bool ok = maximum ? RationalFunctionMaxCoef(part, count, &bound, &index)
                      : RationalFunctionMinCoef(part, count, &bound, &index);
    if (!ok) return false;
    // No value in this piece can beat the best by more than GeoAbsTol.
    if (maximum ? bound <= bestValue + GeoAbsTol : bound >= bestValue - GeoAbsTol) return true;
    // Two coefficients make f monotone, so its extreme lies at an end, and the ends of every piece
    // have been tried before. This also keeps count - 1 below from being 0.
    if (count < 3 || depth >= kMaxDepth) return true;
    double h = (t1 - t0) / (count - 1);
    double start = t0 + index * h, t = start, value;
    // Newton runs on the whole function and may land outside this piece; the clamps below bring t
    // back.
    if (!RationalFunctionNewton(whole, count, &t, &value)) t = start;
    // Staying one step h from both ends makes each half shorter than the piece. With 4
    // coefficients on [0, 1], t is kept within 1/3 .. 2/3.
    if (t < t0 + h) t = t0 + h;
    if (t > t1 - h) t = t1 - h;
    GeoWorkBuffer<2 * 63> split(static_cast<std::size_t>(2 * (2 * count - 1)));
    SplitBezierAt(part, count, 2, (t - t0) / (t1 - t0), split.data());
    // The halves share this middle pair, and its ratio is f at t. With 3 coefficients the split
    // has 5 pairs: 0 to 2 on the left, 2 to 4 on the right.
    double middle = split[2 * (count - 1)] / split[2 * (count - 1) + 1];
    if (maximum ? middle > bestValue : !(middle > bestValue)) {
      bestValue = middle;
      bestT = t;
    }
    bool left = Step(split.data(), t0, t, depth + 1);
    // Runs even when the left half failed, and profits from any better value found there.
    bool right = Step(split.data() + 2 * (count - 1), t, t1, depth + 1);
    return left && right;
  }
};
}  // namespace

bool RationalFunctionExtreme(const double* pairs, int count, bool maximum, double* t, double* value) {
  if (count < 1 || !DenominatorsOk(pairs, count)) return false;
  double f0 = Ratio(pairs, 0), f1 = Ratio(pairs, count - 1);
  ExtremeSearch search{pairs, count, maximum, 0, 0};
  // With equal end values a maximum starts from t = 1 and a minimum from t = 0.
  bool startAtZero = maximum ? f0 > f1 : f0 <= f1;
  search.bestT = startAtZero ? 0.0 : 1.0;
  search.bestValue = startAtZero ? f0 : f1;
  // Once the search has started, the best found so far is handed out even when it returns false.
  bool ok = search.Step(pairs, 0, 1, 0);
  *t = search.bestT;
  *value = search.bestValue;
  return ok;
}

bool AddStationaryRecord(GeoList* records, double t, std::int32_t span, double value, std::int32_t type) {
  if (GeoNode* last = records->tail) {
    auto* r = static_cast<GeoStationary*>(last->data);
    if (r->t >= t - GeoEps) {
      if (type == 0) r->type = 0;
      return false;
    }
  }
  auto* r = static_cast<GeoStationary*>(AllocBlock(sizeof(GeoStationary)));
  if (!r) return false;
  *r = GeoStationary{t, span, value, type};
  // The list takes over the record only when the append works.
  if (!ListAppend(records, r)) {
    FreeBlock(r);
    return false;
  }
  return true;
}

namespace {
// Records go to a list (AddStationaryRecord) or, one by one, to a visitor.
// The visitor's sink holds back the latest record so that the merging rule
// (a refused type-0 record clears the last record's type) still applies.
struct ListSink {
  GeoList* records;
  void Add(double t, std::int32_t span, double value, std::int32_t type) {
    AddStationaryRecord(records, t, span, value, type);
  }
};

struct VisitorSink {
  GeoStationaryVisitor fn;
  void* context;
  GeoStationary pending{};
  bool held = false;
  void Add(double t, std::int32_t span, double value, std::int32_t type) {
    if (held && pending.t >= t - GeoEps) {
      if (type == 0) pending.type = 0;
      return;
    }
    // The held record can no longer change once a later one arrives, so it is handed out now. The
    // visitor gets a reference to the sink's own member, which the next line overwrites.
    if (held) fn(pending, context);
    pending = GeoStationary{t, span, value, type};
    held = true;
  }
  // Needed after the last Add, or the final record would never reach the visitor.
  void Flush() {
    if (held) fn(pending, context);
    held = false;
  }
};

template <class Sink>
void StationaryStep(const double* part, int count, double t0, double t1, std::int32_t span, Sink& sink, int depth) {
  double mx, mn;
  int imx, imn;
  // A piece without a turn in its ratios adds no records, and neither does one with a denominator
  // that is too small.
  if (!RationalFunctionBounds(part, count, 2, 1, 0, &mx, &imx, &mn, &imn)) return;
  // Too short, too flat or too deep to split further: both ends are recorded with type 0, which by
  // the merging rule also clears the type of a record already at t0.
  if (t1 - t0 <= GeoAbsTol || mx - mn <= GeoAbsTol || depth >= kMaxDepth) {
    double first = Ratio(part, 0);
    sink.Add(t0, span, first, 0);
    sink.Add(t1, span, first, 0);
    return;
  }
  // Takes the extreme whose index is nearer the middle. With 5 coefficients, imx = 1 and imn = 4
  // the distances are 2 and 4, so the maximum is used and Newton starts at u = 1/4.
  bool useMax = std::abs(count - 2 * imx - 1) <= std::abs(count - 2 * imn - 1);
  int index = useMax ? imx : imn;
  double u = static_cast<double>(index) / (count - 1), value = 0;
  bool stationary = RationalFunctionNewton(part, count, &u, &value) && u > GeoEps && u < 1 - GeoEps;
  // Without a stationary point inside, halve: a split at an end would not progress.
  if (!stationary) u = 0.5;
  GeoWorkBuffer<2 * 63> split(static_cast<std::size_t>(2 * (2 * count - 1)));
  SplitBezierAt(part, count, 2, u, split.data());
  double tm = t0 + u * (t1 - t0);
  StationaryStep(split.data(), count, t0, tm, span, sink, depth + 1);
  // Added between the two halves so that records come in rising t; added later, it would be
  // refused as lying before the last one.
  if (stationary) sink.Add(tm, span, value, useMax ? 1 : -1);
  StationaryStep(split.data() + 2 * (count - 1), count, tm, t1, span, sink, depth + 1);
}

template <class Sink>
void Stationary(const double* pairs, int count, double t0, double t1, std::int32_t span, Sink& sink) {
  if (count < 1) return;
  const double a0 = pairs[0], w0 = pairs[1];
  int direction = 0;
  for (int i = 1; i < count && direction == 0; ++i) {
    // With positive weights, d has the sign of ratio i minus ratio 0, found without dividing. For
    // (2,1), (4,2), (6,1) the second pair gives 4 - 4 = 0 and the third 6 - 2 = 4, so direction
    // becomes 1.
    double d = w0 * pairs[2 * i] - a0 * pairs[2 * i + 1];
    if (d > GeoEps) direction = 1;
    if (d < -GeoEps) direction = -1;
  }
  // All ratios are level with the first, so f is constant. A single coefficient also ends here.
  if (direction == 0) {
    double value = w0 > GeoEps ? a0 / w0 : 0.0;
    sink.Add(t0, span, value, 0);
    sink.Add(t1, span, value, 0);
    return;
  }
  // A second ratio equal to the first within GeoEps means that f leaves the start with zero slope.
  // StationaryStep takes Newton points only from inside a piece, so the start is recorded here,
  // ahead of it.
  if (count > 1 && w0 * GeoEps * pairs[3] >= std::fabs(w0 * pairs[2] - a0 * pairs[3])) {
    // A weight too small to divide by gives the value 0 and a type of 2 or -2.
    if (w0 > GeoEps)
      sink.Add(t0, span, a0 / w0, direction);
    else
      sink.Add(t0, span, 0.0, 2 * direction);
  }
  StationaryStep(pairs, count, t0, t1, span, sink, 0);

  const int last = count - 1;
  const double aL = pairs[2 * last], wL = pairs[2 * last + 1];
  int endDirection = 0;
  // Scans back for the nearest ratio that differs from the last one; endDirection is 1 when the
  // end lies above it.
  for (int i = last - 1; i >= 0 && endDirection == 0; --i) {
    double d = aL * pairs[2 * i + 1] - wL * pairs[2 * i];
    if (d > GeoEps) endDirection = 1;
    if (d < -GeoEps) endDirection = -1;
  }
  // The same test for zero slope at the end, made last so that its record follows those from
  // inside.
  if (count > 1 && wL * GeoEps * pairs[2 * (last - 1) + 1] >=
                       std::fabs(wL * pairs[2 * (last - 1)] - aL * pairs[2 * (last - 1) + 1])) {
    if (wL > GeoEps)
      sink.Add(t1, span, aL / wL, endDirection);
    else
      sink.Add(t1, span, 0.0, 2 * endDirection);
  }
}
}  // namespace

void RationalFunctionStationary(const double* pairs, int count, double t0, double t1, std::int32_t span,
                                GeoList* records) {
  ListSink sink{records};
  Stationary(pairs, count, t0, t1, span, sink);
}

void VisitRationalFunctionStationary(const double* pairs, int count, double t0, double t1, std::int32_t span,
                                     GeoStationaryVisitor fn, void* context) {
  VisitorSink sink{fn, context};
  Stationary(pairs, count, t0, t1, span, sink);
  sink.Flush();
}
