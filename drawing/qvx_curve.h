#pragma once
// The CAD entity: a kind code, style indices into the drawing's tables, one
// kernel curve with its geometry and a kind-specific payload. Every
// operation switches on the kind.

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/entity_box_index.h"
#include "drawing/entity_payloads.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/path_segment.h"
#include "geometry/point2d.h"
#include "geometry/point_array.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"

class CQvxCurves;
class CQvxCurveCamData;
class CRuvMemFile;

namespace drawing {
class EntityArena;

inline constexpr int kKindLine = 1, kKindConstructionLine = 2, kKindRay = 3, kKindArc = 4, kKindCircle = 5,
                     kKindPolyline = 6, kKindSpline = 7, kKindEllipse = 8, kKindEllipticalArc = 9, kKindPoint = 10,
                     kKindSmartShape = 11, kKindRegion = 12, kKindText = 13, kKindCurveText = 14, kKindRichText = 15,
                     kKindRaster = 16, kKindDimensionFirst = 17, kKindDimensionLast = 23, kKindUnused = 24,
                     kKindBlockRef = 25, kKindAttribute = 26, kKindXref = 27, kKindPrintArea = 28, kKindLast = 28;

// What a record reader needs besides the bytes.
struct EntityReadContext {
  // The version of the collection section being read, and what it decides
  // for every record (worked out once, not per record).
  void SetVersion(std::string_view v) {
    version = v;
    halfScale = v == "V0.01";
    camFlag = v.compare("V0.02") > 0;
  }
  std::string_view version = "V0.03";
  bool halfScale = false;  // the header holds only the low half of the linetype scale
  bool camFlag = true;     // a CAM flag follows the header
  bool snapshot = false;                // the stream is an in-memory snapshot
  bool resolveReferences = false;
  std::string_view sourcePath;  // for messages
  // The sizes of the layer and linetype tables that style indices are
  // checked against, -1 for a table there is none of: worked out once by a
  // collection read, else asked of the collection by every record.
  struct TableSizes {
    bool known = false;
    int layers = -1, linetypes = -1;
  };
  TableSizes tables;
  static TableSizes SizesOf(const CQvxCurves* collection);
};

// Area enclosed by a polyline curve with arc segments; signed: positive for
// a clockwise outline (y up). 0 for other curves.
double GetCurveArea(const GeoCurve* curve, bool absolute);

// The kind's name from the string table; empty for 24 and unknown kinds.
std::string GetEntityKindName(int kind);
// Appends every meeting point of two kernel curves (flag 1); analytic asks
// the unclipped pair solver.
void CollectCurveIntersections(const GeoCurve* a, const GeoCurve* b, CPointArray& points, bool analytic);
// Where the tangents from p touch the circle; false unless p lies outside.
bool TangentPointsFromPoint(double px, double py, double cx, double cy, double radius, CPoint2D& t1, CPoint2D& t2);

// The start, middle and end of an arc.
void ArcThreePoints(const CPoint2D& centre, double radius, double startAngle, double sweep, CPoint2D& start,
                    CPoint2D& middle, CPoint2D& end);
// Appends the arc through its middle, or only its end when it is tiny.
bool PolylineAddArcOrChord(GeoCurve* curve, const CPoint2D& centre, const CPoint2D& end, double radius,
                           double startAngle, double sweep);
// Appends a line or polyline source to a polyline target, joining the gap.
bool AppendCurve(const GeoCurve* source, GeoCurve* target);
bool GetPathStartPoint(const GeoCurve* curve, CPoint2D& point);
bool GetPathEndPoint(const GeoCurve* curve, CPoint2D& point);
// A display chord tolerance finer than this part of a curve's size shows
// nothing more on any screen; it bounds the points of a huge curve.
inline constexpr double kDisplayRelativeTolerance = 1e-6;
// Chords below this part of the coordinates' magnitude are rounding noise
// (a few thousand units in the last place of a double).
inline constexpr double kCoordinateResolution = 1e-12;
// A display curve never holds more points than this, whatever its shape.
inline constexpr size_t kMostDisplayPoints = 200000;
// The chord tolerance a curve is flattened with for display: the given one,
// raised for curves so large, or so far out, that it would be finer than
// they can show.
double DisplayTolerance(const GeoCurve* curve, double tolerance);
// A polyline through the kernel's points of the curve at its display
// tolerance, at most kMostDisplayPoints (then closed with the curve's end).
GeoCurvePtr FlattenCurve(const GeoCurve* curve, double tolerance);
// Clamped corner radii (x radius, y radius of each corner) and the entry and
// exit tangent points of each corner.
struct SmartShapeCornerSet {
  double rx[4] = {}, ry[4] = {};
  CPoint2D entry[4], exit[4];
};
SmartShapeCornerSet SmartShapeCorners(const CSmartShapeData& shape);

// The segment record of the arc from start through the second point to end.
bool ArcSegmentRecord(const CPoint2D& start, const CPoint2D& through, const CPoint2D& end, CPathSegment& segment);
// A polyline curve starting at (x, y), and a straight vertex appended to one.
GeoCurvePtr NewPolylineFromXY(double x, double y);
bool PolylineAddXY(GeoCurve* curve, double x, double y);

// What the points made by CQvxCurve::Divide look like.
struct DividePointSettings {
  int style = 0, style2 = 0;
  double size = 1.0;
  std::string label;
  double angle = 0.0;  // rotation of every point, kept as the point's further value
  bool align = true;   // adds the local direction of the entity to the rotation
};

// Brings an angle into [start, start + 2 pi]; a value beyond +-100 becomes 0.
void NormalizeAngle(double& angle, double start);
// Brings a value into [low, high]; a value beyond +-1000 becomes 0.
void NormalizeIntoRange(double& value, double low, double high);

// An arc curve (kind 1) as the entities read it: centre, radius, start angle
// in [0, 2 pi), the sweep signed by the direction (+-2 pi for a circle) and
// the direction (1 for a point arc). Outputs may be null; false for other kinds.
bool QueryArcCurve(const GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep,
                   int* direction);

// Centre of the circle through three points; false when they lie on one line.
bool CentreOfArcThrough3Points(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, CPoint2D& centre);

// Kind filter bit(s) of a kind; 0 for 0, 24 and unknown codes.
uint32_t KindFilterBits(int kind);

}  // namespace drawing

// What the display layer keeps in an entity between paints (its list of
// dashes and symbols); the entity drops it with its other caches.
class CEntityDisplayCache {
 public:
  virtual ~CEntityDisplayCache() = default;
};

// The working fields of an entity (see CQvxCurve::Work).
struct CEntityWork {
  CPointArray grips;
  CPointArray markerPoints;
  CPointArray sourcePoints;
  int32_t panelKey = -1, stationKey = -1, elementValue = -1, linkKey = -1, handleIndex = -1;
  int32_t penStyle = 0, penWidth = 0;
  CPoint2D referencePoint;
  uint32_t pointColour = 0xFF0000;
  double workValue1 = 0.0;
  std::string labelText;
  double labelHeight = 0.0;
  // The id of the part a label text belongs to; 0 for none.
  int32_t partLink = 0;
  int32_t workInts[5] = {-1, 0, 0, 1, 0};
  double workValue3 = -1.0;
  // The display curve of kinds 2, 3, 7, 8 and 9 once built: a cache, kept
  // here so that the many entities without one carry no slot for it.
  GeoCurvePtr tessellation;
  // Only dashed entities and point symbols have one.
  std::unique_ptr<CEntityDisplayCache> display;

  // Everything but the caches (grips and marker points).
  void CopyKeptFrom(const CEntityWork& s);
};

// The style that new entities take from the drawing's current settings.
struct CQvxCurrentProperties {
  int16_t colour = -1;
  int16_t linetype = -1;
  int16_t lineweight = -1;
  float linetypeScale = 1.0f;
  int16_t hatchStyle = -1;  // of regions
};

class CQvxCurve {
 public:
  enum Flag : uint16_t {
    kSelected = 0x01,
    kOnScreen = 0x02,
    kMark = 0x04,
    kGrips = 0x08,
    kChanged = 0x10,
    kSelected2 = 0x20,
    // Held by its collection's box index: a geometry change tells it.
    kIndexed = 0x40,
  };

  // In line: a file read makes entities by the hundred thousand.
  explicit CQvxCurve(int32_t id = -1) : id_(id) {}
  ~CQvxCurve();
  CQvxCurve(const CQvxCurve&) = delete;
  CQvxCurve& operator=(const CQvxCurve&) = delete;
  // An entity placed in an arena (drawing::EntityArena) is only destroyed:
  // its room belongs to the arena. Any other is freed as usual.
  static void* operator new(std::size_t size);
  static void operator delete(CQvxCurve* entity, std::destroying_delete_t);
  // Only for a construction that throws (a delete expression takes the one above).
  static void operator delete(void* room);

  void Reset(bool clearId, bool resetStyle);
  void CopyFrom(const CQvxCurve& source);
  void CopyStyle(const CQvxCurve& source);

  // The entity record. The snapshot-only erased mark is written when out is a
  // memory file without the disk-image flag.
  bool Write(platform::ByteWriter& out) const { return Write(out, false); }
  bool Write(CRuvMemFile& out) const;
  bool Write(platform::ByteWriter& out, bool snapshot) const;
  // Reads one record over this entity. A false result with a sound stream
  // means the data gave no geometry (the collection drops the entity); a
  // failed stream means the record itself was refused.
  bool Read(platform::ByteReader& in, CQvxCurves* collection, const drawing::EntityReadContext& context);

  // Accessors.
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  int GetKind() const { return kind_; }
  void SetKind(int kind) {
    kind_ = static_cast<int16_t>(kind);
    NoteGeometryChange();
  }
  int16_t GetLayer() const { return layer_; }
  void SetLayer(int16_t layer) { layer_ = layer; }
  int16_t GetLinetype() const { return linetype_; }
  // The display cache holds dashes of the old linetype and scale.
  void SetLinetype(int16_t v) {
    linetype_ = v;
    DropDisplayCache();
  }
  int16_t GetLineweight() const { return lineweight_; }
  void SetLineweight(int16_t v) { lineweight_ = v; }
  int16_t GetColor() const { return colour_; }
  // A value below -2 or above 255 becomes 7.
  void SetColor(int value);
  float GetLinetypeScale() const { return linetypeScale_; }
  void SetLinetypeScale(float v) {
    linetypeScale_ = v;
    DropDisplayCache();
  }
  uint16_t GetFlags() const { return flags_; }
  bool IsSelected() const { return (flags_ & kSelected) && !IsErased(); }
  bool IsGripSelected() const { return (flags_ & kSelected) && (flags_ & kGrips) && !IsErased(); }
  bool IsOnScreen() const { return flags_ & kOnScreen; }
  void SetOnScreen(bool on) { SetFlag(kOnScreen, on); }
  void SetMark(bool on) { SetFlag(kMark, on); }
  bool IsMarked() const { return flags_ & kMark; }
  void SetChanged(bool on) { SetFlag(kChanged, on); }
  bool IsChanged() const { return flags_ & kChanged; }
  int16_t GetErasedMark() const { return erased_; }
  void SetErasedMark(int16_t mark) { erased_ = mark; }
  bool IsErased() const { return erased_ > 0; }
  bool IsInfiniteLine() const { return kind_ == drawing::kKindConstructionLine || kind_ == drawing::kKindRay; }
  bool IsDimension() const { return kind_ >= drawing::kKindDimensionFirst && kind_ <= drawing::kKindDimensionLast; }

  const GeoCurve* GetCurve() const { return curve_.get(); }
  GeoCurve* GetCurve() { return curve_.get(); }
  // Takes the curve (kind unchanged); drops the caches.
  void SetCurve(GeoCurvePtr curve);
  // The tessellation for kinds 2, 3, 7, 8 and 9 when present, else the raw curve.
  const GeoCurve* GetDisplayCurve() const;
  // The display curve; when it has not been built yet, a temporary one is
  // built into holder and the cache is left alone.
  const GeoCurve* GetDisplayCurveOrTemporary(GeoCurvePtr& holder) const;

  CEntityPayload* GetPayload() const { return payload_.get(); }
  void SetPayload(std::unique_ptr<CEntityPayload> payload) { payload_ = std::move(payload); }
  CSplineData* GetSplineData() const;
  CSmartShapeData* GetSmartShapeData() const;
  CPointData* GetPointData() const;
  CRegionData* GetRegionData() const;
  CTextData* GetTextData() const;
  CBlockRefData* GetBlockRefData() const;
  CAttributeData* GetAttributeData() const;
  CXrefData* GetXrefData() const;
  CPrintAreaData* GetPrintAreaData() const;
  CEllipticalArcData* GetEllipticalArcData() const;
  int GetPointStyle() const;
  int GetPointStyle2() const;
  double GetPointSize() const;
  std::string GetPointSymbol() const;
  // The block name of a reference (empty for other kinds).
  std::string GetBlockName() const;
  // Hatch style index of a region, -1 otherwise.
  int GetHatchStyleIndex() const;
  void SetHatchStyleIndex(int index);

  CQvxCurveCamData* GetCamData(bool create);
  const CQvxCurveCamData* GetCamData() const { return CamIfAny(); }
  void DeleteCamData();
  // The building operations start from a reset entity; a transform that
  // rebuilds one carries its CAM data and flags across with these.
  std::unique_ptr<CQvxCurveCamData> DetachCamData();
  void AttachCamData(std::unique_ptr<CQvxCurveCamData> cam);
  void RestoreFlags(uint16_t flags) { flags_ = static_cast<uint16_t>((flags & ~kIndexed) | (flags_ & kIndexed)); }
  bool IsIndexed() const { return flags_ & kIndexed; }
  void SetIndexed(bool on) { SetFlag(kIndexed, on); }

  // Geometry building.
  bool SetAsLine(const CPoint2D& p1, const CPoint2D& p2);
  bool SetAsArc(const CPoint2D& centre, double radius, double startAngle, double sweep, int direction);
  bool MakeCircle(const CPoint2D& centre, double radius);
  bool MakeEllipse(const CPoint2D& centre, double firstRadius, double secondRadius, double rotation);
  bool MakeEllipticalArc(const CPoint2D& centre, double firstRadius, double secondRadius, double rotation,
                         double start, double end, bool startIsParameter, bool endIsParameter);
  bool MakeSplineFromPoints(const CPointArray& points);
  bool MakeClosedSpline(const CPointArray& points);
  bool MakeSpline(const CPointArray& points, const CPoint2D& startTangent, const CPoint2D& endTangent);
  bool MakePoint(const CPoint2D& position, int style, int style2, double size, std::string_view symbol,
                 double further);
  bool SetPointData(int style, int style2, double size, std::string_view symbol);
  bool MakeSmartShape(const CSmartShapeData& shape);
  // A spline given by its control points becomes a polyline of its flattened
  // pieces (spline_polygons.h); knots empty for the clamped uniform ones.
  bool MakeFromBSpline(const CPointArray& points, std::span<const double> weights, std::span<const double> knots,
                       int degree, int flags);
  bool AddVertex(const CPoint2D& point);
  bool AddVertexReserved(double x, double y);
  bool AddVertexWithBulge(double x, double y, double bulge);
  // Polylines: appends the arc through its start, middle and end (reverse runs
  // it from its end); tiny arcs become straight vertices.
  bool AddArc(const CPoint2D& centre, double radius, double startAngle, double sweep, bool reverse);
  bool AddArcToPoint(const CPoint2D& centre, double radius, double startAngle, double sweep,
                     const CPoint2D& endPoint);
  bool AddArcRecord(const CPathSegment& segment, bool reverse);
  bool AddSegmentRecord(const CPathSegment& segment);
  // Appends the arc from the end point through p2 to p3 (a polyline starts
  // at p1 when there is none); nothing changes when it is refused.
  bool AddArcThrough3Points(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);
  // Appends a straight vertex; refused (entity unchanged) when it is the end point.
  bool AddVertexRaw(const CPoint2D& point);
  bool SetArcThrough3Points(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, int flag);
  // Polylines: mode -1 inserts at the start, 0 after the vertex at index, 1
  // appends; a split arc keeps its arc.
  bool InsertVertex(const CPoint2D& point, int index, int mode);

  // Queries.
  bool IsClosed() const;
  bool IsOutlineKind() const;
  bool GetEndPoint(int end, CPoint2D& point) const;
  bool GetEndPointRaw(int end, double& x, double& y) const;
  bool GetEndTangent(int end, double& dx, double& dy) const;
  // atan2 of the tangent; 0 on failure.
  double GetEndDirection(int end) const;
  bool PointAtParameter(double parameter, CPoint2D& point) const;
  // Segment index (polylines), foot and parameter of the nearest curve point.
  bool NearestPoint(const CPoint2D& point, int& segment, CPoint2D& foot, GeoParam& parameter) const;
  bool NearestVertex(const CPoint2D& point, CPoint2D& nearest, int& index) const;
  double GetSizeWeight() const;
  int GetSegmentCount() const;
  bool GetSegment(CPathSegment& segment, int index, bool computeArcData) const;
  void GetSegments(std::vector<CPathSegment>& segments, bool computeArcData) const;
  bool GetVertexPoints(CPointArray& points) const;
  bool GetDefiningPoints(CPointArray& points) const;
  CRectD GetExtents() const;
  bool PassesKindFilter(uint32_t mask) const;
  static void SelectEntity(CQvxCurve& entity, bool select, int mode);

  // Length, area and lengthening.
  double GetLength() const;
  // Never negative; a region's holes are subtracted.
  double GetArea() const;
  bool IsLengthenable() const;
  // Changes the length of an open entity by delta (negative shortens) at its
  // end or its start; false with the entity unchanged when it cannot.
  bool Lengthen(double delta, bool atEnd);
  // True unless the curve is a polyline whose signed area is not positive.
  static bool IsClockwise(const GeoCurve* curve);
  // Polyline curves only (the display curve when none is given): the point at
  // a distance from the start and the direction there; false past the end.
  bool PointAtLength(double distance, double& x, double& y, double& angle, const GeoCurve* curve = nullptr) const;

  // Geometric queries (they change nothing).
  static bool HasOnlyStraightSegments(const GeoCurve* curve);
  // Appends the meeting points of the two entities' display curves (and of
  // region loops); extend meets the extended entities.
  void Intersect(const CQvxCurve& other, CPointArray& points, bool extend) const;
  // A polyline copy of source extended at both ends along its end directions
  // (negative extension: ten times its length).
  bool MakeExtendedPolyline(const CQvxCurve& source, double extension);
  bool NearestPointAndTangent(double x, double y, double& footX, double& footY, double& angle,
                              const GeoCurve* curve = nullptr) const;
  bool NearestPointTangentAndParameter(double x, double y, double& footX, double& footY, double& angle,
                                       int& segment, GeoParam& parameter, const GeoCurve* curve = nullptr) const;
  // The foot of a perpendicular from (px, py) onto the entity nearest to the
  // reference point (the cursor); false when there is none.
  bool PerpendicularPoints(double px, double py, double refX, double refY, double& footX, double& footY) const;
  // (x, y) itself when it lies on the entity (within the linear tolerance) or
  // the entity is infinite; otherwise its start (end 0) or end point.
  bool PointOnEntityOrEnd(int end, double x, double y, double& outX, double& outY) const;
  // A closed outline whose raw curve does not cross itself.
  bool IsSimpleClosedOutline() const;
  // Adds the points that divide the entity into count parts of equal length;
  // returns how many were added.
  int Divide(CQvxCurves& collection, int count, const drawing::DividePointSettings& settings) const;
  bool GetCurvePointAt(const GeoParam& parameter, CPoint2D& point, const GeoCurve* curve = nullptr) const;
  bool GetCentre(int segment, CPoint2D& centre) const;
  bool ContainsPoint(double x, double y) const;
  bool CurveContainsPoint(const GeoCurve* curve, double x, double y) const;
  bool ContainsEntity(const CQvxCurve& other) const;
  bool IsSmoothAtVertex(const GeoCurve* curve, int vertex, double maxAngle) const;

  // which: 1 the raw curve, 2 the tessellation as it is, 0 the display curve,
  // which the tessellated kinds and smart shapes build when it is missing.
  const GeoCurve* GetCurve(int which);
  // A new polyline for the curve (the raw curve when none is given).
  GeoCurvePtr Tessellate(const GeoCurve* curve = nullptr) const;
  // Null unless the entity is a smart shape with four corners.
  GeoCurvePtr BuildSmartShapeCurve() const;
  bool GetSmartShapeCentre(double& x, double& y) const;
  GeoCurvePtr DetachCurve();
  // The display cache (the tessellation of kinds 2, 3, 7, 8 and 9, the
  // outline of a smart shape) taken out or put back; other kinds give null
  // and ignore the call.
  GeoCurvePtr DetachDisplayCurve();
  void SetDisplayCurve(GeoCurvePtr curve);
  // Recomputes the bounds of the curve (the display curve when none is given).
  void UpdateBounds(GeoCurve* curve = nullptr);
  // A flattened copy at the current linear tolerance; the input is freed.
  static GeoCurvePtr FlattenAndFreeCurve(GeoCurvePtr curve);
  // An entity with the temporary id -1.
  static std::unique_ptr<CQvxCurve> ConstructTemp();

  // Constructors: each resets the entity first (id and style stay) and
  // leaves it reset when it fails. Optional outputs may be null.
  bool MakeArcThrough3Points(const CPoint2D& start, const CPoint2D& through, const CPoint2D& end,
                             double* chord = nullptr, double* radius = nullptr, double* sweep = nullptr);
  bool MakeArcFromStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                 double* radius = nullptr, double* sweep = nullptr, double* chord = nullptr);
  bool MakeArcFromStartCentreEndDirected(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                         int direction, double* radius = nullptr, double* sweep = nullptr,
                                         double* chord = nullptr);
  bool MakeMinorArcFromStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end);
  bool MakeArcFromStartCentreSweep(const CPoint2D& start, const CPoint2D& centre, double sweep,
                                   double* radius = nullptr, double* outSweep = nullptr, double* chord = nullptr);
  bool MakeArcFromChordAndAngle(const CPoint2D& start, const CPoint2D& end, double angle, double* radius = nullptr,
                                double* outAngle = nullptr, double* chord = nullptr);
  bool MakeArcEntity(const CPoint2D& centre, double radius, double startAngle, double sweep, int direction);
  bool MakeCircleChecked(const CPoint2D& centre, double radius, double* outRadius = nullptr);
  void StartPolyline(const CPoint2D& point);
  void StartPolylineReserve(const CPoint2D& point, int n);
  bool SetPolylineCurve(GeoCurvePtr curve);
  bool SetPolylineCurve(const GeoCurve* curve);
  // Too short a line becomes a point entity of size 5.0.
  bool MakeSegment(const CPoint2D& start, const CPoint2D& end, int kind);
  bool MakeRectangle(const CPoint2D& corner, double width, double height, double chamfer1, double chamfer2);
  bool MakeLineThrough(const CPoint2D& p1, const CPoint2D& p2, double extra);
  bool MakeLineAtAngle(const CPoint2D& centre, double angle, double halfLength);
  bool MakeLinePolar(const CPoint2D& start, double angle, double length);
  bool MakeSector(const CPoint2D& centre, double radius, double startAngle, double sweep);
  bool MakeSplineCorner(const CPoint2D& a, const CPoint2D& corner, const CPoint2D& c, const CPoint2D& q,
                        double leg1, double leg2);

  // Direction and clean-ups. Reverse, SimplifyPolyline, RemoveSpikes and
  // RemoveDuplicateVertices swap the raw curve and leave the caches to the caller.
  static void Reverse(GeoCurve* curve);
  static GeoCurvePtr ReversedCurveCopy(const GeoCurve* curve);
  bool ReverseEntity();
  bool ConvertToPolyline();
  bool ClosePolyline();
  bool FlipClosingArc();
  bool RemoveDuplicateVertices();
  bool SimplifyPolyline(double tolerance);
  bool RemoveSpikes(double length);
  bool SimplifyRegion(double tolerance);
  bool RemoveRegionSpikes(double length);
  // Moves one end vertex of an open outline onto the other.
  bool CloseOutline(bool moveLast);
  // Moves the last vertex of an outline that counts as closed exactly onto its start.
  bool SnapClosure();
  // Shrinks arcs that join a straight segment tangentially.
  bool PerturbTangentArcs(double maxAngle, GeoCurve* curve = nullptr);
  // Cuts the loops out of a self-intersecting polyline.
  bool RemoveSelfLoops();
  // Replaces runs of straight segments lying on a circle by arcs; force also
  // takes polylines that hold arcs already.
  bool FitArcs(double tolerance, const GeoCurve* curve = nullptr, bool force = false);

  // Drops the caches of drawing and grips.
  void InvalidateCaches();
  // The display layer's cache; never copied with the entity.
  CEntityDisplayCache* GetDisplayCache() const {
    const CEntityWork* w = WorkIfAny();
    return w ? w->display.get() : nullptr;
  }
  void SetDisplayCache(std::unique_ptr<CEntityDisplayCache> cache) { Work().display = std::move(cache); }
  void DropDisplayCache() {
    if (CEntityWork* w = WorkIfAny()) w->display.reset();
  }

  // Regions (kind 12): one closed outline (the curve) and islands (loops,
  // closed kind-6 polylines). The getters give neutral values for other
  // kinds: fill colour -1, transparency 255, hatch style -1, hatch scale
  // 1.0, hatch angle 1.0, no loops.
  // Makes this entity a region of the source's outline; with check, a source
  // that is not a simple closed outline leaves this entity reset (false).
  bool MakeRegion(const CQvxCurve& source, bool check, bool fitArcs, int fitOption);
  // With check, refused unless the loop is a closed polyline that
  // CanAddRegionLoop accepts. Marks a valid seed out of date.
  bool AddRegionLoop(const CQvxCurve& loop, bool check, bool fitArcs, int fitOption);
  bool CanAddRegionLoop(const CQvxCurve& loop) const;
  int GetRegionLoopCount() const;
  CQvxCurve* GetRegionLoop(int index) const;
  bool RemoveRegionLoop(int index);
  // Index of the loop nearest to the point; -1 when the outline is as near.
  int NearestRegionLoop(const CPoint2D& point) const;
  void SetRegionFillColor(int16_t colour);
  int16_t GetRegionFillColor() const;
  // Values above 100 are stored as 100.
  void SetRegionTransparency(uint8_t transparency);
  uint8_t GetRegionTransparency() const;
  void SetRegionHatchStyle(int16_t style);
  int16_t GetRegionHatchStyle() const;
  void SetRegionHatchScale(double scale);
  double GetRegionHatchScale() const;
  void SetRegionHatchAngle(double angle);
  double GetRegionHatchAngle() const;
  void SetRegionOptionFlag(bool outline);
  // Computed first when not valid; false when none could be found.
  bool GetRegionSeed(CPoint2D& seed);
  // With check, stored only when the point lies inside the region.
  bool SetRegionSeed(const CPoint2D& point, bool check);
  bool ComputeRegionSeed();
  // Inside the outline and inside no loop.
  bool IsInsideRegion(const CPoint2D& point) const;
  bool IsValidRegion() const;
  // The outline runs clockwise, the loops counter-clockwise.
  void OrientRegion();
  // Which curve a region vertex (or segment) index falls on: loop -1 is the
  // outline; base is the index of that curve's first vertex. False past the
  // last loop.
  bool LocateRegionVertex(int index, int& loop, const GeoCurve*& curve, int& base) const;
  bool LocateRegionSegment(int index, int& loop, const GeoCurve*& curve, int& base) const;

  // Block references: the outline becomes the closed rectangle around the
  // expansion's extents (kept as it is while the expansion is empty).
  void UpdateBlockRefOutline();
  // Rich-text boxes and raster images: the closed outline of the payload's
  // box, rotated by its angle, mapped by its transform and placed at its centre.
  void UpdateRichTextOutline();
  void UpdateRasterOutline();
  // Makes the entity a rich-text box of the given text and values (their
  // transform is not taken: the box starts unmapped).
  void MakeRichText(std::span<const uint8_t> rtf, const CRichTextData& values);
  CRichTextData* GetRichText() const;
  CRasterData* GetRaster() const;

  // Print areas (kind 28, see drawing/print_area.h).
  bool IsPrintAreaActive() const;
  void SetPrintAreaActive(int flag);
  // Turns this entity into a new print area of the whole drawing.
  void MakePrintArea(CQvxCurves* collection);
  // Rebuilds outline, centre and size; documentExtents is the union of the
  // document's drawings that a printing view passes (null: none).
  void UpdatePrintArea(CQvxCurves* collection, const CRectD* documentExtents);
  // UpdatePrintArea for a full-drawing area or one without an outline yet.
  void RefreshPrintArea(CQvxCurves* collection, const CRectD* documentExtents);
  // Fills the area's sheets collection with the grid of sheets.
  void BuildPrintSheets();

  // Picking: distance from the nearest point of the display curve (and of a
  // region's loops); 1e4 when there is none.
  double DistanceToPoint(double x, double y) const;
  // Within the aperture of the entity; segment and foot of the nearest point.
  bool HitTest(double x, double y, double aperture, int* segment = nullptr, CPoint2D* foot = nullptr) const;

  // Working fields that are copied but never stored: made on first use, so
  // that an entity read from a file stays small. Work() makes them; FindWork()
  // is null while they were never needed.
  CEntityWork& Work();
  const CEntityWork* FindWork() const { return WorkIfAny(); }

  // Asks memory for one level of the heap blocks that Write reads (0: curve
  // and extras, 1: geometry and CAM data, 2: vertices), so that a walk over
  // many entities can ask a few entities ahead of the one it writes.
  void FetchAhead(int level) const;

 private:
  friend class drawing::EntityArena;
  GeoCurve* Tessellation() const {
    const CEntityWork* w = WorkIfAny();
    return w ? w->tessellation.get() : nullptr;
  }
  CEntityWork* WorkIfAny() const { return extras_ ? extras_->work.get() : nullptr; }
  CQvxCurveCamData* CamIfAny() const { return extras_ ? extras_->cam.get() : nullptr; }
  // The entity's CAM data slot, making the extras when there are none.
  std::unique_ptr<CQvxCurveCamData>& CamSlot();
  void SetTessellation(GeoCurvePtr curve);
  void SetFlag(uint16_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
  // Tells the box index holding the entity that its box may have changed.
  void NoteGeometryChange() const {
    if (flags_ & kIndexed) drawing::NoteIndexedGeometryChange();
  }
  void ClearGeometry();
  // InvalidateCaches without telling the box index. Every cache hangs off
  // the extras or the payload: a plain new entity has none to drop.
  void DropCaches() {
    if (extras_ || payload_) DropHeldCaches();
  }
  void DropHeldCaches();
  void GeometryChanged();
  bool BuildSpline(const CPointArray* points, int mode, const CPoint2D* t0, const CPoint2D* t1);
  // Read's kind data of the kinds other than lines, arcs and polylines, out
  // of the common records' way.
  [[gnu::noinline]] bool ReadKindData(platform::ByteReader& in, CQvxCurves* collection,
                                      const drawing::EntityReadContext& ctx);
  // recordSource: the point also goes into the working source points.
  // capacity: the vertices the new curve has room for.
  bool EnsurePolylineAt(const CPoint2D& point, bool recordSource = true, int capacity = 10);
  bool AppendArc(const CPoint2D& centre, double radius, double startAngle, double sweep, bool reverse,
                 bool recordSources, int capacity = 10);

  // The small fields first, packed without holes: a drawing holds hundreds
  // of thousands of entities.
  int32_t id_;
  int16_t kind_ = 0;
  int16_t layer_ = 0;
  int16_t linetype_ = -1;
  int16_t lineweight_ = -1;
  int16_t colour_ = -1;
  uint16_t flags_ = 0;
  float linetypeScale_ = 1.0f;
  int16_t erased_ = 0;
  bool inArena_ = false;  // placed in its collection's entity arena
  GeoCurvePtr curve_;
  std::unique_ptr<CEntityPayload> payload_;
  // CAM data and the working fields, which few entities have, behind one
  // pointer.
  struct Extras {
    Extras();
    ~Extras();
    std::unique_ptr<CQvxCurveCamData> cam;
    std::unique_ptr<CEntityWork> work;
  };
  std::unique_ptr<Extras> extras_;
};

namespace drawing {

// Room for the entities a collection reads, taken in large blocks: one heap
// block for thousands of entities instead of one each. Entities placed here
// are deleted as usual (only destroyed); the room goes with Release, which
// the owner calls once none of them is left.
class EntityArena {
 public:
  // A new entity; expected counts it and those likely to follow, so that a
  // new block fits the read.
  CQvxCurve* New(int32_t id, size_t expected) {
    if (left_ == 0) NewBlock(expected);
    auto* e = ::new (next_) CQvxCurve(id);
    e->inArena_ = true;
    next_ += sizeof(CQvxCurve);
    --left_;
    return e;
  }
  // Deletes the entity placed last, taking its room back.
  void DeleteLast(CQvxCurve* entity);
  void Release();

 private:
  // Raw room, never constructed as a whole.
  struct Free {
    void operator()(void* p) const { ::operator delete(p); }
  };
  void NewBlock(size_t expected);
  std::vector<std::unique_ptr<void, Free>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;  // entities that still fit behind next_
};

}  // namespace drawing
