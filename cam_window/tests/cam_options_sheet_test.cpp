// The CAM options sheet: its pages, its rules and what its OK reaches.

#include "cam_window/cam_options_sheet.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "drawing_window/tests/drawing_builders.h"
#include "drawing_window/tests/dialog_test_support.h"
#include "drawing_window/tests/options_help_walk.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"

using drawing_window::OptionField;
using drawing_window::testing::Find;
using drawing_window::testing::WhenModalShows;

namespace {

// The program-wide record and the open projects are the test's own while it runs.
class OptionsSheetTest : public ::testing::Test {
 protected:
  // Other tests in the same program may have changed the record, so it is set to defaults before
  // each test as well as after it.
  void SetUp() override { TheCadCamSettings() = CadCamSettings(); }
  void TearDown() override {
    TheCadCamSettings() = CadCamSettings();
    // A source set by a test can refer to drawings local to that test, which are gone by now, so
    // it must not stay installed.
    cam_window::SetOpenCamProjectsSource({});
  }
};

// Works on a record of its own, so it needs no fixture. A typed value under the minimum is raised
// and not refused: 5 seconds becomes 10, and the field then shows the stored value instead of the
// typed one.
TEST(CamOptionRules, TypedValuesAreStoredByTheirRule) {
  struct Case {
    int id;
    const char* typed;
    int32_t stored;
    const char* shown;
  };
  const Case cases[] = {
      {2125, "0", 1, "1"},    // undo levels: minimum 1
      {2126, "5", 10, "10"},  // backup interval: minimum 10
  };
  const std::vector<OptionField> page = cam_window::CamMorePageFields();
  for (const Case& c : cases) {
    const auto f = std::find_if(page.begin(), page.end(), [&](const OptionField& x) { return x.id == c.id; });
    ASSERT_NE(f, page.end()) << c.id;
    CadCamSettings s;
    drawing_window::StoreText(s, *f, c.typed);
    // The field description holds a pointer to a member of the settings, so the same rule code
    // serves every integer option.
    EXPECT_EQ(s.*(f->integer), c.stored) << c.id;
    EXPECT_EQ(drawing_window::ShownText(s, *f), c.shown) << c.id;
  }
}

TEST_F(OptionsSheetTest, TheBackupFieldFollowsItsSwitchAtOnce) {
  // Set before the sheet is built, since the pages take their first state from the record. The
  // click then switches the backup off, and the field has to follow without OK.
  TheCadCamSettings().camBackup = 1;
  COpzioniCamSheet cam(nullptr);
  auto* seconds = Find<QLineEdit>(*cam.Page(5), 2126);
  EXPECT_TRUE(seconds->isEnabled());
  // Control ids are unique within a page only: 1142 is the backup switch here and the dotted rapid
  // moves box on page 2. Searches therefore start from a page and not from the sheet.
  Find<QCheckBox>(*cam.Page(5), 1142)->click();
  EXPECT_FALSE(seconds->isEnabled());
}

TEST_F(OptionsSheetTest, CamPagesComeInTabOrderAndResetRestoresTheirDefaults) {
  COpzioniCamSheet sheet(nullptr);
  std::vector<std::string> titles;
  for (int i = 0; i < sheet.Tabs()->count(); ++i) titles.push_back(sheet.Tabs()->tabText(i).toStdString());
  // The tests reach pages by index, so a changed tab order would break them as well as this check.
  EXPECT_EQ(titles, (std::vector<std::string>{"View", "Mouse Cursor and grips", "Toolpath", "Snaps", "Import",
                                              "More....."}));
  CadCamSettings& s = TheCadCamSettings();
  s.camGripSizePixel = 7;
  s.camBridgeColour = 0x111111;
  s.camShowPlunge = 0;
  s.camPlungesColour = 0x222222;
  // The record was changed after the sheet was built, so the page has to read it again before the
  // reset.
  sheet.Page(1)->Load();
  // The reset writes to the program's record at once, without OK. The bridge colour goes back with
  // page 1, while the plunge options are checked after page 2 has been reset.
  Find<QPushButton>(*sheet.Page(1), 1336)->click();
  EXPECT_EQ(s.camGripSizePixel, 3);
  EXPECT_EQ(Find<QLineEdit>(*sheet.Page(1), 2120)->text().toStdString(), "6");
  EXPECT_EQ(s.camBridgeColour, 0x00FFFFu);
  Find<QPushButton>(*sheet.Page(2), 1336)->click();
  EXPECT_EQ(s.camShowPlunge, 1);
  EXPECT_EQ(Find<QComboBox>(*sheet.Page(2), 2208)->currentIndex(), 1);
  // Compared with a fresh record, so the check still holds if the default colour changes.
  EXPECT_EQ(s.camPlungesColour, CadCamSettings().camPlungesColour);
}

// The CAM pages' titles and labels are the loaded language's.
TEST_F(OptionsSheetTest, CamPagesSpeakTheLoadedLanguage) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("de.tsv",
                                                "2197182\tCamOptPageToolpath\tWerkzeugweg\n"
                                                "2197146\tCamOptVertices\tEckpunkte :\n"
                                                "2197156\tCamOptDottedRapid\tEilgänge gepunktet zeichnen\n")));
  COpzioniCamSheet sheet(nullptr);
  // Clearing the catalogue here is deliberate: the texts must have been taken when the sheet was
  // built, and later checks read them from the widgets.
  platform::ClearCatalogue();
  EXPECT_EQ(sheet.Tabs()->tabText(2), "Werkzeugweg");
  EXPECT_EQ(Find<QCheckBox>(*sheet.Page(2), 1142)->text(), "Eilgänge gepunktet zeichnen");
  QStringList cursorLabels;
  // The label is looked for by its text among all labels of the page, so its position does not
  // matter.
  for (QLabel* label : sheet.Page(1)->findChildren<QLabel*>()) cursorLabels << label->text();
  EXPECT_TRUE(cursorLabels.contains("Eckpunkte :")) << cursorLabels.join("|").toStdString();
}

TEST_F(OptionsSheetTest, CamOkCutsTheUndoLimitOfEveryOpenProjectAndRecoloursTheMaterialBlock) {
  CCadDrawing a, b;
  for (CCadDrawing* d : {&a, &b}) {
    d->Initialize({}, std::make_unique<CQvxCurves>());
    // The limit of 50 leaves room for the 30 moves below. Each is committed separately to become
    // its own undo step, so there are more than 20 steps to cut.
    d->GetUndo().SetLimit(50);
    const int32_t id = drawing_window::testing::AddLine(*d->GetCollection(), 0, 0, 10, 10).GetId();
    d->CommitEdit();
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(d->MoveEntities({id}, 1, 1));
      d->CommitEdit();
    }
    ASSERT_GT(d->GetUndo().GetUndoCount(), 20);
  }
  int refreshed = 0;
  cam_window::SetOpenCamProjectsSource([&] {
    std::vector<drawing_window::OpenOptionsDrawing> out;
    // The second member is called when the settings have changed; counting the calls shows that
    // both projects are redrawn, once each.
    for (CCadDrawing* d : {&a, &b}) out.push_back({d, [&](const CadCamSettings&) { ++refreshed; }});
    return out;
  });
  // Starts from a value other than the one typed later, so that OK has a real change to store.
  TheCadCamSettings().maxNumUndo = 50;
  // Must be registered before RunCamOptions, which blocks until the sheet closes. The handler goes
  // to the last page, types the new limit and presses OK, the button with id 1.
  WhenModalShows([](QWidget& d) {
    auto& sheet = static_cast<COpzioniCamSheet&>(d);
    sheet.Tabs()->setCurrentIndex(5);
    Find<QLineEdit>(*sheet.Page(5), 2125)->setText("20");
    Find<QPushButton>(d, 1)->click();
  });
  // Only the first drawing is passed in. The second is reached through the source set above, which
  // is the point of the test.
  EXPECT_EQ(cam_window::RunCamOptions(&a, nullptr), QDialog::Accepted);
  EXPECT_EQ(TheCadCamSettings().maxNumUndo, 20);
  EXPECT_EQ(refreshed, 2);
  for (CCadDrawing* d : {&a, &b}) {
    EXPECT_EQ(d->GetUndo().GetLimit(), 20);
    // Lowering the limit must also drop the steps already recorded, not just hold back new ones.
    EXPECT_LE(d->GetUndo().GetUndoCount(), 20);
  }
}

TEST_F(OptionsSheetTest, HelpAndF1OpenTheShippedPagesAndEveryControlHasAPopup) {
  // Built without a parent and with the default settings from SetUp, then handed to the walk that
  // comes from the drawing window's test helpers.
  COpzioniCamSheet sheet(nullptr);
  drawing_window::testing::ExpectOptionsSheetHelpWalk(sheet);
}

}  // namespace
