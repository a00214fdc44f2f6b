// The plan picture's calibration and the wing meshes joined for the exchange files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/picture_mesh_operations.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

// The two marked points lie 800 pixels apart across the picture and stand for a wing length of
// 1000 mm, so 1000 / 800 = 1.25 mm per pixel. Every expected coordinate below follows from that
// factor.
class PictureCalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    CProgetto& p = *project;
    p.ESISTE_IMMAGINE = 1;
    p.LunghezzaMM = 1000.0;
    p.SizeImmaginePixelCx = 1200;
    p.SizeImmaginePixelCy = 1000;
    p.Punto1ImmaginePixelX = 100;
    p.Punto1ImmaginePixelY = 100;
    p.Punto2ImmaginePixelX = 900;
    p.Punto2ImmaginePixelY = 400;
  }
  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
};

TEST_F(PictureCalibrationTest, PixelPointsBecomeMillimetresWithYUpwards) {
  CProgetto& p = *project;
  ASSERT_TRUE(UpdateImageScale(p));
  EXPECT_DOUBLE_EQ(ImageMillimetresPerPixel(p), 1.25);
  EXPECT_DOUBLE_EQ(p.Punto1ImmagineMM.x, 125.0);
  // The offset of the first point stays in: 900 * 1.25 = 1125, not the bare wing length of 1000.
  EXPECT_DOUBLE_EQ(p.Punto2ImmagineMM.x, 1125.0);
  // 900 and 600 pixels above the bottom edge.
  EXPECT_DOUBLE_EQ(p.Punto1ImmagineMM.y, 1125.0);
  EXPECT_DOUBLE_EQ(p.Punto2ImmagineMM.y, 750.0);
  // The rectangle covers the whole picture and not just the span between the points: 1200 * 1.25 =
  // 1500 wide, 1000 * 1.25 = 1250 high.
  const CRectD r = PlanPictureRectangle(p);
  EXPECT_DOUBLE_EQ(r.right, 1500.0);
  EXPECT_DOUBLE_EQ(r.top, 1250.0);
}

TEST_F(PictureCalibrationTest, PointsAtTheSamePixelXAreRefusedAndTheScaleKept) {
  CProgetto& p = *project;
  ASSERT_TRUE(UpdateImageScale(p));
  // The points still differ in y, by 600 pixels. The scale comes from the horizontal distance
  // alone, so that does not help.
  p.Punto2ImmaginePixelX = 100;
  p.Punto2ImmaginePixelY = 700;
  const CPoint2D before1 = p.Punto1ImmagineMM, before2 = p.Punto2ImmagineMM;
  std::string error;
  EXPECT_FALSE(UpdateImageScale(p, &error));
  // The message has to name the pixel column both points share.
  EXPECT_NE(error.find("100"), std::string::npos) << error;
  EXPECT_EQ(p.Punto1ImmagineMM.x, before1.x);
  EXPECT_EQ(p.Punto1ImmagineMM.y, before1.y);
  EXPECT_EQ(p.Punto2ImmagineMM.x, before2.x);
  EXPECT_EQ(p.Punto2ImmagineMM.y, before2.y);
  EXPECT_DOUBLE_EQ(ImageMillimetresPerPixel(p), 1.0);  // never a division by zero
}

TEST_F(PictureCalibrationTest, WithoutAPictureThePointsSpanTheHalfWing) {
  CProgetto& p = *project;
  p.ESISTE_IMMAGINE = 0;
  ASSERT_TRUE(UpdateImageScale(p));
  EXPECT_EQ(p.Punto1ImmagineMM.x, 0.0);
  EXPECT_EQ(p.Punto2ImmagineMM.x, 1000.0);
  EXPECT_EQ(p.Punto2ImmagineMM.y, 0.0);
  // The pixel size and points given in SetUp are wiped as well, so no stale calibration stays
  // behind.
  EXPECT_EQ(p.SizeImmaginePixelCy, 0);
  EXPECT_EQ(p.Punto2ImmaginePixelX, 0);
  EXPECT_EQ(ImageMillimetresPerPixel(p), 1.0);
  Part3D part;
  EXPECT_EQ(PlacePlanPicture(p, part, 0.0), nullptr);
  EXPECT_TRUE(part.pictures.IsEmpty());
}

TEST_F(PictureCalibrationTest, ThePictureTileIsPlacedOnceOverItsRectangle) {
  CProgetto& p = *project;
  ASSERT_TRUE(UpdateImageScale(p));
  Part3D part;
  PlacePlanPicture(p, part, -2.0);
  // The repeated call must hand back a usable tile without adding a second picture to the part.
  Picture3D* tile = PlacePlanPicture(p, part, -2.0);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(part.pictures.GetSize(), 1);
  ASSERT_EQ(tile->tiles.size(), 1u);
  // Corner 2 is the far corner, at the right and top of the calibrated rectangle. The height
  // passed in becomes the z of the tile.
  EXPECT_DOUBLE_EQ(tile->tiles[0]->Corner(2).x, 1500.0);
  EXPECT_DOUBLE_EQ(tile->tiles[0]->Corner(2).y, 1250.0);
  EXPECT_EQ(tile->tiles[0]->Corner(0).z, -2.0);
}

// One triangle per list, lying at x = 10 * (list + 1), facing +z.
class WingMeshesTest : public PictureCalibrationTest {
 protected:
  void SetUp() override {
    PictureCalibrationTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      const double x = 10.0 * (i + 1);
      lists[i].AddMesh()->triangles.Add(CPoint3D(x, 0, 0), CPoint3D(x + 1, 0, 0), CPoint3D(x, 1, 0));
    }
  }
  WingMeshLists lists;
  Mesh3D target;
};

TEST_F(WingMeshesTest, CompletenessAndTheHalfWingDistance) {
  struct Case {
    const char* what;
    int emptyList;  // -1: all hold one mesh
    double distance;
    int mode;
    bool ok;
  };
  const Case cases[] = {
      {"check only", -1, 0.0, -1, true},
      {"third list is not used", 2, 0.0, 0, true},
      {"fourth list empty", 3, 0.0, 0, false},
      {"first list empty, check only", 0, 0.0, -1, false},
      {"half wings apart, joined", -1, 50.0, 2, false},
      {"half wings apart, one half", -1, 50.0, 0, true},
      {"unknown mode", -1, 0.0, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WingMeshLists l;
    // Each case fills fresh lists from the fixture's triangles, because one list may have to stay
    // empty.
    for (int i = 0; i < 5; ++i)
      if (i != c.emptyList) l[i].AddMesh()->triangles.Append(lists[i][0].triangles);
    project->DistanzaFraSemialiMM = c.distance;
    Mesh3D t;
    EXPECT_EQ(AppendWingMeshes(*project, l, t, c.mode), c.ok);
    // A check alone, an unknown mode and a refusal must leave the target untouched, even where the
    // call returns true.
    if (c.mode < 0 || c.mode > 2 || !c.ok) {
      EXPECT_TRUE(t.triangles.IsEmpty());
    }
  }
}

TEST_F(WingMeshesTest, HalfWingModesAppendFourMeshesAndMirrorOutwards) {
  ASSERT_TRUE(AppendWingMeshes(*project, lists, target, 0));
  ASSERT_EQ(target.triangles.GetSize(), 4);
  // Lists 1, 2, 4 and 5 go in, at x = 10, 20, 40 and 50, so index 2 holds the triangle at 40.
  EXPECT_EQ(target.triangles[2].Vertex(0).x, 40.0);  // the third list is left out
  Mesh3D mirrored;
  ASSERT_TRUE(AppendWingMeshes(*project, lists, mirrored, 1));
  ASSERT_EQ(mirrored.triangles.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    // Mirrored at x = 0, the first triangle runs from -11 to -10.
    EXPECT_LT(mirrored.triangles[i].MaxX(), 0.0);
    // A reflection alone would turn the face inwards (-z); the turned winding keeps it.
    EXPECT_GT(mirrored.triangles[i].GetFaceNormal().z, 0.5);
  }
}

TEST_F(WingMeshesTest, BothHalvesJoinThreeMeshesAndTheirMirrorImage) {
  ASSERT_TRUE(AppendWingMeshes(*project, lists, target, 2));
  ASSERT_EQ(target.triangles.GetSize(), 6);
  // The joined wing takes lists 1, 2 and 5, then the same three mirrored. Lists 3 and 4 stay out.
  const double expectedX[6] = {10, 20, 50, -10, -20, -50};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(target.triangles[i].Vertex(0).x, expectedX[i]) << i;
  // The lists themselves are left as they were.
  EXPECT_EQ(lists[0][0].triangles[0].Vertex(0).x, 10.0);
}

}  // namespace
