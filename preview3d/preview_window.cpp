/*
 * Turns the model's extents, parts and camera into matrices, vertex data, a draw list and text,
 * without drawing anything itself. ApplyView loads the arcball, FrameWorld joins the arcball to
 * the model's centre, and FrameProjection then takes that world matrix, because its clip planes
 * and orthographic height depend on the z translation in it. The model is only read; what lasts
 * between calls is the arcball, the caller's rememberedHeight and the anchor of MeasureReadout.
 * PointUnderMouse delivers a point in the form MeasureReadout::Move takes.
 */
#include "preview3d/preview_window.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/string_table.h"
#include "platform/text.h"

namespace preview3d {

double LargestViewSpan(const CDati3DView& model) {
  const auto& e = model.viewExtents;
  return std::max({e[1] - e[0], e[3] - e[2], e[5] - e[4]});
}

double CameraDistance(const CDati3DView& model) { return kCameraDistanceFactor * LargestViewSpan(model); }

// With the eye on +z, up along -y keeps +x pointing right and +y down in the left-handed view. The
// distance must not be 0, or eye and target coincide and no direction is left.
Mat4 InitialView(double distance) {
  return Mat4::LookAtLH({0, 0, static_cast<float>(distance)}, {0, 0, 0}, {0, -1, 0});
}

// The quaternions are of unit length, so they turn without scaling. The free view leaves the
// switch and gets the oblique one at the end.
Quat FixedViewQuaternion(ViewMode3D mode) {
  constexpr float h = 0.7071068f;
  switch (mode) {
    case ViewMode3D::XYTop: return {0, 0, 0, 1};
    case ViewMode3D::XZLeft: return {h, 0, 0, h};
    case ViewMode3D::YZFront: return {0.5f, 0.5f, -0.5f, 0.5f};
    case ViewMode3D::XYBottom: return {1, 0, 0, 0};
    case ViewMode3D::XZRight: return {0, h, -h, 0};
    case ViewMode3D::YZRear: return {0.5f, -0.5f, 0.5f, 0.5f};
    case ViewMode3D::Free: break;
  }
  return {0.5527590f, 0.2944100f, -0.3814150f, 0.6799280f};
}

void ApplyView(ArcBall& arcball, ViewMode3D mode, const CDati3DView& model) {
  // Read before Reset and set again after it, so a change of view keeps the lock whatever Reset
  // does to it.
  const bool locked = arcball.Locked();
  arcball.Reset();
  arcball.SetLock(locked);
  arcball.SetQuatNow(FixedViewQuaternion(mode));
  Mat4 t = Mat4::Translation(-model.centre[0], -model.centre[1], -model.centre[2]);
  // Uses the x maximum, not the x span: with the default extents z moves by -500 + 500 = 0.
  if (mode == ViewMode3D::Free) t = t * Mat4::Translation(0, 0, model.viewExtents[1] / 2);
  arcball.SetTranslation(t);
}

// The leftmost factor acts first. The model turns about its own centre, because the centre sits at
// the origin while the rotation is applied; the arcball translation comes last and so is not
// rotated.
Mat4 FrameWorld(const Vec3f& lookAt, const CDati3DView& model, const ArcBall& arcball) {
  const auto& c = model.centre;
  return Mat4::Translation(lookAt.x, lookAt.y, lookAt.z) * Mat4::Translation(-c[0], -c[1], -c[2]) *
         arcball.RotationMatrix() * Mat4::Translation(c[0], c[1], c[2]) * arcball.Translation();
}

Mat4 FrameProjection(const FrameCamera& camera, const Mat4& world, const CDati3DView& model, int& rememberedHeight) {
  const float dx = camera.eye.x - camera.lookAt.x, dy = camera.eye.y - camera.lookAt.y,
              dz = camera.eye.z - camera.lookAt.z;
  const float a = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The translation is in the last row, so this is how far the model has moved along z towards the
  // eye.
  const float g = world.m[3][2];
  const float h = a + std::fabs(g);
  // Raising both sizes to 1 avoids a division by zero and a zero aspect for a window without area.
  const float aspect = static_cast<float>(std::max(camera.width, 1)) / static_cast<float>(std::max(camera.height, 1));
  if (!camera.orthographic) return Mat4::PerspectiveFovLH(std::numbers::pi_v<float> / 4, aspect, 0.01f * h, 2 * h);
  // Seeded before v is tested, so even a first frame with the model behind the eye has a height:
  // spans 1200, 300 and 60 give 520.
  if (rememberedHeight == 0) {
    const auto& e = model.viewExtents;
    rememberedHeight = static_cast<int>(((e[1] - e[0]) + (e[3] - e[2]) + (e[5] - e[4])) / 3);
  }
  // With a = 1750 and g = 500 the view is 1250 high. The fraction is dropped only in the
  // remembered value, not in v.
  float v = a - g;
  if (v > 0)
    rememberedHeight = static_cast<int>(v);
  else
    v = static_cast<float>(rememberedHeight);
  if (v <= 0) v = 1;  // a flat model before any frame: keep the matrix finite
  return Mat4::OrthoLH(v * aspect, v, 0.001f * h, 10 * h);
}

float AxisLength(const CDati3DView& model) {
  constexpr double kShortest = 20.0;  // mm, so that the axes stay visible on small parts
  return static_cast<float>(std::max(LargestViewSpan(model) / 15, kShortest));
}

std::vector<float> AxesVertices(float axisLength) {
  static constexpr float kUnit[18][3] = {
      {0, 0, 0},      {0.5f, 0, 0},        {0, 0, 0},       {0, 0.5f, 0},        {0, 0, 0},         {0, 0, 0.5f},
      {0.5f, 0, 0},   {0.45f, -0.05f, 0},  {0.5f, 0, 0},    {0.45f, 0.05f, 0},   {0, 0.5f, 0},      {0.05f, 0.45f, 0},
      {0, 0.5f, 0},   {-0.05f, 0.45f, 0},  {0, 0, 0.5f},    {-0.05f, 0, 0.45f},  {0, 0, 0.5f},      {0.05f, 0, 0.45f}};
  std::vector<float> out;
  out.reserve(54);
  // Unit tips lie at 0.5, hence the factor 2: for length 20 the tip is at 20 and the arrowhead
  // ends at 18, 2 to either side.
  for (const auto& p : kUnit)
    for (float c : p) out.push_back(c * 2 * axisLength);
  return out;
}

std::vector<DrawItem> DrawSequence(const CDati3DView& model) {
  std::vector<DrawItem> out;
  const bool backwards = model.picturesTransparent != 0;
  const int solidAlpha = model.SolidAlpha(), pictureAlpha = model.PictureAlpha();
  const int partCount = model.parts.GetSize();
  // Appends the items of one kind whose draw order equals the pass. An item with a draw order
  // below 0 or above maxDrawOrder is therefore never listed. Running backwards changes the order
  // of visiting, not the stored index.
  auto list = [&](int part, DrawItem::Kind kind, int size, int pass, auto drawOrderOf) {
    for (int k = 0; k < size; ++k) {
      const int i = backwards ? size - 1 - k : k;
      if (drawOrderOf(i) == pass)
        out.push_back({kind, part, i, kind == DrawItem::kPicture ? pictureAlpha : solidAlpha});
    }
  };
  for (int pass = 0; pass <= model.maxDrawOrder; ++pass)
    for (int k = 0; k < partCount; ++k) {
      const int p = backwards ? partCount - 1 - k : k;
      const Part3D& part = model.parts[p];
      // Only the part's flag is tested here; the visible flag of an item is not.
      if (!part.shown) continue;
      auto mesh = [&](int i) { return part.meshes[i].drawOrder; };
      auto object = [&](int i) { return part.objects[i].drawOrder; };
      auto smooth = [&](int i) { return part.smoothMeshes[i].drawOrder; };
      auto picture = [&](int i) { return part.pictures[i].drawOrder; };
      if (!backwards) {
        list(p, DrawItem::kMesh, part.meshes.GetSize(), pass, mesh);
        list(p, DrawItem::kObject, part.objects.GetSize(), pass, object);
        list(p, DrawItem::kSmoothMesh, part.smoothMeshes.GetSize(), pass, smooth);
      } else {
        list(p, DrawItem::kSmoothMesh, part.smoothMeshes.GetSize(), pass, smooth);
        list(p, DrawItem::kObject, part.objects.GetSize(), pass, object);
        list(p, DrawItem::kMesh, part.meshes.GetSize(), pass, mesh);
      }
      // Pictures follow the solids of their part and pass in both directions.
      list(p, DrawItem::kPicture, part.pictures.GetSize(), pass, picture);
    }
  // Parts ranked in the order they are first drawn; the later, the nearer.
  std::vector<int> rank(static_cast<size_t>(partCount), -1);
  int drawn = 0;
  for (const DrawItem& item : out)
    if (int& r = rank[static_cast<size_t>(item.part)]; r < 0) r = drawn++;
  // Three drawn parts get layers 2, 1, 0. With 40, the first nine share layer 31. Parts without
  // items keep rank -1, which is never read.
  for (DrawItem& item : out)
    item.depthLayer = std::min(drawn - 1 - rank[static_cast<size_t>(item.part)], kMostDepthLayers - 1);
  // Items of a part by the order they are drawn in, the later the nearer;
  // items that look alike share a layer, as their meeting shows nothing
  // (and a change of depth offset at every draw is slow in some drivers).
  const auto look = [&](const DrawItem& item) -> int64_t {
    const Part3D& part = model.parts[item.part];
    // Colours are 0 or more, highlighted items -1 and pictures -2 or less, so the three groups
    // cannot be mistaken for one another.
    const auto of = [](Colorref colour, int highlighted) { return highlighted ? -1 : static_cast<int64_t>(colour); };
    switch (item.kind) {
      case DrawItem::kMesh: return of(part.meshes[item.index].colour, part.meshes[item.index].highlighted);
      case DrawItem::kSmoothMesh:
        return of(part.smoothMeshes[item.index].colour, part.smoothMeshes[item.index].highlighted);
      case DrawItem::kObject: return of(part.objects[item.index].colour, part.objects[item.index].highlighted);
      case DrawItem::kPicture: return -2 - item.index;
    }
    return 0;
  };
  std::vector<int> layer(static_cast<size_t>(partCount), 0);
  std::vector<std::optional<int64_t>> after(static_cast<size_t>(partCount));
  // Walks from the last drawn item back, comparing each with the next one of its part. Drawn as
  // red, red, blue, red, the items get layers 2, 2, 1, 0; beyond layer 3 they share it.
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    const size_t p = static_cast<size_t>(it->part);
    const int64_t l = look(*it);
    if (after[p] && *after[p] != l) layer[p] = std::min(layer[p] + 1, kMostItemLayers - 1);
    after[p] = l;
    it->itemLayer = layer[p];
  }
  return out;
}

std::string MeasureReadout::Move(ViewMode3D mode, double x, double y, double z) {
  const double p[3] = {x, y, z};
  int a = 0, b = 1;
  switch (mode) {
    case ViewMode3D::XYTop:
    case ViewMode3D::XYBottom: a = 0, b = 1; break;
    case ViewMode3D::XZLeft:
    case ViewMode3D::XZRight: a = 0, b = 2; break;
    case ViewMode3D::YZFront:
    case ViewMode3D::YZRear: a = 1, b = 2; break;
    case ViewMode3D::Free: return {};
  }
  static constexpr const char* kAxis[3] = {"x", "y", "z"};
  char text[200];
  std::snprintf(text, sizeof text, "%s: %.2lfmm - %s: %.2lfmm", kAxis[a], p[a], kAxis[b], p[b]);
  std::string out = text;
  if (fixed_) {
    const double da = p[a] - anchor_[a], db = p[b] - anchor_[b];
    // The loaded format must take a number, then twice an axis name and a number, in this order.
    // Anchor (10, 20) and point (13, 24) give 5, x 3, y 4.
    out += platform::text::StrFormat(platform::LoadText(platform::text_id::kPreviewDistanceStatus).c_str(),
                                     std::sqrt(da * da + db * db), kAxis[a], da, kAxis[b], db);
  } else {
    // Until a click, the anchor follows the mouse, so Click need only flip the flag. All three
    // coordinates are kept, so the anchor still serves after a switch to another fixed view.
    std::copy(p, p + 3, anchor_);
  }
  return out;
}

bool PointUnderMouse(ViewMode3D mode, float x, float y, const Viewport& viewport, const Mat4& worldViewProjection,
                     double out[3]) {
  Vec3f nearPoint, farPoint;
  if (!Unproject(x, y, 0, viewport, worldViewProjection, nearPoint) ||
      !Unproject(x, y, 1, viewport, worldViewProjection, farPoint))
    return false;
  const double p0[3] = {nearPoint.x, nearPoint.y, nearPoint.z}, p1[3] = {farPoint.x, farPoint.y, farPoint.z};
  // The free view also falls to the plane z = 0.
  int k = 2;
  if (mode == ViewMode3D::XZLeft || mode == ViewMode3D::XZRight) k = 1;
  if (mode == ViewMode3D::YZFront || mode == ViewMode3D::YZRear) k = 0;
  const double d = p1[k] - p0[k];
  if (std::fabs(d) < 1e-9) return false;
  // From z = 100 to z = -300, t is 0.25. It is not limited to 0 to 1, so the plane may be met
  // outside the clip range.
  const double t = -p0[k] / d;
  for (int i = 0; i < 3; ++i) out[i] = p0[i] + t * (p1[i] - p0[i]);
  // Removes the rounding left on the plane's own axis.
  out[k] = 0;
  return true;
}

}  // namespace preview3d
