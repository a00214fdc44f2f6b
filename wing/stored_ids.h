#pragma once
// Ids of the records a project or the materials library stores (materials,
// panels, stations, span-wise elements). Ids read from a file are kept only
// within 1..kMaxStoredId, so the next id, the largest + 1, always fits.

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

// One below the int maximum: the largest stored id + 1 must still be an int.
inline constexpr int kMaxStoredId = std::numeric_limits<int>::max() - 1;

inline bool IsStoredIdInRange(int id) { return id >= 1 && id <= kMaxStoredId; }

// The smallest id no item of the list holds (fewer items than ids, so one is free).
template <class Items>
int SmallestFreeId(const Items& items) {
  std::vector<int> taken;
  for (const auto& it : items) taken.push_back(it->Id);
  std::sort(taken.begin(), taken.end());
  int candidate = 1;
  for (int id : taken)
    if (id == candidate) ++candidate;
  return candidate;
}

// Fresh ids for one list: the largest + 1, the largest kept up to date as
// items take ids (Note), so that a whole load stays linear; past
// kMaxStoredId the smallest free id instead.
class FreshIds {
 public:
  template <class Items>
  explicit FreshIds(const Items& items) {
    for (const auto& it : items) Note(it->Id);
  }
  // An id an item took since (handed out here, or read from a file).
  void Note(int id) {
    if (IsStoredIdInRange(id)) maxId_ = std::max(maxId_, id);
  }
  template <class Items>
  int Next(const Items& items) {
    return maxId_ < kMaxStoredId ? maxId_ + 1 : SmallestFreeId(items);
  }

 private:
  int maxId_ = 0;
};

// A fresh id for a list of items with an `Id`: the largest + 1, or the
// smallest free one when that would pass kMaxStoredId.
template <class Items>
int NextFreeId(const Items& items) {
  return FreshIds(items).Next(items);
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
  std::unordered_set<int> seen;
  FreshIds fresh(items);
  for (auto& it : items) {
    const bool kept = marker && it->Id == *marker;
    bool bad = !kept && !IsStoredIdInRange(it->Id);
    if (!bad && !kept && repeated == RepeatedIds::Renumber) bad = seen.count(it->Id) != 0;
    if (bad) {
      const int old = it->Id;
      it->Id = 0;  // out of the way while the fresh id is chosen
      it->Id = fresh.Next(items);
      fresh.Note(it->Id);
      changes.push_back({old, it->Id});
    }
    seen.insert(it->Id);
  }
  return changes;
}
