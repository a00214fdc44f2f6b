/*
 * Exercises a doubly linked list of untyped pointers and the reverse, sort, map and array
 * operations on it. Most tests fill a list with pointers into one shared array, change it, and
 * compare its contents read forwards and often backwards too, so that a wrong back link shows even
 * when the forward links are right. Data in static or local storage must sit in a GeoListPtr, not
 * in an owning pointer, which would free it.
 */
#include "geometry/kernel/geo_list.h"

#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_memory.h"

namespace {

// Element i holds i, so the number read back also tells which address was stored. Shared by the
// tests, so none may write to it.
int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};

std::vector<int> Contents(const GeoList* list) {
  std::vector<int> out;
  for (void* d : GeoListRange(list)) out.push_back(*static_cast<int*>(d));
  return out;
}

// Walks backwards through the first word of each node.
std::vector<int> ContentsBackwards(const GeoList* list) {
  std::vector<int> out;
  // Given the list, GetNextNode yields its tail; given a node, GetListHead yields the node before
  // it, and null at the head ends the walk.
  for (GeoNode* node = GetNextNode(list); node; node = GetListHead(node))
    out.push_back(*static_cast<int*>(GetNodeData(node)));
  return out;
}

// Items are indexes into values, 0 to 7. A repeated item stores the same pointer twice.
GeoListPtr ListOf(std::initializer_list<int> items) {
  GeoListPtr list = NewGeoList();
  for (int i : items) ListAppend(list.get(), &values[i]);
  return list;
}

TEST(GeoListTest, EmptyListAndFirstInsert) {
  GeoListPtr list = NewGeoList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(ListFirstData(list.get()), nullptr);
  EXPECT_EQ(ListLastData(nullptr), nullptr);
  EXPECT_EQ(GetListHead(nullptr), nullptr);
  GeoNode* node = ListInsertAfter(list.get(), nullptr, &values[3]);
  EXPECT_EQ(list->head, node);
  EXPECT_EQ(list->tail, node);
  EXPECT_EQ(list->count, 1);
  ListRemoveNode(list.get(), node);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(list->tail, nullptr);
  EXPECT_EQ(list->count, 0);
  // Removing from either end of an empty list must not take the count below zero.
  ListRemoveHead(list.get());
  ListRemoveTail(list.get());
  EXPECT_EQ(list->count, 0);
}

TEST(GeoListTest, InsertionsKeepLinksConsistent) {
  GeoListPtr list = ListOf({1, 3});
  GeoNode* three = list->tail;
  ListInsertBefore(list.get(), three, &values[2]);
  // Before a null node means at the end, so 4 lands behind 3.
  ListInsertBefore(list.get(), nullptr, &values[4]);
  ListInsertAfter(list.get(), list->tail, &values[5]);
  ListAdd(list.get(), &values[0], true);
  ListAdd(list.get(), &values[6], false);
  ListInsertBefore(list.get(), list->head, &values[7]);
  EXPECT_EQ(Contents(list.get()), (std::vector<int>{7, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ContentsBackwards(list.get()), (std::vector<int>{6, 5, 4, 3, 2, 1, 0, 7}));
  EXPECT_EQ(list->count, 8);
  EXPECT_EQ(GetListHead(GetNextNode(list->head)), list->head);
}

TEST(GeoListTest, RemovalAndSearch) {
  GeoListPtr list = ListOf({1, 2, 1, 3});
  // The same pointer is stored first and third: the search finds the first, and the removal takes
  // out that one alone.
  EXPECT_EQ(ListFindData(list.get(), &values[1]), list->head);
  EXPECT_TRUE(ListRemoveData(list.get(), &values[1]));
  EXPECT_EQ(Contents(list.get()), (std::vector<int>{2, 1, 3}));
  EXPECT_FALSE(ListRemoveData(list.get(), &values[7]));
  ListRemoveTail(list.get());
  ListRemoveHead(list.get());
  EXPECT_EQ(Contents(list.get()), (std::vector<int>{1}));
  EXPECT_EQ(list->head, list->tail);
  // A null list or a null node leaves everything as it is.
  ListRemoveNode(nullptr, list->head);
  ListRemoveNode(list.get(), nullptr);
  EXPECT_EQ(list->count, 1);
}

TEST(GeoListTest, MoveToFront) {
  GeoListPtr list = ListOf({1, 2, 3});
  // Moving the tail must also reset list->tail, where the backward walk starts.
  MoveNodeToFront(list.get(), list->tail);
  EXPECT_EQ(Contents(list.get()), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(ContentsBackwards(list.get()), (std::vector<int>{2, 1, 3}));
  // Moving the head changes nothing, so the next call moves 1 to the front of {3, 1, 2}.
  MoveNodeToFront(list.get(), list->head);
  MoveNodeToFront(list.get(), list->head->next);
  EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(list->count, 3);
}

TEST(GeoListTest, Concat) {
  GeoListPtr a = ListOf({1, 2});
  GeoListPtr empty = NewGeoList();
  EXPECT_EQ(ListConcat(a.get(), empty.get()), a.get());
  EXPECT_EQ(Contents(a.get()), (std::vector<int>{1, 2}));

  GeoListPtr b = ListOf({3, 4});
  GeoListPtr target = NewGeoList();
  // The target takes over the contents and the source ends up empty, though its own pointer still
  // frees the list itself.
  ListConcat(target.get(), b.get());
  EXPECT_EQ(Contents(target.get()), (std::vector<int>{3, 4}));
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(b->head, nullptr);

  ListConcat(a.get(), target.get());
  EXPECT_EQ(Contents(a.get()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ContentsBackwards(a.get()), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(a->count, 4);
}

TEST(GeoListTest, ForEachAndFreeWithFunction) {
  GeoListPtr list = NewGeoList();
  for (int i = 0; i < 3; ++i) {
    auto* block = static_cast<int*>(AllocBlock(sizeof(int)));
    *block = i;
    ListAppend(list.get(), block);
  }
  static int sum = 0;
  // The initialiser of a static runs once per process, so a repeated run would otherwise add to
  // the old sum.
  sum = 0;
  ListForEach(list.get(), [](void* d) { sum += *static_cast<int*>(d); });
  EXPECT_EQ(sum, 3);
  ClearGeoList(nullptr);
  FreeGeoList(nullptr, FreeBlock);
  // The owning pointer frees the blocks (checked by sanitiser-free runs).
  GeoOwningListPtr<FreeBlock> owned(list.release());
  EXPECT_EQ(owned->count, 3);
}

TEST(GeoListOpsTest, Reverse) {
  GeoListPtr one = ListOf({5});
  GeoNode* only = one->head;
  ReverseGeoList(one.get());
  EXPECT_EQ(one->head, only);
  EXPECT_EQ(only->prev, nullptr);
  EXPECT_EQ(only->next, nullptr);
  EXPECT_EQ(ReverseGeoList(nullptr), nullptr);

  GeoListPtr three = ListOf({1, 2, 3});
  GeoNode* oldTail = three->tail;
  ReverseGeoList(three.get());
  // Reversal relinks the nodes, so node pointers held by a caller stay with their data, unlike in
  // the sort below.
  EXPECT_EQ(three->head, oldTail);
  EXPECT_EQ(Contents(three.get()), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(ContentsBackwards(three.get()), (std::vector<int>{1, 2, 3}));
}

// The id is the position before sorting and tells items with equal keys apart.
struct Keyed {
  int key;
  int id;
};

int comparisons = 0;
// Must be true for equal keys: with a strict comparison, two equal items would count as out of
// order.
bool KeyInOrder(const void* a, const void* b) {
  ++comparisons;
  return static_cast<const Keyed*>(a)->key <= static_cast<const Keyed*>(b)->key;
}

TEST(GeoListOpsTest, SortIsStableAndKeepsNodes) {
  Keyed items[] = {{3, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}};
  GeoListPtr list = NewGeoList();
  for (Keyed& k : items) ListAppend(list.get(), &k);
  GeoNode* firstNode = list->head;
  SortGeoList(list.get(), KeyInOrder);
  std::vector<int> ids;
  for (void* d : GeoListRange(list.get())) ids.push_back(static_cast<Keyed*>(d)->id);
  // The keys 3, 1, 2, 1, 0 become 0, 1, 1, 2, 3, and the two items of key 1 keep their order, id 1
  // before id 3.
  EXPECT_EQ(ids, (std::vector<int>{4, 1, 3, 2, 0}));
  EXPECT_EQ(list->head, firstNode);  // data moved, nodes did not

  // Drops the count of the first sort; five items in order have four neighbouring pairs.
  comparisons = 0;
  SortGeoList(list.get(), KeyInOrder);
  EXPECT_EQ(comparisons, 4);  // one pass over a sorted list
}

TEST(GeoListOpsTest, MapAndArrays) {
  GeoListPtr list = ListOf({2, 4, 6});
  // Maps 2 to the address of 3, 4 to null and 6 to the address of 7; the source list stays as it
  // was and is used again below.
  GeoListPtr mapped = MapGeoList(list.get(), [](void* d) -> void* {
    int v = *static_cast<int*>(d);
    return v == 4 ? nullptr : &values[v + 1];
  });
  ASSERT_EQ(mapped->count, 3);  // a null result is kept
  EXPECT_EQ(ListFirstData(mapped.get()), &values[3]);
  EXPECT_EQ(GetNodeData(mapped->head->next), nullptr);
  EXPECT_EQ(MapGeoList(nullptr, [](void* d) { return d; }), nullptr);

  // Copies the items themselves, not their pointers, in list order into one block that the caller
  // must free.
  auto* block = static_cast<int*>(GeoListToArray(list.get(), sizeof(int)));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 2);
  EXPECT_EQ(block[2], 6);
  FreeBlock(block);

  GeoListPtr empty = NewGeoList();
  // An empty list still gives a block, which has to be freed like any other.
  void* minimal = GeoListToArray(empty.get(), sizeof(int));
  EXPECT_NE(minimal, nullptr);
  FreeBlock(minimal);
}

}  // namespace
