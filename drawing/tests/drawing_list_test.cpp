/*
 * Checks that a drawing list joins the extents of its drawings, using real files saved in a
 * temporary folder. SaveLine writes a drawing with one line and returns its path; the test then
 * mixes a drawing known only by path, one without a file and one already open. The fixture points
 * the static drawing folders at its own directory and resets them at the end, so no test leaves
 * its paths to the next.
 */
#include "drawing/drawing_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

class DrawingListTest : public ::testing::Test {
 protected:
  DrawingListTest() { CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp")); }
  ~DrawingListTest() override { CCadDrawing::SetFolders({}, {}); }

  std::string SaveLine(const std::string& name, CPoint2D a, CPoint2D b) {
    auto c = std::make_unique<CQvxCurves>();
    CQvxCurve& line = *c->GetAt(c->AddNew());
    line.SetKind(kKindLine);
    line.SetAsLine(a, b);
    CCadDrawing d;
    d.Initialize({}, std::move(c));
    const std::string path = dir_.File(name);
    EXPECT_EQ(d.Save(path, false), 1);
    return path;
  }

  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
  ScopedGeoTolerance tolerance_;
};

TEST_F(DrawingListTest, ExtentsJoinTheDrawingsAndDropThoseWhoseFileIsGone) {
  CDrawingList list;
  EXPECT_TRUE(list.GetExtents().IsNull());
  list.AddNewCadDrawing()->SetFilePath(SaveLine("a.kv1", CPoint2D(0, 0), CPoint2D(10, 5)));
  list.AddNewCadDrawing()->SetFilePath(dir_.File("gone.kv1"));
  CCadDrawing* opened = list.AddNewCadDrawing();
  ASSERT_EQ(opened->Open(SaveLine("b.kv1", CPoint2D(-3, 2), CPoint2D(4, 20)), true, false), 1);
  ui_.answers.push_back(platform::Answer::No);  // the user does not look for it

  const CRectD e = list.GetExtents();
  EXPECT_TRUE(ui_.Saw("not found."));
  ASSERT_EQ(list.GetCount(), 2);
  // The drawing without a file sat at index 1, so the opened one moves from 2 to 1.
  EXPECT_EQ(list.GetAt(1), opened);
  // The union of (0,0)-(10,5) and (-3,2)-(4,20): left and top come from b.kv1, right and bottom
  // from a.kv1.
  EXPECT_DOUBLE_EQ(e.left, -3);
  EXPECT_DOUBLE_EQ(e.right, 10);
  EXPECT_DOUBLE_EQ(e.bottom, 0);
  EXPECT_DOUBLE_EQ(e.top, 20);
  EXPECT_TRUE(list.Validate());
}

}  // namespace
