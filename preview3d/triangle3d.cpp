/*
 * Holds triangles, the lists that own them, and a map that finds which triangles share an edge.
 * Box, face normal and centroid are worked out on request and dropped when a triangle's own
 * methods change a corner; a list caches its joint box separately. The map turns an edge's two
 * ends into text, rounded to suit the model's size, so equal text means a shared edge. It stores
 * triangle indices and a pointer to the list, so Build must run again after the list changes, as
 * RemoveSlivers does after a fold.
 */
#include "preview3d/triangle3d.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/byte_stream.h"

namespace {
using preview3d::kSamePoint;

CPoint3D Sub(const CPoint3D& a, const CPoint3D& b) { return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z); }
CPoint3D CrossOf(const CPoint3D& a, const CPoint3D& b) {
  return CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Clamping t measures a point beyond an end against that end: for a segment from x = 0 to 10 and p
// at x = 12, t goes from 1.2 to 1 and the distance is 2. A segment without length is tested as a
// point, which avoids dividing by zero.
bool OnSegment(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b, double tolerance) {
  const CPoint3D ab = Sub(b, a), ap = Sub(p, a);
  const double len2 = Dot(ab, ab);
  if (len2 <= 0.0) return p.DistanceTo(a) <= tolerance;
  const double t = std::clamp(Dot(ap, ab) / len2, 0.0, 1.0);
  const CPoint3D foot(a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z);
  return p.DistanceTo(foot) <= tolerance;
}

// On-edge test of a polygon point against a triangle edge.
constexpr double kOnEdgeTolerance = 1e-9;
// Points of a sliver and its neighbour that must coincide exactly.
constexpr double kSliverMatch = 1e-10;
}  // namespace

Triangle3D::Triangle3D(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) { SetVertices(a, b, c); }

Triangle3D::Triangle3D(const Triangle3D& other) { *this = other; }

// Leaves the other triangle's cached values behind; they are worked out again on request. The copy
// constructor comes through here too.
Triangle3D& Triangle3D::operator=(const Triangle3D& other) {
  for (int i = 0; i < 3; ++i) {
    vertices_[i] = other.vertices_[i];
    normals[i] = other.normals[i];
  }
  ResetCaches();
  return *this;
}

void Triangle3D::SetVertex(int i, const CPoint3D& p) {
  vertices_[i] = CPoint3D(p.x, p.y, p.z);
  ResetCaches();
}

void Triangle3D::SetVertices(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) {
  vertices_[0] = CPoint3D(a.x, a.y, a.z);
  vertices_[1] = CPoint3D(b.x, b.y, b.z);
  vertices_[2] = CPoint3D(c.x, c.y, c.z);
  ResetCaches();
}

void Triangle3D::Flip() {
  std::swap(vertices_[1], vertices_[2]);
  std::swap(normals[1], normals[2]);
  ResetCaches();
}

void Triangle3D::ResetCaches() {
  boxValid_ = centroidValid_ = normalValid_ = false;
  box_.SetNull();
}

const CBox3D& Triangle3D::GetBox() const {
  if (!boxValid_) {
    const CPoint3D* v = vertices_;
    box_.xmin = std::min({v[0].x, v[1].x, v[2].x});
    box_.xmax = std::max({v[0].x, v[1].x, v[2].x});
    box_.ymin = std::min({v[0].y, v[1].y, v[2].y});
    box_.ymax = std::max({v[0].y, v[1].y, v[2].y});
    box_.zmin = std::min({v[0].z, v[1].z, v[2].z});
    box_.zmax = std::max({v[0].z, v[1].z, v[2].z});
    boxValid_ = true;
  }
  return box_;
}

// The unit normal follows the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A cross product of
// length zero yields a default point instead of a division by zero.
const CPoint3D& Triangle3D::GetFaceNormal() const {
  if (!normalValid_) {
    normal_ = CrossOf(Sub(vertices_[1], vertices_[0]), Sub(vertices_[2], vertices_[0]));
    const double len = std::sqrt(Dot(normal_, normal_));
    normal_ = len > 0.0 ? CPoint3D(normal_.x / len, normal_.y / len, normal_.z / len) : CPoint3D();
    normalValid_ = true;
  }
  return normal_;
}

bool Triangle3D::HasZeroNormal() const {
  const CPoint3D& n = GetFaceNormal();
  return std::fabs(n.x) <= preview3d::kZeroNormal && std::fabs(n.y) <= preview3d::kZeroNormal &&
         std::fabs(n.z) <= preview3d::kZeroNormal;
}

bool Triangle3D::IsCollapsed() const {
  const CPoint3D* v = vertices_;
  return v[0].ManhattanDistance(v[1]) < kSamePoint || v[1].ManhattanDistance(v[2]) < kSamePoint ||
         v[2].ManhattanDistance(v[0]) < kSamePoint;
}

// A sliver has three distinct corners on one line; index receives the middle one, opposite the
// longest edge. Corners at x = 0, 10 and 4 have edges of 10, 6 and 4, so index is 2. On false,
// index keeps its old value.
bool Triangle3D::FindSliverVertex(int& index) const {
  if (!HasZeroNormal() || IsCollapsed()) return false;
  const double e01 = vertices_[0].ManhattanDistance(vertices_[1]);
  const double e12 = vertices_[1].ManhattanDistance(vertices_[2]);
  const double e20 = vertices_[2].ManhattanDistance(vertices_[0]);
  if (e01 >= e12 && e01 >= e20)
    index = 2;
  else if (e12 >= e01 && e12 >= e20)
    index = 0;
  else
    index = 1;
  return true;
}

const CPoint3D& Triangle3D::GetCentroid() const {
  if (!centroidValid_) {
    const CPoint3D* v = vertices_;
    centroid_ = CPoint3D((v[0].x + v[1].x + v[2].x) / 3, (v[0].y + v[1].y + v[2].y) / 3, (v[0].z + v[1].z + v[2].z) / 3);
    centroidValid_ = true;
  }
  return centroid_;
}

bool Triangle3D::HasPointOnEdge(const CPoint3D& p) const {
  for (int i = 0; i < 3; ++i)
    if (OnSegment(p, vertices_[i], vertices_[(i + 1) % 3], kOnEdgeTolerance)) return true;
  return false;
}

void Triangle3D::Transform(const CMatrix3D& matrix) {
  ResetCaches();
  for (auto& v : vertices_) matrix.TransformPoint(v);
}

void Triangle3D::Write(platform::ByteWriter& file) const {
  for (const auto& v : vertices_) {
    file.WriteF64(v.x);
    file.WriteF64(v.y);
    file.WriteF64(v.z);
  }
}

// The list owns the triangle, and its address holds while the array grows, because the array
// stores pointers. Corners set through the pointer after GetExtents has run need InvalidateCaches,
// or the list keeps its old box.
Triangle3D* TriangleList::AddTriangle() {
  boxValid_ = false;
  items_.push_back(std::make_unique<Triangle3D>());
  return items_.back().get();
}

Triangle3D* TriangleList::Add(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) {
  Triangle3D* t = AddTriangle();
  t->SetVertices(a, b, c);
  return t;
}

void TriangleList::Append(const TriangleList& other) {
  // Large meshes grow the array once instead of step by step.
  constexpr int kPresizeAbove = 500;
  if (other.GetSize() > kPresizeAbove) items_.reserve(items_.size() + other.items_.size());
  for (const auto& t : other.items_) items_.push_back(std::make_unique<Triangle3D>(*t));
  boxValid_ = false;
}

void TriangleList::Assign(const TriangleList& other) {
  // Without this check RemoveAll would empty the source before it is copied.
  if (this == &other) return;
  RemoveAll();
  Append(other);
}

void TriangleList::RemoveAll() {
  items_.clear();
  boxValid_ = false;
}

void TriangleList::RemoveAt(int i) {
  items_.erase(items_.begin() + i);
  boxValid_ = false;
}

const CBox3D& TriangleList::GetExtents() const {
  if (!boxValid_) {
    box_.SetNull();
    for (size_t i = 0; i < items_.size(); ++i) {
      const CBox3D& b = items_[i]->GetBox();
      // The first box replaces the null box, so the null values cannot enter the result; an empty
      // list returns the null box.
      if (i == 0) {
        box_ = b;
      } else {
        box_.xmin = std::min(box_.xmin, b.xmin);
        box_.xmax = std::max(box_.xmax, b.xmax);
        box_.ymin = std::min(box_.ymin, b.ymin);
        box_.ymax = std::max(box_.ymax, b.ymax);
        box_.zmin = std::min(box_.zmin, b.zmin);
        box_.zmax = std::max(box_.zmax, b.zmax);
      }
    }
    boxValid_ = true;
  }
  return box_;
}

void TriangleList::InvalidateCaches() {
  boxValid_ = false;
  for (auto& t : items_) t->ResetCaches();
}

void TriangleList::Transform(const CMatrix3D& matrix) {
  boxValid_ = false;
  for (auto& t : items_) t->Transform(matrix);
}

void TriangleList::Write(platform::ByteWriter& file) const {
  file.WriteString("v1.00");
  file.WriteI32(GetSize());
  for (const auto& t : items_) t->Write(file);
}

// Folds a sliver into the triangle across its longest edge a-b by splitting that triangle at the
// middle corner m. With a = (0,0), m = (4,0), b = (10,0) and the neighbour's tip t = (5,5), the
// neighbour becomes m-b-t and the sliver m-a-t, so the number of triangles stays the same. Returns
// true when no sliver is left.
bool TriangleList::RemoveSlivers() {
  int slivers = 0, index = 0;
  for (const auto& t : items_)
    if (t->FindSliverVertex(index)) ++slivers;
  if (slivers == 0) return true;
  TriangleEdgeMap map;
  map.Build(*this);
  // One fold per pass, as a fold changes the edges the map describes. The number of slivers bounds
  // the passes.
  for (int pass = 0; pass < slivers; ++pass) {
    bool folded = false;
    for (int i = 0; i < GetSize() && !folded; ++i) {
      Triangle3D& sliver = *items_[static_cast<size_t>(i)];
      int mi = 0;
      if (!sliver.FindSliverVertex(mi)) continue;
      // These must be copies: SetVertex and SetVertices below overwrite the corners they come
      // from.
      const CPoint3D m = sliver.Vertex(mi);
      const CPoint3D a = sliver.Vertex((mi + 1) % 3);
      const CPoint3D b = sliver.Vertex((mi + 2) % 3);
      const auto n = map.FindNeighbour(a, b, i);
      if (!n) continue;
      Triangle3D& other = *items_[static_cast<size_t>(n->triangle)];
      // Splitting a flat neighbour would only give another flat triangle. In a row of slivers the
      // one beside a real triangle is folded first, and the next can follow in a later pass.
      if (other.HasZeroNormal()) continue;
      int ai = -1, ti = -1;
      for (int k = 0; k < 3; ++k) {
        if (other.Vertex(k).ManhattanDistance(a) < kSliverMatch)
          ai = k;
        else if (other.Vertex(k).ManhattanDistance(b) >= kSliverMatch)
          ti = k;
      }
      // Keys can be coarser than kSliverMatch: at a size of 400 they have 9 decimals, against
      // 1e-10 here. A corner may then fail to match, and the sliver is passed over.
      if (ai < 0 || ti < 0) continue;
      const CPoint3D t = other.Vertex(ti);
      // The neighbour keeps the part on b's side of m, the sliver takes the part
      // on a's side; both keep their winding.
      other.SetVertex(ai, m);
      sliver.SetVertices(m, a, t);
      map.RemoveKey(map.EdgeKey(a, b));
      map.Build(*this);
      folded = true;
    }
    if (!folded) break;
  }
  boxValid_ = false;
  for (const auto& t : items_)
    if (t->FindSliverVertex(index)) return false;
  return true;
}

// A size of 400 gives 12 - 2.6 = 9.4, so 9 decimals; the limits hold very large and very small
// models between 0 and 17.
void TriangleEdgeMap::SetDigitsForSize(double size) {
  // Twelve significant digits of the model's size, the resolution of a key.
  constexpr double kKeyDigits = 12.0;
  double d = size > 0.0 ? std::trunc(kKeyDigits - std::log10(size)) : kKeyDigits;
  digits_ = static_cast<int>(std::clamp(d, 0.0, 17.0));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits_, 0.0);
  negativeZero_ = std::string("-") + buf;
}

namespace {
// to_chars rounds exactly as printf's fixed format does, at a fraction of its cost.
char* AppendFixed(char* out, char* end, double v, int digits) {
  const auto r = std::to_chars(out, end, v, std::chars_format::fixed, digits);
  return r.ec == std::errc() ? r.ptr : out;
}
}  // namespace

std::string TriangleEdgeMap::FormatPoint(const CPoint3D& p) const {
  // Room for the longest case: a sign, 309 digits, a point and 17 decimals make 328 characters per
  // coordinate, 986 with the two commas.
  char buf[1200];
  char* const end = buf + sizeof buf;
  char* at = AppendFixed(buf, end, p.x, digits_);
  *at++ = ',';
  at = AppendFixed(at, end, p.y, digits_);
  *at++ = ',';
  at = AppendFixed(at, end, p.z, digits_);
  return std::string(buf, at);
}

// Orders the ends so that a-b and b-a give one key and both triangles on an edge reach the same
// record. The first axis with a gap above kOrderGap decides, larger coordinate first: (0,0,0) and
// (400,0,0) put x = 400 first either way. Rounding noise in x thus cannot reorder an edge that
// runs along y.
std::string TriangleEdgeMap::EdgeKey(const CPoint3D& a, const CPoint3D& b) const {
  // Coordinates closer than this do not decide which end comes first.
  constexpr double kOrderGap = 0.01;
  std::string key;
  auto firstIs = [&](const CPoint3D& p, const CPoint3D& q) {
    key = FormatPoint(p);
    key += ':';
    key += FormatPoint(q);
  };
  if (std::fabs(a.x - b.x) > kOrderGap)
    a.x > b.x ? firstIs(a, b) : firstIs(b, a);
  else if (std::fabs(a.y - b.y) > kOrderGap)
    a.y > b.y ? firstIs(a, b) : firstIs(b, a);
  else if (std::fabs(a.z - b.z) > kOrderGap)
    a.z > b.z ? firstIs(a, b) : firstIs(b, a);
  else {
    const std::string pa = FormatPoint(a), pb = FormatPoint(b);
    const std::string ab = pa + ":" + pb;
    const std::string ba = pb + ":" + pa;
    key = ab > ba ? ab : ba;
  }
  if (key.find('-') == std::string::npos) return key;
  // A tiny negative value rounds to minus zero; without its sign it gives the same text as zero.
  for (size_t at = key.find(negativeZero_); at != std::string::npos; at = key.find(negativeZero_, at))
    key.erase(at, 1);
  return key;
}

void TriangleEdgeMap::RemoveKey(const std::string& key) {
  const auto it = edges_.find(key);
  if (it == edges_.end()) return;
  // The record is blanked, not erased, because edges_ holds positions in data_ and an erase would
  // shift the later ones.
  data_[static_cast<size_t>(it->second)] = Edge{};
  edges_.erase(it);
}

void TriangleEdgeMap::Build(const TriangleList& list) {
  list_ = &list;
  const CBox3D& box = list.GetExtents();
  // The digits must be set before the first key is made, since keys with different roundings do
  // not match.
  SetDigitsForSize(std::max({box.SizeX(), box.SizeY(), box.SizeZ()}));
  edges_.clear();
  data_.clear();
  const size_t size = static_cast<size_t>(4 * list.GetSize() + 50);
  edges_.reserve(size);
  data_.reserve(size);
  for (int i = 0; i < list.GetSize(); ++i) AddTriangle(list[i], i);
}

void TriangleEdgeMap::AddTriangle(const Triangle3D& triangle, int index) {
  for (int slot = 0; slot < 3; ++slot) {
    const std::string key = EdgeKey(triangle.Vertex(slot), triangle.Vertex((slot + 1) % 3));
    // data_.size() is the position a new record will take; for a known key nothing is inserted and
    // it leads to the existing record. That record names two triangles, and further ones are only
    // counted in extra.
    auto [it, inserted] = edges_.try_emplace(key, static_cast<int>(data_.size()));
    if (inserted) {
      data_.push_back(Edge{index, -1, slot, -1, 0});
      continue;
    }
    Edge& e = data_[static_cast<size_t>(it->second)];
    if (e.second < 0) {
      e.second = index;
      e.secondSlot = slot;
    } else {
      ++e.extra;
    }
  }
}

// Gives the triangle across the edge, or nothing when the edge is unknown, open, shared by more
// than two, or not one of the given triangle's.
std::optional<TriangleEdgeMap::Neighbour> TriangleEdgeMap::FindNeighbour(const CPoint3D& a, const CPoint3D& b,
                                                                         int triangle) const {
  const auto it = edges_.find(EdgeKey(a, b));
  if (it == edges_.end()) return std::nullopt;
  const Edge& e = data_[static_cast<size_t>(it->second)];
  if (e.extra > 0) return std::nullopt;
  if (e.first == triangle && e.second >= 0) return Neighbour{e.second, e.secondSlot};
  if (e.second == triangle && e.first >= 0) return Neighbour{e.first, e.firstSlot};
  return std::nullopt;
}

bool TriangleEdgeMap::Check(Counts& counts) const {
  counts = Counts{};
  for (const Edge& e : data_) {
    if (e.first < 0) continue;  // removed
    if (e.extra > 0) ++counts.extra;
    if (e.second < 0) {
      ++counts.open;
      continue;
    }
    if (!list_) continue;
    const CPoint3D& s1 = (*list_)[e.first].Vertex(e.firstSlot);
    const CPoint3D& s2 = (*list_)[e.second].Vertex(e.secondSlot);
    // Two triangles wound alike run along their shared edge in opposite directions; equal starting
    // corners mean that one is turned over.
    if (s1.ManhattanDistance(s2) < kSamePoint) ++counts.conflicting;
  }
  return counts.open == 0 && counts.conflicting == 0 && counts.extra == 0;
}

// Both arrays get one entry per triangle of the list. A triangle joined on all sides counts 3
// neighbours; a sameWay count of 3 as well means it is turned against all of them.
void TriangleEdgeMap::CountNeighbours(std::vector<int>& neighbours, std::vector<int>& sameWay) const {
  const size_t n = list_ ? static_cast<size_t>(list_->GetSize()) : 0;
  neighbours.assign(n, 0);
  sameWay.assign(n, 0);
  if (!list_) return;
  for (const Edge& e : data_) {
    if (e.first < 0 || e.second < 0 || e.extra > 0) continue;
    const auto a = static_cast<size_t>(e.first), b = static_cast<size_t>(e.second);
    ++neighbours[a];
    ++neighbours[b];
    const CPoint3D& s1 = (*list_)[e.first].Vertex(e.firstSlot);
    const CPoint3D& s2 = (*list_)[e.second].Vertex(e.secondSlot);
    if (s1.ManhattanDistance(s2) < kSamePoint) {
      ++sameWay[a];
      ++sameWay[b];
    }
  }
}

// Appends to both arrays together, each edge in the direction of its triangle's winding; edges
// without length are left out.
void TriangleEdgeMap::GetOpenEdges(CPoint3DArray& starts, CPoint3DArray& ends) const {
  if (!list_) return;
  for (const Edge& e : data_) {
    if (e.first < 0 || e.second >= 0) continue;
    const Triangle3D& t = (*list_)[e.first];
    const CPoint3D& s = t.Vertex(e.firstSlot);
    const CPoint3D& f = t.Vertex((e.firstSlot + 1) % 3);
    if (s.ManhattanDistance(f) < kSamePoint) continue;
    starts.Add(s);
    ends.Add(f);
  }
}
