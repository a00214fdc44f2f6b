#pragma once
// Bridges of a region met by the contours of a profile toolpath: attachment
// to the nearest contour and the cut of each contour into the pieces that
// run between bridges.

#include <cstdint>

#include "geometry/point2d.h"

class CQvxCurve;
class CQvxCurves;
class CToolpath;
struct CBridge;

namespace cam {

// Region bridges placed by the user: on the nearest point of the nearest
// loop (outline or hole) of a region with CAM data; false otherwise.
bool AddBridgeAt(CQvxCurve& region, const CPoint2D& point, double width, double bridgeHeight);
// The bridge moves onto the nearest loop and records it (-1 the outline).
bool MoveBridge(CQvxCurve& region, const CPoint2D& point, int bridgeIndex);
// The nearest bridge's index, -1 when the entity is no region or has none.
int PickBridge(CQvxCurve& region, const CPoint2D& point, double maxDistance, bool select, bool toggle);

// Attaches the bridge to the nearest contour of the entity's path list 1
// generated for toolpath toolpathId; unattached when that is 1.2 x
// maxDistance away or more. A foot point within half the bridge width of a
// contour's start is moved off it, so no bridge straddles the start.
bool AttachBridge(CBridge& bridge, CQvxCurve& entity, double maxDistance, int32_t toolpathId);
void AttachBridges(CQvxCurve& entity, double maxDistance, int32_t toolpathId);

// The pieces of the toolpath's contours between the entity's bridges, into
// path list 2; cutterWidth and the toolpath's values in drawing units.
void MakeBridgedPieces(CQvxCurve& entity, const CToolpath& toolpath, double cutterWidth, bool inchDrawing);

// MakeBridgedPieces on every entity of a profile toolpath; with
// regenerateAll the toolpath's pieces and pre-drill points go first,
// otherwise an entity that has pieces of the toolpath keeps them.
void GenerateBridgePieces(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll);

}  // namespace cam
