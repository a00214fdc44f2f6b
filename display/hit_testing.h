#pragma once
// Whether a point in drawing units touches an entity, with the tolerance the
// caller gives in drawing units. Which handles lie under the cursor is the
// grip pick's question (display/grip_picking.h).

#include "geometry/kernel/geo_types.h"

class CQvxCurve;
struct GeoCurve;

namespace display {

// True when the curve passes within tolerance of (x, y); param (may be null)
// receives the parameter of the nearest curve point.
bool CurveHitTest(const GeoCurve* curve, double x, double y, double tolerance, GeoParam* param = nullptr);

// The entity hit test. With fourPoint the points tolerance to the right,
// left, above and below (x, y) are tried in that order, not (x, y) itself.
// segment and parameter (may be null) are set to -1 and 0 first; after a hit
// they describe the last curve test, which tells where the hit is only when
// the curve test decided it.
bool HitTest(CQvxCurve& entity, double x, double y, double tolerance, bool fourPoint, int* segment = nullptr,
             double* parameter = nullptr);

}  // namespace display
