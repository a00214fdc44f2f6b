/*
 * Turns drawing entities into GEOS points, lines, rings and polygons, and turns GEOS results back
 * into entities, with buffering and subtraction built on that round trip. Curved outlines are
 * flattened to straight chords on the way in, and arcs are fitted again on the way out. GEOS
 * objects are held by smart pointers whose deleters ask for the calling thread's context, and
 * ownership is released at the point where GEOS takes a sequence or ring over. The collection
 * operations append results behind the existing entities, so a failed subtraction can be undone by
 * cutting the tail off.
 */
#include "drawing/geos_operations.h"

#include <geos_c.h>

#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/region_build.h"

using namespace drawing;

namespace {

// GEOS reports through handlers; the operations here only look at results.
void IgnoreGeosMessage(const char*, void*) {}

// Pairs the creation of a context with its release. The handle is created by the member
// initialiser, so it exists before the constructor body installs the handlers on it.
struct ThreadGeosContext {
  GEOSContextHandle_t handle = GEOS_init_r();
  ThreadGeosContext() {
    GEOSContext_setNoticeMessageHandler_r(handle, IgnoreGeosMessage, nullptr);
    GEOSContext_setErrorMessageHandler_r(handle, IgnoreGeosMessage, nullptr);
  }
  ~ThreadGeosContext() { GEOS_finish_r(handle); }
};

// Frees a coordinate sequence that no geometry has taken over, for instance when setting a
// coordinate fails halfway through.
struct SequenceDeleter {
  void operator()(GEOSCoordSequence* s) const { GEOSCoordSeq_destroy_r(GeosContext(), s); }
};
using SequencePtr = std::unique_ptr<GEOSCoordSequence, SequenceDeleter>;

GeosGeometryPtr Own(GEOSGeometry* g) { return GeosGeometryPtr(g); }

// The z argument decides the dimension of the sequence as well as its contents: with it, each
// point gets a z of 0.0, because entities supply x and y alone here. A refused coordinate yields
// null and the half-filled sequence is freed on return.
SequencePtr MakeSequence(const std::vector<GeoPoint>& points, bool withZ) {
  GEOSContextHandle_t ctx = GeosContext();
  SequencePtr seq(GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(points.size()), withZ ? 3 : 2));
  if (!seq) return nullptr;
  for (unsigned i = 0; i < points.size(); ++i) {
    if (!GEOSCoordSeq_setX_r(ctx, seq.get(), i, points[i].x) || !GEOSCoordSeq_setY_r(ctx, seq.get(), i, points[i].y))
      return nullptr;
    if (withZ && !GEOSCoordSeq_setZ_r(ctx, seq.get(), i, 0.0)) return nullptr;
  }
  return seq;
}

// The points of a linear entity's curve: a straight polyline as it is,
// anything else flattened with the current linear tolerance.
std::vector<GeoPoint> LinearPoints(const CQvxCurve& entity) {
  // The curve pointer may refer to a temporary kept in holder, and later to the flattened copy in
  // flat, so both must live until the pieces have been read.
  GeoCurvePtr holder;
  const GeoCurve* curve = entity.GetDisplayCurveOrTemporary(holder);
  GeoCurvePtr flat;
  if (!CQvxCurve::HasOnlyStraightSegments(curve)) {
    flat = FlattenCurve(curve, CurrentLinearTolerance());
    curve = flat.get();
  }
  std::vector<GeoPoint> points;
  const std::vector<PolylinePiece> pieces = PolylinePieces(curve);
  if (pieces.empty()) return points;
  // Pieces are taken as joined end to end, so n pieces give n + 1 points: the first start and then
  // every end. Three pieces give four points.
  points.reserve(pieces.size() + 1);
  points.push_back(pieces.front().s);
  for (const PolylinePiece& p : pieces) points.push_back(p.e);
  return points;
}

// Builds a line string, or a linear ring when closed is set. Null means too few points or a
// refusal by GEOS, and callers treat it as an entity without geometry.
GeosGeometryPtr LinearGeometry(const CQvxCurve& entity, bool closed, bool withZ) {
  std::vector<GeoPoint> points = LinearPoints(entity);
  if (points.size() < 2) return nullptr;
  if (closed) {
    // A GEOS ring counts its repeated closing point, so a triangle needs four coordinates. A
    // closed polyline of three pieces gives exactly four; one of two pieces gives three and is
    // rejected.
    if (points.size() < 4) return nullptr;
    points.back() = points.front();  // a ring closes exactly
  }
  SequencePtr seq = MakeSequence(points, withZ);
  if (!seq) return nullptr;
  GEOSContextHandle_t ctx = GeosContext();
  GEOSGeometry* g = closed ? GEOSGeom_createLinearRing_r(ctx, seq.get()) : GEOSGeom_createLineString_r(ctx, seq.get());
  if (g) seq.release();  // the geometry owns it now
  return Own(g);
}

// The outline or a loop of a region as a ring; null when it is not one.
GeosGeometryPtr RingOf(const GeoCurve* curve) {
  if (!curve) return nullptr;
  // A throwaway polyline entity carries a copy of the curve, so the flattening and closing in
  // LinearGeometry serve region outlines too, and the caller keeps its own curve.
  CQvxCurve plain;
  plain.SetKind(kKindPolyline);
  plain.SetCurve(CopyCurve(curve));
  GeosGeometryPtr g = LinearGeometry(plain, true, false);
  // GEOS predicates answer 0, 1 or 2, where 2 is an exception. Comparing emptiness with 0 and
  // ringness with 1 makes an exception count as a rejection in both tests.
  if (!g || GEOSisEmpty_r(GeosContext(), g.get()) != 0 || GEOSisRing_r(GeosContext(), g.get()) != 1) return nullptr;
  return g;
}

// The outline must be a valid ring or the region has no geometry at all. A loop that does not form
// a ring is left out, and the polygon is built without that hole.
GeosGeometryPtr RegionGeometry(const CQvxCurve& entity) {
  GEOSContextHandle_t ctx = GeosContext();
  GeosGeometryPtr shell = RingOf(entity.GetDisplayCurve());
  if (!shell) return nullptr;
  std::vector<GeosGeometryPtr> holes;
  if (const CRegionData* region = entity.GetRegionData())
    for (const auto& loop : region->loops)
      if (loop)
        if (GeosGeometryPtr hole = RingOf(loop->GetDisplayCurve())) holes.push_back(std::move(hole));
  // GEOS wants a plain array of pointers. The smart pointers in holes go on owning the rings until
  // the polygon exists, so a failure here frees them.
  std::vector<GEOSGeometry*> raw;
  for (auto& h : holes) raw.push_back(h.get());
  GEOSGeometry* polygon =
      GEOSGeom_createPolygon_r(ctx, shell.get(), raw.empty() ? nullptr : raw.data(), static_cast<unsigned>(raw.size()));
  if (!polygon) return nullptr;
  shell.release();  // the rings pass to the polygon
  for (auto& h : holes) h.release();
  return Own(polygon);
}

// Finds the one position that stands for an entity: a point's centre or else its end point, a
// block reference's offset, a raster's centre. False means the payload is absent or the kind has
// no such position.
bool PointOf(const CQvxCurve& entity, CPoint2D& p) {
  switch (entity.GetKind()) {
    case kKindPoint:
      return entity.GetCentre(0, p) || entity.GetEndPoint(0, p);
    case kKindBlockRef:
      if (const CBlockRefData* b = entity.GetBlockRefData()) {
        p = CPoint2D(b->offsetX, b->offsetY);
        return true;
      }
      return false;
    case kKindRaster:
      if (const auto* r = dynamic_cast<const CRasterData*>(entity.GetPayload())) {
        p = r->centre;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// A GEOS coordinate sequence as kernel points; false when unreadable.
bool ReadSequence(const GEOSCoordSequence* seq, std::vector<GeoPoint>& points) {
  GEOSContextHandle_t ctx = GeosContext();
  unsigned size = 0;
  // Only x and y are read, so any z in the geometry is dropped. On failure the vector may already
  // be resized and partly filled, and callers must not use it.
  if (!seq || !GEOSCoordSeq_getSize_r(ctx, seq, &size)) return false;
  points.resize(size);
  for (unsigned i = 0; i < size; ++i)
    if (!GEOSCoordSeq_getX_r(ctx, seq, i, &points[i].x) || !GEOSCoordSeq_getY_r(ctx, seq, i, &points[i].y))
      return false;
  return true;
}

// A polyline through the coordinates of a line string or ring.
bool LineFromGeometry(CQvxCurve& entity, const GEOSGeometry* line) {
  // An empty sequence fails, since a polyline needs a starting point. The repeated last coordinate
  // of a ring is added as an ordinary vertex, which brings the polyline back to its start.
  std::vector<GeoPoint> points;
  if (!ReadSequence(GEOSGeom_getCoordSeq_r(GeosContext(), line), points) || points.empty()) return false;
  entity.StartPolyline(CPoint2D(points[0].x, points[0].y));
  for (size_t i = 1; i < points.size(); ++i) entity.AddVertex(CPoint2D(points[i].x, points[i].y));
  return true;
}

}  // namespace

GEOSContextHandle_t drawing::GeosContext() {
  thread_local ThreadGeosContext context;
  return context.handle;
}

// Uses the context of the thread that destroys the geometry, which need not be the one that
// created it.
void drawing::GeosGeometryDeleter::operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(GeosContext(), g); }

// The class also steers ToGeosGeometry. With withZ a line gives 1002, while an unsupported kind
// returns -1 early so that the 1000 is not added to it.
int drawing::GetGeosClass(const CQvxCurve& entity, bool withZ) {
  int c = -1;
  switch (entity.GetKind()) {
    case kKindLine: case kKindArc: case kKindCircle: case kKindPolyline: case kKindSpline: case kKindEllipse:
    case kKindEllipticalArc: case kKindSmartShape:
      c = 2;
      break;
    case kKindPoint: case kKindRaster: case kKindBlockRef:
      c = 1;
      break;
    case kKindRegion:
      c = 3;
      break;
    default:
      return -1;
  }
  return withZ ? c + 1000 : c;
}

GeosGeometryPtr drawing::ToGeosGeometry(const CQvxCurve& entity, bool withZ) {
  switch (GetGeosClass(entity, false)) {
    case 1: {
      CPoint2D p;
      if (!PointOf(entity, p)) return nullptr;
      SequencePtr seq = MakeSequence({GeoPoint{p.x, p.y}}, withZ);
      if (!seq) return nullptr;
      GEOSGeometry* g = GEOSGeom_createPoint_r(GeosContext(), seq.get());
      if (g) seq.release();
      return Own(g);
    }
    case 2:
      // A closed entity becomes a ring, which is still a line without area. Only a region becomes
      // a polygon, and this matters for what a buffer or difference covers.
      return LinearGeometry(entity, entity.IsClosed(), withZ);
    case 3:
      return RegionGeometry(entity);  // always two-dimensional
    default:
      return nullptr;
  }
}

bool drawing::FromGeosGeometry(CQvxCurve& entity, const GEOSGeometry* geometry) {
  if (!geometry) return false;
  GEOSContextHandle_t ctx = GeosContext();
  // The entity is cleared before anything is read, so its former geometry is lost even when the
  // conversion then fails.
  entity.Reset(false, false);
  bool ok = false;
  switch (GEOSGeomTypeId_r(ctx, geometry)) {
    case GEOS_POINT: {
      std::vector<GeoPoint> points;
      ok = ReadSequence(GEOSGeom_getCoordSeq_r(ctx, geometry), points) && points.size() == 1 &&
           entity.MakePoint(CPoint2D(points[0].x, points[0].y), 0, 0, 5.0, "", 0.0);
      break;
    }
    case GEOS_LINESTRING:
    case GEOS_LINEARRING:
      ok = LineFromGeometry(entity, geometry);
      break;
    case GEOS_POLYGON: {
      // The outline is drawn in a scratch entity, then its curve is detached and handed to the
      // region builder. The holes follow the same path, after the region exists to receive them.
      CQvxCurve outline;
      const GEOSGeometry* shell = GEOSGetExteriorRing_r(ctx, geometry);
      if (!shell || !LineFromGeometry(outline, shell) || !MakeRegionFromOutline(entity, outline.DetachCurve())) break;
      ok = true;
      const int holes = GEOSGetNumInteriorRings_r(ctx, geometry);
      // The first hole that cannot be read or added ends the loop and fails the whole polygon, so
      // a region is not returned with a hole missing.
      for (int i = 0; ok && i < holes; ++i) {
        CQvxCurve loop;
        ok = LineFromGeometry(loop, GEOSGetInteriorRingN_r(ctx, geometry, i)) &&
             AddRegionLoopCurve(entity, loop.DetachCurve());
      }
      break;
    }
    default:
      break;
  }
  if (!ok) {
    entity.Reset(false, false);
    return false;
  }
  // Buffers and differences come back flattened: their arcs become arcs again.
  entity.FitArcs(CurrentLinearTolerance());
  // Fitting arcs can replace segments, so the bounds are computed after it.
  entity.UpdateBounds();
  return true;
}

std::unique_ptr<CQvxCurve> drawing::GeosToNewEntity(const GEOSGeometry* geometry) {
  if (!geometry || GEOSisEmpty_r(GeosContext(), geometry) != 0) return nullptr;
  auto entity = CQvxCurve::ConstructTemp();
  if (!FromGeosGeometry(*entity, geometry)) return nullptr;
  return entity;
}

bool drawing::AddGeosGeometry(CQvxCurves& collection, const GEOSGeometry* geometry) {
  if (!geometry) return false;
  GEOSContextHandle_t ctx = GeosContext();
  const int type = GEOSGeomTypeId_r(ctx, geometry);
  // A negative type is a GEOS error. Types above the geometry collection are refused before
  // anything is added.
  if (type < 0 || type > GEOS_GEOMETRYCOLLECTION) return false;
  auto addOne = [&](const GEOSGeometry* part) {
    // The entity is created inside the collection and filled in place, which is why a failed
    // conversion has to remove the last one again.
    CQvxCurve* entity = collection.GetAt(collection.AddNew());
    if (FromGeosGeometry(*entity, part)) return true;
    collection.RemoveLast();
    return false;
  };
  if (type <= GEOS_POLYGON) return addOne(geometry);
  bool all = true;
  const int n = GEOSGetNumGeometries_r(ctx, geometry);
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* part = GEOSGetGeometryN_r(ctx, geometry, i);
    // The part is converted before the running result is tested, so one bad part does not stop
    // later ones from being appended. Nested collections recurse.
    all = (part && (GEOSGeomTypeId_r(ctx, part) > GEOS_POLYGON ? AddGeosGeometry(collection, part) : addOne(part))) &&
          all;
  }
  return all;
}

// The result follows the most recent append. Entities without geometry and empty buffers leave it
// as it was, so a source with nothing to buffer returns false.
bool drawing::BufferEntities(CQvxCurves& target, const CQvxCurves& source, double width, int quadrantSegments,
                             bool selectedOnly) {
  target.RemoveAll();
  bool result = false;
  for (int i = 0; i < source.GetCount(); ++i) {
    const CQvxCurve* entity = source.GetAt(i);
    if (selectedOnly && !entity->IsSelected()) continue;
    GeosGeometryPtr g = ToGeosGeometry(*entity, false);
    if (!g) continue;
    GeosGeometryPtr buffer = Own(GEOSBuffer_r(GeosContext(), g.get(), width, quadrantSegments));
    if (!buffer) break;  // GEOS refused: stop at this entity
    // A negative width can shrink a polygon to nothing, which is not an error.
    if (GEOSisEmpty_r(GeosContext(), buffer.get()) != 0) continue;
    result = AddGeosGeometry(target, buffer.get());
  }
  return result;
}

GeosSubtractResult drawing::SubtractEntity(CQvxCurves& collection, const CQvxCurve& a, const CQvxCurve& b) {
  GEOSContextHandle_t ctx = GeosContext();
  GeosGeometryPtr ga = ToGeosGeometry(a, false);
  GeosGeometryPtr gb = ToGeosGeometry(b, false);
  if (!ga || !gb || GEOSisEmpty_r(ctx, ga.get()) != 0 || GEOSisEmpty_r(ctx, gb.get()) != 0)
    return GeosSubtractResult::kFailed;
  GeosGeometryPtr difference = Own(GEOSDifference_r(ctx, ga.get(), gb.get()));
  if (!difference) return GeosSubtractResult::kFailed;
  // Emptiness is reported apart from failure, because the callers accept it as a success with
  // nothing to append.
  if (GEOSisEmpty_r(ctx, difference.get()) != 0) return GeosSubtractResult::kEmpty;
  // When a part fails, the parts before it stay appended; SubtractFromAll relies on its own
  // clean-up to drop them.
  return AddGeosGeometry(collection, difference.get()) ? GeosSubtractResult::kAppended : GeosSubtractResult::kFailed;
}

// The count is fixed first, so differences appended behind the originals are not cut again. With
// three entities, one split in two, one covered and one trimmed, the list grows to six and ends as
// the three new ones. An empty collection succeeds without looking at the cutter.
bool drawing::SubtractFromAll(CQvxCurves& collection, const CQvxCurve& cutter) {
  const int n = collection.GetCount();
  bool failed = false;
  for (int j = 0; j < n && !failed; ++j)
    failed = SubtractEntity(collection, *collection.GetAt(j), cutter) == GeosSubtractResult::kFailed;
  if (failed) {
    while (collection.GetCount() > n) collection.RemoveLast();
    return false;
  }
  // Removing index 0 n times drops the originals, as the remaining entities move down after each
  // removal.
  for (int j = 0; j < n; ++j) collection.RemoveAt(0);
  return true;
}

// Each cutter works on what the previous ones left. A failure undoes that cutter's step alone; the
// cuts made before it remain.
bool drawing::SubtractCollection(CQvxCurves& collection, const CQvxCurves& cutters) {
  bool result = true;
  for (int i = 0; i < cutters.GetCount() && result; ++i) {
    const CQvxCurve* cutter = cutters.GetAt(i);
    if (cutter->IsErased()) continue;
    result = SubtractFromAll(collection, *cutter);
  }
  return result;
}
