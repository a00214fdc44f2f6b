#pragma once
// A closed torus of 2 x rings x segments triangles, turned outwards: the large
// closed mesh of the repair test and benchmark.

#include <cmath>
#include <numbers>

#include "preview3d/triangle3d.h"

inline TriangleList Torus(int rings, int segments) {
  auto at = [&](int i, int j) {
    const double u = 2 * std::numbers::pi * (i % rings) / rings, v = 2 * std::numbers::pi * (j % segments) / segments;
    const double r = 100 + 30 * std::cos(v);
    return CPoint3D(r * std::cos(u), r * std::sin(u), 30 * std::sin(v));
  };
  TriangleList list;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      list.Add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      list.Add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return list;
}
