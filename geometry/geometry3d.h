#pragma once
// Vector functions and segment tests on 3D points that meshes and outlines
// of wing parts are built and cleaned with. Results have the flag cleared.

#include "geometry/point3d.h"

class CGeometry3D {
 public:
  virtual ~CGeometry3D() = default;

  static void Cross3D(CPoint3D& out, const CPoint3D& a, const CPoint3D& b);
  // Unchanged when the length is below 1e-10.
  static void Normalize3D(CPoint3D& vector);
  static double Length3D(const CPoint3D& vector);
  // a between b and p on one line (or p at b), within tolerance.
  static bool IsCollinearBeyond(const CPoint3D& a, const CPoint3D& b, const CPoint3D& p, double tolerance);
  static bool IsCollinearBeyondDefault(const CPoint3D& a, const CPoint3D& b, const CPoint3D& p) {
    return IsCollinearBeyond(a, b, p, 1e-9);
  }
  static bool CollinearBeyondWithCross(const CPoint3D& b, const CPoint3D& a, const CPoint3D& c, double& crossLength);
  // b lies on the straight line from a to c, between them, and can be dropped.
  static bool IsRedundantVertex(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);
  // Interior angle (0 to 2·pi) between b - a and d - c about the normal.
  static double InteriorAngle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d,
                              double nx, double ny, double nz);
  // 0: apart; 1: the first point is the crossing (or the single common
  // point); 2: the crossing lies at q1, or q0 is the common point of a
  // degenerate second segment, or the overlap runs from first to second.
  static int IntersectSegments3D(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& q0, const CPoint3D& q1,
                                 CPoint3D& first, CPoint3D& second);
  // One component of u × v in the projection plane 0 (y-z), 1 (z-x) or 2 (x-y).
  static double Cross2D(const CPoint3D& u, const CPoint3D& v, int plane);
  // p between a and b in x, or in y when a and b share their x.
  static bool InSegmentRange(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b);
};
