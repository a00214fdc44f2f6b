#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dxf/dxf_entity_parsers.h"
#include "dxf/dxf_reader.h"
#include "dxf/tests/dxf_test_support.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::testing::DxfText;
using dxf::testing::EntitiesFile;
using dxf::testing::Pairs;

class DxfReaderTest : public ::testing::Test {
 protected:
  // Loads the text into a new store; the test fails when the load does.
  DxfStorePtr Load(const std::string& text, int expected = 1) {
    DxfStorePtr store = DxfStoreCreate();
    const std::string path = dir_.Write("in" + std::to_string(++files_) + ".dxf", text);
    EXPECT_EQ(DxfLoadDrawing(store.get(), 0, path, nullptr), expected);
    return store;
  }
  const DxfStoredEntity& Only(const DxfStore* s) {
    const auto* model = DxfStoreEntities(s, -1);
    EXPECT_EQ(model->size(), 1u);
    static const DxfStoredEntity none{};
    return model->empty() ? none : model->front();
  }
  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;
  int files_ = 0;
};

Pairs With(Pairs base, const Pairs& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Mirroring of entities whose extrusion points down, and only those.
TEST_F(DxfReaderTest, NegativeExtrusionMirrorsOnlyBelowTheLimit) {
  struct Case {
    const char* what;
    Pairs entity;
    double z;
    std::function<void(const DxfStoredEntity&)> check;
  } cases[] = {
      {"circle", {{0, "CIRCLE"}, {10, "5"}, {20, "2"}, {40, "1"}}, -1,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfCircleData>(e.payload).centre, (DxfPoint3{-5, 2, 0})); }},
      {"arc", {{0, "ARC"}, {10, "5"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}, -1,
       [](const DxfStoredEntity& e) {
         const auto& a = std::get<DxfArcData>(e.payload);
         EXPECT_EQ(a.centre.x, -5);
         EXPECT_EQ(a.startAngle, 90);
         EXPECT_EQ(a.endAngle, 180);
       }},
      {"insert", {{0, "INSERT"}, {2, "B"}, {10, "3"}, {41, "2"}, {50, "30"}}, -1,
       [](const DxfStoredEntity& e) {
         const auto& i = std::get<DxfInsertData>(e.payload);
         EXPECT_EQ(i.scaleX, -2);
         EXPECT_EQ(i.rotation, -30);
         EXPECT_EQ(i.insertion.x, -3);
       }},
      {"text", {{0, "TEXT"}, {10, "4"}, {11, "6"}, {1, "t"}}, -1,
       [](const DxfStoredEntity& e) {
         EXPECT_EQ(std::get<DxfTextData>(e.payload).insertion.x, -4);
         EXPECT_EQ(std::get<DxfTextData>(e.payload).alignPoint.x, -6);
       }},
      {"lwpolyline", {{0, "LWPOLYLINE"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}}, -1,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfPolylineData>(e.payload).vertices[0].x, -3); }},
      {"polyline", {{0, "POLYLINE"}, {0, "VERTEX"}, {10, "7"}, {0, "SEQEND"}}, -1,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfPolylineData>(e.payload).vertices[0].x, -7); }},
      // Zero and noise around it are a normal that points up: nothing changes.
      {"circle z 0", {{0, "CIRCLE"}, {10, "5"}, {20, "2"}, {40, "1"}}, 0,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfCircleData>(e.payload).centre.x, 5); }},
      {"solid z -1e-8", {{0, "SOLID"}, {10, "5"}, {11, "6"}, {12, "7"}, {13, "8"}}, -1e-8,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfSolidData>(e.payload).corners[3].x, 8); }},
      {"insert z -1e-8", {{0, "INSERT"}, {2, "B"}, {41, "2"}, {50, "30"}}, -1e-8,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfInsertData>(e.payload).rotation, 30); }},
      {"text z 1e-8", {{0, "TEXT"}, {10, "4"}, {1, "t"}}, 1e-8,
       [](const DxfStoredEntity& e) { EXPECT_EQ(std::get<DxfTextData>(e.payload).insertion.x, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pairs entity = c.entity;
    // The extrusion groups follow the entity's own (the VERTEX of a POLYLINE after them).
    const auto at = c.entity[1].second == "VERTEX" ? entity.begin() + 1 : entity.end();
    char z[32];
    std::snprintf(z, sizeof z, "%.10g", c.z);
    entity.insert(at, {{210, "0"}, {220, "0"}, {230, z}});
    DxfStorePtr s = Load(EntitiesFile(entity));
    const DxfStoredEntity& e = Only(s.get());
    c.check(e);
    if (c.z < -1e-7) {
      EXPECT_EQ(e.header.extrusion.z, 1);
    }
  }
}

// Lists come out in reverse file order, each vertex with its own bulge.
TEST_F(DxfReaderTest, VertexListsAreHeldInReverseFileOrder) {
  DxfStorePtr s = Load(EntitiesFile({
      {0, "LWPOLYLINE"}, {70, "1"}, {10, "1"}, {20, "1"}, {42, "0.5"}, {10, "2"}, {20, "2"}, {10, "3"}, {20, "3"},
      {42, "-1"},
      {0, "POLYLINE"}, {70, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "VERTEX"}, {70, "16"}, {10, "9"},
      {0, "VERTEX"}, {10, "3"}, {42, "0.25"}, {0, "SEQEND"},
      {0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"},
      {70, "5"},
      {0, "SPLINE"}, {71, "3"}, {40, "0"}, {40, "1"}, {10, "1"}, {20, "0"}, {10, "2"}, {20, "0"}, {11, "5"},
      {41, "1"}, {41, "2"},
  }));
  const auto& model = *DxfStoreEntities(s.get(), -1);
  ASSERT_EQ(model.size(), 4u);
  const auto& lw = std::get<DxfPolylineData>(model[0].payload).vertices;
  EXPECT_EQ(lw, (std::vector<DxfVertex>{{3, 3, 0, -1}, {2, 2, 0, 0}, {1, 1, 0, 0.5}}));
  // The spline frame vertex (flags 16) is no vertex; the third keeps y of the one before.
  const auto& poly = std::get<DxfPolylineData>(model[1].payload).vertices;
  EXPECT_EQ(poly, (std::vector<DxfVertex>{{3, 1, 0, 0.25}, {1, 1, 0, 0}}));
  // Edge flags hide edges: the face keeps its four corners.
  const auto& face = std::get<DxfPolylineData>(model[2].payload);
  EXPECT_EQ(face.flags, 0);
  EXPECT_EQ(face.vertices, (std::vector<DxfVertex>{{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}));
  const auto& spline = DxfPayloadAs<DxfSplineData>(model[3].payload);
  EXPECT_EQ(spline.knots, (std::vector<double>{1, 0}));
  EXPECT_EQ(spline.controlPoints, (std::vector<DxfPoint3>{{2, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(spline.weights, (std::vector<double>{2, 1}));
  EXPECT_EQ(spline.fitPoints.size(), 1u);
  for (const auto& e : model) EXPECT_EQ(e.header.fileOrder, 1u);
}

TEST_F(DxfReaderTest, DimensionStyleOverridesComeFromTheDstyleData) {
  DxfStorePtr s = Load(EntitiesFile({
      {0, "DIMENSION"}, {2, "*D12"}, {70, "1"}, {1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "41"},
      {1040, "3.5"}, {1070, "77"}, {1070, "1"}, {1070, "3"}, {1000, "mm"}, {1070, "176"}, {1070, "-2"},
      {1070, "175"}, {1070, "3"}, {1070, "999"}, {1070, "1"}, {1002, "}"},
  }));
  const auto& d = DxfPayloadAs<DxfDimensionData>(Only(s.get()).payload);
  EXPECT_EQ(d.reals[static_cast<size_t>(dxf::DimRealIndex(41))], 3.5);
  EXPECT_EQ(d.ints[static_cast<size_t>(dxf::DimIntIndex(77))], 1);
  EXPECT_EQ(d.ints[static_cast<size_t>(dxf::DimIntIndex(175))], 1);  // a switch
  EXPECT_EQ(d.strings[0], "mm");
  EXPECT_EQ(d.dimLineColour, -2);
  const int given = std::count(d.given.begin(), d.given.end(), 1);
  EXPECT_EQ(given, 5);  // 41, 77, 3, 176, 175; the unknown 999 is ignored
  // "*D12" raises the counter: the next anonymous block is "*D13".
  EXPECT_EQ(DxfStoreDimBlockCounter(s.get()), 12u);
}

TEST_F(DxfReaderTest, MTextJoinsChunksInFileOrderWithinItsRoom) {
  DxfStorePtr s = Load(EntitiesFile({
      {0, "MTEXT"}, {3, std::string(2000, 'a')}, {1, std::string(100, 'b')}, {71, "5"}, {50, "15"},
  }));
  const auto& t = std::get<DxfTextData>(Only(s.get()).payload);
  EXPECT_EQ(t.text.size(), dxf::kTextChars);
  EXPECT_EQ(t.text.substr(1995, 10), "aaaaabbbbb");
  EXPECT_EQ(t.alignment, 0x201);
  EXPECT_EQ(t.rotation, 15);
  EXPECT_TRUE(ui_.Saw("longer than their field were cut"));
}

TEST_F(DxfReaderTest, UnknownEntitiesArePassedOverWhole) {
  DxfStorePtr s = Load(EntitiesFile({
      {0, "LINE"}, {10, "1"}, {0, "HATCH"}, {2, "SOLID"}, {10, "9"}, {0, "VIEWPORT"}, {0, "LINE"}, {10, "2"},
  }));
  const auto& model = *DxfStoreEntities(s.get(), -1);
  ASSERT_EQ(model.size(), 2u);
  EXPECT_EQ(std::get<DxfLineData>(model[1].payload).start.x, 2);
}

Pairs Tables(const Pairs& layers, const Pairs& linetypes = {}) {
  Pairs p = {{0, "SECTION"}, {2, "TABLES"}};
  if (!linetypes.empty()) {
    p = With(p, {{0, "TABLE"}, {2, "LTYPE"}});
    p = With(p, linetypes);
    p = With(p, {{0, "ENDTAB"}});
  }
  p = With(p, {{0, "TABLE"}, {2, "LAYER"}});
  p = With(p, layers);
  return With(p, {{0, "ENDTAB"}, {0, "ENDSEC"}});
}

TEST_F(DxfReaderTest, AMissingLinetypeIsAskedForOncePerLayer) {
  const Pairs linetypes = {{0, "LTYPE"}, {2, "DASHED"}, {73, "2"}, {49, "0.5"}, {49, "-0.25"}};
  const Pairs layers = {{0, "LAYER"}, {2, "A"}, {6, "HIDDEN"}, {62, "-3"}, {0, "LAYER"}, {2, "B"}, {6, "CENTER"}};
  const std::string file =
      DxfText(With(With({{0, "SECTION"}, {2, "HEADER"}, {9, "$LTSCALE"}, {40, "10"}, {0, "ENDSEC"}},
                        Tables(layers, linetypes)),
                   {{0, "EOF"}}));
  ui_.answers = {platform::Answer::Yes, platform::Answer::Yes};
  DxfStorePtr yes = Load(file);
  EXPECT_EQ(ui_.messages.size(), 2u);
  EXPECT_TRUE(ui_.Saw("DXF: LineType 'HIDDEN' not found."));
  const DxfLayerRecord* a = DxfStoreLayerByName(yes.get(), "A");
  ASSERT_TRUE(a);
  EXPECT_EQ(DxfStoreLinetypeById(yes.get(), a->linetypeId)->name, "DASHED");
  EXPECT_EQ(a->on, 0u);
  EXPECT_EQ(a->colour, 3);
  // $LTSCALE 10 scales the elements.
  EXPECT_EQ(DxfStoreLinetypeAt(yes.get(), 0)->elements[0], 5.0);

  ui_.messages.clear();
  ui_.answers = {platform::Answer::No};
  DxfStorePtr no = Load(file, 0);
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(DxfStoreTableCount(no.get(), DxfTableKind::Layer), 0);
  EXPECT_EQ(DxfStoreTableCount(no.get(), DxfTableKind::Linetype), 1);  // what was read stays
}

TEST_F(DxfReaderTest, LayersWithoutALinetypeTableGetContinuous) {
  DxfStorePtr s = Load(DxfText(With(Tables({{0, "LAYER"}, {2, "0"}, {6, "Continuous"}}), {{0, "EOF"}})));
  ASSERT_EQ(DxfStoreTableCount(s.get(), DxfTableKind::Linetype), 1);
  EXPECT_EQ(DxfStoreLinetypeAt(s.get(), 0)->description, "Solid line");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DxfReaderTest, BlocksBeyondTheStoreAreSkippedWithTheirEntities) {
  // A name taken already (letter case aside) is refused like a block past the cap.
  Pairs blocks = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "EMPTY"}, {0, "ENDBLK"},
                  {0, "BLOCK"}, {2, "Empty"}, {0, "CIRCLE"}, {40, "1"}, {0, "ENDBLK"}};
  for (int i = 0; i < dxf::kMaxBlocks + 22; ++i)
    blocks = With(blocks, {{0, "BLOCK"}, {2, "B" + std::to_string(i)}, {0, "LINE"}, {10, std::to_string(i)}, {0, "ENDBLK"}});
  blocks = With(blocks, {{0, "ENDSEC"}});
  DxfStorePtr s = Load(DxfText(With(blocks, {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "-1"}, {0, "ENDSEC"},
                                             {0, "EOF"}})));
  EXPECT_EQ(DxfStoreBlockCount(s.get()), dxf::kMaxBlocks);
  EXPECT_EQ(DxfStoreEntityCount(s.get(), "EMPTY"), 0);
  EXPECT_EQ(DxfStoreEntityCount(s.get(), "B0"), 1);
  // Model space holds its one line: nothing of the refused blocks.
  ASSERT_EQ(DxfStoreEntityCount(s.get(), nullptr), 1);
  EXPECT_EQ(std::get<DxfLineData>(DxfStoreEntities(s.get(), -1)->front().payload).start.x, -1);
  EXPECT_TRUE(ui_.Saw("Block 'B255' was skipped"));
  EXPECT_FALSE(ui_.Saw("Block 'B275' was skipped"));
  EXPECT_TRUE(ui_.Saw("Block 'Empty' is defined twice"));
  ASSERT_EQ(ui_.messages.size(), 1u);  // one warning, its list cut short
  EXPECT_EQ(ui_.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(ui_.messages[0].text.find("... and 4 more"), std::string::npos) << ui_.messages[0].text;
}

TEST_F(DxfReaderTest, EntitiesOnLayersBeyondTheTableGoOnLayerZero) {
  Pairs entities;
  for (int i = 0; i < dxf::kMaxLayers + 3; ++i)
    entities = With(entities, {{0, "LINE"}, {8, "L" + std::to_string(i)}, {6, "DASHED"}});
  DxfStorePtr s = Load(EntitiesFile(entities));
  EXPECT_EQ(DxfStoreTableCount(s.get(), DxfTableKind::Layer), dxf::kMaxLayers);
  const auto& last = DxfStoreEntities(s.get(), -1)->back();
  EXPECT_EQ(last.header.layerId, 0u);
  EXPECT_EQ(last.header.linetypeId, 0u);
  EXPECT_TRUE(ui_.Saw("Layer 'L130' could not be added"));
}

// Layers met again after others, near and far back, are still each entity's own.
TEST_F(DxfReaderTest, EachEntityKeepsItsLayerWhicheverCameBefore) {
  Pairs entities;
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    names.push_back("L" + std::to_string(i % 7 < 3 ? i % 7 : (i * 5) % 9));
    entities = With(entities, {{0, "LINE"}, {8, names.back()}, {10, std::to_string(i)}});
  }
  DxfStorePtr s = Load(EntitiesFile(entities));
  const auto* model = DxfStoreEntities(s.get(), -1);
  ASSERT_EQ(model->size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const DxfLayerRecord* layer = DxfStoreLayerById(s.get(), (*model)[i].header.layerId);
    ASSERT_TRUE(layer) << i;
    EXPECT_EQ(layer->name, names[i]) << i;
  }
}

// A file cut anywhere ends cleanly with what was read before the cut.
TEST_F(DxfReaderTest, ATruncatedFileKeepsWhatCameBefore) {
  const std::string full = EntitiesFile({{0, "LINE"}, {10, "1"}, {0, "POLYLINE"}, {0, "VERTEX"}, {10, "2"},
                                         {0, "VERTEX"}, {10, "3"}, {0, "SEQEND"}, {0, "SPLINE"}, {10, "4"}});
  const size_t cuts[] = {40, 60, 75, 90, 110, 130, 150, full.size() - 12};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    DxfStorePtr s = Load(full.substr(0, cut));
    EXPECT_LE(DxfStoreEntityCount(s.get(), nullptr), 3);
  }
  DxfStorePtr whole = Load(full);
  EXPECT_EQ(DxfStoreEntityCount(whole.get(), nullptr), 3);
}

// A polyline's SEQEND, with whatever groups it carries, closes its vertices
// and is no entity of its own, wherever the polyline stands.
TEST_F(DxfReaderTest, APolylineEndsAtItsSeqendWhateverFollows) {
  const Pairs polyline = {{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {0, "VERTEX"}, {10, "2"}, {0, "VERTEX"}, {10, "3"}};
  const Pairs seqend = {{0, "SEQEND"}, {8, "P"}, {67, "1"}, {62, "3"}};
  const Pairs line = {{0, "LINE"}, {10, "7"}, {11, "8"}};
  const Pairs block = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "PART"}};
  const struct {
    const char* name;
    std::string text;
    int model, inBlock;
  } cases[] = {
      {"then a line", EntitiesFile(With(With(polyline, seqend), line)), 2, 0},
      {"then the section's end", EntitiesFile(With(polyline, {{0, "SEQEND"}})), 1, 0},
      {"without its SEQEND", EntitiesFile(With(polyline, line)), 2, 0},
      {"at the file's end", DxfText(With(With({{0, "SECTION"}, {2, "ENTITIES"}}, polyline), seqend)), 1, 0},
      {"last in a block",
       DxfText(With(With(With(block, polyline), seqend),
                    With({{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}, With(line, {{0, "ENDSEC"}, {0, "EOF"}})))),
       1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.messages.clear();
    DxfStorePtr s = Load(c.text);
    const auto& model = *DxfStoreEntities(s.get(), -1);
    ASSERT_EQ(static_cast<int>(model.size()), c.model);
    if (c.inBlock) {
      EXPECT_EQ(DxfStoreEntityCount(s.get(), "PART"), c.inBlock);
    }
    const auto& first = c.inBlock ? DxfStoreEntities(s.get(), DxfStoreBlockIndexByName(s.get(), "PART"))->front() : model.front();
    const auto* pl = std::get_if<DxfPolylineData>(&first.payload);
    ASSERT_TRUE(pl);
    ASSERT_EQ(pl->vertices.size(), 2u);
    EXPECT_EQ(pl->vertices.front().x, 3);  // held in reverse file order
    if (c.model == 2) {
      EXPECT_EQ(std::get<DxfLineData>(model.back().payload).end.x, 8);
    } else if (c.inBlock) {
      EXPECT_EQ(std::get<DxfLineData>(model.front().payload).start.x, 7);
    }
    EXPECT_TRUE(ui_.messages.empty()) << ::testing::PrintToString(ui_.Texts());
  }
}

TEST_F(DxfReaderTest, AFileWithoutASectionIsNoDxfFile) {
  std::string noise(4096, '\0');
  std::mt19937 random(86);
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  const struct {
    const char* what;
    std::string text;
    int expected;
  } cases[] = {{"empty", "", 0}, {"random bytes", noise, 0}, {"text", "hello\nworld\n", 0},
               {"an empty section", DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}}), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DxfStorePtr store = DxfStoreCreate();
    std::string refusal;
    const std::string path = dir_.Write("case" + std::to_string(++files_) + ".dxf", c.text);
    EXPECT_EQ(DxfLoadDrawing(store.get(), 0, path, nullptr, nullptr, &refusal), c.expected);
    EXPECT_EQ(refusal.empty(), c.expected == 1) << refusal;
  }
}

TEST_F(DxfReaderTest, ListsStopAtTheirBound) {
  Pairs pairs = {{0, "LWPOLYLINE"}};
  for (int i = 0; i < 50; ++i) pairs = With(pairs, {{10, std::to_string(i)}, {20, "0"}});
  const std::string path = dir_.Write("long.dxf", EntitiesFile(pairs));
  DxfIoPtr c = DxfIoOpenRead(path);
  ASSERT_TRUE(c);
  c->maxListElements = 8;
  ASSERT_EQ(DxfIoNextSection(*c), DxfSection::Entities);
  DxfEntityParse parse;
  ASSERT_EQ(DxfParseNextEntity(*c, parse), 1);
  EXPECT_EQ(std::get<DxfPolylineData>(parse.payload).vertices.size(), 8u);
  EXPECT_EQ(c->cutLists, 1);
  EXPECT_EQ(DxfParseNextEntity(*c, parse), 0);
  DxfIoClose(c);
}

// Files written by another project's DXF library (see data/make_ezdxf_files.py).
TEST_F(DxfReaderTest, ReadsFilesOfAnotherLibrary) {
  for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r2000.dxf"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(VELKOR_TEST_DATA_DIR) + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing fixture " << path;
    DxfStorePtr s = DxfStoreCreate();
    dxf::testing::ProgressLog progress;
    ASSERT_EQ(DxfLoadDrawing(s.get(), 0, path, &progress), 1);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.Texts().front();
    ASSERT_GE(progress.sent.size(), 3u);
    EXPECT_EQ(progress.sent.front(), 0);
    EXPECT_EQ(progress.sent.back(), 100);
    EXPECT_TRUE(std::adjacent_find(progress.sent.begin(), progress.sent.end(), std::greater_equal<int>()) ==
                progress.sent.end());  // each percentage sent once, rising
    const DxfLayerRecord* parts = DxfStoreLayerByName(s.get(), "PARTS");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->colour, 3);
    ASSERT_GE(DxfStoreBlockIndexByName(s.get(), "MARK"), 0);
    EXPECT_EQ(DxfStoreEntityCount(s.get(), "MARK"), 3);
    std::map<DxfStoreKind, int> kinds;
    for (const auto& e : *DxfStoreEntities(s.get(), -1)) ++kinds[e.header.kind];
    const bool r2000 = std::string(name).find("2000") != std::string::npos;
    EXPECT_EQ(kinds[DxfStoreKind::Line], 2);
    EXPECT_EQ(kinds[DxfStoreKind::Circle], 1);
    EXPECT_EQ(kinds[DxfStoreKind::Arc], 1);
    EXPECT_EQ(kinds[DxfStoreKind::Text], 1);
    EXPECT_EQ(kinds[DxfStoreKind::Insert], 1);
    EXPECT_EQ(kinds[DxfStoreKind::Polyline], r2000 ? 2 : 1);
    EXPECT_EQ(kinds[DxfStoreKind::Spline], r2000 ? 1 : 0);
    for (const auto& e : *DxfStoreEntities(s.get(), -1)) {
      if (const auto* insert = std::get_if<DxfInsertData>(&e.payload)) {
        EXPECT_EQ(insert->blockId, static_cast<int32_t>(DxfStoreBlockAt(s.get(), DxfStoreBlockIndexByName(s.get(), "MARK"))->id));
        EXPECT_EQ(insert->scaleX, 2);
      }
      if (const auto* arc = std::get_if<DxfArcData>(&e.payload)) {
        EXPECT_EQ(arc->endAngle, 90);
      }
      if (const auto* p = std::get_if<DxfPolylineData>(&e.payload); p && p->vertices.back().bulge != 0) {
        EXPECT_EQ(p->vertices.back().x, 0);  // the first in the file, bulge 0.5
        EXPECT_EQ(p->vertices.back().y, 100);
      }
      if (const auto* sp = DxfPayloadIf<DxfSplineData>(e.payload)) {
        EXPECT_EQ(sp->controlPoints.size(), 4u);
        EXPECT_EQ(sp->controlPoints.back(), (DxfPoint3{0, 0, 0}));
        EXPECT_EQ(sp->degree, 3);
      }
    }
  }
}

// Values read as the general conversion reads them, bit for bit: blanks and
// a plus sign before the number, text that is no number (or no finite one)
// as 0, and the plain decimals of every length the quick path takes.
// Names and texts in UTF-8 whatever the file's coding: the header's code
// page decoded (Windows-1252), UTF-8 from R2007 on, "\U+XXXX" escapes made
// the characters they stand for; a broken escape stays as it is.
TEST_F(DxfReaderTest, NamesAndTextsAreDecodedIntoUtf8) {
  const struct {
    const char* what;
    Pairs header;
    std::string text;
    std::string expected;
  } cases[] = {
      {"code page", {{9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}}, "45\xB0 \xC4", "45° Ä"},
      {"no header, not UTF-8", {}, "45\xB0", "45°"},
      {"no header, UTF-8", {}, "45°", "45°"},
      {"R2007 names a code page", {{9, "$ACADVER"}, {1, "AC1021"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}}, "Ä", "Ä"},
      {"escapes", {{9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}}, "\\U+039B\\U+03a1\xC4", "ΛΡÄ"},
      {"broken escape", {}, "a\\U+12 b\\U+zz41", "a\\U+12 b\\U+zz41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pairs file = {{0, "SECTION"}, {2, "HEADER"}};
    file.insert(file.end(), c.header.begin(), c.header.end());
    file.insert(file.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, c.text},
                             {10, "0"}, {20, "0"}, {40, "1"}, {1, c.text}, {0, "ENDSEC"}, {0, "EOF"}});
    DxfStorePtr s = Load(DxfText(file));
    const DxfStoredEntity& e = Only(s.get());
    EXPECT_EQ(std::get<DxfTextData>(e.payload).text, c.expected);
    const DxfLayerRecord* layer = DxfStoreLayerById(s.get(), e.header.layerId);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name, c.expected);
  }
}

// The header's dimension variables are the defaults of every DIMSTYLE
// entry; a file without entries gets a STANDARD style of them, which its
// dimensions then take.
TEST_F(DxfReaderTest, HeaderDimensionVariablesAreTheStylesDefaults) {
  const Pairs header = {{0, "SECTION"}, {2, "HEADER"}, {9, "$DIMTXT"}, {40, "0.18"}, {9, "$DIMDEC"}, {70, "2"},
                        {0, "ENDSEC"}};
  const Pairs styles = {{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "STANDARD"}, {3, "txt"}, {0, "ENDTAB"}};
  const Pairs dimStyle = {{0, "TABLE"}, {2, "DIMSTYLE"}, {0, "DIMSTYLE"}, {2, "ISO"}, {147, "0.5"}, {0, "ENDTAB"}};
  const Pairs dimension = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "DIMENSION"}, {3, "STANDARD"}, {70, "0"},
                           {0, "ENDSEC"}, {0, "EOF"}};
  for (const bool withEntry : {true, false}) {
    SCOPED_TRACE(withEntry);
    Pairs tables = With({{0, "SECTION"}, {2, "TABLES"}}, styles);
    if (withEntry) tables = With(tables, dimStyle);
    tables = With(tables, {{0, "ENDSEC"}});
    DxfStorePtr s = Load(DxfText(With(With(header, tables), dimension)));
    const DxfDimStyleRecord* r = DxfStoreDimStyleAt(s.get(), 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, withEntry ? "ISO" : "STANDARD");
    EXPECT_DOUBLE_EQ(r->reals[static_cast<size_t>(dxf::DimRealIndex(140))], 0.18);
    EXPECT_EQ(r->ints[static_cast<size_t>(dxf::DimIntIndex(271))], 2);
    // What the entry gives stays its own.
    EXPECT_DOUBLE_EQ(r->reals[static_cast<size_t>(dxf::DimRealIndex(147))], withEntry ? 0.5 : 2.0);
    EXPECT_EQ(DxfStoreDimStyleAt(s.get(), 1), nullptr);
  }
}

// An entity drawn in its own plane at an angle to the drawing is not taken;
// the reading says how many there were. A plane that points down, or up
// through a normal of any length, is no such plane.
TEST_F(DxfReaderTest, EntitiesOnTiltedPlanesAreCountedNotPlaced) {
  const Pairs kinds[] = {
      {{0, "CIRCLE"}, {10, "5"}, {20, "2"}, {40, "1"}},
      {{0, "ARC"}, {10, "5"}, {20, "2"}, {40, "1"}, {50, "0"}, {51, "90"}},
      {{0, "TEXT"}, {10, "4"}, {20, "1"}, {40, "1"}, {1, "t"}},
      {{0, "LWPOLYLINE"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}},
      {{0, "INSERT"}, {2, "B"}, {10, "3"}, {20, "0"}},
  };
  const struct {
    const char* normal[3];
    bool taken;
  } planes[] = {
      {{"0", "1", "0"}, false}, {{"0.6", "0", "0.8"}, false}, {{"0", "0", "-2"}, true}, {{"0", "0", "3"}, true}};
  for (const auto& plane : planes) {
    Pairs entities;
    for (const Pairs& kind : kinds) {
      entities.insert(entities.end(), kind.begin(), kind.end());
      entities.insert(entities.end(), {{210, plane.normal[0]}, {220, plane.normal[1]}, {230, plane.normal[2]}});
    }
    SCOPED_TRACE(std::string(plane.normal[0]) + " " + plane.normal[1] + " " + plane.normal[2]);
    ui_.messages.clear();
    DxfStorePtr s = Load(EntitiesFile(entities));
    EXPECT_EQ(DxfStoreEntities(s.get(), -1)->size(), plane.taken ? std::size(kinds) : 0u);
    const std::string counted = platform::text::StrFormat(
        platform::LoadText(platform::text_id::kDxfLeftOutOffPlane).c_str(), static_cast<int>(std::size(kinds)));
    EXPECT_EQ(ui_.Saw(counted), !plane.taken) << ::testing::PrintToString(ui_.Texts());
  }
  // Down through a normal of length 2: mirrored as through one of length 1.
  DxfStorePtr s = Load(EntitiesFile({{0, "CIRCLE"}, {10, "5"}, {20, "2"}, {40, "1"}, {230, "-2"}}));
  EXPECT_EQ(std::get<DxfCircleData>(Only(s.get()).payload).centre.x, -5);
}

// Kinds the reader does not take are counted per kind in the reading's
// summary, but not those of paper space, which the import leaves out.
TEST_F(DxfReaderTest, KindsPassedOverAreCountedOutsidePaperSpace) {
  const Pairs blocks = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "*Paper_Space"}, {0, "VIEWPORT"},
                        {0, "ENDBLK"}, {0, "BLOCK"}, {2, "PART"}, {0, "HATCH"}, {0, "LINE"}, {11, "1"},
                        {0, "ENDBLK"}, {0, "ENDSEC"}};
  const Pairs entities = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "HATCH"}, {8, "0"}, {0, "IMAGE"}, {0, "HATCH"},
                          {0, "VIEWPORT"}, {67, "1"}, {0, "LINE"}, {11, "1"}, {0, "ENDSEC"}, {0, "EOF"}};
  Load(DxfText(With(blocks, entities)));
  const std::string summary = platform::text::StrFormat(
      platform::LoadText(platform::text_id::kDxfLeftOutKinds).c_str(), 4, "HATCH 3, IMAGE 1");
  EXPECT_TRUE(ui_.Saw(summary)) << ::testing::PrintToString(ui_.Texts());
  EXPECT_FALSE(ui_.Saw("VIEWPORT"));
}

// A MINSERT is one INSERT per cell of its grid, turned with the reference;
// the ATTRIBs that follow an INSERT are its attributes, up to the SEQEND.
TEST_F(DxfReaderTest, MInsertGridsAndAttributes) {
  DxfStorePtr s = Load(EntitiesFile({{0, "MINSERT"}, {2, "B"}, {10, "10"}, {20, "20"}, {50, "90"}, {70, "3"},
                                     {71, "2"}, {44, "5"}, {45, "7"},
                                     {0, "INSERT"}, {66, "1"}, {2, "B"}, {10, "1"}, {20, "2"},
                                     {0, "ATTRIB"}, {1, "Rib 7"}, {2, "NAME"}, {10, "1"}, {20, "3"}, {40, "2"},
                                     {0, "ATTRIB"}, {1, "Spar"}, {2, "PART"}, {10, "1"}, {20, "5"}, {70, "1"},
                                     {0, "SEQEND"}, {8, "0"},
                                     {0, "LINE"}, {10, "0"}, {11, "1"}}));
  const DxfEntityList& model = *DxfStoreEntities(s.get(), -1);
  ASSERT_EQ(model.size(), 3u * 2u + 2u);
  std::vector<std::pair<double, double>> cells;
  for (size_t i = 0; i < 6; ++i) {
    const auto& ins = std::get<DxfInsertData>(model[i].payload);
    cells.emplace_back(std::round(ins.insertion.x * 1e9) / 1e9, std::round(ins.insertion.y * 1e9) / 1e9);
  }
  // Columns along the turned x axis (up), rows along the turned y axis (left).
  EXPECT_EQ(cells, (std::vector<std::pair<double, double>>{{10, 20}, {10, 25}, {10, 30}, {3, 20}, {3, 25}, {3, 30}}));
  const auto& tagged = std::get<DxfInsertData>(model[6].payload);
  ASSERT_EQ(tagged.attributes.size(), 2u);
  EXPECT_EQ(tagged.attributes[0].tag, "NAME");
  EXPECT_EQ(tagged.attributes[0].value, "Rib 7");
  EXPECT_EQ(tagged.attributes[0].height, 2);
  EXPECT_EQ(tagged.attributes[1].value, "Spar");
  EXPECT_EQ(tagged.attributes[1].flags, 1);
  EXPECT_EQ(model[7].header.kind, DxfStoreKind::Line);
  EXPECT_FALSE(ui_.Saw("ATTRIB")) << ::testing::PrintToString(ui_.Texts());
}

// Lines, arcs and circles read in place give what the general reader gives:
// each file is read once as it is and once with a group of thickness 0,
// which leaves them to the general reader with the value they have anyway.
TEST_F(DxfReaderTest, PlainEntitiesReadAsTheGeneralReaderReadsThem) {
  const std::string longName(600, 'N');
  const std::vector<Pairs> entities = {
      {{0, "LINE"}, {8, "L"}, {10, "1.5"}, {20, "-2.25"}, {11, "7.5"}, {21, "3.25"}},
      {{0, "LINE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "Walls"}, {6, "BYLAYER"}, {62, "5"}, {100, "AcDbLine"},
       {10, "10.225000"}, {20, "0.010000"}, {30, "4"}, {11, "17.725000"}, {21, "3.260000"}, {31, "-1"}, {40, "9"},
       {50, "9"}, {999, "note"}, {330, "1F"}},
      // Repeated groups: the last one counts.
      {{0, "LINE"}, {8, "A"}, {8, "B"}, {10, "1"}, {10, "2"}, {62, "1"}, {62, " 300"}, {6, "X"}, {6, ""}},
      // Names to decode or cut, and none.
      {{0, "LINE"}, {8, "Caf\xe9"}, {10, "1"}, {11, "2"}},
      {{0, "LINE"}, {8, "A\\U+00E9"}, {10, "1"}, {11, "3"}},
      {{0, "LINE"}, {8, longName}, {10, "1"}, {11, "4"}},
      {{0, "LINE"}, {8, ""}, {10, "1"}, {11, "5"}},
      {{0, "LINE"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "1"}},
      // Numbers of every form.
      {{0, "LINE"}, {10, "1e3"}, {20, " 7.5"}, {11, "+5"}, {21, "-0.0"}, {30, "nan"}, {31, "0x10"}},
      {{0, "LINE"}, {10, "12345678901234567890.5"}, {20, "1.23456789012345678"}, {11, "-.75"}, {21, "5."}},
      {{0, "ARC"}, {8, "0"}, {10, "3"}, {20, "4"}, {40, "4.5"}, {50, "15"}, {51, "255"}, {11, "9"}, {21, "9"}},
      {{0, "ARC"}, {62, "-3"}, {10, "3"}, {40, "-1"}, {50, "300"}, {51, "10"}, {31, "2"}},
      {{0, "ARC"}, {40, "0"}, {50, "0"}, {51, "360"}},
      {{0, "CIRCLE"}, {8, "P"}, {10, "1.5"}, {20, "7"}, {40, "2.75"}, {50, "5"}, {51, "6"}, {11, "1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "0"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "-2"}},
      {{0, "CIRCLE"}, {10, "1"}},
      // Groups the in-place reader leaves to the general one.
      {{0, "LINE"}, {67, "1"}, {10, "1"}, {11, "2"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "-1"}},
      {{0, "ARC"}, {10, "1"}, {40, "1"}, {51, "90"}, {370, "25"}, {48, "2"}},
  };
  // Codes as the writers put them: bare, right-aligned, after a tab.
  auto code = [](int n, int style) {
    char text[16];
    std::snprintf(text, sizeof text, style == 0 ? "%d" : style == 1 ? "%3d" : "\t%d", n);
    return std::string(text);
  };
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    for (int style = 0; style < 3; ++style) {
      auto file = [&](bool general) {
        Pairs pairs = {{0, "SECTION"}, {2, "ENTITIES"}};
        for (const Pairs& e : entities) {
          pairs.push_back(e[0]);
          if (general) pairs.push_back({39, "0"});
          pairs.insert(pairs.end(), e.begin() + 1, e.end());
        }
        for (const Pairs& e : entities) pairs.insert(pairs.end(), e.begin(), e.end());
        pairs.insert(pairs.end(), {{0, "POINT"}, {10, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
        std::string text;
        for (const auto& [n, value] : pairs) text += code(n, style) + eol + value + eol;
        return text;
      };
      SCOPED_TRACE(::testing::PrintToString(std::string(eol)) + " codes " + std::to_string(style));
      const size_t before = ui_.Texts().size();
      DxfStorePtr plain = Load(file(false));
      DxfStorePtr general = Load(file(true));
      EXPECT_EQ(dxf::testing::StoreDifference(plain.get(), general.get()), "");
      EXPECT_GT(DxfStoreEntityCount(plain.get(), nullptr), 30);
      // The same notes, but for the file's name and the offsets in it.
      const std::vector<std::string> texts = ui_.Texts();
      ASSERT_EQ(texts.size(), before + 2);
      auto unnamed = [](const std::string& t) {
        std::string out = t.substr(t.find('\n'));
        if (const size_t at = out.find("byte "); at != std::string::npos) out.erase(at, out.find(')', at) - at);
        return out;
      };
      EXPECT_EQ(unnamed(texts[before]), unnamed(texts[before + 1]));
    }
  }
}

// The read sends each percentage the end of an entity reaches, once, as it
// is reached: entities of many sizes, short files and long ones.
TEST_F(DxfReaderTest, ReadProgressSendsEachPercentageAnEntityReaches) {
  for (int count : {3, 40, 250, 2000}) {
    SCOPED_TRACE(count);
    std::string text = DxfText({{0, "SECTION"}, {2, "ENTITIES"}});
    std::vector<size_t> ends;  // where each entity's end leaves the read: at the pair after it
    for (int i = 0; i < count; ++i) {
      if (i > 0) ends.push_back(text.size());
      const std::string x = std::to_string(i) + "." + std::string(static_cast<size_t>(i % 37), '5');
      text += DxfText(i % 3 == 2 ? Pairs{{0, "CIRCLE"}, {8, "L"}, {10, x}, {40, "1.5"}}
                                 : Pairs{{0, "LINE"}, {8, "L"}, {10, x}, {20, "2"}, {11, "7"}, {21, x}});
    }
    ends.push_back(text.size());
    text += DxfText({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string path = dir_.Write("progress" + std::to_string(count) + ".dxf", text);
    DxfStorePtr s = DxfStoreCreate();
    dxf::testing::ProgressLog progress;
    ASSERT_EQ(DxfLoadDrawing(s.get(), 0, path, &progress), 1);
    std::vector<int> want = {0};
    for (size_t end : ends) {
      const int percent = static_cast<int>(end * 100 / text.size());
      if (percent > want.back()) want.push_back(percent);
    }
    if (want.back() < 100) want.push_back(100);
    EXPECT_EQ(progress.sent, want);
  }
}

TEST(DxfParseRealTest, ReadsAsTheGeneralConversion) {
  auto general = [](std::string_view v) {
    size_t i = v.find_first_not_of(" \t");
    if (i == std::string_view::npos) i = v.size();
    if (i < v.size() && v[i] == '+') ++i;
    double d = 0;
    const auto r = std::from_chars(v.data() + i, v.data() + v.size(), d);
    return r.ec == std::errc() && std::isfinite(d) ? d : 0.0;
  };
  std::vector<std::string> values = {"0", "-0", "-0.0", "12.5", "  7.25", "+3", "1e3", "1.5E-2", ".5", "5.", "-",
                                     "", "abc", "1.2.3", "12x", "nan", "inf", "1e400", "-1e400",
                                     "9007199254740993", "9007199254740992.0", "0.1000000000000000055511151231257827",
                                     "123456789012345678901", "99999999999999999999", "36893488147419103232", "4.9e-324",
                                     // Decimals read a word at a time: bytes that only look like digits.
                                     "10.225000", "1234567890.12345678", "12345678901.5", "0.123456789", "-7.00000001",
                                     "99999999.99999999", "1.2345678", "5.\xfa" "234567", "5.23/4567", "5.2345:67",
                                     std::string("5.23456\0" "7", 9), "12345.\x7f" "1", "1.5e10000",
                                     // The whole part read a word at a time too.
                                     "1234567.12345678", "0000001.5", "-.5000000", "1.2.34567", "12/4.500000",
                                     "1234567.123456789", "12345678.1", "1.5e+1000", "-0.000000", "7.\xb0" "000000"};
  std::mt19937_64 random(61);
  for (int i = 0; i < 50000; ++i) {
    std::string digits = std::to_string(random());
    digits.resize(1 + random() % digits.size());
    const size_t dot = random() % (digits.size() + 2);
    if (dot < digits.size()) digits.insert(dot, ".");
    values.push_back(random() % 2 ? "-" + digits : digits);
  }
  for (const std::string& v : values) {
    const double want = general(v), got = DxfParseReal(v);
    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << '"' << v << '"';
  }
}

}  // namespace
