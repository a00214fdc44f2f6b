// The airfoil preview in German, opened from the library's Preview button
// as the user opens it: figures and captions show whole.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "airfoils/airfoil_database.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "airfoils/ui/airfoil_selection_dialog.h"
#include "controls/report_list.h"
#include "controls/testing/clipped_texts.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

TEST(AirfoilPreviewInGerman, ThePreviewFromTheLibraryShowsItsTextsWhole) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  SetAirfoilLibraryFolder(dir.File("AirfoilLibrary"));
  ASSERT_TRUE(platform::paths::EnsureFolder(dir.File("AirfoilLibrary")));
  ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(DefaultLibraryPath()));
  {
    // A connection of its own, closed at the end of this scope, so the airfoil is stored before
    // the dialog opens the library.
    CAirfoilDatabase db;
    ASSERT_TRUE(db.Open(DefaultLibraryPath()));
    // The long name puts the preview's name field to the test along with its captions.
    CAirfoil airfoil = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412 mit langer Bezeichnung");
    airfoil.Note = "Wurzelrippe";
    ASSERT_TRUE(airfoil.SaveToLibrary(&db));
  }
  // In place before the dialogs are built, since they read their captions while being constructed.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CSettingsFile ini(dir.File("program.ini"));
  // Declared outside the scope below so that it can be compared after the dialog and the library
  // are closed.
  std::vector<std::string> clipped;
  {
    CDialSelectAirfoil library(0, nullptr, &ini);
    library.show();
    ASSERT_EQ(library.List()->GetItemCount(), 1);
    // The Preview button stays disabled until a row is selected.
    library.List()->SelectRow(0, true);
    auto* preview = library.findChild<QPushButton*>(QStringLiteral("id1003"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    // The click does not return while the preview is open, so it is passed as a function and the
    // helper can examine the preview in the meantime.
    clipped = controls::testing::ClippedTextsOfModal([&] { QTest::mouseClick(preview, Qt::LeftButton); },
                                                     "airfoil preview");
    library.reject();
  }
  CloseLibraryDatabase();
  SetAirfoilLibraryFolder("");
  EXPECT_EQ(clipped, std::vector<std::string>{});
}

}  // namespace
