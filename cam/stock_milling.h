#pragma once
// The moves of a toolpath (toolpath_moves.h) for the milling simulation:
// sampled into the simulator's point list, and swept by the tool through
// the stock's height grid along the finishing passes.

#include <string>
#include <vector>

#include "geometry/point3d.h"

class CCamTool;
class CHeightGrid;
class CQvxCurve;
class CQvxCurves;

namespace platform {
class Progress;
}

namespace cam {

// The points of one move entity (x, y, height, the fast flag in the
// point's flag): lines and vertical moves every step (fastStep for a fast
// move), polylines straight parts the same way and arcs within tolerance.
void AddMovePoints(const CQvxCurve& move, CPoint3DArray& points, double feedStep, double fastStep, double tolerance);
// Every move with progress under "Path creation......"; 0 when cancelled.
int AddMovePointsAll(const CQvxCurves& moves, CPoint3DArray& points, double feedStep, double fastStep,
                     double tolerance, const std::string& toolpathName);

// Points of a move at most step apart: lines and vertical moves in 3D,
// polylines at the move's start height, arcs at equal parameter steps.
void SampleMove(const CQvxCurve& move, std::vector<CPoint3D>& points, double step);
// Mills the grid along one finishing move (fast moves and earlier passes
// leave it); false when the progress was cancelled.
bool MillMove(const CQvxCurve& move, CHeightGrid& grid, platform::Progress* progress);
// The tool's outline into the grid, then every move; 1 also when the tool
// has no outline (nothing milled), 0 when cancelled.
int MillStock(const CQvxCurves& moves, CHeightGrid& grid, const CCamTool& tool, const std::string& toolpathName,
              bool inchDrawing);

}  // namespace cam
