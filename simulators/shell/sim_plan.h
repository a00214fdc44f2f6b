#pragma once
// A plan of polylines fitted into the view, drawn until the 3D scenes of the
// simulators take its place.

#include <QPainter>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <vector>

namespace sim {

// The stored 0x00RRGGBB colours as the painter takes them.
inline QColor ToQColor(int32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct PlanLine {
  std::vector<QPointF> points;  // model units, y up
  QColor colour;
};

void PaintPlan(QPainter& painter, const QRect& area, const std::vector<PlanLine>& lines);

}  // namespace sim
