/*
 * Decides when two visible areas count as one view, keeps the zoom history on that test, and
 * stores the points of a grip drag in parallel arrays indexed by currentSlot. The history list
 * runs newest first, and Push and ZoomPrevious both work at its front.
 */
#include "drawing_view/view_support.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Below this both the corner distance and the sizes count as nothing.
constexpr double kSameViewEpsilon = 1e-7;
// Views whose corners move by less than this share of their size are the same.
constexpr double kSameViewShare = 0.05;
}  // namespace

bool ViewRecord::IsSameView(const ViewRecord& other) const {
  const CRectD& a = rect;
  const CRectD& b = other.rect;
  const double d = std::fabs(a.left - b.left) + std::fabs(a.top - b.top) + std::fabs(a.right - b.right) +
                   std::fabs(a.bottom - b.bottom);
  if (d < kSameViewEpsilon) return true;
  // The summed edge differences are weighed against the longest side of either view. A 100 by 50
  // view moved right by 2 gives 4 / 100 = 0.04, the same view; moved by 3 it gives 0.06, another
  // one.
  const double m = std::max({a.right - a.left, a.top - a.bottom, b.right - b.left, b.top - b.bottom});
  if (m < kSameViewEpsilon) return true;
  return d / m < kSameViewShare;
}

bool ZoomHistory::Push(const CRectD& area) {
  auto record = std::make_unique<ViewRecord>(area);
  if (!records_.empty() && record->IsSameView(*records_.front())) return false;
  if (records_.size() >= kMostRecords) records_.pop_back();
  records_.push_front(std::move(record));
  return true;
}

// The record found stays at the front and is dropped by a later call, once it equals current. out
// is overwritten even when the result is false.
bool ZoomHistory::ZoomPrevious(const ViewRecord& current, ViewRecord& out) {
  while (!records_.empty()) {
    out.rect = records_.front()->rect;
    if (!out.IsSameView(current)) return true;
    records_.pop_front();
  }
  return false;
}

const ViewRecord& ZoomHistory::At(size_t i) const {
  if (i >= records_.size()) throw std::out_of_range("ZoomHistory::At");
  return **std::next(records_.begin(), static_cast<std::ptrdiff_t>(i));
}

void PickSet::Clear() {
  firstFlags_.clear();
  secondFlags_.clear();
  firstPoints_.RemoveAll();
  secondPoints_.RemoveAll();
}

void PickSet::AppendEmpty() {
  firstFlags_.push_back(0);
  secondFlags_.push_back(0);
  firstPoints_.AddPoint(0.0, 0.0, true);
  secondPoints_.AddPoint(0.0, 0.0, true);
}

CPoint2D& PickSet::GetFirst(int32_t& flag) {
  flag = firstFlags_.at(static_cast<size_t>(currentSlot));
  return firstPoints_[currentSlot];
}

CPoint2D& PickSet::GetSecond(int32_t& flag) {
  flag = secondFlags_.at(static_cast<size_t>(currentSlot));
  return secondPoints_[currentSlot];
}

void PickSet::MarkFirst() { firstFlags_.at(static_cast<size_t>(currentSlot)) = 1; }
void PickSet::MarkSecond() { secondFlags_.at(static_cast<size_t>(currentSlot)) = 1; }
