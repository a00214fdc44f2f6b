#pragma once
// The chord-length cubic spline behind CPointArray's spline cache: one
// Hermite segment per chord, tangents from a natural-end tridiagonal system.

#include <vector>

class CPointArray;

struct CHermiteSegment {
  double chordX = 0, chordY = 0;
  double startTangentX = 0, startTangentY = 0;
  double endTangentX = 0, endTangentY = 0;
  int sampleCount = 0;

  // Appends the samples of the segment that starts at (startX, startY).
  void Sample(double startX, double startY, CPointArray& target) const;
};

struct CSplineSystem {
  int n = 0;
  std::vector<double> x, y;
  std::vector<double> chordX, chordY;
  std::vector<double> tangentX, tangentY;
  std::vector<double> endTangentX, endTangentY;  // r(k)·T(k+1)
  std::vector<double> ratio;
  std::vector<double> sub, diag, super;

  // Needs at least two points and no two consecutive ones equal.
  void Build(const std::vector<double>& px, const std::vector<double>& py);
  // Solves the tangent rows exactly (Thomas algorithm; the system is
  // diagonally dominant once its columns are scaled by the chord lengths).
  void Solve();
  void Free();
};
