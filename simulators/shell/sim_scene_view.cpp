/*
 * Draws what a SceneSource describes. Each frame fetches the draw list, sets background, camera
 * and light, and turns every draw into a call on a graphics buffer, which is uploaded again only
 * when the source reports another version. The mouse changes the arcball's matrices, which World
 * combines for the next frame. The view also reports the renderer at start and the frame rate
 * while it draws.
 */
#include "simulators/shell/sim_scene_view.h"

#include "platform/string_table.h"

#include <QMouseEvent>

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

CSimSceneView::CSimSceneView(SceneSource& source, QWidget* parent) : GlView3D(parent), source_(source) {
  Arcball().SetZoomStep(kMoveRadius);
}

// Starts from nothing uploaded, no turn and a fresh frame count, as the buffer ids held until now
// do not belong to the new context.
void CSimSceneView::InitScene() {
  uploaded_.clear();
  Arcball().Reset();
  Arcball().SetWindow(std::max(width(), 1), std::max(height(), 1), 1.0f);
  auto text = [this](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, which would otherwise be read as a string.
    return QString::fromLatin1(s ? s : "");
  };
  emit DeviceStatistics(QString::fromStdString(platform::LoadText(platform::text_id::kSimDeviceStatistics)).arg(text(GL_VERSION), text(GL_RENDERER)));
  clock_.start();
  frames_ = 0;
}

// A drag extends only the last factor, the arcball's translation, so the turn and the look-at
// point stay as they are.
Mat4 CSimSceneView::World() {
  const SceneVec at = source_.Camera().lookAt;
  return Mat4::Translation(at.x, at.y, at.z) * Arcball().RotationMatrix() * Arcball().Translation();
}

// The right and middle buttons begin a move and are kept from the base class; the other buttons go
// on to it.
void CSimSceneView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
    moving_ = e->button();
    last_ = e->position().toPoint();
    return;
  }
  GlView3D::mousePressEvent(e);
}

void CSimSceneView::mouseMoveEvent(QMouseEvent* e) {
  if (moving_ == Qt::NoButton) return GlView3D::mouseMoveEvent(e);
  const QPoint p = e->position().toPoint();
  // The movement is a fraction of the window: 80 pixels to the right in a window 800 wide give
  // 0.1, and so a move of 2 * 1 * 0.1 = 0.2 units.
  const float dx = static_cast<float>(p.x() - last_.x()) / std::max(width(), 1);
  const float dy = static_cast<float>(p.y() - last_.y()) / std::max(height(), 1);
  // Each event adds only the distance since the one before, so the old position must be replaced
  // every time.
  last_ = p;
  // Screen right is +X and screen up +Y in this camera; depth grows away from the viewer.
  const Mat4 move = moving_ == Qt::RightButton ? Mat4::Translation(2 * kMoveRadius * dx, -2 * kMoveRadius * dy, 0)
                                               : Mat4::Translation(0, 0, 5 * kMoveRadius * dy);
  Arcball().SetTranslation(Arcball().Translation() * move);
  update();
}

void CSimSceneView::mouseReleaseEvent(QMouseEvent* e) {
  // Only the button that began the move ends it; another one released meanwhile goes to the base
  // class.
  if (e->button() == moving_) {
    moving_ = Qt::NoButton;
    return;
  }
  GlView3D::mouseReleaseEvent(e);
}

// With the records gone, the next Ensure for a buffer uploads it again.
void CSimSceneView::ReleaseScene() { uploaded_.clear(); }

void CSimSceneView::resizeGL(int w, int h) {
  GlView3D::resizeGL(w, h);
  // The arcball keeps its turn; only its window changes.
  Arcball().SetWindow(std::max(w, 1), std::max(h, 1), 1.0f);
  if (sized_) emit Resized();
  sized_ = true;
}

// Returns the graphics buffer for one scene buffer in one form, or 0 when there is nothing to
// draw. Records are kept by buffer and form together, so the same points can be held both as faces
// and as lines, each with its own version.
gl::BufferId CSimSceneView::Ensure(SceneBufferId buffer, Form form) {
  const SceneBuffer* data = source_.Buffer(buffer);
  Uploaded& u = uploaded_[{buffer, form}];
  const uint64_t version = source_.BufferVersion(buffer);
  if (u.id != 0 && u.version == version) return u.id;
  Release(u.id);
  // The id is cleared before the empty test, so a buffer that has become empty cannot hand out the
  // id just released.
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
        // Every segment gets both its ends: points 0, 1, 2 become 0, 1, 1, 2. Starting at 1 also
        // leaves a single point with no segment.
        for (size_t i = 1; i < n; ++i) put((*data)[i - 1]), put((*data)[i]);
      }
      u.id = xyz.empty() ? 0 : Upload(gl::Layout::Point12, xyz.data(), xyz.size() * sizeof(float));
      break;
    }
  }
  return u.id;
}

void CSimSceneView::DrawScene() {
  // Asked for before the camera, the light and the buffers; unlike those calls it is not const, so
  // a scene may still change its contents here.
  const SceneFrame frame = source_.Frame();
  // The base cleared to the colour it had; the frame's own may differ (printing on white).
  const uint8_t r = (frame.background >> 16) & 0xFF, g = (frame.background >> 8) & 0xFF, b = frame.background & 0xFF;
  SetBackground(r, g, b);
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  // Comes before the alpha channel is masked, so the clear itself sets alpha to 1.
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
  const Mat4 world = World();

  for (const SceneDraw& d : frame.draws) {
    gl::Primitive primitive = gl::Primitive::Lines;
    Form form = Form::Points;
    int first = d.first, count = d.count;
    switch (d.primitive) {
      case ScenePrimitive::Lines: break;
      case ScenePrimitive::LineStrip:
        form = Form::StripLines;
        // In the line list, strip point k begins segment k at index 2k. A run of 3 points from
        // point 2 becomes 4 entries from index 4: 2, 3, 3, 4.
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
    // A strip of one point ends up here too, with a count of 0.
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
  // The mask also applies to glClear, so alpha must be writable again before the next frame is
  // cleared.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  ++frames_;
  const qint64 ms = clock_.isValid() ? clock_.elapsed() : 0;
  // The rate is an average over the time really elapsed: 90 frames in 1500 ms give 60.00. It is
  // checked only when a frame is drawn, so an idle view sends nothing.
  if (ms >= 1000) {
    emit FrameStatistics(QString::fromStdString(platform::LoadText(platform::text_id::kSimFrameStatistics))
                             .arg(frames_ * 1000.0 / static_cast<double>(ms), 0, 'f', 2)
                             .arg(width())
                             .arg(height()));
    frames_ = 0;
    clock_.restart();
  }
}

}  // namespace sim
