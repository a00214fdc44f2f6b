/*
 * Points that print alike at the current number of decimals share one list of corner codes. The
 * precision must be set before the first key is made and stay the same while the map is in use,
 * because it shapes every key; Build sets it from the mesh, and callers that add corners
 * themselves must do so first. keys_ holds indices into lists_, so the two grow and are cleared
 * together.
 */
#include "geometry/vertex_share_map.h"

#include <algorithm>
#include <cmath>

#include "geometry/services/triangle_list.h"
#include "platform/text.h"

// The digits and zero texts stay, so points can be added again at the same precision.
void CVertexShareMap::Clear() {
  keys_.clear();
  lists_.clear();
  points_.RemoveAll();
}

void CVertexShareMap::SetPrecision(const CBox3D& box) {
  const double size = std::max({box.SizeX(), box.SizeY(), box.SizeZ()});
  // A mesh without extent has no scale; twelve decimals keep its points apart.
  // Meshes beyond 1e12 would ask for negative decimals: whole units then.
  int digits = 12;
  // Zero and infinite sizes are kept out because their logarithm is infinite and has no int value.
  if (size > 0 && std::isfinite(size)) digits = static_cast<int>(12 - std::log10(size));
  digits_ = std::clamp(digits, 0, 30);
  keyFormat_ = platform::text::StrFormat("%%.%ilf,%%.%ilf,%%.%ilf", digits_, digits_, digits_);
  zeroText_ = platform::text::FormatFixed(0.0, digits_);
  negativeZeroText_ = "-" + zeroText_;
}

void CVertexShareMap::MakeKey(std::string& out, const CPoint3D& point) const {
  out.clear();
  for (double v : {point.x, point.y, point.z}) {
    std::string text = platform::text::FormatFixed(v, digits_);
    if (text == negativeZeroText_) text = zeroText_;
    if (!out.empty()) out += ',';
    out += text;
  }
}

void CVertexShareMap::AddCorner(const CPoint3D& point, int triangle, int corner) {
  std::string key;
  MakeKey(key, point);
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    lists_.push_back(std::make_unique<std::vector<uint32_t>>());
    it = keys_.emplace(std::move(key), static_cast<int>(lists_.size()) - 1).first;
  }
  // Codes are not compared, so a triangle with two corners that round to one key adds two codes.
  lists_[static_cast<size_t>(it->second)]->push_back(EncodeCorner(triangle, corner));
}

void CVertexShareMap::AddTriangle(const CPoint3D corners[3], int triangle) {
  for (int c = 0; c < 3; ++c) AddCorner(corners[c], triangle, c);
}

void CVertexShareMap::Build(const geometry::TriangleCornerSource& triangles) {
  const int count = triangles.GetTriangleCount();
  // The reserve is only a hint; a negative count adds nothing here and skips the loop.
  lists_.reserve(lists_.size() + static_cast<size_t>(std::max(count, 0)) * 2);
  SetPrecision(triangles.GetExtents());
  for (int t = 0; t < count; ++t) {
    const CPoint3D corners[3] = {triangles.GetCorner(t, 0), triangles.GetCorner(t, 1), triangles.GetCorner(t, 2)};
    AddTriangle(corners, t);
  }
}

// The map owns the list. The pointer survives later AddCorner calls, which may lengthen the list
// but do not move the vector object, and ends with Clear.
const std::vector<uint32_t>* CVertexShareMap::Find(const CPoint3D& point) const {
  std::string key;
  MakeKey(key, point);
  const auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : lists_[static_cast<size_t>(it->second)].get();
}
