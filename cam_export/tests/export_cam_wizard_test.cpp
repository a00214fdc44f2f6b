// The pages of the export-to-CAM wizard driven by clicks and typed values.

#include "cam_export/ui/export_cam_wizard.h"
#include "controls/testing/clipped_texts.h"
#include "platform/string_table.h"
#include "controls/dialog_help.h"
#include "controls/testing/shipped_help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "cam/nesting.h"
#include "cam/new_cam_project_logic.h"
#include "cam/ui/nesting_settings_dialog.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam/ui/output_dialogs.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "foam_blocks/foam_block.h"
#include "project/tests/job_fixture.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"

namespace {

namespace fs = std::filesystem;

// Finds a child at any depth by its object name, "id" plus the number, so id 1104 is looked up as
// "id1104". The result is null when no child has that name or when it is not a W. It serves wizard
// pages, the sheet itself and the dialogs opened from it.
template <class W>
W* WizControl(QWidget* page, int id) {
  return page->findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Builds the project the tests share: a two-panel wing with coverings, leading edges and trailing
// edges switched off before the rib customizations are applied. The name "CamWing" is looked for
// in a message by one of the Finish tests, so the two must change together.
std::unique_ptr<CProgetto> MakeCamWing(const WingTestEnv& env) {
  auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
  p->NewMainDrawing();
  foam_test::BuildTwoPanelWing(*p);
  p->Coperture.ApplyAll(false);
  p->LeadingEdges.ApplyAll(false);
  p->TrailingEdges.ApplyAll(false);
  p->ApplyRibCustomizations();
  p->SetName("CamWing");
  fs::create_directories(p->GetProjectFolder(0));
  return p;
}

// Fixture that holds one project and the wizard opened on it. SetUp() leaves the wizard unbuilt,
// so a test can still change the project, the stored settings, the language or the units and then
// call Start().
class CamWizardPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cutting tool is known, so page 3 does not open the tool database.
    CSettingsFile ini;
    ini.WriteString("ExportCam", "ToolItem.Nome", "Flat 3");
    ini.WriteString("ExportCam", "ToolItemEngr.Nome", "V 60");
    project_ = MakeCamWing(env_);
  }
  // Builds the sheet from the project as it is now; changes a page should read while it is being
  // built have to come before this call. As in the other helpers, a failed ASSERT returns from the
  // helper and not from the test.
  void Start() {
    sheet_ = std::make_unique<CExportCamWizardSheet>(*project_);
    sheet_->show();
    ASSERT_TRUE(sheet_->SetActivePage(0));
  }
  QWidget* Page(int i) const { return sheet_->GetPage(i); }
  // Presses a button as a user would. The enabled check comes first because Qt delivers no click
  // to a disabled widget, and the test would then fail later, far from the cause.
  void Click(QWidget* page, int id) {
    auto* button = WizControl<QPushButton>(page, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void ClickNext() { Click(sheet_.get(), CWizardSheet::kNextId); }
  void ClickBack() { Click(sheet_.get(), CWizardSheet::kBackId); }
  // Replaces the content of an edit by key presses, so validators and edit signals run as they do
  // for a user. Without selectAll() the new characters would be added to the old value: "3" typed
  // into "0" could become "03".
  void Type(QWidget* page, int id, const char* text) {
    auto* edit = WizControl<QLineEdit>(page, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  QTreeWidget* Tree() { return WizControl<QTreeWidget>(Page(0), CExportCamWizardPage1::kTree); }
  // Searches all levels of the tree for an item whose text begins with the given words and returns
  // the first hit, or null. The prefix spares the tests from knowing what follows the rib's label.
  QTreeWidgetItem* Leaf(const char* startsWith) {
    const auto found = Tree()->findItems(QString::fromUtf8(startsWith), Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // Selects the item by a click on its text, then checks it with the space key.
  void CheckLeaf(const char* startsWith) {
    // The item is scrolled into view first, since a click at the centre of a rectangle outside the
    // viewport would miss it. The space key acts on the current item, hence the check before it.
    // Space toggles, so a second call for the same leaf would clear its mark again.
    QTreeWidgetItem* item = Leaf(startsWith);
    ASSERT_NE(item, nullptr) << startsWith;
    Tree()->scrollToItem(item);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
    ASSERT_EQ(Tree()->currentItem(), item);
    QTest::keyClick(Tree(), Qt::Key_Space);
  }
  // The id must belong to a QLabel on that page, as the pointer is used without a null check.
  QString Text(QWidget* page, int id) { return WizControl<QLabel>(page, id)->text(); }

  // Order matters here: members are destroyed from the last to the first, so the sheet goes before
  // the project it was built on, and the project before the environment whose archive it was
  // given.
  WingTestEnv env_;
  std::unique_ptr<CProgetto> project_;
  std::unique_ptr<CExportCamWizardSheet> sheet_;
};

// Walks the first page through its two refusals, nothing checked and zero copies, and then through
// a valid state. The two panels give four parts, a root and a tip rib each.
TEST_F(CamWizardPages, PartsPageListsTheRibsAndRefusesPartsWithoutCopies) {
  Start();
  EXPECT_EQ(Text(Page(0), CExportCamWizardPage1::kChecked), "(0 of 4 Parts checked)");
  ClickNext();
  EXPECT_TRUE(env_.ui.Saw("You must set the check to the Parts you want to cut"));
  CheckLeaf("Rib R-1-R");
  EXPECT_EQ(Text(Page(0), CExportCamWizardPage1::kChecked), "(1 of 4 Parts checked)");
  // A checked part that has not been cut yet can be split, but there is nothing to undo.
  EXPECT_TRUE(WizControl<QPushButton>(Page(0), CExportCamWizardPage1::kSplit)->isEnabled());
  EXPECT_FALSE(WizControl<QPushButton>(Page(0), CExportCamWizardPage1::kUnsplit)->isEnabled());
  Type(Page(0), 1697, "0");  // copies of ribs
  ClickNext();
  EXPECT_EQ(sheet_->GetActiveIndex(), 0);
  EXPECT_TRUE(env_.ui.Saw("You have checked some parts, but the number of copies for those parts is zero."));
  Type(Page(0), 1697, "3");
  ClickNext();
  EXPECT_EQ(sheet_->GetActiveIndex(), 1);
  // The typed number of rib copies has reached the shared settings once the page has been left.
  EXPECT_EQ(sheet_->settings.copies[0], 3);
}

// "3D Preview" opens the wing's 3D preview with the parts of the tree.
TEST_F(CamWizardPages, PartsPageShowsTheWingIn3D) {
  int opened = 0;
  // The opener is static and captures a local by reference, so it is reset below before that local
  // goes away. A failed ASSERT inside Start() or Click() does not skip the reset.
  CProgetto::SetPreview3DOpener([&opened](CDati3DView&) { ++opened; });
  Start();
  Click(Page(0), CExportCamWizardPage1::k3DPreview);
  CProgetto::SetPreview3DOpener(nullptr);
  EXPECT_EQ(opened, 1);
}

TEST_F(CamWizardPages, HelpOpensTheTopicOfThePageShown) {
  std::vector<int> asked;
  // The hook is shared by the whole process; it is kept here and put back before the test ends,
  // because the replacement refers to the local vector.
  const auto saved = controls::help::Hooks().openTopic;
  controls::help::Hooks().openTopic = [&asked](unsigned data) {
    // Removes the offset from the help data to leave the plain id: 0x2021D becomes 0x21D, which is
    // 541.
    const int id = static_cast<int>(data) - 0x20000; asked.push_back(id); };
  Start();
  Click(sheet_.get(), CWizardSheet::kHelpId);
  CheckLeaf("Rib R-1-R");
  ClickNext();
  // The same Help button is pressed again after a page change, so a different id shows that the
  // topic follows the active page.
  Click(sheet_.get(), CWizardSheet::kHelpId);
  controls::help::Hooks().openTopic = saved;
  EXPECT_EQ(asked, (std::vector<int>{541, 542}));
}

// Every page of the wizard in German shows its texts whole.
TEST_F(CamWizardPages, EveryPageShowsItsGermanTextsWhole) {
  // Loaded ahead of Start(), so that the pages are built with the German texts.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  Start();
  controls::GrowToTexts(*sheet_);
  // The rib's leaf as the German list names it.
  const std::string rib = platform::FormatText(platform::LoadText(platform::text_id::kCamRibLeaf), "R-1-R");
  // Keeps the text up to the end of the label, whose length is 5. With the English wording "Rib
  // R-1-R" the label starts at 4, so the first 9 characters remain, which is the kind of prefix
  // Leaf() searches for.
  CheckLeaf(rib.substr(0, rib.find("R-1-R") + 5).c_str());
  for (int page = 0; page < sheet_->GetPageCount(); ++page) {
    if (page > 0) ClickNext();
    // A page that refuses to be left reports why through the test UI, so the collected messages
    // are printed when the index is wrong.
    ASSERT_EQ(sheet_->GetActiveIndex(), page) << ::testing::PrintToString(env_.ui.Texts());
    // Lets pending layout and paint events run before the texts are measured.
    QApplication::processEvents();
    EXPECT_EQ(controls::ClippedTexts(*sheet_), std::vector<std::string>{}) << "page " << page + 1;
  }
}

// The bridges dialog the cutting page opens, in German.
TEST_F(CamWizardPages, TheCuttingPagesBridgesDialogShowsItsGermanTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  Start();
  const std::string rib = platform::FormatText(platform::LoadText(platform::text_id::kCamRibLeaf), "R-1-R");
  CheckLeaf(rib.substr(0, rib.find("R-1-R") + 5).c_str());
  ClickNext();
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2) << ::testing::PrintToString(env_.ui.Texts());
  QWidget* page = Page(2);
  // The edit button stays disabled until this box is ticked, and Click() insists on an enabled
  // button.
  QTest::mouseClick(WizControl<QCheckBox>(page, CExportCamWizardPage3::kBridges), Qt::LeftButton);
  EXPECT_EQ(controls::testing::ClippedTextsOfModal([&] { Click(page, CExportCamWizardPage3::kEditBridges); },
                                                   "bridges"),
            std::vector<std::string>{});
  // The summary the dialog's OK writes into the page shows whole as well.
  const QString before = Text(page, CExportCamWizardPage3::kBridgeSummary);
  // The timer is set before the click because Click() does not return while the modal dialog is
  // open. A zero timer fires inside the dialog's own event loop, where activeModalWidget() can
  // find it.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(WizControl<QRadioButton>(d, cam_ui::CDialAddBridges::kEvery), Qt::LeftButton);
    QTest::mouseClick(WizControl<QPushButton>(d, 1), Qt::LeftButton);
  });
  Click(page, CExportCamWizardPage3::kEditBridges);
  QApplication::processEvents();
  // Makes sure the dialog really changed the summary; otherwise the check below would measure the
  // old text again.
  EXPECT_NE(Text(page, CExportCamWizardPage3::kBridgeSummary), before);
  EXPECT_EQ(controls::ClippedTexts(*sheet_), std::vector<std::string>{});
}

// Every page's Help opens a shipped page with the page's caption, and every
// control the page shows has a popup text.
TEST_F(CamWizardPages, EveryPageOpensItsShippedPageAndEveryControlHasAPopup) {
  Start();
  CheckLeaf("Rib R-1-R");
  for (int page = 0; page < sheet_->GetPageCount(); ++page) {
    if (page > 0) ClickNext();
    ASSERT_EQ(sheet_->GetActiveIndex(), page) << ::testing::PrintToString(env_.ui.Texts());
    QApplication::processEvents();
    // The caption comes from the page itself, so the help page is compared with what the user sees
    // as the title.
    const std::string caption = sheet_->GetPage(page)->windowTitle().toStdString();
    EXPECT_NE(controls::testing::PageOfHelpButton(*sheet_).find(caption), std::string::npos) << caption;
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*sheet_), std::vector<int>{}) << caption;
  }
}

TEST_F(CamWizardPages, PartsPageChecksByThicknessAndSplitsAndUnsplitsAPart) {
  project_->Blocchi.GetAt(1)->GetSection(1)->SpessoreMM[0] = 4.0;  // the second block's tip rib
  Start();
  auto* combo = WizControl<QComboBox>(Page(0), CExportCamWizardPage1::kThicknessCombo);
  // Four ribs but two entries, as the list holds distinct values: three ribs of 3 mm share one
  // line and the altered one adds 4.00.
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "3.00");
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentText(), "4.00");
  Click(Page(0), CExportCamWizardPage1::kSelectThickness);
  EXPECT_EQ(Text(Page(0), CExportCamWizardPage1::kChecked), "(1 of 4 Parts checked)");
  EXPECT_EQ(Tree()->findItems("Rib R-2-T", Qt::MatchStartsWith | Qt::MatchRecursive).front()->checkState(0),
            Qt::Checked);

  QTreeWidgetItem* rib = Leaf("Rib R-1-R");
  Tree()->scrollToItem(rib);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(rib).center());
  // The cast is unchecked and relies on index 0 being the parts page.
  auto* page = static_cast<CExportCamWizardPage1*>(Page(0));
  CCamPartItem* item = page->SelectedItem();
  ASSERT_NE(item, nullptr);
  // The cut is placed through the centre of the part's own extents, so it is certain to cross the
  // outline wherever the rib lies in its drawing.
  const CRectD box = item->source.GetAt(0)->GetExtents();
  // Fills in the split dialog from within its event loop. The captured references stay valid
  // because the click below returns after the dialog has closed, while the locals still exist.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "id561");
    Type(d, 1257, std::to_string(box.Center().x).c_str());
    Type(d, 1071, std::to_string(box.Center().y).c_str());
    Type(d, 1755, "90");
    QTest::mouseClick(WizControl<QPushButton>(d, 1104), Qt::LeftButton);
    QTest::mouseClick(WizControl<QPushButton>(d, 1), Qt::LeftButton);
  });
  Click(Page(0), CExportCamWizardPage1::kSplit);
  EXPECT_EQ(item->splits.GetSize(), 1);
  // Outlines crossed by the cut are divided, so the split drawing holds more entities than the
  // source, which is kept as it was.
  EXPECT_GT(item->split.GetCount(), item->source.GetCount());
  // The preview shows the pieces.
  const CCadDrawing* shown = page->Viewer()->Viewer().Drawing;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetCollection()->GetCount(), item->split.GetCount());
  Click(Page(0), CExportCamWizardPage1::kUnsplit);
  // Unsplit empties both the list of cuts and the drawing made from them, which brings the button
  // back to its disabled state.
  EXPECT_EQ(item->splits.GetSize(), 0);
  EXPECT_EQ(item->split.GetCount(), 0);
  EXPECT_FALSE(WizControl<QPushButton>(Page(0), CExportCamWizardPage1::kUnsplit)->isEnabled());
}

// Page 2 accepts 1000 x 500, so it is left to Finish to discover that the rib no longer fits. The
// wizard must then stay open and name the part.
TEST_F(CamWizardPages, FinishStaysOpenWhenNoPartFitsItsSheet) {
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  ClickNext();
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 3);
  // The material shrinks behind page 2's check.
  sheet_->settings.width = 30;
  Click(sheet_.get(), CWizardSheet::kIdWizFinish);
  EXPECT_EQ(sheet_->finished, 0);
  EXPECT_TRUE(sheet_->isVisible());
  EXPECT_TRUE(env_.ui.Saw("R-1-R")) << ::testing::PrintToString(env_.ui.Texts());
}

// No program to open the documents in: every sheet fails, each said so,
// and the archive is not told the export was done.
TEST_F(CamWizardPages, FinishWithNoDocumentOpenedIsNoFinishedExport) {
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  ClickNext();
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 3);
  Click(sheet_.get(), CWizardSheet::kIdWizFinish);
  EXPECT_EQ(sheet_->finished, 0);
  // The message is recognised by the project's name, set in MakeCamWing().
  EXPECT_TRUE(env_.ui.Saw("CamWing")) << ::testing::PrintToString(env_.ui.Texts());
}

// The home lies at the clearance height above the stock's top unless the
// user sets it; one at or below the top is refused where it is typed.
TEST_F(CamWizardPages, TheHomeStartsAboveTheStockAndOneInsideItIsRefused) {
  {
    // Has to be stored before Start(), so that the wizard meets an old home of 0 and can be seen
    // not to use it.
    CSettingsFile ini;  // what an earlier session stored: the old home on the stock's bottom
    ini.WriteDouble("ExportCam", "HomePositionZ_mm", 0.0);
  }
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  const double thickness = sheet_->settings.thickness, clearance = sheet_->settings.clearance;
  auto* home = WizControl<CEditDoubleUM>(Page(2), CExportCamWizardPage3::kHomeZ);
  ASSERT_NE(home, nullptr);
  // The home is derived from thickness plus clearance and not from the stored 0: a 3 mm stock with
  // 10 mm clearance gives 13. It begins equal to the safe height.
  EXPECT_DOUBLE_EQ(home->GetValue(), thickness + clearance);
  EXPECT_DOUBLE_EQ(home->GetValue(), sheet_->settings.safeZ);
  // A thicker stock: the home stays at the clearance height above it.
  ClickBack();
  // With 2 mm more stock the home must rise by the same 2 mm. The home pointer remains usable
  // since moving between pages does not rebuild them.
  Type(Page(1), CExportCamWizardPage2::kThickness, std::to_string(thickness + 2).c_str());
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2) << ::testing::PrintToString(env_.ui.Texts());
  ASSERT_DOUBLE_EQ(sheet_->settings.thickness, thickness + 2);
  EXPECT_DOUBLE_EQ(home->GetValue(), thickness + 2 + clearance);
  ClickBack();
  // Going back to the first thickness shows that the home also follows downwards.
  Type(Page(1), CExportCamWizardPage2::kThickness, std::to_string(thickness).c_str());
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  EXPECT_DOUBLE_EQ(home->GetValue(), thickness + clearance);
  struct Case {
    const char* typed;
    bool refused;
  };
  // Named strings, because the cases below keep bare pointers into them for the length of the
  // loop.
  const std::string top = std::to_string(thickness), above = std::to_string(thickness + 0.5);
  // Equal to the top counts as inside the stock; half a millimetre above is accepted. The accepted
  // case must be last, as it moves the wizard on to the next page.
  for (const Case& k : {Case{"0", true}, Case{top.c_str(), true}, Case{"-5", true}, Case{above.c_str(), false}}) {
    // Old messages are dropped so that a refusal from the previous case is not taken for one from
    // this case.
    env_.ui.messages.clear();
    Type(Page(2), CExportCamWizardPage3::kHomeZ, k.typed);
    ClickNext();
    EXPECT_EQ(sheet_->GetActiveIndex(), k.refused ? 2 : 3) << k.typed;
    EXPECT_EQ(env_.ui.Saw("lies at or below the top of the stock"), k.refused) << k.typed;
    if (!k.refused) EXPECT_DOUBLE_EQ(sheet_->settings.homeZ, thickness + 0.5);
  }
}

TEST_F(CamWizardPages, PartsPageOfAProjectWithoutBlocksKeepsTheRibAndTemplateRoots) {
  // Emptied before Start(), so the tree is filled from a wing with no blocks.
  project_->Blocchi.RemoveAll();
  Start();
  for (const char* root : {"Ribs", "Nose templates"}) {
    // Without the recursive flag the search covers top-level items, so a hit proves that the text
    // is a root.
    const auto found = Tree()->findItems(QString::fromUtf8(root), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << root;
    EXPECT_EQ(found.front()->childCount(), 0) << root;
  }
  EXPECT_EQ(Text(Page(0), CExportCamWizardPage1::kChecked), "(0 of 0 Parts checked)");
}

TEST_F(CamWizardPages, MaterialPageWarnsOfMixedThicknessAndSizesTheSheetForTheLargestPart) {
  project_->Blocchi.GetAt(1)->GetSection(1)->SpessoreMM[0] = 4.0;  // the second block's tip rib
  Start();
  // The three ribs are 3, 4 and 3 mm thick. The mix brings a warning but does not stop the page
  // change, and the material page then offers 3 mm.
  CheckLeaf("Rib R-1-R");
  CheckLeaf("Rib R-2-T");
  CheckLeaf("Rib R-1-T");
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 1);
  EXPECT_TRUE(env_.ui.Saw("You have selected parts with different thickness"));
  EXPECT_DOUBLE_EQ(WizControl<CEditDoubleUM>(Page(1), CExportCamWizardPage2::kThickness)->GetValue(), 3.0);
  double w = 0, h = 0;
  sheet_->GetLargestPartSize(w, h);
  ASSERT_GT(w, 100);
  // The typed 2 is raised to 5, and that space counts on both sides: a part 200 mm wide needs 210,
  // not 204.
  Type(Page(1), CExportCamWizardPage2::kSpace, "2");  // below the least space of 5 mm
  EXPECT_EQ(Text(Page(1), CExportCamWizardPage2::kMinWidth).toStdString(),
            platform::text::StrFormat("Minimal Width = %.0lf mm", w + 10));
  // A quarter turn exchanges the part's sides, so the minimal width now comes from its height and
  // the minimal height from its width.
  QTest::keyClick(WizControl<QComboBox>(Page(1), CExportCamWizardPage2::kRotation), Qt::Key_Down);  // 90 degrees
  EXPECT_EQ(Text(Page(1), CExportCamWizardPage2::kMinWidth).toStdString(),
            platform::text::StrFormat("Minimal Width = %.0lf mm", h + 10));
  EXPECT_EQ(Text(Page(1), CExportCamWizardPage2::kMinHeight).toStdString(),
            platform::text::StrFormat("Minimal Height = %.0lf mm", w + 10));
  Type(Page(1), CExportCamWizardPage2::kWidth, "20");
  ClickNext();
  EXPECT_EQ(sheet_->GetActiveIndex(), 1);
  EXPECT_TRUE(env_.ui.Saw("The material size (Width and Heigth) must be larger"));
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  ClickNext();
  EXPECT_EQ(sheet_->GetActiveIndex(), 2);
  // Read through a fresh settings object after the page was left: the stored space is the raised
  // 5, not the typed 2.
  EXPECT_EQ(CSettingsFile().GetDouble("ExportCam", "SpazioMM", 0), 5.0);
  EXPECT_EQ(CSettingsFile().GetDouble("ExportCam", "WidthMaterialMM", 0), 1000.0);
}

TEST_F(CamWizardPages, CuttingPageMovesSafeZWithTheOriginFaceAndSaysSo) {
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  Type(Page(1), CExportCamWizardPage2::kThickness, "5");
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  auto* safeZ = WizControl<CEditDoubleUM>(Page(2), CExportCamWizardPage3::kSafeZ);
  // With the origin on the bottom face the safe height counts from there: 5 mm of stock plus 10 mm
  // of clearance.
  EXPECT_DOUBLE_EQ(safeZ->GetValue(), 15.0);
  EXPECT_FALSE(WizControl<QLabel>(Page(2), CExportCamWizardPage3::kSafeZNote)->isVisible());
  ClickBack();
  const cam::OriginSpot top = cam::OriginSpotAt(13);  // top face, centre
  QTest::mouseClick(WizControl<COriginPicture>(Page(1), COriginPicture::kId), Qt::LeftButton, {},
                    QPoint(top.x + 1, top.y + 1));
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  // With zero on the top face the stock's 5 mm drop out and 15 becomes 10. The tool's real height
  // above the stock is unchanged, and the note tells the user why the number moved.
  EXPECT_DOUBLE_EQ(safeZ->GetValue(), 10.0);
  // isVisible() is true just while the page itself is shown, so this has to be asked before moving
  // on.
  EXPECT_TRUE(WizControl<QLabel>(Page(2), CExportCamWizardPage3::kSafeZNote)->isVisible());
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 3);
  // What is stored is the clearance, which does not depend on the origin's face.
  EXPECT_EQ(CSettingsFile().GetDouble("ExportCam", "ZSafeClearance_mm", 0), 10.0);
}

TEST_F(CamWizardPages, CuttingPageEngravingDepthIsALengthInTheUserUnit) {
  // The unit is global state, so the previous code is kept for restoring.
  const int code = g_pUnits()->Code();
  g_pUnits()->SetCode(1);  // inches
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  // These are inches now: 40 x 20 is 1016 x 508 mm.
  Type(Page(1), CExportCamWizardPage2::kWidth, "40");
  Type(Page(1), CExportCamWizardPage2::kHeight, "20");
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  QTest::mouseClick(WizControl<QCheckBox>(Page(2), CExportCamWizardPage3::kEngrave), Qt::LeftButton);
  Type(Page(2), CExportCamWizardPage3::kDepth, "0.04");
  ClickNext();
  // Restored ahead of the next ASSERT, which would leave the test at once on failure and pass
  // inches on to later tests.
  g_pUnits()->SetCode(code);
  ASSERT_EQ(sheet_->GetActiveIndex(), 3);
  // Settings are kept in millimetres whatever the user's unit: 0.04 inch is 1.016 mm.
  EXPECT_NEAR(sheet_->settings.engravingDepth, 0.04 * 25.4, 1e-9);
}

TEST_F(CamWizardPages, CuttingPageBridgesComeFromTheCuttingPathsDialogWithItsLimits) {
  Start();
  CheckLeaf("Rib R-1-R");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "1000");
  Type(Page(1), CExportCamWizardPage2::kHeight, "500");
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 2);
  QWidget* page = Page(2);
  EXPECT_EQ(Text(page, CExportCamWizardPage3::kBridgeSummary), "Don't apply bridges");
  EXPECT_FALSE(WizControl<QPushButton>(page, CExportCamWizardPage3::kEditBridges)->isEnabled());
  QTest::mouseClick(WizControl<QCheckBox>(page, CExportCamWizardPage3::kBridges), Qt::LeftButton);
  // Starts as true so that the expectation below fails if the dialog never opened and the value
  // was never read.
  bool regionChoiceShown = true;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "id545");
    regionChoiceShown = WizControl<QWidget>(d, cam_ui::CDialAddBridges::kApplyTo)->isVisible();
    QTest::mouseClick(WizControl<QRadioButton>(d, cam_ui::CDialAddBridges::kEvery), Qt::LeftButton);
    // Both values lie under the dialog's limits and come back raised: spacing 2 becomes 5 and
    // length 0.1 becomes 0.5. The height is not typed and keeps its 3 mm.
    Type(d, cam_ui::CDialAddBridges::kSpacing, "2");
    Type(d, cam_ui::CDialAddBridges::kLength, "0.1");
    QTest::mouseClick(WizControl<QPushButton>(d, 1), Qt::LeftButton);
  });
  Click(page, CExportCamWizardPage3::kEditBridges);
  EXPECT_FALSE(regionChoiceShown);
  const CamBridgeValues& b = sheet_->settings.bridges;
  EXPECT_EQ(b.mode, 1);
  EXPECT_DOUBLE_EQ(b.spacing, 5.0);
  EXPECT_DOUBLE_EQ(b.length, 0.5);
  EXPECT_EQ(Text(page, CExportCamWizardPage3::kBridgeSummary),
            "Apply a bridge every 5.00 mm, with Lenght = 0.50 mm and Height = 3.00 mm");
  ClickNext();
  // The bridge values reach the settings file once the cutting page is left, with the raised
  // length and mode 1.
  EXPECT_EQ(CSettingsFile().GetDouble("ExportCam", "LunghezzaBridgesMM", 0), 0.5);
  EXPECT_EQ(CSettingsFile().GetInt("ExportCam", "APPLY_BRIDGES", 0), 1);
}

TEST_F(CamWizardPages, PreviewPageNestsOnRequestAndAChangedSettingMakesItStale) {
  Start();
  CheckLeaf("Rib R-1-R");
  CheckLeaf("Rib R-1-T");
  ClickNext();
  Type(Page(1), CExportCamWizardPage2::kWidth, "300");
  Type(Page(1), CExportCamWizardPage2::kHeight, "60");
  ClickNext();
  ClickNext();
  ASSERT_EQ(sheet_->GetActiveIndex(), 3);
  auto* page = static_cast<CExportCamWizardPage4*>(Page(3));
  // Entering the page nests nothing; the layout is made on request.
  EXPECT_FALSE(page->PreviewUpToDate());
  Click(page, CExportCamWizardPage4::kCreatePreview);
  ASSERT_TRUE(page->PreviewUpToDate());
  // Disabled while the preview matches the settings, and enabled again as soon as it is stale,
  // which the second Click() on it relies on.
  EXPECT_FALSE(WizControl<QPushButton>(page, CExportCamWizardPage4::kCreatePreview)->isEnabled());
  // Two ribs, two copies each, one rib's height to a sheet of 60 mm.
  const int count = page->Sheets().GetCount();
  EXPECT_GE(count, 2);
  auto* combo = WizControl<QComboBox>(page, CExportCamWizardPage4::kSheetCombo);
  // The combo has one entry per nested sheet, numbered from 1.
  ASSERT_EQ(combo->count(), count);
  EXPECT_EQ(combo->itemText(0), "1");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<cam_ui::CDialNestingSettings*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->findChild<QComboBox*>(QStringLiteral("id1178")), Qt::Key_Down);  // High
    dialog->accept();
  });
  Click(page, CExportCamWizardPage4::kNestingSettings);
  // Accepting a changed precision invalidates the sheets, so their labels cannot be adjusted until
  // the preview is created anew.
  EXPECT_FALSE(page->PreviewUpToDate());
  EXPECT_FALSE(WizControl<QPushButton>(page, CExportCamWizardPage4::kAdjustLabels)->isEnabled());
  Click(page, CExportCamWizardPage4::kCreatePreview);
  // The labels of the sheet shown open in the labels dialog.
  QString shown;
  // Notes which dialog came up and rejects it, which ends its event loop and lets the click
  // return. The name stays empty if no dialog opens.
  QTimer::singleShot(0, [&shown] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    shown = d->objectName();
    d->reject();
  });
  Click(page, CExportCamWizardPage4::kAdjustLabels);
  EXPECT_EQ(shown, "id546");
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(CSettingsFile().GetInt("ExportCam", "TipoPrecisioneNesting", -1), 2);
}

}  // namespace
