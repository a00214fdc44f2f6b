/*
 * Checks how a drawing context turns an entity's colour, linetype and lineweight codes into a
 * palette colour, a linetype record and a pen width in pixels. By-layer codes go through the layer
 * table, by-block codes through the state of the enclosing block reference and, if that is by
 * layer too, through the reference's layer. Colour and linetype are resolved before the width,
 * which builds on what those calls leave in the context. The cases without the fixture cover Begin
 * and End, the contrast colour and the cached pen.
 */
#include <gtest/gtest.h>

#include "display/drawing_context.h"
#include "display/tests/recording_painter.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curve.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace display {
namespace {

// Layer 0 draws in colour 3 with linetype 1 and lineweight 200; layer 1 in 5.
// The block reference's layer draws in 6 with linetype 2 and lineweight 60.
class ContextFixture : public ::testing::Test {
 protected:
  ContextFixture() {
    Layer zero("0");
    zero.color = 3;
    zero.linetype = 1;
    // Layer weights count hundredths of a millimetre: 200 is 2 mm, or 20 pixels at the scale set
    // below.
    zero.lineweight = 200;
    layers.RemoveAll();
    layers.Add(zero);
    Layer one("One");
    one.color = 5;
    layers.Add(one);
    blockLayer.color = 6;
    blockLayer.linetype = 2;
    blockLayer.lineweight = 60;
    for (const char* name : {"A", "B", "C"}) {
      drawing::Linetype lt;
      lt.name = name;
      // In millimetres, unlike the layers' hundredths: 0.3 becomes 3 pixels.
      lt.lineweight = 0.3;
      linetypes.Add(lt);
    }
    mapping.scaleX = 10.0;  // one millimetre is 10 pixels
    mapping.scaleY = -10.0;
    dc.mapping = &mapping;
    dc.palette = &palette;
    dc.lineweights = &weights;
    dc.linetypes = &linetypes;
    EXPECT_EQ(dc.Begin(), 1);
    dc.layers = &layers;
  }
  // The destructor body runs before the members are destroyed, so End still finds the tables the
  // context points to.
  ~ContextFixture() override { dc.End(); }

  // The fixture's one entity, set to a colour and layer.
  CQvxCurve& Entity(int colour, int layer) {
    entity.SetKind(drawing::kKindLine);
    entity.SetColor(colour);
    entity.SetLayer(static_cast<int16_t>(layer));
    // Linetype and lineweight go back to by layer (-1), so a value set for one case does not carry
    // over to the next.
    entity.SetLinetype(-1);
    entity.SetLineweight(-1);
    return entity;
  }

  CQvxCurve entity;

  LayerTable layers;
  Layer blockLayer{"Block"};
  drawing::LinetypeTable linetypes;
  LineweightTable weights;
  CDialColor palette;
  CViewMapping mapping;
  CDrawingContext dc;
};

TEST_F(ContextFixture, ColourByBlockAndByLayer) {
  struct Case {
    const char* what;
    int colour, layer;
    int blockColour;
    bool inside, withBlockLayer, withLayers;
    int expected;
  };
  // Code -2 takes the reference's colour, -1 the layer's. A reference that is itself by layer
  // passes on its layer's 6 only when the context is inside the block and knows that layer;
  // otherwise the result falls back to 7. An entity by layer inside a block still uses its own
  // layer, hence 3 and not 6.
  const Case cases[] = {
      {"by block outside any reference", -2, 0, 7, false, false, true, 7},
      {"by block in a reference of colour 4", -2, 0, 4, true, true, true, 4},
      {"by block in a reference by block", -2, 0, -2, true, true, true, 7},
      {"by block in a reference by layer", -2, 0, -1, true, true, true, 6},
      {"by block, reference by layer, not inside", -2, 0, -1, false, true, true, 7},
      {"by block, reference by layer, no block layer", -2, 0, -1, true, false, true, 7},
      {"by layer on layer 1", -1, 1, 7, false, false, true, 5},
      {"by layer on a layer beyond the table", -1, 9, 7, false, false, true, 7},
      {"by layer without a layer table", -1, 0, 7, false, false, false, 7},
      {"by layer inside a block", -1, 0, 4, true, true, true, 3},
      {"own colour", 12, 1, 4, true, true, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dc.blockColour = static_cast<int16_t>(c.blockColour);
    dc.insideBlock = c.inside;
    dc.blockLayer = c.withBlockLayer ? &blockLayer : nullptr;
    dc.layers = c.withLayers ? &layers : nullptr;
    const CQvxCurve& e = Entity(c.colour, c.layer);
    EXPECT_EQ(dc.ResolveColor(e), palette.GetPaletteColor(c.expected));
    // ResolveColor leaves this index behind, so it is read after the call.
    EXPECT_EQ(dc.resolvedColourIndex, c.expected);
  }
}

TEST_F(ContextFixture, LinetypeByBlockAndByLayer) {
  struct Case {
    const char* what;
    int linetype, layer;
    int blockLinetype;
    bool inside, withBlockLayer, withLayers;
    int overrideLinetype;
    int expected;
    bool record;
  };
  // Unresolved codes end as -3, continuous, which has no record. Index 7 comes back unchanged
  // although the table holds only 0 to 2, so a caller has to check for a null record and not just
  // for -3. The override replaces the entity's by-layer code, giving 2 where layer 0 would give 1.
  const Case cases[] = {
      {"by block outside any reference", -2, 0, -3, false, false, true, -1, -3, false},
      {"by block in a reference of linetype 0", -2, 0, 0, true, true, true, -1, 0, true},
      {"by block in a reference by block", -2, 0, -2, true, true, true, -1, -3, false},
      {"by block in a reference by layer", -2, 0, -1, true, true, true, -1, 2, true},
      {"by block, reference by layer, not inside", -2, 0, -1, false, true, true, -1, -3, false},
      {"by layer", -1, 0, -3, false, false, true, -1, 1, true},
      {"by layer without a layer table", -1, 0, -3, false, false, false, -1, -3, false},
      {"continuous", -3, 0, 0, true, true, true, -1, -3, false},
      {"beyond the linetype table", 7, 0, 0, false, false, true, -1, 7, false},
      {"override wins", -1, 0, 0, false, false, true, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dc.blockLinetype = static_cast<int16_t>(c.blockLinetype);
    dc.insideBlock = c.inside;
    dc.blockLayer = c.withBlockLayer ? &blockLayer : nullptr;
    dc.layers = c.withLayers ? &layers : nullptr;
    dc.overrideLinetype = static_cast<int16_t>(c.overrideLinetype);
    CQvxCurve& e = Entity(7, c.layer);
    e.SetLinetype(static_cast<int16_t>(c.linetype));
    EXPECT_EQ(dc.ResolveLinetypeIndex(e), c.expected);
    EXPECT_EQ(dc.GetEntityLinetype(e) != nullptr, c.record);
  }
}

TEST_F(ContextFixture, PenWidthFromLineweightCodes) {
  weights.defaultWeight = 50;
  weights.colorWeights[4] = 70;
  struct Case {
    const char* what;
    int lineweight;
    int blockLineweight;
    bool inside;
    int linetype;
    int expected;
  };
  // Widths are hundredths of a millimetre times 10 pixels: by layer takes 200 and gives 20, a
  // reference by layer takes the block layer's 60 and gives 6. A by-block code that finds no value
  // gives 0. The last case would be 50 pixels without the screen limit.
  const Case cases[] = {
      {"own value", 100, 0, false, -3, 10},
      {"by layer", -1, 0, false, -3, 20},
      {"default", -3, 0, false, -3, 5},
      {"by block", -2, 40, true, -3, 4},
      {"by block, reference by block", -2, -2, true, -3, 0},
      {"by block, reference by layer", -2, -1, true, -3, 6},
      {"by block, reference by layer, not inside", -2, -1, false, -3, 0},
      {"by linetype", -4, 0, false, 0, 3},
      {"by linetype without a record", -4, 0, false, -3, 0},
      {"by colour", -5, 0, false, -3, 7},
      {"screen pens stop at 20 pixels", 500, 0, false, -3, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The field is unsigned, so the codes -2 and -1 are stored as 65534 and 65535 and have to be
    // recognised in that form.
    dc.blockLineweight = static_cast<uint16_t>(c.blockLineweight);
    dc.insideBlock = c.inside;
    dc.blockLayer = &blockLayer;
    CQvxCurve& e = Entity(4, 0);
    e.SetLineweight(static_cast<int16_t>(c.lineweight));
    e.SetLinetype(static_cast<int16_t>(c.linetype));
    // These two calls come first because the width by colour (-5) needs the resolved colour index
    // and the width by linetype (-4) the linetype record.
    dc.ResolveColor(e);
    dc.GetEntityLinetype(e);
    EXPECT_EQ(dc.ResolvePenWidth(e), c.expected);
  }
}

TEST_F(ContextFixture, ByLinetypeWidthDoesNotLeakFromThePreviousEntity) {
  CQvxCurve withRecord;
  withRecord.SetLinetype(0);
  withRecord.SetLineweight(-4);
  dc.GetEntityLinetype(withRecord);
  EXPECT_EQ(dc.ResolvePenWidth(withRecord), 3);
  CQvxCurve continuous;
  continuous.SetLinetype(-3);
  continuous.SetLineweight(-4);
  // This lookup finds no record and must also clear the remembered one; otherwise the width below
  // would still be the 3 pixels of the entity before.
  dc.GetEntityLinetype(continuous);
  EXPECT_EQ(dc.ResolvePenWidth(continuous), 0);
}

TEST_F(ContextFixture, OverrideColourBeatsLayerAndPalette) {
  dc.overrideColour = MakeRgb(1, 2, 3);
  const CQvxCurve& e = Entity(-1, 1);
  EXPECT_EQ(dc.ResolveColor(e), MakeRgb(1, 2, 3));
  EXPECT_EQ(dc.resolvedColourIndex, 5);  // the index stays known for lineweights by colour
}

TEST_F(ContextFixture, ForcedLayerColourTakesTheListColour) {
  dc.forcedLayerColour = true;
  dc.displayListColour = MakeRgb(9, 8, 7);
  EXPECT_EQ(dc.ResolveColor(Entity(-1, 1)), MakeRgb(9, 8, 7));
  // An entity with its own colour is not affected; only the by-layer one above takes the list
  // colour.
  EXPECT_EQ(dc.ResolveColor(Entity(2, 1)), palette.GetPaletteColor(2));
}

TEST_F(ContextFixture, TwoMillimetresAtFiftyPixelsAreClampedOnScreenOnly) {
  mapping.scaleX = 25.0;
  // 2 mm at 25 pixels each is 50, cut to 20 on screen. Either print mode alone lifts the limit,
  // which is why the first is switched off before the second is tried.
  EXPECT_EQ(dc.LineWeightToPixels(200), 20);
  dc.printModeA = 1;
  EXPECT_EQ(dc.LineWeightToPixels(200), 50);
  dc.printModeA = 0;
  dc.printModeB = 1;
  EXPECT_EQ(dc.LineWeightToPixels(200), 50);
}

TEST_F(ContextFixture, PrintingWithColourLineweightsUsesTheColourTable) {
  weights.colorWeightsWhenPrinting = 1;
  weights.colorWeights[4] = 70;
  dc.printModeA = 1;
  CQvxCurve& e = Entity(4, 0);
  e.SetLineweight(100);
  dc.ResolveColor(e);
  // The entity's own weight of 100 would give 10 pixels; the table entry for colour 4 wins with
  // 70, hence 7.
  EXPECT_EQ(dc.ResolvePenWidth(e), 7);
}

TEST(DrawingContext, BeginTwiceRefusesAndEndAllowsAgain) {
  CDialColor palette;
  CDrawingContext dc;
  dc.palette = &palette;
  EXPECT_EQ(dc.Begin(), 1);
  // A value that a successful Begin would overwrite with 7, so it shows whether the refused call
  // touched the state.
  dc.blockColour = 3;
  EXPECT_EQ(dc.Begin(), 0);
  EXPECT_EQ(dc.blockColour, 3);  // the refused Begin changed nothing
  dc.End();
  EXPECT_EQ(dc.Begin(), 1);
  EXPECT_EQ(dc.blockColour, 7);
  dc.End();
}

TEST(DrawingContext, ScreenSwitchOffMakesEveryPenThin) {
  LineweightTable weights;
  weights.applyToScreen = 0;
  CDialColor palette;
  CDrawingContext dc;
  dc.palette = &palette;
  dc.lineweights = &weights;
  ASSERT_EQ(dc.Begin(), 1);
  dc.SelectPen(PenStyle::Solid, 12, 0);
  // Width 0 stands for the thin pen: the 12 asked for is dropped because weights are not applied
  // to the screen.
  EXPECT_EQ(dc.GetPenWidth(), 0);
  dc.End();
}

TEST(DrawingContext, BackgroundDecidesTheContrastColour) {
  struct Case {
    ColorRef background;
    ColorRef contrast, orInverse;
  };
  // The sum of the three channels decides, with the switch between 382 and 383. On a dark
  // background the contrast is white and the inverse takes each channel from 255, so 126 becomes
  // 129; a light background gets black and is itself returned unchanged.
  const Case cases[] = {
      {MakeRgb(100, 100, 100), 0xFFFFFF, MakeRgb(155, 155, 155)},  // sum 300: dark
      {MakeRgb(128, 128, 126), 0xFFFFFF, MakeRgb(127, 127, 129)},  // sum 382: still dark
      {MakeRgb(128, 128, 127), 0, MakeRgb(128, 128, 127)},         // sum 383: light
      {0xFFFFFF, 0, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    // Begin changes colours 0 and 7 in the palette it is given, so each case starts with a new
    // one.
    CDialColor palette;
    CDrawingContext dc;
    dc.palette = &palette;
    dc.backgroundColour = c.background;
    ASSERT_EQ(dc.Begin(), 1);
    EXPECT_EQ(dc.contrastColour, c.contrast) << std::hex << c.background;
    EXPECT_EQ(dc.backgroundOrInverse, c.orInverse) << std::hex << c.background;
    // Colours 0 and 7 follow the background.
    EXPECT_EQ(palette.GetPaletteColor(7), c.contrast);
    EXPECT_EQ(palette.GetPaletteColor(0), c.contrast);
    dc.End();
  }
}

TEST(DrawingContext, PenIsCachedByStyleWidthAndColour) {
  struct CountingPainter : display::testing::RecordingPainter {
    int pens = 0;
    void SetPen(PenStyle, int, ColorRef) override { ++pens; }
  } painter;
  CDialColor palette;
  CDrawingContext dc;
  dc.palette = &palette;
  dc.painter = &painter;
  ASSERT_EQ(dc.Begin(), 1);
  // Begin may set pens of its own, so the counts below are taken relative to this one.
  const int afterBegin = painter.pens;
  dc.SelectPen(PenStyle::Solid, 2, 5);
  dc.SelectPen(PenStyle::Solid, 2, 5);
  // The repeated call matches the cached pen and does not reach the painter.
  EXPECT_EQ(painter.pens, afterBegin + 1);
  dc.SelectPen(PenStyle::Solid, 2, 6);
  dc.SelectPen(PenStyle::Dotted, 2, 6);
  // A change of colour alone, then of style alone, sets a new pen: two more.
  EXPECT_EQ(painter.pens, afterBegin + 3);
  dc.dottedMode = true;
  dc.SelectPen(PenStyle::Solid, 9, 6);
  // Dotted mode overrides both the style and the width requested: solid at 9 becomes dotted at 0.
  EXPECT_EQ(dc.GetPenStyle(), PenStyle::Dotted);
  EXPECT_EQ(dc.GetPenWidth(), 0);
  dc.End();
}

}  // namespace
}  // namespace display
