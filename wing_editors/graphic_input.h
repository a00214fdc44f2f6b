#pragma once
// The viewer as a graphic input for a numeric field: the help mark of the
// field's value (a point, an angle about a vertex, a segment), its handles,
// carrying one within the limits, an axis, a reference line, Shift-ortho or
// a radial length step, and dropping it. World coordinates throughout; the
// viewer adds and removes the owner's origin.

#include "geometry/point2d.h"

namespace wing_editors {

enum class HelpMarkKind : int { None = 0, Point = 1, Angle = 2, TwoPoints = 3, Location = 4, CursorRing = 5 };

struct InputLimits {
  double minX = -1e20, maxX = 1e20, minY = -1e20, maxY = 1e20;
};

// What a click did.
enum class InputClick { NotOnHandle, PickedUp, DroppedPoint, DroppedValue, DroppedVertex };

struct PickedValues {
  CPoint2D point;
  double angle = 0.0, distance = 0.0, dx = 0.0, dy = 0.0;
};

class GraphicInput {
 public:
  // Handles are hit within this many pixels.
  static constexpr double kHitPixels = 9.0;
  // The angle mark's handles sit this far from the vertex.
  static constexpr double kAngleHandlePixels = 100.0;

  void Clear();
  void ShowPoint(const CPoint2D& p, bool horizontalOnly, bool verticalOnly, const InputLimits& limits);
  // Angles in degrees.
  void ShowAngles(const CPoint2D& vertex, double baseDeg, double angleDeg, bool reverseSign, bool fixedVertex,
                  double minDeg, double maxDeg);
  // With a reference line when the points lie farther apart than minLength.
  void ShowWithShape(const CPoint2D& p1, const CPoint2D& p2, bool fixedFirst, bool symmetric,
                     const InputLimits& limits, double minLength);
  void ShowPair(const CPoint2D& p1, const CPoint2D& p2, bool horizontalOnly, bool verticalOnly, bool fixedFirst,
                bool symmetric, const InputLimits& limits);
  void ShowLocation(const CPoint2D& p);
  void ShowCursorRing();

  // The cursor point constrained: Shift-ortho about the measure start while
  // nothing is carried; else the limits, the axis, the reference line or
  // Shift, and the radial step (kind 3, when on; a step of 0 snaps nothing).
  void Constrain(CPoint2D& cursor, bool shift, bool measuring, const CPoint2D& measureStart, bool radialSnap,
                 double stepMM) const;
  // pixelsPerWorld: the view's scale. The cursor moves onto a hit handle;
  // true when a newly hot handle should beep.
  bool UpdateHotHandle(CPoint2D& cursor, double pixelsPerWorld, bool beep);
  void ApplyHandleDrag(const CPoint2D& cursor);
  // A measure point goes onto the nearest handle the mark shows within
  // reach, whether it can be carried or not; true when it moved.
  bool SnapToShownHandle(CPoint2D& point, double pixelsPerWorld) const;
  InputClick Click(CPoint2D& cursor, double pixelsPerWorld, PickedValues& picked);
  // Escape: every point back where it was accepted, nothing hot or carried.
  void Cancel();

  // Kind 2: the carried angle as the drawing shows it (clamped, radians
  // from the base) and as the value line shows it (degrees, unclamped).
  double DrawnAngle(const CPoint2D& cursor) const;
  double ValueLineDegrees(const CPoint2D& cursor) const;

  HelpMarkKind Kind() const { return kind_; }
  int Carried() const { return carried_; }
  int Hot() const { return hot_; }
  const CPoint2D& P1() const { return p1_; }
  const CPoint2D& P2() const { return p2_; }
  const CPoint2D& AcceptedP1() const { return acceptedP1_; }
  const CPoint2D& AcceptedP2() const { return acceptedP2_; }
  double AcceptedAngle() const { return acceptedAngle_; }
  double BaseAngle() const { return baseAngle_; }
  bool FixedFirst() const { return fixedFirst_; }
  bool Symmetric() const { return symmetric_; }
  const CPoint2D& Midpoint() const { return mid_; }
  // Kind 2: the base handle A and the angle handle B for the view's scale.
  void PlaceAngleHandles(double pixelsPerWorld);
  const CPoint2D& BaseHandle() const { return handleA_; }

 private:
  void Begin(HelpMarkKind kind);
  bool Hit(CPoint2D& cursor, const CPoint2D& handle, double pixelsPerWorld) const;

  HelpMarkKind kind_ = HelpMarkKind::None;
  CPoint2D p1_, p2_, acceptedP1_, acceptedP2_, mid_, handleA_;
  double baseAngle_ = 0.0, liveAngle_ = 0.0, acceptedAngle_ = 0.0;
  double minAngle_ = -1e20, maxAngle_ = 1e20;
  bool reverseSign_ = false;
  InputLimits limits_;
  bool horizontalOnly_ = false, verticalOnly_ = false, referenceLine_ = false, fixedFirst_ = false,
       symmetric_ = false;
  double referenceAngle_ = 0.0;
  int hot_ = 0, carried_ = 0;
};

}  // namespace wing_editors
