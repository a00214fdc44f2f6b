// Printing without windows: paper formats, the print layout sheet's rules,
// raster-file estimates and the TIFF writer, printer lookup and the preview's
// page layout.
#include <gtest/gtest.h>
#include <tiffio.h>

#include "app/paper_formats.h"
#include "app/preview_layout.h"
#include "app/print_layout.h"
#include "app/printer_list.h"
#include "app/raster_print.h"
#include "drawing/entity_payloads.h"
#include "platform/command_ids.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace cid = platform::command_id;

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Mixes good lines with awkward ones: outer spaces, an empty line, a carriage return, a last line
// without a newline and an entry with too few fields. Only that entry is an error, so four formats
// remain.
constexpr const char* kPaperFile =
    "\"A4\",210,297,1\n"
    "  \"A3\",297,420,1  \n"
    "\n"
    "\"Letter\",215.9,279.4,0\r\n"
    "\"Broken\",210\n"
    "\"B5\",176,250,0";

class PaperFormatsTest : public ::testing::Test {
 protected:
  RecordingUserInteraction ui_;
  TempDir dir_;
};

TEST_F(PaperFormatsTest, LoadsWellFormedLinesAndReportsTheRestOnce) {
  CPaperFormatList list(dir_.Write("PSize.ini", kPaperFile));
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetName(1), "A3");
  EXPECT_EQ(list.GetName(3), "B5");
  // The empty line is passed over without a message; the one message is for the entry with too few
  // fields.
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.Saw("PSize.ini"));
  double w = 0, h = 0;
  int common = -1;
  // Names are compared without regard to case.
  EXPECT_TRUE(list.Find("letter", w, h, &common));
  EXPECT_EQ(w, 215.9);
  EXPECT_EQ(common, 0);
  // An unknown name gives false, yet w and h do not keep Letter's size: they now hold 210 x 297,
  // the size of A4.
  EXPECT_FALSE(list.Find("A0", w, h));
  EXPECT_EQ(w, 210);
  EXPECT_EQ(h, 297);
}

TEST_F(PaperFormatsTest, MissingFileGivesAnEmptyListAndItsReason) {
  CPaperFormatList list(dir_.File("PSize.ini"));
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.Saw("PSize.ini"));
  // An empty list may still be asked to fill a combo and simply adds nothing.
  ComboEntries combo;
  list.FillCombo(combo, false, "A4", 195, 257);
  EXPECT_TRUE(combo.items.empty());
}

TEST_F(PaperFormatsTest, ChoosingAFormatSetsThePrintingAreaAndTheComboFindsItAgain) {
  CPaperFormatList list(dir_.Write("PSize.ini", kPaperFile));
  ComboEntries combo;
  list.FillCombo(combo, false, "", 0, 0);
  // Four formats, each upright and rotated, make eight items.
  ASSERT_EQ(combo.items.size(), 8u);
  EXPECT_EQ(combo.items[0].text, "A4 : 210 x 297");
  EXPECT_EQ(combo.items[1].text, "A4 Rotated: 297 x 210 mm");
  // Upright and rotated items are told apart by their data: the rotated item of the first format
  // has -1.
  EXPECT_EQ(combo.items[1].data, -1);
  // Without a format name nothing is selected.
  EXPECT_EQ(combo.selected, -1);
  struct Case {
    int item;
    double width, height;
    int rotated;
  };
  // Item 0 gives 210 - 15 = 195 by 297 - 40 = 257, and the rotated item 1 gives the same two
  // numbers exchanged.
  for (const Case& c : {Case{0, 195, 257, 0}, Case{1, 257, 195, 1}}) {
    combo.selected = c.item;
    std::string name;
    double w = 0, h = 0;
    // The value -1 is not a valid answer, so GetSelection has to set it.
    int rotated = -1;
    ASSERT_TRUE(list.GetSelection(combo, name, w, h, rotated));
    CPrintAreaData area;
    ApplyPaperFormat(area, name, w, h, rotated);
    EXPECT_EQ(area.paperFormat, "A4");
    EXPECT_EQ(area.width, c.width) << c.item;
    EXPECT_EQ(area.height, c.height) << c.item;
    EXPECT_EQ(area.rotated, c.rotated);
    ComboEntries again;
    // Both items carry the name "A4", so the stored width and height decide which one is found:
    // 257 x 195 can only be the rotated one.
    list.FillCombo(again, false, area.paperFormat, area.width, area.height);
    EXPECT_EQ(again.selected, c.item) << "the stored area finds its item";
  }
  ComboEntries common;
  list.FillCombo(common, true, "", 0, 0);
  // Only A4 and A3 are marked 1 in the file, and two formats in two orientations make four items.
  EXPECT_EQ(common.items.size(), 4u);
  ComboEntries larger;
  list.FillComboLarger(larger, false, 200, 280, false);
  ASSERT_FALSE(larger.items.empty());
  // A4 with 210 x 297 covers the requested 200 x 280 and so stays in the list. The text of an
  // upright item ends in "mm" here, unlike in FillCombo.
  EXPECT_EQ(larger.items[0].text, "A4 : 210 x 297 mm");
}

TEST(PaperFormatText, OnlyNameAndSizeConversionsAreFilled) {
  EXPECT_EQ(FormatNameAndSizes("%s Rotated: %.0f x %.0f mm", "A4", 297, 210), "A4 Rotated: 297 x 210 mm");
  EXPECT_EQ(FormatNameAndSizes("%s : %.2f x %.2f in", "A", 8.5, 11), "A : 8.50 x 11.00 in");
  // Conversions other than the name and the two sizes are copied as plain text. The sizes 1 and 2
  // fill the first two number places, and the third stays as it is.
  EXPECT_EQ(FormatNameAndSizes("%n %d %.0f %.0f %.0f", "x", 1, 2), "%n %d 1 2 %.0f");
}

TEST(PrintLayoutRules, PageListFollowsTheFullDrawingAndRasterFlags) {
  using P = StampaPage;
  struct Case {
    uint8_t full, raster;
    std::vector<StampaPage> pages;
  };
  // The two flags act independently: full takes away PrintingArea, and raster puts RasterFile in
  // place of Printer and Tiling.
  const Case cases[] = {{1, 0, {P::General, P::Printer, P::Tiling}},
                        {0, 0, {P::General, P::PrintingArea, P::Printer, P::Tiling}},
                        {1, 1, {P::General, P::RasterFile}},
                        {0, 1, {P::General, P::PrintingArea, P::RasterFile}}};
  for (const Case& c : cases) {
    CPrintAreaData area;
    area.fullDrawing = c.full;
    area.rasterFile = c.raster;
    // The casts make the flags print as numbers, because a uint8_t goes to a stream as a
    // character.
    EXPECT_EQ(StampaPageList(area), c.pages) << int(c.full) << int(c.raster);
  }
}

TEST(PrintLayoutRules, ScaleToFullPageFitsTheAreaOnOnePage) {
  CPrintAreaData area;
  area.scale = 1;
  area.width = 400;  // paper mm at 1 : 1
  area.height = 100;
  // The tighter direction decides: 400 / 200 = 2 outweighs 100 / 280. Scale 2 then turns 400 x 100
  // into 200 x 50.
  ASSERT_TRUE(ScaleToFullPage(area, 200, 280));
  EXPECT_DOUBLE_EQ(area.scale, 2.0);
  EXPECT_DOUBLE_EQ(area.width, 200.0);  // the same part of the drawing on one page
  EXPECT_DOUBLE_EQ(area.height, 50.0);
  // A page without width is refused, and the area keeps its scale.
  EXPECT_FALSE(ScaleToFullPage(area, 0, 280));
  EXPECT_DOUBLE_EQ(area.scale, 2.0);
}

TEST(PrintLayoutRules, PrinterTexts) {
  EXPECT_EQ(PrintQualityText(600), "600 dpi");
  // Positive values are resolutions in dpi, while -1 to -4 are named grades. Zero and -5 lie
  // outside both and give an empty text.
  EXPECT_EQ(PrintQualityText(-4), "High");
  EXPECT_EQ(PrintQualityText(-1), "Draft");
  EXPECT_EQ(PrintQualityText(0), "");
  EXPECT_EQ(PrintQualityText(-5), "");
  EXPECT_EQ(PrinterFormatText("A4", 203, 290), "A4 - 203 x 290 mm");
}

TEST(RasterPrint, EstimateTextsAndResolution) {
  CPrintAreaData area;
  area.width = area.height = 100;
  const RasterEstimate e = EstimateRaster(area);  // 150 dpi, margins 10, 16M colours
  EXPECT_EQ(e.width, 709);
  EXPECT_EQ(e.height, 709);
  EXPECT_EQ(e.bits, 24);
  // 709 x 709 pixels at 3 bytes are 1,508,043 bytes, or 1472.7 Kbytes, rounded to 1473.
  EXPECT_EQ(FormatRasterEstimate(e), "709 x 709 pixels\n1473 Kbytes");
  struct Case {
    int mode;
    double width;
    const char* text;
  };
  // The width gets 20 mm of margins, so 10 mm becomes 30 mm or 177 pixels. Mode 0 takes one bit a
  // pixel: 177 x 709 / 8 is about 15,686 bytes, hence 15 Kbytes. Mode 1 takes one byte a pixel.
  // The last case needs about 37.9 million bytes and is therefore given in Mbytes.
  for (const Case& c : {Case{0, 10, "177 x 709 pixels\n15 Kbytes"}, Case{1, 1000, "6024 x 709 pixels\n4171 Kbytes"},
                        Case{3, 3000, "17835 x 709 pixels\n36 Mbytes"}}) {
    area.rasterColourMode = static_cast<int16_t>(c.mode);
    area.width = c.width;
    EXPECT_EQ(FormatRasterEstimate(EstimateRaster(area)), c.text);
  }
  // 72 is the lowest resolution and also the answer for a text that is not a number. Spaces around
  // a number do not matter.
  EXPECT_EQ(RasterResolutionFromText("50"), 72);
  EXPECT_EQ(RasterResolutionFromText("72"), 72);
  EXPECT_EQ(RasterResolutionFromText("73"), 73);
  EXPECT_EQ(RasterResolutionFromText(" 300 "), 300);
  EXPECT_EQ(RasterResolutionFromText("x"), 72);
}

TEST(RasterPrint, AnImageBeyondItsMemoryIsRefusedWithItsSize) {
  CPrintAreaData area;
  area.width = area.height = 100;
  // An empty text means that the image is accepted.
  EXPECT_EQ(RasterSizeRefusal(EstimateRaster(area)), "");
  area.width = area.height = 5000;  // 5 m square at 600 dpi
  area.rasterResolution = 600;
  // At three bytes a pixel, 118582 x 118582 pixels would take about 40,000 Mbytes.
  const std::string refusal = RasterSizeRefusal(EstimateRaster(area));
  EXPECT_NE(refusal.find("118582 x 118582 pixels"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("Mbytes"), std::string::npos) << refusal;
}

TEST(RasterPrint, FileTypesAndTheirColourModes) {
  CRasterFileTypes types;
  EXPECT_EQ(types.Filter(1), "File GIF (*.gif)|*.gif||");
  // Extensions are compared without regard to case, and an unknown one falls back to type 0.
  EXPECT_EQ(types.FindExtension("JPG"), 6);
  EXPECT_EQ(types.FindExtension("xyz"), 0);
  ComboEntries colours;
  types.FillColorCombo(colours, types.FindExtension("tif"));
  EXPECT_EQ(colours.items.size(), 4u);
  // The selection goes by the item's data and not by its position.
  CRasterFileTypes::SelectByData(colours, 3);  // 16M colours
  EXPECT_EQ(colours.items[static_cast<size_t>(colours.selected)].text, "16M colors");
  // To GIF: 16M colours is not allowed, the first mode GIF allows is taken.
  const int kept = CRasterFileTypes::GetSelectedData(colours);
  types.FillColorComboFor(colours, "gif");
  CRasterFileTypes::SelectByData(colours, kept);
  EXPECT_EQ(colours.items[static_cast<size_t>(colours.selected)].text, "Black/White");
  types.FillColorComboFor(colours, "jpg");
  ASSERT_EQ(colours.items.size(), 3u);
  // JPG has only three modes, so here data 3 stands at position 2. Code that took one for the
  // other would pick the wrong mode.
  EXPECT_EQ(colours.items[2].data, 3);
  ComboEntries typesCombo;
  types.FillTypeCombo(typesCombo);
  // A freshly filled list already has a selection, tif.
  EXPECT_EQ(types.GetSelectedExtension(typesCombo), "tif");
  types.SelectType(typesCombo, "png");
  EXPECT_EQ(types.GetSelectedExtension(typesCombo), "png");
  EXPECT_EQ(ReplaceExtension("/out/ribs.tif", "gif"), "/out/ribs.gif");
  // A name without an extension gets one appended.
  EXPECT_EQ(ReplaceExtension("ribs", "png"), "ribs.png");
}

TEST(RasterPrint, BrowseOffersTheTypesFilterAndTakesTheChoice) {
  RecordingUserInteraction ui;
  ui.saveChoices.push_back(std::string("/tmp/chosen.png"));
  CRasterFileTypes types;
  std::string path = "start.png";
  // No type has the number 7, so the call fails before a dialog opens. That is why only one file
  // request is recorded below.
  EXPECT_FALSE(types.Browse(false, path, 7));
  EXPECT_TRUE(types.BrowseFor(false, path, "png"));
  EXPECT_EQ(path, "/tmp/chosen.png");
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].fileName, "start.png");
  EXPECT_EQ(ui.fileRequests[0].filters[0].patterns[0], "*.png");
}

TEST(RasterPrint, TiffFileReadsBackWithItsPixels) {
  TempDir dir;
  struct Case {
    int bits;
    size_t rowBytes;
  };
  // Three pixels a row need 3, 24 or 72 bits, which makes 1, 3 or 9 whole bytes.
  for (const Case& c : {Case{1, 1}, Case{8, 3}, Case{24, 9}}) {
    std::vector<uint8_t> pixels(c.rowBytes * 2, 0);
    pixels[0] = c.bits == 1 ? 0xA0 : 200;  // first pixel of the first row
    const std::string path = dir.File("t" + std::to_string(c.bits) + ".tif");
    std::string error;
    ASSERT_TRUE(WriteTiffFile(path, 3, 2, c.bits, pixels, c.rowBytes, 150, &error)) << error;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    uint32_t w = 0, h = 0;
    uint16_t bitsPerSample = 0, samples = 0;
    float dpi = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &dpi);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    // The depth is spread over the samples of a pixel, so only the product has to match: three
    // samples of 8 bits make 24.
    EXPECT_EQ(bitsPerSample * samples, c.bits);
    EXPECT_EQ(dpi, 150);
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tiff)));
    ASSERT_EQ(TIFFReadScanline(tiff, row.data(), 0, 0), 1);
    EXPECT_EQ(row[0], pixels[0]) << c.bits;
    TIFFClose(tiff);
  }
  std::string error;
  // Two rows of 9 bytes need 18 bytes and only 5 are given, so the writer refuses instead of
  // reading past the end.
  EXPECT_FALSE(WriteTiffFile(dir.File("short.tif"), 3, 2, 24, std::vector<uint8_t>(5), 9, 150, &error));
  EXPECT_NE(error.find("short"), std::string::npos);
  // The folder does not exist. The error has to name the file that could not be written.
  EXPECT_FALSE(WriteTiffFile(dir.File("missing/x.tif"), 1, 1, 8, std::vector<uint8_t>(1), 1, 150, &error));
  EXPECT_NE(error.find("missing/x.tif"), std::string::npos);
}

TEST(PrinterLookup, StoredNamesFindTheirPrinter) {
  const std::string longName = "Workshop Plotter Large Format Colour HP";  // more than 31 characters
  CPrinterList list({{"Office", "", "", "lp0"}, {longName, "", "", "ipp"}, {"office laser", "", "", "lp1"}});
  EXPECT_EQ(list.FindByName("OFFICE"), 0);
  EXPECT_EQ(list.FindByName(longName.substr(0, 31)), 1);  // a stored device name cut to 31
  // Only a name of exactly 31 characters stands for a longer one.
  EXPECT_EQ(list.FindByName(longName.substr(0, 30)), -1);
  // A short beginning of a name is not enough, even though two printers start with it.
  EXPECT_EQ(list.FindByName("Off"), -1);
  EXPECT_EQ(list.FindByName("Missing"), -1);
  EXPECT_EQ(list.GetPort(2), "lp1");
  // Valid positions are 0 to 2; beyond them the name is "Error" and nothing is read.
  EXPECT_EQ(list.GetName(3), "Error");
}

TEST(PreviewLayout, SixPagesPerScreenMakeAThreeByTwoGrid) {
  PreviewLayout p;
  p.SetPageRange(1, 8);
  ASSERT_TRUE(p.ChoosePagesPerScreen(cid::kPreviewPages6));
  EXPECT_EQ(p.PagesShown(), 6);
  // The page range and the grid come first, since the size of a cell depends on how many columns
  // and rows there are.
  p.CalcPageDisplaySize(1000, 800, 16);
  p.SetUnscaledPageSize({300, 420});
  std::vector<int> lefts, tops;
  for (int n = 0; n < 6; ++n) {
    const PreviewRect r = p.PageRect(n);
    lefts.push_back(r.left);
    tops.push_back(r.top);
    // A page rectangle is 3 pixels larger than the scaled page, so it may exceed its cell by that
    // much.
    EXPECT_LE(r.Width(), p.PageDisplaySize().cx + 3) << n;
    EXPECT_LE(r.Height(), p.PageDisplaySize().cy + 3) << n;
  }
  // Pages fill the grid row by row: 0 to 2 are the upper row and 3 to 5 the lower one.
  EXPECT_EQ(lefts[0], lefts[3]);
  EXPECT_EQ(lefts[1] - lefts[0], p.ColumnPitch());
  EXPECT_EQ(lefts[2] - lefts[1], p.ColumnPitch());
  EXPECT_EQ(tops[0], tops[2]);
  EXPECT_EQ(tops[3] - tops[0], p.RowPitch());
  EXPECT_GT(p.RowPitch(), 0);
  // Cell: width (984 - 24 - 8) / 3, height (800 - 16 + 8) / 2 - 16.
  EXPECT_EQ(p.PageDisplaySize().cx, 317);
  // In numbers: 952 / 3 is 317 with the fraction dropped, and 792 / 2 - 16 is 380.
  EXPECT_EQ(p.PageDisplaySize().cy, 380);
  // A command that does not stand for a number of pages is refused.
  EXPECT_FALSE(p.ChoosePagesPerScreen(12345));
}

TEST(PreviewLayout, EightClicksReachThirtyTwoToOneAndTheNinthReturns) {
  PreviewLayout p;
  p.SetPageRange(1, 6);
  p.ChoosePagesPerScreen(cid::kPreviewPages4);  // 4 pages
  p.CalcPageDisplaySize(800, 600, 16);
  p.SetUnscaledPageSize({600, 840});
  // Argument 1 is the second page on the screen, which is page 2 while the grid starts at page 1.
  for (int i = 0; i < 8; ++i) p.Click(1);
  EXPECT_EQ(p.ZoomState(), 8);
  EXPECT_EQ(p.CurrentRatio().numerator, 32);
  EXPECT_EQ(p.CurrentRatio().denominator, 1);
  // The ratio applies to the unscaled width: 600 x 32 + 3 = 19203.
  EXPECT_EQ(p.PageRect(0).Width(), 600 * 32 + 3);
  EXPECT_EQ(p.CurrentPage(), 2);  // the clicked page
  EXPECT_FALSE(p.CanZoomIn());
  p.Click();
  EXPECT_EQ(p.ZoomState(), 0);
  EXPECT_EQ(p.PagesShown(), 4);
  EXPECT_EQ(p.CurrentPage(), 3);  // back in the grid the last screenful is kept whole
  struct Ratio {
    int state;
    PreviewRatio zoomOut, expected;
  };
  // With 200/600 the first step lies halfway to full size, (200 + 600) / 2 = 400, and the second
  // is 1:1. A page already shown above full size, 800/600, goes on growing to 900/600 and
  // 1000/600, so zooming in never shrinks it.
  for (const Ratio& r : {Ratio{1, {200, 600}, {400, 600}}, Ratio{2, {200, 600}, {1, 1}},
                         Ratio{1, {800, 600}, {900, 600}}, Ratio{2, {800, 600}, {1000, 600}},
                         Ratio{3, {1, 2}, {15, 10}}, Ratio{7, {1, 2}, {16, 1}}}) {
    const PreviewRatio got = ZoomStateRatio(r.state, r.zoomOut);
    // Numerator and denominator are compared separately, so 15/10 must not come back as 3/2.
    EXPECT_EQ(got.numerator, r.expected.numerator) << r.state;
    EXPECT_EQ(got.denominator, r.expected.denominator) << r.state;
  }
}

TEST(PreviewLayout, PageMovesKeepTheLastScreenfulWhole) {
  PreviewLayout p;
  p.SetPageRange(1, 3);
  p.ChoosePagesPerScreen(cid::kPreviewPages9);  // 9 pages on a 3-page job
  // The number of pages shown is limited by the job, but the grid keeps its three by three cells.
  EXPECT_EQ(p.PagesShown(), 3);
  EXPECT_EQ(p.Columns(), 3);
  EXPECT_EQ(p.Rows(), 3);
  // All the pages are already in view, so there is nowhere to go.
  EXPECT_FALSE(p.CanGoLast());
  p.SetPageRange(1, 6);
  p.ChoosePagesPerScreen(cid::kPreviewPages1);
  p.LastPage();
  EXPECT_EQ(p.CurrentPage(), 6);
  p.ChoosePagesPerScreen(cid::kPreviewPages4);
  p.FirstPage();
  EXPECT_FALSE(p.CanGoFirst());
  p.LastPage();
  // The last start that still fills four places is 6 - 4 + 1 = 3.
  EXPECT_EQ(p.CurrentPage(), 3);  // pages 3 to 6
  p.ScrollPages(PreviewLayout::Scroll::LineDown);
  EXPECT_EQ(p.CurrentPage(), 3);  // nothing further down
  p.ScrollPages(PreviewLayout::Scroll::LineUp);
  EXPECT_EQ(p.CurrentPage(), 2);
  // From page 2 the last screenful, which starts at 3, is still ahead.
  EXPECT_TRUE(p.CanGoLast());
  p.ScrollPages(PreviewLayout::Scroll::Bottom);
  // Bottom goes to the last page itself, unlike LastPage, which stopped at 3 to keep the screen
  // full.
  EXPECT_EQ(p.CurrentPage(), 6);
}

}  // namespace
