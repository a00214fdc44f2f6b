#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kernel/geo_memory.h"

// The kernel's one container: a doubly linked list of untyped pointers that
// does not own its data. A list and a node are the same three-word record:
// word one is a list's head or a node's previous node, word two a list's tail
// or a node's next node, word three a list's count or a node's data. So
// GetListHead applied to a node gives its previous node.
struct GeoList {
  union {
    GeoList* head;
    GeoList* prev;
  };
  union {
    GeoList* tail;
    GeoList* next;
  };
  union {
    void* data;
    std::int32_t count;
  };
};
using GeoNode = GeoList;

// Frees a list and its nodes, never the data.
void DeleteGeoList(GeoList* list);
// Calls fn(data) for every node, then DeleteGeoList; a null list does nothing.
void FreeGeoList(GeoList* list, void (*fn)(void*));

struct GeoListDeleter {
  void operator()(GeoList* list) const { DeleteGeoList(list); }
};
// A list whose data is owned elsewhere.
using GeoListPtr = std::unique_ptr<GeoList, GeoListDeleter>;

// A list that owns its data: fn frees each element (FreeBlock for hits,
// FreeCurveData for curves).
template <void (*Fn)(void*)>
struct GeoOwningListDeleter {
  void operator()(GeoList* list) const { FreeGeoList(list, Fn); }
};
template <void (*Fn)(void*)>
using GeoOwningListPtr = std::unique_ptr<GeoList, GeoOwningListDeleter<Fn>>;

// New empty list, or null.
GeoListPtr NewGeoList();
// New node with undefined links and data (owned by the list it is linked
// into), or null.
inline GeoNode* NewGeoNode() { return static_cast<GeoNode*>(AllocRecordBlock(sizeof(GeoNode))); }

GeoList* GetListHead(const GeoList* x);
GeoList* GetNextNode(const GeoList* x);
void* GetNodeData(const GeoNode* node);
void* ListFirstData(const GeoList* list);
void* ListLastData(const GeoList* list);

// Insertions return the new node, or null when none could be allocated.
// Inline, as every contour walk links and unlinks nodes by the thousand.
// Links a node the caller made (its data set) in after node (null: at the
// front); returns it.
inline GeoNode* ListLinkNodeAfter(GeoList* list, GeoNode* node, GeoNode* fresh) {
  fresh->prev = node;
  fresh->next = node ? node->next : list->head;
  if (fresh->next)
    fresh->next->prev = fresh;
  else
    list->tail = fresh;
  if (node)
    node->next = fresh;
  else
    list->head = fresh;
  ++list->count;
  return fresh;
}
inline GeoNode* ListInsertAfter(GeoList* list, GeoNode* node, void* data) {  // null node: at the front
  if (!list) return nullptr;
  GeoNode* fresh = NewGeoNode();
  if (!fresh) return nullptr;
  fresh->data = data;
  return ListLinkNodeAfter(list, node, fresh);
}
inline GeoNode* ListAppend(GeoList* list, void* data) { return ListInsertAfter(list, list ? list->tail : nullptr, data); }
GeoNode* ListInsertBefore(GeoList* list, GeoNode* node, void* data);  // null node: at the end
GeoNode* ListAdd(GeoList* list, void* data, bool atFront);
// Takes the node out of the list without freeing it.
inline void ListUnlinkNode(GeoList* list, GeoNode* node) {
  if (!list || !node) return;
  if (node->prev)
    node->prev->next = node->next;
  else
    list->head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    list->tail = node->prev;
  --list->count;
}

void ListRemoveNode(GeoList* list, GeoNode* node);
void ListRemoveHead(GeoList* list);
void ListRemoveTail(GeoList* list);
bool ListRemoveData(GeoList* list, const void* data);
GeoNode* ListFindData(const GeoList* list, const void* data);
void MoveNodeToFront(GeoList* list, GeoNode* node);
void ListForEach(const GeoList* list, void (*fn)(void*));
// Moves all nodes of b to the end of a; b stays as an empty record.
GeoList* ListConcat(GeoList* a, GeoList* b);
// Frees every node, not the data.
void ClearGeoList(GeoList* list);

// Walks data pointers from head to tail: for (void* d : GeoListRange(list)).
class GeoListRange {
 public:
  explicit GeoListRange(const GeoList* list) : list_(list) {}
  class iterator {
   public:
    explicit iterator(const GeoNode* node) : node_(node) {}
    void* operator*() const { return node_->data; }
    iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator!=(const iterator& other) const { return node_ != other.node_; }

   private:
    const GeoNode* node_;
  };
  iterator begin() const { return iterator(list_ ? list_->head : nullptr); }
  iterator end() const { return iterator(nullptr); }

 private:
  const GeoList* list_;
};
