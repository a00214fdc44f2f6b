#include "preview3d/vertex_data.h"

#include <cmath>
#include <cstring>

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

void PutVertex(std::vector<uint8_t>& out, const CPoint3D& p, const CPoint3D& n, uint32_t colour) {
  const float f[6] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                      static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  const size_t at = out.size();
  out.resize(at + kFaceVertexBytes);
  std::memcpy(out.data() + at, f, sizeof f);
  std::memcpy(out.data() + at + sizeof f, &colour, sizeof colour);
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

}  // namespace

uint32_t VertexColour(Colorref colour, int alpha, double factor) {
  auto channel = [&](int shift) { return static_cast<uint32_t>(((colour >> shift) & 0xFF) * factor); };
  return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

std::vector<uint8_t> MeshVertexData(const Mesh3D& mesh, int alpha) {
  const TriangleList& list = mesh.triangles;
  CSortedPoint3DArray positions;
  for (int i = 0; i < list.GetSize(); ++i)
    for (int v = 0; v < 3; ++v) {
      CSortedPoint3DEntry e;
      e.point = list[i].Vertex(v);
      positions.InsertUnique(e);
    }
  // Every position sums the normals of the triangles that touch it.
  std::vector<int> slot(static_cast<size_t>(3 * list.GetSize()));
  for (int i = 0; i < list.GetSize(); ++i) {
    const CPoint3D n = FaceNormal(list[i].Vertex(0), list[i].Vertex(1), list[i].Vertex(2));
    for (int v = 0; v < 3; ++v) {
      bool found = false;
      const int at = positions.Find(list[i].Vertex(v), found);
      slot[static_cast<size_t>(3 * i + v)] = found ? at : -1;
      if (!found) continue;
      CPoint3D& sum = positions.GetAt(at).vector;
      sum = CPoint3D::Add(sum, n);
    }
  }
  const uint32_t colour = VertexColour(mesh.colour, alpha);
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(list.GetSize()) * 3 * kFaceVertexBytes);
  for (int i = 0; i < list.GetSize(); ++i)
    for (int v = 0; v < 3; ++v) {
      const int at = slot[static_cast<size_t>(3 * i + v)];
      PutVertex(out, list[i].Vertex(v), at >= 0 ? Unit(positions.GetAt(at).vector) : CPoint3D(), colour);
    }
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
