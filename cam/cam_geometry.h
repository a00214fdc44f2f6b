#pragma once
// The generated geometry of an entity's CAM data, keyed by toolpath: an
// entity generated for the toolpath with id n has layer -n, and a negative
// key selects every toolpath.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/kernel/geo_curve.h"
#include "geometry/point2d.h"
#include "platform/units_of_measure.h"

class CQvxCurve;
class CQvxCurves;
struct CPathSegment;
struct CBridgedSpan;
struct CBridgedPieceEnds;
struct CBridgedContour;

namespace cam {

enum PathList { kPaths = 0, kBridgedPieces = 1, kPreDrillPoints = 2 };

// Removes the entities of the key from one list; nothing without CAM data.
void RemoveCamGeometry(CQvxCurve& entity, PathList list, int32_t key);
bool HasCamGeometry(const CQvxCurve& entity, PathList list, int32_t key);
// Start (end 0) of the key's first path or end (end 1) of its last, the
// bridged pieces preferred when there are any.
bool GetCamPathPoint(const CQvxCurve& entity, int end, int32_t key, CPoint2D& point);
// Gives the three lists the units of the drawing collection.
void CopyUnitsToCamData(CQvxCurve& entity, const CQvxCurves& drawing);

// The position on loop nearest to p, as the kernel's nearest-point search
// gives it; false when there is none.
bool PositionOnLoop(const CQvxCurve& loop, const CPoint2D& p, GeoParam& position);
// Stores, for every bridged piece of the entity, where its ends lie on the
// first contour of its toolpath and colour, so that the moves need not
// search for them again.
void StoreBridgedPieceEnds(CQvxCurve& entity);
// What was stored for the bridged piece at index of the entity's list when
// the pieces were made, its ends and its segments, while it is that piece
// (its id and curve), the loop (its id, curve and start) is the one it was
// stored for and the tolerances are those of then; null otherwise. The
// stored ends and segments stand for the piece's own: the entity's caches
// go whenever its generated geometry changes.
// piece null: the lists are known to be those stored (StoredBridgedContour),
// and the entry stands for the piece at index without looking at it.
const CBridgedPieceEnds* StoredBridgedPiece(const CQvxCurve& entity, const CQvxCurve& loop, const CPoint2D& loopStart,
                                            int index, const CQvxCurve* piece);
// What was stored for the contour at index of the entity's contours' list,
// while both lists hold what they held then (their edit stamps), it is that
// contour (its id and curve) and the tolerances are those of then; null
// otherwise.
const CBridgedContour* StoredBridgedContour(const CQvxCurve& entity, int index, const CQvxCurve& loop);
// The span stored for the bridged piece at index of the entity's list,
// whose ends are pieceStart and pieceEnd: the one travelled before it (from
// previous, which ends at previousEnd, or from the loop's start when
// previous is null) or, with after, the one after it to the loop's end.
// Null unless it was stored for this loop, starting at loopStart, for
// these pieces and the tolerances of now.
// previousIndex -1 for none; piece and previous null as for StoredBridgedPiece.
const CBridgedSpan* StoredBridgedSpan(const CQvxCurve& entity, const CQvxCurve& loop, const CPoint2D& loopStart,
                                      int index, const CQvxCurve* piece, const CPoint2D& pieceStart,
                                      const CPoint2D& pieceEnd, int previousIndex, const CQvxCurve* previous,
                                      const CPoint2D& previousEnd, bool after);
// PositionOnLoop of the start (end 0) or end (end 1) of the bridged piece
// at index of the entity's list, which lies at p: what was stored while the
// piece, the loop and the tolerances are those it was found for, otherwise
// searched.
bool BridgedPieceEndOn(const CQvxCurve& entity, const CQvxCurve& loop, int index, const CQvxCurve& piece, int end,
                       const CPoint2D& p, GeoParam& position);

// Move entities: their heights and flags.
void SetMoveInfo(CQvxCurve& entity, double startHeight, double endHeight, bool fast, bool home);
bool GetMoveInfo(const CQvxCurve& entity, double& startHeight, double& endHeight, bool& fast, bool& home);

// Adds a generated entity to a list of the entity's CAM data (created when
// absent), tagged with the toolpath; returns it.
CQvxCurve* AddGenerated(CQvxCurve& entity, PathList list, int32_t toolpathId);

// The CAM display style: the entity's own style is saved in its CAM data
// (created when absent); linetype -3, lineweight 0, and a region 75 %
// transparent without hatch. With the import options, a region or polyline
// is marked rendered with arcs at the tolerance.
void ApplyCamStyle(CQvxCurve& entity, bool regionsWithArcs, bool polylinesWithArcs, double tolerance);
// Writes the saved style back; nothing without CAM data.
void RestoreStyle(CQvxCurve& entity);
void RemoveCamData(CQvxCurve& entity, bool restore);
// "Closed curve", "Curve", "---" or "Region"; empty for other kinds.
std::string GetCamDescription(const CQvxCurve& entity);

// The CAM view's "Move starting point": a line is reversed, a circle becomes
// a closed polyline of two half circles from the point of it nearest to
// point, an open curve is reversed, a closed one (or the region's outline or
// hole nearest to point) is rebuilt to start there, unless its start lies
// within tolerance of it. False when nothing applies.
bool SetStartPoint(CQvxCurve& entity, const CPoint2D& point, double tolerance);
// The circle as a closed polyline of two half circles from its point nearest to p.
bool CircleToHalves(CQvxCurve& circle, const CPoint2D& p);
// "Invert sense of rotation": a line, arc or polyline is reversed, a circle
// converted as above, a region's outline or hole nearest to point reversed.
bool ReverseDirection(CQvxCurve& entity, const CPoint2D& point);

inline double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point of the segment nearest to p, and for an arc the sweep from its
// start to that point.
CPoint2D NearestOnSegment(const CPathSegment& s, const CPoint2D& p, double& sweepTo);
// Distance from p to the curve, segment by segment.
double DistanceToSegments(const std::vector<CPathSegment>& segs, const CPoint2D& p);
// The closed curve rebuilt to begin and end at its point nearest to p (that
// segment split there); null when its start is within tolerance of it already.
GeoCurvePtr StartAt(const CQvxCurve& curve, const CPoint2D& p, double tolerance);

// The arc as a polyline of chords within tolerance; null when it cannot be made.
GeoCurvePtr FlattenArc(const CPoint2D& centre, double radius, double startAngle, double sweep, double tolerance);

// Lengths in millimetres to drawing units and back.
inline double MmToUnits(double mm, bool inch) { return inch ? MillimetresToInches(mm) : mm; }
inline double UnitsToMm(double units, bool inch) { return inch ? InchesToMillimetres(units) : units; }

}  // namespace cam
