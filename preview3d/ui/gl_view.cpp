/*
 * Runs the 3D drawing of a Qt widget behind one switch shared by the whole session. CheckOpenGL
 * probes the platform once, Ensure3D turns a failed probe into a single warning, and a view that
 * cannot start calls Fail, which turns 3D off for the other views too. In a view, initializeGL
 * builds the shader and sets ready_, which Upload, Draw and paintGL test before they touch OpenGL.
 * Each frame runs DrawScene, whose Draw calls set the pipeline state they need, then paints the
 * queued texts over the picture. Teardown undoes the setup and needs the context current.
 */
#include "preview3d/ui/gl_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace preview3d::gl {

namespace {

constexpr int kMajor = 3, kMinor = 3;

// An empty checked means the probe has not run. off is kept apart from it because the user's
// switch can turn 3D off on a machine where the probe succeeds.
struct Session {
  std::optional<Availability> checked;
  bool off = false;
  bool warned = false;
  std::string reason;
};
Session& TheSession() {
  static Session session;
  return session;
}

QSurfaceFormat RequestedFormat() {
  QSurfaceFormat format;
  format.setVersion(kMajor, kMinor);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setAlphaBufferSize(8);
  return format;
}

// The flag is set before the box opens, so a second failure reported while the box is up returns
// at once instead of opening another.
void WarnOnce(const std::string& reason) {
  Session& s = TheSession();
  if (s.warned) return;
  s.warned = true;
  platform::ShowWarning(UnusableWarning(reason));
}

// D3D-style lighting per vertex: emissive + ambient + diffuse·(N·L) + specular.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform bool uHasNormal, uHasColour, uVertexColour, uLighting, uSpecular;
uniform vec4 uDiffuse, uAmbient, uSpecularColour, uEmissive;
uniform float uPower;
uniform vec3 uLightDirection, uEye;
uniform vec4 uLightDiffuse, uLightSpecular, uAmbientLight;
out vec4 vColour;
out vec3 vSpecular;
out vec2 vUv;
void main() {
  vec4 world = uWorld * vec4(aPos, 1.0);
  vec4 clip = uViewProjection * world;
  gl_Position = vec4(clip.x, clip.y, 2.0 * clip.z - clip.w, clip.w);
  vUv = aUv;
  vec4 diffuse = (uHasColour && uVertexColour) ? aColour.bgra : uDiffuse;
  vSpecular = vec3(0.0);
  if (!uLighting) { vColour = diffuse; return; }
  vec3 n = uHasNormal ? normalize(transpose(inverse(mat3(uWorld))) * aNormal) : vec3(0.0);
  vec3 toLight = -normalize(uLightDirection);
  float nl = max(dot(n, toLight), 0.0);
  vec3 lit = uEmissive.rgb + uAmbient.rgb * uAmbientLight.rgb + diffuse.rgb * uLightDiffuse.rgb * nl;
  if (uSpecular && nl > 0.0 && uPower > 0.0) {
    vec3 h = normalize(normalize(uEye - world.xyz) + toLight);
    vSpecular = uSpecularColour.rgb * uLightSpecular.rgb * pow(max(dot(n, h), 0.0), uPower);
  }
  vColour = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
}
)";

// The highlight is added after the texture is multiplied in, so a dark texel does not dim it.
// Alpha comes from the vertex or material colour times the texture's alpha.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec3 vSpecular;
in vec2 vUv;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  vec4 c = vColour;
  if (uTextured) c *= texture(uTexture, vUv);
  fragColour = vec4(clamp(c.rgb + vSpecular, 0.0, 1.0), c.a);
}
)";

QVector4D ToQ(const Rgba& c) { return {c[0], c[1], c[2], c[3]}; }
// Alpha sits in the top byte, then red, green and blue: 0xFF0A0A0A becomes 10/255, about 0.039,
// for each colour and 1 for alpha.
QVector4D ArgbToQ(uint32_t c) {
  return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, ((c >> 24) & 0xFF) / 255.0f};
}
// QMatrix4x4 reads its array row by row and acts on column points: the
// row-vector matrix goes in transposed.
QMatrix4x4 ToQ(const Mat4& m) { return QMatrix4x4(&m.m[0][0]).transposed(); }

}  // namespace

// The version fills the text first, and the reason then goes into the result, so the order of the
// two calls decides which placeholder each one gets.
std::string UnusableWarning(const std::string& reason) {
  const std::string version = std::to_string(kMajor) + "." + std::to_string(kMinor);
  return platform::FormatText(platform::FormatText(platform::text_id::kOpenGLUnusableWarning, version), reason);
}

// The returned reference points into the session's state, so it lasts until ResetSessionForTests
// replaces that state. Failures are remembered just like success.
const Availability& CheckOpenGL() {
  Session& s = TheSession();
  if (s.checked) return *s.checked;
  Availability a;
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") {
    a.reason = platform::FormatText(platform::text_id::kNoOpenGLPlatform, platform.toStdString());
  } else {
    // A throwaway context on an offscreen surface, asked for with the same format as the views, so
    // no window has to be shown to learn the answer.
    QOpenGLContext context;
    context.setFormat(RequestedFormat());
    QOffscreenSurface surface;
    surface.setFormat(RequestedFormat());
    surface.create();
    if (!context.create()) {
      a.reason = platform::LoadText(platform::text_id::kNoOpenGLContext);
    } else if (!surface.isValid() || !context.makeCurrent(&surface)) {
      a.reason = platform::LoadText(platform::text_id::kOpenGLNotCurrent);
    } else {
      // The driver may give another version than the one requested, so the real one is compared.
      // 3.2 is refused because its minor number is too low; 4.0 passes on its major number alone.
      const auto [major, minor] = context.format().version();
      if (major < kMajor || (major == kMajor && minor < kMinor))
        a.reason = platform::FormatText(platform::text_id::kDriverOpenGLVersion,
                                        std::to_string(major) + "." + std::to_string(minor));
      else
        a.usable = true;
      context.doneCurrent();
    }
  }
  s.checked = a;
  return *s.checked;
}

// The switch is tested first, so a session turned off by the user neither probes the driver nor
// sees a warning.
bool Ensure3D() {
  Session& s = TheSession();
  if (s.off) return false;
  const Availability& a = CheckOpenGL();
  if (a.usable) return true;
  Set3DOff(true, a.reason);
  WarnOnce(a.reason);
  return false;
}

// Leaves the probe's answer and the warned flag alone. If 3D is switched on again after a failed
// probe, the next Ensure3D turns it off again without a second warning.
void Set3DOff(bool off, const std::string& reason) {
  TheSession().off = off;
  TheSession().reason = reason;
}

bool Is3DOff() { return TheSession().off; }

void ResetSessionForTests() { TheSession() = Session{}; }

// The format must be set before the widget creates its context. Mouse tracking delivers moves with
// no button held, so MouseMoved also runs outside a drag.
GlView3D::GlView3D(QWidget* parent) : QOpenGLWidget(parent) {
  setFormat(RequestedFormat());
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

GlView3D::~GlView3D() {
  // The base's destructor drops the context; by then this part is gone.
  disconnect(contextGone_);
  // The derived part is already destroyed here, so the ReleaseScene call in Teardown reaches the
  // empty base version. That is why a derived view has to free its own textures in its own
  // destructor.
  if (ready_) {
    makeCurrent();
    Teardown();
    doneCurrent();
  }
}

// ReleaseScene goes first, while the buffers and the shader still exist. With ready_ false, later
// Draw, Upload and paintGL calls do nothing until initializeGL succeeds again.
void GlView3D::Teardown() {
  ReleaseScene();
  ReleaseAll();
  delete program_;
  program_ = nullptr;
  ready_ = false;
}

// The signal goes out before the warning appears, since the timer fires only once control is back
// in the event loop. Its lambda copies the text and holds no pointer to the view, so the view may
// be gone by then.
void GlView3D::Fail(const QString& reason) {
  ready_ = false;
  Set3DOff(true, reason.toStdString());
  // Not from inside the paint that found it: the message box runs its own loop.
  QTimer::singleShot(0, [text = reason.toStdString()] { WarnOnce(text); });
  emit unusable(reason);
}

void GlView3D::initializeGL() {
  if (Is3DOff()) return;
  if (!context() || !context()->isValid())
    return Fail(platform::qt::ToQ(platform::LoadText(platform::text_id::kNoOpenGLContext)));
  const auto [major, minor] = context()->format().version();
  if (major < kMajor || (major == kMajor && minor < kMinor))
    return Fail(platform::qt::ToQ(platform::FormatText(platform::text_id::kDriverOpenGLVersion,
                                                       std::to_string(major) + "." + std::to_string(minor))));
  // Resolves the OpenGL entry points for the current context; no inherited gl function may be
  // called before it.
  initializeOpenGLFunctions();
  program_ = new QOpenGLShaderProgram;
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program_->link()) {
    // The log belongs to the program, so it is copied out before the delete.
    const QString log = program_->log();
    delete program_;
    program_ = nullptr;
    return Fail(platform::qt::ToQ(platform::LoadText(platform::text_id::kShaderRefused)) + log.trimmed());
  }
  // Must be true before InitScene, because Upload returns 0 while the view is not ready.
  ready_ = true;
  // Qt can destroy the context while the widget lives, for instance when it moves to another
  // top-level window, and then calls initializeGL for the new one. The OpenGL objects must be
  // freed while the old context can still be made current.
  contextGone_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    Teardown();
    doneCurrent();
  });
  InitScene();
}

void GlView3D::resizeGL(int w, int h) { arcball_.SetWindow(w, h); }

// The floor of 1 keeps code that divides by the width or height away from zero while the widget
// has no size.
Viewport GlView3D::ViewportPixels() const { return {0, 0, std::max(width(), 1), std::max(height(), 1)}; }

void GlView3D::SetBackground(uint8_t r, uint8_t g, uint8_t b) { background_ = {r / 255.0f, g / 255.0f, b / 255.0f}; }

void GlView3D::paintGL() {
  if (!ready_) return;
  // Texts last for one frame, so DrawScene has to queue them again every time.
  texts_.clear();
  glEnable(GL_DEPTH_TEST);
  // With less-or-equal, something drawn later at exactly the same depth replaces what is there.
  glDepthFunc(GL_LEQUAL);
  glClearColor(background_[0], background_[1], background_[2], 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene();
  // QPainter draws through the same context. A depth test, culling or line mode left over from the
  // last Draw would spoil the text, so all of it is reset first.
  glBindVertexArray(0);
  program_->release();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (texts_.empty()) return;
  QPainter painter(this);
  for (const Text& t : texts_) {
    QFont font(t.family);
    font.setPixelSize(t.pixelHeight);
    painter.setFont(font);
    painter.setPen(t.colour);
    // drawText takes the baseline, while t.y is the top edge: y = 10 with an ascent of 14 puts the
    // baseline at 24.
    painter.drawText(QPoint(t.x, t.y + QFontMetrics(font).ascent()), t.text);
  }
}

// Only queues the text; paintGL paints it after the scene, so it lies on top whatever the order of
// the calls.
void GlView3D::DrawText(int x, int y, const std::string& text, const QColor& colour, const QString& family,
                        int pixelHeight) {
  texts_.push_back({x, y, platform::qt::ToQ(text), colour, family, pixelHeight});
}

// Needs the context current. Returns 0 for empty data or a view that is not ready, and Draw and
// Release both ignore 0.
BufferId GlView3D::Upload(Layout layout, const void* bytes, size_t size) {
  if (!ready_ || size == 0) return 0;
  Buffer b;
  b.layout = layout;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_STATIC_DRAW);
  struct Attribute {
    GLuint location;
    GLint size;
    GLenum type;
    size_t offset;
  };
  // Locations: 0 position, 1 normal, 2 colour (bytes read as 0..1), 3 texture u, v.
  static const std::vector<Attribute> kFace = {{0, 3, GL_FLOAT, 0}, {1, 3, GL_FLOAT, 12}, {2, 4, GL_UNSIGNED_BYTE, 24}};
  // Offsets follow from 4-byte floats: a position takes 12 bytes, so in the textured layout the
  // colour starts at 12, u and v at 16, and the vertex ends at 24.
  static const std::vector<Attribute> kPoint = {{0, 3, GL_FLOAT, 0}};
  static const std::vector<Attribute> kTextured = {
      {0, 3, GL_FLOAT, 0}, {2, 4, GL_UNSIGNED_BYTE, 12}, {3, 2, GL_FLOAT, 16}};
  const std::vector<Attribute>& attributes =
      layout == Layout::Face28 ? kFace : layout == Layout::Point12 ? kPoint : kTextured;
  const GLsizei stride = layout == Layout::Face28 ? 28 : layout == Layout::Point12 ? 12 : 24;
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    // The vertex array records the buffer bound at this moment along with the format, so Draw
    // later binds only the vertex array. Colour bytes are normalised, 255 becoming 1.0; the vertex
    // shader then swaps blue and red.
    glVertexAttribPointer(a.location, a.size, a.type, a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Reuse a freed slot so ids stay small over many rebuilds.
  for (size_t i = 0; i < buffers_.size(); ++i)
    if (buffers_[i].vao == 0) {
      buffers_[i] = b;
      return static_cast<BufferId>(i + 1);
    }
  buffers_.push_back(b);
  return static_cast<BufferId>(buffers_.size());
}

// Unknown or already freed ids are ignored. Forget an id once it is released: Upload may refill
// the slot, and the same number then names another buffer.
void GlView3D::Release(BufferId id) {
  if (id <= 0 || static_cast<size_t>(id) > buffers_.size()) return;
  Buffer& b = buffers_[static_cast<size_t>(id - 1)];
  if (b.vao == 0) return;
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  b = Buffer{};
}

void GlView3D::ReleaseAll() {
  for (size_t i = 0; i < buffers_.size(); ++i) Release(static_cast<BufferId>(i + 1));
  buffers_.clear();
}

// Sets every uniform and switch on each call, so the result does not depend on what was drawn
// before.
void GlView3D::Draw(BufferId id, Primitive primitive, int first, int count, const DrawState& state) {
  if (!ready_ || id <= 0 || static_cast<size_t>(id) > buffers_.size() || count <= 0) return;
  const Buffer& b = buffers_[static_cast<size_t>(id - 1)];
  if (b.vao == 0) return;
  program_->bind();
  program_->setUniformValue("uWorld", ToQ(state.world));
  // Row-vector order: the view applies first, then the projection. The vertex shader's 2z - w then
  // stretches depth from 0..w to OpenGL's -w..w.
  program_->setUniformValue("uViewProjection", ToQ(view_ * projection_));
  // Without normals the shader uses a zero normal, so a lit Point12 or Textured24 buffer gets only
  // emissive and ambient light.
  program_->setUniformValue("uHasNormal", b.layout == Layout::Face28);
  program_->setUniformValue("uHasColour", b.layout != Layout::Point12);
  program_->setUniformValue("uVertexColour", state.vertexColour);
  program_->setUniformValue("uLighting", state.lighting);
  program_->setUniformValue("uSpecular", state.specular);
  program_->setUniformValue("uDiffuse", ToQ(state.material.diffuse));
  program_->setUniformValue("uAmbient", ToQ(state.material.ambient));
  program_->setUniformValue("uSpecularColour", ToQ(state.material.specular));
  program_->setUniformValue("uEmissive", ToQ(state.material.emissive));
  program_->setUniformValue("uPower", state.material.power);
  program_->setUniformValue("uLightDirection", QVector3D(light_.direction.x, light_.direction.y, light_.direction.z));
  program_->setUniformValue("uLightDiffuse", ToQ(light_.diffuse));
  program_->setUniformValue("uLightSpecular", ToQ(light_.specular));
  program_->setUniformValue("uAmbientLight", ArgbToQ(ambient_));
  Mat4 viewInverse;
  Vec3f eye;
  // The last row of the inverted view is where the view's origin lies in the world, which is the
  // eye needed for the highlight.
  if (view_.Inverse(viewInverse)) eye = {viewInverse.m[3][0], viewInverse.m[3][1], viewInverse.m[3][2]};
  program_->setUniformValue("uEye", QVector3D(eye.x, eye.y, eye.z));
  program_->setUniformValue("uTextured", state.texture != nullptr);
  if (state.texture) {
    state.texture->bind(0);
    program_->setUniformValue("uTexture", 0);
  }

  if (state.cull == Cull::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Counter-clockwise is fixed as the front, so culling that winding means dropping front faces,
    // and culling clockwise means dropping back faces.
    glCullFace(state.cull == Cull::CounterClockwise ? GL_FRONT : GL_BACK);
  }
  // Blending does not stop depth writes, so translucent faces should be drawn after whatever must
  // show through them.
  if (state.blend) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (state.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  // Positive values push filled faces away from the eye. Lines are not shifted, so edges drawn at
  // the same place stay visible.
  if (state.slopeDepthBias != 0 || state.depthBias != 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(state.slopeDepthBias, state.depthBias);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glPolygonMode(GL_FRONT_AND_BACK, wireframe_ ? GL_LINE : GL_FILL);

  GLenum mode = GL_TRIANGLES;
  switch (primitive) {
    case Primitive::Triangles: mode = GL_TRIANGLES; break;
    case Primitive::TriangleStrip: mode = GL_TRIANGLE_STRIP; break;
    case Primitive::TriangleFan: mode = GL_TRIANGLE_FAN; break;
    case Primitive::Lines: mode = GL_LINES; break;
  }
  glBindVertexArray(b.vao);
  // Counts vertices, not triangles: a quad takes 6 as Triangles but 4 as a strip or fan.
  glDrawArrays(mode, first, count);
  glBindVertexArray(0);
  if (state.texture) state.texture->release(0);
}

QImage GlView3D::Capture() {
  if (Is3DOff()) return {};
  QImage frame = grabFramebuffer();  // starts the context when the view was never shown
  // Tested after the grab, because the grab itself may run initializeGL and fail there.
  return ready_ ? frame : QImage();
}

// An override that still wants the arcball to turn has to call these base versions.
bool GlView3D::MouseMoved(int x, int y) { return arcball_.Drag(x, y); }
bool GlView3D::LeftPressed(int x, int y) { return arcball_.BeginDrag(x, y); }
bool GlView3D::LeftReleased(int, int) { return arcball_.EndDrag(); }

void GlView3D::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton && LeftPressed(p.x(), p.y())) update();
}

void GlView3D::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (MouseMoved(p.x(), p.y())) update();
}

void GlView3D::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton && LeftReleased(p.x(), p.y())) update();
}

void GlView3D::wheelEvent(QWheelEvent* e) {
  // Qt reports 120 units for one notch of a common wheel, so 240 gives 2 steps and -120 gives -1.
  if (arcball_.Wheel(e->angleDelta().y() / 120)) update();
}

}  // namespace preview3d::gl
