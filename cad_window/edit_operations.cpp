// The edit operations of the CAD view that the commands call once they have
// their input: mirror, erase, the closing of an edit, and copy and paste
// through the scratch file with the words and states that drive them.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "cad_window/cad_commands.h"
#include "cad_window/clipboard_scratch.h"
#include "display/grip_dragging.h"
#include "display/grip_picking.h"
#include "display/vertex_stretch.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

namespace cad_window {
namespace tid = platform::text_id;

namespace {

// Unit factors this close count as equal: no scaling on paste.
constexpr double kSameUnits = 1e-7;

double Count(int n) { return static_cast<double>(n); }

// Print areas are passed over, so a selection holding only a print area gives 0: EraseSelection
// then does nothing, and the ERASE word asks for objects first.
int CountErasable(const CQvxCurves& c) {
  int n = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve* e = c.GetAt(i);
    if (e->IsSelected() && e->GetKind() != drawing::kKindPrintArea) ++n;
  }
  return n;
}

// Takes the smaller value of each pair, so either order of top and bottom works: left 10, right 2,
// top 0, bottom 5 gives (2, 0).
CPoint2D LowerLeft(const CRectD& r) { return CPoint2D(std::min(r.left, r.right), std::min(r.top, r.bottom)); }

// The entity as a file holds it, the changed mark left out, so that a move
// that was refused compares equal to the state before it.
std::vector<uint8_t> StoredImage(CQvxCurve& e) {
  // The mark is cleared just for the write and then put back, so taking an image leaves the
  // entity's own state alone.
  const bool changed = e.IsChanged();
  e.SetChanged(false);
  platform::ByteWriter out;
  e.Write(out);
  e.SetChanged(changed);
  return out.TakeBuffer();
}

}  // namespace

// The commit comes first, because the description is set on the last undo step, which is then the
// one just committed. The command text goes to the command line now if show is set; the history
// text stays with the step.
void CViewCadCommands::CloseEdit(const std::string& commandText, const std::string& historyText, bool show) {
  CCadDrawing& drawing = host_.Drawing();
  drawing.CommitEdit();
  drawing.GetUndo().SetLastDescription(historyText);
  if (show) WriteMessage(commandText);
}

bool CViewCadCommands::MirrorSelection(const CPoint2D& first, const CPoint2D& second, bool copy) {
  if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) || !std::isfinite(second.y))
    return false;
  const auto edit = copy ? EachCopy([&](CQvxCurve& e) { return drawing::MirrorEntity(e, first, second); })
                         : [&](const std::vector<int32_t>& ids) {
                             return host_.Drawing().MirrorEntities(ids, first, second);
                           };
  return RunSelectionEdit(edit, copy, tid::kMirroredObjects, tid::kMirroringObjects);
}

// The count is taken before anything is erased, as the question and the messages need it. With 0
// it returns without EndCommand, so a running command goes on.
int CViewCadCommands::EraseSelection() {
  CCadDrawing& drawing = host_.Drawing();
  CQvxCurves* c = drawing.GetCollection();
  const int n = c ? CountErasable(*c) : 0;
  if (n == 0) return 0;
  bool definitive = false;
  if (n >= kEraseQuestionCount) {
    // No is the default: it keeps the objects for undo.
    definitive = platform::Ask(FormatTextValues(tid::kEraseDefinitelyQuestion, {Count(n)}), platform::Buttons::YesNo,
                               platform::Answer::No) == platform::Answer::Yes;
  }
  // Yes deletes outright and without CommitEdit, so the drawing is marked as modified here. No
  // does not cancel: the other branch still erases, as a step that can be undone.
  if (definitive) {
    {
      const CCadDrawing::EditLock lock(drawing);
      c->DeleteSelected(false);
    }
    drawing.MarkModified();
  } else {
    drawing.EraseSelected(false);
    CloseEdit(FormatTextValues(tid::kDeletedObjects, {Count(n)}), FormatTextValues(tid::kRestoredObjects, {Count(n)}),
              true);
  }
  EndCommand(true, true, true, true);
  return n;
}

// Runs an edit that changes entities where they stand and commits it as one undo step. Each listed
// entity is saved twice: in the undo step, and in a private copy from which a refused or throwing
// run is rolled back. The ids must name every entity that run may change, because others are
// neither saved nor restored. Ids not in the drawing are skipped.
bool EditEntitiesInPlace(CCadDrawing& drawing, const std::vector<int32_t>& ids, const std::function<bool()>& run) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !run) return false;
  c->SetChangedAll(false);
  drawing.BeginUndoStep(CUndoStep::kModify);
  std::vector<std::pair<int32_t, std::unique_ptr<CQvxCurve>>> before;
  for (int32_t id : ids) {
    const int at = c->FindIndexById(id);
    if (at < 0) continue;
    const CQvxCurve& e = *c->GetAt(at);
    drawing.GetCurrentStep()->SaveEntity(e, at);
    before.emplace_back(id, CQvxCurve::ConstructTemp());
    before.back().second->CopyFrom(e);
  }
  // Entities are looked up again by id, so one that run has removed is skipped and no pointer from
  // before the edit is used.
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

// The ids are gathered before run starts, so a change of selection inside it does not alter which
// entities are saved. The result counts the entities selected at the start, print areas included,
// even if run changed only some.
int EditSelectionProperties(CCadDrawing& drawing, const std::function<bool()>& run) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !run) return 0;
  std::vector<int32_t> ids;
  for (int i = 0; i < c->GetCount(); ++i)
    if (c->GetAt(i)->IsSelected()) ids.push_back(c->GetAt(i)->GetId());
  const int n = static_cast<int>(ids.size());
  if (!EditEntitiesInPlace(drawing, ids, run)) return 0;
  drawing.GetUndo().SetLastDescription(CViewCadCommands::FormatTextValues(tid::kModifiedObjects, {Count(n)}));
  return n;
}

// Returns the number of grip moves that took effect. Grips of entities that are not accepted or no
// longer in the drawing are dropped first; if every move is refused, nothing is committed.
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
      // The index that is -1 tells which list the grip did not come from. Characteristic grip 2 of
      // entity 7 becomes {7, 2, -1} and ordinary grip 0 becomes {7, -1, 0}, while ids takes 7
      // once, so it is saved once.
      grips.push_back({id, characteristic ? list.indices[i] : -1, characteristic ? -1 : list.indices[i]});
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
      // Only ids found in the drawing were taken, so the result is not tested. Two moved grips of
      // one entity count as two.
      CQvxCurve& e = *c->FindById(g.id);
      // A refused move leaves the entity as it was: it does not count.
      const std::vector<uint8_t> was = StoredImage(e);
      display::MoveGrip(e, point.x, point.y, g.characteristic, g.grip, nullptr);
      if (StoredImage(e) != was) ++moved;
    }
    return moved > 0;
  });
  if (!done) return 0;
  drawing.GetUndo().SetLastDescription(CViewCadCommands::FormatTextValues(tid::kMovingVertices, {Count(moved)}));
  return moved;
}

int StretchSelectedVertices(CCadDrawing& drawing, const display::SelectedVertexArray& vertices, double dx, double dy) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
  // The records are sorted by entity: one run of vertex indices per entity.
  std::vector<std::pair<int32_t, std::vector<int>>> runs;
  for (int i = 0; i < vertices.GetCount(); ++i) {
    const display::SelectedVertexRecord& r = vertices.GetAt(i);
    if (!c->FindById(r.entityId)) continue;
    // Looking at the last run is enough for sorted records: (5, 1), (5, 2), (8, 0) give 5 with {1,
    // 2} and 8 with {0}. Unsorted records could split an entity into several runs and save it more
    // than once.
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
      const std::vector<uint8_t> was = StoredImage(e);
      display::StretchVertices(e, dx, dy, indices);
      // The count goes by entity: if 5 with two indices changes and 8 with one does not, moved is
      // 2.
      if (StoredImage(e) != was) moved += static_cast<int>(indices.size());
    }
    return moved > 0;
  });
  if (!done) return 0;
  drawing.GetUndo().SetLastDescription(CViewCadCommands::FormatTextValues(tid::kMovingVertices, {Count(moved)}));
  return moved;
}

bool CViewCadCommands::EditSelectionProperties(const std::function<bool()>& dialog) {
  // The namespace is spelled out because the plain name would find this method instead.
  const int n = cad_window::EditSelectionProperties(host_.Drawing(), dialog);
  if (n > 0) WriteMessage(FormatTextValues(tid::kModifyingObjects, {Count(n)}));
  EndCommand(true, true, true, true);
  return n > 0;
}

// ---------------------------------------------------------------- scratch file

bool CViewCadCommands::CopyCurvesMapFile() {
  // The base point is written along with the entities, so CopyBasePoint must be set before the
  // call. A path in scratchFilePath takes precedence over the default one.
  try {
    const platform::WaitCursor wait;
    CQvxCurves* c = host_.Drawing().GetCollection();
    if (!c) return false;
    std::string error;
    if (!WriteScratchFile(scratchFilePath.empty() ? ScratchFilePath() : scratchFilePath, *c, CopyBasePoint(), false,
                          &error)) {
      platform::ShowError(error);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    host_.ReportException("CViewCad::CopyCurvesMapFile", e);
    return false;
  }
}

// Fills movingCopies_ from the scratch file, converted to the drawing's units. Copies and base
// point are replaced only at the end, so a file that cannot be used leaves the former ones in
// place.
bool CViewCadCommands::ClipboardMapFileToCurveDin() {
  try {
    const platform::WaitCursor wait;
    std::string error;
    std::optional<ScratchContent> content =
        ReadScratchFile(scratchFilePath.empty() ? ScratchFilePath() : scratchFilePath, &error);
    const CQvxCurves* target = host_.Drawing().GetCollection();
    double factor = 1.0;
    if (content && target && !PasteUnitFactor(content->entities->unitFactor, target->unitFactor, factor)) {
      error = "the units of the copy or of this drawing are not valid";
      content.reset();
    }
    if (!content || !target) {
      // A missing file is no fault of anyone's; anything else is told.
      if (!error.empty() && platform::paths::FileExists(scratchFilePath.empty() ? ScratchFilePath() : scratchFilePath))
        WriteMessage(error);
      return false;
    }
    CPoint2D base = content->base;
    // With a factor of 25.4 a base offset of (2, 1) becomes (50.8, 25.4). A factor within 1e-7 of
    // 1 leaves the coordinates exactly as read.
    if (std::fabs(factor - 1.0) > kSameUnits) {
      content->entities->ScaleAll(base, factor);
      // The base point is an offset from the objects: it is a length too.
      base = CPoint2D(base.x * factor, base.y * factor);
    }
    if (content->stripCam)
      for (int i = 0; i < content->entities->GetCount(); ++i) content->entities->GetAt(i)->DeleteCamData();
    content->entities->RecomputeExtents(false);
    CopyBasePoint() = base;
    if (content->entities) movingCopies_ = std::move(content->entities);
    return true;
  } catch (const std::exception& e) {
    host_.ReportException("CViewCad::ClipboardMapFileToCurveDin", e);
    return false;
  }
}

// Moves the copies so that their lower left corner plus the stored offset lands on point. Corner
// (10, 20), offset (3, 4) and point (100, 100) give a shift of (87, 76). The shift is measured
// from where the copies are now, so repeated calls do not add up. Null extents or a non-finite
// shift move nothing.
void CViewCadCommands::PlaceMovingCopiesAt(const CPoint2D& point) {
  if (movingCopies_->GetCount() == 0) return;
  movingCopies_->RecomputeExtents(false);
  const CRectD box = movingCopies_->GetCachedExtents();
  if (box.IsNull()) return;
  const CPoint2D corner = LowerLeft(box);
  const CPoint2D& offset = CopyBasePoint();
  const double dx = point.x - (corner.x + offset.x), dy = point.y - (corner.y + offset.y);
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  movingCopies_->MoveAll(dx, dy);
  movingCopies_->RecomputeExtents(false);
}

bool CViewCadCommands::CommitMovingCopies(int doneId, int undoId) {
  const int n = movingCopies_->CountLive();
  if (n == 0) {
    WriteMessage(tid::kActionNotCompleted);
    return false;
  }
  CCadDrawing& drawing = host_.Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return false;
  // "Select last modified objects" finds exactly the added ones afterwards.
  c->SetChangedAll(false);
  movingCopies_->SelectAll(false, 0);
  drawing.BeginUndoStep(CUndoStep::kGeneric);
  {
    const CCadDrawing::EditLock lock(drawing);
    // Merged entities are recognised by their ids: with the counter at 40, three copies get 41 to
    // 43, and the walk from the end stops at the first id of 40 or less. This relies on Merge
    // appending them with ids above the mark.
    const int32_t mark = c->GetIdCounter();
    // Layers, linetypes and hatch styles are mapped by name; the objects
    // then go to the current layer.
    c->Merge(*movingCopies_, false, nullptr, false);
    const int16_t current = c->GetLayers() ? static_cast<int16_t>(c->GetLayers()->GetCurrentIndex()) : 0;
    for (int i = c->GetCount() - 1; i >= 0 && c->GetAt(i)->GetId() > mark; --i) {
      c->GetAt(i)->SetLayer(current);
      c->GetAt(i)->SetChanged(true);
    }
  }
  CloseEdit(FormatTextValues(doneId, {Count(n)}), FormatTextValues(undoId, {Count(n)}), true);
  ClearMovingCopies();
  host_.LayersChanged();
  host_.Redraw(false);
  return true;
}

bool CViewCadCommands::InsertPastedCurves() { return CommitMovingCopies(tid::kPastedObjects, tid::kPastingObjects); }

bool CViewCadCommands::MergeGeneratedEntities(int doneId, int undoId) { return CommitMovingCopies(doneId, undoId); }

// ---------------------------------------------------------------- words and states

bool CViewCadCommands::EditWord(const std::string& word) {
  // True means that the word was handled here, even if permission was refused or the action
  // failed; false leaves it to the caller.
  CCadDrawing& drawing = host_.Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return false;
  const int selected = CountErasable(*c);
  if (word == "COPYCLIP" || word == "CUTCLIP") {
    const bool cut = word == "CUTCLIP";
    if (cut && !host_.CheckLayerPermissions(word, commandCode)) return true;
    // A zero offset makes the lower left corner itself the base point, so a later PASTECLIP puts
    // that corner on the picked point.
    CopyBasePoint() = CPoint2D(0, 0);
    // A cut whose copy was not written keeps the objects.
    if (!CopyCurvesMapFile()) {
      WriteMessage(tid::kActionNotCompleted);
    } else if (!cut) {
      WriteMessage(FormatTextValues(tid::kCopiedObjects, {Count(selected)}));
    } else if (selected > 0) {
      drawing.EraseSelected(false);
      CloseEdit(FormatTextValues(tid::kCutObjects, {Count(selected)}),
                FormatTextValues(tid::kCuttingObjects, {Count(selected)}), true);
    }
    EndCommand(cut, cut, false, true);
    return true;
  }
  // The file is not written yet: the offset is known only when state 162 receives the base point.
  if (word == "COPYBASE") {
    WriteMessage(FormatTextValues(tid::kCopiedObjects, {Count(selected)}));
    EndCommand(false, false, false, true);
    commandCode = kCodeCopyBase;
    BeginCommandStep(162, tid::kInsertionPointPrompt);
    return true;
  }
  if (word == "PASTECLIP" || word == "PASTEORIG") {
    const bool original = word == "PASTEORIG";
    if (original && !host_.CheckLayerPermissions(word, commandCode)) return true;
    c->SelectAll(false, 0);
    c->SetChangedAll(false);
    EndCommand(false, true, true, false);
    commandCode = kCodePaste;
    if (!ClipboardMapFileToCurveDin()) {
      WriteMessage(tid::kActionNotCompleted);
      EndCommand(false, false, false, true);
      return true;
    }
    // PASTEORIG commits the copies at the coordinates they were read with; PASTECLIP places them
    // at the cursor and waits for a point in state 161.
    if (original) {
      InsertPastedCurves();
      EndCommand(true, true, false, true);
      return true;
    }
    movingCopies_->SelectAll(true, 0);
    PlaceMovingCopiesAt(cursorPoint);
    pointStage = 1;
    BeginCommandStep(161, tid::kInsertionPointPrompt);
    return true;
  }
  if (word == "ERASE") {
    if (!host_.CheckLayerPermissions(word, commandCode)) return true;
    if (selected == 0) {
      SelectObjectsForCommand(word, tid::kActionRemove);
      return true;
    }
    EraseSelection();
    return true;
  }
  if (word == "MIRROR") {
    if (commandCode != kCodeNone || state != 0) EndCommand(false, true, true, false);
    c->SetChangedAll(false);
    if (selected == 0) {
      SelectObjectsForCommand(word, tid::kActionMirror);
      return true;
    }
    commandCode = kCodeMirror;
    c->LimitGrips(0);
    host_.Redraw(false);
    BeginCommandStep(165, tid::kMirrorFirstPrompt);
    return true;
  }
  return false;
}

bool CViewCadCommands::EditStatePoint(const CPoint2D& p) {
  switch (state) {
    case 161:
      PlaceMovingCopiesAt(p);
      InsertPastedCurves();
      EndCommand(true, true, false, true);
      return true;
    case 162: {
      CQvxCurves* c = host_.Drawing().GetCollection();
      if (!c) return true;
      c->RecomputeExtents(true);
      const CRectD box = c->GetCachedExtents();
      const CPoint2D corner = box.IsNull() ? CPoint2D(0, 0) : LowerLeft(box);
      // This is the offset that PlaceMovingCopiesAt adds back: corner (10, 20) and point (13, 24)
      // give (3, 4).
      CopyBasePoint() = CPoint2D(p.x - corner.x, p.y - corner.y);
      if (!CopyCurvesMapFile()) WriteMessage(tid::kActionNotCompleted);
      c->RecomputeExtents(false);
      EndCommand(true, true, false, true);
      return true;
    }
    case 165:
      firstPoint = p;
      BeginCommandStep(166, tid::kMirrorSecondPrompt);
      return true;
    case 166:
      // Points this close together define no usable mirror axis, so the second one is asked for
      // again and the first is kept.
      if (std::hypot(p.x - firstPoint.x, p.y - firstPoint.y) <= drawingTolerance) {
        BeginCommandStep(166, tid::kMirrorSecondPrompt);
        return true;
      }
      secondPoint = p;
      BeginCommandStepChoice(167, tid::kMirrorCopyPrompt, copyFlag ? "Y" : "N");
      return true;
    default:
      return false;
  }
}

bool CViewCadCommands::EditStateWord(const std::string& word) {
  if (state != 167) return false;
  // The choice is an index into "NY": N gives 0 and Y gives 1. An answer that does not parse
  // leaves state 167 waiting.
  int choice = copyFlag ? 1 : 0;
  if (!ParseChoice(word, "NY", choice)) return false;
  copyFlag = choice == 1;
  MirrorSelection(firstPoint, secondPoint, copyFlag);
  EndCommand(true, true, false, true);
  return true;
}

}  // namespace cad_window
