#include "simulators/shell/data/sim_scene.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// The scene's larger plan size in scene units.
constexpr double kScenePlanSize = 4.0;
// Arrowhead and letter strokes, in scene units.
constexpr float kHeadLength = 0.1f;
constexpr float kHeadHalfWidth = 0.04f;
constexpr float kLetterHalf = 0.05f;

SceneVec Scaled(SceneVec v, float f) { return {v.x * f, v.y * f, v.z * f}; }

void Stroke(SceneBuffer& lines, SceneVec a, SceneVec b) {
  lines.push_back({a, {}, 0});
  lines.push_back({b, {}, 0});
}

}  // namespace

double SceneScale(double width, double length) {
  const double larger = std::max(width, length);
  if (!std::isfinite(larger) || !(larger > 0)) return 1.0;
  const double s = kScenePlanSize / larger;
  return std::isfinite(s) ? s : 1.0;
}

SceneVec Normalised(SceneVec v) {
  const double n = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
  if (!(n > 0) || !std::isfinite(n)) return {};
  return {static_cast<float>(v.x / n), static_cast<float>(v.y / n), static_cast<float>(v.z / n)};
}

SceneVec FaceNormal(SceneVec a, SceneVec b, SceneVec c) {
  const SceneVec u = b - a, v = c - a;
  return Normalised({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
}

SceneRgba Rgba(float r, float g, float b, float a) { return {r, g, b, a}; }

SceneMaterial Material(SceneRgba diffuse, SceneRgba specular, SceneRgba emissive) {
  return {diffuse, diffuse, specular, emissive};
}

SceneRgba FromRgb(int32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

void AppendArrow(SceneBuffer& lines, SceneVec origin, SceneVec dir, SceneVec side, float length) {
  const SceneVec tip = origin + Scaled(dir, length);
  Stroke(lines, origin, tip);
  const SceneVec back = tip - Scaled(dir, kHeadLength);
  Stroke(lines, tip, back + Scaled(side, kHeadHalfWidth));
  Stroke(lines, tip, back - Scaled(side, kHeadHalfWidth));
}

void AppendLetter(SceneBuffer& lines, char letter, SceneVec centre, SceneVec right, SceneVec up) {
  const SceneVec r = Scaled(right, kLetterHalf), u = Scaled(up, kLetterHalf);
  const SceneVec tl = centre - r + u, tr = centre + r + u, bl = centre - r - u, br = centre + r - u;
  switch (letter) {
    case 'X':
      Stroke(lines, tl, br);
      Stroke(lines, tr, bl);
      break;
    case 'Y':
      // A long arm to the foot and a short one meeting it in the middle.
      Stroke(lines, tr, bl);
      Stroke(lines, tl, centre);
      break;
    default:  // 'Z'
      Stroke(lines, tl, tr);
      Stroke(lines, tr, bl);
      Stroke(lines, bl, br);
      break;
  }
}

SceneBuffer BoxFaces(SceneVec low, SceneVec high, uint32_t colourLow, uint32_t colourHigh) {
  SceneBuffer out;
  out.reserve(24);
  const float dz = high.z >= low.z ? 1.0f : -1.0f;  // from the underside towards the top
  auto put = [&](float x, float y, float z, SceneVec n) {
    out.push_back({{x, y, z}, n, x == low.x ? colourLow : colourHigh});
  };
  auto quadZ = [&](float z, SceneVec n) {
    put(low.x, low.y, z, n), put(high.x, low.y, z, n), put(low.x, high.y, z, n), put(high.x, high.y, z, n);
  };
  auto quadY = [&](float y, SceneVec n) {
    put(low.x, y, low.z, n), put(high.x, y, low.z, n), put(low.x, y, high.z, n), put(high.x, y, high.z, n);
  };
  auto quadX = [&](float x, SceneVec n) {
    put(x, low.y, low.z, n), put(x, high.y, low.z, n), put(x, low.y, high.z, n), put(x, high.y, high.z, n);
  };
  quadZ(low.z, {0, 0, -dz});
  quadZ(high.z, {0, 0, dz});
  quadY(high.y, {0, 1, 0});
  quadY(low.y, {0, -1, 0});
  quadX(high.x, {1, 0, 0});
  quadX(low.x, {-1, 0, 0});
  return out;
}

}  // namespace sim
