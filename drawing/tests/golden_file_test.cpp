// The drawing file is compared byte for byte with files checked in under
// tests/data/golden. They were written by the code that first defined the
// format; a difference means files written before would no longer read or
// write the same. Only when the format is meant to change are they written
// anew: run the tests once with VELKOR_WRITE_GOLDEN=1 and check the result in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drawing/cad_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "drawing/zip_archive.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

const std::string kGoldenDir = std::string(VELKOR_TEST_DATA_DIR) + "/golden";
constexpr size_t kMaxEntry = size_t{1} << 24;

bool WritingGolden() {
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  return flag && std::string_view(flag) == "1";
}

// The one entry of a zipped drawing; fails the test when there is none.
std::vector<uint8_t> ArchiveEntry(const std::vector<uint8_t>& archive) {
  std::string error;
  auto entry = zip::ReadFirstEntry(archive, kMaxEntry, &error);
  EXPECT_TRUE(entry) << error;
  if (!entry) return {};
  EXPECT_EQ(entry->name, "a.dat");
  return std::move(entry->bytes);
}

class GoldenDrawingTest : public ::testing::Test {
 protected:
  GoldenDrawingTest() { CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp")); }
  ~GoldenDrawingTest() override { CCadDrawing::SetFolders({}, {}); }

  // Every entity kind and table, with every value that would otherwise come
  // from the clock or the program settings fixed.
  void Fill(CCadDrawing& d) {
    FillDrawing(d);
    d.fileHistory.creationTime = 1700000000;
    d.fileHistory.NumMaxItems = 20;
    d.fileHistory.TipoCartella = 1;
    d.fileHistory.CartellaCustom = "ribs";
    d.fileHistory.TipoSave = 0;
    d.fileHistory.TipoSaveAs = 1;
    CFileHistoryItem* item = d.fileHistory.AddItem();
    item->time = 1700000100;
    item->path = "history/1.kv1";
    d.settings.basePoint = CPoint2D(2, 3);
    d.background.fadeColour = 0x00808080;
  }

  // The file a save writes.
  std::vector<uint8_t> Saved(CCadDrawing& d, bool compress, const std::string& name) {
    const std::string path = dir_.File(name);
    EXPECT_EQ(d.Save(path, compress), 1);
    return FileBytes(path);
  }

  // The golden file's bytes; with the flag set, what was written replaces it.
  std::vector<uint8_t> Golden(const std::string& name, const std::vector<uint8_t>& written) {
    const std::string path = kGoldenDir + "/" + name;
    if (WritingGolden()) {
      fs::create_directories(kGoldenDir);
      EXPECT_TRUE(platform::WriteFileAtomically(path, written));
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << "missing golden file " << path;
    return bytes;
  }

  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
  ScopedGeoTolerance tolerance_;
  ScopedLinearTolerance linearTolerance_{kDefaultLinearTolerance};
};

// The plain file is compared whole. A zipped file carries the time of the
// save in its entry, so of that the entry is compared.
TEST_F(GoldenDrawingTest, WritingTheDrawingGivesTheGoldenBytes) {
  CCadDrawing d;
  Fill(d);
  const auto plain = Saved(d, false, "plain.kv1");
  const auto zipped = Saved(d, true, "zipped.kv1");
  const auto golden = Golden("every_kind.kv1", plain);
  ASSERT_FALSE(golden.empty());
  EXPECT_TRUE(plain == golden) << "plain drawing differs from " << kGoldenDir << "/every_kind.kv1";
  const auto goldenZip = Golden("every_kind_zipped.kv1", zipped);
  ASSERT_FALSE(goldenZip.empty());
  EXPECT_TRUE(ArchiveEntry(zipped) == ArchiveEntry(goldenZip));
  EXPECT_TRUE(ArchiveEntry(goldenZip) == golden);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(GoldenDrawingTest, ReadingAndWritingAGoldenFileKeepsItsBytes) {
  const auto golden = FileBytes(kGoldenDir + "/every_kind.kv1");
  ASSERT_FALSE(golden.empty()) << "missing golden file " << kGoldenDir << "/every_kind.kv1";
  for (const char* name : {"every_kind.kv1", "every_kind_zipped.kv1"}) {
    SCOPED_TRACE(name);
    CCadDrawing d;
    ASSERT_EQ(d.Open(kGoldenDir + "/" + name, true, false), 1);
    EXPECT_EQ(d.GetCollection()->GetCount(), kEveryKindCount);
    EXPECT_TRUE(Saved(d, false, "again.kv1") == golden);
    EXPECT_TRUE(ArchiveEntry(Saved(d, true, "again_zipped.kv1")) == golden);
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// A spline drawn before the entity took the kernel's curve keeps its defining
// points in the file and reopens as the kernel's curve through them.
TEST_F(GoldenDrawingTest, ASplineOfAnOlderDrawingReopensAsTheKernelsCurveThroughItsPoints) {
  CCadDrawing d;
  ASSERT_EQ(d.Open(kGoldenDir + "/every_kind.kv1", true, false), 1);
  int splines = 0;
  for (int i = 0; i < d.GetCollection()->GetCount(); ++i) {
    const CQvxCurve& e = *d.GetCollection()->GetAt(i);
    if (e.GetKind() != kKindSpline) continue;
    ++splines;
    ASSERT_EQ(e.GetSplineData()->points.GetSize(), 3);
    EXPECT_EQ(e.GetSplineData()->endTangents, 1);
    EXPECT_TRUE(IsKernelSplineOfItsPoints(e));
  }
  EXPECT_EQ(splines, 1);
}

}  // namespace
