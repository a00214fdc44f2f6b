#pragma once
// Entities as GEOS geometries and back, and the buffer and difference
// operations on collections built on that conversion. GEOS is used through
// its reentrant C interface with one context per thread.

#include <memory>

#include "drawing/qvx_curves.h"

typedef struct GEOSContextHandle_HS* GEOSContextHandle_t;
typedef struct GEOSGeom_t GEOSGeometry;

namespace drawing {

// This thread's GEOS context, made on first use and finished with the thread.
GEOSContextHandle_t GeosContext();

struct GeosGeometryDeleter {
  void operator()(GEOSGeometry* g) const;
};
using GeosGeometryPtr = std::unique_ptr<GEOSGeometry, GeosGeometryDeleter>;

// GEOS class of an entity: 1 point, 2 line string or ring, 3 polygon, -1
// none; 1000 added when withZ is set.
int GetGeosClass(const CQvxCurve& entity, bool withZ);

// A new geometry for the entity, or null.
GeosGeometryPtr ToGeosGeometry(const CQvxCurve& entity, bool withZ);
// Makes the entity a point, polyline or region (id and style kept); false
// for other geometry types or unreadable coordinates.
bool FromGeosGeometry(CQvxCurve& entity, const GEOSGeometry* geometry);
// A temporary entity (id -1), or null for a null, empty or unusable geometry.
std::unique_ptr<CQvxCurve> GeosToNewEntity(const GEOSGeometry* geometry);
// Appends one entity per part of the geometry; false when a part could not
// be made (it is removed again) or the type is not a point, line, polygon or
// collection of them.
bool AddGeosGeometry(CQvxCurves& collection, const GEOSGeometry* geometry);

// Empties target, then appends the buffer of every entity of source (only
// the selected ones when selectedOnly); false when nothing was appended or
// the last append failed.
bool BufferEntities(CQvxCurves& target, const CQvxCurves& source, double width, int quadrantSegments,
                    bool selectedOnly);

enum class GeosSubtractResult {
  kAppended,  // the difference was appended
  kEmpty,     // the cutter covers the entity: nothing is left of it
  kFailed,    // an entity has no geometry, or GEOS refused the operation
};
// Appends to collection the entities of a minus b.
GeosSubtractResult SubtractEntity(CQvxCurves& collection, const CQvxCurve& a, const CQvxCurve& b);
// Replaces every entity of the collection by its difference with the
// cutter; an entity the cutter covers is removed. On failure the collection
// keeps what it held and the result is false.
bool SubtractFromAll(CQvxCurves& collection, const CQvxCurve& cutter);
// SubtractFromAll with each live entity of cutters in turn, stopping at the
// first failure.
bool SubtractCollection(CQvxCurves& collection, const CQvxCurves& cutters);

}  // namespace drawing
