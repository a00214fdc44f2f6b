// The toolpath dialogs driven as the user drives them: typed values,
// clicks on their buttons, the tool picked through the tool hook.

#include "cam/ui/toolpath_dialogs.h"
#include "controls/testing/shipped_help.h"
#include "controls/dialog_help.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cam/tests/cam_test_support.h"
#include "drawing/cam_drawing.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Controls are found by object name, so id 2185 means a child named "id2185". The template type
// filters as well: a control of another class counts as not found. A miss is recorded without
// stopping the test and returns null, so a caller that uses the result directly must be sure the
// control exists.
template <class W = QWidget>
W* TpControl(QWidget& dialog, int id) {
  W* w = dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// Sends key events instead of calling setText, so the edit reacts as it does to a user. The old
// text is selected and deleted first, otherwise the new characters would be added to it. The
// ASSERT leaves just this helper; the calling test runs on.
void TpTypeInto(QWidget& dialog, int id, const char* text) {
  auto* edit = TpControl<QLineEdit>(dialog, id);
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// QAbstractButton covers push buttons and check boxes alike. Qt gives no click to a disabled
// button, so tests check isEnabled before they rely on OK.
void TpClick(QWidget& dialog, int id) {
  auto* b = TpControl<QAbstractButton>(dialog, id);
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}

// Shared by the tests below: ui takes answers and file choices queued in advance and keeps the
// messages and file requests, while drawing supplies units, stock and entities.
struct ToolpathDialogs : ::testing::Test {
  platform::testing::RecordingUserInteraction ui;
  CCamDrawing drawing;
  ScopedGeoTolerance tolerance;
  ToolpathDialogs() { drawing.Initialize({}, std::make_unique<CQvxCurves>()); }
  CCamTool picked;
  int picks = 0;
  void SetUp() override {
    picked.type = CCamTool::kSlotDrill;
    picked.description = "Slot 3 mm";
    picked.D = 3;
    // Stands in for the tool picker. Each pick succeeds at once and hands over the 3 mm slot
    // drill, so clicking a tool button needs no second dialog.
    cam_ui::TheToolpathDialogHooks().selectTool = [this](CCamTool& tool, QWidget*) {
      ++picks;
      tool = picked;
      return true;
    };
  }
  // The hooks are global and their lambdas capture the fixture or locals of a test, so they must
  // be emptied before those objects are gone.
  void TearDown() override {
    cam_ui::TheToolpathDialogHooks() = {};
    controls::help::Hooks().openTopic = {};
  }
  // On an empty drawing this first adds a 300 x 200 box that stays unselected, then the selected
  // 20 x 20 one. Tests can thus tell "the selected region" from "all regions". A further call adds
  // another selected box but no second large one.
  CQvxCurve& SelectedRegion() {
    CQvxCurves& c = *drawing.GetCollection();
    if (c.GetCount() == 0) cam::testing::MakeRegion(c, cam::testing::Box(-150, -100, 150, 100));
    CQvxCurve& r = cam::testing::MakeRegion(c, cam::testing::Box(0, 0, 20, 20));
    CQvxCurve::SelectEntity(r, true, 0);
    return r;
  }
};

TEST_F(ToolpathDialogs, ContourShowsInchesTakesSafeZAsAHeightAndRefusesItInsideTheStock) {
  drawing.GetCollection()->SetUnits("inch", "in", 25.4);
  drawing.camSettings.stockThickness = 0.5;
  drawing.camSettings.stockOption = 1;
  CDialToolpathContour dialog;
  dialog.drawing = &drawing;
  dialog.SetNewToolpathDefaults();
  dialog.OnInitDialog();
  EXPECT_EQ(TpControl<QLineEdit>(dialog, 2185)->text(), "0.50000");
  EXPECT_EQ(TpControl<QLineEdit>(dialog, 2188)->text(), "0.75000");
  EXPECT_EQ(TpControl<QLabel>(dialog, 1300)->text(), "inches");
  EXPECT_EQ(TpControl<QLabel>(dialog, 2196)->text(), "0 selected Region(s)");
  // With no region selected and no tool chosen, OK (id 1) has to stay disabled.
  EXPECT_FALSE(TpControl<QPushButton>(dialog, 1)->isEnabled());

  // A millimetre drawing whose origin is on the stock's bottom.
  drawing.GetCollection()->SetUnits("millimeter", "mm", 1.0);
  const int32_t region = SelectedRegion().GetId();
  CDialToolpathContour contour;
  contour.drawing = &drawing;
  drawing.camSettings.stockThickness = 10;
  drawing.camSettings.stockOption = 0;
  contour.SetNewToolpathDefaults();
  contour.OnInitDialog();
  contour.show();
  EXPECT_EQ(TpControl<QLabel>(contour, 2193)->text(), "Undefined Tool.....");
  TpClick(contour, 2194);
  EXPECT_EQ(TpControl<QLabel>(contour, 2193)->text(), "Slot 3 mm");
  ASSERT_TRUE(TpControl<QPushButton>(contour, 1)->isEnabled());
  // 8 lies below the stock thickness of 10, so OK must refuse it: the dialog stays open and its
  // result remains 0.
  TpTypeInto(contour, 2188, "8");
  TpClick(contour, 1);
  EXPECT_TRUE(ui.Saw("must be greater than the thickness")) << "message 64325";
  EXPECT_TRUE(contour.isVisible());
  EXPECT_EQ(contour.result(), 0);
  // The sign is dropped, so -15 is stored as a safe height of 15. The 5 typed into 2191 is lower
  // than that, and homeZ ends up at 15 too.
  TpTypeInto(contour, 2188, "-15");
  TpTypeInto(contour, 2191, "5");
  TpClick(contour, 1);
  EXPECT_EQ(contour.result(), QDialog::Accepted);
  EXPECT_EQ(contour.toolpath.safeZ, 15);
  EXPECT_EQ(contour.toolpath.homeZ, 15);
  EXPECT_EQ(contour.toolpath.entityIds, (std::vector<int32_t>{region}));
  EXPECT_EQ(contour.toolpath.tool.description, "Slot 3 mm");
}

TEST_F(ToolpathDialogs, ADeepCutIsAskedAboutAndSelectingReturnsTheValuesRead) {
  drawing.camSettings.stockThickness = 10;
  drawing.camSettings.stockOption = 1;
  SelectedRegion();
  // A cut of 12 into stock of 10 raises the question. No leaves the dialog open with result 0, Yes
  // accepts it. Each pass builds a new dialog so that the result starts from 0.
  for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
    CDialToolpathContour dialog;
    dialog.drawing = &drawing;
    dialog.SetNewToolpathDefaults();
    // Setting the tool before OnInitDialog lets OK work without a click on the tool button.
    dialog.toolpath.tool = picked;
    dialog.OnInitDialog();
    dialog.show();
    TpTypeInto(dialog, 2185, "12");
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    ui.answers.push_back(answer);
    TpClick(dialog, 1);
    EXPECT_TRUE(ui.Saw("greater than Material Thickness"));
    EXPECT_EQ(dialog.result(), answer == platform::Answer::Yes ? QDialog::Accepted : 0);
  }
  CDialToolpathAlongVector vector;
  vector.drawing = &drawing;
  vector.OnInitDialog();
  vector.show();
  EXPECT_EQ(vector.findChild<QWidget*>(QStringLiteral("id1142")), nullptr) << "no corner overcut along a vector";
  TpTypeInto(vector, 1106, "Engrave");
  TpTypeInto(vector, 2185, "0.4");
  // Leaving to select entities is neither OK nor Cancel. It closes with a result of its own, and
  // the typed name and depth must already be in the toolpath.
  TpClick(vector, 2197);
  EXPECT_EQ(vector.result(), CDialToolpath::kResultSelect);
  EXPECT_EQ(vector.toolpath.name, "Engrave");
  EXPECT_EQ(vector.toolpath.finalDepth, 0.4);
}

TEST_F(ToolpathDialogs, BrowseLoadsATemplateKeepingTheModifiedToolpathsIdAndKind) {
  platform::testing::TempDir dir;
  // Id 99, the profile kind and entity 77 differ from the dialog's own 7, along-vector and 12, so
  // any of them leaking in from the template would show. Name and depth are meant to come across.
  CToolpath saved = cam::testing::MakeToolpath(CToolpath::kProfile, 6, {77});
  saved.id = 99, saved.name = "From template", saved.finalDepth = 2.5;
  ASSERT_EQ(saved.SaveTemplate(dir.File("t.pt3")), 1);
  drawing.GetCollection()->SetUnits("inch", "in", 25.4);
  CDialToolpathAlongVector dialog;
  dialog.drawing = &drawing;
  dialog.toolpath.id = 7;
  dialog.toolpath.entityIds = {12};
  dialog.OnInitDialog();
  dialog.show();
  ui.openChoices.push_back({dir.File("t.pt3")});
  TpClick(dialog, 1936);
  ASSERT_FALSE(ui.fileRequests.empty());
  EXPECT_EQ(ui.fileRequests.back().defaultExtension, ".pt3");
  EXPECT_EQ(dialog.toolpath.id, 7);
  EXPECT_EQ(dialog.toolpath.kind, CToolpath::kAlongVector);
  EXPECT_EQ(dialog.toolpath.entityIds, (std::vector<int32_t>{12}));
  EXPECT_EQ(TpControl<QLineEdit>(dialog, 1106)->text(), "From template");
  EXPECT_EQ(TpControl<QLineEdit>(dialog, 2185)->text(), "0.09843") << "2.5 mm in inches";

  ui.saveChoices.push_back(dir.File("out.pt3"));
  TpTypeInto(dialog, 2185, "0.1");
  TpClick(dialog, 2182);
  // The suggested name is "Vector.pt3", although the toolpath is called "From template" by now.
  EXPECT_EQ(ui.fileRequests.back().fileName, "Vector.pt3");
  CToolpath back;
  ASSERT_EQ(back.LoadTemplate(dir.File("out.pt3")), 1);
  // The template holds millimetres whatever the drawing's units: 0.1 inch x 25.4 = 2.54.
  EXPECT_NEAR(back.finalDepth, 2.54, 1e-9);
}

TEST_F(ToolpathDialogs, PreDrillingNeedsItsToolAndCancellingItClearsTheCheck) {
  CDialToolpathContour dialog;
  dialog.drawing = &drawing;
  dialog.OnInitDialog();
  dialog.show();
  bool sawPreDrilling = false;
  // Clicking 1141 runs a modal dialog, and TpClick returns only once that closes. The timer is
  // therefore set beforehand; it fires inside the modal loop, checks the dialog and cancels it
  // with id 2. If another dialog or none is active, sawPreDrilling stays false and the test fails.
  QTimer::singleShot(0, [&] {
    auto* pre = qobject_cast<CDialPreDrilling*>(QApplication::activeModalWidget());
    if (!pre) return;
    sawPreDrilling = true;
    EXPECT_FALSE(TpControl<QPushButton>(*pre, 1)->isEnabled()) << "no pre-drill tool yet";
    EXPECT_TRUE(TpControl<QCheckBox>(*pre, 1142)->isEnabled()) << "bridges allowed from the contour dialog";
    TpClick(*pre, 2);
  });
  TpClick(dialog, 1141);
  EXPECT_TRUE(sawPreDrilling);
  EXPECT_FALSE(TpControl<QCheckBox>(dialog, 1141)->isChecked());
  EXPECT_EQ(dialog.toolpath.preDrilling, 0);

  // Directly, in inches, from the along-vector dialog: no bridge option.
  std::vector<int> topics;
  // The help data is the dialog id plus 0x20000, so 0x20216 gives 534.
  controls::help::Hooks().openTopic = [&](unsigned data) {
    const int dialogId = static_cast<int>(data) - 0x20000; topics.push_back(dialogId); };
  CToolpath t;
  t.preDrilling = 1;
  // The second argument selects inches, the third whether the bridge check 1142 is enabled.
  CDialPreDrilling pre(t, true, false, nullptr);
  pre.show();
  TpClick(pre, 9);
  CDialToolpathAlongVector vector;
  vector.OnInitDialog();
  TpClick(vector, 9);
  EXPECT_EQ(topics, (std::vector<int>{534, 521})) << "each dialog opens its help topic";
  EXPECT_FALSE(TpControl<QCheckBox>(pre, 1142)->isEnabled());
  EXPECT_EQ(TpControl<QLabel>(pre, 1643)->text(), "inches");
  TpClick(pre, 2194);
  ASSERT_TRUE(TpControl<QPushButton>(pre, 1)->isEnabled());
  TpTypeInto(pre, 2220, "0.1");
  TpClick(pre, 1141);
  TpClick(pre, 1);
  EXPECT_EQ(pre.result(), QDialog::Accepted);
  // The clearance typed as 0.1 inch is kept in millimetres, 0.1 x 25.4 = 2.54.
  EXPECT_NEAR(pre.toolpath.plungeClearance, 2.54, 1e-9);
  EXPECT_EQ(pre.toolpath.preDrillPeck, 1);
  EXPECT_EQ(pre.toolpath.preDrillTool.description, "Slot 3 mm");
}

TEST_F(ToolpathDialogs, EachDialogsHelpOpensAShippedPageAndEveryControlHasAPopup) {
  CToolpath t;
  t.preDrilling = 1;
  CDialPreDrilling pre(t, true, false, nullptr);
  CDialToolpathContour contour;
  contour.drawing = &drawing;
  contour.SetNewToolpathDefaults();
  contour.OnInitDialog();
  CDialToolpathAlongVector vector;
  vector.drawing = &drawing;
  vector.SetNewToolpathDefaults();
  vector.OnInitDialog();
  for (QDialog* d : std::initializer_list<QDialog*>{&pre, &contour, &vector}) {
    d->show();
    // The page must contain the dialog's own window title, so a help button that opens another
    // dialog's page fails here.
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(d->windowTitle().toStdString()), std::string::npos)
        << d->windowTitle().toStdString();
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

TEST_F(ToolpathDialogs, GermanTextsShowWhole) {
  // Declared ahead of the dialogs so that the texts they load are German. The ASSERT matters:
  // without the catalogue the check could pass on the shorter default texts.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialToolpathContour contour;
  contour.drawing = &drawing;
  contour.OnInitDialog();
  CDialToolpathAlongVector along;
  along.drawing = &drawing;
  along.OnInitDialog();
  CToolpath t;
  t.preDrilling = 1;
  CDialPreDrilling pre(t, false, true, nullptr);
  for (QDialog* d : std::initializer_list<QDialog*>{&contour, &along, &pre})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

}  // namespace
