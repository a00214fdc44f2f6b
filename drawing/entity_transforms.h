#pragma once
// Moves, rotations, scalings (uniform and with separate x and y factors) and
// mirrors of whole entities. Every transform changes the entity in place,
// keeps its id and style, keeps what its payload holds consistent with the
// new geometry (points, angles, sizes, owned sub-collections) and ends by
// dropping the caches and setting the changed flag. The undo history applies
// the same operations to undo a move, rotation, uniform scale or mirror.

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"

class CUndoStep;

namespace drawing {

// Below this a factor, length or angle counts as zero.
inline constexpr double kCoincident = 1e-7;

// Nothing at all (false) when the entity has no curve.
bool TranslateEntity(CQvxCurve& entity, double dx, double dy);
// A smart shape stops being one: it becomes a polyline of its outline.
bool RotateEntity(CQvxCurve& entity, const CPoint2D& centre, double angle);
// The factor is used as given, sign included; callers that need an inverse
// refuse 0 themselves. A spline whose points collapse becomes a point.
bool ScaleEntity(CQvxCurve& entity, const CPoint2D& base, double factor);
// Circles become ellipses and arcs elliptical arcs unless |sx| = |sy|. With a
// collection, a polyline holding arcs is replaced by new pieces appended to it
// (one polyline per run of straight segments, one elliptical arc per arc) and
// is erased, through the undo step when one is given. Generated CAM
// geometry stays put; bridges follow the map.
bool ScaleXYEntity(CQvxCurve& entity, const CPoint2D& base, double sx, double sy, CQvxCurves* collection = nullptr,
                   CUndoStep* step = nullptr, int index = 0);
// Nothing at all (false) when the mirror line is shorter than the current
// linear tolerance. A smart shape becomes a polyline.
bool MirrorEntity(CQvxCurve& entity, const CPoint2D& p1, const CPoint2D& p2);

// Whether rotating (or mirroring) the entity changes its kind for good, so
// that the inverse transform cannot bring it back.
bool RotationChangesKind(const CQvxCurve& entity);
// Whether a uniform scale may change its kind for good: a spline or an
// infinite line whose points collapse becomes a point.
bool ScaleMayChangeKind(const CQvxCurve& entity);

// How mirrored texts come out: false keeps them readable (turned half a
// turn when they would read backwards), true mirrors them as images. The
// CAD/CAM settings record sets it when it is read; 0 by default.
bool MirrorTextReversal();
void SetMirrorTextReversal(bool reverse);
class ScopedMirrorTextReversal {
 public:
  explicit ScopedMirrorTextReversal(bool reverse) : previous_(MirrorTextReversal()) { SetMirrorTextReversal(reverse); }
  ~ScopedMirrorTextReversal() { SetMirrorTextReversal(previous_); }
  ScopedMirrorTextReversal(const ScopedMirrorTextReversal&) = delete;
  ScopedMirrorTextReversal& operator=(const ScopedMirrorTextReversal&) = delete;

 private:
  bool previous_;
};

// Point, angle and vector maps the transforms share (the bridge lists of CAM
// data use the point maps too). All change their arguments in place.
void RotatePointAbout(const CPoint2D& centre, double angle, CPoint2D& point);
void ScalePointAbout(const CPoint2D& base, double factor, CPoint2D& point);
void ScalePointXY(const CPoint2D& base, double sx, double sy, CPoint2D& point);
void MirrorPointAbout(const CPoint2D& p1, const CPoint2D& p2, CPoint2D& point);
// angle' = atan2(sin(angle) sy, cos(angle) sx).
void ScaleAngleXY(double sx, double sy, double& angle);
// The vector of that direction and length mapped by (sx, sy).
void ScaleVectorXY(double sx, double sy, double& angle, double& length);
// angle' = 2 L - angle, L the direction of the line from p1 to p2.
void MirrorAngle(const CPoint2D& p1, const CPoint2D& p2, double& angle);
// Turns the direction vector by the angle (about the origin).
void RotateVector(double angle, double& vx, double& vy);
void MirrorVector(const CPoint2D& p1, const CPoint2D& p2, double& vx, double& vy);

}  // namespace drawing
