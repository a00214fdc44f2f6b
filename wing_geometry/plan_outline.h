#pragma once
// The plan-view outline an element shows: the front and rear of its section
// at each station, joined into one region.

#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/rect_d.h"

struct PlanPlace {
  double span;  // the station's span position (developed when asked)
  double leY;   // the station's leading-edge ordinate
  CRectD box;   // the element's section at the station, in rib axes
};

// Front edge out along the stations, rear edge back; an element carried to the
// centre starts and ends at half the gap between the half wings, following
// the given plan slope. Nothing is added without places.
void AddPlanOutline(const std::vector<PlanPlace>& places, bool toCentre, double half, double slope,
                    CQvxCurves& collection, int layer, int fill, int transparency);
