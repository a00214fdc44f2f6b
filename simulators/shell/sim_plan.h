#pragma once
// A plan of polylines fitted into the view, drawn until the 3D scenes of the
// simulators take its place.

#include <QPainter>
#include <QPointF>
#include <QRect>

#include <vector>

namespace sim {

struct PlanLine {
  std::vector<QPointF> points;  // model units, y up
  QColor colour;
};

void PaintPlan(QPainter& painter, const QRect& area, const std::vector<PlanLine>& lines);

}  // namespace sim
