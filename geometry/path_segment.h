#pragma once
// Line or circular-arc pieces of a 2D path with their arc data kept together.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point2d.h"

struct CPathSegment {
  bool arc = false;
  double cx = 0.0, cy = 0.0;  // arc centre
  double ex = 0.0, ey = 0.0;  // end point
  double sx = 0.0, sy = 0.0;  // start point
  double mx = 0.0, my = 0.0;  // midpoint, kept by UpdateMidpoint
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;  // signed, counter-clockwise positive
  double spare = 0.0;
  int32_t mark = 0;

  void UpdateMidpoint();
  double Length() const;
  bool PointAtDistance(double d, double& x, double& y) const;
  double StartDirection() const;
  double EndDirection() const;
};

class CPathSegmentArray {
 public:
  int GetSize() const { return static_cast<int>(segments_.size()); }
  CPathSegment* GetAt(int i) { return segments_[static_cast<size_t>(i)].get(); }
  const CPathSegment* GetAt(int i) const { return segments_[static_cast<size_t>(i)].get(); }
  CPathSegment& operator[](int i) { return *GetAt(i); }
  const CPathSegment& operator[](int i) const { return *GetAt(i); }
  void RemoveAt(int i) { segments_.erase(segments_.begin() + i); }

  int Add(const CPathSegment& segment);
  void InsertAt(int index, const CPathSegment& segment);
  bool IsClosed() const;

 private:
  std::vector<std::unique_ptr<CPathSegment>> segments_;
};

class CPathSegmentList {
 public:
  int GetSize() const { return static_cast<int>(paths_.size()); }
  CPathSegmentArray* GetAt(int i) { return paths_[static_cast<size_t>(i)].get(); }
  const CPathSegmentArray* GetAt(int i) const { return paths_[static_cast<size_t>(i)].get(); }

  CPathSegmentArray* AddNewArray();
  // The path vertex nearest to the target: a segment index of -1 names the
  // start point of the path. Only x and y of out are written.
  bool FindNearestVertex(const CPoint2D& target, int& pathIndex, int& segmentIndex, CPoint2D& out) const;

 private:
  std::vector<std::unique_ptr<CPathSegmentArray>> paths_;
};
