#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kernel/geo_types.h"

// The kernel's one curve record; kind selects the geometry record in geom,
// which the curve owns. The curve is the part of its geometry between start
// and end. A copied line, arc or corner lives inside the curve's own block, so
// geometry is released only through DestroyCurveGeometry or FreeCurve, never
// taken out of a curve.
struct GeoCurve {
  std::int32_t kind;
  void* geom;
  GeoBox bounds;
  GeoParam start;
  GeoParam end;
  std::int32_t user;
};

// Frees the geometry and returns the record to its pool; null is ignored.
void FreeCurve(GeoCurve* curve);
// FreeCurve for lists of curves (FreeGeoList(list, FreeCurveData)).
void FreeCurveData(void* curve);
// Frees the geometry by kind; geom becomes null.
void DestroyCurveGeometry(GeoCurve* curve);

struct GeoCurveDeleter {
  void operator()(GeoCurve* curve) const { FreeCurve(curve); }
};
using GeoCurvePtr = std::unique_ptr<GeoCurve, GeoCurveDeleter>;

// A record from the curve pool with no geometry (all fields zero), or null.
GeoCurvePtr AllocCurveRecord();
// Kind 0, no geometry, user word 0; or null.
GeoCurvePtr NewCurveRecord();
// NewCurveRecord of kind line, arc or corner with its geometry record in the
// curve's own block, for the caller to fill (an arc's isPoint cleared); a
// line or arc counted by its pool like a record of its own. Null for other
// kinds.
GeoCurvePtr NewCurveWithOwnGeom(std::int32_t kind);
// NewCurveRecord of kind polyline whose polyline record and its empty list of
// further chunks live in the curve's own block; the first array has the given
// capacity and count (InitVertexArray), and the curve runs over all count
// vertices (from 0 to count - 1). Null on exhausted memory.
GeoCurvePtr NewPolylineCurveRecord(int capacity, int count);

// Deep copy, or null when memory is exhausted.
GeoCurvePtr CopyCurve(const GeoCurve* curve);
// Fills target with kind, start and end, a deep copy of the geometry, the
// bounds and the user word. The target's previous geometry is freed once the
// copy succeeded; on failure the target is unchanged and false is returned.
bool CopyCurveInto(const GeoCurve* source, GeoCurve* target);
void CopyUserWord(const GeoCurve* source, GeoCurve* target);

GeoParam MakeGeoParam(double t, std::int32_t span, std::int32_t flag, GeoParam* out);
// span = t truncated toward zero.
void SetSpanFromT(GeoParam* param);

// Typed views of a curve's geometry (null when the kind differs); inline, as
// every walk over a contour's edges asks them.
inline GeoLine* CurveLine(const GeoCurve* curve) {
  return curve && curve->kind == GeoKindLine ? static_cast<GeoLine*>(curve->geom) : nullptr;
}
inline GeoArc* CurveArc(const GeoCurve* curve) {
  return curve && curve->kind == GeoKindArc ? static_cast<GeoArc*>(curve->geom) : nullptr;
}
inline GeoPolyline* CurvePolyline(const GeoCurve* curve) {
  return curve && curve->kind == GeoKindPolyline ? static_cast<GeoPolyline*>(curve->geom) : nullptr;
}
inline GeoSpline* CurveSpline(const GeoCurve* curve) {
  return curve && IsSplineKind(curve->kind) ? static_cast<GeoSpline*>(curve->geom) : nullptr;
}
inline GeoCorner* CurveCorner(const GeoCurve* curve) {
  return curve && curve->kind == GeoKindCorner ? static_cast<GeoCorner*>(curve->geom) : nullptr;
}

// Geometry records. Allocating functions return an owner; hand the record to
// a curve with geom = owner.release().
struct GeoLineDeleter {
  void operator()(GeoLine* line) const;
};
struct GeoArcDeleter {
  void operator()(GeoArc* arc) const;
};
struct GeoPolylineDeleter {
  void operator()(GeoPolyline* polyline) const;
};
struct GeoSplineDeleter {
  void operator()(GeoSpline* spline) const;
};
struct GeoCornerDeleter {
  void operator()(GeoCorner* corner) const;
};
using GeoLinePtr = std::unique_ptr<GeoLine, GeoLineDeleter>;
using GeoArcPtr = std::unique_ptr<GeoArc, GeoArcDeleter>;
using GeoPolylinePtr = std::unique_ptr<GeoPolyline, GeoPolylineDeleter>;
using GeoSplinePtr = std::unique_ptr<GeoSpline, GeoSplineDeleter>;
using GeoCornerPtr = std::unique_ptr<GeoCorner, GeoCornerDeleter>;

GeoLinePtr AllocLineGeom();
void FreeLineGeom(GeoLine* line);
GeoLinePtr CopyLineGeom(const GeoLine* line);
void CopyLineGeomInto(const GeoLine* source, GeoLine* target);

GeoArcPtr AllocArcGeom();  // isPoint cleared
void FreeArcGeom(GeoArc* arc);
GeoArcPtr CopyArcGeom(const GeoArc* arc);
void CopyArcGeomInto(const GeoArc* source, GeoArc* target);

// A polyline with a first array of the given capacity and count and an empty
// more list; null on exhausted memory.
GeoPolylinePtr NewPolylineGeom(int capacity, int count);
GeoPolylinePtr CopyPolylineGeom(const GeoPolyline* polyline);
void FreePolylineGeom(GeoPolyline* polyline);

// Poles (3n doubles) and knots (n + order) allocated, offset 0, no breaks
// table, breakCount -1; null when n or order is not positive.
GeoSplinePtr NewSplineGeom(int n, int order);
GeoSplinePtr CopySplineGeom(const GeoSpline* spline);
void FreeSplineGeom(GeoSpline* spline);

GeoCornerPtr AllocCornerGeom();
GeoCornerPtr CopyCornerGeom(const GeoCorner* corner);
void FreeCornerGeom(GeoCorner* corner);
