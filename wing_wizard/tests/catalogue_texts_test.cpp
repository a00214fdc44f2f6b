// The archive, the project sheet and the export wizard show the texts of the
// language catalogue loaded at start-up, not built-in English.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "project/tests/wing_test_env.h"
#include "wing_wizard/ui/project_page_base.h"
#include "wing_wizard/ui/project_page_gen.h"
#include "wing_wizard/ui/project_sheet.h"
#include "wing_wizard/ui/projects_dialog.h"

namespace {

using platform::qt::FromQ;

// A few German texts, in the layout of the shipped catalogues.
constexpr const char* kGermanTexts =
    "2195000\tNewProjectButton\t&Neues Projekt\n"
    "2195008\tNewFolderButton\tNeuer Ordner\n"
    "2195017\tProjectsManagementTitle\tProjektverwaltung\n"
    "2195018\tShowPreviewBox\tVorschau zeigen\n"
    "2195019\tCloseButton\tSchließen\n"
    "2195070\tGeneralSettingsPage\t1- Allgemeine Einstellungen:\n"
    "2195071\tBackgroundImagePage\t2 - Hintergrundbild festlegen:\n"
    "2195084\tProjectNameField\tProjektname :\n"
    "2195156\tExpertModeBox\tExpertenmodus\n";

// Runs dialogs against a small German catalogue. SetUp writes the texts to a temporary file and
// loads them, each test then builds its dialog or sheet and compares what the widgets show, and
// TearDown clears the catalogue. That order matters: the catalogue is reached through free
// functions and so is shared by the process, and German texts left loaded would reach tests that
// expect English.
struct CatalogueTexts : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(platform::LoadCatalogue(dir.Write("VelkorFoam_de.tsv", kGermanTexts))); }
  void TearDown() override { platform::ClearCatalogue(); }

  template <class T>
  static std::string TextOf(QWidget& w, int id) {
    // Controls are found by object name, "id" followed by the number, so id 7 is looked up as
    // "id7". The search covers nested children, and the class must match T as well as the name.
    T* control = w.findChild<T*>(QStringLiteral("id%1").arg(id));
    // A missing control gives a text with its id, so the comparison fails with a readable message
    // instead of a null dereference.
    return control ? FromQ(control->text()) : "<no control " + std::to_string(id) + ">";
  }
  // Compares the whole label text, decoded from UTF-8; one matching label anywhere below the
  // widget is enough.
  static bool HasLabel(QWidget& w, const char* text) {
    for (const QLabel* l : w.findChildren<QLabel*>())
      if (l->text() == QString::fromUtf8(text)) return true;
    return false;
  }

  WingTestEnv env;
  // Holds the catalogue file and the paths handed to the archive dialog, so it has to live as long
  // as the test body.
  platform::testing::TempDir dir;
};

TEST_F(CatalogueTexts, TheArchiveShowsItsTitleButtonsAndBoxInTheCataloguesLanguage) {
  CDialProjects dialog(ProjectsArchiveSetup{env.Archive(), dir.File("scratch"), dir.File("copy.vrfp"), {}});
  EXPECT_EQ(FromQ(dialog.windowTitle()), "Projektverwaltung");
  // The ampersand is Qt's mnemonic marker. text() returns it with the caption, so it belongs in
  // the expected value.
  EXPECT_EQ(TextOf<QPushButton>(dialog, CDialProjects::kNewProject), "&Neues Projekt");
  EXPECT_EQ(TextOf<QPushButton>(dialog, CDialProjects::kNewFolder), "Neuer Ordner");
  EXPECT_EQ(TextOf<QPushButton>(dialog, CDialProjects::kClose), "Schließen");
  EXPECT_EQ(TextOf<QCheckBox>(dialog, CDialProjects::kShowPreview), "Vorschau zeigen");
  // A text the catalogue lacks keeps its English.
  EXPECT_EQ(TextOf<QPushButton>(dialog, CDialProjects::kPaste), "Paste Project");
}

TEST_F(CatalogueTexts, TheFirstProjectPageAndTheNextOnesCaptionAreInTheCataloguesLanguage) {
  // Declared before the sheet, which refers to it, so the sheet is destroyed first.
  auto project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  CProjectSheet sheet(*project);
  sheet.SetActivePage(kPageGen);
  // This reference belongs to the first page; the checks through it come before the sheet moves
  // on.
  QWidget& page = *sheet.GetActivePage();
  EXPECT_EQ(FromQ(sheet.windowTitle()), "1- Allgemeine Einstellungen:");
  EXPECT_TRUE(HasLabel(page, "Projektname :"));
  EXPECT_EQ(TextOf<QCheckBox>(page, CProgettoPageBase::kExpertModeId), "Expertenmodus");
  // The window title follows the active page, so switching pages must replace the first caption
  // with the second.
  sheet.SetActivePage(kPageImage);
  EXPECT_EQ(FromQ(sheet.windowTitle()), "2 - Hintergrundbild festlegen:");
}

}  // namespace
