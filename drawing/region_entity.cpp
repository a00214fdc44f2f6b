// The region entity: a closed outline with islands, its fill settings and
// its seed point.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"

using namespace drawing;

namespace {

// Seed flag values: valid, and out of date (a loop was added, the shape changed).
constexpr uint8_t kSeedValid = 1;
constexpr uint8_t kSeedOutOfDate = 255;
// Half the seed line reaches this many times the size of the region beyond it.
constexpr double kSeedLineReach = 10.0;
// Transparency is a percentage.
constexpr uint8_t kMostTransparency = 100;

// The kernel leaves out the closing point of a closed curve: any hit is a
// crossing or a touch.
bool CrossesItself(const GeoCurve* curve) {
  GeoHitListPtr hits(NewGeoList().release());
  // A list that cannot be created counts as a crossing, so a curve that could not be examined is
  // rejected rather than accepted.
  return !hits || SelfIntersectCurve(curve, hits.get()) != 0;
}

bool RectsOverlap(const CRectD& a, const CRectD& b) { return a.Intersects(b.left, b.top, b.right, b.bottom); }

// The closed outline of a source entity as a kind-6 polyline; target stays
// empty (no curve) for kinds that give none.
void ToRegionOutline(const CQvxCurve& source, CQvxCurve& target, bool fitArcs, int fitOption) {
  target.Reset(false, false);
  switch (source.GetKind()) {
    case kKindCircle: {
      GeoPoint c{};
      double r = 0;
      if (!QueryArcCurve(source.GetDisplayCurve(), &c, &r, nullptr, nullptr, nullptr)) return;
      // Two half circles, each given by start angle and sweep, that start and close at the
      // rightmost point. With centre (5, 2) and radius 3 the path runs from (8, 2) to (2, 2) and
      // back to (8, 2).
      target.StartPolyline(CPoint2D(c.x + r, c.y));
      target.AddArc(CPoint2D(c.x, c.y), r, 0, std::numbers::pi, false);
      target.AddArc(CPoint2D(c.x, c.y), r, std::numbers::pi, std::numbers::pi, false);
      break;
    }
    case kKindPolyline:
    case kKindRegion:
    case kKindText:
    case kKindRichText:
    case kKindRaster:
    case kKindAttribute:
      if (source.GetCurve()) target.SetPolylineCurve(source.GetCurve());
      break;
    case kKindSpline:
    case kKindEllipse:
    case kKindSmartShape:
      if (source.GetCurve()) target.SetPolylineCurve(source.Tessellate(source.GetCurve()));
      break;
    default:
      return;
  }
  target.SetKind(kKindPolyline);
  if (target.GetCurve() && fitArcs) target.FitArcs(CurrentLinearTolerance(), nullptr, fitOption != 0);
}

}  // namespace

// On failure the entity is reset, not left as it was, so a caller who must keep it builds the
// region in a scratch entity, as drawing::MakeRegionFromOutline does. An entity that already has
// region data keeps its loops and fill settings; just the outline is replaced.
bool CQvxCurve::MakeRegion(const CQvxCurve& source, bool check, bool fitArcs, int fitOption) {
  InvalidateCaches();
  if (check && !source.IsSimpleClosedOutline()) {
    Reset(false, false);
    return false;
  }
  CQvxCurve outline(-1);
  ToRegionOutline(source, outline, fitArcs, fitOption);
  // A kind that ToRegionOutline does not convert may still pass with its own curve, provided that
  // curve has polyline vertices.
  const GeoCurve* curve = outline.GetCurve() ? outline.GetCurve() : source.GetCurve();
  if (!curve || !PolylineVertices(curve)) {
    Reset(false, false);
    return false;
  }
  // Copied before SetCurve replaces the entity's curve, because curve can point into source and
  // source may be this entity.
  GeoCurvePtr copy = CopyCurve(curve);
  if (!GetRegionData()) payload_ = std::make_unique<CRegionData>();
  kind_ = kKindRegion;
  SetCurve(std::move(copy));
  SnapClosure();
  return curve_ != nullptr;
}

bool CQvxCurve::CanAddRegionLoop(const CQvxCurve& loop) const {
  const CRegionData* region = GetRegionData();
  if (!region || !loop.IsSimpleClosedOutline() || !ContainsEntity(loop)) return false;
  const CRectD box = loop.GetExtents();
  for (const auto& other : region->loops) {
    if (!other || !RectsOverlap(box, other->GetExtents())) continue;
    // Nested loops do not cross, so Intersect alone would accept a 2 by 2 square inside a 4 by 4
    // one. Containment is asked both ways because either loop may be the outer one.
    if (other->ContainsEntity(loop) || loop.ContainsEntity(*other)) return false;
    CPointArray hits;
    other->Intersect(loop, hits, false);
    if (hits.GetSize() > 0) return false;
  }
  return true;
}

bool CQvxCurve::AddRegionLoop(const CQvxCurve& loop, bool check, bool fitArcs, int fitOption) {
  CRegionData* region = GetRegionData();
  if (!region) return false;
  // The checked path takes polylines alone; a circle can become a loop just with check off, where
  // the caller vouches for its shape and place.
  if (check && (loop.GetKind() != kKindPolyline || !loop.IsClosed() || !CanAddRegionLoop(loop))) return false;
  auto added = std::make_unique<CQvxCurve>(-1);
  ToRegionOutline(loop, *added, fitArcs, fitOption);
  if (!added->GetCurve()) {
    added->CopyFrom(loop);
    added->SetLinetype(-1);
  } else {
    added->SnapClosure();
    added->CopyStyle(loop);
  }
  added->SetKind(kKindPolyline);
  region->loops.push_back(std::move(added));
  // The new hole may cover the stored seed. Marking it out of date makes the next GetRegionSeed
  // work out another.
  if (region->seedFlag == kSeedValid) region->seedFlag = kSeedOutOfDate;
  InvalidateCaches();
  SetChanged(true);
  return true;
}

int CQvxCurve::GetRegionLoopCount() const {
  const CRegionData* region = GetRegionData();
  return region ? static_cast<int>(region->loops.size()) : 0;
}

CQvxCurve* CQvxCurve::GetRegionLoop(int index) const {
  const CRegionData* region = GetRegionData();
  if (!region || index < 0 || index >= static_cast<int>(region->loops.size())) return nullptr;
  return region->loops[static_cast<size_t>(index)].get();
}

bool CQvxCurve::RemoveRegionLoop(int index) {
  CRegionData* region = GetRegionData();
  // GetRegionLoop tests the region data as well as the range, so region is not null from here on.
  // The seed flag needs no change, since removing a hole cannot put an inside point outside.
  if (!GetRegionLoop(index)) return false;
  region->loops.erase(region->loops.begin() + index);
  InvalidateCaches();
  SetChanged(true);
  return true;
}

// Gives the index of the nearest loop if it is strictly nearer than the outline, otherwise -1,
// which also stands for an entity that is no region. With the outline 5 away and two loops both 3
// away the result is 0, as a tie keeps the earlier one.
int CQvxCurve::NearestRegionLoop(const CPoint2D& point) const {
  const CRegionData* region = GetRegionData();
  if (!region) return -1;
  // The outline's own distance, without the loops that DistanceToPoint adds.
  CQvxCurve outline(-1);
  if (curve_) outline.SetPolylineCurve(curve_.get());
  double best = outline.DistanceToPoint(point.x, point.y);
  int nearest = -1;
  for (size_t i = 0; i < region->loops.size(); ++i) {
    const double d = region->loops[i] ? region->loops[i]->DistanceToPoint(point.x, point.y) : best;
    if (d < best) best = d, nearest = static_cast<int>(i);
  }
  return nearest;
}

// The region setters do nothing on an entity without region data. Those for colour, transparency
// and the option flag leave the caches alone, while the hatch setters drop them.
void CQvxCurve::SetRegionFillColor(int16_t colour) {
  if (CRegionData* r = GetRegionData()) r->fillColour = colour;
}
int16_t CQvxCurve::GetRegionFillColor() const { return GetRegionData() ? GetRegionData()->fillColour : -1; }
void CQvxCurve::SetRegionTransparency(uint8_t transparency) {
  if (CRegionData* r = GetRegionData()) r->transparency = std::min(transparency, kMostTransparency);
}
// 255 lies outside the 0 to 100 that the setter stores and so marks an entity that is no region.
uint8_t CQvxCurve::GetRegionTransparency() const { return GetRegionData() ? GetRegionData()->transparency : 255; }
void CQvxCurve::SetRegionHatchStyle(int16_t style) {
  if (CRegionData* r = GetRegionData()) {
    r->hatchStyle = style;
    InvalidateCaches();
  }
}
int16_t CQvxCurve::GetRegionHatchStyle() const { return GetRegionData() ? GetRegionData()->hatchStyle : -1; }
void CQvxCurve::SetRegionHatchScale(double scale) {
  if (CRegionData* r = GetRegionData()) {
    r->hatchScale = scale;
    InvalidateCaches();
  }
}
double CQvxCurve::GetRegionHatchScale() const { return GetRegionData() ? GetRegionData()->hatchScale : 1.0; }
void CQvxCurve::SetRegionHatchAngle(double angle) {
  if (CRegionData* r = GetRegionData()) {
    r->hatchAngle = angle;
    InvalidateCaches();
  }
}
double CQvxCurve::GetRegionHatchAngle() const { return GetRegionData() ? GetRegionData()->hatchAngle : 1.0; }
void CQvxCurve::SetRegionOptionFlag(bool outline) {
  if (CRegionData* r = GetRegionData()) r->outlineFlag = outline ? 1 : 0;
}

bool CQvxCurve::IsInsideRegion(const CPoint2D& point) const {
  const CRegionData* region = GetRegionData();
  if (!region || !CurveContainsPoint(curve_.get(), point.x, point.y)) return false;
  for (const auto& loop : region->loops)
    if (loop && loop->CurveContainsPoint(loop->GetDisplayCurve(), point.x, point.y)) return false;
  return true;
}

bool CQvxCurve::SetRegionSeed(const CPoint2D& point, bool check) {
  CRegionData* region = GetRegionData();
  if (!region || (check && !IsInsideRegion(point))) return false;
  region->seedX = point.x;
  region->seedY = point.y;
  region->seedFlag = kSeedValid;
  return true;
}

// Tries the centre of the extents, then falls back on a horizontal line through it and takes the
// middle of the first two crossings from the left. For a ring from x = 0 to 10 with a hole from 3
// to 7 the centre at 5 fails, the crossings are 0, 3, 7 and 10, and the seed lands at 1.5.
bool CQvxCurve::ComputeRegionSeed() {
  CRegionData* region = GetRegionData();
  if (!region) return false;
  const CRectD box = GetExtents();
  const CPoint2D centre = box.Center();
  if (IsInsideRegion(centre)) return SetRegionSeed(centre, false);
  const double reach = (std::fabs(box.Width()) + std::fabs(box.Height())) * kSeedLineReach;
  CQvxCurve line(-1);
  line.SetKind(kKindLine);
  if (!line.SetAsLine(CPoint2D(box.left - reach, centre.y), CPoint2D(box.right + reach, centre.y))) return false;
  CPointArray hits;
  Intersect(line, hits, false);
  std::vector<double> xs;
  for (int i = 0; i < hits.GetSize(); ++i) xs.push_back(hits[i].x);
  if (xs.size() < 2) return false;
  std::sort(xs.begin(), xs.end());
  return SetRegionSeed(CPoint2D((xs[0] + xs[1]) / 2, centre.y), false);
}

// Not const, because a seed that is not valid is computed here and stored for the next call. On
// failure the caller's seed keeps its value.
bool CQvxCurve::GetRegionSeed(CPoint2D& seed) {
  CRegionData* region = GetRegionData();
  if (!region) return false;
  if (region->seedFlag != kSeedValid && !ComputeRegionSeed()) return false;
  seed = CPoint2D(region->seedX, region->seedY);
  return true;
}

bool CQvxCurve::IsValidRegion() const {
  const CRegionData* region = GetRegionData();
  if (!region || !curve_ || !IsClosed() || CrossesItself(curve_.get())) return false;
  // Holds the outline without the loops, so that containment is tested against the outer boundary
  // alone; the loops are compared with one another below.
  CQvxCurve outline(-1);
  outline.SetPolylineCurve(curve_.get());
  for (size_t i = 0; i < region->loops.size(); ++i) {
    const CQvxCurve* loop = region->loops[i].get();
    if (!loop || !loop->GetCurve() || CrossesItself(loop->GetCurve()) || !outline.ContainsEntity(*loop)) return false;
    for (size_t j = i + 1; j < region->loops.size(); ++j) {
      const CQvxCurve* other = region->loops[j].get();
      // Skipped here, since an empty slot makes the whole region invalid once i reaches it.
      if (!other) continue;
      CPointArray hits;
      loop->Intersect(*other, hits, false);
      if (hits.GetSize() > 0 || loop->ContainsEntity(*other) || other->ContainsEntity(*loop)) return false;
    }
  }
  return true;
}

void CQvxCurve::OrientRegion() {
  CRegionData* region = GetRegionData();
  if (!region || !curve_) return;
  // Positive signed area is clockwise (y up).
  if (GetCurveArea(curve_.get(), false) < 0) {
    Reverse(curve_.get());
    InvalidateCaches();
  }
  for (auto& loop : region->loops) {
    if (loop && loop->GetCurve() && GetCurveArea(loop->GetCurve(), false) > 0) {
      Reverse(loop->GetCurve());
      loop->InvalidateCaches();
    }
  }
}

namespace {

// One segment fewer than vertices, the closing vertex included: a closed square has 5 vertices and
// 4 segments. A missing curve or one that is no polyline counts 0.
int SegmentsOf(const GeoCurve* curve) {
  const GeoVertexArray* v = curve ? PolylineVertices(curve) : nullptr;
  return v ? std::max(v->count - 1, 0) : 0;
}

// Vertices number the outline first (0 .. N with its closing vertex), then
// each loop; a segment index N already belongs to the first loop.
bool LocateInRegion(const CQvxCurve& e, int index, bool segments, int& loop, const GeoCurve*& curve, int& base) {
  const CRegionData* region = e.GetRegionData();
  if (!region || !e.GetCurve()) return false;
  int running = SegmentsOf(e.GetCurve());
  // With 4 outline segments and a loop of 3, segment 4 is the loop's first, but vertex 4 is still
  // the outline's closing vertex. Vertices 5 to 7 are the loop's 1 to 3, its start being reached
  // through its closing vertex. The number within the curve is index minus base.
  auto inside = [&](int limit) { return segments ? index < limit : index <= limit; };
  if (inside(running)) {
    loop = -1;
    curve = e.GetCurve();
    base = 0;
    return true;
  }
  for (size_t i = 0; i < region->loops.size(); ++i) {
    const GeoCurve* c = region->loops[i] ? region->loops[i]->GetCurve() : nullptr;
    const int start = running;
    running += SegmentsOf(c);
    // A loop without a curve adds no segments, so the limit cannot be newly met by it and curve is
    // not null on success.
    if (inside(running)) {
      loop = static_cast<int>(i);
      curve = c;
      base = start;
      return true;
    }
  }
  return false;
}

}  // namespace

bool CQvxCurve::LocateRegionVertex(int index, int& loop, const GeoCurve*& curve, int& base) const {
  return LocateInRegion(*this, index, false, loop, curve, base);
}

bool CQvxCurve::LocateRegionSegment(int index, int& loop, const GeoCurve*& curve, int& base) const {
  return LocateInRegion(*this, index, true, loop, curve, base);
}
