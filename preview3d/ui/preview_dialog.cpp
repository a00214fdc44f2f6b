/*
 * Shows the parts of a 3D model in an OpenGL view, with a dialog around it for choosing parts,
 * views and drawing options. The dialog's handlers change the model or the view and then ask for a
 * repaint; DrawScene reads the model afresh for each frame. CView3DWnd caches GPU buffers and
 * textures by the address of the mesh, object or tile they came from, and RestoreDeviceObjects
 * empties those caches so the next frame rebuilds them. Where 3D is unavailable the dialog works
 * without a view, so its handlers test view_ before using it.
 */
#include "preview3d/ui/preview_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLTexture>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "controls/dialog_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/qt/window_placement.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "preview3d/grid_settings.h"
#include "preview3d/ui/grid_settings_dialog.h"
#include "preview3d/vertex_data.h"

using namespace preview3d;
using gl::Cull;
using gl::DrawState;
using gl::Layout;
using gl::Material;
using gl::Primitive;
using gl::Rgba;

namespace {

// The colour takes the last four bytes of the vertex, bytes 24 to 27. Recolour patches it there
// and must agree with the layout that MeshVertexData and ObjectVertexData produce.
constexpr int kFaceColourOffset = 24;  // bytes into a 28-byte face vertex
constexpr float kPower = 25;
constexpr Colorref kHighlightColour = 0x0000FF;  // pure red
constexpr int kTileTexels = 1024;
// Plan picture tiles are drawn at this share of white.
constexpr uint8_t kTileGrey = 204;
// One depth layer of a part: two of the depth buffer's smallest steps, more
// than the rounding of two triangulations of one plane and far less than
// the gap between faces that are not in one plane.
// One item layer, in the depth buffer's smallest steps; a part's layer is
// kMostItemLayers of them.
constexpr float kLayerDepthBias = 1.0f;

// With a factor of 1.0 / 255 the bytes map to 0..1, so 0x0000FF gives {1, 0, 0, 1}. A smaller
// factor dims the colour; the alpha is 1 whatever the factor.
Rgba Channels(Colorref c, double factor) {
  return {static_cast<float>((c & 0xFF) * factor), static_cast<float>(((c >> 8) & 0xFF) * factor),
          static_cast<float>(((c >> 16) & 0xFF) * factor), 1};
}

// A highlighted item ignores its own colour here and glows red. Otherwise the colour enters
// through the emissive term, scaled by emissiveFactor.
Material SolidMaterial(Colorref colour, double emissiveFactor, bool highlighted) {
  Material m;
  m.diffuse = m.ambient = {0, 1, 1, 1};
  m.power = kPower;
  if (highlighted) {
    m.specular = {1, 0, 0, 1};
    m.emissive = {1, 0, 0, 1};
  } else {
    m.specular = {0.7f, 0.7f, 0.7f, 1};
    m.emissive = Channels(colour, emissiveFactor);
  }
  return m;
}

// Without an object the edges come out black. With one, its colour goes into the emissive term as
// well, so the lines keep it whatever the light does.
Material SegmentMaterial(const Object3D* selfLit) {
  Material m;
  m.diffuse = m.ambient = {0, 0, 0, 0};
  m.specular = m.emissive = {0, 0, 0, 1};
  if (selfLit) {
    m.diffuse = m.ambient = m.emissive = Channels(selfLit->colour, 1.0 / 255);
    m.specular = Channels(selfLit->colour, 0.7 / 255);
  }
  return m;
}

Material AxesMaterial() {
  Material m;
  m.diffuse = m.ambient = {0, 1, 1, 1};
  m.specular = m.emissive = {1, 1, 0, 1};
  return m;
}

Material TileMaterial() {
  Material m;
  m.diffuse = m.ambient = m.emissive = {1, 1, 1, 1};
  m.specular = {0.7f, 0.7f, 0.7f, 1};
  m.power = kPower;
  return m;
}

// The record's transform (columns act on column points) as a row-vector matrix.
Mat4 ToMat4(const CMatrix3D& t) {
  // The copy transposes, because Mat4 multiplies row vectors. Element (j, i) goes to m[i][j], and
  // the translation moves from column 3 to row 3: a shift of 5 along X, held in Get(0, 3), ends up
  // in m[3][0].
  Mat4 r = Mat4::Identity();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] = static_cast<float>(t.Get(j, i));
    r.m[3][i] = static_cast<float>(t.Get(i, 3));
  }
  return r;
}

// Mirroring in X turns the winding of every triangle round, so a mirrored draw has to swap its
// cull side as well.
const Mat4 kMirrorX = Mat4::Scaling(-1, 1, 1);

Cull Opposite(Cull c) {
  return c == Cull::Clockwise ? Cull::CounterClockwise : c == Cull::CounterClockwise ? Cull::Clockwise : Cull::None;
}

}  // namespace

// ---- CView3DWnd ----------------------------------------------------------------

CView3DWnd::CView3DWnd(CDati3DView* model, QWidget* parent) : GlView3D(parent), model_(model) {
  setObjectName(QStringLiteral("id%1").arg(CDialog3DPreview::kArea));
  SetBackgroundColour(background_);
}

CView3DWnd::~CView3DWnd() {
  // The textures are ours; the base frees the buffers.
  if (Ready()) {
    // Destroying a QOpenGLTexture needs a current context, and none is current by default in a
    // destructor.
    makeCurrent();
    tiles_.clear();
    doneCurrent();
  }
}

// Red is in the high byte here, the reverse of Colorref: 0x123456 is passed on as 0x12, 0x34,
// 0x56. The mask drops anything above 24 bits, so GetBackgroundColour is not handed stray high
// bits.
void CView3DWnd::SetBackgroundColour(uint32_t rgb) {
  background_ = rgb & 0xFFFFFF;
  SetBackground((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  update();
}

// Sets camera, light and arcball from the model's present size. The model's extents must be up to
// date before the call, since both the zoom step and the camera distance are derived from them.
void CView3DWnd::InitDeviceObjects() {
  ArcBall& ball = Arcball();
  ball.Reset();
  // The widget may not have a size yet, and a zero width or height would give the arcball an empty
  // window.
  ball.SetWindow(std::max(width(), 1), std::max(height(), 1), 1.0f);
  ball.SetHorizontal(horizontal_);
  constexpr double kZoomShare = 20;  // a wheel notch moves the model by this share of its size
  // A model with a span of 5000 zooms by 250 per notch. A span of 10 would give 0.5, which is
  // raised to 1 so that the wheel keeps a noticeable effect.
  ball.SetZoomStep(static_cast<float>(std::max(LargestViewSpan(*model_) / kZoomShare, 1.0)));
  SetLight(gl::Light{});
  SetAmbient(0xFF0A0A0A);
  distance_ = CameraDistance(*model_);
  eye_ = {0, 0, static_cast<float>(distance_)};
  lookAt_ = {0, 0, 0};
  SetView(InitialView(distance_));
  world_ = Mat4::Identity();
  rememberedHeight_ = 0;
}

// Empties the caches and asks for a frame, which uploads whatever it draws again. Call it after
// geometry or grids have changed: the caches are keyed by address and would go on showing the old
// shape. Before the context exists there is nothing to drop, so only the repaint is requested.
void CView3DWnd::RestoreDeviceObjects() {
  platform::WaitCursor wait;
  if (Ready()) {
    makeCurrent();
    DropUploads();
    doneCurrent();
  }
  update();
}

// Needs the context current, as buffers and textures are both deleted here. Clearing axes_ makes
// DrawAxesAndLabels build the axes again, at the length the model then calls for.
void CView3DWnd::DropUploads() {
  for (auto& [key, u] : uploads_) {
    Release(u.faces);
    Release(u.segments);
  }
  uploads_.clear();
  for (auto& [key, t] : tiles_) Release(t.first);
  tiles_.clear();
  Release(axes_);
  axes_ = 0;
}

void CView3DWnd::InitScene() {}

// Forgets the buffer ids without calling Release, since the base frees the buffers themselves.
// Stale ids left behind would be taken for live buffers by the next frame.
void CView3DWnd::ReleaseScene() {
  uploads_.clear();
  tiles_.clear();
  axes_ = 0;
}

// mode_ selects the plane in which MouseMoved measures. The caption and the running measurement
// belong to the view being left, so both are cleared.
void CView3DWnd::SetFixedView(ViewMode3D mode, bool lock) {
  ApplyView(Arcball(), mode, *model_);
  Arcball().SetLock(lock);
  mode_ = mode;
  model_->caption.clear();
  measure_.Reset();
  update();
}

// Leaves the arcball's lock alone, unlike SetFixedView. MouseMoved stops measuring once the mode
// is Free.
void CView3DWnd::SetFreeView() {
  ApplyView(Arcball(), ViewMode3D::Free, *model_);
  mode_ = ViewMode3D::Free;
  model_->caption.clear();
  measure_.Reset();
  update();
}

// Does not repaint. OnOption follows it with SetFreeView, which does.
void CView3DWnd::SetHorizontalView(bool on) {
  horizontal_ = on;
  Arcball().SetHorizontal(on);
}

// Rewrites the colour of each face vertex and uploads the whole face buffer again. This is the one
// place where u.faces is created, so MeshBuffers and ObjectBuffers must pass through it before
// drawing. The test looks at alpha and highlight, which spares an upload on frames where neither
// has changed.
void CView3DWnd::Recolour(Uploaded& u, Colorref colour, int alpha, int highlighted) {
  if (u.alpha == alpha && u.highlighted == highlighted) return;
  const uint32_t c = VertexColour(highlighted ? kHighlightColour : colour, alpha);
  // Steps from colour to colour at bytes 24, 52, 80 and so on. The bound keeps the four-byte copy
  // inside the array even if the last vertex were cut short.
  for (size_t at = kFaceColourOffset; at + 4 <= u.faceBytes.size(); at += kFaceVertexBytes)
    std::memcpy(u.faceBytes.data() + at, &c, 4);
  Release(u.faces);
  u.faces = Upload(Layout::Face28, u.faceBytes.data(), u.faceBytes.size());
  u.alpha = alpha;
  u.highlighted = highlighted;
}

// Generates vertex data once per mesh address and keeps the bytes in memory, so a new alpha or
// highlight needs only Recolour. A mesh without triangles still gets an entry but no buffers, not
// even for its segments, and DrawMesh then returns early.
CView3DWnd::Uploaded& CView3DWnd::MeshBuffers(const Mesh3D& mesh, int alpha) {
  auto [it, added] = uploads_.try_emplace(&mesh);
  Uploaded& u = it->second;
  if (added && !mesh.triangles.IsEmpty()) {
    u.faceBytes = MeshVertexData(mesh, alpha);
    // Triangles do not share vertices: 12 triangles make 36 vertices, or 1008 bytes at 28 each.
    u.vertexCount = 3 * mesh.triangles.GetSize();
    const auto segments = SegmentData(mesh.segmentStarts, mesh.segmentEnds);
    u.segmentCount = static_cast<int>(segments.size() / kSegmentBytes);
    u.segments = Upload(Layout::Point12, segments.data(), segments.size());
  }
  if (!u.faceBytes.empty()) Recolour(u, mesh.colour, alpha, mesh.highlighted);
  return u;
}

// Works like MeshBuffers, except that segments are uploaded whether or not there are vertices. An
// object made of lines alone is therefore still drawn.
CView3DWnd::Uploaded& CView3DWnd::ObjectBuffers(const Object3D& object, int alpha) {
  auto [it, added] = uploads_.try_emplace(&object);
  Uploaded& u = it->second;
  if (added) {
    u.faceBytes = ObjectVertexData(object, alpha);
    u.vertexCount = object.vertices.GetSize();
    const auto segments = SegmentData(object.segmentStarts, object.segmentEnds);
    u.segmentCount = static_cast<int>(segments.size() / kSegmentBytes);
    u.segments = Upload(Layout::Point12, segments.data(), segments.size());
  }
  if (!u.faceBytes.empty()) Recolour(u, object.colour, alpha, object.highlighted);
  return u;
}

void CView3DWnd::DrawMesh(const Mesh3D& mesh, int alpha, const Mat4& world) {
  if (!mesh.visible) return;
  const Uploaded& u = MeshBuffers(mesh, alpha);
  if (!u.faces && !u.segments) return;
  const Mat4 own = ToMat4(mesh.transform);
  DrawState s;
  s.blend = alpha < 255;
  if (u.faces) {
    s.material = SolidMaterial(mesh.colour, mesh.emissiveFactor, mesh.highlighted != 0);
    // Both sides of a two-sided mesh are drawn only while it is opaque. Once it is transparent one
    // side is culled, so that its back faces do not blend in as well.
    const bool open = mesh.twoSided && alpha == 255;
    // Every face is pushed back by its slope alike, so that faces meeting in
    // one plane keep the order their layers give.
    s.slopeDepthBias = mesh.lineDepthBias;
    s.depthBias = depthLayer_ * kLayerDepthBias;
    s.cull = open ? Cull::None : Cull::CounterClockwise;
    // With row vectors the left matrix acts first: the mesh is placed by its own transform and
    // then turned with the scene.
    s.world = own * world;
    Draw(u.faces, Primitive::Triangles, 0, u.vertexCount, s);
    if (mesh.mirror) {
      s.cull = open ? Cull::None : Cull::Clockwise;
      // The mirror stands between the two transforms, so the copy is reflected in the model's X =
      // 0 plane and not about the mesh's own origin. A mesh moved to X = 5 gets its twin at X =
      // -5.
      s.world = own * kMirrorX * world;
      Draw(u.faces, Primitive::Triangles, 0, u.vertexCount, s);
    }
  }
  DrawSegments(u, SegmentMaterial(nullptr), own, world, mesh.mirror != 0);
}

void CView3DWnd::DrawSegments(const Uploaded& u, const Material& material, const Mat4& own, const Mat4& world,
                              bool mirrored) {
  if (!u.segments) return;
  // Edges stay opaque: their material has no alpha of its own.
  DrawState lines;
  lines.material = material;
  lines.specular = false;
  lines.world = own * world;
  // Each segment has a start and an end, hence two vertices apiece.
  Draw(u.segments, Primitive::Lines, 0, 2 * u.segmentCount, lines);
  if (mirrored) {
    lines.world = own * kMirrorX * world;
    Draw(u.segments, Primitive::Lines, 0, 2 * u.segmentCount, lines);
  }
}

void CView3DWnd::DrawObject(const Object3D& object, int alpha, const Mat4& world) {
  if (!object.visible) return;
  const Uploaded& u = ObjectBuffers(object, alpha);
  if (!u.faces && !u.segments) return;
  const Mat4 own = ToMat4(object.transform);
  // Fewer than three vertices make no triangle, but the segments further down are still drawn.
  if (u.faces && u.vertexCount >= 3) {
    DrawState s;
    s.blend = alpha < 255;
    s.specular = false;
    s.material = SolidMaterial(object.colour, object.emissiveFactor, object.highlighted != 0);
    s.slopeDepthBias = 1.0f;
    s.depthBias = depthLayer_ * kLayerDepthBias;
    // Either condition alone turns culling off here, whereas DrawMesh asks for both. An opaque
    // object shows both sides; a transparent one-sided object culls the side its
    // cullCounterClockwise flag names.
    s.cull = object.twoSided || alpha == 255 ? Cull::None
             : object.cullCounterClockwise   ? Cull::CounterClockwise
                                             : Cull::Clockwise;
    Primitive p = Primitive::Triangles;
    // Rounds down to whole triangles, so 8 vertices draw 6. Strips and fans take all vertices,
    // since each one after the second adds a triangle.
    int count = u.vertexCount / 3 * 3;
    switch (object.GetPrimitive()) {
      case Primitive3D::TriangleList: break;
      case Primitive3D::PlanarStrip:
      case Primitive3D::StripWithNormals: p = Primitive::TriangleStrip, count = u.vertexCount; break;
      case Primitive3D::PlanarFan: p = Primitive::TriangleFan, count = u.vertexCount; break;
    }
    s.world = own * world;
    Draw(u.faces, p, 0, count, s);
    if (object.mirror) {
      // Swaps the side for the mirrored copy; Cull::None stays None.
      s.cull = Opposite(s.cull);
      s.world = own * kMirrorX * world;
      Draw(u.faces, p, 0, count, s);
    }
  }
  DrawSegments(u, SegmentMaterial(object.selfLit ? &object : nullptr), own, world, object.mirror != 0);
}

void CView3DWnd::DrawPicture(const Picture3D& picture, int alpha, const Mat4& world) {
  if (!picture.visible) return;
  for (const auto& tile : picture.tiles) {
    // Only tiles of six vertices, a quad cut into two triangles, are drawn. The fixed counts
    // further down depend on this.
    if (!tile->visible || tile->vertexCount != 6) continue;
    auto found = tiles_.find(tile.get());
    if (found == tiles_.end()) {
      int largest = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
      // Without textures of 1024 texels the tile is left out. The flag keeps the message from
      // returning for every tile in every frame.
      if (largest < kTileTexels) {
        if (!textureLimitShown_) platform::ShowInfo(platform::LoadText(platform::text_id::kTextureLimit));
        textureLimitShown_ = true;
        continue;
      }
      const QImage image(platform::qt::ToQ(tile->bitmapPath));
      // An image that fails to load is skipped without a cache entry, so it is tried again in the
      // next frame.
      if (image.isNull()) continue;
      auto texture = std::make_unique<QOpenGLTexture>(image);
      texture->setMinificationFilter(QOpenGLTexture::Linear);
      texture->setMagnificationFilter(QOpenGLTexture::Linear);
      texture->setWrapMode(QOpenGLTexture::ClampToEdge);
      // The texture is cached with buffer id 0, as the vertex buffer is made further down on each
      // draw.
      found = tiles_.emplace(tile.get(), std::make_pair(gl::BufferId{0}, std::move(texture))).first;
    }
    // Colours are rewritten for every frame's alpha: six vertices only.
    // QOpenGLTexture keeps the image's bottom row first, so v runs upwards.
    struct TileVertex {
      float x, y, z;
      uint32_t colour;
      float u, v;
    };
    // All three channels get 204, which is 0xCCCCCC. The frame's alpha travels in the vertex
    // colour.
    const uint32_t grey = VertexColour(kTileGrey | (kTileGrey << 8) | (kTileGrey << 16), alpha, 1.0);
    // Two triangles share the diagonal from corner 0 to corner 2. The same index picks the texture
    // coordinates, so corner and texel stay paired.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    TileVertex v[6];
    for (int i = 0; i < 6; ++i) {
      const CPoint3D c = tile->Corner(order[i]);
      v[i] = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z), grey, uv[order[i]][0],
              uv[order[i]][1]};
    }
    // Gives back the buffer from the previous draw. Without this a buffer would be left behind per
    // tile and frame.
    Release(found->second.first);
    found->second.first = Upload(Layout::Textured24, v, sizeof v);
    DrawState s;
    s.material = TileMaterial();
    s.blend = alpha < 255;
    s.texture = found->second.second.get();
    s.world = world;
    s.depthBias = depthLayer_ * kLayerDepthBias;
    Draw(found->second.first, Primitive::Triangles, 0, 6, s);
  }
}

void CView3DWnd::DrawAxesAndLabels(const Mat4& world) {
  const float length = AxisLength(*model_);
  model_->axisLength = length;
  if (!axes_) {
    // Built once and reused, so a change in axis length reaches the lines only after DropUploads
    // has cleared axes_. The labels follow the length in every frame.
    const auto points = AxesVertices(length);
    axes_ = Upload(Layout::Point12, points.data(), points.size() * sizeof(float));
  }
  DrawState s;
  s.material = AxesMaterial();
  // Without the depth test the axes show through the model. That works only because they are drawn
  // after all the parts.
  s.depthTest = false;
  s.world = world;
  Draw(axes_, Primitive::Lines, 0, 18, s);

  if (!model_->caption.empty()) DrawText(10, 10, model_->caption, Qt::red);
  const Mat4 wvp = world * View() * Projection();
  // Places the letters a tenth beyond the axis length: for a length of 100 they sit at 110.
  // Project turns that point into pixels, and the text is then raised by 5.
  const float far = 1.1f * length;
  const std::pair<Vec3f, const char*> labels[3] = {{{far, 0, 0}, "X"}, {{0, far, 0}, "Y"}, {{0, 0, far}, "Z"}};
  for (const auto& [at, text] : labels) {
    const Vec3f p = Project(at, ViewportPixels(), wvp);
    DrawText(static_cast<int>(p.x), static_cast<int>(p.y) - 5, text, Qt::red);
  }
}

// Computes the matrices first, then draws grids, parts and axes in that order. The world matrix
// must precede the projection, which is fitted to it, and it stays in world_ so that MouseMoved
// can work with the matrices of the frame on screen.
void CView3DWnd::DrawScene() {
  world_ = FrameWorld(lookAt_, *model_, Arcball());
  const Viewport vp = ViewportPixels();
  SetProjection(FrameProjection({eye_, lookAt_, orthographic_, vp.width, vp.height}, world_, *model_,
                                rememberedHeight_));
  // The order XY, XZ, YZ has to match that of model_->grids, as one index is used for both.
  const int showGrid[3] = {model_->showXY, model_->showXZ, model_->showYZ};
  // The grids lie under every part in their plane.
  depthLayer_ = preview3d::kMostDepthLayers * preview3d::kMostItemLayers;
  for (int i = 0; i < 3; ++i)
    if (showGrid[i] && model_->grids[static_cast<size_t>(i)])
      DrawObject(*model_->grids[static_cast<size_t>(i)], model_->alpha, world_);
  // DrawSequence settles the order and the alpha of each item. The loop only sets the depth layer
  // and passes the item to the drawing method for its kind; depthLayer_ must be set before that
  // call, which reads it.
  for (const DrawItem& item : DrawSequence(*model_)) {
    const Part3D& part = model_->parts[item.part];
    depthLayer_ = item.DepthSteps();
    switch (item.kind) {
      case DrawItem::kMesh: DrawMesh(part.meshes[item.index], item.alpha, world_); break;
      case DrawItem::kObject: DrawObject(part.objects[item.index], item.alpha, world_); break;
      case DrawItem::kSmoothMesh: DrawMesh(part.smoothMeshes[item.index], item.alpha, world_); break;
      case DrawItem::kPicture: DrawPicture(part.pictures[item.index], item.alpha, world_); break;
    }
  }
  depthLayer_ = 0;
  DrawAxesAndLabels(world_);
}

// In a fixed view the caption follows the point under the mouse; if no point is found the old
// caption stays. The base is called first in the return expression, so it sees the move even when
// the caption has changed.
bool CView3DWnd::MouseMoved(int x, int y) {
  bool changed = false;
  if (mode_ != ViewMode3D::Free) {
    double p[3];
    if (PointUnderMouse(mode_, static_cast<float>(x), static_cast<float>(y), ViewportPixels(),
                        world_ * View() * Projection(), p)) {
      model_->caption = measure_.Move(mode_, p[0], p[1], p[2]);
      changed = true;
    }
  }
  return GlView3D::MouseMoved(x, y) || changed;
}

bool CView3DWnd::LeftPressed(int x, int y) {
  setFocus();
  return GlView3D::LeftPressed(x, y);
}

bool CView3DWnd::LeftReleased(int x, int y) {
  // Tells the measurement of the click before the base handles the release. The result is true
  // whatever the base reports.
  measure_.Click();
  GlView3D::LeftReleased(x, y);
  return true;
}

// ---- CDialog3DPreview -----------------------------------------------------------

namespace {

template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QStringLiteral("id%1").arg(id));
  return w;
}

}  // namespace

// Builds the widgets, then the view, then prepares the model, and connects the tree last. Later
// steps rely on earlier ones: the camera needs the extents, and ReadChecks needs the boxes already
// set.
CDialog3DPreview::CDialog3DPreview(CDati3DView& model, CSettingsFile* settings, bool disabled3D, QWidget* parent)
    : QDialog(parent), model_(model), settings_(settings) {
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kPreview3DTitle)));
  setSizeGripEnabled(true);
  platform::qt::RememberWindowPlacement(*this, kPlacementSection, QSize(1000, 560), false);

  tree_ = Named(new QTreeWidget, kTree);
  tree_->setHeaderHidden(true);
  tree_->setMinimumWidth(220);
  auto* buttons = new QGridLayout;
  struct Button {
    int id;
    int text;
    int row, column;
  };
  const Button viewButtons[] = {
      {kTop, platform::text_id::kViewTop, 0, 0},     {kLeft, platform::text_id::kViewLeft, 1, 0},
      {kFront, platform::text_id::kViewFront, 2, 0}, {kBottom, platform::text_id::kViewBottom, 0, 1},
      {kRight, platform::text_id::kViewRight, 1, 1}, {kRear, platform::text_id::kViewRear, 2, 1},
      {kFree, platform::text_id::kViewFree, 3, 0}};
  for (const Button& b : viewButtons) {
    auto* button = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(b.text))), b.id);
    // Push buttons in a QDialog are auto-default, so Enter would otherwise press one of them.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, id = b.id] { OnViewButton(id); });
    buttons->addWidget(button, b.row, b.column);
    controls_.push_back(button);
  }
  auto* fullSize =
      Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kFullsizePreview))), kFullSize);
  fullSize->setAutoDefault(false);
  connect(fullSize, &QPushButton::clicked, this, &CDialog3DPreview::EnterFullSize);
  buttons->addWidget(fullSize, 3, 1);
  controls_.push_back(fullSize);

  auto* options = new QVBoxLayout;
  const std::pair<int, int> boxes[] = {
      {kFullWing, platform::text_id::kShowFullWing},     {kLockRotation, platform::text_id::kLockRotation},
      {kHorizontal, platform::text_id::kHorizontalView}, {kOrthographic, platform::text_id::kOrthogonalProjection},
      {kWireframe, platform::text_id::kWireframe},       {kTransparentPlans, platform::text_id::kTransparentPlans}};
  for (const auto& [id, text] : boxes) {
    auto* box = Named(new QCheckBox(platform::qt::ToQ(platform::LoadText(text))), id);
    // The clicked signal is not sent by setChecked, so setting the boxes further down does not run
    // OnOption half-way through construction.
    connect(box, &QCheckBox::clicked, this, [this, id = id] { OnOption(id); });
    options->addWidget(box);
    checks_[id] = box;
    controls_.push_back(box);
  }
  auto* sliderLabel =
      Named(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTransparencyLabel))), kSliderLabel);
  slider_ = Named(new QSlider(Qt::Horizontal), kSlider);
  // The slider gives transparency, not alpha: 0 at the left is opaque. See SliderAlpha.
  slider_->setRange(0, 255);
  slider_->setValue(0);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(128);
  connect(slider_, &QSlider::sliderReleased, this, &CDialog3DPreview::OnSliderReleased);
  connect(slider_, &QSlider::valueChanged, this, [this] {
    if (!slider_->isSliderDown()) OnSliderReleased();  // keys and clicks on the groove
  });
  auto* grid =
      Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kGridSettingsButton))), kGrid);
  grid->setAutoDefault(false);
  connect(grid, &QPushButton::clicked, this, &CDialog3DPreview::OnGridSettings);
  auto* exit = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kExitButton))), kExit);
  exit->setAutoDefault(false);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelpButton))), kHelp);
  help->setAutoDefault(false);
  // Everything in controls_ is hidden in full size. The drawing area is left out of the list so
  // that it can take the whole window.
  controls_.insert(controls_.end(), {tree_, sliderLabel, slider_, grid, exit, help});

  auto* side = new QVBoxLayout;
  side->addWidget(tree_, 1);
  side->addLayout(buttons);
  side->addLayout(options);
  side->addWidget(sliderLabel);
  side->addWidget(slider_);
  side->addWidget(grid);
  auto* closing = new QHBoxLayout;
  closing->addWidget(exit);
  closing->addWidget(help);
  side->addLayout(closing);

  // If 3D is switched off or Ensure3D fails, a plain widget fills the area. The choices made in
  // the boxes are then held by the dialog alone.
  if (!disabled3D && gl::Ensure3D()) {
    view_ = new CView3DWnd(&model_, this);
    area_ = view_;
  } else {
    area_ = Named(new QWidget, kArea);
  }
  area_->setMinimumSize(200, 200);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(side);
  layout->addWidget(area_, 1);
  controls::help::InstallDialogHelp(this, kDialogId);

  uint32_t background = CView3DWnd::kDefaultBackground;
  if (settings_) background = static_cast<uint32_t>(settings_->GetInt(kBackgroundSection, kBackgroundKey, background));
  if (view_) view_->SetBackgroundColour(background);

  // The mirror is set before the view extents are updated, so that they are taken for the model as
  // shown. All of this precedes InitDeviceObjects, which measures the model for the camera.
  model_.UpdateExtentsAndGrids();
  model_.SetMirror(fullWing_ ? 1 : 0);
  model_.UpdateViewExtents(1);
  if (view_) {
    view_->InitDeviceObjects();
    view_->RestoreDeviceObjects();
    view_->SetFreeView();
  }
  FillTree();
  checks_[kTransparentPlans]->setChecked(model_.picturesTransparent != 0);
  checks_[kHorizontal]->setChecked(view_ ? view_->GetHorizontalView() : horizontal_);
  checks_[kOrthographic]->setChecked(view_ ? view_->GetOrthographic() : orthographic_);
  checks_[kLockRotation]->setChecked(view_ ? view_->GetLockRotation() : lockRotation_);
  ReadChecks();
  // Matches the slider's starting value of 0, which stands for an alpha of 255.
  model_.SetAlpha(255);

  // setCheckState also emits itemChanged, so filling_ keeps FillTree from sending half-built
  // states back to the model.
  connect(tree_, &QTreeWidget::itemChanged, this, [this] {
    if (!filling_) OnTreeChecked();
  });
  connect(tree_, &QTreeWidget::currentItemChanged, this, &CDialog3DPreview::OnTreeSelection);
}

CDialog3DPreview::~CDialog3DPreview() {
  // Nothing stays highlighted in the model the dialog leaves behind.
  if (highlightedPart_ >= 0) model_.HighlightObjects(highlightedPart_, highlightedName_, 0);
}

void CDialog3DPreview::FillTree() {
  filling_ = true;
  tree_->clear();
  // Kept beside the widget items in the same order. OnTreeChecked pairs the two by index, so the
  // tree must not be sorted or rearranged on its own.
  treeItems_ = model_.FillPartsTree();
  const QIcon icons[3] = {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon),
                          style()->standardIcon(QStyle::SP_DesktopIcon)};
  auto make = [&](const PartsTreeItem& item) {
    auto* w = new QTreeWidgetItem(QStringList(platform::qt::ToQ(item.text)));
    w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
    w->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    // An image number outside 0..2 is brought to the nearest icon, so it cannot index past the
    // array.
    w->setIcon(0, icons[std::clamp(item.image, 0, 2)]);
    // For a top-level item this is the part number that OnTreeSelection reads back.
    w->setData(0, Qt::UserRole, item.data);
    return w;
  };
  for (const PartsTreeItem& root : treeItems_) {
    QTreeWidgetItem* r = make(root);
    // Qt derives a root's check state from its children, and checking the root checks them all.
    r->setFlags(r->flags() | Qt::ItemIsAutoTristate);
    for (const PartsTreeItem& child : root.children) r->addChild(make(child));
    tree_->addTopLevelItem(r);
    r->setExpanded(root.expanded);
  }
  filling_ = false;
}

void CDialog3DPreview::OnTreeChecked() {
  for (int i = 0; i < tree_->topLevelItemCount() && i < static_cast<int>(treeItems_.size()); ++i) {
    QTreeWidgetItem* r = tree_->topLevelItem(i);
    PartsTreeItem& root = treeItems_[static_cast<size_t>(i)];
    // A partly checked root counts as checked, as some of its children are still shown. One click
    // on a root can change several items and bring several calls here; the last one leaves the
    // model in the final state.
    root.checked = r->checkState(0) != Qt::Unchecked;
    for (int j = 0; j < r->childCount() && j < static_cast<int>(root.children.size()); ++j)
      root.children[static_cast<size_t>(j)].checked = r->child(j)->checkState(0) == Qt::Checked;
  }
  model_.ApplyPartsTree(treeItems_);
  Draw();
}

// Takes the highlight off the old item before putting it on the new one, so at most one name is
// marked. A root has no parent item and highlights nothing. The red appears in the next frame,
// when Recolour sees the changed flag.
void CDialog3DPreview::OnTreeSelection() {
  if (highlightedPart_ >= 0) model_.HighlightObjects(highlightedPart_, highlightedName_, 0);
  highlightedPart_ = -1;
  highlightedName_.clear();
  QTreeWidgetItem* item = tree_->currentItem();
  if (item && item->parent()) {
    highlightedPart_ = item->parent()->data(0, Qt::UserRole).toInt();
    highlightedName_ = platform::qt::FromQ(item->text(0));
    model_.HighlightObjects(highlightedPart_, highlightedName_, 1);
  }
  model_.SetAlpha(SliderAlpha());
  Draw();
}

// Slider 0 gives alpha 255, 55 gives 200, and 255 gives 0, fully transparent.
int CDialog3DPreview::SliderAlpha() const { return 255 - slider_->value(); }

void CDialog3DPreview::ReadChecks() {
  wireframe_ = checks_[kWireframe]->isChecked();
  transparentPlans_ = checks_[kTransparentPlans]->isChecked();
  horizontal_ = checks_[kHorizontal]->isChecked();
  orthographic_ = checks_[kOrthographic]->isChecked();
  lockRotation_ = checks_[kLockRotation]->isChecked();
  fullWing_ = checks_[kFullWing]->isChecked();
}

// The free view takes the extents with argument 1, the fixed views with 0. They are updated before
// the view is set, because ApplyView is given the model, and this happens even without a view.
void CDialog3DPreview::OnViewButton(int id) {
  if (id == kFree) {
    model_.UpdateViewExtents(1);
    if (view_) view_->SetFreeView();
    return;
  }
  model_.UpdateViewExtents(0);
  if (!view_) return;
  switch (id) {
    case kTop: view_->SetViewXYTop(lockRotation_); break;
    case kLeft: view_->SetViewXZLeft(lockRotation_); break;
    case kFront: view_->SetViewYZFront(lockRotation_); break;
    case kBottom: view_->SetViewXYBottom(lockRotation_); break;
    case kRight: view_->SetViewXZRight(lockRotation_); break;
    case kRear: view_->SetViewYZRear(lockRotation_); break;
    default: break;
  }
}

void CDialog3DPreview::OnOption(int id) {
  // The cases below read the members, not the boxes, so these must be refreshed first.
  ReadChecks();
  switch (id) {
    case kLockRotation:
      if (view_) {
        view_->SetLockRotation(lockRotation_);
        // Locking goes to the top view at once, which keeps an arbitrary rotation from being
        // frozen. Unlocking leaves the view where it is.
        if (lockRotation_) view_->SetViewXYTop(lockRotation_);
      }
      break;
    case kHorizontal:
      if (view_) {
        view_->SetHorizontalView(horizontal_);
        view_->SetFreeView();
      }
      break;
    case kOrthographic:
      if (view_) {
        view_->SetOrthographic(orthographic_);
        view_->RestoreDeviceObjects();
      }
      model_.SetAlpha(SliderAlpha());
      Draw();
      break;
    case kWireframe:
      if (view_) view_->SetWireframe(wireframe_);
      Draw();
      break;
    case kTransparentPlans:
      model_.SetPictureTransparency(transparentPlans_ ? 1 : 0);
      Draw();
      break;
    case kFullWing:
      model_.SetMirror(fullWing_ ? 1 : 0);
      // Adding or removing the mirrored half changes what has to fit in the view, so the extents
      // are updated and the view starts again from free.
      OnViewButton(kFree);
      break;
    default: break;
  }
}

// Reached at the end of a drag and for value changes made without one. Alpha is therefore not
// applied while the handle is moving, which avoids recolouring the buffers at every step.
void CDialog3DPreview::OnSliderReleased() {
  model_.SetAlpha(SliderAlpha());
  Draw();
}

void CDialog3DPreview::OnGridSettings() {
  const uint32_t background = view_ ? view_->GetBackgroundColour() : CView3DWnd::kDefaultBackground;
  CDialGridSettings dialog(model_, background, settings_, this);
  // Runs while the dialog is still open, so Apply shows its result behind it. The caches are
  // dropped because the grids may have been built anew.
  connect(&dialog, &CDialGridSettings::applied, this, [this](uint32_t colour) {
    if (!view_) return;
    view_->SetBackgroundColour(colour);
    view_->RestoreDeviceObjects();
  });
  dialog.exec();
  // Needed after Cancel too: OnZUnderParts may have changed the model without emitting applied.
  if (view_) view_->RestoreDeviceObjects();
}

void CDialog3DPreview::EnterFullSize() {
  // A second call would save the full-screen geometry over the one to return to.
  if (fullSize_) return;
  savedGeometry_ = geometry();
  for (QWidget* w : controls_) w->hide();
  fullSize_ = true;
  showFullScreen();
  Draw();
}

void CDialog3DPreview::LeaveFullSize() {
  showNormal();
  // Comes after showNormal, since the geometry is meant for the window in its normal state.
  setGeometry(savedGeometry_);
  for (QWidget* w : controls_) w->show();
  fullSize_ = false;
  Draw();
}

void CDialog3DPreview::keyPressEvent(QKeyEvent* e) {
  // QDialog closes on Escape. In full size the key must be caught here so that it only leaves that
  // mode; otherwise the base gets it.
  if (fullSize_ && e->key() == Qt::Key_Escape) {
    LeaveFullSize();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Only schedules a paint. Qt merges several requests into one frame, so handlers may call it
// freely after each change.
void CDialog3DPreview::Draw() {
  if (view_) view_->update();
}
