#pragma once
// The solid pieces that wing elements (sheetings, edges, spars) add to the
// 3D preview: lofts between an element's 2D shapes at two span positions.
// A section point p at span position z becomes the vertex (z, p.x, p.y).

#include <string>

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"
#include "preview3d/preview_model.h"

class CWingParts;

class CElementPreview3D {
 public:
  virtual ~CElementPreview3D() = default;

  // Sets the vertex object's primitive and flip to 1 (a flipped planar strip)
  // and appends the quad P1 P2 P3 P4 between z1 and z2 as four strip vertices.
  static void AddQuadVertices(Object3D& object, const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3,
                              const CPoint2D& p4, double z1, double z2, bool winding);
  // Two triangles per step between a at zA and b at zB, each curve divided
  // into the preview point count of the wing settings; nothing when the
  // divisions differ in count.
  static void AddLoftTriangles(Mesh3D& mesh, const CQvxCurve& a, const CQvxCurve& b, double zA, double zB,
                               bool winding);
  // The same over the defining points, as a triangle list of six vertices per
  // step; nothing when the counts differ or are below 2.
  static void AddLoftQuads(Object3D& object, const CQvxCurve& a, const CQvxCurve& b, double zA, double zB,
                           bool winding);

  // The element's piece across the wing's centre: the shape at the root rib
  // (tilted as that rib and placed by its section) lofted to its copy at the
  // centre, shifted there by half the gap times tan of the two angles. As
  // triangles into a new mesh of the part, else as a triangle list object;
  // makeRegion also adds the centre face. Nothing when the root rib lies at
  // the centre. The root rib's tilt is ignored unless keepStationTilt, and is
  // the same afterwards.
  static void AddRootJointPreview(Part3D& part, CWingParts& project, const CQvxCurve& shape, double xAngle,
                                  double yAngle, bool asTriangles, Colorref colour, const std::string& name,
                                  bool makeRegion, bool keepStationTilt);

  template <typename List>
  static void RenameObjectsFrom(List& list, int first, const std::string& name) {
    for (int i = std::max(first, 0); i < list.GetSize(); ++i) list[i].name = name;
  }
};
