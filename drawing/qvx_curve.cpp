/*
 * Builds, edits, copies and queries a drawing entity, which is a kernel curve plus a kind number,
 * style, flags and a payload that depends on the kind. The builders clear the old geometry, make a
 * new kernel curve, set payload and kind where they have one, and end in GeometryChanged, which
 * marks the entity changed and drops what was derived from the old shape. Queries read either the
 * raw curve or the display curve, which for some kinds is a tessellation. Rarely needed data sits
 * in an extras record made on first use, and entities may live in arena blocks that own their
 * memory.
 */
#include "drawing/qvx_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "drawing/cam_data.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"

using namespace drawing;

namespace {

// Parameters this close outside a curve's range still name its end.
constexpr double kParameterSlack = 1e-12;

// The curve of a point entity: an arc record standing for its centre.
GeoCurvePtr PointCurve(const GeoPoint& p) {
  // The record has both ends on p and its point mark set, so QueryArcCurve can return the centre
  // from the first end with a radius of 0 and without asking the kernel for arc values.
  GeoCurvePtr curve = NewCurveRecord();
  GeoArcPtr arc = AllocArcGeom();
  if (!curve || !arc) return nullptr;
  *arc = {p.x, p.y, 0.0, p.x, p.y, 1};
  FinishArcCurve(curve.get(), std::move(arc), 1.0);
  return curve;
}

// The kernel's cubic interpolation through the points: open with its own end
// derivatives, closed (periodic, C2 where it closes), or open with the two end
// derivatives given. Null when the kernel cannot build it.
GeoCurvePtr NewSplineThroughPoints(std::vector<GeoPoint> pts, bool closed, const GeoPoint* t0, const GeoPoint* t1) {
  if (pts.size() < 2) return nullptr;
  if (!closed) {
    const int count = static_cast<int>(pts.size());
    if (t0 && t1) return NewInterpolatingSplineEx(pts.data(), count, 0, t0, 1, t1, 1);
    return NewInterpolatingSpline(pts.data(), count);
  }
  // The closed curve returns to its first point by itself: a last point on
  // the first would make a closing chord of no length.
  const double tol = CurrentLinearTolerance();
  if (pts.size() > 2 && std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) < tol) pts.pop_back();
  // Two points close as the way there and back.
  if (pts.size() == 2) {
    // Points A and B become A, B, A and go through the open interpolation, so this curve closes by
    // position and does not take the periodic route used from three points on.
    pts.push_back(pts.front());
    return NewInterpolatingSpline(pts.data(), 3);
  }
  return NewSplineThroughPointsClosed(pts.data(), static_cast<int>(pts.size()), 0);
}

}  // namespace

// Each output pointer may be null, and the outputs are written only after all the kernel queries
// have succeeded, so a failure leaves the caller's values alone. The sweep comes back signed: a
// quarter turn with direction -1 is returned as minus pi/2.
bool drawing::QueryArcCurve(const GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle,
                            double* sweep, int* direction) {
  const GeoArc* arc = curve && curve->kind == GeoKindArc ? CurveArc(curve) : nullptr;
  if (!arc) return false;
  GeoPoint c{arc->x0, arc->y0};
  double r = 0, start = 0, unsignedSweep = 0;
  int d = 1;
  if (!arc->isPoint) {
    // The start angle query clamps a start beyond 2 in the curve; an entity's arc starts at 0.
    GeoCurve* query = const_cast<GeoCurve*>(curve);
    if (!CurveArcCentre(curve, &c) || !CurveArcRadius(curve, &r) || !CurveArcDirection(curve, &d) ||
        !CurveArcStartAngle(query, &start) || !CurveArcSweep(curve, &unsignedSweep))
      return false;
    if (d == 0) d = 1;
  }
  if (centre) *centre = c;
  if (radius) *radius = r;
  if (startAngle) *startAngle = start;
  if (sweep) *sweep = d < 0 ? -unsignedSweep : unsignedSweep;
  if (direction) *direction = d;
  return true;
}

namespace drawing {

// Maps a kind to its bit in a selection filter. Kinds 1 to 12 have a bit each (kind 3 gives 4), 13
// to 15 share three bits and 17 to 23 share seven, so a filter with any bit of a group admits the
// whole group. Kind 28 gives 0x800000 << 3 = 0x4000000. Kind 24 and numbers outside the table give
// 0.
uint32_t KindFilterBits(int kind) {
  if (kind >= 1 && kind <= 12) return 1u << (kind - 1);
  if (kind >= 13 && kind <= 15) return 0x7000;
  if (kind == 16) return 0x8000;
  if (kind >= 17 && kind <= 23) return 0x7F0000;
  if (kind >= 25 && kind <= 28) return 0x800000u << (kind - 25);
  return 0;
}

}  // namespace drawing

namespace {

GeoPoint G(const CPoint2D& p) { return {p.x, p.y}; }

// Needs both the kind and the real type of the payload to agree. While a builder is changing an
// entity the two can differ for a moment, and the result is then null instead of a pointer to the
// wrong type.
template <class T>
T* PayloadOf(const std::unique_ptr<CEntityPayload>& p, bool kindMatches) {
  return kindMatches ? dynamic_cast<T*>(p.get()) : nullptr;
}

}  // namespace

// The member defaults are a reset entity already.
CQvxCurve::~CQvxCurve() = default;

void* CQvxCurve::operator new(std::size_t size) { return ::operator new(size); }

void CQvxCurve::operator delete(void* room) { ::operator delete(room); }

// A destroying delete: the language hands over the entity before its destructor has run. The arena
// flag must be read first, because the member is gone after the destructor. The memory of an arena
// entity belongs to its block and is not freed here.
void CQvxCurve::operator delete(CQvxCurve* entity, std::destroying_delete_t) {
  const bool inArena = entity->inArena_;
  entity->~CQvxCurve();
  if (!inArena) ::operator delete(entity, sizeof(CQvxCurve));
}

namespace drawing {

// Opens a fresh block of raw room for at least 1 and at most 16384 records; no entity is
// constructed. Earlier blocks stay in the list, so entities already placed in them keep their
// addresses.
void EntityArena::NewBlock(size_t expected) {
  // Room for the records still to come, so that a small section (the
  // attributes of a reference) takes no more than it needs; a big drawing
  // takes blocks of about a megabyte.
  constexpr size_t kMost = 16384;
  const size_t n = std::clamp<size_t>(expected, 1, kMost);
  blocks_.emplace_back(::operator new(n * sizeof(CQvxCurve)));
  next_ = static_cast<std::byte*>(blocks_.back().get());
  left_ = n;
}

// Takes back the room only when the entity is the last record handed out, since the free room is a
// single run from next_. Any other entity is destroyed, but its room stays used until Release. The
// entity must be an arena one: its address is compared after the delete, though no longer read
// through.
void EntityArena::DeleteLast(CQvxCurve* entity) {
  delete entity;
  if (reinterpret_cast<std::byte*>(entity) + sizeof(CQvxCurve) == next_) {
    next_ -= sizeof(CQvxCurve);
    ++left_;
  }
}

// The cursor and the count are cleared with the blocks, so that no later record is placed in
// memory that has been given back.
void EntityArena::Release() {
  blocks_.clear();
  next_ = nullptr;
  left_ = 0;
}

}  // namespace drawing

// Copies the working values that belong to the entity itself. The tessellation, grips and marker
// points are left out: CopyFrom duplicates the tessellation separately, and the other two are
// caches that DropHeldCaches empties.
void CEntityWork::CopyKeptFrom(const CEntityWork& s) {
  referencePoint = s.referencePoint;
  pointColour = s.pointColour;
  panelKey = s.panelKey;
  stationKey = s.stationKey;
  elementValue = s.elementValue;
  linkKey = s.linkKey;
  handleIndex = s.handleIndex;
  penStyle = s.penStyle;
  penWidth = s.penWidth;
  workValue1 = s.workValue1;
  labelText = s.labelText;
  labelHeight = s.labelHeight;
  partLink = s.partLink;
  for (int i = 0; i < 5; ++i) workInts[i] = s.workInts[i];
  sourcePoints = s.sourcePoints;
  workValue3 = s.workValue3;
}

// Creates the record on first use, so a mere look should go through WorkIfAny, which spares the
// many plain entities the allocation.
CEntityWork& CQvxCurve::Work() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  if (!extras_->work) extras_->work = std::make_unique<CEntityWork>();
  return *extras_->work;
}

// Makes the extras record but not the CAM data: the slot returned may hold null, and the caller
// fills it.
std::unique_ptr<CQvxCurveCamData>& CQvxCurve::CamSlot() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return extras_->cam;
}

CQvxCurve::Extras::Extras() = default;
CQvxCurve::Extras::~Extras() = default;

// Passing null to an entity without a work record allocates nothing, as there is no old
// tessellation to remove.
void CQvxCurve::SetTessellation(GeoCurvePtr curve) {
  NoteGeometryChange();
  if (curve || WorkIfAny()) Work().tessellation = std::move(curve);
}

// Removes the shape and what hangs on it but keeps kind, payload, style and id. Builders count on
// this when they reuse a payload of the right type.
void CQvxCurve::ClearGeometry() {
  NoteGeometryChange();
  curve_.reset();
  if (CEntityWork* w = WorkIfAny()) {
    w->tessellation.reset();
    w->grips.RemoveAll();
  }
}

void CQvxCurve::InvalidateCaches() {
  NoteGeometryChange();
  DropCaches();
}

// Which caches exist depends on kind_ and the payload, so both must still belong together here.
// For a dimension the built parts are dropped through the handler table, and only if the payload
// really is dimension data and the kind has such a handler.
void CQvxCurve::DropHeldCaches() {
  DropDisplayCache();
  if (CRegionData* region = GetRegionData()) region->hatchCache.reset();
  if (IsDimension()) {
    const drawing::DimensionKindHandlers* kind = drawing::GetDimensionKindHandlers(kind_);
    if (auto* d = dynamic_cast<CDimensionData*>(payload_.get()); d && kind && kind->dropBuilt) kind->dropBuilt(*d);
  }
  if (CEntityWork* w = WorkIfAny()) {
    w->grips.RemoveAll();
    w->markerPoints.RemoveAll();
  }
  if (CQvxCurveCamData* cam = CamIfAny()) cam->DropGeneratedCaches();
}

// The closing step of every change of shape. Call it after the curve, kind and payload are in
// place, so that whatever looks at the entity from here on finds them consistent.
void CQvxCurve::GeometryChanged() {
  SetChanged(true);
  InvalidateCaches();
}

// Turns the entity back to kind 0 without payload or CAM data. The work record itself survives
// with its kept values; only its tessellation, grips and source points go. Id and style go only on
// request.
void CQvxCurve::Reset(bool clearId, bool resetStyle) {
  ClearGeometry();
  erased_ = 0;
  if (CEntityWork* w = WorkIfAny()) w->sourcePoints.RemoveAll();
  if (clearId) id_ = 0;
  if (resetStyle) {
    layer_ = 0;
    linetype_ = lineweight_ = colour_ = -1;
    linetypeScale_ = 1.0f;
  }
  // The indexed flag tells of this entity's place in an index outside it, which a reset does not
  // alter, so it is the one flag that stays.
  flags_ &= kIndexed;
  payload_.reset();
  if (extras_) extras_->cam.reset();
  kind_ = 0;
}

// A deep copy: curve, tessellation, payload and CAM data are duplicated, so neither entity depends
// on the other afterwards. The target keeps its own id, and its erased mark is cleared by Reset,
// not copied.
void CQvxCurve::CopyFrom(const CQvxCurve& s) {
  // Without this test Reset would destroy the very data about to be copied.
  if (&s == this) return;
  Reset(false, false);
  if (s.curve_) curve_ = CopyCurve(s.curve_.get());
  if (const GeoCurve* t = s.Tessellation()) SetTessellation(CopyCurve(t));
  kind_ = s.kind_;
  CopyStyle(s);
  // All flags come from the source except the indexed one, which stays as it was on the target:
  // copying an indexed entity into a new one must not make the new one claim a place in the index.
  flags_ = static_cast<uint16_t>((s.flags_ & ~kIndexed) | (flags_ & kIndexed));
  if (const CEntityWork* w = s.WorkIfAny()) {
    Work().CopyKeptFrom(*w);
  } else if (CEntityWork* own = WorkIfAny()) {
    // The source has no work record, which means default values. The target's own record outlived
    // Reset, so its kept values are overwritten with defaults here or old ones would show through.
    own->CopyKeptFrom(CEntityWork{});
  }
  if (s.payload_) payload_ = s.payload_->Clone();
  if (const CQvxCurveCamData* cam = s.CamIfAny()) {
    CamSlot() = std::make_unique<CQvxCurveCamData>();
    extras_->cam->CopyFrom(*cam);
  }
}

void CQvxCurve::CopyStyle(const CQvxCurve& s) {
  layer_ = s.layer_;
  colour_ = s.colour_;
  linetype_ = s.linetype_;
  lineweight_ = s.lineweight_;
  linetypeScale_ = s.linetypeScale_;
}

void CQvxCurve::SetColor(int value) {
  // Values from -2 to 255 are kept, the negative ones included; anything else becomes 7, so both
  // -3 and 256 are stored as 7.
  colour_ = static_cast<int16_t>((value < -2 || value > 255) ? 7 : value);
  // The colour moves nothing: the box index stays.
  DropCaches();
}

// Takes ownership of the curve and leaves kind_ alone, so the caller sets a kind that fits it.
void CQvxCurve::SetCurve(GeoCurvePtr curve) {
  ClearGeometry();
  // Entity code reads polylines vertex by vertex: keep only plain ones.
  curve_ = UntrimmedPolyline(std::move(curve));
  GeometryChanged();
}

namespace {
// Kinds drawn by a tessellation of their curve when there is one.
inline bool TessellatedKind(int16_t kind) {
  return kind == kKindConstructionLine || kind == kKindRay || kind == kKindSpline || kind == kKindEllipse ||
         kind == kKindEllipticalArc;
}
}  // namespace

// Falls back to the raw curve when a tessellated kind has no tessellation yet. For an elliptical
// arc that raw curve is the whole ellipse, which is why GetEndPoint asks for a temporary one
// instead.
const GeoCurve* CQvxCurve::GetDisplayCurve() const {
  const GeoCurve* tessellation = TessellatedKind(kind_) ? Tessellation() : nullptr;
  return tessellation ? tessellation : curve_.get();
}

// This getter and those below return null for an entity of another kind, so callers test the
// pointer in place of the kind. The payload stays owned by the entity and the pointer ends with
// it, for instance at Reset.
CSplineData* CQvxCurve::GetSplineData() const { return PayloadOf<CSplineData>(payload_, kind_ == kKindSpline); }
CSmartShapeData* CQvxCurve::GetSmartShapeData() const {
  return PayloadOf<CSmartShapeData>(payload_, kind_ == kKindSmartShape);
}
CPointData* CQvxCurve::GetPointData() const { return PayloadOf<CPointData>(payload_, kind_ == kKindPoint); }
CRegionData* CQvxCurve::GetRegionData() const { return PayloadOf<CRegionData>(payload_, kind_ == kKindRegion); }
CTextData* CQvxCurve::GetTextData() const {
  return PayloadOf<CTextData>(payload_, kind_ == kKindText || kind_ == kKindCurveText);
}
CBlockRefData* CQvxCurve::GetBlockRefData() const {
  return PayloadOf<CBlockRefData>(payload_, kind_ == kKindBlockRef);
}
CAttributeData* CQvxCurve::GetAttributeData() const {
  return PayloadOf<CAttributeData>(payload_, kind_ == kKindAttribute);
}
CXrefData* CQvxCurve::GetXrefData() const { return PayloadOf<CXrefData>(payload_, kind_ == kKindXref); }
CPrintAreaData* CQvxCurve::GetPrintAreaData() const {
  return PayloadOf<CPrintAreaData>(payload_, kind_ == kKindPrintArea);
}
CEllipticalArcData* CQvxCurve::GetEllipticalArcData() const {
  return PayloadOf<CEllipticalArcData>(payload_, kind_ == kKindEllipticalArc);
}

// Entities that are not points answer with neutral values: style 0, size 1.0 and empty names.
int CQvxCurve::GetPointStyle() const { return GetPointData() ? GetPointData()->style : 0; }
int CQvxCurve::GetPointStyle2() const { return GetPointData() ? GetPointData()->style2 : 0; }
double CQvxCurve::GetPointSize() const { return GetPointData() ? GetPointData()->size : 1.0; }
std::string CQvxCurve::GetPointSymbol() const { return GetPointData() ? GetPointData()->symbol : std::string(); }
std::string CQvxCurve::GetBlockName() const { return GetBlockRefData() ? GetBlockRefData()->blockName : std::string(); }

int CQvxCurve::GetHatchStyleIndex() const { return GetRegionData() ? GetRegionData()->hatchStyle : -1; }
void CQvxCurve::SetHatchStyleIndex(int index) {
  if (CRegionData* r = GetRegionData()) r->hatchStyle = static_cast<int16_t>(index);
}

// Returns null for an entity without CAM data unless create is set; data that exists is returned
// as it is, never replaced.
CQvxCurveCamData* CQvxCurve::GetCamData(bool create) {
  if (!CamIfAny() && create) CamSlot() = std::make_unique<CQvxCurveCamData>();
  return CamIfAny();
}

void CQvxCurve::DeleteCamData() {
  if (extras_) extras_->cam.reset();
}

// The old curve goes first, so a false result leaves the entity with no curve at all. kind_ is not
// touched, here or in SetAsArc; the caller sets it.
bool CQvxCurve::SetAsLine(const CPoint2D& p1, const CPoint2D& p2) {
  ClearGeometry();
  curve_ = ::NewLine(G(p1), G(p2));
  GeometryChanged();
  return curve_ != nullptr;
}

bool CQvxCurve::SetAsArc(const CPoint2D& centre, double radius, double startAngle, double sweep, int /*direction*/) {
  ClearGeometry();
  // The kernel takes the size and the direction of the sweep apart. The sign of sweep decides:
  // minus pi/2 becomes pi/2 with direction -1, whatever the direction argument says.
  curve_ = ::NewArc(G(centre), radius, startAngle, std::fabs(sweep), sweep < 0 ? -1 : 1);
  GeometryChanged();
  return curve_ != nullptr;
}

bool CQvxCurve::MakeCircle(const CPoint2D& centre, double radius) {
  ClearGeometry();
  curve_ = ::NewCircle(G(centre), radius);
  kind_ = kKindCircle;
  GeometryChanged();
  return curve_ != nullptr;
}

bool CQvxCurve::MakeEllipse(const CPoint2D& centre, double r1, double r2, double rotation) {
  ClearGeometry();
  curve_ = ::NewEllipse(G(centre), r1, r2, rotation);
  // Has to come before kind_ changes, as the old kind is what tells that the payload holds the
  // range of an elliptical arc, which a full ellipse does not have.
  if (kind_ == kKindEllipticalArc) payload_.reset();
  kind_ = kKindEllipse;
  GeometryChanged();
  return curve_ != nullptr;
}

// Stores the full ellipse as the curve and the arc as a parameter range in the payload. Angles
// given as real angles are measured from the r1 axis, before the rotation, and are turned into
// ellipse parameters first.
bool CQvxCurve::MakeEllipticalArc(const CPoint2D& centre, double r1, double r2, double rotation, double start,
                                  double end, bool startIsParameter, bool endIsParameter) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  ClearGeometry();
  if (!GetEllipticalArcData()) {
    payload_ = std::make_unique<CEllipticalArcData>();
  }
  kind_ = kKindEllipticalArc;
  // The parameter differs from the angle unless the radii are equal: with r1 = 2 and r2 = 1 an
  // angle of 45 degrees gives atan2(2, 1), about 63.4 degrees.
  auto toParameter = [&](double angle) { return std::atan2(r1 * std::sin(angle), r2 * std::cos(angle)); };
  if (!startIsParameter) start = toParameter(start);
  if (!endIsParameter) end = toParameter(end);
  curve_ = ::NewEllipse(G(centre), r1, r2, rotation);
  auto normalise = [&](double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
  };
  start = normalise(start);
  // Both ends now lie within one turn from 0. The loop below then lifts the end above the start
  // where the arc passes zero: from 3/2 pi to 1/2 pi is stored as 3/2 pi to 5/2 pi.
  end = normalise(end);
  while (end < start) end += kTwoPi;
  auto* data = static_cast<CEllipticalArcData*>(payload_.get());
  data->start = start;
  data->end = end;
  GeometryChanged();
  return curve_ != nullptr;
}

// Mode 0 is an open spline, 1 a closed one and 2 an open one with end tangents, for which t0 and
// t1 must not be null. Null points rebuild the curve from the points already stored. With fewer
// than two distinct points the result is false, the payload is dropped and kind_ stays as it was.
bool CQvxCurve::BuildSpline(const CPointArray* points, int mode, const CPoint2D* t0, const CPoint2D* t1) {
  ClearGeometry();
  if (!GetSplineData()) payload_ = std::make_unique<CSplineData>();
  auto* data = dynamic_cast<CSplineData*>(payload_.get());
  if (!data) {
    payload_ = std::make_unique<CSplineData>();
    data = static_cast<CSplineData*>(payload_.get());
  }
  const double tol = CurrentLinearTolerance();
  if (points) {
    // Filtering works on a copy made before the stored points are emptied, so a spline may be
    // handed its own stored points.
    CPointArray filtered(*points);
    filtered.RemoveCloserThan(tol);
    data->points.RemoveAll();
    for (int i = 0; i < filtered.GetSize(); ++i) data->points.AddPoint(filtered[i].x, filtered[i].y);
  }
  data->points.RemoveCloserThan(tol);
  if (data->points.GetSize() < 2) {
    payload_.reset();
    return false;
  }
  std::vector<GeoPoint> pts;
  for (int i = 0; i < data->points.GetSize(); ++i) pts.push_back(G(data->points[i]));
  // The flags are stored next to the points because the curve no longer tells how it was asked
  // for; IsClosed reads the closed one.
  data->endTangents = mode == 2 ? 1 : 0;
  data->closed = mode == 1 ? 1 : 0;
  if (mode == 2) {
    data->startTx = t0->x;
    data->startTy = t0->y;
    data->endTx = t1->x;
    data->endTy = t1->y;
    const GeoPoint a = G(*t0), b = G(*t1);
    curve_ = NewSplineThroughPoints(std::move(pts), false, &a, &b);
  } else {
    curve_ = NewSplineThroughPoints(std::move(pts), mode == 1, nullptr, nullptr);
  }
  kind_ = kKindSpline;
  GeometryChanged();
  return curve_ != nullptr;
}

bool CQvxCurve::MakeSplineFromPoints(const CPointArray& points) { return BuildSpline(&points, 0, nullptr, nullptr); }
bool CQvxCurve::MakeClosedSpline(const CPointArray& points) { return BuildSpline(&points, 1, nullptr, nullptr); }
bool CQvxCurve::MakeSpline(const CPointArray& points, const CPoint2D& t0, const CPoint2D& t1) {
  return BuildSpline(&points, 2, &t0, &t1);
}

bool CQvxCurve::MakePoint(const CPoint2D& position, int style, int style2, double size, std::string_view symbol,
                          double further) {
  ClearGeometry();
  // Tested while the old kind is still set: a payload that is not point data is replaced, and this
  // is what makes the cast below valid. Position is held by the curve, not by the payload.
  if (!GetPointData()) payload_ = std::make_unique<CPointData>();
  kind_ = kKindPoint;
  auto* data = static_cast<CPointData*>(payload_.get());
  data->style = style;
  data->style2 = style2;
  data->size = size;
  data->symbol = std::string(symbol);
  data->further = further;
  data->work1 = data->work2 = 0;
  curve_ = PointCurve(G(position));
  GeometryChanged();
  return curve_ != nullptr;
}

// Changes the look of an existing point only. Position and the further value stay, and an entity
// of another kind is refused.
bool CQvxCurve::SetPointData(int style, int style2, double size, std::string_view symbol) {
  CPointData* data = GetPointData();
  if (!data) return false;
  data->style = style;
  data->style2 = style2;
  data->size = size;
  data->symbol = std::string(symbol);
  return true;
}

bool CQvxCurve::MakeSmartShape(const CSmartShapeData& shape) {
  // Destroys the present payload, so shape must not be the one this entity holds. Kind and payload
  // are then set before the curve is built, since the build takes no arguments and has just the
  // entity to go by.
  Reset(false, false);
  kind_ = kKindSmartShape;
  payload_ = shape.Clone();
  curve_ = BuildSmartShapeCurve();
  GeometryChanged();
  return curve_ != nullptr;
}

// Begins a polyline with a single vertex if there is no curve. True means that it was begun here,
// not that it worked: curve_ can still be null after a failed allocation, so callers test it as
// well.
bool CQvxCurve::EnsurePolylineAt(const CPoint2D& point, bool recordSource, int capacity) {
  if (curve_) return false;
  curve_ = ::NewPolylineWithCapacity(G(point), capacity);
  if (recordSource) Work().sourcePoints.AddPoint(point.x, point.y);
  GeometryChanged();
  return true;
}

bool CQvxCurve::AddVertex(const CPoint2D& point) {
  if (EnsurePolylineAt(point)) return curve_ != nullptr;
  GeoPoint end{};
  if (!PolylineVertices(curve_.get()) || !::GetCurveEndPoint(curve_.get(), &end)) return false;
  // A point within the tolerance of the present end in both x and y would make a segment of no
  // length. It is refused, and false then means that nothing was added.
  if (std::fabs(end.x - point.x) <= GeoAbsTol && std::fabs(end.y - point.y) <= GeoAbsTol) return false;
  if (!PolylineAppend(curve_.get(), G(point), 0.0)) return false;
  Work().sourcePoints.AddPoint(point.x, point.y);
  GeometryChanged();
  return true;
}

// While the vertex array has spare room this appends without comparing the point with the present
// end. When it is full, or there is no polyline yet, AddVertex does the work and makes that
// comparison.
bool CQvxCurve::AddVertexReserved(double x, double y) {
  GeoVertexArray* v = PolylineVertices(curve_.get());
  if (!v || v->count >= v->capacity) return AddVertex(CPoint2D(x, y));
  return AddVertexWithBulge(x, y, 0.0);
}

// The bulge belongs to the segment leading to the new vertex. The first vertex of a polyline has
// no such segment, so its bulge goes unused.
bool CQvxCurve::AddVertexWithBulge(double x, double y, double bulge) {
  if (EnsurePolylineAt(CPoint2D(x, y))) return curve_ != nullptr;
  if (!PolylineAppend(curve_.get(), {x, y}, bulge)) return false;
  Work().sourcePoints.AddPoint(x, y);
  GeometryChanged();
  return true;
}

bool CQvxCurve::AddArc(const CPoint2D& c, double radius, double startAngle, double sweep, bool reverse) {
  return AppendArc(c, radius, startAngle, sweep, reverse, true);
}

bool CQvxCurve::AppendArc(const CPoint2D& c, double radius, double startAngle, double sweep, bool reverse,
                          bool recordSources, int capacity) {
  // Reversing walks the same arc from its other end: start 0 and sweep pi/2 become start pi/2 and
  // sweep minus pi/2.
  const double a0 = reverse ? startAngle + sweep : startAngle;
  const double sw = reverse ? -sweep : sweep;
  const CPoint2D nearEnd(c.x + radius * std::cos(a0), c.y + radius * std::sin(a0));
  const CPoint2D mid(c.x + radius * std::cos(a0 + sw / 2), c.y + radius * std::sin(a0 + sw / 2));
  const CPoint2D farEnd(c.x + radius * std::cos(a0 + sw), c.y + radius * std::sin(a0 + sw));
  // Arcs both shorter than 1 unit and under 0.1 radian become a straight segment. At 0.05 radian a
  // radius of 5 gives a length of 0.25 and a line, while a radius of 100 gives 5 and stays an arc.
  if (std::fabs(radius * sweep) < 1.0 && std::fabs(sweep) < 0.1) {
    if (!curve_) AddVertex(nearEnd);
    return AddVertex(farEnd);
  }
  // A curve begun here ends at nearEnd: no need to ask it.
  const bool begun = EnsurePolylineAt(nearEnd, recordSources, capacity);
  GeoPoint from = G(nearEnd);
  if (begun ? !curve_ : !::GetCurveEndPoint(curve_.get(), &from)) return false;
  GeoArc arc{};
  // The bulge is fitted from where the polyline really ends, which may lie slightly off nearEnd.
  // The arc is bent a little instead of leaving a gap.
  ArcThroughPoint(from, G(mid), G(farEnd), &arc);
  if (recordSources) return AddVertexWithBulge(farEnd.x, farEnd.y, arc.bulge);
  if (!PolylineAppend(curve_.get(), G(farEnd), arc.bulge)) return false;
  GeometryChanged();
  return true;
}

// Like AddArc, but finishes exactly on endPoint and not on the point computed from the angles, so
// the next piece can join without rounding error.
bool CQvxCurve::AddArcToPoint(const CPoint2D& c, double radius, double startAngle, double sweep,
                              const CPoint2D& endPoint) {
  const CPoint2D nearEnd(c.x + radius * std::cos(startAngle), c.y + radius * std::sin(startAngle));
  const CPoint2D mid(c.x + radius * std::cos(startAngle + sweep / 2), c.y + radius * std::sin(startAngle + sweep / 2));
  if (std::fabs(radius * sweep) < 1.0 && std::fabs(sweep) < 0.1) {
    if (!curve_) AddVertex(nearEnd);
    return AddVertex(endPoint);
  }
  EnsurePolylineAt(nearEnd);
  GeoPoint from{};
  if (!::GetCurveEndPoint(curve_.get(), &from)) return false;
  GeoArc arc{};
  ArcThroughPoint(from, G(mid), G(endPoint), &arc);
  return AddVertexWithBulge(endPoint.x, endPoint.y, arc.bulge);
}

bool CQvxCurve::AddArcRecord(const CPathSegment& s, bool reverse) {
  return AddArc(CPoint2D(s.cx, s.cy), s.radius, s.startAngle, s.sweep, reverse);
}

bool CQvxCurve::AddSegmentRecord(const CPathSegment& s) {
  if (s.arc) return AddArcRecord(s, false);
  // A line record's own start is not used: the segment runs from the present end of the polyline.
  // On an empty entity this call just places the first vertex, at the end of the record.
  return AddVertex(CPoint2D(s.ex, s.ey));
}

// Same tests as AddVertex, but the appended point is not added to the source points, and so no
// work record is made for it.
bool CQvxCurve::AddVertexRaw(const CPoint2D& point) {
  if (EnsurePolylineAt(point)) return curve_ != nullptr;
  GeoPoint end{};
  if (!PolylineVertices(curve_.get()) || !::GetCurveEndPoint(curve_.get(), &end)) return false;
  if (std::fabs(end.x - point.x) <= GeoAbsTol && std::fabs(end.y - point.y) <= GeoAbsTol) return false;
  if (!PolylineAppend(curve_.get(), G(point), 0.0)) return false;
  GeometryChanged();
  return true;
}

bool CQvxCurve::AddArcThrough3Points(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3) {
  const bool started = EnsurePolylineAt(p1);
  GeoPoint from{};
  if (!PolylineVertices(curve_.get()) || !::GetCurveEndPoint(curve_.get(), &from)) return false;
  if (std::fabs(from.x - p3.x) <= GeoAbsTol && std::fabs(from.y - p3.y) <= GeoAbsTol) {
    // p1 was placed by this very call; leaving it would turn a refused arc into a polyline of one
    // vertex. A polyline that existed before is left untouched.
    if (started) ClearGeometry();
    return false;
  }
  GeoArc arc{};
  ArcThroughPoint(from, G(p2), G(p3), &arc);
  return AddVertexWithBulge(p3.x, p3.y, arc.bulge);
}

bool CQvxCurve::SetArcThrough3Points(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, int /*flag*/) {
  ClearGeometry();
  // Points on one line make no arc here, where the kernel would give a straight one.
  const double cross = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
  // The cross product is twice the area of the triangle, a product of two lengths, hence the
  // squared tolerance. The points (0,0), (1,0), (2,0) give 0, so the entity ends without a curve
  // and the result is false.
  if (std::fabs(cross) > GeoAbsTol * GeoAbsTol) curve_ = ::NewArcThroughPoints(G(p1), G(p2), G(p3));
  GeometryChanged();
  return curve_ != nullptr;
}

// Mode 0 inserts after the vertex at index, mode -1 puts the point first and other modes append
// it. The point is appended and then moved into place: with 4 vertices, index 1 and mode 0 the
// target is 2, so vertices 2 and 3 move to 3 and 4. Index may not be negative even where it is not
// used.
bool CQvxCurve::InsertVertex(const CPoint2D& point, int index, int mode) {
  if (kind_ != kKindPolyline && kind_ != kKindRegion) return false;
  GeoVertexArray* v = PolylineVertices(curve_.get());
  if (!v || v->count < 1) return false;
  const int last = v->count;  // index of the appended vertex
  if (index < 0 || (mode == 0 && index >= last)) return false;
  if (v->count >= v->capacity && !GrowVertexArray(v, 1)) return false;
  v->verts[last] = {point.x, point.y, 0.0};
  ++v->count;
  // A polyline's parameter counts its segments, so the end has to follow the vertex count: 5
  // vertices end at parameter 4 in span 3.
  curve_->end.t = v->count - 1;
  curve_->end.span = std::max(0, v->count - 2);
  int target = -1;
  if (mode == -1) target = 0;
  if (mode == 0) target = index + 1;
  if (target >= 0 && target < last) {
    // Both the vertex before the gap and the segment it starts are copied now, because the shift
    // below overwrites the segment's far end.
    const GeoVertex split = v->verts[std::max(0, target - 1)];
    const GeoArc arc{split.x, split.y, split.bulge, v->verts[target].x, v->verts[target].y, 0};
    for (int i = last; i > target; --i) v->verts[i] = v->verts[i - 1];
    v->verts[target] = {point.x, point.y, 0.0};
    if (target > 0 && std::fabs(split.bulge) > 1e-7) {
      double t = 0.5;
      GeoPoint projected{};
      if (SegParamOfPoint(arc, G(point), &t, &projected)) {
        // The inserted point may project beyond the ends of the old arc. Clamping keeps both parts
        // within it, so their sweeps add up to the old one. A half circle, bulge 1, cut in the
        // middle gives two quarter circles with a bulge of about 0.414 each.
        t = std::clamp(t, 0.0, 1.0);
        v->verts[target - 1].bulge = ArcParamAngleTan(split.bulge, 0.0, t);
        v->verts[target].bulge = ArcParamAngleTan(split.bulge, t, 1.0);
      }
    } else if (target > 0) {
      v->verts[target].bulge = 0.0;
    }
  }
  ::UpdateCurveBounds(curve_.get());
  GeometryChanged();
  return true;
}

// A list of exceptions: a kind not named here counts as an outline unless it is a dimension.
bool CQvxCurve::IsOutlineKind() const {
  switch (kind_) {
    case kKindPoint:
    case kKindCurveText:
    case kKindBlockRef:
    case kKindAttribute:
    case kKindXref:
      return false;
    default:
      return !IsDimension();
  }
}

// Many kinds are settled by number alone, once there is a curve. The rest compare their end
// points, for which two segments are needed; GetSegmentCount gives 0 for kinds other than polyline
// and region, so those are left to the kernel.
bool CQvxCurve::IsClosed() const {
  const GeoCurve* c = GetDisplayCurve();
  if (!c) return false;
  switch (kind_) {
    case 0: case 1: case 2: case 3: case 17: case 18: case 19: case 20: case 21: case 23: case 25: case 27: case 28:
      return false;
    case 5: case 8: case 10: case 11: case 13: case 15: case 16: case 22: case 26:
      return true;
    case kKindSpline:
      // The flag stored by BuildSpline settles it for a closed spline. One built open can still
      // count as closed if its curve returns to its start.
      if (GetSplineData() && GetSplineData()->closed) return true;
      return ::IsCurveClosed(c);
    default: {
      if (GetSegmentCount() < 2) return ::IsCurveClosed(c);
      CPoint2D a, b;
      if (!GetEndPoint(0, a) || !GetEndPoint(1, b)) return false;
      const double tol = CurrentLinearTolerance();
      return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
    }
  }
}

// End 0 is the start and any other value the end. The point is left as it was on failure. The
// holder must live until the ends are read, as it may own the temporary curve.
bool CQvxCurve::GetEndPoint(int end, CPoint2D& point) const {
  // The raw curve of an elliptical arc is the whole ellipse: its ends are those of the display curve.
  GeoCurvePtr holder;
  const GeoCurve* curve = kind_ == kKindEllipticalArc ? GetDisplayCurveOrTemporary(holder) : GetDisplayCurve();
  GeoPoint p{};
  const bool ok = end == 0 ? ::GetCurveStartPoint(curve, &p) : ::GetCurveEndPoint(curve, &p);
  if (ok) {
    point.x = p.x;
    point.y = p.y;
  }
  return ok;
}

// Reads the stored curve without tessellation, so an elliptical arc gives the ends of its whole
// ellipse here, unlike in GetEndPoint.
bool CQvxCurve::GetEndPointRaw(int end, double& x, double& y) const {
  GeoPoint p{};
  const bool ok = end == 0 ? ::GetCurveStartPoint(curve_.get(), &p) : ::GetCurveEndPoint(curve_.get(), &p);
  if (ok) {
    x = p.x;
    y = p.y;
  }
  return ok;
}

bool CQvxCurve::GetEndTangent(int end, double& dx, double& dy) const {
  GeoPoint t{};
  const bool ok = end == 0 ? ::GetCurveStartTangent(GetDisplayCurve(), &t) : ::GetCurveEndTangent(GetDisplayCurve(), &t);
  if (ok) {
    dx = t.x;
    dy = t.y;
  }
  return ok;
}

// In radians. 0 stands both for a direction along x and for a missing tangent; callers that must
// tell them apart use GetEndTangent.
double CQvxCurve::GetEndDirection(int end) const {
  double dx = 0, dy = 0;
  return GetEndTangent(end, dx, dy) ? std::atan2(dy, dx) : 0.0;
}

bool CQvxCurve::PointAtParameter(double parameter, CPoint2D& point) const {
  const GeoCurve* curve = GetDisplayCurve();
  // The kernel clamps or extrapolates outside the range; an entity has no point there.
  if (!curve || parameter < curve->start.t - kParameterSlack || parameter > curve->end.t + kParameterSlack) return false;
  GeoParam at{};
  // The whole part names the segment and the rest the place on it: 2.4 lies on segment 2. A
  // parameter just below 0, let through by the slack, is held to segment 0.
  MakeGeoParam(parameter, std::max(0, static_cast<int32_t>(std::floor(parameter))), 0, &at);
  GeoPoint p{};
  if (!::GetCurvePoint(curve, at, &p)) return false;
  point.x = p.x;
  point.y = p.y;
  return true;
}

// Finds the nearest point on the display curve with its segment and parameter. For polylines the
// kernel's answer is only a first candidate, then vertices and curve ends compete with it. The
// outputs are written only when something was found.
bool CQvxCurve::NearestPoint(const CPoint2D& point, int& segment, CPoint2D& foot, GeoParam& parameter) const {
  const GeoCurve* curve = GetDisplayCurve();
  GeoParam at{};
  GeoPoint f{};
  bool found = ::NearestPointOnCurve(curve, G(point), &at, &f);
  const GeoVertexArray* v = PolylineVertices(curve);
  if (v && curve) {
    // The kernel weighs only perpendicular feet; near a concave corner no foot
    // reaches the nearest point, the vertex. A vertex wins only when strictly nearer.
    double best = found ? std::hypot(f.x - point.x, f.y - point.y) : 0;
    auto offer = [&](double t, const GeoPoint& q) {
      // The distance is no less than either offset: far vertices need no root.
      const double ax = std::fabs(q.x - point.x), ay = std::fabs(q.y - point.y);
      if (found && (ax >= best || ay >= best) && !std::isnan(ax) && !std::isnan(ay)) return;
      const double d = std::hypot(q.x - point.x, q.y - point.y);
      if (found && d >= best) return;
      found = true, best = d, f = q, at.t = t;
    };
    const double from = curve->start.t, to = curve->end.t;
    // A curve trimmed to begin at 1.3 offers its vertices from 2 on; the trimmed start is no
    // vertex and is offered separately below.
    for (int i = static_cast<int>(std::max(0.0, std::ceil(from))); i < v->count && i <= to; ++i)
      offer(i, GeoPoint{v->verts[i].x, v->verts[i].y});
    // An end at a whole parameter of the first vertex array is that vertex,
    // to the bit, and was offered above: offering it again changes nothing.
    auto offeredAbove = [&](double t) { return t >= 0 && t == std::floor(t) && t < v->count && from <= t && t <= to; };
    GeoPoint end{};
    if (!offeredAbove(from) && ::GetCurveStartPoint(curve, &end)) offer(from, end);
    if (!offeredAbove(to) && ::GetCurveEndPoint(curve, &end)) offer(to, end);
  }
  if (!found) return false;
  const double t = at.t;
  // The last vertex starts no segment, so it is counted to the one before: with 5 vertices,
  // parameter 4 gives segment 3.
  segment = v ? std::clamp(static_cast<int>(std::floor(t)), 0, std::max(0, v->count - 2)) : 0;
  MakeGeoParam(t, segment, 0, &parameter);
  foot.x = f.x;
  foot.y = f.y;
  return true;
}

bool CQvxCurve::NearestVertex(const CPoint2D& point, CPoint2D& nearest, int& index) const {
  const GeoVertexArray* v = PolylineVertices(curve_.get());
  if (!v || v->count < 1) return false;
  double best = 0;
  for (int i = 0; i < v->count; ++i) {
    const double d = std::hypot(v->verts[i].x - point.x, v->verts[i].y - point.y);
    // The strict comparison keeps the first of several equally near vertices, such as the shared
    // one at the start and end of a closed polyline.
    if (i == 0 || d < best) {
      best = d;
      index = i;
    }
  }
  nearest.x = v->verts[index].x;
  nearest.y = v->verts[index].y;
  return true;
}

double CQvxCurve::GetSizeWeight() const {
  const double t = CurrentLinearTolerance();
  const CRectD r = GetExtents();
  // Falls from 1 for an entity without size towards 0 as it grows: a tolerance of 0.01 and a
  // longer side of 0.99 give 0.01. The added tolerance also keeps the divisor above zero for a
  // positive tolerance.
  return t / (std::max(r.Width(), r.Height()) + t);
}

// Counts segments for polylines and regions only. A line entity gives 0 although GetSegment
// returns its single segment, so to visit the segments of any kind call GetSegment until it fails,
// as GetSegments does.
int CQvxCurve::GetSegmentCount() const {
  if (kind_ != kKindPolyline && kind_ != kKindRegion) return 0;
  const GeoVertexArray* v = PolylineVertices(curve_.get());
  return v ? std::max(0, v->count - 1) : 0;
}

// Lines have the single index 0; polyline segment i runs from vertex i to i + 1 and takes its
// bulge from vertex i. Other curves have no segments and give false.
bool CQvxCurve::GetSegment(CPathSegment& seg, int index, bool computeArcData) const {
  const GeoCurve* c = GetDisplayCurve();
  if (!c) return false;
  seg = CPathSegment{};
  if (const GeoLine* l = c->kind == GeoKindLine ? CurveLine(c) : nullptr) {
    if (index != 0) return false;
    seg.sx = l->x0;
    seg.sy = l->y0;
    seg.ex = l->x1;
    seg.ey = l->y1;
    seg.UpdateMidpoint();
    return true;
  }
  const GeoVertexArray* v = PolylineVertices(c);
  if (!v || index < 0 || index >= v->count - 1) return false;
  const GeoVertex& a = v->verts[index];
  const GeoVertex& b = v->verts[index + 1];
  seg.sx = a.x;
  seg.sy = a.y;
  seg.ex = b.x;
  seg.ey = b.y;
  seg.arc = !BulgeIsStraight(a.bulge);
  if (seg.arc && computeArcData) {
    GeoSegQuery q{};
    if (QuerySeg(GeoArc{a.x, a.y, a.bulge, b.x, b.y, 0}, &q)) {
      seg.cx = q.centre.x;
      seg.cy = q.centre.y;
      seg.radius = q.radius;
      seg.startAngle = q.startAngle;
      seg.sweep = q.sweep;
    }
  }
  // The midpoint of an arc rests on its centre, radius and angles, so it is left out when the
  // caller did not ask for them.
  if (computeArcData || !seg.arc) seg.UpdateMidpoint();
  return true;
}

void CQvxCurve::GetSegments(std::vector<CPathSegment>& segments, bool computeArcData) const {
  segments.clear();
  CPathSegment seg;
  for (int i = 0; GetSegment(seg, i, computeArcData); ++i) segments.push_back(seg);
}

// Adds to the array without emptying it, which lets GetDefiningPoints gather several loops in one
// array.
bool CQvxCurve::GetVertexPoints(CPointArray& points) const {
  const GeoVertexArray* v = PolylineVertices(curve_.get());
  if (!v) return false;
  for (int i = 0; i < v->count; ++i) points.AddPoint(v->verts[i].x, v->verts[i].y);
  return v->count > 0;
}

// Adds the points that define the entity, such as the centre of a circle or the interpolation
// points of a spline, not points along its shape. The result tells whether any were added,
// whatever the array held before.
bool CQvxCurve::GetDefiningPoints(CPointArray& points) const {
  const int before = points.GetSize();
  CPoint2D a, b;
  switch (kind_) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      if (GetEndPoint(0, a) && GetEndPoint(1, b)) {
        points.AddPoint(a.x, a.y);
        points.AddPoint(b.x, b.y);
      }
      break;
    case kKindCircle: {
      GeoPoint c{};
      if (QueryArcCurve(curve_.get(), &c, nullptr, nullptr, nullptr, nullptr)) points.AddPoint(c.x, c.y);
      break;
    }
    case kKindSpline:
      if (const CSplineData* s = GetSplineData())
        for (int i = 0; i < s->points.GetSize(); ++i) points.AddPoint(s->points[i].x, s->points[i].y);
      break;
    case kKindPoint:
      if (GetEndPoint(0, a)) points.AddPoint(a.x, a.y);
      break;
    case kKindRegion:
      GetVertexPoints(points);
      if (const CRegionData* r = GetRegionData()) {
        for (const auto& loop : r->loops) {
          const int first = points.GetSize();
          loop->GetVertexPoints(points);
          // All loops share one array. Lifting the pen at the first point of a loop keeps a reader
          // from joining it to the end of the loop before; a loop without points marks nothing.
          if (points.GetSize() > first) points[first].pen = false;
        }
      }
      break;
    default:
      GetVertexPoints(points);
      break;
  }
  return points.GetSize() > before;
}

CRectD CQvxCurve::GetExtents() const {
  CRectD r;
  // The common kinds' own curve without the call.
  const GeoCurve* c = TessellatedKind(kind_) ? GetDisplayCurve() : curve_.get();
  // An infinite line has no meaningful box, so it gets the same default rectangle as an entity
  // without a curve.
  if (!c || IsInfiniteLine()) return r;
  r.left = c->bounds.xmin;
  r.right = c->bounds.xmax;
  r.bottom = c->bounds.ymin;
  r.top = c->bounds.ymax;
  if (kind_ == kKindCurveText) {
    // The curve is just the base of the text. Letters can reach up to their height to either side
    // of it, so the box grows by that much all round.
    if (const CTextData* t = GetTextData()) r.Inflate(t->style.height, t->style.height);
  }
  return r;
}

// One shared bit is enough. A kind that KindFilterBits does not know passes no filter, not even
// one with all bits set.
bool CQvxCurve::PassesKindFilter(uint32_t mask) const { return (KindFilterBits(kind_) & mask) != 0; }

// Mode 1 adds the grips mark and mode 2 the second selection mark. Selecting again in another mode
// replaces those marks, as both are set anew each time.
void CQvxCurve::SelectEntity(CQvxCurve& e, bool select, int mode) {
  if (select) {
    e.flags_ |= kSelected;
    e.SetFlag(kGrips, mode == 1);
  } else {
    e.flags_ &= ~(kSelected | kGrips);
    // Only a plain deselection, mode 0, takes the mark away as well; other modes leave it for
    // later use.
    if (mode == 0) e.flags_ &= ~kMark;
  }
  e.SetFlag(kSelected2, select && mode == 2);
  if (const CBlockRefData* ref = e.GetBlockRefData(); ref && ref->expansion) {
    // The entities a block reference expands to follow it in mode 0, through nested references
    // too. They are shown as selected but get no grips of their own.
    for (int i = 0; i < ref->expansion->GetCount(); ++i) SelectEntity(*ref->expansion->GetAt(i), select, 0);
  }
  if (CEntityWork* w = e.WorkIfAny(); !select && w) w->grips.RemoveAll();
}
