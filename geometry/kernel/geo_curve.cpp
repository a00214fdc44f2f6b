#include "geometry/kernel/geo_curve.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
GeoPool curvePool{0};
GeoPool linePool{0};
GeoPool arcPool{0};

void FreeVertexArrayData(void* array) { FreeVertexArray(static_cast<GeoVertexArray*>(array)); }

// A polyline record with its (empty) list of further chunks, as a polyline
// curve keeps them in its own block.
struct PolylineSlot {
  GeoPolyline polyline;
  GeoList more;
};
static_assert(sizeof(PolylineSlot) <= sizeof(GeoArc), "a polyline record does not enlarge the curve block");

// A curve record has room for a line, an arc, a corner or a polyline record behind it:
// a copy keeps its geometry there, one block and one cache neighbourhood
// instead of two (a polyline's vertices still have their own block, which
// grows on its own).
union GeometrySlot {
  GeoLine line;
  GeoArc arc;
  GeoCorner corner;
  PolylineSlot polyline;
};
static_assert(sizeof(GeoCorner) <= sizeof(GeoArc), "a corner record does not enlarge the curve block");
struct CurveBlock {
  GeoCurve curve;
  GeometrySlot slot;
};

void* SlotOf(const GeoCurve* curve) {
  return reinterpret_cast<char*>(const_cast<GeoCurve*>(curve)) + offsetof(CurveBlock, slot);
}

// Copies a line, an arc or a corner into the target's own slot, a line or an
// arc counted as a record of its pool; false for other kinds.
bool CopyIntoSlot(std::int32_t kind, const void* geom, GeoCurve* target) {
  if (kind == GeoKindLine) {
    auto* line = static_cast<GeoLine*>(SlotOf(target));
    *line = *static_cast<const GeoLine*>(geom);
    ++linePool.live;
    target->geom = line;
    return true;
  }
  if (kind == GeoKindArc) {
    auto* arc = static_cast<GeoArc*>(SlotOf(target));
    *arc = *static_cast<const GeoArc*>(geom);
    ++arcPool.live;
    target->geom = arc;
    return true;
  }
  if (kind == GeoKindCorner) {
    auto* corner = static_cast<GeoCorner*>(SlotOf(target));
    *corner = *static_cast<const GeoCorner*>(geom);
    target->geom = corner;
    return true;
  }
  return false;
}

}  // namespace

int GeoCurvePoolLive() { return curvePool.live; }
int GeoLinePoolLive() { return linePool.live; }
int GeoArcPoolLive() { return arcPool.live; }

// ---- curve records ----

namespace {
// AllocCurveRecord's record in block (a record block of a curve's size, or
// null for a new one), inline where a curve is made whole in one call.
[[gnu::always_inline]] inline GeoCurve* NewZeroedCurve(void* block = nullptr) {
  auto* curve = static_cast<GeoCurve*>(block ? block : AllocRecordBlock(sizeof(CurveBlock)));
  if (!curve) return nullptr;
  ++curvePool.live;
  // Zeroed so that a record freed before it was filled frees no stray geometry.
  // Field by field: a memset of this odd size becomes a slow string store.
  curve->kind = 0;
  curve->geom = nullptr;
  curve->bounds = GeoBox{0, 0, 0, 0};
  curve->start = GeoParam{0, 0, 0};
  curve->end = GeoParam{0, 0, 0};
  curve->user = 0;
  return curve;
}
}  // namespace

GeoCurvePtr AllocCurveRecord() { return GeoCurvePtr(NewZeroedCurve()); }

GeoCurvePtr NewCurveRecord() {
  static_assert(GeoKindLine == 0, "a zeroed record is an empty line");
  return AllocCurveRecord();
}

GeoCurvePtr NewCurveWithOwnGeom(std::int32_t kind) {
  if (kind != GeoKindLine && kind != GeoKindArc && kind != GeoKindCorner) return nullptr;
  GeoCurvePtr curve(NewZeroedCurve());
  if (!curve) return nullptr;
  curve->kind = kind;
  curve->geom = SlotOf(curve.get());
  if (kind == GeoKindLine) {
    ++linePool.live;
  } else if (kind == GeoKindArc) {
    static_cast<GeoArc*>(curve->geom)->isPoint = 0;
    ++arcPool.live;
  }
  return curve;
}

namespace {
// NewPolylineCurveRecord in block, as NewZeroedCurve takes it.
[[gnu::noinline]] GeoCurvePtr PolylineCurveInBlock(void* block, int capacity, int count) {
  GeoCurvePtr curve(NewZeroedCurve(block));
  if (!curve) return nullptr;
  auto* slot = static_cast<PolylineSlot*>(SlotOf(curve.get()));
  slot->more.head = nullptr;
  slot->more.tail = nullptr;
  slot->more.count = 0;
  slot->polyline.more = &slot->more;
  if (!InitVertexArray(&slot->polyline.first, capacity, count)) return nullptr;
  curve->kind = GeoKindPolyline;
  curve->geom = &slot->polyline;
  curve->start = {0, 0, 0};
  curve->end = {static_cast<double>(count - 1), count - 2, 0};
  return curve;
}
}  // namespace

GeoCurvePtr NewPolylineCurveRecord(int capacity, int count) {
  // A full array, as a read polyline's, whose two blocks the fresh room
  // holds: made here without a call (and so without saving registers).
  void* block = TakeRecordRoom(sizeof(CurveBlock));
  if (!block || capacity <= 0 || count != capacity) return PolylineCurveInBlock(block, capacity, count);
  auto* verts = static_cast<GeoVertex*>(TakeRecordRoom(sizeof(GeoVertex) * static_cast<std::size_t>(capacity)));
  if (!verts) return PolylineCurveInBlock(block, capacity, count);
  ++curvePool.live;
  auto* curve = static_cast<GeoCurve*>(block);
  auto* slot = static_cast<PolylineSlot*>(SlotOf(curve));
  slot->more.head = nullptr;
  slot->more.tail = nullptr;
  slot->more.count = 0;
  slot->polyline.more = &slot->more;
  slot->polyline.first = GeoVertexArray{verts, count, capacity};
  curve->kind = GeoKindPolyline;
  curve->geom = &slot->polyline;
  curve->bounds = GeoBox{0, 0, 0, 0};
  curve->start = {0, 0, 0};
  curve->end = {static_cast<double>(count - 1), count - 2, 0};
  curve->user = 0;
  return GeoCurvePtr(curve);
}

GeoCurvePtr NewLine(const GeoPoint& p0, const GeoPoint& p1) {
  // Made whole here, without a call for the record or its bounds: a drawing
  // read makes lines by the hundred thousand.
  GeoCurve* curve = NewZeroedCurve();
  if (!curve) return nullptr;
  auto* line = static_cast<GeoLine*>(SlotOf(curve));
  *line = GeoLine{p0.x, p0.y, p1.x, p1.y};
  ++linePool.live;
  curve->kind = GeoKindLine;
  curve->geom = line;
  curve->start = {0, 1, 0};
  curve->end = {1, 2, 0};
  // UpdateCurveBounds of a line over 0 .. 1, the same steps.
  BoxFromPoint(&curve->bounds, LinePointAt(*line, curve->start.t));
  BoxAddPoint(&curve->bounds, LinePointAt(*line, curve->end.t));
  return GeoCurvePtr(curve);
}

void FreeCurve(GeoCurve* curve) {
  if (!curve) return;
  DestroyCurveGeometry(curve);
  PoolFreeRecord(&curvePool, curve, sizeof(CurveBlock));
}

void FreeCurveData(void* curve) { FreeCurve(static_cast<GeoCurve*>(curve)); }

void DestroyCurveGeometry(GeoCurve* curve) {
  if (!curve || !curve->geom) return;
  if (curve->geom == SlotOf(curve) && curve->kind == GeoKindPolyline) {
    // The records stay with the curve's block; what they point to goes.
    auto* slot = static_cast<PolylineSlot*>(curve->geom);
    FreeVertexStorage(&slot->polyline.first);
    for (void* chunk : GeoListRange(&slot->more)) FreeVertexArray(static_cast<GeoVertexArray*>(chunk));
    ClearGeoList(&slot->more);
    curve->geom = nullptr;
    return;
  }
  if (curve->geom == SlotOf(curve)) {
    // Kept in the record itself: only the count goes (corners have none).
    if (curve->kind == GeoKindCorner) {
      curve->geom = nullptr;
      return;
    }
    GeoPool& pool = curve->kind == GeoKindArc ? arcPool : linePool;
    if (--pool.live < 0) pool.live = 0;
    curve->geom = nullptr;
    return;
  }
  switch (curve->kind) {
    case GeoKindLine:
      FreeLineGeom(static_cast<GeoLine*>(curve->geom));
      break;
    case GeoKindArc:
      FreeArcGeom(static_cast<GeoArc*>(curve->geom));
      break;
    case GeoKindPolyline:
      FreePolylineGeom(static_cast<GeoPolyline*>(curve->geom));
      break;
    case GeoKindCorner:
      FreeCornerGeom(static_cast<GeoCorner*>(curve->geom));
      break;
    default:
      FreeSplineGeom(static_cast<GeoSpline*>(curve->geom));
      break;
  }
  curve->geom = nullptr;
}

namespace {
// Deep copy of a curve's geometry by kind; null for no geometry or no memory.
void* CopyGeometry(std::int32_t kind, const void* geom) {
  if (!geom) return nullptr;
  switch (kind) {
    case GeoKindLine:
      return CopyLineGeom(static_cast<const GeoLine*>(geom)).release();
    case GeoKindArc:
      return CopyArcGeom(static_cast<const GeoArc*>(geom)).release();
    case GeoKindPolyline:
      return CopyPolylineGeom(static_cast<const GeoPolyline*>(geom)).release();
    case GeoKindCorner:
      return CopyCornerGeom(static_cast<const GeoCorner*>(geom)).release();
    default:
      return CopySplineGeom(static_cast<const GeoSpline*>(geom)).release();
  }
}
}  // namespace

GeoCurvePtr CopyCurve(const GeoCurve* curve) {
  if (!curve) return nullptr;
  auto* copy = static_cast<GeoCurve*>(PoolAllocRecord(&curvePool, sizeof(CurveBlock)));
  if (!copy) return nullptr;
  // Every field written, as CopyCurveInto does on a fresh record (flags stay 0).
  copy->kind = curve->kind;
  copy->geom = nullptr;
  copy->bounds = curve->bounds;
  copy->start = GeoParam{curve->start.t, curve->start.span, 0};
  copy->end = GeoParam{curve->end.t, curve->end.span, 0};
  copy->user = curve->user;
  GeoCurvePtr owner(copy);
  if (curve->geom && !CopyIntoSlot(curve->kind, curve->geom, copy)) {
    copy->geom = CopyGeometry(curve->kind, curve->geom);
    if (!copy->geom) return nullptr;
  }
  return owner;
}

bool CopyCurveInto(const GeoCurve* source, GeoCurve* target) {
  if (!source || !target) return false;
  if (source == target) return true;
  void* geom = CopyGeometry(source->kind, source->geom);
  if (source->geom && !geom) return false;
  DestroyCurveGeometry(target);
  target->kind = source->kind;
  target->geom = geom;
  target->start.t = source->start.t;
  target->start.span = source->start.span;
  target->end.t = source->end.t;
  target->end.span = source->end.span;
  target->bounds = source->bounds;
  target->user = source->user;
  return true;
}

void CopyUserWord(const GeoCurve* source, GeoCurve* target) {
  if (source && target) target->user = source->user;
}

GeoParam MakeGeoParam(double t, std::int32_t span, std::int32_t flag, GeoParam* out) {
  GeoParam param{t, span, flag};
  if (out) *out = param;
  return param;
}

void SetSpanFromT(GeoParam* param) {
  if (param) param->span = static_cast<std::int32_t>(std::trunc(param->t));
}

// ---- lines ----

void GeoLineDeleter::operator()(GeoLine* line) const { FreeLineGeom(line); }

GeoLinePtr AllocLineGeom() {
  return GeoLinePtr(static_cast<GeoLine*>(PoolAllocRecord(&linePool, sizeof(GeoLine))));
}

void FreeLineGeom(GeoLine* line) { PoolFreeRecord(&linePool, line, sizeof(GeoLine)); }

GeoLinePtr CopyLineGeom(const GeoLine* line) {
  if (!line) return nullptr;
  GeoLinePtr copy = AllocLineGeom();
  if (copy) *copy = *line;
  return copy;
}

void CopyLineGeomInto(const GeoLine* source, GeoLine* target) {
  if (source && target) *target = *source;
}

// ---- arcs ----

void GeoArcDeleter::operator()(GeoArc* arc) const { FreeArcGeom(arc); }

GeoArcPtr AllocArcGeom() {
  auto* arc = static_cast<GeoArc*>(PoolAllocRecord(&arcPool, sizeof(GeoArc)));
  if (arc) arc->isPoint = 0;
  return GeoArcPtr(arc);
}

void FreeArcGeom(GeoArc* arc) { PoolFreeRecord(&arcPool, arc, sizeof(GeoArc)); }

GeoArcPtr CopyArcGeom(const GeoArc* arc) {
  if (!arc) return nullptr;
  GeoArcPtr copy = AllocArcGeom();
  if (copy) *copy = *arc;
  return copy;
}

void CopyArcGeomInto(const GeoArc* source, GeoArc* target) {
  if (source && target) *target = *source;
}

// ---- polylines ----

void GeoPolylineDeleter::operator()(GeoPolyline* polyline) const { FreePolylineGeom(polyline); }

GeoPolylinePtr NewPolylineGeom(int capacity, int count) {
  auto* polyline = static_cast<GeoPolyline*>(AllocBlock(sizeof(GeoPolyline)));
  if (!polyline) return nullptr;
  polyline->first = GeoVertexArray{nullptr, 0, 0};
  polyline->more = nullptr;
  GeoPolylinePtr owner(polyline);
  GeoListPtr more = NewGeoList();
  if (!more) return nullptr;
  polyline->more = more.release();
  if (!InitVertexArray(&polyline->first, capacity, count)) return nullptr;
  return owner;
}

GeoPolylinePtr CopyPolylineGeom(const GeoPolyline* polyline) {
  if (!polyline) return nullptr;
  GeoPolylinePtr copy = NewPolylineGeom(polyline->first.capacity, polyline->first.count);
  if (!copy) return nullptr;
  CopyVertexArrayInto(&polyline->first, &copy->first);
  // Chunk by chunk, so that a failed copy frees everything copied so far.
  for (void* chunk : GeoListRange(polyline->more)) {
    GeoVertexArrayPtr chunkCopy = CopyVertexArrayNew(static_cast<const GeoVertexArray*>(chunk));
    if (!chunkCopy || !ListAppend(copy->more, chunkCopy.get())) return nullptr;
    chunkCopy.release();
  }
  return copy;
}

void FreePolylineGeom(GeoPolyline* polyline) {
  if (!polyline) return;
  FreeVertexStorage(&polyline->first);
  FreeGeoList(polyline->more, FreeVertexArrayData);
  FreeSizedBlock(polyline, sizeof(GeoPolyline));
}

// ---- splines ----

void GeoSplineDeleter::operator()(GeoSpline* spline) const { FreeSplineGeom(spline); }

GeoSplinePtr NewSplineGeom(int n, int order) {
  if (n <= 0 || order <= 0) return nullptr;
  auto* spline = static_cast<GeoSpline*>(AllocBlock(sizeof(GeoSpline)));
  if (!spline) return nullptr;
  spline->poles = nullptr;
  spline->knots = nullptr;
  spline->breaks = nullptr;
  spline->offset = 0.0;
  spline->n = n;
  spline->order = order;
  spline->breakCount = -1;
  GeoSplinePtr owner(spline);
  spline->poles = static_cast<double*>(AllocBlock(sizeof(double) * 3 * static_cast<std::size_t>(n)));
  spline->knots = static_cast<double*>(AllocBlock(sizeof(double) * static_cast<std::size_t>(n + order)));
  if (!spline->poles || !spline->knots) return nullptr;
  return owner;
}

GeoSplinePtr CopySplineGeom(const GeoSpline* spline) {
  if (!spline) return nullptr;
  GeoSplinePtr copy = NewSplineGeom(spline->n, spline->order);
  if (!copy) return nullptr;
  std::memcpy(copy->poles, spline->poles, sizeof(double) * 3 * static_cast<std::size_t>(spline->n));
  std::memcpy(copy->knots, spline->knots, sizeof(double) * static_cast<std::size_t>(spline->n + spline->order));
  copy->offset = spline->offset;
  if (spline->breakCount >= 0) {
    copy->breaks = static_cast<GeoExtremum*>(AllocBlock(sizeof(GeoExtremum) * static_cast<std::size_t>(spline->breakCount)));
    if (!copy->breaks) return nullptr;
    if (spline->breakCount > 0)
      std::memcpy(copy->breaks, spline->breaks, sizeof(GeoExtremum) * static_cast<std::size_t>(spline->breakCount));
    copy->breakCount = spline->breakCount;
  }
  return copy;
}

void FreeSplineGeom(GeoSpline* spline) {
  if (!spline) return;
  FreeBlock(spline->poles);
  FreeBlock(spline->knots);
  FreeBlock(spline->breaks);
  FreeSizedBlock(spline, sizeof(GeoSpline));
}

// ---- corners ----

void GeoCornerDeleter::operator()(GeoCorner* corner) const { FreeCornerGeom(corner); }

GeoCornerPtr AllocCornerGeom() { return GeoCornerPtr(static_cast<GeoCorner*>(AllocBlock(sizeof(GeoCorner)))); }

GeoCornerPtr CopyCornerGeom(const GeoCorner* corner) {
  if (!corner) return nullptr;
  GeoCornerPtr copy = AllocCornerGeom();
  if (copy) *copy = *corner;
  return copy;
}

void FreeCornerGeom(GeoCorner* corner) { FreeSizedBlock(corner, sizeof(GeoCorner)); }
