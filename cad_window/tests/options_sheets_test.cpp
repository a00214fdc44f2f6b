/*
 * Drives the CAD options sheet through its controls and checks what lands in the program-wide
 * settings record, in open CAD windows and in drawings. Some sheet tests run it modally, queueing
 * their clicks with WhenModalShows before the blocking call; others build the sheet and work its
 * pages without running it. A picked colour reaches the live record at once, while typed text is
 * stored when its page is left or the sheet is confirmed. Cancel then goes back to the opening
 * state or to the last Apply, except for the line pattern length, which belongs to the drawing.
 * The rule and drawing-update functions are also called directly, on local settings and drawings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_options_sheet.h"
#include "controls/testing/clipped_texts.h"
#include "cad_window/cad_pane.h"
#include "drawing_view/ui/command_line_pane.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing_window/tests/dialog_test_support.h"
#include "drawing_window/tests/options_help_walk.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"

using namespace drawing_window;
using drawing_window::OptionField;
using drawing_window::OptionRule;

using drawing_window::testing::Find;
using drawing_window::testing::WhenModalShows;

namespace {

// An unknown id records a failure but does not stop the test, so an empty static field is returned
// to keep the reference valid. A found field is a reference into the caller's page and lives only
// as long as that page's storage.
const OptionField& FieldOf(std::span<const OptionField> page, int id) {
  for (const OptionField& f : page)
    if (f.id == id) return f;
  ADD_FAILURE() << "no control " << id;
  static const OptionField none;
  return none;
}

// The program-wide record and the choosers are the test's own while it runs.
class OptionsSheetTest : public ::testing::Test {
 protected:
  // The chooser reads colourAnswer when it is called, not when it is installed, so a test can
  // change the answer in its body.
  void SetUp() override {
    TheCadCamSettings() = CadCamSettings();
    drawing_window::SetOptionColourChooser([this](ColorRef, QWidget*) { return colourAnswer; });
  }
  // The installed chooser captures this fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    TheCadCamSettings() = CadCamSettings();
    drawing_window::SetOptionColourChooser({});
  }
  std::optional<ColorRef> colourAnswer = 0x123456;
};

}  // namespace

// Each row goes through StoreText and back through ShownText, so a corrected value must also be
// what the user sees. For a halved field, "7" is stored as 7 / 2 = 3 and shown as 3 * 2 = 6. The
// minimum applies to the stored half: "3" for the grips gives 1, is raised to 2 and shows "4".
// "1e30" is held to 2147483647 before halving, which gives 1073741823.
TEST(OptionRules, TypedValuesAreStoredByTheirRuleAndShownAsStored) {
  using namespace cad_window;
  struct Case {
    // Held by value so that the field reference taken in the loop stays valid for the whole case.
    std::vector<OptionField> page;
    int id;
    const char* typed;
    int32_t stored;
    const char* shown;
  };
  const Case cases[] = {
      {CadCursorPageFields(), 2117, "7", 3, "6"},          // crosshair: halved
      {CadCursorPageFields(), 2117, "1", 1, "2"},          // minimum 1
      {CadCursorPageFields(), 2120, "3", 2, "4"},          // grips: minimum 2
      {SnapsPageFields(), 2123, "4", 3, "6"},              // autosnap: minimum 3
      {SnapsPageFields(), 2123, "10", 5, "10"},
      {SnapsPageFields(), 2125, "-3", -3, "-3"},           // lifetime: as typed
      {SnapsPageFields(), 2126, "1", 2, "2"},              // extended lifetime: minimum 2
      {CadViewPageFields(), 2116, "abc", 0, "0"},          // not a number reads as 0
      {CadViewPageFields(), 2118, "-5", 0, "0"},           // region area: no negatives
      {CadViewPageFields(), 1897, "12.75", 12, "12.00"},   // font height truncated
      {CadCursorPageFields(), 2117, "1e30", 1073741823, "2147483646"},  // clamped, no overflow
  };
  for (const Case& c : cases) {
    // Fresh settings for each row, so no value stored by an earlier row can satisfy a later one.
    CadCamSettings s;
    const OptionField& f = FieldOf(c.page, c.id);
    StoreText(s, f, c.typed);
    // The field names its target as a pointer to a member of the settings, so this reads exactly
    // the member that the rule writes.
    EXPECT_EQ(s.*f.integer, c.stored) << c.id << " typed " << c.typed;
    EXPECT_EQ(ShownText(s, f), c.shown) << c.id << " typed " << c.typed;
  }
}

// Zero and empty text both end at the floor of 0.01, and a comma works as the decimal separator as
// well as a point.
TEST(OptionRules, TheLinePatternLengthHasAFloorAndTakesTheUsersSeparator) {
  CQvxCurves c;
  for (const auto& [typed, stored] : std::vector<std::pair<const char*, double>>{
           {"0", 0.01}, {"", 0.01}, {"0,5", 0.5}, {"2.25", 2.25}}) {
    drawing_window::StoreLinePattern(c, typed);
    EXPECT_DOUBLE_EQ(c.GlobalLinePatternLength, stored) << typed;
  }
  // Relies on "2.25" being the last value stored in the loop; the display pads it to four
  // decimals.
  EXPECT_EQ(drawing_window::ShownLinePattern(c), "2.2500");
}

TEST_F(OptionsSheetTest, CancelRestoresAColourAndApplyMakesItTheStateCancelReturnsTo) {
  const ColorRef before = TheCadCamSettings().cadBackgroundColour;
  {
    COpzioniSheet sheet(nullptr);
    // Queued before DoModal, which does not return until the dialog closes; the clicks inside are
    // what close it.
    WhenModalShows([](QWidget& d) {
      auto* sheet = static_cast<COpzioniSheet*>(&d);
      sheet->Page(0)->OnSwatchClicked(FieldOf(drawing_window::CadViewPageFields(), 2112));
      EXPECT_EQ(TheCadCamSettings().cadBackgroundColour, 0x123456u);  // at once
      Find<QPushButton>(d, 2)->click();
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);
  }
  EXPECT_EQ(TheCadCamSettings().cadBackgroundColour, before);
  {
    COpzioniSheet sheet(nullptr);
    WhenModalShows([](QWidget& d) {
      auto* sheet = static_cast<COpzioniSheet*>(&d);
      sheet->Page(0)->OnSwatchClicked(FieldOf(drawing_window::CadViewPageFields(), 2112));
      Find<QPushButton>(d, CContextPropertySheet::kApply)->click();
      // A typed size after the Apply is undone by Cancel.
      sheet->Tabs()->setCurrentIndex(1);
      Find<QLineEdit>(*sheet->Page(1), 2117)->setText("40");
      // Leaving the page is what stores its text: "40" is halved to the 20 expected next, without
      // another Apply.
      sheet->Tabs()->setCurrentIndex(2);
      EXPECT_EQ(TheCadCamSettings().lenLineeCursor, 20);
      Find<QPushButton>(d, 2)->click();
    });
    sheet.DoModal();
  }
  EXPECT_EQ(TheCadCamSettings().cadBackgroundColour, 0x123456u);
  // Apply came before the "40" was typed, so Cancel returns to the applied state, where the cursor
  // length was still the default.
  EXPECT_EQ(TheCadCamSettings().lenLineeCursor, CadCamSettings().lenLineeCursor);
}

// Every page of the options in German shows its texts whole.
TEST_F(OptionsSheetTest, EveryPageShowsItsGermanTextsWhole) {
  // Declared before the sheet, so the catalogue is in place when the sheet is built and outlives
  // it.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  COpzioniSheet sheet(nullptr);
  sheet.show();
  controls::GrowToTexts(sheet);
  // Without this an empty tab widget would pass, since the loop would check nothing.
  ASSERT_GT(sheet.Tabs()->count(), 1);
  for (int i = 0; i < sheet.Tabs()->count(); ++i) {
    sheet.Tabs()->setCurrentIndex(i);
    // Lets the newly shown page finish its pending layout before its texts are measured.
    QApplication::processEvents();
    // Comparing with an empty list, rather than testing for emptiness, prints the cut-off texts
    // when the check fails.
    EXPECT_EQ(controls::ClippedTexts(sheet), std::vector<std::string>{}) << sheet.Tabs()->tabText(i).toStdString();
  }
}

TEST_F(OptionsSheetTest, HelpAndF1OpenTheShippedPagesAndEveryControlHasAPopup) {
  COpzioniSheet sheet(nullptr);
  drawing_window::testing::ExpectOptionsSheetHelpWalk(sheet);
}

TEST_F(OptionsSheetTest, ACancelledColourDialogLeavesTheColour) {
  // Replaces the fixture's default answer; the swatch handler must then leave the record alone,
  // which still holds defaults from SetUp.
  colourAnswer = std::nullopt;
  COpzioniSheet sheet(nullptr);
  sheet.Page(1)->OnSwatchClicked(FieldOf(drawing_window::CadCursorPageFields(), 2122));
  EXPECT_EQ(TheCadCamSettings().gripColourT1, CadCamSettings().gripColourT1);
}

// Two windows are open but the sheet is run for the first one's view. That separates the two
// scopes: the command line font belongs to the program and must reach both windows, while the line
// pattern length belongs to one drawing and must not reach the second.
TEST_F(OptionsSheetTest, OkPushesTheFontToEveryOpenCadWindowAndTheLinePatternToTheViewsDrawing) {
  auto openFrame = [] {
    auto document = std::make_unique<CDocCad>();
    document->OnNewDocument();
    return std::make_unique<CChildFrameCad>(std::move(document));
  };
  auto first = openFrame(), second = openFrame();
  CViewCad& view = first->View()->View();
  WhenModalShows([](QWidget& d) {
    auto* style = Find<QComboBox>(d, 1896);
    ASSERT_EQ(style->count(), 4);
    EXPECT_EQ(style->itemText(3).toStdString(), "Bold Italic");
    style->setCurrentIndex(3);
    static_cast<QTabWidget*>(static_cast<COpzioniSheet&>(d).Tabs())->setCurrentIndex(3);
    // "0" is typed so that the floor shows up in the result as 0.01, which cannot be mistaken for
    // the untouched 1.0 of the second drawing.
    Find<QLineEdit>(d, 1822)->setText("0");
    Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(cad_window::RunCadOptions(&view, nullptr), QDialog::Accepted);
  EXPECT_EQ(TheCadCamSettings().commandFontStyle, 3);
  for (CChildFrameCad* frame : {first.get(), second.get()}) {
    const QFont font = frame->CommandLine()->font();
    EXPECT_TRUE(font.italic());
    EXPECT_GE(font.weight(), QFont::Bold);
  }
  EXPECT_DOUBLE_EQ(view.GetViewDrawing().GetCollection()->GlobalLinePatternLength, 0.01);
  EXPECT_DOUBLE_EQ(second->Document().Drawing().GetCollection()->GlobalLinePatternLength, 1.0);
}

// The length is written to the drawing itself, not to the settings record that Cancel restores, so
// it survives a rejected sheet.
TEST_F(OptionsSheetTest, TheLinePatternLengthStaysOnCancel) {
  auto document = std::make_unique<CDocCad>();
  document->OnNewDocument();
  CChildFrameCad frame(std::move(document));
  COpzioniSheet sheet(&frame.View()->View());
  sheet.Tabs()->setCurrentIndex(3);
  Find<QLineEdit>(sheet, 1822)->setText("3.5");
  // Switching tabs stores the typed 3.5 in the drawing before the sheet is rejected.
  sheet.Tabs()->setCurrentIndex(0);
  sheet.reject();
  EXPECT_DOUBLE_EQ(frame.Document().Drawing().GetCollection()->GlobalLinePatternLength, 3.5);
}

// The enabled state must change on the click itself, with no Apply or page change in between.
TEST_F(OptionsSheetTest, TheDelayFieldFollowsItsSwitchAtOnce) {
  COpzioniSheet cad(nullptr);
  auto* delay = Find<QLineEdit>(*cad.Page(3), 2129);
  EXPECT_FALSE(delay->isEnabled());  // "Always open Contextual Menu" is the default
  Find<QRadioButton>(cad, 2128)->click();
  EXPECT_TRUE(delay->isEnabled());
}

TEST(OptionsApply, TheMaterialBlockTakesTheFillColourAndAClampedTransparency) {
  CCadDrawing d;
  d.Initialize({}, std::make_unique<CQvxCurves>());
  CQvxCurve& block = *d.GetCollection()->GetAt(d.GetCollection()->AddNew());
  auto outline = CQvxCurve::ConstructTemp();
  ASSERT_TRUE(outline->MakeRectangle(CPoint2D(0, 0), 10, 10, 0, 0));
  // Only a region has the fill colour and transparency read below, so the entity has to become one
  // before the options are applied.
  ASSERT_TRUE(block.MakeRegion(*outline, true, false, 0));
  CadCamSettings s;
  s.camMaterialBlockColour = 5;
  // Deliberately above the range; the region must end up with 100, not 140.
  s.camMaterialBlockTransparency = 140;
  drawing_window::ApplyOptionsToDrawings({{&d, {}}}, s, false, true);
  EXPECT_EQ(block.GetRegionFillColor(), 5);
  EXPECT_EQ(block.GetRegionTransparency(), 100);
}

TEST_F(OptionsSheetTest, ApplyPushesToOpenCadWindowsAtOnceAndCancelAfterItKeepsWhatWasApplied) {
  auto document = std::make_unique<CDocCad>();
  document->OnNewDocument();
  CChildFrameCad frame(std::move(document));
  // Establishes that the font starts upright, so the italic seen later can only come from the
  // Apply.
  ASSERT_FALSE(frame.CommandLine()->font().italic());
  COpzioniSheet sheet(&frame.View()->View());
  // The sheet is not run modally here, so the state that Cancel goes back to is taken by hand,
  // before the first edit.
  sheet.Backup().Take();
  Find<QComboBox>(*sheet.Page(0), 1896)->setCurrentIndex(2);  // "Italic"
  Find<QPushButton>(sheet, CContextPropertySheet::kApply)->click();
  EXPECT_TRUE(frame.CommandLine()->font().italic());
  sheet.reject();
  // Apply has moved the restore point, so rejecting the sheet keeps style 2 in the record.
  EXPECT_EQ(TheCadCamSettings().commandFontStyle, 2);
}
