/*
 * Records edits as steps and plays them backwards and forwards. Pushing a step closes it, which
 * takes the snapshots its kind needs, and puts it at the front of the undo list. Undo either loads
 * the closing snapshot of the step below or reverses the newest step itself, then moves that step
 * to the redo list; Redo moves it back and reapplies it. Undoing also writes the states that redo
 * reads later, so a step must be restored before it is reapplied. The oldest step on the undo list
 * is the base state and is not undone.
 */
#include "drawing/undo_manager.h"

#include <algorithm>
#include <cmath>

#include "drawing/block_table.h"
#include "drawing/drawing_services.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace {

const drawing::GripEditHooks& InstalledHooks() { return drawing::GetServices().gripEdits; }

// Zero, negative numbers and anything above 19 count as generic, so an unknown kind such as 25 is
// still covered by snapshots.
bool IsGenericKind(int32_t kind) { return kind <= 0 || kind > CUndoStep::kToolpaths; }

// Kinds whose close and restore use the snapshot rules.
bool UsesSnapshots(int32_t kind) {
  // kModify, kCreateBlock and kEditBlock use streams as well, but handle them in their own cases
  // and leave Restore and Reapply before the shared snapshot code.
  return kind == CUndoStep::kErase || kind == CUndoStep::kWhole || kind == CUndoStep::kModifyAppend ||
         kind == CUndoStep::kBlockTable || IsGenericKind(kind);
}

}  // namespace


namespace {

// Kind 2: every recorded handle of the step moved to p, the entities selected again.
void ReplayGrips(CQvxCurves& collection, const CUndoStep& step, const CPoint2D& p) {
  // The hook must be installed: calling an empty std::function throws. Restore and Reapply both
  // test KindSupported before they get here.
  const auto& move = InstalledHooks().moveGrip;
  auto replay = [&](const std::vector<int32_t>& ids, const std::vector<int32_t>& values, bool characteristic) {
    for (size_t i = 0; i < ids.size() && i < values.size(); ++i) {
      CQvxCurve* e = collection.FindById(ids[i]);
      if (!e) continue;
      move(*e, p, characteristic ? values[i] : -1, characteristic ? -1 : values[i]);
      CQvxCurve::SelectEntity(*e, true, 0);
    }
  };
  replay(step.firstIds, step.firstValues, true);
  replay(step.secondIds, step.secondValues, false);
}

// Kind 10: the recorded (entity, vertex) pairs, one call per run of equal ids.
void ReplayVertexRuns(CQvxCurves& collection, const CUndoStep& step, double dx, double dy) {
  const auto& stretch = InstalledHooks().stretchVertices;
  const size_t n = std::min(step.firstIds.size(), step.firstValues.size());
  for (size_t i = 0; i < n;) {
    const int32_t id = step.firstIds[i];
    std::vector<int> vertices;
    // Ids 5, 5, 5, 8 with vertices 0, 1, 4, 2 give one call for entity 5 with {0, 1, 4} and one
    // for entity 8 with {2}. Equal ids that are not adjacent get separate calls.
    for (; i < n && step.firstIds[i] == id; ++i) vertices.push_back(step.firstValues[i]);
    if (CQvxCurve* e = collection.FindById(id)) stretch(*e, dx, dy, vertices);
  }
}

}  // namespace

// ---------------------------------------------------------------- CUndoStep

CUndoStep::CUndoStep() {
  // All six streams share the step's one mutex. It is declared before them, so it is destroyed
  // after them.
  for (CCompressedStream* s : {&appended_, &before_, &after_, &whole_, &blocks_, &stateBefore_}) s->SetLock(&lock_);
}

CUndoStep::~CUndoStep() {
  // Held while the streams are cleared, so Clear must not lock this mutex itself: std::mutex is
  // not recursive.
  std::lock_guard<std::mutex> guard(lock_);
  for (CCompressedStream* s : {&appended_, &before_, &after_, &whole_, &blocks_, &stateBefore_}) s->Clear();
}

void CUndoStep::SetDescription(int stringId) { description = platform::LoadText(stringId); }

void CUndoStep::SaveEntity(const CQvxCurve& entity, int index) {
  // Later entities are added to the write already under way, so one stream holds all the records
  // in saving order. An index of 10 asks for 4000 bytes at the start; a negative one counts as 0.
  CRuvMemFile* file = before_.HasData() ? before_.GetWriteFile() : nullptr;
  if (!file) file = before_.BeginWrite(static_cast<size_t>(std::max(index, 0)) * 200 + 2000);
  entity.Write(*file, true);
  // The id list must stay in step with the records, because ReadStates finds out whose record
  // comes next from this order alone.
  AddEntityId(entity.GetId());
}

// Shares the before-stream with SaveEntity but lists the id separately. Undo reads that stream
// from its start with just one of the two lists, so a step must not mix both ways of saving.
void CUndoStep::SaveKindChange(const CQvxCurve& entity) {
  CRuvMemFile* file = before_.HasData() ? before_.GetWriteFile() : nullptr;
  if (!file) file = before_.BeginWrite(2000);
  entity.Write(*file, true);
  kindChangeIds.push_back(entity.GetId());
}

void CUndoStep::SaveStateBefore(CQvxCurves& collection) {
  CRuvMemFile* file = stateBefore_.BeginWrite();
  // The kind decides what is saved, so it has to be set before this is called.
  if (kind == kBlockTable) {
    if (collection.GetBlocks()) collection.GetBlocks()->Write(*file, true, true);
  } else {
    collection.Write(*file, false);
  }
}

bool CUndoStep::SaveBlockDefinition(CQvxCurves& collection, std::string_view name) {
  const CBlockDefinition* def = collection.GetBlocks() ? collection.GetBlocks()->Find(name) : nullptr;
  // Nothing is written and blockName stays as it was when the block is missing or has no entity
  // list.
  if (!def || !def->entities) return false;
  def->Write(*before_.BeginWrite(static_cast<size_t>(def->entities->GetCount()) * 200 + 2000), true);
  blockName = std::string(name);
  return true;
}

void CUndoStep::StartCompression() {
  for (CCompressedStream* s : {&appended_, &before_, &after_, &whole_, &blocks_, &stateBefore_}) s->StartCompression();
}

void CUndoStep::WriteAppended(CQvxCurves& collection) {
  // With the mark at 100 and the counter at 130, room for 31 records of 200 bytes is asked for. A
  // counter below the mark counts as no new entities.
  const size_t n = static_cast<size_t>(std::max(collection.GetIdCounter() - idMark, 0));
  collection.WriteFromId(*appended_.BeginWrite((n + 1) * 200), idMark, true);
}

void CUndoStep::WriteWhole(CQvxCurves& collection) {
  // Taken once per step; a second call keeps the first snapshot.
  if (wholeTaken) return;
  const size_t layers = collection.GetLayers() ? static_cast<size_t>(collection.GetLayers()->GetSize()) : 0;
  collection.Write(*whole_.BeginWrite((layers + static_cast<size_t>(collection.GetCount()) + 1) * 200), false);
  wholeTaken = 1;
}

void CUndoStep::WriteBlocks(CQvxCurves& collection) {
  if (blocksTaken || !collection.GetBlocks()) return;
  CBlockTable& table = *collection.GetBlocks();
  table.Write(*blocks_.BeginWrite(static_cast<size_t>(table.GetCount()) * 2000 + 200), true, true);
  blocksTaken = 1;
}

void CUndoStep::Close(CQvxCurves& collection) {
  // A text set while the step was open is lost here, so steps get their description after Push,
  // through SetLastDescription.
  description.clear();
  // An initial step takes no snapshot when it is closed.
  if (initial) return;
  switch (kind) {
    case kErase:
    case kModifyAppend:
      if (collection.GetIdCounter() - idMark > 0) {
        appendedTaken = 1;
        WriteAppended(collection);
      }
      break;
    case kWhole:
      WriteWhole(collection);
      break;
    case kBlockTable:
      WriteBlocks(collection);
      break;
    default:
      // The remaining named kinds store nothing at closing: what reverses them was recorded while
      // the edit was made.
      if (!IsGenericKind(kind)) break;
      // New ids mean the edit is taken as an addition, and the new entities are enough. With the
      // mark at 40 and the counter at 43 they alone are written; with both at 43 the whole
      // collection is.
      if (idMark < collection.GetIdCounter() && collection.GetIdCounter() > 0) {
        appendedTaken = 1;
        WriteAppended(collection);
      } else {
        WriteWhole(collection);
      }
      break;
  }
}

bool CUndoStep::KindSupported() const {
  // Grip edits and vertex runs replay the display layer's operations, which
  // it installs; bridges and toolpaths need the machining layer.
  switch (kind) {
    case kGrip:
      return static_cast<bool>(InstalledHooks().moveGrip);
    case kBridges:
    case kToolpaths:
      return extra != nullptr;
    case kStretch:
      // A stretch without vertex runs only translates whole entities, which needs no hook.
      return firstIds.empty() || static_cast<bool>(InstalledHooks().stretchVertices);
    default:
      return true;
  }
}

bool CUndoStep::CanRestoreAlone() const {
  if (!valid || !KindSupported()) return false;
  // The snapshot taken at closing shows the state after the edit, so going back without the step
  // below needs the one saved before it.
  if (kind == kWhole || kind == kBlockTable) return stateBefore_.HasData();
  // A generic step that holds only the whole collection has just its after-state and depends on
  // the step below.
  if (IsGenericKind(kind)) return appendedTaken || !wholeTaken;
  return true;
}

bool CUndoStep::IsKindChanged(int32_t id) const {
  return std::find(kindChangeIds.begin(), kindChangeIds.end(), id) != kindChangeIds.end();
}

// The ids must come in the order in which the records were written. A failure part of the way
// leaves the entities read so far with their new state.
bool CUndoStep::ReadStates(CQvxCurves& collection, CCompressedStream& stream, const std::vector<int32_t>& which) {
  if (which.empty()) return true;
  CRuvMemFile* file = stream.BeginRead();
  if (!file) return false;
  platform::ByteReader in = file->Reader();
  drawing::EntityReadContext context;
  context.snapshot = file->IsSnapshot();
  for (int32_t id : which) {
    CQvxCurve* e = collection.FindById(id);
    if (!e) return false;  // records carry no length: the rest cannot be found
    if (!e->Read(in, &collection, context) || in.Failed()) return false;
    e->SetChanged(true);
  }
  return true;
}

bool CUndoStep::SwapToBefore(CQvxCurves& collection, const std::vector<int32_t>& which) {
  if (which.empty()) return true;
  // All entities are looked up before anything is written or read, so a missing one stops the
  // exchange with the drawing untouched. The step is then marked invalid for good.
  for (int32_t id : which) {
    if (!collection.FindById(id)) {
      valid = 0;
      // The parameter may refer to this very list, as it does for kModify, so the loop must not go
      // on after the clear.
      ids.clear();
      return false;
    }
  }
  // The present states have to be saved before ReadStates overwrites them. They are written in the
  // same id order, which Reapply relies on when it reads them back.
  CRuvMemFile* file = after_.BeginWrite(which.size() * 200 + 200);
  for (int32_t id : which) collection.FindById(id)->Write(*file, true);
  return ReadStates(collection, before_, which);
}

// With clearFirst the snapshot replaces the collection; without it the saved entities are added to
// those already there.
bool CUndoStep::ReadCollection(CQvxCurves& collection, CCompressedStream& stream, bool clearFirst) {
  const platform::WaitCursor wait;
  CRuvMemFile* file = stream.BeginRead();
  if (!file) return false;
  platform::ByteReader in = file->Reader();
  CQvxCurves::ReadOptions options;
  options.clearFirst = clearFirst;
  options.snapshot = file->IsSnapshot();
  return collection.Read(in, options);
}

bool CUndoStep::ReadBlockTable(CQvxCurves& collection, CCompressedStream& stream) {
  const platform::WaitCursor wait;
  CRuvMemFile* file = stream.BeginRead();
  if (!file || !collection.GetBlocks()) return false;
  platform::ByteReader in = file->Reader();
  const bool ok = collection.GetBlocks()->Read(in, collection, file->IsSnapshot(), {});
  // Runs whether or not the read succeeded; the result is passed on afterwards.
  collection.RegenerateAll();
  return ok;
}

// Works in both directions: forward repeats the edit, otherwise it is reversed. A move by (5, -2)
// is undone by (-5, 2), a scale of 4 by 0.25, and a mirror by the same mirror again.
void CUndoStep::ApplyInverse(CQvxCurves& collection, bool forward) {
  const double sign = forward ? 1.0 : -1.0;
  for (int32_t id : ids) {
    // These entities come back from their saved records; transforming them as well would apply the
    // change twice.
    if (IsKindChanged(id)) continue;
    CQvxCurve* e = collection.FindById(id);
    if (!e) continue;
    switch (kind) {
      case kMove:
      case kStretch:
        drawing::TranslateEntity(*e, sign * amount[0], sign * amount[1]);
        break;
      case kRotate:
        drawing::RotateEntity(*e, firstPoint, sign * amount[0]);
        break;
      case kScale:
        // A factor near zero has no usable reciprocal, so such a scaling is left out in both
        // directions.
        if (std::fabs(amount[0]) > drawing::kCoincident)
          drawing::ScaleEntity(*e, firstPoint, forward ? amount[0] : 1.0 / amount[0]);
        break;
      case kMirror:
        drawing::MirrorEntity(*e, firstPoint, secondPoint);
        break;
      default:
        break;
    }
  }
}

namespace {

// Serves undo with one record per entity and redo with the single newProperties record. Slots at
// -10 leave the entity's value alone, so a record touches only what the edit changed.
void ApplyProperties(CQvxCurve& e, const AttributeChange& r) {
  constexpr int16_t kU = AttributeChange::kUnchanged;
  if (r.layer != kU) e.SetLayer(r.layer);
  if (r.linetype != kU) {
    e.SetLinetype(r.linetype);
    e.InvalidateCaches();
  }
  if (r.lineweight != kU) e.SetLineweight(r.lineweight);
  if (r.colour != kU) e.SetColor(r.colour);
  const drawing::GripEditHooks& hooks = InstalledHooks();
  // Without the hook the text format is passed over and the other properties are still set.
  if (r.textFormat && hooks.applyTextFormat) hooks.applyTextFormat(e, *r.textFormat);
  if (r.dimensionStyle && e.IsDimension() && hooks.applyDimensionStyle) hooks.applyDimensionStyle(e, *r.dimensionStyle);
  if (CRegionData* region = e.GetRegionData()) {
    if (r.fillColour != kU) region->fillColour = r.fillColour;
    if (r.fillTransparency != kU) region->transparency = static_cast<uint8_t>(r.fillTransparency);
    if (r.hatchStyle != kU) {
      region->hatchStyle = r.hatchStyle;
      e.InvalidateCaches();
    }
  }
  e.SetChanged(true);
}

// Entities that are not points are skipped. Unlike the property records, all four settings are
// applied together, with no test for unchanged values.
void ApplyPointSettings(CQvxCurve& e, const PointChange& s) {
  if (e.GetKind() != drawing::kKindPoint) return;
  e.SetPointData(s.style, s.style2, s.size, s.symbol);
  e.SetChanged(true);
}

}  // namespace

// With older set, this is the step below the one being undone, and its closing snapshot is loaded,
// which is the state before the newer edit. Otherwise the step reverses itself: first by its kind,
// then, for the snapshot kinds, by taking out what it added.
bool CUndoStep::Restore(CQvxCurves& collection, bool older) {
  if (!valid) return false;
  if (!older) {
    if (!KindSupported()) return false;
    switch (kind) {
      case kMove:
      case kRotate:
      case kScale:
      case kStretch:
      case kMirror:
        // Comes before the inverse, so that a missing entity ends the undo before any other entity
        // has been moved.
        if (!SwapToBefore(collection, kindChangeIds)) return false;
        ApplyInverse(collection, false);
        if (kind == kStretch && !firstIds.empty()) ReplayVertexRuns(collection, *this, -amount[0], -amount[1]);
        break;
      case kGrip:
        ReplayGrips(collection, *this, firstPoint);
        break;
      case kErase:
        collection.ToggleEraseGroup(group, reErased);
        break;
      case kModify:
      case kModifyAppend:
        if (!SwapToBefore(collection, ids)) return false;
        break;
      case kProperties:
        for (const AttributeChange& r : oldProperties)
          if (CQvxCurve* e = collection.FindById(r.entityId)) ApplyProperties(*e, r);
        break;
      case kPointSettings:
        for (const PointChange& s : oldPointSettings)
          if (CQvxCurve* e = collection.FindById(s.entityId)) ApplyPointSettings(*e, s);
        break;
      case kMoveAll:
        collection.MoveAll(-amount[0], -amount[1]);
        break;
      case kHideBlocks:
        if (collection.GetBlocks()) collection.GetBlocks()->ToggleUndoMarks(group, blockNames);
        break;
      case kCreateBlock: {
        CBlockTable* table = collection.GetBlocks();
        CBlockDefinition* def = table ? table->Find(blockName) : nullptr;
        if (def && def->entities) {
          // Saved before the removal, because redo rebuilds the block from this stream.
          def->Write(*appended_.BeginWrite(static_cast<size_t>(def->entities->GetCount()) * 200 + 200), true);
          table->Remove(blockName);
        }
        break;
      }
      case kEditBlock: {
        CBlockDefinition* def = collection.GetBlocks() ? collection.GetBlocks()->Find(blockName) : nullptr;
        CRuvMemFile* saved = before_.BeginRead();
        if (def && def->entities && saved) {
          // The edited definition is kept for redo before the old one is read over it.
          def->Write(*after_.BeginWrite(static_cast<size_t>(def->entities->GetCount()) * 200 + 2000), true);
          platform::ByteReader in = saved->Reader();
          def->Read(in, true, {});
          collection.RegenerateAll();
        }
        break;
      }
      case kBridges:
      case kToolpaths:
        // KindSupported has made sure that extra is set for these two kinds.
        return extra->Undo(collection);
      default:
        break;
    }
    if (!UsesSnapshots(kind)) return true;
    if (appendedTaken) {
      // Written again although closing already did so: for an erase step the marks were toggled
      // just above, and redo expects the records to carry them in that state.
      WriteAppended(collection);
      // Goes from the back, so removals do not shift the indices still to be visited. It stops at
      // the first entity at or below the mark, which relies on the new entities standing at the
      // end.
      for (int i = collection.GetCount() - 1; i >= 0 && collection.GetAt(i)->GetId() > idMark; --i)
        collection.RemoveAt(i);
      return true;
    }
    // The state before a whole or block-table step, kept when it began.
    if (kind == kWhole && stateBefore_.HasData()) return ReadCollection(collection, stateBefore_, true);
    if (kind == kBlockTable && stateBefore_.HasData()) return ReadBlockTable(collection, stateBefore_);
    // An erase or modify step that added nothing was fully reversed in the switch; a generic step
    // that gets here has nothing to go back to.
    return kind == kErase || kind == kModifyAppend;
  }
  bool ok = true;
  if (wholeTaken) ok = ReadCollection(collection, whole_, true) && ok;
  if (blocksTaken) ok = ReadBlockTable(collection, blocks_) && ok;
  return ok;
}

bool CUndoStep::Reapply(CQvxCurves& collection) {
  if (!valid || !KindSupported()) return false;
  bool ok = true;
  switch (kind) {
    case kMove:
    case kRotate:
    case kScale:
    case kStretch:
    case kMirror:
      ApplyInverse(collection, true);
      if (kind == kStretch && !firstIds.empty()) ReplayVertexRuns(collection, *this, amount[0], amount[1]);
      // Reads the after-states that SwapToBefore stored during the undo, for the entities
      // ApplyInverse passed over.
      ok = ReadStates(collection, after_, kindChangeIds);
      break;
    case kGrip:
      ReplayGrips(collection, *this, secondPoint);
      break;
    case kErase:
      // Erased again once the appended entities are back: those erased in
      // the same step are read with the mark the undo gave them.
      break;
    case kModify:
    case kModifyAppend:
      ok = ReadStates(collection, after_, ids);
      break;
    case kProperties:
      for (int32_t id : ids)
        if (CQvxCurve* e = collection.FindById(id)) ApplyProperties(*e, newProperties);
      break;
    case kPointSettings:
      for (int32_t id : ids)
        if (CQvxCurve* e = collection.FindById(id)) ApplyPointSettings(*e, newPointSettings);
      break;
    case kMoveAll:
      collection.MoveAll(amount[0], amount[1]);
      break;
    case kHideBlocks:
      if (collection.GetBlocks())
        collection.GetBlocks()->ToggleUndoMarks(static_cast<int16_t>(-group), blockNames);
      break;
    case kCreateBlock: {
      CBlockTable* table = collection.GetBlocks();
      CRuvMemFile* saved = appended_.BeginRead();
      if (!table || !saved) break;
      CBlockDefinition probe(collection);
      platform::ByteReader first = saved->Reader();
      // A trial read into a throwaway definition: if the record cannot be read, no half-filled
      // block is added to the table.
      if (!probe.Read(first, true, {})) {
        ok = false;
        break;
      }
      if (CBlockDefinition* def = table->Add(collection, blockName)) {
        // The trial used up the first reader, so a second one is needed for the same data.
        platform::ByteReader again = saved->Reader();
        ok = def->Read(again, true, {});
      }
      break;
    }
    case kEditBlock: {
      CBlockDefinition* def = collection.GetBlocks() ? collection.GetBlocks()->Find(blockName) : nullptr;
      CRuvMemFile* saved = after_.BeginRead();
      if (def && saved) {
        platform::ByteReader in = saved->Reader();
        ok = def->Read(in, true, {});
        collection.RegenerateAll();
      }
      break;
    }
    case kBridges:
    case kToolpaths:
      return extra->Redo(collection);
    default:
      break;
  }
  if (!UsesSnapshots(kind)) return ok;
  // The order matters for an erase step: the appended entities must be back before the group is
  // toggled, or those erased in the same step would be missed.
  if (appendedTaken) ok = ReadCollection(collection, appended_, false) && ok;
  if (kind == kErase) collection.ToggleEraseGroup(static_cast<int16_t>(-group), reErased);
  if (wholeTaken) ok = ReadCollection(collection, whole_, true) && ok;
  if (blocksTaken) ok = ReadBlockTable(collection, blocks_) && ok;
  return ok;
}

// -------------------------------------------------------------- CUndoManager

CUndoManager::CUndoManager(int limit) : limit_(limit) {}

CUndoManager::~CUndoManager() { Clear(); }

void CUndoManager::Clear() {
  undo_.clear();
  redo_.clear();
}

void CUndoManager::SetLimit(int limit) {
  // Lowering the limit drops the whole history, the base step and the redo list included, instead
  // of trimming it. Raising it keeps everything.
  if (limit < limit_) Clear();
  limit_ = limit;
}

void CUndoManager::PushOnUndo(std::unique_ptr<CUndoStep> step) {
  // The list may hold one step more than the limit, since the oldest is only the base. With a
  // limit of 50 it grows to 51 steps, of which 50 can be undone.
  if (static_cast<int>(undo_.size()) > limit_) undo_.pop_back();
  undo_.push_front(std::move(step));
}

std::unique_ptr<CUndoStep> CUndoManager::Push(CQvxCurves& collection, std::unique_ptr<CUndoStep> step) {
  // Runs before the new step goes in. With C, B, A on the list, newest first, pushing D compresses
  // B and leaves D and C as they are.
  if (undo_.size() > 1 && limit_ > 1) (*std::next(undo_.begin()))->StartCompression();
  if (!step) step = std::make_unique<CUndoStep>();
  step->Close(collection);
  PushOnUndo(std::move(step));
  // The undone steps belong to a state that the new edit has replaced.
  redo_.clear();
  // The new step's idMark is 0, unlike in DiscardOpenStep. If it stayed so, closing would treat
  // all ids given so far as new.
  return std::make_unique<CUndoStep>();
}

std::unique_ptr<CUndoStep> CUndoManager::DiscardOpenStep(std::unique_ptr<CUndoStep> open,
                                                         const CQvxCurves* collection) {
  open.reset();
  auto next = std::make_unique<CUndoStep>();
  next->idMark = collection ? collection->GetIdCounter() : 0;
  return next;
}

bool CUndoManager::Undo(CQvxCurves& collection) {
  if (!CanUndo()) return false;
  CUndoStep& p = *undo_.front();
  CUndoStep& q = **std::next(undo_.begin());
  bool ok;
  // When both steps hold the same kind of snapshot, loading the one below is enough and the newest
  // step itself is not run.
  if (p.HasWhole() && q.HasWhole()) {
    ok = q.Restore(collection, true);
  } else if (p.HasBlocks() && q.HasBlocks()) {
    ok = q.Restore(collection, true);
  } else {
    // A step that cannot be reversed stays where it is, so the history
    // never claims a state the drawing is not in.
    if (!p.CanRestoreAlone()) return false;
    ok = p.Restore(collection, false);
    // Restore marks the step invalid when an entity it needs is gone; it then stays on the undo
    // list.
    if (!ok && !p.valid) return false;
  }
  redo_.push_front(std::move(undo_.front()));
  undo_.pop_front();
  return ok;
}

bool CUndoManager::Redo(CQvxCurves& collection) {
  if (!CanRedo()) return false;
  std::unique_ptr<CUndoStep> step = std::move(redo_.front());
  redo_.pop_front();
  CUndoStep& q = *step;
  // Only the ownership moves, so q still refers to the step. It is on the undo list before it is
  // reapplied and stays there even if Reapply fails.
  PushOnUndo(std::move(step));
  return q.Reapply(collection);
}

void CUndoManager::SetLastDescription(std::string_view text) {
  // With only the base step on the list there is no edit to name, and the text is dropped.
  if (CanUndo()) undo_.front()->SetDescription(text);
}

void CUndoManager::SetLastDescription(int stringId) {
  if (CanUndo()) undo_.front()->SetDescription(stringId);
}

std::string CUndoManager::GetUndoText() const { return CanUndo() ? undo_.front()->GetDescription() : std::string(); }

std::string CUndoManager::GetRedoText() const { return CanRedo() ? redo_.front()->GetDescription() : std::string(); }
