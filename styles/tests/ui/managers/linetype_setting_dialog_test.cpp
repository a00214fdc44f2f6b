/*
 * Tests the check behind the OK button of the linetype dialog, and the dialog itself.
 * CheckLinetype is run over a list of cases, each made by changing one valid dashed linetype. The
 * dialog edits the Linetype handed in directly, so the tests type into its fields and read the
 * outcome from their own object. Typing is imitated by setText followed by an emitted textEdited,
 * since QLineEdit does not send that signal for setText. Questions are answered from a queue
 * filled before the click.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/testing/standard_buttons.h"
#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "controls/testing/clipped_texts.h"
#include "display/qt/qt_text.h"
#include "drawing/shape_symbol.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/ui/managers/linetype_setting_dialog.h"
#include "styles/tests/ui/find_control.h"

namespace {

using drawing::Linetype;
using drawing::LinetypeTable;
using styles::ui::CheckLinetype;
using styles::ui::LinetypeCheck;
using styles::ui::LinetypeSettingDialog;


// Initialised by a lambda for its side effect: the Qt services for bitmaps and text measuring are
// installed before the tests run. Starting from the current services keeps the other members as
// they are.
const bool kBackendInstalled = [] {
  display::Services services = display::CurrentServices();
  services.bitmaps = display::qt::QtBitmaps();
  services.textMeasurer = display::qt::QtTextMeasuring();
  display::InstallServices(services);
  return true;
}();

// The pattern length is stored apart from the elements, so it has to be updated once they are set.
Linetype Dashed(const char* name) {
  Linetype lt(name);
  lt.solid = 0;
  lt.elements = {CPoint2D(0, 0, false), CPoint2D(4, 0, true), CPoint2D(2, 0, false)};
  lt.UpdatePatternLength();
  return lt;
}

// Counts the pixels darker than mid-grey. A blank white image gives 0.
int Ink(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  return ink;
}

TEST(LinetypeCheckTest, OkRefusesInOrder) {
  LinetypeTable library;
  library.Add(Dashed("Dash"));
  // change turns a valid linetype into the case to test. onEntry is the name it had when editing
  // began, which it may keep even if the library has it too.
  struct Case {
    const char* what;
    std::function<void(Linetype&)> change;
    const char* onEntry;
    LinetypeCheck expected;
  } cases[] = {
      {"fine", [](Linetype&) {}, "Mine", LinetypeCheck::kOk},
      {"empty name", [](Linetype& l) { l.name.clear(); }, "Mine", LinetypeCheck::kNameMissing},
      {"library name", [](Linetype& l) { l.name = "DASH"; }, "Mine", LinetypeCheck::kNameExists},
      {"own name", [](Linetype& l) { l.name = "dash"; }, "Dash", LinetypeCheck::kOk},
      {"symbol scale 0",
       [](Linetype& l) {
         // Both values are 0, yet the expected result names the scale, so the scale has to be
         // checked before the spacing.
         l.symbols.emplace_back();
         l.symbols.back().scale = 0;
         l.symbols.back().spacing = 0;
       },
       "Mine", LinetypeCheck::kSymbolScaleZero},
      {"symbol spacing 0",
       [](Linetype& l) {
         l.symbols.emplace_back();
         l.symbols.back().spacing = 0;
       },
       "Mine", LinetypeCheck::kSymbolSpacingZero},
      {"null pattern",
       [](Linetype& l) {
         // No element advances, so the pattern length becomes 0.
         l.elements = {CPoint2D(0, 0, false), CPoint2D(0, 0, true)};
         l.UpdatePatternLength();
       },
       "Mine", LinetypeCheck::kPatternLengthNull},
      {"solid with a null pattern",
       [](Linetype& l) {
         l.elements = {CPoint2D(0, 0, false)};
         // A solid line does not use its pattern, so the null length is accepted here.
         l.solid = 1;
         l.UpdatePatternLength();
       },
       "Mine", LinetypeCheck::kOk},
  };
  for (const Case& c : cases) {
    Linetype lt = Dashed("Mine");
    c.change(lt);
    // DASH collides with Dash in the library, and dash passes as the unchanged name Dash, so both
    // comparisons have to ignore case.
    EXPECT_EQ(CheckLinetype(lt, c.onEntry, &library, 0.001), c.expected) << c.what;
  }
}

TEST(LinetypeSettingDialogTest, ElementEditsKeepTheFirstElementInPlace) {
  platform::testing::RecordingUserInteraction ui;
  Linetype lt("Mine");
  lt.solid = 0;
  LinetypeSettingDialog d(lt, true, nullptr, nullptr);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
  d.show();
  ASSERT_EQ(lt.elements.size(), 3u) << "a new linetype starts as a plain dash";
  EXPECT_NEAR(lt.patternLength, 10.0, 1e-12);
  auto* x = Find<QLineEdit>(d, 1782);
  auto* y = Find<QLineEdit>(d, 1783);
  auto* remove = Find<QPushButton>(d, 1580);

  d.SelectElement(0);
  EXPECT_FALSE(remove->isEnabled()) << "row 0 cannot be removed";
  x->setText("7");
  emit x->textEdited("7");
  // The first element is the fixed start of the pattern: the 7 typed for it is not taken over.
  EXPECT_EQ(lt.elements[0].x, 0.0);

  d.SelectElement(1);
  EXPECT_TRUE(remove->isEnabled());
  // A negative x is stored without its sign, as 3, while y keeps its sign.
  x->setText("-3");
  emit x->textEdited("-3");
  y->setText("-1.5");
  emit y->textEdited("-1.5");
  EXPECT_EQ(lt.elements[1].x, 3.0);
  EXPECT_EQ(lt.elements[1].y, -1.5);
  // The length is the sum of the x values: element 1 went from 5 to 3, so 10 becomes 8. The y of
  // -1.5 does not count.
  EXPECT_TRUE(Find<QLabel>(d, 1792)->text().contains("8.0000")) << Find<QLabel>(d, 1792)->text().toStdString();

  remove->click();
  EXPECT_EQ(lt.elements.size(), 2u);
  // Solid also disables Remove, although element editing was possible a moment before.
  Find<QCheckBox>(d, 1141)->click();  // solid: the element editing is off
  EXPECT_FALSE(Find<QTreeWidget>(d, 1780)->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(lt.solid, 1);
  // A solid linetype still has a preview, so the line must have left dark pixels.
  EXPECT_GT(Ink(d.Preview()), 100);
  d.reject();
}

TEST(LinetypeSettingDialogTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::RecordingUserInteraction ui;
  Linetype lt("Mine");
  LinetypeSettingDialog d(lt, true, nullptr, nullptr);
  EXPECT_EQ(controls::testing::ClippedTextsShown(d, "linetype"), std::vector<std::string>{});
}

TEST(LinetypeSettingDialogTest, ScaleSymbolsAndTheOkChecks) {
  platform::testing::RecordingUserInteraction ui;
  drawing::ShapeLibrary symbols;
  Linetype lt = Dashed("Mine");
  LinetypeSettingDialog d(lt, false, nullptr, &symbols);
  // Replaces the choice of a symbol in a window, so the Select button gets its name without a
  // modal dialog.
  d.SetSymbolChooser([] { return std::optional<std::string>("Arrow"); });
  d.show();
  auto* scale = Find<QLineEdit>(d, 1823);
  // Too small a scale is ignored while typing, and the linetype keeps 1.
  scale->setText("0.005");
  emit scale->textEdited("0.005");
  EXPECT_EQ(lt.scale, 1.0);

  Find<QPushButton>(d, 1785)->click();  // Select -> "Arrow"
  EXPECT_EQ(Find<QLabel>(d, 1791)->text(), "Arrow");
  auto* spacing = Find<QLineEdit>(d, 1784);
  // No textEdited is sent here, as there is no symbol to edit yet. Add reads the field when it is
  // clicked.
  spacing->setText("0");
  Find<QPushButton>(d, 1581)->click();  // Add
  ASSERT_EQ(lt.symbols.size(), 1u);
  EXPECT_EQ(lt.symbols[0].spacing, 0.0);
  Find<QPushButton>(d, 1)->click();
  // A refused OK leaves the dialog open, so the same dialog can be corrected below and accepted.
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Saw("A symbol with spacing = 0 is included"));

  d.SelectSymbol(0);
  // As with the x of an element, the sign is dropped: -12 becomes 12.
  spacing->setText("-12");
  emit spacing->textEdited("-12");
  EXPECT_EQ(lt.symbols[0].spacing, 12.0);
  Find<QPushButton>(d, 1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(LinetypeSettingDialogTest, ANullPatternAsksFirst) {
  platform::testing::RecordingUserInteraction ui;
  Linetype lt("Mine");
  lt.solid = 0;
  lt.elements = {CPoint2D(0, 0, false), CPoint2D(0, 0, true)};
  LinetypeSettingDialog d(lt, false, nullptr, nullptr);
  d.show();
  // A null pattern leads to a question and not to a refusal. No keeps the dialog open, and Yes
  // accepts the linetype as it is.
  ui.answers.push_back(platform::Answer::No);
  Find<QPushButton>(d, 1)->click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Saw("The pattern length is null"));
  ui.answers.push_back(platform::Answer::Yes);
  Find<QPushButton>(d, 1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
