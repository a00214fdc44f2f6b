/*
 * Checks how a CQvxCurves list is written to bytes and read back, and how its entities are added,
 * copied, merged, erased and selected. The stream tests fill a source list, turn it into bytes,
 * read those into another list and compare counts, ids or a second write. There are two forms,
 * disk image and snapshot, and the reader has to be told which one it gets, as the snapshot
 * carries extra bytes per entity. Damaged input is made by changing a good image, and messages and
 * progress captions are read from the fixture's ui_.
 */
#include "drawing/qvx_curves.h"

#include <gtest/gtest.h>

#include <cstring>

#include "drawing/block_table.h"
#include "drawing/tests/drawing_test_support.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

class CollectionTest : public ::testing::Test {
 protected:
  platform::testing::RecordingUserInteraction ui_;
};

// Every kind, the six tables and nested blocks survive both stream forms;
// writing what was read gives the same bytes again.
TEST_F(CollectionTest, EveryKindAndTableRoundTripsInBothForms) {
  CQvxCurves source;
  FillTables(source);
  AddEveryKind(source, "Outer");
  ASSERT_EQ(source.GetCount(), kEveryKindCount);

  const std::vector<uint8_t> image = WriteImage(source, false);
  const std::vector<uint8_t> snapshot = WriteImage(source, true);
  // Two bytes more per entity: the erased mark (the block entities are entities too).
  const int blockEntities = 2;  // one line in "Inner", one reference in "Outer"
  // These counts are written by hand: an entity that the helpers add to a block or to the
  // reference's attributes has to be added here too, or the sizes no longer agree.
  const int attributeEntities = 1;
  EXPECT_EQ(snapshot.size(), image.size() + 2 * (kEveryKindCount + blockEntities + attributeEntities) + 2 * 2);

  for (bool snap : {false, true}) {
    SCOPED_TRACE(snap ? "snapshot" : "disk image");
    CQvxCurves copy;
    ASSERT_TRUE(ReadImage(copy, snap ? snapshot : image, snap));
    EXPECT_EQ(WriteImage(copy, snap), snap ? snapshot : image);
    ASSERT_EQ(copy.GetCount(), kEveryKindCount);
    for (int i = 0; i < copy.GetCount(); ++i) {
      EXPECT_EQ(copy.GetAt(i)->GetKind(), source.GetAt(i)->GetKind());
      EXPECT_EQ(copy.GetAt(i)->GetId(), source.GetAt(i)->GetId());
    }
    // Whole records, with the symbols nested in the linetype and the hatch style.
    EXPECT_TRUE(*copy.GetLinetypes()->GetAt(0) == MakeDashedWithStar());
    EXPECT_TRUE(*copy.GetHatchStyles()->GetAt(0) == MakeRibsHatch());
    EXPECT_NE(copy.GetTextStyles()->GetByName("Title"), nullptr);
    EXPECT_EQ(copy.GetLayerName(1), "Ribs");
    ASSERT_EQ(copy.GetBlocks()->GetCount(), 2);
    EXPECT_EQ(copy.GetBlocks()->NestingDepth("Outer"), 1);
    EXPECT_EQ(copy.GetBlocks()->Find("outer")->text3, "Outer block");
    EXPECT_EQ(copy.GetBlocks()->Find("Inner")->basePoint.x, 1.0);
    EXPECT_EQ(copy.GetIdCounter(), source.GetIdCounter());
    const CQvxCurve* ref = copy.GetAt(16);  // after kinds 1 to 16
    ASSERT_EQ(ref->GetKind(), kKindBlockRef);
    EXPECT_EQ(ref->GetBlockName(), "Outer");
    EXPECT_EQ(ref->GetBlockRefData()->attributes->GetAt(0)->GetAttributeData()->value, "R1");
    // The expansion shares the drawing's tables, so its name resolves there.
    EXPECT_EQ(ref->GetBlockRefData()->expansion->GetBlocks(), copy.GetBlocks());
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(CollectionTest, TagAndVersionOfTheSection) {
  CQvxCurves c;
  std::vector<uint8_t> bytes = WriteImage(c, false);
  ASSERT_GE(bytes.size(), 9u);
  // Nine bytes are compared: the eight of the tag and the zero after them. The size check above
  // keeps memcmp inside the buffer.
  EXPECT_EQ(std::memcmp(bytes.data(), "zqkV0.03\0", 9), 0);

  struct Case {
    const char* tag;
    const char* message;
  } cases[] = {{"abcV0.03", "Unknown file format"}, {"zqkV0.04", "invalid format version"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data(), k.tag, 8);
    CQvxCurves target;
    // Cleared per case, so a message left by the previous one cannot satisfy the check. The
    // version case has to stay last, as the check after the loop looks at what it left behind.
    ui_.messages.clear();
    EXPECT_FALSE(ReadImage(target, bad, false));
    EXPECT_TRUE(ui_.Saw(k.message));
  }
  EXPECT_TRUE(ui_.Saw("test.kv1"));  // the version message names the file
}

TEST_F(CollectionTest, EmptyCollectionAndIdCounter) {
  CQvxCurves empty;
  CQvxCurves copy;
  ASSERT_TRUE(ReadImage(copy, WriteImage(empty, false), false));
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.GetIdCounter(), 0);

  CQvxCurves c;
  for (int id : {5, 9, 12}) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.SetId(id);
    e.MakeCircle(CPoint2D(id, 0), 1);
  }
  CQvxCurves read;
  ASSERT_TRUE(ReadImage(read, WriteImage(c, false), false));
  // The counter ends at the largest id, not at the number of entities: ids 5, 9 and 12 give 12,
  // and the next entity gets 13.
  EXPECT_EQ(read.GetIdCounter(), 12);
  EXPECT_EQ(read.GetAt(read.AddNew())->GetId(), 13);
  EXPECT_EQ(read.FindIndexById(9), 1);
  EXPECT_EQ(read.FindIndexById(10), -1);
}

TEST_F(CollectionTest, SelectedOnlyWritesTheCountOfTheRecordsThatFollow) {
  CQvxCurves c;
  AddEveryKind(c, "None");
  int selected = 0;
  for (int i = 0; i < c.GetCount(); i += 3) {
    CQvxCurve::SelectEntity(*c.GetAt(i), true, 0);
    ++selected;
  }
  // The last index must not be a multiple of three, or the loop has already counted this entity
  // and the total comes out one too high.
  CQvxCurve::SelectEntity(*c.GetAt(c.GetCount() - 1), true, 0);  // the print area
  ++selected;
  std::vector<int32_t> reErased;
  // Index 3 is one the loop selected. Once erased it is left out of the write, and the stored
  // count must leave it out as well.
  c.EraseAt(3, 1, reErased);  // a selected entity, now erased
  --selected;
  platform::ByteWriter out;
  c.Write(out, true);
  CQvxCurves read;
  platform::ByteReader in{std::span<const uint8_t>(out.Buffer())};
  ASSERT_TRUE(read.Read(in, {}));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(read.GetCount(), selected);
}

// Damaged sections: every count, kind and extent read is checked, and a
// refused inner record fails the whole read.
TEST_F(CollectionTest, DamagedSectionsAreRefused) {
  CQvxCurves c;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 1));
  AddPolyline(c, {{0, 0}, {1, 0}, {1, 1}});
  const std::vector<uint8_t> good = WriteImage(c, false);
  // An empty list ends with its four-byte entity count, so the size of its image less 4 is also
  // where the count lies in good. This holds as long as c adds nothing to its tables.
  const std::vector<uint8_t> empty = WriteImage(*std::make_unique<CQvxCurves>(), false);
  // Offsets: the entity count follows the tables; the first record follows it.
  const size_t countAt = empty.size() - 4;
  const size_t firstRecord = countAt + 4;
  // The line record takes 20 + 1 + 32 = 53 bytes. In the polyline record the vertex count comes 20
  // + 1 + 16 = 37 bytes in, then three vertices of 24 bytes, so the extents start 4 + 72 = 76
  // bytes after the count. A change of the record layout has to be followed here, or the patches
  // hit other fields.
  const size_t secondRecord = firstRecord + 20 + 1 + 32;
  const size_t vertexCountAt = secondRecord + 20 + 1 + 16;
  const size_t boundsAt = vertexCountAt + 4 + 3 * 24;

  auto patch32 = [](std::vector<uint8_t> b, size_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  auto patch16 = [](std::vector<uint8_t> b, size_t at, int16_t v) {
    std::memcpy(b.data() + at, &v, 2);
    return b;
  };
  auto patchF64 = [](std::vector<uint8_t> b, size_t at, double v) {
    std::memcpy(b.data() + at, &v, 8);
    return b;
  };
  // The kind sits 4 bytes into a record and the CAM flag 20 bytes in. 1 << 28 vertices of 24 bytes
  // come to 6,442,450,944 bytes, more than 32 bits hold, so a size check done in 32 bits would
  // wrap.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"negative entity count", patch32(good, countAt, -1)},
      {"entity count beyond the data", patch32(good, countAt, 1000000)},
      {"kind 29", patch16(good, secondRecord + 4, 29)},
      {"negative kind", patch16(good, firstRecord + 4, -3)},
      {"negative vertex count", patch32(good, vertexCountAt, -2)},
      {"vertex count beyond the data", patch32(good, vertexCountAt, 1 << 28)},
      {"NaN extents", patchF64(good, boundsAt, std::numeric_limits<double>::quiet_NaN())},
      {"NaN vertex", patchF64(good, vertexCountAt + 4, std::numeric_limits<double>::infinity())},
      {"CAM flag that is neither 0 nor 1", [&] {
         std::vector<uint8_t> b = good;
         b[firstRecord + 20] = 7;
         return b;
       }()},
      {"truncated record", std::vector<uint8_t>(good.begin(), good.end() - 5)},
  };
  // The undamaged image must read first; otherwise the refusals below could come from the image
  // itself rather than from the damage.
  ASSERT_TRUE(ReadImage(*std::make_unique<CQvxCurves>(), good, false));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CQvxCurves target;
    EXPECT_FALSE(ReadImage(target, k.bytes, false));
  }
}

// Whatever single byte of a full image is damaged, the read ends cleanly:
// it either succeeds or fails, and never reads past the data.
TEST_F(CollectionTest, EveryDamagedByteEndsTheReadCleanly) {
  CQvxCurves source;
  FillTables(source);
  AddEveryKind(source, "Outer");
  const std::vector<uint8_t> image = WriteImage(source, true);
  int refused = 0;
  for (size_t i = 0; i < image.size(); ++i) {
    std::vector<uint8_t> bad = image;
    // XOR with a nonzero value changes the byte whatever it holds, so no pass reads an undamaged
    // image.
    bad[i] ^= 0xA5;
    CQvxCurves target;
    platform::ByteReader in{std::span<const uint8_t>(bad)};
    CQvxCurves::ReadOptions options;
    options.snapshot = true;
    if (!target.Read(in, options)) ++refused;
    EXPECT_LE(target.GetCount(), source.GetCount());
  }
  EXPECT_GT(refused, 0);
}

TEST_F(CollectionTest, IndicesOutsideTheTablesFallBack) {
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.MakeCircle(CPoint2D(0, 0), 1);
  e.SetLayer(40);
  e.SetLinetype(12);
  e.SetLineweight(-9);
  CQvxCurve& r = AddPolyline(c, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, kKindRegion);
  auto region = std::make_unique<CRegionData>();
  region->hatchStyle = 8;
  r.SetPayload(std::move(region));
  CQvxCurves read;
  ASSERT_TRUE(ReadImage(read, WriteImage(c, false), false));
  EXPECT_EQ(read.GetAt(0)->GetLayer(), 0);
  EXPECT_EQ(read.GetAt(0)->GetLinetype(), -1);
  EXPECT_EQ(read.GetAt(0)->GetLineweight(), -1);
  EXPECT_EQ(read.GetAt(1)->GetHatchStyleIndex(), -1);
}

// A collection read checks style indices against table sizes it takes once;
// a record read on its own asks its collection. Both must give the same
// fallbacks on either side of each table's edge.
TEST_F(CollectionTest, StyleIndicesFallBackAlikeInACollectionReadAndARecordRead) {
  CQvxCurves c;
  c.GetLayers()->Add(Layer("second"));
  c.GetLayers()->Add(Layer("third"));
  c.GetLinetypes()->Add(Linetype("dashed"));
  c.GetLinetypes()->Add(Linetype("dotted"));
  const int layers = c.GetLayers()->GetSize(), linetypes = c.GetLinetypes()->GetCount();
  ASSERT_EQ(layers, 3);
  ASSERT_EQ(linetypes, 2);
  struct Case {
    int16_t layer, linetype;
    int16_t wantLayer, wantLinetype;
  };
  // With three layers and two linetypes, layer 2 is the last valid one and 3 gives 0; linetype 1
  // is the last valid one and 2 gives -1. Negative linetypes down to -3 are kept, while -4 gives
  // -1. A bad layer does not disturb a good linetype: {3, 1} reads as {0, 1}.
  const Case cases[] = {
      {0, -3, 0, -3},  {2, -1, 2, -1},  {3, 1, 0, 1},        {-1, 2, 0, -1},
      {40, -4, 0, -1}, {1, 0, 1, 0},    {-32768, 32767, 0, -1},
  };
  for (const Case& k : cases) {
    CQvxCurve& e = AddPolyline(c, {{0, 0}, {1, 1}});
    e.SetLayer(k.layer);
    e.SetLinetype(k.linetype);
  }
  CQvxCurves read;
  ASSERT_TRUE(ReadImage(read, WriteImage(c, false), false));
  ASSERT_EQ(read.GetCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CQvxCurve& e = *read.GetAt(static_cast<int>(i));
    EXPECT_EQ(e.GetLayer(), cases[i].wantLayer) << i;
    EXPECT_EQ(e.GetLinetype(), cases[i].wantLinetype) << i;
    // The same record read alone over the read collection.
    platform::ByteWriter out;
    // Written from c, which holds the indices as they were set; the entity in read already has the
    // fallbacks, so writing that one would test nothing.
    ASSERT_TRUE(c.GetAt(static_cast<int>(i))->Write(out));
    platform::ByteReader in{std::span<const uint8_t>(out.Buffer())};
    CQvxCurve alone;
    ASSERT_TRUE(alone.Read(in, &read, EntityReadContext{}));
    EXPECT_EQ(alone.GetLayer(), cases[i].wantLayer) << i;
    EXPECT_EQ(alone.GetLinetype(), cases[i].wantLinetype) << i;
  }
}

// A reference whose file could not be loaded is kept, to be saved as read.
TEST_F(CollectionTest, ExternalReferenceWithoutExtentsIsKept) {
  CQvxCurves c;
  CQvxCurve& x = *c.GetAt(c.AddNew());
  x.SetKind(kKindXref);
  x.SetPayload(std::make_unique<CXrefData>());
  CQvxCurve& kept = *c.GetAt(c.AddNew());
  SetBoxOutline(kept, 1, 1, 2);
  kept.SetKind(kKindXref);
  kept.SetPayload(std::make_unique<CXrefData>());
  CQvxCurves read;
  const auto image = WriteImage(c, false);
  ASSERT_TRUE(ReadImage(read, image, false));
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetAt(1)->GetId(), kept.GetId());
  EXPECT_EQ(WriteImage(read, false), image);
}

// Entities read share blocks that their collection owns: each still leaves
// on its own (removed, deleted, dropped while reading) beside entities made
// one by one, and a read into the same collection starts afresh.
TEST_F(CollectionTest, EntitiesReadLeaveOneByOneBesideEntitiesMadeLater) {
  CQvxCurves source;
  FillTables(source);
  AddEveryKind(source, "Outer");
  // Dropped while reading (a spline collapsed to a point gives no
  // geometry): the next record takes its room.
  CQvxCurve& dropped = *source.GetAt(source.AddNew());
  dropped.SetKind(kKindSpline);
  auto collapsed = std::make_unique<CSplineData>();
  collapsed->points.AddPoint(1, 1);
  collapsed->points.AddPoint(1, 1);
  dropped.SetPayload(std::move(collapsed));
  AddPolyline(source, {{1, 2}, {3, 4}, {5, 2}});
  const std::vector<uint8_t> image = WriteImage(source, false);

  CQvxCurves read;
  ASSERT_TRUE(ReadImage(read, image, false));
  ASSERT_EQ(read.GetCount(), kEveryKindCount + 1);
  EXPECT_EQ(read.GetAt(kEveryKindCount)->GetId(), source.GetAt(kEveryKindCount + 1)->GetId());
  EXPECT_EQ(read.GetAt(kEveryKindCount)->GetSegmentCount(), 2);
  const std::vector<uint8_t> readImage = WriteImage(read, false);

  std::vector<int32_t> kept;
  // Runs from the back so that a removal does not shift the indices still to come. Odd indices go,
  // which leaves ids 1, 3, 5 and so on.
  for (int i = read.GetCount() - 1; i >= 0; --i)
    if (i % 2) read.RemoveAt(i);
  read.GetAt(read.AddNew())->MakeCircle(CPoint2D(1, 1), 2);
  read.InsertCopyAt(0, *read.GetAt(3));
  // After the insertion at the front, index 2 holds id 3, which is why 3 is absent from the
  // expected ids.
  CQvxCurve::SelectEntity(*read.GetAt(2), true, 0);
  EXPECT_EQ(read.DeleteSelected(true), 1);
  for (int i = 0; i < read.GetCount(); ++i) kept.push_back(read.GetAt(i)->GetId());
  // The circle took the next free id and the copy the one after, so the copy at the front has the
  // counter's value and the circle at the end one less. Id 21 is missing because it belonged to
  // the dropped spline.
  const std::vector<int32_t> expected = {read.GetIdCounter(), 1, 5, 7, 9, 11, 13, 15, 17, 19, 22,
                                         read.GetIdCounter() - 1};
  EXPECT_EQ(kept, expected);

  ASSERT_TRUE(ReadImage(read, image, false));
  EXPECT_EQ(WriteImage(read, false), readImage);
}

TEST_F(CollectionTest, MergeSkipsErasedEntitiesAndAppliesTheLayerTest) {
  CQvxCurves other;
  Layer locked("Locked");
  locked.add = 0;
  const int lockedIndex = other.GetLayers()->Add(locked);
  for (int i = 0; i < 4; ++i) other.GetAt(other.AddNew())->MakeCircle(CPoint2D(i, 0), 1);
  other.GetAt(0)->SetLayer(static_cast<int16_t>(lockedIndex));
  other.GetAt(0)->GetCamData(true);
  other.GetAt(1)->GetCamData(true);  // counts once
  std::vector<int32_t> reErased;
  other.EraseAt(2, 7, reErased);

  CQvxCurves target;
  // Of four entities one is erased and one lies on a layer whose add flag is 0, so two arrive. The
  // message says 1 of 3, as the erased one is not part of the total.
  EXPECT_EQ(target.Merge(other, false, nullptr, true), 2);
  EXPECT_TRUE(ui_.Saw("1 objects of 3 not copied cause Layer status"));
  for (int i = 0; i < target.GetCount(); ++i) EXPECT_FALSE(target.GetAt(i)->IsErased());

  CQvxCurves copy;
  // Unlike the merge above, Copy takes the entity on the locked layer too, and its layer comes
  // along so that the name still resolves.
  copy.Copy(other);
  EXPECT_EQ(copy.GetCount(), 3);  // the erased one stays behind
  EXPECT_EQ(copy.GetLayerName(copy.GetAt(0)->GetLayer()), "Locked");
}

TEST_F(CollectionTest, AddCopyLayersUnitsAndErasing) {
  CQvxCurves c;
  c.GetLayers()->Add(Layer("A"));
  c.GetLayers()->SetCurrent(1);
  CQvxCurve source(-1);
  source.MakeCircle(CPoint2D(0, 0), 2);
  source.SetLayer(0);
  // The last argument picks the layer: -998 gives the current one, here 1; 55 is not in the table
  // and gives 0; -999 gives 0, the layer of the source.
  EXPECT_EQ(c.GetAt(c.AddCopy(source, nullptr, -998))->GetLayer(), 1);
  EXPECT_EQ(c.GetAt(c.AddCopy(source, nullptr, 55))->GetLayer(), 0);
  EXPECT_EQ(c.GetAt(c.AddCopy(source, nullptr, -999))->GetLayer(), 0);

  c.SetUnits("inch", "in", 25.4000000001);
  EXPECT_TRUE(c.IsInch());
  c.unitFactor = 25.41;
  EXPECT_FALSE(c.IsInch());

  std::vector<int32_t> reErased;
  // Erasing marks the entity with a group number and leaves it in the list, so the number of live
  // ones drops while the indices stay. The same number undoes the group and its negative redoes
  // it.
  c.EraseAt(0, 3, reErased);
  EXPECT_EQ(c.CountLive(), 2);
  EXPECT_EQ(c.ToggleEraseGroup(3, reErased), 1);  // undo
  EXPECT_EQ(c.CountLive(), 3);
  c.ToggleEraseGroup(-3, reErased);  // redo
  EXPECT_EQ(c.CountLive(), 2);
  c.ToggleEraseGroup(3, reErased);  // undo again
  c.EraseAt(1, 4, reErased);
  EXPECT_EQ(c.PurgeErased(), 1);  // the undone erasure stays, group 4 goes
  ASSERT_EQ(c.GetCount(), 2);
  EXPECT_EQ(c.GetAt(0)->GetErasedMark(), 0);
}

TEST_F(CollectionTest, LayerUseSelectionFiltersAndIdOrder) {
  CQvxCurves c;
  Layer hidden("Hidden");
  hidden.on = 0;
  const int hiddenIndex = c.GetLayers()->Add(hidden);
  for (int i = 0; i < 4; ++i) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeCircle(CPoint2D(i, 0), 1);
    CQvxCurve::SelectEntity(e, true, 0);
  }
  c.GetAt(1)->SetLayer(static_cast<int16_t>(hiddenIndex));
  c.GetAt(2)->SetLayer(77);
  // Index 1 is on the hidden layer and index 2 on a layer the table does not have; both lose their
  // selection, leaving 0 and 3.
  EXPECT_TRUE(c.DeselectHidden());
  EXPECT_EQ(c.CountSelected(), 2);
  // The order matters: run before DeselectHidden, this would move index 2 to layer 0, which is
  // visible, and three entities would stay selected.
  c.CountLayerUse(true);
  EXPECT_EQ(c.GetAt(2)->GetLayer(), 0);
  EXPECT_EQ(c.GetLayers()->GetAt(0)->entityCount, 2);  // the moved one is not counted
  EXPECT_EQ(c.GetLayers()->GetAt(hiddenIndex)->entityCount, 1);
  EXPECT_EQ(c.CountPassing(KindFilterBits(kKindCircle)), 4);
  EXPECT_EQ(c.CountSelectedPassing(KindFilterBits(kKindLine)), 0);
  c.DeselectOtherKinds(kKindLine);
  EXPECT_EQ(c.CountSelected(), 0);

  CQvxCurves target;
  // The repeated 2 is copied once and the unknown 99 is passed over. Copies keep their ids, and
  // the counter rises to the largest, 4.
  target.AddCopiesById(c, {2, 2, 4, 99});
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetAt(1)->GetId(), 4);
  EXPECT_EQ(target.GetIdCounter(), 4);
  target.InsertCopyById(*c.GetAt(2));  // id 3 goes between 2 and 4
  EXPECT_EQ(target.GetAt(1)->GetId(), 3);
  EXPECT_EQ(target.FindIndexById(4), 2);
}

// Sections nest through block reference attributes; a stored nest deeper
// than any drawing makes is refused instead of exhausting the stack.
TEST_F(CollectionTest, DeeplyNestedSectionsAreRefused) {
  auto build = [](int levels) {
    auto top = std::make_unique<CQvxCurves>();
    CQvxCurves* list = top.get();
    for (int i = 0; i < levels; ++i) {
      CQvxCurve& ref = *list->GetAt(list->AddNew());
      SetBoxOutline(ref, 0, 0, 1);
      ref.SetKind(kKindBlockRef);
      auto data = std::make_unique<CBlockRefData>(list);
      // Taken before data is moved away. The move hands over ownership and leaves the object where
      // it is, so the pointer still leads to the attribute list once the entity owns the payload.
      CQvxCurves* next = data->attributes.get();
      ref.SetPayload(std::move(data));
      list = next;
    }
    return WriteImage(*top, false);
  };
  CQvxCurves shallow, deep;
  EXPECT_TRUE(ReadImage(shallow, build(CQvxCurves::kMaxSectionNesting - 1), false));
  EXPECT_FALSE(ReadImage(deep, build(CQvxCurves::kMaxSectionNesting + 5), false));
}

TEST_F(CollectionTest, ProgressOnLargeSectionsAndCancel) {
  CQvxCurves c;
  for (int i = 0; i < 5001; ++i) c.GetAt(c.AddNew())->MakePoint(CPoint2D(i, 0), 0, 0, 1.0, "", 0.0);
  CRuvMemFile file;
  // The file is marked as a disk image and the options below leave snapshot unset; writer and
  // reader have to agree on the form.
  file.SetDiskImage(1);
  c.Write(file, false, true);
  EXPECT_EQ(ui_.progressCaptions, std::vector<std::string>{"File writing in progess..."});

  CQvxCurves::ReadOptions options;
  options.showProgress = true;
  CQvxCurves read;
  platform::ByteReader in = file.Reader();
  ASSERT_TRUE(read.Read(in, options));
  EXPECT_EQ(ui_.progressCaptions.back(), "Loading in progress...");
  EXPECT_EQ(read.GetCount(), 5001);
  ui_.cancelProgress = true;
  // The first reader has used up its data, so the cancelled read needs a new one; otherwise it
  // could fail for lack of bytes rather than because of the cancel.
  platform::ByteReader again = file.Reader();
  EXPECT_FALSE(read.Read(again, options));
}

TEST_F(CollectionTest, SnapshotOfAppendedEntitiesAndScratchLists) {
  CQvxCurves c;
  for (int i = 0; i < 5; ++i) c.GetAt(c.AddNew())->MakeCircle(CPoint2D(i, 0), 1);
  std::vector<int32_t> reErased;
  c.EraseAt(4, 2, reErased);
  CRuvMemFile snapshot;
  // Takes the entities with ids above 2. The erased one is written too, and its mark 2 survives
  // the trip, so the erasure is not lost in a snapshot.
  EXPECT_TRUE(c.WriteFromId(snapshot, 2));
  CQvxCurves read;
  platform::ByteReader in = snapshot.Reader();
  CQvxCurves::ReadOptions options;
  options.snapshot = true;
  ASSERT_TRUE(read.Read(in, options));
  ASSERT_EQ(read.GetCount(), 3);  // ids 3, 4 and the erased 5
  EXPECT_EQ(read.GetAt(2)->GetErasedMark(), 2);
  CRuvMemFile none;
  EXPECT_FALSE(c.WriteFromId(none, 5));

  // The list has room for two. Append with false borrows the entity itself, with true it stores a
  // copy, hence the different pointer; when the list is full it returns -1.
  CQvxCurves scratch(CQvxCurves::ScratchTag{}, 2);
  EXPECT_EQ(scratch.Append(c.GetAt(0), false), 0);
  EXPECT_EQ(scratch.Append(c.GetAt(1), true), 1);
  EXPECT_NE(scratch.GetAt(1), c.GetAt(1));
  EXPECT_EQ(scratch.Append(c.GetAt(2), false), -1);
  scratch.RemoveAll();  // borrowed entities stay with their owner
  EXPECT_EQ(c.GetCount(), 5);
  EXPECT_TRUE(c.GetAt(0)->IsClosed());
}

}  // namespace
