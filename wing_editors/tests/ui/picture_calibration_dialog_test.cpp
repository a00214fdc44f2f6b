// Plan picture calibration on generated PNG and TIFF plans: the right-half
// rule, the rib rotation, cropping after calibrating, what OK writes, and the
// pictures and drawings it refuses.

#include "wing_editors/ui/picture_calibration_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "imaging/image.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace cid = platform::command_id;

namespace {

using wing_editors::CalibrationMode;
using wing_editors::PixelPoint;
namespace id = platform::text_id;

// A white plan with a black trailing edge line across it.
std::string WritePlan(const platform::testing::TempDir& dir, const std::string& name, int w, int h) {
  // 24 bits, so a pixel takes three bytes and column x starts at 3 * x.
  imaging::Image plan(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = plan.Row(y) + 3 * x;
      // Row h / 2 is black: for a plan 100 high that is row 50, where the calibration clicks are
      // placed.
      p[0] = p[1] = p[2] = (y == h / 2) ? 0 : 255;
    }
  const std::string path = dir.File(name);
  // The file type follows the extension, so the same helper writes PNG and TIFF plans.
  EXPECT_TRUE(imaging::SaveFile(plan, path, imaging::TypeFromPath(path)));
  return path;
}

// Matches the start of a message only, so a text followed by details such as a path still counts.
bool Shown(const platform::testing::RecordingUserInteraction& ui, int textId) {
  for (const auto& m : ui.messages)
    if (m.text.rfind(platform::LoadText(textId), 0) == 0) return true;
  return false;
}

class CalibrationTest : public ::testing::Test {
 protected:
  // Points are given in picture pixels and converted to the viewer's client coordinates, so tests
  // need not know the zoom.
  void Click(CDialPictureCalibration& d, PixelPoint p) { d.Viewer()->ClickAt(d.Viewer()->ToClient(p)); }
  platform::testing::RecordingUserInteraction ui;
  platform::testing::TempDir dir;
};

// Runs the whole path for both formats: a refused calibration, a flip, an accepted one, a crop,
// then OK and a reread of the saved file.
TEST_F(CalibrationTest, ALeftHalfIsRefusedUntilFlippedAndCroppingKeepsTheCalibration) {
  for (const char* name : {"plan.png", "plan.tif"}) {
    SCOPED_TRACE(name);
    // The recorder outlives the loop pass, so the first format's messages would otherwise satisfy
    // the second one's check.
    ui.messages.clear();
    const std::string saved = dir.File(std::string("View_") + name);
    CDialPictureCalibration dialog(true, WritePlan(dir, name, 200, 100), saved);
    ASSERT_TRUE(dialog.Model().HasPicture());
    EXPECT_EQ(dialog.Model().transparency, 128);

    dialog.RunCommand(cid::kCalibrationCalibrate);
    Click(dialog, {150, 50});
    Click(dialog, {20, 50});  // the left half: the root lies right of the tip
    EXPECT_TRUE(Shown(ui, id::kCalibrationNeedsRightHalf));
    EXPECT_FALSE(dialog.Model().Calibrated());
    // OK stays disabled while there is no calibration.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("id1")->isEnabled());

    dialog.RunCommand(cid::kCalibrationFlipH);  // flip horizontally, then again
    dialog.RunCommand(cid::kCalibrationCalibrate);
    // This time the second point lies right of the first, 150 against 20. A horizontal flip keeps
    // the rows, so row 50 is still black.
    Click(dialog, {20, 50});
    Click(dialog, {150, 50});
    ASSERT_TRUE(dialog.Model().Calibrated());
    EXPECT_EQ(dialog.StatusText().toStdString(), platform::LoadText(id::kCalibrationReady));
    // Copied before the crop, which shifts the model's own points.
    const PixelPoint first = dialog.Model().First(), second = dialog.Model().Second();

    dialog.RunCommand(cid::kCalibrationCrop);
    Click(dialog, {10, 10});
    Click(dialog, {190, 90});
    ASSERT_TRUE(dialog.Model().Calibrated());
    // Read back from the model and not assumed to be (10, 10), since the clicks pass through
    // client pixels. With that corner, a first point of (20, 50) becomes (10, 40).
    const PixelPoint corner = dialog.Model().CropCorner();
    EXPECT_EQ(dialog.Model().First(), (PixelPoint{first.x - corner.x, first.y - corner.y}));
    // The line the points sat on is still under them.
    EXPECT_EQ(dialog.Model().Picture().PixelColour(dialog.Model().First().x, 50 - corner.y) & 0xFFFFFF, 0u);

    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The results are in pixels of the cropped picture, the one that is saved.
    EXPECT_EQ(dialog.Second.x, second.x - corner.x);
    EXPECT_EQ(dialog.PictureWidth, dialog.Model().Picture().Width());
    EXPECT_EQ(dialog.PictureHeight, dialog.Model().Picture().Height());
    // Loads the written file again to show that it has the cropped width, not the plan's 200.
    auto reread = imaging::LoadFile(saved);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->Width(), dialog.PictureWidth);
  }
}

// The angle depends on how the leading edge lies to the trailing edge, with y growing downwards:
// straight above gives 0, up and to the right -45, up and to the left 45.
TEST_F(CalibrationTest, RibRotationMakesTheRibVertical) {
  struct Case {
    PixelPoint te, le;
    double degrees;
  };
  const Case cases[] = {{{5, 50}, {5, 10}, 0.0}, {{0, 20}, {20, 0}, -45.0}, {{20, 20}, {0, 0}, 45.0}};
  for (const auto& c : cases)
    EXPECT_NEAR(wing_editors::CPictureCalibration::RibRotation(c.te, c.le), c.degrees, 1e-9);

  // A 7 degree turn grows the canvas and leaves white corners.
  wing_editors::CPictureCalibration model;
  ASSERT_TRUE(model.LoadFile(WritePlan(dir, "turn.png", 200, 100), nullptr));
  model.Rotate(7.0);
  // The turned width is about 200 cos 7 + 100 sin 7 = 211 pixels.
  EXPECT_GT(model.Picture().Width(), 200);
  EXPECT_EQ(model.Picture().PixelColour(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CalibrationTest, OkChecksThePointsFirstAndAFailedWriteKeepsTheDialogOpen) {
  const std::string plan = WritePlan(dir, "plan.png", 200, 100);
  struct Case {
    PixelPoint second;
    std::string savePath;
    int message;  // 0: an error naming the file
  };
  // The first case puts the points 3 pixels apart, 20 and 23. The second has good points but a
  // folder that does not exist, so only the write fails.
  const Case cases[] = {{{23, 50}, dir.File("near.png"), id::kCalibrationPointsTooNear},
                        {{150, 50}, dir.File("missing/folder/View.png"), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savePath);
    ui.messages.clear();
    CDialPictureCalibration dialog(true, plan, c.savePath);
    // Works on the model directly, so the points are exact and no client rounding can change the 3
    // pixel gap.
    dialog.Model().Start(CalibrationMode::CalibrationFirst);
    dialog.Model().Click({20, 50});
    dialog.Model().Click(c.second);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(ui.messages.empty());
    // A failed write is recognised by the path in its message, since there is no fixed text id to
    // compare with.
    if (c.message)
      EXPECT_TRUE(Shown(ui, c.message));
    else
      EXPECT_NE(ui.messages.back().text.find(c.savePath), std::string::npos) << ui.messages.back().text;
    // Holds for both cases: points that are too near must be refused before anything is written.
    EXPECT_FALSE(std::filesystem::exists(c.savePath));
  }
}

// Four inputs that fail for different reasons: half a file, a picture that is too small, a drawing
// without height and a path with no file. The dialog is still constructed, but without a picture
// and with a message.
TEST_F(CalibrationTest, UnreadableTinyAndSizelessInputsShowNoPicture) {
  const std::string good = WritePlan(dir, "good.png", 200, 100);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string truncated = dir.Write("truncated.png", bytes.substr(0, bytes.size() / 2));
  // A valid PNG, refused for its 9 by 9 size alone.
  const std::string tiny = WritePlan(dir, "tiny.png", 9, 9);
  // A drawing of one horizontal line: no height to render at.
  const std::string line = dir.File("line.kv1");
  {
    CCadDrawing drawing;
    drawing.Initialize("", std::make_unique<CQvxCurves>());
    CQvxCurve* e = drawing.GetCollection()->AddNew(nullptr);
    e->MakeSegment(CPoint2D(0, 0), CPoint2D(100, 0), drawing::kKindLine);
    ASSERT_EQ(drawing.Save(line, false), 1);
  }
  for (const std::string& path : {truncated, tiny, line, dir.File("absent.dxf")}) {
    SCOPED_TRACE(path);
    ui.messages.clear();
    CDialPictureCalibration dialog(true, path, dir.File("out.png"));
    EXPECT_FALSE(dialog.Model().HasPicture());
    EXPECT_TRUE(Shown(ui, id::kCannotOpenImage));
  }
}

// The picture is absent on purpose: the caption and help do not need one, and the recorder takes
// the resulting message. The help page must contain the window title, which differs with the side.
TEST(PictureCalibrationDialog, HelpOpensAShippedPageWithEitherCaption) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  for (bool side : {true, false}) {
    CDialPictureCalibration dialog(side, dir.File("absent.png"), dir.File("out.png"));
    EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos)
        << dialog.windowTitle().toStdString();
    // An empty list means that no control lacks its popup help.
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{}) << dialog.windowTitle().toStdString();
  }
}

TEST(PictureCalibrationDialog, GermanTextsShowWholeForEitherSide) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  for (bool side : {true, false}) {
    // Built anew for each side, because the caption is chosen by the constructor argument.
    CDialPictureCalibration dialog(side, dir.File("absent.png"), dir.File("out.png"));
    EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, dialog.windowTitle().toStdString()),
              std::vector<std::string>{});
  }
}

}  // namespace

TEST_F(CalibrationTest, ADrawingIsRenderedToAboutFourMillionPixelsWithItsProportions) {
  const std::string path = dir.File("plan.kv1");
  {
    CCadDrawing drawing;
    drawing.Initialize("", std::make_unique<CQvxCurves>());
    drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(200, 100), drawing::kKindLine);
    ASSERT_EQ(drawing.Save(path, false), 1);
  }
  imaging::Image picture;
  std::string error;
  ASSERT_TRUE(RenderDrawingPicture(path, picture, &error)) << error;
  EXPECT_NEAR(static_cast<double>(picture.Width()) / picture.Height(), 2.0, 0.01);
  // At 2 to 1, four million pixels means about 2828 by 1414. Rounding each side to whole pixels
  // shifts the product by a few thousand at most, within the 10000 allowed.
  EXPECT_NEAR(picture.Width() * static_cast<double>(picture.Height()), 4e6, 1e4);
  // The segment runs corner to corner, so it passes through the centre; the mask keeps only the
  // three colour bytes.
  EXPECT_EQ(picture.PixelColour(picture.Width() / 2, picture.Height() / 2) & 0xFFFFFF, 0u);  // the line's middle
}
