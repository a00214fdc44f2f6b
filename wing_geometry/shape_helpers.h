#pragma once
// Small point and polyline helpers the element builders share.

#include <cmath>
#include <initializer_list>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/point2d.h"
#include "geometry/point_array.h"
#include "wing/entity_geometry.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace element_shapes {

inline CPoint2D Dir(double angle) { return CPoint2D(std::cos(angle), std::sin(angle)); }
// a + k b.
inline CPoint2D Add(const CPoint2D& a, const CPoint2D& b, double k = 1.0) {
  return CPoint2D(a.x + k * b.x, a.y + k * b.y);
}
// The unit vector from one point towards another; zero when they meet.
inline CPoint2D Unit(const CPoint2D& from, const CPoint2D& to) {
  const double l = std::hypot(to.x - from.x, to.y - from.y);
  return l > 1e-7 ? CPoint2D((to.x - from.x) / l, (to.y - from.y) / l) : CPoint2D(0.0, 0.0);
}

inline void MakePolyline(CQvxCurve& entity, std::initializer_list<CPoint2D> points) {
  entity.Reset(false, false);
  bool first = true;
  for (const CPoint2D& p : points) {
    if (first) entity.StartPolyline(p);
    else entity.AddVertex(p);
    first = false;
  }
}

inline void MakePolyline(CQvxCurve& entity, const CPointArray& points) {
  entity.Reset(false, false);
  for (int i = 0; i < points.GetSize(); ++i) {
    if (i == 0) entity.StartPolyline(points[0]);
    else entity.AddVertex(points[i]);
  }
}

// Closes an open polyline with a segment back to its start; the ends stay
// where they are (CloseOutline would move one onto the other).
inline void CloseWithSegment(CQvxCurve& entity) {
  CPoint2D start;
  if (!entity.IsClosed() && entity.GetEndPoint(0, start)) entity.AddVertex(start);
}

// An element's plan-view outline as a new entity of the collection: a
// half-transparent region (the highlight colour when selected), or the
// outline itself when no region can be made of it.
inline void AddPlanRegion(CQvxCurves& collection, const CQvxCurve& outline, int layer, bool highlighted) {
  constexpr int kPlanFill = 5, kPlanHighlightFill = 1, kPlanTransparency = 75;
  CQvxCurve* target = collection.AddNew(nullptr);
  if (!target) return;
  if (target->MakeRegion(outline, false, false, 0)) {
    target->SetRegionFillColor(highlighted ? kPlanHighlightFill : kPlanFill);
    target->SetRegionTransparency(kPlanTransparency);
  } else {
    target->CopyFrom(outline);
  }
  target->SetLayer(static_cast<int16_t>(layer));
}

// A new entity of the collection, tagged for the station side.
inline CQvxCurve& NewTagged(CQvxCurves& collection, const CPannello& panel, const CCentina& station, int side) {
  CQvxCurve* e = collection.AddNew(nullptr);
  return TagEntityWithStation(*e, panel, station, side);
}

inline CCentina* StationAt(const CPannelli& panels, int panel, int station) {
  if (panel < 0 || panel >= panels.GetSize()) return nullptr;
  const CCentine& list = panels.items[static_cast<size_t>(panel)]->Centine;
  if (station < 0 || station >= list.GetSize()) return nullptr;
  return list.items[static_cast<size_t>(station)].get();
}

}  // namespace element_shapes
