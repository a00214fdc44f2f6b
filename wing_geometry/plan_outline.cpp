/*
 * Builds one closed, filled plan shape from a row of placed section boxes, going out along their
 * front edges and back along their rear edges.
 */
#include "wing_geometry/plan_outline.h"

#include <vector>

#include "drawing/region_build.h"
#include "geometry/point_array.h"

namespace {
constexpr double kPlanOutlineTiny = 1e-7;
}

void AddPlanOutline(const std::vector<PlanPlace>& places, bool toCentre, double half, double slope,
                    CQvxCurves& collection, int layer, int fill, int transparency) {
  if (places.empty()) return;
  CPointArray points;
  for (size_t i = 0; i < places.size(); ++i) {
    const CPoint2D p(places[i].span, places[i].leY - places[i].box.left);
    if (i == 0 && toCentre) {
      points.AddPoint(half, p.y + slope * half);
      // The centre point stands in for a first place at or inside half, which avoids a doubled or
      // backward step.
      if (p.x > half + kPlanOutlineTiny) points.Add(p);
    } else {
      points.Add(p);
    }
  }
  // The test comes before the decrement, so the unsigned index stops cleanly after 0.
  for (size_t i = places.size(); i-- > 0;) {
    CPoint2D p(places[i].span, places[i].leY - places[i].box.right);
    if (toCentre && p.x <= 0.0) p.x = 0.0;
    points.Add(p);
  }
  // With half = 2 and slope = 0.1 the rear edge ends 0.2 higher at span 2.
  if (toCentre) points.AddPoint(half, points[points.GetSize() - 1].y + slope * half);
  points.Add(points[0]);

  std::vector<CPoint2D> corners;
  for (int i = 0; i < points.GetSize(); ++i) corners.push_back(points[i]);
  drawing::AddFilledPolygon(collection, corners, layer, static_cast<int16_t>(fill), static_cast<uint8_t>(transparency));
}
