#pragma once
// The program's OpenGL view: a QOpenGLWidget with one shader for lit,
// vertex-coloured faces (a material and one directional light), plain lines
// and textured quads, our arcball on the mouse, text over the picture and a
// capture of the frame in memory. A 3D window derives from GlView3D and
// overrides InitScene, DrawScene and ReleaseScene.
//
// Matrices are the row-vector, left-handed ones of preview3d/camera3d.h.

#include <QImage>
#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "preview3d/camera3d.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace preview3d::gl {

// Whether the session may draw in 3D. The first failed check (or a context
// that will not start) turns 3D off until the program ends; the views then
// show an empty area and every dialog keeps working.
struct Availability {
  bool usable = false;
  std::string reason;  // why not, for the warning
};
// Checks once per session (a 3.3 core context on the running platform) and
// remembers the answer; later calls return it.
const Availability& CheckOpenGL();
// True when 3D may be used. On the first failure it shows the warning (with
// the reason) through platform::UI() once and turns 3D off for the session.
bool Ensure3D();
// The user's switch ("DISABILITA_3D") or a failure: no view draws after this.
void Set3DOff(bool off, const std::string& reason = {});
bool Is3DOff();
// Forgets the session's answer (tests only).
void ResetSessionForTests();
// The warning shown once when 3D cannot start.
std::string UnusableWarning(const std::string& reason);

using Rgba = std::array<float, 4>;

struct Material {
  Rgba diffuse{0, 1, 1, 1}, ambient{0, 1, 1, 1}, specular{0, 0, 0, 1}, emissive{0, 0, 0, 1};
  float power = 0;
};

struct Light {
  Vec3f direction{-3, 3, -3};  // where the light travels, world space
  Rgba diffuse{1, 1, 1, 1}, specular{1, 1, 1, 1};
};

// The stored vertex layouts (bytes per vertex): position, normal and colour
// A8R8G8B8 (28); position only (12); position, colour and texture u, v (24).
enum class Layout { Face28, Point12, Textured24 };
enum class Primitive { Triangles, TriangleStrip, TriangleFan, Lines };
// Faces that appear with this winding on the screen are not drawn.
enum class Cull { None, Clockwise, CounterClockwise };

// One uploaded vertex buffer; 0 is none.
using BufferId = int;

struct DrawState {
  Mat4 world = Mat4::Identity();
  Material material;
  bool lighting = true;
  bool specular = true;
  // Colours from the vertices (Face28, Textured24) or the material's diffuse colour.
  bool vertexColour = true;
  Cull cull = Cull::None;
  bool blend = false;  // source alpha over what is there
  bool depthTest = true;
  float slopeDepthBias = 0;  // pushes faces back behind their own edges
  float depthBias = 0;       // a constant push back, in the depth buffer's smallest steps
  QOpenGLTexture* texture = nullptr;
};

class GlView3D : public QOpenGLWidget, protected QOpenGLExtraFunctions {
  Q_OBJECT
 public:
  explicit GlView3D(QWidget* parent = nullptr);
  ~GlView3D() override;

  // The frame as drawn now, in memory; null when 3D is off.
  QImage Capture();
  // True once the context and shader started.
  bool Ready() const { return ready_; }

  void SetBackground(uint8_t r, uint8_t g, uint8_t b);
  void SetAmbient(uint32_t argb) { ambient_ = argb; }
  void SetLight(const Light& light) { light_ = light; }
  void SetWireframe(bool on) { wireframe_ = on; }
  bool Wireframe() const { return wireframe_; }
  void SetView(const Mat4& view) { view_ = view; }
  void SetProjection(const Mat4& projection) { projection_ = projection; }
  const Mat4& View() const { return view_; }
  const Mat4& Projection() const { return projection_; }
  Viewport ViewportPixels() const;

  ArcBall& Arcball() { return arcball_; }

 signals:
  // 3D could not start in this view (no context, shader refused): 3D is off now.
  void unusable(const QString& reason);

 protected:
  // Called with the context current: after the shader is built, before the
  // frame is drawn, and when the context goes while the view lives. Buffers
  // from Upload are the base's to free; a view that makes textures of its own
  // frees them in ReleaseScene and in its own destructor (makeCurrent first).
  virtual void InitScene() {}
  virtual void DrawScene() = 0;
  virtual void ReleaseScene() {}
  // Mouse hooks: return true when the event changed the picture. The base
  // turns the arcball with the left button and zooms with the wheel.
  virtual bool MouseMoved(int x, int y);
  virtual bool LeftPressed(int x, int y);
  virtual bool LeftReleased(int x, int y);

  // Buffers: the bytes are copied; one buffer per call.
  BufferId Upload(Layout layout, const void* bytes, size_t size);
  void Release(BufferId id);
  void ReleaseAll();
  // count vertices from first.
  void Draw(BufferId id, Primitive primitive, int first, int count, const DrawState& state);
  // Text drawn over the frame at window pixel (x, y) of its top left corner.
  void DrawText(int x, int y, const std::string& text, const QColor& colour, const QString& family = "Verdana",
                int pixelHeight = 15);

  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  struct Buffer {
    unsigned vao = 0, vbo = 0;
    Layout layout = Layout::Face28;
  };
  struct Text {
    int x, y;
    QString text;
    QColor colour;
    QString family;
    int pixelHeight;
  };
  void Fail(const QString& reason);
  void Teardown();

  QMetaObject::Connection contextGone_;
  QOpenGLShaderProgram* program_ = nullptr;
  std::vector<Buffer> buffers_;  // index + 1 is the id
  std::vector<Text> texts_;
  bool ready_ = false;
  bool wireframe_ = false;
  std::array<float, 3> background_{235 / 255.0f, 1, 1};
  uint32_t ambient_ = 0xFF0A0A0A;
  Light light_;
  Mat4 view_ = Mat4::Identity(), projection_ = Mat4::Identity();
  ArcBall arcball_;
};

}  // namespace preview3d::gl
