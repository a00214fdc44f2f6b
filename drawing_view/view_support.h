#pragma once
// Small records the drawing views hold: a visible area, the zoom history
// behind "Previous", and the slot memo of a grip drag.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "geometry/point_array.h"
#include "geometry/rect_d.h"

class ViewRecord {
 public:
  ViewRecord() = default;
  explicit ViewRecord(const CRectD& area) : rect(area) {}
  virtual ~ViewRecord() = default;
  ViewRecord(const ViewRecord&) = default;
  ViewRecord& operator=(const ViewRecord&) = default;

  // The same view: the corners differ by less than 5 % of the larger side
  // (or both rectangles are degenerate).
  bool IsSameView(const ViewRecord& other) const;

  CRectD rect;  // drawing units, y up
};

class ZoomHistory {
 public:
  static constexpr size_t kMostRecords = 101;

  // False when the area counts as the newest one (nothing added).
  bool Push(const CRectD& area);
  // The newest earlier area that differs from current; records equal to
  // current are dropped on the way. False when none is left.
  bool ZoomPrevious(const ViewRecord& current, ViewRecord& out);
  bool IsEmpty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  // Newest first.
  const ViewRecord& At(size_t i) const;

 private:
  std::list<std::unique_ptr<ViewRecord>> records_;  // newest at the front
};

// Auxiliary points a grip drag computes on its first move and reuses later.
class PickSet {
 public:
  void Clear();
  void AppendEmpty();
  int GetSize() const { return static_cast<int>(firstFlags_.size()); }
  // The current slot's point; flag tells whether it is set.
  CPoint2D& GetFirst(int32_t& flag);
  CPoint2D& GetSecond(int32_t& flag);
  void MarkFirst();
  void MarkSecond();

  int currentSlot = 0;

 private:
  std::vector<int32_t> firstFlags_, secondFlags_;
  CPointArray firstPoints_, secondPoints_;
};
