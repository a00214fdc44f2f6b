/*
 * Builds a full ellipse as a nine-pole rational spline and recovers centre, semi-axes and
 * direction from one three-pole piece of such a conic. Poles are homogeneous triples with x and y
 * already multiplied by the weight, so building moves them by w times the centre and reading
 * divides by w first. The recovery finds a vertex of one axis, then the conic's extreme across
 * that axis, and measures both from the centre.
 */
#include "geometry/kernel/geo_ellipse.h"

#include <cmath>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

void MakeEllipsePoints(const GeoPoint& centre, double a, double b, double angle, double* poles, double* knots) {
  // The upper half with its middle pole at infinity, halved into two quarters.
  const double half[] = {a, 0, 1, 0, b, 0, -a, 0, 1};
  // The split yields poles 0 to 4, from (a, 0, 1) to (-a, 0, 1), and the loop below needs them in
  // place. It negates x and y of poles 1 to 4 into 5 to 8, so pole 8 is (a, 0, 1) again and the
  // curve closes.
  SplitBezierHalf(half, 3, 3, poles);
  for (int i = 5; i < 9; ++i) {
    const double* from = poles + 3 * (i - 4);
    poles[3 * i] = -from[0];
    poles[3 * i + 1] = -from[1];
    poles[3 * i + 2] = from[2];
  }
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < 9; ++i) {
    double* p = poles + 3 * i;
    double x = p[0], y = p[1], w = p[2];
    p[0] = c * x - s * y + w * centre.x;
    p[1] = s * x + c * y + w * centre.y;
  }
  ArcSplineKnots(9, knots);
}

bool GetEllipseGeometry(const double* poles, GeoPoint* centre, double* firstAxis, double* secondAxis, double* angle) {
  const double w0 = poles[2], w1 = poles[5], w2 = poles[8];
  if (std::fabs(w1) <= GeoEps || w0 <= 0 || w2 <= 0) return false;
  // beta is the reciprocal of the normalised middle weight; above 1 the piece is elliptic. A
  // quarter from MakeEllipsePoints has weights 1, 1/2, 1/2, so beta is sqrt(2), omega is 1 and the
  // centre becomes m + sum.
  const double beta = std::sqrt(w0 * w2) / w1;
  if (!(beta > 1 + GeoEps)) return false;
  const GeoPoint p0{poles[0] / w0, poles[1] / w0}, m{poles[3] / w1, poles[4] / w1}, p2{poles[6] / w2, poles[7] / w2};
  const GeoPoint u{p0.x - m.x, p0.y - m.y}, p{p2.x - m.x, p2.y - m.y};
  const double G = std::sqrt(w2 / w0);
  const double b2 = beta * beta, omega = std::sqrt(b2 - 1);
  const GeoPoint sum{u.x + p.x, u.y + p.y};
  const GeoPoint c{m.x + b2 / (2 * (b2 - 1)) * sum.x, m.y + b2 / (2 * (b2 - 1)) * sum.y};

  // Parameter of the vertex of the first axis.
  const GeoPoint v1{omega * omega * (u.x - p.x) - sum.x, omega * omega * (u.y - p.y) - sum.y};
  // v1 is a multiple of the vector from the centre to p0, and v2 runs along the tangent there. If
  // their product F vanishes, p0 is itself a vertex and s stays 0, which also avoids the division
  // by F.
  const GeoPoint v2{2 * omega * u.x, 2 * omega * u.y};
  const double F = DotProduct(v1, v2);
  double s = 0;
  if (std::fabs(F) > GeoAbsTol) {
    double cq = (DotProduct(v1, v1) - DotProduct(v2, v2)) / 2;
    double cc = (-cq - std::sqrt(cq * cq + F * F)) / F;
    double H = std::sqrt(cc * cc + 1);
    double I = G * (omega * (cc + H) - 1) / beta + 1;
    double J = G * (omega * (cc - H) - 1) / beta + 1;
    if (std::fabs(J) <= GeoAbsTol) {
      s = 1 / I;
    } else if (std::fabs(I) <= GeoAbsTol) {
      s = 1 / J;
    } else {
      double s1 = 1 / I, s2 = 1 / J;
      // Takes the smaller positive parameter, or the larger one when neither is positive: -0.5 and
      // 0.3 give 0.3.
      bool second = (s1 <= 0 && (s2 > 0 || s1 < s2)) || (s1 > 0 && s2 > 0 && s1 >= s2);
      s = second ? s2 : s1;
    }
  }
  GeoPoint x1;
  if (!GetSpanPoint(poles, 3, 0, s, &x1)) return false;
  const GeoPoint axis{x1.x - c.x, x1.y - c.y};

  // The second axis: where the conic is farthest along the normal of the first.
  GeoPoint n;
  if (!NormalizeVector({-axis.y, axis.x}, &n)) return false;
  if (CrossProduct(u, p) > 0) n = {-n.x, -n.y};
  const double h = n.y * u.x - n.x * u.y, i = n.y * p.x - n.x * p.y, j = b2 * (h - i);
  double roots[2];
  int mult[2];
  // The quadratic is the component along the first axis of the conic's offset from the centre; it
  // vanishes at both ends of the second axis.
  int count = SolveBernsteinQuadratic(j - 2 * h, -beta * (h + i), -j - 2 * i, roots, mult);
  if (count <= 0) return false;
  const double k = DotProduct(n, u), l = DotProduct(n, p), nn = b2 * (k - l), oo = -beta * (k + l);
  double r = roots[0];
  // The expression has the sign of the offset along n, so a negative value means the root lies on
  // the side away from n.
  if (count == 2 && r * (r * (-nn - 2 * l) + (1 - r) * oo) + (1 - r) * ((1 - r) * (nn - 2 * k) + r * oo) < 0)
    r = roots[1];
  // Both roots are vertices of the second axis; the one that maps to the
  // point at infinity of this parametrisation cannot be evaluated, so the
  // other one serves.
  if (count == 2 && std::fabs(r + (1 - r) * G) <= GeoEps) r = r == roots[0] ? roots[1] : roots[0];
  // The roots belong to the form with equal end weights; this maps them back to the piece's own
  // parameter. With G = sqrt(1/2), 0 and 1 stay put and 0.5 becomes about 0.586.
  const double s2 = r / (r + (1 - r) * G);
  GeoPoint x2;
  if (!GetSpanPoint(poles, 3, 0, s2, &x2) || !std::isfinite(x2.x) || !std::isfinite(x2.y)) return false;
  *centre = c;
  *firstAxis = VectorLength(axis);
  *secondAxis = PointDistance(x2, c);
  *angle = VectorDirection(axis);
  return true;
}
