#pragma once
// The boxes of a collection's entities in a packed R-tree, so that a view
// finds what lies in it without walking the whole drawing. The collection
// keeps one and builds it again after an edit; see CQvxCurves::GetBoxIndex.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/rect_d.h"

class CQvxCurves;

namespace drawing {

// Bumped by every geometry change of an entity that an index holds (such an
// entity carries the indexed flag), so that an index sees edits made
// directly on its entities.
uint64_t IndexedGeometryEpoch();
void NoteIndexedGeometryChange();

class EntityBoxIndex {
 public:
  // Collections smaller than this are cheaper to walk than to index.
  static constexpr int kLeastIndexedCount = 512;

  // Reads every entity's extents and flags the entities it holds; clears
  // every entity's on-screen flag, as a paint of the whole collection would.
  void Build(CQvxCurves& collection, uint64_t stamp);
  bool IsCurrent(const CQvxCurves& collection, uint64_t stamp) const;

  // The indices of the entities whose boxes meet the rectangle (with
  // CRectD::Intersects's tolerance, slightly more), and of those that every
  // paint must visit (print areas, infinite lines, references still to be
  // expanded, entities without a box), ascending.
  void Query(const CRectD& rect, std::vector<int>& out) const;

  int Count() const { return count_; }
  // The entities the last indexed paint showed; the paint keeps it.
  std::vector<int>& Shown() { return shown_; }

 private:
  struct Box {
    double left, bottom, right, top;
  };
  // Nodes of kFanout boxes; level 0 holds the entities in tree order.
  static constexpr int kFanout = 16;

  std::vector<Box> boxes_;       // all levels, level 0 first
  std::vector<int> slots_;       // collection index of each level-0 box
  std::vector<size_t> levelStart_;  // first box of each level, and the end
  std::vector<int> always_;      // ascending
  mutable std::vector<uint8_t> marks_;
  std::vector<int> shown_;
  int count_ = -1;
  uint64_t stamp_ = 0;
  uint64_t epoch_ = 0;
  const CQvxCurves* collection_ = nullptr;
};

}  // namespace drawing
