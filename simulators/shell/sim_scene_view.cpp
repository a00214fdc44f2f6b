#include "simulators/shell/sim_scene_view.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace sim {

namespace {

using preview3d::Mat4;
using preview3d::Vec3f;
namespace gl = preview3d::gl;

// The layer's face layout is this vertex's bytes.
static_assert(sizeof(SceneVertex) == 28 && offsetof(SceneVertex, normal) == 12 && offsetof(SceneVertex, colour) == 24);

Vec3f ToVec(SceneVec v) { return {v.x, v.y, v.z}; }

}  // namespace

CSimSceneView::CSimSceneView(SceneSource& source, QWidget* parent) : GlView3D(parent), source_(source) {}

void CSimSceneView::InitScene() {
  uploaded_.clear();
  Arcball().Reset();
  Arcball().SetWindow(std::max(width(), 1), std::max(height(), 1), 1.0f);
}

void CSimSceneView::ReleaseScene() { uploaded_.clear(); }

void CSimSceneView::resizeGL(int w, int h) {
  GlView3D::resizeGL(w, h);
  // The arcball keeps its turn; only its window changes.
  Arcball().SetWindow(std::max(w, 1), std::max(h, 1), 1.0f);
  if (sized_) emit Resized();
  sized_ = true;
}

gl::BufferId CSimSceneView::Ensure(SceneBufferId buffer, Form form) {
  const SceneBuffer* data = source_.Buffer(buffer);
  Uploaded& u = uploaded_[{buffer, form}];
  const uint64_t version = source_.BufferVersion(buffer);
  if (u.id != 0 && u.version == version) return u.id;
  Release(u.id);
  u = {version, 0};
  if (!data || data->empty()) return 0;
  switch (form) {
    case Form::Faces:
      u.id = Upload(gl::Layout::Face28, data->data(), data->size() * sizeof(SceneVertex));
      break;
    case Form::Points:
    case Form::StripLines: {
      std::vector<float> xyz;
      const size_t n = data->size();
      xyz.reserve((form == Form::Points ? n : 2 * n) * 3);
      auto put = [&xyz](const SceneVertex& v) { xyz.insert(xyz.end(), {v.position.x, v.position.y, v.position.z}); };
      if (form == Form::Points) {
        for (const SceneVertex& v : *data) put(v);
      } else {
        for (size_t i = 1; i < n; ++i) put((*data)[i - 1]), put((*data)[i]);
      }
      u.id = xyz.empty() ? 0 : Upload(gl::Layout::Point12, xyz.data(), xyz.size() * sizeof(float));
      break;
    }
  }
  return u.id;
}

void CSimSceneView::DrawScene() {
  const SceneFrame frame = source_.Frame();
  // The base cleared to the colour it had; the frame's own may differ (printing on white).
  const uint8_t r = (frame.background >> 16) & 0xFF, g = (frame.background >> 8) & 0xFF, b = frame.background & 0xFF;
  SetBackground(r, g, b);
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Translucent faces blend into the picture but leave it opaque, so that the
  // window and the captured frame show the colours as drawn.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  const SceneCamera camera = source_.Camera();
  SetView(Mat4::LookAtLH(ToVec(camera.eye), ToVec(camera.lookAt), ToVec(camera.up)));
  const float aspect = static_cast<float>(std::max(width(), 1)) / static_cast<float>(std::max(height(), 1));
  SetProjection(Mat4::PerspectiveFovLH(camera.fovYDegrees * std::numbers::pi_v<float> / 180, aspect, camera.zNear,
                                       camera.zFar));
  gl::Light light;
  light.direction = ToVec(source_.Light().direction);
  SetLight(light);
  const Mat4 world = Mat4::Translation(camera.lookAt.x, camera.lookAt.y, camera.lookAt.z) *
                     Arcball().RotationMatrix() * Arcball().Translation();

  for (const SceneDraw& d : frame.draws) {
    gl::Primitive primitive = gl::Primitive::Lines;
    Form form = Form::Points;
    int first = d.first, count = d.count;
    switch (d.primitive) {
      case ScenePrimitive::Lines: break;
      case ScenePrimitive::LineStrip:
        form = Form::StripLines;
        first = 2 * d.first;
        count = 2 * (d.count - 1);
        break;
      case ScenePrimitive::Triangles:
        form = Form::Faces;
        primitive = gl::Primitive::Triangles;
        break;
      case ScenePrimitive::TriangleStrip:
        form = Form::Faces;
        primitive = gl::Primitive::TriangleStrip;
        break;
    }
    const gl::BufferId id = Ensure(d.buffer, form);
    if (id == 0 || count <= 0) continue;
    gl::DrawState state;
    state.world = world;
    state.material.diffuse = d.material.diffuse;
    state.material.ambient = d.material.ambient;
    state.material.specular = d.material.specular;
    state.material.emissive = d.material.emissive;
    state.lighting = d.lighting;
    state.specular = d.specular;
    state.vertexColour = d.vertexColour;
    state.cull = d.cullClockwise ? gl::Cull::Clockwise : gl::Cull::None;
    state.blend = d.blend;
    SetAmbient(d.ambient);
    Draw(id, primitive, first, count, state);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace sim
