#pragma once

#include <cmath>
#include <utility>

#include "geometry/kernel/geo_tolerance.h"

// Closed-form roots of linear and quadratic equations. Results: -1 when the
// equation vanishes identically, else the number of roots (ascending, with
// multiplicities 1 or 2). All roots are returned, also outside [0, 1].
// Inline: the bounds of every arc ask them, and a caller that drops the
// multiplicities spares their stores.

// a*x + b = 0
inline int SolveLinear(double a, double b, double* root, int* multiplicity) {
  if (std::fabs(a) <= GeoAbsTol) return std::fabs(b) <= GeoAbsTol ? -1 : 0;
  *root = -b / a;
  *multiplicity = 1;
  return 1;
}

// a*x^2 + b*x + c = 0
inline int SolveQuadratic(double a, double b, double c, double* roots, int* mults) {
  mults[0] = mults[1] = 0;
  double d = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (d <= GeoAbsTol) return -1;
  a /= d;
  b /= d;
  c /= d;
  if (std::fabs(a) <= GeoEps) return SolveLinear(b, c, &roots[0], &mults[0]);
  if (std::fabs(b) > GeoEps) {
    double h = b / 2;
    double disc = h * h - a * c;
    if (std::fabs(disc) < GeoEps * std::fabs(a) / 2) {
      roots[0] = -h / a;
      mults[0] = 2;
      return 1;
    }
    if (disc < 0) return 0;
    double r = std::sqrt(disc);
    roots[0] = (-h - r) / a;
    roots[1] = (r - h) / a;
    if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
    mults[0] = mults[1] = 1;
    return 2;
  }
  if (std::fabs(c) <= GeoEps) {
    roots[0] = 0.0;
    mults[0] = 2;
    return 1;
  }
  if ((c > 0) == (a > 0)) return 0;
  double r = std::sqrt(-c / a);
  roots[0] = -r;
  roots[1] = r;
  mults[0] = mults[1] = 1;
  return 2;
}

// b0*(1-t)^2 + 2*b1*t*(1-t) + b2*t^2 = 0
inline int SolveBernsteinQuadratic(double b0, double b1, double b2, double* roots, int* mults) {
  mults[0] = mults[1] = 0;
  double f = std::fabs(b0) + std::fabs(b1) + std::fabs(b2);
  if (f <= GeoAbsTol) return -1;
  b0 /= f;
  b1 /= f;
  b2 /= f;
  double h = 10 * GeoEps;
  if (std::fabs(b0) > h && std::fabs(b2) > h)
    return SolveQuadratic(b0 - 2 * b1 + b2, 2 * (b1 - b0), b0, roots, mults);
  if (std::fabs(b0) > h) {
    // t = 1 is a root.
    if (std::fabs(b1) > h && std::fabs(b0 - 2 * b1) > h) {
      roots[0] = b0 / (b0 - 2 * b1);
      roots[1] = 1.0;
      if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
      mults[0] = mults[1] = 1;
      return 2;
    }
    roots[0] = 1.0;
    mults[0] = std::fabs(b1) > h ? 1 : 2;
    return 1;
  }
  // t = 0 is a root.
  if (std::fabs(b1) > h && std::fabs(2 * b1 - b2) > h) {
    roots[0] = 0.0;
    roots[1] = 2 * b1 / (2 * b1 - b2);
    if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
    mults[0] = mults[1] = 1;
    return 2;
  }
  roots[0] = 0.0;
  mults[0] = std::fabs(b1) > h ? 1 : 2;
  return 1;
}
