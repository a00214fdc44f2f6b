/*
 * Collects triangle meshes and polylines for exchange, transforms them and writes each kind to a
 * binary file. Both lists own their items through unique pointers, so a pointer from AddNew stays
 * valid while the list grows and ends with the item's removal. Changes to a mesh's triangles are
 * followed by UpdateExtents, which keeps the stored box in step. The writers build the whole file
 * in memory and hand it over in one piece.
 */
#include "wing/exchange_mesh.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/trace_log.h"
#include "preview3d/preview_model.h"

namespace {
constexpr size_t kStlHeaderBytes = 80;

bool WriteOrReport(const std::string& path, const platform::ByteWriter& out) {
  if (platform::WriteFileAtomically(path, out.Buffer())) return true;
  ReportFileException(path, FileErrorCause::Generic);
  return false;
}
}  // namespace

// Negating one axis turns a triangle's winding round, so without swap the faces point the other
// way afterwards.
void CExchangeMesh::MirrorY(bool swap) {
  for (int i = 0; i < triangles.GetSize(); ++i) {
    Triangle3D& t = triangles[i];
    CPoint3D v[3] = {t.Vertex(0), t.Vertex(1), t.Vertex(2)};
    for (CPoint3D& p : v) p.y = -p.y;
    if (swap)
      t.SetVertices(v[0], v[2], v[1]);
    else
      t.SetVertices(v[0], v[1], v[2]);
    t.ResetCaches();
  }
  triangles.InvalidateCaches();
  UpdateExtents();
}

// The caches are dropped first so that the box is computed from the present vertices.
void CExchangeMesh::UpdateExtents() {
  triangles.InvalidateCaches();
  extents = triangles.GetExtents();
}

CExchangeMesh* CExchangeMeshList::AddNew() {
  items.push_back(std::make_unique<CExchangeMesh>());
  return items.back().get();
}

CExchangeMesh* CExchangeMeshList::AddFromObject(const Object3D& object) {
  CExchangeMesh* mesh = AddNew();
  mesh->name = object.name;
  TriangleList made;
  object.GetTriangles(made);
  // A list drawn clockwise is turned round so that every part faces out.
  if (!object.cullCounterClockwise)
    for (int i = 0; i < made.GetSize(); ++i) made[i].SetVertices(CPoint3D(made[i].Vertex(1)), CPoint3D(made[i].Vertex(0)),
                                                                 CPoint3D(made[i].Vertex(2)));
  mesh->triangles.Append(made);
  mesh->triangles.Repair();
  // Measured after the repair, so the box belongs to the final triangles.
  mesh->UpdateExtents();
  return mesh;
}

void CExchangeMeshList::Transform(const CMatrix3D& matrix) {
  for (auto& m : items) {
    m->triangles.Transform(matrix);
    m->UpdateExtents();
  }
}

bool CExchangeMeshList::WriteStl(const std::string& path) const {
  platform::ByteWriter out;
  const std::string header(kStlHeaderBytes, ' ');
  out.WriteBytes(header.data(), header.size());
  for (const auto& m : items) {
    // A part without triangles still writes its count of 0. Parts of 12 and 8 triangles give 80 +
    // 4 + 600 + 4 + 400 = 1088 bytes.
    out.WriteU32(static_cast<uint32_t>(m->triangles.GetSize()));
    for (int i = 0; i < m->triangles.GetSize(); ++i) {
      const Triangle3D& t = m->triangles[i];
      const CPoint3D& n = t.GetFaceNormal();
      for (double c : {n.x, n.y, n.z}) out.WriteF32(static_cast<float>(c));
      for (int k = 0; k < 3; ++k)
        for (double c : {t.Vertex(k).x, t.Vertex(k).y, t.Vertex(k).z}) out.WriteF32(static_cast<float>(c));
      out.WriteU16(0);
    }
  }
  return WriteOrReport(path, out);
}

CPoint3DArray* Polyline3DList::AddNew() {
  items.push_back(std::make_unique<CPoint3DArray>());
  return items.back().get();
}

// Distances run from the last kept point, not the previous input point: x = 0, 0.4, 0.8, 1.2 with
// distance 1 keeps 0 and 1.2. The first point stays; the last one can be dropped.
void Polyline3DList::RemoveClosePoints(CPoint3DArray& polyline, double distance) {
  CPoint3DArray kept;
  for (int i = 0; i < polyline.GetSize(); ++i)
    if (kept.IsEmpty() || kept[kept.GetSize() - 1].DistanceTo(polyline[i]) >= distance) kept.Add(polyline[i]);
  polyline = kept;
}

void Polyline3DList::Reverse(CPoint3DArray& polyline) {
  CPoint3DArray reversed;
  for (int i = polyline.GetSize() - 1; i >= 0; --i) reversed.Add(polyline[i]);
  polyline = reversed;
}

void Polyline3DList::Transform(const CMatrix3D& matrix) {
  for (auto& p : items) p->Transform(matrix);
}

bool Polyline3DList::Write(const std::string& path) const {
  platform::ByteWriter out;
  out.WriteU32(static_cast<uint32_t>(items.size()));
  for (const auto& p : items) p->Write(&out, false);
  return WriteOrReport(path, out);
}
