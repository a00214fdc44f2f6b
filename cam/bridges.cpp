/*
 * Places bridges on a region's loops and cuts the contours of a profile toolpath into the pieces
 * that run between them. A bridge first lies on the region itself; AttachBridge then ties it to a
 * generated contour and records its distance along that contour, and MakeBridgedPieces cuts by
 * those distances. Contours and pieces carry the negated toolpath id as their layer, so the
 * contours must be generated before any piece can be cut. Once the pieces are made,
 * StoreBridgedPieceEnds records how they lie on their contours.
 */
#include "cam/bridges.h"

#include <cmath>
#include <vector>

#include "cam/cam_geometry.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/curve_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_length.h"

namespace cam {
namespace {

constexpr double kEps = 1e-7;

// The kernel position at a distance along a polyline contour.
bool PositionAt(const CQvxCurve& contour, double along, GeoParam& position, CPoint2D& foot, int& segment) {
  // The distance is turned into a point and the point back into a kernel position, because the
  // curve cutting calls take positions and not lengths.
  double x = 0, y = 0, angle = 0;
  return contour.PointAtLength(along, x, y, angle) && contour.NearestPoint(CPoint2D(x, y), segment, foot, position);
}

// The part of the contour between two distances along it.
GeoCurvePtr SubCurve(const CQvxCurve& contour, double from, double to, double length) {
  const GeoCurve* c = contour.GetCurve();
  GeoParam a{}, b{};
  CPoint2D foot;
  int segment = 0;
  // A cut at either end of the contour uses the curve's own end instead of a looked-up position.
  // On a closed contour start and end are the same point, so a nearest-point search there could
  // land on the wrong one.
  const bool atStart = from <= kEps, atEnd = to >= length - kEps;
  if (atStart && atEnd) return CopyCurve(c);
  if (!atStart && !PositionAt(contour, from, a, foot, segment)) return nullptr;
  if (!atEnd && !PositionAt(contour, to, b, foot, segment)) return nullptr;
  if (atStart) return drawing::CurveToPoint(c, b);
  if (atEnd) return drawing::CurveFromPoint(c, a);
  return drawing::CurveBetweenPoints(c, a, b);
}

// The nearest point of the region's outline (loop -1) or holes.
bool NearestOnLoops(const CQvxCurve& region, const CPoint2D& point, CPoint2D& foot, int32_t& loop) {
  if (region.GetKind() != drawing::kKindRegion || !region.GetCurve()) return false;
  double best = 0;
  bool found = false;
  auto consider = [&](const CQvxCurve& curve, int32_t index) {
    int segment = 0;
    CPoint2D f;
    GeoParam position{};
    if (!curve.NearestPoint(point, segment, f, position)) return;
    const double d = Distance(f, point);
    // The strict comparison keeps the earlier loop on a tie: the outline before the holes, and a
    // lower hole index before a higher one.
    if (!found || d < best) best = d, foot = f, loop = index, found = true;
  };
  CQvxCurve outline(-1);
  if (outline.SetPolylineCurve(region.GetCurve())) consider(outline, -1);
  for (int i = 0; i < region.GetRegionLoopCount(); ++i) consider(*region.GetRegionLoop(i), i);
  return found;
}

}  // namespace

bool AddBridgeAt(CQvxCurve& region, const CPoint2D& point, double width, double bridgeHeight) {
  CQvxCurveCamData* cam = region.GetCamData(false);
  CPoint2D foot;
  int32_t loop = -1;
  if (!cam || !NearestOnLoops(region, point, foot, loop)) return false;
  cam->bridges.AddBridge(foot, width, bridgeHeight, -1);
  return true;
}

bool MoveBridge(CQvxCurve& region, const CPoint2D& point, int bridgeIndex) {
  CQvxCurveCamData* cam = region.GetCamData(false);
  CBridge* bridge = cam ? cam->bridges.GetAt(bridgeIndex) : nullptr;
  CPoint2D foot;
  int32_t loop = -1;
  if (!bridge || !NearestOnLoops(region, point, foot, loop)) return false;
  bridge->position = foot;
  bridge->loopIndex = loop;
  // The recorded contour and distance belong to the old position, so the bridge counts as
  // unattached until AttachBridge runs again.
  bridge->attached = 0;
  return true;
}

int PickBridge(CQvxCurve& region, const CPoint2D& point, double maxDistance, bool select, bool toggle) {
  CQvxCurveCamData* cam = region.GetCamData(false);
  if (region.GetKind() != drawing::kKindRegion || !cam) return -1;
  return cam->bridges.PickNearest(point, maxDistance, select, toggle);
}

bool AttachBridge(CBridge& bridge, CQvxCurve& entity, double maxDistance, int32_t toolpathId) {
  bridge.attached = 0;
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return false;
  const CQvxCurves& contours = cam->Paths(kPaths);
  // This start value lies above the limit of 1.2 x maxDistance tested after the loop, so that test
  // decides. With maxDistance 2 the search starts at 30 and a contour is accepted below 2.4.
  double best = (maxDistance + 1) * 10;
  const CQvxCurve* nearest = nullptr;
  CPoint2D nearestFoot;
  GeoParam nearestPosition{};
  int nearestSegment = 0;
  for (int i = 0; i < contours.GetCount(); ++i) {
    const CQvxCurve* c = contours.GetAt(i);
    if (c->IsErased() || c->GetLayer() != -toolpathId || !c->GetCurve()) continue;
    CPoint2D foot;
    GeoParam position{};
    int segment = 0;
    if (!c->NearestPoint(bridge.position, segment, foot, position)) continue;
    const double d = Distance(foot, bridge.position);
    if (d < best) {
      best = d, nearest = c, nearestFoot = foot, nearestPosition = position, nearestSegment = segment;
    }
  }
  if (!nearest || best >= 1.2 * maxDistance) return false;
  // The null start makes this the length from the beginning of the contour to the foot.
  double along = GetCurveLengthBetween(nearest->GetCurve(), nullptr, &nearestPosition);
  CPoint2D start;
  nearest->GetEndPoint(0, start);
  if (Distance(nearestFoot, start) < bridge.width / 2) {
    // Segment 0 means the foot lies just past the start, any other segment that it lies just
    // before the end. With width 5 on a closed contour of length 300, a foot at 1 moves to 2.5 and
    // one at 299 to 297.5. The position is then looked up again to match the new distance.
    along = nearestSegment == 0 ? bridge.width / 2 : GetCurveLength(nearest->GetCurve()) - bridge.width / 2;
    if (!PositionAt(*nearest, along, nearestPosition, nearestFoot, nearestSegment)) return false;
  }
  bridge.attached = 1;
  bridge.contourId = nearest->GetId();
  bridge.foot = nearestFoot;
  bridge.segment = nearestSegment;
  bridge.parameter = nearestPosition.t;
  bridge.footDistance = along;
  return true;
}

void AttachBridges(CQvxCurve& entity, double maxDistance, int32_t toolpathId) {
  if (CQvxCurveCamData* cam = entity.GetCamData(false))
    for (CBridge& b : cam->bridges.items) AttachBridge(b, entity, maxDistance, toolpathId);
}

void MakeBridgedPieces(CQvxCurve& entity, const CToolpath& toolpath, double cutterWidth, bool inchDrawing) {
  const int32_t id = toolpath.id;
  RemoveCamGeometry(entity, kBridgedPieces, id);
  RemoveCamGeometry(entity, kPreDrillPoints, id);
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  if (cam->bridges.GetCount() == 0) {
    StoreBridgedPieceEnds(entity);  // for the other toolpaths' pieces
    return;
  }
  const double w = cutterWidth, r = w / 2, t = MmToUnits(toolpath.tolerance, inchDrawing);
  cam->bridges.ClearAttached();
  // A contour runs about the allowance plus the tool radius away from the region's loop, so the
  // search reaches that far and two tolerances more. A 3 mm tool with no allowance and tolerance
  // 0.01 gives 1.52.
  AttachBridges(entity, MmToUnits(toolpath.allowance, inchDrawing) + r + 2 * t, id);

  std::vector<const CQvxCurve*> contours;
  for (int i = 0; i < cam->Paths(kPaths).GetCount(); ++i) {
    const CQvxCurve* c = cam->Paths(kPaths).GetAt(i);
    if (!c->IsErased() && c->GetLayer() == -id && c->GetCurve()) contours.push_back(c);
  }
  for (const CQvxCurve* contour : contours) {
    // The used marks must be cleared for each contour before NextOnPath walks its bridges. The
    // cuts below take the bridges in the order returned and need their distances to ascend.
    cam->bridges.ClearUsed();
    std::vector<const CBridge*> on;
    while (const CBridge* b = cam->bridges.NextOnPath(contour->GetId())) on.push_back(b);
    const double length = GetCurveLength(contour->GetCurve());
    auto addPiece = [&](double from, double to) {
      // Pieces shorter than the tolerance are dropped; kEps still rejects empty ones when the
      // tolerance is zero.
      if (to - from < t || to - from <= kEps) return;
      GeoCurvePtr piece = SubCurve(*contour, from, to, length);
      if (!piece) return;
      CQvxCurve* e = AddGenerated(entity, kBridgedPieces, id);
      e->SetPolylineCurve(std::move(piece));
      // StoreBridgedPieceEnds pairs a piece with its contour by layer and colour, so the colour
      // must be carried over.
      e->SetColor(contour->GetColor());
    };
    if (on.empty()) {
      addPiece(0, length);
      continue;
    }
    const CBridge& first = *on.front();
    // The tool centre stops half a bridge width plus the tool radius short of the foot, so the
    // full width is left standing. For a foot at 50, width 5 and a 3 mm tool, one piece ends at 46
    // and the next starts at 54.
    if (first.footDistance > first.width / 2 + r + t) addPiece(0, first.footDistance - first.width / 2 - r);
    for (size_t k = 1; k < on.size(); ++k) {
      const CBridge& a = *on[k - 1];
      const CBridge& b = *on[k];
      // Bridges that leave no more than the tolerance between their cuts get no piece between
      // them. With two 5 mm bridges, a 3 mm tool and tolerance 0.01, the feet must be more than
      // 8.01 apart.
      if (b.footDistance - a.footDistance > (a.width + b.width) / 2 + w + t)
        addPiece(a.footDistance + a.width / 2 + r, b.footDistance - b.width / 2 - r);
    }
    const CBridge& last = *on.back();
    if (length - last.footDistance > last.width / 2 + r + t) addPiece(last.footDistance + last.width / 2 + r, length);
  }
  // This comes last because it records the edit stamps of the lists; a piece added afterwards
  // would make the stored data stale.
  StoreBridgedPieceEnds(entity);
}

void GenerateBridgePieces(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll) {
  if (toolpath.kind != CToolpath::kProfile) return;
  const bool inch = drawing.IsInch();
  const double width = toolpath.tool.GetCuttingWidth(toolpath.finalDepth, inch);
  for (int32_t entityId : toolpath.entityIds) {
    CQvxCurve* e = drawing.FindById(entityId);
    if (!e) continue;
    if (regenerateAll) {
      // The old pieces go before MakeBridgedPieces, which returns early for an entity without
      // bridges.
      RemoveCamGeometry(*e, kBridgedPieces, toolpath.id);
      RemoveCamGeometry(*e, kPreDrillPoints, toolpath.id);
    } else if (HasCamGeometry(*e, kBridgedPieces, toolpath.id)) {
      continue;
    }
    MakeBridgedPieces(*e, toolpath, width, inch);
  }
}

}  // namespace cam
