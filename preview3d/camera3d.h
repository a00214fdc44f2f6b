#pragma once
// Camera maths of the 3D views: 4 x 4 float matrices in the row-vector
// convention (a point is a row, p' = p · M, so in A · B the transform A acts
// first), left-handed cameras, unit quaternions and the arcball that turns
// mouse drags into a rotation and wheel steps into a zoom.
//
// The OpenGL layer hands these matrices to its shader as they are; only the
// depth range is remapped there.

#include <array>

namespace preview3d {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

struct Mat4 {
  std::array<std::array<float, 4>, 4> m{};  // m[row][column]; row 3 holds the translation

  static Mat4 Identity();
  static Mat4 Translation(float x, float y, float z);
  static Mat4 Scaling(float x, float y, float z);
  // A looks at the point at from eye, up roughly along up.
  static Mat4 LookAtLH(const Vec3f& eye, const Vec3f& at, const Vec3f& up);
  static Mat4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
  static Mat4 OrthoLH(float width, float height, float zNear, float zFar);

  // False, with out untouched, when the matrix cannot be inverted.
  bool Inverse(Mat4& out) const;
  Vec3f TransformCoord(const Vec3f& p) const;  // with the divide by w
};

// a acts first, then b.
Mat4 operator*(const Mat4& a, const Mat4& b);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  // The rotation this quaternion stands for, as a row-vector matrix.
  Mat4 RotationMatrix() const;
  Quat Normalized() const;
};

// The rotation a, then the rotation b.
Quat Then(const Quat& a, const Quat& b);
// The rotation by angle (radians) about the unit axis.
Quat AxisAngle(const Vec3f& axis, float angle);

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

// Window pixel (y down) and depth 0 .. 1 of a point under world · view · projection.
Vec3f Project(const Vec3f& p, const Viewport& viewport, const Mat4& worldViewProjection);
// The model point at window pixel (sx, sy) and depth sz; false when the
// matrix cannot be inverted.
bool Unproject(float sx, float sy, float sz, const Viewport& viewport, const Mat4& worldViewProjection, Vec3f& out);

// Mouse rotation and zoom. Dragging with the left button turns the model (a
// sphere of the given radius over the window, or two fixed axes in the
// horizontal mode); the wheel moves it along z by the zoom step per notch.
class ArcBall {
 public:
  void Reset();
  void SetWindow(int width, int height, float radius = 1.0f);
  void SetLock(bool lock) { lock_ = lock; }
  bool Locked() const { return lock_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool Horizontal() const { return horizontal_; }
  void SetZoomStep(float step) { zoomStep_ = step; }

  void SetQuatNow(const Quat& q) { now_ = down_ = q; }
  const Quat& QuatNow() const { return now_; }
  void SetTranslation(const Mat4& t) { translation_ = t; }
  const Mat4& Translation() const { return translation_; }
  Mat4 RotationMatrix() const { return now_.RotationMatrix(); }

  // Returns true when the event changed the rotation or zoom.
  bool BeginDrag(int x, int y);
  bool Drag(int x, int y);
  bool EndDrag();
  bool Wheel(int notches);
  bool Dragging() const { return dragging_; }

 private:
  Vec3f ScreenToVector(float x, float y) const;

  int width_ = 1, height_ = 1;
  float radius_ = 1.0f;
  float zoomStep_ = 10.0f;
  bool lock_ = false, horizontal_ = false, dragging_ = false;
  int downX_ = 0, downY_ = 0;
  Vec3f downPoint_;
  Quat down_, now_;
  Mat4 translation_ = Mat4::Identity();
};

}  // namespace preview3d
