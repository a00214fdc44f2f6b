#pragma once
// The three handle lists of an entity: characteristic points (grip type 1),
// grip points (type 2, cached in the entity) and arc radius grips (type 3).
// A handle's pen flag is its active flag: an inactive handle only keeps the
// numbering, which hit testing, dragging, vertex selection, object snap and
// the grip markers all share.

#include <cstdint>

#include "display/painter.h"
#include "geometry/point2d.h"
#include "geometry/point_array.h"

class CQvxCurve;
struct CRectD;
struct GeoCurve;

namespace display {

class CDrawingContext;

// Grip settings the CAD and CAM windows copy here ("Options" section).
// Colours are COLORREF values (0x00BBGGRR).
struct GripSettings {
  int midpointGripLimit = 100;       // "MaxNumLineePolilineaPerVT2PuntiMezzo"
  int gripSizePixel = 4;             // "GripSizePixel": half side of a grip square
  bool showIndices = false;          // "MOSTRA_INDICE_VERTICI"
  ColorRef characteristicColour = 0xFF0000;  // "CadRGBVertT1"
  ColorRef gripColour = 0x00FF00;            // "CadRGBVertT2"
  ColorRef arcRadiusColour = 0xFF0000;       // "CadRGBVertT3"
  int camGripSizePixel = 3;                  // "Cam_GripSizePixel"
  ColorRef camVertexColour = 0xFF0000;       // "Cam_RGBVertex"
  ColorRef camStartPointColour = 0x00FF00;   // "Cam_RGBStartPoint"
  ColorRef camDirectionColour = 0x00FF00;    // "Cam_RGBDirTriangle"
  ColorRef camBridgeColour = 0x00FFFF;       // "Cam_RGBBridge"
  ColorRef camSelectedBridgeColour = 0x0000FF;  // "Cam_RGBSelBridge"
};
GripSettings& GetGripSettings();

// How dimensions (whose kinds live a layer above) give their handles and the
// parts of their hit test that their geometry decides. A dimension payload
// implements it; one that does not is hit only on its curve and has no handles.
class DimensionHandleSource {
 public:
  virtual ~DimensionHandleSource() = default;
  // The characteristic points in the kind's numbering (a tolerance frame's
  // are the vertices of its outline and are not asked for).
  virtual void AppendCharacteristicPoints(const CQvxCurve& entity, CPointArray& points) const = 0;
  // The grip points; dc (may be null) gives the view scale.
  virtual void AppendGripPoints(const CQvxCurve& entity, CPointArray& points, const CDrawingContext* dc) const = 0;
  // The measured arc's centre (18), the vertex (20) or the centre (21).
  virtual bool HitCentre(CPoint2D& centre) const { (void)centre; return false; }
  // The closed text box, or null while the parts are not built.
  virtual const GeoCurve* TextBox() const { return nullptr; }
  // The dimension's own style frames its text.
  virtual bool FramesText() const { return false; }
  // Leaders: the extents of the annotation's sub-entities (false: none).
  virtual bool AnnotationExtents(CRectD& extents) const { (void)extents; return false; }
};
const DimensionHandleSource* GetDimensionHandleSource(const CQvxCurve& entity);

// True when angle (radians, any turn) lies strictly between start and
// start + sweep, for either sign of the sweep.
bool AngleInSweep(double angle, double start, double sweep);

// Characteristic points into points (emptied first when empty is set).
// 0 when the entity has no curve (nothing added), else 1.
int GetCharacteristicPoints(const CQvxCurve& entity, CPointArray& points, bool empty);

// Fills the entity's grip cache when it has a curve and the cache is empty;
// dc gives the view scale for handles of fixed screen length and the grip
// flag (without one: 100 drawing units and no text handle).
void GetGripPoints(CQvxCurve& entity, const CDrawingContext* dc);
// The cache as it is (empty until GetGripPoints filled it).
const CPointArray* CachedGripPoints(const CQvxCurve& entity);

// The two arc radius grips of an arc (kind 4), each with its direction from
// the centre in thousandths of a radian (HandleDirection). 0 without a curve.
int GetArcRadiusGrips(const CQvxCurve& entity, CPointArray& points, bool empty);
// The direction an arc radius grip carries, radians.
double HandleDirection(const CPoint2D& handle);

// The kinds whose vertices a vertex selection addresses.
bool IsPathKind(const CQvxCurve& entity);
// Polylines only: drops the last vertex and recomputes the bounds.
void RemoveLastVertex(CQvxCurve& entity);

}  // namespace display
