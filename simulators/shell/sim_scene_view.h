#pragma once
// The OpenGL view of a simulator's scene: it uploads the scene's buffers when
// their contents change and runs the frame's draws under the scene's camera
// and light, with the arcball turning the scene.

#include <QElapsedTimer>
#include <QPoint>

#include <functional>
#include <map>

#include "preview3d/ui/gl_view.h"
#include "simulators/shell/data/sim_scene.h"

namespace sim {

// What the view asks of a scene each frame.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual SceneFrame Frame() = 0;
  virtual const SceneBuffer* Buffer(SceneBufferId id) const = 0;
  virtual uint64_t BufferVersion(SceneBufferId id) const = 0;
  virtual SceneCamera Camera() const = 0;
  virtual SceneLight Light() const = 0;
};

// The scene moves under the mouse: the left button turns it, the right one
// moves it across the screen, the middle one and the wheel bring it nearer or
// further.
class CSimSceneView : public preview3d::gl::GlView3D {
  Q_OBJECT
 public:
  // Scene units per wheel notch; a drag across the whole window moves the
  // scene by twice this across the screen, and by five times it in depth.
  static constexpr float kMoveRadius = 1.0f;

  explicit CSimSceneView(SceneSource& source, QWidget* parent = nullptr);

  // The world transform of the frames: the look-at point, the arcball's turn and its move.
  preview3d::Mat4 World();

 signals:
  // After every size change but the first.
  void Resized();
  // The renderer and its version, once the context is there.
  void DeviceStatistics(const QString& text);
  // Frames a second over the last second or so, and the frame size.
  void FrameStatistics(const QString& text);

 protected:
  void InitScene() override;
  void DrawScene() override;
  void ReleaseScene() override;
  void resizeGL(int w, int h) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // How a buffer is held on the graphics side: faces, points for line lists,
  // or a strip laid out as a line list (the layer draws no strips of lines).
  enum class Form { Faces, Points, StripLines };
  struct Uploaded {
    uint64_t version = 0;
    preview3d::gl::BufferId id = 0;
  };
  preview3d::gl::BufferId Ensure(SceneBufferId buffer, Form form);

  SceneSource& source_;
  std::map<std::pair<SceneBufferId, Form>, Uploaded> uploaded_;
  bool sized_ = false;
  // The button of a move drag (right or middle) and where the mouse was.
  Qt::MouseButton moving_ = Qt::NoButton;
  QPoint last_;
  QElapsedTimer clock_;
  int frames_ = 0;
};

}  // namespace sim
