#pragma once

#include <cmath>
#include <memory>

#include "geometry/kernel/geo_types.h"

// Points, vectors, boxes and affine maps of the curve kernel. Results go to
// an output argument unless a number is returned.

// sqrt(x*x + y*y): a plain square root where the squares are safe (every
// model size), the library's careful hypot only where they would overflow
// or lose all precision. Lengths are measured by the thousand in an offset.
inline double GeoHypot(double x, double y) {
  const double s = x * x + y * y;
  if (s < 1e300 && s > 1e-280) return std::sqrt(s);
  return std::hypot(x, y);
}

// std::fmin / std::fmax without the library call: the number wins over a NaN
// as there, ties may give either zero. Written to compile without branches.
inline double GeoMin(double a, double b) {
  const double m = b < a ? b : a;
  return a == a ? m : b;
}
inline double GeoMax(double a, double b) {
  const double m = b > a ? b : a;
  return a == a ? m : b;
}

// Both coordinates within tol: the cheap test whether two points meet.
inline bool PointsNear(const GeoPoint& a, const GeoPoint& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

void CopyPoint(const GeoPoint& p, GeoPoint* out);
void SubtractPoints(const GeoPoint& a, const GeoPoint& b, GeoPoint* out);
void NegateVector(const GeoPoint& v, GeoPoint* out);
void MidPoint(const GeoPoint& a, const GeoPoint& b, GeoPoint* out);
void PointAlongVector(const GeoPoint& p, const GeoPoint& v, double s, GeoPoint* out);  // p + s*v
double DotProduct(const GeoPoint& a, const GeoPoint& b);
double CrossProduct(const GeoPoint& a, const GeoPoint& b);
double VectorLength(const GeoPoint& v);
double PointDistance(const GeoPoint& a, const GeoPoint& b);
double PointDistanceSquared(const GeoPoint& a, const GeoPoint& b);
double PointDistanceL1(const GeoPoint& a, const GeoPoint& b);
// Unit vector; false (out untouched) when |x| + |y| <= GeoEps.
bool NormalizeVector(const GeoPoint& v, GeoPoint* out);
// v / (|x| + |y|); false when that sum <= GeoAbsTol.
bool NormalizeVectorL1(const GeoPoint& v, GeoPoint* out);
// Direction of (dx, dy) in [0, 2*pi); note the argument order.
double VectorAngle(double dy, double dx);
double VectorDirection(const GeoPoint& v);
void RotateVector(const GeoPoint& v, double angle, GeoPoint* out);
void RotateVectorCS(const GeoPoint& v, double cosA, double sinA, GeoPoint* out);
void RotatePoint(const GeoPoint& p, const GeoPoint& centre, double angle, GeoPoint* out);
void RotatePointCS(const GeoPoint& p, const GeoPoint& centre, double cosA, double sinA, GeoPoint* out);
void ReflectPoint(const GeoPoint& p, const GeoPoint& linePoint, const GeoPoint& unitNormal, GeoPoint* out);
void ReflectVector(const GeoPoint& v, const GeoPoint& unitNormal, GeoPoint* out);
// Parameter of the foot of q on the line p0 -> p1 (p0 != p1); the foot when asked.
double ProjectPointOnSegment(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, GeoPoint* foot);
// 1 right of the direction, 0 on the line (within GeoAbsTol), -1 left.
int SideOfLine(const GeoPoint& q, const GeoPoint& linePoint, const GeoPoint& direction);
// q in the frame of p0 -> p1, in units of the chord length (across > 0 left).
void PointInSegmentFrame(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, double* along, double* across);

void BoxFromPoint(GeoBox* box, const GeoPoint& p);
void BoxAddPoint(GeoBox* box, const GeoPoint& p);
void BoxOfPoints(const GeoPoint* points, int n, GeoBox* box);
// Box of n poles (x*w, y*w, w); false when any weight is at most GeoEps.
bool BoxOfWeightedPoints(const double* poles, int n, GeoBox* box);
void CopyBox(const GeoBox& from, GeoBox* to);
void BoxUnion(const GeoBox& a, const GeoBox& b, GeoBox* out);
void BoxUnionInPlace(GeoBox* a, const GeoBox& b);
void InflateBox(GeoBox* box, double d);
// Centred on centre, or on the origin when centre is null.
void BoxAroundPoint(GeoBox* box, const GeoPoint* centre, double width, double height);
void BoxCentre(const GeoBox& box, GeoPoint* out);
// Touching boxes overlap.
bool BoxesOverlapTol(const GeoBox& a, const GeoBox& b, double tol);
bool BoxesOverlap(const GeoBox& a, const GeoBox& b);
bool BoxesOverlapGrown(const GeoBox& a, const GeoBox& b, double d);
double LineSizeL1(const GeoLine* line);

// Image of (x, y) is (a*x + b*y + c, d*x + e*y + f).
struct GeoAffine {
  double a;
  double b;
  double c;
  double d;
  double e;
  double f;
};

struct GeoAffineDeleter {
  void operator()(GeoAffine* m) const;
};
using GeoAffinePtr = std::unique_ptr<GeoAffine, GeoAffineDeleter>;

GeoAffinePtr NewIdentityAffine();
void MakeScaleAffine(const GeoPoint& point, double sx, double sy, GeoAffine* out);
void AffineApplyPoint(const GeoPoint& p, const GeoAffine& m, GeoPoint* out);
// pole and out are (x*w, y*w, w); w is kept. They may be the same array.
void AffineApplyWeighted(const double* pole, const GeoAffine& m, double* out);
double AffineDeterminant(const GeoAffine& m);
bool AffinePreservesOrientation(const GeoAffine& m);
// A similarity, possibly with reflection.
bool IsConformal(const GeoAffine& m);

void CopyDoubles(const double* from, int n, double* to);
void ZeroDoubles(double* array, int n);
