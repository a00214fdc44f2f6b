// Printing through Qt: a tiled job into a PDF measured on its rendered
// pages, the printer record on a QPrinter, raster files and the preview.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <set>

#include "app/print_preview.h"
#include "app/printer_list.h"
#include "app/printing.h"
#include "app/program_globals.h"
#include "drawing/print_area.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/profile_store.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// The longest run of dark pixels along a row: its length, start and row.
struct DarkRun {
  // All three stay zero when the image has no dark pixel, so a start or row means something only
  // once length is above zero.
  int length = 0, start = 0, row = 0;
};
DarkRun LongestDarkRun(const QImage& image) {
  DarkRun best;
  for (int y = 0; y < image.height(); ++y) {
    int start = -1;
    // x runs one step past the last column, where dark is false without a pixel being read. That
    // closes a run touching the right edge: with width 10 and dark pixels 7 to 9, the run ends at
    // x = 10 with length 10 - 7 = 3.
    for (int x = 0; x <= image.width(); ++x) {
      const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 128;
      if (dark && start < 0) start = x;
      if (!dark && start >= 0) {
        // Strictly longer, so among equal runs the first one wins. A stroke several pixels thick
        // therefore reports its topmost row of full length.
        if (x - start > best.length) best = {x - start, start, y};
        start = -1;
      }
    }
  }
  return best;
}

// A drawing in millimetres with a 100 mm line, and a placed print area of
// 300 x 400 mm at 1 : 1 with its lower-left corner at the origin.
class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The line is added first, which makes it GetAt(0); PreviewShowsTheJobsSheets relies on that
    // index to get a curve that is no print area.
    CQvxCurve& line = *drawing_.GetAt(drawing_.AddNew());
    line.SetKind(drawing::kKindLine);
    line.SetAsLine(CPoint2D(10, 50), CPoint2D(110, 50));
    area_ = drawing_.GetAt(drawing_.AddNew());
    area_->MakePrintArea(&drawing_);
    CPrintAreaData& p = *area_->GetPrintAreaData();
    p.fullDrawing = 0;
    // Centre (150, 200) with 300 x 400 puts the edges at x 0 to 300 and y 0 to 400, so the line at
    // y = 50 lies near the bottom left.
    p.centre = CPoint2D(150, 200);
    p.width = 300;
    p.height = 400;
    // Called after the fields are set; a test that changes scale or size afterwards has to call it
    // again, as ScaleShrinksTheDrawingOnPaper does.
    area_->UpdatePrintArea(&drawing_, nullptr);
  }
  // A4 with 10 mm margins: 190 x 277 mm printable.
  static void PdfPrinter(QPrinter& printer, const std::string& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  }
  static std::string Tool(const char* name) {
    // findExecutable gives an empty string when the tool is not on the path. The tests assert on
    // that, so a missing tool makes them fail rather than skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
  }

  // Collects the messages the code under test would show to the user; being the first member, it
  // is built before the drawing and outlives it.
  RecordingUserInteraction ui_;
  TempDir dir_;
  CQvxCurves drawing_;
  // Borrowed from drawing_, which must stay alive as long as this pointer is used; nothing here
  // deletes it.
  CQvxCurve* area_ = nullptr;
};

TEST_F(PrintJobTest, PdfHasOnePagePerSheetAtOneToOne) {
  const std::string pdftoppm = Tool("pdftoppm"), pdfinfo = Tool("pdfinfo");
  ASSERT_FALSE(pdftoppm.empty() || pdfinfo.empty()) << "pdftoppm and pdfinfo (poppler-utils) are needed";
  const std::string pdf = dir_.File("job.pdf");
  QPrinter printer(QPrinter::HighResolution);
  PdfPrinter(printer, pdf);
  // (300 - 10) / 180 + 0.99 = 2 across, (400 - 10) / 267 + 0.99 = 2 down.
  EXPECT_EQ(printing::PageCount(printer, *area_->GetPrintAreaData()), 4);
  // The quotients come to 2.60 and 2.45 and are cut to whole numbers, giving 2 x 2 sheets. The
  // steps of 180 and 267 mm are the printable 190 and 277 less 10. PrintArea returns the number of
  // pages printed, which has to agree with PageCount.
  std::string error;
  ASSERT_EQ(printing::PrintArea(printer, *area_, printing::CollectionPageDrawer(drawing_), &error), 4) << error;

  QProcess info;
  info.start(QString::fromStdString(pdfinfo), {QString::fromStdString(pdf)});
  // This waits for the process to end but says nothing about its exit code; a failed run shows up
  // in the checks on its output below.
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // The line break straight after the 4 keeps a count such as 40 from matching.
  EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+4\\n"))) << "the PDF has pages across x down pages: "
                                                                    << out.toStdString();

  // Sheet 1 is the top-left cell, so the bottom-left sheet with the line is page 3.
  QProcess render;
  // A prefix without extension: with -singlefile pdftoppm adds only ".png" and no page number,
  // which is why the image is loaded from prefix + ".png". At 254 dpi one millimetre is 10 pixels.
  const std::string prefix = dir_.File("page");
  render.start(QString::fromStdString(pdftoppm), {"-r", "254", "-f", "3", "-l", "3", "-png", "-singlefile",
                                                  QString::fromStdString(pdf), QString::fromStdString(prefix)});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull()) << "pdftoppm rendered no page";
  EXPECT_NEAR(page.width(), 2100, 1);  // 10 pixels a millimetre
  const DarkRun run = LongestDarkRun(page);
  EXPECT_NEAR(run.length, 1000, 3) << "a 100 mm line is 100 mm on paper";
  // Centred grid: the sheet begins 35 mm left of the area and 72 mm below it,
  // inside the page margin of 10 mm.
  EXPECT_NEAR(run.start, 550, 3);
  // Image rows count from the top: the line lies 50 + 72 + 10 = 132 mm above the lower paper edge,
  // and 297 - 132 = 165 mm, or 1650 pixels, below the upper one.
  EXPECT_NEAR(run.row, 1650, 3);
}

TEST_F(PrintJobTest, ScaleShrinksTheDrawingOnPaper) {
  CPrintAreaData& p = *area_->GetPrintAreaData();
  p.scale = 2;  // 1 : 2, the same area of paper shows twice the drawing
  p.width = 150;
  p.height = 200;
  // Width and height are sizes on paper, so 150 x 200 at 1 : 2 still covers 300 x 400 of the
  // drawing around the unchanged centre, and the line stays inside.
  area_->UpdatePrintArea(&drawing_, nullptr);
  const std::string pdftoppm = Tool("pdftoppm");
  ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) is needed";
  const std::string pdf = dir_.File("half.pdf");
  QPrinter printer(QPrinter::HighResolution);
  PdfPrinter(printer, pdf);
  // By the same page formula, 140 / 180 + 0.99 = 1.77 and 190 / 267 + 0.99 = 1.70 are both cut to
  // 1, so the job is one sheet. The error text is optional and left out here.
  ASSERT_EQ(printing::PrintArea(printer, *area_, printing::CollectionPageDrawer(drawing_), nullptr), 1);
  QProcess render;
  const std::string prefix = dir_.File("half");
  render.start(QString::fromStdString(pdftoppm),
               {"-r", "254", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  // 100 mm at 1 : 2 is 50 mm on paper, which is 500 pixels at 10 a millimetre.
  EXPECT_NEAR(LongestDarkRun(page).length, 500, 3);
}

TEST(PrinterRecordOnQt, SettingsGoOntoThePrinterAndBack) {
  QPrinter from(QPrinter::HighResolution);
  from.setOutputFormat(QPrinter::PdfFormat);
  from.setPageSize(QPageSize(QPageSize::A3));
  from.setPageOrientation(QPageLayout::Landscape);
  from.setCopyCount(2);
  from.setColorMode(QPrinter::GrayScale);
  const drawing::PrinterRecord r = printing::RecordOfPrinter(from);
  // The record stores paper as a number; 8 is what an A3 printer yields, and ApplySettings must
  // turn it back into A3 below.
  EXPECT_EQ(r.paperSize, 8);
  EXPECT_EQ(r.orientation, drawing::PrinterRecord::kLandscape);
  EXPECT_EQ(r.copies, 2);
  EXPECT_EQ(r.colour, drawing::PrinterRecord::kMonochrome);
  // In tenths of a millimetre, and the short side of A3 although the page is landscape:
  // orientation is kept apart and does not swap the width and length.
  EXPECT_EQ(r.paperWidth, 2970);
  QPrinter to(QPrinter::HighResolution);
  to.setOutputFormat(QPrinter::PdfFormat);
  printing::ApplySettings(to, r);
  EXPECT_EQ(to.pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(to.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(to.copyCount(), 2);
  EXPECT_EQ(to.colorMode(), QPrinter::GrayScale);
  // A custom size travels in tenths of a millimetre.
  drawing::PrinterRecord custom;
  custom.paperWidth = 1000;
  custom.paperLength = 1500;
  // The record names no paperSize of its own, so width and length decide: 1000 and 1500 become 100
  // x 150 mm. The printer still carries A3 from the call before, which makes the change visible.
  printing::ApplySettings(to, custom);
  const QSizeF mm = to.pageLayout().pageSize().size(QPageSize::Millimeter);
  EXPECT_NEAR(mm.width(), 100, 0.1);
  EXPECT_NEAR(mm.height(), 150, 0.1);
}

TEST(PrinterSelection, AnUninstalledPrinterKeepsTheCurrentOneWithAMessage) {
  RecordingUserInteraction ui;
  // A fixed list replaces the printers of the machine, so the result does not depend on what is
  // installed. The enumerator is shared by the whole program and has to be reset at the end.
  CPrinterList::SetEnumerator([] { return std::vector<PrinterEntry>{{"Office", "", "", ""}}; });
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  drawing::PrinterRecord stored;
  stored.deviceName = "Plotter in the workshop";
  stored.paperSize = 8;
  printing::PrinterSettings bytes{};
  stored.EncodeInto(bytes);
  // The last argument decides whether a missing printer is reported; the result is false either
  // way.
  EXPECT_FALSE(printing::SelectPrinter(printer, bytes, true));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Printer\n'Plotter in the workshop'\nnot found.");
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  // The stored record asks for paper 8, A3, so a partly applied record would show here.
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);  // unchanged
  EXPECT_FALSE(printing::SelectPrinter(printer, bytes, false));
  // Still the one message from the first call: the second was told to keep quiet.
  EXPECT_EQ(ui.messages.size(), 1u);
  CPrinterList::SetEnumerator(nullptr);
}

TEST(PdfOutput, TheProposedFileGoesToTheLastPdfFolderNeverToTheWorkingFolder) {
  platform::testing::TempDir dir;
  const std::string savedDocuments = DocumentsFolder;
  // The trailing slash matters, because the expected paths are formed by plain joining with the
  // file name.
  DocumentsFolder = dir.File("docs") + "/";
  const std::string last = dir.File("prints"), drawings = dir.File("drawings");
  std::filesystem::create_directories(last);
  std::filesystem::create_directories(drawings);
  // Remembered folders go into a profile inside the temporary folder and leave the user's own
  // untouched. The global profile is taken away again at the end, before that folder disappears.
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  // The rows show the order of preference: a file name already on the printer, then the last PDF
  // folder, then the folder of the source drawing, then DocumentsFolder. The name comes from the
  // source with its extension replaced, or is "Drawing" when there is no source.
  struct Case {
    std::string before, source, lastFolder, proposed;
  } cases[] = {
      {"", "TaperWing.kv1", "", DocumentsFolder + "TaperWing.pdf"},  // not the working folder
      {"", "", "", DocumentsFolder + "Drawing.pdf"},
      {"", drawings + "/TaperWing.kv1", "", drawings + "/TaperWing.pdf"},
      {"", drawings + "/TaperWing.kv1", last, last + "/TaperWing.pdf"},
      {"", "TaperWing.kv1", last, last + "/TaperWing.pdf"},
      {dir.File("chosen.pdf"), "TaperWing.kv1", last, dir.File("chosen.pdf")},  // a chosen file stays
  };
  for (const Case& c : cases) {
    // Clears what the previous row remembered, so the rows do not depend on their order.
    platform::Profile()->RemoveSection("LastFolders");
    // Only the folder part counts; old.pdf is never created.
    if (!c.lastFolder.empty()) platform::RememberFolderOf("pdf", c.lastFolder + "/old.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(c.before));
    printing::ProposePdfOutput(printer, c.source);
    EXPECT_EQ(printer.outputFileName().toStdString(), c.proposed) << c.source << " | " << c.lastFolder;
  }
  platform::SetProfile(nullptr);
  DocumentsFolder = savedDocuments;
}

TEST(PrinterServices, NewAreasTakeTheApplicationPrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A3));
  printer.setCopyCount(4);
  const drawing::PrinterServices kept = drawing::GetPrinterServices();
  // The callback refers to the local printer, so it must not stay installed after this test
  // returns.
  printing::InstallPrinterServices([&]() -> QPrinter& { return printer; });
  // The area picks up its printer settings while it is constructed, so it has to be created
  // between installing the services and putting the old ones back. The checks afterwards read only
  // the bytes it holds.
  const CPrintAreaData area;
  drawing::SetPrinterServices(kept);
  CPrinterList::SetEnumerator(nullptr);
  EXPECT_EQ(drawing::PrinterRecord::Decode(area.printerSettings).copies, 4);
  EXPECT_EQ(drawing::PrinterRecord::Decode(area.printerSettings).paperSize, 8);
}

// Shares the drawing and print area of the base and adds nothing; it only gives the raster tests a
// suite name of their own.
class RasterFileTest : public PrintJobTest {};

TEST_F(RasterFileTest, AreaGoesIntoATiffOfTheEstimatedSize) {
  CPrintAreaData& p = *area_->GetPrintAreaData();
  // The area now spans x 10 to 110 and y 0 to 100, so the line reaches from its left edge to its
  // right edge.
  p.centre = CPoint2D(60, 50);
  p.width = 100;
  p.height = 100;
  p.rasterFile = 1;
  p.rasterFileName = dir_.File("area.tif");
  std::string error;
  ASSERT_TRUE(printing::PrintAreaToRasterFile(p, printing::CollectionPageDrawer(drawing_), &error)) << error;
  TIFF* tiff = TIFFOpen(p.rasterFileName.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  // TIFFGetField takes untyped arguments and writes 32 bits for these two tags, so narrower
  // variables would be overrun.
  uint32_t w = 0, h = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  // 100 mm at 150 dpi is 591 pixels, and a margin of 59 (10 mm) on both sides makes 591 + 2 x 59 =
  // 709.
  EXPECT_EQ(w, 709u);
  EXPECT_EQ(h, 709u);
  TIFFClose(tiff);
  QImage image(QString::fromStdString(p.rasterFileName));
  // Qt reads TIFF only when its image plugin is present; without it the image is null and the
  // pixel checks are left out, while the size is already verified through libtiff.
  if (!image.isNull()) {
    // 100 mm at 150 dpi: 591 pixels, from the margin of 59 on.
    const DarkRun run = LongestDarkRun(image);
    EXPECT_NEAR(run.length, 591, 2);
    EXPECT_NEAR(run.start, 59, 2);
  }
  for (int mode : {0, 1, 2}) {
    p.rasterColourMode = static_cast<int16_t>(mode);
    p.rasterFileName = dir_.File("mode" + std::to_string(mode) + ".tif");
    EXPECT_TRUE(printing::PrintAreaToRasterFile(p, printing::CollectionPageDrawer(drawing_), &error)) << error;
  }
}

TEST_F(RasterFileTest, AnImageBeyondItsMemoryIsRefusedBeforeItIsMade) {
  CPrintAreaData& p = *area_->GetPrintAreaData();
  p.width = p.height = 5000;
  p.rasterResolution = 600;
  p.rasterFileName = dir_.File("huge.tif");
  std::string error;
  EXPECT_FALSE(printing::PrintAreaToRasterFile(p, printing::CollectionPageDrawer(drawing_), &error));
  // 5000 mm at 600 dpi is 118110 pixels, plus 2 x 236 for the margins.
  EXPECT_NE(error.find("118582 x 118582 pixels"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(p.rasterFileName));
  // PrintAreaToRasterFile reports through its error text alone, whereas TestRasterCreation shows a
  // message; the single recorded message proves both.
  EXPECT_FALSE(printing::TestRasterCreation(p));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("Test KO!"), std::string::npos);
  EXPECT_NE(ui_.messages[0].text.find("- Lower colors number"), std::string::npos);
  p.width = p.height = 100;
  p.rasterResolution = 150;
  EXPECT_TRUE(printing::TestRasterCreation(p));
  EXPECT_EQ(ui_.messages.back().text, "Test OK!");
}

TEST(PrintPreview, OpensAtTheRememberedSizeWithinTheScreenElseAtMostOfIt) {
  struct Case {
    QSize remembered, screen, opens;
  };
  // A remembered size is limited to the screen in each direction. Without a usable one the window
  // takes 80 percent of the screen: 1920 x 0.8 = 1536 and 1080 x 0.8 = 864. An empty QSize stands
  // for an unknown screen and leads to a fixed size.
  const Case cases[] = {
      {{900, 700}, {1920, 1080}, {900, 700}},    // as the user left it
      {{2500, 1400}, {1280, 1024}, {1280, 1024}},  // a smaller screen than last time
      {{0, 0}, {1920, 1080}, {1536, 864}},       // never opened: most of the screen
      {{120, 80}, {1000, 800}, {800, 640}},      // too small to show a page
      {{0, 0}, {}, {1024, 768}},                 // no screen known
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMultiPagePreviewView::OpeningSize(c.remembered, c.screen), c.opens)
        << c.remembered.width() << "x" << c.remembered.height() << " on " << c.screen.width() << "x" << c.screen.height();
}

TEST(PrintPreview, SixPagesMakeAThreeByTwoGridAndClicksReachThirtyTwoToOne) {
  std::set<int> rendered;
  PreviewSource source;
  source.pageCount = 8;
  source.paperWidth = 190;
  source.paperHeight = 277;
  // Notes which pages are asked for and leaves the image alone. The set is declared before the
  // view, so it is still there for any paint during the view's lifetime.
  source.render = [&](QImage&, int page) { rendered.insert(page); };
  CMultiPagePreviewView view(source);
  view.resize(1000, 800);
  view.show();
  QAction* six = view.PagesMenu()->findChild<QAction*>("id32775");
  ASSERT_NE(six, nullptr);
  six->trigger();
  EXPECT_EQ(CMultiPagePreviewView::RememberedPages(), 6);
  const std::vector<QRect> rects = view.PageRects();
  ASSERT_EQ(rects.size(), 6u);
  // Counting distinct left and top edges gives columns and rows; the two comparisons below then
  // fix the order as left to right, then down.
  std::set<int> lefts, tops;
  for (const QRect& r : rects) {
    lefts.insert(r.left());
    tops.insert(r.top());
  }
  EXPECT_EQ(lefts.size(), 3u);
  EXPECT_EQ(tops.size(), 2u);
  EXPECT_LT(rects[0].left(), rects[1].left());
  EXPECT_LT(rects[0].top(), rects[3].top());
  // grab() paints at once, without an event loop, and painting is what calls render. Pages 7 and 8
  // exist but are off the view, so rendering them would fail the check.
  view.Canvas()->grab();
  EXPECT_EQ(rendered, (std::set<int>{1, 2, 3, 4, 5, 6}));
  auto* zoomIn = view.findChild<QPushButton*>("id58117");
  auto* last = view.findChild<QPushButton*>("id58120");
  ASSERT_TRUE(zoomIn && last);
  EXPECT_TRUE(last->isEnabled());
  // Each click raises the zoom state by one, 0 to 8, and moves the pages, so the rectangle to
  // click is fetched anew every time.
  for (int i = 0; i < 8; ++i) {
    QTest::mouseClick(view.Canvas(), Qt::LeftButton, {}, view.PageRects()[0].center());
  }
  EXPECT_EQ(view.Layout().ZoomState(), 8);
  EXPECT_EQ(view.Layout().CurrentRatio().numerator, 32);
  EXPECT_EQ(view.Layout().CurrentRatio().denominator, 1);
  EXPECT_FALSE(zoomIn->isEnabled());
  EXPECT_EQ(view.PageRects().size(), 1u);
  // A click at the highest zoom goes back to state 0 and brings the six pages back.
  QTest::mouseClick(view.Canvas(), Qt::LeftButton, {}, view.PageRects()[0].center());
  EXPECT_EQ(view.Layout().ZoomState(), 0);
  EXPECT_EQ(view.PageRects().size(), 6u);
}

TEST_F(PrintJobTest, PreviewShowsTheJobsSheets) {
  QPrinter printer(QPrinter::HighResolution);
  PdfPrinter(printer, dir_.File("unused.pdf"));
  const printing::PageDrawer drawer = printing::CollectionPageDrawer(drawing_);
  // The caller owns the returned view. Its callback refers to the printer, the area and the
  // drawer, so these are declared earlier and outlive it.
  std::unique_ptr<CMultiPagePreviewView> view(OpenPrintPreview(
      printer, *area_,
      [&](QImage& image, int page) { printing::DrawPreviewPage(image, printer, *area_->GetPrintAreaData(), page, drawer); },
      nullptr));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Layout().MaxPage(), 4);
  // Page 3 holds the line: 100 of its 190 mm.
  QImage page(190 * 2, 277 * 2, QImage::Format_RGB32);
  // The image has 2 pixels a millimetre and covers just the printable 190 x 277 mm, so the 100 mm
  // line measures 200.
  printing::DrawPreviewPage(page, printer, *area_->GetPrintAreaData(), 3, drawer);
  EXPECT_NEAR(LongestDarkRun(page).length, 200, 2);
  // Curve 0 is the plain line: no preview is made and the user is told.
  EXPECT_EQ(OpenPrintPreview(printer, *drawing_.GetAt(0), nullptr, nullptr), nullptr);
  EXPECT_TRUE(ui_.Saw("Command failed."));
}

}  // namespace
