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

}  // namespace drawing
