#pragma once
// Moves, rotations, uniform scalings and mirrors of whole entities, as the
// undo history applies them. The curve goes through the kernel; the points a
// payload keeps are mapped with it so that a stored record stays consistent.

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"

namespace drawing {

// Below this a factor, length or angle counts as zero.
inline constexpr double kCoincident = 1e-7;

bool TranslateEntity(CQvxCurve& entity, double dx, double dy);
// A smart shape stops being one: it becomes a polyline of its outline.
bool RotateEntity(CQvxCurve& entity, const CPoint2D& base, double angle);
// Refused (entity unchanged) when |factor| <= 1e-7: no inverse exists.
bool ScaleEntity(CQvxCurve& entity, const CPoint2D& base, double factor);
// Refused when the two points coincide. A smart shape becomes a polyline.
bool MirrorEntity(CQvxCurve& entity, const CPoint2D& p1, const CPoint2D& p2);

// Whether rotating (or mirroring) the entity changes its kind for good, so
// that the inverse transform cannot bring it back.
bool RotationChangesKind(const CQvxCurve& entity);

}  // namespace drawing
