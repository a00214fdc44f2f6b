/*
 * Builds a packed tree of entity boxes and answers rectangle queries from it. Build sorts the
 * boxes along a Hilbert curve, packs them in groups of sixteen and adds levels of enclosing boxes
 * until one root is left; entities without a dependable box go to a separate list that joins every
 * answer. Query descends from the root and returns collection indices. The tree is never updated
 * in place: when IsCurrent finds another collection, stamp, count or epoch, it has to be built
 * again.
 */
#include "drawing/entity_box_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"

namespace drawing {
namespace {

// One counter for all indexes, so a change noted for one collection makes the indexes of the
// others stale too.
std::atomic<uint64_t> indexedEpoch{0};

// A query reaches this far beyond its rectangle: CRectD::Intersects counts
// boxes 1e-4 apart as meeting.
constexpr double kQueryMargin = 2e-4;
// Hilbert order on a grid of this many cells a side.
constexpr uint32_t kHilbertSide = 1u << 16;

// Goes from the largest quadrant to the smallest, adding the cells of the quadrants the curve
// passes earlier. In the first step s is 32768, and a point with both bits set lies in quadrant 3
// ^ 1 = 2, which adds 2 * s * s. The mirroring and swap turn the point into the frame of the
// smaller quadrant. Both coordinates must be below kHilbertSide.
uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  uint64_t d = 0;
  for (uint32_t s = kHilbertSide / 2; s > 0; s /= 2) {
    const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
    d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = kHilbertSide - 1 - x;
        y = kHilbertSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

// Entities whose box the paint cannot trust: it visits them whatever the view.
bool VisitedEverywhere(const CQvxCurve& e, const CRectD& r) {
  const int kind = e.GetKind();
  if (kind == kKindPrintArea || e.IsInfiniteLine()) return true;
  if (kind == kKindBlockRef) {
    // Expanded at its first paint, which gives it its outline.
    const CBlockRefData* b = e.GetBlockRefData();
    if (b && b->expansion && b->expansion->GetCount() == 0) return true;
  }
  if (r.IsNull()) return true;
  // The negated comparison also catches NaN, for which every comparison is false; such a box would
  // spoil the common extents and the grid cells.
  return !(r.left <= r.right && r.bottom <= r.top) || !std::isfinite(r.left) || !std::isfinite(r.right) ||
         !std::isfinite(r.bottom) || !std::isfinite(r.top);
}

}  // namespace

uint64_t IndexedGeometryEpoch() { return indexedEpoch.load(std::memory_order_relaxed); }
void NoteIndexedGeometryChange() { indexedEpoch.fetch_add(1, std::memory_order_relaxed); }

bool EntityBoxIndex::IsCurrent(const CQvxCurves& collection, uint64_t stamp) const {
  return collection_ == &collection && stamp_ == stamp && count_ == collection.GetCount() &&
         epoch_ == IndexedGeometryEpoch();
}

void EntityBoxIndex::Build(CQvxCurves& collection, uint64_t stamp) {
  const int n = collection.GetCount();
  boxes_.clear();
  slots_.clear();
  levelStart_.clear();
  always_.clear();
  shown_.clear();
  std::vector<Box> items;
  std::vector<int> itemSlots;
  items.reserve(static_cast<size_t>(n));
  itemSlots.reserve(static_cast<size_t>(n));
  // Starts inverted so that the first box replaces all four sides.
  Box all{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < n; ++i) {
    CQvxCurve& e = *collection.GetAt(i);
    e.SetOnScreen(false);
    const CRectD r = e.GetExtents();
    if (VisitedEverywhere(e, r)) {
      // Without the flag its edits do not advance the epoch, which is no loss to the tree: each
      // query returns it whatever its box.
      e.SetIndexed(false);
      always_.push_back(i);
      continue;
    }
    e.SetIndexed(true);
    items.push_back(Box{r.left, r.bottom, r.right, r.top});
    itemSlots.push_back(i);
    all.left = std::min(all.left, r.left);
    all.bottom = std::min(all.bottom, r.bottom);
    all.right = std::max(all.right, r.right);
    all.top = std::max(all.top, r.top);
  }
  // Neighbours in the plane become neighbours in the tree.
  const size_t m = items.size();
  // Key and item side by side: the sort moves them together.
  std::vector<std::pair<uint64_t, uint32_t>> order(m);
  const double w = all.right - all.left, h = all.top - all.bottom;
  // A zero span gets scale 0, which puts all centres in cell 0 instead of dividing by zero. A
  // width of 1000 gives 65.535, so a centre 500 from the left falls in cell 32767.
  const double sx = w > 0 ? (kHilbertSide - 1) / w : 0.0, sy = h > 0 ? (kHilbertSide - 1) / h : 0.0;
  for (size_t i = 0; i < m; ++i) {
    const Box& b = items[i];
    const auto cx = static_cast<uint32_t>(((b.left + b.right) / 2 - all.left) * sx);
    const auto cy = static_cast<uint32_t>(((b.bottom + b.top) / 2 - all.bottom) * sy);
    order[i] = {HilbertIndex(std::min(cx, kHilbertSide - 1), std::min(cy, kHilbertSide - 1)), static_cast<uint32_t>(i)};
  }
  std::sort(order.begin(), order.end());
  // The upper levels need about m / 15 boxes. For 1000 items the levels hold 1000, 63, 4 and 1
  // boxes, 1068 in all, which is what is reserved.
  boxes_.reserve(m + m / (kFanout - 1) + 2);
  slots_.reserve(m);
  for (const auto& [key, k] : order) {
    boxes_.push_back(items[k]);
    slots_.push_back(itemSlots[k]);
  }
  levelStart_.push_back(0);
  size_t from = 0, to = boxes_.size();
  // Each round groups the level just finished. For 1000 items levelStart_ ends as 0, 1000, 1063,
  // 1067, 1068.
  while (to - from > 1) {
    for (size_t i = from; i < to; i += kFanout) {
      Box u = boxes_[i];
      for (size_t j = i + 1; j < std::min(to, i + kFanout); ++j) {
        const Box& b = boxes_[j];
        u.left = std::min(u.left, b.left);
        u.bottom = std::min(u.bottom, b.bottom);
        u.right = std::max(u.right, b.right);
        u.top = std::max(u.top, b.top);
      }
      boxes_.push_back(u);
    }
    from = to;
    to = boxes_.size();
    levelStart_.push_back(from);
  }
  levelStart_.push_back(boxes_.size());
  marks_.assign(static_cast<size_t>(n), 0);
  count_ = n;
  stamp_ = stamp;
  // Read after the loop, so that changes noted while the extents were computed do not make the new
  // tree stale at once.
  epoch_ = IndexedGeometryEpoch();
  collection_ = &collection;
}

void EntityBoxIndex::Query(const CRectD& rect, std::vector<int>& out) const {
  out.clear();
  const double left = rect.left - kQueryMargin, right = rect.right + kQueryMargin;
  const double bottom = rect.bottom - kQueryMargin, top = rect.top + kQueryMargin;
  auto meets = [&](const Box& b) { return b.left <= right && b.right >= left && b.bottom <= top && b.top >= bottom; };
  std::vector<int> found;
  if (!boxes_.empty()) {
    // levelStart_ holds each level's first box, then the end of the last.
    const int root = static_cast<int>(levelStart_.size()) - 2;
    struct Pending {
      int level;
      size_t node;
    };
    std::vector<Pending> stack;
    if (meets(boxes_[levelStart_[static_cast<size_t>(root)]])) stack.push_back({root, 0});
    while (!stack.empty()) {
      const Pending p = stack.back();
      stack.pop_back();
      if (p.level == 0) {
        found.push_back(slots_[p.node]);
        continue;
      }
      const size_t childBegin = levelStart_[static_cast<size_t>(p.level - 1)];
      const size_t childEnd = levelStart_[static_cast<size_t>(p.level)];
      // Node numbers count from the start of their level: node 2 of level 1 has children 32 to 47
      // of level 0, cut off at the end of that level.
      const size_t first = childBegin + p.node * kFanout, last = std::min(childEnd, first + kFanout);
      for (size_t c = first; c < last; ++c)
        if (meets(boxes_[c])) stack.push_back({p.level - 1, c - childBegin});
    }
  }
  // Back into the collection's order, which is the order of painting: a
  // sort for a few, a pass over marks for many.
  if (found.size() * 16 < static_cast<size_t>(count_)) {
    found.insert(found.end(), always_.begin(), always_.end());
    std::sort(found.begin(), found.end());
    out = std::move(found);
    return;
  }
  // marks_ is all zero between queries, hence the reset below. As it is shared scratch space, two
  // threads must not query one index at the same time.
  for (int s : found) marks_[static_cast<size_t>(s)] = 1;
  for (int s : always_) marks_[static_cast<size_t>(s)] = 1;
  out.reserve(found.size() + always_.size());
  for (size_t i = 0; i < marks_.size(); ++i) {
    if (marks_[i]) {
      out.push_back(static_cast<int>(i));
      marks_[i] = 0;
    }
  }
}

}  // namespace drawing
