/*
 * Builds circular arcs held as two end points and a bulge, the tangent of a quarter of the sweep,
 * positive for counter-clockwise. Constructors reduce their input to a bulge and pass it to
 * SetArc; ArcAboutCentre goes through ArcThroughPoint or ArcTangentAtStart. Offsets and transforms
 * move the end points and keep the bulge, negating it when the map reverses orientation.
 */
#include "geometry/kernel/geo_arc_build.h"

#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

void SetArc(const GeoPoint& start, const GeoPoint& end, double bulge, GeoArc* out) {
  out->x0 = start.x;
  out->y0 = start.y;
  out->bulge = bulge;
  out->x1 = end.x;
  out->y1 = end.y;
}

void CopyArc(const GeoArc* source, GeoArc* target) {
  if (!source || !target) return;
  SetArc(SegStart(*source), SegEnd(*source), source->bulge, target);
}

void HalfCircleArc(const GeoPoint& c, double r, GeoArc* out) { SetArc({c.x + r, c.y}, {c.x - r, c.y}, 1.0, out); }

void HalfCircleFromStart(const GeoPoint& c, const GeoPoint& s, GeoArc* out) {
  SetArc(s, {2 * c.x - s.x, 2 * c.y - s.y}, 1.0, out);
}

// u runs along the chord and v across it, in chord lengths. For u = 0.5 and v = -0.5, beta is 0
// and the bulge 0.5 / 0.5 = 1, a half circle.
void ArcThroughPoint(const GeoPoint& start, const GeoPoint& via, const GeoPoint& end, GeoArc* out) {
  double bulge = 0.0;
  if (std::fabs(end.x - start.x) > GeoAbsTol || std::fabs(end.y - start.y) > GeoAbsTol) {
    double u, v;
    PointInSegmentFrame(start, end, via, &u, &v);
    // On the chord's extension v is 0 and beta negative, which would divide zero by zero.
    if (std::fabs(v) > GeoEps) {
      double beta = u * (1 - u) - v * v;
      bulge = -v / (beta + std::sqrt(v * v + beta * beta));
    }
  }
  SetArc(start, end, bulge, out);
}

// The bulge is the tangent of half the angle between chord and direction, and the length of t
// cancels out.
void ArcTangentAtStart(const GeoPoint& start, const GeoPoint& t, const GeoPoint& end, GeoArc* out) {
  GeoPoint d{end.x - start.x, end.y - start.y};
  double bulge = 0.0;
  bool noChord = std::fabs(d.x) <= GeoAbsTol && std::fabs(d.y) <= GeoAbsTol;
  bool noDirection = std::fabs(t.x) <= GeoAbsTol && std::fabs(t.y) <= GeoAbsTol;
  if (!noChord && !noDirection) {
    double denom = VectorLength(d) * VectorLength(t) + DotProduct(d, t);
    // A direction straight back along the chord has no arc: keep it straight.
    if (denom > GeoEps * VectorLength(d) * VectorLength(t)) bulge = -CrossProduct(d, t) / denom;
  }
  SetArc(start, end, bulge, out);
}

void ArcAboutCentre(const GeoPoint& start, const GeoPoint& end, const GeoPoint& c, int direction, GeoArc* out) {
  GeoPoint a{start.x - c.x, start.y - c.y};
  GeoPoint e{end.x - c.x, end.y - c.y};
  double aa = DotProduct(a, a), ee = DotProduct(e, e);
  // No circle about c meets both ends, so the ends win over the centre: the arc leaves start at
  // right angles to its radius.
  if (std::fabs(aa - ee) > GeoAbsTol) {
    GeoPoint turned, t;
    RotateVectorCS(a, 0.0, direction > 0 ? 1.0 : -1.0, &turned);
    if (!NormalizeVectorL1(turned, &t)) t = turned;
    ArcTangentAtStart(start, t, end, out);
    return;
  }
  GeoPoint via;
  // a + e points to the middle of the shorter arc with squared length 2 * ae, so k stretches it to
  // the radius and sigma flips it for the longer way. Opposite ends make the sum vanish, hence the
  // quarter turns of a below.
  double ae = aa + DotProduct(a, e);
  if (std::fabs(ae) > GeoEps * aa) {
    double sigma = ((direction == 1) != (CrossProduct(a, e) > 0)) ? -1.0 : 1.0;
    double k = sigma * std::sqrt(aa / (2 * ae));
    via = {c.x + k * (a.x + e.x), c.y + k * (a.y + e.y)};
  } else if (direction == 1) {
    via = {c.x - a.y, c.y + a.x};
  } else {
    via = {c.x + a.y, c.y - a.x};
  }
  ArcThroughPoint(start, via, end, out);
}

void ArcFromCentreAndUnits(const GeoPoint& c, double r, const GeoPoint& ua, const GeoPoint& ub, GeoArc* out) {
  double d = CrossProduct(ua, ub), cs = DotProduct(ua, ub);
  // cs = 0, d = 1 gives 1 / (1 + 1.414), about 0.414, a quarter circle. The second form stays
  // finite at cs = -1, where it gives 1.
  double bulge = cs >= 0 ? d / (cs + 1 + std::sqrt(2 * (cs + 1))) : (std::sqrt(2 * (1 - cs)) - d) / (1 - cs);
  SetArc({c.x + r * ua.y, c.y - r * ua.x}, {c.x + r * ub.y, c.y - r * ub.x}, bulge, out);
}

bool ArcFromCentreAndDirections(const GeoPoint& c, double r, const GeoPoint& a, const GeoPoint& b, GeoArc* out) {
  GeoPoint ua, ub;
  if (!NormalizeVector(a, &ua) || !NormalizeVector(b, &ub)) return false;
  ArcFromCentreAndUnits(c, r, ua, ub, out);
  return true;
}

bool OffsetArcSegment(const GeoArc& arc, double d, GeoArc* out) {
  double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  if (std::fabs(dx) <= GeoAbsTol && std::fabs(dy) <= GeoAbsTol) return false;
  double len = GeoHypot(dx, dy);
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  double k = d / len;
  // The copy lets out be the same record as arc.
  GeoArc src = arc;
  out->x0 = src.x0 + k * (c * dy - s * dx);
  out->y0 = src.y0 - k * (c * dx + s * dy);
  out->x1 = src.x1 + k * (c * dy + s * dx);
  out->y1 = src.y1 + k * (s * dy - c * dx);
  out->bulge = src.bulge;
  // The radius changes by the factor 1 + 2 * s * d / len. A half circle of radius 1 with d = -0.5
  // gives -0.25 and passes; d = -1 gives -0.5 and fails, with out already written.
  return s * d / len > GeoEps - 0.5;
}

bool ScaleArcAboutCentre(const GeoArc& arc, double rho, GeoArc* out) {
  double radius = SegRadius(arc);
  if (radius <= 0) return false;
  GeoPoint c;
  SegCentre(arc, &c);
  double k = rho / radius;
  GeoArc src = arc;
  SetArc({c.x + k * (src.x0 - c.x), c.y + k * (src.y0 - c.y)}, {c.x + k * (src.x1 - c.x), c.y + k * (src.y1 - c.y)},
         src.bulge, out);
  return true;
}

bool OffsetArcSigned(const GeoArc& arc, double d, GeoArc* out) {
  double rho = arc.bulge > 0 ? d : -d;
  if (!ScaleArcAboutCentre(arc, rho, out)) return false;
  return rho > 0;
}

void TranslateArc(const GeoArc& source, const GeoPoint& v, GeoArc* target) {
  SetArc({source.x0 + v.x, source.y0 + v.y}, {source.x1 + v.x, source.y1 + v.y}, source.bulge, target);
}

void ScaleArc(GeoArc* arc, const GeoPoint& v, double s) {
  SetArc({s * arc->x0 + v.x, s * arc->y0 + v.y}, {s * arc->x1 + v.x, s * arc->y1 + v.y}, arc->bulge, arc);
}

void RotateArc(const GeoArc& source, const GeoPoint& centre, double cosA, double sinA, GeoArc* target) {
  GeoPoint p0, p1;
  RotatePointCS(SegStart(source), centre, cosA, sinA, &p0);
  RotatePointCS(SegEnd(source), centre, cosA, sinA, &p1);
  SetArc(p0, p1, source.bulge, target);
}

void MirrorArc(const GeoArc& source, const GeoPoint& linePoint, const GeoPoint& unitNormal, GeoArc* target) {
  GeoPoint p0, p1;
  ReflectPoint(SegStart(source), linePoint, unitNormal, &p0);
  ReflectPoint(SegEnd(source), linePoint, unitNormal, &p1);
  SetArc(p0, p1, -source.bulge, target);
}

bool TransformArc(const GeoArc& source, const GeoAffine& m, GeoArc* target) {
  // A non-conformal map would turn the circle into an ellipse, which no bulge describes; target is
  // then left untouched.
  if (!IsConformal(m)) return false;
  GeoPoint p0, p1;
  AffineApplyPoint(SegStart(source), m, &p0);
  AffineApplyPoint(SegEnd(source), m, &p1);
  SetArc(p0, p1, AffinePreservesOrientation(m) ? source.bulge : -source.bulge, target);
  return true;
}
