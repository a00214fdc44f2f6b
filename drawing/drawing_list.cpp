/*
 * Keeps the owned drawings in the order they were added, drops those that cannot tell their
 * extents and joins the boxes of the rest. GetExtents runs Validate first, so merely asking for
 * the extents can shorten the list and shift indices taken before.
 */
#include "drawing/drawing_list.h"

#include <algorithm>

CCadDrawing* CDrawingList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? drawings_[static_cast<size_t>(index)].get() : nullptr;
}

// The returned pointer outlives growth of the vector, which moves only the owning pointers; it
// ends with RemoveAt or Validate.
CCadDrawing* CDrawingList::AddNewCadDrawing() {
  drawings_.push_back(std::make_unique<CCadDrawing>());
  return drawings_.back().get();
}

void CDrawingList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) drawings_.erase(drawings_.begin() + index);
}

bool CDrawingList::Validate() {
  const size_t before = drawings_.size();
  std::erase_if(drawings_, [](const std::unique_ptr<CCadDrawing>& d) { return !d->EnsureFileExtents(); });
  return drawings_.size() == before;
}

CRectD CDrawingList::GetExtents() {
  Validate();
  CRectD out;
  // The first box is copied, not joined with the zero start value: boxes from 5 to 8 and 10 to 12
  // give 5 to 12, not 0 to 12.
  bool any = false;
  for (const auto& d : drawings_) {
    const CRectD r = d->GetExtents();
    if (!any) {
      out = r;
      any = true;
      continue;
    }
    out.left = std::min(out.left, r.left);
    out.right = std::max(out.right, r.right);
    out.bottom = std::min(out.bottom, r.bottom);
    out.top = std::max(out.top, r.top);
  }
  return out;
}

void CDrawingList::RebuildLayerSnapshots() {
  for (const auto& d : drawings_) d->RebuildLayerSnapshot();
}
