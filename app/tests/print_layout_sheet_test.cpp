// The print layout sheet on a print area and the advanced printing settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/app_commands.h"
#include "app/context_dialog.h"
#include "app/print_layout_sheet.h"
#include "app/program_globals.h"
#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::TempDir;
using P = StampaPage;

// Check boxes and radio buttons take clicks on their box and text only.
void ClickBox(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2)); }

// Gives every test one print area in its own curve collection, a short list of paper formats and a
// printer that writes PDF, so that the sheet needs no printing device.
class StampaSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keptAppData_ = AppDataFolder;
    // The paper formats are read from PSize.ini in this folder, so the test file replaces the
    // installed one.
    AppDataFolder = dir_.Path() + "/";
    // Letter comes first, so a test that ends up with A4 does not get it merely as the first
    // entry.
    dir_.Write("PSize.ini", "\"Letter\",215.9,279.4,1\n\"A4\",210,297,1\n\"A3\",297,420,0\n");
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(dir_.File("unused.pdf")));
    // area_ points at a curve held by c_ and is used only while c_ exists.
    area_ = c_.GetAt(c_.AddNew());
    area_->MakePrintArea(&c_);
  }
  void TearDown() override { AppDataFolder = keptAppData_; }
  StampaContext Context() {
    StampaContext context;
    context.area = area_;
    context.collection = &c_;
    context.printer = [this]() -> QPrinter& { return printer_; };
    // The printer setup counts as accepted at once, without a dialog.
    context.printSetup = [](QPrinter&) { return true; };
    return context;
  }
  template <class W>
  static W* Find(QWidget* page, int id) {
    // Controls are found by the object name "id" plus their number. A miss is reported here with
    // that number.
    W* w = page->findChild<W*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
  }

  platform::testing::RecordingUserInteraction ui_;
  TempDir dir_;
  std::string keptAppData_;
  QPrinter printer_{QPrinter::HighResolution};
  CQvxCurves c_;
  CQvxCurve* area_ = nullptr;
};

TEST_F(StampaSheetTest, FullDrawingAreaOpensWithoutThePrintingAreaUntilItIsCleared) {
  CStampaSheet sheet(Context());
  sheet.show();
  EXPECT_EQ(sheet.Pages(), (std::vector<StampaPage>{P::General, P::Printer, P::Tiling}));
  EXPECT_TRUE(sheet.findChild<QWidget*>("id12321")->isHidden()) << "no Apply button";
  QCheckBox* full = Find<QCheckBox>(sheet.Page(P::General), 1141);
  ASSERT_TRUE(full->isChecked());
  ClickBox(full);
  // The click reaches the print area at once; no button has to confirm it.
  EXPECT_EQ(area_->GetPrintAreaData()->fullDrawing, 0);
  EXPECT_EQ(sheet.Pages(), (std::vector<StampaPage>{P::General, P::PrintingArea, P::Printer, P::Tiling}));
  // The page that has just appeared starts with graphical picking switched on.
  EXPECT_EQ(sheet.AreaPage()->pickGraphically, 1);
}

TEST_F(StampaSheetTest, StoredRasterFlagIsClearedByGeneralButThePagesStay) {
  area_->GetPrintAreaData()->rasterFile = 1;
  CStampaSheet sheet(Context());
  sheet.show();
  // Opening the sheet clears the stored flag, yet the pages still follow its old value, so
  // RasterFile remains until another box is clicked.
  EXPECT_EQ(area_->GetPrintAreaData()->rasterFile, 0);
  EXPECT_EQ(sheet.Pages(), (std::vector<StampaPage>{P::General, P::RasterFile}));
  QCheckBox* raster = Find<QCheckBox>(sheet.Page(P::General), 1143);
  EXPECT_FALSE(raster->isEnabled());
  EXPECT_FALSE(raster->isChecked());
  // Another check box applies the rule again.
  ClickBox(Find<QCheckBox>(sheet.Page(P::General), 1141));
  EXPECT_EQ(sheet.Pages(), (std::vector<StampaPage>{P::General, P::PrintingArea, P::Printer, P::Tiling}));
}

TEST_F(StampaSheetTest, StandardFormatSetsThePrintingAreaLessTheMargins) {
  // The printing area page exists only while fullDrawing is 0.
  area_->GetPrintAreaData()->fullDrawing = 0;
  CStampaSheet sheet(Context());
  sheet.show();
  QWidget* page = sheet.Page(P::PrintingArea);
  sheet.Tabs()->setCurrentWidget(page);
  EXPECT_TRUE(Find<QRadioButton>(page, 2098)->isChecked()) << "no format name: a custom format";
  ClickBox(Find<QRadioButton>(page, 2096));
  QComboBox* formats = Find<QComboBox>(page, 2097);
  EXPECT_TRUE(formats->currentText().startsWith("A4 : 210 x 297"));
  CPrintAreaData& p = *area_->GetPrintAreaData();
  EXPECT_EQ(p.paperFormat, "A4");
  // The format loses 15 mm in width and 40 mm in height: 210 - 15 = 195 and 297 - 40 = 257.
  EXPECT_EQ(p.width, 195);
  EXPECT_EQ(p.height, 257);
  formats->setCurrentIndex(formats->currentIndex() + 1);  // its rotated item
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the handler
  // is called directly.
  sheet.AreaPage()->OnFormatChosen();
  // The margins turn with the paper: 297 - 40 = 257 is now the width and 210 - 15 = 195 the
  // height.
  EXPECT_EQ(p.width, 257);
  EXPECT_EQ(p.height, 195);
  EXPECT_EQ(p.rotated, 1);
  Find<CEditDouble>(page, 1755)->SetValue(90, 4);
  // Leaving the page stores the angle. It is entered in degrees and kept in radians, so 90 becomes
  // half of pi, and the chosen format is not lost by it.
  sheet.Tabs()->setCurrentWidget(sheet.Page(P::General));
  EXPECT_NEAR(p.angle, 1.5707963267948966, 1e-12);
  EXPECT_EQ(p.paperFormat, "A4");
}

TEST_F(StampaSheetTest, RasterPageStoresTheResolutionAndShowsTheEstimate) {
  CPrintAreaData& p = *area_->GetPrintAreaData();
  p.fullDrawing = 0;
  p.width = p.height = 100;
  CStampaSheet sheet(Context());
  sheet.show();
  QCheckBox* raster = Find<QCheckBox>(sheet.Page(P::General), 1143);
  raster->setEnabled(true);  // as a printing view may allow
  ClickBox(raster);
  // RasterFile takes the place of both Printer and Tiling.
  ASSERT_EQ(sheet.Pages(), (std::vector<StampaPage>{P::General, P::PrintingArea, P::RasterFile}));
  QWidget* page = sheet.Page(P::RasterFile);
  sheet.Tabs()->setCurrentWidget(page);
  // 100 mm plus a margin of 10 on each side is 120 mm, which at 150 dpi is about 708.7 pixels,
  // rounded to 709.
  EXPECT_EQ(Find<QLabel>(page, 1196)->text(), "709 x 709 pixels\n1473 Kbytes");
  QComboBox* resolution = Find<QComboBox>(page, 1750);
  resolution->setCurrentText("50");
  // Resolutions below 72 are raised to 72.
  EXPECT_EQ(p.rasterResolution, 72);
  QComboBox* types = Find<QComboBox>(page, 1751);
  QComboBox* colours = Find<QComboBox>(page, 2092);
  EXPECT_EQ(colours->currentText(), "16M colors");
  types->setCurrentIndex(1);  // GIF
  // GIF does not offer 16M colors, so the choice falls back to the first mode it has, and both the
  // extension and the mode are stored.
  EXPECT_EQ(colours->currentText(), "Black/White");
  EXPECT_EQ(p.rasterExtension, "gif");
  EXPECT_EQ(p.rasterColourMode, 0);
}

// Every page of the sheet (the printing area's too) and the tiling dialog in
// German show their texts whole.
TEST_F(StampaSheetTest, EveryPageAndTheTilingDialogShowTheirGermanTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  // The tiling dialog reads its settings from the default file, so that is moved into the test
  // folder and the user's own settings stay out of it.
  CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI"));
  // This brings in the printing area page, which makes four pages in all.
  area_->GetPrintAreaData()->fullDrawing = 0;
  CStampaSheet sheet(Context());
  sheet.show();
  controls::GrowToTexts(sheet);
  ASSERT_GT(sheet.Tabs()->count(), 3);
  for (int i = 0; i < sheet.Tabs()->count(); ++i) {
    sheet.Tabs()->setCurrentIndex(i);
    // Pending layout and paint events have to run first, or the texts would be measured on a page
    // not yet laid out.
    QApplication::processEvents();
    EXPECT_EQ(controls::ClippedTexts(sheet), std::vector<std::string>{}) << sheet.Tabs()->tabText(i).toStdString();
  }
  sheet.hide();
  {
    CTilingSettingsDialog tiling;
    EXPECT_EQ(controls::testing::ClippedTextsShown(tiling, "tiling"), std::vector<std::string>{});
  }
  CSettingsFile::SetDefaultFileName({});
}

// The general topics F1 asks for in a window.
std::vector<unsigned> TopicsOfF1(QWidget& window) {
  std::vector<unsigned> topics;
  context_help::SetGeneralTopicOpener([&topics](unsigned data) { topics.push_back(data); });
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so topics is complete on the next line.
  QCoreApplication::sendEvent(&window, &press);
  // The opener is global and refers to the local topics, so it must be removed before this
  // function returns.
  context_help::SetGeneralTopicOpener({});
  return topics;
}

TEST_F(StampaSheetTest, F1OnEveryPageAndOnTheTilingDialogOpensTheirPagesAndEveryControlHasAPopup) {
  CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI"));
  area_->GetPrintAreaData()->fullDrawing = 0;
  for (int raster : {0, 1}) {
    // Opening a sheet clears this flag, so it is set again for each one. The two values together
    // bring up every kind of page: four with 0 and three with 1.
    area_->GetPrintAreaData()->rasterFile = raster;
    CStampaSheet sheet(Context());
    const std::string caption = sheet.windowTitle().toStdString();
    ASSERT_GT(sheet.Tabs()->count(), 2);
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
      sheet.Tabs()->setCurrentIndex(i);
      auto* page = qobject_cast<CContextPropertyPage*>(sheet.Tabs()->currentWidget());
      ASSERT_NE(page, nullptr);
      const std::vector<unsigned> topics = TopicsOfF1(sheet);
      // The key goes to the sheet, but the topic must be that of the page in front: its template
      // number plus the help flag.
      ASSERT_EQ(topics, std::vector<unsigned>{static_cast<unsigned>(kHelpResourceFlag + page->TemplateId())});
      EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(caption), std::string::npos) << page->TemplateId();
      EXPECT_EQ(controls::testing::ControlsWithoutPopup(*page, page->TemplateId()), std::vector<int>{})
          << page->TemplateId();
    }
  }
  CTilingSettingsDialog tiling;
  const std::vector<unsigned> topics = TopicsOfF1(tiling);
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(tiling.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(tiling, tiling.TemplateId()), std::vector<int>{});
  CSettingsFile::SetDefaultFileName({});
}

TEST_F(StampaSheetTest, TilingDialogWritesItsKeys) {
  const std::string ini = dir_.File("VelkorFoam.INI");
  CSettingsFile::SetDefaultFileName(ini);
  {
    CTilingSettingsDialog dialog;
    // The settings file does not exist yet, so these are the defaults.
    EXPECT_EQ(dialog.overlapX, 10.0);
    EXPECT_EQ(dialog.fanfold, 0);
    dialog.findChild<CEditDoubleUM*>("id1714")->SetValue(12.5, 3);
    dialog.findChild<QCheckBox*>("id1716")->setChecked(true);
    // The values reach the settings file through this button, and they are read back only after
    // the dialog is gone.
    QTest::mouseClick(dialog.findChild<QWidget*>("id1"), Qt::LeftButton);
  }
  CSettingsFile settings(ini);
  EXPECT_EQ(settings.GetDouble("TilingSetting", "SovrappX", 0), 12.5);
  // The untouched overlap is written as well: the fallback here is 0, so 10 can only come from the
  // file.
  EXPECT_EQ(settings.GetDouble("TilingSetting", "SovrappY", 0), 10.0);
  EXPECT_EQ(settings.GetInt("TilingSetting", "FoglioContinuo", 0), 1);
  CSettingsFile::SetDefaultFileName({});
}

}  // namespace
