#pragma once

#include "geometry/kernel/geo_curve.h"

// Length of a curve from start to end, and between two parameters (null: the
// curve's own start / end). The two are ordered first, so the result does
// not depend on their order. Splines integrate their speed to 0.001.
double GetCurveLength(const GeoCurve* curve);
double GetCurveLengthBetween(const GeoCurve* curve, const GeoParam* from, const GeoParam* to);
