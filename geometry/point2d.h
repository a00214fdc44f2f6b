#pragma once
// The 2D point record that every polyline of the system is made of.

#include <cstdint>

struct CPoint2D {
  CPoint2D() = default;
  CPoint2D(double px, double py, bool penDown = true) : x(px), y(py), pen(penDown) {}

  // Reuses a point: the class word and the user data stay as they were.
  void Set(double px, double py, bool penDown) {
    x = px;
    y = py;
    pen = penDown;
    tag = 0;
    tag2 = 0;
    reference = -1;
  }

  double x = 0.0;
  double y = 0.0;
  // true: continues the stroke from the previous point; false: starts a new one.
  bool pen = true;
  int32_t tag = 0;
  // Tested by the masked operations with a bitwise AND.
  int32_t classWord = 0;
  int32_t tag2 = 0;
  int32_t reference = -1;
  void* userData = nullptr;
};
