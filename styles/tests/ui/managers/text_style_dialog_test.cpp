/*
 * Checks how text style fields are limited and names are checked, first through the free functions
 * and then through TextStyleDialog itself. The dialog tests find controls by number, type into
 * them and press OK or reject, then look at the style handed to the constructor. That style is
 * expected to change on an accepted OK and to stay as it was after a cancel or a refused name.
 * Messages go to a RecordingUserInteraction, so the tests can ask which ones appeared.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "controls/testing/standard_buttons.h"
#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "controls/testing/clipped_texts.h"
#include "display/qt/qt_text.h"
#include "platform/string_ids.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/ui/managers/text_style_dialog.h"
#include "styles/tests/ui/find_control.h"

namespace {

using styles::ui::ApplyTextStyleFields;
using styles::ui::CheckTextStyleName;
using styles::ui::TextStyleDialog;
using styles::ui::TextStyleFields;


// The dialog's angle field takes degrees, while TextStyle::obliqueAngle holds radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// The previews paint through the Qt backend, as the program installs it.
const bool kBackendInstalled = [] {
  // Only bitmaps and text measuring are replaced; the remaining services stay as they are.
  display::Services services = display::CurrentServices();
  services.bitmaps = display::qt::QtBitmaps();
  services.textMeasurer = display::qt::QtTextMeasuring();
  display::InstallServices(services);
  return true;
}();

// Expected values carry a trailing underscore. The table covers both ends of the ranges: an angle
// of 75 is written as 60, a width factor of 0.05 as 0.1 and 35 as 20, and a height of -3 loses its
// sign. The last case sits on limits and passes unchanged.
TEST(TextStyleFieldsTest, ValuesAreLimitedAsTheyAreWritten) {
  struct Case {
    double height, widthFactor, obliqueDegrees;
    float height_, widthFactor_;
    double oblique_;
  } cases[] = {
      {2.5, 1.0, 75.0, 2.5f, 1.0f, 60.0},   {-3.0, 0.05, -75.0, 3.0f, 0.1f, -60.0},
      {1.0, 35.0, 12.5, 1.0f, 20.0f, 12.5}, {1.0, 0.1, 60.0, 1.0f, 0.1f, 60.0},
  };
  for (const Case& c : cases) {
    TextStyle s;
    TextStyleFields f;
    f.name = "Notes";
    f.height = c.height;
    f.widthFactor = c.widthFactor;
    f.obliqueDegrees = c.obliqueDegrees;
    ApplyTextStyleFields(f, s);
    EXPECT_FLOAT_EQ(s.height, c.height_);
    EXPECT_FLOAT_EQ(s.widthFactor, c.widthFactor_);
    EXPECT_NEAR(s.obliqueAngle, c.oblique_ * kDegree, 1e-6);
    EXPECT_EQ(s.font, "Arial") << "no font selected keeps the style's";
  }
}

// A name equal to onEntry apart from case is accepted although the library holds it; without a
// library there is nothing to clash with.
TEST(TextStyleFieldsTest, NamesAreCheckedAgainstTheLibraryOnlyWhenNew) {
  TextStyleTable library;
  TextStyle notes;
  notes.name = "Notes";
  library.Add(notes);
  struct Case {
    const char* name;
    const char* onEntry;
    int expected;
  } cases[] = {
      {"", "Title", platform::text_id::kTextStyleNameRequired},
      {"NOTES", "Title", platform::text_id::kTextStyleExists},
      {"notes", "Notes", 0},  // its own name in another case
      {"Labels", "Title", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTextStyleName(c.name, c.onEntry, &library), c.expected) << c.name;
  EXPECT_EQ(CheckTextStyleName("Notes", "Title", nullptr), 0);
}

TEST(TextStyleDialogTest, CancelLeavesTheStyleUntouchedAndOkWritesIt) {
  platform::testing::RecordingUserInteraction ui;
  TextStyle style;
  style.name = "Title";
  style.font = "No Such Font Face";
  style.height = 4.0f;
  const TextStyle before = style;
  {
    TextStyleDialog d(style, nullptr);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
    auto* font = Find<QComboBox>(d, 1895);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->currentText(), "No Such Font Face") << "a missing font stays selectable";
    // 75 degrees is beyond the limit, so the working copy is expected to hold 60 before OK is
    // pressed.
    Find<QLineEdit>(d, 1899)->setText("75");
    Find<QCheckBox>(d, 1142)->click();
    EXPECT_NEAR(d.Working().obliqueAngle, 60 * kDegree, 1e-6);
    const QImage& preview = d.Preview();
    ASSERT_FALSE(preview.isNull());
    int ink = 0;
    for (int y = 0; y < preview.height(); ++y)
      for (int x = 0; x < preview.width(); ++x) ink += qGray(preview.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50) << "the sample text is drawn";
    // The block ends after this, so the dialog is destroyed before the style is compared and a
    // late write would show too.
    d.reject();
  }
  EXPECT_TRUE(style.IsEqual(before));
  EXPECT_EQ(style.name, before.name);
  {
    TextStyleDialog d(style, nullptr);
    Find<QLineEdit>(d, 1899)->setText("75");
    Find<QLineEdit>(d, 1898)->setText("0.05");
    Find<QLineEdit>(d, 1002)->setText("Heading");
    Find<QPushButton>(d, 1)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(style.name, "Heading");
  EXPECT_NEAR(style.obliqueAngle, 60 * kDegree, 1e-6);
  EXPECT_FLOAT_EQ(style.widthFactor, 0.1f);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(TextStyleDialogTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  // Without the catalogue the dialog would be checked with other texts, so the test stops here.
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::RecordingUserInteraction ui;
  TextStyle style;
  style.name = "Title";
  TextStyleDialog d(style, nullptr);
  EXPECT_EQ(controls::testing::ClippedTextsShown(d, "text style"), std::vector<std::string>{});
}

TEST(TextStyleDialogTest, RefusedNamesKeepTheDialogOpen) {
  platform::testing::RecordingUserInteraction ui;
  TextStyleTable library;
  TextStyle taken;
  taken.name = "Notes";
  library.Add(taken);
  TextStyle standard;
  standard.name = "Standard";
  {
    TextStyleDialog d(standard, &library);
    EXPECT_FALSE(Find<QLineEdit>(d, 1002)->isEnabled()) << "Standard keeps its name";
  }
  TextStyle style;
  style.name = "Title";
  TextStyleDialog d(style, &library);
  d.show();
  // The library holds "Notes", so this name differs from it only in case and must be refused.
  Find<QLineEdit>(d, 1002)->setText("notes");
  Find<QPushButton>(d, 1)->click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Saw("A Text Style with this name already exists."));
  EXPECT_EQ(style.name, "Title");
  // The dialog stays usable after the first refusal; an empty name draws its own message.
  Find<QLineEdit>(d, 1002)->setText("");
  Find<QPushButton>(d, 1)->click();
  EXPECT_TRUE(ui.Saw("Text Style name required"));
  EXPECT_EQ(style.name, "Title");
}

}  // namespace
