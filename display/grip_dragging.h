#pragma once
// Dragging the handles of an entity: characteristic points (type 1), grip
// points (type 2) and the arc radius grips (type 3). The views call MoveGrip
// for every grip hit on every mouse move and once more at the drop; the undo
// history replays a recorded drag through it without drag memory.

#include <string>
#include <vector>

#include "geometry/point2d.h"

class CQvxCurve;
namespace drawing {
struct Services;
}

namespace display {

class CDrawingContext;

// One entry per grip hit of the current drag. Slot 0 belongs to the arc that
// ends at the dragged vertex (and to an arc entity's one arc), slot 1 to the
// arc that starts there. The first call of a drag remembers each arc's
// midpoint, so that the arc keeps passing through it however often the
// entity is rebuilt.
struct GripDragEntry {
  CPoint2D through[2];
  bool remembered[2] = {false, false};
};

class GripDragMemory {
 public:
  // Empties the memory and adds one empty entry per grip hit.
  void Reset(int hits) { entries_.assign(static_cast<size_t>(hits > 0 ? hits : 0), GripDragEntry{}); current_ = 0; }
  // The entry the next call works with.
  void Select(int index) { current_ = index; }
  GripDragEntry* Current() {
    return current_ >= 0 && current_ < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(current_)]
                                                                        : nullptr;
  }
  int GetCount() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<GripDragEntry> entries_;
  int current_ = 0;
};

// What a drag hands back to the view, each optional: the rubber band (a
// line from a reference point to the cursor), the status-bar text and the
// reference points A and B. For the type-1 drag of points, texts and
// attributes B is an input: the start of the rubber band.
struct GripDragOutputs {
  CQvxCurve* rubberBand = nullptr;
  std::string* status = nullptr;
  CPoint2D* a = nullptr;
  CPoint2D* b = nullptr;
};

// Moves characteristic point `characteristic` and then grip point `grip`
// (each skipped when negative) to (x, y); afterwards the tessellation, grip
// cache and display caches are dropped and the changed flag set. Nothing
// happens to an entity without a curve. Refused moves leave it as it was.
void MoveGrip(CQvxCurve& entity, double x, double y, int characteristic, int grip, const CDrawingContext* dc,
              const GripDragOutputs& out = {}, GripDragMemory* memory = nullptr);
void MoveGripPoint(CQvxCurve& entity, double x, double y, int index, const GripDragOutputs& out,
                   GripDragMemory* memory);
void MoveGripFinish(CQvxCurve& entity, double x, double y, int index, const CDrawingContext* dc,
                    const GripDragOutputs& out, GripDragMemory* memory);

// Arc radius grip: the arc keeps its centre, start angle and sweep and takes
// the distance from the centre to (x, y) as its radius. False (unchanged)
// for another kind, a negative index or a radius below the coincidence length.
bool FitArcThroughPoint(CQvxCurve& entity, double x, double y, int index, const CDrawingContext* dc,
                        const GripDragOutputs& out = {});

// How dimensions (whose kinds live a layer above) take a grip drag: their
// payloads implement it; one that does not is left alone. The kind moves
// its definition points and then updates itself.
class DimensionGripEditor {
 public:
  virtual ~DimensionGripEditor() = default;
  virtual void MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) = 0;
  virtual void MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double dx, double dy) = 0;
};

// Lets the undo history replay grip drags, vertex stretches and text
// formats through the operations here (the grip edits of the services).
void AddGripEditing(drawing::Services& services);

}  // namespace display
