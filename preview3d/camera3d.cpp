/*
 * Builds the matrices and rotations that carry model points to window pixels and back, and turns
 * mouse input into such transforms. The product of world, view and projection goes to Project or
 * Unproject, which undo one another. The arcball keeps its rotation as a quaternion and its zoom
 * as a translation matrix. BeginDrag has to come before Drag, since a drag is reckoned from the
 * state stored when the button went down.
 */
#include "preview3d/camera3d.h"

#include <cmath>
#include <numbers>

namespace preview3d {

namespace {

Vec3f Sub(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f CrossV(const Vec3f& a, const Vec3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged instead of being divided by zero.
Vec3f Unit(const Vec3f& v) {
  const float len = std::sqrt(Dot(v, v));
  return len > 0 ? Vec3f{v.x / len, v.y / len, v.z / len} : v;
}

}  // namespace

Mat4 Mat4::Identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Mat4 Mat4::Translation(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[3] = {x, y, z, 1};
  return r;
}

Mat4 Mat4::Scaling(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// The three axes fill the columns, so a row vector times the matrix gives its coordinates along
// them, and row 3 moves eye to the origin. up must not be parallel to the line of sight, or the
// cross product for xAxis vanishes.
Mat4 Mat4::LookAtLH(const Vec3f& eye, const Vec3f& at, const Vec3f& up) {
  const Vec3f zAxis = Unit(Sub(at, eye));
  const Vec3f xAxis = Unit(CrossV(up, zAxis));
  const Vec3f yAxis = CrossV(zAxis, xAxis);
  Mat4 r;
  r.m[0] = {xAxis.x, yAxis.x, zAxis.x, 0};
  r.m[1] = {xAxis.y, yAxis.y, zAxis.y, 0};
  r.m[2] = {xAxis.z, yAxis.z, zAxis.z, 0};
  r.m[3] = {-Dot(xAxis, eye), -Dot(yAxis, eye), -Dot(zAxis, eye), 1};
  return r;
}

// w receives the view z, so the divide by w shrinks distant things, and depth comes out as 0 at
// zNear and 1 at zFar: with 1 and 100, z = 100 gives (10000 - 100) / 99 / 100 = 1. zNear and zFar
// must differ.
Mat4 Mat4::PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY / 2), xScale = yScale / aspect;
  Mat4 r;
  r.m[0][0] = xScale;
  r.m[1][1] = yScale;
  r.m[2][2] = zFar / (zFar - zNear);
  r.m[2][3] = 1;
  r.m[3][2] = -zNear * zFar / (zFar - zNear);
  return r;
}

Mat4 Mat4::OrthoLH(float width, float height, float zNear, float zFar) {
  Mat4 r = Identity();
  r.m[0][0] = 2 / width;
  r.m[1][1] = 2 / height;
  r.m[2][2] = 1 / (zFar - zNear);
  r.m[3][2] = zNear / (zNear - zFar);
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

bool Mat4::Inverse(Mat4& out) const {
  // Gauss-Jordan in double: the view matrices of a large model lose too much in float.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) return false;
    if (pivot != c)
      for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
    const double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  // out is written after the last failure exit, and may be this matrix itself, as m was copied
  // into a.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
  return true;
}

Vec3f Mat4::TransformCoord(const Vec3f& p) const {
  float v[4];
  for (int j = 0; j < 4; ++j) v[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
  const float w = v[3] != 0 ? v[3] : 1.0f;
  return {v[0] / w, v[1] / w, v[2] / w};
}

// Expects a unit quaternion. A quarter turn about z has z = w = 0.7071, so row 0 becomes (0, 1,
// 0): the x axis turns onto y.
Mat4 Quat::RotationMatrix() const {
  Mat4 r = Mat4::Identity();
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y + z * w);
  r.m[0][2] = 2 * (x * z - y * w);
  r.m[1][0] = 2 * (x * y - z * w);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z + x * w);
  r.m[2][0] = 2 * (x * z + y * w);
  r.m[2][1] = 2 * (y * z - x * w);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Quat Quat::Normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  return len > 0 ? Quat{x / len, y / len, z / len, w / len} : Quat{};
}

Quat Then(const Quat& a, const Quat& b) {
  // Hamilton product b·a: a's rotation acts first.
  return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
          b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

Quat AxisAngle(const Vec3f& axis, float angle) {
  const float s = std::sin(angle / 2);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)};
}

Vec3f Project(const Vec3f& p, const Viewport& viewport, const Mat4& worldViewProjection) {
  const Vec3f ndc = worldViewProjection.TransformCoord(p);
  // The y term is flipped because window rows count downwards: in an 800 x 600 viewport at 0, 0
  // the ndc point (0, 1) lands on pixel (400, 0).
  return {viewport.x + (ndc.x + 1) * viewport.width / 2, viewport.y + (1 - ndc.y) * viewport.height / 2, ndc.z};
}

bool Unproject(float sx, float sy, float sz, const Viewport& viewport, const Mat4& worldViewProjection, Vec3f& out) {
  Mat4 inverse;
  if (!worldViewProjection.Inverse(inverse)) return false;
  const Vec3f ndc{2 * (sx - viewport.x) / viewport.width - 1, 1 - 2 * (sy - viewport.y) / viewport.height, sz};
  out = inverse.TransformCoord(ndc);
  return true;
}

void ArcBall::Reset() {
  down_ = now_ = Quat{};
  translation_ = Mat4::Identity();
  dragging_ = false;
}

void ArcBall::SetWindow(int width, int height, float radius) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  radius_ = radius;
}

// Maps a pixel onto a unit sphere. In a 200 x 200 window with radius 1, pixel (150, 100) gives
// (-0.5, 0, 0.866); pixels beyond the sphere's outline are pulled onto its rim with z = 0.
Vec3f ArcBall::ScreenToVector(float x, float y) const {
  Vec3f v{-(x - width_ / 2.0f) / (radius_ * width_ / 2.0f), (y - height_ / 2.0f) / (radius_ * height_ / 2.0f), 0};
  const float mag = v.x * v.x + v.y * v.y;
  if (mag > 1) {
    const float scale = 1 / std::sqrt(mag);
    v.x *= scale;
    v.y *= scale;
  } else {
    v.z = std::sqrt(1 - mag);
  }
  return v;
}

bool ArcBall::BeginDrag(int x, int y) {
  if (lock_) return false;
  dragging_ = true;
  downX_ = x;
  downY_ = y;
  down_ = now_;
  downPoint_ = ScreenToVector(static_cast<float>(x), static_cast<float>(y));
  return false;
}

// The rotation is rebuilt from down_ at each move, so rounding does not pile up and coming back to
// the start pixel restores the orientation.
bool ArcBall::Drag(int x, int y) {
  if (!dragging_ || lock_) return false;
  if (horizontal_) {
    // A drag across the whole width turns by a half turn.
    const float perPixel = std::numbers::pi_v<float> / static_cast<float>(width_);
    const Quat aboutVertical = AxisAngle({0, 1, 0}, -static_cast<float>(x - downX_) * perPixel);
    const Quat aboutHorizontal = AxisAngle({1, 0, 0}, static_cast<float>(y - downY_) * perPixel);
    now_ = Then(Then(down_, aboutVertical), aboutHorizontal).Normalized();
    return true;
  }
  const Vec3f current = ScreenToVector(static_cast<float>(x), static_cast<float>(y));
  const Vec3f axis = CrossV(downPoint_, current);
  // Cross and dot product of two unit vectors make a quaternion of twice the angle between them,
  // so 30 degrees on the sphere turn the model by 60.
  now_ = Then(down_, Quat{axis.x, axis.y, axis.z, Dot(downPoint_, current)}).Normalized();
  return true;
}

bool ArcBall::EndDrag() {
  const bool was = dragging_;
  dragging_ = false;
  return was;
}

bool ArcBall::Wheel(int notches) {
  if (notches == 0) return false;
  translation_ = translation_ * Mat4::Translation(0, 0, zoomStep_ * static_cast<float>(notches));
  return true;
}

}  // namespace preview3d
