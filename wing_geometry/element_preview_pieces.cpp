#include "wing_geometry/element_preview_pieces.h"

#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"
#include "wing/wing_settings.h"

namespace {

CPoint3D Vertex(double z, const CPoint2D& p) { return CPoint3D(z, p.x, p.y); }

std::vector<CPoint2D> DividePoints(const CQvxCurve& curve, int parts) {
  std::vector<CPoint2D> out;
  CQvxCurves points(CQvxCurves::ChildTag{});
  curve.Divide(points, parts, drawing::DividePointSettings{});
  for (int i = 0; i < points.GetCount(); ++i) {
    CPoint2D p;
    if (points.GetAt(i)->GetEndPoint(0, p)) out.push_back(p);
  }
  return out;
}

}  // namespace

void CElementPreview3D::AddQuadVertices(Object3D& object, const CPoint2D& p1, const CPoint2D& p2,
                                        const CPoint2D& p3, const CPoint2D& p4, double z1, double z2,
                                        bool winding) {
  object.primitive = static_cast<int>(Primitive3D::PlanarStrip);
  object.flip = 1;
  if (winding) {
    for (const CPoint3D& v : {Vertex(z1, p2), Vertex(z2, p4), Vertex(z1, p1), Vertex(z2, p3)}) object.vertices.Add(v);
  } else {
    for (const CPoint3D& v : {Vertex(z2, p4), Vertex(z1, p2), Vertex(z2, p3), Vertex(z1, p1)}) object.vertices.Add(v);
  }
}

void CElementPreview3D::AddLoftTriangles(Mesh3D& mesh, const CQvxCurve& a, const CQvxCurve& b, double zA,
                                         double zB, bool winding) {
  const int n = CurrentWingSettings().GetPreviewPointCount();
  const std::vector<CPoint2D> pa = DividePoints(a, n), pb = DividePoints(b, n);
  if (pa.empty() || pb.empty() || pa.size() != pb.size()) return;
  for (size_t i = 0; i + 1 < pa.size(); ++i) {
    const CPoint3D a0 = Vertex(zA, pa[i]), a1 = Vertex(zA, pa[i + 1]);
    const CPoint3D b0 = Vertex(zB, pb[i]), b1 = Vertex(zB, pb[i + 1]);
    if (winding) {
      mesh.triangles.Add(a0, b0, a1);
      mesh.triangles.Add(a1, b0, b1);
    } else {
      mesh.triangles.Add(a0, a1, b0);
      mesh.triangles.Add(a1, b1, b0);
    }
  }
}

void CElementPreview3D::AddLoftQuads(Object3D& object, const CQvxCurve& a, const CQvxCurve& b, double zA,
                                     double zB, bool winding) {
  object.primitive = static_cast<int>(Primitive3D::TriangleList);
  CPointArray p, q;
  a.GetDefiningPoints(p);
  b.GetDefiningPoints(q);
  if (p.GetSize() != q.GetSize() || p.GetSize() < 2) return;
  for (int i = 0; i + 1 < p.GetSize(); ++i) {
    const CPoint3D p0 = Vertex(zA, p[i]), p1 = Vertex(zA, p[i + 1]);
    const CPoint3D q0 = Vertex(zB, q[i]), q1 = Vertex(zB, q[i + 1]);
    if (winding) {
      for (const CPoint3D* v : {&p0, &p1, &q1, &q1, &q0, &p0}) object.vertices.Add(*v);
    } else {
      for (const CPoint3D* v : {&p1, &p0, &q1, &q0, &q1, &p0}) object.vertices.Add(*v);
    }
  }
}
