#pragma once
// The toolbox the span-wise elements and foam blocks share: crossings of a
// section's curves with vertical lines and rays, tangent angles there, and
// polyline orientation. No state; a base of the element classes.

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"

class CCentina;
class CPannello;
class CQvxCurves;

// The owner tags of an entity made by element geometry: panel id, station id
// and a value (the bay side); returns the entity.
CQvxCurve& TagEntityOwner(CQvxCurve& entity, int panelId, int stationId, int value);
CQvxCurve& TagEntityWithStation(CQvxCurve& entity, const CPannello& panel, const CCentina& station, int value);
// The id of the element an entity of a section's lists comes from.
void LinkEntityToElement(CQvxCurve& entity, int elementId);
// Whether automatic lightening holes must keep clear of the entity: set on
// every new entity, cleared by builders on pieces a hole may cover.
bool IsHoleObstacle(const CQvxCurve& entity);
void SetHoleObstacle(CQvxCurve& entity, bool obstacle);
// What an element's helper entity stands for (2: a slot's hinge mark); 0 for none.
int EntityRole(const CQvxCurve& entity);
void SetEntityRole(CQvxCurve& entity, int role);

class CElementGeometry {
 public:
  virtual ~CElementGeometry() = default;

  // The first crossing with the vertical line at x.
  static bool PointAtX(const CQvxCurve& entity, double x, CPoint2D& point);
  // The display-curve parameter nearest to PointAtX's point.
  static bool ParamAtX(const CQvxCurve& entity, double x, GeoParam& parameter);
  // The highest and the lowest crossing at x; false below two crossings.
  static bool IntersectVerticalAtX(const CQvxCurve& entity, double x, CPoint2D& upper, CPoint2D& lower);
  // The first crossing along the ray from start at angle.
  static bool RayHit(const CQvxCurve& entity, const CPoint2D& start, double angle, CPoint2D& point);
  // As RayHit, both directions along the line through point.
  static bool LineHit(const CQvxCurve& entity, const CPoint2D& point, double angle, CPoint2D& hit);
  static bool RayHitParam(const CQvxCurve& entity, const CPoint2D& start, double angle, GeoParam& parameter);
  // b + (a - b) t: t = 0 gives b, t = 1 gives a.
  static double LerpTo(double a, double b, double t) { return b + (a - b) * t; }

  // Clipping, trimming and splitting: the source is never changed.

  // The polyline cut to [xFrom, xTo]; a bound it does not cross leaves that
  // end as it is. False only for a source that is no polyline with two ends.
  static bool ClipPolylineToX(const CQvxCurve& source, CQvxCurve& destination, double xFrom, double xTo);
  // A clockwise polyline copy of a polyline or region, starting at its
  // leftmost vertex (or its rightmost, startAtRight).
  static bool PrepareClosedOutline(const CQvxCurve& source, CQvxCurve& destination, bool startAtRight);
  // The prepared outline from its crossing with the first ray from point to
  // its crossing with the second.
  static bool TrimOutlineBetweenRays(const CQvxCurve& source, CQvxCurve& destination, const CPoint2D& point,
                                     double angleFrom, double angleTo, bool startAtRight);
  // The prepared outline between its single crossings with A1-A2 and B1-B2.
  static bool TrimOutlineBetweenSegments(const CQvxCurve& source, CQvxCurve& destination, const CPoint2D& a1,
                                         const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2,
                                         bool startAtRight);
  // Lower: trailing edge to nose; upper: nose to trailing edge.
  static bool SplitOutlineAtNose(const CQvxCurve& source, CQvxCurve& lower, CQvxCurve& upper);

  // The longest piece of the polyline's offset by d (a copy for tiny d). The
  // thread's last few results are copied when the same offset comes again.
  static bool OffsetPolylineLongest(const CQvxCurve& source, CQvxCurve& destination, double d);
  // Appends the offset by d (a copy for tiny d) to the collection, tagged
  // with the owner ids; nothing is left behind on failure.
  static bool AddOffsetCopy(const CQvxCurve& source, CQvxCurves& collection, double d, int panelId, int stationId,
                            int tag);
  // The crossings at x of the entity offset by d, and the surface angles
  // there (upper reversed, lower kept).
  static bool OffsetCrossingsAtX(const CQvxCurve& entity, double x, double d, CPoint2D& upper, CPoint2D& lower,
                                 double& upperAngle, double& lowerAngle);
  // The crossing at x of an open curve offset by d (-d when mirrored) and
  // its angle: reversed unless mirrored, plain when no offset is made.
  static bool OffsetCurveCrossingAtX(const CQvxCurve& entity, double x, double d, CPoint2D& point, double& angle,
                                     bool mirrored);

  // The tangent direction at a point on the entity (within the linear
  // tolerance), reversed by pi unless keepDirection, in [-pi, pi).
  static bool TangentAngleAt(const CQvxCurve& entity, const CPoint2D& point, double& angle, bool keepDirection);
  // The upper angle reversed, the lower kept, each from the first entity
  // passing through its point.
  static bool TangentAnglesInCollection(const CQvxCurves& collection, const CPoint2D& upper, const CPoint2D& lower,
                                        double& upperAngle, double& lowerAngle);
  static bool TangentAnglesAt(const CQvxCurve& entity, const CPoint2D& upper, const CPoint2D& lower,
                              double& upperAngle, double& lowerAngle);

  // towardsPlusX: reversed unless it already ends to the right of its start;
  // otherwise always reversed.
  static bool OrientPolyline(CQvxCurve& entity, bool towardsPlusX);
  // Every entity is processed; true when every one succeeded.
  static bool OrientPolylines(CQvxCurves& collection, bool towardsPlusX);

  // How far beyond an entity's extents a vertical line reaches.
  static constexpr double kVerticalReachMM = 10.0;
  // A bound closer than this to a polyline's end is taken as the end itself.
  static constexpr double kClipSlackMM = 1.0;
  // A span reaching this far past a clip bound gets its clipped end
  // lengthened by the tolerance, so the pieces overlap instead of gapping.
  static constexpr double kClipLengthenMM = 5.0;
  // Below this an offset distance is taken as none and the source copied.
  static constexpr double kNoOffsetMM = 0.1;
  // How far right of the nose the nose ray starts, inside any section.
  static constexpr double kNoseRayInsetMM = 2.0;
};
