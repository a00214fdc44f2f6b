#pragma once
// Points of a machine path in space with a kind bit set, and their owning list.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/point3d.h"

class CMatrix3D;

struct CPathPoint : CPoint3D {
  CPathPoint() = default;
  CPathPoint(double px, double py, double pz) : CPoint3D(px, py, pz) {}
  // Copies the coordinates and the four words; the flag of the copy is cleared.
  CPathPoint(const CPathPoint& other)
      : CPoint3D(other), tag(other.tag), kind(other.kind), extra(other.extra), tag2(other.tag2) {}
  CPathPoint& operator=(const CPathPoint& other) = default;
  CPathPoint(CPathPoint&& other) noexcept = default;
  CPathPoint& operator=(CPathPoint&& other) noexcept = default;

  int32_t tag = 0;
  // Bit set of point classes; the masked operations AND it with a mask.
  int32_t kind = 3;
  int32_t extra = 0;
  int32_t tag2 = 0;

  void CopyAttributes(const CPathPoint& other);
  void Transform(const CMatrix3D& matrix);
  static CPathPoint Subtract(const CPathPoint& a, const CPathPoint& b);
};

class CPathPointArray {
 public:
  CPathPointArray() = default;
  CPathPointArray(const CPathPointArray& other) { Copy(other); }
  CPathPointArray& operator=(const CPathPointArray& other);

  int GetSize() const { return static_cast<int>(points_.size()); }
  int GetCount() const { return GetSize(); }
  // Held by value: a pointer to a point is good until the list next changes size.
  CPathPoint* GetAt(int i) { return &points_[static_cast<size_t>(i)]; }
  const CPathPoint* GetAt(int i) const { return &points_[static_cast<size_t>(i)]; }
  CPathPoint& operator[](int i) { return *GetAt(i); }
  const CPathPoint& operator[](int i) const { return *GetAt(i); }
  void RemoveAt(int i) { points_.erase(points_.begin() + i); }

  void RemoveAll();
  // Room for count points, so that adding them moves none.
  void Reserve(int count) { points_.reserve(static_cast<size_t>(count)); }
  void Copy(const CPathPointArray& other);
  CPathPoint* AddNew() { return &points_.emplace_back(); }
  int Add(const CPathPoint& point);
  int AddPoint(double x, double y, double z, int tag, int kind);
  void Transform(const CMatrix3D& matrix);
  CBox3D GetBounds() const;
  CBox3D GetBoundsMasked(int mask) const;
  void SetYMasked(double value, int mask, bool add);
  void SetZMasked(double value, int mask, bool add);

 private:
  CBox3D Bounds(bool useMask, int mask) const;

  std::vector<CPathPoint> points_;
};
