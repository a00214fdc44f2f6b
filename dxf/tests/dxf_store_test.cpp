/*
 * Drives the DXF store through its free functions and checks which tables, blocks and entities it
 * keeps, refuses or hands back. The builders at the top set only the fields the store's rules
 * depend on and leave the rest at the record's defaults. Tests share nothing: each creates its own
 * store, so ids and cursors start afresh. From the add and find calls 0 means refused or not
 * found, and any other value is the record's id. Finds and walks also write their result into the
 * record, header or payload passed in, so that variable is read only after the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "dxf/dxf_store.h"

namespace {

DxfLinetypeRecord Linetype(const std::string& name) {
  DxfLinetypeRecord r;
  r.name = name;
  return r;
}
DxfLayerRecord LayerOn(const std::string& name, uint32_t linetypeId) {
  DxfLayerRecord r;
  r.name = name;
  r.linetypeId = linetypeId;
  return r;
}
DxfTextStyleRecord StoreTextStyleNamed(const std::string& name) {
  DxfTextStyleRecord r;
  r.name = name;
  return r;
}
DxfDimStyleRecord DimStyle(const std::string& name, uint32_t textStyleId) {
  DxfDimStyleRecord r;
  r.name = name;
  r.textStyleId = textStyleId;
  return r;
}
DxfBlockRecord Block(const std::string& name) {
  DxfBlockRecord r;
  r.name = name;
  return r;
}
// Block 0 puts the line outside every block. The start's x doubles as a tag, by which a walk can
// tell which line it has been given.
uint32_t AddLine(DxfStore* s, uint32_t block, double x) {
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Line;
  return DxfStoreAddEntity(s, block, h, DxfLineData{{x, 0, 0}, {x + 1, 0, 0}});
}

// Ids come from one counter across tables, blocks and entities, from 16.
TEST(DxfStoreTest, IdsRunFrom16AcrossEveryKindOfRecord) {
  DxfStorePtr s = DxfStoreCreate();
  // Interleaving the kinds is what proves a shared counter: with one counter per table, 16 would
  // come up more than once.
  const uint32_t lt = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype("Continuous"));
  const uint32_t block = DxfStoreAddBlock(s.get(), Block("B"));
  const uint32_t entity = AddLine(s.get(), 0, 0);
  const uint32_t layer = DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, LayerOn("0", lt));
  const uint32_t inBlock = AddLine(s.get(), block, 0);
  EXPECT_EQ(std::vector<uint32_t>({lt, block, entity, layer, inBlock}), std::vector<uint32_t>({16, 17, 18, 19, 20}));
  DxfLayerRecord byId;
  // Id 19 is the layer, the fourth record added. With Any the search isn't told which table to
  // look in, and the id is the only field filled in.
  byId.id = 19;
  DxfTableRecord found = byId;
  EXPECT_EQ(DxfStoreFindTableRecord(s.get(), DxfTableKind::Any, dxf::kFindById, found), 19u);
  EXPECT_EQ(std::get<DxfLayerRecord>(found).name, "0");
}

TEST(DxfStoreTest, AddingTableRecordsRefusesWhatBreaksARule) {
  DxfStorePtr s = DxfStoreCreate();
  const uint32_t lt = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype("Continuous"));
  const uint32_t ts = DxfStoreAddTableRecord(s.get(), DxfTableKind::TextStyle, StoreTextStyleNamed("Standard"));
  ASSERT_NE(DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, LayerOn("Parts", lt)), 0u);
  // Each row breaks a single rule and is otherwise acceptable, so a refusal points at that rule.
  // "PARTS", for example, has a valid linetype and fails only because "Parts" is there already.
  struct Case {
    const char* what;
    DxfTableKind kind;
    DxfTableRecord record;
  } cases[] = {
      {"layer without a linetype", DxfTableKind::Layer, LayerOn("A", 0)},
      {"layer name differing only in case", DxfTableKind::Layer, LayerOn("PARTS", lt)},
      {"dimension style with no text style of the store", DxfTableKind::DimStyle, DimStyle("D", 999)},
      {"record of another table's kind", DxfTableKind::Layer, StoreTextStyleNamed("X")},
      {"duplicate linetype", DxfTableKind::Linetype, Linetype("continuous")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DxfStoreAddTableRecord(s.get(), c.kind, c.record), 0u) << c.what;
  // The refused "D" must not have reserved its name: with a text style the store knows, the same
  // name goes in.
  EXPECT_NE(DxfStoreAddTableRecord(s.get(), DxfTableKind::DimStyle, DimStyle("D", ts)), 0u);
  EXPECT_EQ(DxfStoreTableCount(s.get(), DxfTableKind::Layer), 1);
}

// Layer "0" without a linetype is kept on the continuous linetype, which is
// added when the store has none; other layers without one are refused.
TEST(DxfStoreTest, LayerZeroWithoutALinetypeTakesTheContinuousOne) {
  // Both passes end with two linetypes. In the first, "Dashed" and "CONTINUOUS" are given; in the
  // second only "Dashed" is, and adding layer "0" brings the other.
  for (bool hasContinuous : {true, false}) {
    SCOPED_TRACE(hasContinuous);
    DxfStorePtr s = DxfStoreCreate();
    DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype("Dashed"));
    const uint32_t continuous =
        hasContinuous ? DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype("CONTINUOUS")) : 0;
    EXPECT_EQ(DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, LayerOn("Parts", 0)), 0u);
    ASSERT_NE(DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, LayerOn("0", 0)), 0u);
    const DxfLayerRecord* zero = DxfStoreLayerByName(s.get(), "0");
    ASSERT_NE(zero, nullptr);
    const DxfLinetypeRecord* lt = DxfStoreLinetypeById(s.get(), zero->linetypeId);
    ASSERT_NE(lt, nullptr);
    // An existing record must be reused whatever the case of its name, so the layer points at the
    // id handed out above and not at a new "Continuous".
    if (hasContinuous) {
      EXPECT_EQ(lt->id, continuous);
    }
    EXPECT_TRUE(lt->name == "Continuous" || lt->name == "CONTINUOUS") << lt->name;
    EXPECT_EQ(lt->elementCount, 0);
    EXPECT_EQ(DxfStoreTableCount(s.get(), DxfTableKind::Linetype), 2);
  }
}

// The fixed caps: the record past each one is refused, the ones before kept.
TEST(DxfStoreTest, FixedCapsRefuseTheRecordPastThem) {
  DxfStorePtr s = DxfStoreCreate();
  // Layers need a valid linetype and dimension styles a valid text style. Without these two
  // records the adds below would be refused long before a cap is reached.
  const uint32_t lt = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype("Continuous"));
  const uint32_t ts = DxfStoreAddTableRecord(s.get(), DxfTableKind::TextStyle, StoreTextStyleNamed("Standard"));
  struct Case {
    const char* what;
    int cap;
    // Builds the i-th record with a name of its own, so that a refusal can't come from a
    // duplicate.
    std::function<uint32_t(int)> add;
  } cases[] = {
      {"layers", dxf::kMaxLayers,
       [&](int i) { return DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, LayerOn("L" + std::to_string(i), lt)); }},
      {"dimension styles", dxf::kMaxDimStyles,
       [&](int i) { return DxfStoreAddTableRecord(s.get(), DxfTableKind::DimStyle, DimStyle("D" + std::to_string(i), ts)); }},
      {"text styles", dxf::kMaxTextStyles - 1,  // "Standard" holds one
       [&](int i) { return DxfStoreAddTableRecord(s.get(), DxfTableKind::TextStyle, StoreTextStyleNamed("T" + std::to_string(i))); }},
      {"blocks", dxf::kMaxBlocks, [&](int i) { return DxfStoreAddBlock(s.get(), Block("B" + std::to_string(i))); }},
  };
  for (const Case& c : cases) {
    // Indexes 0 to cap - 1 fill the table exactly. Index cap then brings one more unused name,
    // which leaves the cap as the only ground for refusing it.
    for (int i = 0; i < c.cap; ++i) ASSERT_NE(c.add(i), 0u) << c.what << " " << i;
    EXPECT_EQ(c.add(c.cap), 0u) << c.what;
  }
  EXPECT_EQ(DxfStoreBlockCount(s.get()), dxf::kMaxBlocks);
}

TEST(DxfStoreTest, TableNavigationMovesTheCursorAndStopsAtTheEnds) {
  DxfStorePtr s = DxfStoreCreate();
  for (const char* name : {"A", "B", "C"}) DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, Linetype(name));
  // The record passed in holds the alternative of the table being searched. The name lambda relies
  // on that, as std::get throws when the variant holds another type.
  DxfTableRecord r = DxfLinetypeRecord{};
  auto name = [&] { return std::get<DxfLinetypeRecord>(r).name; };
  ASSERT_EQ(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindPrevious, r), 0u);  // cursor at 0
  ASSERT_NE(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindLast, r), 0u);
  EXPECT_EQ(name(), "C");
  // Failing at the end must leave the cursor on "C". If it moved past, the previous step below
  // would give "C" again instead of "B".
  EXPECT_EQ(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindNext, r), 0u);
  ASSERT_NE(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindPrevious, r), 0u);
  EXPECT_EQ(name(), "B");
  // Names match without regard to case: "a" finds "A", the first record added and so id 16.
  r = Linetype("a");
  EXPECT_EQ(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindByName, r), 16u);
  // A search leaves the cursor: next still follows "B".
  ASSERT_NE(DxfStoreFindTableRecord(s.get(), DxfTableKind::Linetype, dxf::kFindNext, r), 0u);
  EXPECT_EQ(name(), "C");
}

TEST(DxfStoreTest, DimensionsGetNumberedAnonymousBlocksOnlyWithAKnownStyle) {
  DxfStorePtr s = DxfStoreCreate();
  const uint32_t ts = DxfStoreAddTableRecord(s.get(), DxfTableKind::TextStyle, StoreTextStyleNamed("Standard"));
  const uint32_t ds = DxfStoreAddTableRecord(s.get(), DxfTableKind::DimStyle, DimStyle("Standard", ts));
  // The block name and id are set in the store's copy, not in the caller's d, so the entity is
  // read back. A find by id takes the wanted id from the header, hence h.id is set first.
  auto add = [&](uint32_t style) {
    DxfEntityHeader h;
    h.kind = DxfStoreKind::Dimension;
    DxfDimensionData d;
    d.dimStyleId = style;
    const uint32_t id = DxfStoreAddEntity(s.get(), 0, h, d);
    DxfPayload p;
    h.id = id;
    DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindById);
    return DxfPayloadAs<DxfDimensionData>(p);
  };
  EXPECT_EQ(add(ds).blockName, "*D1");
  EXPECT_EQ(add(ds).blockName, "*D2");
  // No dimension style has the id 12345, so no block is made: blockId stays 0 and the count stays
  // at the two blocks from before.
  const DxfDimensionData orphan = add(12345);
  EXPECT_EQ(orphan.blockId, 0u);
  EXPECT_EQ(DxfStoreBlockCount(s.get()), 2);
  // Index 1 is "*D2". In DXF, the value 1 in a block's flags marks it as anonymous.
  EXPECT_EQ(DxfStoreBlockAt(s.get(), 1)->flags, 1);
}

TEST(DxfStoreTest, EntityWalksKeepOrderAndStopAtTheEnd) {
  DxfStorePtr s = DxfStoreCreate();
  // Far more than one 64 KB buffer of records.
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i) ASSERT_NE(AddLine(s.get(), 0, i), 0u);
  DxfEntityHeader h;
  DxfPayload p;
  int n = 0;
  // The first find places the cursor and each next one moves it on, overwriting h and p. As line i
  // starts at x = i, comparing with n checks the order and also that none is lost or repeated.
  for (uint32_t id = DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindFirst); id;
       id = DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindNext), ++n)
    ASSERT_EQ(std::get<DxfLineData>(p).start.x, n);
  EXPECT_EQ(n, kCount);
  // Once the walk has run off the end, neither direction gives a record. Only a fresh start, here
  // with kFindLast, picks it up again.
  EXPECT_EQ(DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindNext), 0u);
  EXPECT_EQ(DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindPrevious), 0u);
  EXPECT_NE(DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindLast), 0u);
  EXPECT_EQ(std::get<DxfLineData>(p).start.x, kCount - 1);
  // An unknown block name gives 0; it doesn't fall back to the entities outside blocks.
  EXPECT_EQ(DxfStoreNextEntity(s.get(), "nope", h, p, dxf::kFindFirst), 0u);
}

TEST(DxfStoreTest, AddingRefusesAPayloadOfAnotherKindAndAnUnknownBlock) {
  DxfStorePtr s = DxfStoreCreate();
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Circle;
  // The first add fails because the payload is a line while the header says circle. In the second
  // the two agree, but no block has the id 77.
  EXPECT_EQ(DxfStoreAddEntity(s.get(), 0, h, DxfLineData{}), 0u);
  EXPECT_EQ(DxfStoreAddEntity(s.get(), 77, h, DxfCircleData{}), 0u);
  EXPECT_EQ(DxfStoreEntityCount(s.get(), nullptr), 0);
  // The store copies the caller's lists, in the order given.
  DxfPolylineData poly;
  poly.vertices = {{1, 0, 0, 0}, {2, 0, 0, 0.5}};
  h.kind = DxfStoreKind::Polyline;
  ASSERT_NE(DxfStoreAddEntity(s.get(), 0, h, poly), 0u);
  // Emptying the caller's list after the add shows that the store holds its own copy: vertex 1
  // must still have its bulge of 0.5.
  poly.vertices.clear();
  DxfPayload p;
  DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindFirst);
  EXPECT_EQ(std::get<DxfPolylineData>(p).vertices[1].bulge, 0.5);
}

TEST(DxfStoreTest, FieldsLongerThanTheirRoomAreCut) {
  DxfStorePtr s = DxfStoreCreate();
  DxfEntityHeader h;
  h.kind = DxfStoreKind::Text;
  DxfTextData text;
  // Overlong strings don't cause a refusal. The 3000 characters of text and the 600 of the block
  // name are cut to exactly kTextChars and kNameChars, and the records are kept.
  text.text = std::string(3000, 'x');
  DxfStoreAddEntity(s.get(), 0, h, text);
  DxfStoreAddBlock(s.get(), Block(std::string(600, 'b')));
  DxfPayload p;
  DxfStoreNextEntity(s.get(), nullptr, h, p, dxf::kFindFirst);
  EXPECT_EQ(std::get<DxfTextData>(p).text.size(), dxf::kTextChars);
  EXPECT_EQ(DxfStoreBlockAt(s.get(), 0)->name.size(), dxf::kNameChars);
}

}  // namespace
