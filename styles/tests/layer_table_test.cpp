/*
 * Covers the layer table: unique names, ids and slots, the current layer, the stored form, merging
 * a loaded table and resolving linetypes. Streams built by hand with WriteTableHeader and
 * WriteRecord bring in old, newer and damaged data; Stored turns a table into bytes so that two
 * tables can be compared whole. Position and id are different things throughout: a deleted layer
 * keeps its slot with an empty name, and ids rise with the position. The last test compares the
 * file format with a stored sample.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// A stored layer record written field by field, as another version would.
void WriteRecord(ByteWriter& w, const std::string& version, const std::string& name, int32_t id,
                 const std::string& linetypeName = "Dashed") {
  // The order of these writes is the stored format: version, name, six flags, one 32-bit and two
  // 16-bit values (the second is the lineweight, 35), id, note.
  w.WriteString(version);
  w.WriteString(name);
  for (int i = 0; i < 6; ++i) w.WriteI32(1);
  w.WriteI32(3);
  w.WriteI16(2);
  w.WriteI16(35);
  w.WriteI32(id);
  w.WriteString("note");
  // A "v1.00" record ends with the note. Writing a linetype name here would make the reader take
  // it for the start of the next record.
  if (version > "v1.00") w.WriteString(linetypeName);
}

void WriteTableHeader(ByteWriter& w, int32_t current, int32_t n) {
  // The table has its own version, apart from those of its records; the current index comes before
  // the count.
  w.WriteString("v1.00");
  w.WriteI32(current);
  w.WriteI32(n);
}

// Equality by stored bytes leaves out fields that are not written, such as sourceFile and
// entityCount.
std::vector<uint8_t> Stored(const LayerTable& t) {
  ByteWriter w;
  t.Write(w);
  return w.Buffer();
}

// A linetype list of two names, "Dashed" at 0 and "Center" at 1. Names match exactly, with case;
// an unknown name gives -1, and an index out of range makes LinetypeName throw.
class NamedLinetypes : public LinetypeLookup {
 public:
  std::vector<std::string> names = {"Dashed", "Center"};
  int LinetypeCount() const override { return static_cast<int>(names.size()); }
  int FindLinetype(std::string_view n) const override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<int>(i);
    return -1;
  }
  std::string LinetypeName(int i) const override { return names.at(static_cast<size_t>(i)); }
};

TEST(LayerTable, FreshTableHoldsLayerZero) {
  LayerTable t;
  ASSERT_EQ(t.GetSize(), 1);
  EXPECT_EQ(t.GetAt(0)->name, "0");
  EXPECT_EQ(t.GetAt(0)->id, 1);
  EXPECT_EQ(t.GetCurrentIndex(), 0);
  ASSERT_NE(t.GetCurrent(), nullptr);
  EXPECT_EQ(t.GetCurrent()->name, "0");
  const Layer& l = *t.GetAt(0);
  // Five flags of 1 add up to 5, which checks them in one line; lock is the one that starts at 0.
  EXPECT_EQ(l.on + l.add + l.select + l.snap + l.print, 5);
  EXPECT_EQ(l.lock, 0);
  EXPECT_EQ(l.color, 7);
  // -3 is the solid line, as the ResolveLinetypes cases show.
  EXPECT_EQ(l.linetype, -3);
}

TEST(LayerTable, NamesAreUniqueWithoutRegardToCase) {
  LayerTable t;
  EXPECT_EQ(t.Add(Layer("Walls")), 1);
  // -1 is the refusal; the table is left as it was.
  EXPECT_EQ(t.Add(Layer("WALLS")), -1);
  EXPECT_EQ(t.GetSize(), 2);
  EXPECT_EQ(t.FindByName("wAlLs"), 1);
  EXPECT_EQ(t.GetAt(1)->id, 2);
}

TEST(LayerTable, DeleteKeepsTheSlot) {
  LayerTable t;
  t.Add(Layer("Walls"));
  t.Add(Layer("Doors"));
  EXPECT_TRUE(t.Delete(1));
  // The slot stays, so "Doors" keeps index 2.
  EXPECT_EQ(t.GetSize(), 3);
  EXPECT_FALSE(t.IsValid(1));
  EXPECT_EQ(t.FindByName("Walls"), -1);
  // The name is free again, but Add does not reuse slot 1: the layer goes to the end and gets the
  // next id, 4, which keeps the ids rising.
  EXPECT_EQ(t.Add(Layer("Walls")), 3);
  EXPECT_EQ(t.GetAt(3)->id, 4);

  // The current layer and indices out of range are refused.
  EXPECT_FALSE(t.Delete(0));
  // -1 and 4 lie directly outside the four slots.
  EXPECT_FALSE(t.Delete(-1));
  EXPECT_FALSE(t.Delete(4));
  EXPECT_TRUE(t.IsValid(0));
  // A deleted slot cannot become current.
  t.SetCurrent(1);
  EXPECT_EQ(t.GetCurrentIndex(), 0);
}

TEST(LayerTable, GetAtNeverReturnsNull) {
  LayerTable t;
  t.Add(Layer("Walls"));
  t.GetAt(1)->color = 3;
  // A negative index yields a nameless layer with default values, an index beyond the end yields
  // layer "0"; callers can follow the pointer in both cases.
  EXPECT_EQ(t.GetAt(-1)->name, "");
  EXPECT_EQ(t.GetAt(-1)->color, 7);
  EXPECT_EQ(t.GetAt(2)->name, "0");
  EXPECT_EQ(t.GetAt(1000)->name, "0");
  t.RemoveAll();
  EXPECT_EQ(t.GetCurrent(), nullptr);
  // On an empty table this call puts layer "0" back, hence the size of 1 below. GetCurrent is
  // asked first, while the table is still empty.
  EXPECT_EQ(t.GetAt(5)->name, "0");
  EXPECT_EQ(t.GetSize(), 1);
}

TEST(LayerTable, SelectAndSnapSwitchTheLayerOn) {
  Layer l("x");
  l.SetOn(0);
  EXPECT_FALSE(l.IsSelectable());
  // Setting select to 0 does not switch the layer on; setting snap to 1 does, and leaves select at
  // 0.
  l.SetSelect(0);
  EXPECT_EQ(l.on, 0);
  l.SetSnap(1);
  EXPECT_EQ(l.on, 1);
  EXPECT_TRUE(l.IsSnappable());
  EXPECT_FALSE(l.IsSelectable());
}

TEST(LayerTable, FindByIdSearchesTheRisingIds) {
  LayerTable t;
  for (const char* n : {"a", "b", "c", "d"}) t.Add(Layer(n));
  // The ids become 1, 2, 7, 9, 12: gaps, but still rising, as the search requires.
  t.GetAt(2)->id = 7;
  t.GetAt(3)->id = 9;
  t.GetAt(4)->id = 12;
  struct Case {
    int id;
    bool found;
    int position;
  };
  // For an id that is missing, the position is where it would have to be inserted: 8 belongs
  // before 9 at position 3, 13 after the end at 5. FindById turns these into -1.
  const Case cases[] = {{1, true, 0}, {2, true, 1}, {7, true, 2}, {12, true, 4},
                        {8, false, 3}, {0, false, 0}, {13, false, 5}};
  for (const auto& c : cases) {
    bool found = false;
    EXPECT_EQ(t.FindIdPosition(c.id, found), c.position) << c.id;
    EXPECT_EQ(found, c.found) << c.id;
    EXPECT_EQ(t.FindById(c.id), c.found ? c.position : -1) << c.id;
  }
}

TEST(LayerTable, CopyFromRenumbersAndKeepsCurrent) {
  LayerTable src;
  src.Add(Layer("b"));
  src.Add(Layer("c"));
  src.GetAt(1)->id = 5;
  src.GetAt(2)->id = 9;
  LayerTable t;
  t.Add(Layer("x"));
  t.SetCurrent(1);
  // The layers come from src, but their ids 5 and 9 become 2 and 3, and the current index 1 of the
  // target is kept.
  t.CopyFrom(src);
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t.GetAt(1)->id, 2);
  EXPECT_EQ(t.GetAt(2)->id, 3);
  EXPECT_EQ(t.GetAt(2)->name, "c");
  EXPECT_EQ(t.GetCurrentIndex(), 1);
}

TEST(LayerTable, ReadingMakesNamesUniqueAndKeepsDeletedIds) {
  ByteWriter w;
  // Current index 1, four records.
  WriteTableHeader(w, 1, 4);
  WriteRecord(w, "v1.01", "A", 40);
  WriteRecord(w, "v1.01", "", 41);  // deleted slot keeps its id
  WriteRecord(w, "v1.01", "a", 7);
  WriteRecord(w, "v1.00", "Old", 8, "");
  LayerTable t;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  ASSERT_TRUE(t.Read(r));
  ASSERT_EQ(t.GetSize(), 4);
  EXPECT_EQ(t.GetAt(0)->name, "A");
  EXPECT_EQ(t.GetAt(0)->id, 1);
  EXPECT_EQ(t.GetAt(1)->id, 41);
  // "a" equals "A" without regard to case, so the later one gets a suffix.
  EXPECT_EQ(t.GetAt(2)->name, "a_1");
  // Named layers are numbered anew: 40 became 1, the deleted slot kept 41, and the next layer gets
  // 41 + 1 = 42 in place of its stored 7, so the ids still rise.
  EXPECT_EQ(t.GetAt(2)->id, 42);
  EXPECT_EQ(t.GetAt(2)->linetypeName, "Dashed");
  EXPECT_EQ(t.GetAt(3)->linetypeName, "");  // not stored before v1.01
  EXPECT_EQ(t.GetAt(3)->note, "note");
  EXPECT_EQ(t.GetAt(3)->lineweight, 35);
  // Reaching the end exactly shows that the shorter v1.00 record was read with its own length.
  EXPECT_TRUE(r.AtEnd());
  // Stored current index 1 is the deleted slot: the first named layer becomes current.
  EXPECT_EQ(t.GetCurrentIndex(), 0);
}

TEST(LayerTable, StoredCurrentIndexIsRangeChecked) {
  // Only 2 names a usable slot. The others are out of range, and as slot 0 has no name, the first
  // named layer, at 1, becomes current.
  for (const int32_t stored : {2, -5, 99, 1 << 30}) {
    ByteWriter w;
    WriteTableHeader(w, stored, 3);
    WriteRecord(w, "v1.01", "", 1);
    WriteRecord(w, "v1.01", "b", 2);
    WriteRecord(w, "v1.01", "c", 3);
    LayerTable t;
    ByteReader r{std::span<const uint8_t>(w.Buffer())};
    ASSERT_TRUE(t.Read(r));
    EXPECT_EQ(t.GetCurrentIndex(), stored == 2 ? 2 : 1) << stored;
    EXPECT_NE(t.GetCurrent(), nullptr);
  }
}

TEST(LayerTable, RefusedRecordEndsTheRead) {
  ByteWriter w;
  WriteTableHeader(w, 0, 3);
  WriteRecord(w, "v1.01", "A", 1);
  // One step newer than the "v1.01" the reader knows, so its layout is unknown and reading cannot
  // go on to "C".
  WriteRecord(w, "v1.02", "B", 2);
  WriteRecord(w, "v1.01", "C", 3);
  platform::testing::RecordingUserInteraction ui;
  LayerTable t;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  EXPECT_FALSE(t.Read(r, "/d/plan.kv2"));
  EXPECT_EQ(t.FindByName("C"), -1);
  // One refusal, one message, although the failure passes through both the record and the table.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("'/d/plan.kv2'"));
}

TEST(LayerTable, DamagedCountsAndShortDataFail) {
  {
    ByteWriter w;
    // The largest 32-bit count with a single record behind it: the read has to fail when the data
    // run out, not try to make room for that many layers.
    WriteTableHeader(w, 0, 0x7FFFFFFF);
    WriteRecord(w, "v1.01", "A", 1);
    LayerTable t;
    ByteReader r{std::span<const uint8_t>(w.Buffer())};
    EXPECT_FALSE(t.Read(r));
  }
  {
    ByteWriter w;
    WriteTableHeader(w, 0, 2);
    WriteRecord(w, "v1.01", "A", 1);
    std::vector<uint8_t> cut = w.Buffer();
    // The cut falls inside "Dashed", the last text of the record, so not one layer is complete and
    // the table ends up empty, without even layer "0".
    cut.resize(cut.size() - 3);
    // First record cut short, the second missing entirely.
    LayerTable t;
    ByteReader r{std::span<const uint8_t>(cut)};
    EXPECT_FALSE(t.Read(r));
    EXPECT_EQ(t.GetSize(), 0);
  }
}

TEST(LayerTable, FileRoundTrip) {
  platform::testing::TempDir dir;
  LayerTable t;
  t.Add(Layer("Walls"));
  t.GetAt(1)->note = "bearing";
  t.GetAt(1)->sourceFile = "not stored";
  t.GetAt(1)->entityCount = 12;
  t.SetCurrent(1);
  const std::string path = dir.File("plan.lay");
  ASSERT_TRUE(t.SaveFile(path));
  LayerTable back;
  ASSERT_TRUE(back.LoadFile(path));
  EXPECT_EQ(Stored(back), Stored(t));
  // These two fields belong to the running program and return to their defaults after loading.
  EXPECT_EQ(back.GetAt(1)->sourceFile, "");
  EXPECT_EQ(back.GetAt(1)->entityCount, 0);
}

TEST(LayerTable, MergeAsksAndNoRestoresExactly) {
  LayerTable drawing;
  drawing.Add(Layer("Walls"));
  drawing.Add(Layer("Gone"));
  drawing.Add(Layer("Doors"));
  drawing.Delete(2);
  drawing.SetCurrent(1);
  // Taken as bytes, so the restore after No is checked for ids, the deleted slot and the current
  // layer too.
  const auto before = Stored(drawing);

  LayerTable loaded;
  // Takes away layer "0", so that "WALLS" lands at position 0 and the positions noted below hold.
  loaded.RemoveAll();
  Layer walls("WALLS");
  walls.color = 1;
  loaded.Add(walls);
  loaded.Add(Layer("Roof"));   // position 1: drawing's slot 1 is in use -> appended
  loaded.Add(Layer("Stairs")); // position 2: reuses the deleted slot
  loaded.GetAt(2)->linetypeName = "Center";
  loaded.GetAt(2)->linetype = 5;

  {
    platform::testing::RecordingUserInteraction ui;
    // The question is answered from this queue; the counts in the result and in the message are
    // still those of the proposed merge.
    ui.answers.push_back(platform::Answer::No);
    const auto result = drawing.Merge(loaded, nullptr);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.updated, 1);
    EXPECT_FALSE(result.confirmed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Layers loading:\n- 2 new Layers added\n- 1 existing Layers updated\n\nDo you confirm this action?");
    EXPECT_EQ(Stored(drawing), before);
    EXPECT_EQ(drawing.FindByName("Walls"), 1);
  }
  {
    platform::testing::RecordingUserInteraction ui;
    ui.answers.push_back(platform::Answer::Yes);
    NamedLinetypes linetypes;
    drawing.Merge(loaded, &linetypes);
    EXPECT_EQ(drawing.GetAt(1)->color, 1);
    // Colour 1 comes from the loaded layer, but the id stays that of the drawing.
    EXPECT_EQ(drawing.GetAt(1)->id, 2);  // ids stay unique and rising
    EXPECT_EQ(drawing.GetAt(2)->name, "Stairs");
    // The loaded index 5 means nothing in this drawing; the name "Center" is looked up and gives
    // 1.
    EXPECT_EQ(drawing.GetAt(2)->linetype, 1);
    EXPECT_EQ(drawing.GetAt(2)->linetypeName, "Center");
    // The four slots 0 to 3 are in use once "Stairs" has taken slot 2, so "Roof" becomes the
    // fifth.
    EXPECT_EQ(drawing.FindByName("Roof"), 4);
    for (int i = 1; i < drawing.GetSize(); ++i) EXPECT_LT(drawing.GetAt(i - 1)->id, drawing.GetAt(i)->id);
  }
}

TEST(LayerTable, ResolveLinetypes) {
  NamedLinetypes linetypes;
  LayerTable t;
  struct Case {
    int16_t linetype;
    const char* name;
    int16_t expectedIndex;
    const char* expectedName;
  };
  // The name goes before the index: "Center" corrects 0 to 1, and "Missing" ends as a solid line
  // although index 0 exists. Without a name the index decides: 1 is "Center", 5 is beyond the list
  // and becomes solid. -1 and -2 keep their meaning whatever the name says.
  const Case cases[] = {
      {0, "Missing", -3, "Solid line"}, {0, "Center", 1, "Center"}, {5, "", -3, "Solid line"},
      {1, "", 1, "Center"},             {-1, "x", -1, "ByLayer"},   {-2, "", -2, "ByBlock"},
  };
  for (const auto& c : cases) {
    Layer l(std::string("L") + std::to_string(t.GetSize()));
    l.linetype = c.linetype;
    l.linetypeName = c.name;
    t.Add(l);
  }
  t.ResolveLinetypes(linetypes);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Layer "0" occupies the first slot, so case i is at i + 1.
    const Layer& l = *t.GetAt(static_cast<int>(i) + 1);
    EXPECT_EQ(l.linetype, cases[i].expectedIndex) << i;
    EXPECT_EQ(l.linetypeName, cases[i].expectedName) << i;
  }
}

TEST(LayerTable, ComboListsNamedLayersAndTheManager) {
  LayerTable t;
  t.Add(Layer("Walls"));
  t.Add(Layer("Doors"));
  t.Delete(1);
  const auto items = t.LayerComboItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "  0");
  EXPECT_EQ(items[1].text, "  Doors");
  // The value is the index in the table, 2, not the place in the list, 1, because the deleted slot
  // is skipped.
  EXPECT_EQ(items[1].value, 2);
  EXPECT_EQ(items[1].image, 1);
  EXPECT_EQ(items[2].text, "  Layer manager....");
  // The last entry is no layer, and -1 tells it apart from any index.
  EXPECT_EQ(items[2].value, -1);
  EXPECT_EQ(items[2].image, -1);
}

// The layer file against the one checked in under tests/data/golden, written
// by the code that first defined the format. Only when the format is meant to
// change is it written anew: run once with VELKOR_WRITE_GOLDEN=1.
class LayerFileGolden : public ::testing::Test {
 protected:
  static std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A failure is not reported here; the test recognises a missing file by the empty result.
    platform::ReadWholeFile(path, bytes);
    return bytes;
  }

  // Deleted slot, notes, linetype names, lineweights and a current layer
  // other than the first.
  static void Fill(LayerTable& t) {
    Layer walls("Walls");
    walls.color = 1;
    walls.lock = 1;
    walls.note = "bearing";
    walls.linetype = 2;
    walls.linetypeName = "Dashed";
    walls.lineweight = 35;
    t.Add(walls);
    t.Add(Layer("Gone"));
    Layer ribs("Ribs");
    ribs.on = 0;
    ribs.SetSelect(0);
    ribs.print = 0;
    ribs.color = 250;
    ribs.linetype = -1;
    t.Add(ribs);
    // Slot 2 is "Gone", after "0" and "Walls"; "Ribs" at 3 then becomes current.
    t.Delete(2);
    t.SetCurrent(3);
  }

  const std::string golden_ = std::string(VELKOR_TEST_DATA_DIR) + "/golden/layers.lay";
  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;
};

TEST_F(LayerFileGolden, WritingAndRereadingGiveTheGoldenBytes) {
  LayerTable t;
  Fill(t);
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  if (flag && std::string_view(flag) == "1") {
    // In a run that writes the sample, the comparisons below use that same new file and so prove
    // only that writing and rereading are repeatable.
    std::filesystem::create_directories(std::filesystem::path(golden_).parent_path());
    ASSERT_TRUE(t.SaveFile(golden_));
  }
  const auto golden = FileBytes(golden_);
  ASSERT_FALSE(golden.empty()) << "missing golden file " << golden_;
  ASSERT_TRUE(t.SaveFile(dir_.File("written.lay")));
  // Compared inside EXPECT_TRUE, so a mismatch does not print every byte of both files.
  EXPECT_TRUE(FileBytes(dir_.File("written.lay")) == golden);

  LayerTable back;
  ASSERT_TRUE(back.LoadFile(golden_));
  EXPECT_EQ(back.GetCurrentIndex(), 3);
  // Saving what was just read covers the reader: a field it lost or altered would change these
  // bytes.
  ASSERT_TRUE(back.SaveFile(dir_.File("again.lay")));
  EXPECT_TRUE(FileBytes(dir_.File("again.lay")) == golden);
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
