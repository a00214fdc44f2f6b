/*
 * Checks the block table of a collection: lookup and order by name, undo marks, nesting depth,
 * insertion from another collection, and reading back. Definitions refer to each other by name
 * only, so AddReference can build chains, loops and references to nothing, which NestingDepth and
 * InsertBlockDefinition then follow. The tests also pin down the insertion mode, the last
 * argument: 0 keeps definitions already present, 1 replaces the outer one but keeps nested ones,
 * and 2 replaces nested ones as well.
 */
#include "drawing/block_table.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/tests/drawing_test_support.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// Adds a reference to `name` to the definition's entities.
void AddReference(CBlockDefinition& def, const std::string& name) {
  CQvxCurve& ref = *def.entities->GetAt(def.entities->AddNew());
  SetBoxOutline(ref, 0, 0, 1);
  ref.SetKind(kKindBlockRef);
  auto data = std::make_unique<CBlockRefData>(def.entities.get());
  data->blockName = name;
  ref.SetPayload(std::move(data));
}

// The table sorts these as text, B10 before B2, so the tests look the blocks up by name and not by
// index.
std::string ChainName(int i) {
  std::string name("B");
  name += std::to_string(i);
  return name;
}

// Blocks B0 .. B<levels-1>, each holding a line and a reference to the next.
void AddChain(CQvxCurves& c, int levels) {
  // A chain of n blocks has n - 1 references, which is the depth NestingDepth reports for B0.
  for (int i = 0; i < levels; ++i) {
    CBlockDefinition* def = c.GetBlocks()->Add(c, ChainName(i));
    CQvxCurve& line = *def->entities->GetAt(def->entities->AddNew());
    line.SetKind(kKindLine);
    line.SetAsLine(CPoint2D(0, 0), CPoint2D(i, 1));
    if (i + 1 < levels) AddReference(*def, ChainName(i + 1));
  }
}

TEST(BlockTableTest, NamesIgnoreCaseAndStaySorted) {
  CQvxCurves c;
  CBlockTable& t = *c.GetBlocks();
  // Starts at -1 so that the check for 0 proves FindIndex wrote it.
  int found = -1;
  EXPECT_EQ(t.FindIndex("X", found), 0);
  EXPECT_EQ(found, 0);
  ASSERT_NE(t.Add(c, "Door"), nullptr);
  EXPECT_EQ(t.Add(c, "DOOR"), nullptr);
  ASSERT_NE(t.Find("door"), nullptr);
  EXPECT_EQ(t.Find("door")->name, "Door");

  CQvxCurves d;
  d.GetBlocks()->Add(d, "A");
  d.GetBlocks()->Add(d, "C");
  // The return value is a position even when nothing is found: B would go between A and C, at 1,
  // and found stays 0.
  EXPECT_EQ(d.GetBlocks()->FindIndex("B", found), 1);
  EXPECT_EQ(found, 0);
  d.GetBlocks()->Add(d, "B");
  EXPECT_EQ(d.GetBlocks()->SafeGetAt(1)->name, "B");
  EXPECT_EQ(d.GetBlocks()->SafeGetAt(3), nullptr);
  d.GetBlocks()->Remove("b");
  EXPECT_EQ(d.GetBlocks()->GetCount(), 2);
}

TEST(BlockTableTest, UndoHiddenDefinitionsStayOutOfFiles) {
  CQvxCurves c;
  for (const char* n : {"A", "B", "C"}) c.GetBlocks()->Add(c, n);
  // A positive mark hides a definition from files while a snapshot still carries it, hence 2 and 3
  // definitions below.
  c.GetBlocks()->Find("B")->undoMark = 2;
  auto countWritten = [&](bool snapshot) {
    CQvxCurves copy;
    // The snapshot flag goes to both the writer and the reader, so each image is read back in the
    // form it was written.
    EXPECT_TRUE(ReadImage(copy, WriteImage(c, snapshot), snapshot));
    return copy.GetBlocks()->GetCount();
  };
  EXPECT_EQ(countWritten(false), 2);
  EXPECT_EQ(countWritten(true), 3);

  c.GetBlocks()->Find("C")->undoMark = 3;
  // Toggling mark 3 negates it on the one definition that carries it; at -3, C counts as present
  // again.
  EXPECT_EQ(c.GetBlocks()->ToggleUndoMarks(3, {}), 1);
  EXPECT_EQ(c.GetBlocks()->Find("C")->undoMark, -3);
  EXPECT_EQ(countWritten(false), 2);  // C is back, B still hidden
  EXPECT_EQ(c.GetBlocks()->ToggleUndoMarks(-2, {"B", "missing"}), 2);
  EXPECT_EQ(c.GetBlocks()->Find("B")->undoMark, 2);
}

TEST(BlockTableTest, NestingLimitWhenInserting) {
  // The limit is on references, not blocks: 51 blocks nest 50 deep and are accepted, 52 nest 51
  // deep and are refused.
  for (auto [levels, result] : {std::pair{51, 1}, {52, 0}}) {
    SCOPED_TRACE(levels);
    CQvxCurves source;
    AddChain(source, levels);
    CQvxCurves target;
    EXPECT_EQ(target.InsertBlockDefinition(*source.GetBlocks()->Find("B0"), source, 0, 0), result);
    if (result) {
      EXPECT_EQ(target.GetBlocks()->GetCount(), levels);
      EXPECT_EQ(target.GetBlocks()->NestingDepth("B0"), levels - 1);
    }
  }
}

// Every level refers twice to the next: walked naively that is 2^39 visits.
TEST(BlockTableTest, SharedNestedDefinitionsAreWalkedOnce) {
  constexpr int kLevels = 40;
  CQvxCurves source;
  for (int i = 0; i < kLevels; ++i) {
    CBlockDefinition* def = source.GetBlocks()->Add(source, ChainName(i));
    if (i + 1 < kLevels) {
      AddReference(*def, ChainName(i + 1));
      AddReference(*def, ChainName(i + 1));
    }
  }
  EXPECT_EQ(source.GetBlocks()->NestingDepth("B0"), kLevels - 1);
  // The second argument caps the depth: the chain is 39 deep, so a limit of 38 gives -1, the same
  // answer a loop gives.
  EXPECT_EQ(source.GetBlocks()->NestingDepth("B0", kLevels - 2), -1);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CQvxCurves target;
    for (int pass = 0; pass < 2; ++pass)  // the second pass meets existing definitions
      EXPECT_EQ(target.InsertBlockDefinition(*source.GetBlocks()->Find("B0"), source, 0, mode), 1);
    // Still 40 after the second pass, whether the mode kept the definitions or replaced them.
    EXPECT_EQ(target.GetBlocks()->GetCount(), kLevels);
    EXPECT_EQ(target.GetBlocks()->NestingDepth("B0"), kLevels - 1);
  }
}

TEST(BlockTableTest, ReferenceCyclesAreDetected) {
  CQvxCurves source;
  CBlockDefinition* a = source.GetBlocks()->Add(source, "A");
  CBlockDefinition* b = source.GetBlocks()->Add(source, "B");
  AddReference(*a, "B");
  AddReference(*b, "A");
  CBlockDefinition* self = source.GetBlocks()->Add(source, "Self");
  AddReference(*self, "Self");
  EXPECT_EQ(source.GetBlocks()->NestingDepth("A"), -1);
  EXPECT_EQ(source.GetBlocks()->NestingDepth("Self"), -1);

  // Keeping existing definitions ends the walk by itself; replacing them
  // would run round the loop, and is refused at once.
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    CQvxCurves target;
    // With mode 0 the walk goes from A to B and back to A, finds A already there and stops with 1.
    // With mode 2 the result is 0, yet B is in the target afterwards: a refused insertion does not
    // take back what it had already added.
    const int result = target.InsertBlockDefinition(*a, source, 0, mode);
    EXPECT_EQ(result, mode == 0 ? 1 : 0);
    EXPECT_NE(target.GetBlocks()->Find("B"), nullptr);
    EXPECT_EQ(target.InsertBlockDefinition(*self, source, 0, mode), mode == 0 ? 1 : 0);
  }

  // A cyclic table still reads and writes.
  CQvxCurves copy;
  // Reading and writing do not follow the references, so the loop survives the round trip.
  ASSERT_TRUE(ReadImage(copy, WriteImage(source, false), false));
  EXPECT_EQ(copy.GetBlocks()->NestingDepth("B"), -1);
}

TEST(BlockTableTest, InsertRemapsTablesAndModesDecideReplacement) {
  CQvxCurves source;
  source.GetLayers()->Add(Layer("Spars"));
  Linetype dashed;
  dashed.name = "Dashed";
  source.GetLinetypes()->Add(dashed);
  CBlockDefinition* outer = source.GetBlocks()->Add(source, "Outer");
  CQvxCurve& line = *outer->entities->GetAt(outer->entities->AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  // Layer 1 is Spars in the source but Other in the target, so a copied index without remapping
  // would show up in the layer name checked at the end.
  line.SetLayer(1);
  line.SetLinetype(0);
  AddReference(*outer, "Inner");
  AddReference(*outer, "Missing");
  source.GetBlocks()->Add(source, "Inner")->text1 = "new inner";
  outer->text1 = "new outer";

  CQvxCurves target;
  target.GetLayers()->Add(Layer("Other"));
  target.GetBlocks()->Add(target, "Outer")->text1 = "old outer";
  target.GetBlocks()->Add(target, "Inner")->text1 = "old inner";
  // With the source left at its default factor, this gives the inserted block the unitScale of 0.5
  // checked below.
  target.unitFactor = 2.0;

  // Keeping the existing block counts as success: the result is 1 although Outer stays old.
  EXPECT_EQ(target.InsertBlockDefinition(*outer, source, 0, 0), 1);
  EXPECT_EQ(target.GetBlocks()->Find("Outer")->text1, "old outer");

  EXPECT_EQ(target.InsertBlockDefinition(*outer, source, 0, 1), 1);
  const CBlockDefinition* inserted = target.GetBlocks()->Find("Outer");
  EXPECT_EQ(inserted->text1, "new outer");
  EXPECT_EQ(target.GetBlocks()->Find("Inner")->text1, "old inner");  // nested ones are kept
  EXPECT_EQ(inserted->unitScale, 0.5);
  ASSERT_EQ(inserted->entities->GetCount(), 2);  // the reference to a missing block is gone
  const CQvxCurve* copied = inserted->entities->GetAt(0);
  EXPECT_EQ(target.GetLayerName(copied->GetLayer()), "Spars");
  ASSERT_GE(copied->GetLinetype(), 0);
  EXPECT_EQ(target.GetLinetypes()->GetAt(copied->GetLinetype())->name, "Dashed");
}

TEST(BlockTableTest, ReadingRefusesNewerVersionsAndRepairsTheOrder) {
  // Has to exist before the reads, as it records the message that the last check looks for.
  platform::testing::RecordingUserInteraction ui;
  CQvxCurves c;
  for (const char* n : {"Alpha", "beta", "Gamma"}) c.GetBlocks()->Add(c, n);
  std::vector<uint8_t> bytes = WriteImage(c, false);
  // Rename "Gamma" to "ALPHA": out of order and a duplicate of the first.
  const std::string gamma = "Gamma";
  auto at = std::search(bytes.begin(), bytes.end(), gamma.begin(), gamma.end());
  ASSERT_NE(at, bytes.end());
  // The new name has the same five letters' length, so the stored length and everything after it
  // stay valid.
  std::copy_n("ALPHA", 5, at);
  CQvxCurves read;
  ASSERT_TRUE(ReadImage(read, bytes, false));
  // ALPHA equals Alpha without regard to case, so the later record is dropped and the first keeps
  // its spelling.
  ASSERT_EQ(read.GetBlocks()->GetCount(), 2);
  EXPECT_EQ(read.GetBlocks()->SafeGetAt(0)->name, "Alpha");
  EXPECT_EQ(read.GetBlocks()->SafeGetAt(1)->name, "beta");
  EXPECT_NE(read.GetBlocks()->Find("BETA"), nullptr);

  // The first definition record's version text "v1.00" becomes "v1.01".
  std::vector<uint8_t> newer = WriteImage(c, false);
  const std::string alpha = "Alpha";
  // The first match is the name in the first definition record, which is preceded by its four-byte
  // length and, before that, the version text.
  auto name = std::search(newer.begin(), newer.end(), alpha.begin(), alpha.end());
  ASSERT_NE(name, newer.end());
  *(name - 4 - 1) = '1';  // before the name's length: the last digit of "v1.00"
  CQvxCurves refused;
  // One record of a newer version is enough to make the whole read fail, with a message to the
  // user.
  EXPECT_FALSE(ReadImage(refused, newer, false));
  EXPECT_TRUE(ui.Saw("invalid format version"));
}

}  // namespace
