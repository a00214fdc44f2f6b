// Printing a CAD view: the band plan, the print area made outside the open
// undo step, a tiled job into a PDF read back page by page, the raster file
// and its overwrite question, and the selection kept through all of them.
#include "drawing_window/cad_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <fstream>
#include <optional>

#include "app/print_layout.h"
#include "app/print_preview.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_pane.h"
#include "drawing_view/view_command_host.h"
#include "cad_window/tests/cad_test_support.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/print_tiling.h"
#include "imaging/image.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

using drawing_window::testing::AddLine;
using drawing_window::testing::CountSelected;
using cad_window::testing::FakeHost;
using platform::testing::RecordingUserInteraction;

namespace {

TEST(BandPlan, BandsHoldAtMostFiftyMegabytesAndGiveUpWhenTooThin) {
  const auto always = [](int, int) { return true; };
  int refusals = 0;
  // Refuses the first two sizes and accepts the third, since ++refusals gives 1, 2 and then 3.
  const auto twoRefusals = [&refusals](int, int) { return ++refusals > 2; };
  const auto never = [](int, int) { return false; };
  struct Case {
    int width, height;
    std::function<bool(int, int)> canMake;
    bool banded;
    int count, bandHeight;
  };
  // A4 at 600 dpi, 32 bits: 139 264 KB in 3 bands.
  const Case cases[] = {{4960, 7016, always, true, 3, 7016 / 3 + 1},
                        {1000, 1000, always, true, 1, 1001},
                        {4960, 7016, twoRefusals, true, 12, 7016 / 12 + 1},
                        {4960, 7016, never, false, 1, 7016},
                        {2000000, 50, always, false, 1, 50}};  // 400 001 KB: 9 bands of 6 pixels, too thin
  for (const Case& c : cases) {
    // The counter is shared by reference with the predicate, so each case has to start it from
    // zero.
    refusals = 0;
    const drawing_window::BandPlan plan = drawing_window::PlanBands(c.width, c.height, 32, c.canMake);
    EXPECT_EQ(plan.banded, c.banded) << c.width << " x " << c.height;
    EXPECT_EQ(plan.count, c.count) << c.width << " x " << c.height;
    EXPECT_EQ(plan.height, c.bandHeight) << c.width << " x " << c.height;
  }
}

// Sets up a view on a new document and a printer that writes a PDF file, with the dialogs replaced
// by functions that answer at once. The program-wide CAD settings are copied on construction and
// written back in TearDown.
struct PrintFixture : ::testing::Test {
  cad_window::testing::ScopedProgramIni ini;
  CadCamSettings savedSettings = TheCadCamSettings();
  RecordingUserInteraction ui;
  platform::testing::TempDir dir;
  FakeHost host;
  CDocCad doc;
  std::unique_ptr<CViewCad> view;
  CQvxCurves* c = nullptr;
  QPrinter printer{QPrinter::HighResolution};
  std::unique_ptr<drawing_window::CadPrintCommands> commands;
  std::vector<std::string> ran;

  void SetUp() override {
    doc.OnNewDocument();
    c = doc.Drawing().GetCollection();
    view = std::make_unique<CViewCad>(doc, host);
    view->SetViewportSize(405, 405);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("job.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Margins of 10 mm leave 190 x 277 mm of the A4 sheet. The page counts and the fill position
    // in the tests below depend on this.
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    commands = std::make_unique<drawing_window::CadPrintCommands>(*view, printer);
    commands->selectPrinter = [](const printing::PrinterSettings&) { return true; };
    commands->printDialog = [](QPrinter&) { return true; };
    // Commands the print code wants to run are only noted, so a test can check which one was asked
    // for.
    commands->runCommandText = [this](const std::string& text) { ran.push_back(text); };
  }
  void TearDown() override {
    // The commands refer to the view and the view to the document, so they are taken down in that
    // order.
    commands.reset();
    view.reset();
    TheCadCamSettings() = savedSettings;
  }
  // A placed print area of the size given, at 1 : 1 in millimetres.
  CPrintAreaData& PlaceArea(double x, double y, double width, double height) {
    // Finds the area or makes it, so a test may call this whether or not the drawing has one
    // already.
    CQvxCurve* area = drawing_window::EnsurePrintArea(*view);
    CPrintAreaData& p = *area->GetPrintAreaData();
    p.fullDrawing = 0;
    // The position is the centre: an area of 100 x 100 at (50, 50) spans 0 to 100 both ways.
    p.centre = CPoint2D(x, y);
    p.width = width;
    p.height = height;
    p.unitFactor = 1.0;
    area->UpdatePrintArea(c, nullptr);
    // The reference leads into the entity itself, so what a test sets on it afterwards is what the
    // print commands see.
    return p;
  }
  static std::string Tool(const char* name) {
    // The result is empty when the program is not on the search path; the tests that need it check
    // for that first.
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
  }
  // Finds the longest unbroken horizontal stretch of dark pixels. The run starts again at every
  // row and every light pixel, so 3 dark, 1 light and 5 dark give 5, and a dotted line scores no
  // more than its longest dash.
  static int LongestDarkRun(const QImage& image) {
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
      int run = 0;
      for (int x = 0; x < image.width(); ++x) {
        run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    return best;
  }
};

TEST_F(PrintFixture, TheFirstPrintMakesAPrintAreaOutsideTheOpenUndoStep) {
  CCadDrawing& drawing = doc.Drawing();
  drawing.CommitEdit();
  CQvxCurve& line = AddLine(*c, 0, 0, 10, 0);  // an edit the user has not finished
  const int32_t lineId = line.GetId();
  CQvxCurve* area = drawing_window::EnsurePrintArea(*view);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetKind(), drawing::kKindPrintArea);
  EXPECT_TRUE(area->IsPrintAreaActive());
  EXPECT_EQ(drawing_window::EnsurePrintArea(*view), area) << "a second print finds the same area";
  ASSERT_NE(drawing.GetCurrentStep(), nullptr);
  // Ids come from a counter. A step whose mark equals the counter has seen no new entity since it
  // began, so the area was made before it.
  EXPECT_EQ(drawing.GetCurrentStep()->idMark, c->GetIdCounter()) << "the open step does not hold the area";
  ASSERT_TRUE(drawing.Undo()) << "the user's history is kept";
  const CQvxCurve* undone = c->FindById(lineId);
  // Undo may remove the entity or only mark it erased; either counts as taken back.
  EXPECT_TRUE(undone == nullptr || undone->IsErased()) << "undo takes back the user's line";
  CQvxCurve* again = drawing_window::EnsurePrintArea(*view);
  ASSERT_NE(again, nullptr) << "the next print finds or makes the area again";
  EXPECT_TRUE(again->IsPrintAreaActive());
}

TEST_F(PrintFixture, BandsMakeTheSamePageAsOnePass) {
  PlaceArea(50, 50, 100, 100);
  AddLine(*c, 10, 10, 90, 90);
  // One diagonal is selected, to show that the selection does not alter the printed page.
  CQvxCurve::SelectEntity(AddLine(*c, 10, 90, 90, 10), true, 1);
  const CViewMapping mapping = RasterImageMapping(*drawing_window::EnsurePrintArea(*view)->GetPrintAreaData());
  auto draw = [&](bool bands) {
    QImage image(700, 700, QImage::Format_RGB32);
    // A new QImage has undefined contents, so without the fill the two pages could differ in
    // pixels nobody drew.
    image.fill(Qt::white);
    QPainter qp(&image);
    display::qt::QtPainter painter(qp, &image, true);
    printing::PrintPageInfo page;
    drawing_window::ViewPageDrawer(*view, bands)(painter, mapping, page);
    return image;
  };
  const QImage banded = draw(true), plain = draw(false);
  EXPECT_EQ(banded, plain);
  int dark = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) dark += qGray(plain.pixel(x, y)) < 128;
  // Two blank pages would be equal as well, so the ink is counted. The limit allows 400 dark
  // pixels for each diagonal.
  EXPECT_GT(dark, 2 * 400) << "both diagonals are drawn, the selected one solid";
}

TEST_F(PrintFixture, ATiledPrintGoesToPdfInPageOrderAndKeepsTheSelection) {
  const std::string pdftoppm = Tool("pdftoppm"), pdfinfo = Tool("pdfinfo");
  ASSERT_FALSE(pdftoppm.empty() || pdfinfo.empty()) << "pdftoppm and pdfinfo (poppler-utils) are needed";
  // 500 x 500 mm on 190 x 277 mm of A4: 3 sheets across, 2 down.
  CPrintAreaData& p = PlaceArea(250, 250, 500, 500);
  p.firstCell = 1;
  double w = 0, h = 0;
  bool landscape = false;
  printing::PrintableSize(printer, w, h, landscape);
  const PrintTiling tiling = PaperTiling(p, w, h, landscape);
  // 500 / 190 = 2.6 rounds up to 3 sheets and 500 / 277 = 1.8 to 2. A landscape sheet would swap
  // the two counts.
  ASSERT_EQ(tiling.PagesAcross(), 3);
  ASSERT_EQ(tiling.PagesDown(), 2);
  // A line at the middle of every sheet, each of its own length; the pages
  // must come top row first, left to right.
  struct Sheet {
    double x, y;
    int length;
  };
  std::vector<Sheet> sheets;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      // At a scale of 1 the device unit is the millimetre, so the rectangle of w x h turned back
      // into world coordinates is the part of the drawing on this sheet.
      const CViewMapping m = PrintSheetMapping(p, tiling, col, row, 1.0);
      CRectD world;
      m.ToWorldRect(world, 0, 0, static_cast<int>(w), static_cast<int>(h));
      // The lengths are 20, 30 and so on up to 70 mm in the order of the loop, so a length tells
      // which sheet a page shows.
      const int length = 20 + 10 * static_cast<int>(sheets.size());
      const CPoint2D middle = world.Center();
      AddLine(*c, middle.x - length / 2.0, middle.y, middle.x + length / 2.0, middle.y);
      sheets.push_back({middle.x, middle.y, length});
    }
  // Puts the sheets in the expected page order, larger y first and then smaller x, whichever way
  // the tiling counts its rows.
  std::sort(sheets.begin(), sheets.end(), [](const Sheet& a, const Sheet& b) {
    return a.y != b.y ? a.y > b.y : a.x < b.x;
  });
  // Only the lines are selected; the print area is an entity of the same collection and is passed
  // over.
  for (int i = 0; i < c->GetCount(); ++i)
    if (c->GetAt(i)->GetKind() == drawing::kKindLine) CQvxCurve::SelectEntity(*c->GetAt(i), true, 1);
  const int selected = CountSelected(*c);

  // The return value is the number of pages printed, here 3 x 2.
  ASSERT_EQ(commands->OnFilePrint(), 6) << (ui.Texts().empty() ? "" : ui.Texts().back());
  EXPECT_EQ(CountSelected(*c), selected) << "printing leaves the selection alone";

  QProcess info;
  info.start(QString::fromStdString(pdfinfo), {QString::fromStdString(dir.File("job.pdf"))});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+6\\n")));
  for (int page = 1; page <= 6; ++page) {
    const std::string prefix = dir.File("page" + std::to_string(page));
    QProcess render;
    // 127 dpi is exactly 127 / 25.4 = 5 pixels a millimetre, so the 20 mm line should measure 100
    // pixels. The first and last page are the same, and -singlefile keeps the page number out of
    // the file name.
    render.start(QString::fromStdString(pdftoppm),
                 {"-r", "127", "-f", QString::number(page), "-l", QString::number(page), "-png", "-singlefile",
                  QString::fromStdString(dir.File("job.pdf")), QString::fromStdString(prefix)});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage image(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(image.isNull()) << "page " << page << " was not rendered";
    // 5 pixels a millimetre; a selected (dotted) line would break the run.
    EXPECT_NEAR(LongestDarkRun(image), sheets[page - 1].length * 5, 4) << "page " << page;
  }
}

TEST_F(PrintFixture, ThePreviewShowsTheSheetsWithoutTouchingTheSelection) {
  PlaceArea(250, 250, 500, 500);
  CQvxCurve& line = AddLine(*c, 200, 200, 300, 200);
  CQvxCurve::SelectEntity(line, true, 1);
  // The caller owns the preview. It has no parent widget to delete it, so the pointer goes
  // straight into a unique_ptr.
  std::unique_ptr<CMultiPagePreviewView> preview(commands->OnFilePrintPreview(nullptr));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Layout().MaxPage(), 6);
  EXPECT_TRUE(line.IsSelected());
}

TEST_F(PrintFixture, ARefusedPrinterLeadsToTheLayoutAndRasterAreasHaveNoPreview) {
  // A printer this machine has (the PDF file) that will not be selected.
  drawing::PrinterRecord installed;
  installed.deviceName = std::string(kPdfPrinterName);
  installed.EncodeInto(PlaceArea(50, 50, 100, 100).printerSettings);
  commands->selectPrinter = [](const printing::PrinterSettings&) { return false; };
  // No page is printed when the printer is refused. The user gets a message, and the layout
  // command is run so that another printer can be chosen.
  EXPECT_EQ(commands->OnFilePrint(), 0);
  EXPECT_TRUE(ui.Saw("Impossible to activate the printer"));
  EXPECT_EQ(ran, std::vector<std::string>{"LAYOUT"});
  // The printer is accepted again, so the missing preview below can only come from the raster
  // setting.
  commands->selectPrinter = [](const printing::PrinterSettings&) { return true; };
  drawing_window::EnsurePrintArea(*view)->GetPrintAreaData()->rasterFile = 1;
  EXPECT_EQ(commands->OnFilePrintPreview(nullptr), nullptr);
}

TEST_F(PrintFixture, ARasterPrintAt150DpiHasItsSizeAndAsksBeforeReplacingAFile) {
  // Added before the print area, because the test reaches this line as entity 0 further down.
  AddLine(*c, 10, 50, 110, 50);
  CPrintAreaData& p = PlaceArea(60, 50, 100, 100);
  p.rasterFile = 1;
  p.rasterResolution = 150;
  p.rasterMarginX = p.rasterMarginY = 10;
  p.rasterFileName = dir.File("area.tif");
  CQvxCurve::SelectEntity(*c->GetAt(0), true, 1);
  ASSERT_EQ(commands->OnFilePrint(), 1) << (ui.Texts().empty() ? "" : ui.Texts().back());
  EXPECT_TRUE(c->GetAt(0)->IsSelected());
  {
    std::string error;
    const std::optional<imaging::Image> picture = imaging::LoadFile(p.rasterFileName, &error);
    ASSERT_TRUE(picture) << error;
    // round(150 / 25.4 x 100) + 2 round(150 / 25.4 x 10) = 591 + 2 x 59
    EXPECT_EQ(picture->Width(), 709);
    EXPECT_EQ(picture->Height(), 709);
  }
  EXPECT_TRUE(ui.messages.empty()) << "a new file needs no question";

  // An existing file is replaced only when the user says so.
  std::ofstream(p.rasterFileName, std::ios::trunc) << "keep me";
  ui.answers.push_back(platform::Answer::No);
  EXPECT_FALSE(commands->PrintToRasterFile());
  EXPECT_TRUE(ui.Saw("already exists"));
  EXPECT_EQ(dir.Read("area.tif"), "keep me");
  ui.answers.push_back(platform::Answer::Yes);
  EXPECT_TRUE(commands->PrintToRasterFile());
  EXPECT_NE(dir.Read("area.tif"), "keep me");

  // A name of no raster type writes nothing.
  p.rasterFileName = dir.File("area.txt");
  // The extension decides the raster type. With none that fits, the call fails before a file is
  // made, and opening for reading on the next line would not create one.
  EXPECT_FALSE(commands->PrintToRasterFile());
  EXPECT_FALSE(std::ifstream(p.rasterFileName).good());
}

}  // namespace

namespace {

TEST(TileMarkers, MarkersGoWhereANeighbouringSheetJoins) {
  CRectD sheet;
  sheet.Set(0, 0, 100, 200);
  struct Case {
    int column, row;
    std::vector<CPoint2D> centres;
  };
  // The markers lie 5 in from the sides and 10 in from the bottom and top of the 100 x 200 sheet,
  // which gives x of 5 or 95 and y of 10 or 190.
  const CPoint2D lowerLeft(5, 10), lowerRight(95, 10), upperLeft(5, 190), upperRight(95, 190);
  // 3 columns, 2 rows (row 0 at the bottom).
  const Case cases[] = {{0, 0, {lowerRight, upperLeft, upperRight}},
                        {1, 0, {lowerLeft, lowerRight, upperLeft, upperRight}},
                        {2, 1, {lowerLeft, lowerRight, upperLeft}}};
  for (const Case& c : cases) {
    const std::vector<CPoint2D> got = drawing_window::TileMarkerCentres(sheet, c.column, c.row, 3, 2, 5, 10);
    // The counts must agree before the loop, which indexes both lists by the same number and also
    // fixes the order of the corners.
    ASSERT_EQ(got.size(), c.centres.size()) << c.column << "," << c.row;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].x, c.centres[i].x);
      EXPECT_DOUBLE_EQ(got[i].y, c.centres[i].y);
    }
  }
  EXPECT_TRUE(drawing_window::TileMarkerCentres(sheet, 0, 0, 1, 1, 5, 10).empty());
}

TEST(TileMarkers, ASinglePageHasNoMarkersEvenWhenAsked) {
  CPrintAreaData area;
  // Markers are switched on and there is overlap to hold them, so only the number of sheets can
  // keep them away.
  area.markers = 1;
  area.overlapX = area.overlapY = 20;
  auto darkPixels = [&](int columns, int rows) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter qp(&image);
    display::qt::QtPainter painter(qp, &image, true);
    CViewMapping mapping;
    mapping.scaleX = 1.0;
    // World y runs upwards and image rows downwards, so y is negated and the origin set to the
    // image's bottom edge.
    mapping.scaleY = -1.0;
    mapping.originY = 200;
    printing::PrintPageInfo page;
    // The wrapped drawer paints nothing, so any dark pixel belongs to a marker.
    drawing_window::WithTileMarkers([](display::Painter&, const CViewMapping&, const printing::PrintPageInfo&) {}, area,
                                columns, rows)(painter, mapping, page);
    // Painting has to be finished before the pixels are read.
    qp.end();
    int dark = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_EQ(darkPixels(1, 1), 0);
  // The same area does draw markers on a grid of 3 x 2, so the zero above is not just a drawing
  // that failed.
  EXPECT_GT(darkPixels(3, 2), 0);
}

}  // namespace

// The layout sheet is one undo step on OK and none on Cancel.
TEST_F(PrintFixture, TheLayoutSheetIsOneUndoStepAndCancelLeavesNone) {
  drawing_view::ViewCommandHost commandHost(*view);
  cad_window::CViewCadCommands words(commandHost, TheCadCamSettings());
  CCadDrawing& drawing = doc.Drawing();
  CQvxCurve* area = drawing_window::EnsurePrintArea(*view);
  ASSERT_NE(area, nullptr);
  // Closes any open step before the steps are counted, so that only the sheet can change the
  // number.
  drawing.CommitEdit();
  const auto answerSheet = [](bool ok) {
    // The sheet is modal and blocks the call that opens it. The timer is therefore set beforehand
    // and fires inside the sheet's own event loop. The answer is captured by value, since this
    // function has returned by then.
    QTimer::singleShot(0, [ok] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      if (ok) sheet->accept();
      else sheet->reject();
    });
  };
  const int steps = drawing.GetUndo().GetUndoCount();
  answerSheet(false);
  EXPECT_FALSE(drawing_window::RunPrintLayout(*view, words, nullptr, printer, [](QPrinter&) { return true; }));
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps);
  answerSheet(true);
  EXPECT_TRUE(drawing_window::RunPrintLayout(*view, words, nullptr, printer, [](QPrinter&) { return true; }));
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps + 1);
  EXPECT_EQ(drawing.GetUndo().GetUndoText(), "Modifying printing layout");
  EXPECT_NE(words.Pane().GetText().find("Printing layout modified"), std::string::npos);
  EXPECT_EQ(drawing_window::EnsurePrintArea(*view), area) << "the sheet works on the existing area";
}

namespace {

struct InkBox {
  // Starts inside out, with left and top above any pixel and right and bottom below, so the first
  // pixel found sets all four sides. With a count of 0 the sides mean nothing.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Where the pixels of a strong colour lie (not grey, not white).
InkBox ColouredPixels(const QImage& image) {
  InkBox box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The spread between the strongest and weakest channel tells colour from grey: pure red
      // gives 255, black, white and grey give 0, and a pale edge pixel such as (255, 200, 200)
      // gives 55 and is left out.
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 100) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  return box;
}

}  // namespace

TEST_F(PrintFixture, ARegionFillPrintsAtItsPlaceOnA600DpiPdf) {
  const std::string pdftoppm = Tool("pdftoppm");
  ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) is needed";
  printer.setResolution(600);
  // The area spans 25 to 175 both ways, so it holds the whole region, and its 150 mm fit on a
  // single sheet.
  CPrintAreaData& p = PlaceArea(100, 100, 150, 150);
  // The outline lives in a collection of its own, so that only the region made from it is printed.
  CQvxCurves scratch;
  CQvxCurve& outline = *scratch.GetAt(scratch.AddNew());
  outline.MakeRectangle(CPoint2D(60, 80), 60, 40, 0, 0);  // 60 x 40 mm, lower left (60, 80)
  CQvxCurve& region = *c->GetAt(c->AddNew());
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  region.SetColor(1);
  region.SetRegionHatchStyle(-1);  // a solid fill
  region.SetRegionFillColor(1);
  region.SetRegionTransparency(0);
  ASSERT_EQ(commands->OnFilePrint(), 1) << (ui.Texts().empty() ? "" : ui.Texts().back());

  const std::string prefix = dir.File("fill");
  QProcess render;
  // Read back at 150 dpi: a 600 dpi A4 page is past what an image may take here.
  render.start(QString::fromStdString(pdftoppm), {"-r", "150", "-png", "-singlefile",
                                                  QString::fromStdString(dir.File("job.pdf")),
                                                  QString::fromStdString(prefix)});
  ASSERT_TRUE(render.waitForFinished(60000));
  const QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull()) << "the page was not rendered";
  constexpr double kDotsPerMm = 150 / 25.4;
  EXPECT_NEAR(page.width(), 210 * kDotsPerMm, 3);  // A4
  // The fill covers the region's rectangle where the sheet's mapping puts it.
  double w = 0, h = 0;
  bool landscape = false;
  printing::PrintableSize(printer, w, h, landscape);
  const PrintTiling tiling = PaperTiling(p, w, h, landscape);
  // The mapping is asked for at the resolution of the picture read back, about 5.9 pixels a
  // millimetre, so its device coordinates are pixels of that picture.
  const CViewMapping m = PrintSheetMapping(p, tiling, 0, 0, kDotsPerMm);
  // The mapping starts at the printable area but the picture at the paper's edge, so the 10 mm
  // margin, 59 pixels, is added to each expected position.
  const int margin = static_cast<int>(std::lround(10 * kDotsPerMm));
  const InkBox ink = ColouredPixels(page);
  ASSERT_GT(ink.count, 0) << "no fill on the page";
  // The full rectangle is 60 x 40 mm at about 34.9 pixels a square millimetre, some 83 700 pixels.
  // A tenth may be missing, but a hatch or an outline alone would fall far short.
  EXPECT_GT(ink.count, 0.9 * 60 * 40 * kDotsPerMm * kDotsPerMm);
  const int tolerance = static_cast<int>(kDotsPerMm);  // a millimetre
  EXPECT_NEAR(ink.left, margin + m.ToDeviceX(60), tolerance);
  EXPECT_NEAR(ink.right, margin + m.ToDeviceX(120), tolerance);
  // Device y grows downwards, so the top of the ink is the region's upper edge at 80 + 40 = 120
  // and the bottom its lower edge at 80.
  EXPECT_NEAR(ink.top, margin + m.ToDeviceY(120), tolerance);
  EXPECT_NEAR(ink.bottom, margin + m.ToDeviceY(80), tolerance);
}
