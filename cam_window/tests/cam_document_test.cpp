/*
 * Checks how a CAM document comes into being, from stock values, from an export wizard's hand-over
 * or from a file, and what saving and closing do to it. The fixture swaps in a temporary folder, a
 * recorder for user messages and a text exploder with a known result, and puts the program-wide
 * services back afterwards. The hand-over tests share one builder, whose shapes go through
 * NewFromHandOver and come out as a collection with the stock first, plus a toolpath list. The
 * bridge tests call AddBridgesToLoop directly on square loops and then reach it through the
 * hand-over.
 */
#include "cam_window/cam_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "cam/tests/cam_test_support.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/cam_drawing.h"
#include "drawing/drawing_services.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

using cam::testing::Box;
using cam::testing::MakeRegion;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// The entity kind for a text. The builder below sets it on a plain outline, which is enough for
// the outline to be handled as a label text without any font.
constexpr int kKindText = 13;

// Messages pile up in ui for the whole length of one test, so a count of 1 late in a test also
// proves that the earlier steps were silent.
struct CamDocumentTest : ::testing::Test {
  TempDir dir;
  RecordingUserInteraction ui;
  // Taken while the fixture is constructed, so before SetUp installs its own set. TearDown depends
  // on that order to restore the right services.
  const drawing::Services before_ = drawing::GetServices();
  void SetUp() override {
    InstallToolpathSection();
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    // A text explodes into one closed square outline at its own place.
    drawing::Services services = before_;
    // Only the exploder is replaced in the copy; the other services stay as they were. The square
    // measures 4 by 4 from the low left corner of the text's extents: the label at (20, 20) to
    // (30, 25) gives a square from (20, 20) to (24, 24).
    services.textExploder = [](const CQvxCurve& text, CQvxCurves& target) {
      const CRectD box = text.GetExtents();
      cam::testing::Outline(target, {{box.left, box.bottom}, {box.left + 4, box.bottom}, {box.left + 4, box.bottom + 4},
                                     {box.left, box.bottom + 4}, {box.left, box.bottom}});
      return true;
    };
    drawing::InstallServices(std::move(services));
  }
  void TearDown() override {
    // The services and the folders are program-wide, and the folder goes away with the fixture, so
    // both must be reset before the next test.
    drawing::InstallServices(before_);
    CCadDrawing::SetFolders({}, {});
  }

  // Two parts and one label text (mark 1), in millimetres.
  static std::unique_ptr<CamHandOver> TwoPartsAndALabel(bool engraving) {
    // Builds a fresh hand-over for each call, because NewFromHandOver takes the collection out of
    // it and the same one cannot be used twice.
    auto h = std::make_unique<CamHandOver>();
    h->title = "Job_1";
    h->collection = std::make_unique<CQvxCurves>();
    CQvxCurves& c = *h->collection;
    c.SetUnits("millimeter", "mm", 1.0);
    MakeRegion(c, Box(10, 10, 60, 40));
    MakeRegion(c, Box(100, 10, 150, 60));
    CQvxCurve& text = cam::testing::Outline(c, {{20, 20}, {30, 20}, {30, 25}});
    text.SetKind(kKindText);
    // Marks are keyed by entity id, so the text must already be in the collection and have its id.
    h->labelMarks[text.GetId()] = 1;
    // The sizes are chosen to divide evenly by 25.4: 254 x 127 x 12.7 mm is 10 x 5 x 0.5 inch.
    h->wizard.stockWidth = 254.0;
    h->wizard.stockHeight = 127.0;
    h->wizard.stockThickness = 12.7;
    h->wizard.applyEngraving = engraving;
    h->wizard.engravingDepth = 0.3;
    h->wizard.cuttingTool.description = "Cutter";
    h->wizard.engravingTool.description = "Engraver";
    return h;
  }
};

TEST_F(CamDocumentTest, ANewProjectStartsWithTheStockRegionAndAPrintArea) {
  CDocCam doc;
  NewCamProjectValues v;
  v.width = 300;
  v.height = 200;
  v.thickness = 10;
  // Origin 1 puts zero at the middle of the stock, so a width of 300 runs from -150 to 150 and a
  // height of 200 from -100 to 100.
  v.originX = v.originY = 1;
  ASSERT_TRUE(doc.NewProject(v));
  const CQvxCurves& c = *doc.Drawing().GetCollection();
  // The stock is expected at index 0, with layer -1 to tell it from the part regions, which are of
  // kind 12 too. Other tests here start their loops at index 1 for this reason.
  const CQvxCurve& stock = *c.GetAt(0);
  EXPECT_EQ(stock.GetId(), 1);
  EXPECT_EQ(stock.GetKind(), 12);
  EXPECT_EQ(stock.GetLayer(), -1);
  EXPECT_EQ(stock.GetRegionFillColor(), 2);
  EXPECT_EQ(stock.GetRegionTransparency(), 90);
  const CRectD box = stock.GetExtents();
  EXPECT_NEAR(box.left, -150, 1e-9);
  EXPECT_NEAR(box.right, 150, 1e-9);
  EXPECT_NEAR(box.bottom, -100, 1e-9);
  EXPECT_NEAR(box.top, 100, 1e-9);
  // Kind 28 is the print area, and there must be exactly one.
  EXPECT_EQ(c.CountOfKind(28), 1);
  EXPECT_DOUBLE_EQ(doc.Drawing().camSettings.stockThickness, 10);
  // A project just made from the dialog's values has nothing to save yet, unlike one made from a
  // hand-over, which starts out modified.
  EXPECT_FALSE(doc.IsModified());

  // Origin at the low corner: the stock starts at (0, 0).
  CDocCam corner;
  v.originX = v.originY = 0;
  corner.NewProject(v);
  EXPECT_NEAR(corner.Drawing().GetCollection()->GetAt(0)->GetExtents().left, 0, 1e-9);
}

TEST_F(CamDocumentTest, TheWizardsPartsBecomeTheCuttingAndEngravingToolpaths) {
  for (const bool engraving : {false, true}) {
    SCOPED_TRACE(engraving);
    CDocCam doc;
    auto h = TwoPartsAndALabel(engraving);
    ASSERT_TRUE(doc.NewFromHandOver(*h, false));
    // The document now owns the entities; the hand-over keeps its other values but an empty
    // pointer.
    EXPECT_EQ(h->collection, nullptr);
    const CQvxCurves& c = *doc.Drawing().GetCollection();
    EXPECT_EQ(doc.title, "Job_1");
    EXPECT_EQ(c.GetAt(0)->GetLayer(), -1);
    std::vector<int32_t> regions, labels;
    // Sorts the ids in collection order, skipping the stock at 0. The toolpaths are compared with
    // these vectors as they are, so the order of the ids counts as well as their values.
    for (int i = 1; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      if (e.GetKind() == 12) regions.push_back(e.GetId());
      else if (doc.LabelMark(e.GetId()) != 0) labels.push_back(e.GetId());
      // Parts and labels must both carry CAM data, even when engraving is off; the print area is
      // left out of the check.
      if (e.GetKind() != 28) {
        EXPECT_NE(e.GetCamData(), nullptr);
      }
    }
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_EQ(labels.size(), 1u);
    const CToolpathList& list = *GetToolpaths(doc.Drawing());
    // The label stays in the drawing in both runs, but its toolpath exists only when engraving is
    // asked for.
    ASSERT_EQ(list.GetCount(), engraving ? 2 : 1);
    const CToolpath& cut = *list.GetAt(0);
    EXPECT_EQ(cut.name, "Parts cutting");
    EXPECT_EQ(cut.kind, CToolpath::kProfile);
    EXPECT_EQ(cut.entityIds, regions);
    EXPECT_EQ(cut.tool.description, "Cutter");
    // The cut goes through the whole stock, so its depth equals the stock thickness of 12.7.
    EXPECT_DOUBLE_EQ(cut.finalDepth, 12.7);
    EXPECT_DOUBLE_EQ(cut.tolerance, TheCadCamSettings().tollCamMM);
    if (engraving) {
      const CToolpath& engr = *list.GetAt(1);
      EXPECT_EQ(engr.name, "Labels engraving");
      EXPECT_EQ(engr.kind, CToolpath::kAlongVector);
      EXPECT_EQ(engr.entityIds, labels);
      EXPECT_EQ(engr.tool.description, "Engraver");
      EXPECT_DOUBLE_EQ(engr.finalDepth, 0.3);
    }
    // The project has no file yet, so it must count as unsaved.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GT(doc.Drawing().GetModifiedCount(), 0);
    EXPECT_EQ(c.CountOfKind(28), 1);
  }
}

TEST_F(CamDocumentTest, AnInchProgramDividesTheWizardsSizesBy25_4) {
  CDocCam mm, inch;
  // Two equal hand-overs, since each document empties its own. The millimetre document then serves
  // as the reference for the inch one.
  auto a = TwoPartsAndALabel(false), b = TwoPartsAndALabel(false);
  ASSERT_TRUE(mm.NewFromHandOver(*a, false));
  ASSERT_TRUE(inch.NewFromHandOver(*b, true));
  const CQvxCurves& cm = *mm.Drawing().GetCollection();
  const CQvxCurves& ci = *inch.Drawing().GetCollection();
  EXPECT_EQ(ci.unitName, "inch");
  EXPECT_DOUBLE_EQ(ci.unitFactor, 25.4);
  EXPECT_DOUBLE_EQ(inch.Drawing().camSettings.stockX, 10.0);
  EXPECT_DOUBLE_EQ(inch.Drawing().camSettings.stockThickness, 0.5);
  EXPECT_DOUBLE_EQ(inch.Drawing().settings.tolerance, TheCadCamSettings().tollCamInches);
  // Indexes 0 to 2 are the stock and the two parts. A part edge at 10 mm has to end up at 10 /
  // 25.4 = 0.3937 inch.
  for (int i = 0; i < 3; ++i) {
    const CRectD m = cm.GetAt(i)->GetExtents(), n = ci.GetAt(i)->GetExtents();
    EXPECT_NEAR(n.left, m.left / 25.4, 1e-9);
    EXPECT_NEAR(n.top, m.top / 25.4, 1e-9);
  }
  // The toolpaths keep the wizard's millimetres, the tolerance too.
  EXPECT_DOUBLE_EQ(GetToolpaths(inch.Drawing())->GetAt(0)->finalDepth, 12.7);
  // The inch setting is turned back into millimetres here, while the drawing's own tolerance,
  // checked above, stays in inches.
  EXPECT_NEAR(GetToolpaths(inch.Drawing())->GetAt(0)->tolerance, TheCadCamSettings().tollCamInches * 25.4, 1e-12);
  EXPECT_DOUBLE_EQ(GetToolpaths(mm.Drawing())->GetAt(0)->tolerance, TheCadCamSettings().tollCamMM);
}

// With n bridges the loop is cut into 2n equal lengths and the bridges sit at the odd marks. For
// 100 mm and 5 bridges a length is 10 mm, which gives 10, 30, 50, 70 and 90, so no bridge falls on
// the start point.
TEST_F(CamDocumentTest, BridgesSitAtOddDivisionsOfTheLoop) {
  struct Case {
    const char* name;
    double side;  // a square loop of four sides
    int mode;
    double divisor;
    std::vector<double> at;  // distances from the start, empty for none
    int count;
  };
  // Mode 0 asks for a fixed number and mode 1 for one bridge every so many millimetres. In mode 1
  // the quotient is held between 4 and 20: 1000 / 40 = 25 becomes 20, and 30 / 40 = 0.75 becomes
  // 4. The 400 mm inch loop gives 10, which neither limit touches, so it shows whether the
  // distance was converted.
  const Case cases[] = {
      {"100 mm, 8 wanted, 5 mm long", 25, 0, 1.0, {10, 30, 50, 70, 90}, 5},
      {"8 mm loop", 2, 0, 1.0, {}, 0},
      {"1000 mm at 40 clamps to 20", 250, 1, 1.0, {}, 20},
      {"30 mm at 40 rises to 4", 7.5, 1, 1.0, {}, 4},
      // In an inch project the distance goes to inches too: 1000 mm at 40 mm.
      {"inch, 1000 mm at 40", 250 / 25.4, 1, 25.4, {}, 20},
      {"inch, 400 mm at 40", 100 / 25.4, 1, 25.4, {}, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CQvxCurves c;
    const CQvxCurve& loop = cam::testing::Outline(c, {{0, 0}, {k.side, 0}, {k.side, k.side}, {0, k.side}, {0, 0}});
    CamBridgeValues v = WizardBridgeDefaults();
    v.mode = k.mode;
    CBridgeList bridges;
    // A loop too short for any bridge, such as the 8 mm one, is still accepted with true and an
    // empty list. False is kept for values that cannot be used.
    ASSERT_TRUE(CDocCam::AddBridgesToLoop(loop, bridges, v, -1, k.divisor));
    ASSERT_EQ(bridges.GetCount(), k.count);
    for (size_t i = 0; i < k.at.size(); ++i) {
      const CBridge& b = *bridges.GetAt(static_cast<int>(i));
      const double d = k.at[i];
      // Walks the 25 mm square from (0, 0) along its four sides: 30 lies at (25, 5), 70 at (5, 25)
      // and 90 at (0, 10). This holds for side 25 only, so the other cases leave their list of
      // distances empty.
      const CPoint2D expected = d <= 25 ? CPoint2D(d, 0) : d <= 50 ? CPoint2D(25, d - 25)
                              : d <= 75 ? CPoint2D(75 - d, 25) : CPoint2D(0, 100 - d);
      EXPECT_NEAR(b.position.x, expected.x, 1e-9);
      EXPECT_NEAR(b.position.y, expected.y, 1e-9);
      EXPECT_DOUBLE_EQ(b.width, 5.0);
      EXPECT_EQ(b.loopIndex, -1);
    }
  }
}

TEST_F(CamDocumentTest, BridgeValuesThatCannotDivideTheLoopAreRefused) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int mode;
    double length, distance, divisor;
    int count, maxCount;
    bool accepted;
    int bridges;
  };
  // Zero, negative, infinite and not-a-number values are refused when the mode uses them. Dividing
  // 100 by 1e-310 overflows a double to infinity, so the count or the maximum must bound the
  // quotient before it becomes an int. The largest int as count is refused because twice as many
  // divisions no longer fit.
  const Case cases[] = {
      {"length 0, fixed number", 0, 0, 40, 1, 8, 20, false, 0},
      {"distance 0, one every distance", 1, 5, 0, 1, 8, 20, false, 0},
      {"length 0, one every distance", 1, 0, 40, 1, 8, 20, false, 0},
      {"negative length", 0, -5, 40, 1, 8, 20, false, 0},
      {"distance not a number", 1, 5, std::nan(""), 1, 8, 20, false, 0},
      {"infinite length", 0, kInf, 40, 1, 8, 20, false, 0},
      {"divisor 0", 0, 5, 40, 0, 8, 20, false, 0},
      // Tiny values give an infinite quotient that the count bounds.
      {"a subnormal length takes the count", 0, 1e-310, 40, 1, 8, 20, true, 8},
      {"a subnormal distance takes the maximum", 1, 5, 1e-310, 1, 8, 20, true, 20},
      {"more divisions than an int holds", 0, 1e-310, 40, 1, std::numeric_limits<int>::max(), 20, false, 0},
      {"distance 0 is not used by a fixed number", 0, 5, 0, 1, 2, 20, true, 2},
  };
  CQvxCurves c;
  const CQvxCurve& loop = cam::testing::Outline(c, {{0, 0}, {25, 0}, {25, 25}, {0, 25}, {0, 0}});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CamBridgeValues v = WizardBridgeDefaults();
    v.mode = k.mode, v.length = k.length, v.spacing = k.distance, v.count = k.count, v.maxCount = k.maxCount;
    CBridgeList bridges;
    EXPECT_EQ(CDocCam::AddBridgesToLoop(loop, bridges, v, -1, k.divisor), k.accepted);
    // A refusal must also leave the list empty, with no bridges added before the values were
    // turned down.
    EXPECT_EQ(bridges.GetCount(), k.bridges);
  }

  // From the export wizard: the project still opens, no part has bridges, one warning says why.
  auto h = TwoPartsAndALabel(false);
  h->wizard.applyBridges = true;
  h->wizard.bridges.length = 0;
  CDocCam doc;
  ASSERT_TRUE(doc.NewFromHandOver(*h, false));
  const CQvxCurves& made = *doc.Drawing().GetCollection();
  int regions = 0;
  for (int i = 1; i < made.GetCount(); ++i) {
    const CQvxCurve& e = *made.GetAt(i);
    if (e.GetKind() != 12) continue;
    ++regions;
    ASSERT_NE(e.GetCamData(), nullptr);
    EXPECT_EQ(e.GetCamData()->bridges.GetCount(), 0) << i;
  }
  EXPECT_EQ(regions, 2);
  // Two parts fail but one warning appears, so the message belongs to the whole project and not to
  // a part. The refused calls above left no message either.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(ui.messages[0].text.find("No bridges were added"), std::string::npos);
  // With a usable length the same parts get their bridges.
  auto again = TwoPartsAndALabel(false);
  again->wizard.applyBridges = true;
  CDocCam bridged;
  ASSERT_TRUE(bridged.NewFromHandOver(*again, false));
  EXPECT_GT(bridged.Drawing().GetCollection()->GetAt(1)->GetCamData()->bridges.GetCount(), 0);
}

TEST_F(CamDocumentTest, OnlyKv2FilesOpenWhateverTheCase) {
  CDocCam source;
  source.NewProject({});
  const std::string upper = dir.File("job.KV2");
  // The upper-case extension is on purpose: both saving and opening have to accept it.
  ASSERT_TRUE(source.OnSaveDocument(upper));
  EXPECT_EQ(source.pathName, upper);

  CDocCam opened;
  EXPECT_TRUE(opened.OnOpenDocument(upper));
  EXPECT_EQ(opened.Drawing().GetCollection()->GetAt(0)->GetKind(), 12);
  EXPECT_TRUE(ui.messages.empty());

  const std::string old = dir.Write("job.kv1", "kv1V0.01");
  CDocCam refused;
  EXPECT_FALSE(refused.OnOpenDocument(old));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.Texts()[0], "Invalid file format");
}

TEST_F(CamDocumentTest, AFailedSaveKeepsTheOldFileTheModifiedStateAndThePath) {
  CDocCam doc;
  doc.NewProject({});
  const std::string path = dir.File("keep.kv2");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const auto before = std::filesystem::file_size(path);
  // Saving cleared the modified state, so it is set again; otherwise the check after the failed
  // save could not tell whether the flag was kept.
  doc.SetModified(true);
  // The parent folders do not exist, which makes the write fail.
  const std::string bad = dir.File("missing/folder/job.kv2");
  EXPECT_FALSE(doc.OnSaveDocument(bad));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.pathName, path);
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_EQ(std::filesystem::file_size(path), before);
  // The proposed name ends before the first blank of the title, so "My job#2" gives "My" plus the
  // extension.
  EXPECT_EQ(CDocCam::ProposedFileName("My job#2"), "My.kv2");
}

TEST_F(CamDocumentTest, ClosingWhileAScriptRunsIsRefused) {
  CDocCam doc;
  doc.NewProject({});
  doc.runningScripts = 1;
  EXPECT_FALSE(doc.OnCloseDocument());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.Texts()[0].find("I cannot close this script document, a script is running."), std::string::npos);
  // The refusal must not be final: once the count is back at 0 the same document closes.
  doc.runningScripts = 0;
  EXPECT_TRUE(doc.OnCloseDocument());
}

}  // namespace
