#pragma once

#include "geometry/kernel/geo_curve.h"

// Recomputes curve->bounds over start .. end by kind; a null curve does
// nothing. Splines get the box of their poles grown by |offset| (kept when a
// weight is at most GeoEps); a corner gets its point.
void UpdateCurveBounds(GeoCurve* curve);
