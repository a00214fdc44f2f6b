#pragma once
// The CAD entity: a kind code, style indices into the drawing's tables, one
// kernel curve with its geometry and a kind-specific payload. Every
// operation switches on the kind.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

inline constexpr int kKindLine = 1, kKindConstructionLine = 2, kKindRay = 3, kKindArc = 4, kKindCircle = 5,
                     kKindPolyline = 6, kKindSpline = 7, kKindEllipse = 8, kKindEllipticalArc = 9, kKindPoint = 10,
                     kKindSmartShape = 11, kKindRegion = 12, kKindText = 13, kKindCurveText = 14, kKindRichText = 15,
                     kKindRaster = 16, kKindDimensionFirst = 17, kKindDimensionLast = 23, kKindUnused = 24,
                     kKindBlockRef = 25, kKindAttribute = 26, kKindXref = 27, kKindPrintArea = 28, kKindLast = 28;

// What a record reader needs besides the bytes.
struct EntityReadContext {
  std::string_view version = "V0.03";  // of the collection section being read
  bool snapshot = false;                // the stream is an in-memory snapshot
  bool resolveReferences = false;
  std::string_view sourcePath;  // for messages
};

// Display name of a kind ("Line", "Dimension", ...); empty for 0, 24 and unknown codes.
std::string_view KindDisplayName(int kind);
// Kind filter bit(s) of a kind; 0 for 0, 24 and unknown codes.
uint32_t KindFilterBits(int kind);

}  // namespace drawing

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
  };

  explicit CQvxCurve(int32_t id = -1);
  ~CQvxCurve();
  CQvxCurve(const CQvxCurve&) = delete;
  CQvxCurve& operator=(const CQvxCurve&) = delete;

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
  void SetKind(int kind) { kind_ = static_cast<int16_t>(kind); }
  int16_t GetLayer() const { return layer_; }
  void SetLayer(int16_t layer) { layer_ = layer; }
  int16_t GetLinetype() const { return linetype_; }
  void SetLinetype(int16_t v) { linetype_ = v; }
  int16_t GetLineweight() const { return lineweight_; }
  void SetLineweight(int16_t v) { lineweight_ = v; }
  int16_t GetColor() const { return colour_; }
  // A value below -2 or above 255 becomes 7.
  void SetColor(int value);
  float GetLinetypeScale() const { return linetypeScale_; }
  void SetLinetypeScale(float v) { linetypeScale_ = v; }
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
  const CQvxCurveCamData* GetCamData() const { return cam_.get(); }
  void DeleteCamData();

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

  // Drops the caches of drawing and grips.
  void InvalidateCaches();

  // Working fields that are copied but never stored.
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
  int32_t workInts[5] = {-1, 0, 0, 1, 0};
  double workValue3 = -1.0;

 private:
  void SetFlag(uint16_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
  void ClearGeometry();
  void GeometryChanged();
  bool BuildSpline(const CPointArray* points, int mode, const CPoint2D* t0, const CPoint2D* t1);
  bool EnsurePolylineAt(const CPoint2D& point);

  int32_t id_;
  int16_t kind_ = 0;
  int16_t layer_ = 0;
  int16_t linetype_ = -1;
  int16_t lineweight_ = -1;
  int16_t colour_ = -1;
  float linetypeScale_ = 1.0f;
  GeoCurvePtr curve_;
  GeoCurvePtr tessellation_;
  uint16_t flags_ = 0;
  std::unique_ptr<CEntityPayload> payload_;
  std::unique_ptr<CQvxCurveCamData> cam_;
  int16_t erased_ = 0;
};
