/*
 * Builds the small drawings and toolpaths that the machining tests share and measures distances
 * for them independently. A test derives from CamTest, fills its drawing with Outline or
 * MakeRegion, and passes entity ids to MakeToolpath. DistanceTo and DistanceToBoundary then check
 * results without relying on the kernel's own nearest point search.
 */
#pragma once
// Regions, contours and toolpaths for the machining tests.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "cam/toolpath.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/path_segment.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"

namespace cam::testing {

using Points = std::initializer_list<std::pair<double, double>>;

inline CQvxCurve& Outline(CQvxCurves& c, Points xy) { return drawing::testing::AddPolyline(c, xy); }

inline std::vector<std::pair<double, double>> Box(double x0, double y0, double x1, double y1) {
  // The first corner is repeated at the end to close the outline; with x0 < x1 and y0 < y1 it runs
  // counter-clockwise.
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A region of the outline with the holes, with CAM data.
inline CQvxCurve& MakeRegion(CQvxCurves& c, const std::vector<std::pair<double, double>>& outline,
                             const std::vector<std::vector<std::pair<double, double>>>& holes = {}) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  for (auto [x, y] : outline) e.AddVertex(CPoint2D(x, y));
  e.SetKind(drawing::kKindPolyline);
  // The vertices are first collected as the entity's own polyline, then detached and handed back
  // as the region's outline.
  EXPECT_TRUE(drawing::MakeRegionFromOutline(e, e.DetachCurve()));
  for (const auto& hole : holes) {
    CQvxCurve loop(-1);
    for (auto [x, y] : hole) loop.AddVertex(CPoint2D(x, y));
    loop.SetKind(drawing::kKindPolyline);
    EXPECT_TRUE(e.AddRegionLoop(loop, true, false, 0));
  }
  // Creates the CAM record now, so tests can use GetCamData(false) on the region directly.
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
  // A 6 mm tool steps over 2.4. Tests that need other values change the returned copy.
  t.tool.stepover = diameter * 0.4;
  t.finalDepth = 3;
  t.tolerance = 0.01;
  return t;
}

// Distance from the point to the curve of the entity, segment by segment
// (an independent measure, not the kernel's nearest point).
inline double DistanceTo(const CQvxCurve& e, const CPoint2D& p) {
  std::vector<CPathSegment> segs;
  e.GetSegments(segs, true);
  // Also the result for an entity without segments, so such a curve fails any closeness check.
  double best = 1e300;
  for (const CPathSegment& s : segs) {
    best = std::min({best, std::hypot(p.x - s.sx, p.y - s.sy), std::hypot(p.x - s.ex, p.y - s.ey)});
    if (s.arc) {
      // The point's angle is taken relative to the arc's start and brought into 0 to one turn. For
      // start 0 and sweep pi, a point at -pi/2 becomes 3 pi/2, past the sweep, so only the arc's
      // ends count.
      double a = std::atan2(p.y - s.cy, p.x - s.cx) - s.startAngle;
      const double turn = 2 * std::numbers::pi;
      if (s.sweep >= 0) {
        a = std::fmod(std::fmod(a, turn) + turn, turn);
        if (a <= s.sweep) best = std::min(best, std::fabs(std::hypot(p.x - s.cx, p.y - s.cy) - s.radius));
      } else {
        // A clockwise arc is measured the other way round: the same point at -pi/2 becomes pi/2
        // and lies within a sweep of -pi.
        a = std::fmod(std::fmod(-a, turn) + turn, turn);
        if (a <= -s.sweep) best = std::min(best, std::fabs(std::hypot(p.x - s.cx, p.y - s.cy) - s.radius));
      }
    } else {
      const double dx = s.ex - s.sx, dy = s.ey - s.sy, ll = dx * dx + dy * dy;
      if (ll > 0) {
        const double k = ((p.x - s.sx) * dx + (p.y - s.sy) * dy) / ll;
        // Outside 0 to 1 the foot falls beyond the segment, where the end distances taken above
        // are already the nearest.
        if (k > 0 && k < 1) best = std::min(best, std::hypot(p.x - s.sx - k * dx, p.y - s.sy - k * dy));
      }
    }
  }
  return best;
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
  // Both tolerances are declared before the drawing, so they are in force when it is built and end
  // only after it is destroyed.
  drawing::ScopedLinearTolerance linear_{0.01};
  ScopedGeoTolerance kernel_;
  platform::testing::RecordingUserInteraction ui_;
  CQvxCurves c_;
};

}  // namespace cam::testing
