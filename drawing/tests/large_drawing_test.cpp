// Damaged drawings from outside checks: each opens quickly and keeps its entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>

#include "drawing/cad_drawing.h"
#include "drawing/cam_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

class LargeDrawingTest : public ::testing::Test {
 protected:
  LargeDrawingTest() {
    CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp"));
    fs::create_directories(dir_.File("docs"));
  }
  ~LargeDrawingTest() override { CCadDrawing::SetFolders({}, {}); }

  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
  ScopedGeoTolerance tolerance_;
};

// The damaged record's corners lie 1e120 away with negative radii, which
// once blended into ten million outline points, each append recomputing the
// box over all vertices: opening took minutes.
TEST_F(LargeDrawingTest, SmartShapeWithLargeRoundedCornersOpensQuickly) {
  const std::string path = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/large-smart-shape.kv1";
  ASSERT_TRUE(fs::is_regular_file(path)) << "missing fixture " << path;

  CCadDrawing d;
  const double before = CpuSeconds();
  d.Open(path, true, false);  // the records after the shape are damaged too
  const double seconds = CpuSeconds() - before;
  EXPECT_LT(seconds, 1.0);  // a few milliseconds on a quiet machine

  CQvxCurves* entities = d.GetCollection();
  ASSERT_NE(entities, nullptr);
  CQvxCurve* shape = nullptr;
  for (int i = 0; i < entities->GetCount() && !shape; ++i)
    if (entities->GetAt(i)->GetKind() == drawing::kKindSmartShape) shape = entities->GetAt(i);
  ASSERT_NE(shape, nullptr) << "the smart shape was not read";
  const CSmartShapeData* data = shape->GetSmartShapeData();
  ASSERT_NE(data, nullptr);
  EXPECT_LT(data->cornerValues[2], -1e119);  // kept as read: only the outline treats it as no radius
  const GeoPolyline* outline = CurvePolyline(shape->GetCurve(0));
  ASSERT_NE(outline, nullptr);
  // The negative radii make sharp corners: the outline runs through the corners.
  ASSERT_GE(outline->first.count, 4);
  for (const CPoint2D& c : data->corners) {
    bool found = false;
    for (int i = 0; i < outline->first.count && !found; ++i)
      found = outline->first.verts[i].x == c.x && outline->first.verts[i].y == c.y;
    EXPECT_TRUE(found) << c.x << " " << c.y;
  }
}

// Appending points and arcs one at a time stays linear: 300 000 of them take
// well under a second, and the box still holds every vertex and arc bulge.
TEST_F(LargeDrawingTest, LongOutlinesAreBuiltInLinearTime) {
  GeoCurvePtr c = drawing::NewPolylineFromXY(0, 0);
  ASSERT_TRUE(c);
  const int n = 300000;
  const double before = CpuSeconds();
  CPoint2D end(0, 0);
  for (int i = 1; i <= n; ++i) {
    if (i % 1000 == 0) {
      // A half circle bulging up beyond every vertex.
      const CPoint2D to(end.x + 100, end.y);
      ASSERT_TRUE(drawing::PolylineAddArcOrChord(c.get(), CPoint2D(end.x + 50, end.y), to, 50, std::acos(-1.0),
                                                 -std::acos(-1.0)));
      end = to;
    } else {
      const double a = 0.001 * i, r = 1 + 0.0001 * i;
      end = CPoint2D(r * std::cos(a), r * std::sin(a));
      ASSERT_TRUE(drawing::PolylineAddXY(c.get(), end.x, end.y));
    }
  }
  const double seconds = CpuSeconds() - before;
  EXPECT_LT(seconds, 1.0);
  GeoBox box = c->bounds;
  UpdateCurveBounds(c.get());
  EXPECT_EQ(box.xmin, c->bounds.xmin);
  EXPECT_EQ(box.ymin, c->bounds.ymin);
  EXPECT_EQ(box.xmax, c->bounds.xmax);
  EXPECT_EQ(box.ymax, c->bounds.ymax);
  const GeoPolyline* p = CurvePolyline(c.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->first.count, n + 1);
  double top = p->first.verts[0].y;
  for (int i = 0; i < p->first.count; ++i) top = std::max(top, p->first.verts[i].y);
  EXPECT_GT(box.ymax, top + 10);  // the arcs' tops, not only their end points
}

// The raster entity's embedded picture is an MNG cut to four bytes: its
// decoding once read past the picture. It fails with a reason instead.
TEST_F(LargeDrawingTest, RasterWithATruncatedMngFailsToDecodeWithAReason) {
  const std::string path = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/embedded-mng-overflow.kv2";
  ASSERT_TRUE(fs::is_regular_file(path)) << "missing fixture " << path;
  CCamDrawing d;
  const double before = CpuSeconds();
  d.Open(path, true, false);
  CQvxCurves* entities = d.GetCollection();
  ASSERT_NE(entities, nullptr);
  int rasters = 0;
  for (int i = 0; i < entities->GetCount(); ++i) {
    CRasterData* raster = entities->GetAt(i)->GetRaster();
    if (!raster || raster->embedded == 0) continue;
    ++rasters;
    std::string error;
    raster->LoadPicture(&error);
    EXPECT_FALSE(raster->picture);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_GE(rasters, 1);
  EXPECT_LT(CpuSeconds() - before, 1.0);
}

}  // namespace
