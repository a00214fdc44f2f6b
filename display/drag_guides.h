#pragma once
// The smart-snap guides a view offers while the user drags a handle: the
// line a segment lies on and its perpendicular, the circle of an arc,
// horizontal and vertical lines, and lines at 45 and 135 degrees. They are
// added to the view's tracking-line list, which refuses duplicates.

class CQvxCurve;

namespace display {

class SmartTrackList;

// The view's drafting aids that decide which guides are offered.
struct DraftingState {
  bool fortyFive = false;  // guides at 45 and 135 degrees
};

// Guides for dragging characteristic point `index`; nothing when guides is null.
void AddCharacteristicPointGuides(const CQvxCurve& entity, int index, SmartTrackList* guides, bool ortho,
                                  const DraftingState& state);
// Guides for dragging grip point `index` of the entity's grip cache; nothing
// when guides is null or the index is not below the number of cached grips.
void AddGripPointGuides(const CQvxCurve& entity, int index, SmartTrackList* guides, bool ortho,
                        const DraftingState& state);

}  // namespace display
