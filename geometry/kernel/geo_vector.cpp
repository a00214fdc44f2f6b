/*
 * Does the vector, box and affine-map arithmetic that the curve code builds on. The angle forms of
 * the rotations compute one cosine and sine and hand over to the CS forms, which callers can use
 * directly to turn many points by one angle. The box overlap tests all come down to
 * BoxesOverlapTol. Near-zero decisions read the global GeoEps and GeoAbsTol at the moment of the
 * call, so the same input can give another answer after the tolerances change.
 */
#include "geometry/kernel/geo_vector.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_tolerance.h"

bool NormalizeVector(const GeoPoint& v, GeoPoint* out) {
  double l1 = std::fabs(v.x) + std::fabs(v.y);
  if (l1 <= GeoEps) return false;
  // Scaling by the L1 size first keeps the squares from overflowing.
  GeoPoint w{v.x / l1, v.y / l1};
  // The components of w now sum to 1 in absolute value, so len lies between about 0.707 and 1 and
  // the division is well conditioned.
  double len = GeoHypot(w.x, w.y);
  *out = {w.x / len, w.y / len};
  return true;
}

bool NormalizeVectorL1(const GeoPoint& v, GeoPoint* out) {
  double l1 = std::fabs(v.x) + std::fabs(v.y);
  if (l1 <= GeoAbsTol) return false;
  *out = {v.x / l1, v.y / l1};
  return true;
}

double VectorAngle(double dy, double dx) {
  constexpr double pi = std::numbers::pi;
  // A component within GeoAbsTol counts as zero, so near-axis directions give exactly 0, pi/2, pi
  // or 3*pi/2. A vector with both components that small gives 0.
  if (std::fabs(dx) <= GeoAbsTol) {
    if (std::fabs(dy) <= GeoAbsTol) return 0.0;
    return dy > 0 ? pi / 2 : 3 * pi / 2;
  }
  if (std::fabs(dy) <= GeoAbsTol) return dx > 0 ? 0.0 : pi;
  double a = std::atan2(dy, dx);
  // atan2 gives negative angles for the lower half plane, which move up a full turn: -pi/4 becomes
  // 7*pi/4. One within GeoEps below zero stays as it is instead of jumping to almost 2*pi.
  return a < -GeoEps ? a + 2 * pi : a;
}

double VectorDirection(const GeoPoint& v) {
  GeoPoint u;
  // VectorAngle compares components with an absolute tolerance, so unit length makes the result
  // independent of the length of v. A vector too short to normalise gives 0.
  if (!NormalizeVector(v, &u)) return 0.0;
  return VectorAngle(u.y, u.x);
}

void RotateVector(const GeoPoint& v, double angle, GeoPoint* out) {
  RotateVectorCS(v, std::cos(angle), std::sin(angle), out);
}

void RotateVectorCS(const GeoPoint& v, double cosA, double sinA, GeoPoint* out) {
  *out = {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA};
}

void RotatePoint(const GeoPoint& p, const GeoPoint& centre, double angle, GeoPoint* out) {
  RotatePointCS(p, centre, std::cos(angle), std::sin(angle), out);
}

void RotatePointCS(const GeoPoint& p, const GeoPoint& centre, double cosA, double sinA, GeoPoint* out) {
  GeoPoint r;
  RotateVectorCS({p.x - centre.x, p.y - centre.y}, cosA, sinA, &r);
  *out = {centre.x + r.x, centre.y + r.y};
}

void ReflectPoint(const GeoPoint& p, const GeoPoint& linePoint, const GeoPoint& unitNormal, GeoPoint* out) {
  double k = -2 * ((p.x - linePoint.x) * unitNormal.x + (p.y - linePoint.y) * unitNormal.y);
  *out = {p.x + k * unitNormal.x, p.y + k * unitNormal.y};
}

void ReflectVector(const GeoPoint& v, const GeoPoint& unitNormal, GeoPoint* out) {
  double k = -2 * DotProduct(v, unitNormal);
  *out = {v.x + k * unitNormal.x, v.y + k * unitNormal.y};
}

double ProjectPointOnSegment(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, GeoPoint* foot) {
  GeoPoint d{p1.x - p0.x, p1.y - p0.y};
  // u is not clamped: for (0,0) to (4,0) and q = (6,3) it is 24/16 = 1.5, with the foot at (6,0)
  // beyond p1.
  double u = DotProduct(d, {q.x - p0.x, q.y - p0.y}) / DotProduct(d, d);
  if (foot) *foot = {p0.x + u * d.x, p0.y + u * d.y};
  return u;
}

int SideOfLine(const GeoPoint& q, const GeoPoint& linePoint, const GeoPoint& direction) {
  // h is the distance from the line times the length of direction, so GeoAbsTol acts as a true
  // distance only for a unit direction.
  double h = (q.x - linePoint.x) * direction.y - (q.y - linePoint.y) * direction.x;
  if (h > GeoAbsTol) return 1;
  if (std::fabs(h) <= GeoAbsTol) return 0;
  return -1;
}

void PointInSegmentFrame(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, double* along, double* across) {
  GeoPoint d{p1.x - p0.x, p1.y - p0.y};
  GeoPoint r{q.x - p0.x, q.y - p0.y};
  double dd = DotProduct(d, d);
  if (along) *along = DotProduct(d, r) / dd;
  if (across) *across = CrossProduct(d, r) / dd;
}

// ---- boxes ----

void BoxOfPoints(const GeoPoint* points, int n, GeoBox* box) {
  if (n < 1) return;
  BoxFromPoint(box, points[0]);
  for (int i = 1; i < n; ++i) BoxAddPoint(box, points[i]);
}

bool BoxOfWeightedPoints(const double* poles, int n, GeoBox* box) {
  if (n < 1) return false;
  // Built in a local so that box stays untouched when a later weight fails the test.
  GeoBox result{};
  for (int i = 0; i < n; ++i) {
    const double* p = poles + 3 * i;
    if (p[2] <= GeoEps) return false;
    GeoPoint q{p[0] / p[2], p[1] / p[2]};
    if (i == 0)
      BoxFromPoint(&result, q);
    else
      BoxAddPoint(&result, q);
  }
  *box = result;
  return true;
}

void InflateBox(GeoBox* box, double d) {
  box->xmin -= d;
  box->ymin -= d;
  box->xmax += d;
  box->ymax += d;
}

void BoxAroundPoint(GeoBox* box, const GeoPoint* centre, double width, double height) {
  GeoPoint c = centre ? *centre : GeoPoint{0, 0};
  double hw = std::fabs(width) / 2, hh = std::fabs(height) / 2;
  *box = {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

bool BoxesOverlapTol(const GeoBox& a, const GeoBox& b, double tol) {
  // The gap on each axis is compared with tol once, so boxes up to tol apart still overlap.
  if (b.xmin - tol > a.xmax) return false;
  if (a.xmin - tol > b.xmax) return false;
  if (b.ymin - tol > a.ymax) return false;
  if (a.ymin - tol > b.ymax) return false;
  return true;
}

bool BoxesOverlap(const GeoBox& a, const GeoBox& b) { return BoxesOverlapTol(a, b, GeoAbsTol); }

bool BoxesOverlapGrown(const GeoBox& a, const GeoBox& b, double d) { return BoxesOverlapTol(a, b, GeoAbsTol + d); }

double LineSizeL1(const GeoLine* line) {
  if (!line) return 0.0;
  return std::fabs(line->x1 - line->x0) + std::fabs(line->y1 - line->y0);
}

// ---- affine maps ----

void GeoAffineDeleter::operator()(GeoAffine* m) const { FreeBlock(m); }

GeoAffinePtr NewIdentityAffine() {
  auto* m = static_cast<GeoAffine*>(AllocBlock(sizeof(GeoAffine)));
  if (m) *m = {1, 0, 0, 0, 1, 0};
  return GeoAffinePtr(m);
}

// The translation terms keep point fixed: sx * x + (1 - sx) * x = x.
void MakeScaleAffine(const GeoPoint& point, double sx, double sy, GeoAffine* out) {
  *out = {sx, 0, (1 - sx) * point.x, 0, sy, (1 - sy) * point.y};
}

void AffineApplyPoint(const GeoPoint& p, const GeoAffine& m, GeoPoint* out) {
  *out = {m.a * p.x + m.b * p.y + m.c, m.d * p.x + m.e * p.y + m.f};
}

void AffineApplyWeighted(const double* pole, const GeoAffine& m, double* out) {
  // All three values are read before any is written, which lets out be pole itself. The
  // translation is multiplied by w because the stored coordinates are.
  double x = pole[0], y = pole[1], w = pole[2];
  out[0] = m.a * x + m.b * y + m.c * w;
  out[1] = m.d * x + m.e * y + m.f * w;
  out[2] = w;
}

double AffineDeterminant(const GeoAffine& m) { return m.a * m.e - m.d * m.b; }

bool AffinePreservesOrientation(const GeoAffine& m) { return AffineDeterminant(m) > 0; }

bool IsConformal(const GeoAffine& m) {
  // The map is a similarity when its two columns have equal length and are perpendicular. Scaling
  // tol by g + h makes the test independent of the map's size; an all-zero linear part passes too.
  double g = m.a * m.a + m.d * m.d;
  double h = m.b * m.b + m.e * m.e;
  double tol = (g + h) * GeoEps;
  return std::fabs(g - h) <= tol && std::fabs(m.a * m.b + m.d * m.e) <= tol;
}

void CopyDoubles(const double* from, int n, double* to) {
  if (n > 0 && from != to) std::memmove(to, from, sizeof(double) * static_cast<std::size_t>(n));
}

void ZeroDoubles(double* array, int n) {
  for (int i = 0; i < n; ++i) array[i] = 0.0;
}
