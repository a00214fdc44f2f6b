/*
 * Fits a set of polylines into a rectangle in two passes: the first finds the bounds of the finite
 * points, the second maps each point about the centre of the area and draws the lines.
 */
#include "simulators/shell/sim_plan.h"

#include <algorithm>
#include <cmath>

namespace sim {

void PaintPlan(QPainter& painter, const QRect& area, const std::vector<PlanLine>& lines) {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const PlanLine& line : lines) {
    for (const QPointF& p : line.points) {
      if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
  }
  // With no finite point the bounds are still inverted infinities and the comparison fails.
  if (!(minX <= maxX) || area.width() < 4 || area.height() < 4) return;
  constexpr double kMargin = 10;
  // A block of no size still gets a scale of 1.
  const double w = maxX - minX, h = maxY - minY;
  // The tighter axis decides: 200 by 100 units in 420 by 220 pixels gives min(400 / 200, 200 /
  // 100) = 2. An axis without extent gives infinity and leaves the choice to the other.
  double scale = std::min(w > 0 ? (area.width() - 2 * kMargin) / w : INFINITY,
                          h > 0 ? (area.height() - 2 * kMargin) / h : INFINITY);
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  const QPointF centre((minX + maxX) / 2, (minY + maxY) / 2);
  const QPointF middle = QRectF(area).center();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const PlanLine& line : lines) {
    std::vector<QPointF> device;
    device.reserve(line.points.size());
    for (const QPointF& p : line.points) {
      // Y is subtracted because device Y grows downwards.
      device.emplace_back(middle.x() + (p.x() - centre.x()) * scale, middle.y() - (p.y() - centre.y()) * scale);
    }
    painter.setPen(QPen(line.colour, 1.5));
    if (device.size() > 1) painter.drawPolyline(device.data(), static_cast<int>(device.size()));
  }
}

}  // namespace sim
