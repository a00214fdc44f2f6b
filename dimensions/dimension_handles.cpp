// Handles and grip drags of the dimension kinds, in the numbering the
// display layer shares between hit testing, grips, snaps and markers.

#include "dimensions/dimension_handles.h"

#include <cmath>
#include <numbers>

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/leader.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dimensions/tolerance_frame.h"
#include "drawing/entity_transforms.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/rect_d.h"

namespace dimensions {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Without an outline segment a tolerance frame's rotation handle keeps this length.
constexpr double kDefaultRotationHandle = 10.0;

void Add(CPointArray& points, const CPoint2D& p) { points.AddPoint(p.x, p.y); }

// Length of segment `index` of a polyline curve; negative when it has none.
double SegmentLength(const GeoCurve* curve, int index) {
  if (!curve) return -1.0;
  GeoArc arc{};
  // The length is the straight distance between the segment's ends. A segment of no length gives
  // 0, which callers can tell from a missing one.
  if (!GetPolylineSegment(CurvePolyline(curve), index, &arc)) return -1.0;
  return std::hypot(arc.x1 - arc.x0, arc.y1 - arc.y0);
}

// The text handle of kinds 17, 18, 20 and 21: along the text angle from the
// text position, half the first side of the text box away.
CPoint2D TextHandle(const CPoint2D& textPosition, double textAngle, const GeoCurve* box, double fallback) {
  // A first side of 8 puts the handle 4 away; the fallback serves while there is no box to
  // measure. The distance only decides where the handle shows, as dragging it uses nothing but the
  // direction from the text position.
  const double side = SegmentLength(box, 0);
  return Polar(textPosition, textAngle, side >= 0 ? side / 2 : fallback);
}

}  // namespace

// ---- 17 -------------------------------------------------------------------

void CLinearDimData::AppendCharacteristicPoints(const CQvxCurve&, CPointArray& points) const {
  // The order is the index that MoveCharacteristicPoint receives: 0 and 1 for the measured points,
  // 2 and 3 for the ends, 4 for the text. Change both together.
  for (const CPoint2D& p : {first, second, end1, end2, textPosition}) Add(points, p);
}

void CLinearDimData::AppendGripPoints(const CQvxCurve&, CPointArray& points, const display::CDrawingContext*) const {
  Add(points, TextHandle(textPosition, textAngle, textBox.get(), measuredValue / 5));
}

void CLinearDimData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index == 0 || index == 1) {
    // Making the dimension again replaces this payload: take what it keeps first.
    LinearDimDefinition def;
    def.first = index == 0 ? p : first;
    def.second = index == 1 ? p : second;
    // The old end1 stands in as the point that places the dimension line, since a drag of a
    // measured point brings no new one.
    def.dimLinePoint = end1;
    def.dimLineAngle = dimLineAngle;
    def.orientation = orientation;
    def.textAngle = textAngle;
    def.textAngleFixed = textAngleFixed != 0;
    def.text = textOverride;
    def.reserved = reserved;
    // A copy, because the member belongs to the payload that is about to be replaced.
    const drawing::CDimensionStyle keptStyle = style;
    const bool placed = userTextPosition != 0;
    const CPoint2D keptText = textPosition;
    MakeLinearDimension(entity, def, keptStyle);
    // The payload is fetched anew, as the members of the old one must not be touched after the
    // remake. Only a text the user had placed is put back; otherwise the position from the remake
    // stands.
    if (CLinearDimData* d = GetLinearDimension(entity); d && placed) {
      d->textPosition = keptText;
      d->userTextPosition = 1;
      RegenLinearDimension(entity);
    }
  } else if (index == 2 || index == 3) {
    // Taken before the update, so that a text placed by the user can follow the line: if end1 goes
    // from (0, 10) to (0, 15), the text moves up by 5. The members are used again after
    // UpdateLinearDimension, so that call has to keep this payload.
    const CPoint2D before = end1;
    UpdateLinearDimension(entity, p);
    if (userTextPosition != 0) {
      textPosition.x += end1.x - before.x;
      textPosition.y += end1.y - before.y;
      RegenLinearDimension(entity);
    }
  } else if (index == 4) {
    textPosition = p;
    // Marks the position as the user's, which is what the other drags test before they carry it
    // along.
    userTextPosition = 1;
    RegenLinearDimension(entity);
  }
}

void CLinearDimData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  if (index != 0) return;
  // Only the angle changes; the text position is the pivot. The flag beside it records that the
  // angle was set by hand.
  textAngle = Direction(textPosition, p);
  textAngleFixed = 1;
  RegenLinearDimension(entity);
}

// ---- 18 -------------------------------------------------------------------

void CArcLengthDimData::AppendCharacteristicPoints(const CQvxCurve& entity, CPointArray& points) const {
  // Indexes 0 and 1 are the definition points, 2 to 4 the arc's ends and its point, and 5 the
  // text, as MoveCharacteristicPoint expects them.
  for (const CPoint2D& p : {ArcDimDefPoint1(entity), ArcDimDefPoint2(entity), ArcDimArcEnd1(entity),
                            ArcDimArcEnd2(entity), ArcDimArcPoint(entity), placement.textPosition})
    Add(points, p);
}

void CArcLengthDimData::AppendGripPoints(const CQvxCurve&, CPointArray& points,
                                         const display::CDrawingContext*) const {
  Add(points, TextHandle(placement.textPosition, placement.textAngle, builtTextBox.curve.get(), measuredValue / 5));
  // Grip 1, after the text handle; MoveGripPoint relies on this order.
  Add(points, centre);
}

bool CArcLengthDimData::HitCentre(CPoint2D& c) const {
  c = centre;
  return true;
}

void CArcLengthDimData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index < 0 || index > 5) return;
  // The text needs no remake, so it is handled before the geometry is gathered.
  if (index == 5) {
    placement.textPosition = p;
    placement.userTextPosition = 1;
    RegenArcDimension(entity);
    return;
  }
  // Starts from the present geometry, so that each drag changes only its own part and the rest
  // goes into the remake as it was.
  double start = startAngle, end = endAngle, radius = measuredRadius;
  CPoint2D pick = ArcDimArcPoint(entity);
  if (index == 0) {
    // The start is then wound down until it is not above the end, because the arc runs from start
    // up to end. With the end at 1 radian and a drag to 3, it becomes about -3.28.
    start = Direction(centre, p);
    while (start > end) start -= kTwoPi;
    // The arc has one radius, so dragging either definition point sets it for both.
    radius = Distance(centre, p);
  } else if (index == 1) {
    // The end is wound up in the same way: with the start at 5 radians, a drag to 1 becomes about
    // 7.28.
    end = Direction(centre, p);
    while (end < start) end += kTwoPi;
    radius = Distance(centre, p);
  } else {
    // Indexes 2 to 4 all act as a new point for the arc to pass through and leave the angles and
    // the measured radius alone.
    pick = p;
  }
  // Making the dimension again replaces this payload: take what it keeps first.
  const CPoint2D keptCentre = centre;
  const double keptTextAngle = placement.textAngle;
  const bool keptFixed = placement.textAngleFixed != 0;
  const std::string keptText = textOverride;
  const drawing::CDimensionStyle keptStyle = style;
  const bool placed = placement.userTextPosition != 0;
  const CPoint2D keptPosition = placement.textPosition;
  // When the dimension can't be made, the drag ends here and no text position is put back.
  if (!MakeArcLengthDimension(entity, keptCentre, start, end, radius, pick, keptTextAngle, keptFixed, keptText,
                              keptStyle))
    return;
  // From here on only the fetched payload may be used, not this object's members.
  if (CArcLengthDimData* d = GetArcLengthDimension(entity); d && placed) {
    d->placement.textPosition = keptPosition;
    d->placement.userTextPosition = 1;
    RegenArcDimension(entity);
  }
}

void CArcLengthDimData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double dx, double dy) {
  if (index == 0) {
    placement.textAngle = Direction(placement.textPosition, p);
    placement.textAngleFixed = 1;
    RegenArcDimension(entity);
  } else if (index == 1) {
    // The centre grip carries the whole dimension along by the drag's offset, so its angles and
    // radius keep their values. The point p is not needed for this.
    drawing::TranslateEntity(entity, dx, dy);
  }
}

// ---- 19 -------------------------------------------------------------------

void COrdinateDimData::AppendCharacteristicPoints(const CQvxCurve&, CPointArray& points) const {
  Add(points, feature);
  Add(points, textPosition);
}

void COrdinateDimData::AppendGripPoints(const CQvxCurve&, CPointArray& points,
                                        const display::CDrawingContext*) const {
  // Without a text box the handle lies half the summed x and y distances away: 3.5 for a feature
  // at (0, 0) and a text at (3, 4).
  const double manhattan = std::fabs(feature.x - textPosition.x) + std::fabs(feature.y - textPosition.y);
  Add(points, TextHandle(textPosition, textAngle, textBox.get(), manhattan / 2));
  Add(points, origin);
}

void COrdinateDimData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index == 0) {
    feature = p;
    reserved = {};
  } else if (index == 1) {
    // Unlike the text of kinds 17, 18, 20 and 21, this one sets no flag for a position given by
    // the user.
    textPosition = p;
  } else {
    // Other indexes leave before the shared rebuild, so an unknown handle changes nothing.
    return;
  }
  RegenOrdinateDimension(entity);
}

void COrdinateDimData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  if (index == 0) {
    textAngle = Direction(textPosition, p);
    textAngleFixed = 1;
  } else if (index == 1) {
    // Moves the origin alone; the feature and the text keep their positions.
    origin = p;
  } else {
    return;
  }
  RegenOrdinateDimension(entity);
}

// ---- 20 -------------------------------------------------------------------

void CAngularDimData::AppendCharacteristicPoints(const CQvxCurve& entity, CPointArray& points) const {
  // The same numbering as for kind 18: definition points, arc ends, arc point, text.
  for (const CPoint2D& p : {AngularDimDefPoint1(entity), AngularDimDefPoint2(entity), AngularDimArcEnd1(entity),
                            AngularDimArcEnd2(entity), AngularDimArcPoint(entity), placement.textPosition})
    Add(points, p);
}

void CAngularDimData::AppendGripPoints(const CQvxCurve&, CPointArray& points, const display::CDrawingContext*) const {
  Add(points, TextHandle(placement.textPosition, placement.textAngle, builtTextBox.curve.get(), measuredValue / 5));
  Add(points, vertex);
}

bool CAngularDimData::HitCentre(CPoint2D& c) const {
  c = vertex;
  return true;
}

void CAngularDimData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  // Each definition point is the end of one side, whose start stays where it is.
  if (index == 0 || index == 1) {
    (index == 0 ? side1 : side2).end = p;
    reserved = {};
  } else if (index >= 2 && index <= 4) {
    // The two arc ends and the arc point all do the same: they set the radius to the distance from
    // the vertex.
    arcRadius = Distance(vertex, p);
  } else if (index == 5) {
    placement.textPosition = p;
    placement.userTextPosition = 1;
    // A moved text leaves the sides and the radius alone, so a rebuild is enough and the update
    // below is skipped.
    RegenAngularDimension(entity);
    return;
  } else {
    return;
  }
  // The arc point is asked for after the assignments above, so that it is taken from the changed
  // payload.
  UpdateAngularDimension(entity, AngularDimArcPoint(entity));
}

void CAngularDimData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  if (index == 0) {
    placement.textAngle = Direction(placement.textPosition, p);
    placement.textAngleFixed = 1;
    RegenAngularDimension(entity);
  } else if (index == 1) {
    reserved = {};
    // Both sides get the new point as their start, which makes it the place where they meet; their
    // ends stay put. The vertex member is not assigned here.
    side1.start = p;
    side2.start = p;
    UpdateAngularDimension(entity, AngularDimArcPoint(entity));
  }
}

// ---- 21 -------------------------------------------------------------------

void CRadialDimData::AppendCharacteristicPoints(const CQvxCurve& entity, CPointArray& points) const {
  // Index 0 is the definition point, 1 the leader point and 2 the text, matching
  // MoveCharacteristicPoint.
  Add(points, RadialDimDefPoint(entity));
  Add(points, RadialDimLeaderPoint(entity));
  Add(points, textPosition);
}

void CRadialDimData::AppendGripPoints(const CQvxCurve&, CPointArray& points, const display::CDrawingContext*) const {
  Add(points, TextHandle(textPosition, textAngle, textBox.get(), measuredValue / 5));
  Add(points, centre);
}

bool CRadialDimData::HitCentre(CPoint2D& c) const {
  c = centre;
  return true;
}

void CRadialDimData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index == 0 || index == 1) {
    (index == 0 ? radius : pickDistance) = Distance(centre, p);
    if (index == 0) reserved = {};
    // Both points lie at one angle from the centre, so dragging either turns the other with it.
    // With the centre at (0, 0), a drag to (3, 4) sets a distance of 5 and an angle of about 0.927
    // radians.
    angle = Direction(centre, p);
  } else if (index == 2) {
    textPosition = p;
    userTextPosition = 1;
  } else {
    return;
  }
  RegenRadialDimension(entity);
}

void CRadialDimData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  if (index == 0) {
    textAngle = Direction(textPosition, p);
    textAngleFixed = 1;
  } else if (index == 1) {
    reserved = {};
    // The radius, the pick distance and the angle are measured from the centre and keep their
    // values.
    centre = p;
  } else {
    return;
  }
  RegenRadialDimension(entity);
}

// ---- 22 -------------------------------------------------------------------

// The characteristic points are the outline's vertices, which the display
// layer reads from the curve itself.
void CToleranceData::AppendCharacteristicPoints(const CQvxCurve&, CPointArray&) const {}

void CToleranceData::AppendGripPoints(const CQvxCurve& entity, CPointArray& points,
                                      const display::CDrawingContext*) const {
  // The handle's distance is the length of the outline's second segment, taken along the rotation
  // from the insertion point.
  const double length = SegmentLength(entity.GetCurve(), 1);
  Add(points, Polar(insertion, rotation, length >= 0 ? length : kDefaultRotationHandle));
}

void CToleranceData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index <= 0) return;
  GeoArc arc{};
  const GeoCurve* curve = entity.GetCurve();
  // Vertex n is read as the end of segment n - 1, which is why index 0, with no segment before it,
  // is turned away above.
  if (!curve || !GetPolylineSegment(CurvePolyline(curve), index - 1, &arc))
    return;
  // The frame keeps its shape and moves as a whole until the vertex lies on p: a vertex at (5, 2)
  // dragged to (8, 2) shifts everything by (3, 0).
  drawing::TranslateEntity(entity, p.x - arc.x1, p.y - arc.y1);
}

void CToleranceData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  if (index != 0) return;
  rotation = Direction(insertion, p);
  RegenAnnotation(entity);
}

// ---- 23 -------------------------------------------------------------------

void CLeaderData::AppendCharacteristicPoints(const CQvxCurve&, CPointArray& points) const {
  for (const CPoint2D& p : leaderPoints) Add(points, p);
}

bool CLeaderData::AnnotationExtents(CRectD& extents) const {
  // Without a frame the extents are left untouched, so callers must check the result before
  // reading them.
  if (textFrame.empty()) return false;
  // Starting from the first point instead of zeros keeps the origin out of the box. The top is the
  // largest y.
  extents.Set(textFrame.front(), textFrame.front());
  for (const CPoint2D& p : textFrame) {
    extents.left = std::min(extents.left, p.x);
    extents.right = std::max(extents.right, p.x);
    extents.top = std::max(extents.top, p.y);
    extents.bottom = std::min(extents.bottom, p.y);
  }
  return true;
}

void CLeaderData::AppendGripPoints(const CQvxCurve& entity, CPointArray& points,
                                   const display::CDrawingContext*) const {
  if (leaderPoints.empty()) return;
  // One grip at the middle of each straight segment, none for a spline path. Three points give
  // grips 0 and 1, and the rotation grip that follows is then number 2.
  for (size_t k = 0; !splinePath && k + 1 < leaderPoints.size(); ++k)
    Add(points, CPoint2D((leaderPoints[k].x + leaderPoints[k + 1].x) / 2,
                         (leaderPoints[k].y + leaderPoints[k + 1].y) / 2));
  // MoveGripPoint repeats this condition, and the two must agree for the last grip to be
  // recognised.
  if (lines.empty() && !toleranceFrame) return;
  CRectD extents;
  // The mean of width and height: a text frame of 30 by 10 puts the grip 20 from the leader's end.
  double d = AnnotationExtents(extents) ? (std::fabs(extents.Width()) + std::fabs(extents.top - extents.bottom)) / 2 : 0;
  // With no frame, or one of almost no size, the scaled text height keeps the grip from falling
  // onto the end point.
  if (d < kDimCoincidence) d = style.Scaled(style.textHeight);
  Add(points, Polar(LeaderEndPoint(entity), annotationRotation, d));
}

void CLeaderData::MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) {
  if (index < 0 || index >= static_cast<int>(leaderPoints.size())) return;
  leaderPoints[static_cast<size_t>(index)] = p;
  RegenLeader(entity);
}

void CLeaderData::MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double, double) {
  // The number of middle grips, and so also the index of the rotation grip: 0 for a spline path.
  // The test for an empty list keeps it from becoming -1.
  const int pairs = splinePath || leaderPoints.empty() ? 0 : static_cast<int>(leaderPoints.size()) - 1;
  if (index < 0) return;
  if (index < pairs) {
    CPoint2D& a = leaderPoints[static_cast<size_t>(index)];
    CPoint2D& b = leaderPoints[static_cast<size_t>(index) + 1];
    // Both ends take the same shift, so the segment keeps its length and direction while its
    // neighbours stretch. For ends (0, 0) and (4, 0) and a drag to (2, 3) the shift is (0, 3).
    const double mx = p.x - (a.x + b.x) / 2, my = p.y - (a.y + b.y) / 2;
    a.x += mx, a.y += my, b.x += mx, b.y += my;
  } else if (index == pairs && !leaderPoints.empty() && (!lines.empty() || toleranceFrame)) {
    double angle = Direction(LeaderEndPoint(entity), p);
    // The annotation's angle is held to the half circle around zero, in which text does not stand
    // upside down.
    drawing::NormalizeIntoRange(angle, -std::numbers::pi / 2, std::numbers::pi / 2);
    annotationRotation = angle;
  } else {
    return;
  }
  RegenLeader(entity);
}

}  // namespace dimensions
