// The preview window's camera, views, drawing order and readouts.

#include <gtest/gtest.h>

#include <cmath>

#include "preview3d/preview_window.h"

using namespace preview3d;

namespace {

void SpanModel(CDati3DView& model, float x, float y, float z) {
  model.viewExtents = {0, x, 0, y, 0, z};
  model.centre = {x / 2, y / 2, z / 2};
}

TEST(PreviewWindow, CameraStandsOffByTheLargestSpanAndAxesFollowIt) {
  CDati3DView model(nullptr);
  SpanModel(model, 400, 120, 30);
  EXPECT_DOUBLE_EQ(CameraDistance(model), 700.0);
  // The view puts the origin 700 mm in front of the eye.
  EXPECT_NEAR(InitialView(CameraDistance(model)).TransformCoord({0, 0, 0}).z, 700, 1e-3);
  EXPECT_FLOAT_EQ(AxisLength(model), 26.666666f);
  SpanModel(model, 290, 100, 10);
  EXPECT_FLOAT_EQ(AxisLength(model), 20.0f);  // below 300 mm the axes stay 20 mm long
  const auto axes = AxesVertices(20);
  ASSERT_EQ(axes.size(), 54u);
  EXPECT_FLOAT_EQ(axes[3], 20);    // the x axis ends 20 mm out
  EXPECT_FLOAT_EQ(axes[22], -2);   // first arrowhead line: (20, 0, 0) - (18, -2, 0)
}

TEST(PreviewWindow, FixedViewsBringTheCentreToTheOriginAndTheFreeViewTowardsTheEye) {
  CDati3DView model(nullptr);
  SpanModel(model, 400, 200, 40);
  ArcBall ball;
  for (ViewMode3D mode : {ViewMode3D::XYTop, ViewMode3D::XZLeft, ViewMode3D::YZFront, ViewMode3D::XYBottom,
                          ViewMode3D::XZRight, ViewMode3D::YZRear}) {
    ApplyView(ball, mode, model);
    const Vec3f c = FrameWorld({0, 0, 0}, model, ball).TransformCoord({200, 100, 20});
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
    EXPECT_NEAR(c.z, 0, 1e-3);
  }
  // Top view: no turn. Left view: a quarter turn about x, so +y goes to +z.
  ApplyView(ball, ViewMode3D::XZLeft, model);
  const Vec3f up = FrameWorld({0, 0, 0}, model, ball).TransformCoord({200, 110, 20});
  EXPECT_NEAR(up.z, 10, 1e-3);
  ApplyView(ball, ViewMode3D::Free, model);
  EXPECT_NEAR(FrameWorld({0, 0, 0}, model, ball).TransformCoord({200, 100, 20}).z, 200, 1e-3);
  // The lock survives a change of view.
  ball.SetLock(true);
  ApplyView(ball, ViewMode3D::XYTop, model);
  EXPECT_TRUE(ball.Locked());
}

TEST(PreviewWindow, OrthographicHeightKeepsTheLastGoodValueWhenTheModelPassesTheEye) {
  CDati3DView model(nullptr);
  SpanModel(model, 300, 150, 30);
  FrameCamera camera{{0, 0, 700}, {0, 0, 0}, true, 800, 400};
  int remembered = 0;
  const Mat4 p1 = FrameProjection(camera, Mat4::Translation(0, 0, 100), model, remembered);
  EXPECT_EQ(remembered, 600);
  EXPECT_NEAR(p1.m[1][1], 2.0f / 600, 1e-7);
  EXPECT_NEAR(p1.m[0][0], 2.0f / 1200, 1e-7);
  // Moved 800 mm towards the camera: a - g < 0, the 600 stays.
  const Mat4 p2 = FrameProjection(camera, Mat4::Translation(0, 0, 800), model, remembered);
  EXPECT_EQ(remembered, 600);
  EXPECT_NEAR(p2.m[1][1], 2.0f / 600, 1e-7);
  // Before any good frame the mean span is used.
  remembered = 0;
  FrameProjection(camera, Mat4::Translation(0, 0, 900), model, remembered);
  EXPECT_EQ(remembered, 160);
}

TEST(PreviewWindow, DrawSequenceRunsPassByPassAndBackwardsForTransparentPictures) {
  CDati3DView model(nullptr);
  Part3D* a = model.parts.FindOrAdd("A", true);
  Part3D* b = model.parts.FindOrAdd("B", true);
  a->meshes.AddMesh();
  a->objects.AddObject()->drawOrder = 1;
  a->pictures.AddPicture();
  b->meshes.AddMesh();
  b->objects.AddObject();
  model.parts.FindOrAdd("Hidden", true)->meshes.AddMesh();
  model.parts[2].shown = 0;
  model.maxDrawOrder = 1;
  model.alpha = 100;
  using K = DrawItem;
  struct Want {
    DrawItem::Kind kind;
    int part, alpha;
  };
  auto check = [&](const std::vector<Want>& want) {
    const auto got = DrawSequence(model);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      EXPECT_EQ(got[i].part, want[i].part) << i;
      EXPECT_EQ(got[i].alpha, want[i].alpha) << i;
    }
  };
  // The part first drawn lies one depth layer under the one drawn after it.
  auto layers = [&] {
    std::vector<int> out;
    for (const DrawItem& item : DrawSequence(model)) out.push_back(item.depthLayer);
    return out;
  };
  check({{K::kMesh, 0, 100}, {K::kPicture, 0, 255}, {K::kMesh, 1, 100}, {K::kObject, 1, 100}, {K::kObject, 0, 100}});
  EXPECT_EQ(layers(), (std::vector<int>{1, 1, 0, 0, 1}));
  model.picturesTransparent = 1;
  check({{K::kObject, 1, 255}, {K::kMesh, 1, 255}, {K::kMesh, 0, 255}, {K::kPicture, 0, 100}, {K::kObject, 0, 255}});
  EXPECT_EQ(layers(), (std::vector<int>{1, 1, 0, 0, 0}));
  // Past the deepest layer the earlier parts share it.
  for (int i = 0; i < kMostDepthLayers + 4; ++i) model.parts.FindOrAdd("P" + std::to_string(i), true)->meshes.AddMesh();
  model.picturesTransparent = 0;
  const std::vector<int> many = layers();
  EXPECT_EQ(many.front(), kMostDepthLayers - 1);
  EXPECT_EQ(many.back(), kMostDepthLayers - 1);  // part A's object of the second pass
  EXPECT_EQ(many[many.size() - 2], 0);           // the last part's mesh
}

// Items of one part lie in item layers within the part's depth layer: the
// later drawn, the nearer, items of one colour together; every item of a
// part nearer than every item of the part drawn before it.
TEST(PreviewWindow, ItemsOfOnePartTakeItemLayersWithinItsDepthLayer) {
  CDati3DView model(nullptr);
  Part3D* first = model.parts.FindOrAdd("Block", true);
  const Colorref colours[] = {1, 2, 3, 4, 5, 5, 6};  // the last two surfaces alike
  for (Colorref c : colours) first->meshes.AddMesh()->colour = c;
  model.parts.FindOrAdd("Sheeting", true)->meshes.AddMesh();
  std::vector<int> items, steps;
  for (const DrawItem& item : DrawSequence(model)) {
    items.push_back(item.itemLayer);
    steps.push_back(item.DepthSteps());
  }
  const int deepest = kMostItemLayers - 1;
  EXPECT_EQ(items, (std::vector<int>{deepest, deepest, deepest, 2, 1, 1, 0, 0}));
  EXPECT_EQ(steps.back(), 0);
  EXPECT_EQ(steps[steps.size() - 2], kMostItemLayers);  // the block's last item, one part layer deeper
  // A highlighted item stands apart from its like.
  first->meshes[5].highlighted = 1;
  EXPECT_EQ(DrawSequence(model)[4].itemLayer, 2);
}

TEST(PreviewWindow, ReadoutFollowsTheMouseAndAClickMeasuresFromTheAnchor) {
  MeasureReadout r;
  EXPECT_EQ(r.Move(ViewMode3D::XYTop, 10, 20, 5), "x: 10.00mm - y: 20.00mm");
  r.Click();
  EXPECT_EQ(r.Move(ViewMode3D::XYTop, 13, 24, 0), "x: 13.00mm - y: 24.00mm - Dist: 5.00mm dx: 3.00mm - dy: 4.00mm");
  EXPECT_EQ(r.Move(ViewMode3D::XZRight, 13, 0, 24), "x: 13.00mm - z: 24.00mm - Dist: 19.24mm dx: 3.00mm - dz: 19.00mm");
  EXPECT_EQ(r.Move(ViewMode3D::YZFront, 0, 20, 5), "y: 20.00mm - z: 5.00mm - Dist: 0.00mm dy: 0.00mm - dz: 0.00mm");
  EXPECT_EQ(r.Move(ViewMode3D::Free, 1, 2, 3), "");
  r.Click();  // released: the anchor follows again
  EXPECT_EQ(r.Move(ViewMode3D::XYTop, 1, 2, 3), "x: 1.00mm - y: 2.00mm");
}

TEST(PreviewWindow, PointUnderMouseMeetsTheViewPlane) {
  CDati3DView model(nullptr);
  SpanModel(model, 400, 200, 40);
  ArcBall ball;
  ApplyView(ball, ViewMode3D::XYTop, model);
  const Viewport vp{0, 0, 800, 600};
  const Mat4 world = FrameWorld({0, 0, 0}, model, ball);
  const Mat4 view = InitialView(CameraDistance(model));
  for (bool ortho : {false, true}) {
    int remembered = 0;
    const Mat4 projection = FrameProjection({{0, 0, 700}, {0, 0, 0}, ortho, 800, 600}, world, model, remembered);
    const Mat4 wvp = world * view * projection;
    const Vec3f s = Project({250, 60, 0}, vp, wvp);
    double p[3];
    ASSERT_TRUE(PointUnderMouse(ViewMode3D::XYTop, s.x, s.y, vp, wvp, p));
    EXPECT_NEAR(p[0], 250, 0.05);
    EXPECT_NEAR(p[1], 60, 0.05);
    EXPECT_EQ(p[2], 0);
  }
}

}  // namespace
