#pragma once
// What the vertex share map reads from a triangle mesh of the 3D preview:
// the triangle count, each triangle's three corners and the mesh extents.
// The 3D preview's triangle list implements it.

#include "geometry/box3d.h"
#include "geometry/point3d.h"

namespace geometry {

class TriangleCornerSource {
 public:
  virtual ~TriangleCornerSource() = default;
  virtual int GetTriangleCount() const = 0;
  // corner 0, 1 or 2.
  virtual CPoint3D GetCorner(int triangle, int corner) const = 0;
  // The bounding box of all corners (the list's cached extents).
  virtual CBox3D GetExtents() const = 0;
};

}  // namespace geometry
