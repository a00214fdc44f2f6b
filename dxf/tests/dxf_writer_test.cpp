// The writer's output is compared byte for byte with files under
// tests/data/golden, written by the code that first defined it. Only when the
// output is meant to change are they written anew: run the tests once with
// VELKOR_WRITE_GOLDEN=1 and check the result in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dxf/dxf_writer.h"
#include "dxf/tests/dxf_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "dxf/tests/outside_python.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::testing::DxfText;
using dxf::testing::Pairs;
using dxf::testing::StoreDifference;

// The build passes the data directory in as a macro, so the tests find their files from whatever
// directory they are started in.
const std::string kData = VELKOR_TEST_DATA_DIR;

// The exact value "1" alone switches to writing; an unset variable or any other value leaves the
// comparison on.
bool WritingGolden() {
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  return flag && std::string_view(flag) == "1";
}

using dxf::testing::ProgressLog;

// Ids the store handed out while it was filled. Later records and entities refer to earlier ones
// through them, so they cannot be known beforehand.
struct Ids {
  uint32_t continuous, dashed, zero, parts, standard, dimStyle, mark;
};

// The defaults make an entity that takes its look from its layer: colour 256 means by layer and
// linetype 0 names none, so the writer leaves out both pairs.
DxfEntityHeader Header(DxfStoreKind kind, uint32_t layer, int16_t colour = 256, uint32_t linetype = 0) {
  DxfEntityHeader h;
  h.kind = kind;
  h.layerId = layer;
  h.colour = colour;
  h.linetypeId = linetype;
  return h;
}

// A store as the program builds one: every kind the writer writes.
Ids FillSmallStore(DxfStore* s) {
  // Records are added in the order of their references: linetypes before the layers that use them,
  // the text style before the dimension style, the block before its insert. Each id must exist
  // before it is stored in another record.
  Ids ids{};
  DxfLinetypeRecord lt;
  lt.name = "Continuous";
  lt.description = "Solid line";
  ids.continuous = DxfStoreAddTableRecord(s, DxfTableKind::Linetype, lt);
  // The same record is changed and added again, so a field not set anew keeps its value from
  // "Continuous". The pattern length is the sum of the element lengths without their signs: 5 + 2
  // = 7.
  lt.name = "DASHED";
  lt.description = "__ __";
  lt.elementCount = 3;
  lt.elements[0] = 5;
  lt.elements[1] = -2;
  lt.patternLength = 7;
  ids.dashed = DxfStoreAddTableRecord(s, DxfTableKind::Linetype, lt);
  DxfLayerRecord layer;
  layer.name = "0";
  layer.linetypeId = ids.continuous;
  ids.zero = DxfStoreAddTableRecord(s, DxfTableKind::Layer, layer);
  // Layer "0" was added before the lineweight was set, so it keeps the default, while PARTS gets
  // 50. The rules test relies on one layer with a 370 pair and one without.
  layer.name = "PARTS";
  layer.colour = 3;
  layer.linetypeId = ids.dashed;
  layer.lineweight = 50;
  ids.parts = DxfStoreAddTableRecord(s, DxfTableKind::Layer, layer);
  DxfTextStyleRecord ts;
  ts.name = "STANDARD";
  ts.fontFile = "txt";
  ts.widthFactor = 1;
  ids.standard = DxfStoreAddTableRecord(s, DxfTableKind::TextStyle, ts);
  DxfDimStyleRecord ds;
  ds.name = "ISO";
  ds.textStyleId = ids.standard;
  ds.strings = {"", "", "", "CLOSEDFILLED", "CLOSEDFILLED"};
  ds.reals[1] = 2.5;  // 41
  // The integers sit in an array by slot, not by group code; DimIntIndex turns code 77 into its
  // slot. The dimension below sets the same slot to 1, which makes it differ from the style.
  ds.ints[static_cast<size_t>(dxf::DimIntIndex(77))] = 0;
  ids.dimStyle = DxfStoreAddTableRecord(s, DxfTableKind::DimStyle, ds);
  DxfBlockRecord block;
  block.name = "MARK";
  block.base = {1, 2, 0};
  block.layerId = ids.zero;
  ids.mark = DxfStoreAddBlock(s, block);
  DxfEntityHeader h = Header(DxfStoreKind::Line, ids.zero);
  // This line goes into the block MARK; the entities added with block 0 below belong to the
  // drawing itself and are written to the ENTITIES section.
  DxfStoreAddEntity(s, ids.mark, h, DxfLineData{{-1, 0, 0}, {1, 0, 0}});

  h = Header(DxfStoreKind::Line, ids.parts, 256, ids.dashed);
  DxfStoreAddEntity(s, 0, h, DxfLineData{{0, 0, 0}, {100, 0, 0.5}});
  h = Header(DxfStoreKind::Circle, ids.zero, 1);
  DxfStoreAddEntity(s, 0, h, DxfCircleData{{20, 20, 0}, 5});
  // A lineweight never takes the place of the thickness.
  h = Header(DxfStoreKind::Arc, ids.parts);
  h.thickness = 0.25;
  h.lineweight = 35;
  DxfStoreAddEntity(s, 0, h, DxfArcData{{50, 25, 0}, 10, 0, 90});
  // This arc has a lineweight but no thickness. Paired with the one before, it shows that a 39
  // pair appears for the thickness alone.
  h = Header(DxfStoreKind::Arc, ids.parts);
  h.lineweight = 35;
  DxfStoreAddEntity(s, 0, h, DxfArcData{{50, 25, 0}, 12, 90, 180});
  h = Header(DxfStoreKind::Point, ids.zero);
  DxfStoreAddEntity(s, 0, h, DxfPointData{{3, 4, 0}});
  h = Header(DxfStoreKind::Solid, ids.zero, 5);
  DxfStoreAddEntity(s, 0, h, DxfSolidData{{DxfPoint3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}});
  DxfTextData text;
  text.insertion = {5, 5, 0};
  text.alignPoint = {6, 5, 0};
  text.height = 2.5;
  // The two text codes are packed into one word: the low byte 1 goes out as group 72 and the high
  // byte 2 as group 73.
  text.alignment = 0x201;
  text.textStyleId = ids.standard;
  text.text = "Rib 3";
  h = Header(DxfStoreKind::Text, ids.zero);
  DxfStoreAddEntity(s, 0, h, text);
  DxfInsertData insert;
  insert.insertion = {70, 70, 0};
  insert.scaleX = insert.scaleY = 2;
  insert.blockId = static_cast<int32_t>(ids.mark);
  insert.blockName = "MARK";
  h = Header(DxfStoreKind::Insert, ids.zero);
  DxfStoreAddEntity(s, 0, h, insert);
  // The block name stays "MARK", which does exist, so this insert shows that the id decides
  // whether it is written and not the name.
  insert.blockId = -1;  // no block of the store: not written
  DxfStoreAddEntity(s, 0, h, insert);
  DxfPolylineData poly;
  // The fourth number of a vertex is its bulge, written as group 42 when it is not 0; here the
  // middle vertex has one.
  poly.vertices = {{0, 60, 0, 0}, {40, 60, 0, 0.5}, {40, 80, 0, 0}};
  h = Header(DxfStoreKind::Polyline, ids.parts);
  DxfStoreAddEntity(s, 0, h, poly);
  DxfSplineData spline;
  spline.degree = 3;
  // A spline needs as many knots as control points plus degree plus one: 4 + 3 + 1 = 8. Repeating
  // the end knots four times makes the cubic start and end on its outer control points.
  spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  spline.controlPoints = {{0, 0, 0}, {10, 20, 0}, {30, 20, 0}, {40, 0, 0}};
  spline.startTangent = {1, 1, 0};
  h = Header(DxfStoreKind::Spline, ids.parts, 2, ids.continuous);
  DxfStoreAddEntity(s, 0, h, spline);
  DxfDimensionData dim;
  dim.type = 1;
  dim.definition = {0, 10, 0};
  dim.points[0] = {50, 12, 0};
  dim.points[2] = {0, 0, 0};
  dim.points[3] = {100, 0, 0};
  dim.dimStyleId = ids.dimStyle;
  dim.dimStyleName = "ISO";
  // These strings equal those of the style ISO, so the dimension differs from its style in numbers
  // alone.
  dim.strings = {"", "", "", "CLOSEDFILLED", "CLOSEDFILLED"};
  dim.reals[1] = 2.5 + 1e-9;                                 // equal within 1e-7: not written
  dim.ints[static_cast<size_t>(dxf::DimIntIndex(77))] = 1;   // an integer override
  dim.ints[static_cast<size_t>(dxf::DimIntIndex(371))] = 25;
  h = Header(DxfStoreKind::Dimension, ids.zero);
  DxfStoreAddEntity(s, 0, h, dim);
  // An unknown layer after an entity on PARTS with its linetype.
  h = Header(DxfStoreKind::Line, 9999, 256, ids.dashed);
  DxfStoreAddEntity(s, 0, h, DxfLineData{{0, 1, 0}, {1, 1, 0}});
  return ids;
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened gives an
// empty string, so a caller that must tell a missing file from an empty one has to check for it
// first.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DxfWriterTest : public ::testing::Test {
 protected:
  // A failed save is recorded but does not stop the test, and the path comes back either way; what
  // the caller then reads may be empty.
  std::string Save(DxfStore* s, const std::string& name, ProgressLog* progress = nullptr) {
    const std::string path = dir_.File(name);
    EXPECT_EQ(DxfSaveDrawing(s, path, progress), 1);
    return path;
  }
  // With the write flag set this copies the new output over the golden file and compares nothing,
  // so such a run proves nothing about the bytes. Otherwise the golden file must exist, since a
  // missing one would read as empty. The assertion leaves this function but not the test that
  // called it.
  void CheckGolden(const std::string& written, const std::string& name) {
    const std::string golden = kData + "/golden/" + name;
    if (WritingGolden()) {
      std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << "missing golden file " << golden;
    EXPECT_EQ(ReadBytes(written), ReadBytes(golden)) << name;
  }
  platform::testing::TempDir dir_;
  // Catches the messages the reader and writer show, so tests can check that one appeared or that
  // none did.
  platform::testing::RecordingUserInteraction ui_;
};

TEST_F(DxfWriterTest, EmptyStoreGivesTheSkeleton) {
  DxfStorePtr s = DxfStoreCreate();
  ProgressLog progress;
  const std::string path = Save(s.get(), "empty.dxf", &progress);
  CheckGolden(path, "empty.dxf");
  // With no entities to count there are no steps in between, just the start and the end.
  EXPECT_EQ(progress.sent, (std::vector<int>{0, 100}));
}

TEST_F(DxfWriterTest, SmallStoreGivesTheGoldenBytes) {
  DxfStorePtr s = DxfStoreCreate();
  FillSmallStore(s.get());
  ProgressLog progress;
  const std::string path = Save(s.get(), "small.dxf", &progress);
  CheckGolden(path, "small.dxf");
  EXPECT_EQ(progress.sent.front(), 0);
  EXPECT_EQ(progress.sent.back(), 100);
  // Steps in between depend on the number of entities, so the test asks that they never go back
  // rather than for exact values.
  EXPECT_TRUE(std::is_sorted(progress.sent.begin(), progress.sent.end()));
}

// The rules the golden file holds, asserted so that a regenerated file
// cannot quietly break them.
TEST_F(DxfWriterTest, EntityPairsFollowTheirRules) {
  DxfStorePtr s = DxfStoreCreate();
  FillSmallStore(s.get());
  const std::string text = ReadBytes(Save(s.get(), "rules.dxf"));
  // The search covers the whole file, so the strings carry group codes and line ends to pin down
  // neighbouring pairs. A pair that slipped in between would break the match.
  auto has = [&](const std::string& lines) { return text.find(lines) != std::string::npos; };
  // By-layer colour and linetype are not written; the LINE on PARTS names DASHED.
  EXPECT_TRUE(has("0\r\nLINE\r\n8\r\nPARTS\r\n6\r\nDASHED\r\n10\r\n"));
  // The lineweight is a 370 after the common groups, never a 39; the
  // thickness comes before the centre.
  EXPECT_TRUE(has("0\r\nARC\r\n8\r\nPARTS\r\n370\r\n35\r\n39\r\n0.250000\r\n10\r\n50.000000"));
  EXPECT_TRUE(has("0\r\nARC\r\n8\r\nPARTS\r\n370\r\n35\r\n10\r\n50.000000"));
  EXPECT_FALSE(has("39\r\n35"));
  // A layer's lineweight is its 370; the default 0 is not written.
  EXPECT_TRUE(has("LAYER\r\n2\r\nPARTS\r\n70\r\n0\r\n62\r\n3\r\n6\r\nDASHED\r\n370\r\n50\r\n"));
  // The record ends right after the linetype: the next line is the 0 that opens another record, so
  // no 370 can be there.
  EXPECT_TRUE(has("LAYER\r\n2\r\n0\r\n70\r\n0\r\n62\r\n7\r\n6\r\nContinuous\r\n0\r\n"));
  // By layer (-1) is not written.
  EXPECT_TRUE(has("0\r\nCIRCLE\r\n8\r\n0\r\n62\r\n1\r\n10\r\n"));
  EXPECT_TRUE(has("72\r\n1\r\n73\r\n2\r\n11\r\n6.000000"));
  // A z of 0, the reader's default, is left out; any other z is written.
  EXPECT_TRUE(has("VERTEX\r\n8\r\nPARTS\r\n10\r\n40.000000\r\n20\r\n60.000000\r\n42\r\n0.500000\r\n"));
  // The line runs from (0, 0, 0) to (100, 0, 0.5): its first z is missing between 20 and 11, while
  // its second is written as 31.
  EXPECT_TRUE(has("10\r\n0.000000\r\n20\r\n0.000000\r\n11\r\n100.000000\r\n21\r\n0.000000\r\n31\r\n0.500000\r\n"));
  EXPECT_FALSE(has("\r\n30\r\n0.000000\r\n"));
  // The closing SEQEND goes on layer "0" although the polyline itself is on PARTS.
  EXPECT_TRUE(has("0\r\nSEQEND\r\n8\r\n0\r\n"));
  // One INSERT: the one whose block is not in the store is left out.
  EXPECT_EQ(text.find("INSERT"), text.rfind("INSERT"));
  // Integer overrides stay integers; the real equal within 1e-7 is not written.
  EXPECT_TRUE(has("1070\r\n77\r\n1070\r\n1\r\n"));
  EXPECT_TRUE(has("1070\r\n371\r\n1070\r\n5\r\n"));
  EXPECT_TRUE(has("1070\r\n176\r\n1070\r\n0\r\n"));
  // The style holds 2.5 for code 41 and the dimension 2.5 + 1e-9; the difference is far below
  // 1e-7, so it does not count as an override.
  EXPECT_FALSE(has("1070\r\n41\r\n"));
  // The entity on an unknown layer goes on "0" by layer, not on what came before.
  const size_t last = text.rfind("0\r\nLINE\r\n");
  // The coordinates follow the layer directly, so the DASHED set in this entity's header is
  // dropped along with its unknown layer.
  const std::string onZero = "0\r\nLINE\r\n8\r\n0\r\n10\r\n0.000000";
  EXPECT_EQ(text.substr(last, onZero.size()), onZero);
}

// Entities taking turns on more layers, colours, linetypes and lineweights
// than the writer remembers each carry their own, unknown ids included.
TEST_F(DxfWriterTest, EntitiesTakingTurnsOnManyLayersCarryTheirOwnPairs) {
  DxfStorePtr s = DxfStoreCreate();
  DxfLinetypeRecord lt;
  lt.name = "DASHED";
  const uint32_t dashed = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, lt);
  const std::vector<std::string> names = {"0", "A", "Fl\xC3\xBCgel", "B", "C", "D"};
  std::vector<uint32_t> layers;
  for (const std::string& name : names) {
    DxfLayerRecord layer;
    layer.name = name;
    // Each layer has DASHED as its own linetype. An entity that names DASHED itself must still
    // write its 6 pair, even though the layer would give the same result.
    layer.linetypeId = dashed;
    layers.push_back(DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, layer));
    ASSERT_NE(layers.back(), 0u);
  }
  // Layer (-1 for an id the store lacks), colour, linetype and lineweight of
  // each entity: first four layers, one the store lacks, and the first again;
  // then turns on everything at once.
  struct Turn {
    int layer, colour;
    uint32_t linetype;
    int lineweight;
  };
  std::vector<Turn> turns = {{1, 1, 0, -1}, {3, 1, 0, -1}, {4, 1, 0, -1}, {5, 1, 0, -1}, {-1, 1, 0, -1}, {1, 1, 0, -1}};
  // The different remainders let layer, colour, linetype and lineweight change out of step. For i
  // = 5 the entity is on "D" with colour 1, DASHED and 25, so every pair is written. For i = 6 the
  // layer is unknown, the colour by layer and linetype 777 not in the store, which leaves 8 with
  // "0" and 370 with 25.
  for (int i = 0; i < 60; ++i)
    turns.push_back({i % 7 == 6 ? -1 : i % 6, i % 3 == 0 ? 256 : 1 + i % 5, i % 5 == 0 ? dashed : i % 5 == 1 ? 777u : 0u,
                     i % 4 == 0 ? -1 : 25});
  Pairs want;
  for (int i = 0; i < static_cast<int>(turns.size()); ++i) {
    const Turn& t = turns[static_cast<size_t>(i)];
    const bool unknownLayer = t.layer < 0;
    DxfEntityHeader h = Header(i % 2 ? DxfStoreKind::Polyline : DxfStoreKind::Line,
                               unknownLayer ? 999 : layers[static_cast<size_t>(t.layer)], static_cast<int16_t>(t.colour),
                               t.linetype);
    h.lineweight = static_cast<int16_t>(t.lineweight);
    // The coordinates grow with the index, so no two entities have the same geometry and a swapped
    // or missing one shows up in the comparison.
    const double x = i, y = i * 0.5;
    if (i % 2)
      DxfStoreAddEntity(s.get(), 0, h, DxfPolylineData{{{x, y, 0, 0}, {x + 1, y, 0, 0}}, 0, 0});
    else
      DxfStoreAddEntity(s.get(), 0, h, DxfLineData{{x, y, 0}, {x + 1, y, 0}});
    // The store holds the name in UTF-8, where the umlaut takes two bytes; the file holds it as
    // the single byte FC.
    const std::string layer = unknownLayer ? "0" : t.layer == 2 ? "Fl\xFCgel" : names[static_cast<size_t>(t.layer)];
    want.push_back({0, i % 2 ? "POLYLINE" : "LINE"});
    want.push_back({8, layer});
    if (h.colour != 256) want.push_back({62, std::to_string(h.colour)});
    // The 6 pair needs both a known layer and a known linetype; id 777 or an unknown layer leaves
    // it out. The order of these pushes is part of the check: 62, then 6, then 370.
    if (!unknownLayer && t.linetype == dashed) want.push_back({6, "DASHED"});
    if (h.lineweight != -1) want.push_back({370, std::to_string(h.lineweight)});
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, "%.6f", x);
    std::snprintf(b, sizeof b, "%.6f", y);
    std::snprintf(c, sizeof c, "%.6f", x + 1);
    if (i % 2) {
      // The texts " 1" and "0.0" must match to the byte, leading blank included; this head does
      // not use the six decimals of real coordinates.
      want.insert(want.end(), {{70, "0"}, {66, " 1"}, {10, "0.0"}, {20, "0.0"}});
      // Vertices repeat the layer of their polyline but none of its colour, linetype or lineweight
      // pairs.
      want.insert(want.end(), {{0, "VERTEX"}, {8, layer}, {10, a}, {20, b}, {0, "VERTEX"}, {8, layer}, {10, c}, {20, b}});
      want.insert(want.end(), {{0, "SEQEND"}, {8, "0"}});
    } else {
      want.insert(want.end(), {{10, a}, {20, b}, {11, c}, {21, b}});
    }
  }
  const std::string text = ReadBytes(Save(s.get(), "turns.dxf"));
  // The 10 skips the eight letters of ENTITIES and its line end. The end is found by the 0 pair
  // that opens ENDSEC, so the piece holds whole pairs and nothing of the section's frame.
  const size_t from = text.find("ENTITIES\r\n") + 10, to = text.find("0\r\nENDSEC", from);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(text.substr(from, to - from), DxfText(want));
}

TEST_F(DxfWriterTest, DimensionsWithoutAUsableStyleAreLeftOut) {
  DxfStorePtr s = DxfStoreCreate();
  DxfTextStyleRecord ts;
  ts.name = "STANDARD";
  const uint32_t t = DxfStoreAddTableRecord(s.get(), DxfTableKind::TextStyle, ts);
  DxfEntityHeader h = Header(DxfStoreKind::Dimension, 0);
  DxfStoreAddEntity(s.get(), 0, h, DxfDimensionData{});
  // The store has no dimension style yet, so there is nothing to stand in and the dimension is
  // dropped while the save still succeeds.
  EXPECT_EQ(ReadBytes(Save(s.get(), "nostyle.dxf")).find("DIMENSION"), std::string::npos);
  DxfDimStyleRecord ds;
  ds.name = "ISO";
  ds.textStyleId = t;
  DxfStoreAddTableRecord(s.get(), DxfTableKind::DimStyle, ds);
  // The first dimension style stands in for an unknown one.
  EXPECT_NE(ReadBytes(Save(s.get(), "first.dxf")).find("0\r\nDIMENSION"), std::string::npos);
}

TEST_F(DxfWriterTest, AFileThatCannotBeWrittenIsReportedAndNotCreated) {
  DxfStorePtr s = DxfStoreCreate();
  // The directory "none" does not exist in the temporary directory, so the file cannot be opened.
  // The empty path and the null store below fail with 0 as well, and the null store must not leave
  // a file behind.
  EXPECT_EQ(DxfSaveDrawing(s.get(), dir_.File("none/x.dxf"), nullptr), 0);
  EXPECT_TRUE(ui_.Saw("Cannot write file  "));
  EXPECT_EQ(DxfSaveDrawing(s.get(), "", nullptr), 0);
  EXPECT_EQ(DxfSaveDrawing(nullptr, dir_.File("x.dxf"), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.dxf")));
}

// A file with every kind and attribute the writer keeps.
std::string RoundTripFixture() {
  // The values agree with each other so the reader can take them as they stand: two linetype
  // elements of 0.5 and 0.25 make the pattern length 0.75, and eight knots fit four control points
  // of degree 3. In the dimension's extended data a 1070 names a code and the next pair gives its
  // value, so 41 is overridden with 3.5 against the 2.5 of ISO.
  return DxfText({
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "Continuous"}, {70, "0"}, {3, "Solid line"}, {73, "0"}, {40, "0"},
      {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "__ __"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {49, "-0.25"},
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"},
      {0, "LAYER"}, {2, "PARTS"}, {70, "0"}, {62, "3"}, {6, "DASHED"}, {0, "ENDTAB"},
      {0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "STANDARD"}, {3, "txt"}, {40, "0"}, {41, "1"}, {0, "ENDTAB"},
      {0, "TABLE"}, {2, "DIMSTYLE"}, {0, "DIMSTYLE"}, {2, "ISO"}, {41, "2.5"}, {176, "0"}, {0, "ENDTAB"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {8, "0"}, {2, "MARK"}, {70, "0"}, {10, "1"}, {20, "2"}, {3, "MARK"},
      {0, "LINE"}, {8, "0"}, {10, "-1"}, {11, "1"}, {0, "ENDBLK"},
      {0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {3, "*D1"}, {0, "ENDBLK"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {8, "PARTS"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "100"}, {21, "0"}, {31, "0.5"},
      {0, "CIRCLE"}, {8, "0"}, {62, "1"}, {10, "20"}, {20, "20"}, {40, "5"},
      {0, "ARC"}, {8, "PARTS"}, {6, "DASHED"}, {39, "0.25"}, {10, "50"}, {20, "25"}, {40, "10"}, {50, "0"}, {51, "90"},
      {0, "POINT"}, {8, "0"}, {10, "3"}, {20, "4"}, {39, "2"},
      {0, "SOLID"}, {8, "0"}, {62, "5"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"},
      {23, "1"},
      {0, "TEXT"}, {8, "0"}, {7, "STANDARD"}, {10, "5"}, {20, "5"}, {72, "1"}, {73, "2"}, {11, "6"}, {21, "5"},
      {40, "2.5"}, {41, "0.8"}, {50, "30"}, {1, "Rib 3"},
      {0, "INSERT"}, {8, "0"}, {2, "MARK"}, {10, "70"}, {20, "70"}, {41, "2"}, {42, "2"}, {50, "0"},
      {0, "LWPOLYLINE"}, {8, "PARTS"}, {70, "1"}, {10, "0"}, {20, "60"}, {42, "0.5"}, {10, "40"}, {20, "60"},
      {10, "40"}, {20, "80"}, {42, "-0.25"},
      {0, "SPLINE"}, {8, "PARTS"}, {70, "8"}, {71, "3"}, {42, "0.001"}, {43, "0.001"}, {44, "0.001"},
      {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
      {10, "0"}, {20, "0"}, {10, "10"}, {20, "20"}, {10, "30"}, {20, "20"}, {10, "40"}, {20, "0"},
      {0, "DIMENSION"}, {8, "0"}, {3, "ISO"}, {2, "*D1"}, {10, "0"}, {20, "10"}, {11, "50"}, {21, "12"}, {70, "1"},
      {13, "0"}, {23, "0"}, {14, "100"}, {24, "0"}, {50, "0"},
      {1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "6"}, {1000, "CLOSEDFILLED"}, {1070, "7"},
      {1000, "CLOSEDFILLED"}, {1070, "176"}, {1070, "0"}, {1070, "371"}, {1070, "0"}, {1070, "372"}, {1070, "0"},
      {1070, "77"}, {1070, "1"}, {1070, "41"}, {1040, "3.5"}, {1070, "3"}, {1000, "mm"}, {1002, "}"},
      {0, "ENDSEC"}, {0, "EOF"},
  });
}

TEST_F(DxfWriterTest, ReadWriteReadGivesAnEqualStore) {
  const std::string path = dir_.Write("fixture.dxf", RoundTripFixture());
  DxfStorePtr first = DxfStoreCreate();
  ASSERT_EQ(DxfLoadDrawing(first.get(), 0, path, nullptr), 1);
  // Ten entities belong to the drawing; the line inside MARK is not counted. Without this check
  // two equally incomplete stores could compare as equal.
  ASSERT_EQ(DxfStoreEntityCount(first.get(), nullptr), 10);
  const std::string written = Save(first.get(), "again.dxf");
  DxfStorePtr second = DxfStoreCreate();
  ASSERT_EQ(DxfLoadDrawing(second.get(), 0, written, nullptr), 1);
  // The stores are compared, not the files, because the text may differ: an LWPOLYLINE is read
  // here but polylines are written as POLYLINE with VERTEX records. On failure the returned string
  // says which record differs first.
  EXPECT_EQ(StoreDifference(first.get(), second.get()), "");
  // The polyline goes out in file order: first vertex (0, 60) with its bulge.
  const std::string text = ReadBytes(written);
  EXPECT_LT(text.find("20\r\n60.000000\r\n42\r\n0.500000"), text.find("20\r\n80.000000\r\n42\r\n-0.250000"));
  EXPECT_TRUE(ui_.messages.empty());
}


// Tries the import in a separate Python process; exit code 0 means the library is there.
bool HaveOutsideReader() { return dxf::testing::RunPython({"-c", "import ezdxf"}, "/dev/null") == 0; }

// Files of our writer open in another project's DXF library without errors.
TEST_F(DxfWriterTest, FilesOpenInAnotherLibrary) {
  // The library is optional on a build machine, so its absence skips the test instead of failing
  // it.
  if (!HaveOutsideReader()) GTEST_SKIP() << "python3-ezdxf is not installed";
  DxfStorePtr s = DxfStoreCreate();
  FillSmallStore(s.get());
  const std::string script = kData + "/../ezdxf_audit.py";
  // Checked up front, since Python would also end with an error for a missing script and that
  // would look like a bad drawing.
  ASSERT_TRUE(std::filesystem::exists(script)) << "missing " << script;
  DxfStorePtr empty = DxfStoreCreate();
  DxfStorePtr fixture = DxfStoreCreate();
  ASSERT_EQ(DxfLoadDrawing(fixture.get(), 0, dir_.Write("fixture.dxf", RoundTripFixture()), nullptr), 1);
  // The first pair spells out its type so that the list's element type can be deduced; the others
  // convert to it. The pointers are borrowed from the three stores above, which outlive the loop.
  for (auto [store, name] : {std::pair{s.get(), "small.dxf"}, {empty.get(), "empty.dxf"}, {fixture.get(), "rt.dxf"}}) {
    const std::string path = Save(store, name);
    const std::string out = dir_.File(std::string(name) + ".log");
    const int rc = dxf::testing::RunPython({script, path}, out);
    // The script's output goes to a log of its own per drawing, and its text is added to the
    // failure message because the temporary directory is not meant to be kept.
    EXPECT_EQ(rc, 0) << name << ": " << ReadBytes(out);
  }
}

}  // namespace
