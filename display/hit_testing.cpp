/*
 * Decides whether a point hits an entity, and on which segment and parameter. The entity's own
 * curve is tested first for all kinds; the kind then decides whether that is enough, whether an
 * interior, text or frame counts too, or whether the contents alone count. The curve test keeps
 * the place of its last success, and this is passed to the caller only when the entity as a whole
 * is hit.
 */
#include "display/hit_testing.h"

#include <algorithm>
#include <cmath>

#include "display/entity_grips.h"
#include "display/text_entity.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"

namespace display {
namespace {

using namespace drawing;

// The result of the last curve test, which the hit outputs report.
struct CurveTest {
  int segment = -1;
  double parameter = 0.0;

  // A miss leaves segment and parameter as they were, so a hit found by other means, such as a
  // region's interior, reports -1 and 0 if no curve was near.
  bool Run(const GeoCurve* curve, double x, double y, double t) {
    GeoParam at{};
    if (!CurveHitTest(curve, x, y, t, &at)) return false;
    // As the entity's nearest-point query numbers them: segment i of a
    // polyline covers i to i + 1 (its end point lies on the last one); any
    // other curve is segment 0.
    const int vertices = GetPolylineVertexCount(curve);
    // With three vertices t = 1.4 gives segment 1; the end point at t = 2 would give 2 and is
    // clamped to 1.
    segment = vertices >= 2 ? std::clamp(static_cast<int>(std::floor(at.t)), 0, vertices - 2) : 0;
    parameter = at.t;
    return true;
  }

  // The four probes are shifted by t and tested with tolerance t, so the reach along the axes is
  // up to 2 t. The reported place is that of the first probe that hits, in the order right, left,
  // y + t, y - t.
  bool RunFourPoint(const GeoCurve* curve, double x, double y, double t, bool fourPoint) {
    if (!fourPoint) return Run(curve, x, y, t);
    const double probes[4][2] = {{x + t, y}, {x - t, y}, {x, y + t}, {x, y - t}};
    for (const auto& p : probes)
      if (Run(curve, p[0], p[1], t)) return true;
    return false;
  }
};

bool InGrownExtents(const CQvxCurve& e, double x, double y, double t) {
  CRectD box = e.GetExtents();
  box.Inflate(t, t);
  return box.ContainsPoint(x, y);
}

// The drawn size of a point that has one in drawing units: a symbol of absolute size.
double PointDrawnSize(const CQvxCurve& e) {
  const CPointData* p = e.GetPointData();
  return p && p->style2 != 0 ? p->size : 0.0;
}

// Four vertices give three segments; a count below two gives 0 instead of a negative number.
int SegmentCountOf(const GeoCurve* curve) { return std::max(0, GetPolylineVertexCount(curve) - 1); }

bool HitRegion(CQvxCurve& e, double x, double y, double t, CurveTest& test) {
  // Segments are numbered through the outline and then the loops. With 4 outline segments and 3 in
  // the first loop, segment 1 of the second loop is reported as 4 + 3 + 1 = 8.
  int before = SegmentCountOf(e.GetCurve());
  for (int l = 0; l < e.GetRegionLoopCount(); ++l) {
    CQvxCurve* loop = e.GetRegionLoop(l);
    if (!loop) continue;
    const GeoCurve* curve = loop->GetCurve(0);
    if (test.Run(curve, x, y, t)) {
      test.segment += before;
      return true;
    }
    before += SegmentCountOf(curve);
  }
  // ContainsPoint crosses the loops too: a point in a hole is outside.
  return InGrownExtents(e, x, y, t) && e.ContainsPoint(x, y);
}

bool HitDimensionText(CQvxCurve& e, const DimensionHandleSource* source, double x, double y, double t,
                      CurveTest& test) {
  const GeoCurve* box = source ? source->TextBox() : nullptr;
  if (!box) return false;
  // Inside the box is a hit without a segment; its edge counts within the tolerance only when the
  // text is framed.
  if (e.CurveContainsPoint(box, x, y)) return true;
  return source->FramesText() && test.Run(box, x, y, t);
}

bool HitReferenceCollection(const CQvxCurves* entities, double x, double y, double t) {
  return entities && entities->FindEntityAt(x, y, t, false) != nullptr;
}

}  // namespace

bool CurveHitTest(const GeoCurve* curve, double x, double y, double tolerance, GeoParam* param) {
  if (!curve) return false;
  GeoParam at{};
  GeoPoint foot{};
  if (!NearestPointOnCurve(curve, GeoPoint{x, y}, &at, &foot)) return false;
  // Written as a negation so that a distance that is not a number counts as a miss. param is
  // written only on a hit.
  if (!(std::hypot(foot.x - x, foot.y - y) <= tolerance)) return false;
  if (param) *param = at;
  return true;
}

bool HitTest(CQvxCurve& entity, double x, double y, double tolerance, bool fourPoint, int* segment,
             double* parameter) {
  // Set before the first return, so that a miss always reports -1 and 0.
  if (segment) *segment = -1;
  if (parameter) *parameter = 0.0;
  const GeoCurve* curve = entity.GetCurve(0);
  if (!curve) return false;
  const int kind = entity.GetKind();
  double t = tolerance;
  // Only ever widens: tolerance 2 with a drawn size of 5 tests with 5.
  if (kind == kKindPoint) t = std::max(t, PointDrawnSize(entity));

  CurveTest test;
  const bool onCurve = test.RunFourPoint(curve, x, y, t, fourPoint);
  const DimensionHandleSource* source = GetDimensionHandleSource(entity);
  bool hit = false;
  switch (kind) {
    case kKindRegion:
      hit = onCurve || HitRegion(entity, x, y, t, test);
      break;
    case kKindText:
    case kKindAttribute:
      // The curve test does not count for text: the point must pass the grown extents, the
      // entity's area and the text test.
      hit = InGrownExtents(entity, x, y, t) && entity.ContainsPoint(x, y) && TextHitTest(entity, x, y, t);
      break;
    case kKindCurveText:
      hit = InGrownExtents(entity, x, y, t) && TextHitTest(entity, x, y, t);
      break;
    case kKindRichText:
    case kKindRaster:
    case 22:
      hit = onCurve || (InGrownExtents(entity, x, y, t) && entity.ContainsPoint(x, y));
      break;
    case 17:
    case 19:
      hit = onCurve || HitDimensionText(entity, source, x, y, t, test);
      break;
    case 18:
    case 20:
    case 21: {
      CPoint2D c;
      // The centre is tested by the sum of both offsets, a diamond and not a circle: 0.6 t on each
      // axis adds up to 1.2 t and misses.
      hit = onCurve || (source && source->HitCentre(c) && std::fabs(x - c.x) + std::fabs(y - c.y) < t) ||
            HitDimensionText(entity, source, x, y, t, test);
      break;
    }
    case 23: {
      CRectD annotation;
      const GeoCurve* frame = source ? source->TextBox() : nullptr;
      // The annotation's extents are tested without tolerance, unlike the frame's edge.
      hit = onCurve || (source && source->AnnotationExtents(annotation) && annotation.ContainsPoint(x, y)) ||
            (frame && entity.CurveContainsPoint(frame, x, y)) || (frame && source->FramesText() && test.Run(frame, x, y, t));
      break;
    }
    case kKindBlockRef:
      // A reference is hit through its contents, and one without data stays a miss. Which inner
      // entity was found is not reported.
      if (const CBlockRefData* b = entity.GetBlockRefData())
        hit = InGrownExtents(entity, x, y, t) && HitReferenceCollection(b->expansion.get(), x, y, t);
      break;
    case kKindXref:
      if (const CXrefData* r = entity.GetXrefData(); r && r->drawing)
        hit = InGrownExtents(entity, x, y, t) && HitReferenceCollection(r->drawing->GetCollection(), x, y, t);
      break;
    default:  // 1 to 11, 24 and 28: the curve alone
      hit = onCurve;
      break;
  }
  if (hit) {
    if (segment) *segment = test.segment;
    if (parameter) *parameter = test.parameter;
  }
  return hit;
}

}  // namespace display
