/*
 * Checks that a CCamDrawing survives saving and reopening, that files it cannot accept are refused
 * with a message, and that backup naming and unit conversion hold. Most tests fill a drawing, take
 * its bytes with DrawingImage, write a file, open it in a second drawing and compare the bytes
 * again. The fixture's dir_ supplies the paths, and ui_ records the messages, which pile up until
 * a test clears them.
 */
#include "drawing/cam_drawing.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

class CamDrawingTest : public DrawingFilesTest {
 protected:

  void Fill(CCamDrawing& d) {
    FillDrawing(d);
    d.camSettings.stockX = 500;
    d.camSettings.stockOption = 2;
    d.camSettings.basePoint = CPoint2D(4, 5);
  }

  // Opening a drawing can change the global tolerance scale. GoogleTest builds a new fixture for
  // each test, so this guard spans exactly one.
  ScopedGeoTolerance tolerance_;
};

TEST_F(CamDrawingTest, ProjectRoundTripsPlainAndCompressed) {
  CCamDrawing d;
  Fill(d);
  const auto image = DrawingImage(d);
  // The explicit length 9 keeps the zero byte after the version; without it the string would end
  // after eight characters.
  ASSERT_EQ(std::string(image.begin(), image.begin() + 9), std::string("kv2V0.03\0", 9));
  // Without toolpaths the file ends with an empty list.
  const std::vector<uint8_t> emptyList = {5, 0, 0, 0, 'v', '1', '.', '0', '0', 0, 0, 0, 0};
  ASSERT_GE(image.size(), emptyList.size());
  // 13 bytes: a four-byte length of 5, the five characters "v1.00" and a four-byte count of 0.
  EXPECT_TRUE(std::equal(emptyList.begin(), emptyList.end(), image.end() - 13));
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const std::string path = dir_.File(compress ? "zip.kv2" : "plain.kv2");
    ASSERT_EQ(d.Save(path, compress), 1);
    CCamDrawing back;
    ASSERT_EQ(back.Open(path, true, false), 1);
    EXPECT_EQ(DrawingImage(back), image);
    EXPECT_EQ(back.camSettings.stockX, 500);
    EXPECT_EQ(back.camSettings.stockOption, 2);
    EXPECT_EQ(back.savedViewSet, 1);
    EXPECT_EQ(back.GetCollection()->GetCount(), d.GetCollection()->GetCount());
  }
}

TEST_F(CamDrawingTest, StoredToolpathListIsWrittenBackWhole) {
  CCamDrawing d;
  Fill(d);
  auto bytes = DrawingImage(d);
  // Cuts off the 13-byte empty list so that the one below takes its place; this works only while
  // the list is the last section.
  bytes.resize(bytes.size() - 13);
  // A list of one record this model does not read yet.
  const std::vector<uint8_t> list = {5, 0, 0, 0, 'v', '1', '.', '0', '0', 1, 0, 0, 0, 5, 0, 0, 0,
                                     'v', '1', '.', '0', '1', 42, 43, 44};
  bytes.insert(bytes.end(), list.begin(), list.end());
  const std::string path = dir_.File("paths.kv2");
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
  CCamDrawing back;
  ASSERT_EQ(back.Open(path, true, false), 1);
  // The section is kept with its own length, version and count, 25 bytes here, not just the
  // record's.
  EXPECT_EQ(back.toolpathSection, list);
  EXPECT_EQ(DrawingImage(back), bytes);
}

TEST_F(CamDrawingTest, EachReaderRefusesTheOtherFile) {
  CCamDrawing cam;
  Fill(cam);
  CCadDrawing cad;
  FillDrawing(cad);
  const std::string camPath = dir_.File("p.kv2"), cadPath = dir_.File("d.kv1");
  ASSERT_EQ(cam.Save(camPath, false), 1);
  ASSERT_EQ(cad.Save(cadPath, false), 1);
  CCadDrawing cadReader;
  EXPECT_EQ(cadReader.Open(camPath, true, false), 0);
  EXPECT_TRUE(ui_.Saw("Unknown file format"));
  // Both refusals use the same words, so a message left from the first would satisfy the second
  // check.
  ui_.messages.clear();
  CCamDrawing camReader;
  EXPECT_EQ(camReader.Open(cadPath, true, false), 0);
  EXPECT_TRUE(ui_.Saw("Unknown file format"));
}

// Stored toolpath arcs whose bulge puts a tiny chord on a circle no number
// holds (milling the stock along them once cast a NaN to a grid cell): the
// file is refused as damaged, by name, at once.
TEST_F(CamDrawingTest, AStoredToolpathArcPastAnyCircleIsRefusedAsDamage) {
  for (const char* name : {"toolpath-arc-bulge-huge-milling.kv2", "toolpath-arc-bulge-nan-milling.kv2"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/" + name;
    // Open also returns 0 for a missing file, so without this check an absent fixture would look
    // like a refusal.
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing fixture " << path;
    ui_.messages.clear();
    CCamDrawing d;
    // std::clock counts processor time, so time spent waiting on a busy machine does not use up
    // the limit.
    const std::clock_t start = std::clock();
    EXPECT_EQ(d.Open(path, true, false), 0);
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 1.0);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("The file is damaged or cut short:"), std::string::npos) << ui_.messages[0].text;
    EXPECT_NE(ui_.messages[0].text.find(path), std::string::npos) << ui_.messages[0].text;
  }
}

TEST_F(CamDrawingTest, UntitledBackupIsAKv2Backup) {
  CCamDrawing d;
  d.Initialize({}, nullptr);
  const std::string backup = d.GetBackupPath();
  EXPECT_EQ(fs::path(backup).parent_path(), fs::path(dir_.File("docs")));
  EXPECT_EQ(fs::path(backup).extension(), ".bck2");
  EXPECT_EQ(fs::path(backup).stem().string().rfind("unnamed", 0), 0u);
}

TEST_F(CamDrawingTest, MachiningOriginAndMillimetres) {
  CCamDrawing d;
  EXPECT_EQ(d.ToMillimetres(3, 2), 1.0);  // no collection yet
  EXPECT_FALSE(d.IsInch());
  auto c = std::make_unique<CQvxCurves>();
  c->unitFactor = 25.4;
  c->unitScale = 2.0;
  // The move leaves c null, so the polyline below is added through GetCollection.
  d.Initialize({}, std::move(c));
  EXPECT_EQ(d.GetMachiningOrigin().x, 0.0);
  EXPECT_EQ(d.GetMachiningOrigin().y, 0.0);
  AddPolyline(*d.GetCollection(), {{3, 4}, {10, 8}});
  ASSERT_NE(d.GetCollection()->FindById(1), nullptr);
  // The origin is (3, 4) negated, both the polyline's first vertex and its lowest x and y.
  EXPECT_DOUBLE_EQ(d.GetMachiningOrigin().x, -3);
  EXPECT_DOUBLE_EQ(d.GetMachiningOrigin().y, -4);
  EXPECT_TRUE(d.IsInch());
  // Fits 2 * 25.4 / 4 = 12.7. With -1 the collection's unitScale fits as the divisor: 2 * 25.4 / 2
  // = 25.4.
  EXPECT_DOUBLE_EQ(d.ToMillimetres(2, 4), 12.7);
  EXPECT_DOUBLE_EQ(d.ToMillimetres(2, -1), 25.4);
}

}  // namespace
