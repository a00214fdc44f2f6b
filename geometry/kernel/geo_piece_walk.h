#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_offset_pieces.h"
#include "geometry/kernel/geo_offset_split.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

// Walking the split points of cut contours piece by piece: shared by the
// offset stage and the region crossing stage, which differ only in the test
// that decides a piece.
namespace piece_walk {

// The node at an index of an edge list, walked to from the head, the tail or
// the node found last, whichever is nearest: the pieces of a contour are
// tested in its order. The list must not change while the cursor is used.
class EdgeNodeCursor {
 public:
  GeoNode* At(const GeoList* list, int index) {
    if (index < 0 || index >= list->count) return nullptr;
    if (list != list_) {
      list_ = list;
      node_ = nullptr;
    }
    GeoNode* n = list->head;
    int i = 0;
    if (node_ && std::abs(index - index_) < index) {
      n = node_;
      i = index_;
    }
    if (list->count - 1 - index < std::abs(index - i)) {
      n = list->tail;
      i = list->count - 1;
    }
    for (; n && i < index; ++i) n = n->next;
    for (; n && i > index; --i) n = n->prev;
    node_ = n;
    index_ = i;
    return n;
  }

 private:
  const GeoList* list_ = nullptr;
  GeoNode* node_ = nullptr;
  int index_ = 0;
};

// A point inside the piece from a to b of one contour, away from its ends.
bool PieceTestPoint(const SplitPoint* a, const SplitPoint* b, GeoPoint* out, EdgeNodeCursor* cursor);
bool SameSpot(const SplitPoint* a, const SplitPoint* b);

// Whether the piece from a to b is kept: the sides known at its ends from
// the crossings decide, the test (at a point inside the piece) where they
// are unknown or the piece is long enough to check a single known side.
template <typename Test>
bool DecidePiece(const SplitPoint* a, const SplitPoint* b, EdgeNodeCursor* cursor, Test test) {
  const bool aKnown = (a->flags & (kSplitAfterValid | kSplitAfterInvalid)) != 0;
  const bool bKnown = (b->flags & (kSplitBeforeValid | kSplitBeforeInvalid)) != 0;
  if (aKnown && bKnown) return (a->flags & kSplitAfterValid) && (b->flags & kSplitBeforeValid);
  if ((a->flags & kSplitAfterInvalid) || (b->flags & kSplitBeforeInvalid)) return false;
  const bool knownValid = aKnown || bKnown;
  if (knownValid && PointDistance(a->point, b->point) <= kOffsetShortPiece * GeoAbsTol) return true;
  GeoPoint t{};
  return PieceTestPoint(a, b, &t, cursor) && test(t);
}

void SetPieceAnswer(SplitPoint* a, SplitPoint* b, bool valid);
// A split point at the start or end of the edge, of the given type.
SplitPoint* AddMarker(GeoEdge* edge, bool atStart, int type);
void CleanDuplicates(GeoContour* c);
// The pieces between consecutive live split points that rule keeps, as
// blocks of size bytes starting with the OffsetPiece, appended to pieces.
void CollectPieceBlocks(GeoContour* contour, bool (*rule)(const SplitPoint*, const SplitPoint*), GeoList* pieces,
                        std::size_t size, bool purge);
void FreeRunSplitPoints(GeoList* runs);

}  // namespace piece_walk
