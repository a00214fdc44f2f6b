#pragma once
// Points that divide an entity into equal lengths, both ends included, and
// a fixed number of points around a closed outline in eight stretches, so
// that two outlines get point lists that correspond stretch by stretch.

#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"

namespace drawing {

// Appends n points from the start to the end of the entity (a circle: the
// n points after its start, ending at angle 0); returns n, or 0 when none
// were made. n = 1 gives the start point. Unlike CQvxCurve::Divide, which
// adds point entities between the ends, this only reads the entity.
int DividePoints(const CQvxCurve& entity, CPointArray& points, int n);

// Splits the entity's curve at x (a point on it): appends n points of the
// part before x (its start and n - 1 interior points, x itself left out)
// and keeps the part after x as the entity. False, unchanged, when x does
// not split it into two.
bool DivideUpToPoint(CQvxCurve& entity, const CPoint2D& x, int n, CPointArray& points);

// Empties points, then puts 8 n points around the closed outline, running
// counter-clockwise from its topmost crossing with the vertical line through
// the centre of its extents and ending there again: n per stretch between
// its crossings with the vertical, the horizontal and the two diagonals
// through that centre (two stretches of 4 n when a diagonal misses or the
// centre lies outside). Only reads the entity; a region's holes are ignored.
// True when the list holds 8 n points (it may hold part of them otherwise).
bool DistributeOutlinePoints(const CQvxCurve& entity, CPointArray& points, int n);

}  // namespace drawing
