/*
 * Carries entities through a 2D affine map, by a route TransformEntity chooses from the kind. A
 * map that passes IsUnrotatedSimilarity lets a circular arc entity stay an arc; under others it
 * becomes an elliptical arc, and an arc within a polyline becomes chords or a separate entity in
 * the pieces collection, with the source retired. Helpers that rebuild an entity first read what
 * they need from its old curve or payload, because the Make call replaces it. TransformAllEntities
 * applies the map to a collection and sends plain translations to TranslateEntity.
 */
#include "drawing/entity_map_transform.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/block_reference.h"
#include "drawing/cam_data.h"
#include "drawing/entity_transforms.h"
#include "drawing/kept_state.h"
#include "drawing/qvx_curves.h"
#include "drawing/text_fields.h"
#include "drawing/undo_manager.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kTwoPi = 2 * std::numbers::pi;
// A text baseline this little past vertical still counts as reading forwards.
constexpr double kVerticalSlack = 1e-7;
// A zero side of a framed payload is drawn as this many drawing tolerances.
constexpr double kEmptyFrameTolerances = 10.0;

constexpr int kKindArcLengthDimension = 18;

// Has to run before the entity is changed. Without an undo step nothing is recorded, and the
// result is true all the same.
bool Saved(CQvxCurve& e, CUndoStep* undo, int count) {
  if (undo) undo->SaveEntity(e, count);
  return true;
}

// Maps a copy of the curve and gives it to the entity: the tessellation
// of the old curve goes with it.
void MapCurveCopy(CQvxCurve& e, const CMatrix2D& m) {
  if (!e.GetCurve()) return;
  GeoCurvePtr c = CopyCurve(e.GetCurve());
  if (!c) return;
  m.TransformCurve(c.get());
  e.SetCurve(std::move(c));
}

// A copy with its arcs flattened at the current tolerance when it has any.
GeoCurvePtr StraightCopy(const GeoCurve* curve) {
  if (!curve) return nullptr;
  if (CQvxCurve::HasOnlyStraightSegments(curve)) return CopyCurve(curve);
  return CQvxCurve::FlattenAndFreeCurve(CopyCurve(curve));
}

void MapSegmentKind(CQvxCurve& e, const CMatrix2D& m) {
  CPoint2D s, t;
  if (!e.GetEndPointRaw(0, s.x, s.y) || !e.GetEndPointRaw(1, t.x, t.y)) return;
  m.TransformXY(s.x, s.y);
  m.TransformXY(t.x, t.y);
  // Built before the Make call and alive until the function returns, so it spans the rebuild; the
  // other helpers that rebuild e keep this order.
  KeptState kept(e);
  e.MakeSegment(s, t, e.GetKind());
}

void MapArc(CQvxCurve& e, const CMatrix2D& m) {
  if (m.IsUnrotatedSimilarity()) {
    if (e.GetCurve()) m.TransformCurve(e.GetCurve());
    return;
  }
  CPathSegment seg;
  if (!e.GetSegment(seg, 0, true) || !seg.arc) return;
  CPoint2D c(seg.cx, seg.cy), s(seg.sx, seg.sy), t(seg.ex, seg.ey);
  m.TransformXY(c.x, c.y);
  m.TransformXY(s.x, s.y);
  m.TransformXY(t.x, t.y);
  // Only the axes and rotation are read from the image ellipse; its centre
  // is the singly mapped one.
  auto image = CQvxCurve::ConstructTemp();
  // The full circle is mapped as an ellipse to learn the axes, while the ends of the arc are
  // mapped separately as points.
  if (!image->MakeEllipse(CPoint2D(seg.cx, seg.cy), seg.radius, seg.radius, 0) || !image->GetCurve()) return;
  m.TransformCurve(image->GetCurve());
  GeoPoint ignored{};
  double a = 0, b = 0, rotation = 0;
  if (!QuerySplineCurve(image->GetCurve(), &ignored, &a, &b, &rotation)) return;
  int direction = seg.sweep < 0 ? -1 : 1;
  if (!m.PreservesOrientation()) direction = -direction;
  // MakeEllipticalArc is given an end angle above its start, so the arc runs counter-clockwise and
  // a clockwise one has its ends exchanged. The quarter from (1,0) to (0,1), with x scaled by -2,
  // has ends (-2,0) and (0,1) and a flipped direction, so it is built from (0,1) to (-2,0).
  const CPoint2D& from = direction > 0 ? s : t;
  const CPoint2D& to = direction > 0 ? t : s;
  double start = std::atan2(from.y - c.y, from.x - c.x) - rotation;
  double end = std::atan2(to.y - c.y, to.x - c.x) - rotation;
  NormalizeIntoRange(end, start, start + kTwoPi);
  KeptState kept(e);
  e.MakeEllipticalArc(c, std::fabs(a), std::fabs(b), rotation, start, end, false, false);
}

void MapCircle(CQvxCurve& e, const CMatrix2D& m) {
  GeoPoint g{};
  double r = 0;
  if (!QueryArcCurve(e.GetCurve(), &g, &r, nullptr, nullptr, nullptr)) return;
  CPoint2D c(g.x, g.y);
  KeptState kept(e);
  if (m.IsUnrotatedSimilarity()) {
    double angle = 0, length = r;
    m.TransformPolar(angle, length);
    m.TransformXY(c.x, c.y);
    e.MakeCircle(c, length);
    return;
  }
  // Here c is still unmapped: MapCurveCopy moves the whole ellipse, centre included, and mapping c
  // as well would move it twice.
  if (!e.MakeEllipse(c, r, r, 0)) return;
  MapCurveCopy(e, m);
}

void MapEllipticalArc(CQvxCurve& e, const CMatrix2D& m) {
  CPoint2D s, t;
  if (!e.GetEndPoint(0, s) || !e.GetEndPoint(1, t) || !e.GetCurve()) return;
  // The ends were read before this call replaces the curve and are mapped on their own below; the
  // axes and centre come from the mapped curve.
  MapCurveCopy(e, m);
  GeoPoint g{};
  double a = 0, b = 0, rotation = 0;
  if (!QuerySplineCurve(e.GetCurve(), &g, &a, &b, &rotation)) return;
  m.TransformXY(s.x, s.y);
  m.TransformXY(t.x, t.y);
  const bool keeps = m.PreservesOrientation();
  const CPoint2D& from = keeps ? s : t;
  const CPoint2D& to = keeps ? t : s;
  double start = std::atan2(from.y - g.y, from.x - g.x) - rotation;
  double end = std::atan2(to.y - g.y, to.x - g.x) - rotation;
  // The start is brought into one turn first, then the end after it: -0.5 and 1 become about 5.78
  // and 7.28, a sweep of 1.5 across the zero angle.
  NormalizeIntoRange(start, 0, kTwoPi);
  NormalizeIntoRange(end, start, start + kTwoPi);
  KeptState kept(e);
  e.MakeEllipticalArc(CPoint2D(g.x, g.y), std::fabs(a), std::fabs(b), rotation, start, end, false, false);
}

void MapSpline(CQvxCurve& e, const CMatrix2D& m) {
  CSplineData* s = e.GetSplineData();
  if (!s) return;
  CPointArray points = s->points;
  for (int i = 0; i < points.GetSize(); ++i) m.TransformXY(points[i].x, points[i].y);
  CPoint2D t0(s->startTx, s->startTy), t1(s->endTx, s->endTy);
  // Tangents are directions, so the translation must not be added to them.
  m.TransformVector(t0.x, t0.y);
  m.TransformVector(t1.x, t1.y);
  const bool tangents = s->endTangents != 0, closed = s->closed != 0;
  KeptState kept(e);
  if (tangents)
    e.MakeSpline(points, t0, t1);
  else if (closed)
    e.MakeClosedSpline(points);
  else
    e.MakeSplineFromPoints(points);
}

void MapPoint(CQvxCurve& e, const CMatrix2D& m) {
  GeoPoint g{};
  if (!QueryArcCurve(e.GetCurve(), &g, nullptr, nullptr, nullptr, nullptr)) return;
  const CPointData* p = e.GetPointData();
  if (!p) return;
  const CPointData d = *p;
  CPoint2D position(g.x, g.y);
  m.TransformXY(position.x, position.y);
  double further = d.further, size = d.size;
  m.TransformAngle(further);
  // Size follows the map only in this combination of styles; otherwise the old size is passed on.
  if (d.style != 0 && d.style2 == 1) {
    double angle = 0;
    m.TransformPolar(angle, size);
  }
  KeptState kept(e);
  e.MakePoint(position, d.style, d.style2, size, d.symbol, further);
}

void MapSmartShape(CQvxCurve& e, const CMatrix2D& m, CQvxCurves* pieces, CUndoStep* undo, int count) {
  const CSmartShapeData* s = e.GetSmartShapeData();
  if (!s) return;
  // The shape keeps its definition only when the map has no cross terms, because the corner values
  // are scaled separately along x and y. Otherwise it goes on as a plain polyline.
  if (m.IsUnrotatedSimilarity() && std::fabs(m.GetCoefficient(0, 1)) < kCoincident &&
      std::fabs(m.GetCoefficient(1, 0)) < kCoincident) {
    CSmartShapeData copy = *s;
    for (CPoint2D& p : copy.corners) m.TransformXY(p.x, p.y);
    // Absolute values, so a mirroring factor of -2 doubles the corner values without making them
    // negative.
    const double fx = std::fabs(m.GetCoefficient(0, 0)), fy = std::fabs(m.GetCoefficient(1, 1));
    for (int i = 0; i < 8; ++i) copy.cornerValues[static_cast<size_t>(i)] *= i < 4 ? fx : fy;
    KeptState kept(e);
    e.MakeSmartShape(copy);
    return;
  }
  e.SetKind(kKindPolyline);
  e.SetPayload(nullptr);
  TransformPolyline(e, m, pieces, undo, count, nullptr);
}

void MapRegion(CQvxCurve& e, const CMatrix2D& m) {
  CRegionData* r = e.GetRegionData();
  if (!r) return;
  // Arcs are flattened whatever the map, even one that would keep them arcs, so the outline comes
  // out with straight segments.
  if (GeoCurvePtr outline = StraightCopy(e.GetCurve())) {
    m.TransformCurve(outline.get());
    e.SetCurve(std::move(outline));
  }
  for (auto& loop : r->loops) {
    if (!loop || !loop->GetDisplayCurve()) continue;
    if (!CQvxCurve::HasOnlyStraightSegments(loop->GetDisplayCurve())) {
      loop->SetCurve(StraightCopy(loop->GetDisplayCurve()));
      loop->SetKind(kKindPolyline);
    }
    if (loop->GetCurve()) m.TransformCurve(loop->GetCurve());
    loop->InvalidateCaches();
  }
  // The seed follows; flattening may have moved the outline past it, so it
  // is checked again when next asked for.
  m.TransformXY(r->seedX, r->seedY);
  if (r->seedFlag == 1) r->seedFlag = 255;
}

void MapCurveText(CQvxCurve& e, const CMatrix2D& m) {
  CTextData* t = e.GetTextData();
  if (!t) return;
  // The height follows the map's factor along x: scaling x by 3 and y by 1 triples it.
  double angle = 0, height = t->style.height;
  m.TransformPolar(angle, height);
  t->style.height = static_cast<float>(height);
  if (GeoCurvePtr path = StraightCopy(e.GetCurve())) {
    m.TransformCurve(path.get());
    e.SetCurve(std::move(path));
  }
}

void MapFrame(CQvxCurve& e, const CMatrix2D& m, CPoint2D& centre, double& width, double& height, double& angle,
              CMatrix2D& residual) {
  if (m.IsUnrotatedSimilarity()) {
    double a1 = angle, a2 = angle + kHalfPi;
    m.TransformPolar(a1, width);
    m.TransformPolar(a2, height);
  } else {
    // The position is carried by centre, so the translation is taken out of the matrix kept with
    // the frame.
    CMatrix2D linear = m;
    linear.SetCoefficient(0, 2, 0);
    linear.SetCoefficient(1, 2, 0);
    // The angle takes the mapped baseline and the residual takes the rest, with old minus new
    // angle cancelling the turn. Angle 0 under a 90 degree rotation gives angle 90 and a residual
    // of -90 followed by +90, the identity.
    if (residual.IsIdentity()) {
      double a1 = angle;
      m.TransformAngle(a1);
      residual.RotateAbout(CPoint2D(0, 0), angle - a1);
      residual.Multiply(linear);
      angle = a1;
    } else {
      // Once there is a residual, the angle is folded into it and set to 0, leaving the residual
      // to carry the turn.
      residual.RotateAbout(CPoint2D(0, 0), angle);
      residual.Multiply(linear);
      angle = 0;
    }
  }
  m.TransformXY(centre.x, centre.y);
  // Only the drawn outline is widened; a stored width or height of zero stays zero.
  const double least = kEmptyFrameTolerances * kCoincident;
  const double w = std::fabs(width) < kCoincident ? least : width, h = std::fabs(height) < kCoincident ? least : height;
  // The outline: the rectangle about the origin, the angle, the residual, the position.
  const double c = std::cos(angle), s = std::sin(angle);
  const std::pair<double, double> corners[] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2},
                                               {-w / 2, -h / 2}};
  GeoCurvePtr outline;
  for (auto [u, v] : corners) {
    double x = u * c - v * s, y = u * s + v * c;
    residual.TransformVector(x, y);
    if (!outline)
      outline = NewPolylineFromXY(centre.x + x, centre.y + y);
    else
      PolylineAddXY(outline.get(), centre.x + x, centre.y + y);
  }
  if (outline) e.SetCurve(std::move(outline));
}

// Shapes kept, directions possibly turned or mirrored: rows of equal
// length, columns orthogonal.
bool IsSimilarity(const CMatrix2D& m) {
  // Scaling x by 2 and y by 1 gives 4 against 1 and fails; a plain mirror passes, its rows both
  // being of length 1.
  const double a = m.GetCoefficient(0, 0), b = m.GetCoefficient(0, 1);
  const double d = m.GetCoefficient(1, 0), f = m.GetCoefficient(1, 1);
  return std::fabs((a * a + b * b) - (d * d + f * f)) < kCoincident && std::fabs(a * b + d * f) < kCoincident;
}

// The curve follows the map and the dimension's own style copy scales; the
// kind (through the handlers the dimensions install) maps its definition
// and lays it out again. An arc length dimension follows only maps that
// keep its arc an arc.
void MapDimension(CQvxCurve& e, const CMatrix2D& m) {
  if (e.GetKind() == kKindArcLengthDimension && !IsSimilarity(m)) return;
  if (e.GetCurve()) m.TransformCurve(e.GetCurve());
  auto* data = dynamic_cast<CDimensionData*>(e.GetPayload());
  if (!data) return;
  data->style.overallScale = static_cast<float>(data->style.overallScale * MapScaleFactor(m));
  const DimensionKindHandlers* kind = GetDimensionKindHandlers(e.GetKind());
  if (kind && kind->transform) kind->transform(e, m);
}

}  // namespace

// Baseline, height, oblique angle, mirror flags and width factor so that
// the text covers the image of the old one.
void MapTextFields(const CMatrix2D& m, const TextFields& t) {
  m.TransformXY(t.insertion->x, t.insertion->y);
  m.TransformXY(t.alignment->x, t.alignment->y);
  TextStyle& style = *t.format;
  // The fields of t point at the text's own values, which the steps below overwrite, so the old
  // ones are taken first.
  const double a = *t.angle, h = style.height, o = style.obliqueAngle, w = *t.width;

  double up = a + kHalfPi, upLength = h;
  m.TransformPolar(up, upLength);
  double baseline = a, newWidth = w;
  m.TransformPolar(baseline, newWidth);
  *t.width = newWidth;
  NormalizeIntoRange(baseline, -std::numbers::pi, std::numbers::pi);
  // A baseline pointing backwards is given half a turn and the backwards flag is flipped.
  // Mirroring x for text at angle 0 gives pi, which becomes 0 with the flag changed. A rotation by
  // 180 degrees does the same and also flips upsideDown below.
  if (baseline < -(kHalfPi + kVerticalSlack) || baseline > kHalfPi + kVerticalSlack) {
    style.backwards = style.backwards ? 0 : 1;
    baseline += std::numbers::pi;
    NormalizeIntoRange(baseline, -std::numbers::pi, std::numbers::pi);
  }
  *t.angle = baseline;
  // Only the part of the mapped up vector across the new baseline counts.
  const double newHeight = std::fabs(std::cos(up - (baseline + kHalfPi))) * upLength;
  // Under a shear that adds y to x, an up vector of length 1 becomes about 1.41 long at 45
  // degrees; its part across the baseline is 1 again, so the height stays.
  style.height = static_cast<float>(newHeight);

  double v = a + kHalfPi - o;
  m.TransformAngle(v);
  // The lean of the mapped letter stem from the perpendicular: in that same shear the stem goes
  // from 90 to 45 degrees, d is -45 and the oblique angle becomes 45.
  double d = v - baseline - kHalfPi;
  NormalizeIntoRange(d, -std::numbers::pi, std::numbers::pi);
  if (d < -kHalfPi || d > kHalfPi) {
    style.upsideDown = style.upsideDown ? 0 : 1;
    d -= std::numbers::pi;
    NormalizeIntoRange(d, -std::numbers::pi, std::numbers::pi);
  }
  style.obliqueAngle = static_cast<float>(-d);

  // The stored width is the text measured at the old height; at the new one
  // it measures w * newHeight / h, and the width factor makes up the rest.
  if (std::fabs(w) > kCoincident && std::fabs(h) > kCoincident && newHeight > kCoincident) {
    // Width 10 and height 2 with only x scaled by 3 give a new width of 30 against 10 measured, so
    // the factor triples. Scaling both by 3 gives 30 against 30 and leaves it. The condition above
    // keeps both divisions off zero.
    const double measured = w * newHeight / h;
    style.widthFactor = static_cast<float>(style.widthFactor * std::fabs(newWidth) / std::fabs(measured));
  }
}

// The square root of the area factor: 4 along x and 1 along y give 2. A mirror does not make it
// negative.
double MapScaleFactor(const CMatrix2D& m) { return std::sqrt(std::fabs(m.Determinant())); }

void TransformPolyline(CQvxCurve& e, const CMatrix2D& m, CQvxCurves* pieces, CUndoStep* undo, int count,
                       GeoCurve* given) {
  GeoCurve* curve = given ? given : e.GetCurve();
  if (!curve) return;
  Saved(e, undo, count);
  if (CQvxCurve::HasOnlyStraightSegments(curve) || m.IsUnrotatedSimilarity()) {
    m.TransformCurve(curve);
    return;
  }
  if (!pieces) {
    // Nowhere to put pieces: the arcs become chords and the entity stays one.
    if (GeoCurvePtr flat = StraightCopy(curve)) {
      m.TransformCurve(flat.get());
      e.SetCurve(std::move(flat));
    }
    return;
  }
  // Arcs become entities of their own, and the straight runs between them polylines: line, line,
  // arc, line gives three pieces.
  std::vector<CPathSegment> segments;
  e.GetSegments(segments, true);
  if (segments.empty()) return;
  const int first = pieces->GetCount();
  CQvxCurve* piece = nullptr;
  for (const CPathSegment& s : segments) {
    if (s.arc) {
      CQvxCurve* arc = pieces->AddNew(nullptr);
      if (!arc) return;
      arc->MakeArcEntity(CPoint2D(s.cx, s.cy), s.radius, s.startAngle, s.sweep, s.sweep < 0 ? -1 : 1);
      arc->CopyStyle(e);
      piece = nullptr;
      continue;
    }
    if (!piece) {
      piece = pieces->AddNew(nullptr);
      if (!piece) return;
      piece->StartPolyline(CPoint2D(s.sx, s.sy));
      piece->CopyStyle(e);
    }
    piece->AddVertex(CPoint2D(s.ex, s.ey));
  }
  // The pieces were built in unmapped coordinates and are mapped here. The polylines among them
  // have no arcs, so this second level needs no pieces collection; being new, they are given no
  // undo step.
  for (int i = first; i < pieces->GetCount(); ++i) TransformEntity(*pieces->GetAt(i), m, nullptr, nullptr, 1);
  RetireSource(e, pieces, undo);
}

void RetireSource(CQvxCurve& e, CQvxCurves* collection, CUndoStep* undo) {
  if (undo && collection) {
    const int at = collection->FindIndexById(e.GetId());
    // The address is compared as well as the id, so that another entity carrying the same id is
    // not erased.
    if (at >= 0 && collection->GetAt(at) == &e) {
      collection->EraseAt(at, undo->group, undo->reErased);
      return;
    }
  }
  e.SetErasedMark(kErasedWithoutUndo);
}

void TransformEntity(CQvxCurve& e, const CMatrix2D& m, CQvxCurves* pieces, CUndoStep* undo, int count) {
  const int kind = e.GetKind();
  // Polylines are left out because TransformPolyline saves them itself.
  const bool moves = kind != 0 && kind != kKindUnused && kind != kKindPrintArea && kind != kKindPolyline &&
                     kind != kKindSmartShape;
  if (moves) Saved(e, undo, count);
  switch (kind) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      MapSegmentKind(e, m);
      break;
    case kKindArc:
      MapArc(e, m);
      break;
    case kKindCircle:
      MapCircle(e, m);
      break;
    case kKindPolyline:
      TransformPolyline(e, m, pieces, undo, count, nullptr);
      break;
    case kKindSpline:
      MapSpline(e, m);
      break;
    case kKindEllipse:
      MapCurveCopy(e, m);
      break;
    case kKindEllipticalArc:
      MapEllipticalArc(e, m);
      break;
    case kKindPoint:
      MapPoint(e, m);
      break;
    case kKindSmartShape:
      MapSmartShape(e, m, pieces, undo, count);
      break;
    case kKindRegion:
      MapRegion(e, m);
      break;
    case kKindText:
    case kKindAttribute:
      if (const TextFields t = GetTextFields(e); t && t.insertion) {
        MapTextFields(m, t);
        if (e.GetCurve()) m.TransformCurve(e.GetCurve());
      }
      break;
    case kKindCurveText:
      MapCurveText(e, m);
      break;
    case kKindRichText:
      if (auto* r = dynamic_cast<CRichTextData*>(e.GetPayload()))
        MapFrame(e, m, r->centre, r->width, r->height, r->angle, r->transform);
      break;
    case kKindRaster:
      if (auto* r = dynamic_cast<CRasterData*>(e.GetPayload())) {
        r->reserved = 0;
        MapFrame(e, m, r->centre, r->width, r->height, r->angle, r->transform);
      }
      break;
    case kKindBlockRef:
      if (CBlockRefData* b = e.GetBlockRefData()) {
        // The map goes into the reference's own transform, not into the definition. The old
        // expansion is emptied before the rebuild, and when that fails the present curve is mapped
        // so that it still follows.
        b->transform.Multiply(m);
        if (b->expansion) b->expansion->RemoveAll();
        if (!RegenBlockRef(e) && e.GetCurve()) m.TransformCurve(e.GetCurve());
      }
      break;
    case kKindXref:
      if (CXrefData* x = e.GetXrefData()) {
        x->transform.Multiply(m);
        if (e.GetCurve()) m.TransformCurve(e.GetCurve());
      }
      break;
    default:
      if (e.IsDimension()) MapDimension(e, m);
      break;
  }
  e.InvalidateCaches();
  e.SetChanged(true);
}

void TransformAllEntities(CQvxCurves& c, const CMatrix2D& m) {
  if (m.IsIdentity()) return;
  // The count is fixed before the loop: TransformEntity may append pieces to this collection that
  // are already mapped, and reading the count anew would map them twice.
  const int n = c.GetCount();
  for (int i = 0; i < n; ++i) {
    CQvxCurve* e = c.GetAt(i);
    if (!e || e->IsErased()) continue;
    if (m.IsTranslation())
      TranslateEntity(*e, m.GetCoefficient(0, 2), m.GetCoefficient(1, 2));
    else
      TransformEntity(*e, m, &c, nullptr, 1);
  }
  c.RecomputeExtents(false);
}

}  // namespace drawing
