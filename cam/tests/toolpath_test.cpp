/*
 * Checks how a toolpath gets to bytes and back, alone, as a template file and as a section of a
 * saved drawing, and how tools and pass counts are validated. MakeToolpath builds the sample
 * record and Bytes turns it into a buffer, which the tests then compare, shorten or patch at fixed
 * offsets to imitate older, newer and damaged data. Those offsets rest on strings being a
 * four-byte length followed by the characters. The last two tests go through CCamDrawing and need
 * the fixture, because the section factory and the folders are static settings that must be put
 * back afterwards.
 */
#include "cam/toolpath.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <filesystem>

#include "drawing/qvx_curves.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Fills the clearance and drilling fields whatever the kind, so a test can tell a field the record
// left out from one it carried. Names "Path 1" to "Path 4" have the same length, so the name never
// accounts for a difference in record size.
CToolpath MakeToolpath(int kind) {
  CToolpath t;
  t.kind = kind;
  t.name = "Path " + std::to_string(kind);
  t.entityIds = {4, 2, 9};
  t.tool.type = CCamTool::kSlotDrill;
  t.tool.D = 6, t.tool.stepdown = 2, t.tool.stepover = 2.5;
  t.startDepth = 0.5, t.finalDepth = 6, t.allowance = 0.2, t.tolerance = 0.01, t.safeZ = 20;
  t.homeX = 1, t.homeY = 2, t.homeZ = 30;
  t.clearanceStrategy = 1, t.hatchAngle = 0.3;
  t.drillClearance = 2, t.drillPeck = 1, t.drillCentres = 0, t.drillVertices = 1;
  t.preDrilling = 1, t.plungeClearance = 3, t.preDrillTool.D = 3;
  t.rapidOptimised = 1, t.cornerOvercut = 1;
  return t;
}

// Comparing two of these buffers covers whatever Write puts out, without listing the fields in the
// test.
std::vector<uint8_t> Bytes(const CToolpath& t) {
  platform::ByteWriter out;
  t.Write(out);
  return out.TakeBuffer();
}

TEST(Toolpath, KindFieldsAreWrittenOnlyForTheirKind) {
  // Kind 1 and 3 carry neither the clearance nor the drilling fields: reading
  // them back leaves those at the reader's values. Kinds 2 and 4 carry theirs.
  const size_t base = Bytes(MakeToolpath(CToolpath::kProfile)).size();
  // The extra column counts bytes beyond a kind 1 record, which is the base.
  const struct { int kind; size_t extra; } kinds[] = {{1, 0}, {2, 12}, {3, 0}, {4, 20}};
  for (const auto& k : kinds) {
    const CToolpath t = MakeToolpath(k.kind);
    const auto bytes = Bytes(t);
    EXPECT_EQ(bytes.size(), base + k.extra) << k.kind;
    CToolpath back;
    // 9 and 7 differ from the 0.3 and 1 that MakeToolpath writes. If they are still there after
    // Read, the record did not carry those fields.
    back.hatchAngle = 9, back.drillVertices = 7;
    platform::ByteReader in(bytes);
    ASSERT_EQ(back.Read(in, "mem"), 1) << k.kind;
    EXPECT_EQ(back.hatchAngle, k.kind == 2 ? 0.3 : 9) << k.kind;
    EXPECT_EQ(back.drillVertices, k.kind == 4 ? 1 : 7) << k.kind;
    EXPECT_EQ(back.entityIds, t.entityIds);
    EXPECT_TRUE(back.tool.IsSameTool(t.tool));
    EXPECT_EQ(back.homeZ, 30);
    EXPECT_EQ(back.cornerOvercut, 1);
    EXPECT_EQ(Bytes(back).size(), bytes.size());
  }
}

TEST(Toolpath, OlderRecordHasNoFlagsAndNewerIsRefused) {
  auto bytes = Bytes(MakeToolpath(CToolpath::kProfile));
  // The version takes bytes 0 to 8: four for the length, then "v1.01". Index 8 is therefore its
  // last digit.
  bytes[8] = '0';  // "v1.00"
  // The eight bytes cut off are the two flags, rapidOptimised and cornerOvercut, which a v1.00
  // record ends without.
  bytes.resize(bytes.size() - 8);
  CToolpath back;
  back.rapidOptimised = 5, back.cornerOvercut = 6;
  {
    platform::ByteReader in(bytes);
    ASSERT_EQ(back.Read(in, "old.pt1"), 1);
    EXPECT_EQ(back.rapidOptimised, 5);
    EXPECT_EQ(back.cornerOvercut, 6);
    EXPECT_EQ(back.name, "Path 1");
  }
  platform::testing::RecordingUserInteraction ui;
  bytes[8] = '2';  // "v1.02"
  CToolpath untouched;
  // A refused Read must leave the object as it was, so the name is a marker that any partial
  // assignment would overwrite.
  untouched.name = "mine";
  platform::ByteReader in(bytes);
  EXPECT_EQ(untouched.Read(in, "new.pt1"), 0);
  EXPECT_EQ(untouched.name, "mine");
  EXPECT_TRUE(ui.Saw("new.pt1"));
  // A short record changes nothing either.
  auto shortBytes = Bytes(MakeToolpath(CToolpath::kDrilling));
  // Half a record still has a readable version, so the refusal comes from running out of bytes and
  // not from the version.
  shortBytes.resize(shortBytes.size() / 2);
  platform::ByteReader cut(shortBytes);
  EXPECT_EQ(untouched.Read(cut, "cut.pt4"), 0);
  EXPECT_EQ(untouched.name, "mine");
  EXPECT_TRUE(untouched.entityIds.empty());
}

TEST(Toolpath, DamagedCountsAreRefusedBeforeAllocating) {
  // The entity id count sits after the version, the name and three integers.
  auto bytes = Bytes(MakeToolpath(CToolpath::kProfile));
  // 9 bytes of version, 4 + 6 for the length and text of "Path 1", and 12 for three integers put
  // the count at byte 31.
  const size_t countAt = 9 + 4 + 6 + 12;
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + countAt, 4);
  // Proves that the offset really hits the count, since MakeToolpath gives three ids. A changed
  // layout stops the test here instead of damaging some other field.
  ASSERT_EQ(count, 3);
  // Two billion still fits a signed 32-bit integer, so a check for negative counts would let it
  // through. Only a comparison with the bytes left can refuse it before memory is reserved.
  count = 2000000000;
  std::memcpy(bytes.data() + countAt, &count, 4);
  platform::ByteReader in(bytes);
  CToolpath back;
  EXPECT_EQ(back.Read(in, "bad.pt1"), 0);
  EXPECT_TRUE(back.entityIds.empty());
  // A list claiming more toolpaths than its bytes hold.
  platform::ByteWriter list;
  list.WriteString("v1.00");
  list.WriteI32(1 << 30);
  platform::ByteReader listIn(list.Buffer());
  CToolpathList read;
  EXPECT_FALSE(read.Read(listIn, "bad.kv2"));
  EXPECT_EQ(read.GetCount(), 0);
}

// A new id is the largest id present plus one, so it depends on what is in the list now and not on
// what was ever handed out.
TEST(Toolpath, IdsAreLargestPlusOne) {
  CToolpathList list;
  EXPECT_EQ(list.AddNew()->id, 1);
  EXPECT_EQ(list.AddNew()->id, 2);
  EXPECT_EQ(list.AddNew()->id, 3);
  list.RemoveAt(2);
  EXPECT_EQ(list.AddNew()->id, 3);  // the largest, deleted, is reused
  list.RemoveAt(0);
  EXPECT_EQ(list.AddNew()->id, 4);  // a smaller one is not
  // The list holds ids 2, 3, 4 here. The copy of 2 gets the fresh id 5, and AddCopy returns its
  // index, not its id.
  const int copy = list.AddCopy(*list.GetAt(0));
  EXPECT_EQ(list.GetAt(copy)->id, 5);
  // Position -1 appends. Moving an entry keeps its id, so 2, 3, 4, 5 becomes 3, 4, 5, 2.
  list.Insert(-1, list.Detach(0));
  EXPECT_EQ(list.GetAt(list.GetCount() - 1)->id, 2);
  EXPECT_EQ(list.FindById(3), list.GetAt(0));
  EXPECT_EQ(list.FindById(42), nullptr);
}

TEST(Toolpath, TemplatesRoundTripForEveryKind) {
  platform::testing::TempDir dir;
  for (int kind = 1; kind <= 4; ++kind) {
    const CToolpath t = MakeToolpath(kind);
    // The extension depends on the kind, so the four templates land in four separate files.
    const std::string path = dir.File("t" + std::string(CToolpath::TemplateExtension(kind)));
    ASSERT_EQ(t.SaveTemplate(path), 1);
    CToolpath back;
    ASSERT_EQ(back.LoadTemplate(path), 1);
    EXPECT_EQ(Bytes(back), Bytes(t)) << kind;
  }
  EXPECT_EQ(CToolpath::TemplateExtension(2), ".pt2");
  platform::testing::RecordingUserInteraction ui;
  CToolpath missing;
  EXPECT_EQ(missing.LoadTemplate(dir.File("none.pt1")), 0);
  EXPECT_TRUE(ui.Saw("none.pt1"));
}

TEST(Toolpath, ValidationRefusesToolsThatCannotCut) {
  CToolpath t = MakeToolpath(CToolpath::kProfile);
  // MakeToolpath turns pre-drilling on but gives that tool only a diameter. The other sizes are
  // filled in so that the test starts from two valid tools.
  t.preDrillTool.stepdown = 1, t.preDrillTool.stepover = 1;
  EXPECT_EQ(t.ValidateTools(), "");
  t.preDrillTool.D = 0;
  t.preDrillTool.description = "Pilot";
  EXPECT_NE(t.ValidateTools().find("Pilot"), std::string::npos);
  // With pre-drilling off the second tool is not checked, so its zero diameter no longer matters.
  t.preDrilling = 0;
  EXPECT_EQ(t.ValidateTools(), "");
  t.tool.stepdown = -1;
  EXPECT_NE(t.ValidateTools().find("stepdown"), std::string::npos);
  // A stepdown that would write passes without end is refused by name; the
  // most passes are still written.
  t.name = "Deep";
  t.startDepth = 0, t.finalDepth = 3;
  // Cutting 3 deep with this stepdown takes kMostPasses passes, the largest number still accepted.
  t.tool.stepdown = 3.0 / CToolpath::kMostPasses;
  EXPECT_EQ(t.ValidateTools(), "");
  // 3 / 0.000001 gives 3000000 passes, the number the message has to show beside the toolpath's
  // name.
  t.tool.stepdown = 1e-6;
  const std::string why = t.ValidateTools();
  EXPECT_NE(why.find("'Deep'"), std::string::npos) << why;
  EXPECT_NE(why.find("3000000"), std::string::npos) << why;
  // The quotient is about 6e61. Converting that to int is undefined in C++, so PassCount has to
  // stop at the largest int.
  EXPECT_EQ(CToolpath::PassCount(3, 4.66726e-62), std::numeric_limits<int>::max());
}

class CamDrawingToolpaths : public ::testing::Test {
 protected:
  CamDrawingToolpaths() {
    InstallToolpathSection();
    CCadDrawing::SetFolders(dir_.File("docs"), dir_.File("tmp"));
    std::filesystem::create_directories(dir_.File("docs"));
  }
  // This body runs before the members are destroyed, so the folders are reset while the temporary
  // directory still exists.
  ~CamDrawingToolpaths() override {
    CCadDrawing::SetFolders({}, {});
    CCamDrawing::SetToolpathSectionFactory({});
  }
  // Keeps the ids of the first and last curve, two entities known to be in the drawing, for use in
  // toolpaths.
  void Fill(CCamDrawing& d) {
    drawing::testing::FillDrawing(d);
    const CQvxCurves& c = *d.GetCollection();
    ids_ = {c.GetAt(0)->GetId(), c.GetAt(c.GetCount() - 1)->GetId()};
  }
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
  ScopedGeoTolerance tolerance_;
  std::vector<int32_t> ids_;
};

TEST_F(CamDrawingToolpaths, ListSectionRoundTripsAndDropsLostEntities) {
  CCamDrawing d;
  Fill(d);
  CToolpathList* list = GetToolpaths(d);
  ASSERT_NE(list, nullptr);
  for (int kind = 1; kind <= 4; ++kind) {
    CToolpath* t = list->AddNew();
    // Assigning a whole toolpath overwrites the id that AddNew gave, so it is kept and put back.
    const int id = t->id;
    *t = MakeToolpath(kind);
    t->id = id;
    // 999 is meant to match no entity and must be gone after loading. The other two are in reverse
    // order, which shows that dropping it does not sort the rest.
    t->entityIds = {ids_[1], 999, ids_[0]};
  }
  const std::string path = dir_.File("p.kv2");
  ASSERT_EQ(d.Save(path, false), 1);
  CCamDrawing back;
  ASSERT_EQ(back.Open(path, true, false), 1);
  CToolpathList* read = GetToolpaths(back);
  ASSERT_EQ(read->GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(read->GetAt(i)->id, i + 1);
    EXPECT_EQ(read->GetAt(i)->kind, i + 1);
    EXPECT_EQ(read->GetAt(i)->entityIds, (std::vector<int32_t>{ids_[1], ids_[0]}));
  }
}

TEST_F(CamDrawingToolpaths, RefusedListIsWrittenBackWhole) {
  CCamDrawing d;
  Fill(d);
  GetToolpaths(d)->AddNew()->kind = 1;
  platform::ByteWriter image;
  d.Write(image, false);
  auto bytes = image.TakeBuffer();
  // The section is the last thing in the file: make its version "v1.01".
  const size_t section = bytes.size() - (Bytes(*GetToolpaths(d)->GetAt(0)).size() + 13);
  // The section is a 9-byte version, a 4-byte count and one record, hence the 13 above. This
  // confirms that the offset lands on the last digit of "v1.00".
  ASSERT_EQ(bytes[section + 8], '0');
  bytes[section + 8] = '1';
  const std::string path = dir_.File("newer.kv2");
  {
    platform::ByteWriter w;
    w.WriteBytes(bytes);
    ASSERT_TRUE(w.SaveToFile(path));
  }
  CCamDrawing back;
  // A section of a newer version does not fail the drawing: Open still returns 1, with a message
  // and an empty list.
  ASSERT_EQ(back.Open(path, true, false), 1);
  EXPECT_TRUE(ui_.Saw("newer.kv2"));
  EXPECT_EQ(GetToolpaths(back)->GetCount(), 0);
  platform::ByteWriter again;
  back.Write(again, false);
  // The unread section must come back byte for byte, version included, or saving the drawing would
  // destroy toolpaths that were never shown.
  EXPECT_EQ(again.Buffer(), bytes);
}

}  // namespace
