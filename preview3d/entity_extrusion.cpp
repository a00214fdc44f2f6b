/*
 * Turns a closed 2D outline into a prism of triangle objects appended to a model list. Extrude3D
 * runs ExtrudeLevel at z0 with the full height for the walls and bottom cap, and at z0 + h with
 * height 0 for the top cap. ExtrudeContour feeds the same outline points to the wall object and to
 * the GLU tessellator, whose callbacks build the cap objects when the polygon ends. They share one
 * Extrusion, which has to outlive the tessellation.
 */
#include "preview3d/entity_extrusion.h"

#include <GL/glu.h>

#include <cmath>
#include <deque>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"

namespace {
using namespace drawing;

// Below this a height counts as a flat outline, and two outline points as one.
constexpr double kFlat = 1e-7;
// Outlines beyond this are not geometry but sentinels.
constexpr double kMostCoordinate = 1e20;

// The working state of one extrusion, handed to the tessellator callbacks.
struct Extrusion {
  Object3DList* target = nullptr;
  Colorref capColour = 0;
  // The cap object being filled, set between OnBegin and OnEnd and null otherwise.
  Object3D* cap = nullptr;
  int reversed = 0;
  CPoint3D normal;
  std::deque<std::array<GLdouble, 3>> vertices;  // stable for the tessellator
};

void GLAPIENTRY OnBegin(GLenum kind, void* data) {
  auto* e = static_cast<Extrusion*>(data);
  Object3D* o = e->target->AddObject();
  o->colour = e->capColour;
  o->primitive = kind == GL_TRIANGLE_STRIP ? 1 : kind == GL_TRIANGLE_FAN ? 2 : 0;
  o->flip = e->reversed;
  o->cullCounterClockwise = e->reversed;
  o->twoSided = 0;
  o->fixedNormal = 1;
  o->normal = e->normal;
  e->cap = o;
}
void GLAPIENTRY OnVertex(void* vertex, void* data) {
  auto* e = static_cast<Extrusion*>(data);
  const auto* v = static_cast<const GLdouble*>(vertex);
  if (e->cap) e->cap->vertices.AddXYZ(v[0], v[1], v[2]);
}
void GLAPIENTRY OnEnd(void* data) { static_cast<Extrusion*>(data)->cap = nullptr; }
void GLAPIENTRY OnError(GLenum, void*) {}
// GLU calls this where edges cross or points coincide; the new point is stored in the deque
// because GLU holds its address until the polygon ends.
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* e = static_cast<Extrusion*>(data);
  e->vertices.push_back({coords[0], coords[1], coords[2]});
  *out = e->vertices.back().data();
}

// The straight-segment points of a closed contour, from its start point.
bool ContourPoints(const GeoCurve* contour, bool outer, std::vector<CPoint2D>& points) {
  if (!contour || contour->kind != GeoKindPolyline) return false;
  GeoCurvePtr copy = CopyCurve(contour);
  // Outlines run clockwise and holes counter-clockwise, whatever they were drawn as.
  const bool counterClockwise = !CQvxCurve::IsClockwise(copy.get());
  // An outer contour that runs counter-clockwise or a hole that runs clockwise is turned. Opposite
  // directions are what the positive winding rule needs: 1 inside the outline, 1 - 1 = 0 inside a
  // hole, which stays empty.
  if (outer == counterClockwise) CQvxCurve::Reverse(copy.get());
  CQvxCurve flat;
  flat.SetKind(kKindPolyline);
  flat.SetCurve(FlattenCurve(copy.get(), CurrentLinearTolerance()));
  std::vector<CPathSegment> segments;
  flat.GetSegments(segments, false);
  if (segments.empty()) return false;
  points.emplace_back(segments.front().sx, segments.front().sy);
  for (const auto& s : segments) points.emplace_back(s.ex, s.ey);
  return true;
}

void ExtrudeContour(Extrusion& e, const GeoCurve* contour, bool first, double w, ExtrusionPlane plane, double d,
                    Colorref wallColour, GLUtesselator* caps) {
  std::vector<CPoint2D> points;
  // Leaving before gluTessBeginContour keeps begin and end calls paired when a contour has no
  // usable points.
  if (!ContourPoints(contour, first, points)) return;
  Object3D* wall = nullptr;
  if (std::fabs(d) > kFlat) {
    wall = e.target->AddObject();
    wall->primitive = 0;
    wall->flip = 0;
    wall->colour = wallColour;
  }
  if (caps) gluTessBeginContour(caps);
  // Sorting the two levels keeps the triangle order of the walls independent of the sweep
  // direction: w = 0 and d = -5 give -5 and 0.
  const double wLow = std::min(w, w + d), wHigh = std::max(w, w + d);
  CPoint2D prev = points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    const CPoint2D& p = points[i];
    // prev stays where it is on a skip, so tiny steps add up until they reach kFlat instead of
    // being lost.
    if (std::hypot(p.x - prev.x, p.y - prev.y) < kFlat) continue;
    if (caps) {
      const CPoint3D q = PermuteAxes(p.x, p.y, w, plane);
      e.vertices.push_back({q.x, q.y, q.z});
      // The same array serves as position and as the pointer handed back to OnVertex, so it must
      // not move before gluTessEndPolygon; a deque keeps it in place as it grows.
      gluTessVertex(caps, e.vertices.back().data(), e.vertices.back().data());
    }
    if (wall) {
      const CPoint3D a = PermuteAxes(prev.x, prev.y, wLow, plane), b = PermuteAxes(prev.x, prev.y, wHigh, plane);
      const CPoint3D c = PermuteAxes(p.x, p.y, wHigh, plane), dd = PermuteAxes(p.x, p.y, wLow, plane);
      for (const CPoint3D* v : {&a, &b, &c, &a, &c, &dd}) wall->vertices.Add(*v);
      wall->segmentStarts.Add(a);
      wall->segmentEnds.Add(dd);
      wall->segmentStarts.Add(b);
      wall->segmentEnds.Add(c);
    }
    prev = p;
  }
  if (caps) gluTessEndContour(caps);
}

void ExtrudeLevel(Extrusion& e, const CQvxCurve& entity, double w, ExtrusionPlane plane, double d,
                  Colorref wallColour, bool capsWanted, GLUtesselator* tess) {
  GLUtesselator* caps = capsWanted ? tess : nullptr;
  // All contours of a region go into one tessellator polygon, so its loops can cut holes in the
  // outline.
  if (caps) gluTessBeginPolygon(caps, &e);
  GeoCurvePtr holder;
  switch (entity.GetKind()) {
    case kKindCircle:
      // ContourPoints takes polylines, so a circle is flattened first; holder owns the result
      // while its points are read.
      holder = FlattenCurve(entity.GetCurve(), CurrentLinearTolerance());
      ExtrudeContour(e, holder.get(), true, w, plane, d, wallColour, caps);
      break;
    case kKindEllipse:
    case kKindSpline:
    case kKindSmartShape:
      ExtrudeContour(e, entity.GetDisplayCurveOrTemporary(holder), true, w, plane, d, wallColour, caps);
      break;
    case kKindPolyline:
      ExtrudeContour(e, entity.GetCurve(), true, w, plane, d, wallColour, caps);
      break;
    case kKindRegion:
      ExtrudeContour(e, entity.GetCurve(), true, w, plane, d, wallColour, caps);
      for (int i = 0; i < entity.GetRegionLoopCount(); ++i)
        if (const CQvxCurve* loop = entity.GetRegionLoop(i))
          ExtrudeContour(e, loop->GetCurve(), false, w, plane, d, wallColour, caps);
      break;
    default:
      break;
  }
  if (caps) gluTessEndPolygon(caps);
}

}  // namespace

// u and v run along the axes the plane names and w along the third: (1, 2, 9) becomes (1, 9, 2)
// for XZ and (2, 9, 1) for ZX.
CPoint3D PermuteAxes(double u, double v, double w, ExtrusionPlane plane) {
  switch (plane) {
    case ExtrusionPlane::XY: return CPoint3D(u, v, w);
    case ExtrusionPlane::XZ: return CPoint3D(u, w, v);
    case ExtrusionPlane::YX: return CPoint3D(v, u, w);
    case ExtrusionPlane::YZ: return CPoint3D(w, u, v);
    case ExtrusionPlane::ZX: return CPoint3D(v, w, u);
    case ExtrusionPlane::ZY: return CPoint3D(w, v, u);
  }
  return CPoint3D(u, v, w);
}

CPoint3D PlaneNormal(ExtrusionPlane plane) {
  switch (plane) {
    case ExtrusionPlane::XY:
    case ExtrusionPlane::YX: return CPoint3D(0, 0, 1);
    case ExtrusionPlane::XZ:
    case ExtrusionPlane::ZX: return CPoint3D(0, 1, 0);
    case ExtrusionPlane::YZ:
    case ExtrusionPlane::ZY: return CPoint3D(1, 0, 0);
  }
  return CPoint3D(0, 0, 1);
}

bool CanExtrude3D(const CQvxCurve& entity) {
  if (!entity.GetCurve()) return false;
  const CRectD r = entity.GetExtents();
  // The negated comparison also refuses NaN, for which <= is false.
  for (double v : {r.left, r.right, r.top, r.bottom})
    if (!(std::fabs(v) <= kMostCoordinate)) return false;
  switch (entity.GetKind()) {
    case kKindCircle:
    case kKindEllipse:
    case kKindSmartShape:
    case kKindRegion: return true;
    case kKindPolyline:
    case kKindSpline: return entity.IsClosed();
    default: return false;
  }
}

int Extrude3D(const CQvxCurve& entity, Object3DList& target, double z0, double h, ExtrusionPlane plane,
              const ExtrusionStyle& style) {
  if (!CanExtrude3D(entity)) return 0;
  const int before = target.GetSize();
  Extrusion e;
  e.target = &target;
  e.capColour = style.capColour;
  e.normal = PlaneNormal(plane);
  GLUtesselator* tess = nullptr;
  // Without a cap no tessellator is needed; if gluNewTess fails, the caps are left out and the
  // walls are still built.
  if (style.bottomCap || style.topCap) {
    tess = gluNewTess();
    if (tess) {
      gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
      gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
      gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
      gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
      gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
      gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    }
  }
  int bottomReversed = 0, topReversed = 1;
  const bool swept = std::fabs(h) > kFlat;
  // The two caps are flagged opposite ways: h = 10 gives 0 for the bottom and 1 for the top, h =
  // -10 swaps them, as z0 is then the upper end. A flat outline keeps the upward case.
  if (swept) {
    bottomReversed = h >= kFlat ? 0 : 1;
    topReversed = h > kFlat ? 1 : 0;
  }
  // The swept test keeps the walls when the bottom cap is not wanted, as they are made at this
  // level.
  if (style.bottomCap || swept) {
    e.reversed = bottomReversed;
    ExtrudeLevel(e, entity, z0, plane, h, style.wallColour, style.bottomCap && tess, tess);
  }
  if (style.topCap || swept) {
    e.reversed = topReversed;
    ExtrudeLevel(e, entity, z0 + h, plane, 0.0, style.wallColour, style.topCap && tess, tess);
  }
  if (tess) gluDeleteTess(tess);
  if (!style.name.empty()) {
    for (int i = before; i < target.GetSize(); ++i) {
      target[i].name = style.name;
      target[i].visible = style.visible;
    }
  }
  return 1;
}
