#pragma once
// For every corner point of a triangle mesh, the triangles that share it.
// Points are matched by a text key of their coordinates, rounded to about
// twelve significant digits of the mesh size.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/point3d.h"

namespace geometry {
class TriangleCornerSource;
}

class CVertexShareMap {
 public:
  CVertexShareMap() = default;
  virtual ~CVertexShareMap() = default;
  CVertexShareMap(const CVertexShareMap&) = delete;
  CVertexShareMap& operator=(const CVertexShareMap&) = delete;

  void Clear();
  void SetPrecision(const CBox3D& box);
  void MakeKey(std::string& out, const CPoint3D& point) const;
  void AddCorner(const CPoint3D& point, int triangle, int corner);
  void AddTriangle(const CPoint3D corners[3], int triangle);
  void Build(const geometry::TriangleCornerSource& triangles);
  // The corner codes of the point's key, or null.
  const std::vector<uint32_t>* Find(const CPoint3D& point) const;

  static uint32_t EncodeCorner(int triangle, int corner) { return static_cast<uint32_t>(triangle * 15 + corner); }
  static void DecodeCorner(uint32_t code, int& triangle, int& corner) {
    triangle = static_cast<int>(code / 15);
    corner = static_cast<int>(code % 15);
  }

  int Digits() const { return digits_; }
  const std::string& KeyFormat() const { return keyFormat_; }
  const std::string& ZeroText() const { return zeroText_; }
  const std::string& NegativeZeroText() const { return negativeZeroText_; }
  int ListCount() const { return static_cast<int>(lists_.size()); }
  const std::vector<uint32_t>& List(int i) const { return *lists_[static_cast<size_t>(i)]; }

 private:
  std::map<std::string, int> keys_;
  std::vector<std::unique_ptr<std::vector<uint32_t>>> lists_;
  CPoint3DArray points_;
  int digits_ = 0;
  std::string keyFormat_;
  std::string negativeZeroText_;
  std::string zeroText_;
};
