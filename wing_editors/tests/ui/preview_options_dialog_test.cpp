// The preview options dialog over a holder's flags.

#include "wing_editors/ui/preview_options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// The aileron slots page's choice: lightening holes stay unavailable.
PreviewOptionFlags SlotsPage() {
  PreviewOptionFlags f;
  f.ShowSheetings = 0;
  f.ShowLeadingEdges = f.ShowTrailingEdges = f.ShowSpars = f.ShowSlots = 1;
  f.ShowPhantomSpars = f.ShowRealCutsIn3D = 0;
  return f;
}

void CheckOnly(CDialPreviewOptions& dialog, std::initializer_list<int> ids) {
  for (const auto& b : wing_editors::PreviewOptionBoxes()) dialog.Box(b.id)->setChecked(false);
  for (int id : ids) dialog.Box(id)->setChecked(true);
}

TEST(PreviewOptionsDialog, OkNeedsOneCountedElementAndCancelRestoresTheOpeningFlags) {
  platform::testing::RecordingUserInteraction ui;
  PreviewOptionFlags flags = SlotsPage();
  flags.ShowLighteningHoles = 0;
  const PreviewOptionFlags opened = flags;
  CDialPreviewOptions dialog(flags);
  dialog.show();
  EXPECT_FALSE(dialog.Box(1620)->isChecked());
  // Only lightening holes, or only phantom spars: refused, the dialog stays.
  for (int only : {1620, 1619}) {
    SCOPED_TRACE(only);
    ui.messages.clear();
    CheckOnly(dialog, {only});
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, platform::LoadText(platform::text_id::kNoPreviewElementSelected));
    EXPECT_EQ(ui.messages[0].text, "No element selected!\nPlease select al least one element");
  }
  // The refused OK read the boxes; Cancel puts back what the dialog opened with.
  EXPECT_EQ(flags.ShowPhantomSpars, 1);
  dialog.reject();
  EXPECT_EQ(flags.ShowPhantomSpars, opened.ShowPhantomSpars);
  EXPECT_EQ(flags.ShowSpars, opened.ShowSpars);
  EXPECT_EQ(flags.ShowLighteningHoles, opened.ShowLighteningHoles);
}

TEST(PreviewOptionsDialog, AFlagNotAvailableStaysThroughOkAndCopyFlags) {
  platform::testing::RecordingUserInteraction ui;
  PreviewOptionFlags page = SlotsPage();
  PreviewOptionFlags editor;
  editor.CopyFlags(page);
  CDialPreviewOptions dialog(editor);
  EXPECT_FALSE(dialog.Box(1620)->isEnabled());
  dialog.Box(1620)->setChecked(true);  // a grayed box is never read
  CheckOnly(dialog, {1620, 1615});
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(editor.ShowLighteningHoles, -1);
  EXPECT_EQ(editor.ShowSpars, 1);
  EXPECT_EQ(editor.ShowSlots, 0);
  page.CopyFlags(editor);
  EXPECT_EQ(page.ShowLighteningHoles, -1);
  EXPECT_EQ(page.ShowSlots, 0);
}

TEST(PreviewOptionsDialog, WithOnlyTheRibFlagsAvailableUncheckingThemIsRefused) {
  platform::testing::RecordingUserInteraction ui;
  PreviewOptionFlags flags;
  flags.ShowSheetings = -1;
  CDialPreviewOptions dialog(flags);
  int enabled = 0;
  for (const auto& b : wing_editors::PreviewOptionBoxes()) enabled += dialog.Box(b.id)->isEnabled();
  EXPECT_EQ(enabled, 3);
  CheckOnly(dialog, {});
  dialog.accept();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(flags.ShowReferenceLines, 0);
  EXPECT_EQ(flags.ShowSheetings, -1);
}

TEST(PreviewOptionsDialog, HelpOpensAShippedPageWithTheCaption) {
  PreviewOptionFlags flags = SlotsPage();
  CDialPreviewOptions dialog(flags);
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

TEST(PreviewOptionsDialog, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  PreviewOptionFlags flags = SlotsPage();
  CDialPreviewOptions dialog(flags);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "preview options"), std::vector<std::string>{});
}

TEST(PreviewOptionsDialog, TitleAndBoxesShowTheLoadedCataloguesTexts) {
  platform::testing::RecordingUserInteraction ui;
  platform::testing::TempDir dir;
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("VelkorFoam_de.tsv",
                                                "2195372\tPreviewCustomization\tVorschau anpassen\n"
                                                "2195286\tLeadingEdges\tNasenleisten\n")));
  PreviewOptionFlags flags = SlotsPage();
  CDialPreviewOptions dialog(flags);
  const std::string title = dialog.windowTitle().toStdString(), box = dialog.Box(1613)->text().toStdString(),
                    other = dialog.Box(1614)->text().toStdString();
  platform::ClearCatalogue();
  EXPECT_EQ(title, "Vorschau anpassen");
  EXPECT_EQ(box, "Nasenleisten");
  EXPECT_EQ(other, "Trailing edges");  // not in the catalogue: English
}

}  // namespace
