#pragma once
// The snaps of a drawing view that work relative to the running command's base
// point (ortho, parallel, distance) and the snap to the dark lines of a
// scanned background picture. Plain maths: the view feeds them its settings.

#include <functional>

#include "geometry/point2d.h"

namespace drawing_view {

// Turns the point about the base onto the nearest quarter turn from the grid
// angle, keeping its distance. False (point unchanged) when it lies on the
// base or the polar step is degenerate.
bool OrthoSnap(CPoint2D& point, const CPoint2D& base, double gridAngle, double polarStep);

// Snaps the point onto the line through the base parallel to the direction
// when it lies within the aperture of it (aperture in drawing units: twice
// the pick box). False when it stays.
bool ParallelSnap(CPoint2D& point, const CPoint2D& base, double direction, double aperture);

// Rounds the distance from the base to a multiple of the spacing (at least
// one spacing) when the point lies within the aperture of that circle.
bool DistanceSnap(CPoint2D& point, const CPoint2D& base, double spacing, double aperture);

// The grid node nearest the point: the grid turned by its angle about its
// offset, each coordinate rounded to a multiple of its spacing (halves away
// from zero). Nothing happens when a spacing is below 1e-7. Shared by the
// CAD and CAM views.
void GridSnapPoint(CPoint2D& point, double sizeX, double sizeY, double angle, double offsetX, double offsetY);

// Turns the point about the base onto the nearest polar angle (offset plus a
// multiple of the step) when its direction lies within the magnet of it.
// True when it moved the point.
bool PolarSnapPoint(CPoint2D& point, const CPoint2D& base, double offset, double step, double magnet);

// The background picture as the raster snap sees it.
struct RasterSnapSource {
  int width = 0, height = 0;
  // Sum of red, green and blue of a pixel inside the picture (0..765).
  std::function<int(int column, int row)> brightness;
};

// Best dark pixel near (cx, cy) within radius r (picture pixels; at most 20).
// False when none scores; otherwise the pixel found.
bool RasterLineSnap(const RasterSnapSource& picture, int cx, int cy, int radius, int& outColumn, int& outRow);

}  // namespace drawing_view
