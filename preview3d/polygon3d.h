#pragma once
// Closed 3D polygons and their triangulation: a fan around the centroid,
// a convex decomposition, and the GLU tessellator.

#include <memory>
#include <string>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/point3d.h"
#include "preview3d/triangle3d.h"

enum class ProjectionPlane { XY = 0, XZ = 1, YZ = 2 };

class Polygon3D {
 public:
  Polygon3D() = default;
  explicit Polygon3D(const CPoint3DArray& points) : points_(points) {}
  Polygon3D(const Polygon3D& other) : points_(other.points_) {}
  Polygon3D& operator=(const Polygon3D& other) {
    points_ = other.points_;
    ResetCaches();
    return *this;
  }
  virtual ~Polygon3D() = default;

  const CPoint3DArray& Points() const { return points_; }
  // Every change of the points goes through here or the operations below.
  CPoint3DArray& EditPoints() {
    ResetCaches();
    return points_;
  }
  int GetSize() const { return points_.GetSize(); }
  void Add(const CPoint3D& p) {
    points_.Add(CPoint3D(p.x, p.y, p.z));
    ResetCaches();
  }

  const CBox3D& GetExtents() const;
  // False when there is no normal (fewer than 4 points of a closed list, or
  // a vanishing one); out is the unit normal otherwise.
  bool GetNormal(CPoint3D& out) const;
  CPoint3D GetCentroid() const;
  // Signed: positive for a counter-clockwise run in the plane's (a, b) axes.
  double ProjectedArea(ProjectionPlane plane) const;
  void Reverse();
  void Close();
  void RemoveNearPoints(double tolerance);
  bool HasFlatCorner() const;
  bool IsClosed() const;
  // With check, fails unless every edge turns with the normal about the
  // centroid (a convex polygon).
  bool TriangulateFan(TriangleList& out, bool check) const;

 private:
  void ResetCaches() { boxValid_ = normalValid_ = centroidValid_ = false; }
  int OpenCount() const;
  CPoint3DArray points_;
  mutable CBox3D box_;
  mutable CPoint3D normal_, centroid_;
  mutable bool hasNormal_ = false;
  mutable bool boxValid_ = false, normalValid_ = false, centroidValid_ = false;
};

class Polygon3DList {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  Polygon3D& operator[](int i) { return *items_[static_cast<size_t>(i)]; }
  const Polygon3D& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }
  Polygon3D* AddPolygon();
  Polygon3D* AddCopy(const CPoint3DArray& points);
  void RemoveAt(int i) { items_.erase(items_.begin() + i); }
  void RemoveAll() { items_.clear(); }
  void Transform(const CMatrix3D& matrix);
  // Splits the list's polygons into convex pieces and fans them; out is left
  // empty on failure.
  bool SplitConvex(TriangleList& out);
  // The polygon exchange file: count, then each polygon's points ("v1.00",
  // count, x y z doubles). Reports a failure with the file's name.
  bool SaveFile(const std::string& path) const;

 private:
  std::vector<std::unique_ptr<Polygon3D>> items_;
};

// Triangulates a closed polygon into out (emptied first). A triangle whose
// corners are polygon points and whose edges carry all the others is fanned
// about its centroid; a polygon with a flat corner (or with force) is split
// into convex pieces; anything else goes to the GLU tessellator. False with
// out empty on failure.
bool TriangulatePolygon3D(const Polygon3D& polygon, const Triangle3D* triangle, bool force, TriangleList& out);
