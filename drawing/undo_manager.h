#pragma once
// The undo history of a drawing. Moves, rotations, scalings, mirrors and
// property changes are undone by the inverse operation on the listed
// entities; other edits by snapshots held in five compressed streams. Steps
// below the two newest are deflated on worker threads.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/compressed_stream.h"
#include "drawing/dimension_style.h"
#include "geometry/point2d.h"
#include "styles/text_style.h"

class CQvxCurve;
class CQvxCurves;

namespace drawing {
// Grip drags, vertex stretches and text formats are the display layer's
// operations, dimension styles the dimensions'; they come through the
// drawing services so that the history can replay them.
struct GripEditHooks {
  // Characteristic point or grip point (the other index -1) moved to p.
  std::function<void(CQvxCurve&, const CPoint2D& p, int characteristic, int grip)> moveGrip;
  std::function<void(CQvxCurve&, double dx, double dy, const std::vector<int>& vertices)> stretchVertices;
  std::function<bool(CQvxCurve&, const TextStyle&)> applyTextFormat;
  // Dimensions take a style and lay themselves out again.
  std::function<bool(CQvxCurve&, const CDimensionStyle&)> applyDimensionStyle;
};
}  // namespace drawing

// Kind 6: the values of one entity before a property change; -10 = not changed.
struct AttributeChange {
  static constexpr int16_t kUnchanged = -10;
  int32_t entityId = -1;
  int16_t layer = kUnchanged, linetype = kUnchanged, lineweight = kUnchanged, colour = kUnchanged;
  int16_t fillColour = kUnchanged, fillTransparency = kUnchanged, hatchStyle = kUnchanged;
  // Applied only to kinds that have a text format, and to dimensions.
  std::unique_ptr<TextStyle> textFormat;
  std::unique_ptr<drawing::CDimensionStyle> dimensionStyle;
};

// Kind 7: the settings of a point entity.
struct PointChange {
  int32_t entityId = -1;
  int32_t style = -10, style2 = -10;
  double size = 1.0;
  std::string symbol;
};

// The records of one undo step, appended as entities are changed; the step
// owns them and the objects they hold.
template <class Record>
class ChangeList {
 public:
  void Add(Record record) { records_.push_back(std::move(record)); }
  void RemoveAllChanges() { records_.clear(); }
  int GetCount() const { return static_cast<int>(records_.size()); }
  const Record& GetAt(int index) const { return records_[static_cast<size_t>(index)]; }
  typename std::vector<Record>::const_iterator begin() const { return records_.begin(); }
  typename std::vector<Record>::const_iterator end() const { return records_.end(); }

 protected:
  Record& Append(int32_t entityId) {
    records_.emplace_back();
    records_.back().entityId = entityId;
    return records_.back();
  }

 private:
  std::vector<Record> records_;
};

// What the format toolbar records: one slot per record, the others -10.
class AttributeChangeList : public ChangeList<AttributeChange> {
 public:
  void AddLayerChange(int32_t entityId, int16_t oldLayer) { Append(entityId).layer = oldLayer; }
  void AddColorChange(int32_t entityId, int16_t oldColour) { Append(entityId).colour = oldColour; }
  void AddFillColorChange(int32_t entityId, int16_t oldFillColour) { Append(entityId).fillColour = oldFillColour; }
  void AddFillTransparencyChange(int32_t entityId, int16_t oldTransparency) {
    Append(entityId).fillTransparency = oldTransparency;
  }
};
using PointChangeList = ChangeList<PointChange>;

// State a higher layer keeps beside the collection (the toolpath list and
// bridges of a CAM drawing): a step of kinds 18 and 19 undoes and redoes
// through it; without one such a step cannot be undone.
class CUndoExtra {
 public:
  virtual ~CUndoExtra() = default;
  virtual bool Undo(CQvxCurves& collection) = 0;
  virtual bool Redo(CQvxCurves& collection) = 0;
};

class CUndoStep {
 public:
  enum Kind : int32_t {
    kGeneric = 0,
    kMove = 1,
    kGrip = 2,
    kErase = 3,
    kModify = 4,
    kWhole = 5,
    kProperties = 6,
    kPointSettings = 7,
    kRotate = 8,
    kScale = 9,
    kStretch = 10,
    kMirror = 11,
    kMoveAll = 12,
    kHideBlocks = 13,
    kCreateBlock = 14,
    kEditBlock = 15,
    kModifyAppend = 16,
    kBlockTable = 17,
    kBridges = 18,
    kToolpaths = 19,
  };

  CUndoStep();
  virtual ~CUndoStep();
  CUndoStep(const CUndoStep&) = delete;
  CUndoStep& operator=(const CUndoStep&) = delete;

  void AddEntityId(int32_t id) { ids.push_back(id); }
  // Appends the entity's snapshot record to the before-states and lists its id.
  void SaveEntity(const CQvxCurve& entity, int index);
  // The whole collection (kind 5) or block table (kind 17) before the edit,
  // so the step can be undone even when the step below holds no snapshot.
  void SaveStateBefore(CQvxCurves& collection);
  // Kind 15: the definition before the change.
  bool SaveBlockDefinition(CQvxCurves& collection, std::string_view name);
  // Kinds 8, 9 and 11: an entity the transform turns into another kind is
  // saved whole; undo and redo exchange its records instead of inverting.
  void SaveKindChange(const CQvxCurve& entity);

  void SetDescription(std::string_view text) { description = std::string(text); }
  void SetDescription(int stringId);
  const std::string& GetDescription() const { return description; }

  void Close(CQvxCurves& collection);
  // Undo side. False when the step could not be undone (invalid, or a kind
  // this model cannot reverse); the collection is then unchanged.
  bool Restore(CQvxCurves& collection, bool older);
  bool Reapply(CQvxCurves& collection);
  // Whether Restore(older = false) can bring back the state before the step.
  bool CanRestoreAlone() const;
  void StartCompression();
  bool HasWhole() const { return wholeTaken != 0; }
  bool HasBlocks() const { return blocksTaken != 0; }

  int32_t idMark = 0;
  uint8_t initial = 0;
  int32_t kind = kGeneric;
  std::vector<int32_t> ids;  // in saving order; the newest is at the back
  std::vector<int32_t> reErased;
  int32_t toolpathId = -1;
  std::vector<std::string> blockNames;
  std::string blockName;
  std::vector<int32_t> firstIds, firstValues, secondIds, secondValues;
  double amount[2] = {0.0, 0.0};
  CPoint2D firstPoint, secondPoint;
  int16_t group = 0;
  AttributeChangeList oldProperties;
  AttributeChange newProperties;
  PointChangeList oldPointSettings;
  PointChange newPointSettings;
  std::vector<int32_t> kindChangeIds;
  std::string description;
  std::unique_ptr<CUndoExtra> extra;
  int32_t valid = 1;
  uint8_t wholeTaken = 0, blocksTaken = 0, appendedTaken = 0;

 private:
  void WriteAppended(CQvxCurves& collection);
  void WriteWhole(CQvxCurves& collection);
  void WriteBlocks(CQvxCurves& collection);
  // Kind 4 and the kind-changed entities of transforms: after-states to
  // stream 3, then before-states from stream 2. False when one is missing.
  bool SwapToBefore(CQvxCurves& collection, const std::vector<int32_t>& which);
  bool ReadStates(CQvxCurves& collection, CCompressedStream& stream, const std::vector<int32_t>& which);
  bool ReadCollection(CQvxCurves& collection, CCompressedStream& stream, bool clearFirst);
  bool ReadBlockTable(CQvxCurves& collection, CCompressedStream& stream);
  void ApplyInverse(CQvxCurves& collection, bool forward);
  bool IsKindChanged(int32_t id) const;
  bool KindSupported() const;

  std::mutex lock_;
  CCompressedStream appended_;  // stream 1
  CCompressedStream before_;    // stream 2
  CCompressedStream after_;     // stream 3
  CCompressedStream whole_;     // stream 4
  CCompressedStream blocks_;    // stream 5
  CCompressedStream stateBefore_;  // whole collection or block table before kinds 5 and 17
};

class CUndoManager {
 public:
  explicit CUndoManager(int limit);
  virtual ~CUndoManager();
  CUndoManager(const CUndoManager&) = delete;
  CUndoManager& operator=(const CUndoManager&) = delete;

  void SetLimit(int limit);
  int GetLimit() const { return limit_; }
  // Closes and pushes the step (a new one when null); returns the next step.
  std::unique_ptr<CUndoStep> Push(CQvxCurves& collection, std::unique_ptr<CUndoStep> step);
  // Drops a step that was opened but never pushed (an edit that failed on
  // the way) and returns the empty step that follows it, its id mark at the
  // collection's next id. The history stays as it was.
  std::unique_ptr<CUndoStep> DiscardOpenStep(std::unique_ptr<CUndoStep> open, const CQvxCurves* collection);
  // False when there was nothing to undo or the newest step cannot be
  // undone; in the latter case it stays where it is.
  bool Undo(CQvxCurves& collection);
  bool Redo(CQvxCurves& collection);
  bool CanUndo() const { return undo_.size() > 1; }
  bool CanRedo() const { return !redo_.empty(); }
  void SetLastDescription(std::string_view text);
  void SetLastDescription(int stringId);
  std::string GetUndoText() const;
  std::string GetRedoText() const;
  int GetUndoCount() const { return static_cast<int>(undo_.size()); }
  // Whether the newest step took the whole-collection or block-table snapshot.
  bool NewestHasWhole() const { return !undo_.empty() && undo_.front()->HasWhole(); }
  bool NewestHasBlocks() const { return !undo_.empty() && undo_.front()->HasBlocks(); }
  int GetRedoCount() const { return static_cast<int>(redo_.size()); }
  // Empties both lists.
  void Clear();

 private:
  void PushOnUndo(std::unique_ptr<CUndoStep> step);

  int limit_;
  std::list<std::unique_ptr<CUndoStep>> undo_;  // newest first
  std::list<std::unique_ptr<CUndoStep>> redo_;  // newest undone first
};
