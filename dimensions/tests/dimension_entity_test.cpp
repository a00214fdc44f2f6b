/*
 * Checks what a dimension entity answers about its style, its text override, its line colours and
 * linetypes and its text background, and how definition points are drawn. The fixture gives layer,
 * entity and style different values, so that each answer shows where it was taken from. Tests
 * change the entity's own style copy through Own() and ask again with the same context, which
 * supplies the layers, linetypes, palette and background the answers are resolved against.
 */
#include <gtest/gtest.h>

#include "dimensions/dimension_entity.h"
#include "dimensions/tests/recording_painter.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"
#include "styles/layer_table.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;

// Layer 0 draws in colour 3 with linetype 1 ("B"); the entity's own linetype
// is 0 ("A"); the style embeds "Embedded".
class DimensionEntityTest : public ::testing::Test {
 protected:
  DimensionEntityTest() {
    Layer zero("0");
    zero.color = 3;
    zero.linetype = 1;
    // Emptied first so that the new layer gets index 0, the one the dimension is put on below.
    layers.RemoveAll();
    layers.Add(zero);
    // The order matters: "A" gets index 0, which the entity uses, and "B" index 1, which the layer
    // uses.
    for (const char* name : {"A", "B"}) linetypes.Add(drawing::Linetype(name));
    mapping.scaleX = 1.0;
    mapping.scaleY = -1.0;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.palette = &palette;
    dc.linetypes = &linetypes;
    dc.layers = &layers;
    dc.backgroundColour = MakeRgb(1, 2, 3);
    dim.SetKind(drawing::kKindDimensionFirst);
    dim.SetLayer(0);
    dim.SetLinetype(0);
    // The payload must be there before the style is applied: a dimension kind without one has no
    // style to give back.
    dim.SetPayload(std::make_unique<CDimensionData>());
    style.name = "Iso";
    // The two embedded names differ, so taking the dimension line's linetype for the second
    // extension line would show.
    style.dimLineLinetype.name = "Embedded";
    style.extLine2Linetype.name = "Embedded 2";
    ApplyDimensionStyle(dim, style);
  }
  // Gives the entity's copy, not the fixture's style, so writing through it changes what the
  // attribute functions see. It needs a dimension with a payload, as the pointer is followed
  // unchecked.
  CDimensionStyle& Own() { return *GetDimensionStyle(dim); }

  testing::RecordingPainter painter;
  CViewMapping mapping;
  CDialColor palette;
  drawing::LinetypeTable linetypes;
  LayerTable layers;
  display::CDrawingContext dc;
  CQvxCurve dim;
  CDimensionStyle style;
};

TEST_F(DimensionEntityTest, TheDimensionOwnsACopyOfItsStyle) {
  EXPECT_EQ(GetDimensionStyleName(dim), "Iso");
  style.arrowSize = 9.0f;  // the table's style changes later
  EXPECT_FLOAT_EQ(Own().arrowSize, 2.0f);
  // A copied dimension restyled leaves its source alone.
  CQvxCurve copy;
  copy.SetKind(dim.GetKind());
  // The clone starts from the payload of dim, so applying a style to it must not write through to
  // anything the two might share.
  copy.SetPayload(dim.GetPayload()->Clone());
  ApplyDimensionStyle(copy, style);
  EXPECT_FLOAT_EQ(GetDimensionStyle(copy)->arrowSize, 9.0f);
  EXPECT_FLOAT_EQ(Own().arrowSize, 2.0f);
}

TEST_F(DimensionEntityTest, OtherEntitiesAndKindsAnswerEmpty) {
  CQvxCurve line;
  line.SetKind(drawing::kKindLine);
  EXPECT_EQ(GetDimensionStyle(line), nullptr);
  EXPECT_EQ(GetDimensionStyleName(line), "");
  EXPECT_FALSE(GetDimLineAttributes(line, dc));
  ApplyDimensionStyle(line, style);  // no effect, no crash
  CQvxCurve bare;
  // The kind alone is not enough: style and background need the payload and answer empty without
  // it.
  bare.SetKind(20);  // a dimension kind without a payload
  EXPECT_EQ(GetDimensionStyle(bare), nullptr);
  EXPECT_FALSE(TextBackgroundColour(bare, dc));

  SetDimensionTextOverride(dim, "N.T.S.");
  EXPECT_EQ(GetDimensionTextOverride(dim), "N.T.S.");
  CQvxCurve frame;
  frame.SetKind(22);  // tolerance frames carry no override
  frame.SetPayload(std::make_unique<CDimensionData>());
  // Setting an override on a kind that has none is ignored, and reading it back gives an empty
  // string.
  SetDimensionTextOverride(frame, "x");
  EXPECT_EQ(GetDimensionTextOverride(frame), "");
}

TEST_F(DimensionEntityTest, LineColoursAndLinetypesByTheirModes) {
  struct Case {
    int16_t styleColour;
    int entityColour;
    int dimLine, extLine;
  };
  // By block takes the entity's colour, by layer the layer's 3, and another number stands for
  // itself. The second row is where the lines part: with entity colour -1 the dimension line goes
  // on to the layer's 3, while the extension line hands back -1.
  const Case colours[] = {
      {drawing::kDimByBlock, 5, 5, 5},   {drawing::kDimByBlock, -1, 3, -1},
      {drawing::kDimByLayer, 5, 3, 3},   {9, 5, 9, 9},
  };
  for (const Case& c : colours) {
    Own().dimLineColor = Own().extLineColor = c.styleColour;
    dim.SetColor(c.entityColour);
    EXPECT_EQ(GetDimLineAttributes(dim, dc)->colour, c.dimLine) << c.styleColour << " " << c.entityColour;
    EXPECT_EQ(GetExtLineAttributes(dim, dc)->colour, c.extLine) << c.styleColour << " " << c.entityColour;
  }
  struct Mode {
    int16_t mode;
    const char* linetype;  // null: continuous
  };
  // Continuous gives a null linetype. By block finds the entity's "A", by layer the layer's "B",
  // and mode 4 the linetype stored in the style itself.
  const Mode modes[] = {{drawing::kDimLinetypeContinuous, nullptr},
                        {drawing::kDimByBlock, "A"},
                        {drawing::kDimByLayer, "B"},
                        {4, "Embedded"}};
  for (const Mode& m : modes) {
    Own().dimLineLinetypeMode = m.mode;
    // The first extension line stays by layer while the second changes with each row, which shows
    // that each follows its own mode.
    Own().extLine1LinetypeMode = drawing::kDimByLayer;
    Own().extLine2LinetypeMode = m.mode;
    const auto line = GetDimLineAttributes(dim, dc);
    const auto ext = GetExtLineAttributes(dim, dc);
    ASSERT_TRUE(line && ext);
    if (m.linetype == nullptr) {
      EXPECT_EQ(line->linetype, nullptr);
      EXPECT_EQ(ext->linetype2, nullptr);
    } else {
      ASSERT_NE(line->linetype, nullptr) << m.mode;
      EXPECT_EQ(line->linetype->name, m.linetype);
      ASSERT_NE(ext->linetype2, nullptr) << m.mode;
      EXPECT_EQ(ext->linetype2->name, m.mode == 4 ? "Embedded 2" : m.linetype);
    }
    ASSERT_NE(ext->linetype1, nullptr);
    EXPECT_EQ(ext->linetype1->name, "B");
  }
}

TEST_F(DimensionEntityTest, TextBackgrounds) {
  // Colour 4 differs from the layer's 3 and the explicit 6, so the last three rows can't be
  // mistaken for one another.
  dim.SetColor(4);
  struct Case {
    int16_t background;
    bool printing;
    std::optional<ColorRef> expected;
  };
  // No background is an empty optional, not a colour. The view background is the context's own on
  // screen and white when printing.
  const Case cases[] = {
      {drawing::kDimTextBackgroundNone, false, std::nullopt},
      {drawing::kDimTextBackgroundView, false, MakeRgb(1, 2, 3)},
      {drawing::kDimTextBackgroundView, true, MakeRgb(255, 255, 255)},
      {drawing::kDimByBlock, false, palette.GetPaletteColor(4)},
      {drawing::kDimByLayer, false, palette.GetPaletteColor(3)},
      {6, false, palette.GetPaletteColor(6)},
  };
  for (const Case& c : cases) {
    Own().textBackground = c.background;
    dc.printModeA = c.printing ? 1 : 0;
    EXPECT_EQ(TextBackgroundColour(dim, dc), c.expected) << c.background << " printing " << c.printing;
  }
}

TEST_F(DimensionEntityTest, DefinitionPointsAreAPixelOrADotOfThePen) {
  const display::DevicePoint at = dc.ToDevice(10, 20);
  // Pen width 0 gives one pixel in the pen's colour and no line run.
  dc.SelectPen(display::PenStyle::Solid, 0, MakeRgb(9, 9, 9));
  DrawDefinitionPoint(dc, CPoint2D(10, 20));
  ASSERT_EQ(painter.pixels.size(), 1u);
  EXPECT_EQ(painter.pixels.front().first, at);
  EXPECT_EQ(painter.pixels.front().second, MakeRgb(9, 9, 9));
  EXPECT_TRUE(painter.runs.empty());
  dc.SelectPen(display::PenStyle::Solid, 3, MakeRgb(9, 9, 9));
  DrawDefinitionPoint(dc, CPoint2D(10, 20));
  ASSERT_EQ(painter.runs.size(), 1u);
  // A wider pen draws a line from the point to itself. The painter is not cleared in between, so
  // the count of one also relies on the first call having added no run.
  EXPECT_EQ(painter.runs.front(), (std::vector<display::DevicePoint>{at, at}));
}

}  // namespace
}  // namespace dimensions
