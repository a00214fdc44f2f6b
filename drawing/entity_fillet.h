#pragma once
// The fillet of two entities: the arc of a radius tangent to both near where
// they were picked, with the corner where they (or their extensions) meet
// and the side of each that is kept. The caller trims and adds the arc.

#include "drawing/qvx_curve.h"
#include "geometry/path_segment.h"

namespace drawing {

struct FilletRequest {
  const CQvxCurve* other = nullptr;
  CPoint2D pick1, pick2;
  double radius = 0.0;
  // Results.
  bool tangent1Found = false, tangent2Found = false;
  CPoint2D centre, tangent1, tangent2;
  bool keepStart1 = false, keepStart2 = false;  // the entity keeps its start side, ending at the corner
  CPoint2D corner;
};

// Lines, arcs, polylines, splines and elliptical arcs.
bool CanFillet(const CQvxCurve& entity);
// True when the corner was found and, for a radius at or above the current
// linear tolerance, both tangent points; a smaller radius gives the sharp
// corner. The entities are not changed.
bool Fillet(const CQvxCurve& entity, FilletRequest& request);
// Rounds the corner between segment index and the next (the first after the
// last) of a polyline's segment list, inserting the arc segment; false, with
// the list unchanged, when either segment is an arc or the radius is too small.
bool FilletPolylineCorner(std::vector<CPathSegment>& segments, int index, double radius);
// Makes a line, arc or polyline end (keepStart) or start at a point on it or
// on its extension; false for other kinds and for an arc end of a polyline
// that would have to grow.
bool TrimOrExtendTo(CQvxCurve& entity, const CPoint2D& point, bool keepStart);

}  // namespace drawing
