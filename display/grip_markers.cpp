/*
 * Paints the handles and the CAM overlays that lie over an entity. Positions are gathered in
 * drawing units as point lists, turned into device pixels through the context and then drawn as
 * small filled polygons with whatever pen and brush the caller has selected. Points whose pen flag
 * is off are passed over when handles, vertices and direction marks are painted. Direction marks
 * carry their angle in the point's tag and are kept in the entity's work data between drawings,
 * while the other lists are fetched again. Grips are painted before the overlays, so overlays
 * cover them where they meet.
 */
#include "display/grip_markers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/drawing_context.h"
#include "display/entity_grips.h"
#include "drawing/cam_data.h"
#include "drawing/qvx_curve.h"
#include "geometry/path_segment.h"

namespace display {
namespace {

using namespace drawing;

// Grip numbers are written this many pixels below (and, for the first, left of) the grip.
constexpr int kIndexOffset = 10;
// The low byte is red, so the tangent colour below is pure green.
constexpr ColorRef kSplineEndColour = 0x0000FF;  // red
constexpr ColorRef kTangentColour = 0x00FF00;
constexpr ColorRef kWhite = 0xFFFFFF;
// One direction mark per this many millimetres of a straight path.
constexpr double kMarksPerMillimetre = 0.025;
// Polylines of this many segments or more are marked by length, not per segment.
constexpr int kSegmentMarkLimit = 6;
// Eight parts give seven marks, since the two ends of the path get none.
constexpr int kLengthMarkParts = 8;
// The gap between the two triangles of a double arrow and the centre, pixels.
constexpr int kArrowGap = 3;

// Ties go upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Rounding away from zero
// would change a marker's shape as it crosses the device origin.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// apex and base are signed distances from (x, y) along the angle, and halfBase is the reach to
// either side. With angle 0, apex 10, base 0 and halfBase 4 the corners are (x+10, y), (x, y+4)
// and (x, y-4). Negating both distances mirrors the triangle through (x, y).
void Triangle(Painter& painter, double x, double y, double angle, double apex, double base, double halfBase) {
  const double ux = std::cos(angle), uy = -std::sin(angle);  // along the angle, device y down
  const double nx = -uy, ny = ux;
  const DevicePoint p[3] = {
      {RoundHalfUp(x + apex * ux), RoundHalfUp(y + apex * uy)},
      {RoundHalfUp(x + base * ux + halfBase * nx), RoundHalfUp(y + base * uy + halfBase * ny)},
      {RoundHalfUp(x + base * ux - halfBase * nx), RoundHalfUp(y + base * uy - halfBase * ny)},
  };
  // PolyPolygon takes the number of points per ring; here it is one ring of three.
  const int ring = 3;
  painter.PolyPolygon(p, std::span<const int>(&ring, 1));
}

// Numbers start at 1; the first one stands left of its grip as well.
void WriteIndex(Painter& painter, const DevicePoint& at, int index) {
  // Relies on the left and top text alignment set in DrawGripMarkers: the point given is the
  // text's upper left corner, so adding to y puts the number below the grip.
  const int x = index == 0 ? at.x - kIndexOffset : at.x;
  painter.TextOut(x, at.y + kIndexOffset, std::to_string(index + 1));
}

// Asked by the CAM overlays only; the grips of such a region are still painted.
bool IsHiddenRegion(const CQvxCurve& e) { return e.GetKind() == kKindRegion && e.GetId() == 1; }

// A mark at a distance along a polyline path.
bool MarkAt(const CQvxCurve& curve, double distance, CPointArray& marks) {
  double x = 0, y = 0, angle = 0;
  if (!curve.PointAtLength(distance, x, y, angle, curve.GetCurve())) return false;
  const int index = marks.AddPoint(x, y, true);
  // The cast cuts towards zero: an angle of 1.5708 is stored as 1570 and read back as 1.570, so up
  // to a thousandth of a radian is lost.
  marks[index].tag = static_cast<int32_t>(angle * 1000);
  return true;
}

}  // namespace

// The setting is half the side: with 4 the square runs from x-4 to x+4.
void DrawGripSquare(Painter& painter, int x, int y) {
  const int s = GetGripSettings().gripSizePixel;
  DrawMarkerRect(painter, x, y, s, s);
}

// Draws nothing for a centre that fails NearView or for a half size that reaches the limit in
// either direction. The smaller one is tested against the negative limit because the corners are
// formed by plain addition and subtraction, which accept negative sizes.
void DrawMarkerRect(Painter& painter, int x, int y, int halfWidth, int halfHeight) {
  if (!NearView({x, y}) || std::max(halfWidth, halfHeight) >= kLargestMarkerDevice ||
      std::min(halfWidth, halfHeight) <= -kLargestMarkerDevice)
    return;
  const DevicePoint p[4] = {{x - halfWidth, y - halfHeight},
                            {x + halfWidth, y - halfHeight},
                            {x + halfWidth, y + halfHeight},
                            {x - halfWidth, y + halfHeight}};
  const int ring = 4;
  painter.PolyPolygon(p, std::span<const int>(&ring, 1));
}

// With a grip size of 4 the first triangle runs from 3 to 11 pixels along the angle and the second
// from -3 to -11, each 8 wide at its base.
void DrawDoubleArrowMarker(Painter& painter, int x, int y, double angle) {
  const int s = GetGripSettings().gripSizePixel;
  Triangle(painter, x, y, angle, 2 * s + kArrowGap, kArrowGap, s);
  Triangle(painter, x, y, angle, -(2 * s + kArrowGap), -kArrowGap, s);
}

// Apex and base are equally far from (x, y), so the mark is centred on its point: b = 5 gives a
// triangle 20 pixels long and 10 wide.
void DrawDirectionTriangle(Painter& painter, int x, int y, double angle, int b) {
  Triangle(painter, x, y, angle, 2 * b, -2 * b, b);
}

double DirectionOfMark(const CPoint2D& mark) { return mark.tag * 0.001; }

// Straight kinds are divided by their length in millimetres, other curves by their path segments.
// A curve without geometry, end points or segments adds nothing.
void CollectDirectionMarks(const CDrawingContext& dc, const CQvxCurve& curve, CPointArray& marks,
                           bool onlyWhenEmpty) {
  if (onlyWhenEmpty && !marks.IsEmpty()) return;
  const GeoCurve* c = curve.GetCurve();
  if (!c) return;
  CPathSegment line;
  const int kind = curve.GetKind();
  if (kind == kKindLine || kind == kKindConstructionLine || kind == kKindRay) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    if (!curve.GetEndPointRaw(0, sx, sy) || !curve.GetEndPointRaw(1, ex, ey)) return;
    const double millimetres = std::hypot(ex - sx, ey - sy) * dc.unitFactor;
    // One mark per full 40 mm and at least one: 100 mm gives 2.5, cut to 2 marks.
    const int n = static_cast<int>(std::max(1.0, millimetres * kMarksPerMillimetre));
    const double angle = std::atan2(ey - sy, ex - sx);
    for (int i = 0; i < n; ++i) {
      // The middle of each of the n equal parts, so that no mark falls on an end: two marks stand
      // at 0.25 and 0.75.
      const double t = (i + 0.5) / n;
      const int index = marks.AddPoint(sx + t * (ex - sx), sy + t * (ey - sy), true);
      marks[index].tag = static_cast<int32_t>(angle * 1000);
    }
    return;
  }
  std::vector<CPathSegment> segments;
  curve.GetSegments(segments, true);
  if (segments.empty()) return;
  // Up to five segments get a mark at their middle. For lengths 10 and 20 the marks lie at 5 and
  // 20 along the path.
  if (static_cast<int>(segments.size()) < kSegmentMarkLimit) {
    double before = 0;
    for (const CPathSegment& s : segments) {
      const double length = s.Length();
      MarkAt(curve, before + length / 2, marks);
      before += length;
    }
    return;
  }
  double total = 0;
  for (const CPathSegment& s : segments) total += s.Length();
  // A total of 80 puts marks at 10, 20 and so on up to 70.
  for (int k = 1; k < kLengthMarkParts; ++k) MarkAt(curve, total * k / kLengthMarkParts, marks);
}

void CollectStartPoints(const CQvxCurve& entity, CPointArray& points) {
  const int kind = entity.GetKind();
  if (kind == kKindCircle) {
    CPointArray quadrants;
    // A circle has no end point to ask for, so its first characteristic point serves as the start.
    if (GetCharacteristicPoints(entity, quadrants, true) && !quadrants.IsEmpty()) points.Add(quadrants[0]);
    return;
  }
  if (kind != kKindLine && kind != kKindArc && kind != kKindPolyline && kind != kKindRegion) return;
  double x = 0, y = 0;
  if (entity.GetEndPointRaw(0, x, y)) points.AddPoint(x, y, true);
  for (int l = 0; l < entity.GetRegionLoopCount(); ++l)
    if (const CQvxCurve* loop = entity.GetRegionLoop(l); loop && loop->GetEndPointRaw(0, x, y)) points.AddPoint(x, y, true);
}

void DrawGripMarkers(CQvxCurve& entity, CDrawingContext& dc) {
  if (!(entity.GetFlags() & CQvxCurve::kGrips) || dc.IsPrinting() || !dc.painter || !dc.mapping) return;
  const GripSettings& settings = GetGripSettings();
  Painter& painter = dc.GetPainter();
  dc.SelectPen(PenStyle::Solid, 0, dc.contrastColour);
  if (settings.showIndices) {
    painter.SetTextColour(dc.contrastColour);
    painter.SetTextAlign(TextHAlign::Left, TextVAlign::Top, false);
  }
  const int kind = entity.GetKind();

  CPointArray arcGrips;
  // Painted first, so the squares below cover the arrows where they overlap.
  GetArcRadiusGrips(entity, arcGrips, true);
  dc.SelectBrush(settings.arcRadiusColour);
  for (int i = 0; i < arcGrips.GetSize(); ++i) {
    if (!arcGrips[i].pen) continue;
    const DevicePoint d = dc.ToDevice(arcGrips[i].x, arcGrips[i].y);
    DrawDoubleArrowMarker(painter, d.x, d.y, HandleDirection(arcGrips[i]));
  }

  CPointArray characteristic;
  GetCharacteristicPoints(entity, characteristic, true);
  ColorRef fill = settings.characteristicColour;
  if (kind == kKindPoint) fill = entity.Work().pointColour;
  if (kind == kKindText) fill = dc.textGripColour;
  // An empty list makes this -1 and the loop does not run.
  const int last = characteristic.GetSize() - 1;
  for (int i = 0; i <= last; ++i) {
    if (!characteristic[i].pen) continue;
    // Chosen inside the loop because the two ends of a spline differ in colour from its inner
    // points.
    dc.SelectBrush(kind == kKindSpline && (i == 0 || i == last) ? kSplineEndColour : fill);
    const DevicePoint d = dc.ToDevice(characteristic[i].x, characteristic[i].y);
    DrawGripSquare(painter, d.x, d.y);
    if (settings.showIndices) WriteIndex(painter, d, i);
  }

  // This call has to come first: the list read on the next line is the cached one.
  GetGripPoints(entity, &dc);
  const CPointArray* grips = CachedGripPoints(entity);
  if (!grips) return;
  dc.SelectSecondBrush(settings.gripColour);
  for (int i = 0; i < grips->GetSize(); ++i) {
    if (!(*grips)[i].pen) continue;
    const DevicePoint d = dc.ToDevice((*grips)[i].x, (*grips)[i].y);
    DrawGripSquare(painter, d.x, d.y);
    if (settings.showIndices) WriteIndex(painter, d, i);
  }

  // Tangent handles of a spline, the label handle of a point.
  auto tangent = [&](const CPoint2D& from, const CPoint2D& to) {
    const DevicePoint a = dc.ToDevice(from.x, from.y), b = dc.ToDevice(to.x, to.y);
    painter.MoveTo(a.x, a.y);
    painter.LineTo(b.x, b.y);
  };
  // The pairing below needs exactly two grips: grip 0 belongs to the first characteristic point
  // and grip 1 to the last.
  const bool splineTangents = kind == kKindSpline && grips->GetSize() == 2 && !characteristic.IsEmpty();
  const bool pointLabel = kind == kKindPoint && entity.GetPointData() && !grips->IsEmpty() && !characteristic.IsEmpty();
  if (!splineTangents && !pointLabel) return;
  painter.SetBackground(kWhite);
  dc.SelectPen(PenStyle::Dotted, 0, kTangentColour);
  tangent(characteristic[0], (*grips)[0]);
  if (splineTangents) tangent(characteristic[last], (*grips)[1]);
}

void DrawCamOverlays(CQvxCurve& entity, CDrawingContext& dc) {
  if (!dc.painter || !dc.mapping || IsHiddenRegion(entity)) return;
  if (!dc.showVertices && !dc.showStartPoints && !dc.showBridges) return;
  const GripSettings& settings = GetGripSettings();
  Painter& painter = dc.GetPainter();
  // Printed, the size is taken as millimetres (the integer half of it).
  const int size = dc.IsPrinting()
                       ? dc.mapping->LengthToDeviceX((settings.camGripSizePixel / 2) / dc.unitFactor)
                       : settings.camGripSizePixel;
  // Both settings are put back at the end of the function. There is no return in between; one
  // added there would leave the context changed for whatever is drawn next.
  const int keepWidth = dc.overridePenWidth;
  const bool keepDotted = dc.dottedMode;
  dc.overridePenWidth = -1;
  dc.dottedMode = false;
  dc.SelectPen(PenStyle::Solid, 0, dc.contrastColour);

  if (dc.showVertices && entity.GetKind() != kKindPoint) {
    CPointArray vertices;
    GetCharacteristicPoints(entity, vertices, true);
    dc.SelectBrush(settings.camVertexColour);
    for (int i = 0; i < vertices.GetSize(); ++i) {
      if (!vertices[i].pen) continue;
      const DevicePoint d = dc.ToDevice(vertices[i].x, vertices[i].y);
      DrawMarkerRect(painter, d.x, d.y, size, size);
    }
  }
  if (dc.showStartPoints) {
    // A reference into the entity's work data: the first drawing fills the list and later ones
    // reuse it until it is emptied, so a changed path needs an emptied list.
    CPointArray& marks = entity.Work().markerPoints;
    const int kind = entity.GetKind();
    const bool marked = kind == kKindLine || kind == kKindArc || kind == kKindPolyline || kind == kKindRegion;
    if (marks.IsEmpty() && marked) {
      // The entity's own path comes first. The loops are then added with false, because the list
      // usually holds points by that time.
      CollectDirectionMarks(dc, entity, marks, true);
      for (int l = 0; l < entity.GetRegionLoopCount(); ++l)
        if (const CQvxCurve* loop = entity.GetRegionLoop(l)) CollectDirectionMarks(dc, *loop, marks, false);
    }
    dc.SelectBrush(settings.camDirectionColour);
    for (int i = 0; i < marks.GetSize(); ++i) {
      if (!marks[i].pen) continue;
      const DevicePoint d = dc.ToDevice(marks[i].x, marks[i].y);
      DrawDirectionTriangle(painter, d.x, d.y, DirectionOfMark(marks[i]), size);
    }
    // Built anew at each drawing and painted after the triangles, so start squares lie on top.
    // Circles get a start square though they have no direction marks.
    CPointArray starts;
    CollectStartPoints(entity, starts);
    dc.SelectSecondBrush(settings.camStartPointColour);
    for (int i = 0; i < starts.GetSize(); ++i) {
      const DevicePoint d = dc.ToDevice(starts[i].x, starts[i].y);
      DrawMarkerRect(painter, d.x, d.y, size, size);
    }
  }
  // Bridges: the CAM data holds no bridge points yet, so there is nothing to mark.
  dc.overridePenWidth = keepWidth;
  dc.dottedMode = keepDotted;
}

void DrawEntityMarkers(CQvxCurve& entity, CDrawingContext& dc) {
  DrawGripMarkers(entity, dc);
  DrawCamOverlays(entity, dc);
}

}  // namespace display
