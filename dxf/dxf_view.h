#pragma once
// The painting view kept in each DXF store: which part of the drawing a
// painter shows, at what scale, on which background. Copied out and in as a
// whole (DxfGetView, DxfSetView).

struct DxfView {
  // 1 while the store is alive; painting is skipped when 0. A caller that
  // writes the record back keeps the value it read.
  int valid = 0;
  // The drawing area in device pixels.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Drawing x at the left edge and y at the bottom edge.
  double originX = 0, originY = 0;
  // Drawing x at the right edge and y at the top edge; DxfSetView recomputes them.
  double rightX = 0, topY = 0;
  // Their product is the number of pixels per drawing unit.
  double scale1 = 0, scale2 = 0;
  // The visible part of the drawing, drawing units: clip and culling.
  double clipXMin = 0, clipYMin = 0, clipXMax = 0, clipYMax = 0;
  int darkBackground = 0;
  // Millimetres per drawing unit; divides pen widths.
  double lineweightDivisor = 0;
  int showLineweights = 0;
  int monochrome = 0;
};
