/*
 * Builds, edits and frees doubly linked lists whose list records and nodes share one layout and
 * come from the record allocator. Most single-node changes go through the header's inline link and
 * unlink helpers, which keep head, tail and count in step; moving to the front, concatenation and
 * clearing write those fields directly. A node passed in must belong to the list passed with it,
 * since nothing here checks that.
 */
#include "geometry/kernel/geo_list.h"

#include "geometry/kernel/geo_memory.h"

// The allocator can hand back a reused record with old contents, so every field is set here.
GeoListPtr NewGeoList() {
  auto* list = static_cast<GeoList*>(AllocRecordBlock(sizeof(GeoList)));
  if (!list) return nullptr;
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
  return GeoListPtr(list);
}

GeoList* GetListHead(const GeoList* x) { return x ? x->head : nullptr; }

GeoList* GetNextNode(const GeoList* x) { return x ? x->tail : nullptr; }

void* GetNodeData(const GeoNode* node) { return node ? node->data : nullptr; }

void* ListFirstData(const GeoList* list) {
  return list && list->head ? list->head->data : nullptr;
}

void* ListLastData(const GeoList* list) {
  return list && list->tail ? list->tail->data : nullptr;
}

// The node before the head is null, which ListInsertAfter takes as the front, so inserting before
// the first node needs no case of its own.
GeoNode* ListInsertBefore(GeoList* list, GeoNode* node, void* data) {
  if (!list) return nullptr;
  if (!node) return ListAppend(list, data);
  return ListInsertAfter(list, node->prev, data);
}

GeoNode* ListAdd(GeoList* list, void* data, bool atFront) {
  return atFront ? ListInsertAfter(list, nullptr, data) : ListAppend(list, data);
}

void ListRemoveNode(GeoList* list, GeoNode* node) {
  if (!list || !node) return;
  ListUnlinkNode(list, node);
  FreeSizedBlock(node, sizeof(GeoNode));
}

void ListRemoveHead(GeoList* list) {
  if (list && list->count > 0 && list->head) ListRemoveNode(list, list->head);
}

void ListRemoveTail(GeoList* list) {
  if (list && list->count > 0 && list->tail) ListRemoveNode(list, list->tail);
}

GeoNode* ListFindData(const GeoList* list, const void* data) {
  for (GeoNode* node = list ? list->head : nullptr; node; node = node->next)
    if (node->data == data) return node;
  return nullptr;
}

// Only the first node holding this address goes: data p, q, p becomes q, p.
bool ListRemoveData(GeoList* list, const void* data) {
  GeoNode* node = ListFindData(list, data);
  if (!node) return false;
  ListRemoveNode(list, node);
  return true;
}

void MoveNodeToFront(GeoList* list, GeoNode* node) {
  if (!list || !node || list->head == node) return;
  // Unlinking lowers count by one; the increment below restores it.
  ListUnlinkNode(list, node);
  node->prev = nullptr;
  node->next = list->head;
  if (list->head)
    list->head->prev = node;
  else
    list->tail = node;
  list->head = node;
  ++list->count;
}

void ListForEach(const GeoList* list, void (*fn)(void*)) {
  for (GeoNode* node = list ? list->head : nullptr; node;) {
    GeoNode* next = node->next;  // fn may free what the node points to
    fn(node->data);
    node = next;
  }
}

GeoList* ListConcat(GeoList* a, GeoList* b) {
  if (!a || !b || a == b || !b->head) return a;
  if (a->tail)
    a->tail->next = b->head;
  else
    a->head = b->head;
  // Must run before a->tail moves on; for an empty a it gives the first node a null prev.
  b->head->prev = a->tail;
  a->tail = b->tail;
  a->count += b->count;
  // b gives up its nodes, so freeing b later cannot free those now in a.
  b->head = nullptr;
  b->tail = nullptr;
  b->count = 0;
  return a;
}

void ClearGeoList(GeoList* list) {
  if (!list) return;
  for (GeoNode* node = list->head; node;) {
    GeoNode* next = node->next;
    FreeSizedBlock(node, sizeof(GeoNode));
    node = next;
  }
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
}

void DeleteGeoList(GeoList* list) {
  if (!list) return;
  ClearGeoList(list);
  FreeSizedBlock(list, sizeof(GeoList));
}

void FreeGeoList(GeoList* list, void (*fn)(void*)) {
  if (!list) return;
  if (!fn) {
    DeleteGeoList(list);
    return;
  }
  // One walk: each node goes with its data (fn never touches this list).
  for (GeoNode* node = list->head; node;) {
    GeoNode* next = node->next;
    fn(node->data);
    FreeSizedBlock(node, sizeof(GeoNode));
    node = next;
  }
  FreeSizedBlock(list, sizeof(GeoList));
}
