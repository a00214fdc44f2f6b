// The grid and background colour dialog, driven through its controls.

#include "preview3d/ui/grid_settings_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "controls/decimal_edits.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "preview3d/tests/ui/control_lookup.h"

namespace {

// Puts a chooser that answers with pick at once into the dialog's shared chooser slot, so no
// colour window opens. The initialiser saves the earlier chooser before the body replaces it, and
// the destructor puts it back, so the swap lasts as long as the object.
struct ChooserStandIn {
  explicit ChooserStandIn(Colorref pick) : saved(CDialGridSettings::Chooser()) {
    CDialGridSettings::Chooser() = [pick](Colorref, QWidget*) { return std::optional<Colorref>(pick); };
  }
  ~ChooserStandIn() { CDialGridSettings::Chooser() = saved; }
  CDialGridSettings::ColourChooser saved;
};

TEST(GridSettingsDialog, ApplyShowsHeldStepsAndSendsTheChosenBackground) {
  CSettingsFile settings("preview.ini", true);
  CDati3DView model(nullptr);
  // The lowest corner is at z = 5, the value the locked Z offset must show further down.
  model.parts.FindOrAdd("Wing", true)->meshes.AddMesh()->triangles.Add({0, 0, 5}, {100, 0, 5}, {100, 50, 15});
  model.UpdateExtents();
  // Starts with the option off, so that the Z edit opens enabled and the click below turns the
  // option on.
  model.zOffsetUnderParts = 0;
  CDialGridSettings dialog(model, 0x000000FF, &settings);
  uint32_t sent = 0;
  QObject::connect(&dialog, &CDialGridSettings::applied, [&](uint32_t c) { sent = c; });

  // The first two entries lie outside what the dialog accepts: after Apply the edits show 10 for 5
  // and 500 for 800. The third, -30, reaches the model as typed.
  Control<CEditDoubleUM>(&dialog, 1798)->SetValue(5);
  Control<CEditDoubleUM>(&dialog, 1799)->SetValue(800);
  Control<CEditDoubleUM>(&dialog, 1801)->SetValue(-30);
  {
    ChooserStandIn red(0x0000FF);
    Control<QPushButton>(&dialog, 1804)->click();
  }
  Control<QPushButton>(&dialog, 1026)->click();
  EXPECT_DOUBLE_EQ(Control<CEditDoubleUM>(&dialog, 1798)->GetValue(), 10);
  EXPECT_DOUBLE_EQ(Control<CEditDoubleUM>(&dialog, 1799)->GetValue(), 500);
  EXPECT_DOUBLE_EQ(model.gridOffset[0], -30);
  // The chooser's Colorref has red in its lowest byte, 0x0000FF; the signal and the settings carry
  // red in the highest of the three, 0xFF0000 or 16711680.
  EXPECT_EQ(sent, 0xFF0000u) << "the window clears to red";
  EXPECT_EQ(settings.GetInt("3DStl", "BGColor", 0), 16711680);

  // Placing the Z offset under the parts locks its edit to the model's bottom,
  // and the check boxes stay in the model after Cancel.
  auto* zOffset = Control<CEditDoubleUM>(&dialog, 1803);
  EXPECT_TRUE(zOffset->isEnabled());
  Control<QCheckBox>(&dialog, 1807)->click();
  EXPECT_FALSE(zOffset->isEnabled());
  EXPECT_DOUBLE_EQ(zOffset->GetValue(), 5);
  dialog.reject();
  EXPECT_EQ(model.zOffsetUnderParts, 1);
  EXPECT_EQ(settings.GetInt("3DStl", "BGColor", 0), 16711680);
}

TEST(GridSettingsDialog, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CSettingsFile settings("preview.ini", true);
  CDati3DView model(nullptr);
  model.parts.FindOrAdd("Wing", true)->meshes.AddMesh()->triangles.Add({0, 0, 5}, {100, 0, 5}, {100, 50, 15});
  model.UpdateExtents();
  CDialGridSettings dialog(model, 0x000000FF, &settings);
  // Comparing with an empty list makes a failure print the clipped texts.
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "grid settings"), std::vector<std::string>{});
}

TEST(GridSettingsDialog, TitleAndBoxesShowTheLoadedCataloguesTexts) {
  platform::testing::TempDir dir;
  // Each row holds a number, a name and a text, parted by tabs. The XZ box has no row here, so
  // that its fallback can be checked.
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("VelkorFoam_de.tsv",
                                                "2195619\tGridSettingsTitle\tRaster und Hintergrundfarbe einstellen:\n"
                                                "2195620\tShowXYGrid\tXY-Raster zeigen\n")));
  CSettingsFile settings("preview.ini", true);
  CDati3DView model(nullptr);
  // The texts are copied out so that the dialog is gone and the catalogue cleared before the
  // checks run.
  std::string title, xy, xz;
  {
    CDialGridSettings dialog(model, 0x000000FF, &settings);
    title = dialog.windowTitle().toStdString();
    xy = Control<QCheckBox>(&dialog, CDialGridSettings::kShow[0])->text().toStdString();
    xz = Control<QCheckBox>(&dialog, CDialGridSettings::kShow[1])->text().toStdString();
  }
  platform::ClearCatalogue();
  EXPECT_EQ(title, "Raster und Hintergrundfarbe einstellen:");
  EXPECT_EQ(xy, "XY-Raster zeigen");
  EXPECT_EQ(xz, "Show XZ grid");  // not in the catalogue: English
}

}  // namespace
