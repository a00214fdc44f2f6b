/*
 * Drives the project's picture through its whole life: taken from a chosen file and calibrated,
 * attached behind the main drawing, shown on the image page and deleted again. The first two tests
 * start from a ready picture made by a common fixture, while the third starts without one and
 * works through the page's button, scripted file choices and the modal calibration dialog. The
 * project's fields, the picture file in its folder and the drawing's background have to agree
 * after every step, so the tests check them together.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "drawing/cad_drawing.h"
#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "wing_editors/ui/picture_calibration_dialog.h"
#include "project/picture_mesh_operations.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/ui/project_page_image.h"
#include "wing_wizard/ui/project_sheet.h"

namespace {

// A project with a calibrated 40 x 20 picture in the working folder.
struct Pictured {
  // Declared before the project, which is built from its archive: members are initialised in this
  // order and destroyed in reverse, so the environment outlives the project.
  WingTestEnv env;
  CProgetto project{env.Archive(), "", 1};
  Pictured() {
    project.SetName("Pic");
    project.BuildDefaultPanels();
    // The saved file, the presence flag and the pixel size have to describe the same 40 x 20
    // picture; changing one means changing the others.
    imaging::Image picture(40, 20, 24);
    EXPECT_TRUE(imaging::SaveFile(picture, project.ViewGifPath(1), imaging::ImageType::Png));
    project.ESISTE_IMMAGINE = 1;
    project.SizeImmaginePixelCx = 40;
    project.SizeImmaginePixelCy = 20;
    // The two points lie 40 pixels apart, the full width of the picture, so the wing length spread
    // over them gives the scale of LunghezzaMM / 40 the first test expects.
    project.Punto1ImmaginePixelX = 0;
    project.Punto2ImmaginePixelX = 40;
  }
};

TEST(ImagePage, TheStageAttachesThePictureAndDeleteRemovesIt) {
  Pictured f;
  CProgetto& p = f.project;
  ASSERT_NE(p.GetMainDrawing(), nullptr);
  // Leaving the General page forward over the image page attaches it.
  p.JumpToPage(kPageWingPlan);
  ASSERT_EQ(p.GetActivePage(), kPageWingPlan);
  EXPECT_TRUE(p.GetMainDrawing()->background.IsPresent());
  EXPECT_DOUBLE_EQ(ImageMillimetresPerPixel(p), p.LunghezzaMM / 40.0);

  // Cleared so that the modified mark checked below can come from the deletion alone.
  p.SetModified(0);
  ASSERT_TRUE(wing_wizard::DeleteProjectImage(p));
  EXPECT_FALSE(platform::paths::FileExists(p.ViewGifPath(1)));
  EXPECT_EQ(p.ESISTE_IMMAGINE, 0);
  EXPECT_FALSE(p.GetMainDrawing()->background.IsPresent());
  EXPECT_EQ(p.IsModified(), 1);
  // A picture whose file is gone attaches nothing.
  p.ESISTE_IMMAGINE = 1;
  // The flag was set again by hand while the file stays deleted, so the flag alone is not enough
  // to attach a background.
  EXPECT_FALSE(AttachBackgroundImage(p));
  EXPECT_FALSE(p.GetMainDrawing()->background.IsPresent());
}

TEST(ImagePage, PageShowsThePictureUntilItIsDeleted) {
  Pictured f;
  // The page is set directly instead of being reached through the stages, so the test brings the
  // scale up to date and attaches the background itself.
  f.project.SetActivePage(kPageImage);
  UpdateImageScale(f.project);
  ASSERT_TRUE(AttachBackgroundImage(f.project));
  CProjectSheet sheet(f.project);
  sheet.SetActivePage(kPageImage);
  // Qt reports a widget as visible only when its parents are shown too, so the visibility checks
  // need the sheet on screen.
  sheet.show();
  auto* page = sheet.GetActivePage();
  auto find = [&](QWidget* w, int id) { return w->findChild<QWidget*>(QStringLiteral("id%1").arg(id)); };
  EXPECT_TRUE(find(page, CProgettoPageImage::kDeleteImageId)->isEnabled());
  EXPECT_FALSE(find(page, CProgettoPageImage::kHintId)->isVisible());
  EXPECT_TRUE(find(page, CProgettoPageBase::kViewerId)->isVisible());
  EXPECT_TRUE(find(page, CProgettoPageBase::kTransparencyId)->isVisible());

  // click() runs its handlers before it returns, so the new states can be read at once.
  static_cast<QPushButton*>(find(page, CProgettoPageImage::kDeleteImageId))->click();
  EXPECT_FALSE(find(page, CProgettoPageImage::kDeleteImageId)->isEnabled());
  EXPECT_TRUE(find(page, CProgettoPageImage::kHintId)->isVisible());
  EXPECT_FALSE(find(page, CProgettoPageBase::kViewerId)->isVisible());
  EXPECT_FALSE(find(page, CProgettoPageBase::kTransparencyId)->isVisible());

  // The planform page then hides its transparency controls.
  sheet.findChild<QPushButton*>(QStringLiteral("id%1").arg(CWizardSheet::kNextId))->click();
  ASSERT_EQ(sheet.GetActiveIndex(), kPageWingPlan);
  EXPECT_FALSE(find(sheet.GetActivePage(), CProgettoPageBase::kTransparencyId)->isVisible());
}

TEST(ImagePage, SetImageCalibratesThePictureIntoTheProject) {
  WingTestEnv env;
  CProgetto project(env.Archive(), "", 1);
  project.SetName("Pic");
  project.BuildDefaultPanels();
  project.SetActivePage(kPageImage);
  imaging::Image plan(200, 100, 24);
  const std::string source = env.dir.File("plan.png");
  ASSERT_TRUE(imaging::SaveFile(plan, source, imaging::ImageType::Png));
  const std::string missing = env.dir.File("gone.gif");
  // One entry for each click on the set button below: the missing file, then the good picture
  // twice, once for the store that fails and once for the one that succeeds.
  env.ui.openChoices = {{missing}, {source}, {source}};
  CProjectSheet sheet(project);
  sheet.SetActivePage(kPageImage);
  sheet.show();
  auto* page = sheet.GetActivePage();
  auto find = [&](int id) { return page->findChild<QWidget*>(QStringLiteral("id%1").arg(id)); };
  auto* set = static_cast<QPushButton*>(find(CProgettoPageImage::kSetImageId));
  ASSERT_TRUE(set->isEnabled());

  // A file that is not there is named and changes nothing.
  set->click();
  EXPECT_EQ(env.ui.Texts(), (std::vector<std::string>{platform::LoadText(platform::text_id::kDxfCannotOpen) + " '" +
                                                      missing + "'"}));
  EXPECT_EQ(project.ESISTE_IMMAGINE, 0);

  // To be called before the click: the queued timer fires in the event loop of the modal dialog
  // that the click opens, and click() does not return until that dialog is closed.
  const auto calibrate = [] {
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<CDialPictureCalibration*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->Model().Start(wing_editors::CalibrationMode::CalibrationFirst);
      // Both clicks are on row 50 and 130 pixels apart; their x values, 20 and 150, are what the
      // project has to hold afterwards.
      dialog->Model().Click({20, 50});
      dialog->Model().Click({150, 50});
      dialog->accept();
    });
  };
  const std::string calibrated = project.GetProjectFolder(1) + "View.calibrated.png";

  // A "View.gif" that cannot be replaced is reported; the project keeps no picture.
  const std::string blocker = project.ViewGifPath(1) + "/kept";
  // A folder inside "View.gif" makes the picture's own path a directory that is not empty, so no
  // file can take its place.
  ASSERT_TRUE(platform::paths::EnsureFolder(blocker));
  calibrate();
  set->click();
  // The count includes the message about the missing file from the first click.
  ASSERT_EQ(env.ui.messages.size(), 2u);
  EXPECT_NE(env.ui.messages.back().text.find(project.ViewGifPath(1)), std::string::npos);
  EXPECT_EQ(project.ESISTE_IMMAGINE, 0);
  EXPECT_FALSE(platform::paths::FileExists(calibrated));
  // Frees the path again so that the next attempt can store its picture.
  std::filesystem::remove_all(project.ViewGifPath(1));

  project.SetModified(0);
  calibrate();
  set->click();
  EXPECT_EQ(project.ESISTE_IMMAGINE, 1);
  EXPECT_EQ(project.Punto1ImmaginePixelX, 20);
  EXPECT_EQ(project.Punto2ImmaginePixelX, 150);
  EXPECT_EQ(project.SizeImmaginePixelCx, 200);
  EXPECT_EQ(project.SizeImmaginePixelCy, 100);
  // The wing length covers 150 - 20 = 130 pixels, so s is millimetres per pixel and x = 20 becomes
  // 20 * s. Row 50 is the middle of the 100-pixel height, so y is 50 * s counted from the top or
  // the bottom.
  const double s = project.LunghezzaMM / 130.0;
  EXPECT_NEAR(project.Punto1ImmagineMM.x, 20 * s, 1e-9);
  EXPECT_NEAR(project.Punto1ImmagineMM.y, 50 * s, 1e-9);
  EXPECT_EQ(project.IsModified(), 1);
  // "View.gif" holds PNG bytes, which every reader takes by content.
  const auto stored = imaging::LoadFile(project.ViewGifPath(1));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Width(), 200);
  // The intermediate picture has to be gone after a successful store just as after the failed one.
  EXPECT_FALSE(platform::paths::FileExists(calibrated));
  EXPECT_TRUE(project.GetMainDrawing()->background.IsPresent());
  EXPECT_TRUE(find(CProgettoPageImage::kDeleteImageId)->isEnabled());
  EXPECT_FALSE(find(CProgettoPageImage::kHintId)->isVisible());
  EXPECT_TRUE(find(CProgettoPageBase::kViewerId)->isVisible());
  EXPECT_TRUE(find(CProgettoPageBase::kTransparencyId)->isVisible());
}

}  // namespace
