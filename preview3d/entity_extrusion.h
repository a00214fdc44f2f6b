#pragma once
// Closed outlines of CAD entities swept along the normal of their drawing
// plane into prisms of the 3D model: tessellated end caps and side walls.

#include <string>

#include "geometry/point3d.h"
#include "preview3d/preview_model.h"

class CQvxCurve;

// Which model axes the outline's (u, v) run along; the sweep runs along the
// third. The numbers are the stored plane codes.
enum class ExtrusionPlane { XY = 0, XZ = 1, YX = 2, YZ = 3, ZX = 4, ZY = 5 };

CPoint3D PermuteAxes(double u, double v, double w, ExtrusionPlane plane);
CPoint3D PlaneNormal(ExtrusionPlane plane);

// A bounded circle, ellipse, smart shape or region, or a closed polyline or spline.
bool CanExtrude3D(const CQvxCurve& entity);

struct ExtrusionStyle {
  Colorref capColour = 0;
  Colorref wallColour = 0;
  bool bottomCap = true;
  bool topCap = true;
  std::string name;  // empty: the objects keep the default name
  int visible = 1;
};

// Appends the prism from level z0 to z0 + h (h may be negative) to target:
// one triangle-list wall object per contour (with its outline edges as
// segments) and the cap objects as the tessellator emits them. 0 (nothing
// appended) when the entity cannot be extruded. The entity is left as it was.
int Extrude3D(const CQvxCurve& entity, Object3DList& target, double z0, double h, ExtrusionPlane plane,
              const ExtrusionStyle& style);
