/*
 * Checks where and how text entities end up on a display. Two tests call the alignment and
 * word-splitting functions directly; the others fill a store with text, call Paint and read the
 * strings, positions, fonts and transforms the recording painter took down. The view maps a unit
 * to 10 pixels with y turned over, so drawing point (10, 20) lands on device point (100, 800), and
 * the expected pixels rest on that scale and on the recorder's fixed character size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dxf/dxf_text_painter.h"
#include "dxf/tests/dxf_paint_support.h"

using display::TextHAlign;
using display::TextVAlign;
using dxf::testing::PaintFixture;
using dxf::testing::ViewAt;

namespace {

// Where a text landed on the device, its transform's shift included.
display::DevicePoint Landed(const display::testing::RecordingPainter::Output& o) {
  // The output point and the transform's shift both move the text, so they are added before
  // comparing; the casts drop fractions of a pixel.
  return {o.at.x + static_cast<int>(o.transform.eDx), o.at.y + static_cast<int>(o.transform.eDy)};
}

}  // namespace

TEST(DxfTextAnchor, AlignmentTable) {
  // The low byte of the word picks the horizontal place and the high byte the vertical one: 0x201
  // is centred across and half a line up. The shift along counts in text widths, the one up in
  // line heights. Words outside the known combinations, such as 0x103 and 0x400, fall back to the
  // row of word 0 and its first point.
  const struct {
    uint16_t word;
    bool second;
    TextHAlign h;
    TextVAlign v;
    double along, up;
  } rows[] = {
      {0, false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2},
      {1, true, TextHAlign::Centre, TextVAlign::Bottom, 0, -0.2},
      {2, true, TextHAlign::Left, TextVAlign::Top, -1, 0.8},
      {3, false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2},
      {4, true, TextHAlign::Left, TextVAlign::Top, -0.5, 0.5},
      {5, false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2},
      {0x100, true, TextHAlign::Left, TextVAlign::Bottom, 0, 0},
      {0x101, true, TextHAlign::Centre, TextVAlign::Bottom, 0, 0},
      {0x102, true, TextHAlign::Right, TextVAlign::Bottom, 0, 0},
      {0x200, true, TextHAlign::Left, TextVAlign::Top, 0, 0.5},
      {0x201, true, TextHAlign::Centre, TextVAlign::Top, 0, 0.5},
      {0x202, true, TextHAlign::Right, TextVAlign::Top, 0, 0.5},
      {0x300, true, TextHAlign::Left, TextVAlign::Top, 0, 0.17},
      {0x301, true, TextHAlign::Centre, TextVAlign::Top, 0, 0.17},
      {0x302, true, TextHAlign::Right, TextVAlign::Top, 0, 0.17},
      {0x103, false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2},
      {0x400, false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2},
  };
  for (const auto& r : rows) {
    const DxfTextAnchor a = DxfTextAnchorOf(r.word);
    EXPECT_EQ(a.secondPoint, r.second) << std::hex << r.word;
    EXPECT_EQ(a.h, r.h) << std::hex << r.word;
    EXPECT_EQ(a.v, r.v) << std::hex << r.word;
    EXPECT_DOUBLE_EQ(a.along, r.along) << std::hex << r.word;
    EXPECT_DOUBLE_EQ(a.up, r.up) << std::hex << r.word;
  }
}

TEST(DxfSplitWords, SplitsAtEveryBlank) {
  // Two blanks in a row give an empty word between them, so joining the words with single blanks
  // restores the text.
  EXPECT_EQ(DxfSplitWords("a  b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(DxfSplitWords("word"), (std::vector<std::string>{"word"}));
}

class DxfTextPainterTest : public PaintFixture {
 protected:
  DxfTextPainterTest() { SetView(ViewAt(10)); }
  uint32_t AddText(DxfStoreKind kind, DxfTextData t, uint32_t block = 0, uint32_t layer = 0) {
    return Add(kind, t, block, 7, layer);
  }
  static DxfTextData Text(std::string s, DxfPoint3 at, double height = 2, uint16_t alignment = 0,
                          DxfPoint3 second = {}) {
    // The second point matters just for alignments that use it; the default alignment 0 sits on
    // the insertion point.
    DxfTextData t;
    t.text = std::move(s), t.insertion = at, t.height = height, t.alignment = alignment, t.alignPoint = second;
    return t;
  }
};

// The recording painter measures 7 pixels a character and 14 a line.
TEST_F(DxfTextPainterTest, TextSitsOnTheAnchorTheAlignmentChooses) {
  // Insertion (10, 20) is device (100, 800) and the second point (20, 30) is (200, 700), so the
  // expected x tells which one was used. "AB" is 14 pixels wide: alignment 2 goes back a full
  // width to 186. Alignment 3 sits 0.2 × 14 = 2.8 lower, cut to 2.
  const struct {
    uint16_t alignment;
    display::DevicePoint at;
    TextHAlign h;
    TextVAlign v;
  } cases[] = {
      {0x201, {200, 700 - 7}, TextHAlign::Centre, TextVAlign::Top},
      {2, {200 - 14, 688}, TextHAlign::Left, TextVAlign::Top},  // 0.8 × 14 up, truncated
      {3, {100, 800 + 2}, TextHAlign::Left, TextVAlign::Bottom},
      {5, {100, 800 + 2}, TextHAlign::Left, TextVAlign::Bottom},
      {0x102, {200, 700}, TextHAlign::Right, TextVAlign::Bottom},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh store and painter, or outputs would also hold the texts of earlier
    // cases. The view is set again once the store is replaced.
    store = DxfStoreCreate();
    SetView(ViewAt(10));
    AddText(DxfStoreKind::Text, Text("AB", {10, 20, 0}, 2, c.alignment, {20, 30, 0}));
    painter = dxf::testing::TracePainter();
    Paint();
    ASSERT_EQ(painter.outputs.size(), 1u) << c.alignment;
    EXPECT_EQ(painter.outputs[0].at, c.at) << std::hex << c.alignment;
    EXPECT_EQ(painter.hAlign, c.h) << std::hex << c.alignment;
    EXPECT_EQ(painter.vAlign, c.v) << std::hex << c.alignment;
    EXPECT_EQ(painter.font.face, "Times New Roman");
    EXPECT_EQ(painter.font.height, 30);
  }
}

TEST_F(DxfTextPainterTest, HeightFromTheStyleWhenTheTextHasNone) {
  DxfTextStyleRecord style;
  style.name = "S25", style.height = 2.5;
  const uint32_t styleId = DxfStoreAddTableRecord(store.get(), DxfTableKind::TextStyle, style);
  DxfTextData t = Text("A", {10, 10, 0}, 0);
  t.textStyleId = styleId;
  AddText(DxfStoreKind::Text, t);
  t.textStyleId = 9999;
  AddText(DxfStoreKind::Text, t);
  Paint();
  ASSERT_EQ(painter.outputs.size(), 1u) << "a missing style leaves height 0: not drawn";
  // 25 points at 96 pixels an inch.
  EXPECT_EQ(painter.font.height, 33);
}

TEST_F(DxfTextPainterTest, ControlCodesBecomeSigns) {
  AddText(DxfStoreKind::Text, Text("%%c25 50%%d %%p1 %%uA%%oB 100%", {10, 10, 0}));
  Paint();
  ASSERT_EQ(painter.outputs.size(), 1u);
  // The literal is split after \xF8 and \xB1 because a hex escape would otherwise swallow the
  // digits that follow. The underline and overline codes leave no character behind, and a single
  // percent sign stays.
  EXPECT_EQ(painter.outputs[0].text, "\xF8" "25 50\xB0 \xB1" "1 AB 100%");
}

TEST_F(DxfTextPainterTest, BlockRotationTurnsTextButNotMText) {
  const uint32_t block = AddBlock("B");
  DxfTextData t = Text("T", {0, 0, 0});
  t.rotation = 10;
  AddText(DxfStoreKind::Text, t, block);
  AddText(DxfStoreKind::MText, Text("M", {0, 0, 0}), block);
  AddInsert("B", {50, 50, 0}, 0, 30);
  Paint();
  ASSERT_EQ(painter.outputs.size(), 2u);
  const WorldTransform& turned = painter.outputs[0].transform;
  // The text's own 10 degrees add to the insert's 30, giving 40.
  const double e = 40 * std::numbers::pi / 180;
  EXPECT_NEAR(turned.eM11, std::cos(e), 1e-12);
  EXPECT_NEAR(turned.eM12, -std::sin(e), 1e-12) << "counter-clockwise on a y-down device";
  EXPECT_EQ(Landed(painter.outputs[0]).x, 500);
  EXPECT_EQ(painter.outputs[1].transform.eM12, 0.0);
  // The MTEXT stays level in the turned block: it lands at the insert's (500, 500), lowered by 0.2
  // of a 14 pixel line, cut to 2.
  EXPECT_EQ(Landed(painter.outputs[1]), (display::DevicePoint{500, 502}));
}

TEST_F(DxfTextPainterTest, MTextParagraphsGoDownByOneAndAHalfHeights) {
  AddText(DxfStoreKind::MText, Text("Length \\fArial;25\\Psecond", {10, 50, 0}));
  Paint();
  ASSERT_EQ(painter.outputs.size(), 2u);
  EXPECT_EQ(painter.outputs[0].text, "Length 25");
  EXPECT_EQ(painter.outputs[1].text, "second");
  // Height 2 is 20 pixels here, and one and a half times that is 30.
  EXPECT_EQ(Landed(painter.outputs[1]).y - Landed(painter.outputs[0]).y, 30);
  EXPECT_EQ(Landed(painter.outputs[0]).x, Landed(painter.outputs[1]).x);
}

TEST_F(DxfTextPainterTest, MTextWrapsToItsReferenceWidth) {
  const struct {
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"one two three four"}},
      {0.1, {"one", "two", "three", "four"}},  // narrower than any word
      {5, {"one two", "three", "four"}},       // 50 pixels: 7 characters
  };
  for (const auto& c : cases) {
    store = DxfStoreCreate();
    SetView(ViewAt(10));
    DxfTextData t = Text("one two three four", {10, 50, 0});
    // For MTEXT this field holds the reference width in drawing units, and 0 turns wrapping off.
    // At width 5, "one two" measures 49 of 50 pixels and fits, while "three four" needs 70 and
    // breaks.
    t.widthFactor = c.width;
    AddText(DxfStoreKind::MText, t);
    painter = dxf::testing::TracePainter();
    Paint();
    std::vector<std::string> lines;
    for (const auto& o : painter.outputs) lines.push_back(o.text);
    EXPECT_EQ(lines, c.lines) << "width " << c.width;
  }
}

TEST_F(DxfTextPainterTest, MTextDirectionGivesTheRotation) {
  DxfTextData t = Text("up", {10, 10, 0});
  // For MTEXT the second point is a direction, not a place: (0, 1) points straight up, a turn of
  // 90 degrees.
  t.alignPoint = {0, 1, 0};
  AddText(DxfStoreKind::MText, t);
  Paint();
  ASSERT_EQ(painter.outputs.size(), 1u);
  EXPECT_NEAR(painter.outputs[0].transform.eM12, -1, 1e-3);
  EXPECT_NEAR(painter.outputs[0].transform.eM11, 0, 1e-2);
}

TEST_F(DxfTextPainterTest, HiddenLayerAndTinyTextDrawNothing) {
  const uint32_t off = AddLayer("OFF", 1, 0, 0, 0);
  AddText(DxfStoreKind::Text, Text("hidden", {10, 10, 0}), 0, off);
  AddText(DxfStoreKind::MText, Text("hidden", {10, 10, 0}), 0, off);
  // Height 0.1 is a single pixel at this scale, too small to be drawn even on a visible layer.
  AddText(DxfStoreKind::Text, Text("tiny", {10, 10, 0}, 0.1));
  Paint();
  EXPECT_TRUE(painter.outputs.empty());
}
