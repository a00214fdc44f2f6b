// The sweep angle wizard over a two-panel planform through a page stand-in
// that keeps an undo history of the panels' edges.

#include "wing_editors/ui/sweep_wizard_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

#include "controls/testing/shipped_help.h"
#include "controls/decimal_edits.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

using wing_editors::SweepLine;

// The wing plan page as the wizard sees it.
class PageStandIn : public wing_editors::SweepWizardHost {
 public:
  // The history starts with the edges as they are now, so the project's panels must be set up
  // before the page is made. With at_ at 0 there is nothing to undo yet.
  explicit PageStandIn(CProgetto& project) : project_(project) { history_.push_back(Edges()); }
  CPannelli& Panels() override { return project_.Pannelli; }
  TipEditMode ApplyMode() const override { return mode; }
  bool ShiftFollowing() const override { return false; }
  void RecordPanelsChange() override {
    // Drops the states that could still be redone. After two changes and two undos the history
    // holds 3 states and at_ is 0: it is cut to 1, then the new state makes it 2.
    history_.resize(static_cast<size_t>(at_ + 1));
    // The state is taken after the change, so the caller must have moved the panels before it
    // records.
    history_.push_back(Edges());
    ++at_;
    ++changes;
  }
  void Refresh(int) override { ++refreshes; }
  bool CanUndo() const override { return at_ > 0; }
  bool CanRedo() const override { return at_ + 1 < static_cast<int>(history_.size()); }
  // Steps back first and then restores, so CanUndo must hold: at_ may not go below 0. Redo needs
  // CanRedo in the same way.
  void Undo() override { Restore(history_[static_cast<size_t>(--at_)]); }
  void Redo() override { Restore(history_[static_cast<size_t>(++at_)]); }

  TipEditMode mode = TipEditMode::WholeTip;
  int changes = 0, refreshes = 0;

 private:
  // Only the two edge offsets at each panel's end are kept; Restore leaves the rest to
  // UpdatePanelPositions.
  std::vector<std::pair<double, double>> Edges() const {
    std::vector<std::pair<double, double>> e;
    for (const auto& p : project_.Pannelli.items) e.emplace_back(p->yLEFineMM, p->yTEFineMM);
    return e;
  }
  void Restore(const std::vector<std::pair<double, double>>& e) {
    // Panels are matched by index, so none may be added or removed while a history exists.
    for (size_t i = 0; i < e.size(); ++i) {
      project_.Pannelli.items[i]->yLEFineMM = e[i].first;
      project_.Pannelli.items[i]->yTEFineMM = e[i].second;
    }
    project_.Pannelli.UpdatePanelPositions(1);
  }
  CProgetto& project_;
  std::vector<std::vector<std::pair<double, double>>> history_;
  int at_ = 0;
};

// A fixture wing of two panels, each 300 mm long, with the leading edge at 200 and the trailing
// edge at 0. Both edges are straight and the chord is 200 mm throughout.
class SweepWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      CPannello& p = *project.Pannelli.AddNew();
      p.LunghezzaMM = 300.0;
      p.yLEFineMM = 200.0;
      p.yTEFineMM = 0.0;
    }
    // The first panel has no panel before it, so its start is set by hand before the positions are
    // updated.
    project.Pannelli.items[0]->yLEInizioMM = 200.0;
    project.Pannelli.UpdatePanelPositions(1);
  }
  double Field(CDialSweepWizard& d, SweepLine line) {
    return d.findChild<CEditDouble*>(QStringLiteral("id%1").arg(CDialSweepWizard::kFieldIds[static_cast<int>(line)]))
        ->GetValue();
  }
  // Only fills the field, with 2 decimals. The wing stays as it is until OnApply is called for the
  // same line.
  void Type(CDialSweepWizard& d, SweepLine line, double v) {
    d.findChild<CEditDouble*>(QStringLiteral("id%1").arg(CDialSweepWizard::kFieldIds[static_cast<int>(line)]))
        ->SetValue(v, 2);
  }
  // Declared before project, whose constructor uses the archive; members are built in this order
  // and destroyed in reverse.
  WingTestEnv env;
  CProgetto project{env.Archive(), "", 1};
};

TEST_F(SweepWizardTest, TypedAnglesAreClampedTo85DegreesAndUndoRestoresThem) {
  PageStandIn page(project);
  CDialSweepWizard dialog(page, 0, QPoint(0, 0));
  const double opened = Field(dialog, SweepLine::LeadingEdge);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("id1025")->isEnabled());
  // At 90 degrees the tangent has no finite value, while at 85 a 300 mm panel shifts its end by
  // about 3429 mm.
  for (double typed : {90.0, -90.0}) {
    Type(dialog, SweepLine::LeadingEdge, typed);
    dialog.OnApply(SweepLine::LeadingEdge);
    EXPECT_NEAR(Field(dialog, SweepLine::LeadingEdge), typed > 0 ? 85.0 : -85.0, 1e-6);
  }
  EXPECT_EQ(page.changes, 2);
  EXPECT_TRUE(dialog.findChild<QPushButton*>("id1025")->isEnabled());
  // The first undo leaves -85 for 85, the second leaves 85 for the angle shown at opening.
  dialog.OnUndo();
  EXPECT_NEAR(Field(dialog, SweepLine::LeadingEdge), 85.0, 1e-6);
  dialog.OnUndo();
  EXPECT_NEAR(Field(dialog, SweepLine::LeadingEdge), opened, 1e-6);
  EXPECT_TRUE(dialog.findChild<QPushButton*>("id1026")->isEnabled());
  // The shown value again: nothing moves, yet it counts as applied.
  dialog.OnApply(SweepLine::LeadingEdge);
  // Two typed angles and this one make 3; undo steps are not counted.
  EXPECT_EQ(page.changes, 3);
}

TEST_F(SweepWizardTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  PageStandIn page(project);
  CDialSweepWizard dialog(page, 0, QPoint(0, 0));
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "sweep wizard"), std::vector<std::string>{});
}

TEST_F(SweepWizardTest, ARefusedTipWarnsAndTheFieldsShowTheRealAngles) {
  PageStandIn page(project);
  // Only one edge of the tip moves in this mode, so the chord changes with the angle. A shift of
  // about 3429 mm is far more than the 200 mm chord.
  page.mode = TipEditMode::EdgeOnly;
  CDialSweepWizard dialog(page, 0, QPoint(0, 0));
  const double before = project.Pannelli.items[0]->yTEFineMM;
  const double beforeLE = project.Pannelli.items[0]->yLEFineMM;
  const auto opened = wing_editors::SweepAngles(*project.Pannelli.items[0]);
  struct Case {
    SweepLine line;
    size_t messages;
  };
  // Swept so far forward that the tip chord would vanish: refused.
  for (const Case& c : {Case{SweepLine::TrailingEdge, 1u}, Case{SweepLine::LeadingEdge, 2u}}) {
    // Emptied for each case, so that the counts 1 and 2 stand for one refusal each.
    env.ui.messages.clear();
    Type(dialog, c.line, c.line == SweepLine::TrailingEdge ? -85.0 : 85.0);
    dialog.OnApply(c.line);
    // Stops the test on a wrong count, because the next lines index into the messages.
    ASSERT_EQ(env.ui.messages.size(), c.messages);
    EXPECT_EQ(env.ui.messages[0].text, platform::LoadText(platform::text_id::kCannotApplyValue));
    if (c.messages == 2) {
      EXPECT_EQ(env.ui.messages[1].text, platform::LoadText(platform::text_id::kCheckPanelSettingsCustomization));
    }
    // The field drops the refused 85 degrees and shows the angle the panel had at opening.
    EXPECT_NEAR(Field(dialog, c.line), wing_editors::SweepFieldValue(opened[static_cast<size_t>(c.line)]), 0.005);  // shown with 2 decimals
  }
  EXPECT_DOUBLE_EQ(project.Pannelli.items[0]->yTEFineMM, before);
  EXPECT_DOUBLE_EQ(project.Pannelli.items[0]->yLEFineMM, beforeLE);
  EXPECT_EQ(page.changes, 0);
  // Each refusal refreshes the page once but records no undo step.
  EXPECT_EQ(page.refreshes, 2);
}

TEST_F(SweepWizardTest, HelpOpensAShippedPageAndEveryControlHasAPopup) {
  PageStandIn page(project);
  CDialSweepWizard dialog(page, 0, QPoint(0, 0));
  // The page has to contain the dialog's caption, which shows that Help opened the page for this
  // dialog.
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

}  // namespace
