/*
 * Checks print areas from the page arithmetic up to the stored record: how many sheets cover an
 * area and where they lie, which cell a page number means, how an area's outline follows the
 * drawing or its own placement, and what survives writing, reading and cloning. Paper and printer
 * data come through replaceable printer services, which a test installs for its own scope. The
 * fixture's areas live in its collection, and a changed field shows in the outline only after
 * UpdatePrintArea has run. Lengths on paper and in the drawing differ by the scale and the unit
 * factor, which many of the expected numbers combine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/print_area.h"
#include "drawing/print_tiling.h"
#include "drawing/tests/drawing_test_support.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using namespace drawing;

// Installs printer services for one test and takes them away after it.
class ScopedPrinterServices {
 public:
  // The old services are copied in the initializer list, before the body replaces them. The
  // destructor puts that copy back, so a failing test does not leak its printer into the next one.
  explicit ScopedPrinterServices(PrinterServices s) : previous_(GetPrinterServices()) {
    SetPrinterServices(std::move(s));
  }
  ~ScopedPrinterServices() { SetPrinterServices(previous_); }

 private:
  PrinterServices previous_;
};

PrinterServices Paper(double width, double height, bool landscape) {
  PrinterServices s;
  // The sizes are captured by value because the callback outlives this call. The other services
  // stay unset.
  s.paperSize = [=](const CPrintAreaData&, double& w, double& h, bool& l) {
    w = width;
    h = height;
    l = landscape;
    return true;
  };
  return s;
}

std::vector<CPoint2D> Outline(const CQvxCurve& e) {
  CPointArray points;
  e.GetVertexPoints(points);
  std::vector<CPoint2D> out;
  for (int i = 0; i < points.GetSize(); ++i) out.push_back(points[i]);
  return out;
}

// The size check comes first, so the loop cannot index past the shorter list. ASSERT_EQ returns
// from this helper alone; the calling test goes on.
void ExpectOutline(const CQvxCurve& e, const std::vector<CPoint2D>& expected, const char* what) {
  const std::vector<CPoint2D> got = Outline(e);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << what << " vertex " << i;
  }
}

TEST(PrintTiling, PagesAndOffsetsAlongOneDirection) {
  struct Case {
    double area, paper, overlap;
    int pages;
    double centredOffset;
  };
  // A sheet advances by paper - overlap, and the page count is the whole part of (area - overlap)
  // / step + 0.99. Centring halves what the sheets cover beyond the area: three sheets cover 3 *
  // 190 + 10 = 580, and (400 - 580) / 2 = -90. In the third row two sheets cover 390, which gives
  // -4.05.
  const Case cases[] = {
      {400, 200, 10, 3, -90},      // (400 - 10) / 190 + 0.99 = 3.04
      {190, 200, 10, 1, -5},       // fits one sheet
      {381.9, 200, 10, 2, -4.05},  // 2.947: the remainder is left to the overlap
      {400, 200, 200, 1, 0},       // overlap equal to the paper: no step, one page
      {400, 200, 250, 1, 0},       // overlap beyond the paper
  };
  for (const Case& c : cases) {
    const PrintTiling across(CPoint2D(0, 0), c.area, 50, c.paper, 100, 0, c.overlap, 0, 0, 1, 0, 0);
    EXPECT_EQ(across.PagesAcross(), c.pages) << c.area << " over " << c.paper << " overlap " << c.overlap;
    // Without a positive step the offset column is only a placeholder; such cases must merely give
    // a finite number, with no division by zero showing through.
    if (c.overlap < c.paper) {
      EXPECT_NEAR(across.OffsetX(), c.centredOffset, 1e-9) << c.area;
    }
    EXPECT_TRUE(std::isfinite(across.OffsetX()));
    // The same numbers turned to the other axis must give the same page count.
    const PrintTiling down(CPoint2D(0, 0), 50, c.area, 100, c.paper, 0, 0, c.overlap, 0, 1, 0, 0);
    EXPECT_EQ(down.PagesDown(), c.pages) << c.area;
  }
  // Not centred: the stored offsets.
  const PrintTiling placed(CPoint2D(0, 0), 400, 400, 200, 200, 0, 10, 10, 0, 0, -7, -8);
  EXPECT_EQ(placed.OffsetX(), -7);
  EXPECT_EQ(placed.OffsetY(), -8);
  // The area is 400 wide around the origin, so its corner is at -200. Adding the stored offset and
  // one step of 190 gives -17 across; down, two steps give 172.
  EXPECT_EQ(placed.SheetCorner(1, 2).x, -200 - 7 + 190);
  EXPECT_EQ(placed.SheetCorner(1, 2).y, -200 - 8 + 2 * 190);
}

TEST(PrintTiling, FanfoldDropsTheOverlapAlongTheFeed) {
  // Upright paper is fed along Y, so the overlap there is zero and a step is the whole sheet, 50.
  // Landscape paper loses the overlap along X instead.
  const PrintTiling portrait(CPoint2D(0, 0), 100, 100, 50, 50, 0, 10, 10, 1, 1, 0, 0);
  EXPECT_EQ(portrait.OverlapX(), 10);
  EXPECT_EQ(portrait.OverlapY(), 0);
  EXPECT_EQ(portrait.StepY(), 50);
  const PrintTiling landscape(CPoint2D(0, 0), 100, 100, 50, 50, 1, 10, 10, 1, 1, 0, 0);
  EXPECT_EQ(landscape.OverlapX(), 0);
  EXPECT_EQ(landscape.OverlapY(), 10);
}

TEST(PrintTiling, PageNumberingFollowsTheFirstCellRule) {
  struct Case {
    int page;
    bool top;
    int column, row;
  };
  // 3 across, 2 down.
  const Case cases[] = {{1, false, 0, 0}, {3, false, 2, 0}, {4, false, 0, 1}, {6, false, 2, 1},
                        {1, true, 0, 1},  {3, true, 2, 1},  {4, true, 0, 0},  {6, true, 2, 0}};
  for (const Case& c : cases) {
    int column = -1, row = -1;
    PrintPageCell(c.page, 3, 2, c.top, column, row);
    EXPECT_EQ(column, c.column) << "page " << c.page << " top " << c.top;
    EXPECT_EQ(row, c.row) << "page " << c.page << " top " << c.top;
  }
  EXPECT_EQ(PrintPageCount(3, 2), 6);
  // An empty grid still counts as one page.
  EXPECT_EQ(PrintPageCount(0, 0), 1);
}

class PrintAreaTest : public ::testing::Test {
 protected:
  CQvxCurve& NewArea() {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    e.MakePrintArea(&c_);
    return e;
  }
  platform::testing::RecordingUserInteraction ui_;
  CQvxCurves c_;
};

TEST_F(PrintAreaTest, NewAreaOfAnEmptyDrawingIsTheTenUnitSquare) {
  c_.unitFactor = 2.0;
  CQvxCurve& e = NewArea();
  ASSERT_EQ(e.GetKind(), kKindPrintArea);
  EXPECT_EQ(e.GetLayer(), -1);
  const CPrintAreaData* p = e.GetPrintAreaData();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, "Default");
  EXPECT_EQ(p->description, "Default printing layout");
  EXPECT_EQ(p->reserved, 1);
  EXPECT_EQ(p->fullDrawing, 1);
  EXPECT_TRUE(e.IsPrintAreaActive());
  EXPECT_EQ(p->centred, 1);
  EXPECT_EQ(p->unitFactor, 2.0);
  EXPECT_TRUE(e.IsChanged());
  // Outlines start at the top left corner, run clockwise and repeat the first vertex at the end.
  ExpectOutline(e, {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}, "empty drawing");
  EXPECT_EQ(p->centre.x, 5);
  EXPECT_EQ(p->width, 20);  // 10 units of 2 mm at 1 : 1
  e.SetPrintAreaActive(0);
  EXPECT_FALSE(e.IsPrintAreaActive());
}

TEST_F(PrintAreaTest, FullDrawingAreaTakesTheDrawingAndDocumentExtents) {
  CQvxCurve& line = *c_.GetAt(c_.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(40, 20));
  CQvxCurve& e = NewArea();
  ExpectOutline(e, {{0, 20}, {40, 20}, {40, 0}, {0, 0}, {0, 20}}, "drawing");
  // The rectangle is given as left, top, right, bottom. It reaches further left and up than the
  // line, while the line reaches further right and down, so each source supplies two sides of the
  // union.
  const CRectD document{-10, 30, 10, 5};
  e.UpdatePrintArea(&c_, &document);
  ExpectOutline(e, {{-10, 30}, {40, 30}, {40, 0}, {-10, 0}, {-10, 30}}, "union with the document");
  e.GetPrintAreaData()->scale = 2;
  e.RefreshPrintArea(&c_, nullptr);
  // Without a document the area is the 40 by 20 drawing again, and at scale 2 that takes 20 on
  // paper. A width kept from the union would give 25.
  EXPECT_EQ(e.GetPrintAreaData()->width, 20);
}

TEST_F(PrintAreaTest, PlacedAreaIsSizedByScaleAndTurnedOnlyBeyondTheTolerance) {
  CQvxCurve& e = NewArea();
  CPrintAreaData& p = *e.GetPrintAreaData();
  p.fullDrawing = 0;
  p.scale = 10;
  p.width = 100;
  p.height = 50;
  p.centre = CPoint2D(0, 0);
  // A turn of 1e-8 would move these corners by up to 5e-6, well above the 1e-9 the outline check
  // allows, so a pass means it was not applied.
  p.angle = 1e-8;
  e.UpdatePrintArea(&c_, nullptr);
  // 100 on paper at scale 10 is 1000 in the drawing, half on each side of the centre.
  ExpectOutline(e, {{-500, 250}, {500, 250}, {500, -250}, {-500, -250}, {-500, 250}}, "unrotated");
  p.angle = std::numbers::pi / 2;
  e.UpdatePrintArea(&c_, nullptr);
  // A quarter turn takes (x, y) to (-y, x), so the first corner goes from (-500, 250) to (-250,
  // -500).
  ExpectOutline(e, {{-250, -500}, {-250, 500}, {250, 500}, {250, -500}, {-250, -500}}, "quarter turn");
  // A placed area with an outline is not rebuilt by a refresh.
  p.width = 10;
  e.RefreshPrintArea(&c_, nullptr);
  // A rebuild with width 10 would have put this corner at -50.
  EXPECT_EQ(Outline(e)[0].y, -500);
}

TEST_F(PrintAreaTest, SheetGridCoversTheAreaInDrawingLengths) {
  // The paper must be installed before BuildPrintSheets asks for its size.
  ScopedPrinterServices paper = ScopedPrinterServices(Paper(200, 100, false));
  CQvxCurve& e = NewArea();
  CPrintAreaData& p = *e.GetPrintAreaData();
  p.fullDrawing = 0;
  p.scale = 2;  // drawing lengths are twice the paper's
  p.width = 400;
  p.height = 150;
  p.overlapX = p.overlapY = 10;
  p.centred = 0;
  p.leftMargin = 5;
  p.bottomMargin = 5;
  p.centre = CPoint2D(0, 0);
  e.UpdatePrintArea(&c_, nullptr);
  e.BuildPrintSheets();
  // Across: (400 - 10) / 190 + 0.99 = 3; down: (150 - 10) / 90 + 0.99 = 2.
  ASSERT_EQ(p.sheets->GetCount(), 6);
  const CQvxCurve& first = *p.sheets->GetAt(0);
  EXPECT_TRUE(first.IsSelected());
  EXPECT_EQ(first.GetColor(), 1);
  const CRectD r = first.GetExtents();
  // The area's corner is at (-400, -150), and the margin of 5 on paper is 10 in the drawing.
  EXPECT_NEAR(r.left, -400 - 10, 1e-9);  // the area starts the margin inside the sheet
  EXPECT_NEAR(r.bottom, -150 - 10, 1e-9);
  // A sheet of 200 by 100 on paper covers 400 by 200 in the drawing.
  EXPECT_NEAR(r.Width(), 400, 1e-9);
  EXPECT_NEAR(r.Height(), 200, 1e-9);
  // Sheets are stored row by row, so index 5 is column 2, row 1. The steps of 190 and 90 on paper
  // become 380 and 180, which puts the corner at (350, 20).
  const CRectD last = p.sheets->GetAt(5)->GetExtents();
  EXPECT_NEAR(last.left, -410 + 2 * 380, 1e-9);
  EXPECT_NEAR(last.bottom, -160 + 180, 1e-9);
  // A rebuild of the outline empties the grid.
  e.UpdatePrintArea(&c_, nullptr);
  EXPECT_EQ(p.sheets->GetCount(), 0);
}

TEST_F(PrintAreaTest, PaperSizeWithoutPrinterIsTheFallbackWithTheDriverMessage) {
  CPrintAreaData p;
  double w = 0, h = 0;
  bool landscape = false;
  // The call succeeds even without a printer: it fills in the fallback size and tells the user.
  EXPECT_TRUE(p.UpdatePaperSize(w, h, landscape));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);
  EXPECT_TRUE(landscape);
  EXPECT_TRUE(ui_.Saw("Print driver problem"));
  p.rasterFile = 1;
  // The odd value shows that a refusal leaves the outputs alone. Output to a raster file has no
  // paper size to report.
  w = -1;
  EXPECT_FALSE(p.UpdatePaperSize(w, h, landscape));
  EXPECT_EQ(w, -1);
}

TEST_F(PrintAreaTest, NewPayloadHasTheDefaultsAndTheCurrentPrinter) {
  PrinterServices s;
  s.currentSettings = [](std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& b) {
    PrinterRecord r;
    r.deviceName = "Office";
    r.orientation = PrinterRecord::kLandscape;
    r.EncodeInto(b);
    return true;
  };
  // The payload asks for the current printer while it is constructed, so the services have to be
  // in place before p.
  ScopedPrinterServices installed(std::move(s));
  const CPrintAreaData p;
  EXPECT_EQ(PrinterRecord::Decode(p.printerSettings).deviceName, "Office");
  EXPECT_EQ(PrinterRecord::Decode(p.printerSettings).orientation, PrinterRecord::kLandscape);
  EXPECT_EQ(p.clipping, 1);
  EXPECT_EQ(p.markers, 1);
  EXPECT_EQ(p.firstCell, 1);
  EXPECT_EQ(p.overlapX, 10);
  EXPECT_EQ(p.overlapY, 10);
  EXPECT_EQ(p.rasterExtension, "tif");
  EXPECT_EQ(p.rasterColourMode, 3);
  EXPECT_EQ(p.rasterResolution, 150);
  EXPECT_EQ(p.rasterMarginX, 10);
  ASSERT_NE(p.sheets, nullptr);
}

TEST_F(PrintAreaTest, MarginDotsRoundAtTheResolution) {
  CPrintAreaData p;
  p.width = p.height = 100;
  int w = 0, h = 0, mx = 0, my = 0;
  p.GetMarginsDots(w, h, mx, my);
  // 100 / 25.4 * 150 = 590.55, rounded up to 591; the margin of 10 gives 59.06, rounded down to
  // 59.
  EXPECT_EQ(w, 591);  // 100 mm at 150 dpi
  EXPECT_EQ(h, 591);
  EXPECT_EQ(mx, 59);
  EXPECT_EQ(my, 59);
  // The two conversions undo each other, here without any rounding left over.
  EXPECT_EQ(p.ToDrawing(p.ToPaper(12.5)), 12.5);
}

TEST_F(PrintAreaTest, RecordKeepsEveryFieldButTheCentresExtras) {
  CQvxCurve& e = NewArea();
  CPrintAreaData& p = *e.GetPrintAreaData();
  // Many values below differ from a new payload's defaults (overlap 7 and 8 instead of 10, for
  // example), so a field lost in the record would come back as its default and be noticed.
  p.fullDrawing = 0;
  p.name = "Ribs";
  p.description = "Ribs at 1:1";
  p.paperFormat = "A3";
  p.rotated = 1;
  p.width = 277;
  p.height = 400;
  p.centre = CPoint2D(12.5, -3.25);
  // The tag is set only to show that it is not stored: the centre comes back with its coordinates
  // and a fresh point's extras.
  p.centre.tag = 9;
  p.angle = 0.5;
  p.clipping = 0;
  p.leftMargin = 3;
  p.bottomMargin = 4;
  p.scale = 2;
  p.overlapX = 7;
  p.overlapY = 8;
  p.fanfold = 1;
  p.markers = 0;
  p.firstCell = 0;
  PrinterRecord printer;
  printer.deviceName = "Plotter";
  printer.copies = 3;
  printer.formName = "A3";
  printer.EncodeInto(p.printerSettings);
  p.rasterFile = 1;
  p.rasterFileName = "out/ribs.tif";
  p.rasterExtension = "png";
  p.rasterColourMode = 1;
  p.rasterResolution = 300;
  p.rasterMarginX = 1.5;
  p.rasterMarginY = 2.5;
  p.blackLines = 1;
  // Builds the placed outline first, since the vertices go into the record with the payload; the
  // last check finds its five again.
  e.UpdatePrintArea(&c_, nullptr);
  platform::ByteWriter out;
  ASSERT_TRUE(e.Write(out));
  platform::ByteReader in(out.Buffer());
  CQvxCurve back;
  ASSERT_TRUE(back.Read(in, &c_, EntityReadContext{}));
  const CPrintAreaData* r = back.GetPrintAreaData();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, p.name);
  EXPECT_EQ(r->description, p.description);
  EXPECT_EQ(r->paperFormat, "A3");
  EXPECT_EQ(r->rotated, 1);
  EXPECT_EQ(r->width, 277);
  EXPECT_EQ(r->centre.x, 12.5);
  EXPECT_EQ(r->centre.y, -3.25);
  EXPECT_EQ(r->centre.tag, 0);
  EXPECT_EQ(r->centre.reference, -1);
  EXPECT_TRUE(r->centre.pen);
  EXPECT_EQ(r->angle, 0.5);
  EXPECT_EQ(r->clipping, 0);
  EXPECT_EQ(r->bottomMargin, 4);
  EXPECT_EQ(r->overlapY, 8);
  EXPECT_EQ(r->fanfold, 1);
  EXPECT_EQ(r->markers, 0);
  EXPECT_EQ(r->firstCell, 0);
  // The settings block is compared byte for byte, not just by its decoded fields.
  EXPECT_EQ(r->printerSettings, p.printerSettings);
  EXPECT_EQ(PrinterRecord::Decode(r->printerSettings).copies, 3);
  EXPECT_EQ(r->rasterFileName, "out/ribs.tif");
  EXPECT_EQ(r->rasterExtension, "png");
  EXPECT_EQ(r->rasterColourMode, 1);
  EXPECT_EQ(r->rasterResolution, 300);
  EXPECT_EQ(r->rasterMarginY, 2.5);
  EXPECT_EQ(r->blackLines, 1);
  EXPECT_EQ(Outline(back).size(), 5u);
}

TEST(PrinterRecord, FieldsLieWhereStoredSettingsKeepThem) {
  std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize> bytes{};
  bytes[147] = 0xAB;  // a byte the record does not know survives
  PrinterRecord r;
  r.deviceName = std::string(40, 'n');  // cut to 31 characters
  r.orientation = PrinterRecord::kLandscape;
  r.paperSize = 9;
  r.copies = 2;
  r.collate = 1;
  r.formName = "A4";
  r.logPixels = 600;
  // Four different bytes make the byte order visible: the lowest, 4, must come first.
  r.pelsHeight = 0x01020304;
  r.EncodeInto(bytes);
  // The name takes 32 bytes, so 31 letters fit and the last byte stays zero as the terminator.
  EXPECT_EQ(bytes[30], 'n');
  EXPECT_EQ(bytes[31], 0);
  EXPECT_EQ(bytes[44], 2);   // orientation
  EXPECT_EQ(bytes[46], 9);   // paper
  EXPECT_EQ(bytes[54], 2);   // copies
  EXPECT_EQ(bytes[68], 1);   // collate
  EXPECT_EQ(bytes[70], 'A');
  EXPECT_EQ(bytes[112], 4);  // pels height, little-endian
  EXPECT_EQ(bytes[147], 0xAB);
  const PrinterRecord back = PrinterRecord::Decode(bytes);
  EXPECT_EQ(back.deviceName, std::string(31, 'n'));
  EXPECT_EQ(back.logPixels, 600);
  EXPECT_EQ(back.pelsHeight, 0x01020304u);
  PrinterRecord selected;
  selected.deviceName = "Other";
  // Settings such as the copies are taken over, while the selected printer keeps its own name.
  selected.CopySettingsFrom(back);
  EXPECT_EQ(selected.deviceName, "Other");
  EXPECT_EQ(selected.copies, 2);
}

TEST(PrintAreaCopy, CopiesFieldsAndSheetsIntoItsOwnCollection) {
  CPrintAreaData a;
  a.name = "A";
  a.printerSettings[3] = 7;
  // This form of AddNew returns the entity itself rather than an index; the sheet belongs to a's
  // own collection.
  CQvxCurve* sheet = a.sheets->AddNew(nullptr);
  sheet->MakeRectangle(CPoint2D(0, 0), 10, 10, 0, 0);
  auto copy = a.Clone();
  auto* b = dynamic_cast<CPrintAreaData*>(copy.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "A");
  EXPECT_EQ(b->printerSettings[3], 7);
  ASSERT_EQ(b->sheets->GetCount(), 1);
  // Equal counts alone would also hold for a shared collection; different pointers show that the
  // clone has its own, so rebuilding one grid leaves the other as it is.
  EXPECT_NE(b->sheets.get(), a.sheets.get());
}

}  // namespace
