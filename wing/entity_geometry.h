#pragma once
// The toolbox the span-wise elements and foam blocks share: crossings of a
// section's curves with vertical lines and rays, tangent angles there, and
// polyline orientation. No state; a base of the element classes.

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"

class CQvxCurves;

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
};
