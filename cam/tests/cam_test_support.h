#pragma once
// Regions, contours and toolpaths for the machining tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cam/toolpath.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"

namespace cam::testing {

using Points = std::initializer_list<std::pair<double, double>>;

inline CQvxCurve& Outline(CQvxCurves& c, Points xy) { return drawing::testing::AddPolyline(c, xy); }

inline std::vector<std::pair<double, double>> Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A region of the outline with the holes, with CAM data.
inline CQvxCurve& MakeRegion(CQvxCurves& c, const std::vector<std::pair<double, double>>& outline,
                             const std::vector<std::vector<std::pair<double, double>>>& holes = {}) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  for (auto [x, y] : outline) e.AddVertex(CPoint2D(x, y));
  e.SetKind(drawing::kKindPolyline);
  EXPECT_TRUE(drawing::MakeRegionFromOutline(e, e.DetachCurve()));
  for (const auto& hole : holes) {
    CQvxCurve loop(-1);
    for (auto [x, y] : hole) loop.AddVertex(CPoint2D(x, y));
    loop.SetKind(drawing::kKindPolyline);
    EXPECT_TRUE(e.AddRegionLoop(loop, true, false, 0));
  }
  e.GetCamData(true);
  return e;
}

inline CToolpath MakeToolpath(int kind, double diameter, std::vector<int32_t> ids) {
  CToolpath t;
  t.id = 1;
  t.kind = kind;
  t.entityIds = std::move(ids);
  t.tool.type = CCamTool::kSlotDrill;
  t.tool.description = "Slot";
  t.tool.D = diameter;
  t.tool.stepdown = 1;
  t.tool.stepover = diameter * 0.4;
  t.finalDepth = 3;
  t.tolerance = 0.01;
  return t;
}

// Distance from the point to the curve of the entity.
inline double DistanceTo(const CQvxCurve& e, const CPoint2D& p) {
  int segment = 0;
  CPoint2D foot;
  GeoParam position{};
  if (!e.NearestPoint(p, segment, foot, position)) return 1e300;
  return std::hypot(foot.x - p.x, foot.y - p.y);
}

// Distance from the point to the region's outline and holes.
inline double DistanceToBoundary(const CQvxCurve& region, const CPoint2D& p) {
  CQvxCurve outline(-1);
  outline.SetPolylineCurve(region.GetCurve());
  double d = DistanceTo(outline, p);
  for (int i = 0; i < region.GetRegionLoopCount(); ++i) d = std::min(d, DistanceTo(*region.GetRegionLoop(i), p));
  return d;
}

class CamTest : public ::testing::Test {
 protected:
  drawing::ScopedLinearTolerance linear_{0.01};
  ScopedGeoTolerance kernel_;
  platform::testing::RecordingUserInteraction ui_;
  CQvxCurves c_;
};

}  // namespace cam::testing
