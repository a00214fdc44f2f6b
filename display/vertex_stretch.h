#pragma once
// Selected vertices (characteristic points of several entities) and the
// stretch that moves a list of them on one entity. Each view owns one set;
// the undo history replays a recorded stretch through StretchVertices.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point2d.h"

class CQvxCurve;
struct CRectD;
struct GeoCurve;

namespace display {

struct SelectedVertexRecord {
  int32_t entityId = -1;
  int32_t vertexIndex = -1;
  CPoint2D position;  // where the vertex was when it was selected
};

// Sorted by entity id, then vertex index; no key twice.
class SelectedVertexArray {
 public:
  SelectedVertexArray() = default;
  SelectedVertexArray(const SelectedVertexArray&) = delete;
  SelectedVertexArray& operator=(const SelectedVertexArray&) = delete;

  // The record's index when found, else where the key would be inserted.
  int Find(int32_t entityId, int32_t vertexIndex, bool& found) const;
  // -1 when the key is present; otherwise the index of the new record.
  int Add(int32_t entityId, int32_t vertexIndex, const CPoint2D& position);
  void RemoveAt(int index);
  void RemoveAll() { records_.clear(); }
  void RemoveEntity(int32_t entityId);

  int GetCount() const { return static_cast<int>(records_.size()); }
  const SelectedVertexRecord& GetAt(int index) const { return *records_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<SelectedVertexRecord>> records_;
};

// Adds every characteristic point of the entity inside the rectangle (with
// toggle: removes those already present instead).
void SelectCharacteristicPointsInRect(const CQvxCurve& entity, const CRectD& rect, bool toggle,
                                      SelectedVertexArray& set);
// The same for the points inside the closed outline of another entity.
void CollectGripsInside(const CQvxCurve& entity, const CQvxCurve& outline, bool toggle, SelectedVertexArray& set);

// Moves the listed characteristic points of the entity by (dx, dy), then
// drops its caches and sets its changed flag. A region the stretch would
// make invalid is restored, as a grip drag restores it.
void StretchVertices(CQvxCurve& entity, double dx, double dy, const std::vector<int>& vertices);
// Polyline curves only: the listed vertices move, bulges unchanged.
void StretchCurveVertices(CQvxCurve& entity, GeoCurve* curve, double dx, double dy, const std::vector<int>& vertices);
bool MoveCurveVertex(GeoCurve* curve, double dx, double dy, int index);
// The region case; the region's validity after the move (before any restore).
bool StretchRegionVertices(CQvxCurve& entity, double dx, double dy, const std::vector<int>& vertices);

}  // namespace display
