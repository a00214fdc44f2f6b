/*
 * Measures line and arc pieces, finds points along them and searches whole paths for vertices. An
 * arc is computed from its centre, radius, start angle and signed sweep, a line from its two end
 * points. Arrays and lists own their elements through pointers, so an element keeps its address
 * while its container grows.
 */
#include "geometry/path_segment.h"

#include <cmath>

#include "geometry/services/arc_direction.h"

void CPathSegment::UpdateMidpoint() {
  if (arc) {
    mark = 0;
    // Half the signed sweep works for both directions: start 0, sweep pi and radius 2 about the
    // origin give (0, 2).
    const double a = startAngle + sweep / 2;
    mx = cx + radius * std::cos(a);
    my = cy + radius * std::sin(a);
  } else {
    mx = (sx + ex) / 2;
    my = (sy + ey) / 2;
  }
}

double CPathSegment::Length() const {
  if (arc) return std::fabs(sweep * radius);
  return std::hypot(ex - sx, ey - sy);
}

bool CPathSegment::PointAtDistance(double d, double& x, double& y) const {
  const double length = Length();
  // The second test also keeps the code below from dividing by zero; x and y stay untouched on
  // failure.
  if (length < d || length < 1e-7) return false;
  if (arc) {
    const double a = startAngle + d / length * sweep;
    x = cx + radius * std::cos(a);
    y = cy + radius * std::sin(a);
  } else {
    x = sx + (ex - sx) * d / length;
    y = sy + (ey - sy) * d / length;
  }
  return true;
}

double CPathSegment::StartDirection() const {
  return arc ? geometry::ArcEndDirection(startAngle, sweep, 0) : std::atan2(ey - sy, ex - sx);
}

double CPathSegment::EndDirection() const {
  return arc ? geometry::ArcEndDirection(startAngle, sweep, 1) : std::atan2(ey - sy, ex - sx);
}

int CPathSegmentArray::Add(const CPathSegment& segment) {
  segments_.push_back(std::make_unique<CPathSegment>(segment));
  return GetSize() - 1;
}

void CPathSegmentArray::InsertAt(int index, const CPathSegment& segment) {
  segments_.insert(segments_.begin() + index, std::make_unique<CPathSegment>(segment));
}

bool CPathSegmentArray::IsClosed() const {
  // A single segment never counts as closed, not even a full circle.
  if (segments_.size() < 2) return false;
  const CPathSegment& first = *segments_.front();
  const CPathSegment& last = *segments_.back();
  return std::fabs(first.sx - last.ex) + std::fabs(first.sy - last.ey) < 1e-7;
}

CPathSegmentArray* CPathSegmentList::AddNewArray() {
  paths_.push_back(std::make_unique<CPathSegmentArray>());
  return paths_.back().get();
}

bool CPathSegmentList::FindNearestVertex(const CPoint2D& target, int& pathIndex, int& segmentIndex,
                                         CPoint2D& out) const {
  double best = 1e32;
  bool any = false;
  double bx = 0, by = 0;
  auto consider = [&](double x, double y, int i, int j) {
    const double d = std::hypot(x - target.x, y - target.y);
    // The comparison is strict, so the first of equally near vertices wins.
    if (d < best) {
      best = d;
      bx = x;
      by = y;
      pathIndex = i;
      segmentIndex = j;
      any = true;
    }
  };
  for (int i = 0; i < GetSize(); ++i) {
    const CPathSegmentArray& path = *paths_[static_cast<size_t>(i)];
    for (int j = 0; j < path.GetSize(); ++j) {
      const CPathSegment& s = path[j];
      // Joined segments share a vertex, so only the first one offers its start.
      if (j == 0) consider(s.sx, s.sy, i, -1);
      consider(s.ex, s.ey, i, j);
    }
  }
  if (any) {
    out.x = bx;
    out.y = by;
  }
  return any;
}
