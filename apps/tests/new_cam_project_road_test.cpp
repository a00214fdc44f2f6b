// File > "New Cam Project..." in the shipped program's main window: the
// new-project dialog asks the stock, the CAM window opens on it, and
// "Material setup" brings the dialog back locked on that stock.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cmath>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/tests/test_installation.h"
#include "platform/testing/qt/when_shown.h"
#include "app/main_frame.h"
#include "app/status_bar_ex.h"
#include "app/program_globals.h"
#include "controls/help_viewer.h"
#include "controls/testing/shipped_help.h"
#include "platform/paths.h"
#include "app/pane_splitter.h"
#include "app/print_layout_sheet.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_window_install.h"
#include "drawing_window/format_combos.h"
#include "cam/tests/cam_job_support.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath.h"
#include "simulators/pralto/data/sim_data3.h"
#include "cam/ui/tool_database_dialogs.h"
#include "cam/ui/toolpath_dialogs.h"
#include "drawing_window/tests/ezdxf_writer.h"
#include "drawing/cad_drawing.h"
#include "drawing_window/selection_dialogs.h"
#include "controls/layer_lists_rules.h"
#include "controls/toolbar.h"
#include "drawing_view/ui/command_line_pane.h"
#include "styles/layer_table.h"
#include "styles/ui/combo_fillers.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "drawing/cam_drawing.h"
#include "drawing/current_units.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/command_ids.h"

namespace {

// Looks through the nested children too, by object name and type: id 1755 finds the child named
// "id1755". The result is null when no child has that name or when it is not a W.
template <class W>
W* RoadControl(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Replaces a field's text with real key events, so the field reacts as it does to a user. A failed
// ASSERT leaves this helper alone; the calling test goes on.
void RoadTypeInto(QWidget& d, int id, const char* text) {
  QLineEdit* edit = RoadControl<QLineEdit>(d, id);
  ASSERT_NE(edit, nullptr) << id;
  // The selected text is replaced by the first key: "20.000" becomes "10". Without selectAll the
  // new digits would join the old ones.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Clicks one pixel right of and two below the point listed for the spot. In these tests index 4 is
// the centre of the bottom face and 9 the low corner of the top face.
void RoadClickSpot(CDialNewCamProject& d, int index) {
  const cam::OriginSpot s = cam::OriginSpotAt(index);
  QTest::mouseClick(RoadControl<COriginPicture>(d, COriginPicture::kId), Qt::LeftButton, {}, QPoint(s.x + 1, s.y + 2));
}

// Sends a mouse click instead of calling click(), so the button has to accept the press as it
// would from a user. In the dialogs below id 1 accepts and id 2 cancels.
void RoadClickButton(QWidget& d, int id) { QTest::mouseClick(RoadControl<QPushButton>(d, id), Qt::LeftButton); }

// Acts on the first visible top-level dialog of that id once one shows
// (for dialogs whose class has no meta-object).
template <class Act>
void WhenDialogShown(int id, Act act) {
  // Has to be called before the command that opens the dialog: a modal dialog holds that command
  // until it closes, so act runs inside the call and must close the dialog itself.
  platform::testing::WhenShownWhere<QDialog>(
      [id](QDialog& d) { return d.objectName() == QStringLiteral("id%1").arg(id); }, act);
}

// Runs the whole application in a temporary folder, with the questions of start-up answered
// beforehand. Tests reach it through menu actions, typed words and dialogs, and read the results
// from the drawings. What a test changes in program-wide state is put back in TearDown or by the
// scoped members.
class NewCamProjectRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the installation and start-up can point the settings at the test folder;
    // TearDown sets this name again.
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    // Start-up would otherwise wait for somebody to choose a language, so code 1 is given as the
    // answer and the start screen is replaced by nothing.
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    // Looks simulatorStart up at the moment of the call, so a test can set it long after the
    // application took its environment. While it is empty the answer is false, which means that
    // the simulator did not start.
    env.startSimulator = [this](const std::string& program, const std::string& mapping,
                                const std::vector<uint8_t>& packet) {
      return simulatorStart && simulatorStart(program, mapping, packet);
    };
    // Both drawing windows, as the program installs them.
    InstallCadWindow(env);
    InstallCamWindow();
    // The application takes the environment by value: whatever is to reach it must be in env
    // before this line. Later changes to env are without effect.
    app = std::make_unique<CVelkorFoamApp>(env);
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
    // started application.
    ASSERT_TRUE(app->InitInstance({}));
  }
  // Takes things down in the reverse order of their making: the document windows while the
  // application still exists, then the application, and last the program-wide state that both
  // used.
  void TearDown() override {
    // subWindowList returns a list of its own, so closing windows inside the loop does not disturb
    // the iteration.
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList()) child->close();
    QCoreApplication::processEvents();
    app.reset();
    // Templates 1 (CAD) and 2 (CAM) get empty factories, and the CAD/CAM settings, the settings
    // file name and the profile are reset as well, so that the next test does not start from this
    // one's state.
    SetDocumentFactory(1, {});
    SetDocumentFactory(2, {});
    TheCadCamSettings() = CadCamSettings();
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }
  // Searches the whole main frame by object name and gives null when the action is missing. For a
  // command of a CAM window use MenuCommand, which looks in that window's own menus.
  QAction* MainCommand(int id) { return app->MainFrame()->findChild<QAction*>(QStringLiteral("id%1").arg(id)); }
  // File > New Cam Project with the dialog's defaults but 10 thick.
  CChildFrameCam* OpenProject() {
    // The answer is prepared before the command is triggered, because trigger() comes back after
    // the dialog has closed. By then the new window is the active one, which is how OpenProject
    // finds it; without a new CAM window in front the result is null.
    platform::testing::WhenShown<CDialNewCamProject>([](CDialNewCamProject& d) {
      RoadTypeInto(d, 1755, "10");
      RoadClickButton(d, 1);
    });
    MainCommand(platform::command_id::kNewCamProject)->trigger();
    return ActiveCamFrame();
  }
  // Goes through the menus in their order and returns the first action with that id, or null.
  // Triggering it does not open the menu, so states that are set when a menu opens need
  // aboutToShow to be emitted first.
  static QAction* MenuCommand(CChildFrameCam& frame, int id) {
    for (QMenu* menu : frame.Menus())
      if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) return a;
    return nullptr;
  }
  // Types a word into the window's command line and presses Enter.
  static void TypeCommand(CChildFrameCam& frame, const char* word) {
    // Points go the same way as words: "10,0" followed by Enter answers a running command's
    // question for a point.
    CViewCam_EditPanel* line = frame.CommandPanel();
    line->setFocus();
    QTest::keyClicks(line, QString::fromUtf8(word));
    QTest::keyClick(line, Qt::Key_Return);
  }
  CChildFrameCam* ActiveCamFrame() {
    // Null has two causes: no window is active, or the active one holds something other than a CAM
    // frame, such as a CAD window, where the cast fails.
    QMdiSubWindow* child = app->MainFrame()->MdiArea()->activeSubWindow();
    return child ? qobject_cast<CChildFrameCam*>(child->widget()) : nullptr;
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the
  // environment and the application that work in it.
  platform::testing::TempDir dir;
  // Stands in for the user outside the dialogs: it keeps the messages shown and answers file
  // choosers from openChoices, which a test fills before it triggers the command.
  platform::testing::RecordingUserInteraction ui;
  std::function<bool(const std::string&, const std::string&, const std::vector<uint8_t>&)> simulatorStart;
  // The tests start from the default linear tolerance, although one of them creates a project with
  // 0.02.
  drawing::ScopedLinearTolerance keptTolerance{drawing::kDefaultLinearTolerance};
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

// Follows one stock through three showings of the dialog: cancelled, accepted with the origin in
// the centre of the bottom face, and reopened by "Material setup", where the thickness and the
// origin can still change.
TEST_F(NewCamProjectRoad, TheDialogMakesTheStockAndMaterialSetupReopensItLocked) {
  QAction* newCam = MainCommand(platform::command_id::kNewCamProject);
  ASSERT_NE(newCam, nullptr);

  // Cancel makes no window.
  bool cancelled = false;
  // The flag tells a cancelled dialog from one that did not come up. Without it the check for an
  // empty window list would also pass when the command did nothing.
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    cancelled = true;
    RoadClickButton(d, 2);
  });
  newCam->trigger();
  ASSERT_TRUE(cancelled) << "File > New Cam Project showed no dialog";
  EXPECT_TRUE(app->MainFrame()->MdiArea()->subWindowList().empty());

  bool asked = false;
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    asked = true;
    EXPECT_EQ(d.parentWidget(), app->MainFrame());
    QComboBox* unit = RoadControl<QComboBox>(d, CDialNewCamProject::kUnitId);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->currentText(), "Millimetres") << "the shipped units table";
    // The test folder has no stored project values yet and the cancelled dialog above left none
    // behind, so the thickness is still the default.
    EXPECT_EQ(RoadControl<QLineEdit>(d, 1755)->text(), "20.000") << "a first start shows the defaults";
    // Width, length, thickness and tolerance in turn. The checks after the dialog are worked out
    // from these values.
    RoadTypeInto(d, 1753, "300");
    RoadTypeInto(d, 1754, "200");
    RoadTypeInto(d, 1755, "10");
    RoadTypeInto(d, 2187, "0.02");
    RoadClickSpot(d, 4);  // the centre of the bottom face
    RoadClickButton(d, 1);
  });
  newCam->trigger();
  ASSERT_TRUE(asked);
  CChildFrameCam* frame = ActiveCamFrame();
  ASSERT_NE(frame, nullptr) << "no CAM window opened";
  CCamDrawing& drawing = frame->Document().Drawing();
  // The same collection is read again after "Material setup", so that command is expected to
  // change the stock inside this drawing and not to replace the drawing.
  const CQvxCurves& c = *drawing.GetCollection();
  ASSERT_GE(c.GetCount(), 1);
  // The extents are compared through min and max, so it does not matter which of top and bottom is
  // the larger. With the origin in the centre, 300 x 200 gives -150 to 150 across and -100 to 100
  // along.
  const CRectD stock = c.GetAt(0)->GetExtents();
  EXPECT_NEAR(std::min(stock.left, stock.right), -150, 1e-9);
  EXPECT_NEAR(std::max(stock.left, stock.right), 150, 1e-9);
  EXPECT_NEAR(std::min(stock.top, stock.bottom), -100, 1e-9);
  EXPECT_NEAR(std::max(stock.top, stock.bottom), 100, 1e-9);
  EXPECT_DOUBLE_EQ(drawing.camSettings.stockThickness, 10);
  EXPECT_EQ(drawing.camSettings.stockOption, 0) << "Z 0 on the bottom face";
  EXPECT_DOUBLE_EQ(drawing.settings.tolerance, 0.02);
  EXPECT_DOUBLE_EQ(c.unitFactor, 1.0);
  EXPECT_EQ(c.unitAbbreviation, "mm");
  // Reads the settings file anew to see what the accepted dialog stored for the next project. The
  // fallbacks 0 and -1 differ from the expected values, so a missing key fails too.
  CSettingsFile ini;
  EXPECT_DOUBLE_EQ(ini.GetDouble("NewCamDoc", "Thickness", 0), 10);
  EXPECT_EQ(ini.GetInt("NewCamDoc", "iXOrigin", -1), 1);

  // "Material setup" from the CAM window's Toolpaths menu, on that stock.
  QAction* material = nullptr;
  // The loop does not stop at a match: if two menus held the row, the last would be taken, while
  // MenuCommand returns the first.
  for (QMenu* menu : frame->Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id34113"))) material = a;
  ASSERT_NE(material, nullptr);
  bool locked = false;
  platform::testing::WhenShown<CDialNewCamProject>([&](CDialNewCamProject& d) {
    locked = true;
    // The unit and the outline are fixed once the project exists, so their controls are disabled
    // but still show the stock. The thickness and the origin stay open and are changed below.
    EXPECT_FALSE(RoadControl<QComboBox>(d, CDialNewCamProject::kUnitId)->isEnabled());
    EXPECT_FALSE(RoadControl<QLineEdit>(d, 1753)->isEnabled());
    EXPECT_FALSE(RoadControl<QLineEdit>(d, 1754)->isEnabled());
    EXPECT_EQ(RoadControl<QLineEdit>(d, 1753)->text(), "300.000");
    EXPECT_EQ(RoadControl<COriginPicture>(d, COriginPicture::kId)->Index(), 4);
    RoadTypeInto(d, 1755, "12");
    RoadClickSpot(d, 9);  // the low corner of the top face
    RoadClickButton(d, 1);
  });
  material->trigger();
  ASSERT_TRUE(locked) << "Material setup showed no dialog";
  // Moving the origin from the centre to the low corner shifts the stock by 150 and 100: -150 to
  // 150 becomes 0 to 300. The size is unchanged, and the option goes from 0 to 1 because Z 0 is
  // now on the top face.
  const CRectD moved = c.GetAt(0)->GetExtents();
  EXPECT_NEAR(std::min(moved.left, moved.right), 0, 1e-9);
  EXPECT_NEAR(std::min(moved.top, moved.bottom), 0, 1e-9);
  EXPECT_NEAR(std::max(moved.left, moved.right), 300, 1e-9) << "the width stays";
  EXPECT_DOUBLE_EQ(drawing.camSettings.stockThickness, 12);
  EXPECT_EQ(drawing.camSettings.stockOption, 1);
  EXPECT_TRUE(ui.messages.empty()) << "no toolpath, no Z warning";
}

// First checks that the four bars are there with their buttons, then clicks two buttons, one that
// opens a dialog and one that flips a switch, to see that the clicks reach this window's drawing
// and view.
TEST_F(NewCamProjectRoad, TheCamToolbarsShowWithTheirButtonsAndTheirButtonsReachTheWindow) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  CMainFrame& main = *app->MainFrame();
  // Pairs a toolbar's id with commands it must offer. The lists are a selection: further buttons
  // on a bar do not fail the test.
  const struct {
    int toolbar;
    std::vector<int> commands;
  } bars[] = {{469, {platform::command_id::kSave, platform::command_id::kUndo, platform::command_id::kZoomExtents, platform::command_id::kLayersManager, platform::command_id::kProperties, platform::command_id::kFilterSelectable}},
              {131, {platform::command_id::kMove, platform::command_id::kCopy, platform::command_id::kRotate, platform::command_id::kScale, platform::command_id::kMirror, platform::command_id::kErase}},
              {130, {platform::command_id::kGridSnap, platform::command_id::kObjectSnap, platform::command_id::kSnapEndPoint, platform::command_id::kSnapMidPoint, platform::command_id::kSnapVertex, platform::command_id::kSnapNode, platform::command_id::kSnapNearest, platform::command_id::kSnapNone}},
              {135, {platform::command_id::kCamMaterialSetup, platform::command_id::kCamToolDatabase, platform::command_id::kCamShowStartPoints, platform::command_id::kCamAddBridges, platform::command_id::kCamNewContourToolpath, platform::command_id::kCamModifyToolpath, platform::command_id::kCamSaveMachiningCode, platform::command_id::kCamExport3dDxf, platform::command_id::kCamSimulateToolpaths}}};
  for (const auto& bar : bars) {
    CToolBarEx* toolbar = main.ToolBar(bar.toolbar);
    ASSERT_NE(toolbar, nullptr) << bar.toolbar;
    // isVisibleTo asks whether the bar would show together with the main window, so the result
    // does not depend on the main window being on the screen.
    EXPECT_TRUE(toolbar->isVisibleTo(&main)) << bar.toolbar << " is not shown for a CAM window";
    for (int command : bar.commands) EXPECT_NE(toolbar->ActionFor(command), nullptr) << bar.toolbar << ": " << command;
  }

  // The main bar's "Layers" button opens the layers manager on the project's drawing.
  QAction* layers = main.ToolBar(469)->ActionFor(platform::command_id::kLayersManager);
  ASSERT_NE(layers, nullptr);
  // The click goes to the button's widget and not to the action, so a button that is disabled or
  // out of order is noticed as well.
  QWidget* button = main.ToolBar(469)->widgetForAction(layers);
  ASSERT_NE(button, nullptr);
  bool managed = false;
  WhenDialogShown(330, [&](QDialog& d) {
    managed = true;
    d.reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(managed) << "the Layers button opened no layers manager";

  // The CAM features bar's "Show bridges" flips the view's switch.
  CViewCam& view = frame->View()->View();
  // The state is noted first and compared for change, so the test does not rely on bridges being
  // shown or hidden by default.
  const bool bridgesShown = view.DrawingContext().showBridges;
  QWidget* bridges = main.ToolBar(135)->widgetForAction(main.ToolBar(135)->ActionFor(platform::command_id::kCamShowBridges));
  ASSERT_NE(bridges, nullptr);
  QTest::mouseClick(bridges, Qt::LeftButton);
  EXPECT_NE(view.DrawingContext().showBridges, bridgesShown);
}

// Checks both directions of the link between the combos and the drawing: a layer of the drawing
// appears in the list, and a choice in the list changes the drawing's current layer.
TEST_F(NewCamProjectRoad, TheFormatCombosOfTheCamBarServeTheCamDrawing) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  CCamDrawing& drawing = frame->Document().Drawing();
  LayerTable& table = *drawing.GetCollection()->GetLayers();
  Layer extra("Engraving");
  // Adding straight to the table goes past the window's commands, so the combo has not been told;
  // the deactivation and activation below make it read the table again.
  const int added = table.Add(extra);
  ASSERT_GE(added, 0);
  // Deactivation and activation refill the combos from the drawing.
  frame->OnMdiActivate(false);
  // An inactive window must let go of the combos, which belong to the main frame and are shared by
  // the document windows.
  EXPECT_EQ(frame->FormatCombos(), nullptr);
  frame->OnMdiActivate(true);
  ASSERT_NE(frame->FormatCombos(), nullptr) << "the CAM window leaves bar 134's combos unbound";
  QComboBox* layer = app->MainFrame()->FormatCombo(134, controls::kLayerPickerSlot);
  ASSERT_NE(layer, nullptr);
  // The row is found by the layer index stored with it. Row number and layer index need not agree,
  // so the index returned by Add cannot be used as a row.
  int engraving = -1;
  for (int i = 0; i < layer->count(); ++i)
    if (layer->itemData(i, styles::ui::kComboValueRole).toInt() == added) engraving = i;
  ASSERT_GE(engraving, 0) << "the CAM drawing's new layer is not listed";
  // Choosing it in the combo makes it the current layer.
  layer->setCurrentIndex(engraving);
  // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
  // by hand; without it the drawing would not hear of the new row.
  emit layer->activated(engraving);
  EXPECT_EQ(table.GetCurrentIndex(), added);
  QComboBox* colour = app->MainFrame()->FormatCombo(134, controls::kLineColorSlot);
  ASSERT_NE(colour, nullptr);
  EXPECT_GT(colour->count(), 0);
}

// Order matters here: the part is selected before the filter shuts nearly everything out, the
// dialogs work on that selection, and Close comes last because it ends the window that the other
// steps use.
TEST_F(NewCamProjectRoad, TheDrawingDialogsAndWindowCommandsWorkInTheCamWindow) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();

  // A part, selected (before the filter below leaves nothing selectable), for the properties.
  cam::testing::MakeRegion(c, cam::testing::Box(-50, -30, 50, 30));
  MenuCommand(*frame, platform::command_id::kSelectAll)->trigger();

  // Edit > Filter selectable objects: Disable All, OK keeps only the print areas' bit.
  QAction* filter = MenuCommand(*frame, CChildFrameCam::kFilterSelectable);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->text(), "Filter selectable objects");
  bool filtered = false;
  platform::testing::WhenShown<CDialSelectableFilter>([&](CDialSelectableFilter& d) {
    filtered = true;
    RoadClickButton(d, CDialSelectableFilter::kDisableAllId);
    RoadClickButton(d, 1);
  });
  filter->trigger();
  EXPECT_TRUE(filtered);
  // A single bit is left, 0x4000000, which is 1 << 26. The part is no longer selectable from here
  // on, which is why it was selected first.
  EXPECT_EQ(static_cast<uint32_t>(c.kindFilter), 0x4000000u);

  // "Colors...." and the typed words COLOR and LAYER open their dialogs.
  struct DialogCase {
    const char* how;
    int dialog;
    // Stored as a function so that the loop can prepare the answer to the dialog before the
    // command runs.
    std::function<void()> open;
  };
  QAction* colours = MenuCommand(*frame, platform::command_id::kColoursManager);
  ASSERT_NE(colours, nullptr);
  // The enabled state is brought up to date when a menu is about to show. Emitting the signal does
  // this without opening the menu; otherwise the check could see an outdated state.
  for (QMenu* menu : frame->Menus())
    if (menu->actions().contains(colours)) emit menu->aboutToShow();
  EXPECT_TRUE(colours->isEnabled()) << "the CAM window's Colors.... is grey";
  const DialogCase cases[] = {{"Colors....", 326, [&] { colours->trigger(); }},
                              {"COLOR", 326, [&] { TypeCommand(*frame, "COLOR"); }},
                              {"LAYER", 330, [&] { TypeCommand(*frame, "LAYER"); }},
                              {"PROPERTY", 472, [&] { TypeCommand(*frame, "PROPERTY"); }}};
  // shown starts as false in each round, so a command that opens nothing is not covered by the
  // dialog of the round before.
  for (const DialogCase& k : cases) {
    bool shown = false;
    WhenDialogShown(k.dialog, [&](QDialog& d) {
      shown = true;
      d.reject();
    });
    k.open();
    EXPECT_TRUE(shown) << k.how << " opened no dialog";
  }
  bool layout = false;
  platform::testing::WhenShown<CStampaSheet>([&](CStampaSheet& sheet) {
    layout = true;
    sheet.reject();
  });
  TypeCommand(*frame, "LAYOUT");
  EXPECT_TRUE(layout) << "LAYOUT opened no print layout";

  // View > Enlarge working area shows more of the drawing.
  CViewCam& view = frame->View()->View();
  // Copied before the command. The comparison takes absolute widths, so the direction of the axes
  // plays no part: a view 100 wide must grow beyond 120.
  const CRectD before = view.GetCurrentViewRect();
  QAction* enlarge = MenuCommand(*frame, platform::command_id::kEnlargeWorkingArea);
  ASSERT_NE(enlarge, nullptr);
  enlarge->trigger();
  const CRectD after = view.GetCurrentViewRect();
  EXPECT_GT(std::fabs(after.right - after.left), std::fabs(before.right - before.left) * 1.2);

  // Tools > Close closes the unchanged project's window.
  QAction* close = MenuCommand(*frame, platform::command_id::kCloseWindow);
  ASSERT_NE(close, nullptr);
  close->trigger();
  // Work that the closing has queued is handled before the windows are counted.
  QCoreApplication::processEvents();
  EXPECT_TRUE(app->MainFrame()->MdiArea()->subWindowList().empty()) << "Close left the CAM window open";
}

// Edit's toggle and last-modified selections never take the stock; the HELP
// word opens the help and F1 during a command that command's page.
TEST_F(NewCamProjectRoad, SelectionWordsLeaveTheStockAndHelpOpensItsPages) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  // The stock is an ordinary curve of the drawing, known by its fixed id. It and the part are held
  // across the commands below, which relies on MOVE changing a curve in place.
  const CQvxCurve* stock = c.FindById(CViewCamCommands::kStockId);
  ASSERT_NE(stock, nullptr);
  CQvxCurve& part = cam::testing::MakeRegion(c, cam::testing::Box(-50, -30, 50, 30));
  // With nothing selected the toggle selects the part, and a second toggle clears it again. The
  // stock must stay out of both, or a user could move or delete it together with the parts.
  MenuCommand(*frame, platform::command_id::kToggleSelection)->trigger();
  EXPECT_TRUE(part.IsSelected());
  EXPECT_FALSE(stock->IsSelected());
  MenuCommand(*frame, platform::command_id::kToggleSelection)->trigger();
  EXPECT_FALSE(part.IsSelected());
  // A typed MOVE of everything: the part moved, the stock was never picked.
  TypeCommand(*frame, "AI_SELALL");
  TypeCommand(*frame, "MOVE");
  // Base point and target point: the part moves by 10 in x and becomes the last modified object.
  TypeCommand(*frame, "0,0");
  TypeCommand(*frame, "10,0");
  // Clears the selection left by AI_SELALL, so that a selected part can come from "last modified"
  // alone.
  MenuCommand(*frame, platform::command_id::kSelectNone)->trigger();
  MenuCommand(*frame, platform::command_id::kSelectLastModified)->trigger();
  EXPECT_TRUE(part.IsSelected());
  EXPECT_FALSE(stock->IsSelected());

  std::vector<std::string> opened;
  // Records the addresses instead of opening a help window, so their exact text can be compared.
  app->openAddress = [&](const std::string& a) { opened.push_back(a); };
  TypeCommand(*frame, "help");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].find("::/"), std::string::npos) << "the main help, no page: " << opened[0];
  // The command is left waiting for its first point, since Help picks the page by the command that
  // is running.
  TypeCommand(*frame, "dist");
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kHelp));
  ASSERT_EQ(opened.size(), 2u);
  // File and page are joined by "::/". The file part is the address opened by the plain help word.
  EXPECT_EQ(opened[1], opened[0] + "::/ACR.DIST.htm");
}

// Through the shipped help pages: "About bridges" and the window's Help.
TEST_F(NewCamProjectRoad, AboutBridgesAndHelpShowTheirPages) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  // The help file's name is program-wide. It is kept here and set again at the end, so later tests
  // do not open the built help file.
  const std::string savedHelp = MainHelpFile;
  MainHelpFile = shipped;
  // Every word the window knows has its page.
  EXPECT_EQ(controls::testing::WordsWithoutPage(frame->Commands().RegisteredWords()), std::vector<std::string>{});
  MenuCommand(*frame, platform::command_id::kCamAboutBridges)->trigger();
  // The viewer is fetched once and read again after the next command, so Help has to show its page
  // in the same viewer and not in a second one.
  controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), "AUG.60.141.htm");
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("About bridges")));
  // No command is running now, so Help goes to the start page, unlike the case of a waiting
  // command.
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kHelp));
  EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), "index.htm");
  viewer->close();
  MainHelpFile = savedHelp;
}

// Sets a width in one window, closes it and opens another. The second window is a new object, so
// the width can reach it only through something stored outside the first.
TEST_F(NewCamProjectRoad, TheTreePaneKeepsItsWidthForTheNextWindow) {
  CChildFrameCam* frame = OpenProject();
  ASSERT_NE(frame, nullptr);
  CPaneSplitter* outer = frame->OuterSplitter();
  ASSERT_NE(outer, nullptr);
  const QList<int> sizes = outer->sizes();
  ASSERT_EQ(sizes.size(), 2);
  const int total = sizes[0] + sizes[1];
  // The two sizes add up to the old total, so the splitter has no surplus or shortage to share
  // out: of 1000 pixels the tree gets 137 and the rest 863.
  outer->setSizes({137, total - 137});
  for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList()) child->close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(app->MainFrame()->MdiArea()->subWindowList().empty());

  CChildFrameCam* next = OpenProject();
  ASSERT_NE(next, nullptr);
  QCoreApplication::processEvents();
  // Two pixels are allowed for the rounding of the layout.
  EXPECT_NEAR(next->OuterSplitter()->sizes()[0], 137, 2) << "the tree pane's width was not remembered";
}

// Distance from a point to the boundary of an axis-aligned rectangle, and
// whether it lies inside.
double RoadBoxDistance(double x, double y, double x0, double y0, double x1, double y1, bool& inside) {
  // The comparisons are strict: a point on the boundary does not count as inside and gets the
  // distance 0 from the formula for outside points.
  inside = x > x0 && x < x1 && y > y0 && y < y1;
  // Inside, the nearest side decides. For (18.5, 0) in the hole from -20 to 20 by -10 to 10 the
  // distances are 38.5, 1.5, 10 and 10, so the result is 1.5.
  if (inside) return std::min({x - x0, x1 - x, y - y0, y1 - y});
  // Outside, a coordinate within the rectangle's span adds nothing: (-51.5, 0) beside the 100 x 60
  // outline gives 1.5 and 0, so 1.5. Past a corner both count: (53, 34) gives 3 and 4, so 5.
  const double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
  return std::hypot(dx, dy);
}

// One job from start to end: stock, part drawn in the CAD window, contour toolpath, bridges,
// G-code and simulator. Later steps use the part's id, the depth and the bridge height found
// earlier, so the order is fixed. Positions are checked against the part's geometry and not
// against a stored file.
TEST_F(NewCamProjectRoad, FromANewProjectToGCodeThatLinuxCncReadsAndToTheMillingSimulator) {
  // Without the interpreter the test fails instead of being skipped, so a missing installation is
  // noticed.
  ASSERT_TRUE(cam::testing::HaveRs274()) << "LinuxCNC's rs274 is not installed";
  // The milling simulator as it starts: it reads the block left for it.
  std::string simulator;
  CSimData3 simulated;
  bool received = false;
  // The block is read inside the call, as a simulator would do on its start. The result is kept in
  // received and checked after the command; returning true reports a successful start in either
  // case.
  simulatorStart = [&](const std::string& program, const std::string& mapping, const std::vector<uint8_t>&) {
    simulator = program;
    received = simulated.ReceiveFromMapping(mapping) && simulated.IsLoaded();
    return true;
  };
  // File > New Cam Project: millimetres, 300 x 200 x 10, origin in the centre.
  platform::testing::WhenShown<CDialNewCamProject>([](CDialNewCamProject& d) {
    RoadTypeInto(d, 1753, "300");
    RoadTypeInto(d, 1754, "200");
    RoadTypeInto(d, 1755, "10");
    RoadClickSpot(d, 4);
    RoadClickButton(d, 1);
  });
  MainCommand(platform::command_id::kNewCamProject)->trigger();
  CChildFrameCam* cam = ActiveCamFrame();
  ASSERT_NE(cam, nullptr);
  // Kept because the CAD window opened next becomes the active one, and the paste has to go into
  // this window.
  QMdiSubWindow* camWindow = app->MainFrame()->MdiArea()->activeSubWindow();

  // A CAD window holding the part: a 100 x 60 outline with a 40 x 20 hole.
  MainCommand(platform::command_id::kNewCadDocument)->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* cadWindow = app->MainFrame()->MdiArea()->activeSubWindow();
  auto* cad = cadWindow ? qobject_cast<CChildFrameCad*>(cadWindow->widget()) : nullptr;
  ASSERT_NE(cad, nullptr) << "File > New Cad document opened no CAD window";
  // The outline and its hole form one region, so the paste further down adds a single object.
  CQvxCurves& part = *cad->Document().Drawing().GetCollection();
  cam::testing::MakeRegion(part, cam::testing::Box(-50, -30, 50, 30), {cam::testing::Box(-20, -10, 20, 10)});
  // Does for a list of menus what MenuCommand does for a CAM frame; the CAD frame offers its menus
  // through ViewMenus.
  const auto menuOf = [](const std::vector<QMenu*>& menus, int id) -> QAction* {
    for (QMenu* menu : menus)
      if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) return a;
    return nullptr;
  };
  // Select all and Copy there, then Paste to Original Coordinates in the CAM window.
  ASSERT_NE(menuOf(cad->ViewMenus(), platform::command_id::kSelectAll), nullptr);
  menuOf(cad->ViewMenus(), platform::command_id::kSelectAll)->trigger();
  menuOf(cad->ViewMenus(), platform::command_id::kCopyClip)->trigger();
  app->MainFrame()->MdiArea()->setActiveSubWindow(camWindow);
  QCoreApplication::processEvents();
  // Paste works on the window in front, so the change of window must be complete before the
  // command is triggered.
  ASSERT_TRUE(cam->IsActive());
  CQvxCurves& c = *cam->Document().Drawing().GetCollection();
  // The pasted region is expected at the end of the collection: with one stock curve before, the
  // new index is 1, the old count. Its id is what the toolpath and the bridges refer to.
  const int before = c.GetCount();
  MenuCommand(*cam, platform::command_id::kPasteToOriginal)->trigger();
  ASSERT_EQ(c.GetCount(), before + 1) << "the part was not pasted";
  const int32_t partId = c.GetAt(before)->GetId();

  // New Contour Toolpath on it: the 3 mm slot drill from the tool database, two passes.
  MenuCommand(*cam, platform::command_id::kSelectAll)->trigger();
  double stepdown = 0;
  bool picked = false, contour = false;
  WhenDialogShown(CDialToolpathContour::kDialogId, [&](QDialog& d) {
    // Prepared inside the outer dialog's handler and before the click that opens the database,
    // because that click returns after the database has closed.
    contour = true;
    WhenDialogShown(CDialToolDatabase::kDialogId, [&](QDialog& db) {
      auto* tree = RoadControl<QTreeWidget>(db, CDialToolDatabase::kTree);
      ASSERT_NE(tree, nullptr);
      // The tools sit below branches of the tree, so the search is recursive, and the exact match
      // keeps out tools whose names merely contain this text.
      const QList<QTreeWidgetItem*> found = tree->findItems("Slot Drill 3 mm", Qt::MatchRecursive | Qt::MatchExactly);
      ASSERT_FALSE(found.isEmpty()) << "the shipped database has no 3 mm slot drill";
      tree->setCurrentItem(found.front());
      // The panel shows the stepdown with its unit.
      const QString shown = RoadControl<QLabel>(db, CDialToolDatabase::kFirstPanelValue + 5)->text();
      // Takes the number out of a text such as "1.5 mm". Without a match the result is 0, which
      // the check after the database has closed catches.
      stepdown = QRegularExpression(QStringLiteral("[0-9.]+")).match(shown).captured(0).toDouble();
      picked = true;
      RoadClickButton(db, 1);
    });
    RoadClickButton(d, 2194);
    // An ASSERT that fails in the inner handler leaves that handler alone, so the outer one asks
    // the flag before it goes on.
    ASSERT_TRUE(picked);
    ASSERT_GT(stepdown, 0);
    // Twice the stepdown makes exactly two passes: 1.5 gives "3.000". The value is taken from the
    // database, so a changed stepdown there does not break the test.
    RoadTypeInto(d, 2185, QString::number(2 * stepdown, 'f', 3).toUtf8().constData());
    RoadClickButton(d, 1);
  });
  MenuCommand(*cam, platform::command_id::kCamNewContourToolpath)->trigger();
  ASSERT_TRUE(contour) << "New Contour Toolpath showed no dialog";
  CToolpathList& list = *GetToolpaths(cam->Document().Drawing());
  ASSERT_EQ(list.GetCount(), 1);
  const CToolpath& toolpath = *list.GetAt(0);
  EXPECT_DOUBLE_EQ(toolpath.tool.D, 3);
  // Select All was used before the command, yet the toolpath must hold the part alone: the stock
  // is not something to be milled around.
  EXPECT_EQ(toolpath.entityIds, (std::vector<int32_t>{partId}));
  const double depth = toolpath.finalDepth;
  EXPECT_EQ(CToolpath::PassCount(depth, toolpath.tool.stepdown), 2);

  // Four bridges through the bridges dialog.
  MenuCommand(*cam, platform::command_id::kSelectAll)->trigger();
  bool bridged = false;
  WhenDialogShown(505, [&](QDialog& d) {
    bridged = true;
    RoadTypeInto(d, 2147, "4");
    RoadClickButton(d, 1);
  });
  MenuCommand(*cam, platform::command_id::kCamAddBridges)->trigger();
  ASSERT_TRUE(bridged);
  // The curve is looked up again by its id after the command instead of through an old pointer.
  const CQvxCurveCamData* data = c.FindById(partId)->GetCamData();
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->bridges.GetCount(), 4);
  const double bridgeHeight = data->bridges.value;
  ASSERT_GT(bridgeHeight, 0);

  // Save Toolpaths in Machining code with the LinuxCNC definition.
  const std::string definition = PostProcessorFolder + "linuxcnc_mm.con";
  ASSERT_TRUE(std::filesystem::exists(definition)) << definition;
  // Queued before the save dialog opens, since the file chooser takes its answer from this list
  // while the dialog is up.
  ui.openChoices.push_back({definition});
  std::string output = dir.Path();
  output += "/part.nc";
  bool saved = false;
  WhenDialogShown(535, [&](QDialog& d) {
    saved = true;
    RoadTypeInto(d, 2224, output.c_str());
    RoadClickButton(d, 1937);
    RoadClickButton(d, 1);
  });
  MenuCommand(*cam, platform::command_id::kCamSaveMachiningCode)->trigger();
  ASSERT_TRUE(saved);
  // The file is expected with the ending .ngc although part.nc was typed, so the typed ending must
  // not be relied on.
  std::string written = dir.Path();
  written += "/part.ngc";
  ASSERT_TRUE(std::filesystem::exists(written)) << "no G-code written";
  std::string canonPath = dir.Path(), logPath = dir.Path();
  canonPath += "/part.canon";
  logPath += "/part.log";
  const int rc = cam::testing::RunRs274(written, canonPath, logPath);
  const std::string log = cam::testing::ReadAll(logPath);
  EXPECT_EQ(rc, 0) << log;
  // Leaves out the first letter so that both "Error" and "error" are found.
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
  const std::string canon = cam::testing::ReadAll(canonPath);
  EXPECT_NE(canon.find("PROGRAM_END"), std::string::npos) << "the program does not end";

  // Every cut lies a tool radius outside the outline or inside the hole.
  const double top = 10;
  // Holds the different heights at which cuts end. Z 0 is on the bottom of the 10 thick stock, so
  // its top is at 10 and a cut lies below that.
  std::vector<double> levels;
  int cuts = 0;
  for (const std::string kind : {"STRAIGHT_FEED", "ARC_FEED"}) {
    // The interpreter lists its moves as calls such as STRAIGHT_FEED(...). The text from the name
    // to the first closing bracket is one call, and the search goes on one character later.
    for (size_t at = canon.find(kind + "("); at != std::string::npos; at = canon.find(kind + "(", at + 1)) {
      const std::vector<cam::testing::Point3> p = cam::testing::Rs274Points(canon.substr(at, canon.find(')', at) - at + 1));
      // A call yields one point, the end of its move, so for an arc the end is checked and not the
      // way to it.
      ASSERT_EQ(p.size(), 1u);
      if (p[0].z > top - 1e-6) continue;
      ++cuts;
      bool inOutline = false, inHole = false;
      const double toOutline = RoadBoxDistance(p[0].x, p[0].y, -50, -30, 50, 30, inOutline);
      const double toHole = RoadBoxDistance(p[0].x, p[0].y, -20, -10, 20, 10, inHole);
      // The 3 mm tool has a radius of 1.5, so its centre must run 1.5 outside the outline or 1.5
      // inside the hole: (-51.5, 0) and (18.5, 0) both pass, (-50, 0) would cut into the part.
      const bool outside = !inOutline && std::fabs(toOutline - 1.5) <= 0.01;
      const bool inside = inHole && std::fabs(toHole - 1.5) <= 0.01;
      EXPECT_TRUE(outside || inside) << "a cut at (" << p[0].x << ", " << p[0].y << ", " << p[0].z << ")";
      // Heights closer than 1e-6 count as the same, so rounding does not add further levels.
      if (std::none_of(levels.begin(), levels.end(), [&](double z) { return std::fabs(z - p[0].z) < 1e-6; }))
        levels.push_back(p[0].z);
    }
  }
  EXPECT_GT(cuts, 8);
  // The passes and, over the bridges, the tool lifted to their top.
  const auto hasLevel = [&](double z) {
    // With a depth of 3 and bridges 1 high, the levels looked for are 10 - 3 = 7 and 7 + 1 = 8.
    // The margin of 1e-3 allows for the decimals written in the G-code.
    return std::any_of(levels.begin(), levels.end(), [&](double l) { return std::fabs(l - z) < 1e-3; });
  };
  EXPECT_TRUE(hasLevel(top - depth)) << "no cut at the final depth";
  // The levels found are put into the message, since a missing height is hard to trace without
  // them.
  std::string shownLevels;
  for (double z : levels) shownLevels += std::to_string(z) + " ";
  EXPECT_TRUE(hasLevel(top - depth + bridgeHeight)) << "the bridges do not lift the tool: " << shownLevels << "depth "
                                                    << depth << ", bridges " << bridgeHeight;

  // Simulate Toolpaths: the simulation dialog, then the milling simulator gets the packet.
  bool asked = false;
  WhenDialogShown(536, [&](QDialog& d) {
    asked = true;
    RoadClickButton(d, 1);
  });
  MenuCommand(*cam, platform::command_id::kCamSimulateToolpaths)->trigger();
  ASSERT_TRUE(asked) << "Simulate showed no dialog";
  ASSERT_TRUE(received) << "the milling simulator got no packet";
  EXPECT_NE(simulator.find(CSimulationPacket::kProgramName), std::string::npos) << simulator;
  EXPECT_FLOAT_EQ(simulated.blockWidth, 300);
  EXPECT_FLOAT_EQ(simulated.blockLength, 200);
  EXPECT_FLOAT_EQ(simulated.blockThickness, 10);
  // Its stops walk the G-code's moves: each below the top is on a cut, a
  // tool radius from the part; they rise in order to the last point.
  const CPoint3DArray& path = simulated.points;
  ASSERT_GT(path.GetCount(), 2);
  ASSERT_GT(simulated.stops.size(), 10u);
  // A stop is an index into the points. The first must be the first point and the last the final
  // one, so the simulation covers the whole path.
  EXPECT_EQ(simulated.stops.front(), 0);
  EXPECT_EQ(simulated.stops.back(), path.GetCount() - 1);
  int onCuts = 0;
  for (size_t k = 0; k < simulated.stops.size(); ++k) {
    const int at = simulated.stops[k];
    // Strictly rising, so no point is stopped at twice and the path does not run backwards.
    if (k > 0) {
      EXPECT_GT(at, simulated.stops[k - 1]);
    }
    const CPoint3D& p = path[at];
    // Points at or above the top are not in the material, and flagged points are left out as well.
    // The margin is wider than for the G-code, 1e-4 against 1e-6.
    if (p.z > top - 1e-4 || p.flag != 0) continue;
    ++onCuts;
    bool inOutline = false, inHole = false;
    const double toOutline = RoadBoxDistance(p.x, p.y, -50, -30, 50, 30, inOutline);
    const double toHole = RoadBoxDistance(p.x, p.y, -20, -10, 20, 10, inHole);
    EXPECT_TRUE((!inOutline && std::fabs(toOutline - 1.5) <= 0.01) || (inHole && std::fabs(toHole - 1.5) <= 0.01))
        << "a stop at (" << p.x << ", " << p.y << ", " << p.z << ")";
  }
  // Guards the loop above: if its filter skipped every stop, the position checks would pass
  // without having looked at anything.
  EXPECT_GT(onCuts, 10);
}

}  // namespace

// A user's own outlines, drawn by another program, become regions with
// Create Region in either window and can then be milled.
TEST_F(NewCamProjectRoad, CreateRegionTurnsImportedOutlinesIntoRegionsTheContourToolpathTakes) {
  // The file holds three closed outlines and one open line. The test makes regions of them in the
  // CAD window, goes through undo and redo, and then takes both the finished regions and the bare
  // outlines to a CAM project.
  const std::string dxfPath = dir.Path() + "/outlines.dxf";
  // A closed 100 x 60 outline with a circle inside it, a circle beside it
  // and an open line, as another program writes them.
  VELKOR_WRITE_WITH_EZDXF("import sys, ezdxf\n"
                          "d = ezdxf.new('R2000'); m = d.modelspace()\n"
                          "m.add_lwpolyline([(0, 0), (100, 0), (100, 60), (0, 60)], close=True)\n"
                          "m.add_circle((30, 30), 10); m.add_circle((200, 30), 15)\n"
                          "m.add_line((0, 100), (50, 100))\n"
                          "d.saveas(sys.argv[1])\n",
                          dxfPath);

  CMainFrame& main = *app->MainFrame();
  ui.openChoices.push_back({dxfPath});
  MainCommand(platform::command_id::kFileOpen)->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* cadWindow = main.MdiArea()->activeSubWindow();
  auto* cad = cadWindow ? qobject_cast<CChildFrameCad*>(cadWindow->widget()) : nullptr;
  ASSERT_NE(cad, nullptr) << "the DXF file opened no CAD window";
  CQvxCurves& drawn = *cad->Document().Drawing().GetCollection();
  const auto menuOf = [](const std::vector<QMenu*>& menus, int id) -> QAction* {
    for (QMenu* menu : menus)
      if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) return a;
    return nullptr;
  };
  struct Counts {
    // loops counts the holes: a region with one hole has a loop count of 1, a plain one 0, so the
    // outer boundary is not included.
    int regions = 0, loops = 0, outlines = 0, lines = 0;
  };
  // The stock outline of a CAM project is not counted.
  const auto count = [](const CQvxCurves& c, bool cam = false) {
    // Erased objects stay in the collection and have to be passed over, or the outlines replaced
    // by regions would still be counted.
    Counts n;
    for (int i = 0; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      if (e.IsErased() || (cam && e.GetId() == CViewCamCommands::kStockId)) continue;
      if (e.GetKind() == drawing::kKindRegion) {
        ++n.regions;
        n.loops += e.GetRegionLoopCount();
      } else if (e.GetKind() == drawing::kKindCircle || e.GetKind() == drawing::kKindPolyline) {
        ++n.outlines;
      } else if (e.GetKind() == drawing::kKindLine) {
        ++n.lines;
      }
    }
    return n;
  };
  ASSERT_EQ(count(drawn).outlines, 3) << "the outlines were not imported";

  // The modify bar has the button, the Modify menu the row.
  ASSERT_NE(main.ToolBar(294)->ActionFor(platform::command_id::kCreateRegion), nullptr);
  QAction* createRegion = menuOf(cad->ViewMenus(), platform::command_id::kCreateRegion);
  ASSERT_NE(createRegion, nullptr);
  menuOf(cad->ViewMenus(), platform::command_id::kSelectAll)->trigger();
  createRegion->trigger();
  Counts n = count(drawn);
  // The circle at (30, 30) lies within the 100 x 60 outline and becomes its hole; the one at (200,
  // 30) stands alone. Three outlines therefore make two regions with one hole between them.
  EXPECT_EQ(n.regions, 2);
  EXPECT_EQ(n.loops, 1) << "the circle inside the outline is no hole of it";
  EXPECT_EQ(n.outlines, 0);
  EXPECT_EQ(n.lines, 1) << "the open line must stay as it was";
  const std::string said = cad->Commands().Pane().GetText();
  // Select All took the open line along, so the command has to name it as left out instead of
  // failing or dropping it silently.
  EXPECT_NE(said.find("1 selected objects are not closed outlines"), std::string::npos) << said;
  EXPECT_NE(said.find("Created 2 regions of 3 closed outlines"), std::string::npos) << said;
  // The hole's region has the outline's area less the circle's.
  for (int i = 0; i < drawn.GetCount(); ++i) {
    // The region with the hole is recognised by its loop count, and its width must be that of the
    // outline, 0 to 100.
    const CQvxCurve& e = *drawn.GetAt(i);
    if (!e.IsErased() && e.GetKind() == drawing::kKindRegion && e.GetRegionLoopCount() == 1)
      EXPECT_NEAR(e.GetExtents().right - e.GetExtents().left, 100, 1e-6);
  }

  // One undo brings the outlines back, redo the regions.
  menuOf(cad->ViewMenus(), platform::command_id::kUndo)->trigger();
  // Counted again because the earlier numbers are a copy. A single undo must remove both regions
  // and bring back all three outlines.
  n = count(drawn);
  EXPECT_EQ(n.regions, 0);
  EXPECT_EQ(n.outlines, 3);
  menuOf(cad->ViewMenus(), platform::command_id::kRedo)->trigger();
  n = count(drawn);
  EXPECT_EQ(n.regions, 2);
  EXPECT_EQ(n.outlines, 0);

  // Copied into a new CAM project, the regions take a contour toolpath.
  menuOf(cad->ViewMenus(), platform::command_id::kSelectAll)->trigger();
  // Copied before the project is opened, so the clipboard's content also has to survive the
  // opening of another window.
  menuOf(cad->ViewMenus(), platform::command_id::kCopyClip)->trigger();
  CChildFrameCam* cam = OpenProject();
  ASSERT_NE(cam, nullptr);
  // Relies on Toolpaths being the last of the window's menus; a menu added behind it would make
  // this the wrong one.
  QMenu* toolpaths = cam->Menus().back();
  QAction* contour = MenuCommand(*cam, platform::command_id::kCamNewContourToolpath);
  ASSERT_NE(contour, nullptr);
  // The commands' states and the reason in the status tip are refreshed when the menu is about to
  // show, so the signal is sent before they are read.
  emit toolpaths->aboutToShow();
  EXPECT_FALSE(contour->isEnabled()) << "a project of the stock alone has nothing to contour";
  const QString why = contour->statusTip();
  EXPECT_TRUE(why.contains(QStringLiteral("Create Region"))) << why.toStdString();
  // Sends the status tip to the main window as pointing at the row does, to check that the reason
  // is also shown to the user.
  contour->showStatusText(main.menuBar());
  EXPECT_EQ(main.StatusBar()->currentMessage(), why) << "the status bar does not say why";
  for (int id : {platform::command_id::kCamAddBridges, platform::command_id::kCamAddBridge})
    EXPECT_EQ(MenuCommand(*cam, id)->statusTip(), why) << id;
  MenuCommand(*cam, platform::command_id::kPasteToOriginal)->trigger();
  // Sent a second time: the paste alone does not show whether the menu notices the new regions
  // when it opens next.
  emit toolpaths->aboutToShow();
  EXPECT_TRUE(contour->isEnabled()) << "the pasted regions do not enable New Contour Toolpath";
  EXPECT_TRUE(contour->statusTip().isEmpty());

  // The CAM window's own button makes regions of outlines pasted there.
  app->MainFrame()->MdiArea()->setActiveSubWindow(cadWindow);
  QCoreApplication::processEvents();
  // Turns the CAD drawing's regions back into outlines, so that this time the clipboard holds bare
  // outlines.
  menuOf(cad->ViewMenus(), platform::command_id::kUndo)->trigger();
  menuOf(cad->ViewMenus(), platform::command_id::kSelectAll)->trigger();
  menuOf(cad->ViewMenus(), platform::command_id::kCopyClip)->trigger();
  // The frame is the widget inside its MDI window, and it is the MDI window that has to be
  // activated, so it is searched for by its content.
  QMdiSubWindow* camWindow = nullptr;
  for (QMdiSubWindow* w : main.MdiArea()->subWindowList())
    if (w->widget() == cam) camWindow = w;
  ASSERT_NE(camWindow, nullptr);
  main.MdiArea()->setActiveSubWindow(camWindow);
  QCoreApplication::processEvents();
  ASSERT_TRUE(cam->IsActive());
  CQvxCurves& milled = *cam->Document().Drawing().GetCollection();
  MenuCommand(*cam, platform::command_id::kPasteToOriginal)->trigger();
  // Leaves the stock out, which would otherwise count as a fourth outline and make the later check
  // for 0 fail.
  ASSERT_EQ(count(milled, true).outlines, 3);
  // The regions pasted earlier are selected along with the outlines. They must come through
  // unchanged, so the count is expected to grow by exactly two.
  const int regionsBefore = count(milled, true).regions;
  MenuCommand(*cam, platform::command_id::kSelectAll)->trigger();
  CToolBarEx* modify = main.ToolBar(131);
  ASSERT_NE(modify, nullptr);
  QAction* button = modify->ActionFor(platform::command_id::kCreateRegion);
  ASSERT_NE(button, nullptr) << "the CAM modify bar has no Create Region";
  QTest::mouseClick(modify->widgetForAction(button), Qt::LeftButton);
  EXPECT_EQ(count(milled, true).regions, regionsBefore + 2);
  EXPECT_EQ(count(milled, true).outlines, 0);
}

// The CAM window in front passes its project's unit on: a DXF file that
// keeps no unit opens in inches after an inch project was in front.
TEST_F(NewCamProjectRoad, AnInchProjectInFrontGivesItsUnitToADxfFileOpenedNext) {
  // The unit passed on is program-wide, so the test starts from a default one and the former unit
  // returns at its end.
  drawing::ScopedCurrentUnits kept(drawing::CurrentUnits{});
  const std::string dxfPath = dir.Path() + "/unitless.dxf";
  // $INSUNITS 0 marks a DXF drawing as unitless, so the reader has to take the unit from
  // elsewhere.
  VELKOR_WRITE_WITH_EZDXF("import sys, ezdxf\n"
                          "d = ezdxf.new('R12'); d.header['$INSUNITS'] = 0\n"
                          "d.modelspace().add_line((0, 0), (4, 3))\n"
                          "d.saveas(sys.argv[1])\n",
                          dxfPath);

  platform::testing::WhenShown<CDialNewCamProject>([](CDialNewCamProject& d) {
    auto* unit = RoadControl<QComboBox>(d, CDialNewCamProject::kUnitId);
    ASSERT_NE(unit, nullptr);
    // findText gives -1 when the units table has no such entry, which is caught before the index
    // is set.
    const int inches = unit->findText(QStringLiteral("Inches"));
    ASSERT_GE(inches, 0);
    unit->setCurrentIndex(inches);
    RoadClickButton(d, 1);
  });
  MainCommand(platform::command_id::kNewCamProject)->trigger();
  CChildFrameCam* cam = ActiveCamFrame();
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(cam->Document().Drawing().IsInch());
  // The factor is the number of millimetres in one unit: 25.4 for an inch, 1 for the millimetre
  // projects of the other tests.
  EXPECT_DOUBLE_EQ(drawing::CurrentUnitFactor(), 25.4);

  ui.openChoices.push_back({dxfPath});
  MainCommand(platform::command_id::kFileOpen)->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = app->MainFrame()->MdiArea()->activeSubWindow();
  auto* cad = sub ? qobject_cast<CChildFrameCad*>(sub->widget()) : nullptr;
  ASSERT_NE(cad, nullptr) << "the DXF file opened no CAD window";
  const CQvxCurves& c = *cad->Document().Drawing().GetCollection();
  // Factor and abbreviation must agree: the line to (4, 3) is then read as 4 by 3 inches.
  EXPECT_DOUBLE_EQ(c.unitFactor, 25.4);
  EXPECT_EQ(c.unitAbbreviation, "in");
}

// The tool database opened the first time shows every value of the chosen
// tool whole: no value is wider than its label, none taller.
TEST_F(NewCamProjectRoad, TheToolDatabaseShowsItsValuesWholeOnItsFirstOpening) {
  CChildFrameCam* cam = OpenProject();
  ASSERT_NE(cam, nullptr);
  // Collects the values that do not fit instead of stopping at the first, so a failure lists them
  // together with the sizes of their labels.
  std::vector<std::string> clipped;
  bool shown = false;
  WhenDialogShown(CDialToolDatabase::kDialogId, [&](QDialog& db) {
    shown = true;
    auto* tree = RoadControl<QTreeWidget>(db, CDialToolDatabase::kTree);
    ASSERT_NE(tree, nullptr);
    // The same labels serve both tools, so the second round also checks values put into a panel
    // that has already been laid out.
    for (const char* name : {"Slot Drill 6 mm", "Slot Drill 3 mm"}) {
      const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchRecursive | Qt::MatchExactly);
      ASSERT_FALSE(found.isEmpty()) << name;
      tree->setCurrentItem(found.front());
      // Lets the panel finish its layout for the chosen tool; label sizes read earlier could still
      // be those from before the change.
      QCoreApplication::processEvents();
      for (int i = 0; i < 10; ++i) {
        auto* value = RoadControl<QLabel>(db, CDialToolDatabase::kFirstPanelValue + i);
        ASSERT_NE(value, nullptr);
        if (value->text().isEmpty()) continue;
        const QFontMetrics metrics(value->font());
        // Measures the height the wrapped text takes at the label's width; the rectangle is made
        // so tall that it sets no limit. Two lines of 15 need 30 and would be cut in a label 20
        // high.
        const QRect needed = metrics.boundingRect(QRect(0, 0, value->contentsRect().width(), 100000),
                                                  Qt::TextWordWrap | Qt::AlignLeft, value->text());
        // A word longer than the label cannot wrap: it is cut.
        int widest = 0;
        for (const QString& word : value->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
          widest = std::max(widest, metrics.horizontalAdvance(word));
        if (widest > value->contentsRect().width() || needed.height() > value->contentsRect().height())
          clipped.push_back(std::string(name) + ": " + value->text().toStdString() + " in " +
                            std::to_string(value->width()) + " x " + std::to_string(value->height()));
      }
    }
    db.reject();
  });
  MenuCommand(*cam, platform::command_id::kCamToolDatabase)->trigger();
  ASSERT_TRUE(shown);
  // Compared with an empty list and not just tested for emptiness, so that the test's message
  // prints the entries.
  EXPECT_EQ(clipped, std::vector<std::string>{});
}
