/*
 * Bounds the tangent directions of a rational span by a cone built from the legs of its control
 * polygon, then uses that cone to measure flatness and test directions, points and other cones. A
 * cone runs counter-clockwise from first to second and is usable only below a half turn. The turn
 * code passes between calls: 1 or -1 for legs turning steadily left or right, 0 for straight or
 * mixed ones, 2 or -2 for a cone too wide.
 */
#include "geometry/kernel/geo_span_cone.h"

#include <cmath>

#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
// Poles are x, y, weight triples. Multiplying by both weights avoids a division; the direction is
// right while their product is positive, but the length is scaled.
GeoPoint Leg(const double* poles, int i) {
  const double* a = poles + 3 * (i - 1);
  const double* b = poles + 3 * i;
  return {b[0] * a[2] - a[0] * b[2], b[1] * a[2] - a[1] * b[2]};
}

int HalfTurn(int code) { return code > 0 ? 2 : -2; }
}  // namespace

SpanCone SpanTangentCone(const double* poles, int count, int* turnCode) {
  SpanCone cone{{0, 0}, {0, 0}};
  // An incoming 1 or -1 is taken as given, so the end legs suffice; other values are worked out
  // anew from three poles up.
  int code = *turnCode;
  if (count < 2) {
    *turnCode = 0;
    return cone;
  }
  if (count == 2) {
    cone.first = cone.second = Leg(poles, 1);
  } else if (code == 1) {
    cone.first = Leg(poles, 1);
    cone.second = Leg(poles, count - 1);
    // Legs turning left from 0 to 200 degrees give a negative cross product, hence 2.
    if (CrossProduct(cone.first, cone.second) < 0) code = 2;
  } else if (code == -1) {
    cone.first = Leg(poles, count - 1);
    cone.second = Leg(poles, 1);
    if (CrossProduct(cone.second, cone.first) > 0) code = -2;
  } else {
    code = 0;
    int i = 1;
    GeoPoint d{0, 0};
    bool haveD = false;
    for (; i < count && !haveD; ++i) haveD = NormalizeVectorL1(Leg(poles, i), &d);
    cone.first = cone.second = d;
    GeoPoint previous = d;
    bool turned = false;
    for (; i < count && !turned; ++i) {
      GeoPoint f;
      if (!NormalizeVectorL1(Leg(poles, i), &f)) continue;
      double turn = CrossProduct(d, f);
      if (turn > GeoEps) {
        code = 1;
        cone = {d, f};
        turned = true;
      } else if (turn < -GeoEps) {
        code = -1;
        cone = {f, d};
        turned = true;
      } else {
        cone = {f, d};
      }
      previous = Leg(poles, i);
    }
    for (; i < count && std::abs(code) <= 1; ++i) {
      GeoPoint f = Leg(poles, i);
      double c1 = CrossProduct(cone.first, f), c2 = CrossProduct(f, cone.second);
      if (c1 > 0 && c2 > 0) {
        // inside the cone
      } else if (c1 <= 0 && c2 <= 0) {
        code = HalfTurn(code);
      } else if (c1 <= 0) {
        // The leg widens the cone: with edges at 0 and 30 degrees, one at -20 becomes first.
        cone.first = f;
        if (c2 <= GeoEps) code = HalfTurn(code);
      } else {
        cone.second = f;
        if (c1 <= GeoEps) code = HalfTurn(code);
      }
      if (std::abs(code) == 1) {
        double turn = CrossProduct(previous, f);
        // A leg that fails to keep turning the same way drops the code to 0, while the cone goes
        // on widening.
        if ((code == 1 && turn < GeoEps) || (code == -1 && turn > -GeoEps)) code = 0;
      }
      previous = f;
    }
  }
  if (std::abs(code) <= 1) {
    GeoPoint u;
    if (NormalizeVector(cone.first, &u)) cone.first = u;
    if (NormalizeVector(cone.second, &u)) cone.second = u;
  }
  *turnCode = code;
  return cone;
}

double ConeFlatness(const GeoPoint& p0, const GeoPoint& p1, const SpanCone& cone) {
  GeoPoint c{p1.x - p0.x, p1.y - p0.y};
  double len = VectorLength(c);
  double s = CrossProduct(cone.first, cone.second);
  // Height of the triangle on the chord with sides along the unit edges: chord (2, 0) and edges at
  // -45 and 45 degrees give 1.
  if (s > GeoAbsTol) return CrossProduct(c, cone.second) * CrossProduct(cone.first, c) / (len * s);
  if (DotProduct(cone.first, cone.second) > 0) return len * s / 4;
  return len;
}

double SpanFlatness(const GeoPoint& p0, const GeoPoint& p1, int turnCode, const SpanCone& cone) {
  return std::abs(turnCode) < 2 ? ConeFlatness(p0, p1, cone) : -1.0;
}

double SpanConeFlatness(const double* poles, int count, const GeoPoint& p0, const GeoPoint& p1, int* turnCode,
                        SpanCone* coneOut) {
  SpanCone cone = SpanTangentCone(poles, count, turnCode);
  if (coneOut) *coneOut = cone;
  return SpanFlatness(p0, p1, *turnCode, cone);
}

bool ConeBisector(const SpanCone& cone, GeoPoint* out) {
  return NormalizeVector({cone.first.x + cone.second.x, cone.first.y + cone.second.y}, out);
}

bool DirectionInCone(const SpanCone& cone, const GeoPoint& v, double tol) {
  // The vector is not normalized, so with unit edges tol is a distance.
  return CrossProduct(cone.first, v) >= -tol && CrossProduct(v, cone.second) >= -tol;
}

bool PointInSpanCone(const GeoPoint& p0, const GeoPoint& p1, const SpanCone& cone, const GeoPoint& q, double tol) {
  return DirectionInCone(cone, {q.x - p0.x, q.y - p0.y}, tol) && DirectionInCone(cone, {p1.x - q.x, p1.y - q.y}, tol);
}

bool ConesOverlap(const SpanCone& a, const SpanCone& b) {
  const double crosses[] = {CrossProduct(a.first, b.first), CrossProduct(a.first, b.second),
                            CrossProduct(a.second, b.first), CrossProduct(a.second, b.second)};
  bool allPositive = true, allNegative = true;
  for (double c : crosses) {
    if (std::fabs(c) <= GeoAbsTol) return true;
    allPositive = allPositive && c > 0;
    allNegative = allNegative && c < 0;
  }
  // Mixed signs also arise from opposite directions: 0 to 10 against 175 to 185 degrees overlaps.
  return !(allPositive || allNegative);
}
