#pragma once
// Ids of the records a project or the materials library stores (materials,
// panels, stations, span-wise elements). Ids read from a file are kept only
// within 1..kMaxStoredId, so the next id, the largest + 1, always fits.

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

// One below the int maximum: the largest stored id + 1 must still be an int.
inline constexpr int kMaxStoredId = std::numeric_limits<int>::max() - 1;

inline bool IsStoredIdInRange(int id) { return id >= 1 && id <= kMaxStoredId; }

// A fresh id for a list of items with an `Id`: the largest + 1, or the
// smallest free one when that would pass kMaxStoredId.
template <class Items>
int NextFreeId(const Items& items) {
  int maxId = 0;
  for (const auto& it : items)
    if (IsStoredIdInRange(it->Id)) maxId = std::max(maxId, it->Id);
  if (maxId < kMaxStoredId) return maxId + 1;
  std::vector<int> taken;
  for (const auto& it : items) taken.push_back(it->Id);
  std::sort(taken.begin(), taken.end());
  int candidate = 1;
  for (int id : taken)
    if (id == candidate) ++candidate;
  return candidate;  // fewer items than ids, so one is free
}

struct IdChange {
  int from = 0;
  int to = 0;
};

enum class RepeatedIds { Renumber, Keep };

// Gives every id out of 1..kMaxStoredId (but `marker`, an id that stands for
// something) and, when asked, every id already taken, a fresh id, in list
// order. Returns the changes so that references to an old id can follow.
template <class List>
std::vector<IdChange> RenumberStoredIds(List& items, RepeatedIds repeated, std::optional<int> marker = {}) {
  std::vector<IdChange> changes;
  std::vector<int> seen;
  for (auto& it : items) {
    const bool kept = marker && it->Id == *marker;
    bool bad = !kept && !IsStoredIdInRange(it->Id);
    if (!bad && !kept && repeated == RepeatedIds::Renumber)
      bad = std::find(seen.begin(), seen.end(), it->Id) != seen.end();
    if (bad) {
      const int old = it->Id;
      it->Id = 0;  // out of the way while the fresh id is chosen
      it->Id = NextFreeId(items);
      changes.push_back({old, it->Id});
    }
    seen.push_back(it->Id);
  }
  return changes;
}
