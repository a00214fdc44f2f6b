/*
 * Applies the drag of a handle to an entity, with separate paths for type 1 (characteristic) and
 * type 2 (grip) handles. Regions, references, dimensions, smart shapes and box-like entities are
 * edited in place; the other kinds are rebuilt from a copy of their old geometry, which is put
 * back when the move is refused. Paths are edited as a segment list that is then made into a curve
 * again. Arcs refitted at an end take their through point from the caller's drag memory, so a long
 * drag does not distort them. MoveGrip runs both handle types in turn and then marks the entity
 * changed.
 */
#include "display/grip_dragging.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "display/entity_grips.h"
#include "display/text_entity.h"
#include "display/vertex_stretch.h"
#include "drawing/block_reference.h"
#include "drawing/cam_data.h"
#include "drawing/drawing_services.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/entity_trim.h"
#include "drawing/kept_state.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "drawing/xref.h"
#include "geometry/kernel/geo_curve_query.h"
#include "platform/string_table.h"

namespace display {
namespace {

using namespace drawing;

// Two points closer than this in x and in y coincide.
constexpr double kCoincident = 1e-7;
constexpr int kArcStatusText = 62980;
constexpr double kDegreesPerRadian = 57.29577951308232;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Dir(const CPoint2D& from, const CPoint2D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The status bar's description of an arc entity.
void ArcStatus(const CQvxCurve& arc, std::string* status) {
  CPathSegment s;
  // Without a status target, or when the first segment is no arc, the status text stays as it was.
  if (!status || !arc.GetSegment(s, 0, true) || !s.arc) return;
  const std::string format = platform::LoadText(kArcStatusText);
  if (format.empty()) return;
  char text[256];
  // The loaded format has to take four doubles in this order: radius, sweep in degrees, chord and
  // arc length. Radius 10 with a sweep of a quarter turn gives 10, 90, 14.14 and 15.71, whatever
  // the sweep's sign.
  std::snprintf(text, sizeof text, format.c_str(), s.radius, std::fabs(s.sweep) * kDegreesPerRadian,
                std::hypot(s.ex - s.sx, s.ey - s.sy), std::fabs(s.sweep * s.radius));
  *status = text;
}

void RubberBand(const GripDragOutputs& out, const CPoint2D& from, const CPoint2D& to) {
  if (out.rubberBand) out.rubberBand->MakeSegment(from, to, kKindLine);
}

// Compared with the linear tolerance in place of the true distance, which it is never below:
// offsets of 3 and 4 give 7, not 5.
double Manhattan(const CPoint2D& a, const CPoint2D& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

// Each refit gives the arc a new midpoint, so refitting through the current one on every mouse
// move would let the bend drift. The first call for a slot stores the midpoint and later calls
// return the stored one. Slot 0 serves the arc that ends at the dragged vertex, slot 1 the arc
// that starts there. Without a memory or a current entry the current midpoint is used.
CPoint2D RememberedThrough(GripDragMemory* memory, int slot, const CPoint2D& current) {
  GripDragEntry* entry = memory ? memory->Current() : nullptr;
  if (!entry) return current;
  if (!entry->remembered[slot]) {
    entry->through[slot] = current;
    entry->remembered[slot] = true;
  }
  return entry->through[slot];
}

// Arc refit at a vertex: the arc through its fixed end, its remembered
// midpoint and the dragged end; a dragged end within the tolerance of the
// fixed one keeps its old place.
bool RefitArcEnd(CPathSegment& arc, bool endDragged, const CPoint2D& p, double tol, GripDragMemory* memory) {
  const CPoint2D fixed = endDragged ? CPoint2D(arc.sx, arc.sy) : CPoint2D(arc.ex, arc.ey);
  const CPoint2D oldEnd = endDragged ? CPoint2D(arc.ex, arc.ey) : CPoint2D(arc.sx, arc.sy);
  const CPoint2D through = RememberedThrough(memory, endDragged ? 0 : 1, CPoint2D(arc.mx, arc.my));
  // A tolerance of 0 switches this rule off, because the sum of two absolute values is never below
  // 0.
  const CPoint2D moved = Manhattan(p, fixed) < tol ? oldEnd : p;
  CPathSegment r;
  if (!(endDragged ? ArcSegmentRecord(fixed, through, moved, r) : ArcSegmentRecord(moved, through, fixed, r)))
    return false;
  // The record is replaced only after a successful fit, so a refused one keeps its old values.
  arc = r;
  return true;
}

// Vertex i of a segment list moves to p: adjacent arcs are refitted, straight
// neighbours follow the vertex.
bool DragPathVertex(std::vector<CPathSegment>& segs, int i, const CPoint2D& p, double tol, GripDragMemory* memory) {
  // n segments have n + 1 vertices, so i may equal n: vertex 0 has no segment before it and vertex
  // n none after it. A false return can leave the list partly edited, so callers must drop it.
  const int n = static_cast<int>(segs.size());
  if (n == 0 || i < 0 || i > n) return false;
  CPathSegment* before = i > 0 ? &segs[static_cast<size_t>(i - 1)] : nullptr;
  CPathSegment* after = i < n ? &segs[static_cast<size_t>(i)] : nullptr;
  // v is the place the vertex really takes. An arc may keep its old end instead of going to p, and
  // whatever follows must join there.
  CPoint2D v = p;
  if (before && before->arc) {
    if (!RefitArcEnd(*before, true, p, tol, memory)) return false;
    v = CPoint2D(before->ex, before->ey);
  }
  if (after && after->arc) {
    if (!RefitArcEnd(*after, false, v, tol, memory)) return false;
    // The second arc may have kept its old start while the first one moved; a gap above the
    // tolerance refuses the whole move.
    if (before && before->arc && Manhattan(v, CPoint2D(after->sx, after->sy)) > tol) return false;
    v = CPoint2D(after->sx, after->sy);
  }
  // Straight neighbours come last, when the arcs have settled the final position.
  if (before && !before->arc) before->ex = v.x, before->ey = v.y;
  if (after && !after->arc) after->sx = v.x, after->sy = v.y;
  return true;
}

// Segment j's midpoint grip dragged to p (d from the grip): an arc bends
// through p; a straight segment moves by d with its neighbours following.
bool DragPathSegment(std::vector<CPathSegment>& segs, int j, const CPoint2D& p, double dx, double dy, double tol,
                     bool onlyArcs, GripDragMemory* memory) {
  const int n = static_cast<int>(segs.size());
  if (j < 0 || j >= n) return false;
  CPathSegment& s = segs[static_cast<size_t>(j)];
  if (s.arc) {
    const CPoint2D a(s.sx, s.sy), b(s.ex, s.ey);
    // A through point on one of the ends defines no arc, so the old midpoint is used there.
    const CPoint2D through = Manhattan(p, a) < tol || Manhattan(p, b) < tol ? CPoint2D(s.mx, s.my) : p;
    CPathSegment r;
    if (!ArcSegmentRecord(a, through, b, r)) return false;
    s = r;
    return true;
  }
  // On a path with more segments than midpointGripLimit only arcs react: at the default of 100, a
  // straight segment of a 101-segment path refuses the drag.
  if (onlyArcs) return false;
  const CPoint2D a(s.sx + dx, s.sy + dy), b(s.ex + dx, s.ey + dy);
  s.sx = a.x, s.sy = a.y, s.ex = b.x, s.ey = b.y;
  // Moving a segment from (0,0)-(10,0) by (0,5) makes the previous one end at (0,5) and the next
  // one start at (10,5).
  if (j > 0) {
    CPathSegment& prev = segs[static_cast<size_t>(j - 1)];
    if (prev.arc) {
      // Tolerance 0 keeps RefitArcEnd from falling back to the old end; the arc has to end where
      // the moved segment now starts, or the path would open.
      if (!RefitArcEnd(prev, true, a, 0.0, memory)) return false;
    } else {
      prev.ex = a.x, prev.ey = a.y;
    }
  }
  if (j + 1 < n) {
    CPathSegment& next = segs[static_cast<size_t>(j + 1)];
    if (next.arc) {
      if (!RefitArcEnd(next, false, b, 0.0, memory)) return false;
    } else {
      next.sx = b.x, next.sy = b.y;
    }
  }
  return true;
}

// The polyline curve of a segment list; null when a segment collapsed.
GeoCurvePtr BuildPathCurve(const std::vector<CPathSegment>& segs) {
  if (segs.empty()) return nullptr;
  CQvxCurve built(-1);
  built.StartPolyline(CPoint2D(segs[0].sx, segs[0].sy));
  for (const CPathSegment& s : segs) built.AddSegmentRecord(s);
  // A curve with fewer segments would renumber the vertices and segments that the handle indices
  // address, so it is refused.
  if (built.GetSegmentCount() != static_cast<int>(segs.size())) return nullptr;
  return built.DetachCurve();
}

void Put(CPoint2D* target, const CPoint2D& p) {
  if (target) { target->x = p.x; target->y = p.y; }
}

// Every kind but these is rebuilt from a copy of its geometry.
bool EditedInPlace(int kind) {
  // This is a range test on the kind numbers: a kind numbered between rich text and the last
  // dimension kind belongs to this group without being named here.
  return kind == kKindSmartShape || (kind >= kKindRichText && kind <= kKindDimensionLast) || kind == kKindBlockRef ||
         kind == kKindXref || kind == kKindPrintArea;
}

DimensionGripEditor* DimensionEditor(CQvxCurve& e) {
  // Null when the payload implements no editor; the callers then leave the dimension as it is.
  return e.IsDimension() ? dynamic_cast<DimensionGripEditor*>(e.GetPayload()) : nullptr;
}

CPoint2D ReferenceInsertion(const CQvxCurve& e) {
  return e.GetKind() == kKindXref ? GetXrefInsertionPoint(e) : GetBlockRefInsertionPoint(e);
}
double ReferenceAngle(const CQvxCurve& e) {
  return e.GetKind() == kKindXref ? GetXrefAngle(e) : GetBlockRefAngle(e);
}

void RebuildText(CQvxCurve& e, const CTextData& t, const CPoint2D& insertion, double angle, double width) {
  MakeText(e, t.text, insertion, angle, width, t.style.height, t.alignCode, t.style);
}

// An ellipse (kind 8) or elliptical arc (kind 9) as its centre, semi-axes and rotation.
struct EllipseShape {
  CPoint2D c;
  double a = 0, b = 0, rotation = 0, start = 0, end = 0;
};
bool QueryEllipseShape(const CQvxCurve& e, EllipseShape& out) {
  GeoPoint c{};
  if (!QuerySplineCurve(e.GetCurve(), &c, &out.a, &out.b, &out.rotation)) return false;
  out.c = CPoint2D(c.x, c.y);
  // Only an elliptical arc has limits. For a full ellipse start and end stay 0, and
  // MakeEllipseShape does not read them.
  if (const CEllipticalArcData* arc = e.GetEllipticalArcData()) out.start = arc->start, out.end = arc->end;
  return true;
}
bool MakeEllipseShape(CQvxCurve& e, int kind, const EllipseShape& s) {
  // An ellipse with a vanishing semi-axis is refused, which makes the caller restore the old
  // entity.
  if (s.a < kCoincident || s.b < kCoincident) return false;
  return kind == kKindEllipticalArc ? e.MakeEllipticalArc(s.c, s.a, s.b, s.rotation, s.start, s.end, true, true)
                                    : e.MakeEllipse(s.c, s.a, s.b, s.rotation);
}
// The parameter of the ellipse point seen at an angle from the first axis.
double ParameterOfAngle(double angle, double a, double b) {
  // The arc's limits are ellipse parameters, not angles: with a = 2 and b = 1, a point seen at 45
  // degrees has the parameter 63.4 degrees. On a circle both are equal.
  return std::atan2(a * std::sin(angle), b * std::cos(angle));
}

// A polyline takes the edited path; a path text is laid out again along it
// from its old text.
bool TakePath(CQvxCurve& e, const CQvxCurve& old, GeoCurvePtr curve) {
  if (!curve) return false;
  if (old.GetKind() == kKindCurveText) {
    // The text is read from the copy, so the string and style passed on do not belong to the
    // entity that is being rebuilt.
    const CTextData* t = old.GetTextData();
    CQvxCurve path(-1);
    if (!t || !path.SetPolylineCurve(std::move(curve))) return false;
    return MakePathText(e, t->text, t->style.height, t->alignCode, t->style, path);
  }
  e.SetPolylineCurve(std::move(curve));
  e.UpdateBounds(e.GetCurve());
  return true;
}

// Type-1 drag of the rebuilt kinds; false when the move is refused.
bool DragCharacteristic(CQvxCurve& e, const CQvxCurve& old, int i, const CPoint2D& p, const GripDragOutputs& out,
                        GripDragMemory* memory) {
  const double tol = CurrentLinearTolerance();
  switch (old.GetKind()) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay: {
      CPoint2D s, t;
      if (!old.GetEndPointRaw(0, s.x, s.y) || !old.GetEndPointRaw(1, t.x, t.y)) return false;
      // Index 1 moves the end point, any other index the start point. The point that stays also
      // decides whether the line would collapse.
      const CPoint2D& stays = i == 1 ? s : t;
      if (std::fabs(p.x - stays.x) < kCoincident && std::fabs(p.y - stays.y) < kCoincident) return false;
      return i == 1 ? e.MakeSegment(s, p, old.GetKind()) : e.MakeSegment(p, t, old.GetKind());
    }
    case kKindArc: {
      CPathSegment seg;
      if (!old.GetSegment(seg, 0, true) || !seg.arc) return false;
      const CPoint2D s(seg.sx, seg.sy), t(seg.ex, seg.ey);
      // Since the first through point is used for the whole drag, pulling an end away and back to
      // its place gives the starting arc again.
      const CPoint2D through = RememberedThrough(memory, 0, CPoint2D(seg.mx, seg.my));
      const CPoint2D& other = i == 0 ? t : s;
      // An end dragged onto the other end keeps its old position.
      const CPoint2D moved = Manhattan(p, other) < tol ? (i == 0 ? s : t) : p;
      if (!(i == 0 ? e.MakeArcThrough3Points(moved, through, t) : e.MakeArcThrough3Points(s, through, moved)))
        return false;
      ArcStatus(e, out.status);
      return true;
    }
    case kKindCircle: {
      CPathSegment seg;
      GeoPoint c{};
      if (!QueryArcCurve(old.GetCurve(), &c, nullptr, nullptr, nullptr, nullptr)) return false;
      const CPoint2D centre(c.x, c.y);
      // The centre is handed out before the radius is checked, so the caller gets it even when the
      // circle is refused.
      Put(out.a, centre);
      Put(out.b, centre);
      // The index plays no part: whichever handle is dragged, its distance from the centre becomes
      // the radius.
      const double r = Dist(centre, p);
      return r >= kCoincident && e.MakeCircleChecked(centre, r);
    }
    case kKindPolyline:
    case kKindCurveText: {
      std::vector<CPathSegment> segments;
      old.GetSegments(segments, true);
      if (!DragPathVertex(segments, i, p, tol, memory)) return false;
      return TakePath(e, old, BuildPathCurve(segments));
    }
    case kKindSpline: {
      // Control point i moves unless that puts it onto its neighbour (point 1
      // for point 0) or, for every point but the last, onto the last one.
      const CSplineData* sp = old.GetSplineData();
      if (!sp || i >= sp->points.GetSize()) return false;
      // The points are edited in a copy and the spline is rebuilt from it, so a refusal leaves the
      // old data untouched.
      CPointArray points = sp->points;
      const int n = points.GetSize();
      const int neighbour = i > 0 ? i - 1 : (n >= 2 ? 1 : -1);
      if (neighbour >= 0 && Dist(points[neighbour], p) < tol) return false;
      if (i != n - 1 && Dist(points[n - 1], p) < tol) return false;
      points[i].x = p.x;
      points[i].y = p.y;
      return RebuildSplineOver(e, *sp, points);
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      // Even handles set the first semi-axis and odd ones the second. Only the distance from the
      // centre counts; centre and rotation stay, so moving sideways does not turn the ellipse.
      EllipseShape shape;
      if (!QueryEllipseShape(old, shape)) return false;
      (i % 2 == 0 ? shape.a : shape.b) = Dist(shape.c, p);
      RubberBand(out, shape.c, p);
      Put(out.a, shape.c);
      return MakeEllipseShape(e, old.GetKind(), shape);
    }
    case kKindPoint: {
      const CPointData* data = old.GetPointData();
      if (!data) return false;
      // Here out.b is an input: when the caller supplies a point, the rubber band runs from it to
      // the new position.
      if (out.b) RubberBand(out, *out.b, p);
      return e.MakePoint(p, data->style, data->style2, data->size, data->symbol, data->further);
    }
    case kKindText: {
      const CTextData* t = old.GetTextData();
      if (!t) return false;
      if (out.b) RubberBand(out, *out.b, p);
      // Only the insertion point changes; rotation and width are passed on as they were.
      RebuildText(e, *t, p, t->rotation, t->width);
      // Success is read from the kind the entity has after the rebuild.
      return e.GetKind() == kKindText;
    }
    default:
      return false;
  }
}

// Type-2 drag of the rebuilt kinds; false when the move is refused.
bool DragGripPoint(CQvxCurve& e, const CQvxCurve& old, int j, const CPoint2D& p, double dx, double dy,
                   const GripDragOutputs& out, GripDragMemory* memory) {
  const double tol = CurrentLinearTolerance();
  switch (old.GetKind()) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay: {
      CPoint2D s, t;
      if (!old.GetEndPointRaw(0, s.x, s.y) || !old.GetEndPointRaw(1, t.x, t.y)) return false;
      // Both ends shift by the same offset, so length and direction stay.
      return e.MakeSegment(CPoint2D(s.x + dx, s.y + dy), CPoint2D(t.x + dx, t.y + dy), old.GetKind());
    }
    case kKindArc: {
      CPathSegment seg;
      if (!old.GetSegment(seg, 0, true) || !seg.arc) return false;
      const CPoint2D s(seg.sx, seg.sy), t(seg.ex, seg.ey), c(seg.cx, seg.cy);
      Put(out.a, c);
      bool ok = false;
      // Grip 0 bends the arc between its fixed ends; any other grip carries the whole arc along,
      // with radius and sweep unchanged.
      if (j == 0) {
        const CPoint2D through = Manhattan(p, s) < tol || Manhattan(p, t) < tol ? CPoint2D(seg.mx, seg.my) : p;
        ok = e.MakeArcThrough3Points(s, through, t);
      } else {
        ok = e.MakeArcFromStartCentreSweep(CPoint2D(s.x + dx, s.y + dy), CPoint2D(c.x + dx, c.y + dy), seg.sweep);
        if (ok) e.SetKind(kKindArc);
      }
      if (ok) ArcStatus(e, out.status);
      return ok;
    }
    case kKindCircle: {
      GeoPoint c{};
      double r = 0;
      if (!QueryArcCurve(old.GetCurve(), &c, &r, nullptr, nullptr, nullptr)) return false;
      // The grip stands for the centre, so the circle goes to p itself and not by the offset.
      return e.MakeCircleChecked(p, r);
    }
    case kKindPolyline:
    case kKindCurveText: {
      std::vector<CPathSegment> segments;
      old.GetSegments(segments, true);
      const int limit = GetGripSettings().midpointGripLimit;
      if (!DragPathSegment(segments, j, p, dx, dy, tol, static_cast<int>(segments.size()) > limit, memory))
        return false;
      return TakePath(e, old, BuildPathCurve(segments));
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      EllipseShape shape;
      if (!QueryEllipseShape(old, shape)) return false;
      // Grip 0 moves the centre, and grips 1 and 2 turn the first axis toward the mouse. On an
      // elliptical arc, grips 3 and 4 set the start and end parameter, with the rotation taken off
      // because parameters count from the first axis.
      if (j == 0) {
        shape.c = p;
      } else if (j <= 2) {
        shape.rotation = Dir(shape.c, p);
      } else if (old.GetKind() == kKindEllipticalArc && j <= 4) {
        (j == 3 ? shape.start : shape.end) = ParameterOfAngle(Dir(shape.c, p) - shape.rotation, shape.a, shape.b);
      } else {
        return false;
      }
      RubberBand(out, shape.c, p);
      Put(out.a, shape.c);
      return MakeEllipseShape(e, old.GetKind(), shape);
    }
    case kKindPoint: {
      const CPointData* data = old.GetPointData();
      // Only a point with a symbol can be dragged here. The point stays where it is, and the
      // direction to the mouse goes into the argument that a type-1 drag fills with the old value.
      CPointArray centre;
      if (!data || data->symbol.empty() || !GetCharacteristicPoints(old, centre, true) || centre.IsEmpty())
        return false;
      RubberBand(out, centre[0], p);
      return e.MakePoint(centre[0], data->style, data->style2, data->size, data->symbol, Dir(centre[0], p));
    }
    case kKindText: {
      const CTextData* t = old.GetTextData();
      // The direction from the insertion point gives the rotation and the distance gives the
      // width: from (0,0) to (3,4) that is 53.13 degrees and 5. On the insertion point itself
      // there is no direction, so the move is refused.
      if (!t || Dist(t->insertion, p) < kCoincident) return false;
      RebuildText(e, *t, t->insertion, Dir(t->insertion, p), Dist(t->insertion, p));
      return e.GetKind() == kKindText;
    }
    default:
      return false;
  }
}

// The region's outline or loop that holds a vertex (or a segment).
struct RegionPart {
  CQvxCurve* loop = nullptr;  // null for the outline
  int local = 0;
};
bool FindRegionPart(CQvxCurve& e, int index, bool segment, RegionPart& part) {
  int loop = -1, base = 0;
  const GeoCurve* curve = nullptr;
  if (!(segment ? e.LocateRegionSegment(index, loop, curve, base) : e.LocateRegionVertex(index, loop, curve, base)))
    return false;
  // A negative loop number stands for the outline. base is the index at which the found part
  // begins, so with base 4 the index 5 becomes local index 1.
  part.loop = loop >= 0 ? e.GetRegionData()->loops[static_cast<size_t>(loop)].get() : nullptr;
  part.local = index - base;
  return curve != nullptr;
}

// A region edit on one of its curves, restored when the region stops being valid.
bool DragRegion(CQvxCurve& e, int index, bool segment, const CPoint2D& p, double dx, double dy,
                GripDragMemory* memory) {
  RegionPart part;
  if (!FindRegionPart(e, index, segment, part)) return false;
  // The edit works on the segments of the one curve that holds the handle; the region's other
  // curves are not touched.
  const CQvxCurve& holder = part.loop ? *part.loop : e;
  std::vector<CPathSegment> segments;
  holder.GetSegments(segments, true);
  const double tol = CurrentLinearTolerance();
  const int n = static_cast<int>(segments.size());
  bool ok;
  if (segment) {
    ok = DragPathSegment(segments, part.local, p, dx, dy, tol, n > GetGripSettings().midpointGripLimit, memory);
  } else {
    ok = DragPathVertex(segments, part.local, p, tol, memory);
    // The loop stays closed: its first and last vertex are one.
    if (ok && n > 0 && (part.local == n || part.local == 0)) {
      // The joint goes to the place the first call really reached, which differs from p when an
      // arc kept its old end. With 4 segments, dragging vertex 0 makes a second call for vertex 4.
      const CPoint2D moved = part.local == 0 ? CPoint2D(segments[0].sx, segments[0].sy)
                                             : CPoint2D(segments[static_cast<size_t>(n - 1)].ex,
                                                        segments[static_cast<size_t>(n - 1)].ey);
      ok = DragPathVertex(segments, part.local == 0 ? n : 0, moved, tol, memory);
    }
  }
  if (!ok) return false;
  GeoCurvePtr curve = BuildPathCurve(segments);
  if (!curve) return false;
  // The region can only be checked with the new curve in place, so its whole state is copied just
  // before the swap.
  const std::unique_ptr<CQvxCurve> before = CQvxCurve::ConstructTemp();
  before->CopyFrom(e);
  CQvxCurve& target = part.loop ? *part.loop : e;
  target.SetCurve(std::move(curve));
  target.UpdateBounds(target.GetCurve());
  if (e.IsValidRegion()) {
    e.GetRegionData()->seedFlag = 0;
    return true;
  }
  e.CopyFrom(*before);
  return true;
}

// Smart shape corner or edge midpoint; the corner mode keeps its symmetry.
void DragSmartShape(CQvxCurve& e, int index, const CPoint2D& p) {
  CSmartShapeData* sh = e.GetSmartShapeData();
  // Indices 0 to 3 are the corners, 4 to 7 the midpoints of the edges.
  if (!sh || index > 7) return;
  auto& c = sh->corners;
  const int m = sh->style;
  // Taken before a corner moves, because mirrored positions are measured from the old centre.
  const CPoint2D centre((c[0].x + c[1].x) / 2, (c[0].y + c[3].y) / 2);
  if (index < 4) {
    if (m == 0 || m == 2) c[index].x = p.x;
    if (m == 0 || m == 1) c[index].y = p.y;
    if (m == 1) c[index == 0 ? 3 : 2].y = 2 * centre.y - p.y;
    if (m == 2) c[index == 0 ? 1 : 2].x = 2 * centre.x - p.x;
  } else {
    // The edge runs from corner a to b, with oa and ob facing it: index 6 gives corners 2 and 3,
    // opposite 0 and 1.
    const int a = index - 4, b = (a + 1) % 4, oa = (a + 2) % 4, ob = (a + 3) % 4;
    // Edges 4 and 6 move along y, 5 and 7 along x; the other coordinate of the mouse is ignored.
    const bool alongY = index == 4 || index == 6;
    const bool mirrored = alongY ? (m == 1 || m == 3) : (m == 2 || m == 3);
    const double mid = alongY ? (c[a].y + c[b].y) / 2 : (c[a].x + c[b].x) / 2;
    const double d = (alongY ? p.y : p.x) - mid;
    auto shift = [&](int k, double by) { (alongY ? c[k].y : c[k].x) += by; };
    shift(a, d);
    shift(b, d);
    // The opposite edge moves the same way outward or inward, so the centre stays. An edge at y =
    // 10 dragged to 13 sends its opposite from 0 to -3.
    if (mirrored) {
      shift(oa, -d);
      shift(ob, -d);
    }
  }
  // Rebuilt from the payload at once: the next move of the same drag needs the outline.
  e.SetCurve(e.BuildSmartShapeCurve());
  e.InvalidateCaches();
}

// A box (rich text, raster image, print area) resized about its fixed corner.
struct BoxSize {
  CPoint2D centre;
  double width = 0, height = 0;
};
// The two corners span the diagonal: its middle is the new centre, and its length, split along the
// box's own axes, gives the size. With angle 0, fixed (0,0) and p (4,3), the centre is (2,1.5) and
// the box 4 by 3. With signedByCorner, a corner pulled past the fixed one gives a negative size:
// corner 1 at (-4,3) gives width -4. Otherwise sizes are absolute.
BoxSize ResizedAboutCorner(const CPoint2D& fixed, const CPoint2D& p, int corner, double angle, bool signedByCorner) {
  BoxSize box;
  box.centre = CPoint2D((fixed.x + p.x) / 2, (fixed.y + p.y) / 2);
  const double d2 = 2 * Dist(box.centre, p), phi = Dir(box.centre, p) - angle;
  const double w = std::cos(phi) * d2, h = std::sin(phi) * d2;
  if (!signedByCorner) {
    box.width = std::fabs(w), box.height = std::fabs(h);
    return box;
  }
  // Outline order is upper left, upper right, lower right, lower left.
  static constexpr int kSignX[4] = {-1, 1, 1, -1}, kSignY[4] = {1, 1, -1, -1};
  box.width = kSignX[corner] * w, box.height = kSignY[corner] * h;
  return box;
}

// At least five points are required, so callers can use corners 0 to 3 without a further check.
bool BoxCorners(const CQvxCurve& e, CPointArray& corners) { return e.GetVertexPoints(corners) && corners.GetSize() >= 5; }

void DragBoxCorner(CQvxCurve& e, int index, const CPoint2D& p) {
  CPointArray corners;
  if (index > 3 || !BoxCorners(e, corners)) return;
  auto* rich = e.GetRichText();
  auto* raster = e.GetRaster();
  if (!rich && !raster) return;
  const CMatrix2D& transform = rich ? rich->transform : raster->transform;
  // A transformed box is not resized: dragging a corner moves the whole entity until that corner
  // lies on p.
  if (!transform.IsIdentity()) {
    TranslateEntity(e, p.x - corners[index].x, p.y - corners[index].y);
    return;
  }
  // The corner diagonally opposite stays put: for index 1 that is corner 3.
  const CPoint2D fixed = corners[(index + 2) % 4];
  CPoint2D& centre = rich ? rich->centre : raster->centre;
  double& width = rich ? rich->width : raster->width;
  double& height = rich ? rich->height : raster->height;
  const double angle = rich ? rich->angle : raster->angle;
  if (raster && raster->reserved != 0) {
    // Keep the picture's ratio: only the distance from the fixed corner counts.
    const double D = Dist(fixed, p), psi = Dir(centre, fixed) - angle;
    // w and h span a box whose diagonal is D long and runs in the old direction. The root of area
    // times aspect keeps that area and makes width over height equal to aspect: w 8, h 9 and
    // aspect 2 give 12 by 6.
    const double w = std::fabs(std::cos(psi) * D), h = std::fabs(std::sin(psi) * D);
    const double newWidth = std::sqrt(w * h * raster->aspect);
    // Written as a negated comparison, so a width that is not a number is refused as well.
    if (!(newWidth > kCoincident)) return;
    // centre refers to the entity's own field, so the direction has to be taken before the
    // assignment below.
    const double toCentre = Dir(fixed, centre);
    width = newWidth;
    height = w * h / newWidth;
    centre = CPoint2D(fixed.x + D / 2 * std::cos(toCentre), fixed.y + D / 2 * std::sin(toCentre));
  } else {
    const BoxSize box = ResizedAboutCorner(fixed, p, index, angle, raster != nullptr);
    centre = box.centre, width = box.width, height = box.height;
  }
  // The outline is rebuilt at once, because the next move of the drag reads the corners from the
  // entity again.
  if (rich) {
    rich->DropMetafile();
    e.UpdateRichTextOutline();
  } else {
    e.UpdateRasterOutline();
  }
}

// Print area: corners resize a custom paper (or move a standard one); the
// content grips slide the sheets over the area.
void DragPrintArea(CQvxCurve& e, int index, const CPoint2D& p) {
  CPrintAreaData* area = e.GetPrintAreaData();
  if (!area) return;
  if (index > 3) {
    CPointArray points;
    GetCharacteristicPoints(e, points, true);
    if (index >= points.GetSize() || !area->sheets) return;
    const double dx = p.x - points[index].x, dy = p.y - points[index].y;
    // The sheets move in drawing units, while the margins are kept in paper units and change with
    // the opposite sign.
    area->leftMargin -= area->ToPaper(dx);
    area->bottomMargin -= area->ToPaper(dy);
    area->sheets->MoveAll(dx, dy);
    area->sheets->RecomputeExtents(false);
    return;
  }
  CPointArray corners;
  if (!BoxCorners(e, corners)) return;
  // With a named format the size is fixed, so the centre shifts by the corner's offset. Without
  // one the opposite corner stays and the new size is converted to paper units.
  if (!area->paperFormat.empty()) {
    area->centre.x += p.x - corners[index].x;
    area->centre.y += p.y - corners[index].y;
  } else {
    const BoxSize box = ResizedAboutCorner(corners[(index + 2) % 4], p, index, area->angle, true);
    area->centre.x = box.centre.x, area->centre.y = box.centre.y;
    area->width = area->ToPaper(box.width);
    area->height = area->ToPaper(box.height);
  }
  if (!area->fullDrawing) e.UpdatePrintArea(nullptr, nullptr);
}

// Runs after the geometry is final: caches built from the old shape are dropped and the entity is
// marked changed.
void Finish(CQvxCurve& e) {
  e.InvalidateCaches();
  e.SetChanged(true);
}

}  // namespace

void MoveGripPoint(CQvxCurve& e, double x, double y, int index, const GripDragOutputs& out, GripDragMemory* memory) {
  // A negative index means that no handle of this type is dragged.
  if (index < 0 || !e.GetCurve()) return;
  const CPoint2D p(x, y);
  const int kind = e.GetKind();
  if (kind == kKindRegion) {
    DragRegion(e, index, false, p, 0, 0, memory);
    return;
  }
  if (EditedInPlace(kind)) {
    if (kind == kKindBlockRef || kind == kKindXref) {
      // A reference moves as a whole, whatever the index, so that its insertion point lands on p.
      const CPoint2D at = ReferenceInsertion(e);
      TranslateEntity(e, p.x - at.x, p.y - at.y);
    } else if (kind == kKindSmartShape) {
      DragSmartShape(e, index, p);
    } else if (kind == kKindRichText || kind == kKindRaster) {
      DragBoxCorner(e, index, p);
    } else if (kind == kKindPrintArea) {
      DragPrintArea(e, index, p);
    } else if (DimensionGripEditor* editor = DimensionEditor(e)) {
      editor->MoveCharacteristicPoint(e, index, p);
    }
    return;
  }
  // The new shape is computed from this copy, because the rebuild overwrites e while the old
  // geometry is still being read.
  const std::unique_ptr<CQvxCurve> old = CQvxCurve::ConstructTemp();
  old->CopyFrom(e);
  // Set up before the edit; its destructor runs at the end of the scope, when e is either rebuilt
  // or restored.
  drawing::KeptState kept(e);
  if (!DragCharacteristic(e, *old, index, p, out, memory)) {
    // A refused rebuild may already have changed e, so the old state is copied back in full.
    e.CopyFrom(*old);
    return;
  }
}

void MoveGripFinish(CQvxCurve& e, double x, double y, int index, const CDrawingContext* dc, const GripDragOutputs& out,
                    GripDragMemory* memory) {
  if (index < 0 || !e.GetCurve()) return;
  // The offset is measured from the grip's present position, so the cache has to be filled first;
  // a cache that is already filled is used as it is.
  GetGripPoints(e, dc);
  const CPointArray* grips = CachedGripPoints(e);
  const CPoint2D p(x, y);
  double dx = 0, dy = 0;
  // An index beyond the list leaves the offset at 0, and kinds that move by the offset then stay
  // where they are.
  if (grips && index < grips->GetSize()) dx = x - (*grips)[index].x, dy = y - (*grips)[index].y;
  const int kind = e.GetKind();
  if (kind == kKindRegion) {
    // For a region the grip index counts segments, not vertices.
    DragRegion(e, index, true, p, dx, dy, memory);
    return;
  }
  if (EditedInPlace(kind)) {
    if (kind == kKindBlockRef || kind == kKindXref) {
      const CPoint2D at = ReferenceInsertion(e);
      Put(out.a, at);
      Put(out.b, at);
      // RotateEntity turns by a difference: a reference at 30 degrees with the mouse at 75 is
      // turned by 45, so it ends up pointing at the mouse.
      RotateEntity(e, at, Dir(at, p) - ReferenceAngle(e));
    } else if (DimensionGripEditor* editor = DimensionEditor(e)) {
      editor->MoveGripPoint(e, index, p, dx, dy);
    }
    return;
  }
  const std::unique_ptr<CQvxCurve> old = CQvxCurve::ConstructTemp();
  old->CopyFrom(e);
  drawing::KeptState kept(e);
  if (!DragGripPoint(e, *old, index, p, dx, dy, out, memory)) {
    e.CopyFrom(*old);
    return;
  }
}

// Both halves run in turn, so a caller that drags one handle passes a negative index for the other
// type. The closing step runs even when the move was refused. MoveGripPoint and MoveGripFinish do
// not run it themselves.
void MoveGrip(CQvxCurve& e, double x, double y, int characteristic, int grip, const CDrawingContext* dc,
              const GripDragOutputs& out, GripDragMemory* memory) {
  if (!e.GetCurve()) return;
  MoveGripPoint(e, x, y, characteristic, out, memory);
  MoveGripFinish(e, x, y, grip, dc, out, memory);
  Finish(e);
}

// Changes only the radius: centre, start angle and sweep stay, and the arc runs at the mouse's
// distance from the centre. A quarter arc about (0,0) starting at angle 0, with the mouse at
// (0,8), then goes from (8,0) to (0,8). It returns false and leaves the entity alone when it is
// not an arc or the index is negative.
bool FitArcThroughPoint(CQvxCurve& e, double x, double y, int index, const CDrawingContext* dc,
                        const GripDragOutputs& out) {
  (void)dc;
  CPathSegment seg;
  if (index < 0 || e.GetKind() != kKindArc || !e.GetSegment(seg, 0, true) || !seg.arc) return false;
  const CPoint2D c(seg.cx, seg.cy);
  const double r = Dist(c, CPoint2D(x, y));
  // A radius this small has no arc left to draw or pick.
  if (r < kCoincident) return false;
  Put(out.a, c);
  Put(out.b, c);
  drawing::KeptState kept(e);
  e.StartPolyline(CPoint2D(c.x + r * std::cos(seg.startAngle), c.y + r * std::sin(seg.startAngle)));
  e.AddArc(c, r, seg.startAngle, seg.sweep, false);
  // The arc was rebuilt through the polyline calls, so the arc kind is set again before the status
  // text is made.
  e.SetKind(kKindArc);
  Finish(e);
  ArcStatus(e, out.status);
  return true;
}

// Puts the drag, stretch and text format functions into the service hooks, through which the
// drawing layer can reach them.
void AddGripEditing(drawing::Services& services) {
  drawing::GripEditHooks& hooks = services.gripEdits;
  // No drawing context is passed, so GetGripPoints works without a view scale.
  hooks.moveGrip = [](CQvxCurve& e, const CPoint2D& p, int characteristic, int grip) {
    MoveGrip(e, p.x, p.y, characteristic, grip, nullptr);
  };
  hooks.stretchVertices = [](CQvxCurve& e, double dx, double dy, const std::vector<int>& vertices) {
    StretchVertices(e, dx, dy, vertices);
  };
  hooks.applyTextFormat = [](CQvxCurve& e, const TextStyle& format) { return ApplyTextFormat(e, format); };
}

}  // namespace display
