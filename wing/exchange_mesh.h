#pragma once
// Meshes and root polylines handed to the fuselage designer: named triangle
// lists, their owning list with the multi-body binary STL writer, and the
// root polyline list with its binary writer.

#include <memory>
#include <string>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/matrix3d.h"
#include "geometry/point3d.h"
#include "preview3d/triangle3d.h"

class Object3D;

class CExchangeMesh {
 public:
  virtual ~CExchangeMesh() = default;
  // y negated; with swap the winding is kept by exchanging v1 and v2.
  void MirrorY(bool swap);
  void UpdateExtents();

  std::string name;
  TriangleList triangles;
  CBox3D extents;
};

class CExchangeMeshList {
 public:
  virtual ~CExchangeMeshList() = default;
  CExchangeMesh* AddNew();
  // A part of the object's triangles, oriented consistently.
  CExchangeMesh* AddFromObject(const Object3D& object);
  void Transform(const CMatrix3D& matrix);
  // 80 blanks, then per part its triangle count and 50-byte triangles;
  // false after the standard file message when it cannot be written.
  bool WriteStl(const std::string& path) const;
  int GetSize() const { return static_cast<int>(items.size()); }
  void RemoveAll() { items.clear(); }

  std::string name;
  CMatrix3D transform;
  std::vector<std::unique_ptr<CExchangeMesh>> items;
};

class Polyline3DList {
 public:
  CPoint3DArray* AddNew();
  // Drops points closer than distance to the previous kept one.
  static void RemoveClosePoints(CPoint3DArray& polyline, double distance);
  static void Reverse(CPoint3DArray& polyline);
  void Transform(const CMatrix3D& matrix);
  // The count, then each polyline as "v1.00", its count and x, y, z doubles.
  bool Write(const std::string& path) const;
  int GetSize() const { return static_cast<int>(items.size()); }
  void RemoveAll() { items.clear(); }

  std::vector<std::unique_ptr<CPoint3DArray>> items;
};
