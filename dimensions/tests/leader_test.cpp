/*
 * Checks leaders: a path of vertices with an arrowhead at the first and text lines or a tolerance
 * frame at the last. MakeLeader sets up the path, SetLeaderAnnotation adds the annotation, and
 * BuildLeader returns the laid-out parts that most tests inspect. The fixed text extent has to be
 * passed to each of these calls, or the positions would depend on another measurement. The last
 * test covers the binary record, both its round trip and its refusal of bad codes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/dimension_entity.h"
#include "dimensions/leader.h"

namespace dimensions {
namespace {

using display::TextAlignment;
using drawing::CDimensionStyle;


// Every character 0.6 of the height wide and one height high: at the
// default text height 5 a character is 3 wide, a line 5 high; the gap is 2.
TextExtent FixedExtent(const TextStyle&, std::string_view text) {
  return {0.6 * kMeasureFontHeight * static_cast<double>(text.size()), kMeasureFontHeight};
}

// The annotation is set in a second step because the path has to exist first: its last vertex and
// end direction decide where the text goes. An empty list of lines and no frame give a bare
// leader.
std::unique_ptr<CQvxCurve> MakeTestLeader(std::vector<CPoint2D> vertices, std::vector<std::string> lines,
                                          const LeaderSettings& settings = {},
                                          std::optional<CToleranceFrame> frame = std::nullopt, double rotation = 0.0) {
  auto e = std::make_unique<CQvxCurve>();
  EXPECT_TRUE(MakeLeader(*e, vertices, false, CDimensionStyle(), settings, FixedExtent));
  EXPECT_TRUE(SetLeaderAnnotation(*e, std::move(lines), std::move(frame), rotation, FixedExtent));
  return e;
}

// A direction counts as left when its x is zero or negative, so straight up and straight down are
// left. A shift of 0.001 over a height of 10, about 89.99 degrees, is already right.
TEST(LeaderTest, TheEndDirectionDecidesTheSideBoundsIncluded) {
  struct Case {
    CPoint2D end;
    bool left;
  };
  const Case cases[] = {
      {{10, 0}, false}, {{0, 10}, true}, {{0, -10}, true}, {{-10, 0}, true}, {{1e-3, 10}, false}, {{1e-3, -10}, false},
  };
  for (const Case& c : cases) {
    const auto e = MakeTestLeader({{0, 0}, c.end}, {});
    EXPECT_EQ(LeaderEndsPointingLeft(LeaderEndDirection(*e)), c.left) << c.end.x << "," << c.end.y;
  }
}

// Three lines 5 apart at the end of a path (0,0)-(10,0) or (20,0)-(10,0).
TEST(LeaderTest, AttachmentsPlaceTheTextBlockAgainstTheLastVertex) {
  struct Case {
    LeaderAttachment attachment;
    bool left;
    TextAlignment alignment;
    // The y of the first line's anchor point; which edge of the line that is depends on the
    // alignment.
    double firstY;
  };
  const Case cases[] = {
      {LeaderAttachment::TopOfFirstLine, false, TextAlignment::TopLeft, 0.0},
      {LeaderAttachment::MiddleOfFirstLine, false, TextAlignment::MiddleLeft, 0.0},
      {LeaderAttachment::MiddleOfBlock, false, TextAlignment::TopLeft, 7.5},  // 15 high, centred
      {LeaderAttachment::MiddleOfLastLine, false, TextAlignment::MiddleLeft, 10.0},
      {LeaderAttachment::BottomOfLastLine, false, TextAlignment::BottomLeft, 10.0},
      {LeaderAttachment::TopOfFirstLine, true, TextAlignment::TopRight, 0.0},
      {LeaderAttachment::MiddleOfBlock, true, TextAlignment::TopRight, 7.5},
      {LeaderAttachment::BottomOfLastLine, true, TextAlignment::BottomRight, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.attachment) << (c.left ? " left" : " right"));
    // Each side has its own attachment. Only the one for the tested side is set, so a layout that
    // read the other side's would fail wherever that default differs.
    LeaderSettings settings;
    (c.left ? settings.leftAttachment : settings.rightAttachment) = c.attachment;
    const auto e = MakeTestLeader({{c.left ? 20.0 : 0.0, 0}, {10, 0}}, {"one", "two", "three"}, settings);
    LeaderParts parts;
    ASSERT_TRUE(BuildLeader(*e, parts, FixedExtent));
    ASSERT_EQ(parts.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(parts.lines[i].alignment, c.alignment);
      // The text stays one gap of 2 clear of the vertex at x = 10, ending at 8 on the left and
      // starting at 12 on the right.
      EXPECT_DOUBLE_EQ(parts.lines[i].position.x, c.left ? 8.0 : 12.0);
      // Lines follow 5 apart downwards. For the centred block the tops are at 7.5, 2.5 and -2.5,
      // so the last line ends at -7.5.
      EXPECT_DOUBLE_EQ(parts.lines[i].position.y, c.firstY - 5.0 * static_cast<double>(i));
    }
  }
}

TEST(LeaderTest, LeftAlignedLinesOnTheLeftEndOneGapBeforeTheLastVertex) {
  LeaderSettings settings;
  // Without this setting, lines on the left are aligned right, against the leader.
  settings.leftLinesLeftAligned = 1;
  const auto e = MakeTestLeader({{20, 0}, {10, 0}}, {"ab", "abcd"}, settings);
  LeaderParts parts;
  ASSERT_TRUE(BuildLeader(*e, parts, FixedExtent));
  ASSERT_EQ(parts.lines.size(), 2u);
  for (const LeaderTextLine& line : parts.lines) {
    EXPECT_EQ(line.alignment, TextAlignment::MiddleLeft);
    // Both lines start at x = -4, so "abcd" ends at 8, one gap before the vertex, and "ab" already
    // at 2.
    EXPECT_DOUBLE_EQ(line.position.x, 10.0 - 2.0 - 12.0);  // the longest line is 12 wide
  }
}

TEST(LeaderTest, TheLastLineIsUnderlinedWhenAsked) {
  LeaderSettings settings;
  settings.underlineLastLine = 1;
  // With a single line the first is also the last, so both lengths are tried.
  for (const std::vector<std::string>& lines : {std::vector<std::string>{"Note"}, {"Drill", "Note"}}) {
    const auto e = MakeTestLeader({{0, 0}, {10, 0}}, lines, settings);
    LeaderParts parts;
    ASSERT_TRUE(BuildLeader(*e, parts, FixedExtent));
    EXPECT_EQ(parts.lines.back().text, "%%uNote%%u");
    if (parts.lines.size() > 1) {
      EXPECT_EQ(parts.lines.front().text, "Drill");
    }
  }
}

CToleranceFrame OneRowFrame() {
  CToleranceFrame f;
  f.characteristic[0] = 'a';
  f.tolerance[0][0] = "0.1";  // 8 + 14 wide
  return f;
}

TEST(LeaderTest, ATolerancePointingLeftEndsExactlyAtTheLastVertex) {
  for (bool left : {false, true}) {
    // The path comes from x = 40 or from x = 0 and ends at (20, 5) either way, so only the
    // direction differs.
    const auto e = MakeTestLeader({{left ? 40.0 : 0.0, 5.0}, {20, 5}}, {}, {}, OneRowFrame());
    LeaderParts parts;
    ASSERT_TRUE(BuildLeader(*e, parts, FixedExtent));
    ASSERT_FALSE(parts.frameLines.empty());
    // Starting values beyond any coordinate here, so the first point replaces both.
    double minX = 1e9, maxX = -1e9;
    for (const Segment2D& s : parts.frameLines)
      for (const CPoint2D& p : {s.start, s.end}) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      }
    // A tolerance frame touches the vertex without the gap that text keeps: it runs from 20 to 42
    // on the right and from -2 to 20 on the left.
    EXPECT_DOUBLE_EQ(left ? maxX : minX, 20.0) << left;
    EXPECT_DOUBLE_EQ(maxX - minX, 22.0);
  }
}

TEST(LeaderTest, TheAnnotationTurnsAboutTheLastVertex) {
  LeaderSettings settings;
  settings.frameText = 1;
  const auto e = MakeTestLeader({{0, 0}, {10, 0}}, {"abc"}, settings, OneRowFrame(), std::numbers::pi / 2.0);
  LeaderParts parts;
  ASSERT_TRUE(BuildLeader(*e, parts, FixedExtent));
  // Unturned the line starts one gap right of (10, 0); turned, one gap above.
  ASSERT_EQ(parts.lines.size(), 1u);
  // Turning the unturned position (12, 0) by 90 degrees about (10, 0) gives (10, 2).
  EXPECT_NEAR(parts.lines[0].position.x, 10.0, 1e-12);
  EXPECT_NEAR(parts.lines[0].position.y, 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(parts.textAngle, std::numbers::pi / 2.0);
  // The text frame: the line (9 long, one gap past the vertex) and a gap
  // round it, 5 + 2 gaps across; turned, it stands on the vertex.
  const CLeaderData* d = GetLeader(*e);
  ASSERT_EQ(d->textFrame.size(), 5u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const CPoint2D& p : d->textFrame) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Turned, the frame's width is the line height plus two gaps: 5 + 2 x 2 = 9.
  EXPECT_NEAR(maxX - minX, 9.0, 1e-12);
  EXPECT_NEAR(minY, 0.0, 1e-12);
  // The line runs from 2 to 11 above the vertex, and a gap at each end extends that to 0 and 13.
  EXPECT_NEAR(maxY, 13.0, 1e-12);
  // The tolerance frame's outline runs up from the last vertex.
  for (const Segment2D& s : parts.frameLines) {
    // The frame is 22 wide, so after the turn it stands between 0 and 22.
    EXPECT_GE(s.start.y, -1e-9);
    EXPECT_LE(s.start.y, 22.0 + 1e-9);
  }
}

TEST(LeaderTest, TheArrowheadSitsOnTheFirstVertexPointingBack) {
  // The two kinds differ on purpose of the check: the drawn arrowhead takes arrowhead1, while the
  // exported one takes leaderArrowhead.
  CDimensionStyle style;
  style.arrowhead1 = drawing::ArrowheadKind::Dot;
  style.leaderArrowhead = drawing::ArrowheadKind::Open;
  CQvxCurve e;
  ASSERT_TRUE(MakeLeader(e, {{0, 0}, {0, 10}, {10, 10}}, false, style, {}, FixedExtent));
  LeaderParts parts;
  ASSERT_TRUE(BuildLeader(e, parts, FixedExtent));
  EXPECT_EQ(parts.arrowhead.kind, static_cast<int>(drawing::ArrowheadKind::Dot));
  // The first segment runs straight up, so the arrowhead points straight down, at 270 degrees.
  EXPECT_NEAR(parts.arrowhead.angle, 1.5 * std::numbers::pi, 1e-12);
  const auto exported = LeaderArrowheads(e);
  EXPECT_EQ(exported[0].kind, static_cast<int>(drawing::ArrowheadKind::Open));
  EXPECT_EQ(exported[1].kind, -1);
  ASSERT_EQ(parts.path.size(), 3u);
  // One vertex: no arrowhead.
  CQvxCurve single;
  // With a single vertex there is no segment to give a direction. The parts object is used again,
  // so BuildLeader must also clear the arrowhead left from the build before.
  ASSERT_TRUE(MakeLeader(single, {{0, 0}}, false, style, {}, FixedExtent));
  ASSERT_TRUE(BuildLeader(single, parts, FixedExtent));
  EXPECT_EQ(parts.arrowhead.kind, -1);
}

TEST(LeaderTest, ASplinePathRunsFromTheFirstVertex) {
  CQvxCurve e;
  ASSERT_TRUE(MakeLeader(e, {{0, 0}, {10, 5}}, true, CDimensionStyle(), {}, FixedExtent));
  CPoint2D start;
  ASSERT_TRUE(e.GetEndPoint(0, start));
  EXPECT_NEAR(start.x, 0.0, 1e-9);
  EXPECT_NEAR(start.y, 0.0, 1e-9);
}

TEST(LeaderTest, ApplyingAStyleLaysTheAnnotationOutAgain) {
  auto e = std::make_unique<CQvxCurve>();
  // No measuring function is passed here or below. Only heights are checked, and they follow from
  // the text height and the gap, whatever the width.
  ASSERT_TRUE(MakeLeader(*e, {{0, 0}, {10, 0}}, false, CDimensionStyle(), {}));
  ASSERT_TRUE(SetLeaderAnnotation(*e, {"abc"}, std::nullopt, 0.0));
  // Points 0 and 2 are opposite corners of the frame. The leader data is fetched anew on each
  // call, so the height is the current one.
  auto height = [&] { return GetLeader(*e)->textFrame[2].y - GetLeader(*e)->textFrame[0].y; };
  EXPECT_NEAR(height(), 5.0 + 4.0, 1e-9);
  CDimensionStyle taller;
  taller.textHeight = 10.0f;
  ApplyDimensionStyle(*e, taller);
  // The gap stays 2 on each side while the text grows from 5 to 10, so the frame goes from 9 to
  // 14.
  EXPECT_NEAR(height(), 10.0 + 4.0, 1e-9);
}

std::vector<uint8_t> Bytes(const CLeaderData& d) {
  platform::ByteWriter out;
  EXPECT_TRUE(WriteLeaderRecord(d, out));
  return out.Buffer();
}

TEST(LeaderTest, TheRecordReadsBackIdenticallyAndRefusesCodesOutOfRange) {
  LeaderSettings settings;
  // Distinct values in the reserved fields show up if one is dropped or swapped with another.
  settings.reserved = {1, 2, 3};
  settings.reserved4 = 4;
  settings.reserved5 = 5;
  settings.leftAttachment = LeaderAttachment::BottomOfLastLine;
  settings.rightAttachment = LeaderAttachment::TopOfFirstLine;
  settings.frameText = 1;
  settings.underlineLastLine = 1;
  const auto e = MakeTestLeader({{0, 0}, {5, 5}, {10, 5}}, {"A", "BC"}, settings, OneRowFrame(), 0.25);
  const std::vector<uint8_t> bytes = Bytes(*GetLeader(*e));
  {
    platform::ByteReader in(bytes);
    CLeaderData back;
    ASSERT_TRUE(ReadLeaderRecord(in, back));
    // The reader must stop exactly at the end, since more data may follow a record in a larger
    // stream.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.settings, settings);
    EXPECT_EQ(back.lines, (std::vector<std::string>{"A", "BC"}));
    ASSERT_TRUE(back.toleranceFrame);
    EXPECT_EQ(*back.toleranceFrame, OneRowFrame());
    EXPECT_EQ(Bytes(back), bytes);
  }
  // Three vertices (4 + 48 bytes), the spline byte, then the settings.
  constexpr size_t kLeft = 4 + 48 + 1 + 6 + 1 + 4;
  // The left attachment is at byte 64 and the right one, two bytes on, at 66. The line count
  // follows at 71. Past its 4 bytes come the lines, each a 4-byte length and its characters, so
  // "A" takes 5 and "BC" 6, which puts the frame flag at 86. Changing the vertices or the lines
  // above moves these offsets.
  constexpr size_t kRight = kLeft + 2;
  constexpr size_t kLineCount = kRight + 2 + 3;
  constexpr size_t kFrameFlag = kLineCount + 4 + (4 + 1) + (4 + 2);
  struct Bad {
    size_t at;
    int32_t value;
    // How many bytes to overwrite, which has to match the width of the stored field.
    size_t width;
    const char* error;
  };
  const Bad bad[] = {
      {kLeft, 5, 2, "leader left attachment 5 is not 0 to 4"},
      {kRight, -1, 2, "leader right attachment -1 is not 0 to 4"},
      {kFrameFlag, 2, 1, "leader tolerance frame flag 2 is not 0 or 1"},
      {kLineCount, 1000000, 4, "leader count 1000000 does not fit the record"},
      {0, -3, 4, "leader count -3 does not fit the record"},
  };
  for (const Bad& b : bad) {
    std::vector<uint8_t> damaged = bytes;
    // Writes the value with its lowest byte first: 1000000 becomes 40 42 0F 00 in hexadecimal, and
    // -1 in two bytes becomes FF FF. The unsigned cast makes the shift of a negative value plain
    // bit handling.
    for (size_t i = 0; i < b.width; ++i)
      damaged[b.at + i] = static_cast<uint8_t>(static_cast<uint32_t>(b.value) >> (8 * i));
    platform::ByteReader in(damaged);
    CLeaderData back;
    // A marker that a good record would replace with 0.25. It has to survive, because a failed
    // read must leave the target as it was.
    back.annotationRotation = 7.0;
    std::string error;
    EXPECT_FALSE(ReadLeaderRecord(in, back, &error)) << b.error;
    // The stream itself is marked as failed too, so code that goes on reading from it can tell.
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(error, b.error);
    EXPECT_EQ(back.annotationRotation, 7.0);
  }
}

}  // namespace
}  // namespace dimensions
