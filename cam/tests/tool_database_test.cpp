/*
 * Checks the tool database and the rules of the tool dialog. The database tests work on files in a
 * temporary folder: a path is looked up in the settings, opened, edited as a tree of groups and
 * tools, and saved. Questions and errors go to a recording user interaction, which keeps the
 * messages and hands out queued answers, so an answer must be pushed before the call that asks.
 * The dialog tests need no files and cover value checks, unit texts, shape rows and profiles.
 */
#include "cam/tool_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

namespace tid = platform::text_id;
using Saved = cam::ToolDatabase::SaveResult;

// Fills the six values that the check of OK looks at, so with a positive D a test can zero one
// field and know that this one is refused.
CCamTool ToolRecord(const std::string& name, int type, double D) {
  CCamTool t;
  t.description = name;
  t.type = type;
  t.D = D;
  t.stepdown = 1, t.stepover = 1, t.spindleSpeed = 10000, t.feedRate = 10, t.plungeRate = 5;
  return t;
}

struct ToolDatabaseTest : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // The callback is stored outside the fixture and captures it, so TearDown has to replace it
  // before dir is destroyed.
  void SetUp() override { cam::SetToolDatabaseFolder([this] { return dir.Path(); }); }
  void TearDown() override { cam::SetToolDatabaseFolder({}); }
  std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(ToolDatabaseTest, AFirstStartListsTheShippedDefaultToo) {
  std::string shipped = VELKOR_INSTALL_DATA_DIR;
    shipped += "/InstToolsDB/Default.too";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
  std::filesystem::copy_file(shipped, dir.File("Default.too"));
  // No settings file was written to this folder, so no database is chosen yet and the lookup falls
  // back to the default file.
  CSettingsFile settings(dir.File("VelkorFoam.INI"));
  const std::string path = cam::CurrentToolDatabasePath(settings);
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(dir.File("Default.too")));

  cam::ToolDatabase db;
  db.Open(path);
  EXPECT_TRUE(db.LoadedWhole());
  EXPECT_FALSE(db.Changed());
  ASSERT_EQ(db.Top().GetCount(), 2);
  EXPECT_EQ(db.Top().GetAt(0)->description, "End mills");
  EXPECT_GT(db.Top().GetAt(0)->children->GetCount(), 0);

  // A chosen database is remembered in place of the default.
  CCamToolList other;
  other.AddCopy(ToolRecord("Mine", 1, 4));
  ASSERT_TRUE(other.SaveFile(dir.File("Mine.too")));
  // SwitchTo opens the file and also records its path in the settings, which is why the lookup on
  // the same settings now returns it.
  db.SwitchTo(dir.File("Mine.too"), settings);
  EXPECT_EQ(cam::CurrentToolDatabasePath(settings), dir.File("Mine.too"));
  ASSERT_EQ(db.Top().GetCount(), 1);
  EXPECT_EQ(db.Top().GetAt(0)->description, "Mine");
}

TEST_F(ToolDatabaseTest, ADatabaseReadOnlyInPartIsSavedOnlyAfterTheUserAgrees) {
  CCamToolList list;
  for (const char* name : {"A", "B", "C"}) list.AddCopy(ToolRecord(name, 1, 3));
  const std::string path = dir.File("Cut.too");
  ASSERT_TRUE(list.SaveFile(path));
  // The third record claims a newer version: the read stops after two.
  std::vector<char> bytes = FileBytes(path);
  const std::string version = "v1.00";
  size_t at = 0;
  // The search goes on from one past the last hit, so after six rounds the position is that of the
  // sixth mark, which belongs to the third record. Changing the character at offset 4 makes it
  // v1.01 and keeps the length, so the records before it still read.
  for (int seen = 0; seen < 6; ++seen) at = std::string(bytes.begin(), bytes.end()).find(version, seen ? at + 1 : 0);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 4] = '1';
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::vector<char> newer = FileBytes(path);

  cam::ToolDatabase db;
  db.Open(path);
  EXPECT_FALSE(db.LoadedWhole());
  EXPECT_EQ(db.Top().GetCount(), 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("invalid format version"));
  // Opening gave the first message, so the question is the second. Saving now would drop the
  // record that was not read, hence No must leave the file byte for byte as it was.
  ui.answers.push_back(platform::Answer::No);
  EXPECT_EQ(db.Confirm(db.Top().GetAt(0)), Saved::Declined);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[1].text.find("not read completely"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find(path), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("(2 records"), std::string::npos);
  EXPECT_EQ(FileBytes(path), newer) << "refused: the file stays as it was";

  ui.answers.push_back(platform::Answer::Yes);
  // After Yes the two records that were read replace the file. The third is gone, and the next
  // opening finds a whole database of two.
  EXPECT_EQ(db.Save(), Saved::Saved);
  cam::ToolDatabase again;
  again.Open(path);
  EXPECT_TRUE(again.LoadedWhole());
  EXPECT_EQ(again.Top().GetCount(), 2);

  // A whole database saves without a question; a missing one is created.
  ui.messages.clear();
  EXPECT_EQ(again.Save(), Saved::Saved);
  cam::ToolDatabase fresh;
  fresh.Open(dir.File("New.too"));
  // A file that does not exist counts as read whole; otherwise the first save of a new database
  // would ask the question about an incomplete one.
  EXPECT_TRUE(fresh.LoadedWhole());
  // The pointer is used after another tool has been added, so a record must keep its address while
  // the list grows.
  CCamTool* kept = fresh.Add(nullptr, ToolRecord("Kept", 0, 6));
  fresh.Add(nullptr, ToolRecord("Other", 0, 6))->selected = 1;
  // Confirm moves the selection to the given tool before it saves: Other was marked by hand above
  // and is read back with 0.
  EXPECT_EQ(fresh.Confirm(kept), Saved::Saved);
  EXPECT_TRUE(ui.messages.empty());
  CCamToolList back;
  ASSERT_TRUE(back.LoadFile(dir.File("New.too")));
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetAt(0)->selected, 1) << "the next opening selects it again";
  EXPECT_EQ(back.GetAt(1)->selected, 0);
}

TEST_F(ToolDatabaseTest, TreeEditsAskBeforeDroppingChildren) {
  cam::ToolDatabase db;
  db.Open(dir.File("T.too"));
  CCamTool group;
  group.description = "Mills";
  CCamTool* g = db.Add(nullptr, group);
  db.Add(g, ToolRecord("Slot", 1, 3));
  // The copy is placed after its original, so index 0 is still g when it is removed below. From
  // then on g must not be used, and the test goes on with the copy.
  CCamTool* copy = db.Copy(nullptr, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, g);
  ASSERT_EQ(copy->children->GetCount(), 1);
  EXPECT_NE(copy->children->GetAt(0), g->children->GetAt(0)) << "a deep copy";

  ui.answers.push_back(platform::Answer::No);
  EXPECT_FALSE(db.Remove(nullptr, 0));
  EXPECT_EQ(db.Top().GetCount(), 2);
  EXPECT_TRUE(ui.Saw("childrens items"));
  ui.answers.push_back(platform::Answer::Yes);
  EXPECT_TRUE(db.Remove(nullptr, 0));
  EXPECT_EQ(db.Top().GetCount(), 1);
  ui.messages.clear();
  // The first argument is the parent, so index 0 now counts among the copy's children.
  EXPECT_TRUE(db.Remove(copy, 0)) << "a tool goes without a question";
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(db.Changed());
}

TEST(ToolDialogLogic, OkRefusesTheFirstValueBelowTheFloor) {
  struct Case {
    // A pointer to member lets one loop zero a different field of a fresh record in each round.
    double CCamTool::* field;
    int message, control;
  };
  const Case cases[] = {
      {&CCamTool::D, tid::kToolDiameterZero, 2173},          {&CCamTool::stepdown, tid::kToolStepDownZero, 2174},
      {&CCamTool::stepover, tid::kToolStepOverZero, 2179},   {&CCamTool::spindleSpeed, tid::kToolSpindleSpeedZero, 2180},
      {&CCamTool::feedRate, tid::kToolFeedRateZero, 2181},   {&CCamTool::plungeRate, tid::kToolPlungeRateZero, 2182},
  };
  EXPECT_FALSE(cam::CheckToolValues(ToolRecord("ok", 1, 3)));
  for (const auto& c : cases) {
    CCamTool t = ToolRecord("t", 1, 3);
    t.*(c.field) = 0;
    const auto error = cam::CheckToolValues(t);
    ASSERT_TRUE(error) << c.control;
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->control, c.control);
  }
  EXPECT_EQ(platform::LoadText(cam::CheckToolValues(ToolRecord("t", 1, 0))->message),
            "Error: Diameter must be greater than 0.0");
  // The diameter comes first even when everything is zero.
  CCamTool zero;
  zero.type = 0;
  EXPECT_EQ(cam::CheckToolValues(zero)->message, tid::kToolDiameterZero);
}

TEST(ToolDialogLogic, PanelTextsFollowTheToolsUnits) {
  CCamTool t = ToolRecord("Panel", CCamTool::kRaisedPanelStraight, 6);
  t.toolNumber = 7;
  // A stored rate of 1 is shown as 60 per minute, so rates are held per second. Changing the units
  // alters the text and not the stored value: 60 / 25.4 gives 2.362 and 6 / 25.4 gives 0.2362.
  t.feedRate = 1;
  t.rateUnits = 1;
  cam::ToolPanelTexts p = cam::DescribeTool(t);
  EXPECT_EQ(p.typeName, "Raised Panel Straight");
  EXPECT_EQ(p.number, "7");
  EXPECT_EQ(p.diameter, "6.00 mm");
  EXPECT_EQ(p.spindle, "10000 rpm");
  EXPECT_EQ(p.feed, "60.00 mm/min");
  t.lengthUnits = 1, t.rateUnits = 4;
  p = cam::DescribeTool(t);
  EXPECT_EQ(p.diameter, "0.2362 inches");
  EXPECT_EQ(p.feed, "2.362 inch/min");
  // These decimals are separate from those of the panel: a length in inches gets 5 here but 4 in
  // the text above.
  EXPECT_EQ(cam::ToolLengthDecimals(t), 5);
  t.rateUnits = 3;
  EXPECT_EQ(cam::ToolRateDecimals(t), 4);
  CCamTool group;
  group.description = "G";
  EXPECT_EQ(cam::DescribeTool(group).typeName, "");
  // A record whose type was never set is a group, with no type name and image 0; the tool of type
  // 0 takes image 1.
  EXPECT_EQ(cam::ToolTreeImage(group), 0);
  EXPECT_EQ(cam::ToolTreeImage(t), 8);
  EXPECT_EQ(cam::ToolTreeImage(ToolRecord("b", 0, 1)), 1);
}

TEST(ToolDialogLogic, EachTypeShowsItsShapeRows) {
  // The index is the tool type, so the table needs an entry for each type below kTypeCount; a new
  // type has to be entered here too.
  const std::vector<size_t> counts = {0, 0, 1, 2, 3, 3, 4, 2, 3, 2, 4, 2, 4};
  for (int type = 0; type < CCamTool::kTypeCount; ++type)
    EXPECT_EQ(cam::ToolShapeRows(type).size(), counts[static_cast<size_t>(type)]) << type;
  const auto vbit = cam::ToolShapeRows(CCamTool::kVBit);
  EXPECT_TRUE(vbit[0].angle);
  EXPECT_TRUE(vbit[1].computed);
  EXPECT_EQ(vbit[1].field, &CCamTool::C);
  // The profile of a 6 mm ball nose spans 6 by 6; a radiused slot drill with
  // R above D/2 has none.
  double left = 1e9, right = -1e9, top = -1e9;
  // The limits start far outside, so a profile without points fails the width check instead of
  // passing it.
  for (const auto& line : cam::ToolProfilePolylines(ToolRecord("b", 0, 6)))
    for (const CPoint2D& p : line) left = std::min(left, p.x), right = std::max(right, p.x), top = std::max(top, p.y);
  EXPECT_NEAR(right - left, 6, 1e-6);
  EXPECT_NEAR(top, 6, 1e-6);
  CCamTool bad = ToolRecord("r", CCamTool::kRadiusedSlotDrill, 4);
  // D is 4, so the largest radius that fits is 2.
  bad.R = 3;
  EXPECT_TRUE(cam::ToolProfilePolylines(bad).empty());
}

}  // namespace
