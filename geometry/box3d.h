/*
 * Keeps a box as a minimum and maximum per axis, from which sizes and centre are worked out; all
 * zeros mean null.
 */
#pragma once
// Axis-aligned box of the 3D preview and of foam blocks.

#include "geometry/point3d.h"

struct CBox3D {
  double xmin = 0.0, xmax = 0.0;
  double ymin = 0.0, ymax = 0.0;
  double zmin = 0.0, zmax = 0.0;

  // A null box is not skipped: joined with x 5 to 8 it gives 0 to 8.
  void SetUnion(const CBox3D& a, const CBox3D& b);
  double SizeX() const { return xmax - xmin; }
  double SizeY() const { return ymax - ymin; }
  double SizeZ() const { return zmax - zmin; }
  bool IsNull() const;
  void SetNull() { *this = CBox3D(); }
  CPoint3D Center() const { return CPoint3D((xmin + xmax) / 2, (ymin + ymax) / 2, (zmin + zmax) / 2); }
};
