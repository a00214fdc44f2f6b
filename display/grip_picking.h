#pragma once
// Which of an entity's handles (the three lists of display/entity_grips.h)
// lie under the cursor, for a pick radius in drawing units.

#include <cstdint>
#include <vector>

class CQvxCurve;
class CQvxCurves;

namespace display {

class CDrawingContext;

// Entity ids with the parallel handle indices of one handle list.
struct GripHitList {
  std::vector<int32_t> ids;
  std::vector<int32_t> indices;
  bool empty() const { return ids.empty(); }
  void clear() {
    ids.clear();
    indices.clear();
  }
  void push_back(int32_t id, int32_t index) {
    ids.push_back(id);
    indices.push_back(index);
  }
};

// One pair per handle list.
struct GripHits {
  GripHitList characteristic, grips, arcRadius;
  void clear() {
    characteristic.clear();
    grips.clear();
    arcRadius.clear();
  }
};

// The acceptance test of a handle at (hx, hy), shared with object snap:
// inside the box of half side r around (x, y) (not tested when r <= 0) and
// strictly nearer than best (a squared distance), which then becomes its
// squared distance; the handle's position goes to (outX, outY).
bool AcceptHandle(double hx, double hy, double x, double y, double r, double& best, double& outX, double& outY);

// Appends the accepted handles of the entity to hits (which is not emptied):
// the characteristic points (a repeated point at the same distance too), the
// nearest grip point only when no characteristic point was taken (a spline's
// tangent handle replaces its control point), then the arc radius grips that
// are nearer than what was taken. (outX, outY): the last accepted handle.
bool PickGripPoints(CQvxCurve& entity, double x, double y, double r, GripHits& hits, double& outX, double& outY,
                    const CDrawingContext* dc);

// The nearest handle of all three lists together: each index output is that
// of the last handle accepted from its list, or -1.
bool FindGripNear(CQvxCurve& entity, double x, double y, double r, int& characteristicIndex, int& gripIndex,
                  int& arcRadiusIndex, double& outX, double& outY, const CDrawingContext* dc);

// Over the pickable entities of a collection that show their grips (selected
// and highlighted): hits is emptied, every such entity picked, and then only one list kept: the grip points when there are any,
// else the characteristic points, else the arc radius grips.
bool CollectGripHits(CQvxCurves& entities, double x, double y, double r, GripHits& hits, double& outX,
                     double& outY, const CDrawingContext* dc);

}  // namespace display
