/*
 * Runs layer, fill, lookup, sorting and subtraction work over a collection. The subtractions look
 * at how many entities were added: when the region booleans add none, GeosFallback repeats the
 * work on a scratch list, cutter by cutter. The forms that change one entity build on each other:
 * MakeDifference hands over to SubtractCutterFromEntity, that to SubtractListFromEntity, and
 * KeepLargestRegion writes the winning piece back. An entity rewritten this way keeps its own id.
 */
#include "drawing/entity_list_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/entity_offset.h"
#include "drawing/entity_transforms.h"
#include "drawing/geos_operations.h"
#include "drawing/linear_tolerance.h"
#include "drawing/region_booleans.h"

namespace drawing {
namespace {

// The closed-polyline area of an entity's display curve; negative when it has none.
double ClosedPolylineArea(const CQvxCurve& e) {
  const GeoCurve* c = e.GetDisplayCurve();
  if (!c || c->kind != GeoKindPolyline || !e.IsClosed()) return -1;
  return GetCurveArea(c, true);
}

// The result -1 covers both an unknown name and a collection without a layer table.
int LayerIndex(const CQvxCurves& c, std::string_view name) {
  return c.GetLayers() ? c.GetLayers()->FindByName(name) : -1;
}

// The sides are put in order by min and max, so a rectangle with left and right exchanged still
// works. Shared edges count: 0 to 5 meets 5 to 8.
bool ExtentsMeet(const CRectD& a, const CRectD& b) {
  return std::min(a.left, a.right) <= std::max(b.left, b.right) && std::min(b.left, b.right) <= std::max(a.left, a.right) &&
         std::min(a.bottom, a.top) <= std::max(b.bottom, b.top) && std::min(b.bottom, b.top) <= std::max(a.bottom, a.top);
}

// Each cutter in turn takes its GEOS difference out of every entity of the
// scratch; a cutter whose difference fails or leaves nothing is passed over.
void GeosFallback(CQvxCurves& scratch, const CQvxCurves& cutters) {
  for (int i = 0; i < cutters.GetCount(); ++i) {
    const CQvxCurve* cutter = cutters.GetAt(i);
    if (!cutter || cutter->IsErased()) continue;
    // SubtractFromAll works on the scratch directly, so the state before this cutter is kept for
    // putting back.
    CQvxCurves before(CQvxCurves::ChildTag{}, scratch);
    before.CopyAllFrom(scratch);
    if (!SubtractFromAll(scratch, *cutter) || scratch.GetCount() == 0) {
      scratch.RemoveAll();
      scratch.CopyAllFrom(before);
    }
  }
}

}  // namespace

namespace {

// The exchange sort of both orderings: a pair changes places only when both
// are closed polylines and strictly out of order.
template <typename At, typename Swap>
void SortByClosedArea(size_t n, At at, Swap swap, AreaOrder order) {
  // Areas are measured again for each pair, since a swap changes what index i holds. In descending
  // order, areas 2, 5, (a line), 9 become 9, 5, (the line), 2. Equal areas are not exchanged.
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const double a = ClosedPolylineArea(at(i)), b = ClosedPolylineArea(at(j));
      if (a < 0 || b < 0) continue;
      if (order == AreaOrder::Descending ? b > a : b < a) swap(i, j);
    }
  }
}

}  // namespace

void SortClosedCurves(CQvxCurves& c, AreaOrder order) {
  SortByClosedArea(
      static_cast<size_t>(c.GetCount()), [&c](size_t i) -> const CQvxCurve& { return *c.GetAt(static_cast<int>(i)); },
      [&c](size_t i, size_t j) { c.SwapEntities(static_cast<int>(i), static_cast<int>(j)); }, order);
}

void SortRegionLoops(CQvxCurve& region, AreaOrder order) {
  CRegionData* data = region.GetRegionData();
  if (!data) return;
  auto& loops = data->loops;
  // Lets the accessor return a reference even where the loop pointer is null.
  static const CQvxCurve none;
  SortByClosedArea(
      loops.size(), [&loops](size_t i) -> const CQvxCurve& { return loops[i] ? *loops[i] : none; },
      [&loops](size_t i, size_t j) { std::swap(loops[i], loops[j]); }, order);
}

void SetRegionFillAll(CQvxCurves& c, int16_t colour, uint8_t transparency) {
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve& e = *c.GetAt(i);
    if (e.GetKind() != kKindRegion) continue;
    e.SetRegionFillColor(colour);
    e.SetRegionTransparency(transparency);
  }
}

void DeleteLayerEntities(CQvxCurves& c, std::string_view name) {
  const int layer = LayerIndex(c, name);
  // Without this return, -1 would be compared with the layers of the entities.
  if (layer < 0) return;
  // Runs backwards because RemoveAt closes the gap, and a forward loop would skip the entity after
  // a removed one.
  for (int i = c.GetCount() - 1; i >= 0; --i)
    if (c.GetAt(i)->GetLayer() == layer) c.RemoveAt(i);
  c.RecomputeExtents(false);
}

void MoveLayerEntities(CQvxCurves& c, int layer, double dx, double dy) {
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetLayer() == layer) TranslateEntity(*c.GetAt(i), dx, dy);
  c.RecomputeExtents(false);
}

void SelectLayerEntities(CQvxCurves& c, std::string_view name, bool select, int mode) {
  const int layer = LayerIndex(c, name);
  if (layer < 0) return;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve& e = *c.GetAt(i);
    if (e.GetLayer() == layer && !e.IsErased()) CQvxCurve::SelectEntity(e, select, mode);
  }
}

CQvxCurve* FindByKeys(const CQvxCurves& c, int32_t panel, int32_t station, int32_t element) {
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    // An entity without a work record cannot match, and the null test has to come before its keys
    // are read.
    const CEntityWork* w = e->FindWork();
    if (!e->IsErased() && w && w->panelKey == panel && w->stationKey == station && w->elementValue == element)
      return e;
  }
  return nullptr;
}

CQvxCurve* FindByLink(const CQvxCurves& c, int32_t link) {
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    const CEntityWork* w = e->FindWork();
    if (!e->IsErased() && w && w->linkKey == link) return e;
  }
  return nullptr;
}

bool SubtractRegionsFromEntity(CQvxCurves& c, CQvxCurve& source, CQvxCurves& cutters) {
  const int before = c.GetCount();
  const bool booleans = SubtractFromEntity(c, source, cutters);
  // The answer of the booleans is passed on only when pieces arrived; with none added, the
  // fallback runs whatever they returned.
  if (c.GetCount() > before) return booleans;
  CQvxCurves scratch(CQvxCurves::ChildTag{}, c);
  scratch.AddCopy(source, nullptr, source.GetLayer());
  GeosFallback(scratch, cutters);
  for (int i = 0; i < scratch.GetCount(); ++i) c.AddCopy(*scratch.GetAt(i), nullptr, scratch.GetAt(i)->GetLayer());
  return c.GetCount() > before;
}

bool SubtractRegionsFromList(CQvxCurves& c, CQvxCurves& sources, CQvxCurves& cutters) {
  const int before = c.GetCount();
  const bool booleans = SubtractRegions(c, sources, cutters);
  if (c.GetCount() > before) return booleans;
  // The scratch takes the live sources together, so a cutter is applied to them all in one pass.
  CQvxCurves scratch(CQvxCurves::ChildTag{}, c);
  for (int i = 0; i < sources.GetCount(); ++i)
    if (!sources.GetAt(i)->IsErased()) scratch.AddCopy(*sources.GetAt(i), nullptr, sources.GetAt(i)->GetLayer());
  GeosFallback(scratch, cutters);
  for (int i = 0; i < scratch.GetCount(); ++i) c.AddCopy(*scratch.GetAt(i), nullptr, scratch.GetAt(i)->GetLayer());
  return c.GetCount() > before;
}

bool KeepLargestRegion(CQvxCurve& e, CQvxCurves& results) {
  const CQvxCurve* best = results.GetCount() == 1 ? results.GetAt(0) : nullptr;
  if (results.GetCount() > 1) {
    // Starting at -1 lets a region of zero area win when nothing is larger; among equal areas the
    // earlier one stays.
    double largest = -1;
    for (int i = 0; i < results.GetCount(); ++i) {
      const CQvxCurve* r = results.GetAt(i);
      if (r->GetKind() != kKindRegion) continue;
      if (const double a = r->GetArea(); a > largest) largest = a, best = r;
    }
  }
  if (!best) return false;
  // The id is saved across CopyFrom and put back, so that lookups by id still find this entity and
  // not the piece.
  const int32_t id = e.GetId();
  e.CopyFrom(*best);
  e.SetId(id);
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

bool SubtractListFromEntity(CQvxCurve& e, CQvxCurves& cutters) {
  CQvxCurves scratch;
  SubtractFromEntity(scratch, e, cutters);
  if (scratch.GetCount() == 0) {
    scratch.AddCopy(e, nullptr, e.GetLayer());
    GeosFallback(scratch, cutters);
  }
  return KeepLargestRegion(e, scratch);
}

bool SubtractCutterFromEntity(CQvxCurve& e, const CQvxCurve& cutter) {
  CQvxCurves cutters;
  cutters.AddCopy(cutter, nullptr, cutter.GetLayer());
  return SubtractListFromEntity(e, cutters);
}

bool MakeDifference(CQvxCurve& e, const CQvxCurve& a, const CQvxCurve& b) {
  const int32_t id = e.GetId();
  // Reset comes before a and b are read, so neither may be e itself. Once a is copied, a
  // subtraction that leaves no result returns false with e as a copy of a.
  e.Reset(false, false);
  if (!ExtentsMeet(a.GetExtents(), b.GetExtents())) return false;
  e.CopyFrom(a);
  e.SetId(id);
  return SubtractCutterFromEntity(e, b);
}

bool OffsetInPlace(CQvxCurve& e, double d) {
  const double tolerance = CurrentLinearTolerance();
  // With a tolerance of 0.01, a d of -0.5 is refused, 0.005 returns true with nothing done, and 2
  // is offset.
  if (d < -tolerance) return false;
  if (d < tolerance) return true;
  CQvxCurves results;
  // An offset that gives no result or splits into several leaves the entity as it was.
  if (!OffsetRegion(e, results, d, false) || results.GetCount() != 1) return false;
  const int32_t id = e.GetId();
  e.CopyFrom(*results.GetAt(0));
  e.SetId(id);
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

}  // namespace drawing
