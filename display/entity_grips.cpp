/*
 * Builds the points by which an entity can be picked up and edited, switching on its kind. Two
 * lists exist: characteristic points, which are written into the caller's array on request, and
 * grips such as midpoints, centres and rotation handles, which are computed once and kept in the
 * entity's work data. Both lists are positional, so points that may not be used are often added as
 * inactive instead of being left out. Dimensions supply their own points through an interface on
 * their payload. Arc radius grips are built separately and carry their direction in the point
 * itself.
 */
#include "display/entity_grips.h"

#include <cmath>
#include <numbers>

#include "display/drawing_context.h"
#include "drawing/block_reference.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/xref.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/path_segment.h"

namespace display {
namespace {

using namespace drawing;

// Screen length of the point label handle, and its length without a view.
constexpr int kLabelHandlePixels = 50;
constexpr double kLabelHandleUnits = 100.0;
// Length of a reference's rotation handle when its outline has no second segment.
constexpr double kFallbackHandleLength = 10.0;
// Rotation handles of an ellipse sit at this part of the major semi-axis.
constexpr double kEllipseHandlePart = 0.7;

void Add(CPointArray& points, double x, double y, bool active = true) { points.AddPoint(x, y, active); }
void Add(CPointArray& points, const CPoint2D& p, bool active = true) { points.AddPoint(p.x, p.y, active); }

// The ends are usable only when this returns true: a failure on the second end can leave the first
// already filled in.
bool RawEnds(const CQvxCurve& e, CPoint2D& start, CPoint2D& end) {
  return e.GetEndPointRaw(0, start.x, start.y) && e.GetEndPointRaw(1, end.x, end.y);
}

// Vertex i of the raw curve: the start, then the end of every segment.
void AddOutlineVertices(const CQvxCurve& e, CPointArray& points) {
  // Curves that give no vertex list fall back to their two raw ends; with neither, nothing is
  // added.
  if (e.GetVertexPoints(points)) return;
  CPoint2D s, t;
  if (RawEnds(e, s, t)) {
    Add(points, s);
    Add(points, t);
  }
}

// An arc entity is an arc curve or a polyline of one arc segment.
struct ArcData {
  CPoint2D c;
  double r = 0, start = 0, sweep = 0;  // sweep signed by the direction
};

// Tries the curve as a plain arc first. Otherwise segment 0 must be an arc and segment 1 must not
// exist, so a polyline of two arcs is refused. The second fetch is only that existence test; its
// result is dropped.
bool QueryArcEntity(const CQvxCurve& e, ArcData& out) {
  GeoPoint c{};
  if (QueryArcCurve(e.GetCurve(), &c, &out.r, &out.start, &out.sweep, nullptr)) {
    out.c = CPoint2D(c.x, c.y);
    return true;
  }
  CPathSegment seg, second;
  if (!e.GetSegment(seg, 0, true) || !seg.arc || e.GetSegment(second, 1, false)) return false;
  out.c = CPoint2D(seg.cx, seg.cy);
  out.r = seg.radius, out.start = seg.startAngle, out.sweep = seg.sweep;
  return true;
}

struct EllipseAxes {
  CPoint2D c;
  double a = 0, b = 0, theta = 0;
  // The argument is the ellipse parameter, not the polar angle of the resulting point. With centre
  // (0,0), a = 4, b = 2 and theta a quarter turn, t = 0 gives (0,4) and t = pi/2 gives (-2,0).
  CPoint2D At(double t) const {
    const double ct = std::cos(theta), st = std::sin(theta);
    const double u = a * std::cos(t), v = b * std::sin(t);
    return {c.x + u * ct - v * st, c.y + u * st + v * ct};
  }
};

bool QueryEllipse(const CQvxCurve& e, EllipseAxes& out) {
  GeoPoint c{};
  if (!QuerySplineCurve(e.GetCurve(), &c, &out.a, &out.b, &out.theta)) return false;
  out.c = CPoint2D(c.x, c.y);
  return true;
}

// Adds the four axis ends at parameters 0, pi/2, pi and 3pi/2. Without arc data all four are
// active.
void AddEllipseAxisPoints(const EllipseAxes& el, CPointArray& points, const CEllipticalArcData* arc) {
  for (int j = 0; j < 4; ++j) {
    bool active = true;
    // An axis end outside the arc is still added, only inactive, so that its index stays j. For an
    // arc from 0 to 3pi/2 the ends at pi/2 and pi are active, while those at 0 and 3pi/2 coincide
    // with the arc's ends and are not, because the sweep test excludes its limits.
    if (arc && arc->end - arc->start > std::numbers::pi) active = AngleInSweep(j * std::numbers::pi / 2, arc->start, arc->end - arc->start);
    Add(points, el.At(j * std::numbers::pi / 2), active);
  }
}

// Corner activity by corner mode: which corners a mode leaves free.
bool SmartCornerActive(int corner, int mode) {
  // Mode 0 frees all four corners, mode 1 corners 0 and 1, mode 2 corners 0 and 3, mode 3 none.
  switch (corner) {
    case 0: return mode != 3;
    case 1: return mode == 0 || mode == 1;
    case 2: return mode == 0;
    default: return mode == 0 || mode == 2;
  }
}

void AddFirstFourSegmentStarts(const CQvxCurve& e, CPointArray& points, bool active) {
  CPointArray vertices;
  // Four segments have five vertices; the fifth is required as the end of the fourth segment but
  // is not added. Shorter outlines add nothing.
  if (!e.GetVertexPoints(vertices) || vertices.GetSize() < 5) return;
  for (int i = 0; i < 4; ++i) Add(points, vertices[i], active);
}

// All four segments are fetched before the first point is added, so a false result leaves the list
// untouched and lets callers drop the grips that would follow.
bool AddFirstFourSegmentMidpoints(const CQvxCurve& e, CPointArray& points) {
  CPathSegment seg[4];
  for (int i = 0; i < 4; ++i)
    if (!e.GetSegment(seg[i], i, true)) return false;
  for (const CPathSegment& s : seg) Add(points, s.mx, s.my);
  return true;
}

// Segment midpoints of one curve: straight ones only below the limit.
void AddSegmentMidpoints(const CQvxCurve& curve, CPointArray& points) {
  std::vector<CPathSegment> segments;
  curve.GetSegments(segments, true);
  // The count is taken per curve, so a region's outline and its loops are judged separately. With
  // a limit of 4, three segments keep active straight midpoints and four do not; arc midpoints
  // stay active regardless.
  const bool straightActive = static_cast<int>(segments.size()) < GetGripSettings().midpointGripLimit;
  for (const CPathSegment& s : segments) Add(points, s.mx, s.my, s.arc || straightActive);
}

// With a view, the handle keeps a constant size on screen because its pixel length is converted
// through the mapping's x scale.
double FixedLength(const CDrawingContext* dc) {
  if (dc && dc->mapping) return dc->mapping->LengthToWorldX(kLabelHandlePixels);
  return kLabelHandleUnits;
}

// The angle is in radians; a negative length gives the point on the opposite side.
CPoint2D Polar(const CPoint2D& from, double length, double angle) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

// Segment index 1 is the second side of the outline: a side 20 long gives a handle of 10.
double HalfSecondSegmentLength(const CQvxCurve& e) {
  CPathSegment seg;
  if (!e.GetSegment(seg, 1, true)) return kFallbackHandleLength;
  return seg.Length() / 2;
}

// Appends without clearing. A kind whose data or curve query is unavailable simply adds nothing,
// so callers must not assume that a point was produced.
void AddCharacteristic(const CQvxCurve& e, CPointArray& points) {
  const int kind = e.GetKind();
  CPoint2D s, t;
  switch (kind) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      if (RawEnds(e, s, t)) {
        Add(points, s);
        Add(points, t);
      }
      break;
    case kKindArc:
    case kKindPolyline:
    case kKindCurveText:
    case 22:
      AddOutlineVertices(e, points);
      break;
    case kKindCircle: {
      GeoPoint c{};
      double r = 0;
      if (!QueryArcCurve(e.GetCurve(), &c, &r, nullptr, nullptr, nullptr)) break;
      // Quadrant points run counterclockwise from the positive x side, the same order as the
      // ellipse's axis ends. Centre (10,5) with radius 2 gives (12,5), (10,7), (8,5), (10,3).
      Add(points, c.x + r, c.y);
      Add(points, c.x, c.y + r);
      Add(points, c.x - r, c.y);
      Add(points, c.x, c.y - r);
      break;
    }
    case kKindSpline:
      if (const CSplineData* sp = e.GetSplineData())
        for (int i = 0; i < sp->points.GetSize(); ++i) Add(points, sp->points[i]);
      break;
    case kKindEllipse:
    case kKindEllipticalArc: {
      EllipseAxes el;
      if (QueryEllipse(e, el)) AddEllipseAxisPoints(el, points, kind == kKindEllipticalArc ? e.GetEllipticalArcData() : nullptr);
      break;
    }
    case kKindPoint: {
      GeoPoint c{};
      // A point may be held as an arc curve, whose centre is its position; otherwise the first raw
      // end is used.
      if (QueryArcCurve(e.GetCurve(), &c, nullptr, nullptr, nullptr, nullptr))
        Add(points, c.x, c.y);
      else if (e.GetEndPointRaw(0, s.x, s.y))
        Add(points, s);
      break;
    }
    case kKindSmartShape:
      if (const CSmartShapeData* sh = e.GetSmartShapeData()) {
        for (int i = 0; i < 4; ++i) Add(points, sh->corners[i], SmartCornerActive(i, sh->style));
        // Side midpoints follow the corners as points 4 to 7 and are active in every mode. The
        // modulo closes the outline, so point 7 lies between corners 3 and 0.
        for (int i = 0; i < 4; ++i) {
          const CPoint2D& a = sh->corners[i];
          const CPoint2D& b = sh->corners[(i + 1) % 4];
          Add(points, (a.x + b.x) / 2, (a.y + b.y) / 2);
        }
      }
      break;
    case kKindRegion:
      AddOutlineVertices(e, points);
      for (int l = 0; l < e.GetRegionLoopCount(); ++l) {
        CPointArray loop;
        // The loop's start vertex is skipped because a closed loop returns to it at the end: a
        // closed triangle with four vertices contributes three points.
        if (const CQvxCurve* curve = e.GetRegionLoop(l); curve && curve->GetVertexPoints(loop))
          for (int i = 1; i < loop.GetSize(); ++i) Add(points, loop[i]);
      }
      break;
    case kKindText:
      if (const CTextData* text = e.GetTextData()) Add(points, text->insertion);
      break;
    case kKindRichText:
    case kKindRaster:
      AddFirstFourSegmentStarts(e, points, true);
      break;
    case kKindBlockRef:
      Add(points, GetBlockRefInsertionPoint(e));
      break;
    case kKindAttribute:
      if (const CAttributeData* a = e.GetAttributeData()) Add(points, a->insertion);
      break;
    case kKindXref:
      Add(points, GetXrefInsertionPoint(e));
      break;
    case kKindPrintArea:
      if (const CPrintAreaData* p = e.GetPrintAreaData()) {
        // When the area covers the full drawing the corners remain in the list but cannot be used.
        AddFirstFourSegmentStarts(e, points, !p->fullDrawing);
        // The content grips exist only for an uncentred area with at least one sheet, so the list
        // can hold four points or twelve.
        if (p->centred || !p->sheets || p->sheets->GetCount() == 0) break;
        // The content grips: the sheet grid's extents, sides first, then corners.
        const CRectD r = p->sheets->GetExtents(false);
        const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const CPoint2D content[8] = {{cx, r.top},         {r.right, cy},      {cx, r.bottom},     {r.left, cy},
                                     {r.left, r.top},     {r.right, r.top},   {r.right, r.bottom}, {r.left, r.bottom}};
        for (const CPoint2D& q : content) Add(points, q);
      }
      break;
    default:
      if (e.IsDimension())
        if (const DimensionHandleSource* source = GetDimensionHandleSource(e)) source->AppendCharacteristicPoints(e, points);
      break;
  }
}

// Appends the kind's grips in a fixed order. The context may be null; it matters only for the
// point handle, the text grip and dimensions.
void AddGrips(const CQvxCurve& e, CPointArray& points, const CDrawingContext* dc) {
  const int kind = e.GetKind();
  CPoint2D s, t;
  switch (kind) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      if (RawEnds(e, s, t)) Add(points, (s.x + t.x) / 2, (s.y + t.y) / 2);
      break;
    case kKindArc: {
      ArcData arc;
      if (!QueryArcEntity(e, arc)) break;
      // Because the sweep is signed, half of it lands on the arc in either direction: start 0 and
      // sweep -pi/2 give the angle -pi/4.
      Add(points, Polar(arc.c, arc.r, arc.start + arc.sweep / 2));
      Add(points, arc.c);
      break;
    }
    case kKindCircle: {
      GeoPoint c{};
      if (QueryArcCurve(e.GetCurve(), &c, nullptr, nullptr, nullptr, nullptr)) Add(points, c.x, c.y);
      break;
    }
    case kKindPolyline:
    case kKindCurveText:
      AddSegmentMidpoints(e, points);
      break;
    case kKindSpline: {
      const CSplineData* sp = e.GetSplineData();
      // The emptiness check must come before the first and last points are read.
      if (!sp || !sp->endTangents || sp->points.IsEmpty()) break;
      const CPoint2D& first = sp->points[0];
      const CPoint2D& last = *sp->points.GetLast();
      // The start tangent is subtracted and the end tangent added, so both handles point away from
      // the curve. A first point (0,0) with tangent (3,1) puts its handle at (-3,-1).
      Add(points, first.x - sp->startTx, first.y - sp->startTy);
      Add(points, last.x + sp->endTx, last.y + sp->endTy);
      break;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      EllipseAxes el;
      if (!QueryEllipse(e, el)) break;
      Add(points, el.c);
      // The two handles lie on opposite sides of the centre along the major axis: a semi-axis of
      // 10 puts them 7 away.
      Add(points, Polar(el.c, kEllipseHandlePart * el.a, el.theta));
      Add(points, Polar(el.c, -kEllipseHandlePart * el.a, el.theta));
      if (kind == kKindEllipticalArc)
        if (const CEllipticalArcData* arc = e.GetEllipticalArcData()) {
          Add(points, el.At(arc->start));
          Add(points, el.At(arc->end));
        }
      break;
    }
    case kKindPoint:
      if (const CPointData* p = e.GetPointData(); p && !p->symbol.empty()) {
        CPointArray centre;
        // The position is taken from the characteristic points, so the handle starts exactly at
        // the point's own grip.
        AddCharacteristic(e, centre);
        if (!centre.IsEmpty()) Add(points, Polar(centre[0], FixedLength(dc), p->further));
      }
      break;
    case kKindSmartShape: {
      const CSmartShapeData* sh = e.GetSmartShapeData();
      if (!sh) break;
      const auto& c = sh->corners;
      // This relies on corners 0 and 1 sharing a horizontal side and corners 0 and 3 a vertical
      // one.
      const CPoint2D centre((c[0].x + c[1].x) / 2, (c[0].y + c[3].y) / 2);
      if (!sh->internal) {
        Add(points, centre);
        break;
      }
      const SmartShapeCornerSet radii = SmartShapeCorners(*sh);
      // For each corner, the neighbour along its horizontal and its vertical side; corner 0 has 1
      // and 3.
      static constexpr int kHorizontal[4] = {1, 0, 3, 2}, kVertical[4] = {3, 2, 1, 0};
      const int mode = sh->style;
      // Corner 0's handles in mode 0, corner 1's in 0 and 2, corner 2's always, corner 3's in 0 and 1.
      const bool active[4] = {mode == 0, mode == 0 || mode == 2, true, mode == 0 || mode == 1};
      // Moves a distance d from one corner toward another. A side of zero length returns the
      // corner itself, which avoids dividing by zero.
      auto toward = [](const CPoint2D& from, const CPoint2D& to, double d) {
        const double l = std::hypot(to.x - from.x, to.y - from.y);
        return l > 0 ? CPoint2D(from.x + d * (to.x - from.x) / l, from.y + d * (to.y - from.y) / l) : from;
      };
      for (int i = 0; i < 4; ++i) {
        // Corner i owns handles 2i and 2i + 1, horizontal first, so inactive ones must still be
        // added to keep the numbering.
        Add(points, toward(c[i], c[kHorizontal[i]], radii.rx[i]), active[i]);
        Add(points, toward(c[i], c[kVertical[i]], radii.ry[i]), active[i]);
      }
      // Handles 8 and 9 repeat 6 and 7 so that the numbering keeps its ten radius slots.
      for (int k = 0; k < 2; ++k) {
        // The same offset works twice because the list grows in between: with eight points it
        // reads index 6, with nine index 7. The copy is taken before the list is extended. The
        // centre then becomes point 10.
        const CPoint2D repeat = points[points.GetSize() - 2];
        points.Add(repeat);
      }
      Add(points, centre);
      break;
    }
    case kKindRegion:
      AddSegmentMidpoints(e, points);
      for (int l = 0; l < e.GetRegionLoopCount(); ++l)
        if (const CQvxCurve* loop = e.GetRegionLoop(l)) AddSegmentMidpoints(*loop, points);
      break;
    case kKindText:
      // The handle at the far end of the text's width appears only when a context is given and
      // asks for it.
      if (const CTextData* text = e.GetTextData(); text && dc && dc->gripFlag)
        Add(points, Polar(text->insertion, text->width, text->rotation));
      break;
    case kKindRichText:
    case kKindRaster: {
      // An outline without four segments gets no grips at all, not even the centre.
      if (!AddFirstFourSegmentMidpoints(e, points)) break;
      CPoint2D centre;
      double width = 0, angle = 0;
      if (const auto* r = dynamic_cast<const CRichTextData*>(e.GetPayload()))
        centre = r->centre, width = r->width, angle = r->angle;
      else if (const auto* r = dynamic_cast<const CRasterData*>(e.GetPayload()))
        centre = r->centre, width = r->width, angle = r->angle;
      else
        break;
      Add(points, centre);
      // The rotation handle sits a third of the width from the centre: 10 for a width of 30.
      Add(points, Polar(centre, width / 3, angle));
      break;
    }
    case kKindBlockRef:
      Add(points, Polar(GetBlockRefInsertionPoint(e), HalfSecondSegmentLength(e), GetBlockRefAngle(e)));
      break;
    case kKindXref:
      Add(points, Polar(GetXrefInsertionPoint(e), HalfSecondSegmentLength(e), GetXrefAngle(e)));
      break;
    case kKindAttribute:
      if (const CAttributeData* a = e.GetAttributeData()) Add(points, Polar(a->insertion, a->width, a->rotation));
      break;
    case kKindPrintArea:
      // The order of the tests matters: the last one adds the midpoints, so a full-drawing area
      // must be rejected before it runs.
      if (const CPrintAreaData* p = e.GetPrintAreaData(); p && !p->fullDrawing && AddFirstFourSegmentMidpoints(e, points))
        Add(points, p->centre);
      break;
    default:
      if (e.IsDimension())
        if (const DimensionHandleSource* source = GetDimensionHandleSource(e)) source->AppendGripPoints(e, points, dc);
      break;
  }
}

}  // namespace

// One shared instance, returned by reference, so a change affects grips built afterwards but not
// those already cached.
GripSettings& GetGripSettings() {
  static GripSettings settings;
  return settings;
}

const DimensionHandleSource* GetDimensionHandleSource(const CQvxCurve& entity) {
  // Gives null also for a dimension whose payload is missing or does not implement the interface.
  return entity.IsDimension() ? dynamic_cast<const DimensionHandleSource*>(entity.GetPayload()) : nullptr;
}

// Works for angles in any turn and for negative sweeps, which are first turned into the equal
// positive range. Both limits are excluded. Angle 0 with start 3pi/2 and sweep pi gives d =
// -3pi/2, wrapped to pi/2, which lies inside.
bool AngleInSweep(double angle, double start, double sweep) {
  if (sweep < 0) {
    start += sweep;
    sweep = -sweep;
  }
  double d = std::fmod(angle - start, 2 * std::numbers::pi);
  if (d < 0) d += 2 * std::numbers::pi;
  return d > 0 && d < sweep;
}

// The result tells whether the entity has a curve, not whether points were added. The list is
// cleared even when 0 is returned.
int GetCharacteristicPoints(const CQvxCurve& entity, CPointArray& points, bool empty) {
  if (empty) points.RemoveAll();
  if (!entity.GetCurve()) return 0;
  AddCharacteristic(entity, points);
  return 1;
}

void GetGripPoints(CQvxCurve& entity, const CDrawingContext* dc) {
  if (!entity.GetCurve()) return;
  CPointArray& cache = entity.Work().grips;
  // The context is used only when the cache is filled; later calls keep the points of the first
  // one. An entity that yields no grips is tried again on each call.
  if (cache.IsEmpty()) AddGrips(entity, cache, dc);
}

// Never computes anything: null means no work data, and an empty list means no grips are stored.
// The pointer refers to the entity's own cache, not a copy.
const CPointArray* CachedGripPoints(const CQvxCurve& entity) {
  const CEntityWork* work = entity.FindWork();
  return work ? &work->grips : nullptr;
}

// Returns 1 for an entity that has a curve but is no arc, with nothing added; 0 only when the
// curve is missing.
int GetArcRadiusGrips(const CQvxCurve& entity, CPointArray& points, bool empty) {
  if (empty) points.RemoveAll();
  if (!entity.GetCurve()) return 0;
  ArcData arc;
  if (entity.GetKind() != kKindArc || !QueryArcEntity(entity, arc)) return 1;
  // A quarter and three quarters of the sweep leave the middle to the ordinary arc grip.
  for (double part : {0.25, 0.75}) {
    const double angle = arc.start + arc.sweep * part;
    const int index = points.AddPoint(arc.c.x + arc.r * std::cos(angle), arc.c.y + arc.r * std::sin(angle), true);
    // The direction travels with the point in thousandths of a radian: start 0 and sweep pi/2 give
    // 0.3927 for the first grip, stored as 392.
    points[index].classWord = static_cast<int32_t>(angle * 1000);  // truncated toward zero
  }
  return 1;
}

// Reverses the scaling of the arc radius grips, so the angle comes back to within a thousandth of
// a radian, 392 as 0.392. It has meaning only for points whose classWord was set that way.
double HandleDirection(const CPoint2D& handle) { return handle.classWord * 0.001; }

bool IsPathKind(const CQvxCurve& entity) {
  switch (entity.GetKind()) {
    case kKindLine: case kKindArc: case kKindPolyline: case kKindSpline: case kKindRegion: case kKindCurveText: case 23:
      return true;
    default:
      return false;
  }
}

void RemoveLastVertex(CQvxCurve& entity) {
  if (entity.GetKind() != kKindPolyline || !entity.GetCurve()) return;
  // Bounds and caches are derived from the curve, so they are renewed only when a vertex was
  // really removed.
  if (PolylineRemoveLast(entity.GetCurve())) {
    entity.UpdateBounds(entity.GetCurve());
    entity.InvalidateCaches();
  }
}

}  // namespace display
