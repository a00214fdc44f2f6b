#pragma once

#include <cstdint>

struct GeoList;

// Plain records of the curve kernel. Field order is part of the contract:
// the first five doubles of GeoArc match two consecutive GeoVertex entries.

struct GeoPoint {
  double x;
  double y;
};

// A parameter on a curve: t, the index of the piece that holds it, and a word
// for the caller (intersection records keep only t and span).
struct GeoParam {
  double t;
  std::int32_t span;
  std::int32_t flag;
};

struct GeoBox {
  double xmin;
  double ymin;
  double xmax;
  double ymax;
};

enum GeoKind : std::int32_t {
  GeoKindLine = 0,
  GeoKindArc = 1,
  GeoKindPolyline = 2,
  GeoKindConic = 3,
  GeoKindSpline = 4,
  GeoKindSplineAlias = 5,  // never created; treated as GeoKindSpline
  GeoKindCorner = 6,
};

// Where a point lies against a boundary. Left is the material side of a
// counter-clockwise contour; for ray casting against plain curves Inside and
// Outside name the same two values.
enum class PointSide : std::int32_t {
  Left = 0,
  Inside = Left,
  Right = 1,
  Outside = Right,
  On = 2,
  Undecided = 3,  // no nearest point or tangent to decide by
};

// True for the kinds whose geometry is a GeoSpline (3, 4 and 5).
inline bool IsSplineKind(std::int32_t kind) { return kind == GeoKindConic || kind == GeoKindSpline || kind == GeoKindSplineAlias; }

// Point at t: (1 - t) * first + t * second.
struct GeoLine {
  double x0;
  double y0;
  double x1;
  double y1;
};

// Bulge arc: the bulge is tan(sweep / 4), positive counter-clockwise.
struct GeoArc {
  double x0;
  double y0;
  double bulge;
  double x1;
  double y1;
  unsigned char isPoint;  // the arc stands for its centre
};

struct GeoVertex {
  double x;
  double y;
  double bulge;  // of the segment to the next vertex
};

struct GeoVertexArray {
  GeoVertex* verts;  // storage for capacity vertices
  std::int32_t count;
  std::int32_t capacity;
};

// A first vertex array and a list of further GeoVertexArray chunks, each
// beginning with the last vertex of the one before it.
struct GeoPolyline {
  GeoVertexArray first;
  GeoList* more;
};

// One entry of a spline's cached table of curvature extrema.
struct GeoExtremum {
  double curvature;
  double t;
  std::int32_t span;
};

// Poles are stored homogeneous (x*w, y*w, w); knots hold n + order values.
struct GeoSpline {
  double* poles;
  double* knots;
  GeoExtremum* breaks;
  double offset;  // the curve is the base spline displaced along its normal
  std::int32_t n;
  std::int32_t order;
  std::int32_t breakCount;  // -1 while breaks is not computed
};

// A point with an incoming and an outgoing tangent.
struct GeoCorner {
  double x;
  double y;
  double dx0;
  double dy0;
  double dx1;
  double dy1;
};
