// The spars page through its logic: wizard rows, conversion, undo of both
// lists, and the dialogs answered by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/tests/element_wing_fixture.h"
#include "wing_wizard/spars_page_logic.h"
#include "wing_wizard/tests/page_test_support.h"

namespace wing_wizard {
namespace {

// Answers the dialogs; a confirmed new spar is appended like the dialog does.
class AnsweringSparDialogs : public SparPageDialogs {
 public:
  bool RunSingleSpar(CProgetto& project, int sparIndex, PreviewOptionFlags& /*options*/) override {
    singleSparCalls.push_back(sparIndex);
    if (confirm && sparIndex < 0) project.Spars.AddNew()->Nome = "By hand";
    return confirm;
  }
  bool RunSparWizard(CProgetto& /*project*/, int type, PreviewOptionFlags& /*options*/, int wizardIndex) override {
    wizardCalls.push_back({type, wizardIndex});
    return confirm;
  }
  bool confirm = false;
  std::vector<int> singleSparCalls;
  std::vector<std::pair<int, int>> wizardCalls;
};

class SparsPageTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  }
  void AddDBoxWizard() {
    CSparWizard& w = *project->SparWizards.AddNew();
    w.Tipo = static_cast<int>(SparWizardType::DBox);
    w.SetDefaultsOfType(*project);
    SpanWholeWing(w.TemplateA);
    // The spars page's stage, as the sheet runs it before the page shows. The
    // first generation leaves the templates' sweep for the next one: twice.
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(project->SparWizards.GenerateAll());
      project->Spars.ApplyAll(false);
    }
    ASSERT_EQ(project->Spars.GetSize(), 2);
  }
  std::string BothLists() { return SerialisedList(project->Spars) + SerialisedList(project->SparWizards); }
  AnsweringSparDialogs dialogs;
};

TEST_F(SparsPageTest, AWizardIsOneRowAndConvertingItIsUndone) {
  AddDBoxWizard();
  SparsPage page(*project, dialogs);
  page.Init();
  page.Activate();
  std::vector<SparRow> rows = page.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, project->SparWizards.items[0]->Nome + " (2 elements)");
  EXPECT_EQ(rows[0].data, kWizardRowBase);
  EXPECT_EQ(rows[0].image, 1);
  EXPECT_TRUE(page.CanConvert());
  const std::string before = BothLists();

  ASSERT_TRUE(page.Convert());
  rows = page.Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (const SparRow& r : rows) EXPECT_EQ(r.image, 0);
  EXPECT_EQ(project->SparWizards.GetSize(), 0);
  EXPECT_TRUE(page.IsChanged());
  const std::string converted = BothLists();

  ASSERT_TRUE(page.CanUndo());
  page.Undo();
  EXPECT_EQ(BothLists(), before);
  ASSERT_EQ(page.Rows().size(), 1u);
  EXPECT_EQ(page.Rows()[0].image, 1);
  EXPECT_FALSE(page.IsChanged());
  page.Redo();
  EXPECT_EQ(BothLists(), converted);
}

TEST_F(SparsPageTest, ACancelledNewSparAddsNoRowAndNoSnapshot) {
  SparsPage page(*project, dialogs);
  page.Init();
  page.Activate();
  EXPECT_FALSE(page.AddSpar());
  EXPECT_EQ(dialogs.singleSparCalls, std::vector<int>{-1});
  EXPECT_TRUE(page.Rows().empty());
  EXPECT_EQ(page.SparHistory.GetUndoCount(), 1);
  EXPECT_FALSE(page.IsChanged());

  dialogs.confirm = true;
  EXPECT_TRUE(page.AddSpar());
  ASSERT_EQ(page.Rows().size(), 1u);
  EXPECT_EQ(page.Rows()[0].text, "By hand");
  EXPECT_TRUE(page.IsChanged());
}

TEST_F(SparsPageTest, TheGalleryItemGivesTheWizardTypeAndModifyTheRowsOwn) {
  AddDBoxWizard();
  SparsPage page(*project, dialogs);
  page.Init();
  page.Activate();
  page.GalleryItem = 2;
  page.AddWithWizard();
  page.GalleryItem = -1;
  page.AddWithWizard();
  page.Modify();
  const std::vector<std::pair<int, int>> expected{{3, -1}, {1, -1}, {1, 0}};
  EXPECT_EQ(dialogs.wizardCalls, expected);
  // Removing the wizard takes its spars along.
  EXPECT_TRUE(page.Remove());
  EXPECT_EQ(project->Spars.GetSize(), 0);
  EXPECT_TRUE(page.Rows().empty());
}

}  // namespace
}  // namespace wing_wizard
