/*
 * Finds the handles under the cursor by comparing squared distances. One acceptance test does the
 * work for all lists; the pickers hand it a running limit that shrinks with each accepted handle,
 * so the order in which lists are tested decides what can still be taken. Picking over a
 * collection gathers the hits of its entities first and reduces them to a single handle list
 * afterwards.
 */
#include "display/grip_picking.h"

#include <cmath>

#include "display/entity_grips.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

// Lets a later handle at the same distance, such as the repeated first point
// of a closed outline, be taken as well.
constexpr double kSameDistanceSlack = 1e-7;

}  // namespace

// The box alone would admit its corners, but the pickers here start best at r * r, which makes the
// reach a circle: a handle 0.9 r away on both axes has 1.62 r * r and is refused. A refused handle
// leaves best and the output position untouched.
bool AcceptHandle(double hx, double hy, double x, double y, double r, double& best, double& outX, double& outY) {
  if (r > 0 && (std::fabs(hx - x) > r || std::fabs(hy - y) > r)) return false;
  const double d = (hx - x) * (hx - x) + (hy - y) * (hy - y);
  if (!(d < best)) return false;
  best = d;
  outX = hx;
  outY = hy;
  return true;
}

bool PickGripPoints(CQvxCurve& entity, double x, double y, double r, GripHits& hits, double& outX, double& outY,
                    const CDrawingContext* dc) {
  const int32_t id = entity.GetId();
  bool any = false;
  double best = r * r;

  CPointArray points;
  GetCharacteristicPoints(entity, points, true);
  bool tookCharacteristic = false;
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& p = points[i];
    if (!p.pen || !AcceptHandle(p.x, p.y, x, y, r, best, outX, outY)) continue;
    hits.characteristic.push_back(id, i);
    // The test is strict, so without the slack a second handle at exactly the same distance would
    // be refused. An earlier handle that was farther away stays in the hits.
    best += kSameDistanceSlack;
    tookCharacteristic = true;
  }
  any = tookCharacteristic;

  const bool spline = entity.GetKind() == drawing::kKindSpline;
  if (!tookCharacteristic || spline) {
    // Matters for splines: the tangent handle is measured against the full radius again, so it can
    // win although the control point taken above is nearer.
    best = r * r;
    GetGripPoints(entity, dc);
    int last = -1;
    if (const CPointArray* grips = CachedGripPoints(entity))
      for (int i = 0; i < grips->GetSize(); ++i) {
        const CPoint2D& p = (*grips)[i];
        // No slack here, and only the last accepted index is kept, which is the nearest grip.
        if (p.pen && AcceptHandle(p.x, p.y, x, y, r, best, outX, outY)) last = i;
      }
    if (last >= 0) {
      // A spline's tangent handle wins over the control point it starts from.
      if (spline && tookCharacteristic) {
        // Ids and indices are parallel, so both must lose their last element together.
        hits.characteristic.ids.pop_back();
        hits.characteristic.indices.pop_back();
      }
      hits.grips.push_back(id, last);
      any = true;
    }
  }

  // The arc grips compete with what was taken above: best is not reset.
  GetArcRadiusGrips(entity, points, true);
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& p = points[i];
    if (!p.pen || !AcceptHandle(p.x, p.y, x, y, r, best, outX, outY)) continue;
    hits.arcRadius.push_back(id, i);
    best += kSameDistanceSlack;
    any = true;
  }
  return any;
}

bool FindGripNear(CQvxCurve& entity, double x, double y, double r, int& characteristicIndex, int& gripIndex,
                  int& arcRadiusIndex, double& outX, double& outY, const CDrawingContext* dc) {
  characteristicIndex = gripIndex = arcRadiusIndex = -1;
  double best = r * r;
  bool any = false;
  // All three lists share one limit, and an index set earlier is not cleared when a later list has
  // a nearer handle. Several outputs can thus be set; the last one set, in the order of testing,
  // is the nearest.
  auto test = [&](const CPointArray& points, int& index) {
    for (int i = 0; i < points.GetSize(); ++i) {
      const CPoint2D& p = points[i];
      if (p.pen && AcceptHandle(p.x, p.y, x, y, r, best, outX, outY)) index = i, any = true;
    }
  };
  CPointArray points;
  GetCharacteristicPoints(entity, points, true);
  test(points, characteristicIndex);
  GetGripPoints(entity, dc);
  if (const CPointArray* grips = CachedGripPoints(entity)) test(*grips, gripIndex);
  GetArcRadiusGrips(entity, points, true);
  test(points, arcRadiusIndex);
  return any;
}

bool CollectGripHits(CQvxCurves& entities, double x, double y, double r, GripHits& hits, double& outX,
                     double& outY, const CDrawingContext* dc) {
  hits.clear();
  for (int i = 0; i < entities.GetCount(); ++i) {
    // The distance limit starts anew for each entity, so entities that meet at a corner all
    // contribute their handle there.
    CQvxCurve* e = entities.GetAt(i);
    // Only grips the user sees can be taken: an unselected entity is picked whole.
    if (e && e->IsGripSelected() && entities.IsPickable(*e)) PickGripPoints(*e, x, y, r, hits, outX, outY, dc);
  }
  if (!hits.grips.empty()) {
    hits.characteristic.clear();
    hits.arcRadius.clear();
  } else if (!hits.characteristic.empty()) {
    hits.arcRadius.clear();
  }
  return !hits.grips.empty() || !hits.characteristic.empty() || !hits.arcRadius.empty();
}

}  // namespace display
