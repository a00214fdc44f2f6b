/*
 * Checks the wizard's decisions without opening a window: small box-shaped parts go in, and the
 * refusals, sizes, heights, nested sheets and document titles that come out are compared with
 * values that can be worked out by hand. The nesting cases share one path: MakeNestingJob turns
 * the checked parts into pieces, Run places them and BuildSheets draws the result, so Run has to
 * come before BuildSheets. The document cases pass sheets on through the global pending hand-over
 * slot. The last case writes settings with one file object and reads them back with another.
 */
#include "cam_export/export_cam_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cam/nesting.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/cam_drawing.h"
#include "drawing/drawing_services.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curve.h"
#include "project/tests/job_fixture.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

using cam_export::CamPartKind;
using cam_export::ExportCamSettings;

// A region of w x h with its lower-left corner at (x, y).
void AddBox(CQvxCurves& c, double x, double y, double w, double h) {
  // AddNew returns an index and GetAt turns it into the entity, so the region is built in place
  // inside the collection. The rectangle is only a local pattern for it.
  CQvxCurve outline(-1);
  outline.MakeRectangle(CPoint2D(x, y), w, h, 0, 0);
  CQvxCurve& region = *c.GetAt(c.AddNew());
  region.MakeRegion(outline, false, false, 0);
}

// The box goes into source and split stays empty, so Outlines() returns the source until a case
// adds split entities itself.
std::unique_ptr<CCamPartItem> BoxPart(CamPartKind kind, double w, double h, double thickness = 3,
                                      std::string label = "P") {
  auto item = std::make_unique<CCamPartItem>();
  item->kind = kind;
  item->thickness = thickness;
  item->label = std::move(label);
  AddBox(item->source, 0, 0, w, h);
  return item;
}

// The result borrows raw pointers in the order of the vector. The items must outlive every use of
// them, so the owning vector has to be a local variable or a fixture member, not a temporary.
cam_export::CheckedParts Pointers(const std::vector<std::unique_ptr<CCamPartItem>>& items) {
  cam_export::CheckedParts out;
  for (const auto& i : items) out.push_back(i.get());
  return out;
}

// A root that has an item is a leaf and is passed over. The wing tip is such a root, so the
// expected list has five names although there are six kinds of part.
std::vector<std::string> RootTexts(const std::vector<cam_export::CamPartNode>& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes)
    if (n.depth == 0 && !n.item) out.push_back(n.text);
  return out;
}

// Groups carry a null item, so the pointer is tested before the kind is read.
int LeavesOf(const std::vector<cam_export::CamPartNode>& nodes, CamPartKind kind) {
  return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [&](const cam_export::CamPartNode& n) {
    return n.item && n.item->kind == kind;
  }));
}

TEST(ExportCamParts, ATreeListsTheBlocksRibsAndKeepsItsRootsWithoutBlocks) {
  WingTestEnv env;
  CProgetto wing(env.Archive(), "", 1);
  wing.NewMainDrawing();
  foam_test::BuildTwoPanelWing(wing);
  wing.Coperture.ApplyAll(false);
  wing.LeadingEdges.ApplyAll(false);
  wing.TrailingEdges.ApplyAll(false);
  wing.ApplyRibCustomizations();
  const std::vector<std::string> roots = {"Ribs", "Sheetings", "Nose templates", "Spaced Nose templates",
                                          "Shaped spars"};
  {
    const auto nodes = cam_export::CollectCamParts(wing);
    EXPECT_EQ(RootTexts(nodes), roots);
    // Two blocks, a root and a tip face each.
    ASSERT_EQ(LeavesOf(nodes, CamPartKind::Rib), 4);
    const auto first = std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.item != nullptr; });
    // The label ends in a space. The node's text adds " - Root side" to it, which gives the two
    // spaces in a row expected below.
    EXPECT_EQ(first->item->label, "R-1-R ");
    // Depth 0 is the root "Ribs", depth 1 the group of a block and depth 2 the rib face itself.
    EXPECT_EQ(first->depth, 2);
    EXPECT_NE(first->text.find("Rib R-1-R  - Root side"), std::string::npos) << first->text;
    EXPECT_GT(first->item->source.GetCount(), 0);
  }
  // Without blocks there is nothing to hang under the roots, yet the five root groups must still
  // be listed in the same order.
  wing.Blocchi.RemoveAll();
  const auto bare = cam_export::CollectCamParts(wing);
  EXPECT_EQ(RootTexts(bare), roots);
  EXPECT_EQ(LeavesOf(bare, CamPartKind::Rib), 0);
  EXPECT_EQ(LeavesOf(bare, CamPartKind::NoseTemplate), 0);
}

TEST(ExportCamParts, PageOneRefusesNothingCheckedAndOnlyKindsWithoutCopies) {
  ExportCamSettings s;
  s.copies[static_cast<int>(CamPartKind::Sheeting)] = 0;
  std::vector<std::unique_ptr<CCamPartItem>> sheetings;
  sheetings.push_back(BoxPart(CamPartKind::Sheeting, 10, 10));
  std::vector<std::unique_ptr<CCamPartItem>> mixed;
  mixed.push_back(BoxPart(CamPartKind::Sheeting, 10, 10));
  // The rib keeps its default of two copies. One checked leaf with copies is enough to let the
  // page go on, even beside a sheeting that has none.
  mixed.push_back(BoxPart(CamPartKind::Rib, 10, 10));
  EXPECT_EQ(cam_export::PartsPageRefusal({}, s), platform::text_id::kCamNoPartChecked);
  EXPECT_EQ(cam_export::PartsPageRefusal(Pointers(sheetings), s), 64725);
  EXPECT_EQ(cam_export::PartsPageRefusal(Pointers(mixed), s), 0);
}

TEST(ExportCamParts, MixedThicknessIsFoundInAnyOrderAndPartsWithoutCopiesDoNotCount) {
  const ExportCamSettings s;
  // The odd thickness stands last, first and in the middle. In {3, 4, 3} a matching part follows
  // the odd one, so a later match must not clear the mixed flag again.
  const std::array<std::array<double, 3>, 3> orders = {{{3, 3, 4}, {4, 3, 3}, {3, 4, 3}}};
  for (const auto& order : orders) {
    std::vector<std::unique_ptr<CCamPartItem>> items;
    for (double t : order) items.push_back(BoxPart(CamPartKind::Rib, 10, 10, t));
    double reference = 0;
    bool mixed = false;
    ASSERT_TRUE(cam_export::ReferenceThickness(Pointers(items), s, 1e-6, reference, mixed));
    EXPECT_TRUE(mixed) << order[0] << order[1] << order[2];
    // The reference is the first leaf's thickness and not the most frequent one: for {4, 3, 3} it
    // is 4.
    EXPECT_EQ(reference, order[0]);
  }
  ExportCamSettings noSpars = s;
  noSpars.copies[static_cast<int>(CamPartKind::ShapedSpar)] = 0;
  std::vector<std::unique_ptr<CCamPartItem>> items;
  items.push_back(BoxPart(CamPartKind::Rib, 10, 10, 3));
  items.push_back(BoxPart(CamPartKind::ShapedSpar, 10, 10, 4));
  double reference = 0;
  // The flag starts as true, so the check below passes only if the call itself writes false. The 4
  // mm spar has no copies and must not be compared with the 3 mm rib.
  bool mixed = true;
  ASSERT_TRUE(cam_export::ReferenceThickness(Pointers(items), noSpars, 1e-6, reference, mixed));
  EXPECT_FALSE(mixed);
}

TEST(ExportCamParts, MinimalSizeTakesTheLeastSpaceAndSwapsAQuarterTurn) {
  struct Case {
    double space;
    int rotation;
    double w, h, minW, minH;
  } cases[] = {
      {2, 0, 100, 20, 110, 30},    // below 5 mm the space is 5
      {10, 1, 100, 20, 40, 120},   // 90 degrees
      {10, 2, 100, 20, 120, 40},   // 180 degrees
      {10, 3, 100, 20, 40, 120},   // 270 degrees
  };
  for (const Case& c : cases) {
    ExportCamSettings s;
    s.space = c.space;
    s.rotationIndex = c.rotation;
    double w = 0, h = 0;
    // The used space is added on both sides of the part and a quarter turn then swaps the results.
    // Space 2 counts as 5, so 100 x 20 needs 110 x 30; space 10 gives 120 x 40, or 40 x 120 at 90
    // and 270 degrees.
    cam_export::MinimalMaterialSize(s, c.w, c.h, w, h);
    EXPECT_DOUBLE_EQ(w, c.minW) << c.space << " " << c.rotation;
    EXPECT_DOUBLE_EQ(h, c.minH) << c.space << " " << c.rotation;
  }
}

TEST(ExportCamParts, TheLargestPartCountsAKeptRibAsOneBoxAndSkipsKindsWithoutCopies) {
  ExportCamSettings s;
  std::vector<std::unique_ptr<CCamPartItem>> items;
  items.push_back(BoxPart(CamPartKind::Rib, 50, 10));
  AddBox(items.back()->source, 60, 0, 50, 10);  // the rib's second piece beside it
  items.push_back(BoxPart(CamPartKind::Sheeting, 300, 300));
  s.copies[static_cast<int>(CamPartKind::Sheeting)] = 0;
  double w = 0, h = 0;
  // The rib's boxes span 0 to 50 and 60 to 110, so kept together they are one piece 110 wide, gap
  // included. The 300 x 300 sheeting would win if its zero copies were ignored.
  ASSERT_TRUE(cam_export::LargestPartSize(Pointers(items), s, w, h));
  EXPECT_DOUBLE_EQ(w, 110);
  EXPECT_DOUBLE_EQ(h, 10);
  // Now each outline counts alone, so the widest piece is one box of 50.
  s.keepRibsTogether = 0;
  ASSERT_TRUE(cam_export::LargestPartSize(Pointers(items), s, w, h));
  EXPECT_DOUBLE_EQ(w, 50);
  EXPECT_FALSE(cam_export::LargestPartSize({}, s, w, h));
  // With no part to measure the sizes are overwritten with -1, so the 50 of the call before does
  // not linger.
  EXPECT_EQ(w, -1.0);
}

TEST(ExportCamParts, SafeZAddsTheThicknessOnlyForAnOriginOnTheBottomFace) {
  ExportCamSettings s;
  s.thickness = 5;
  // Index 4 means level 4 / 9 = 0, column 4 % 3 = 1 and row 4 / 3 = 1. Index 13 below has the same
  // column and row but level 1.
  s.originIndex = 4;  // bottom face, centre
  // With zero on the bottom face the stock reaches up to 5, so a clearance of 10 ends at 15. With
  // zero on the top face the thickness drops out and 10 stays 10.
  EXPECT_DOUBLE_EQ(cam_export::SafeZFromClearance(s, 10), 15);
  s.safeZ = 15;
  EXPECT_DOUBLE_EQ(cam_export::ClearanceFromSafeZ(s), 10);
  s.originIndex = 13;  // top face
  EXPECT_DOUBLE_EQ(cam_export::SafeZFromClearance(s, 10), 10);
  // A safe Z inside the stock is refused once the tools are set.
  s.originIndex = 4;
  s.safeZ = 4;
  // An empty description counts as no tool chosen. It has to be filled first, because the tool is
  // checked before the height.
  s.cuttingTool.description = "Mill 2";
  EXPECT_EQ(cam_export::CuttingPageRefusal(s), platform::text_id::kCamSafeZInsideStock);
  // The safe Z is still 4, below the stock's top at 5, but the missing tool is now the refusal
  // reported.
  s.cuttingTool.description.clear();
  EXPECT_EQ(cam_export::CuttingPageRefusal(s), platform::text_id::kCamUndefinedCuttingTool);
}

// The sheet of 200 x 100 with a space of 10 is small enough to tell by hand what fits. The ui
// member records the messages shown during a run and can answer its progress display with a
// cancel.
class ExportCamNesting : public ::testing::Test {
 protected:
  std::vector<std::unique_ptr<CCamPartItem>> items;
  ExportCamSettings s;
  platform::testing::RecordingUserInteraction ui;
  void SetUp() override {
    s.space = 10;
    s.width = 200;
    s.height = 100;
  }
};

TEST_F(ExportCamNesting, TwoCopiesThatFitNoSheetTogetherGiveTwoSheets) {
  // Side by side two ribs need at least 240 of the 200 width, and stacked at least 120 of the 100
  // height, so the second copy must open another sheet.
  items.push_back(BoxPart(CamPartKind::Rib, 120, 60, 3, "R"));  // two copies of a rib
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  ASSERT_EQ(job->pieces.size(), 2u);
  EXPECT_EQ(job->Run(), 0);
  EXPECT_EQ(job->pieces[0]->sheetIndex, 0);
  EXPECT_EQ(job->pieces[1]->sheetIndex, 1);
  CDrawingList sheets;
  job->BuildSheets(sheets, "Parts", "Labels", false, s.labelStyle);
  EXPECT_EQ(sheets.GetCount(), 2);
}

TEST_F(ExportCamNesting, ARibKeptTogetherIsOnePieceElseEachOutlineIsNamedByLetter) {
  items.push_back(BoxPart(CamPartKind::Rib, 40, 10, 3, "R"));
  AddBox(items.back()->source, 50, 0, 40, 10);
  // Index 0 is the rib kind. With a single copy the labels list shows only the split into
  // outlines, not repeated copies.
  s.copies[0] = 1;
  struct Case {
    int keep;
    std::vector<std::string> labels;
  } cases[] = {{1, {"R"}}, {0, {"R a", "R b"}}};
  for (const Case& c : cases) {
    s.keepRibsTogether = c.keep;
    auto job = cam_export::MakeNestingJob(Pointers(items), s);
    std::vector<std::string> labels;
    for (const auto& piece : job->pieces) labels.push_back(piece->label);
    EXPECT_EQ(labels, c.labels) << c.keep;
  }
  // A split rib is never kept together.
  s.keepRibsTogether = 1;
  // Once split holds entities, Outlines() returns them in place of the source. Both halves must be
  // nested as separate pieces although keepRibsTogether is 1.
  AddBox(items.back()->split, 0, 0, 40, 10);
  AddBox(items.back()->split, 50, 0, 40, 10);
  EXPECT_EQ(cam_export::MakeNestingJob(Pointers(items), s)->pieces.size(), 2u);
}

TEST_F(ExportCamNesting, BottomSidePutsTheFirstBoxAtHalfTheSpace) {
  items.push_back(BoxPart(CamPartKind::ShapedSpar, 30, 20));
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  job->Run();
  CDrawingList sheets;
  job->BuildSheets(sheets, "Parts", "Labels", false, s.labelStyle);
  ASSERT_EQ(sheets.GetCount(), 1);
  const CQvxCurves& c = *sheets.GetAt(0)->GetCollection();
  ASSERT_GE(c.GetCount(), 2);
  // Entity 0 is the outline of the sheet, so the first placed part is entity 1. Half of the space
  // of 10 puts its lower-left corner at 5, 5.
  const CRectD first = c.GetAt(1)->GetExtents();
  EXPECT_NEAR(first.left, 5, 1e-9);
  EXPECT_NEAR(first.bottom, 5, 1e-9);
}

TEST_F(ExportCamNesting, ASmallSheetAtLowShrinksTheStepToFiftyCells) {
  s.width = s.height = 40;
  s.nestingPrecision = 0;
  items.push_back(BoxPart(CamPartKind::Rib, 10, 10));
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  job->Run();
  // At the starting step of 4 a 40 mm sheet would have only 40 / 4 + 1 = 11 cells a side. The step
  // is therefore multiplied by 0.8 until there are at least 50.
  EXPECT_LT(job->step, 4.0);
  EXPECT_GE(job->columns, CNestingJob::kLeastCells);
  EXPECT_GE(job->rows, CNestingJob::kLeastCells);
  // The first shrink that reaches 50 cells: 40 / (4 x 0.8^7) + 1 is 48, 40 / (4 x 0.8^8) + 1 is 60.
  EXPECT_NEAR(job->step, 4 * std::pow(0.8, 8), 1e-12);
}

TEST_F(ExportCamNesting, PiecesThatFitNoSheetAreReportedWithTheirLabels) {
  items.push_back(BoxPart(CamPartKind::ShapedSpar, 500, 20, 3, "Spar-X"));
  items.push_back(BoxPart(CamPartKind::WingTip, 30, 20, 3, "Tip"));
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  // Run returns the number of pieces it could not place. The 500 mm spar is wider than the 200 mm
  // sheet, and each of its two default copies counts; the wing tip fits and must not be named.
  EXPECT_EQ(job->Run(), 2);  // both copies of the spar
  EXPECT_TRUE(ui.Saw("Spar-X")) << (ui.Texts().empty() ? "" : ui.Texts().back());
  EXPECT_FALSE(ui.Saw("Tip"));
}

TEST_F(ExportCamNesting, ACancelledRunPlacesNothing) {
  s.nestingPrecision = 3;
  // The cancel is set before Run, since the run asks for it while it works. Nothing may then count
  // as placed, so BuildSheets has no sheet to draw.
  ui.cancelProgress = true;
  items.push_back(BoxPart(CamPartKind::Rib, 20, 20));
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  job->Run();
  EXPECT_TRUE(job->cancelled);
  for (const auto& piece : job->pieces) EXPECT_EQ(piece->placed, 0);
  CDrawingList sheets;
  job->BuildSheets(sheets, "Parts", "Labels", false, s.labelStyle);
  EXPECT_EQ(sheets.GetCount(), 0);
}

TEST(ExportCamDocuments, OneSheetTakesTheProjectNameAndMoreAreNumberedFromOne) {
  EXPECT_EQ(cam_export::CamDocumentName("Wing", 1, 0), "Wing");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(cam_export::CamDocumentName("Wing", 3, i), "Wing_" + std::to_string(i + 1));
}

// Three sheets of one part and its label each.
void MakeSheets(CDrawingList& sheets) {
  for (int i = 0; i < 3; ++i) {
    CCadDrawing& d = *sheets.AddNewCadDrawing();
    d.Initialize({}, std::make_unique<CQvxCurves>());
    CQvxCurves& c = *d.GetCollection();
    AddBox(c, 0, 0, 300, 200);  // the sheet outline
    AddBox(c, 10, 10, 50, 20);
    CQvxCurve& label = *c.GetAt(c.AddNew());
    label.MakeSegment({12, 12}, {20, 12}, drawing::kKindLine);
    // The link holds the id of the part, not its index. Entity 1 is the part, as entity 0 is the
    // sheet outline.
    label.Work().partLink = c.GetAt(1)->GetId();
  }
}

TEST(ExportCamDocuments, AFailedSheetIsNamedAndLeavesNothingPendingWhileTheOthersOpen) {
  platform::testing::RecordingUserInteraction ui;
  CDrawingList sheets;
  MakeSheets(sheets);
  ExportCamSettings s;
  std::vector<std::string> titles;
  int call = 0;
  // The callback plays the part of the code that creates a document: it takes the hand-over out of
  // the slot and returns true, or returns false and leaves it there.
  const int opened = cam_export::OpenCamDocuments(sheets, "Wing", s, [&] {
    std::unique_ptr<CamHandOver>& pending = PendingCamHandOver();
    EXPECT_NE(pending, nullptr);
    if (!pending) return false;
    titles.push_back(pending->title);
    // Each sheet has three entities, the outline, the part and its label line, and the hand-over
    // takes the last two.
    EXPECT_EQ(pending->collection->GetCount(), 2) << "the sheet outline stays behind";
    EXPECT_EQ(pending->labelMarks.size(), 0u) << "only texts are labels";
    if (++call == 2) return false;  // the second document fails, the hand-over is not consumed
    pending.reset();
    return true;
  });
  // Calls one and three succeed. All three titles are seen, so the failure neither stops the loop
  // nor changes the numbering.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(titles, (std::vector<std::string>{"Wing_1", "Wing_2", "Wing_3"}));
  EXPECT_EQ(PendingCamHandOver(), nullptr);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("\"Wing_2\""));
}

TEST(ExportCamDocuments, NestedLabelsReachTheCamProjectWithTheirParts) {
  platform::testing::RecordingUserInteraction ui;
  // A text explodes into one open stroke under it.
  drawing::Services services = drawing::GetServices();
  services.textExploder = [](const CQvxCurve& text, CQvxCurves& target) {
    const CRectD box = text.GetExtents();
    CQvxCurve& stroke = *target.GetAt(target.AddNew());
    stroke.MakeSegment({box.left, box.bottom}, {box.right, box.bottom}, drawing::kKindLine);
    return true;
  };
  // The services are replaced only while this object lives. Keeping it in an optional lets the
  // case end that early, once the document has been built.
  std::optional<drawing::ScopedServices> exploding(std::in_place, std::move(services));
  ExportCamSettings s = cam_export::DefaultExportCamSettings();
  s.labels = 1;
  std::vector<std::unique_ptr<CCamPartItem>> items;
  items.push_back(BoxPart(CamPartKind::Rib, 60, 30, 3, "R-1-R "));
  auto job = cam_export::MakeNestingJob(Pointers(items), s);
  job->Run();
  CDrawingList sheets;
  // The labels are drawn only because this flag is true; the other cases pass false.
  job->BuildSheets(sheets, "Parts", "Labels", true, s.labelStyle);
  ASSERT_EQ(sheets.GetCount(), 1);
  std::unique_ptr<CamHandOver> h = cam_export::MakeHandOver(*sheets.GetAt(0), "Wing", s);
  EXPECT_EQ(h->labelMarks.size(), 2u) << "one label for each copy";
  CDocCam doc;
  ASSERT_TRUE(doc.NewFromHandOver(*h, false));
  exploding.reset();
  // The loop below starts at 1 to pass over the stock outline. With one stroke for each text, the
  // two copies of the rib must leave two marked entities.
  const CQvxCurves& c = *doc.Drawing().GetCollection();
  int labels = 0;
  for (int i = 1; i < c.GetCount(); ++i)
    if (const int32_t mark = doc.LabelMark(c.GetAt(i)->GetId()); mark > 0) {
      ++labels;
      ASSERT_NE(c.GetAt(i)->FindWork(), nullptr);
      EXPECT_EQ(c.GetAt(i)->FindWork()->partLink, mark);
    }
  EXPECT_EQ(labels, 2);
}

TEST(ExportCamSettingsFile, EveryPageKeyReadsBackWhatWasWritten) {
  WingTestEnv env;
  ExportCamSettings s = cam_export::DefaultExportCamSettings();
  s.width = 1000, s.height = 500, s.thickness = 3, s.originIndex = 13, s.space = 7, s.labels = 0;
  s.keepRibsTogether = 0;
  s.labelStyle.height = 6;
  s.labelStyle.fontStyle = 2;
  s.cuttingTool.description = "Flat 2";
  s.cuttingTool.D = 2;
  s.cuttingTool.feedRate = 12.5;
  s.engravingTool.description = "V 30";
  s.engravingTool.type = CCamTool::kVBit;
  s.engraveLabels = 1, s.engravingDepth = 0.4, s.clearance = 12, s.homeX = -5, s.homeY = 6, s.homeZ = 30;
  s.applyBridges = 1, s.bridges.mode = 1, s.bridges.spacing = 55, s.bridges.length = 4;
  s.nestingPrecision = 3, s.nestingSide = 2, s.allowTurn = 1, s.partsInsideHoles = 1;
  {
    CSettingsFile file;
    // The writing object ends with this block, before another one opens the settings for reading.
    cam_export::WriteMaterialSettings(file, s);
    cam_export::WriteCuttingSettings(file, s);
    cam_export::WriteNestingSettings(file, s);
  }
  CSettingsFile file;
  // The target starts from the defaults and not from s, so a key that is not read back shows up as
  // a default value.
  ExportCamSettings r = cam_export::DefaultExportCamSettings();
  cam_export::ReadMaterialSettings(file, r);
  cam_export::ReadCuttingSettings(file, r);
  cam_export::ReadNestingSettings(file, r);
  EXPECT_EQ(r.width, 1000);
  EXPECT_EQ(r.originIndex, 13);
  EXPECT_EQ(r.space, 7);
  EXPECT_EQ(r.labels, 0);
  EXPECT_EQ(r.keepRibsTogether, 0);
  EXPECT_EQ(r.labelStyle.height, 6.0f);
  EXPECT_EQ(r.labelStyle.fontStyle, 2);
  EXPECT_EQ(r.cuttingTool.description, "Flat 2");
  EXPECT_EQ(r.cuttingTool.D, 2);
  EXPECT_EQ(r.cuttingTool.feedRate, 12.5);
  EXPECT_EQ(r.engravingTool.type, CCamTool::kVBit);
  EXPECT_EQ(r.engravingDepth, 0.4);
  EXPECT_EQ(r.clearance, 12);
  EXPECT_EQ(r.homeX, -5);
  EXPECT_EQ(r.bridges.mode, 1);
  EXPECT_EQ(r.bridges.spacing, 55);
  EXPECT_EQ(r.nestingPrecision, 3);
  EXPECT_EQ(r.nestingSide, 2);
  EXPECT_EQ(r.allowTurn, 1);
  // Reads the key by its literal name, which ties the clearance to "ZSafeClearance_mm". Renaming
  // it on both the write and the read side would pass the checks above but lose the values users
  // have stored.
  EXPECT_EQ(CSettingsFile().GetDouble("ExportCam", "ZSafeClearance_mm", 0), 12);
}

}  // namespace
