#include "display/collection_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "display/entity_drawing.h"
#include "display/linetype_drawing.h"
#include "display/snap_markers.h"
#include "drawing/entity_box_index.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Guide arcs are drawn in straight steps of this many radians.
constexpr double kGuideStep = 0.01;
// atan2 gives no more than pi: anything beyond this is not a number.
constexpr double kMostAngle = 100.0;

bool IsLive(const CQvxCurve& e) { return e.GetErasedMark() <= 0; }

// What the box index finds in the view, in the collection's order: the
// entities a walk over all of them would draw, without reading the others.
// The on-screen flags of the last paint's entities are cleared first, as
// the walk would clear every other entity's.
void DrawInView(CQvxCurves& collection, CDrawingContext& dc) {
  drawing::EntityBoxIndex& index = collection.GetBoxIndex();
  // Not shared between calls: a reference's pieces may be drawn through an
  // index of their own from inside this loop.
  std::vector<int> visit;
  index.Query(*dc.visibleRect, visit);
  std::vector<int>& shown = index.Shown();
  for (int s : shown)
    if (CQvxCurve* e = collection.GetAt(s)) e->SetOnScreen(false);
  shown.clear();
  for (int s : visit) {
    CQvxCurve* e = collection.GetAt(s);
    if (!e || !IsLive(*e)) continue;
    DrawEntity(*e, dc);
    if (e->IsOnScreen()) shown.push_back(s);
  }
}

}  // namespace

void DrawDrawing(CQvxCurves& collection, CDrawingContext& dc) {
  dc.linetypes = collection.GetLinetypes();
  dc.hatchStyles = collection.GetHatchStyles();
  dc.firstUnitValue = collection.firstUnitValue;
  dc.unitFactor = collection.unitFactor;
  dc.drawingScale = collection.unitScale;
  dc.linetypeScale = collection.GlobalLinePatternLength;
  const int begun = dc.Begin();
  DrawCollection(collection, dc);
  if (begun) dc.End();
}

void DrawCollection(CQvxCurves& collection, CDrawingContext& dc) {
  LayerTable* savedLayers = dc.layers;
  dc.layers = collection.GetLayers();
  const int printAreas = dc.drawPrintAreas;
  dc.drawPrintAreas = 0;
  if (dc.visibleRect && collection.GetCount() >= drawing::EntityBoxIndex::kLeastIndexedCount) {
    DrawInView(collection, dc);
  } else {
    for (int i = 0; i < collection.GetCount(); ++i) {
      CQvxCurve* e = collection.GetAt(i);
      if (e && IsLive(*e)) DrawEntity(*e, dc);
    }
  }
  if (savedLayers) dc.layers = savedLayers;
  if (printAreas && dc.activePrintArea) {
    // The active print area goes on top of everything it frames.
    if (CQvxCurve* area = collection.FindById(dc.activePrintArea->GetId())) {
      area->RefreshPrintArea(&collection, dc.documentExtents);
      dc.drawPrintAreas = printAreas;
      DrawEntity(*area, dc);
    }
  }
}

void DrawIntoDisplayList(const CQvxCurves& collection, CDisplayList& list, const ListTransform& transform) {
  for (int i = 0; i < collection.GetCount(); ++i) {
    CQvxCurve* e = collection.GetAt(i);
    if (e && !e->IsErased()) AddEntityToDisplayList(*e, list, transform);
  }
}

void DrawCamKey(CQvxCurves& collection, CDrawingContext& dc, int key) {
  LayerTable* savedLayers = dc.layers;
  dc.layers = collection.GetLayers();
  for (int i = 0; i < collection.GetCount(); ++i) {
    CQvxCurve* e = collection.GetAt(i);
    if (e && IsLive(*e) && e->GetLayer() == -key) DrawEntity(*e, dc);
  }
  if (savedLayers) dc.layers = savedLayers;
  dc.drawPrintAreas = 0;
}

void DrawGuideArc(Painter& painter, const CViewMapping& mapping, const CPoint2D& first, const CPoint2D& second,
                  const CPoint2D& centre) {
  double a1 = std::atan2(first.y - centre.y, first.x - centre.x);
  double a2 = std::atan2(second.y - centre.y, second.x - centre.x);
  if (!(std::fabs(a1) <= kMostAngle) || !(std::fabs(a2) <= kMostAngle)) return;
  while (a1 < 0) a1 += kTwoPi;
  while (a2 < 0) a2 += kTwoPi;
  if (a1 > a2) std::swap(a1, a2);
  if (a2 - a1 > std::numbers::pi) {
    const double from = a2;
    a2 = a1 + kTwoPi;
    a1 = from;
  }
  const double r = std::hypot(first.x - centre.x, first.y - centre.y);
  auto device = [&](double a) {
    return DevicePoint{mapping.ToDeviceX(centre.x + r * std::cos(a)), mapping.ToDeviceY(centre.y + r * std::sin(a))};
  };
  const DevicePoint start = device(a1);
  painter.MoveTo(start.x, start.y);
  for (int i = 1; a1 + i * kGuideStep < a2; ++i) {
    const DevicePoint p = device(a1 + i * kGuideStep);
    painter.LineTo(p.x, p.y);
  }
  const DevicePoint end = device(a2);
  painter.LineTo(end.x, end.y);
}

namespace {
constexpr ColorRef kGuideColour = 0x7FBFFF;
constexpr double kShapeBoxHalf = 5.0;
}  // namespace

bool DrawSnapMarker(Painter& painter, const CViewMapping& mapping, CQvxCurves& shapes, const CSnapMarker& marker,
                    int halfSize, ColorRef colour) {
  const std::vector<const CQvxCurve*> shape = MarkerShapeOf(shapes, marker.type);
  if (shape.empty()) return false;
  // In double: negating a point clamped to INT_MIN has no int result.
  const double sx = mapping.ToDeviceX(marker.x), sy = mapping.ToDeviceY(marker.y);
  const double k = std::max(1, halfSize) / kShapeBoxHalf;
  CViewMapping box;
  box.scaleX = k;
  box.scaleY = -k;
  box.originX = -sx / k;
  box.originY = sy / k;
  CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &box;
  dc.layers = shapes.GetLayers();
  dc.overrideColour = colour;
  dc.Begin();
  // Drawing keeps a display cache on the shape, nothing else changes.
  for (const CQvxCurve* e : shape) DrawEntity(const_cast<CQvxCurve&>(*e), dc);
  dc.End();
  const SnapMode t = marker.type;
  if (t != SnapMode::kExtendedIntersection && t != SnapMode::kExtendedSelfIntersection && t != SnapMode::kExtension)
    return true;
  painter.Save();
  painter.SetPen(PenStyle::Dotted, 0, kGuideColour);
  const CPoint2D at(marker.x, marker.y);
  const SnapGuides& g = marker.guides;
  for (const auto& [shapeKind, start, centre] :
       {std::tuple{g.firstShape, g.firstStart, g.firstCentre}, std::tuple{g.secondShape, g.secondStart, g.secondCentre}}) {
    if (shapeKind == GuideShape::kArc) {
      DrawGuideArc(painter, mapping, CPoint2D(start.x, start.y), at, CPoint2D(centre.x, centre.y));
    } else {
      painter.MoveTo(mapping.ToDeviceX(start.x), mapping.ToDeviceY(start.y));
      painter.LineTo(sx, sy);
    }
  }
  painter.Restore();
  return true;
}

}  // namespace display
