/*
 * Edits the leading- and trailing-edge curves by rebuilding them: the control points are read out,
 * changed and made into a new curve, which replaces the caller's curve only when the making
 * succeeds. Inserting, moving and deleting a point share that path, so false leaves the curve as
 * it was. Handle tags are positions in the control point list, so handles have to be collected
 * again after a point is added or deleted. Straightening works on whole runs of panels, setting
 * the tips first and the curve types after.
 */
#include "wing_editors/wingplan_outlines_logic.h"

#include <algorithm>
#include <cmath>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"
#include "wing/wing_panel.h"

namespace wing_editors {

namespace {

// Polyline vertices, spline control points, a line's two ends.
bool ControlPoints(const CQvxCurve& curve, CPointArray& points) {
  points.RemoveAll();
  // Anything that is not a spline with data gives its vertices. Fewer than two points is a
  // failure, so callers may use the first and last point without a check.
  if (const CSplineData* s = curve.GetSplineData(); s && curve.GetKind() == drawing::kKindSpline) {
    points = s->points;
    return points.GetSize() >= 2;
  }
  return curve.GetVertexPoints(points) && points.GetSize() >= 2;
}

// Two points make a plain line and more make a polyline, so a straight edge without internal
// points has no handles. There must be at least one point.
bool MakeStraight(CQvxCurve& curve, const CPointArray& points) {
  if (points.GetSize() == 2) return curve.SetAsLine(points[0], points[1]);
  curve.StartPolyline(points[0]);
  for (int i = 1; i < points.GetSize(); ++i) curve.AddVertex(points[i]);
  return curve.GetCurve() != nullptr;
}

// t0 and t1 matter only for SplineWithTangents; the other types ignore them.
bool MakeOfType(CQvxCurve& curve, OutlineCurveType type, const CPointArray& points, const CPoint2D& t0,
                const CPoint2D& t1) {
  switch (type) {
    case OutlineCurveType::Straight: return MakeStraight(curve, points);
    case OutlineCurveType::Spline: return curve.MakeSplineFromPoints(points);
    case OutlineCurveType::SplineWithTangents: return curve.MakeSpline(points, t0, t1);
  }
  return false;
}

bool EndPoint(const CQvxCurve& c, int end, CPoint2D& p) { return c.GetEndPointRaw(end, p.x, p.y); }

// The curve's end tangents (zero unless it carries them).
void Tangents(const CQvxCurve& curve, CPoint2D& t0, CPoint2D& t1) {
  const CSplineData* s = curve.GetSplineData();
  // t0 and t1 stay as passed in for the other types.
  if (!s || CurveTypeOf(curve) != OutlineCurveType::SplineWithTangents) return;
  t0 = CPoint2D(s->startTx, s->startTy);
  t1 = CPoint2D(s->endTx, s->endTy);
}

}  // namespace

// Lines, polylines and any other kind but a spline count as Straight.
OutlineCurveType CurveTypeOf(const CQvxCurve& curve) {
  if (curve.GetKind() != drawing::kKindSpline) return OutlineCurveType::Straight;
  const CSplineData* s = curve.GetSplineData();
  return s && s->endTangents ? OutlineCurveType::SplineWithTangents : OutlineCurveType::Spline;
}

int InternalPointCount(const CQvxCurve& curve) {
  if (curve.GetKind() != drawing::kKindSpline && curve.GetKind() != drawing::kKindPolyline) return 0;
  CPointArray points;
  // A polyline of 5 vertices has 3 internal points.
  return ControlPoints(curve, points) ? std::max(0, points.GetSize() - 2) : 0;
}

bool ApplyCurveType(CQvxCurve& curve, OutlineCurveType type, int count) {
  count = std::max(0, count);
  const OutlineCurveType was = CurveTypeOf(curve);
  const int wasCount = InternalPointCount(curve);
  // False here means nothing to do, and the caller cannot tell it from a failure; the curve is
  // unchanged in both cases.
  if (was == type && wasCount == count) return false;
  CQvxCurve copy(-1);
  copy.CopyFrom(curve);
  // Lengths along a spline are taken on its polyline.
  CQvxCurve path(-1);
  path.CopyFrom(curve);
  if (path.GetKind() == drawing::kKindSpline || path.GetKind() == drawing::kKindLine) path.ConvertToPolyline();
  const double L = path.GetLength();
  // Written as a negation so that a NaN length is refused as well as zero.
  if (!(L > 0.0)) return false;
  double x = 0, y = 0, a0 = 0, a1 = 0;
  path.PointAtLength(0.0, x, y, a0);
  // Should the full length be refused, the end direction is taken just short of it.
  if (!path.PointAtLength(L, x, y, a1)) path.PointAtLength(L * (1 - 1e-9), x, y, a1);
  // End tangents are a third of the length, along the curve's direction at each end: L = 300 and a
  // start angle of 0 give t0 = (100, 0). When only the count changes, these replace the tangents
  // the spline had.
  const CPoint2D t0(L / 3 * std::cos(a0), L / 3 * std::sin(a0)), t1(L / 3 * std::cos(a1), L / 3 * std::sin(a1));

  CPointArray points;
  // Only a change to a spline type can keep the control points. A change to Straight is sampled
  // from the old curve below, and so is a spline that could not be made here.
  if (wasCount == count && type != OutlineCurveType::Straight && ControlPoints(copy, points)) {
    CQvxCurve made(-1);
    if (MakeOfType(made, type, points, t0, t1)) {
      curve.CopyFrom(made);
      return true;
    }
  }
  // count + 2 points at equal arc length along the old curve, both ends in.
  points.RemoveAll();
  // The ends come from the copy of the original curve, not from its polyline, so the edge keeps
  // its exact end points.
  CPoint2D start, end;
  if (!EndPoint(copy, 0, start) || !EndPoint(copy, 1, end)) return false;
  points.Add(start);
  for (int i = 1; i <= count; ++i) {
    double px = 0, py = 0, a = 0;
    // With L = 400 and count = 3 the samples lie at 100, 200 and 300.
    if (!path.PointAtLength(L * i / (count + 1), px, py, a)) return false;
    points.Add(CPoint2D(px, py));
  }
  points.Add(end);
  CQvxCurve made(-1);
  if (!MakeOfType(made, type, points, t0, t1)) return false;
  curve.CopyFrom(made);
  return true;
}

bool InsertControlPoint(CQvxCurve& curve, const CPoint2D& point) {
  CPointArray points;
  if (!ControlPoints(curve, points)) return false;
  const CRectD box = curve.GetExtents();
  // A curve from x = 100 to 400 takes points from 105 to 395; one narrower than twice the margin
  // takes none.
  if (point.x < box.left + kInsertEndMargin || point.x > box.right - kInsertEndMargin) return false;
  if (!(curve.DistanceToPoint(point.x, point.y) <= kInsertReach)) return false;
  // The points run along the span: the new one goes between its neighbours in x.
  const bool rising = points[points.GetSize() - 1].x >= points[0].x;
  // Starting at 1 and stopping at the last index keeps both ends in place. For points at x = 0,
  // 50, 100 and a new x of 60, at becomes 2.
  int at = 1;
  while (at < points.GetSize() - 1 && (rising ? points[at].x < point.x : points[at].x > point.x)) ++at;
  // A point at the x of a neighbour is refused, as the search by x would have no order for the
  // two.
  if (std::fabs(points[at - 1].x - point.x) < 1e-6 || std::fabs(points[at].x - point.x) < 1e-6) return false;
  CPointArray inserted;
  for (int i = 0; i < points.GetSize(); ++i) {
    if (i == at) inserted.Add(point);
    inserted.Add(points[i]);
  }
  const OutlineCurveType type = CurveTypeOf(curve);
  CPoint2D t0, t1;
  Tangents(curve, t0, t1);
  CQvxCurve made(-1);
  if (!MakeOfType(made, type, inserted, t0, t1)) return false;
  curve.CopyFrom(made);
  return true;
}

bool MoveOutlineHandle(CQvxCurve& curve, int tag, const CPoint2D& point) {
  CPointArray points;
  if (!ControlPoints(curve, points)) return false;
  const int n = points.GetSize();
  const OutlineCurveType type = CurveTypeOf(curve);
  CPoint2D t0, t1;
  Tangents(curve, t0, t1);
  // Tags 0 and n - 1 are the ends, which have no handle and so end in the false branch.
  if (tag >= 1 && tag <= n - 2) {
    points[tag].x = point.x;
    points[tag].y = point.y;
  } else if (tag == -1 && type == OutlineCurveType::SplineWithTangents) {
    // The start grip lies opposite to the tangent: a start at (0, 0) and a grip at (-30, -5) give
    // t0 = (30, 5). OutlineHandles places the grip by the same sign, and the two must agree.
    t0 = CPoint2D(points[0].x - point.x, points[0].y - point.y);
  } else if (tag == -2 && type == OutlineCurveType::SplineWithTangents) {
    // The end grip lies ahead of the end: from (200, 0), a grip at (230, 10) gives t1 = (30, 10).
    t1 = CPoint2D(point.x - points[n - 1].x, point.y - points[n - 1].y);
  } else {
    return false;
  }
  CQvxCurve made(-1);
  if (!MakeOfType(made, type, points, t0, t1)) return false;
  curve.CopyFrom(made);
  return true;
}

bool DeleteControlPoint(CQvxCurve& curve, int index) {
  CPointArray points;
  if (!ControlPoints(curve, points) || index < 1 || index > points.GetSize() - 2) return false;
  CPointArray kept;
  for (int i = 0; i < points.GetSize(); ++i)
    if (i != index) kept.Add(points[i]);
  const OutlineCurveType type = CurveTypeOf(curve);
  CPoint2D t0, t1;
  Tangents(curve, t0, t1);
  CQvxCurve made(-1);
  // A polyline of three points that loses its middle one comes back as a plain line.
  if (!MakeOfType(made, type, kept, t0, t1)) return false;
  curve.CopyFrom(made);
  return true;
}

double ClampControlPointX(double x, double spanStart, double spanEnd, double originX) {
  // A span of 0 to 500 with originX = 100 allows x from 102 to 598. The span must be at least
  // twice the margin, since std::clamp needs its lower limit not above the upper.
  return std::clamp(x, spanStart + originX + kDragSpanMargin, spanEnd + originX - kDragSpanMargin);
}

std::vector<OutlineHandle> OutlineHandles(const CQvxCurve& curve) {
  std::vector<OutlineHandle> handles;
  if (curve.GetKind() != drawing::kKindSpline && curve.GetKind() != drawing::kKindPolyline) return handles;
  CPointArray points;
  if (!ControlPoints(curve, points)) return handles;
  const int n = points.GetSize();
  // The tag is the control point's index, as MoveOutlineHandle and DeleteControlPoint expect it.
  // Such a handle is its own anchor.
  for (int i = 1; i < n - 1; ++i) handles.push_back({points[i], i, points[i]});
  if (CurveTypeOf(curve) == OutlineCurveType::SplineWithTangents) {
    // Not null here, as CurveTypeOf gives this type only when the spline data exists.
    const CSplineData* s = curve.GetSplineData();
    handles.push_back({CPoint2D(points[0].x - s->startTx, points[0].y - s->startTy), -1, points[0]});
    handles.push_back({CPoint2D(points[n - 1].x + s->endTx, points[n - 1].y + s->endTy), -2, points[n - 1]});
  }
  return handles;
}

StraightEdgesResult MakeEdgesStraight(CPannelli& panels, const std::vector<int>& selected, bool leadingEdge,
                                      const std::function<bool()>& askKeepChord) {
  StraightEdgesResult result;
  std::vector<int> indices;
  // The indices must come in ascending order, because runs are found by comparing neighbours: 1,
  // 2, 4 gives the runs [1, 2] and [4, 4].
  for (int i : selected)
    if (i >= 0 && i < panels.GetSize()) indices.push_back(i);
  if (indices.empty()) return result;
  bool keep = false;
  for (size_t k = 1; k < indices.size(); ++k)
    if (indices[k] == indices[k - 1] + 1) {
      result.asked = true;
      // An empty askKeepChord counts as a no.
      keep = askKeepChord && askKeepChord();
      break;
    }
  for (size_t k = 0; k < indices.size();) {
    size_t e = k;
    while (e + 1 < indices.size() && indices[e + 1] == indices[e] + 1) ++e;
    result.runs.emplace_back(indices[k], indices[e]);
    k = e + 1;
  }
  const TipEditMode mode = keep ? TipEditMode::WholeTip : TipEditMode::EdgeOnly;
  for (const auto& [a, b] : result.runs) {
    CPannello& first = *panels.items[static_cast<size_t>(a)];
    CPannello& last = *panels.items[static_cast<size_t>(b)];
    const double span = last.xFineMM - first.xInizioMM;
    const double R = leadingEdge ? first.yLEInizioMM : first.yTEInizioMM;
    const double T = leadingEdge ? last.yLEFineMM : last.yTEFineMM;
    // A refused tip leaves the whole run as it was.
    CPannelli before(panels.GetProject(), panels.GetOptions());
    before.CopyFrom(panels);
    bool ok = true;
    // The last panel's tip is the end of the line and is not set, so a run of one panel only has
    // its curve straightened.
    for (int i = a; i < b && ok; ++i) {
      const CPannello& p = *panels.items[static_cast<size_t>(i)];
      // With R = 0, T = 30 and a span of 300, a tip 100 from the run's start gets y = 10. A run of
      // almost no span takes the mean, which avoids a division by zero.
      const double y = span < 1e-7 ? (R + T) / 2 : R + (T - R) * (p.xFineMM - first.xInizioMM) / span;
      const int done = leadingEdge ? panels.SetTipLE(i, y, mode, false) : panels.SetTipTE(i, y, mode, false);
      if (!done) {
        result.refused.push_back(panels.PanelName(i));
        ok = false;
      }
    }
    if (!ok) {
      // Brings back the whole list, undoing the tips already set in this run. Runs finished
      // earlier are part of the copy and stay straight.
      panels.CopyFrom(before);
      panels.UpdatePanelPositions(0);
      continue;
    }
    for (int i = a; i <= b; ++i) {
      CPannello& p = *panels.items[static_cast<size_t>(i)];
      // Reached only when all tips were accepted. False is ignored, as a curve that is already a
      // plain line gives it too.
      ApplyCurveType(leadingEdge ? p.CurvaLE : p.CurvaTE, OutlineCurveType::Straight, 0);
    }
  }
  return result;
}

int FirstPanelWithBadOutline(const CPannelli& panels) {
  for (int i = 0; i < panels.GetSize(); ++i) {
    const CPannello& p = *panels.items[static_cast<size_t>(i)];
    if (p.PlanOutline.GetKind() != drawing::kKindRegion || !(p.PlanAreaMM2 > 0.0)) return i;
    CPointArray crossings;
    p.CurvaLE.Intersect(p.CurvaTE, crossings, false);
    // Edges may meet at the panel's root or tip, as at a pointed tip. The margin is a millionth of
    // the span, 0.0005 for 500, and not below 1e-6.
    const double margin = 1e-6 * std::max(1.0, p.xFineMM - p.xInizioMM);
    for (int k = 0; k < crossings.GetSize(); ++k)
      if (crossings[k].x > p.xInizioMM + margin && crossings[k].x < p.xFineMM - margin) return i;
  }
  return -1;
}

double EllipticSweptBackPreset(const CPannelli& panels, int panel) {
  if (panel < 0 || panel >= panels.GetSize()) return 0.0;
  const CPannello& p = *panels.items[static_cast<size_t>(panel)];
  // The range check above also proves the list is not empty, which back() needs. A root leading
  // edge of 120, a root chord of 200 and a last tip at -10 give 30.
  return p.yLEInizioMM - p.GetRootChord() / 2 - panels.items.back()->yLEFineMM;
}

}  // namespace wing_editors
