/*
 * Checks CAM tool records from bytes to geometry: lists are written, read back and compared,
 * outlines are built and measured, and values are converted for display and validated. A group
 * record holds a child list, so reading and writing recurse through the same list code. The
 * storage tests pass a list through a ByteWriter and a ByteReader into a second list, some with
 * bytes patched in between. Failed reads report through the user interaction, which a recorder
 * captures, while ValidateForPaths returns its message as a string that is empty when the tool is
 * usable.
 */
#include "cam/cam_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cam/cam_geometry.h"
#include "cam/new_cam_project_logic.h"
#include "cam/toolpath_dialog.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

CCamTool MakeTool(int type, double D) {
  CCamTool t;
  t.type = type;
  t.D = D;
  t.description = "T" + std::to_string(type);
  return t;
}

// Comparing these buffers also covers stored fields that no expectation names.
std::vector<uint8_t> Bytes(const CCamToolList& list) {
  platform::ByteWriter out;
  list.Write(out);
  return out.TakeBuffer();
}

TEST(CamTool, DefaultGroupRoundTripsWithAnEmptyChildList) {
  CCamToolList list;
  list.AddNew();
  const auto bytes = Bytes(list);
  // List version and count 1, then the record: version, two empty texts,
  // type -1, two flags, and its own list block with count 0.
  platform::ByteReader in(bytes);
  CCamToolList back;
  ASSERT_TRUE(back.Read(in, "mem"));
  ASSERT_EQ(back.GetCount(), 1);
  const CCamTool& g = *back.GetAt(0);
  EXPECT_EQ(g.type, CCamTool::kGroup);
  EXPECT_EQ(g.children->GetCount(), 0);
  EXPECT_TRUE(g.IsSameTool(CCamTool()));
  EXPECT_EQ(Bytes(back), bytes);
  // Texts are stored as a 4-byte length and their characters, so a version such as v1.00 takes 9
  // bytes and an empty text 4. The sum is 45; a new stored field ahead of the child list shifts
  // it.
  const size_t childCountAt = 9 + 4 + 9 + 4 + 4 + 4 + 2 + 9;
  int32_t childCount = -1;
  std::memcpy(&childCount, bytes.data() + childCountAt, 4);
  EXPECT_EQ(childCount, 0);
}

TEST(CamTool, NestedTreeAndEveryFieldRoundTrip) {
  CCamToolList list;
  CCamTool* group = list.AddNew();
  group->description = "Mills";
  group->expanded = 1;
  CCamTool tool = MakeTool(CCamTool::kRadiusedEngraving, 6.35);
  tool.notes = "carbide";
  tool.selected = 1;
  tool.toolNumber = 7;
  tool.rateUnits = 4;
  tool.R = 0.5, tool.A = 30, tool.stepdown = 1.5, tool.stepover = 2, tool.feedRate = 20;
  tool.reserved1 = 3.5, tool.reservedInt = 9, tool.reserved2 = -1;
  group->children->AddCopy(tool);
  platform::testing::TempDir dir;
  const std::string path = dir.File("tools.too");
  ASSERT_TRUE(list.SaveFile(path));
  CCamToolList back;
  ASSERT_TRUE(back.LoadFile(path));
  ASSERT_EQ(back.GetCount(), 1);
  const CCamTool* child = back.GetAt(0)->children->GetAt(0);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->IsSameTool(tool));
  EXPECT_EQ(child->selected, 1);
  EXPECT_EQ(child->reservedInt, 9);
  EXPECT_EQ(child->reserved1, 3.5);
  EXPECT_EQ(Bytes(back), Bytes(list));
  back.ClearSelected();
  EXPECT_EQ(back.GetAt(0)->children->GetAt(0)->selected, 0);
}

TEST(CamTool, OutlinesAndCuttingWidths) {
  CCamTool ball = MakeTool(CCamTool::kBallNose, 6);
  CQvxCurves drawing;
  ball.BuildOutline(drawing);
  const CRectD box = drawing.GetExtents(false);
  EXPECT_NEAR(box.Width(), 6, 1e-6);
  EXPECT_NEAR(box.Height(), 6, 1e-6);
  // At depth 1.5 the ball of radius 3 is cut 1.5 below its centre, so half the width is sqrt(9 -
  // 2.25), about 2.598, and the width about 5.196. A true last argument asks for the result in
  // inches.
  EXPECT_NEAR(ball.GetCuttingWidth(1.5, false), 2 * std::sqrt(9 - 2.25), 1e-3);
  EXPECT_NEAR(ball.GetCuttingWidth(10, false), 6, 1e-6);  // above the profile: the extents
  EXPECT_NEAR(ball.GetCuttingWidth(1.5, true), 2 * std::sqrt(9 - 2.25) / 25.4, 1e-4);

  CCamTool vbit = MakeTool(CCamTool::kVBit, 10);
  // For a V-bit, A spans both sides: 90 leaves 45 each side, so a radius of 5 gives a flute of 5,
  // and depth 2 a width of 4. The flat engraver further down takes A as the angle of one side.
  vbit.A = 90;
  EXPECT_NEAR(vbit.ComputeFluteLength(), 5, 1e-9);
  EXPECT_NEAR(vbit.GetCuttingWidth(2, false), 4, 1e-6);

  CCamTool slot = MakeTool(CCamTool::kSlotDrill, 8);
  EXPECT_NEAR(slot.GetCuttingWidth(0.5, false), 8, 1e-6);

  CCamTool tooRound = MakeTool(CCamTool::kRadiusedSlotDrill, 6);
  // A corner radius of 3.5 exceeds half the diameter, 3, so no profile exists and BuildOutline
  // adds nothing.
  tooRound.R = 3.5;
  CQvxCurves none;
  tooRound.BuildOutline(none);
  EXPECT_EQ(none.GetCount(), 0);

  CCamTool flat = MakeTool(CCamTool::kFlatEngraving, 10);
  flat.A = 45, flat.F = 1;
  // The cone from (1, 0) at 45 degrees meets x = 5 at height 4.
  EXPECT_NEAR(flat.ComputeFluteLength(), 4, 1e-9);
}

TEST(CamTool, EveryTypeWithSoundParametersHasAnOutline) {
  // Groups have type -1 and so stay out of this loop. The outline must span the full diameter of
  // 20 whatever the shape.
  for (int type = 0; type < CCamTool::kTypeCount; ++type) {
    CCamTool t = MakeTool(type, 20);
    t.R = 2, t.A = 30, t.F = 1, t.d = 4, t.s = 1, t.H = 8, t.h = 2;
    if (type == CCamTool::kRaisedPanelCove) t.R = 9;  // the arc must reach the rim
    CQvxCurves drawing;
    t.BuildOutline(drawing);
    EXPECT_GE(drawing.GetCount(), 2) << "type " << type;
    EXPECT_NEAR(drawing.GetExtents(false).Width(), 20, 1e-6) << "type " << type;
  }
}

TEST(CamTool, DisplayConversions) {
  CCamTool t;
  // The factors are 1, 60, 60/1000, 1/25.4, 60/25.4 and 60/(25.4 * 12). Some are rounded in the
  // table, hence the tolerance of 1e-4 against 1e-12 for the round trip.
  const struct { int units; double shown; } rates[] = {
      {0, 1}, {1, 60}, {2, 0.06}, {3, 1 / 25.4}, {4, 2.3622}, {5, 0.19685039370078738}};
  for (const auto& r : rates) {
    t.rateUnits = r.units;
    EXPECT_NEAR(t.RateToDisplay(1), r.shown, 1e-4) << r.units;
    EXPECT_NEAR(t.RateFromDisplay(t.RateToDisplay(1)), 1, 1e-12) << r.units;
  }
  t.lengthUnits = 1;
  EXPECT_DOUBLE_EQ(t.LengthToDisplay(25.4), 1);
  EXPECT_DOUBLE_EQ(t.LengthFromDisplay(2), 50.8);
}

TEST(CamTool, NewerVersionIsRefusedNamingTheFile) {
  platform::testing::RecordingUserInteraction ui;
  platform::ByteWriter out;
  out.WriteString("v1.01");
  out.WriteI32(0);
  platform::ByteReader in(out.Buffer());
  CCamToolList list;
  list.AddNew();
  EXPECT_FALSE(list.Read(in, "/x/new.too"));
  EXPECT_TRUE(ui.Saw("/x/new.too"));
  EXPECT_TRUE(ui.Saw("invalid format version"));

  // A newer child record stops the read; the records before it stay.
  CCamToolList two;
  two.AddNew()->description = "kept";
  two.AddNew();
  auto bytes = Bytes(two);
  platform::ByteWriter one;
  CCamTool().Write(one);
  // The second record is the last in the buffer and has the size of a default tool's. It begins
  // with its version text, 4 bytes of length and 5 characters, so offset 8 is the final digit. The
  // assert below catches a layout change before the wrong byte is patched.
  const size_t lastDigit = bytes.size() - one.Size() + 8;
  ASSERT_EQ(bytes[lastDigit], '0');
  bytes[lastDigit] = '1';
  platform::ByteReader in2(bytes);
  CCamToolList back;
  EXPECT_FALSE(back.Read(in2, "t.too"));
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back.GetAt(0)->description, "kept");
}

TEST(CamTool, DamagedCountsAndDepthsAreBounded) {
  {
    platform::ByteWriter out;
    out.WriteString("v1.00");
    out.WriteI32(2000000000);
    platform::ByteReader in(out.Buffer());
    CCamToolList list;
    EXPECT_FALSE(list.Read(in, "big.too"));
    EXPECT_EQ(list.GetCount(), 0);
  }
  {
    // Groups nested thousands deep, each claiming one child: refused, no stack overflow.
    platform::ByteWriter out;
    // Each pass writes 36 bytes: a list header claiming one record, then a group record whose
    // child list is the next pass. A count of one is plausible at each level, so checking counts
    // alone would let the recursion go on.
    for (int i = 0; i < 5000; ++i) {
      out.WriteString("v1.00");
      out.WriteI32(1);
      out.WriteString("v1.00");
      out.WriteString("");
      out.WriteString("");
      out.WriteI32(-1);
      out.WriteU8(0);
      out.WriteU8(0);
    }
    // Spare bytes keep the innermost levels from simply running out of data.
    std::vector<uint8_t> pad(200000, 0);
    out.WriteBytes(pad);
    platform::ByteReader in(out.Buffer());
    CCamToolList list;
    EXPECT_FALSE(list.Read(in, "deep.too"));
  }
}

TEST(CamTool, ValidationNamesTheToolAndTheValue) {
  CCamTool t = MakeTool(CCamTool::kSlotDrill, 6);
  t.description = "Slot 6";
  t.stepdown = 1, t.stepover = 2;
  EXPECT_EQ(t.ValidateForPaths(), "");
  t.stepover = 0;
  EXPECT_NE(t.ValidateForPaths().find("Slot 6"), std::string::npos);
  EXPECT_NE(t.ValidateForPaths().find("stepover"), std::string::npos);
  // The stepover is repaired first, so the diameter is the one fault left to report.
  t.stepover = 2, t.D = -1;
  EXPECT_NE(t.ValidateForPaths().find("diameter"), std::string::npos);
}

// The refusals are the language's texts, filled with the name as typed.
TEST(CamTool, ValidationSpeaksTheCataloguesLanguage) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("it.tsv", "2197000\tX\tL'utensile '%s' non ha diametro (%s).\n")));
  CCamTool t = MakeTool(CCamTool::kSlotDrill, 6);
  // The name itself holds a %s. It has to go in as plain text, because expanding the filled
  // message again would treat it as another placeholder.
  t.description = "Fresa %s 6";
  t.stepdown = 1, t.stepover = 2, t.D = 0;
  const std::string message = t.ValidateForPaths();
  // The loaded catalogue outlives the call, so it is cleared before the expectation and later
  // tests get their usual texts back; message is already a copy.
  platform::ClearCatalogue();
  EXPECT_EQ(message, "L'utensile 'Fresa %s 6' non ha diametro (0).");
}

// Values no machine has stop the read with the file and the field named;
// the records before stay, so a save can ask before dropping the rest.
TEST(CamTool, ValuesOutOfAnyRangeAreRefusedWhereTheyAreRead) {
  // A pointer to member lets one loop spoil a different field per case; named is the word expected
  // in the message, which for D is "shape".
  struct Case {
    const char* what;
    double CCamTool::*field;
    double value;
    const char* named;
  };
  // 1.8e156 is finite, but its square would overflow a double, so a test for infinity alone does
  // not catch it.
  const Case cases[] = {{"huge diameter", &CCamTool::D, 1.8e156, "shape"},
                        {"not a number", &CCamTool::stepdown, std::nan(""), "stepdown"},
                        {"infinite feed", &CCamTool::feedRate, HUGE_VAL, "feed rate"},
                        {"angle past a turn", &CCamTool::A, 720, "angle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCamToolList list;
    list.AddCopy(MakeTool(CCamTool::kSlotDrill, 6));
    CCamTool bad = MakeTool(CCamTool::kSlotDrill, 6);
    bad.*c.field = c.value;
    list.AddCopy(bad);
    platform::ByteWriter out;
    list.Write(out);
    platform::testing::RecordingUserInteraction ui;
    platform::ByteReader in(out.Buffer());
    CCamToolList back;
    EXPECT_FALSE(back.Read(in, "shop.too"));
    EXPECT_EQ(back.GetCount(), 1);
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_NE(ui.Texts()[0].find("shop.too"), std::string::npos) << ui.Texts()[0];
    EXPECT_NE(ui.Texts()[0].find(c.named), std::string::npos) << ui.Texts()[0];
  }
  // The dialog's floor holds for paths too: a denormal diameter cuts nothing.
  CCamTool tiny = MakeTool(CCamTool::kSlotDrill, 2e-317);
  tiny.stepdown = 1, tiny.stepover = 1;
  EXPECT_NE(tiny.ValidateForPaths().find("diameter"), std::string::npos);
}

TEST(CamTool, ShippedDefaultDatabaseLoads) {
  const std::string path = std::string(VELKOR_INSTALL_DATA_DIR) + "/InstToolsDB/Default.too";
  ASSERT_TRUE(std::filesystem::exists(path)) << "missing " << path;
  CCamToolList list;
  ASSERT_TRUE(list.LoadFile(path));
  ASSERT_GT(list.GetCount(), 0);
  int tools = 0;
  for (int i = 0; i < list.GetCount(); ++i)
    for (int k = 0; k < list.GetAt(i)->children->GetCount(); ++k) {
      const CCamTool& t = *list.GetAt(i)->children->GetAt(k);
      EXPECT_EQ(t.ValidateForPaths(), "") << t.description;
      ++tools;
    }
  EXPECT_GT(tools, 0);
}

}  // namespace

namespace {

// The CAM conversions between millimetres and inches are the units of
// measure's, correctly rounded; values chosen where a rounded factor or a
// division by 25.4 lands one unit in the last place away.
TEST(CamInchConversions, AreTheUnitsOfMeasures) {
  CCamTool inchTool;
  inchTool.lengthUnits = 1;
  for (const double mm : {0.001, 0.01, 0.1, 10.0, 12.7, 5.0}) {
    SCOPED_TRACE(mm);
    // These compare for exact equality, since a tolerance would hide the last-place difference the
    // values are chosen to expose.
    EXPECT_EQ(inchTool.LengthToDisplay(mm), MillimetresToInches(mm));
    EXPECT_EQ(cam::MmToUnits(mm, true), MillimetresToInches(mm));
    EXPECT_EQ(cam::UnitsToMm(mm, true), InchesToMillimetres(mm));
    EXPECT_EQ(cam::ToolpathLengthFromShown(mm, true), InchesToMillimetres(mm));
    const double typed[4] = {mm, mm, mm, mm};
    EXPECT_EQ(cam::ConvertForUnit(typed, kMMPerInch).values[0], MillimetresToInches(mm));
  }
}

}  // namespace
