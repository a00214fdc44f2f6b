/*
 * Moves, rotates, scales and mirrors drawing entities in place, singly or by whole collection. A
 * step chosen by kind maps the payload together with the curve, or rebuilds the entity from mapped
 * parameters; Close then carries bridges along, treats attached CAM paths as the transform asks
 * and drops the caches. Translation maps the curves first, so its step touches the payload only.
 * Block references recurse through the collection forms, which call the entity forms again.
 * Two-factor scaling can change an entity's kind or split a polyline into new entities, which is
 * why it takes the collection and an undo step.
 */
#include "drawing/entity_transforms.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/cam_data.h"
#include "drawing/entity_map_transform.h"
#include "drawing/kept_state.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/text_fields.h"
#include "drawing/undo_manager.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_transform.h"
#include "geometry/kernel/geo_vector.h"

namespace drawing {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kTwoPi = 2 * std::numbers::pi;
// The size of the point a spline collapses into.
constexpr double kCollapsedPointSize = 5.0;

// Read by MirrorTextFields at the moment of each mirror, so changing it affects later mirrors and
// not text already in the drawing.
bool g_mirrorTextReversal = false;

GeoPoint G(const CPoint2D& p) { return GeoPoint{p.x, p.y}; }

using CurveMap = std::function<void(GeoCurve*)>;
using PointMap = std::function<void(CPoint2D&)>;

// Must name the same kinds as IsTessellatedKind, which DetachDisplayCurve and SetDisplayCurve
// test. A kind listed only there would keep an unmapped tessellation after a transform, and one
// listed only here would get null from the detach and be skipped.
bool HasSeparateTessellation(int kind) {
  return kind == kKindConstructionLine || kind == kKindRay || kind == kKindSpline || kind == kKindEllipse ||
         kind == kKindEllipticalArc;
}

// Maps the raw curve and the held tessellation in place. (A smart shape's
// display curve is its raw curve: mapped once.)
void MapCurves(CQvxCurve& e, const CurveMap& map) {
  if (GeoCurve* c = e.GetCurve()) map(c);
  if (!HasSeparateTessellation(e.GetKind())) return;
  // The tessellation is taken out, mapped and put back, so it stays in step with the raw curve
  // without being sampled again. When none is held there is nothing to map.
  if (GeoCurvePtr t = e.DetachDisplayCurve()) {
    map(t.get());
    e.SetDisplayCurve(std::move(t));
  }
}

// The curve mapped by the affine map of a scaling by (sx, sy) about base.
void ScaleCurveAffine(GeoCurve* curve, const CPoint2D& base, double sx, double sy) {
  if (!curve) return;
  GeoAffine m{};
  MakeScaleAffine(G(base), sx, sy, &m);
  TransformCurveAffine(curve, m);
}

// A copy with its arcs flattened at the current tolerance when it has any.
GeoCurvePtr FlattenedIfArcs(const GeoCurve* curve) {
  if (!curve) return nullptr;
  // Unequal factors turn a circular arc into a piece of an ellipse, which a polyline bulge cannot
  // express. Arcs therefore become chords before the affine map is applied.
  if (CQvxCurve::HasOnlyStraightSegments(curve)) return CopyCurve(curve);
  return CQvxCurve::FlattenAndFreeCurve(CopyCurve(curve));
}

bool RawEnds(const CQvxCurve& e, CPoint2D& start, CPoint2D& end) {
  return e.GetEndPointRaw(0, start.x, start.y) && e.GetEndPointRaw(1, end.x, end.y);
}

// Construction lines and rays keep their kind through any map of their ends.
void MapRawEnds(CQvxCurve& e, const PointMap& map) {
  CPoint2D s, t;
  if (!RawEnds(e, s, t)) return;
  map(s);
  map(t);
  e.MakeSegment(s, t, e.GetKind());
}

bool CircleOf(const CQvxCurve& e, CPoint2D& centre, double& radius) {
  GeoPoint c{};
  if (!QueryArcCurve(e.GetDisplayCurve(), &c, &radius, nullptr, nullptr, nullptr)) return false;
  centre = CPoint2D(c.x, c.y);
  return true;
}

bool EllipseOf(const CQvxCurve& e, CPoint2D& centre, double& major, double& minor, double& rotation) {
  GeoPoint c{};
  if (!QuerySplineCurve(e.GetCurve(), &c, &major, &minor, &rotation)) return false;
  centre = CPoint2D(c.x, c.y);
  return true;
}

// Rebuilds a spline from its own (already mapped) points and tangents; one
// whose points collapsed becomes a point at the first of them.
void RebuildSpline(CQvxCurve& e, bool collapseToPoint) {
  CSplineData* s = e.GetSplineData();
  if (!s) return;
  // Points, tangents and flags are copied first, because the Make calls below rebuild the data
  // that s points into.
  const CPointArray points = s->points;
  const CPoint2D t0(s->startTx, s->startTy), t1(s->endTx, s->endTy);
  const int32_t tangents = s->endTangents, closed = s->closed;
  if (tangents)
    e.MakeSpline(points, t0, t1);
  else if (closed)
    e.MakeClosedSpline(points);
  else
    e.MakeSplineFromPoints(points);
  // Only the two scaling steps pass true: a factor of 0 puts all points on the base, for example,
  // while rotation and mirroring keep the distances between them.
  if (collapseToPoint && !e.GetSplineData() && points.GetSize() > 0)
    e.MakePoint(points[0], 0, 0, kCollapsedPointSize, "", 0.0);
}

// The corner rules of a smart shape rely on horizontal and vertical edges, which a rotation or
// mirror can tilt. The entity therefore goes on as a plain polyline without shape data.
void DropSmartShape(CQvxCurve& e) {
  if (e.GetKind() == kKindSmartShape) {
    e.SetPayload(nullptr);
    e.SetKind(kKindPolyline);
  }
}

// The curve follows the map; the dimension's kind then maps its definition
// points and directions and lays it out again.
void TransformDimension(CQvxCurve& e, const CMatrix2D& map, const CurveMap& curveMap) {
  // A null curveMap means that the caller has mapped the curve already, as translation does;
  // mapping it here too would move it twice.
  if (curveMap) MapCurves(e, curveMap);
  const DimensionKindHandlers* kind = GetDimensionKindHandlers(e.GetKind());
  if (kind && kind->transform && dynamic_cast<CDimensionData*>(e.GetPayload())) kind->transform(e, map);
}

// Scaling scales the dimension's own copy of its style (sizes have no sign).
void ScaleDimensionStyle(CQvxCurve& e, double factor) {
  if (auto* d = dynamic_cast<CDimensionData*>(e.GetPayload()))
    d->style.overallScale = static_cast<float>(d->style.overallScale * std::fabs(factor));
}

void RebuildRichTextOutline(CQvxCurve& e) {
  e.UpdateRichTextOutline();
  if (CRichTextData* r = e.GetRichText()) r->DropMetafile();
}

void RebuildRasterOutline(CQvxCurve& e) { e.UpdateRasterOutline(); }

// The end of every transform: attached CAM data follows (camMap null leaves
// it alone), the caches go and the entity is marked changed.
// Bridges follow their entity through bridgeMap and wait to be attached again.
void Close(CQvxCurve& e, const std::function<void(CQvxCurves&)>& camMap,
           const std::function<CPoint2D(const CPoint2D&)>& bridgeMap) {
  if (CQvxCurveCamData* cam = e.GetCamData(false)) {
    if (camMap)
      for (int list = 0; list < 3; ++list)
        if (CQvxCurves* path = cam->FindPaths(list)) camMap(*path);
    if (bridgeMap) cam->bridges.MapPositions(bridgeMap);
  }
  e.InvalidateCaches();
  e.SetChanged(true);
}

// ------------------------------------------------------------------ translation

void TranslateStep(CQvxCurve& e, double dx, double dy) {
  auto move = [&](CPoint2D& p) {
    p.x += dx;
    p.y += dy;
  };
  // TranslateEntity has already moved the raw curve and the tessellation, so the cases here move
  // only what the payload stores. Calling this step on its own would leave curve and payload
  // apart.
  switch (e.GetKind()) {
    case kKindSpline:
      if (CSplineData* s = e.GetSplineData())
        for (int i = 0; i < s->points.GetSize(); ++i) move(s->points[i]);
      break;
    case kKindSmartShape:
      if (CSmartShapeData* s = e.GetSmartShapeData())
        for (CPoint2D& p : s->corners) move(p);
      break;
    case kKindRegion:
      if (CRegionData* r = e.GetRegionData()) {
        r->seedX += dx;
        r->seedY += dy;
        // A loop is an entity of its own and goes through the whole of TranslateEntity, caches and
        // CAM data included. Rotation, uniform scaling and mirroring map just the loop's curve.
        for (auto& loop : r->loops)
          if (loop) TranslateEntity(*loop, dx, dy);
      }
      break;
    case kKindText:
    case kKindAttribute: {
      const TextFields t = GetTextFields(e);
      // The insertion pointer stands for the whole set: when it is null there are no text fields
      // to move, and when it is set the other pointers are used without a test.
      if (t.insertion) {
        move(*t.insertion);
        move(*t.alignment);
      }
      break;
    }
    case kKindRichText:
      if (auto* r = dynamic_cast<CRichTextData*>(e.GetPayload())) move(r->centre);
      break;
    case kKindRaster:
      if (auto* r = dynamic_cast<CRasterData*>(e.GetPayload())) move(r->centre);
      break;
    case kKindBlockRef:
      if (CBlockRefData* b = e.GetBlockRefData()) {
        b->transform.Translate(dx, dy);
        // The expansion takes the same map as the transform, since its entities lie in drawing
        // coordinates. Changing one without the other would part the reference from what it shows.
        if (b->expansion) b->expansion->MoveAll(dx, dy);
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) x->transform.Translate(dx, dy);
      break;
    case kKindPrintArea:
      // A full-drawing area follows the drawing; its outline moved already.
      if (CPrintAreaData* p = e.GetPrintAreaData(); p && p->fullDrawing == 0) move(p->centre);
      break;
    default:
      if (e.IsDimension()) {
        CMatrix2D map;
        map.SetIdentity();
        map.Translate(dx, dy);
        TransformDimension(e, map, nullptr);  // the curve moved already
      }
      break;
  }
}

// --------------------------------------------------------------------- rotation

void RotateStep(CQvxCurve& e, const CPoint2D& c, double a) {
  const double cosA = std::cos(a), sinA = std::sin(a);
  const CurveMap rotateCurve = [&](GeoCurve* k) { RotateCurveCS(k, G(c), cosA, sinA); };
  const PointMap rotate = [&](CPoint2D& p) { RotatePointAbout(c, a, p); };
  // Kinds described by a few numbers are rebuilt with Make calls from rotated parameters. The
  // others have their curves rotated and their payload updated alongside, and both must take the
  // same map or a later rebuild would put the entity back in its old position.
  switch (e.GetKind()) {
    case kKindConstructionLine:
    case kKindRay:
      MapRawEnds(e, rotate);
      break;
    case kKindCircle: {
      CPoint2D centre;
      double r = 0;
      if (!CircleOf(e, centre, r)) break;
      rotate(centre);
      e.MakeCircle(centre, r);
      break;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      CPoint2D centre;
      double major = 0, minor = 0, rotation = 0;
      if (!EllipseOf(e, centre, major, minor, rotation)) break;
      rotate(centre);
      if (e.GetKind() == kKindEllipse) {
        e.MakeEllipse(centre, major, minor, rotation + a);
      } else if (const CEllipticalArcData* arc = e.GetEllipticalArcData()) {
        // Copied before the call, because MakeEllipticalArc rebuilds the data that arc points
        // into. Both values are relative to the ellipse's own axis, so a rotation leaves them
        // alone. Stored values are passed with true, true, whereas angles measured with atan2 in
        // the two-factor step are passed with false, false.
        const double start = arc->start, end = arc->end;
        e.MakeEllipticalArc(centre, major, minor, rotation + a, start, end, true, true);
      }
      break;
    }
    case kKindSpline:
      if (CSplineData* s = e.GetSplineData()) {
        for (int i = 0; i < s->points.GetSize(); ++i) rotate(s->points[i]);
        // Tangents are directions, so they turn by the angle but take no offset from the centre.
        if (s->endTangents) {
          RotateVector(a, s->startTx, s->startTy);
          RotateVector(a, s->endTx, s->endTy);
        }
        RebuildSpline(e, false);
      }
      break;
    case kKindSmartShape:
      DropSmartShape(e);
      MapCurves(e, rotateCurve);
      break;
    case kKindRegion:
      if (CRegionData* r = e.GetRegionData()) {
        MapCurves(e, rotateCurve);
        for (auto& loop : r->loops)
          if (loop && loop->GetCurve()) rotateCurve(loop->GetCurve());
        CPoint2D seed(r->seedX, r->seedY);
        rotate(seed);
        r->seedX = seed.x;
        r->seedY = seed.y;
      }
      break;
    case kKindText:
    case kKindAttribute: {
      const TextFields t = GetTextFields(e);
      if (!t.insertion) break;
      rotate(*t.insertion);
      rotate(*t.alignment);
      *t.angle += a;
      MapCurves(e, rotateCurve);
      break;
    }
    case kKindCurveText:
      MapCurves(e, rotateCurve);
      break;
    case kKindRichText:
    case kKindRaster: {
      auto* rich = dynamic_cast<CRichTextData*>(e.GetPayload());
      auto* raster = dynamic_cast<CRasterData*>(e.GetPayload());
      CMatrix2D* transform = rich ? &rich->transform : raster ? &raster->transform : nullptr;
      if (!transform) break;
      CPoint2D& centre = rich ? rich->centre : raster->centre;
      // With an identity transform the angle alone holds the orientation, so curve, angle and
      // centre turn. Otherwise the transform takes the rotation, about (0, 0) because the centre
      // is kept apart, and the outline is rebuilt; adding to the angle as well would turn the
      // entity twice.
      if (transform->IsIdentity()) {
        MapCurves(e, rotateCurve);
        (rich ? rich->angle : raster->angle) += a;
        rotate(centre);
      } else {
        transform->RotateAbout(CPoint2D(0, 0), a);
        rotate(centre);
        rich ? RebuildRichTextOutline(e) : RebuildRasterOutline(e);
      }
      break;
    }
    case kKindBlockRef:
      if (CBlockRefData* b = e.GetBlockRefData()) {
        // Needed for a reference without live expanded entities, where UpdateBlockRefOutline
        // returns early and this rotated curve remains. With them, the outline is replaced by the
        // upright box around the rotated expansion, so the expansion has to turn before that call.
        MapCurves(e, rotateCurve);
        if (b->expansion) b->expansion->RotateAll(c, a);
        b->transform.RotateAbout(c, a);
        e.UpdateBlockRefOutline();
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) {
        MapCurves(e, rotateCurve);
        x->transform.RotateAbout(c, a);
      }
      break;
    case kKindPrintArea:
      break;  // keeps its centre, size and angle
    default:
      if (e.IsDimension()) {
        CMatrix2D map;
        map.SetIdentity();
        map.RotateAbout(c, a);
        TransformDimension(e, map, rotateCurve);
      } else {
        MapCurves(e, rotateCurve);
      }
      break;
  }
}

// ---------------------------------------------------------------- uniform scale

void ScaleStep(CQvxCurve& e, const CPoint2D& b, double f) {
  const CurveMap scaleCurve = [&](GeoCurve* k) { ScaleCurve(k, G(b), f); };
  const PointMap scale = [&](CPoint2D& p) { ScalePointAbout(b, f, p); };
  switch (e.GetKind()) {
    case kKindConstructionLine:
    case kKindRay:
      MapRawEnds(e, scale);
      break;
    case kKindCircle: {
      CPoint2D centre;
      double r = 0;
      if (!CircleOf(e, centre, r)) break;
      scale(centre);
      e.MakeCircle(centre, r * f);
      break;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      CPoint2D centre;
      double major = 0, minor = 0, rotation = 0;
      if (!EllipseOf(e, centre, major, minor, rotation)) break;
      scale(centre);
      if (e.GetKind() == kKindEllipse) {
        e.MakeEllipse(centre, major * f, minor * f, rotation);
      } else if (const CEllipticalArcData* arc = e.GetEllipticalArcData()) {
        const double start = arc->start, end = arc->end;
        e.MakeEllipticalArc(centre, major * f, minor * f, rotation, start, end, true, true);
      }
      break;
    }
    case kKindSpline:
      if (CSplineData* s = e.GetSplineData()) {
        for (int i = 0; i < s->points.GetSize(); ++i) scale(s->points[i]);
        if (s->endTangents) {
          s->startTx *= f, s->startTy *= f;
          s->endTx *= f, s->endTy *= f;
        }
        RebuildSpline(e, true);
      }
      break;
    case kKindSmartShape:
      if (const CSmartShapeData* s = e.GetSmartShapeData()) {
        // Works on a copy, so that MakeSmartShape does not read from the payload it is replacing.
        // Edges stay horizontal and vertical under a uniform scale, so the shape keeps its kind,
        // and all eight radii follow the factor: a radius of 5 scaled by 2 becomes 10.
        CSmartShapeData copy = *s;
        for (CPoint2D& p : copy.corners) scale(p);
        for (double& v : copy.cornerValues) v *= f;
        e.MakeSmartShape(copy);
      }
      break;
    case kKindRegion:
      if (CRegionData* r = e.GetRegionData()) {
        MapCurves(e, scaleCurve);
        for (auto& loop : r->loops)
          if (loop && loop->GetCurve()) scaleCurve(loop->GetCurve());
        CPoint2D seed(r->seedX, r->seedY);
        scale(seed);
        r->seedX = seed.x;
        r->seedY = seed.y;
      }
      break;
    case kKindText:
    case kKindAttribute: {
      const TextFields t = GetTextFields(e);
      if (!t.insertion) break;
      t.format->height = static_cast<float>(t.format->height * f);
      scale(*t.insertion);
      scale(*t.alignment);
      *t.width *= f;
      MapCurves(e, scaleCurve);
      break;
    }
    case kKindCurveText:
      MapCurves(e, scaleCurve);
      if (CTextData* t = e.GetTextData()) t->style.height = static_cast<float>(t->style.height * f);
      break;
    case kKindRichText:
      if (auto* r = dynamic_cast<CRichTextData*>(e.GetPayload())) {
        MapCurves(e, scaleCurve);
        r->width *= f;
        r->height *= f;
        scale(r->centre);
      }
      break;
    case kKindRaster:
      if (auto* r = dynamic_cast<CRasterData*>(e.GetPayload())) {
        MapCurves(e, scaleCurve);
        r->width *= f;
        r->height *= f;
        scale(r->centre);
      }
      break;
    case kKindBlockRef:
      if (CBlockRefData* ref = e.GetBlockRefData()) {
        if (ref->expansion) ref->expansion->ScaleAll(b, f);
        // As in the rotation, the mapped curve is what remains when there is no live expansion to
        // take a new outline from.
        MapCurves(e, scaleCurve);
        ref->transform.ScaleAbout(b, f, f);
        e.UpdateBlockRefOutline();
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) {
        MapCurves(e, scaleCurve);
        x->transform.ScaleAbout(b, f, f);
      }
      break;
    case kKindPrintArea:
      break;  // keeps its centre and size
    default:
      if (e.IsDimension()) {
        CMatrix2D map;
        map.SetIdentity();
        map.ScaleAbout(b, f, f);
        // The style is scaled before TransformDimension, which ends by laying the dimension out
        // again; a layout done earlier would not see the new scale.
        ScaleDimensionStyle(e, f);
        TransformDimension(e, map, scaleCurve);
      } else {
        // A point entity keeps its size.
        MapCurves(e, scaleCurve);
      }
      break;
  }
}

// ------------------------------------------------------- scale with two factors

struct XYScale {
  CPoint2D b;
  double sx, sy;
  bool equal;   // |sx| and |sy| are the same: circles stay circles
  double mean;  // sqrt(|sx sy|): sizes without a direction
  bool Reflects() const { return !(sx * sy > 0); }
};

// The text rule: direction, height, width, oblique angle, mirror flags and
// width factor so that the text fills its mapped box.
void ScaleTextFieldsXY(const XYScale& m, const TextFields& t) {
  CMatrix2D map;
  map.ScaleAbout(m.b, m.sx, m.sy);
  MapTextFields(map, t);
}

// Scales one curve of the entity (its display curve when none is given);
// a polyline with arcs under unequal factors is split into new pieces.
void ScaleCurveXY(CQvxCurve& e, const XYScale& m, CQvxCurves* collection, CUndoStep* step, int index,
                  GeoCurve* given) {
  GeoCurve* curve = given ? given : e.GetCurve();
  if (!curve) return;
  // Mapping in place is exact for straight segments, and for arcs when both factors have the same
  // size. Without a collection there is nowhere to put new pieces, so the curve is mapped in place
  // then too.
  if (CQvxCurve::HasOnlyStraightSegments(curve) || m.equal || !collection) {
    if (step) step->SaveEntity(e, index);
    ScaleCurveAffine(curve, m.b, m.sx, m.sy);
    return;
  }
  if (step) step->SaveEntity(e, index);
  std::vector<CPathSegment> segments;
  e.GetSegments(segments, true);
  if (segments.empty()) return;
  const int first = collection->GetCount();
  CQvxCurve* piece = nullptr;
  for (const CPathSegment& s : segments) {
    // Straight segments in a row share one piece, and an arc gets a piece to itself. The sequence
    // line, line, arc, line gives three pieces: a polyline of two segments, an arc and a polyline
    // of one segment.
    if (!piece || s.arc) {
      piece = collection->AddNew(nullptr);
      if (!piece) return;
      piece->CopyStyle(e);
    }
    if (s.arc) {
      piece->MakeArcEntity(CPoint2D(s.cx, s.cy), s.radius, s.startAngle, s.sweep, s.sweep < 0 ? -1 : 1);
      piece->CopyStyle(e);
      piece = nullptr;  // the next segment opens a new piece
      continue;
    }
    if (!piece->GetCurve()) {
      piece->StartPolyline(CPoint2D(s.sx, s.sy));
      piece->CopyStyle(e);
    }
    piece->AddVertex(CPoint2D(s.ex, s.ey));
  }
  // The pieces were built at the old size, so each is now scaled as an entity in its own right.
  // Arc pieces become elliptical arcs; straight ones take the in-place path above and cannot split
  // again. The step is null because the pieces are new and have no earlier state to save.
  for (int i = first; i < collection->GetCount(); ++i)
    ScaleXYEntity(*collection->GetAt(i), m.b, m.sx, m.sy, collection, nullptr, 1);
  if (step) {
    // With an undo step the source leaves through EraseAt, looked up by its id because only the
    // entity itself is at hand. Without one it is just marked erased and keeps its place, which
    // ScaleXYAll relies on while it walks by index.
    const int at = collection->FindIndexById(e.GetId());
    if (at >= 0) collection->EraseAt(at, step->group, step->reErased);
  } else {
    e.SetErasedMark(1);
  }
}

// Returns false when the kind has no step (no undo snapshot then).
bool HasScaleXYStep(int kind) {
  // Points are left out because ScaleXYEntity maps them itself, and print areas because no scaling
  // changes them.
  return kind >= kKindLine && kind <= kKindLast && kind != kKindPoint && kind != kKindUnused &&
         kind != kKindPrintArea;
}

void ScaleXYStep(CQvxCurve& e, const XYScale& m, CQvxCurves* collection, CUndoStep* step, int index) {
  const PointMap scale = [&](CPoint2D& p) { ScalePointXY(m.b, m.sx, m.sy, p); };
  const CurveMap affine = [&](GeoCurve* k) { ScaleCurveAffine(k, m.b, m.sx, m.sy); };
  switch (e.GetKind()) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      MapRawEnds(e, scale);
      break;
    case kKindArc: {
      // Factors of equal size keep an arc circular, reflected or not, so its curve is mapped
      // directly. Otherwise it becomes an elliptical arc with its axes along x and y: radius 5
      // with factors 2 and 3 gives half-axes of 10 and 15.
      if (m.equal) {
        MapCurves(e, affine);
        break;
      }
      CPathSegment seg;
      if (!e.GetSegment(seg, 0, true) || !seg.arc) break;
      CPoint2D c(seg.cx, seg.cy), s(seg.sx, seg.sy), t(seg.ex, seg.ey);
      scale(c);
      scale(s);
      scale(t);
      double alpha = std::atan2(s.y - c.y, s.x - c.x), beta = std::atan2(t.y - c.y, t.x - c.x);
      const int direction = seg.sweep < 0 ? -1 : 1;
      // One negative factor reflects the arc and so reverses its running direction. The new arc is
      // given from its lower angle to its higher one, so an arc that now runs clockwise is handed
      // over with its ends swapped. NormalizeIntoRange lifts the second angle by whole turns:
      // alpha 3 and beta -1 running forward give a beta of about 5.283.
      const int effective = m.sx * m.sy > 0 ? direction : -direction;
      const double rx = std::fabs(seg.radius * m.sx), ry = std::fabs(seg.radius * m.sy);
      if (effective > 0) {
        NormalizeIntoRange(beta, alpha, alpha + kTwoPi);
        e.MakeEllipticalArc(c, rx, ry, 0, alpha, beta, false, false);
      } else {
        NormalizeIntoRange(alpha, beta, beta + kTwoPi);
        e.MakeEllipticalArc(c, rx, ry, 0, beta, alpha, false, false);
      }
      break;
    }
    case kKindCircle: {
      CPoint2D centre;
      double r = 0;
      if (!CircleOf(e, centre, r)) break;
      scale(centre);
      if (m.equal)
        e.MakeCircle(centre, r * std::fabs(m.sx));
      else
        e.MakeEllipse(centre, r * m.sx, r * m.sy, 0);
      break;
    }
    case kKindPolyline:
      // With a collection the arcs can be replaced by exact elliptical pieces. Without one they
      // are flattened to chords first, and the entity stays a single polyline.
      if (collection) {
        ScaleCurveXY(e, m, collection, step, index, nullptr);
      } else if (GeoCurvePtr flat = FlattenedIfArcs(e.GetCurve())) {
        affine(flat.get());
        e.SetCurve(std::move(flat));
      }
      break;
    case kKindSpline:
      if (CSplineData* s = e.GetSplineData()) {
        for (int i = 0; i < s->points.GetSize(); ++i) scale(s->points[i]);
        if (s->endTangents) {
          s->startTx *= m.sx, s->startTy *= m.sy;
          s->endTx *= m.sx, s->endTy *= m.sy;
        }
        RebuildSpline(e, true);
      }
      break;
    case kKindEllipse:
      if (GeoCurvePtr c = e.GetCurve() ? CopyCurve(e.GetCurve()) : nullptr) {
        affine(c.get());
        e.SetCurve(std::move(c));  // drops the tessellation
      }
      break;
    case kKindEllipticalArc: {
      const CEllipticalArcData* arc = e.GetEllipticalArcData();
      CPoint2D s, t;
      // The end points are read while the old curve is still in place; once mapped they fix the
      // new angles, because start and end as stored belong to the old axes.
      if (!arc || !e.GetEndPoint(0, s) || !e.GetEndPoint(1, t)) break;
      const double oldStart = arc->start, oldEnd = arc->end;
      GeoCurvePtr c = e.GetCurve() ? CopyCurve(e.GetCurve()) : nullptr;
      if (!c) break;
      affine(c.get());
      e.SetCurve(std::move(c));
      CPoint2D centre;
      double major = 0, minor = 0, rotation = 0;
      if (!EllipseOf(e, centre, major, minor, rotation)) {
        // When the mapped curve can no longer be read as an ellipse, the old angles go back into
        // the payload and the rest of the rebuild is skipped.
        if (CEllipticalArcData* kept = e.GetEllipticalArcData()) kept->start = oldStart, kept->end = oldEnd;
        break;
      }
      scale(s);
      scale(t);
      // A reflection reverses the running direction, so the mapped old end then comes first. Both
      // angles are measured from the new axis by taking off its rotation, and the end is lifted to
      // lie within one turn after the start.
      const CPoint2D& from = m.sx * m.sy > 0 ? s : t;
      const CPoint2D& to = m.sx * m.sy > 0 ? t : s;
      double start = std::atan2(from.y - centre.y, from.x - centre.x) - rotation;
      double end = std::atan2(to.y - centre.y, to.x - centre.x) - rotation;
      NormalizeIntoRange(start, 0, kTwoPi);
      NormalizeIntoRange(end, start, start + kTwoPi);
      e.MakeEllipticalArc(centre, std::fabs(major), std::fabs(minor), rotation, start, end, false, false);
      break;
    }
    case kKindSmartShape:
      if (const CSmartShapeData* s = e.GetSmartShapeData()) {
        CSmartShapeData copy = *s;
        for (CPoint2D& p : copy.corners) scale(p);
        // The first four values are horizontal radii and follow sx, the last four are vertical and
        // follow sy. Signs are dropped because SmartShapeCorners turns a negative radius into a
        // sharp corner. With factors -2 and 3, a corner of 4 by 4 becomes 8 by 12.
        for (int i = 0; i < 8; ++i) copy.cornerValues[i] *= i < 4 ? std::fabs(m.sx) : std::fabs(m.sy);
        e.MakeSmartShape(copy);
      }
      break;
    case kKindRegion:
      if (CRegionData* r = e.GetRegionData()) {
        if (GeoCurvePtr outline = FlattenedIfArcs(e.GetCurve())) {
          affine(outline.get());
          e.SetCurve(std::move(outline));
        }
        for (auto& loop : r->loops) {
          if (!loop || !loop->GetDisplayCurve()) continue;
          if (!CQvxCurve::HasOnlyStraightSegments(loop->GetDisplayCurve())) {
            // The loop may have been a circle or another curved kind. Once flattened it holds a
            // polyline, so the kind has to change with it or later code would read the curve as
            // the wrong shape.
            loop->SetCurve(FlattenedIfArcs(loop->GetDisplayCurve()));
            loop->SetKind(kKindPolyline);
          }
          if (loop->GetCurve()) affine(loop->GetCurve());
        }
        // The seed follows the map; flattening may have moved the outline
        // past it, so it is checked again when next asked for.
        CPoint2D seed(r->seedX, r->seedY);
        scale(seed);
        r->seedX = seed.x;
        r->seedY = seed.y;
        if (r->seedFlag == 1) r->seedFlag = 255;
      }
      break;
    case kKindText:
    case kKindAttribute: {
      const TextFields t = GetTextFields(e);
      if (!t.insertion) break;
      ScaleTextFieldsXY(m, t);
      MapCurves(e, affine);
      break;
    }
    case kKindCurveText:
      if (CTextData* t = e.GetTextData()) {
        // The letters follow a curve and have no single direction, so their height takes the mean
        // factor: factors 4 and 9 scale it by 6.
        t->style.height = static_cast<float>(t->style.height * m.mean);
        if (GeoCurvePtr c = FlattenedIfArcs(e.GetCurve())) {
          affine(c.get());
          e.SetCurve(std::move(c));
        }
      }
      break;
    case kKindRichText:
    case kKindRaster: {
      auto* rich = dynamic_cast<CRichTextData*>(e.GetPayload());
      auto* raster = dynamic_cast<CRasterData*>(e.GetPayload());
      if (!rich && !raster) break;
      if (raster) raster->reserved = 0;
      double& width = rich ? rich->width : raster->width;
      double& height = rich ? rich->height : raster->height;
      const double angle = rich ? rich->angle : raster->angle;
      // The width lies along the angle and the height a quarter turn further, so each is stretched
      // by what the two factors do in its own direction. At angle 0, factors 2 and -3 turn 10 by 4
      // into 20 by 12; the sizes stay positive because ScaleVectorXY returns a hypot.
      double a1 = angle, a2 = angle + kHalfPi;
      ScaleVectorXY(m.sx, m.sy, a1, width);
      ScaleVectorXY(m.sx, m.sy, a2, height);
      scale(rich ? rich->centre : raster->centre);
      rich ? RebuildRichTextOutline(e) : RebuildRasterOutline(e);
      break;
    }
    case kKindBlockRef:
      if (CBlockRefData* ref = e.GetBlockRefData()) {
        if (ref->expansion) ref->expansion->ScaleXYAll(m.b, m.sx, m.sy);
        ScaleCurveXY(e, m, collection, nullptr, 1, e.GetCurve());
        ref->transform.ScaleAbout(m.b, m.sx, m.sy);
        e.UpdateBlockRefOutline();
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) {
        ScaleCurveXY(e, m, collection, nullptr, 1, e.GetCurve());
        x->transform.ScaleAbout(m.b, m.sx, m.sy);
      }
      break;
    default:
      if (e.IsDimension()) {
        // Leaving before the style and the curve are touched keeps the dimension consistent within
        // itself. Changing only one of them would not.
        if (e.GetKind() == 18 && !m.equal) break;  // an arc-based dimension cannot follow unequal factors
        CMatrix2D map;
        map.SetIdentity();
        map.ScaleAbout(m.b, m.sx, m.sy);
        ScaleDimensionStyle(e, m.mean);
        TransformDimension(e, map, affine);
      }
      break;
  }
}

// ------------------------------------------------------------------------ mirror

// A mirrored text either reads backwards (reversal) or is turned half a turn
// along its baseline so that it stays readable.
void MirrorTextFields(const CPoint2D& p1, const CPoint2D& p2, const TextFields& t) {
  double a = *t.angle;
  MirrorAngle(p1, p2, a);
  MirrorPointAbout(p1, p2, *t.insertion);
  MirrorPointAbout(p1, p2, *t.alignment);
  NormalizeIntoRange(a, -std::numbers::pi, std::numbers::pi);
  // Steep means that the mirrored baseline runs leftwards. A baseline at 30 degrees mirrored in a
  // vertical line becomes 150 degrees and is steep; mirrored in a horizontal line it becomes -30
  // degrees and is not.
  const bool steep = a > kHalfPi || a < -kHalfPi;
  if (MirrorTextReversal()) {
    // A reflected text equals the mirrored direction with the letters flipped across the baseline,
    // or the opposite direction with the letters reversed along it. Steep text takes the second
    // form, so its baseline runs rightwards again. The flags are toggled, not set, because the
    // text may have been flipped before.
    if (steep) {
      a += std::numbers::pi;
      t.format->backwards = t.format->backwards ? 0 : 1;
    } else {
      t.format->upsideDown = t.format->upsideDown ? 0 : 1;
    }
  } else if (steep) {
    const double w = *t.width;
    double shift = 0.0, direction = a;
    // The half turn below is made about the insertion point and would throw the text to its other
    // side. The first group of codes is therefore moved by the text width along the mirrored
    // direction, the second group against it, and the others turn in place. With a direction of
    // 180 degrees and a width of 10, the first group moves 10 to the left before its angle becomes
    // 360 degrees.
    switch (*t.alignCode) {
      case 0: case 1: case 2: case 6: case 7: case 10: case 13:
        shift = w;
        break;
      case 5: case 9: case 12: case 15:
        shift = w;
        direction = a + std::numbers::pi;
        break;
      default:
        break;
    }
    const double dx = shift * std::cos(direction), dy = shift * std::sin(direction);
    t.insertion->x += dx, t.insertion->y += dy;
    t.alignment->x += dx, t.alignment->y += dy;
    a += std::numbers::pi;
  }
  *t.angle = a;
}

void MirrorStep(CQvxCurve& e, const CPoint2D& p1, const CPoint2D& p2) {
  const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
  // The division relies on MirrorEntity, which refuses an axis shorter than the current linear
  // tolerance. The normal is the axis direction turned a quarter clockwise: an axis along positive
  // x gives (0, -1).
  const GeoPoint normal{(p2.y - p1.y) / l, (p1.x - p2.x) / l};
  const CurveMap reflectCurve = [&](GeoCurve* k) { MirrorCurve(k, G(p1), normal); };
  const PointMap reflect = [&](CPoint2D& p) { MirrorPointAbout(p1, p2, p); };
  auto mirrorInto = [&](double& angle, double low, double high) {
    MirrorAngle(p1, p2, angle);
    NormalizeIntoRange(angle, low, high);
  };
  switch (e.GetKind()) {
    case kKindConstructionLine:
    case kKindRay:
      MapRawEnds(e, reflect);
      break;
    case kKindCircle: {
      CPoint2D centre;
      double r = 0;
      if (!CircleOf(e, centre, r)) break;
      reflect(centre);
      e.MakeCircle(centre, r);
      break;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      CPoint2D centre;
      double major = 0, minor = 0, rotation = 0;
      if (!EllipseOf(e, centre, major, minor, rotation)) break;
      reflect(centre);
      double mirrored = rotation;
      MirrorAngle(p1, p2, mirrored);
      if (e.GetKind() == kKindEllipse) {
        e.MakeEllipse(centre, major, minor, mirrored);
      } else if (const CEllipticalArcData* arc = e.GetEllipticalArcData()) {
        // The start takes the mirrored end, so the arc still runs counter-clockwise.
        const double start = -arc->end, end = -arc->start;
        e.MakeEllipticalArc(centre, major, minor, mirrored, start, end, true, true);
      }
      break;
    }
    case kKindSpline:
      if (CSplineData* s = e.GetSplineData()) {
        for (int i = 0; i < s->points.GetSize(); ++i) reflect(s->points[i]);
        if (s->endTangents) {
          MirrorVector(p1, p2, s->startTx, s->startTy);
          MirrorVector(p1, p2, s->endTx, s->endTy);
        }
        RebuildSpline(e, false);
      }
      break;
    case kKindSmartShape:
      DropSmartShape(e);
      MapCurves(e, reflectCurve);
      break;
    case kKindRegion:
      if (CRegionData* r = e.GetRegionData()) {
        MapCurves(e, reflectCurve);
        for (auto& loop : r->loops)
          if (loop && loop->GetCurve()) reflectCurve(loop->GetCurve());
        CPoint2D seed(r->seedX, r->seedY);
        reflect(seed);
        r->seedX = seed.x;
        r->seedY = seed.y;
      }
      break;
    case kKindText:
    case kKindAttribute: {
      const TextFields t = GetTextFields(e);
      if (!t.insertion) break;
      MirrorTextFields(p1, p2, t);
      MapCurves(e, reflectCurve);
      break;
    }
    case kKindCurveText:
      MapCurves(e, reflectCurve);
      e.ReverseEntity();
      break;
    case kKindRichText:
      if (auto* r = dynamic_cast<CRichTextData*>(e.GetPayload())) {
        reflect(r->centre);
        MirrorAngle(p1, p2, r->angle);
        r->angle += std::numbers::pi;
        NormalizeIntoRange(r->angle, 0, kTwoPi);
        RebuildRichTextOutline(e);
      }
      break;
    case kKindRaster:
      if (auto* r = dynamic_cast<CRasterData*>(e.GetPayload())) {
        reflect(r->centre);
        mirrorInto(r->angle, 0, kTwoPi);
        RebuildRasterOutline(e);
      }
      break;
    case kKindBlockRef:
      if (CBlockRefData* ref = e.GetBlockRefData()) {
        if (ref->expansion) ref->expansion->MirrorAll(p1, p2);
        ref->transform.MirrorAbout(p1, p2);
        MapCurves(e, reflectCurve);
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) {
        x->transform.MirrorAbout(p1, p2);
        MapCurves(e, reflectCurve);
      }
      break;
    case kKindPrintArea:
      break;
    default:
      if (e.IsDimension()) {
        CMatrix2D map;
        map.SetIdentity();
        map.MirrorAbout(p1, p2);
        TransformDimension(e, map, reflectCurve);
      } else {
        MapCurves(e, reflectCurve);
      }
      break;
  }
}

}  // namespace

bool MirrorTextReversal() { return g_mirrorTextReversal; }
void SetMirrorTextReversal(bool reverse) { g_mirrorTextReversal = reverse; }

// Both offsets are taken before p is written, because each new coordinate needs both old ones.
// Positive angles turn counter-clockwise: (1, 0) about the origin by half pi gives (0, 1).
void RotatePointAbout(const CPoint2D& c, double a, CPoint2D& p) {
  const double cosA = std::cos(a), sinA = std::sin(a);
  const double x = p.x - c.x, y = p.y - c.y;
  p.x = c.x + x * cosA - y * sinA;
  p.y = c.y + x * sinA + y * cosA;
}

void ScalePointAbout(const CPoint2D& b, double f, CPoint2D& p) {
  p.x = b.x + (p.x - b.x) * f;
  p.y = b.y + (p.y - b.y) * f;
}

void ScalePointXY(const CPoint2D& b, double sx, double sy, CPoint2D& p) {
  p.x = b.x + (p.x - b.x) * sx;
  p.y = b.y + (p.y - b.y) * sy;
}

// Takes twice the signed distance d from the axis off the point, along the normal. For an axis
// from (0, 0) to (10, 0) the normal is (0, -1), so (3, 4) has d = -4 and lands on (3, -4). An axis
// without length leaves the point alone.
void MirrorPointAbout(const CPoint2D& p1, const CPoint2D& p2, CPoint2D& p) {
  const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
  if (l <= 0) return;
  const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
  const double d = (p.x - p1.x) * nx + (p.y - p1.y) * ny;
  p.x -= 2 * d * nx;
  p.y -= 2 * d * ny;
}

void ScaleAngleXY(double sx, double sy, double& angle) { angle = std::atan2(std::sin(angle) * sy, std::cos(angle) * sx); }

// Scales the vector by components and measures it again, so a negative factor shows in the angle
// and not in the length. A length of 10 at 45 degrees with factors 1 and 2 becomes about 15.81 at
// 63.4 degrees.
void ScaleVectorXY(double sx, double sy, double& angle, double& length) {
  const double u = length * std::cos(angle) * sx, v = length * std::sin(angle) * sy;
  length = std::hypot(u, v);
  angle = std::atan2(v, u);
}

// An axis at angle t sends an angle a to 2t - a, so 30 degrees in a vertical axis gives 150. The
// result is not brought into a range; callers that need one normalize it themselves.
void MirrorAngle(const CPoint2D& p1, const CPoint2D& p2, double& angle) {
  angle = 2 * std::atan2(p2.y - p1.y, p2.x - p1.x) - angle;
}

// The same reflection as MirrorPointAbout but without taking off p1, since a vector has no
// position.
void MirrorVector(const CPoint2D& p1, const CPoint2D& p2, double& vx, double& vy) {
  const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
  if (l <= 0) return;
  const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
  const double d = vx * nx + vy * ny;
  vx -= 2 * d * nx;
  vy -= 2 * d * ny;
}

// vx is written last, because the new vy still needs its old value.
void RotateVector(double angle, double& vx, double& vy) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = vx * c - vy * s;
  vy = vx * s + vy * c;
  vx = x;
}

bool RotationChangesKind(const CQvxCurve& entity) { return entity.GetKind() == kKindSmartShape; }

bool ScaleMayChangeKind(const CQvxCurve& entity) {
  return entity.GetKind() == kKindSpline || entity.IsInfiniteLine();
}

bool TranslateEntity(CQvxCurve& e, double dx, double dy) {
  // An entity without a curve is refused before anything changes, so its payload and CAM data stay
  // as they were.
  if (!e.GetCurve()) return false;
  MapCurves(e, [&](GeoCurve* c) { TranslateCurve(c, GeoPoint{dx, dy}); });
  TranslateStep(e, dx, dy);
  Close(e, [&](CQvxCurves& c) { c.MoveAll(dx, dy); }, [&](const CPoint2D& p) { return CPoint2D(p.x + dx, p.y + dy); });
  return true;
}

bool RotateEntity(CQvxCurve& e, const CPoint2D& centre, double angle) {
  {
    // The inner block ends the life of kept before Close runs, so whatever it does on destruction
    // comes before the caches are dropped and the entity is marked changed.
    KeptState kept(e);
    RotateStep(e, centre, angle);
  }
  const double cs = std::cos(angle), sn = std::sin(angle);
  Close(e, [&](CQvxCurves& c) { c.RotateAll(centre, angle); }, [&](const CPoint2D& p) {
    const double x = p.x - centre.x, y = p.y - centre.y;
    return CPoint2D(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs);
  });
  return true;
}

bool ScaleEntity(CQvxCurve& e, const CPoint2D& base, double factor) {
  {
    KeptState kept(e);
    ScaleStep(e, base, factor);
  }
  // Generated machining geometry does not survive a change of size.
  Close(e, [](CQvxCurves& c) { c.RemoveAll(); }, [&](const CPoint2D& p) {
    return CPoint2D(base.x + (p.x - base.x) * factor, base.y + (p.y - base.y) * factor);
  });
  return true;
}

bool ScaleXYEntity(CQvxCurve& e, const CPoint2D& base, double sx, double sy, CQvxCurves* collection, CUndoStep* step,
                   int index) {
  // The factors are compared by size, so 2 and -2 count as equal and circles stay circles under
  // such a reflection.
  const XYScale m{base, sx, sy, std::fabs(std::fabs(sx) - std::fabs(sy)) < kCoincident, std::sqrt(std::fabs(sx * sy))};
  // Point entities follow the map like the other transforms move them.
  if (e.GetKind() == kKindPoint) {
    if (step) step->SaveEntity(e, index);
    MapCurves(e, [&](GeoCurve* c) { ScaleCurveAffine(c, base, sx, sy); });
  } else if (e.GetKind() == kKindPolyline) {
    // Records itself where its curve is scaled; never rebuilt, but it may be
    // erased in favour of its pieces.
    ScaleXYStep(e, m, collection, step, index);
  } else if (HasScaleXYStep(e.GetKind())) {
    if (step) step->SaveEntity(e, index);
    KeptState kept(e);
    // The snapshot has just been taken, so null is passed in place of the step and nothing further
    // down records the entity a second time.
    ScaleXYStep(e, m, collection, nullptr, index);
  }
  // With a null camMap the attached CAM paths stay as they are under two-factor scaling, while the
  // bridges still follow the map.
  Close(e, nullptr, [&](const CPoint2D& p) { return CPoint2D(base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy); });
  return true;
}

bool MirrorEntity(CQvxCurve& e, const CPoint2D& p1, const CPoint2D& p2) {
  // An axis this short has no dependable direction. It is refused before anything changes, which
  // also protects the divisions by its length in MirrorStep and by uu below.
  if (std::hypot(p2.x - p1.x, p2.y - p1.y) < CurrentLinearTolerance()) return false;
  {
    KeptState kept(e);
    MirrorStep(e, p1, p2);
  }
  const double ux = p2.x - p1.x, uy = p2.y - p1.y, uu = ux * ux + uy * uy;
  Close(e, [&](CQvxCurves& c) { c.MirrorAll(p1, p2); }, [&](const CPoint2D& p) {
    // k places the foot of the perpendicular as a fraction of the way from p1 to p2, and the
    // result lies as far beyond that foot as p lies before it. For an axis from (0, 0) to (10, 0),
    // the point (3, 4) gives k = 0.3, foot (3, 0) and result (3, -4).
    const double k = ((p.x - p1.x) * ux + (p.y - p1.y) * uy) / uu;
    const double fx = p1.x + k * ux, fy = p1.y + k * uy;
    return CPoint2D(2 * fx - p.x, 2 * fy - p.y);
  });
  return true;
}

}  // namespace drawing

// ------------------------------------------------------ whole-collection forms

void CQvxCurves::MoveAll(double dx, double dy) {
  for (CQvxCurve* e : entities_) drawing::TranslateEntity(*e, dx, dy);
}

void CQvxCurves::RotateAll(const CPoint2D& centre, double angle) {
  for (CQvxCurve* e : entities_) drawing::RotateEntity(*e, centre, angle);
}

void CQvxCurves::ScaleAll(const CPoint2D& base, double factor) {
  for (CQvxCurve* e : entities_) drawing::ScaleEntity(*e, base, factor);
}

void CQvxCurves::ScaleXYAll(const CPoint2D& base, double sx, double sy) {
  // Pieces that replace a split polyline are appended: they are scaled
  // already and must not be scaled again.
  const int n = GetCount();
  // Walking by index works here because a split appends to this same collection, which would upset
  // an iterator. The null step makes a split polyline stay in place, only marked erased, so no
  // entity shifts to another index during the loop.
  for (int i = 0; i < n; ++i) {
    CQvxCurve* e = GetAt(i);
    if (e && !e->IsErased()) drawing::ScaleXYEntity(*e, base, sx, sy, this, nullptr, 1);
  }
}

void CQvxCurves::MirrorAll(const CPoint2D& p1, const CPoint2D& p2) {
  for (CQvxCurve* e : entities_)
    if (!e->IsErased()) drawing::MirrorEntity(*e, p1, p2);
}

std::unique_ptr<CQvxCurveCamData> CQvxCurve::DetachCamData() {
  // Ownership passes to the caller and the slot is left empty; an entity without extras gives
  // null.
  return extras_ ? std::move(extras_->cam) : nullptr;
}

void CQvxCurve::AttachCamData(std::unique_ptr<CQvxCurveCamData> cam) {
  // Null for an entity without extras is already the wanted state, so CamSlot is used only when
  // there is something to set or to clear.
  if (cam || extras_) CamSlot() = std::move(cam);
}

void CQvxCurve::UpdateBlockRefOutline() {
  const CBlockRefData* ref = GetBlockRefData();
  // Without live expanded entities there is no box to take, so the outline the entity already has
  // stays in place.
  if (!ref || !ref->expansion || ref->expansion->CountLive() == 0) return;
  const CRectD box = ref->expansion->GetExtents(false);
  GeoCurvePtr outline = drawing::NewPolylineFromXY(box.left, box.bottom);
  // Runs counter-clockwise from the left bottom corner and repeats that corner at the end, so the
  // four sides close without a separate closing flag.
  for (auto [x, y] : {std::pair{box.right, box.bottom}, {box.right, box.top}, {box.left, box.top},
                      {box.left, box.bottom}})
    drawing::PolylineAddXY(outline.get(), x, y);
  SetCurve(std::move(outline));
}
