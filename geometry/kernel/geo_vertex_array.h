#pragma once

#include <memory>

#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// One vertex array of a polyline: storage and growth, appends, evaluation,
// measuring and bounding of a parameter range, transforms and conversion to
// rational quadratic spline poles. Segment i is the bulge arc from vertex i
// to vertex i + 1, over array parameters [i, i + 1]. Range operations take
// polyline parameters and the chunk's parameter offset (the polyline index of
// its first vertex).

struct GeoVertexArrayDeleter {
  void operator()(GeoVertexArray* array) const;
};
using GeoVertexArrayPtr = std::unique_ptr<GeoVertexArray, GeoVertexArrayDeleter>;

// InitVertexArray for any capacity and count.
bool InitVertexArrayAnyCount(GeoVertexArray* array, int capacity, int count);
// Sets capacity and count and allocates storage (none for capacity <= 0):
// the first count vertices are left for the caller to write, the rest zeroed.
// Inline for a full array, as a read polyline's is: a record block and
// nothing to zero.
inline bool InitVertexArray(GeoVertexArray* array, int capacity, int count) {
  if (capacity <= 0 || count != capacity) return InitVertexArrayAnyCount(array, capacity, count);
  auto* verts = static_cast<GeoVertex*>(AllocRecordBlock(sizeof(GeoVertex) * static_cast<std::size_t>(capacity)));
  array->verts = verts;
  array->capacity = verts ? capacity : 0;
  array->count = array->capacity;
  return verts != nullptr;
}
// Storage of the given capacity, count 0.
bool NewVertexArrayStorage(GeoVertexArray* array, int capacity);
GeoVertexArrayPtr NewVertexArray(int capacity);
// Room for k more vertices: when short, capacity becomes the larger of
// count + k + 10 and one and a half times the old capacity; false, and
// nothing changed, when memory runs out.
bool GrowVertexArray(GeoVertexArray* array, int k);
void FreeVertexStorage(GeoVertexArray* array);
void FreeVertexArray(GeoVertexArray* array);
// Target count = source count; the target grows when short.
bool CopyVertexArrayInto(const GeoVertexArray* source, GeoVertexArray* target);
GeoVertexArrayPtr CopyVertexArrayNew(const GeoVertexArray* source);
bool VertexArrayFromPoints(const GeoPoint* points, int n, GeoVertexArray* array);
void SetFirstVertex(GeoVertexArray* array, const GeoPoint& point);
int GetVertexCount(const GeoVertexArray* array);
int GetVertexCapacity(const GeoVertexArray* array);

// The bulge goes to the segment that now ends at the point. On an empty
// array the point becomes the first vertex.
bool AppendVertex(GeoVertexArray* array, const GeoPoint& point, double bulge);
bool AppendLineSegment(GeoVertexArray* array, const GeoPoint& point);
// The arc's end point with the arc's bulge; no arc leaves the array unchanged.
bool AppendArcSegment(GeoVertexArray* array, const GeoArc* arc);
bool AppendArcThroughPoint(GeoVertexArray* array, const GeoPoint& via, const GeoPoint& end);
// Tangent to the last segment; false without one.
bool AppendTangentArc(GeoVertexArray* array, const GeoPoint& end);
// About centre, turning the way that continues the last segment; false without one.
bool AppendArcAboutCentre(GeoVertexArray* array, const GeoPoint& centre, const GeoPoint& end);
// False when no vertex remains afterwards (or none was there).
bool RemoveLastVertex(GeoVertexArray* array);

// Segment index and local parameter of array parameter t; t = i + 1 falls in
// segment i at u = 1. Never beyond the last segment; false with fewer than two vertices.
bool SplitVertexArrayParam(const GeoVertexArray* array, double t, int* segment, double* u);
// Segment k of this array; otherwise k is reduced by this array's segment
// count (so a caller can walk the chunks) and false returned.
bool GetVertexArraySegment(const GeoVertexArray* array, int* k, GeoArc* out);
bool GetLastSegment(const GeoVertexArray* array, GeoArc* out);
// Point and n derivatives ((n + 1) pairs) at array parameter t.
bool GetVertexArrayDerivatives(const GeoVertexArray* array, double t, int n, double* out);
bool EvaluateVertexArray(const GeoVertexArray* array, double t, GeoPoint* point, GeoPoint* tangent);
double GetVertexArrayCurvature(const GeoVertexArray* array, double t);
double GetVertexArrayLength(const GeoVertexArray* array, double t0, double t1, double offset);
// Without bestDistance the first hit within tol wins; with it the nearest
// projection wins and the result is whether it lies within tol.
bool VertexArrayContainsPoint(const GeoVertexArray* array, double t0, double t1, double offset, const GeoPoint& point,
                              double tol, double* t, double* bestDistance);
bool NearestPointOnVertexArray(const GeoVertexArray* array, double t0, double t1, double offset,
                               const GeoPoint& point, double* t, GeoPoint* nearest);
bool VertexArrayBoundsFirst(const GeoVertexArray* array, double t0, double t1, double offset, GeoBox* box);
bool VertexArrayBoundsMore(const GeoVertexArray* array, double t0, double t1, double offset, GeoBox* box);

// Poles and knots of the polyline as one rational quadratic spline whose
// parameter equals the polyline parameter.
int PolylineSplinePoleCount(const GeoPolyline* polyline);
// Writes PolylineSplinePoleCount poles (x*w, y*w, w) and that count + 3 knots;
// returns the pole count.
int VertexArrayToSplinePoints(const GeoPolyline* polyline, double* poles, double* knots);
// 3 poles, or 5 (split at 1/2) when |bulge| > 1 - GeoEps.
int SegmentToBezierPoints(const GeoArc& segment, double* poles);

// Source and target may be the same array; the target grows when short.
bool RotateVertexArray(const GeoVertexArray* source, const GeoPoint& centre, double cosA, double sinA,
                       GeoVertexArray* target);
bool TransformVertexArray(const GeoVertexArray* source, const GeoAffine& m, GeoVertexArray* target);
bool TranslateVertexArray(const GeoVertexArray* source, const GeoPoint& v, GeoVertexArray* target);
// P -> a * P + (1 - a) * centre.
bool ScaleVertexArray(const GeoVertexArray* source, double a, const GeoPoint& centre, GeoVertexArray* target);
bool MirrorVertexArray(const GeoVertexArray* source, const GeoPoint& linePoint, const GeoPoint& unitNormal,
                       GeoVertexArray* target);
