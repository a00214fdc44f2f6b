/*
 * Checks how the export engine lays out ribs, shaped spars, the wing tip and the wing plans on
 * drawings. The fixture builds a two-panel wing, runs its element stages and creates the engine on
 * that project; a test then sets fields of the engine's choices, calls BuildDrawings and inspects
 * the drawings that result. Calling it again on the same engine replaces the earlier drawings,
 * which several tests use to compare settings. One test places pieces directly with PlacePieces,
 * and the last covers reading and writing the choices without any project.
 */
#include "wing_wizard/export_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "display/text_entity.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "project/tests/job_fixture.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/wing_panel.h"
#include "wing_geometry/spar.h"

namespace fs = std::filesystem;
using wing_wizard::CExportDrawings;

namespace {

// Keeps the order of the drawing's collection, so tests can compare whole lists and pair a label
// with a region by index.
std::vector<std::string> Labels(const CCadDrawing& d) {
  std::vector<std::string> out;
  const CQvxCurves& c = *d.GetCollection();
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindText) out.push_back(display::GetText(*c.GetAt(i)));
  return out;
}

std::vector<CRectD> Regions(const CCadDrawing& d) {
  std::vector<CRectD> out;
  const CQvxCurves& c = *d.GetCollection();
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindRegion) out.push_back(c.GetAt(i)->GetExtents());
  return out;
}

// The comparisons are strict, so boxes that merely share an edge don't count as overlapping.
bool BoxesOverlap(const CRectD& a, const CRectD& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Here the comparisons include equality: a box that touches the outer edge from inside still lies
// within.
bool BoxWithin(const CRectD& inner, const CRectD& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

// Every label lies inside its own part (the parts here are rectangles) or
// clear of every part, and no two labels overlap.
void ExpectLabelsClear(const CCadDrawing& d, const std::vector<std::pair<std::string, CRectD>>& parts) {
  const CQvxCurves& c = *d.GetCollection();
  std::vector<std::pair<std::string, CRectD>> labels;
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindText)
      labels.emplace_back(display::GetText(*c.GetAt(i)), c.GetAt(i)->GetExtents());
  // The function needs one label per part. On a fatal failure it only returns to its caller, so a
  // caller that must stop wraps it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(labels.size(), parts.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const auto& [text, box] = labels[i];
    // Starting at i + 1 compares each pair once and never a label with itself.
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(BoxesOverlap(box, labels[j].second)) << "'" << text << "' overlaps '" << labels[j].first << "'";
    // A label finds its part by its text, so the names in parts must differ from one another.
    const auto own = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == text; });
    ASSERT_NE(own, parts.end()) << text;
    const bool inside = BoxWithin(box, own->second);
    // Clear means clear of the label's own part too; a label half out of its part is neither
    // inside nor clear.
    const bool clear = std::none_of(parts.begin(), parts.end(), [&](const auto& p) { return BoxesOverlap(box, p.second); });
    EXPECT_TRUE(inside || clear) << "'" << text << "' lies across a part";
  }
}

// Fixture with a finished two-panel wing and an export engine on it. It starts with the wing tip
// and the projected plan switched off, so a test gets only the items it turns on itself.
class ExportLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = std::make_unique<CProgetto>(env_.Archive(), "", 1);
    project_->NewMainDrawing();
    ASSERT_NO_FATAL_FAILURE(foam_test::BuildTwoPanelWing(*project_));
    // The element stages the archive applies before the wizard runs.
    project_->Coperture.ApplyAll(false);
    project_->LeadingEdges.ApplyAll(false);
    project_->TrailingEdges.ApplyAll(false);
    project_->AileronSlots.ApplyAll(false);
    project_->ApplyRibCustomizations();
    project_->SetName("Export");
    engine_ = std::make_unique<CExportDrawings>(project_.get());
    auto& c = engine_->choices;
    c.DrawWingTip = 0;
    c.DrawWingPlanProjected = 0;
    // This spacing is the 10 mm gap that the tests measure between neighbouring parts.
    c.SpazioMM = 10.0;
    c.ApplicaColoreFloodfill = 1;
    c.StileTesto.height = 8.0f;
  }
  // A shaped spar whose web is a w by h rectangle.
  void AddSpar(const char* name, double w, double h) {
    auto spar = std::make_unique<CSpar>();
    spar->Nome = name;
    CQvxCurve box(-1);
    ASSERT_TRUE(box.MakeRectangle({0.0, 0.0}, w, h, 0.0, 0.0));
    ASSERT_TRUE(spar->WebPattern.MakeRegion(box, false, false, 0));
    // The project takes ownership of the spar, and spars are exported in the order in which they
    // were added.
    project_->Spars.items.push_back(std::move(spar));
  }
  // Counts the rib faces that have something to draw. The index is crossed: the section on side 0
  // is looked up in outline set 1, and side 1 in set 0. Blocks without a section on a side are
  // skipped.
  int Faces() const {
    int n = 0;
    for (const auto& b : project_->Blocchi.items)
      for (int side = 0; side < 2; ++side)
        if (const CCentina* s = b->GetSection(side); s && s->Section.CustomRibOutlines[side == 0 ? 1 : 0].GetCount())
          ++n;
    return n;
  }

  // The engine holds a plain pointer to the project, and the project is built on the environment.
  // Members are destroyed in reverse order, so the engine goes first and the environment last.
  WingTestEnv env_;
  std::unique_ptr<CProgetto> project_;
  std::unique_ptr<CExportDrawings> engine_;
};

TEST_F(ExportLayout, RibsLieInOneRowFromTheOriginWithTheirLabels) {
  // The expected labels and regions below are written out for four faces, so this is settled
  // first.
  ASSERT_EQ(Faces(), 4) << "the two-block wing has a rib face at each block end";
  auto& c = engine_->choices;
  c.DrawPureRibs = 1;
  c.DisegnaLabels = 1;
  engine_->BuildDrawings();
  ASSERT_EQ(engine_->GetCount(), 1);
  const CCadDrawing& d = *engine_->GetAt(0);
  // The names end in a blank, to which a letter is added when pieces are told apart, as in "R-1 -
  // Root side a".
  EXPECT_EQ(Labels(d), (std::vector<std::string>{"R-1 - Root side ", "R-1 - Tip side ", "R-2 - Root side ",
                                                 "R-2 - Tip side "}));
  const auto regions = Regions(d);
  ASSERT_EQ(regions.size(), 4u);
  EXPECT_NEAR(regions[0].left, 0.0, 1e-9);
  // The gap runs from the right edge of one part to the left edge of the next, so parts of
  // different widths still lie 10 mm apart.
  for (size_t i = 1; i < regions.size(); ++i) EXPECT_NEAR(regions[i].left - regions[i - 1].right, 10.0, 1e-6) << i;
  const CQvxCurves& e = *d.GetCollection();
  EXPECT_EQ(e.GetLayerName(e.GetAt(0)->GetLayer()), "Ribs");
  const std::vector<std::string> labels = Labels(d);
  std::vector<std::pair<std::string, CRectD>> parts;
  // Labels and regions both follow the drawing order, so label i belongs to region i.
  for (size_t i = 0; i < regions.size(); ++i) parts.emplace_back(labels[i], regions[i]);
  ExpectLabelsClear(d, parts);
  EXPECT_NEAR(d.viewRect.left, 0.0, 1e-9);
  EXPECT_NEAR(d.viewRect.bottom, 0.0, 1e-9);
}

TEST_F(ExportLayout, LabelsOfSmallPiecesStayInsideTheirPieceOrMoveClearOfEveryPart) {
  // A rib face cut by spars and a slot: a long piece and three small ones at its tail.
  struct Piece {
    double x, w, h;
  };
  // Each piece is centred on y = 0, with gaps of 2 mm between them. The last is 8 by 8, no taller
  // than the text height of 8, so its label can't fit inside and has to move.
  const Piece pieces[] = {{0.0, 150.0, 24.0}, {152.0, 12.0, 18.0}, {166.0, 12.0, 14.0}, {180.0, 8.0, 8.0}};
  CQvxCurves face(CQvxCurves::ChildTag{});
  for (const Piece& p : pieces) {
    CQvxCurve outline(-1), region(-1);
    ASSERT_TRUE(outline.MakeRectangle({p.x, -p.h / 2.0}, p.w, p.h, 0.0, 0.0));
    ASSERT_TRUE(region.MakeRegion(outline, false, false, 0));
    face.AddCopy(region, nullptr, -999);
  }
  engine_->choices.DisegnaLabels = 1;
  CCadDrawing& d = engine_->NewDrawing();
  // A part already on the drawing below the face, which moved labels must also keep clear of.
  CQvxCurve below(-1), belowRegion(-1);
  // Lies under the tail of the face, from x = 140 to 220 and y = -40 to -20, where labels moved
  // downwards from the small pieces could land.
  ASSERT_TRUE(below.MakeRectangle({140.0, -40.0}, 80.0, 20.0, 0.0, 0.0));
  ASSERT_TRUE(belowRegion.MakeRegion(below, false, false, 0));
  const int layer = engine_->GetOrCreateLayer(d, platform::text_id::kRibsPart);
  d.GetCollection()->AddCopy(belowRegion, nullptr, layer);
  engine_->PlacePieces(d, face, 10.0, 0.0, layer, "R-1 - Root side ", 3);

  std::vector<std::pair<std::string, CRectD>> parts;
  const CQvxCurves& c = *d.GetCollection();
  // Starts at 1 because entity 0 is the part placed below the face. The letter comes from the
  // number of parts found so far: the first gets 'a', the fourth 'd'.
  for (int i = 1; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindRegion)
      parts.emplace_back(std::string("R-1 - Root side ") + static_cast<char>('a' + parts.size()), c.GetAt(i)->GetExtents());
  ASSERT_EQ(parts.size(), 4u);
  parts.emplace_back("", c.GetAt(0)->GetExtents());  // no label of its own
  // The last entry has no label, and ExpectLabelsClear wants as many labels as parts, so it is
  // left out here and checked separately below.
  const std::vector<std::pair<std::string, CRectD>> labelled(parts.begin(), parts.end() - 1);
  ASSERT_NO_FATAL_FAILURE(ExpectLabelsClear(d, labelled));
  // Clear of the unlabelled part too, and the long piece keeps its label inside.
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() == drawing::kKindText) {
      EXPECT_FALSE(BoxesOverlap(c.GetAt(i)->GetExtents(), parts.back().second)) << display::GetText(*c.GetAt(i));
      if (display::GetText(*c.GetAt(i)) == "R-1 - Root side a") {
        EXPECT_TRUE(BoxWithin(c.GetAt(i)->GetExtents(), parts[0].second));
      }
    }
}

TEST_F(ExportLayout, WithReferenceLinesAOnePieceRibGetsItsLetterOnlyOnPaper) {
  struct Case {
    int sheets;
    const char* first;
  };
  // Both cases run on the same engine and differ only in the use of sheets; on a sheet the first
  // label ends in 'a' even though its face is one piece.
  for (const Case k : {Case{0, "R-1 - Root side "}, Case{1, "R-1 - Root side a"}}) {
    auto& c = engine_->choices;
    c.DrawPureRibs = 1;
    c.DisegnaLabels = 1;
    c.DisegnaLineeRef = 1;
    c.UseSheets = k.sheets;
    c.SheetWidthMM = 2000.0;
    c.SheetHeightMM = 2000.0;
    engine_->BuildDrawings();
    ASSERT_GE(engine_->GetCount(), 1);
    const auto labels = Labels(*engine_->GetAt(0));
    ASSERT_FALSE(labels.empty());
    // Only the first label is compared, as it is enough to show whether the letter was added.
    EXPECT_EQ(labels[0], k.first) << "sheets " << k.sheets;
    // Two reference lines beside each face's piece.
    EXPECT_EQ(engine_->GetAt(0)->GetCollection()->CountOfKind(drawing::kKindLine), 2 * Faces());
  }
}

TEST_F(ExportLayout, APartLargerThanThePaperSitsAloneOnItsSheet) {
  // The order matters: "huge" comes between parts that would fit together, and the sheets must
  // follow this order rather than fill up the first one later.
  AddSpar("small", 100.0, 40.0);
  AddSpar("huge", 300.0, 200.0);
  AddSpar("tiny", 50.0, 20.0);
  AddSpar("tiny2", 50.0, 20.0);
  auto& c = engine_->choices;
  c.DrawShapedSpars = 1;
  c.DisegnaLabels = 1;
  c.UseSheets = 1;
  c.SheetWidthMM = 200.0;
  c.SheetHeightMM = 150.0;
  engine_->BuildDrawings();
  // "small" is on the first sheet when "huge", 300 by 200 on paper of 200 by 150, needs one to
  // itself. The two tiny spars then start a third sheet and don't go back to the first.
  ASSERT_EQ(engine_->GetCount(), 3);
  EXPECT_EQ(Labels(*engine_->GetAt(0)), std::vector<std::string>{"small"});
  EXPECT_EQ(Labels(*engine_->GetAt(1)), std::vector<std::string>{"huge"});
  EXPECT_EQ(Labels(*engine_->GetAt(2)), (std::vector<std::string>{"tiny", "tiny2"}));
  // The two small ones each on a row of their own, one under the other, on the paper.
  const auto last = Regions(*engine_->GetAt(2));
  ASSERT_EQ(last.size(), 2u);
  // The earlier part lies above the later one. Side by side they would need only 50 + 10 + 50 =
  // 110 mm of the 200 mm width, so the rows are not caused by lack of room.
  EXPECT_NEAR(last[0].bottom - last[1].top, 10.0, 1e-6);
  // The layout must stay within 97 percent of the paper height, here 145.5 mm.
  EXPECT_LE(engine_->GetAt(2)->viewRect.Height(), 0.97 * 150.0);
}

TEST_F(ExportLayout, NothingChosenGivesNoDrawing) {
  engine_->BuildDrawings();
  EXPECT_EQ(engine_->GetCount(), 0);
  // The result must be the same with and without sheets: no empty drawing or blank sheet is left
  // behind.
  for (int sheets : {0, 1}) {
    engine_->choices.UseSheets = sheets;
    engine_->choices.SheetWidthMM = engine_->choices.SheetHeightMM = 100.0;
    engine_->BuildDrawings();
    EXPECT_EQ(engine_->GetCount(), 0) << sheets;
  }
}

TEST_F(ExportLayout, InInchesTheLayoutIsScaledFromTheOriginAndTheFillCanBeDropped) {
  // The spar is given in millimetres before the units change: 254 by 25.4 mm must come out as 10
  // by 1 inch.
  AddSpar("web", 254.0, 25.4);
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  auto& c = engine_->choices;
  c.DrawShapedSpars = 1;
  c.ApplicaColoreFloodfill = 0;
  engine_->BuildDrawings();
  ASSERT_EQ(engine_->GetCount(), 1);
  const CCadDrawing& d = *engine_->GetAt(0);
  const auto regions = Regions(d);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_NEAR(regions[0].left, 0.0, 1e-9);
  EXPECT_NEAR(regions[0].Width(), 10.0, 1e-9);
  EXPECT_NEAR(regions[0].Height(), 1.0, 1e-9);
  EXPECT_EQ(d.GetCollection()->unitName, "inch");
  // Dropping the fill keeps the region but makes it fully transparent.
  EXPECT_EQ(d.GetCollection()->GetAt(0)->GetRegionTransparency(), 100);
}

TEST_F(ExportLayout, TheWingPlansComeFromThePlanDrawingsAndTheFullPlanIsMirrored) {
  // The two halves of a full plan lie this far apart, which puts the mirror axis at half of it, x
  // = -20.
  project_->DistanzaFraSemialiMM = 40.0;
  auto& c = engine_->choices;
  c.DrawWingPlanProjected = 1;
  c.DrawWingPlanReal = 1;
  c.DisegnaFullWingPlan = 0;
  // The plans go through drawing files in the project's folder, so the folder has to exist before
  // the build.
  fs::create_directories(project_->GetProjectFolder(0));
  engine_->BuildDrawings();
  ASSERT_EQ(engine_->GetCount(), 2);
  // Counts the entities of one half in the second drawing; the mirrored plan must have exactly
  // twice as many.
  const int half = engine_->GetAt(1)->GetCollection()->GetCount();
  ASSERT_GT(half, 0);
  c.DisegnaFullWingPlan = 1;
  engine_->BuildDrawings();
  ASSERT_EQ(engine_->GetCount(), 2);
  const CCadDrawing& developed = *engine_->GetAt(1);
  EXPECT_EQ(developed.GetCollection()->GetCount(), 2 * half);
  // Mirrored about x = -20: the halves meet symmetrically.
  EXPECT_NEAR(developed.viewRect.left + developed.viewRect.right, -40.0, 1e-6);
  // The title is the project name with a number that starts at 1, so index 1 gives "_2".
  EXPECT_EQ(engine_->DrawingTitle(1), "Export_2");
}

TEST_F(ExportLayout, TheWingTipIsLabelledInsideItsLowerLeftCorner) {
  CPannello* tip = project_->Pannelli.AddNew();
  tip->IS_WINGTIP = 1;
  tip->LunghezzaMM = 50.0;
  // The new panel gets its xInizioMM here, which the outline below needs for its left edge.
  project_->Pannelli.UpdatePanelPositions(0);
  CQvxCurve box(-1);
  ASSERT_TRUE(box.MakeRectangle({tip->xInizioMM, 20.0}, 50.0, 80.0, 0.0, 0.0));
  ASSERT_TRUE(tip->PlanOutline.MakeRegion(box, false, false, 0));
  auto& c = engine_->choices;
  c.DrawWingTip = 1;
  c.DisegnaLabels = 1;
  // The label rule must hold in both layouts, free and on sheets. The sheet of 1000 by 1000 is far
  // larger than the 50 by 80 tip, so one drawing is enough.
  for (int sheets : {0, 1}) {
    c.UseSheets = sheets;
    c.SheetWidthMM = c.SheetHeightMM = 1000.0;
    engine_->BuildDrawings();
    ASSERT_EQ(engine_->GetCount(), 1) << sheets;
    const CQvxCurves& e = *engine_->GetAt(0)->GetCollection();
    const auto regions = Regions(*engine_->GetAt(0));
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(Labels(*engine_->GetAt(0)), std::vector<std::string>{"WingTip"});
    for (int i = 0; i < e.GetCount(); ++i) {
      EXPECT_EQ(e.GetLayerName(e.GetAt(i)->GetLayer()), "WingTip");
      // Entities without text data, such as the region, are checked for their layer only. The text
      // starts 3 mm in from the left and 3 mm up from the bottom of the region.
      if (const CTextData* t = e.GetAt(i)->GetTextData()) {
        EXPECT_NEAR(t->insertion.x, regions[0].left + 3.0, 1e-6);
        EXPECT_NEAR(t->insertion.y, regions[0].bottom + 3.0, 1e-6);
      }
    }
  }
}

TEST_F(ExportLayout, APlanThatCannotBeOpenedLeavesOneEmptyDrawingTheNextPlanWouldReuse) {
  project_->SetName("");  // no folder: no plan drawings are written
  auto& c = engine_->choices;
  c.DrawWingPlanProjected = 1;
  c.DrawWingPlanReal = 1;
  engine_->BuildDrawings();
  // Two plans are chosen but only one drawing remains: the first plan leaves its drawing empty,
  // and the second takes that one over instead of adding another.
  ASSERT_EQ(engine_->GetCount(), 1);
  EXPECT_EQ(engine_->GetAt(0)->GetCollection()->GetCount(), 0);
  // The failed opening is silent; the user sees no message.
  EXPECT_TRUE(env_.ui.messages.empty());
}

TEST(ExportSettings, ReadWithDefaultsAndSpacingAtLeastOneMillimetre) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("p.ini"), true);
  wing_wizard::ExportChoices c;
  // The file has no entries yet, so the values checked here are the defaults.
  wing_wizard::ReadExportSettings(file, c, false);
  EXPECT_DOUBLE_EQ(c.SpazioMM, 10.0);
  EXPECT_EQ(c.DisegnaLabels, 1);
  EXPECT_EQ(c.StileTesto.font, "Verdana");
  EXPECT_FLOAT_EQ(c.StileTesto.height, 8.0f);
  EXPECT_EQ(c.DisegnaLineeRef, 0);  // a project in light mode has no reference lines
  EXPECT_EQ(c.DisegnaFullWingPlan, 1);
  // Anything below 1 becomes 1, including zero and negative input; 2.5 passes unchanged.
  for (const auto& [typed, used] : {std::pair{0.0, 1.0}, {-3.0, 1.0}, {0.5, 1.0}, {2.5, 2.5}})
    EXPECT_DOUBLE_EQ(wing_wizard::SpacingFromTyped(typed), used) << typed;
  c.SpazioMM = 4.0;
  c.NewDrawingForEveryItemType = 1;
  c.DisegnaLineeRef = 1;
  wing_wizard::WriteExportSettings(file, c);
  wing_wizard::ExportChoices back;
  // Read with true this time, because with false the reference lines would come back as 0 and the
  // stored 1 would not show.
  wing_wizard::ReadExportSettings(file, back, true);
  EXPECT_DOUBLE_EQ(back.SpazioMM, 4.0);
  EXPECT_EQ(back.NewDrawingForEveryItemType, 1);
  EXPECT_EQ(back.DisegnaLineeRef, 1);
}

}  // namespace
