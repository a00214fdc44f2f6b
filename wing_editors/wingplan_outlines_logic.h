#pragma once
// What the wing plan outlines editor decides about the leading- and
// trailing-edge curves of the panels: their type (straight, spline, spline
// with end tangents) and internal point count, new control points, the drag
// limits of a control point, straightening runs of panels, and the check
// that no panel's edges cross. Plain C++: ui/wingplan_outlines_dialog shows it.

#include <functional>
#include <string>
#include <vector>

#include "geometry/point2d.h"

class CPannelli;
class CQvxCurve;

namespace wing_editors {

enum class OutlineCurveType { Straight = 0, Spline = 1, SplineWithTangents = 2 };

OutlineCurveType CurveTypeOf(const CQvxCurve& curve);
// Vertices of a polyline or control points of a spline, less the two ends.
int InternalPointCount(const CQvxCurve& curve);
// The curve as the type with count internal points: a change of type alone
// keeps the control points; a new count takes count + 2 points equally
// spaced along the old curve. False (unchanged) when nothing changes or the
// curve gives no points.
bool ApplyCurveType(CQvxCurve& curve, OutlineCurveType type, int count);

// A new control point is refused within this of either x end of the curve,
// or farther than kInsertReach from it.
inline constexpr double kInsertEndMargin = 5.0;
inline constexpr double kInsertReach = 10.0;
// A dragged control point stays this far inside its panel's span.
inline constexpr double kDragSpanMargin = 2.0;
bool InsertControlPoint(CQvxCurve& curve, const CPoint2D& point);
// The handle of the tag (a control point 1..n-2, or the start -1 or end -2
// tangent grip) to the point; false when the curve has no such handle.
bool MoveOutlineHandle(CQvxCurve& curve, int tag, const CPoint2D& point);
// Control point index 1 .. n-2 removed; false for an end or a bad index.
bool DeleteControlPoint(CQvxCurve& curve, int index);
// x of a dragged control point of the panel, in drawing units (the plan
// origin's x added).
double ClampControlPointX(double x, double spanStart, double spanEnd, double originX);

// The handles of a curve: its internal control points (tag 1..n-2) and, for
// a spline with tangents, the tangent grips (tag -1 at the start, -2 at the
// end) with the end points they hang from.
struct OutlineHandle {
  CPoint2D at;
  int tag = 0;
  CPoint2D anchor;
};
std::vector<OutlineHandle> OutlineHandles(const CQvxCurve& curve);

struct StraightEdgesResult {
  bool asked = false;
  // Runs of consecutive panels, each [first, last].
  std::vector<std::pair<int, int>> runs;
  // Names of the panels whose new tip was refused; their run kept its curves.
  std::vector<std::string> refused;
};
// Straightens the LE (or TE) over each run of consecutive selected panels:
// tips along the line from the run's root to its tip, then straight curves.
// askKeepChord is asked once, only when two selected panels are consecutive.
StraightEdgesResult MakeEdgesStraight(CPannelli& panels, const std::vector<int>& selected, bool leadingEdge,
                                      const std::function<bool()>& askKeepChord);

// The first panel whose plan outline is no closed region or whose edges
// cross between its ends; -1 when all are sound.
int FirstPanelWithBadOutline(const CPannelli& panels);
// The sweep preset for the elliptic wizard started at a panel: its root
// leading edge less half its root chord, less the last panel's tip leading
// edge (0 without that panel).
double EllipticSweptBackPreset(const CPannelli& panels, int panel);

}  // namespace wing_editors
