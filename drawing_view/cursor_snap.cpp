/*
 * Moves a cursor point onto a direction, distance or grid, or finds a dark pixel near it in a
 * raster picture. The functions share no state: each works from its arguments, and the geometric
 * ones change the point in place. Where a bool is returned, false means no snap was made and the
 * point or the output arguments are as they were. Angles are in radians.
 */
#include "drawing_view/cursor_snap.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace drawing_view {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTiny = 1e-7;

// fmod keeps the sign of its operand, so a quarter turn backwards needs a full turn added to
// become three quarters.
double Normalised(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a;
}

void PlaceAt(CPoint2D& point, const CPoint2D& base, double distance, double angle) {
  point.x = base.x + distance * std::cos(angle);
  point.y = base.y + distance * std::sin(angle);
}

}  // namespace

bool OrthoSnap(CPoint2D& point, const CPoint2D& base, double gridAngle, double polarStep) {
  const double d = std::hypot(point.x - base.x, point.y - base.y);
  if (d < kTiny || polarStep < kTiny) return false;
  const double theta = Normalised(std::atan2(point.y - base.y, point.x - base.x));
  // Counts quarter turns from the grid angle, rounded to the nearest. The cast cuts towards zero,
  // so the added full turn keeps the sum positive for grid angles within one turn. In degrees,
  // with grid angle 0 and theta 50: (50 + 360 + 45) / 90 gives 5, and 450 normalises to 90.
  // polarStep merely switches the snap off when near zero.
  const int n = static_cast<int>((theta + kTwoPi - gridAngle + std::numbers::pi / 4) * 2 / std::numbers::pi);
  PlaceAt(point, base, d, Normalised(gridAngle + n * std::numbers::pi / 2));
  return true;
}

bool ParallelSnap(CPoint2D& point, const CPoint2D& base, double direction, double aperture) {
  const double d = std::hypot(point.x - base.x, point.y - base.y);
  if (d < kTiny) return false;
  const double theta = Normalised(std::atan2(point.y - base.y, point.x - base.x));
  // The same rounding in half turns, as a line runs both ways: direction 30 and theta 200 degrees
  // give n = 3, and 570 normalises to 210.
  const int n = static_cast<int>((theta + kTwoPi - direction + std::numbers::pi / 2) / std::numbers::pi);
  const double snapped = Normalised(direction + n * std::numbers::pi);
  // The smallest of the three differences allows for the wrap at a full turn: 359 and 1 degrees
  // are 2 apart, not 358.
  const double delta = std::min({std::fabs(snapped - theta), std::fabs(snapped - theta - kTwoPi),
                                 std::fabs(snapped - theta + kTwoPi)});
  // delta * d is the arc the point would travel, so the aperture is a length. A point already on
  // the line also returns false.
  if (delta < kTiny || delta * d > aperture) return false;
  PlaceAt(point, base, d, snapped);
  return true;
}

bool DistanceSnap(CPoint2D& point, const CPoint2D& base, double spacing, double aperture) {
  const double d = std::hypot(point.x - base.x, point.y - base.y);
  if (d < kTiny || spacing < kTiny) return false;
  double r = spacing * std::floor(d / spacing + 0.5);
  // Near the base the rounding gives 0, which would drop the point onto the base; one spacing is
  // the least distance.
  if (r < spacing) r = spacing;
  if (std::fabs(d - r) > aperture) return false;
  PlaceAt(point, base, r, std::atan2(point.y - base.y, point.x - base.x));
  return true;
}

void GridSnapPoint(CPoint2D& point, double sizeX, double sizeY, double angle, double offsetX, double offsetY) {
  if (sizeX < kTiny || sizeY < kTiny) return;
  const double c = std::cos(angle), s = std::sin(angle);
  const double rx = point.x - offsetX, ry = point.y - offsetY;
  // Turns the offset point into the grid's own axes and rounds there; the next line turns it back.
  // With sizes 10, angle 0 and offset (2, 3), the point (14, 19) gives u = 10 and v = 20, so it
  // lands on (12, 23).
  const double u = std::round((rx * c + ry * s) / sizeX) * sizeX, v = std::round((-rx * s + ry * c) / sizeY) * sizeY;
  point = CPoint2D(offsetX + u * c - v * s, offsetY + u * s + v * c);
}

bool PolarSnapPoint(CPoint2D& point, const CPoint2D& base, double offset, double step, double magnet) {
  const double d = std::hypot(point.x - base.x, point.y - base.y);
  if (d < kTiny || step < kTiny) return false;
  const double angle = std::atan2(point.y - base.y, point.x - base.x);
  const double snapped = offset + std::round((angle - offset) / step) * step;
  // magnet is an angle here, not a length. Both angles lie in the same turn, at most about half a
  // step apart, so no wrap has to be allowed for.
  if (std::fabs(snapped - angle) > magnet) return false;
  PlaceAt(point, base, d, snapped);
  return true;
}

bool RasterLineSnap(const RasterSnapSource& picture, int cx, int cy, int radius, int& outColumn, int& outRow) {
  if (radius < 1 || !picture.brightness) return false;
  radius = std::min(radius, 20);
  const int reach = radius + 4;  // the 5 x 5 weights look two further than the search
  const int side = 2 * reach + 1;
  std::vector<int> dark(static_cast<size_t>(side * side), 0);
  const auto at = [&](int u, int v) -> int& { return dark[static_cast<size_t>((v + reach) * side + u + reach)]; };
  bool any = false;
  for (int v = -(radius + 2); v <= radius + 2; ++v)
    for (int u = -(radius + 2); u <= radius + 2; ++u) {
      const int c = cx + u, r = cy + v;
      if (c < 0 || r < 0 || c >= picture.width || r >= picture.height) continue;
      // Brightness is turned into darkness: 700 gives 65, and 765 or more gives 0. Pixels outside
      // the picture keep 0 and add nothing to a score.
      at(u, v) = std::clamp(765 - picture.brightness(c, r), 0, 765);
      any = any || at(u, v) > 0;
    }
  if (!any) return false;
  static constexpr int kWeights[5][5] = {
      {0, 0, 6, 0, 0}, {0, 3, 10, 3, 0}, {6, 10, 20, 10, 6}, {0, 3, 10, 3, 0}, {0, 0, 6, 0, 0}};
  int best = -1, bestU = 0, bestV = 0;
  for (int v = -radius; v <= radius; ++v)
    for (int u = -radius; u <= radius; ++u) {
      if (at(u, v) <= 0) continue;
      int score = 0;
      for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) score += kWeights[j + 2][i + 2] * at(u + i, v + j);
      // Each diagonal quarter whose horizontal and vertical neighbours are both dark adds 10,
      // which favours corners and crossings over plain line pixels.
      for (int h : {-1, 1})
        for (int w : {-1, 1}) score += (at(u + h, v) > 0 && at(u, v + w) > 0) ? 10 : 0;
      const bool onCross = u == 0 || v == 0;
      // On equal scores a pixel in the cursor's own row or column replaces the earlier find. The
      // extra point for the cursor's pixel below keeps later equals from displacing it.
      if (score > best || (score == best && onCross)) {
        best = score;
        bestU = u;
        bestV = v;
        if (u == 0 && v == 0) ++best;
      }
    }
  // best is still -1 when the dark pixels lie just in the two-pixel margin outside the search
  // radius.
  if (best <= 0) return false;
  outColumn = cx + bestU;
  outRow = cy + bestV;
  return true;
}

}  // namespace drawing_view
