#pragma once
// The offsets of a block's external surfaces, which are straight segments
// between their points.

#include <vector>

#include "geometry/point_array.h"

namespace kerf {

// The vertices the general polyline offset gives the points (as one polyline,
// points closer than the kernel's tolerance to the last one kept left out)
// offset by d, d > 0 to the right of their travel, worked out segment by
// segment: a line joined to the next by an arc of radius |d| at a convex
// turn, by the crossing of both lines at a concave one. False, with nothing
// worked out, where only the general offset can tell what it gives: segments
// so short the kernel merges them, turns its joint rules take apart (nearly
// tangent ones that leave a gap, reversals), offsets that cross or come near
// themselves or the source's ends.
bool StraightOffsetVertices(const CPointArray& points, double d, std::vector<CPoint2D>& vertices);

// While one lives, StraightOffsetVertices works out nothing on this thread,
// so the kerf takes the general offset throughout (to compare the two).
class ScopedGeneralOffset {
 public:
  ScopedGeneralOffset();
  ~ScopedGeneralOffset();
  ScopedGeneralOffset(const ScopedGeneralOffset&) = delete;
  ScopedGeneralOffset& operator=(const ScopedGeneralOffset&) = delete;
};

// The vertices of the longest piece the general polyline offset makes of the
// same points; false when it makes none.
bool GeneralOffsetVertices(const CPointArray& points, double d, std::vector<CPoint2D>& vertices);

}  // namespace kerf
