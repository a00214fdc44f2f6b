/*
 * Draws the wing wizard's layers and checks them by reading the entities back by layer name, kind,
 * colour and extents. The fixture builds a project of at least three default panels and looks into
 * its main drawing, where the plan, rib, leading edge and sheeting layers are drawn. Reference
 * marks and labels go into separate drawings made by the tests. As drawing replaces the entities
 * of a layer, a test collects them again after each draw and keeps only values, such as extents,
 * from the draw before.
 */
#include "wing_wizard/wing_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "wing/main_drawing.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

TEST(WingLayers, LabelHeightsFollowTheRootChordWithTheirMinimums) {
  struct Case {
    double chord, panel, rib;
  };
  // The cases fit a tenth of the chord for panels and a fortieth for ribs: 400 gives 40 and 10. At
  // 100 that would be 10 and 2.5, so the minimums 15 and 5 apply, as they do for a chord of 0.
  const Case cases[] = {{100, 15, 5}, {400, 40, 10}, {0, 15, 5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(wing_wizard::PanelLabelHeight(c.chord), c.panel) << c.chord;
    EXPECT_DOUBLE_EQ(wing_wizard::RibLabelHeight(c.chord), c.rib) << c.chord;
  }
}

// entities_ and layers_ are borrowed from the main drawing and hold only while project_ lives.
// env_ is declared before project_, so the project is destroyed first and its environment
// afterwards.
class WingPlanLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = std::make_unique<CProgetto>(env_.Archive(), "", 1);
    project_->NewMainDrawing();
    project_->PlannedPanelCount = 3;
    project_->BuildDefaultPanels();
    // The tests index panels 0 to 2 directly, so a shorter default wing has to stop the setup
    // here.
    ASSERT_GE(project_->Pannelli.GetSize(), 3);
    entities_ = project_->GetMainDrawing()->GetCollection();
    layers_ = entities_->GetLayers();
  }
  int Layer(const char* name) const { return layers_->FindByName(name); }
  // Entities come back in the order of the collection, which lets the tests compare whole lists
  // and take front() as the same item before and after a redraw.
  std::vector<CQvxCurve*> On(const char* name) const {
    std::vector<CQvxCurve*> out;
    for (int i = 0; i < entities_->GetCount(); ++i)
      if (entities_->GetAt(i)->GetLayer() == Layer(name)) out.push_back(entities_->GetAt(i));
    return out;
  }
  // Keeps only the fills of the regions, one per panel in panel order; the letters lie on the same
  // layer and are passed over.
  std::vector<int> Fills() const {
    std::vector<int> fills;
    for (CQvxCurve* e : On("WING_PLAN"))
      if (e->GetKind() == drawing::kKindRegion) fills.push_back(e->GetRegionFillColor());
    return fills;
  }

  WingTestEnv env_;
  std::unique_ptr<CProgetto> project_;
  CQvxCurves* entities_ = nullptr;
  LayerTable* layers_ = nullptr;
};

TEST_F(WingPlanLayer, PanelsAlternateOrShowTheHighlightAndEveryWingLayerIsEmptied) {
  const int panels = project_->Pannelli.GetSize();
  // A leftover line on another wing layer: drawing the plan must clear this one too. The pointer
  // is not used after the draw.
  CQvxCurve* stale = entities_->AddNew(nullptr);
  stale->MakeSegment({0, 0}, {10, 0}, drawing::kKindLine);
  stale->SetLayer(static_cast<int16_t>(Layer("LEADING_EDGES")));

  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, -1));
  EXPECT_TRUE(On("LEADING_EDGES").empty());
  std::vector<int> alternate;
  // With three panels and no highlight the expected fills are 3, 2, 3.
  for (int i = 0; i < panels; ++i) alternate.push_back(i % 2 == 0 ? 3 : 2);
  EXPECT_EQ(Fills(), alternate);

  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, 1));
  // Highlighting panel 1 drops the alternation: with three panels the fills are 3, 1, 3.
  std::vector<int> one(static_cast<size_t>(panels), 3);
  one[1] = 1;
  EXPECT_EQ(Fills(), one);

  // The set marks several panels at once while the single index stays at -1; three panels then
  // give 1, 3, 1.
  const std::set<int> set{0, 2};
  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, -1, &set));
  std::vector<int> fromSet(static_cast<size_t>(panels), 3);
  fromSet[0] = fromSet[2] = 1;
  EXPECT_EQ(Fills(), fromSet);

  std::vector<std::string> letters;
  for (CQvxCurve* e : On("WING_PLAN"))
    if (CTextData* t = e->GetTextData()) {
      letters.push_back(t->text);
      EXPECT_FLOAT_EQ(t->style.height, wing_wizard::PanelLabelHeight(project_->CordaRootMM));
    }
  ASSERT_EQ(static_cast<int>(letters.size()), panels);
  EXPECT_EQ(letters[0], "A");
  EXPECT_EQ(letters[1], "B");
}

TEST_F(WingPlanLayer, TheLayerMovesByThePictureOffset) {
  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, -1));
  // The extents are copied by value, since the next draw replaces the entities, and On() is called
  // again to find the new first one.
  const CRectD plain = On("WING_PLAN").front()->GetExtents();
  project_->Punto1ImmagineMM = CPoint2D(7, -3);
  ASSERT_TRUE(wing_wizard::DrawWingPlanLayer(*project_, -1));
  const CRectD moved = On("WING_PLAN").front()->GetExtents();
  EXPECT_NEAR(moved.left - plain.left, 7, 1e-9);
  EXPECT_NEAR(moved.top - plain.top, -3, 1e-9);

  EXPECT_TRUE(wing_wizard::DrawLeadingEdgesLayer(*project_, -1));
  EXPECT_TRUE(wing_wizard::DrawSheetingsLayer(*project_, -1));
  // The sheetings call reports success even though these default panels leave its layer empty.
  EXPECT_TRUE(On("SHEETINGS").empty());
}

}  // namespace

namespace {

TEST_F(WingPlanLayer, RibsAreTheInnerStationsWithTheirLabels) {
  // A root chord of 100 brings the rib labels to their minimum height of 5, which is checked
  // below.
  project_->CordaRootMM = 100;
  CPannello& a = *project_->Pannelli.items[0];
  a.ResetStations();
  // The stations are added out of order, 0.5 before 0.25, as fractions of the panel length.
  // ValidateStations() then has to leave four stations in the panel.
  for (const double x : {0.5, 0.25}) {
    a.Centine.AddCentina()->SetPosition(a.LunghezzaMM * x);
  }
  a.ValidateStations();
  ASSERT_EQ(a.Centine.GetSize(), 4);
  ASSERT_TRUE(wing_wizard::DrawRibsLayer(*project_, 0, 2));
  int lines = 0;
  std::vector<std::pair<std::string, int>> labels;
  for (CQvxCurve* e : On("RIBS")) {
    if (CTextData* t = e->GetTextData()) {
      labels.push_back({t->text, e->GetColor()});
      EXPECT_FLOAT_EQ(t->style.height, 5.0f);
    } else {
      ++lines;
      const CRectD r = e->GetExtents();
      EXPECT_NEAR(r.left, r.right, 1e-9);  // along the chord
      EXPECT_GT(std::fabs(r.top - r.bottom), 1.0);
    }
  }
  EXPECT_EQ(lines, 4);
  // Only the two inner stations of panel A are labelled, counted from 1. The colours are part of
  // the expectation, so each label is paired with its own.
  EXPECT_EQ(labels, (std::vector<std::pair<std::string, int>>{{"A-1", 1}, {"A-2", 2}}));
}

}  // namespace

namespace {

TEST_F(WingPlanLayer, ReferenceMarksSkipTinyLinesAndShiftOnlyWhatTheyAdd) {
  CCadDrawing preview;
  preview.Initialize({}, nullptr);
  EnsureWingLayers(&preview);
  CQvxCurves& marks = *preview.GetCollection();
  // The layer number is looked up after EnsureWingLayers() has created the layers in this separate
  // drawing.
  const int layer = marks.GetLayers()->FindByName("TEMP_REF_LINES");
  project_->Punto1ImmagineMM = CPoint2D(10, 20);

  // This line is about 0.36 long (the root of 0.09 + 0.04). It must be refused without leaving
  // anything in the collection.
  EXPECT_FALSE(wing_wizard::DrawReferenceLine(*project_, &preview, {0, 0}, {0.3, 0.2}, false));
  EXPECT_EQ(marks.GetCount(), 0);
  ASSERT_TRUE(wing_wizard::DrawReferenceLine(*project_, &preview, {0, 0}, {0, 100}, true));
  ASSERT_EQ(marks.GetCount(), 1);
  marks.RecomputeExtents(false);
  EXPECT_NEAR(marks.GetAt(0)->GetExtents().left, 10, 1e-9);

  // The segment's markers scale with the drawing's height and do not move the line again.
  ASSERT_TRUE(wing_wizard::DrawReferenceSegment(*project_, &preview, {0, 0}, {50, 0}, true));
  // One line was there already; the segment adds three entities, itself and a marker for each end.
  ASSERT_EQ(marks.GetCount(), 4);
  // Still 10, the picture offset applied once. Shifting the whole collection again would give 20.
  EXPECT_NEAR(marks.GetAt(0)->GetExtents().left, 10, 1e-9);
  const CRectD marker = marks.GetAt(3)->GetExtents();
  EXPECT_NEAR(std::fabs(marker.right - marker.left), 2.0, 1e-9);  // 2 % of 100 mm
  // The last marker sits on the segment's end: 50 plus the offset of 10 gives 60.
  EXPECT_NEAR((marker.left + marker.right) / 2, 60, 1e-9);
  for (int i = 0; i < marks.GetCount(); ++i) EXPECT_EQ(marks.GetAt(i)->GetLayer(), layer);

  // A drawing without the wing layers refuses the point marker, yet the two labels are still added
  // to it.
  CCadDrawing bare;
  bare.Initialize({}, nullptr);
  EXPECT_FALSE(wing_wizard::DrawPointMarker(*project_, &bare, {0, 0}, false));
  wing_wizard::AddRootTipLabel(&bare, true);
  wing_wizard::AddRibUnavailableLabel(&bare);
  ASSERT_EQ(bare.GetCollection()->GetCount(), 2);
  EXPECT_EQ(bare.GetCollection()->GetAt(0)->GetTextData()->text, "Tip:");
  EXPECT_EQ(bare.GetCollection()->GetAt(1)->GetTextData()->alignCode, 2);
}

// The labels the wizard writes into its drawings speak the program's language.
TEST(WingLayerLabels, AnItalianProgramWritesItalianLabels) {
  std::string catalogue = VELKOR_LANGUAGES_DIR;
  catalogue += "/VelkorFoam_it.tsv";
  ASSERT_TRUE(platform::LoadCatalogue(catalogue)) << "missing catalogue " << catalogue;
  CCadDrawing drawing;
  drawing.Initialize({}, std::make_unique<CQvxCurves>());
  wing_wizard::AddRootTipLabel(&drawing, false);
  wing_wizard::AddRootTipLabel(&drawing, true);
  wing_wizard::AddRibUnavailableLabel(&drawing);
  std::vector<std::string> italian;
  // The expected texts are read while the catalogue is still loaded. It is cleared before the
  // checks below, so that a failing ASSERT there cannot leave later tests in Italian.
  for (int id : {platform::text_id::kRootSideLabel, platform::text_id::kTipSideLabel, platform::text_id::kRibUnavailable})
    italian.push_back(platform::LoadText(id));
  platform::ClearCatalogue();
  ASSERT_EQ(drawing.GetCollection()->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string& text = drawing.GetCollection()->GetAt(i)->GetTextData()->text;
    EXPECT_EQ(text, italian[static_cast<size_t>(i)]);
    // Comparing with the Italian list alone would also pass if the catalogue changed nothing, so
    // each text must differ from the built-in one as well.
    EXPECT_NE(text, platform::BuiltinText(i == 0 ? platform::text_id::kRootSideLabel
                                          : i == 1 ? platform::text_id::kTipSideLabel
                                                   : platform::text_id::kRibUnavailable))
        << "the Italian text is not the English one";
  }
}

}  // namespace
