#pragma once
// Object snap on one entity: for every active mode of the snap-mode mask, the
// point of the entity nearest to the cursor, handed to the marker list (which
// decides between entities). The modes that need two entities or a memory of
// earlier calls are in collection_snap.h.

#include <vector>

#include "display/snap_markers.h"
#include "geometry/path_segment.h"

class CQvxCurve;

namespace display {

// Where the cursor is and what the command in progress knows.
struct SnapQuery {
  double x = 0, y = 0;  // the cursor, drawing units
  double aperture = 0;  // drawing units
  SnapModeMask mask = 0;
  double fromX = 0, fromY = 0;  // the last point, for perpendicular and tangent
  bool deferred = false;        // the command step has no last point yet
};

// A candidate at this squared distance or more is never taken.
inline constexpr double kNoSnapCandidate = 1.0e9;

// Takes (px, py) into (outX, outY) when it is nearer to (x, y) than
// bestSquared; a positive limit first rejects candidates outside the square
// box of that half-size. Ties keep the earlier candidate.
bool ConsiderSnapCandidate(double limit, double px, double py, double x, double y, double& bestSquared, double& outX,
                           double& outY);

// The line and arc segments of the entity's display curve, with their arc
// data and midpoints; an arc entity is one arc segment.
std::vector<CPathSegment> EntitySegments(const CQvxCurve& entity);

// |dx| + |dy| to the nearest point of the entity; 1.0e4 when there is none.
double ManhattanDistanceTo(const CQvxCurve& entity, double x, double y);

// The points of one on-screen entity near the cursor, one marker per mode
// (owner: the entity's id). True when a mode found a point.
// The entity is not const: a hit test may build its display curve.
bool ObjectSnap(CQvxCurve& entity, const SnapQuery& query, CSnapMarkerList& markers);

}  // namespace display
