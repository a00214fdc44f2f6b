/*
 * Drives a drawing object that builds a DXF store record by record, then checks what landed in
 * that store or in the saved file. The fixture's drawing starts with two linetypes and two layers;
 * tests set current values, add blocks and entities, and read them back through the DxfStore
 * functions. Success is a 1 or a nonzero id, refusal a 0. The last two tests make drawings of
 * their own because there the order counts: tables and blocks first, then the switch to early
 * writing, then entities, then the save.
 */
#include <gtest/gtest.h>

#include "drawing/linetype.h"
#include "dxf/dxf_drawing.h"
#include "dxf/tests/dxf_paint_support.h"
#include "dxf/tests/dxf_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::testing::DxfText;
using dxf::testing::Pairs;

class CDxfDrawingTest : public ::testing::Test {
 protected:
  // Linetypes go in before layers, since a layer names its linetype by the id AddLinetype
  // returned. EXPECT is used because the ASSERT macros return from the function, which a
  // constructor does not allow.
  CDxfDrawingTest() {
    EXPECT_EQ(d_.Create(), 1);
    DxfLinetypeRecord lt;
    lt.name = "Continuous";
    const uint32_t continuous = d_.AddLinetype(lt);
    lt.name = "DASHED";
    lt.elementCount = 3;
    // A dash of 5, a gap of 2 and a dot: the sign tells pen down from pen up, and zero is a dot.
    lt.elements[0] = 5;
    lt.elements[1] = -2;
    lt.elements[2] = 0;
    dashed_ = d_.AddLinetype(lt);
    DxfLayerRecord layer;
    layer.linetypeId = continuous;
    layer.name = "0";
    d_.AddLayer(layer);
    layer.name = "PARTS";
    d_.AddLayer(layer);
  }
  CDxfDrawing d_;
  uint32_t dashed_ = 0;
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

TEST_F(CDxfDrawingTest, CurrentValuesAndTheirFailures) {
  // The fixture has created the store already, so a second Create is refused and the existing
  // store stays usable.
  EXPECT_EQ(d_.Create(), 0);
  ASSERT_TRUE(d_.GetStore());
  // Lower case on purpose: layer and linetype names are matched without regard to case.
  ASSERT_EQ(d_.SetLayer("parts"), 1);
  const uint32_t parts = d_.GetCurrentLayer();
  ASSERT_EQ(d_.SetLinetype("dashed"), 1);
  EXPECT_EQ(d_.GetCurrentLinetype(), dashed_);
  // A layer resets the linetype to by layer.
  ASSERT_EQ(d_.SetLayer("0"), 1);
  EXPECT_EQ(d_.GetCurrentLinetype(), 0u);
  EXPECT_EQ(d_.GetTemplate().linetypeId, 0u);
  // Unknown names leave the current values as they were.
  ASSERT_EQ(d_.SetLayer("PARTS"), 1);
  // The SetLayer just above reset the linetype to 0, so it is set again; otherwise the check after
  // the failed calls would find by layer instead of DASHED.
  d_.SetLinetype("DASHED");
  EXPECT_EQ(d_.SetLayer("nowhere"), 0);
  EXPECT_EQ(d_.SetLinetype("nothing"), 0);
  EXPECT_EQ(d_.GetCurrentLayer(), parts);
  EXPECT_EQ(d_.GetCurrentLinetype(), dashed_);
  // A new entity takes the current values, so its header shows whether the refused names left a
  // trace. Index -1 stands for model space.
  const uint32_t id = d_.AddLine(0, 0, 1, 1);
  ASSERT_NE(id, 0u);
  const auto& line = DxfStoreEntities(d_.GetStore(), -1)->back();
  EXPECT_EQ(line.header.layerId, parts);
  EXPECT_EQ(line.header.linetypeId, dashed_);
  // A name refused before is found once its record is added, and a store
  // made anew with as many records knows none of the old names.
  DxfLayerRecord later;
  later.name = "nowhere";
  later.linetypeId = dashed_;
  const uint32_t nowhere = d_.AddLayer(later);
  ASSERT_EQ(d_.SetLayer("nowhere"), 1);
  EXPECT_EQ(d_.GetCurrentLayer(), nowhere);
  ASSERT_EQ(d_.Destroy(), 1);
  ASSERT_EQ(d_.Create(), 1);
  DxfLinetypeRecord lt;
  // The old store held two linetypes and, with "nowhere", three layers. The new one gets the same
  // counts, so a name lookup kept from before and checked by count alone would wrongly find PARTS.
  for (const char* name : {"Continuous", "DOTS"}) {
    lt.name = name;
    later.linetypeId = d_.AddLinetype(lt);
  }
  for (const char* name : {"0", "A", "B"}) {
    later.name = name;
    d_.AddLayer(later);
  }
  EXPECT_EQ(d_.SetLayer("PARTS"), 0);
  EXPECT_EQ(d_.SetLinetype("DASHED"), 0);
  EXPECT_EQ(d_.SetLayer("A"), 1);
}

TEST_F(CDxfDrawingTest, BlocksNamesAndInserts) {
  DxfBlockRecord b;
  b.name = "*B";
  ASSERT_NE(d_.CreateBlock(b, nullptr), 0u);
  b.name = "*B1";
  ASSERT_NE(d_.CreateBlock(b, nullptr), 0u);
  // The name is a star and the prefix, with the first free number added if that is taken: *B and
  // *B1 exist, so B gives *B2, while R gives plain *R.
  EXPECT_EQ(d_.UniqueBlockName("B"), "*B2");
  EXPECT_EQ(d_.UniqueBlockName("R"), "*R");
  EXPECT_EQ(d_.AddInsertByName("MISSING", 0, 0, 1, 1, 0), 0u);
  EXPECT_EQ(DxfStoreEntityCount(d_.GetStore(), nullptr), 0);
  EXPECT_NE(d_.AddInsertByName("*b1", 0, 0, 1, 1, 0), 0u);
  EXPECT_EQ(d_.SetCurrentBlock(9999), 0);
  EXPECT_EQ(d_.GetCurrentBlock(), 0u);
}

TEST_F(CDxfDrawingTest, TablesIntoTheProgramsTables) {
  DxfTextStyleRecord s;
  s.name = "NOTES";
  // These values change on import: the font loses its extension, the height grows by half (2.5 *
  // 1.5 = 3.75), a width factor of 0 becomes 1, and flag 4 becomes upside down.
  s.fontFile = "romans.shx";
  s.height = 2.5;
  s.widthFactor = 0;
  s.generationFlags = 4;
  d_.AddTextStyle(s);
  TextStyleTable styles;
  ASSERT_EQ(d_.ImportTextStyles(styles, false), 1);
  const TextStyle* got = styles.GetByName("notes");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->font, "romans");
  EXPECT_FLOAT_EQ(got->height, 3.75f);
  EXPECT_FLOAT_EQ(got->widthFactor, 1.0f);
  EXPECT_EQ(got->upsideDown, 1);

  drawing::LinetypeTable linetypes;
  double scale = 0;
  ASSERT_EQ(d_.ImportLinetypes(linetypes, scale, false), 1);
  const drawing::Linetype* dashed = linetypes.GetByName("DASHED");
  ASSERT_TRUE(dashed);
  ASSERT_EQ(dashed->elements.size(), 4u);
  // Three elements become four: a pen-up start of length 0, then 5 drawn, 2 lifted and a dot. x
  // holds the step's length, not the distance from the start, so the gap is 2 and not 7.
  const bool drawn[] = {false, true, false, true};
  const double length[] = {0, 5, 2, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(dashed->elements[i].pen, drawn[i]) << i;
    EXPECT_EQ(dashed->elements[i].x, length[i]) << i;
  }
  EXPECT_EQ(dashed->solid, 0);
  EXPECT_EQ(linetypes.GetByName("Continuous")->solid, 1);
}

// Blocks of another file land on layer "0"; a name this store holds already
// is passed over, and its entities go nowhere.
TEST_F(CDxfDrawingTest, MergeBlocksFromFile) {
  // TAKEN starts without entities, so a line merged into it by mistake would show as a size of 1
  // below.
  DxfBlockRecord taken;
  taken.name = "TAKEN";
  ASSERT_NE(d_.CreateBlock(taken, nullptr), 0u);
  Pairs file = {{0, "SECTION"}, {2, "BLOCKS"}};
  for (const char* name : {"_OPEN", "_DOT", "TAKEN"}) {
    const Pairs block = {{0, "BLOCK"}, {2, name},      {8, "ARROWS"}, {10, "0"},     {20, "0"},
                         {70, "0"},    {0, "LINE"},    {8, "ARROWS"}, {10, "0"},     {20, "0"},
                         {11, "1"},    {21, "1"},      {0, "ENDBLK"}};
    file.insert(file.end(), block.begin(), block.end());
  }
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  ASSERT_EQ(d_.MergeBlocksFromFile(dir_.Write("arrows.dxf", DxfText(file))), 1);
  DxfStore* s = d_.GetStore();
  const uint32_t zero = DxfStoreLayerByName(s, "0")->id;
  for (const char* name : {"_OPEN", "_DOT"}) {
    const int index = DxfStoreBlockIndexByName(s, name);
    ASSERT_GE(index, 0) << name;
    ASSERT_TRUE(DxfStoreEntities(s, index));
    EXPECT_EQ(DxfStoreBlockAt(s, index)->layerId, zero);
    ASSERT_EQ(DxfStoreEntities(s, index)->size(), 1u);
    EXPECT_EQ(DxfStoreEntities(s, index)->front().header.layerId, zero);
  }
  EXPECT_EQ(DxfStoreEntities(s, DxfStoreBlockIndexByName(s, "TAKEN"))->size(), 0u);
  EXPECT_EQ(DxfStoreEntityCount(s, nullptr), 0);
  EXPECT_EQ(d_.MergeBlocksFromFile(dir_.File("none.dxf")), 0);
}

TEST_F(CDxfDrawingTest, PaintsItsStoreThroughItsView) {
  ASSERT_NE(d_.AddLine(0, 0, 10, 0), 0u);
  DxfView view = dxf::testing::ViewAt(2.0, 100);
  ASSERT_EQ(d_.SetView(view), 1);
  DxfView back;
  d_.GetView(back);
  EXPECT_DOUBLE_EQ(back.originX, view.originX);
  dxf::testing::TracePainter painter;
  d_.Paint(painter);
  EXPECT_FALSE(painter.calls.empty()) << "the line is painted";
  // A drawing without a store paints nothing and says so with 0.
  CDxfDrawing none;
  dxf::testing::TracePainter untouched;
  EXPECT_EQ(none.Paint(untouched), 0);
  EXPECT_TRUE(untouched.calls.empty());
}

// Model-space entities written ahead of the save, or straight into the file
// begun before them, give the same file as the same entities held to the end. A TEXT without a style of the file takes
// the style the writer last put on a DIMENSION, here one inside a block
// written before model space; the order of such a text and a model-space
// DIMENSION is what varies.
TEST(CDxfDrawingAheadTest, WritingModelSpaceAheadGivesTheSameFile) {
  platform::testing::TempDir dir;
  for (const bool textFirst : {true, false}) {
    // The values index files[]: entities held in the store until Save, sent ahead of it, or
    // written straight into the output file.
    enum Mode { kHeld, kAhead, kStraight };
    std::string files[3];
    for (const Mode mode : {kHeld, kAhead, kStraight}) {
      const std::string name = mode == kHeld ? "held.dxf" : mode == kAhead ? "ahead.dxf" : "straight.dxf";
      CDxfDrawing d;
      ASSERT_EQ(d.Create(), 1);
      DxfLinetypeRecord lt;
      lt.name = "Continuous";
      DxfLayerRecord layer;
      layer.linetypeId = d.AddLinetype(lt);
      layer.name = "0";
      d.AddLayer(layer);
      layer.name = "PARTS";
      d.AddLayer(layer);
      DxfTextStyleRecord notes;
      notes.name = "NOTES";
      DxfDimStyleRecord dims;
      dims.name = "DIMS";
      dims.textStyleId = d.AddTextStyle(notes);
      d.AddDimStyle(dims);
      ASSERT_EQ(d.SetDimStyle("DIMS"), 1);
      DxfBlockRecord block;
      block.name = "PART";
      const uint32_t id = d.CreateBlock(block, nullptr);
      ASSERT_EQ(d.SetCurrentBlock(id), 1);
      d.AddLine(0, 0, 1, 0);
      DxfDimensionData dimension;
      dimension.type = 1;
      d.AddDimension(dimension, "PART");
      d.SetCurrentBlock(0);
      // Both switches come after the tables and the block are complete and before the first
      // model-space entity, since straight writing puts tables and blocks out first.
      if (mode == kAhead) d.WriteModelSpaceAhead();
      if (mode == kStraight) {
        ASSERT_EQ(d.WriteModelSpaceTo(dir.File(name), nullptr), 1);
      }
      d.SetLayer("PARTS");
      d.AddLine(0, 0, 10, 5.125);
      d.AddCircle(3, 4, 2.0 / 3.0);
      // Naming the existing PART spares the dimension a block of its own, which could not be added
      // once the file is begun.
      if (!textFirst) d.AddDimension(dimension, "PART");
      d.AddText("styled by the writer", 1, 2, 1, 2, 2.5, 0, 0, 1);
      d.AddPolyline({{0, 0, 0, 0.5}, {4, 0, 0, 0}, {4, 3, 0, 0}}, 1, 0);
      d.AddInsertByName("PART", 5, 5, 2, 2, 30);
      if (textFirst) d.AddDimension(dimension, "PART");
      d.AddPoint(7, 8);
      ASSERT_EQ(d.Save(dir.File(name), nullptr), 1);
      files[mode] = dir.Read(name);
    }
    // Group 7 is the style name, and the x of 1 in group 10 belongs to the text at (1, 2), so the
    // match is the text's own style.
    EXPECT_NE(files[0].find("\r\n7\r\nNOTES\r\n10\r\n1.000000"), std::string::npos) << "the text takes the style";
    EXPECT_EQ(files[kAhead], files[kHeld]) << (textFirst ? "text first" : "dimension first");
    EXPECT_EQ(files[kStraight], files[kHeld]) << (textFirst ? "text first" : "dimension first");
  }
}

// Once the file is begun its tables and blocks are out: a block, a table
// record or a dimension that needs a block of its own is refused, and the
// save then fails with the file there before untouched.
TEST(CDxfDrawingAheadTest, WritingStraightRefusesWhatTheFileCanNoLongerTake) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("kept.dxf");
  enum Late { kBlock, kRecord, kDimensionBlock };
  for (const Late late : {kBlock, kRecord, kDimensionBlock}) {
    dir.Write("kept.dxf", "the file before");
    CDxfDrawing d;
    ASSERT_EQ(d.Create(), 1);
    DxfLayerRecord layer;
    layer.name = "0";
    d.AddLayer(layer);
    DxfTextStyleRecord notes;
    notes.name = "NOTES";
    DxfDimStyleRecord dims;
    dims.name = "DIMS";
    dims.textStyleId = d.AddTextStyle(notes);
    d.AddDimStyle(dims);
    ASSERT_EQ(d.SetDimStyle("DIMS"), 1);
    ASSERT_EQ(d.WriteModelSpaceTo(path, nullptr), 1);
    EXPECT_NE(d.AddLine(0, 0, 1, 1), 0u);
    if (late == kBlock) {
      DxfBlockRecord block;
      block.name = "LATE";
      EXPECT_EQ(d.CreateBlock(block, nullptr), 0u);
    } else if (late == kRecord) {
      layer.name = "LATE";
      EXPECT_EQ(d.AddLayer(layer), 0u);
    } else {
      // An empty block name asks for a block to be made for the dimension, which is too late here.
      EXPECT_EQ(d.AddDimension(DxfDimensionData{}, ""), 0u);
    }
    EXPECT_EQ(d.Save(path, nullptr), 0) << late;
    EXPECT_EQ(dir.Read("kept.dxf"), "the file before") << late;
  }
}

}  // namespace
