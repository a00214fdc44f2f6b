#pragma once
// What both simulators' 3D scenes are made of, independent of the graphics
// library: vertex buffers filled by the scene's builders and, per frame, a
// list of draws (buffer range, primitive, material and render states). The
// view's OpenGL layer uploads the buffers and runs the draws in order.

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

struct SceneVec {
  float x = 0, y = 0, z = 0;
};

inline SceneVec operator-(SceneVec a, SceneVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SceneVec operator+(SceneVec a, SceneVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline bool operator==(SceneVec a, SceneVec b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct SceneVertex {
  SceneVec position;
  SceneVec normal;
  uint32_t colour = 0;  // 0xAARRGGBB; takes the material's diffuse when the draw says so
};

using SceneBuffer = std::vector<SceneVertex>;

using SceneRgba = std::array<float, 4>;
struct SceneMaterial {
  SceneRgba diffuse{};
  SceneRgba ambient{};
  SceneRgba specular{};
  SceneRgba emissive{};
  bool operator==(const SceneMaterial&) const = default;
};

enum class ScenePrimitive { Lines, LineStrip, Triangles, TriangleStrip };

// Which of the scene's buffers a draw reads; the scene owns them by this key.
using SceneBufferId = int;

struct SceneDraw {
  SceneBufferId buffer = 0;
  ScenePrimitive primitive = ScenePrimitive::Lines;
  int first = 0;  // vertices
  int count = 0;
  SceneMaterial material;
  bool lighting = true;
  bool specular = true;
  bool vertexColour = false;  // the vertices' colour is the diffuse colour
  bool blend = false;         // source alpha over inverse source alpha
  bool cullClockwise = false;
  uint32_t ambient = 0xFFFFFFFF;  // the ambient light, 0xAARRGGBB
};

struct SceneCamera {
  SceneVec eye, lookAt, up{0, 1, 0};
  float fovYDegrees = 45;
  float zNear = 0.5f, zFar = 10000;
};

struct SceneLight {
  SceneVec direction;  // normalised, towards which the light shines
};

struct SceneFrame {
  uint32_t background = 0;  // 0x00RRGGBB
  std::vector<SceneDraw> draws;
};

// 4 / the larger plan size; a block of no size (or a size that is no number)
// gives 1 so that nothing downstream becomes infinite.
double SceneScale(double width, double length);

// The normalised cross product of the edges b - a and c - a; zero for a
// triangle of no area.
SceneVec FaceNormal(SceneVec a, SceneVec b, SceneVec c);
SceneVec Normalised(SceneVec v);

SceneRgba Rgba(float r, float g, float b, float a);
// Ambient as diffuse, as most of the scenes' materials have it.
SceneMaterial Material(SceneRgba diffuse, SceneRgba specular, SceneRgba emissive);
// 0x00RRGGBB as a colour with the given alpha.
SceneRgba FromRgb(int32_t rgb, float alpha = 1.0f);

// The draws that show points 0 .. last of a strip: the segment that ends at
// point k takes materialOf(k, material so far), starting from base's
// material; neighbouring segments of one material make one draw. No segment
// (last < 1) gives no draw.
template <class MaterialOf>
void AppendStripRuns(std::vector<SceneDraw>& draws, const SceneDraw& base, int last, MaterialOf materialOf);

// Line-list strokes of an arrow along the axis from origin towards dir (unit
// length given), with a two-stroke head whose sides lie along side.
void AppendArrow(SceneBuffer& lines, SceneVec origin, SceneVec dir, SceneVec side, float length);
// Letter strokes (X, Y or Z) around centre, in the plane of right and up.
void AppendLetter(SceneBuffer& lines, char letter, SceneVec centre, SceneVec right, SceneVec up);

// The six faces of an axis-aligned box as four-vertex strips: underside, top,
// the +Y side, the -Y side, the +X face, the -X face. Corners on the -X face
// take colourLow, on the +X face colourHigh.
SceneBuffer BoxFaces(SceneVec low, SceneVec high, uint32_t colourLow, uint32_t colourHigh);

// ---------------------------------------------------------------------------

template <class MaterialOf>
void AppendStripRuns(std::vector<SceneDraw>& draws, const SceneDraw& base, int last, MaterialOf materialOf) {
  int runStart = 0;  // first point of the current run
  SceneMaterial current = base.material;
  for (int k = 1; k <= last; ++k) {
    const SceneMaterial m = materialOf(k, current);
    if (k > 1 && !(m == current)) {
      SceneDraw d = base;
      d.first += runStart;
      d.count = k - runStart;
      d.material = current;
      draws.push_back(d);
      runStart = k - 1;
    }
    current = m;
  }
  if (last >= 1) {
    SceneDraw d = base;
    d.first += runStart;
    d.count = last - runStart + 1;
    d.material = current;
    draws.push_back(d);
  }
}

}  // namespace sim
