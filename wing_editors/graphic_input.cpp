/*
 * Keeps the state of the help mark on show and turns cursor positions and clicks into edits of its
 * points or angle. A Show method starts a mark; on mouse moves Constrain shapes the cursor point,
 * UpdateHotHandle finds the handle under it and ApplyHandleDrag moves the carried one. Click picks
 * a handle up and, called again, drops it and fills in the picked values. The live points and
 * angle follow the drag, while their accepted twins hold the values Cancel goes back to.
 */
#include "wing_editors/graphic_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wing_editors {

namespace {
constexpr double kDeg = M_PI / 180.0;
double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void GraphicInput::Clear() {
  limits_ = {};
  horizontalOnly_ = verticalOnly_ = referenceLine_ = fixedFirst_ = symmetric_ = false;
  kind_ = HelpMarkKind::None;
}

// Resets the hot and carried handle too, so a drag begun on the previous mark cannot go on with
// the new one.
void GraphicInput::Begin(HelpMarkKind kind) {
  Clear();
  kind_ = kind;
  hot_ = carried_ = 0;
}

void GraphicInput::ShowPoint(const CPoint2D& p, bool horizontalOnly, bool verticalOnly, const InputLimits& limits) {
  Begin(HelpMarkKind::Point);
  p1_ = acceptedP1_ = p;
  horizontalOnly_ = horizontalOnly;
  verticalOnly_ = verticalOnly;
  limits_ = limits;
}

// Angles arrive in degrees and are kept in radians, with angleDeg counted from baseDeg. The second
// point starts on the vertex only as a placeholder: its real place depends on the zoom, so
// PlaceAngleHandles works it out.
void GraphicInput::ShowAngles(const CPoint2D& vertex, double baseDeg, double angleDeg, bool reverseSign,
                              bool fixedVertex, double minDeg, double maxDeg) {
  Begin(HelpMarkKind::Angle);
  p1_ = acceptedP1_ = vertex;
  p2_ = acceptedP2_ = vertex;
  baseAngle_ = baseDeg * kDeg;
  liveAngle_ = acceptedAngle_ = angleDeg * kDeg;
  reverseSign_ = reverseSign;
  fixedFirst_ = fixedVertex;
  minAngle_ = minDeg * kDeg;
  maxAngle_ = maxDeg * kDeg;
}

void GraphicInput::ShowPair(const CPoint2D& p1, const CPoint2D& p2, bool horizontalOnly, bool verticalOnly,
                            bool fixedFirst, bool symmetric, const InputLimits& limits) {
  Begin(HelpMarkKind::TwoPoints);
  p1_ = acceptedP1_ = p1;
  p2_ = acceptedP2_ = p2;
  horizontalOnly_ = horizontalOnly;
  verticalOnly_ = verticalOnly;
  fixedFirst_ = fixedFirst;
  // A fixed first point rules out symmetry, which would have to move it.
  symmetric_ = symmetric && !fixedFirst;
  mid_ = CPoint2D((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
  limits_ = limits;
}

void GraphicInput::ShowWithShape(const CPoint2D& p1, const CPoint2D& p2, bool fixedFirst, bool symmetric,
                                 const InputLimits& limits, double minLength) {
  // Must come first, because ShowPair clears the reference line set below.
  ShowPair(p1, p2, false, false, fixedFirst, symmetric, limits);
  // Points no further apart than minLength give no dependable direction, so the drag is then not
  // held to a line.
  referenceLine_ = Distance(p1, p2) > minLength;
  if (referenceLine_) referenceAngle_ = std::atan2(p2.y - p1.y, p2.x - p1.x);
}

void GraphicInput::ShowLocation(const CPoint2D& p) {
  Begin(HelpMarkKind::Location);
  p1_ = p;
}

void GraphicInput::ShowCursorRing() { Begin(HelpMarkKind::CursorRing); }

void GraphicInput::Constrain(CPoint2D& c, bool shift, bool measuring, const CPoint2D& start, bool radialSnap,
                             double stepMM) const {
  // With nothing carried, only a measure with shift held is constrained, to the axis of the larger
  // move: from (0,0), a cursor at (10,3) becomes (10,0).
  if (carried_ != 1 && carried_ != 2) {
    if (shift && measuring) {
      if (std::fabs(c.y - start.y) < std::fabs(c.x - start.x))
        c.y = start.y;
      else
        c.x = start.x;
    }
    return;
  }
  if (kind_ == HelpMarkKind::Point || kind_ == HelpMarkKind::TwoPoints) {
    c.x = std::max(std::min(c.x, limits_.maxX), limits_.minX);
    c.y = std::max(std::min(c.y, limits_.maxY), limits_.minY);
  }
  const CPoint2D& q = carried_ == 1 ? p1_ : p2_;
  if (horizontalOnly_) {
    c.y = q.y;
  } else if (verticalOnly_) {
    c.x = q.x;
  } else if (referenceLine_) {
    // Perpendicular onto the line through the two points.
    const double ux = std::cos(referenceAngle_), uy = std::sin(referenceAngle_);
    // Signed distance along the unit direction from the accepted first point; at angle 0 from
    // (0,0), a cursor at (7,3) gives t = 7 and lands on (7,0).
    const double t = (c.x - acceptedP1_.x) * ux + (c.y - acceptedP1_.y) * uy;
    c = CPoint2D(acceptedP1_.x + t * ux, acceptedP1_.y + t * uy);
  } else if (shift) {
    if (std::fabs(c.x - q.x) < std::fabs(c.y - q.y))
      c.x = q.x;
    else
      c.y = q.y;
  }
  if (radialSnap && kind_ == HelpMarkKind::TwoPoints) {
    const CPoint2D centre = symmetric_ ? CPoint2D((acceptedP1_.x + acceptedP2_.x) / 2, (acceptedP1_.y + acceptedP2_.y) / 2)
                                       : (carried_ == 1 ? acceptedP2_ : acceptedP1_);
    // In a symmetric pair the far point mirrors the move, so the length changes twice as fast as
    // the radius. With a step of 1, a radius of 3.4 snaps to 3.5 and the length to 7.
    const double step = symmetric_ ? stepMM / 2 : stepMM;
    const double r = Distance(c, centre);
    // A step that is zero, negative, infinite or not a number leaves the point as it is, and so
    // does a zero radius, which would be divided by below.
    if (!(step > 0.0) || !std::isfinite(step) || r <= 0.0) return;
    const double snapped = std::floor(r / step + 0.5) * step;
    c = CPoint2D(centre.x + (c.x - centre.x) * snapped / r, centre.y + (c.y - centre.y) * snapped / r);
  }
}

// The reach is measured in screen pixels, so it feels the same at any zoom. The cursor jumps onto
// the handle on a hit and is left alone otherwise.
bool GraphicInput::Hit(CPoint2D& cursor, const CPoint2D& handle, double pixelsPerWorld) const {
  if (Distance(cursor, handle) * std::fabs(pixelsPerWorld) > kHitPixels) return false;
  cursor = handle;
  return true;
}

// Keeps both handles at a constant pixel distance from the vertex, so it has to run again whenever
// the scale changes. It uses the accepted angle, so the handle does not follow a drag in progress.
// The scale must not be zero.
void GraphicInput::PlaceAngleHandles(double pixelsPerWorld) {
  const double d = kAngleHandlePixels / std::fabs(pixelsPerWorld);
  handleA_ = CPoint2D(p1_.x + d * std::cos(baseAngle_), p1_.y + d * std::sin(baseAngle_));
  p2_ = CPoint2D(p1_.x + d * std::cos(baseAngle_ + acceptedAngle_), p1_.y + d * std::sin(baseAngle_ + acceptedAngle_));
}

bool GraphicInput::UpdateHotHandle(CPoint2D& cursor, double ppw, bool beep) {
  const int previous = hot_;
  hot_ = 0;
  bool beeps = false;
  auto test = [&](int handle, const CPoint2D& at, bool mayBeep) {
    // The first handle hit wins; later tests are skipped.
    if (hot_ || !Hit(cursor, at, ppw)) return;
    hot_ = handle;
    // Sounds only on entering a handle, not while the cursor rests on it.
    beeps = beeps || (mayBeep && handle != previous);
  };
  switch (kind_) {
    case HelpMarkKind::Point:
      if (!carried_) test(1, p1_, beep);
      break;
    case HelpMarkKind::Angle:
      PlaceAngleHandles(ppw);
      if (!carried_ && !fixedFirst_) test(1, p1_, true);
      test(2, p2_, !carried_);
      // The base ray's handle counts only while the angle is carried, and not on the call right
      // after the cursor was on handle 2.
      if (carried_ == 2 && hot_ != 2 && previous != 2) test(3, handleA_, false);
      break;
    case HelpMarkKind::TwoPoints:
      if (!carried_) {
        // The first point wins when both are within reach.
        if (!fixedFirst_ && Distance(cursor, p1_) * std::fabs(ppw) <= kHitPixels)
          test(1, p1_, beep);
        else
          test(2, p2_, beep);
      }
      break;
    default:
      break;
  }
  return beeps;
}

// Takes the nearest handle within reach, not the first, and leaves the point unchanged if there is
// none. For points and pairs it looks at the accepted positions, so a drag in progress does not
// shift the targets.
bool GraphicInput::SnapToShownHandle(CPoint2D& point, double ppw) const {
  std::vector<CPoint2D> handles;
  switch (kind_) {
    case HelpMarkKind::Point: handles = {acceptedP1_}; break;
    case HelpMarkKind::Angle: {
      const double d = kAngleHandlePixels / std::fabs(ppw);
      handles = {p1_, CPoint2D(p1_.x + d * std::cos(baseAngle_), p1_.y + d * std::sin(baseAngle_)),
                 CPoint2D(p1_.x + d * std::cos(baseAngle_ + acceptedAngle_),
                          p1_.y + d * std::sin(baseAngle_ + acceptedAngle_))};
      break;
    }
    case HelpMarkKind::TwoPoints: handles = {acceptedP1_, acceptedP2_}; break;
    case HelpMarkKind::Location: handles = {p1_}; break;
    default: break;
  }
  const CPoint2D* nearest = nullptr;
  double best = kHitPixels;
  for (const CPoint2D& h : handles) {
    const double pixels = Distance(point, h) * std::fabs(ppw);
    if (pixels <= best) {
      best = pixels;
      nearest = &h;
    }
  }
  if (!nearest) return false;
  point = *nearest;
  return true;
}

void GraphicInput::ApplyHandleDrag(const CPoint2D& c) {
  switch (kind_) {
    case HelpMarkKind::Point:
      if (carried_ == 1) p1_ = c;
      break;
    case HelpMarkKind::Angle:
      if (carried_ == 1) {
        // The second point moves first, since the shift is taken from the old vertex.
        p2_ = CPoint2D(p2_.x + c.x - p1_.x, p2_.y + c.y - p1_.y);
        p1_ = c;
      }
      break;
    case HelpMarkKind::TwoPoints:
      if (carried_ == 1) p1_ = c;
      if (carried_ == 2) p2_ = c;
      if (carried_ && symmetric_) {
        CPoint2D& other = carried_ == 1 ? p2_ : p1_;
        // Mirrors the cursor through the midpoint stored by ShowPair: with the middle at (5,0),
        // (8,1) puts the other point at (2,-1).
        other = CPoint2D(2 * mid_.x - c.x, 2 * mid_.y - c.y);
      }
      break;
    default:
      break;
  }
}

double GraphicInput::DrawnAngle(const CPoint2D& c) const {
  // Brought within half a turn of the base before the limits apply. With a base of 170 degrees, a
  // cursor at -170 becomes 190, which is 20 from the base.
  double a = std::atan2(c.y - p1_.y, c.x - p1_.x);
  while (a < baseAngle_ - M_PI) a += 2 * M_PI;
  while (a > baseAngle_ + M_PI) a -= 2 * M_PI;
  a -= baseAngle_;
  return std::max(std::min(a, maxAngle_), minAngle_);
}

// Unlike DrawnAngle, ignores the limits and applies the reversed sign: base 30 and cursor at 75
// degrees read 45, or -45 when reversed.
double GraphicInput::ValueLineDegrees(const CPoint2D& c) const {
  double a = std::atan2(c.y - p1_.y, c.x - p1_.x) - baseAngle_;
  while (a < -M_PI) a += 2 * M_PI;
  while (a > M_PI) a -= 2 * M_PI;
  return (reverseSign_ ? -a : a) / kDeg;
}

InputClick GraphicInput::Click(CPoint2D& cursor, double ppw, PickedValues& picked) {
  if (!carried_) {
    CPoint2D at = cursor;
    int handle = 0;
    switch (kind_) {
      case HelpMarkKind::Point:
        if (Hit(at, p1_, ppw)) handle = 1;
        break;
      case HelpMarkKind::Angle:
        PlaceAngleHandles(ppw);
        // The angle handle is tried before the vertex.
        if (Hit(at, p2_, ppw))
          handle = 2;
        else if (!fixedFirst_ && Hit(at, p1_, ppw))
          handle = 1;
        break;
      case HelpMarkKind::TwoPoints:
        if (fixedFirst_) {
          if (Hit(at, p2_, ppw)) handle = 2;
        } else if (Hit(at, p1_, ppw)) {
          handle = 1;
        } else if (Hit(at, p2_, ppw)) {
          handle = 2;
        }
        break;
      default:
        break;
    }
    if (!handle) return InputClick::NotOnHandle;
    cursor = at;
    carried_ = handle;
    return InputClick::PickedUp;
  }
  // Stands when an angle's vertex is dropped; the picked values are then left untouched.
  InputClick result = InputClick::DroppedVertex;
  if (kind_ == HelpMarkKind::Point) {
    acceptedP1_ = p1_;
    hot_ = 1;
    picked.point = cursor;
    result = InputClick::DroppedPoint;
  } else if (kind_ == HelpMarkKind::Angle && carried_ == 2) {
    liveAngle_ = DrawnAngle(cursor);
    acceptedAngle_ = liveAngle_;
    picked.point = cursor;
    if (hot_ == 3) {
      picked.point = handleA_;
      // Makes the angle handle the previous one for UpdateHotHandle, so finding it again does not
      // beep.
      hot_ = 2;
    }
    const double dx = picked.point.x - p1_.x, dy = picked.point.y - p1_.y;
    // The direction from the vertex in radians, neither relative to the base nor clamped, unlike
    // the accepted angle.
    picked.angle = std::atan2(dy, dx);
    picked.distance = std::hypot(dx, dy);
    picked.dx = std::fabs(dx);
    picked.dy = std::fabs(dy);
    result = InputClick::DroppedValue;
  } else if (kind_ == HelpMarkKind::TwoPoints) {
    hot_ = carried_;
    acceptedP1_ = p1_;
    acceptedP2_ = p2_;
    // Measured from the first point to the second, whichever was carried, using the live points
    // that ApplyHandleDrag has set.
    picked.angle = std::atan2(p2_.y - p1_.y, p2_.x - p1_.x);
    picked.distance = Distance(p1_, p2_);
    picked.dx = std::fabs(p1_.x - p2_.x);
    picked.dy = std::fabs(p1_.y - p2_.y);
    result = InputClick::DroppedValue;
  }
  carried_ = 0;
  return result;
}

// The mark itself stays on show with its limits; only the drag is undone.
void GraphicInput::Cancel() {
  liveAngle_ = acceptedAngle_;
  p1_ = acceptedP1_;
  p2_ = acceptedP2_;
  hot_ = carried_ = 0;
}

}  // namespace wing_editors
