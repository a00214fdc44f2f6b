#pragma once
// Paints a DXF store as it is, without turning it into program entities:
// lines, points, circles, arcs, ellipses, splines, polylines with bulges,
// solids, leaders, block references and dimensions (through their blocks),
// with layer visibility, colours by layer and by block, dash patterns and
// optional lineweights. Texts go to the text painter (dxf_text_painter.h).
//
// Entry point for a drawing object or a window:
//   DxfPaintDrawing(store, painter)            paints the whole model space
//   DxfGetView(store, view) / DxfSetView(...)  read and replace the view record
// The view record (dxf_view.h) lives in the store and says which part of the
// drawing is shown, at what scale and on which background.

#include <array>
#include <functional>
#include <vector>

#include "display/painter.h"
#include "dxf/dxf_store.h"
#include "dxf/dxf_view.h"
#include "geometry/kernel/geo_types.h"

// The transform an entity is drawn under: top-level entities use the
// defaults, block entities the placement of their reference. Rotation in degrees.
struct DxfPlacement {
  double offsetX = 0, offsetY = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;
};

// The pen last given to the painter in this paint; a new pen is set only
// when colour or width change.
struct DxfPenCache {
  int64_t colour = -1;  // -1: none yet
  int width = -1;
  int changes = 0;  // pens set in this paint
};

// The dash walk of the line drawer: current point (drawing units, before
// placement), distance into the pattern, and whether the pattern is drawn.
struct DxfLinetypeState {
  double x = 0, y = 0;
  double phase = 0;
  bool patternOn = false;
};

// Everything one paint carries from entity to entity.
struct DxfPaintContext {
  DxfStore* store = nullptr;
  display::Painter* painter = nullptr;
  DxfView view;
  DxfPenCache pen;
  DxfLinetypeState line;
  // Blocks being drawn, outermost first: a block met again is not entered.
  std::vector<int> blockStack;
};

// Reports whether the user asked to stop (Escape); null never stops.
using DxfStopQuery = std::function<bool()>;

// 256 colours by DXF colour index.
const std::array<ColorRef, 256>& DxfColorPalette();

// 0 without a store, else 1. Paints the background, clips to the view's clip
// window and paints the model-space entities; the painter's pen, brush and
// clip are restored afterwards. stop is polled once per entity; when it
// reports, painting ends after the current entity. Reports before the first
// entity are waited out (a key still held from the last stop), so stop must
// follow a real key state.
int DxfPaintDrawing(DxfStore* store, display::Painter& painter, const DxfStopQuery& stop = {});
// Copies the view record out; nothing happens without a store.
void DxfGetView(DxfStore* store, DxfView& view);
// 0 without a store, else 1: stores the record and recomputes its right and top edges.
int DxfSetView(DxfStore* store, const DxfView& view);

// Paints one entity; nested entities (of blocks) are never culled.
void DxfPaintEntity(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfPayload& payload,
                    const DxfPlacement& placement, bool nested);
// The entity's box in payload coordinates; false for kinds without one, a
// missing block, or a block reference that closes a cycle.
bool DxfEntityBounds(DxfStore* store, const DxfEntityHeader& header, const DxfPayload& payload, GeoBox& box);

// Shared with the text painter: the entity's colour after layer, block and
// background rules, or false when its layer hides it; sets the pen.
bool DxfPrepareEntityPen(DxfPaintContext& ctx, const DxfEntityHeader& header, ColorRef& colour);
// The entity's resolved colour index (by layer taken from the layer), -1 when hidden.
int DxfResolveColourIndex(const DxfStore* store, const DxfEntityHeader& header);

// Drawing point to device pixel, truncating toward zero.
display::DevicePoint DxfToDevice(const DxfView& view, double x, double y);
// A payload point under a placement, drawing units.
void DxfPlace(const DxfPlacement& placement, double x, double y, double& outX, double& outY);
// Pixels per drawing unit.
inline double DxfViewScale(const DxfView& view) { return view.scale1 * view.scale2; }
