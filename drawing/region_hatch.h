#pragma once
// The geometry of region hatching: the lattice of one family of parallel
// lines laid over a region and cut at its outline and islands. The display
// turns the pieces into (dashed) lines; this part is plain geometry.

#include <vector>

#include "drawing/qvx_curve.h"

namespace drawing {

// One family of parallel lines in drawing units, every factor applied.
struct HatchFamilyLayout {
  double angle = 0.0;             // direction of the lines
  double originX = 0.0, originY = 0.0;
  double shift = 0.0;             // along the line from one line to the next
  double spacing = 1.0;           // between lines, signed
  double patternLength = 0.0;     // of the dash pattern; 0 for continuous lines
};

// A hatch spacing smaller than this is raised to it: finer lines would fill
// the region solid and cost one intersection each.
inline constexpr double kLeastHatchSpacing = 0.1;

// The layout of a family of angle a, origin (ox, oy), shift dx and spacing dy
// at scale k, in a region and style turned by baseAngle; patternLength is the
// linetype's own (unscaled).
HatchFamilyLayout MakeHatchFamilyLayout(double k, double baseAngle, double a, double ox, double oy, double dx,
                                        double dy, double patternLength);

// The lattice point nearest the centre (rounded towards the origin) through
// which line 0 of the family runs, so that lines stay put while the region
// moves over them.
CPoint2D HatchFamilyOrigin(const CPoint2D& centre, const HatchFamilyLayout& layout);

// One piece of hatch line inside the region, from its first to its second
// crossing; phase is where the dash pattern of its line stands at the second
// crossing (the pattern is anchored on the line's lattice point).
struct HatchPiece {
  CPoint2D first, second;
  double phase = 0.0;
};

// Sweeps lines 0, 1, 2, ... then -1, -2, ... until a line misses the region.
std::vector<HatchPiece> BuildHatchFamilyPieces(const CQvxCurve& region, const HatchFamilyLayout& layout);

}  // namespace drawing
