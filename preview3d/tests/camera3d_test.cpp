// Camera maths: rotations, projections and the arcball, against hand-worked values.

#include <gtest/gtest.h>

#include <cmath>

#include "preview3d/camera3d.h"

using namespace preview3d;

namespace {

void ExpectNear(const Vec3f& a, const Vec3f& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

constexpr float kH = 0.7071068f;

TEST(Camera3D, QuaternionsTurnPointsAsTheirAxisAndAngleSay) {
  struct Case {
    Quat q;
    Vec3f in, out;
  } cases[] = {
      {{kH, 0, 0, kH}, {0, 1, 0}, {0, 0, 1}},   // a quarter turn about x
      {{0, kH, 0, kH}, {0, 0, 1}, {1, 0, 0}},   // about y
      {{0, 0, kH, kH}, {1, 0, 0}, {0, 1, 0}},   // about z
      {{1, 0, 0, 0}, {0, 1, 2}, {0, -1, -2}},   // a half turn about x
      {{0, 0, 0, 1}, {3, 4, 5}, {3, 4, 5}},
  };
  for (const Case& c : cases) ExpectNear(c.q.RotationMatrix().TransformCoord(c.in), c.out);
  // Then(a, b) is the matrix of a followed by the matrix of b.
  const Quat a{kH, 0, 0, kH}, b{0, 0, kH, kH};
  const Vec3f p{1, 2, 3};
  ExpectNear(Then(a, b).RotationMatrix().TransformCoord(p), (a.RotationMatrix() * b.RotationMatrix()).TransformCoord(p));
  ExpectNear(AxisAngle({0, 0, 1}, 3.14159265f / 2).RotationMatrix().TransformCoord({1, 0, 0}), {0, 1, 0});
}

TEST(Camera3D, LeftHandedCameraAndProjectionRoundTrip) {
  // The eye 700 mm out on +z, looking at the origin, up along -y.
  const Mat4 view = Mat4::LookAtLH({0, 0, 700}, {0, 0, 0}, {0, -1, 0});
  ExpectNear(view.TransformCoord({0, 0, 0}), {0, 0, 700});
  const Viewport vp{0, 0, 800, 600};
  for (const Mat4& projection :
       {Mat4::PerspectiveFovLH(3.14159265f / 4, 800.0f / 600, 2, 10000), Mat4::OrthoLH(800, 600, 2, 10000)}) {
    const Mat4 wvp = view * projection;
    // The origin lands in the middle of the window.
    const Vec3f centre = Project({0, 0, 0}, vp, wvp);
    EXPECT_NEAR(centre.x, 400, 1e-3);
    EXPECT_NEAR(centre.y, 300, 1e-3);
    EXPECT_GT(centre.z, 0);
    EXPECT_LT(centre.z, 1);
    const Vec3f p{30, -45, 12};
    const Vec3f s = Project(p, vp, wvp);
    Vec3f back;
    ASSERT_TRUE(Unproject(s.x, s.y, s.z, vp, wvp, back));
    ExpectNear(back, p, 0.05f);
  }
  Mat4 singular;
  Vec3f out{7, 7, 7};
  EXPECT_FALSE(Unproject(1, 1, 0, vp, singular, out));
}

TEST(Camera3D, ArcballTurnsByDragsZoomsByWheelAndHoldsWhenLocked) {
  ArcBall ball;
  ball.SetWindow(400, 400);
  ball.SetZoomStep(25);
  ball.BeginDrag(200, 200);
  EXPECT_TRUE(ball.Drag(300, 200));
  ball.EndDrag();
  const Quat q = ball.QuatNow();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
  EXPECT_LT(q.w, 0.999f);  // it turned
  EXPECT_NEAR(q.x, 0, 1e-5);  // a horizontal drag turns about the vertical axis only
  EXPECT_NEAR(q.z, 0, 1e-5);

  EXPECT_TRUE(ball.Wheel(2));
  EXPECT_FLOAT_EQ(ball.Translation().m[3][2], 50);

  ball.SetLock(true);
  ball.BeginDrag(200, 200);
  EXPECT_FALSE(ball.Drag(100, 50));
  EXPECT_FLOAT_EQ(ball.QuatNow().w, q.w);

  ball.Reset();
  ball.SetLock(false);
  ball.SetHorizontal(true);
  ball.BeginDrag(200, 200);
  ball.Drag(200, 300);  // vertical drag: about the horizontal axis
  EXPECT_NEAR(ball.QuatNow().y, 0, 1e-5);
  EXPECT_GT(std::fabs(ball.QuatNow().x), 0.1f);
}

}  // namespace
