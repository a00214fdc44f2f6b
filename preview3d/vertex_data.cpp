#include "preview3d/vertex_data.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace preview3d {
namespace {

CPoint3D Unit(const CPoint3D& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0 ? CPoint3D(v.x / len, v.y / len, v.z / len) : CPoint3D();
}

// Adding zero turns -0 into 0, so the stored bytes do not depend on the sign of a zero.
CPoint3D Negated(const CPoint3D& v) { return CPoint3D(-v.x + 0.0, -v.y + 0.0, -v.z + 0.0); }

// Unit normal of (b - a) x (c - a).
CPoint3D FaceNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) {
  const CPoint3D u = CPoint3D::Subtract(b, a), w = CPoint3D::Subtract(c, a);
  return Unit(CPoint3D(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x));
}

void WriteVertexAt(uint8_t* at, const CPoint3D& p, const CPoint3D& n, uint32_t colour) {
  const float f[6] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                      static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  std::memcpy(at, f, sizeof f);
  std::memcpy(at + sizeof f, &colour, sizeof colour);
}

void PutVertex(std::vector<uint8_t>& out, const CPoint3D& p, const CPoint3D& n, uint32_t colour) {
  const size_t at = out.size();
  out.resize(at + kFaceVertexBytes);
  WriteVertexAt(out.data() + at, p, n, colour);
}

// The single normal of a planar strip or fan: the first triple that is not degenerate.
CPoint3D PlanarNormal(const CPoint3DArray& v, bool strip) {
  constexpr double kUsable = 0.5;
  for (int k = 0; k + 2 < v.GetSize(); ++k) {
    const bool swap = strip && k % 2;
    const CPoint3D n = FaceNormal(v[swap ? k + 1 : k], v[swap ? k : k + 1], v[k + 2]);
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) > kUsable) return n;
  }
  return CPoint3D();
}

// The positions of a mesh's corners: a point within kPointTolerance of one
// already taken (on every axis, as the sorted point arrays compare) is that
// position. Points are filed in cubes much larger than the tolerance, so a
// point looks beyond its own cube only when it lies that close to a face.
class VertexPositionIndex {
 public:
  explicit VertexPositionIndex(size_t expected) {
    points_.reserve(expected);
    next_.reserve(expected);
    size_t slots = 64;
    while (slots < 2 * expected) slots *= 2;
    table_.assign(slots, Slot{});
  }
  size_t Count() const { return points_.size(); }

  int Take(const CPoint3D& p) {
    // Neighbouring triangles share corners: a point met just before is that position.
    for (const Recent& r : recent_)
      if (r.index >= 0 && r.point.x == p.x && r.point.y == p.y && r.point.z == p.z) return r.index;
    const int index = Find(p);
    recent_[recentAt_] = {p, index};
    recentAt_ = (recentAt_ + 1) % kRecent;
    return index;
  }

 private:
  int Find(const CPoint3D& p) {
    const Cube home = CubeOf(p);
    int best = Lookup(home, p, -1);
    // The neighbours a match could lie in: only across faces closer than the tolerance.
    int near[3][2];
    int counts[3];
    const double c[3] = {p.x, p.y, p.z};
    const int64_t h[3] = {home.x, home.y, home.z};
    for (int a = 0; a < 3; ++a) {
      counts[a] = 0;
      near[a][counts[a]++] = 0;
      if (c[a] - kPointTolerance < static_cast<double>(h[a]) * kCubeSize) near[a][counts[a]++] = -1;
      if (c[a] + kPointTolerance >= static_cast<double>(h[a] + 1) * kCubeSize) near[a][counts[a]++] = 1;
    }
    if (counts[0] + counts[1] + counts[2] > 3)
      for (int i = 0; i < counts[0]; ++i)
        for (int j = 0; j < counts[1]; ++j)
          for (int k = 0; k < counts[2]; ++k) {
            if (!near[0][i] && !near[1][j] && !near[2][k]) continue;
            best = Lookup({home.x + near[0][i], home.y + near[1][j], home.z + near[2][k]}, p, best);
          }
    if (best >= 0) return best;
    const int index = static_cast<int>(points_.size());
    points_.push_back(p);
    if (points_.size() * 2 > table_.size()) Grow();
    Slot& slot = SlotOf(home);
    next_.push_back(slot.head);
    slot.cube = home;
    slot.head = index;
    return index;
  }

  static constexpr double kPointTolerance = 1e-5;
  static constexpr double kCubeSize = 1e-2;
  struct Cube {
    int64_t x, y, z;
    bool operator==(const Cube&) const = default;
  };
  // Open addressing over a power-of-two table; head -1 is an empty slot.
  struct Slot {
    Cube cube{};
    int head = -1;
  };
  static size_t HashOf(const Cube& c) {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h ^ (h >> 29));
  }
  Slot& SlotOf(const Cube& c) {
    const size_t mask = table_.size() - 1;
    for (size_t i = HashOf(c) & mask;; i = (i + 1) & mask)
      if (table_[i].head < 0 || table_[i].cube == c) return table_[i];
  }
  const Slot* FindSlot(const Cube& c) const {
    const size_t mask = table_.size() - 1;
    for (size_t i = HashOf(c) & mask;; i = (i + 1) & mask) {
      if (table_[i].head < 0) return nullptr;
      if (table_[i].cube == c) return &table_[i];
    }
  }
  void Grow() {
    std::vector<Slot> old = std::move(table_);
    table_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.head >= 0) SlotOf(s.cube) = s;
  }
  static Cube CubeOf(const CPoint3D& p) {
    return {static_cast<int64_t>(std::floor(p.x / kCubeSize)), static_cast<int64_t>(std::floor(p.y / kCubeSize)),
            static_cast<int64_t>(std::floor(p.z / kCubeSize))};
  }
  // The first-taken position of the cube within tolerance of p, if it is before best.
  int Lookup(const Cube& cube, const CPoint3D& p, int best) const {
    const Slot* slot = FindSlot(cube);
    if (!slot) return best;
    for (int i = slot->head; i >= 0; i = next_[static_cast<size_t>(i)]) {
      const CPoint3D& q = points_[static_cast<size_t>(i)];
      if (std::fabs(p.x - q.x) > kPointTolerance || std::fabs(p.y - q.y) > kPointTolerance ||
          std::fabs(p.z - q.z) > kPointTolerance)
        continue;
      if (best < 0 || i < best) best = i;
    }
    return best;
  }

  static constexpr int kRecent = 6;
  struct Recent {
    CPoint3D point;
    int index = -1;
  };
  Recent recent_[kRecent];
  int recentAt_ = 0;
  std::vector<CPoint3D> points_;
  std::vector<int> next_;  // the cube's earlier position, -1 at its first
  std::vector<Slot> table_;
};

}  // namespace

uint32_t VertexColour(Colorref colour, int alpha, double factor) {
  auto channel = [&](int shift) { return static_cast<uint32_t>(((colour >> shift) & 0xFF) * factor); };
  return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

std::vector<uint8_t> MeshVertexData(const Mesh3D& mesh, int alpha) {
  const TriangleList& list = mesh.triangles;
  // Corners within the points' tolerance of each other are one position, the
  // first one met; every position sums the normals of the triangles that
  // touch it.
  std::vector<CPoint3D> sums;
  std::vector<int> slot(static_cast<size_t>(3 * list.GetSize()));
  {
    VertexPositionIndex positions(static_cast<size_t>(list.GetSize()));
    for (int i = 0; i < list.GetSize(); ++i)
      for (int v = 0; v < 3; ++v) slot[static_cast<size_t>(3 * i + v)] = positions.Take(list[i].Vertex(v));
    sums.assign(positions.Count(), CPoint3D());
  }
  for (int i = 0; i < list.GetSize(); ++i) {
    const CPoint3D n = FaceNormal(list[i].Vertex(0), list[i].Vertex(1), list[i].Vertex(2));
    for (int v = 0; v < 3; ++v) {
      CPoint3D& sum = sums[static_cast<size_t>(slot[static_cast<size_t>(3 * i + v)])];
      sum = CPoint3D::Add(sum, n);
    }
  }
  for (CPoint3D& sum : sums) sum = Unit(sum);
  const uint32_t colour = VertexColour(mesh.colour, alpha);
  std::vector<uint8_t> out(static_cast<size_t>(list.GetSize()) * 3 * kFaceVertexBytes);
  uint8_t* at = out.data();
  for (int i = 0; i < list.GetSize(); ++i)
    for (int v = 0; v < 3; ++v, at += kFaceVertexBytes)
      WriteVertexAt(at, list[i].Vertex(v), sums[static_cast<size_t>(slot[static_cast<size_t>(3 * i + v)])], colour);
  return out;
}

std::vector<uint8_t> ObjectVertexData(const Object3D& object, int alpha) {
  const CPoint3DArray& v = object.vertices;
  const int n = v.GetSize();
  std::vector<CPoint3D> normals(static_cast<size_t>(n));
  if (object.fixedNormal) {
    for (auto& x : normals) x = object.flip ? object.normal : Negated(object.normal);
  } else {
    // Flipped objects face the other way: a and b of every face change places.
    auto face = [&](int a, int b, int c) { return object.flip ? FaceNormal(v[b], v[a], v[c]) : FaceNormal(v[a], v[b], v[c]); };
    switch (object.GetPrimitive()) {
      case Primitive3D::TriangleList:
        for (int k = 0; k + 2 < n; k += 3) normals[k] = normals[k + 1] = normals[k + 2] = face(k, k + 1, k + 2);
        break;
      case Primitive3D::StripWithNormals:
        for (int i = 2; i < n; ++i) normals[i] = i % 2 ? Negated(face(i - 2, i - 1, i)) : face(i - 2, i - 1, i);
        if (n >= 3) normals[0] = normals[1] = normals[2];
        break;
      case Primitive3D::PlanarStrip:
      case Primitive3D::PlanarFan: {
        CPoint3D one = PlanarNormal(v, object.GetPrimitive() == Primitive3D::PlanarStrip);
        if (object.flip) one = Negated(one);
        for (auto& x : normals) x = one;
        break;
      }
    }
  }
  const uint32_t colour = VertexColour(object.colour, alpha);
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(n) * kFaceVertexBytes);
  for (int i = 0; i < n; ++i) PutVertex(out, v[i], normals[static_cast<size_t>(i)], colour);
  return out;
}

std::vector<uint8_t> SegmentData(const CPoint3DArray& starts, const CPoint3DArray& ends) {
  const int n = std::min(starts.GetSize(), ends.GetSize());
  std::vector<uint8_t> out(static_cast<size_t>(n) * kSegmentBytes);
  for (int i = 0; i < n; ++i) {
    const float f[6] = {static_cast<float>(starts[i].x), static_cast<float>(starts[i].y), static_cast<float>(starts[i].z),
                        static_cast<float>(ends[i].x),   static_cast<float>(ends[i].y),   static_cast<float>(ends[i].z)};
    std::memcpy(out.data() + static_cast<size_t>(i) * kSegmentBytes, f, sizeof f);
  }
  return out;
}

}  // namespace preview3d
