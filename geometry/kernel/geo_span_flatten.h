#pragma once

#include "geometry/kernel/geo_types.h"

// Flattening of one Bezier span (count homogeneous poles) into points on the
// curve until every piece lies within tol of its chord. Output goes to
// points / params from *fill on (the caller shares the arrays between spans so
// the polyline continues); every stored parameter is global, in [t0, t1],
// with the given span index. Backwards, t0 is the span's end parameter and t1
// its start, and the points come out from the span's end to its start.
//
// Returns true while there is room for more points; false when the output is
// full or the flattening ended at the clip box, *stop telling where. Pieces
// that never become flat by the rules (coincident control points) are taken
// as one point, and the subdivision depth is bounded.
bool FlattenSpan(const double* poles, int count, double offset, double t0, double t1, int span, double tol,
                 const GeoBox* clip, bool forward, bool polynomial, bool emitFirst, GeoPoint* points, GeoParam* params,
                 int capacity, int* fill, double* stop);

// The polynomial path (weights 1, no offset, no clip box).
bool FlattenPolySpan(const double* poles, int count, double t0, double t1, int span, double tol, bool forward,
                     bool emitFirst, GeoPoint* points, GeoParam* params, int capacity, int* fill, double* stop);

// Largest distance of an inner point from the line through the first and the
// last; -1 when those two coincide.
double PolyChordDeviation(const GeoPoint* points, int count);
