#pragma once
// Triangles of the 3D model, their owning list and the edge map that finds a
// triangle's neighbour across an edge (orientation checks, sliver removal).

#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/matrix3d.h"
#include "geometry/point3d.h"

namespace platform {
class ByteWriter;
}

namespace preview3d {
// Two points this close (Manhattan) are one point of a mesh.
inline constexpr double kSamePoint = 1e-7;
// A face normal component below this counts as zero.
inline constexpr double kZeroNormal = 1e-10;
}  // namespace preview3d

class Triangle3D {
 public:
  Triangle3D() = default;
  Triangle3D(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);
  Triangle3D(const Triangle3D& other);
  Triangle3D& operator=(const Triangle3D& other);
  virtual ~Triangle3D() = default;

  const CPoint3D& Vertex(int i) const { return vertices_[i]; }
  void SetVertex(int i, const CPoint3D& p);
  void SetVertices(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);
  // v1 and v2 exchanged: the winding turns round.
  void Flip();
  CPoint3D normals[3];

  void ResetCaches();
  const CBox3D& GetBox() const;
  // Unit normal of (v1 - v0) x (v2 - v0); zero for collinear vertices.
  const CPoint3D& GetFaceNormal() const;
  bool HasZeroNormal() const;
  bool IsCollapsed() const;
  bool IsDegenerate() const { return IsCollapsed() || HasZeroNormal(); }
  // A triangle whose vertices are collinear but distinct: the index of the
  // vertex opposite its longest edge.
  bool FindSliverVertex(int& index) const;
  const CPoint3D& GetCentroid() const;
  double MinX() const { return GetBox().xmin; }
  double MaxX() const { return GetBox().xmax; }
  double MinY() const { return GetBox().ymin; }
  double MaxY() const { return GetBox().ymax; }
  double MinZ() const { return GetBox().zmin; }
  double MaxZ() const { return GetBox().zmax; }
  bool HasPointOnEdge(const CPoint3D& p) const;
  void Transform(const CMatrix3D& matrix);
  // The three vertices as x, y, z doubles.
  void Write(platform::ByteWriter& file) const;

 private:
  CPoint3D vertices_[3];
  mutable CBox3D box_;
  mutable CPoint3D centroid_;
  mutable CPoint3D normal_;
  mutable bool boxValid_ = false, centroidValid_ = false, normalValid_ = false;
};

class TriangleList {
 public:
  TriangleList() = default;
  TriangleList(const TriangleList& other) { Append(other); }
  TriangleList& operator=(const TriangleList& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  int GetSize() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  Triangle3D& operator[](int i) { return *items_[static_cast<size_t>(i)]; }
  const Triangle3D& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }

  Triangle3D* AddTriangle();
  Triangle3D* Add(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);
  void Append(const TriangleList& other);
  void Assign(const TriangleList& other);
  void RemoveAll();
  void RemoveAt(int i);
  const CBox3D& GetExtents() const;
  void InvalidateCaches();
  void Transform(const CMatrix3D& matrix);
  // "v1.00", the count and every triangle.
  void Write(platform::ByteWriter& file) const;
  // Makes the orientation consistent and closes holes; false when a pass
  // mends no more open or conflicting edges.
  bool Repair();
  // Folds collinear triangles into their neighbours; true when none is left.
  bool RemoveSlivers();

 private:
  std::vector<std::unique_ptr<Triangle3D>> items_;
  mutable CBox3D box_;
  mutable bool boxValid_ = false;
};

// Edges by a text key of their rounded end points (direction-free), with the
// one or two triangles on each.
class TriangleEdgeMap {
 public:
  struct Neighbour {
    int triangle = -1;
    int slot = -1;  // 0: v0->v1, 1: v1->v2, 2: v2->v0
  };
  struct Counts {
    int open = 0, conflicting = 0, extra = 0;
  };

  void Build(const TriangleList& list);
  void AddTriangle(const Triangle3D& triangle, int index);
  // The triangle on edge (a, b) other than the given one; none when the edge
  // is unknown or carries more than two triangles.
  std::optional<Neighbour> FindNeighbour(const CPoint3D& a, const CPoint3D& b, int triangle) const;
  bool Check(Counts& counts) const;
  // Per triangle of the list: how many of its edges have a neighbour, and on
  // how many the neighbour runs the same way.
  void CountNeighbours(std::vector<int>& neighbours, std::vector<int>& sameWay) const;
  void GetOpenEdges(CPoint3DArray& starts, CPoint3DArray& ends) const;
  std::string EdgeKey(const CPoint3D& a, const CPoint3D& b) const;
  int Digits() const { return digits_; }
  void SetDigitsForSize(double size);
  void RemoveKey(const std::string& key);

 private:
  struct Edge {
    int first = -1, second = -1;
    int firstSlot = -1, secondSlot = -1;
    int extra = 0;
  };
  std::string FormatPoint(const CPoint3D& p) const;
  const TriangleList* list_ = nullptr;
  std::unordered_map<std::string, int> edges_;  // into data_, kept in the order of registration
  std::vector<Edge> data_;
  int digits_ = 6;
  std::string negativeZero_;
};
