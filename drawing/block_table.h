#pragma once
// Block definitions and the block table of a drawing. The table is kept
// sorted by name without regard to case and holds each name once; lookups
// bisect it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geometry/point2d.h"
#include "platform/byte_stream.h"

class CQvxCurves;

class CBlockDefinition {
 public:
  explicit CBlockDefinition(const CQvxCurves& owner);
  ~CBlockDefinition();
  CBlockDefinition(const CBlockDefinition&) = delete;
  CBlockDefinition& operator=(const CBlockDefinition&) = delete;

  void CopyFrom(const CBlockDefinition& other);
  // The undo mark is stored only in snapshots.
  void Write(platform::ByteWriter& out, bool snapshot) const;
  bool Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath);
  bool IsUndoHidden() const { return undoMark > 0; }

  std::string name;
  int16_t layer = 0;
  std::unique_ptr<CQvxCurves> entities;
  CPoint2D basePoint;
  std::unique_ptr<CQvxCurves> attributeDefinitions;
  std::string text1, text2;
  double unitFactor = 1.0;
  double unitScale = 1.0;
  uint8_t explodable = 1;
  std::string text3, text4, text5;
  int32_t number = -1;
  uint8_t flag2 = 1;
  uint8_t flag3 = 0;
  int16_t undoMark = 0;
};

class CBlockTable {
 public:
  CBlockTable() = default;
  CBlockTable(const CBlockTable&) = delete;
  CBlockTable& operator=(const CBlockTable&) = delete;

  int GetCount() const { return static_cast<int>(blocks_.size()); }
  CBlockDefinition* SafeGetAt(int index) const;
  // Index of the match (found 1) or the insertion index (found 0).
  int FindIndex(std::string_view name, int& found) const;
  CBlockDefinition* Find(std::string_view name) const;
  // Null when the name exists.
  CBlockDefinition* Add(const CQvxCurves& collection, std::string_view name);
  CBlockDefinition* AppendNew(const CQvxCurves& collection);
  void Remove(std::string_view name);
  void RemoveAll() { blocks_.clear(); }
  int ToggleUndoMarks(int step, const std::vector<std::string>& names);

  // all: also the definitions hidden by undo.
  void Write(platform::ByteWriter& out, bool all, bool snapshot) const;
  // Fails on a refused definition (those read so far stay). Afterwards the
  // table is sorted and free of duplicate names (the first one stays).
  bool Read(platform::ByteReader& in, const CQvxCurves& collection, bool snapshot, std::string_view sourcePath);

  // Depth of the deepest chain of references below a definition (0 without
  // nested references); -1 when the chain loops back or a referenced block
  // is reached more than maxDepth levels down.
  int NestingDepth(std::string_view name, int maxDepth = 50) const;

 private:
  int Depth(const CBlockDefinition& definition, std::vector<const CBlockDefinition*>& path,
            std::unordered_map<const CBlockDefinition*, int>& known, int maxDepth) const;
  std::vector<std::unique_ptr<CBlockDefinition>> blocks_;
};
