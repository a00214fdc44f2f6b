/*
 * Turns pairs of 2D section curves into 3D triangles by joining matching points at two span
 * positions. One loft divides both curves evenly, the other uses their defining points, and both
 * add nothing when the point counts differ. The root joint builder prepares one shape twice, at
 * the root rib and at the wing's centre, and passes the pair to one of these lofts. While it works
 * it may change the root section's tilt, which it shares with the rest of the project.
 */
#include "wing_geometry/element_preview_pieces.h"

#include <cmath>
#include <vector>

#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"
#include "preview3d/entity_extrusion.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/wing_parts.h"

namespace {

CPoint3D Vertex(double z, const CPoint2D& p) { return CPoint3D(z, p.x, p.y); }

// Points that yield no coordinates are dropped, so the result can be shorter than the division;
// the loft therefore compares sizes before pairing points.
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
  // P1 and P2 lie at z1, P3 and P4 at z2. Swapping the vertices within each pair reverses the
  // facing and moves the shared diagonal from P1-P4 to P2-P3.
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
  // Each step joins point i to i + 1 on both curves, so 11 points a side give 10 steps and 20
  // triangles.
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
  // Set before the count check, so the object becomes a triangle list even when no vertices
  // follow. With 4 points a side, 3 steps add 18 vertices.
  object.primitive = static_cast<int>(Primitive3D::TriangleList);
  CPointArray p, q;
  a.GetDefiningPoints(p);
  b.GetDefiningPoints(q);
  if (p.GetSize() != q.GetSize() || p.GetSize() < 2) return;
  for (int i = 0; i + 1 < p.GetSize(); ++i) {
    const CPoint3D p0 = Vertex(zA, p[i]), p1 = Vertex(zA, p[i + 1]);
    const CPoint3D q0 = Vertex(zB, q[i]), q1 = Vertex(zB, q[i + 1]);
    // The flag has the opposite sense to the one in AddLoftTriangles: true here faces the way
    // false does there. That is why AddRootJointPreview passes different values to the two lofts.
    if (winding) {
      for (const CPoint3D* v : {&p0, &p1, &q1, &q1, &q0, &p0}) object.vertices.Add(*v);
    } else {
      for (const CPoint3D* v : {&p1, &p0, &q1, &q0, &q1, &p0}) object.vertices.Add(*v);
    }
  }
}

namespace {

// Also serves as the smallest span distance worth lofting in AddRootJointPreview.
constexpr double kNoAngle = 1e-7;

// The shape as a region where it can be one: as it is, made a region, or
// closed first; the closed copy when neither works.
void RegionOf(const CQvxCurve& shape, CQvxCurve& out) {
  out.CopyFrom(shape);
  if (shape.GetKind() == drawing::kKindRegion) return;
  CQvxCurve region;
  if (region.MakeRegion(shape, false, false, 0)) {
    out.CopyFrom(region);
    return;
  }
  CQvxCurve closed;
  closed.CopyFrom(shape);
  closed.CloseOutline(false);
  if (region.MakeRegion(closed, false, false, 0))
    out.CopyFrom(region);
  else
    out.CopyFrom(closed);
}

}  // namespace

void CElementPreview3D::AddRootJointPreview(Part3D& part, CWingParts& project, const CQvxCurve& shape,
                                            double xAngle, double yAngle, bool asTriangles, Colorref colour,
                                            const std::string& name, bool makeRegion, bool keepStationTilt) {
  if (project.Pannelli.GetSize() == 0 || project.Pannelli.items[0]->Centine.GetSize() == 0) return;
  CPannello& panel = *project.Pannelli.items[0];
  CCentina& root = *panel.Centine.items[0];
  CPanelSection& section = root.Section;
  // The tilt comes back on every way out.
  struct TiltKeeper {
    double& tilt;
    double saved;
    ~TiltKeeper() { tilt = saved; }
  } keeper{section.VerticalAngle, section.VerticalAngle};
  // Must follow the keeper, which has to save the angle before it is zeroed.
  if (!keepStationTilt) section.VerticalAngle = 0.0;

  CQvxCurve working;
  if (makeRegion)
    RegionOf(shape, working);
  else
    working.CopyFrom(shape);

  CQvxCurve atStation;
  root.ApplyVerticalAngle(working, atStation, 0, 0);
  section.PlaceEntity(atStation, true, true);

  CQvxCurve atCentre;
  atCentre.CopyFrom(working);
  // Height is stretched about the origin before placement. The yAngle argument only decides
  // whether to stretch; the amount comes from the panel's root section, so an angle of 60 degrees
  // there doubles y.
  if (std::fabs(yAngle) > kNoAngle)
    drawing::ScaleXYEntity(atCentre, CPoint2D(0.0, 0.0), 1.0, 1.0 / std::cos(panel.RootSection.VerticalAngle));
  section.PlaceEntity(atCentre, true, true);
  const double halfGap = project.DistanzaFraSemialiMM / 2.0;
  // With a gap of 100 and both tangents 0.1, the centre copy moves by +5 in x and -5 in y.
  drawing::TranslateEntity(atCentre, halfGap * std::tan(xAngle), -halfGap * std::tan(yAngle));

  const double z = root.GetSpanPosition(true);
  // Leaves before anything is added to the part, since a loft from 0 to 0 would have no length.
  if (std::fabs(z) < kNoAngle) return;
  if (asTriangles) {
    Mesh3D& mesh = *part.meshes.AddMesh();
    mesh.colour = colour;
    mesh.name = name;
    mesh.twoSided = 1;
    mesh.mirror = 0;
    AddLoftTriangles(mesh, atCentre, atStation, 0.0, z, false);
  } else {
    // Taken before AddObject so that the renaming below covers the new object too.
    const int first = part.objects.GetSize();
    Object3D& object = *part.objects.AddObject();
    object.colour = colour;
    object.name = name;
    object.primitive = static_cast<int>(Primitive3D::TriangleList);
    object.twoSided = 1;
    object.flip = 0;
    object.mirror = 0;
    AddLoftQuads(object, atCentre, atStation, 0.0, z, true);
    RenameObjectsFrom(part.objects, first, name);
  }
  // The face goes into the part's objects even when the loft went into a mesh. Equal start and end
  // positions of 0 keep it flat at the centre.
  if (makeRegion) {
    ExtrusionStyle style;
    style.capColour = colour;
    style.wallColour = colour;
    style.name = name;
    Extrude3D(atCentre, part.objects, 0.0, 0.0, ExtrusionPlane::YZ, style);
  }
}
