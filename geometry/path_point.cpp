/*
 * Carries out the edits and queries on a list of path points that is held by value. Copy
 * construction of a point clears its flag while moving or assigning keeps it, so the list's
 * methods differ in whether flags survive. The masked operations pick points whose kind shares a
 * bit with the mask.
 */
#include "geometry/path_point.h"

#include <algorithm>

#include "geometry/matrix3d.h"

void CPathPoint::CopyAttributes(const CPathPoint& other) {
  tag = other.tag;
  kind = other.kind;
  extra = other.extra;
  tag2 = other.tag2;
}

// Uses TransformXYZ rather than TransformPoint, so that the flag survives.
void CPathPoint::Transform(const CMatrix3D& matrix) { matrix.TransformXYZ(*this); }

// The difference starts with fresh attributes: kind 3 and the other words 0.
CPathPoint CPathPoint::Subtract(const CPathPoint& a, const CPathPoint& b) {
  return CPathPoint(a.x - b.x, a.y - b.y, a.z - b.z);
}

CPathPointArray& CPathPointArray::operator=(const CPathPointArray& other) {
  Copy(other);
  return *this;
}

void CPathPointArray::RemoveAll() {
  points_.clear();
  points_.shrink_to_fit();
}

void CPathPointArray::Copy(const CPathPointArray& other) {
  // Clearing the list would destroy the source, so a self-copy just resets the flags, as a real
  // copy would.
  if (this == &other) {
    for (auto& p : points_) p.flag = false;
    return;
  }
  RemoveAll();
  points_.reserve(other.points_.size());
  for (const auto& p : other.points_) points_.push_back(p);  // the copy clears the flag
}

int CPathPointArray::Add(const CPathPoint& point) {
  // Assigned, so the flag comes along; taken before the list grows, since
  // the point may be one of its own.
  CPathPoint value;
  value = point;
  // The move keeps the flag, which copy construction would clear.
  points_.push_back(std::move(value));
  return GetSize() - 1;
}

int CPathPointArray::AddPoint(double x, double y, double z, int tag, int kind) {
  CPathPoint& p = points_.emplace_back(x, y, z);
  p.tag = tag;
  p.kind = kind;
  return GetSize() - 1;
}

void CPathPointArray::Transform(const CMatrix3D& matrix) {
  for (auto& p : points_) p.Transform(matrix);
}

// If no point passes, the box comes back as constructed.
CBox3D CPathPointArray::Bounds(bool useMask, int mask) const {
  CBox3D box;
  bool any = false;
  for (const auto& p : points_) {
    // With kind 3, mask 2 passes and mask 4 does not; mask 0 passes nothing, hence the separate
    // useMask.
    if (useMask && (p.kind & mask) == 0) continue;
    if (!any) {
      box.xmin = box.xmax = p.x;
      box.ymin = box.ymax = p.y;
      box.zmin = box.zmax = p.z;
      any = true;
      continue;
    }
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
    box.zmin = std::min(box.zmin, p.z);
    box.zmax = std::max(box.zmax, p.z);
  }
  return box;
}

CBox3D CPathPointArray::GetBounds() const { return Bounds(false, 0); }
CBox3D CPathPointArray::GetBoundsMasked(int mask) const { return Bounds(true, mask); }

void CPathPointArray::SetYMasked(double value, int mask, bool add) {
  for (auto& p : points_)
    if ((p.kind & mask) != 0) p.y = add ? p.y + value : value;
}

void CPathPointArray::SetZMasked(double value, int mask, bool add) {
  for (auto& p : points_)
    if ((p.kind & mask) != 0) p.z = add ? p.z + value : value;
}
