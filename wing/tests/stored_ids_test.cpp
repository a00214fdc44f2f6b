/*
 * Checks which numbers RenumberStoredIds hands out for ids that are out of range or repeated, and
 * how long it takes over a long list. Ids go in through WithIds and come back through IdsOf, so
 * the tests compare plain integer lists while the function changes the owned items in place.
 */
#include "wing/stored_ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

struct Item {
  int Id = 0;
};

using Items = std::vector<std::unique_ptr<Item>>;

Items WithIds(const std::vector<int>& ids) {
  Items items;
  for (int id : ids) items.push_back(std::make_unique<Item>(Item{id}));
  return items;
}

std::vector<int> IdsOf(const Items& items) {
  std::vector<int> ids;
  for (const auto& it : items) ids.push_back(it->Id);
  return ids;
}

TEST(StoredIds, RenumberingGivesFreshIdsInListOrder) {
  // Fresh ids count up from the largest id in the list: in the first row that is 5, so 0 and -2
  // become 6 and 7. With Renumber the first holder of a repeated id keeps it.
  const struct {
    const char* what;
    std::vector<int> ids;
    RepeatedIds repeated;
    std::vector<int> after;
  } cases[] = {
      {"out of range, then repeats kept", {0, 5, -2, 5}, RepeatedIds::Keep, {6, 5, 7, 5}},
      {"repeats renumbered", {3, 3, 0, 3}, RepeatedIds::Renumber, {3, 4, 5, 6}},
      {"the marker stays", {-1, 2, -1, 0}, RepeatedIds::Keep, {-1, 2, -1, 3}},
      {"past the largest id: the smallest free one", {kMaxStoredId, 0, 1}, RepeatedIds::Keep, {kMaxStoredId, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Items items = WithIds(c.ids);
    RenumberStoredIds(items, c.repeated, -1);
    EXPECT_EQ(IdsOf(items), c.after);
  }
}

// A long list whose every id is repeated or out of range is renumbered in
// linear time (quadratic, this took seconds under the sanitizers).
TEST(StoredIds, ALongListRenumbersQuickly) {
  const int n = 20000;
  Items items = WithIds(std::vector<int>(n, 7));
  // The ids now run 0, 7, 0, 7 and so on. The 7 at index 1 is kept and the other 19999 items take
  // 8, 9, 10 onwards in list order, so the last one gets 8 + 19998 = 20006.
  for (int i = 0; i < n; i += 2) items[static_cast<size_t>(i)]->Id = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<IdChange> changes = RenumberStoredIds(items, RepeatedIds::Renumber);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(changes.size(), static_cast<size_t>(n - 1));
  EXPECT_EQ(items[1]->Id, 7);
  EXPECT_EQ(items[0]->Id, 8);
  EXPECT_EQ(items[static_cast<size_t>(n - 1)]->Id, n + 6);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 500);
}

}  // namespace
