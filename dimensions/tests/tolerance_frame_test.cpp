/*
 * Checks tolerance frames: rows of cells laid out from an insertion point, drawn as an outline
 * with inner lines, and stored as byte records. LayoutToleranceFrame measures the cells without
 * turning them; ToleranceFrameOutline and ToleranceFrameLines then take the angle and produce the
 * geometry. MakeToleranceFrame stores the turned parts in a curve. The record tests compare the
 * exact field order, refuse a record one byte short and send a whole payload through writing and
 * reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/tolerance_frame.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Every character 0.6 of the height wide: at the default text height 5 a
// character is 3 wide and the cell margin is 2.5.
TextExtent FixedExtent(const TextStyle&, std::string_view text) {
  return {0.6 * kMeasureFontHeight * static_cast<double>(text.size()), kMeasureFontHeight};
}

constexpr double kRow = 8.5;  // 1.7 x 5

void ExpectPoints(const std::vector<CPoint2D>& got, const std::vector<CPoint2D>& want) {
  // The fatal check leaves this helper before the loop could index past the shorter list; the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
  }
}

// Row 1 (or 2): a characteristic symbol (cell 8 wide) and tolerance "0.1"
// (cell 14 wide). Row 3: "10" and the zone symbol (cell 14 wide).
CToleranceFrame FullRow(size_t row) {
  // The row counts from 0 and must be 0 or 1, as the third row has fields of its own.
  CToleranceFrame f;
  f.characteristic[row] = 'a';
  f.tolerance[row][0] = "0.1";
  return f;
}

TEST(ToleranceFrameTest, OutlineStacksThePresentRowsFromTheInsertionPoint) {
  const CPoint2D ins(10.0, 20.0);
  CToleranceFrame rows13 = FullRow(0);
  rows13.projectedZoneHeight = "10";
  rows13.projectedZoneSymbol = 'p';
  struct Case {
    const char* name;
    CToleranceFrame frame;
    std::vector<CPoint2D> outline;
  };
  // The insertion point is the middle of the first present row's left edge, so that row reaches
  // from 15.75 to 24.25. Its width is 8 + 14 = 22, hence the right edge at 32.
  const double top = 20.0 + kRow / 2.0, bottom = 20.0 - kRow / 2.0;
  const std::vector<CPoint2D> oneRow = {ins, {10, top}, {32, top}, {32, bottom}, {10, bottom}, ins};
  const Case cases[] = {
      {"row 1 alone", FullRow(0), oneRow},
      {"row 2 alone is centred the same", FullRow(1), oneRow},
      {"row 3 directly below row 1, narrower",
       rows13,
       {ins, {10, top}, {32, top}, {32, bottom}, {24, bottom}, {24, bottom - kRow}, {10, bottom - kRow}, ins}},
      {"an empty frame", CToleranceFrame(), {ins}},
  };
  // In the stepped case row 3 is 14 wide: the outline goes in from 32 to 24 at height 15.75, then
  // down 8.5 to 7.25. An empty frame collapses to the insertion point alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToleranceFrameLayout layout = LayoutToleranceFrame(c.frame, CDimensionStyle(), ins, FixedExtent);
    ExpectPoints(ToleranceFrameOutline(layout, ins, 0.0), c.outline);
  }
}

TEST(ToleranceFrameTest, CellsHaveMarginsOnlyOnTheirOuterEdges) {
  CToleranceFrame f;
  f.diameter[0][0] = 'n';
  f.tolerance[0][0] = "0.05";
  const ToleranceFrameLayout layout = LayoutToleranceFrame(f, CDimensionStyle(), {0, 0}, FixedExtent);
  ASSERT_TRUE(layout.rows[0].present);
  EXPECT_FALSE(layout.rows[1].present);
  // Diameter (3) and value (12) side by side, 2.5 either side: one cell.
  EXPECT_DOUBLE_EQ(layout.rows[0].width, 20.0);
  ASSERT_EQ(layout.parts.size(), 2u);
  EXPECT_TRUE(layout.parts[0].symbol);
  // The symbol starts after the margin at 2.5 and the value follows directly at 2.5 + 3 = 5.5,
  // with no margin between them.
  EXPECT_DOUBLE_EQ(layout.parts[0].position.x, 2.5);
  EXPECT_FALSE(layout.parts[1].symbol);
  EXPECT_DOUBLE_EQ(layout.parts[1].position.x, 5.5);
  // One cell: the outline and the row's bottom edge, no divider.
  const std::vector<Segment2D> lines = ToleranceFrameLines(layout, {0, 0}, 0.0);
  // The outline of one row has six points, the insertion point twice, which makes five segments;
  // the bottom edge is the sixth.
  EXPECT_EQ(lines.size(), 6u);
}

TEST(ToleranceFrameTest, DividersSeparateTheCellsAndEverythingTurnsWithTheFrame) {
  const CPoint2D ins(1.0, 1.0);
  CQvxCurve e;
  ASSERT_TRUE(MakeToleranceFrame(e, ins, std::numbers::pi / 2.0, FullRow(0), CDimensionStyle(), FixedExtent));
  const CToleranceData* d = GetToleranceFrame(e);
  ASSERT_NE(d, nullptr);
  // Turned a quarter: the frame runs up from the insertion point.
  ASSERT_EQ(d->parts.size(), 2u);
  EXPECT_NEAR(d->parts[1].position.x, 1.0, 1e-9);
  // The tolerance starts after the 8 wide symbol cell and its own margin of 2.5. Turned a quarter,
  // these 10.5 are added to y while x stays at the insertion point.
  EXPECT_NEAR(d->parts[1].position.y, 1.0 + 10.5, 1e-9);
  const CRectD box = e.GetExtents();
  EXPECT_NEAR(box.Width(), kRow, 1e-9);
  EXPECT_NEAR(box.Height(), 22.0, 1e-9);

  // The layout is computed again without an angle; the turn comes in with the call for the lines.
  // Passing already turned parts would turn them twice.
  const ToleranceFrameLayout layout = LayoutToleranceFrame(d->frame, d->style, ins, FixedExtent);
  const std::vector<Segment2D> lines = ToleranceFrameLines(layout, ins, std::numbers::pi / 2.0);
  ASSERT_EQ(lines.size(), 7u);  // 5 outline sides, the divider, the bottom edge
  // Lines come in a fixed order: outline first, at 0 to 4, then the divider.
  const Segment2D& divider = lines[5];
  // At 8 along the frame, across the row.
  EXPECT_NEAR(divider.start.y, 9.0, 1e-9);
  EXPECT_NEAR(divider.end.y, 9.0, 1e-9);
  EXPECT_NEAR(std::fabs(divider.start.x - divider.end.x), kRow, 1e-9);
}

// Each value occurs once, so two fields swapped in a record cannot go unnoticed.
CToleranceFrame EveryField() {
  CToleranceFrame f;
  f.characteristic = {1, 2};
  f.diameter = {{{3, 4}, {5, 6}}};
  f.toleranceCondition = {{{7, 8}, {9, 10}}};
  f.tolerance = {{{"t11", "t12"}, {"t21", "t22"}}};
  f.datumCondition = {{{11, 12, 13}, {14, 15, 16}}};
  f.datum = {{{"A", "B", "C"}, {"D", "E", "F"}}};
  f.projectedZoneHeight = "h";
  f.datumIdentifier = "id";
  f.projectedZoneSymbol = 17;
  return f;
}

std::vector<uint8_t> Text(std::string_view s) {
  // A string is stored as a four-byte length, low byte first, then its characters. Only the low
  // byte is filled in, so the text must be shorter than 256 bytes.
  std::vector<uint8_t> out = {static_cast<uint8_t>(s.size()), 0, 0, 0};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

TEST(ToleranceFrameTest, TheFrameRecordKeepsItsFieldOrder) {
  platform::ByteWriter out;
  WriteToleranceFrameRecord(EveryField(), out);
  std::vector<uint8_t> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The tolerance texts go column by column, first values of both rows before the second values,
  // whereas the single-byte codes above go row by row. The datums follow the same split:
  // conditions 11 to 16 by row, texts A, D, B, E, C, F by column.
  for (const char* s : {"t11", "t21", "t12", "t22"}) {
    const auto t = Text(s);
    want.insert(want.end(), t.begin(), t.end());
  }
  for (uint8_t v : {11, 12, 13, 14, 15, 16}) want.push_back(v);
  for (const char* s : {"A", "D", "B", "E", "C", "F", "h", "id"}) {
    const auto t = Text(s);
    want.insert(want.end(), t.begin(), t.end());
  }
  // The zone symbol comes last, apart from the zone height that goes with it.
  want.push_back(17);
  EXPECT_EQ(out.Buffer(), want);

  platform::ByteReader in(out.Buffer());
  CToleranceFrame back;
  ASSERT_TRUE(ReadToleranceFrameRecord(in, back));
  EXPECT_EQ(back, EveryField());
  // One byte short: refused, the frame left as it was.
  platform::ByteReader shortIn(std::span<const uint8_t>(want.data(), want.size() - 1));
  CToleranceFrame untouched;
  std::string error;
  EXPECT_FALSE(ReadToleranceFrameRecord(shortIn, untouched, &error));
  EXPECT_EQ(error, "the record ends early");
  EXPECT_EQ(untouched, CToleranceFrame());
}

TEST(ToleranceFrameTest, ThePayloadRecordReadsBackIdentically) {
  CDimensionStyle style;
  style.name = "Gdt";
  CQvxCurve e;
  ASSERT_TRUE(MakeToleranceFrame(e, {3, 4}, 0.5, EveryField(), style, FixedExtent));
  platform::ByteWriter out;
  ASSERT_TRUE(WriteToleranceDataRecord(*GetToleranceFrame(e), out));
  platform::ByteReader in(out.Buffer());
  CToleranceData back;
  ASSERT_TRUE(ReadToleranceDataRecord(in, back));
  // No bytes may be left over, or whatever follows the payload in a larger stream would be read
  // from the wrong place.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.frame, EveryField());
  EXPECT_EQ(back.style.name, "Gdt");
  platform::ByteWriter again;
  ASSERT_TRUE(WriteToleranceDataRecord(back, again));
  EXPECT_EQ(again.Buffer(), out.Buffer());
}

}  // namespace
}  // namespace dimensions
