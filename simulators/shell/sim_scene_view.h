#pragma once
// The OpenGL view of a simulator's scene: it uploads the scene's buffers when
// their contents change and runs the frame's draws under the scene's camera
// and light, with the arcball turning the scene.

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

class CSimSceneView : public preview3d::gl::GlView3D {
  Q_OBJECT
 public:
  explicit CSimSceneView(SceneSource& source, QWidget* parent = nullptr);

 signals:
  // After every size change but the first.
  void Resized();

 protected:
  void InitScene() override;
  void DrawScene() override;
  void ReleaseScene() override;
  void resizeGL(int w, int h) override;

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
};

}  // namespace sim
