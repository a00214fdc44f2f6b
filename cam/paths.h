#pragma once
// The tool-centre paths a toolpath generates for each entity it machines:
// profile contours and area clearance of regions, paths along entities,
// drill points and pre-drill points. They go into the entity's CAM data
// keyed by the toolpath (cam_geometry.h).

#include <string>

class CQvxCurve;
class CQvxCurveCamData;
class CQvxCurves;
class CToolpath;

namespace cam {

// The values every strategy uses, in drawing units.
struct PathValues {
  double tolerance = 0;     // t
  double cutterWidth = 0;   // w, at the final depth
  double profileOffset = 0; // d
  double clearOffset = 0;   // e
  double stepover = 0;      // s
  bool inch = false;
};
PathValues ComputePathValues(const CToolpath& toolpath, const CQvxCurves& drawing);

void MakeProfilePaths(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing);
void MakeHatchClearance(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing);
void MakeOffsetClearance(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing);
// The rings of the nested-offsets clearance: the source offset inward by e,
// then each result by s, until nothing is left; outermost first, each
// region's inner rings following it depth-first.
void MakeNestedOffsets(const CQvxCurve& source, const PathValues& values, const CQvxCurveCamData& cam, int depth,
                       CQvxCurves& rings);
void MakeVectorPaths(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing);
void MakeDrillPoints(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing);
void MakePreDrillPoints(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing);

// The first stage for every entity of the toolpath that has CAM data. The
// tools are checked first: a tool that cannot cut generates nothing, and
// the reason (naming the tool) is returned and shown.
std::string GeneratePaths(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll);
// The third stage: pre-drill points, after the bridged pieces.
void GeneratePreDrillPoints(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll);
// The three stages for one toolpath; the reason when its tools were refused.
std::string UpdateToolpathGeometry(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll);

}  // namespace cam
