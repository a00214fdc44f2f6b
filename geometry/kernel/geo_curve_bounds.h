#pragma once

#include "geometry/kernel/geo_curve.h"

// Recomputes curve->bounds over start .. end by kind; a null curve does
// nothing. Splines get the box of their poles grown by |offset| (kept when a
// weight is at most GeoEps); a corner gets its point.
void UpdateCurveBounds(GeoCurve* curve);

// Copies n vertices stored as GeoVertex lies (x, y, bulge) from bytes to
// verts in one pass and says whether all their values are finite. *boxSet
// tells whether that pass settled the bounds UpdateCurveBounds gives a whole
// polyline of these n vertices in one array; *box holds them then.
bool CopyVerticesGatheringBounds(const void* bytes, GeoVertex* verts, int n, GeoBox* box, bool* boxSet);
