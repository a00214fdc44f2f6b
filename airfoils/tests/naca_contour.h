#pragma once
// Four-digit sections built from their closed-form thickness and mean line,
// as test input with known shape figures.

#include <cmath>
#include <vector>

struct ContourPoint {
  double x, y;
};

// Closed contour in chord units, trailing edge over the upper surface to the
// leading edge and back; perSide points per surface (the leading edge once).
inline std::vector<ContourPoint> NacaFourDigit(double camber, double camberPos, double thickness, int perSide,
                                               bool closedTrailingEdge = true) {
  const double kPi = 3.14159265358979323846;
  auto yt = [&](double x) {
    const double a4 = closedTrailingEdge ? -0.1036 : -0.1015;
    return 5.0 * thickness *
           (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x + a4 * x * x * x * x);
  };
  auto camberLine = [&](double x, double& yc, double& slope) {
    if (camber == 0.0) {
      yc = slope = 0.0;
    } else if (x < camberPos) {
      yc = camber / (camberPos * camberPos) * (2.0 * camberPos * x - x * x);
      slope = 2.0 * camber / (camberPos * camberPos) * (camberPos - x);
    } else {
      const double k = (1.0 - camberPos) * (1.0 - camberPos);
      yc = camber / k * ((1.0 - 2.0 * camberPos) + 2.0 * camberPos * x - x * x);
      slope = 2.0 * camber / k * (camberPos - x);
    }
  };
  std::vector<ContourPoint> upper, lower;
  for (int i = 0; i < perSide; ++i) {
    const double beta = kPi * i / (perSide - 1);
    const double x = 0.5 * (1.0 - std::cos(beta));
    double yc, slope;
    camberLine(x, yc, slope);
    const double th = std::atan(slope);
    const double t = yt(x);
    upper.push_back({x - t * std::sin(th), yc + t * std::cos(th)});
    lower.push_back({x + t * std::sin(th), yc - t * std::cos(th)});
  }
  std::vector<ContourPoint> contour(upper.rbegin(), upper.rend());
  contour.insert(contour.end(), lower.begin() + 1, lower.end());
  return contour;
}
