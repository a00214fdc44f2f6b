/*
 * Joins two boxes bound by bound and tells whether a box is still in its zero state.
 */
#include "geometry/box3d.h"

#include <algorithm>
#include <cmath>

void CBox3D::SetUnion(const CBox3D& a, const CBox3D& b) {
  xmin = std::min(a.xmin, b.xmin);
  xmax = std::max(a.xmax, b.xmax);
  ymin = std::min(a.ymin, b.ymin);
  ymax = std::max(a.ymax, b.ymax);
  zmin = std::min(a.zmin, b.zmin);
  zmax = std::max(a.zmax, b.zmax);
}

bool CBox3D::IsNull() const {
  // Position counts, not size: a flat box at x = 5 is not null.
  for (double v : {xmin, xmax, ymin, ymax, zmin, zmax})
    if (std::fabs(v) >= 1e-5) return false;
  return true;
}
