// The undo frames of edits every drawing view makes: the closing of an
// edit, a change made in place to listed objects or to the selection's
// properties, the drop of a grip drag and the vertex stretch.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing_view/drawing_commands.h"
#include "display/grip_dragging.h"
#include "display/grip_picking.h"
#include "display/vertex_stretch.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/byte_stream.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

// The formatter takes its values as a braced list of doubles, where a plain int variable would be
// a narrowing conversion.
double Count(int n) { return static_cast<double>(n); }

}  // namespace

// Two images taken around an edit show whether it altered the stored data, whatever the edit
// itself reports. The entity is not const because its changed mark is cleared for the write and
// then put back.
std::vector<uint8_t> StoredEntityImage(CQvxCurve& e) {
  // The changed mark left out, so that a refused move compares equal.
  const bool changed = e.IsChanged();
  e.SetChanged(false);
  platform::ByteWriter out;
  e.Write(out);
  e.SetChanged(changed);
  return out.TakeBuffer();
}

// A null set is ignored, so the copies already held stay in place.
void CDrawingCommands::TakeMovingCopies(std::unique_ptr<CQvxCurves> copies) {
  if (copies) movingCopies_ = std::move(copies);
}

// The commit comes first because the description is attached to the undo manager's last step. The
// history text is recorded even when show is false; that flag governs the message alone.
void CDrawingCommands::CloseEdit(const std::string& commandText, const std::string& historyText, bool show) {
  CCadDrawing& drawing = Document().Drawing();
  drawing.CommitEdit();
  drawing.GetUndo().SetLastDescription(historyText);
  if (show) WriteMessage(commandText);
}

// Runs an edit as one undo step. The listed entities are saved first; the step is committed if run
// returns true, while false or an exception puts them back. Whatever run changes outside ids is
// not put back here.
bool EditEntitiesInPlace(CCadDrawing& drawing, const std::vector<int32_t>& ids, const std::function<bool()>& run) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !run) return false;
  c->SetChangedAll(false);
  drawing.BeginUndoStep(CUndoStep::kModify);
  // The undo step keeps its own record for a later undo; these private copies serve the immediate
  // put-back.
  std::vector<std::pair<int32_t, std::unique_ptr<CQvxCurve>>> before;
  for (int32_t id : ids) {
    const int at = c->FindIndexById(id);
    if (at < 0) continue;
    const CQvxCurve& e = *c->GetAt(at);
    drawing.GetCurrentStep()->SaveEntity(e, at);
    before.emplace_back(id, CQvxCurve::ConstructTemp());
    before.back().second->CopyFrom(e);
  }
  // Entities are looked up again by id, since run may have rearranged the collection. One that run
  // deleted is skipped, not created again.
  const auto putBack = [&] {
    for (const auto& [id, state] : before)
      if (CQvxCurve* e = c->FindById(id)) e->CopyFrom(*state);
    drawing.ResetUndo();
  };
  bool changed = false;
  try {
    changed = run();
  } catch (...) {
    putBack();
    throw;
  }
  if (!changed) {
    putBack();
    return false;
  }
  drawing.CommitEdit();
  return true;
}

// The ids and their count are taken before run, so the result is the size of the selection at the
// start even if the callback alters the selection.
int EditSelectionProperties(CCadDrawing& drawing, const std::function<bool()>& run) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !run) return 0;
  std::vector<int32_t> ids;
  for (int i = 0; i < c->GetCount(); ++i)
    if (c->GetAt(i)->IsSelected()) ids.push_back(c->GetAt(i)->GetId());
  const int n = static_cast<int>(ids.size());
  if (!EditEntitiesInPlace(drawing, ids, run)) return 0;
  drawing.GetUndo().SetLastDescription(CDrawingCommands::FormatTextValues(tid::kModifiedObjects, {Count(n)}));
  return n;
}

// Returns how many grip moves altered stored data, not how many entities: two effective grips on
// one entity count 2. An id takes part if it is found both in accepted and in the drawing.
int MoveHeldGrips(CCadDrawing& drawing, const display::GripHits& held, const CQvxCurves& accepted,
                  const CPoint2D& point) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
  struct Grip {
    int32_t id;
    int characteristic, grip;
  };
  std::vector<Grip> grips;
  std::vector<int32_t> ids;
  const auto take = [&](const display::GripHitList& list, bool characteristic) {
    for (size_t i = 0; i < list.ids.size(); ++i) {
      const int32_t id = list.ids[i];
      if (!accepted.FindById(id) || !c->FindById(id)) continue;
      // One of the two indices is -1: index 3 becomes {id, 3, -1} for a characteristic point and
      // {id, -1, 3} for a plain grip.
      grips.push_back({id, characteristic ? list.indices[i] : -1, characteristic ? -1 : list.indices[i]});
      // However many of its grips are held, an entity is listed once and so saved once for undo.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  };
  take(held.characteristic, true);
  take(held.grips, false);
  if (grips.empty()) return 0;
  int moved = 0;
  const bool done = EditEntitiesInPlace(drawing, ids, [&] {
    // The backup writer must not walk an entity while it is rebuilt.
    const CCadDrawing::EditLock lock(drawing);
    for (const Grip& g : grips) {
      CQvxCurve& e = *c->FindById(g.id);
      // A refused move leaves the entity as it was: it does not count.
      const std::vector<uint8_t> was = StoredEntityImage(e);
      // The image is taken anew for each grip, so a second grip of the same entity is compared
      // with the state the first one left.
      display::MoveGrip(e, point.x, point.y, g.characteristic, g.grip, nullptr);
      if (StoredEntityImage(e) != was) ++moved;
    }
    return moved > 0;
  });
  if (!done) return 0;
  drawing.GetUndo().SetLastDescription(CDrawingCommands::FormatTextValues(tid::kMovingVertices, {Count(moved)}));
  return moved;
}

// Counts vertices by entity: when the stored image of an entity with three listed vertices
// changes, all three are added to the result.
int StretchSelectedVertices(CCadDrawing& drawing, const display::SelectedVertexArray& vertices, double dx, double dy) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
  // The records are sorted by entity: one run of vertex indices per entity.
  std::vector<std::pair<int32_t, std::vector<int>>> runs;
  for (int i = 0; i < vertices.GetCount(); ++i) {
    const display::SelectedVertexRecord& r = vertices.GetAt(i);
    if (!c->FindById(r.entityId)) continue;
    // Records (5,0), (5,2), (9,1) become the runs 5:{0,2} and 9:{1}. The sorting matters: split
    // records of one entity would open two runs and save it twice.
    if (runs.empty() || runs.back().first != r.entityId) runs.emplace_back(r.entityId, std::vector<int>{});
    runs.back().second.push_back(r.vertexIndex);
  }
  std::vector<int32_t> ids;
  for (const auto& run : runs) ids.push_back(run.first);
  int moved = 0;
  const bool done = EditEntitiesInPlace(drawing, ids, [&] {
    const CCadDrawing::EditLock lock(drawing);
    for (const auto& [id, indices] : runs) {
      CQvxCurve& e = *c->FindById(id);
      const std::vector<uint8_t> was = StoredEntityImage(e);
      display::StretchVertices(e, dx, dy, indices);
      if (StoredEntityImage(e) != was) moved += static_cast<int>(indices.size());
    }
    return moved > 0;
  });
  if (!done) return 0;
  drawing.GetUndo().SetLastDescription(CDrawingCommands::FormatTextValues(tid::kMovingVertices, {Count(moved)}));
  return moved;
}

// Each copy is rebuilt from its source before it is stretched, so offsets do not add up: a call
// with dx 5 followed by one with dx 8 leaves the copy 8 away, not 13.
void StretchPreviewCopies(const CQvxCurves& drawing, const display::SelectedVertexArray& vertices, CQvxCurves& copies,
                          double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  for (int i = 0; i < copies.GetCount(); ++i) {
    CQvxCurve& copy = *copies.GetAt(i);
    const CQvxCurve* source = drawing.FindById(copy.GetId());
    if (!source) continue;
    std::vector<int> indices;
    for (int v = 0; v < vertices.GetCount(); ++v)
      if (vertices.GetAt(v).entityId == copy.GetId()) indices.push_back(vertices.GetAt(v).vertexIndex);
    const bool selected = copy.IsSelected();
    // The id and the selection are set again after the copying, so the copy keeps them whatever
    // CopyFrom brings over.
    copy.CopyFrom(*source);
    copy.SetId(source->GetId());
    CQvxCurve::SelectEntity(copy, selected, 0);
    display::StretchVertices(copy, dx, dy, indices);
  }
}

bool CDrawingCommands::EditSelectionProperties(const std::function<bool()>& dialog) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  const int n = drawing_view::EditSelectionProperties(Document().Drawing(), dialog);
  if (n > 0) WriteMessage(FormatTextValues(tid::kModifyingObjects, {Count(n)}));
  EndCommand(true, true, true, true);
  return n > 0;
}

}  // namespace drawing_view
