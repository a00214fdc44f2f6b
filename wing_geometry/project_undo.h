#pragma once
// Undo and redo of one list of the project at a time: each step is a deep
// copy of the whole list, restored by copying it back over the project's.

#include <cstdint>
#include <deque>
#include <memory>
#include <variant>

#include "wing_geometry/wing_parts.h"

// The list a step holds; the values are the stored kind numbers.
enum class UndoKind : int32_t {
  None = 0,
  Panels = 1,
  Sheetings = 2,
  LeadingEdges = 3,
  TrailingEdges = 4,
  Spars = 5,
  SparWizards = 6,
  Slots = 7,
  Reserved = 8,  // never stored
  StationData = 9,
};

// The project list a step is taken from or restored into. Panels and
// StationData both work on the panel list.
using UndoList = std::variant<CPannelli*, CCoperture*, CLeadingEdges*, CTrailingEdges*, CSpars*, CSparWizards*,
                              CAileronSlots*>;

class CProgettoUndoStep {
 public:
  explicit CProgettoUndoStep(UndoKind kind = UndoKind::None) : kind_(kind) {}
  virtual ~CProgettoUndoStep() = default;

  UndoKind GetKind() const { return kind_; }
  bool HasSnapshot() const { return snapshot_.index() != 0; }
  // Nothing for a list whose type does not fit the kind.
  void TakeSnapshot(const UndoList& list);
  void Restore(const UndoList& list) const;

  // Kept with a panel snapshot.
  double CordaRootMM = 0.0;
  int32_t RibsInterpolationType = 0;
  int32_t TEThicknessType = 0;
  double WashoutApplicationPerc = 0.0;
  int32_t JoiningType = 0;

 private:
  UndoKind kind_;
  std::variant<std::monostate, std::unique_ptr<CPannelli>, std::unique_ptr<CCoperture>,
               std::unique_ptr<CLeadingEdges>, std::unique_ptr<CTrailingEdges>, std::unique_ptr<CSpars>,
               std::unique_ptr<CSparWizards>, std::unique_ptr<CAileronSlots>>
      snapshot_;
};

class CProgettoUndo {
 public:
  explicit CProgettoUndo(int32_t maxSteps) : maxSteps_(maxSteps) {}
  virtual ~CProgettoUndo() = default;

  void SetMaxSteps(int32_t n);
  int32_t GetMaxSteps() const { return maxSteps_; }
  void Push(UndoKind kind, const UndoList& list);
  // Starts the history from the state the page shows.
  void Reset(UndoKind kind, const UndoList& list);
  void Undo(const UndoList& list);
  void Redo(const UndoList& list);
  bool CanUndo() const { return undo_.size() > 1; }
  bool CanRedo() const { return !redo_.empty(); }
  bool HasChanges() const { return CanUndo() || dropped_; }
  void Clear();
  void AddUndoStep(std::unique_ptr<CProgettoUndoStep> step);
  int GetUndoCount() const { return static_cast<int>(undo_.size()); }
  int GetRedoCount() const { return static_cast<int>(redo_.size()); }
  bool IsDropped() const { return dropped_; }

 private:
  int32_t maxSteps_;
  bool dropped_ = false;
  std::deque<std::unique_ptr<CProgettoUndoStep>> undo_;  // newest first: the shown state
  std::deque<std::unique_ptr<CProgettoUndoStep>> redo_;  // most recently undone first
};
