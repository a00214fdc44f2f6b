// The OpenGL view under Mesa: colours, culling, lighting, lines and text,
// probed in the captured frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <functional>

#include "preview3d/ui/gl_view.h"

using namespace preview3d;
using namespace preview3d::gl;

namespace {

// Its bytes are uploaded as they are, so the order of position, normal and colour must match
// Layout::Face28.
struct FaceVertex {
  float x, y, z, nx, ny, nz;
  uint32_t colour;  // A8R8G8B8
};
// Six floats and one colour make 24 + 4 bytes. Padding would shift every vertex after the first,
// so it stops the build here.
static_assert(sizeof(FaceVertex) == 28);

// Makes the drawing calls public and hands each frame to a function that the test sets, so the
// buffers are created and released while the scene is being drawn.
class ProbeView : public GlView3D {
 public:
  std::function<void(ProbeView&)> draw;
  using GlView3D::Draw;
  using GlView3D::DrawText;
  using GlView3D::Release;
  using GlView3D::Upload;

 protected:
  void DrawScene() override {
    if (draw) draw(*this);
  }
};

// Covers the middle of the window; counter-clockwise as seen when ccw is set.
std::vector<FaceVertex> Triangle(uint32_t colour, bool ccw, float nz = -1) {
  std::vector<FaceVertex> v = {{-0.8f, -0.8f, 0.5f, 0, 0, nz, colour},
                               {0.8f, -0.8f, 0.5f, 0, 0, nz, colour},
                               {0.0f, 0.8f, 0.5f, 0, 0, nz, colour}};
  // Swapping two corners reverses the winding but covers the same pixels, so a difference in the
  // picture comes from culling alone.
  if (!ccw) std::swap(v[1], v[2]);
  return v;
}

class GlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The outcome of the OpenGL check lasts for the session, so it is cleared before each test to
    // keep one test's result out of the next.
    ResetSessionForTests();
    if (!Ensure3D()) GTEST_SKIP() << "no OpenGL here: " << CheckOpenGL().reason;
    view.resize(64, 64);
    // Blue marks pixels where nothing was drawn. The tests draw in other colours.
    view.SetBackground(0, 0, 255);
  }
  void TearDown() override { ResetSessionForTests(); }
  QRgb Centre() {
    const QImage frame = view.Capture();
    EXPECT_FALSE(frame.isNull());
    // The failed expectation above does not stop the test, so a null frame yields 0, which equals
    // neither opaque red nor opaque blue.
    return frame.isNull() ? 0 : frame.pixel(32, 32);
  }
  ProbeView view;
};

TEST_F(GlViewTest, VertexColoursAndCullingByScreenWinding) {
  struct Case {
    bool ccw;
    // The cull value names the winding that is thrown away, so a counter-clockwise triangle
    // vanishes under CounterClockwise and stays under Clockwise.
    Cull cull;
    bool drawn;
  } cases[] = {{true, Cull::None, true},        {false, Cull::None, true},
               {true, Cull::CounterClockwise, false}, {true, Cull::Clockwise, true},
               {false, Cull::CounterClockwise, true}, {false, Cull::Clockwise, false}};
  for (const Case& c : cases) {
    view.draw = [&](ProbeView& v) {
      const auto tri = Triangle(0xFFFF0000, c.ccw);
      const BufferId id = v.Upload(Layout::Face28, tri.data(), tri.size() * sizeof(FaceVertex));
      DrawState s;
      // With lighting off the vertex colour reaches the frame unchanged, which allows the exact
      // comparison.
      s.lighting = false;
      s.cull = c.cull;
      v.Draw(id, Primitive::Triangles, 0, 3, s);
      v.Release(id);
    };
    const QRgb p = Centre();
    if (c.drawn)
      EXPECT_EQ(p, qRgb(255, 0, 0)) << c.ccw << " " << static_cast<int>(c.cull);
    else
      EXPECT_EQ(p, qRgb(0, 0, 255)) << c.ccw << " " << static_cast<int>(c.cull);
  }
}

TEST_F(GlViewTest, RowVectorMatricesMoveThePictureAsTheyDo) {
  // A small triangle round the middle, moved right by the world matrix and
  // seen through a left-handed camera and projection.
  view.SetView(Mat4::LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
  // A width of 2 maps x from -1 to 1 onto the window, and the camera 10 units back puts the
  // triangle between the near plane 1 and the far plane 100. Moved by 0.6, the triangle spans 0.4
  // to 0.8 and leaves the middle pixel blue.
  view.SetProjection(Mat4::OrthoLH(2, 2, 1, 100));
  view.draw = [](ProbeView& v) {
    std::vector<FaceVertex> tri = {{-0.2f, -0.2f, 0, 0, 0, -1, 0xFFFF0000},
                                   {0.2f, -0.2f, 0, 0, 0, -1, 0xFFFF0000},
                                   {0, 0.2f, 0, 0, 0, -1, 0xFFFF0000}};
    const BufferId id = v.Upload(Layout::Face28, tri.data(), tri.size() * sizeof(FaceVertex));
    DrawState s;
    s.lighting = false;
    s.world = Mat4::Translation(0.6f, 0, 0);
    v.Draw(id, Primitive::Triangles, 0, 3, s);
    v.Release(id);
  };
  const QImage frame = view.Capture();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame.pixel(32, 32), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(32 + 19, 32), qRgb(255, 0, 0));  // x 0.6 of the half width 32
}

TEST_F(GlViewTest, TheLightBrightensFacesTurnedToItOnly) {
  Light light;
  light.direction = {0, 0, 1};  // travels away from the viewer
  view.SetLight(light);
  QRgb seen[2];
  for (int facing = 0; facing < 2; ++facing) {
    view.draw = [&](ProbeView& v) {
      // Both passes share the same corners and winding and differ only in the normal. At -1 it
      // points against the light's travel and is lit, at 1 it is turned away.
      const auto tri = Triangle(0xFFFFFFFF, true, facing ? -1.0f : 1.0f);
      const BufferId id = v.Upload(Layout::Face28, tri.data(), tri.size() * sizeof(FaceVertex));
      DrawState s;
      // Without the highlight, the reading holds just the diffuse and ambient parts.
      s.specular = false;
      v.Draw(id, Primitive::Triangles, 0, 3, s);
      v.Release(id);
    };
    seen[facing] = Centre();
  }
  EXPECT_EQ(qRed(seen[1]), 255);
  // Turned away: the ambient light on the material's ambient colour (no red).
  EXPECT_EQ(qRed(seen[0]), 0);
  EXPECT_NEAR(qGreen(seen[0]), 10, 1);
}

TEST_F(GlViewTest, LinesTakeTheMaterialAndTextLandsOverTheFrame) {
  view.draw = [](ProbeView& v) {
    // Four bare positions form a horizontal and a vertical line through the middle. They carry no
    // colour, so the material has to supply it.
    const float line[] = {-1, 0, 0.5f, 1, 0, 0.5f, 0, -1, 0.5f, 0, 1, 0.5f};
    const BufferId id = v.Upload(Layout::Point12, line, sizeof line);
    DrawState s;
    s.material.emissive = {1, 1, 0, 1};
    // Zero ambient keeps the yellow to the emissive part.
    s.material.ambient = {0, 0, 0, 1};
    v.Draw(id, Primitive::Lines, 0, 4, s);
    v.Release(id);
    v.DrawText(2, 2, "XYZ", Qt::red);
  };
  const QImage frame = view.Capture();
  ASSERT_FALSE(frame.isNull());
  int yellow = 0, red = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb p = frame.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 50) ++yellow;
      // The text starts at (2, 2), so red is sought in the top rows alone. The low green limit
      // keeps the yellow lines out of this count.
      if (y < 20 && qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++red;
    }
  EXPECT_GT(yellow, 60);  // two crossing lines of 64 pixels
  EXPECT_GT(red, 5);
}

}  // namespace
