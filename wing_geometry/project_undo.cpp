/*
 * Keeps a history of whole-list snapshots in which the front undo step is the state now shown.
 * Undo moves that step to the redo side and restores the one behind it; redo moves it back and
 * restores it. A list must therefore be pushed after it has changed, and a starting snapshot has
 * to exist before the first change can be undone. The steps visit the list variant to pick the
 * copy code for its type.
 */
#include "wing_geometry/project_undo.h"

#include <type_traits>

#include "wing_geometry/wing_parts.h"

namespace {

template <class List>
void CopyList(List& to, const List& from) {
  to.CopyFrom(from);
}

// The list type a kind snapshots; the panel kinds have their own paths.
template <class List>
constexpr UndoKind KindOfList() {
  if constexpr (std::is_same_v<List, CCoperture>) return UndoKind::Sheetings;
  if constexpr (std::is_same_v<List, CLeadingEdges>) return UndoKind::LeadingEdges;
  if constexpr (std::is_same_v<List, CTrailingEdges>) return UndoKind::TrailingEdges;
  if constexpr (std::is_same_v<List, CSpars>) return UndoKind::Spars;
  if constexpr (std::is_same_v<List, CSparWizards>) return UndoKind::SparWizards;
  if constexpr (std::is_same_v<List, CAileronSlots>) return UndoKind::Slots;
  return UndoKind::None;
}

}  // namespace

void CProgettoUndoStep::TakeSnapshot(const UndoList& list) {
  std::visit(
      [this](auto* source) {
        using List = std::remove_pointer_t<decltype(source)>;
        if (!source) return;
        if constexpr (std::is_same_v<List, CPannelli>) {
          if (kind_ != UndoKind::Panels && kind_ != UndoKind::StationData) return;
          // The holder is made on the first take and reused later. A StationData step needs no
          // project, since only the station holes are copied into it.
          if (!std::holds_alternative<std::unique_ptr<CPannelli>>(snapshot_))
            snapshot_ = kind_ == UndoKind::Panels ? std::make_unique<CPannelli>(source->GetProject(), source->GetOptions())
                                                  : std::make_unique<CPannelli>(nullptr);
          auto& snap = *std::get<std::unique_ptr<CPannelli>>(snapshot_);
          if (kind_ == UndoKind::StationData) {
            snap.CopyStationHolesFrom(*source);
            return;
          }
          snap.CopyFrom(*source);
          // These settings belong to the project, not to the panel list, so copying the list alone
          // would leave them out of the undo.
          if (const CWingRecords* project = source->GetProject()) {
            CordaRootMM = project->CordaRootMM;
            RibsInterpolationType = project->RibsInterpolationType;
            TEThicknessType = project->TEThicknessType;
            WashoutApplicationPerc = project->WashoutApplicationPerc;
            JoiningType = project->JoiningType;
          }
        } else {
          if (kind_ != KindOfList<List>()) return;
          if (!std::holds_alternative<std::unique_ptr<List>>(snapshot_)) snapshot_ = std::make_unique<List>();
          CopyList(*std::get<std::unique_ptr<List>>(snapshot_), *source);
        }
      },
      list);
}

void CProgettoUndoStep::Restore(const UndoList& list) const {
  std::visit(
      [this](auto* target) {
        using List = std::remove_pointer_t<decltype(target)>;
        // An empty step or a list of another type is left untouched; std::get would throw on the
        // wrong alternative.
        if (!target || !std::holds_alternative<std::unique_ptr<List>>(snapshot_)) return;
        const List& snap = *std::get<std::unique_ptr<List>>(snapshot_);
        if constexpr (std::is_same_v<List, CPannelli>) {
          if (kind_ == UndoKind::StationData) {
            target->CopyStationHolesFrom(snap);
            return;
          }
          // CopyFrom takes the snapshot's project, which is the target's own.
          CWingRecords* project = target->GetProject();
          target->CopyFrom(snap);
          if (project) {
            project->CordaRootMM = CordaRootMM;
            project->RibsInterpolationType = RibsInterpolationType;
            project->TEThicknessType = TEThicknessType;
            project->WashoutApplicationPerc = WashoutApplicationPerc;
            project->JoiningType = JoiningType;
          }
        } else {
          CopyList(*target, snap);
        }
      },
      list);
}

void CProgettoUndo::SetMaxSteps(int32_t n) {
  dropped_ = false;
  // Lowering the limit drops the shown state too, so the next push becomes the new starting point.
  if (n < maxSteps_) {
    undo_.clear();
    redo_.clear();
  }
  maxSteps_ = n;
}

void CProgettoUndo::Push(UndoKind kind, const UndoList& list) {
  auto step = std::make_unique<CProgettoUndoStep>(kind);
  step->TakeSnapshot(list);
  AddUndoStep(std::move(step));
  // A new state replaces whatever could have been redone.
  redo_.clear();
}

void CProgettoUndo::Reset(UndoKind kind, const UndoList& list) {
  Clear();
  Push(kind, list);
}

void CProgettoUndo::Undo(const UndoList& list) {
  if (!CanUndo()) return;
  // CanUndo asks for two steps, so a front step remains to restore after the pop.
  redo_.push_front(std::move(undo_.front()));
  undo_.pop_front();
  undo_.front()->Restore(list);
}

void CProgettoUndo::Redo(const UndoList& list) {
  if (!CanRedo()) return;
  std::unique_ptr<CProgettoUndoStep> step = std::move(redo_.front());
  redo_.pop_front();
  // The deque takes ownership, but the step stays at the same address, so this pointer remains
  // valid.
  CProgettoUndoStep* shown = step.get();
  AddUndoStep(std::move(step));
  shown->Restore(list);
}

void CProgettoUndo::Clear() {
  undo_.clear();
  redo_.clear();
  dropped_ = false;
}

void CProgettoUndo::AddUndoStep(std::unique_ptr<CProgettoUndoStep> step) {
  // The test runs before the push, so a limit of 3 settles at four entries: the shown state and
  // three to go back to. Setting dropped_ keeps HasChanges true even after undoing to the oldest
  // step left.
  if (static_cast<int64_t>(undo_.size()) > maxSteps_ && !undo_.empty()) {
    undo_.pop_back();
    dropped_ = true;
  }
  undo_.push_front(std::move(step));
}
