// The CAM window's machining side in its frame: the toolpath tree, the
// toolpath and bridge commands with their undo, the CAM painting, paste,
// the outputs and their files, the command states and printing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTreeWidgetItem>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <fstream>

#include "app/document_templates.h"
#include "app/program_globals.h"
#include "platform/settings_file.h"
#include "drawing_window/cad_print.h"
#include "drawing_window/tests/dialog_test_support.h"
#include "cam/bridges.h"
#include "cam/cam_geometry.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/tests/cam_job_support.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath.h"
#include "cam/ui/toolpath_dialogs.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "cam_window/cam_menu_commands.h"
#include "cam_window/cam_toolpath_ops.h"
#include "cam_window/cam_view.h"
#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "drawing/cam_drawing.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/clipboard_scratch.h"
#include "drawing_view/tests/view_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/command_ids.h"
#include "styles/ui/style_pictures.h"

namespace {

using cam::testing::Box;
using cam::testing::MakeRegion;
using cam_window::TheCamDialogs;

// Acts on the contour toolpath dialog once the window runs it (the window
// may pump events before it opens it); seen hears of every dialog acted on.
class ContourDialogPoll {
 public:
  // The timer's events are delivered inside the event loop that the modal dialog runs, so the
  // lambda gets its turn while the command that opened the dialog is still waiting for an answer.
  explicit ContourDialogPoll(std::function<void(QWidget&)> seen) : seen_(std::move(seen)) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<CDialToolpathContour*>(QApplication::activeModalWidget());
      // With no modal window, another kind of dialog, or nothing armed, the tick does nothing and
      // the timer runs on to look again 10 ms later.
      if (!dialog || !pending_) return;
      // Stopped before anything acts on the dialog, because the clicks that follow can run further
      // events, and a second tick must not find the same dialog. Then() starts the timer again.
      poll_.stop();
      seen_(*dialog);
      // The action is moved out of pending_ before it is called, so it lives through its own call
      // and may arm the next one with Then() without being overwritten. seen_ has run just before,
      // while the dialog still shows what it opened with.
      std::exchange(pending_, {})(*dialog);
    });
  }
  // Arms one action for the next contour dialog. Call it before the command that opens the dialog,
  // since that command does not return until the dialog is closed. A second call before the first
  // action has run replaces it.
  void Then(std::function<void(QWidget&)> act) {
    pending_ = std::move(act);
    poll_.start();
  }

 private:
  // The connected lambda holds this object's address, and the QTimer member keeps the class from
  // being copied. Destroying the timer ends the connection, so no tick can reach a poll that is
  // gone.
  QTimer poll_;
  // seen_ stays for the life of the poll and runs for each dialog acted on; pending_ is used up by
  // one dialog.
  std::function<void(QWidget&)> seen_, pending_;
};

// Builds one CAM window with a new project inside an MDI area and gives the tests short ways to
// its drawing, tree and commands. Members are destroyed in reverse order, so the area and the
// windows in it go before the recorder, the ini file and the temporary folder that they may still
// use.
struct CamToolpathTest : ::testing::Test {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  // Messages the program would show are collected in ui.messages, and file choices can be queued
  // in it beforehand, so a test reads or answers them without a window opening.
  platform::testing::RecordingUserInteraction ui;
  // Copied when the fixture is constructed, before SetUp or a test can change the global settings.
  // TearDown writes it back, which is why tests set colours and display flags without restoring
  // them.
  CadCamSettings saved = TheCadCamSettings();
  QMdiArea area;
  // Not owned here: the frame is the widget of a sub-window in the area and goes when that window
  // does.
  CChildFrameCam* frame = nullptr;
  int dumps = 0;

  void SetUp() override {
    // Starts from the services already installed and replaces the bitmaps alone, so the others
    // stay as they were.
    display::Services services = display::CurrentServices();  // as the program does at start-up
    services.bitmaps = display::qt::QtBitmaps();
    display::InstallServices(services);
    InstallToolpathSection();
    // Both folders point into the temporary directory, which is deleted with the fixture; TearDown
    // therefore empties them again.
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    InstallCamWindow();
    // A new project as the dialog would answer: a 300 x 200 x 10 stock round the origin.
    SetNewCamProjectAsk([] {
      // Stock width and height are not set here, so they come from the defaults of the values, 300
      // and 200.
      NewCamProjectValues v;
      v.thickness = 10;
      // With 1 the origin lies in the middle of the stock, which then runs from -150 to 150 across
      // and from -100 to 100 along. The coordinates used in the tests count on that; the material
      // setup test changes both to 0 and sees everything shift by 150 and 100.
      v.originX = v.originY = 1;
      // Puts Z zero on the stock's top, so cuts have negative heights. The 3D DXF test reads -3
      // for the deepest cut and 20 for home because of it.
      v.originZ = 1;
      return std::optional<NewCamProjectValues>(v);
    });
    // The window is made through the registered factory, so InstallCamWindow() and the prepared
    // project answer have to come first.
    QMdiSubWindow* child = DocumentFactory(2)(area, "");
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // frame without checking it. TearDown still runs.
    ASSERT_NE(child, nullptr);
    frame = qobject_cast<CChildFrameCam*>(child->widget());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    // The hooks hold lambdas that refer to local variables of the test body, which has already
    // ended. They are dropped before the windows close, so that nothing run by the closing can
    // call one.
    TheCamDialogs() = {};
    area.closeAllSubWindows();
    // Lets the events posted by the closing windows run while the factory, the settings and the
    // folders are still in place.
    QCoreApplication::processEvents();
    SetDocumentFactory(2, {});
    TheCadCamSettings() = saved;
    CCadDrawing::SetFolders({}, {});
  }
  CCamDrawing& Drawing() { return frame->Document().Drawing(); }
  CQvxCurves& Entities() { return *Drawing().GetCollection(); }
  CToolpathList& List() { return *GetToolpaths(Drawing()); }
  CViewCam_Tree& Tree() { return *frame->TreePane(); }
  CViewCamCommands& Commands() { return frame->Commands(); }
  // A profile toolpath of a 6 mm tool on the entities.
  CToolpath& AddToolpath(const std::string& name, std::vector<int32_t> ids) {
    // MakeToolpath supplies the values not set below. Its 6 mm tool puts the centre of the cut 3
    // mm off the contour, and the painting tests take their probe positions from that.
    CToolpath t = cam::testing::MakeToolpath(CToolpath::kProfile, 6, std::move(ids));
    t.name = name;
    // The outputs are checked against these heights: home at 20 is the highest Z expected in the
    // 3D DXF.
    t.safeZ = 5, t.homeZ = 20;
    t.tool.feedRate = 20, t.tool.plungeRate = 5, t.tool.spindleSpeed = 18000;
    // AddCopy stores a copy and gives its index, so the toolpath to hand back is the one in the
    // list; later changes to t would not reach it.
    CToolpath& added = *List().GetAt(List().AddCopy(t));
    // Refreshes with the values set so far. A test that changes the returned toolpath afterwards,
    // its home position for instance, has to call Changed() again before it paints.
    Changed();
    return added;
  }
  // What a command does after it changed the toolpaths by hand: what the view
  // draws of them is made again.
  void Changed() { frame->RefreshTreeIfChanged(); }
  QTreeWidgetItem* ToolpathItem(int i) { return Tree().topLevelItem(i); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < List().GetCount(); ++i) names.push_back(List().GetAt(i)->name);
    return names;
  }
  // Typed into the command line and entered, as the user does.
  void Type(const char* word) {
    // Keys go to the command panel and the line is then executed as Enter would. Type("") enters
    // an empty line, which the tests use to end a running step or a selection.
    QTest::keyClicks(frame->CommandPanel(), word);
    frame->ExecuteCommandLine();
  }
  // Goes through the command line and not straight to the undo object, so what the window does
  // after an undo, such as bringing the tree up to date, is tested with it.
  void Undo() { Type("u"); }
  std::string Pane() const { return frame->Commands().Pane().GetText(); }
  int Enabled(int id) {
    // Both start at -1, so a command whose state is left unset gives -1 and cannot be taken for a
    // grey one, which gives 0.
    int enabled = -1, checked = -1;
    frame->CommandState(id, enabled, checked);
    return enabled;
  }
  QImage Paint() {
    // Size and visibility come first and their events are run, so the view has its final size
    // before it works out its scale.
    frame->resize(900, 700);
    frame->show();
    QCoreApplication::processEvents();
    // The fast timer is ticked by hand and nothing has to wait for it. The first tick fits the
    // stock into the window, so world positions map to other pixels before the first Paint() than
    // after it.
    frame->View()->View().OnTimer(CDrawingView::kTimerFast);
    frame->View()->View().RedrawDrawing(true);
    QCoreApplication::processEvents();
    QImage image = frame->View()->grab().toImage();
    // With the variable set, each painted image is also saved for looking at. Its value is used as
    // a plain prefix: out/cam gives out/cam1.png, then out/cam2.png. The number starts again at 1
    // in each test, because the fixture is new.
    if (const char* dump = std::getenv("VELKOR_CAM_PAINT_DUMP")) image.save(QString::fromLocal8Bit(dump) + QString::number(++dumps) + ".png");
    return image;
  }
  // The drawing pane alone, painted, in its own pixels.
  QImage ViewImage() {
    // Called for its effect of painting; its image covers the whole view widget and would not fit
    // the positions Device() gives.
    Paint();
    return frame->View()->viewport()->grab().toImage();
  }
  // Gives the pixel in the image of ViewImage() for a world position at the present zoom. Ask
  // after the last paint or zoom, since a position worked out earlier may no longer fit.
  QPoint Device(const CPoint2D& p) {
    const CViewCam& view = frame->View()->View();
    return {view.WorldToDeviceX(p.x), view.WorldToDeviceY(p.y)};
  }
};

// ---------------------------------------------------------------- tree

TEST_F(CamToolpathTest, TreeNumbersChildrenByTheirPlaceInTheListSkippingErasedOnes) {
  std::vector<int32_t> ids;
  // Four boxes 5 wide, one every 10: 0 to 5, 10 to 15, 20 to 25 and 30 to 35.
  for (int k = 0; k < 4; ++k) ids.push_back(MakeRegion(Entities(), Box(10 * k, 0, 10 * k + 5, 5)).GetId());
  AddToolpath("Parts", ids);
  // Marks the third region erased but leaves its id in the toolpath, so the list keeps four places
  // while the tree shows three rows.
  Entities().FindById(ids[2])->SetErasedMark(1);
  Tree().FillTree(0);
  ASSERT_EQ(Tree().topLevelItemCount(), 1);
  QTreeWidgetItem* t = ToolpathItem(0);
  EXPECT_EQ(t->text(0), "Parts");
  ASSERT_EQ(t->childCount(), 3);
  // A row's number is its place in the toolpath's list plus one, not its row in the tree. With the
  // third place erased the rows read 1, 2 and 4, so the last region keeps its number 4.
  const int numbers[] = {1, 2, 4};
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(t->child(k)->text(0).startsWith(QStringLiteral("#%1 - Region Id=").arg(numbers[k])))
        << t->child(k)->text(0).toStdString();
  EXPECT_EQ(Tree().GetSelectedToolpath(false), 0);
}

// A thousand entities no toolpath uses are erased together with one that a toolpath does use. No
// message may come up for them, and the toolpath's row for the machined region has to go and come
// back with the undo.
TEST_F(CamToolpathTest, ErasingManyAsksNothingAndTheTreeFollowsEraseAndUndo) {
  const int32_t machined = MakeRegion(Entities(), Box(0, 0, 5, 5)).GetId();
  for (int k = 0; k < 1000; ++k) drawing::testing::AddPolyline(Entities(), {{0, 10.0 + k}, {5, 10.0 + k}});
  AddToolpath("Cut", {machined});
  Tree().FillTree(0);
  ASSERT_EQ(ToolpathItem(0)->childCount(), 1);
  Entities().SelectAll(true, 0);
  // The stock and the print area must not be in the selection when the erase runs; they are the
  // two entities still alive after it.
  Commands().DropNeverSelected();
  Type("erase");
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  EXPECT_EQ(Entities().CountLive(), 2) << "the stock and the print area stay";
  EXPECT_EQ(ToolpathItem(0)->childCount(), 0);
  Undo();
  // 1000 polylines, the machined region, the stock and the print area.
  EXPECT_EQ(Entities().CountLive(), 1003);
  EXPECT_EQ(ToolpathItem(0)->childCount(), 1);
}

// Toggling works on a toolpath's own row and is refused on a child. It is one undo step, and the
// icons of the toolpath and of its children both follow it in either direction.
TEST_F(CamToolpathTest, DoubleClickTogglesAToolpathAndItsChildrenAndOneUndoRestoresBoth) {
  const int32_t id = MakeRegion(Entities(), Box(0, 0, 20, 20)).GetId();
  AddToolpath("Cut", {id});
  Tree().FillTree(0);
  // Icons cannot be compared with each other, so their 16 pixel pictures are taken as images while
  // the toolpath is enabled and compared pixel by pixel later.
  const QImage enabledIcon = ToolpathItem(0)->icon(0).pixmap(16).toImage();
  const QImage enabledChild = ToolpathItem(0)->child(0)->icon(0).pixmap(16).toImage();

  // A child: nothing happens.
  Tree().setCurrentItem(ToolpathItem(0)->child(0));
  EXPECT_FALSE(Tree().ToggleSelected());
  EXPECT_EQ(List().GetAt(0)->enabled, 1);

  Tree().setCurrentItem(ToolpathItem(0));
  ASSERT_TRUE(Tree().ToggleSelected());
  EXPECT_EQ(List().GetAt(0)->enabled, 0);
  // The item is looked up again after each change instead of being kept, so a refill of the tree
  // cannot leave the test with a pointer to a deleted item.
  EXPECT_NE(ToolpathItem(0)->icon(0).pixmap(16).toImage(), enabledIcon);
  EXPECT_NE(ToolpathItem(0)->child(0)->icon(0).pixmap(16).toImage(), enabledChild);
  // The same wording has to appear in the command pane and as the name of the undo step.
  EXPECT_NE(Pane().find("Toggle Enable/Disable Toolpath 'Cut'"), std::string::npos);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Toggle Enable/Disable Toolpath 'Cut'");

  Undo();
  EXPECT_EQ(List().GetAt(0)->enabled, 1) << Pane();
  EXPECT_EQ(ToolpathItem(0)->icon(0).pixmap(16).toImage(), enabledIcon);
  EXPECT_EQ(ToolpathItem(0)->child(0)->icon(0).pixmap(16).toImage(), enabledChild);
  Type("redo");
  EXPECT_EQ(List().GetAt(0)->enabled, 0);
}

// Drops are tried from the smallest move to the largest: refused ones first, which must leave
// neither a changed list nor an undo step, then items within their toolpath, then whole toolpaths.
TEST_F(CamToolpathTest, DropsReorderToolpathsAndItemsAndRefuseOtherToolpaths) {
  std::vector<int32_t> a, b;
  // Ids are kept in the order the regions are made, so a can be compared directly with the
  // toolpath's entityIds.
  for (int k = 0; k < 3; ++k) a.push_back(MakeRegion(Entities(), Box(10 * k, 0, 10 * k + 5, 5)).GetId());
  b.push_back(MakeRegion(Entities(), Box(0, 50, 5, 55)).GetId());
  AddToolpath("A", a);
  AddToolpath("B", b);
  AddToolpath("C", {});
  Tree().FillTree(1);

  // A child of A on B's item, or on a child of B: refused, nothing changes.
  const int undoBefore = Drawing().GetUndo().GetUndoCount();
  EXPECT_FALSE(Tree().CanDrop(ToolpathItem(0)->child(0), ToolpathItem(1)));
  EXPECT_FALSE(Tree().CanDrop(ToolpathItem(0)->child(0), ToolpathItem(1)->child(0)));
  EXPECT_FALSE(Tree().DropItem(ToolpathItem(0)->child(0), ToolpathItem(1)));
  // A toolpath cannot be dropped on an item either, not even on one of its own.
  EXPECT_FALSE(Tree().CanDrop(ToolpathItem(0), ToolpathItem(0)->child(1)));
  EXPECT_EQ(Drawing().GetUndo().GetUndoCount(), undoBefore);
  EXPECT_EQ(List().GetAt(0)->entityIds, a);

  // On its own toolpath it goes last; on a sibling it takes its place.
  ASSERT_TRUE(Tree().DropItem(ToolpathItem(0)->child(0), ToolpathItem(0)));
  // The first id moves behind the other two: a0, a1, a2 becomes a1, a2, a0.
  EXPECT_EQ(List().GetAt(0)->entityIds, (std::vector<int32_t>{a[1], a[2], a[0]}));
  // a0, now in the last row, is dropped on the first row and takes its place. The other two move
  // down, which gives the starting order again.
  ASSERT_TRUE(Tree().DropItem(ToolpathItem(0)->child(2), ToolpathItem(0)->child(0)));
  EXPECT_EQ(List().GetAt(0)->entityIds, a);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Modifying Toolpath order");

  // The first of three on the third goes last, the third on the first goes
  // first; the moved toolpath stays selected.
  ASSERT_TRUE(Tree().DropItem(ToolpathItem(0), ToolpathItem(2)));
  // A dropped on C ends behind it, since the move goes downwards. Upwards, as in the next drop,
  // the moved toolpath lands in front of the target.
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(Tree().currentItem()->text(0), "A");
  ASSERT_TRUE(Tree().DropItem(ToolpathItem(2), ToolpathItem(0)));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  Undo();
  // One undo takes back the last drop alone, so the order is the one the drop before it left.
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
}

// ---------------------------------------------------------------- commands

TEST_F(CamToolpathTest, BridgesSitEvenlyAlongEachContourWithTheirLoopNumbers) {
  struct Case {
    const char* what;
    CamBridgeValues values;
    std::vector<double> along;  // on the 25 x 25 square, length 100
  };
  // Mode 1 takes the number of bridges from the spacing and keeps it between minCount and
  // maxCount; mode 0 uses count as it is.
  CamBridgeValues spacing;
  spacing.mode = 1, spacing.spacing = 30, spacing.minCount = 2, spacing.maxCount = 5;
  CamBridgeValues one;
  one.mode = 0, one.count = 1;
  CamBridgeValues capped = spacing;
  capped.spacing = 5;  // 20 by the spacing, 5 at most
  // The bridges divide the length evenly and sit in the middle of their shares. Spacing 30 on a
  // length of 100 gives 3.3, so 3 bridges with shares of 33.3, the first at 16.7. Five bridges
  // have shares of 20 and sit at 10, 30, 50, 70 and 90.
  const Case cases[] = {{"S 30, min 2, max 5", spacing, {100.0 / 6, 50, 500.0 / 6}},
                        {"a fixed single bridge", one, {50}},
                        {"the maximum", capped, {10, 30, 50, 70, 90}}};
  for (const Case& c : cases) {
    // A list of its own for each case, so no bridges are left over from the case before and the
    // window's drawing is not touched.
    CQvxCurves scratch;
    CQvxCurve& square = MakeRegion(scratch, Box(0, 0, 25, 25));
    // The square is both the region that stores the bridges and the contour they are laid along.
    // The loop number -1 stands for the outline; holes are counted from 0.
    ASSERT_EQ(cam_window::AddBridgesToContour(square, square, -1, c.values), static_cast<int>(c.along.size())) << c.what;
    const CBridgeList& bridges = square.GetCamData()->bridges;
    ASSERT_EQ(bridges.GetCount(), static_cast<int>(c.along.size())) << c.what;
    for (size_t k = 0; k < c.along.size(); ++k) {
      double x = 0, y = 0, angle = 0;
      // Turns the expected distance along the contour into a point, so the test need not know
      // where on the square the contour begins or which way it runs.
      ASSERT_TRUE(square.PointAtLength(c.along[k], x, y, angle));
      EXPECT_NEAR(bridges.items[k].position.x, x, 1e-6) << c.what << " #" << k;
      EXPECT_NEAR(bridges.items[k].position.y, y, 1e-6) << c.what << " #" << k;
      EXPECT_EQ(bridges.items[k].loopIndex, -1);
    }
  }
}

// Runs the bridge command on a region that already has a bridge, and checks what can be picked
// during the dialog, which contours get bridges, and that one undo brings the old bridge back.
TEST_F(CamToolpathTest, AddBridgesCoversOutlineAndHolesAndUndoPutsTheOldBridgesBack) {
  CQvxCurve& part = MakeRegion(Entities(), Box(0, 0, 100, 60), {Box(10, 10, 20, 20), Box(30, 10, 40, 20)});
  // GetCamData(true) creates the CAM data where there is none. The bridge lies on the left side at
  // y 30, which is how it is recognised again after the undo.
  part.GetCamData(true)->bridges.AddBridge(CPoint2D(0, 30), 5, 1, -1);
  const int32_t id = part.GetId();
  cam_window::BridgeCommandValues asked;
  int32_t pickable = 0;
  // Runs in place of the dialog, in the middle of the command, which is the one moment at which
  // the narrowed filter can be read.
  TheCamDialogs().bridges = [&](cam_window::BridgeCommandValues& v) {
    pickable = Entities().kindFilter;
    v.bridges.mode = 0;
    v.bridges.count = 2;
    v.bridges.existing = 1;  // regions with bridges are updated too
    asked = v;
    return cam_window::DialogAnswer::Ok;
  };
  EXPECT_EQ(Enabled(platform::command_id::kCamAddBridges), 1);
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamAddBridges));
  EXPECT_EQ(pickable, 0x800) << "only regions can be picked while the bridges dialog runs";
  // -1 lets all kinds be picked again; a filter left at regions would outlast the command.
  EXPECT_EQ(Entities().kindFilter, -1);
  const CBridgeList& bridges = Entities().FindById(id)->GetCamData()->bridges;
  // Two bridges on each of three contours, the outline and two holes. The old bridge was replaced:
  // had it been kept there would be seven.
  ASSERT_EQ(bridges.GetCount(), 6);
  std::vector<int> loops;
  for (const CBridge& b : bridges.items) loops.push_back(b.loopIndex);
  // The outline's bridges come first, then those of the holes in their order.
  EXPECT_EQ(loops, (std::vector<int>{-1, -1, 0, 0, 1, 1}));
  EXPECT_TRUE(Commands().display.bridges);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Adding bridges to 1 region(s)");
  EXPECT_NE(Pane().find("Added bridges to 1 region(s)"), std::string::npos);
  EXPECT_EQ(Entities().FindById(CViewCamCommands::kStockId)->GetCamData(), nullptr) << "the stock got bridges";
  Undo();
  // The region is looked up by id again after the undo, and no reference taken before it is used.
  ASSERT_EQ(Entities().FindById(id)->GetCamData()->bridges.GetCount(), 1);
  EXPECT_EQ(Entities().FindById(id)->GetCamData()->bridges.items[0].position.y, 30);

  // Only the stock: no step, and the command is grey.
  Entities().FindById(id)->SetErasedMark(1);
  EXPECT_EQ(Enabled(platform::command_id::kCamAddBridges), 0);
}

// Runs the material setup twice: moving the origin shifts all geometry and gives no warning while
// there are no toolpaths, and changing the thickness with a toolpath present does warn.
TEST_F(CamToolpathTest, MaterialSetupMovesEverythingWhenTheOriginMovesAndWarnsOfZChanges) {
  CQvxCurve& part = MakeRegion(Entities(), Box(0, 0, 10, 10));
  const CRectD before = part.GetExtents();
  TheCamDialogs().material = [](cam_window::MaterialValues& v) {
    EXPECT_EQ(v.originX, 1);
    EXPECT_EQ(v.originY, 1);
    // From the middle of the stock to its lower left corner. What was at -150 is now at 0, so the
    // part that began at 0 begins at 150 across and at 100 along.
    v.originX = v.originY = 0;
    return true;
  };
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamMaterialSetup));
  EXPECT_NEAR(part.GetExtents().left, before.left + 150, 1e-9);
  // The smaller of top and bottom is compared, so the check does not depend on which of the two
  // the rectangle holds as the larger.
  EXPECT_NEAR(std::min(part.GetExtents().top, part.GetExtents().bottom),
              std::min(before.top, before.bottom) + 100, 1e-9);
  const CRectD stock = Entities().FindById(CViewCamCommands::kStockId)->GetExtents();
  EXPECT_NEAR(stock.left, 0, 1e-9);
  EXPECT_NEAR(std::min(stock.top, stock.bottom), 0, 1e-9);
  EXPECT_TRUE(ui.messages.empty()) << "no toolpath, no Z warning";

  AddToolpath("Cut", {part.GetId()});
  TheCamDialogs().material = [](cam_window::MaterialValues& v) {
    // Two millimetres more thickness can make the Z values of existing toolpaths wrong, and the
    // command answers with a reminder to look at them.
    v.thickness += 2;
    return true;
  };
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamMaterialSetup));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Remember to adjust the Z values"), std::string::npos);
}

// Deletes once through the menu's action and once through RunCommand, then takes both back in
// reverse order.
TEST_F(CamToolpathTest, DeletingAToolpathSelectsTheOneBeforeAndUndoBringsItBack) {
  for (const char* name : {"A", "B", "C"}) AddToolpath(name, {});
  Tree().FillTree(0);
  // From the Toolpaths menu the window puts in the menu bar.
  QAction* remove = nullptr;
  // Menu actions carry the command number as their object name, id followed by the number.
  // Searching for it also proves that the frame really put the command in one of its menus.
  for (QMenu* menu : frame->Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id34121"))) remove = a;
  ASSERT_NE(remove, nullptr);
  remove->trigger();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
  // The first toolpath has none before it, so the selection stays at index 0, which is now B.
  EXPECT_EQ(Tree().GetSelectedToolpath(false), 0);
  EXPECT_EQ(Tree().currentItem()->text(0), "B");
  Tree().FillTree(1);
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamDeleteToolpath));
  // C was at index 1 of B, C; once it is gone the one before it is current.
  EXPECT_EQ(Tree().currentItem()->text(0), "B");
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Deleting Toolpath 'C'");
  Undo();
  // The first undo brings back C, the last one deleted; the second brings back A.
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
  Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Tree().topLevelItemCount(), 3) << "the tree follows the undo";
}

// The same hook answers for a new toolpath and for an existing one, told apart by isNew. The
// command has to store what the hook wrote into p, make it current in the tree and record an undo
// step.
TEST_F(CamToolpathTest, CreatingAndModifyingToolpathsGoThroughTheDialog) {
  const int32_t id = MakeRegion(Entities(), Box(0, 0, 20, 20)).GetId();
  int asks = 0;
  TheCamDialogs().toolpath = [&](CCamDrawing&, CToolpath& p, bool isNew) {
    ++asks;
    if (isNew) {
      p.name = "Profile";
      p.entityIds = {id};
      return cam_window::DialogAnswer::Ok;
    }
    p.name = "Renamed";
    return cam_window::DialogAnswer::Ok;
  };
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamNewContourToolpath));
  ASSERT_EQ(List().GetCount(), 1);
  EXPECT_EQ(List().GetAt(0)->kind, CToolpath::kProfile);
  EXPECT_EQ(Tree().currentItem()->text(0), "Profile");
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Creating Toolpath 'Profile'");
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamModifyToolpath));
  EXPECT_EQ(List().GetAt(0)->name, "Renamed");
  EXPECT_EQ(Tree().currentItem()->text(0), "Renamed");
  // Modify selects the toolpath's entities before it asks, so that the dialog can work on them.
  EXPECT_TRUE(Entities().FindById(id)->IsSelected()) << "the toolpath's entities are selected for the dialog";
  Undo();
  EXPECT_EQ(List().GetAt(0)->name, "Profile");
  // Once for the new toolpath and once for the change; the undo must not ask again.
  EXPECT_EQ(asks, 2);
}

// The shipped dialog, from the Toolpaths menu: the user selects the
// outline, types the values, picks the tool and confirms.
TEST_F(CamToolpathTest, NewContourToolpathRunsThroughTheContourDialog) {
  // The dialog's defaults come from the thickness: a final depth of 10 and a safe height of 10 + 5
  // = 15, both checked further down.
  Drawing().camSettings.stockThickness = 10;
  Drawing().camSettings.stockOption = 1;
  const int32_t outline =
      MakeRegion(Entities(), Box(-50, -30, 50, 30), {Box(-10, -10, 10, 10)}).GetId();
  CCamTool slot;
  slot.type = CCamTool::kSlotDrill, slot.description = "Slot 3 mm", slot.D = 3;
  slot.stepdown = 2, slot.stepover = 1.2, slot.feedRate = 20, slot.plungeRate = 5;
  // Takes the place of the tool picker, which would otherwise be a second dialog to operate. It
  // refers to slot, a local of this test, and so is emptied again at the end.
  cam_ui::TheToolpathDialogHooks().selectTool = [&](CCamTool& tool, QWidget*) {
    tool = slot;
    return true;
  };
  QAction* create = nullptr;
  for (QMenu* menu : frame->Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id34115"))) create = a;
  ASSERT_NE(create, nullptr);
  // Everything is selected, the stock included. The toolpath made from it must still hold the part
  // alone.
  Type("AI_SELALL_AL");
  ASSERT_TRUE(Entities().FindById(outline)->IsSelected());

  bool sawDialog = false;
  // Runs when an event loop next turns, which is the dialog's own: the trigger() further down does
  // not return until the dialog is closed. That is why the whole operation is arranged beforehand.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!qobject_cast<CDialToolpathContour*>(dialog)) return;
    sawDialog = true;
    const auto edit = [&](int id) { return dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id)); };
    const auto button = [&](int id) { return dialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); };
    ASSERT_TRUE(edit(1106) && edit(2185) && edit(2186) && button(2194) && button(1));
    EXPECT_EQ(edit(2185)->text(), "10.00") << "the final depth of a new contour is the stock's thickness";
    EXPECT_FALSE(button(1)->isEnabled()) << "no tool yet";
    for (auto [id, text] : {std::pair{1106, "Outline cut"}, std::pair{2185, "6"}, std::pair{2186, "0.2"}}) {
      // The old text is removed before typing; otherwise the new digits would be added to the
      // default.
      edit(id)->selectAll();
      QTest::keyClick(edit(id), Qt::Key_Delete);
      QTest::keyClicks(edit(id), text);
    }
    // Picks the tool through the hook above. The OK button was grey until now and has to become
    // available by this click.
    QTest::mouseClick(button(2194), Qt::LeftButton);
    ASSERT_TRUE(button(1)->isEnabled());
    QTest::mouseClick(button(1), Qt::LeftButton);
  });
  create->trigger();
  ASSERT_TRUE(sawDialog) << "no contour dialog opened";
  ASSERT_EQ(List().GetCount(), 1);
  const CToolpath& made = *List().GetAt(0);
  EXPECT_EQ(made.kind, CToolpath::kProfile);
  EXPECT_EQ(made.name, "Outline cut");
  // The typed 6 and 0.2 replace the defaults; the safe height was not touched and keeps the value
  // worked out from the thickness.
  EXPECT_EQ(made.finalDepth, 6);
  EXPECT_EQ(made.allowance, 0.2);
  EXPECT_EQ(made.safeZ, 15) << "the stock's thickness and 5 mm";
  EXPECT_EQ(made.tool.description, "Slot 3 mm");
  EXPECT_EQ(made.entityIds, (std::vector<int32_t>{outline})) << "the stock outline is not machined";
  ASSERT_EQ(Tree().topLevelItemCount(), 1);
  EXPECT_EQ(Tree().topLevelItem(0)->text(0), "Outline cut");
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Creating Toolpath 'Outline cut'");
  cam_ui::TheToolpathDialogHooks().selectTool = {};
}

// In an inch project the along-vector dialog shows the engraving depth in
// inches like every other length, and what the user leaves alone keeps its
// exact millimetres.
TEST_F(CamToolpathTest, TheEngravingDepthShowsAndReadsInInchesLikeTheOtherLengths) {
  // One drawing unit is now 25.4 mm, while the toolpath's depths and heights stay in millimetres
  // and are converted for display.
  Entities().SetUnits("inch", "in", 25.4);
  Drawing().camSettings.stockThickness = 0.5;
  Drawing().camSettings.stockOption = 1;
  const int32_t label = MakeRegion(Entities(), Box(-1, -1, 1, 1)).GetId();
  CToolpath engraving = cam::testing::MakeToolpath(CToolpath::kAlongVector, 1, {label});
  engraving.name = "Labels engraving";
  engraving.finalDepth = 0.3, engraving.safeZ = 17.3, engraving.homeZ = 20.1;
  // The id is kept and not the index, so the toolpath is found again whatever its place in the
  // list after the command.
  const int32_t id = List().GetAt(List().AddCopy(engraving))->id;
  Tree().FillTree(0);
  bool sawDialog = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!qobject_cast<CDialToolpathAlongVector*>(dialog)) return;
    sawDialog = true;
    auto* depth = dialog->findChild<QLineEdit*>(QStringLiteral("id2185"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("id1"));
    ASSERT_TRUE(depth && ok);
    // 0.3 mm / 25.4 = 0.011811 inch, shown with five decimals.
    EXPECT_EQ(depth->text(), "0.01181");
    // 17.3 mm / 25.4 = 0.681102 inch, shown as 0.68110.
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("id2188"))->text(), "0.68110");
    depth->selectAll();
    QTest::keyClick(depth, Qt::Key_Delete);
    QTest::keyClicks(depth, "0.02");
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamModifyToolpath));
  ASSERT_TRUE(sawDialog) << "no along-vector dialog opened";
  const CToolpath& t = *List().FindById(id);
  // 0.02 inch x 25.4 = 0.508 mm.
  EXPECT_NEAR(t.finalDepth, 0.508, 1e-12);
  // Compared exactly on purpose. Reading the shown 0.68110 back would give 17.29994 mm, so the
  // field must not be read again when its text has not changed.
  EXPECT_EQ(t.safeZ, 17.3) << "an untouched value keeps its millimetres";
  EXPECT_EQ(t.homeZ, 20.1);
  EXPECT_EQ(t.kind, CToolpath::kAlongVector);
}

// "Select Regions" sends the user to the drawing; Enter brings the dialog
// back with what was typed before, for a new toolpath and a modified one.
TEST_F(CamToolpathTest, SelectingRegionsFromTheContourDialogComesBackToIt) {
  const int32_t region = MakeRegion(Entities(), Box(-50, -30, 50, 30)).GetId();
  // The hook below hands this tool to the dialog. It has to outlive the hook's use, so the hook is
  // emptied before the test ends.
  CCamTool slot;
  slot.type = CCamTool::kSlotDrill, slot.description = "Slot 3 mm", slot.D = 3;
  cam_ui::TheToolpathDialogHooks().selectTool = [&](CCamTool& tool, QWidget*) {
    tool = slot;
    return true;
  };
  std::vector<std::string> labels;
  // The region label is noted each time the dialog opens, so the size of labels is also the number
  // of openings so far.
  ContourDialogPoll poll([&labels](QWidget& dialog) {
    labels.push_back(dialog.findChild<QLabel*>(QStringLiteral("id2196"))->text().toStdString());
  });
  const auto inDialog = [&poll](std::function<void(QWidget&)> act) { poll.Then(std::move(act)); };
  Type("AI_SELALL_AL");
  ASSERT_TRUE(Entities().FindById(region)->IsSelected());
  inDialog([](QWidget& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("id1106"));
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, "Picked later");
    // Closes the dialog so that the user can pick in the drawing. The command stays in progress
    // and no toolpath is made yet, as the count of 0 below shows.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id2197")), Qt::LeftButton);
  });
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamNewContourToolpath));
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(List().GetCount(), 0);
  // The command object remembers its step between the two dialogs. Its step decides whether Enter
  // brings the dialog back or a new run begins.
  auto& contour = *drawing_view::FindCommand<CamDialogCommand>(Commands(), "ADD_AMPERLANG_TP");
  EXPECT_EQ(contour.CurrentStep(), CamDialogCommand::Step::BackFromSelecting);
  std::string nameShown;
  // Armed before the Enter that ends the selection, because that call opens the dialog and stays
  // in it.
  inDialog([&nameShown](QWidget& dialog) {
    nameShown = dialog.findChild<QLineEdit*>(QStringLiteral("id1106"))->text().toStdString();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id2194")), Qt::LeftButton);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("id1"));
    // Should OK still be grey, Cancel is pressed instead: the dialog closes and the checks below
    // report the failure, where a dialog left open would keep the test waiting.
    QTest::mouseClick(ok->isEnabled() ? ok : dialog.findChild<QPushButton*>(QStringLiteral("id2")), Qt::LeftButton);
  });
  frame->ExecuteCommandLine();  // Enter ends the selection
  ASSERT_EQ(labels.size(), 2u) << "the dialog did not come back";
  // One region, although everything was selected: the stock does not count as a region to machine.
  EXPECT_EQ(labels[1], "1 selected Region(s)");
  EXPECT_EQ(nameShown, "Picked later");
  ASSERT_EQ(List().GetCount(), 1);
  EXPECT_EQ(List().GetAt(0)->name, "Picked later");
  EXPECT_EQ(List().GetAt(0)->entityIds, (std::vector<int32_t>{region}));
  EXPECT_EQ(contour.CurrentStep(), CamDialogCommand::Step::Dialog) << "a new run starts with the dialog";

  // Modifying goes the same way: the name typed before selecting stays.
  Tree().FillTree(0);
  // The same detour on an existing toolpath. The new name is typed before leaving for the drawing,
  // so it can come back from the interrupted command alone and not from the list, which still
  // holds the old one.
  inDialog([](QWidget& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("id1106"));
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, "Renamed");
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id2197")), Qt::LeftButton);
  });
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamModifyToolpath));
  ASSERT_EQ(labels.size(), 3u);
  inDialog([&nameShown](QWidget& dialog) {
    nameShown = dialog.findChild<QLineEdit*>(QStringLiteral("id1106"))->text().toStdString();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id1")), Qt::LeftButton);
  });
  frame->ExecuteCommandLine();
  ASSERT_EQ(labels.size(), 4u) << "the dialog did not come back";
  EXPECT_EQ(nameShown, "Renamed");
  // The list gets the new name once the second dialog has been confirmed.
  EXPECT_EQ(List().GetAt(0)->name, "Renamed");
  cam_ui::TheToolpathDialogHooks().selectTool = {};
}

// Esc while picking ends the command: the kinds that can be picked come
// back, and the next MOD_TP edits the toolpath selected then, not the one
// the abandoned run had read.
TEST_F(CamToolpathTest, EscWhilePickingLeavesTheNextRunToStartAfresh) {
  const int32_t a = MakeRegion(Entities(), Box(-50, -30, -10, 30)).GetId();
  const int32_t b = MakeRegion(Entities(), Box(10, -30, 50, 30)).GetId();
  AddToolpath("First", {a});
  AddToolpath("Second", {b});
  CQvxCurves& c = Entities();
  std::vector<std::string> shown;
  // Notes the name each dialog opens with. Three are expected: First for the modify run, the name
  // of the new toolpath, and Second for the last run.
  ContourDialogPoll poll([&shown](QWidget& dialog) {
    shown.push_back(dialog.findChild<QLineEdit*>(QStringLiteral("id1106"))->text().toStdString());
  });
  // Arms a single button click by its number: 2197 leaves for the drawing, 2 cancels.
  const auto inDialog = [&poll](int button) {
    poll.Then([button](QWidget& dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(button)), Qt::LeftButton);
    });
  };
  auto& modify = *drawing_view::FindCommand<CamDialogCommand>(Commands(), "MOD_TP");
  // Both commands that can be left for picking are abandoned with Esc, each from a fresh start
  // with the first toolpath current.
  for (const char* dialogWord : {"MOD_TP", "ADD_AMPERLANG_TP"}) {
    SCOPED_TRACE(dialogWord);
    Tree().FillTree(0);
    inDialog(2197);  // Select Regions
    if (std::string(dialogWord) == "MOD_TP")
      ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamModifyToolpath));
    else
      ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamNewContourToolpath));
    ASSERT_TRUE(Commands().SelectingForCommand());
    // While regions are being picked the filter lets nothing else through, so it has to be checked
    // here, before the Esc, as well as after it.
    EXPECT_EQ(c.kindFilter, static_cast<int32_t>(CViewCamCommands::kRegionsMask));
    QTest::keyClick(frame->CommandPanel(), Qt::Key_Escape);
    EXPECT_FALSE(Commands().SelectingForCommand());
    EXPECT_EQ(c.kindFilter, CViewCamCommands::kAllKinds) << "only regions could still be picked";
  }
  // Back at its first step, the command will read the current toolpath anew instead of resuming
  // with the one it held.
  EXPECT_EQ(modify.CurrentStep(), CamDialogCommand::Step::Dialog);
  // Makes the second toolpath current, so the name shown next tells which toolpath the command
  // read.
  Tree().FillTree(1);
  inDialog(2);  // Cancel
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamModifyToolpath));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "First");
  EXPECT_EQ(shown[2], "Second") << "the abandoned run's toolpath came back";
  // Neither the abandoned runs nor the cancelled one may have changed or added a toolpath.
  EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
}

// ---------------------------------------------------------------- painting

TEST_F(CamToolpathTest, TheHintSitsInTheStockUntilThereAreThreeEntities) {
  // Counts dark pixels in a band 301 wide and 21 high about the middle of the image, where the
  // hint is written. More than 30 of them count as text.
  const auto darkInTheMiddle = [](const QImage& image) {
    int dark = 0;
    const int cx = image.width() / 2, cy = image.height() / 2;
    for (int y = cy - 14; y <= cy + 6; ++y)
      for (int x = cx - 150; x <= cx + 150; ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  EXPECT_GT(darkInTheMiddle(Paint()), 30) << "no hint text in the middle of the stock";
  // Both regions sit in opposite corners of the stock, well away from the counted band, so what
  // disappears from it can be nothing but the hint.
  MakeRegion(Entities(), Box(-140, -90, -130, -80));
  MakeRegion(Entities(), Box(130, 80, 140, 90));
  // The stock, the print area and the two new regions make four.
  ASSERT_GE(Entities().CountLive(), 3);
  EXPECT_EQ(darkInTheMiddle(Paint()), 0);
}

// Two toolpaths on the same region cover each other exactly, so which one lies on top can be told
// by counting pixels in the selection colour.
TEST_F(CamToolpathTest, TheSelectedToolpathIsDrawnOnTop) {
  const int32_t id = MakeRegion(Entities(), Box(-50, -50, 50, 50)).GetId();
  AddToolpath("First", {id});
  AddToolpath("Second", {id});  // the same paths, drawn after the first
  // A further entity, so that the hint for an almost empty project is not painted over the
  // toolpaths.
  MakeRegion(Entities(), Box(130, 80, 140, 90));
  const ColorRef sel = TheCadCamSettings().camWorkingToolpathSelColour;
  // A ColorRef has red in its lowest byte and blue in the third, the other way round from a QRgb.
  // For example 0x2080F0 is red F0, green 80 and blue 20.
  const QRgb selected = qRgb(sel & 0xFF, (sel >> 8) & 0xFF, (sel >> 16) & 0xFF);
  const auto count = [&](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (selected & 0xFFFFFF)) ++n;
    return n;
  };
  Paint();  // the first tick fits the stock into the window
  Tree().FillTree(0);
  const int shownFirst = count(Paint());
  EXPECT_GT(shownFirst, 200) << "the first toolpath, selected, is hidden under the second";
  // No toolpath has the id 99, so this shows that the check below really looks for the paths of
  // one toolpath and not for paths in general.
  ASSERT_FALSE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, 99));
  EXPECT_TRUE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, List().GetAt(0)->id))
      << "the toolpath's missing paths were made";
  Tree().FillTree(1);
  // Selecting the other toolpath must show about as much of the colour; a tenth of the first count
  // is allowed as difference.
  EXPECT_NEAR(count(Paint()), shownFirst, shownFirst / 10);
}

// ---------------------------------------------------------------- toolpath display

QRgb ProbeRgb(ColorRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; }
bool IsProbeColour(const QImage& image, int x, int y, ColorRef c) {
  // Positions outside the image count as a miss, so probes near the border need no check of their
  // own. The alpha byte is masked off before comparing.
  return image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == ProbeRgb(c);
}
int CountProbeColour(const QImage& image, ColorRef c) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsProbeColour(image, x, y, c);
  return n;
}

// Two boxes side by side in one toolpath, homed above them; both in green
// so that only labels are black.
struct TwoBoxScene {
  int32_t left = 0, right = 0;
  // Ends of the tool's path and not corners of the boxes: they lie off the contour by the tool's
  // radius.
  CPoint2D leftStart, leftEnd, rightStart;
};

TwoBoxScene MakeTwoBoxes(CamToolpathTest& t) {
  TwoBoxScene scene;
  scene.left = MakeRegion(t.Entities(), Box(-100, -20, -60, 20)).GetId();
  scene.right = MakeRegion(t.Entities(), Box(60, -20, 100, 20)).GetId();
  for (int32_t id : {scene.left, scene.right}) t.Entities().FindById(id)->SetColor(3);
  CToolpath& path = t.AddToolpath("Display", {scene.left, scene.right});
  // AddToolpath has already refreshed the view's data with the former home position, so Changed()
  // has to follow this line.
  path.homeX = 0, path.homeY = 80;
  t.Changed();
  t.Paint();  // fits the stock
  // Paths are stored with the entities under the id of the toolpath they belong to, so one entity
  // can carry the paths of several.
  const int32_t key = path.id;
  // Index 0 asks for the first point of the path and 1 for the last. They exist by now because
  // Changed() has made them.
  EXPECT_TRUE(cam::GetCamPathPoint(*t.Entities().FindById(scene.left), 0, key, scene.leftStart));
  EXPECT_TRUE(cam::GetCamPathPoint(*t.Entities().FindById(scene.left), 1, key, scene.leftEnd));
  EXPECT_TRUE(cam::GetCamPathPoint(*t.Entities().FindById(scene.right), 0, key, scene.rightStart));
  return scene;
}

// Probes the rapid move between two boxes column by column for dotted, solid and hidden rapids,
// and the pixel at the start of the second path for the plunge mark. Rapids and plunges are
// switched separately, so the cases show one without the other.
TEST_F(CamToolpathTest, RapidsAreDottedWhenAskedAndPlungesMarkTheStarts) {
  const TwoBoxScene scene = MakeTwoBoxes(*this);
  // The link from the left box to the right one runs level through the gap.
  ASSERT_NEAR(scene.leftEnd.y, scene.rightStart.y, 0.01);
  Tree().FillTree(0);
  CadCamSettings& s = TheCadCamSettings();
  struct Case {
    const char* what;
    int dotted, rapids, plunges;
    double fewest, most;  // share of the gap's columns in the rapid colour
  };
  // A dotted line colours part of the columns, between 15 and 70 percent, a solid one nearly all
  // of them and a hidden one none.
  for (const Case& c : {Case{"dotted", 1, 1, 1, 0.15, 0.7}, Case{"solid", 0, 1, 0, 0.95, 1.0},
                        Case{"hidden", 1, 0, 1, 0.0, 0.0}}) {
    s.camDottedRapidMoves = c.dotted;
    s.camShowRapidMoves = c.rapids;
    s.camShowPlunge = c.plunges;
    const QImage image = ViewImage();
    const int y = Device(scene.leftEnd).y();
    // The boxes face each other at -60 and 60, and the 6 mm tool cuts 6 mm beyond them, to -54 and
    // 54. From -45 to 45 nothing but the rapid can be met.
    const int from = Device({-45, 0}).x(), to = Device({45, 0}).x();
    int hit = 0;
    for (int x = from; x <= to; ++x) {
      bool rapid = false;
      // A column counts as hit when the colour is on the expected row or on a neighbour, which
      // allows for a pixel of rounding.
      for (int dy = -1; dy <= 1; ++dy) rapid = rapid || IsProbeColour(image, x, y + dy, s.camRapidMovesSelColour);
      hit += rapid;
    }
    // Both ends are included in the loop, hence the + 1 in the number of columns.
    const double share = static_cast<double>(hit) / (to - from + 1);
    EXPECT_GE(share, c.fewest) << c.what;
    EXPECT_LE(share, c.most) << c.what;
    const QPoint start = Device(scene.rightStart);
    EXPECT_EQ(IsProbeColour(image, start.x(), start.y(), s.camPlungesSelColour), c.plunges != 0) << c.what;
  }
}

// Labels are recognised by the width of their black ink, compared with what the font's own metrics
// give for the expected text. The boxes are green, so that the labels are the black there is.
TEST_F(CamToolpathTest, Command34131LabelsTheItemsWithNumberAndId) {
  const TwoBoxScene scene = MakeTwoBoxes(*this);
  Tree().FillTree(0);
  // The ink of a label: black columns right of and above the item's start,
  // clear of the markers on the path.
  const auto labelInk = [&](const QImage& image, const CPoint2D& start) {
    const QPoint p = Device(start);
    int first = -1, last = -1;
    // Begins 7 pixels right of the start point to stay clear of the marks on the path, and reaches
    // far enough for a whole label.
    for (int x = p.x() + 7; x < p.x() + 90; ++x)
      for (int y = p.y() - 26; y <= p.y() - 5; ++y) {
        if (!image.rect().contains(x, y)) continue;
        const QRgb c = image.pixel(x, y);
        if (qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80) {
          if (first < 0) first = x;
          last = x;
        }
      }
    // Zero means no ink at all; otherwise it is the distance from the first to the last inked
    // column, both counted.
    return first < 0 ? 0 : last - first + 1;
  };
  const auto inkOf = [](int number, int32_t id) {
    const QString text = QStringLiteral("#%1 - Id=%2").arg(number).arg(id);
    // The expected text set in bold Arial 12, measured as ink and not as advance width, so it
    // compares with what labelInk() finds.
    return QFontMetrics(display::qt::ToQFont({"Arial", 12, 900, false, false})).boundingRect(text).width();
  };
  // No labels before the command has switched them on.
  EXPECT_EQ(labelInk(ViewImage(), scene.leftStart), 0);
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamShowItemNumbers));
  int enabled = -1, checked = -1;
  frame->CommandState(platform::command_id::kCamShowItemNumbers, enabled, checked);
  EXPECT_EQ(checked, 1);
  QImage image = ViewImage();
  EXPECT_NEAR(labelInk(image, scene.leftStart), inkOf(1, scene.left), 4);
  EXPECT_NEAR(labelInk(image, scene.rightStart), inkOf(2, scene.right), 4);
  // An item picked in the tree: only its label, with its place in the toolpath.
  Tree().setCurrentItem(ToolpathItem(0)->child(1));
  image = ViewImage();
  // With one item picked the other's label goes, while the picked one still reads number 2: the
  // number is the place in the toolpath and not a count of what is shown.
  EXPECT_EQ(labelInk(image, scene.leftStart), 0);
  EXPECT_NEAR(labelInk(image, scene.rightStart), inkOf(2, scene.right), 4);
  // The same command switches the labels off again.
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamShowItemNumbers));
  EXPECT_EQ(labelInk(ViewImage(), scene.rightStart), 0);
}

// Measures the drawn band of the tool's path at a bridge and beside it, to show that the bridge
// appears as a narrower piece and not as a gap.
TEST_F(CamToolpathTest, ABridgeShowsAsANarrowSpanBetweenTheWidePieces) {
  const int32_t id = MakeRegion(Entities(), Box(-100, -20, -60, 20)).GetId();
  MakeRegion(Entities(), Box(60, -20, 100, 20));
  // The bridge sits in the middle of the bottom side, 4 long.
  ASSERT_TRUE(cam::AddBridgeAt(*Entities().FindById(id), CPoint2D(-80, -20), 4, 1));
  AddToolpath("Bridged", {id});
  Paint();  // fits the stock
  Tree().FillTree(0);
  const QImage image = ViewImage();
  // The pieces left between bridges are stored with the entity as geometry of their own, under the
  // toolpath's id.
  ASSERT_TRUE(cam::HasCamGeometry(*Entities().FindById(id), cam::kBridgedPieces, List().GetAt(0)->id));
  const ColorRef sel = TheCadCamSettings().camWorkingToolpathSelColour;
  // The band of the bottom side, across it at the bridge and beside it.
  const auto band = [&](double x) {
    // The side is at -20 and the tool's centre runs 3 mm outside it, at -23, so the column crosses
    // the middle of the band.
    const QPoint p = Device({x, -23});
    int n = 0;
    // Twenty pixels to either side take in the whole width of the band.
    for (int y = p.y() - 20; y <= p.y() + 20; ++y) n += IsProbeColour(image, p.x(), y, sel);
    return n;
  };
  // The bottom side runs from -100 to -60, so -64 is still on it but far from the bridge at -80.
  const int overBridge = band(-80), beside = band(-64);
  EXPECT_GT(beside, 8) << "the 6 mm tool's width";
  EXPECT_GT(overBridge, 0);
  // The span has to be narrower than two thirds of the band. With 12 pixels beside it, 7 over the
  // bridge pass and 8 do not.
  EXPECT_LT(overBridge * 3, beside * 2) << overBridge << " pixels over the bridge, " << beside << " beside it";
}

// Counts pixels by colour over the whole image: with the tool's width drawn, with thin lines after
// the command, and with the toolpath disabled, when none of its colours may be left.
TEST_F(CamToolpathTest, Command34137ThinsTheSelectedPathsAndADisabledToolpathIsNotDrawn) {
  MakeTwoBoxes(*this);
  Tree().FillTree(0);
  const CadCamSettings& s = TheCadCamSettings();
  const QImage wide = ViewImage();
  const int widePixels = CountProbeColour(wide, s.camWorkingToolpathSelColour);
  EXPECT_GT(CountProbeColour(wide, s.camRapidMovesSelColour), 50);
  EXPECT_GT(CountProbeColour(wide, s.camPlungesSelColour), 20);
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamShowToolpathThickness));
  const int thinPixels = CountProbeColour(ViewImage(), s.camWorkingToolpathSelColour);
  EXPECT_GT(thinPixels, 200);
  // Less than a third of the wide drawing's pixels remain when the path is a thin line.
  EXPECT_LT(thinPixels * 3, widePixels) << "the 6 mm tool's width is not drawn";
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamToggleToolpath));
  ASSERT_EQ(List().GetAt(0)->enabled, 0);
  // Keeps the disabled toolpath current, so its absence is due to being disabled and not to
  // another one being selected.
  Tree().FillTree(0);  // still the current toolpath
  const QImage disabled = ViewImage();
  // Selected and unselected colours are both looked for, since a disabled toolpath must not fall
  // back to the colours of the others either.
  for (ColorRef c : {s.camWorkingToolpathSelColour, s.camWorkingToolpathColour, s.camRapidMovesSelColour,
                     s.camRapidMovesColour, s.camPlungesSelColour, s.camPlungesColour})
    EXPECT_EQ(CountProbeColour(disabled, c), 0) << std::hex << c;
}

// A painter that never lays marks from a layer: every mark drawn as it is.
class MarksDrawnDirectly : public display::qt::QtPainter {
 public:
  using QtPainter::QtPainter;
  std::unique_ptr<display::MarkLayer> CreateMarkLayer() override { return nullptr; }
  bool DrawMarkLayer(const display::MarkLayer&) override { return false; }
};

int DifferingPixels(const QImage& a, const QImage& b) {
  // Images of different size give -1, which is neither equal nor a count. A test for 0 differences
  // fails on it, and a test for any difference passes.
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return n;
}

// The view keeps its marks in layers between paints. After each change the picture made with these
// layers is compared with one drawn without them, so a layer that was not renewed shows up as
// differing pixels.
TEST_F(CamToolpathTest, KeptMarkLayersShowWhatDrawingTheMarksShowsAndFollowEveryChange) {
  std::vector<int32_t> first, second;
  for (int k = 0; k < 12; ++k) {
    // Two rows of six boxes: x runs from -130 to 95 in steps of 45, y is -60 for the first six and
    // 30 for the rest. Neighbours alternate between the two toolpaths, so their rapids cross the
    // whole drawing.
    const double x = -130 + (k % 6) * 45, y = k < 6 ? -60 : 30;
    (k % 2 ? second : first).push_back(MakeRegion(Entities(), Box(x, y, x + 25, y + 20)).GetId());
  }
  AddToolpath("First", first).homeY = 90;
  AddToolpath("Second", second).homeX = -140;
  Changed();
  CadCamSettings& s = TheCadCamSettings();
  s.camShowRapidMoves = s.camShowPlunge = 2;
  s.camDottedRapidMoves = 1;
  // Set here directly, so the command in the step that turns the labels off finds them on.
  s.camShowElementsNumber = 1;
  Tree().FillTree(0);
  CViewCamWidget& widget = *frame->View();
  // The canvas the view just drew, beside the same drawing with every mark drawn as it is.
  const auto direct = [&] {
    // Same size and background as the view's canvas, so that nothing but the marks can make a
    // difference.
    QImage image(widget.Canvas().size(), QImage::Format_RGB32);
    image.fill(styles::ui::ToQColor(widget.View().PaintBackground()));
    QPainter qp(&image);
    MarksDrawnDirectly painter(qp, &image);
    // Draws with the view's own routine over the same rectangle; the painter is the one thing that
    // differs.
    widget.View().DrawQvx_Video(painter, widget.CanvasRect());
    return image;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool shows;  // whether the picture changes
  };
  // The steps build on each other and their order matters: each one starts from the settings, the
  // zoom and the current toolpath left by those before it.
  const Step steps[] = {
      {"first paint", [] {}, true},
      {"painted again", [] {}, false},
      {"rapid colour", [&] { s.camRapidMovesColour = 0x2080F0; }, true},
      {"solid rapids", [&] { s.camDottedRapidMoves = 0; }, true},
      {"plunge colour", [&] { s.camPlungesSelColour = 0x10C010; }, true},
      {"home moved", [&] { List().GetAt(1)->homeX = 140, Changed(); }, true},
      {"an item dropped", [&] { List().GetAt(0)->entityIds.pop_back(), Changed(); }, true},
      {"labels off", [&] { ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamShowItemNumbers)); }, true},
      {"other toolpath current", [&] { Tree().FillTree(1); }, true},
      {"zoomed in", [&] { widget.View().ZoomBy(1.25, false); }, true},
  };
  QImage before;
  for (const Step& step : steps) {
    step.change();
    ViewImage();
    // A copy with its own pixels, since it is compared again in the next step, after the canvas
    // has been painted over.
    const QImage shown = widget.Canvas().copy();
    EXPECT_EQ(DifferingPixels(shown, direct()), 0) << step.what;
    if (step.shows) {
      // In the first step before is still an empty image. Its size differs, the comparison gives
      // -1, and the step counts as a change.
      EXPECT_NE(DifferingPixels(shown, before), 0) << step.what << ": nothing redrawn";
    }
    before = shown;
  }
}

// The view paints what the commands made: a paint makes no geometry, and
// the rapids it draws are the fast moves the G-code is written from, an
// open path's way back to its start before each further pass among them.
TEST_F(CamToolpathTest, APaintMakesNothingAndDrawsTheRapidsOfTheMoves) {
  CQvxCurve& line = cam::testing::Outline(Entities(), {{-60, 0}, {60, 0}});
  line.GetCamData(true);
  const int32_t id = line.GetId();
  MakeRegion(Entities(), Box(130, 80, 140, 90));  // no empty-project hint
  CToolpath engraving = cam::testing::MakeToolpath(CToolpath::kAlongVector, 1, {id});
  engraving.name = "Engrave";
  engraving.safeZ = 5, engraving.homeZ = 20, engraving.homeY = 60;
  engraving.tool.feedRate = 20, engraving.tool.plungeRate = 5, engraving.tool.spindleSpeed = 18000;
  // The id under which the line stores the paths of this toolpath.
  const int32_t key = List().GetAt(List().AddCopy(engraving))->id;
  Changed();
  TheCadCamSettings().camShowRapidMoves = 2;
  Tree().FillTree(0);
  Paint();  // fits the stock
  ASSERT_TRUE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, key));
  const CViewCam& view = frame->View()->View();
  // Counts how often the view's shapes have been prepared; a paint must leave it as it is.
  const uint64_t prepared = view.Shapes().Preparations();
  // Takes away what the command had made, so that a paint which makes geometry for itself would be
  // seen putting it back.
  cam::RemoveCamGeometry(*Entities().FindById(id), cam::kPaths, key);
  ViewImage();
  EXPECT_FALSE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, key)) << "the paint made the paths";
  EXPECT_EQ(view.Shapes().Preparations(), prepared);
  // A command that changes the toolpath makes them again.
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamToggleToolpath));
  ASSERT_EQ(List().GetAt(0)->enabled, 1);
  EXPECT_TRUE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, key));
  ViewImage();
  CQvxCurves moves;
  // Writes the moves into a list of their own, in the order they are run. This gives the rapids to
  // compare with, independent of what the view has drawn.
  List().GetAt(0)->GenerateMoves(Entities(), moves, 10, 10, 0, false, true);
  std::vector<std::pair<int, int>> expected;
  int returns = 0;
  for (int i = 0; i < moves.GetCount(); ++i) {
    const CQvxCurve& m = *moves.GetAt(i);
    double from = 0, to = 0;
    bool fast = false, home = false;
    CPoint2D a, b;
    // Keeps the straight fast moves; feed moves and anything without move data are left out.
    if (m.GetKind() != drawing::kKindLine || !cam::GetMoveInfo(m, from, to, fast, home) || !fast) continue;
    ASSERT_TRUE(m.GetEndPoint(0, a) && m.GetEndPoint(1, b));
    // Counts the rapids that go from the end of the line back to its start.
    returns += cam::Distance(a, {60, 0}) < 0.01 && cam::Distance(b, {-60, 0}) < 0.01;
    // In the pixels of the view's canvas, which reaches past the window.
    const geometry::DeviceRect& canvas = frame->View()->CanvasRect();
    // Two entries for each rapid, first its beginning and then its end, in the order the view is
    // asked for them.
    for (const CPoint2D& p : {a, b}) expected.emplace_back(Device(p).x() - canvas.left, Device(p).y() - canvas.top);
  }
  // Three passes need two returns, one after the first and one after the second.
  EXPECT_EQ(returns, 2) << "three passes along the open line";
  const std::vector<std::pair<int, int>> drawn = view.MarkLayers().RapidEnds(0);
  ASSERT_EQ(drawn.size(), expected.size());
  for (size_t k = 0; k < drawn.size(); ++k) {  // a pixel for the rounding of the two mappings
    EXPECT_NEAR(drawn[k].first, expected[k].first, 1) << k;
    EXPECT_NEAR(drawn[k].second, expected[k].second, 1) << k;
  }
}

// ---------------------------------------------------------------- editing

TEST_F(CamToolpathTest, PastedCadCopiesAreMadeMachinableAndInchesScaleBy25_4) {
  // Works on a copy of the services with the text exploder replaced. The scoped object puts the
  // former ones back when the test ends.
  drawing::Services services = drawing::GetServices();
  services.textExploder = [](const CQvxCurve& text, CQvxCurves& target) {
    // Stands in for real lettering: whatever the text, it becomes one closed square of 4 by 4 at
    // the corner of its box. The test can then tell that the text was replaced without depending
    // on a font.
    const CRectD box = text.GetExtents();
    cam::testing::Outline(target, {{box.left, box.bottom}, {box.left + 4, box.bottom}, {box.left + 4, box.bottom + 4},
                                   {box.left, box.bottom + 4}, {box.left, box.bottom}});
    return true;
  };
  const drawing::ScopedServices exploding(std::move(services));
  struct Case {
    const char* what;
    bool inch;
    double width;  // of the pasted line
  };
  for (const Case& c : {Case{"millimetres", false, 10}, Case{"inches", true, 254}}) {
    CQvxCurves cad;
    if (c.inch) cad.SetUnits("inch", "in", 25.4);
    CQvxCurve& line = drawing::testing::AddPolyline(cad, {{0, 0}, {10, 0}}, drawing::kKindLine);
    CQvxCurve& text = cam::testing::Outline(cad, {{20, 20}, {30, 20}, {30, 25}});
    text.SetKind(drawing::kKindText);
    cad.SelectAll(true, 0);
    (void)line;
    // A scratch file for each case, so the second cannot read what the first one wrote.
    const std::string scratch = dir.File(std::string("scratch_") + c.what);
    ASSERT_TRUE(drawing_view::WriteScratchFile(scratch, cad, CPoint2D(2, 3), false));
    Commands().Edits().scratchFilePath = scratch;
    // Pasted entities are added at the end of the list, so those from this index on are the ones
    // to check.
    const int before = Entities().GetCount();
    ASSERT_TRUE(Commands().Edits().ClipboardMapFileToCurveDin()) << c.what;
    // The base point is scaled with the geometry: 2 inches become 50.8 mm. Otherwise the copies
    // would be placed beside the point the user gives.
    EXPECT_NEAR(drawing_view::CopyBasePoint().x, c.inch ? 2 * 25.4 : 2, 1e-9) << c.what;
    ASSERT_TRUE(Commands().Edits().InsertPastedCurves()) << c.what;
    int texts = 0, pieces = 0;
    double width = 0;
    for (int i = before; i < Entities().GetCount(); ++i) {
      const CQvxCurve& e = *Entities().GetAt(i);
      texts += e.GetKind() == drawing::kKindText;
      ++pieces;
      width = std::max(width, e.GetExtents().Width());
      // Without CAM data an entity could be drawn but would not take part in the machining, so
      // each pasted piece must have it.
      EXPECT_NE(e.GetCamData(), nullptr) << c.what << ": a pasted entity without the CAM style";
    }
    // No text may remain as text, because the pasted pieces have to be contours a tool can follow.
    EXPECT_EQ(texts, 0) << c.what;
    EXPECT_GT(pieces, 1) << c.what << ": the line and the text's outline";
    // The line is the widest piece; inches are scaled into millimetres.
    EXPECT_NEAR(width, c.width, 1e-9) << c.what;
  }
}

// Tries the three sort commands on a toolpath with one item. An undo step may appear only where
// something has really changed.
TEST_F(CamToolpathTest, SortingAOneItemToolpathSaysSoAndLeavesNoUndoStep) {
  const int32_t id = MakeRegion(Entities(), Box(0, 0, 20, 20)).GetId();
  AddToolpath("One", {id});
  Tree().FillTree(0);
  const int steps = Drawing().GetUndo().GetUndoCount();
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamSortInnerFirst));
  EXPECT_EQ(Drawing().GetUndo().GetUndoCount(), steps);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Nothing to sort, the selected Toolpath includes less than 2 items...");
  // By Id leaves the flag as it was: nothing either; Optimize Rapid moves changes it.
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamSortById));
  // The flag for optimised rapids is already off, so sorting by id changes nothing and the count
  // of steps stays.
  EXPECT_EQ(Drawing().GetUndo().GetUndoCount(), steps);
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamSortNearest));
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Sorting Toolpath 'One'");
  // This sort sets a flag and so has an effect even with a single item, which makes it worth an
  // undo step.
  EXPECT_EQ(List().GetAt(0)->rapidOptimised, 1);
  Undo();
  EXPECT_EQ(List().GetAt(0)->rapidOptimised, 0);
}

// ---------------------------------------------------------------- outputs

struct OutputTest : CamToolpathTest {
  void SetUp() override {
    // The base class makes the window that the lines below put their region and toolpath in.
    CamToolpathTest::SetUp();
    const int32_t id = MakeRegion(Entities(), Box(0, 0, 100, 80)).GetId();
    CToolpath& t = AddToolpath("Square", {id});
    t.homeX = -10, t.homeY = -10;
    // Makes the toolpath current in the tree.
    Tree().FillTree(0);
  }
};

// Writes the moves as a DXF, has the ezdxf library read and audit it in a Python process, and
// compares the heights it finds with those of the toolpath. Then it aims at a folder that does not
// exist, to see the failure reported.
TEST_F(OutputTest, The3dDxfPassesEzdxfsAuditWithItsMovesAtTheirHeights) {
  const std::string path = dir.File("moves.dxf");
  TheCamDialogs().export3dDxf = [&](cam_window::OutputChoice& c) {
    c.path = path;
    return true;
  };
  ASSERT_EQ(Commands().ExportToolpathTo3dDXF(), 1);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "File '" + path + "' created succesfully");
  QProcess python;
  // The path is handed over as an argument and not written into the script, so it needs no
  // quoting. The script prints the number of polylines, the lowest Z and the highest Z on one
  // line; exit code 2 means the audit found errors.
  python.start(QStringLiteral(VELKOR_PYTHON),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, ezdxf\n"
                               "d = ezdxf.readfile(sys.argv[1])\n"
                               "a = d.audit()\n"
                               "if a.has_errors: print(a.errors); sys.exit(2)\n"
                               "p = [e for e in d.modelspace() if e.dxftype() == 'POLYLINE']\n"
                               "assert p and all(e.is_3d_polyline for e in p), 'no 3D polylines'\n"
                               "z = sorted({round(v.dxf.location.z, 3) for e in p for v in e.vertices})\n"
                               "print(len(p), z[0], z[-1])\n"),
                QString::fromStdString(path)});
  // Without the interpreter the test is skipped and not failed, because the file cannot be judged.
  if (!python.waitForStarted(10000)) GTEST_SKIP() << "python3 is not installed";
  python.waitForFinished(60000);
  const std::string err = python.readAllStandardError().toStdString();
  // Skips for the missing module alone. Any other error of the script, a failed assertion in it
  // included, goes on to the check below and fails the test.
  if (python.exitCode() != 0 && err.find("No module named 'ezdxf'") != std::string::npos)
    GTEST_SKIP() << "python3-ezdxf is not installed";
  // The output is read in the message only if the check fails. When it passes, the output is still
  // there for the next line.
  ASSERT_EQ(python.exitCode(), 0) << err << python.readAllStandardOutput().toStdString();
  std::istringstream out(python.readAllStandardOutput().toStdString());
  int polylines = 0;
  double lowest = 0, highest = 0;
  out >> polylines >> lowest >> highest;
  EXPECT_GT(polylines, 4);
  // The Z origin on the stock's top: cuts go 3 below it, home is 20 above.
  EXPECT_NEAR(lowest, -3, 1e-6);
  EXPECT_NEAR(highest, 20, 1e-6);

  // A file that cannot be made is reported as such.
  const std::string nowhere = dir.File("missing/folder/moves.dxf");
  TheCamDialogs().export3dDxf = [&](cam_window::OutputChoice& c) {
    c.path = nowhere;
    return true;
  };
  EXPECT_EQ(Commands().ExportToolpathTo3dDXF(), 0);
  EXPECT_EQ(ui.messages.back().text, "Impossible to create file '" + nowhere + "'");
}

// One toolpath of two cannot be turned into moves. The export must then leave no file at all,
// because a file missing a toolpath would look complete.
TEST_F(OutputTest, A3dDxfWithAToolpathWhoseMovesCannotBeMadeIsRefusedWhole) {
  const std::string path = dir.File("moves.dxf");
  TheCamDialogs().export3dDxf = [&](cam_window::OutputChoice& c) {
    c.path = path;
    return true;
  };
  CToolpath& refused = AddToolpath("Inner pocket", List().GetAt(0)->entityIds);
  // With a step of 0 the tool never gets any deeper, so no passes can be worked out.
  refused.tool.stepdown = 0;
  ui.messages.clear();
  ASSERT_TRUE(frame->RunCommand(platform::command_id::kCamExport3dDxf));
  EXPECT_FALSE(std::filesystem::exists(path)) << "a file without the refused toolpath was left";
  // A partly written temporary file must not stay behind in the folder either.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  ASSERT_FALSE(ui.messages.empty());
  bool named = false;
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.text.find("created succesfully"), std::string::npos) << m.text;
    // The file and the toolpath have to be named in the same message, so that the user sees what
    // failed together with its cause.
    named = named || (m.text.find("Impossible to create file '" + path + "'") != std::string::npos &&
                      m.text.find("Toolpath 'Inner pocket' was not written:") != std::string::npos);
  }
  EXPECT_TRUE(named) << ::testing::PrintToString(ui.Texts());
}

// Writes G-code with a shipped definition and lets LinuxCNC's rs274 interpreter read it where it
// is installed. Then two exports have to fail: one into a missing folder and one with a toolpath
// that cannot be cut, which must leave the earlier program untouched.
TEST_F(OutputTest, TheGCodeParsesInRs274AndAFailedWriteIsNoSuccess) {
  const std::string definition = std::string(VELKOR_INSTALL_DATA_DIR) + "/InstPostProcessor/gcode_arc_mm.con";
  ASSERT_TRUE(std::filesystem::exists(definition)) << "missing fixture " << definition;
  const std::string path = dir.File("job.ngc");
  // The hook refers to this variable, so changing it redirects later exports without installing
  // another hook.
  std::string target = path;
  TheCamDialogs().exportGCode = [&](cam_window::OutputChoice& c) {
    c.path = target;
    c.definition = definition;
    return true;
  };
  ASSERT_EQ(Commands().ExportToolpathToGCode(), 1);
  EXPECT_EQ(ui.messages.back().text, "File '" + path + "' created succesfully");
  if (cam::testing::HaveRs274()) {
    const int rc = cam::testing::RunRs274(path, dir.File("job.canon"), dir.File("job.log"));
    const std::string log = cam::testing::ReadAll(dir.File("job.log"));
    EXPECT_EQ(rc, 0) << log;
    // Finds both Error and error.
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    // The interpreter reaches PROGRAM_END only after it has read the program through, so its
    // presence shows that nothing was cut short.
    EXPECT_NE(cam::testing::ReadAll(dir.File("job.canon")).find("PROGRAM_END"), std::string::npos);
  }
  target = dir.File("missing/folder/job.ngc");
  // Earlier messages include a success, so just those added from here on are searched.
  const size_t shown = ui.messages.size();
  EXPECT_EQ(Commands().ExportToolpathToGCode(), 0);
  for (size_t i = shown; i < ui.messages.size(); ++i)
    EXPECT_EQ(ui.messages[i].text.find("created succesfully"), std::string::npos);

  // A second toolpath whose tool cannot cut: the program written before stays
  // whole, no temporary file is left, and the one message says which and why.
  const std::string before = cam::testing::ReadAll(path);
  ASSERT_FALSE(before.empty());
  CToolpath& refused = AddToolpath("Inner pocket", List().GetAt(0)->entityIds);
  refused.tool.stepdown = 0;
  target = path;
  ui.messages.clear();
  EXPECT_EQ(Commands().ExportToolpathToGCode(), 0);
  EXPECT_EQ(cam::testing::ReadAll(path), before);
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  // One message for the whole failure; it has to hold both the file and the reason.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Impossible to create file '" + path + "'"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("Toolpath 'Inner pocket' was not written:"), std::string::npos)
      << ui.messages[0].text;
}

// Simulating just the visible part makes sense when some of the stock is in view but not all of
// it. In the other cases the whole block must be simulated, even if the dialog's answer asks for
// the visible part.
TEST_F(OutputTest, TheVisibleOnlySimulationNeedsSomeStockInView) {
  std::vector<uint8_t> handed;
  // Takes the place of the program that shows the simulation: it keeps the bytes it is given and
  // reports success.
  const auto runner = [&](platform::ByteWriter& memory, const std::string&, const std::string&) {
    handed = memory.Buffer();
    return 1;
  };
  struct Case {
    const char* what;
    CRectD visible;
    bool allowed;
    float minusCentreX;  // the block simulated
  };
  // The stock runs from -150 to 150 across.
  const Case cases[] = {{"the whole stock", CRectD(-200, 150, 200, -150), false, 0},
                        {"half the stock", CRectD(0, 150, 200, -150), true, -75},
                        {"no stock in view", CRectD(1000, 1100, 1100, 1000), false, 0}};
  // With half the stock in view, the window's 0 to 200 and the stock's -150 to 150 share 0 to 150.
  // The centre of that is 75, so the packet holds -75. The whole block is centred on 0.
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the case fails if the dialog is never asked.
    bool allowed = !c.allowed;
    TheCamDialogs().simulate = [&](cam_window::SimulationDialogValues& v) {
      allowed = v.visibleOnlyAllowed;
      v.onlyVisible = true;  // even when the box is grey
      v.resolution = 0;
      return true;
    };
    handed.clear();
    EXPECT_EQ(Commands().SimulateToolpaths(c.visible, runner), 1) << c.what;
    EXPECT_EQ(allowed, c.allowed) << c.what;
    // 9 bytes of version text and six floats of 4 bytes have to be there before they are read.
    ASSERT_GE(handed.size(), 9u + 24u) << c.what;
    // After the version text: width, height, thickness, then minus the centre.
    float minusX = 0;
    // Skips the version text and the three sizes. The bytes are copied because an offset of 21 is
    // not aligned for a float.
    std::memcpy(&minusX, &handed[9 + 12], sizeof minusX);
    EXPECT_EQ(minusX, c.minusCentreX) << c.what;
  }
}

// The modal dialog with that id, once it shows, gets the user's input from act.
void WhenDialogShows(int dialogId, std::function<void(QDialog&)> act, bool& seen) {
  // The timer is on the heap because it has to outlive this function; it deletes itself after
  // acting. The variable behind seen must live until then.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, dialogId, act, &seen] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QStringLiteral("id%1").arg(dialogId)) return;
    poll->stop();
    // Deleted later and not at once, because this code is running in the timer's own signal.
    poll->deleteLater();
    seen = true;
    act(*dialog);
    // Whatever act did, the command must not wait for a dialog nobody closes.
    if (dialog->isVisible()) dialog->reject();
  });
  poll->start();
}

template <class W>
W* DialogControl(QDialog& dialog, int id) {
  // Controls are named id and their number. The result is null when the dialog has none of that
  // number and type.
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Goes the user's whole way: the command, the dialog, the choice of a definition file, the written
// program. The interpreter is required here, where the earlier G-code test does without it if it
// is missing.
TEST_F(OutputTest, SaveToolpathsInMachiningCodeRunsItsDialogAndRs274ReadsTheFile) {
  ASSERT_TRUE(cam::testing::HaveRs274()) << "LinuxCNC's rs274 is not installed";
  // A global of the program, put back as soon as the command has returned and before the next
  // ASSERT, which could leave the test early.
  const std::string savedFolder = PostProcessorFolder;
  PostProcessorFolder = std::string(VELKOR_INSTALL_DATA_DIR) + "/InstPostProcessor/";
  const std::string definition = PostProcessorFolder + "linuxcnc_mm.con";
  const std::string output = dir.File("square.nc");
  // Queued beforehand as the answer to the file question that the button 1937 brings up.
  ui.openChoices.push_back({definition});
  bool seen = false;
  WhenDialogShows(535, [&](QDialog& d) {
    QLineEdit* name = DialogControl<QLineEdit>(d, 2224);
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QString::fromStdString(output));
    QTest::mouseClick(DialogControl<QPushButton>(d, 1937), Qt::LeftButton);
    QTest::mouseClick(DialogControl<QPushButton>(d, 1), Qt::LeftButton);
  }, seen);
  frame->RunCommand(platform::command_id::kCamSaveMachiningCode);
  PostProcessorFolder = savedFolder;
  ASSERT_TRUE(seen) << "the command showed no dialog";
  // The definition's FILE_EXTENSION named the file.
  const std::string written = dir.File("square.ngc");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "File '" + written + "' created succesfully");
  const int rc = cam::testing::RunRs274(written, dir.File("square.canon"), dir.File("square.log"));
  const std::string log = cam::testing::ReadAll(dir.File("square.log"));
  EXPECT_EQ(rc, 0) << log;
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
  const std::string canon = cam::testing::ReadAll(dir.File("square.canon"));
  EXPECT_NE(canon.find("STRAIGHT_FEED"), std::string::npos);
  EXPECT_NE(canon.find("PROGRAM_END"), std::string::npos);
  CSettingsFile settings;
  // The chosen definition is remembered in the settings for the next time.
  EXPECT_EQ(settings.GetString("CamExportGCode", "NomeFileCon", ""), definition);

  // Cancel writes nothing and keeps the file.
  const std::string before = cam::testing::ReadAll(written);
  // Reset, since it is still true from the first dialog.
  seen = false;
  WhenDialogShows(535, [](QDialog& d) { d.reject(); }, seen);
  const size_t shown = ui.messages.size();
  frame->RunCommand(platform::command_id::kCamSaveMachiningCode);
  EXPECT_TRUE(seen);
  EXPECT_EQ(ui.messages.size(), shown);
  EXPECT_EQ(cam::testing::ReadAll(written), before);
}

// Runs the real simulation dialog with the whole stock in view and reads what it shows before
// confirming it with OK.
TEST_F(OutputTest, SimulateShowsThePrecisionOfTheStockAndHandsThePacketOver) {
  std::vector<uint8_t> handed;
  const auto runner = [&](platform::ByteWriter& memory, const std::string&, const std::string&) {
    handed = memory.Buffer();
    return 1;
  };
  bool seen = false;
  QString precision;
  // Starts as true, the value that would fail the check, so it has to be read from the dialog to
  // pass.
  bool onlyViewedEnabled = true;
  WhenDialogShows(536, [&](QDialog& d) {
    precision = DialogControl<QLabel>(d, 1044)->text();
    // Grey because the whole stock is in view, so there is no smaller part to simulate.
    onlyViewedEnabled = DialogControl<QCheckBox>(d, 1141)->isEnabled();
    QTest::mouseClick(DialogControl<QPushButton>(d, 1), Qt::LeftButton);
  }, seen);
  // The whole 300 x 200 stock in view.
  EXPECT_EQ(Commands().SimulateToolpaths(CRectD(-200, 150, 200, -150), runner), 1);
  ASSERT_TRUE(seen);
  EXPECT_EQ(precision, QStringLiteral("Molded Block precision = 0.24 mm"));
  EXPECT_FALSE(onlyViewedEnabled);
  EXPECT_GT(handed.size(), 9u + 24u);
  CSettingsFile settings;
  // -1 would mean that confirming the dialog had stored no resolution at all.
  EXPECT_EQ(settings.GetInt("SimulateToolpath", "Resolution", -1), 1);
}

// Types a count and a length of zero into the real dialog: the count is used as typed, while the
// length is raised to 0.5.
TEST_F(CamToolpathTest, AddBridgesToRegionsRunsItsDialog) {
  const int32_t id = MakeRegion(Entities(), Box(0, 0, 100, 60)).GetId();
  bool seen = false;
  WhenDialogShows(505, [](QDialog& d) {
    QLineEdit* count = DialogControl<QLineEdit>(d, 2147);
    ASSERT_NE(count, nullptr);
    count->selectAll();
    // The old text is selected, so the typed digits replace it.
    QTest::keyClicks(count, QStringLiteral("4"));
    QLineEdit* length = DialogControl<QLineEdit>(d, 1492);
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("0"));
    QTest::mouseClick(DialogControl<QPushButton>(d, 1), Qt::LeftButton);
  }, seen);
  frame->RunCommand(platform::command_id::kCamAddBridges);
  ASSERT_TRUE(seen);
  const CQvxCurveCamData* cam = Entities().FindById(id)->GetCamData();
  ASSERT_NE(cam, nullptr);
  ASSERT_EQ(cam->bridges.GetCount(), 4);
  for (const CBridge& b : cam->bridges.items) EXPECT_EQ(b.width, 0.5) << "a zero length is raised to the minimum";
}

TEST(SimulationStops, ACutThenARapidStopWhereThePathPassesTheStep) {
  CSimulationPacket packet;
  // 12 mm at feed passes 5; the 20 mm rapid counts 4 and stops only as the last point.
  packet.points.AddXYZFlag(0, 0, 0, false);
  packet.points.AddXYZFlag(12, 0, 0, false);
  packet.points.AddXYZFlag(12, 20, 0, true);
  packet.AddPlaybackStops(false);
  // Stops are indices of points. The first point is one by itself, the cut of 12 passes the step
  // of 5 at point 1, and the rapid's share of 4 would not be enough, but its end is the last
  // point.
  EXPECT_EQ(packet.stops, (std::vector<int32_t>{0, 1, 2}));
}

// ---------------------------------------------------------------- states and printing

TEST_F(CamToolpathTest, WithAChildSelectedTheToolpathCommandsAreGrey) {
  const int32_t id = MakeRegion(Entities(), Box(0, 0, 20, 20)).GetId();
  AddToolpath("Cut", {id});
  Tree().FillTree(0);
  // The commands that need a whole toolpath to work on.
  const int ids[] = {platform::command_id::kCamDeleteToolpath, platform::command_id::kCamModifyToolpath, platform::command_id::kCamToggleToolpath, platform::command_id::kCamSortNearest, platform::command_id::kCamSortById, platform::command_id::kCamSortInnerFirst};
  for (int c : ids) EXPECT_EQ(Enabled(c), 1) << c;
  Tree().setCurrentItem(ToolpathItem(0)->child(0));
  for (int c : ids) EXPECT_EQ(Enabled(c), 0) << c;
  // This command depends on the regions in the drawing and not on the row selected in the tree.
  EXPECT_EQ(Enabled(platform::command_id::kCamAddBridges), 1) << "a region beside the stock";
  // The tree's menu shows the same states.
  QMenu* menu = Tree().ShowContextMenu(QPoint(5, 5));
  ASSERT_NE(menu, nullptr);
  QAction* remove = menu->findChild<QAction*>(QStringLiteral("id34121"));
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  // Closed again, so that an open popup does not take the input of what follows.
  menu->close();
  EXPECT_EQ(Enabled(platform::command_id::kUndo), 0) << "Undo with nothing to undo";
  frame->RunCommand(platform::command_id::kCamToggleToolpath);
  // Undo was grey before the toggle as well, so it would have become available had the toggle done
  // anything.
  EXPECT_EQ(Enabled(platform::command_id::kUndo), 0) << "a child selected: the toggle did nothing";
  Tree().setCurrentItem(ToolpathItem(0));
  frame->RunCommand(platform::command_id::kCamToggleToolpath);
  EXPECT_EQ(Enabled(platform::command_id::kUndo), 1);
}

// Removes the print area, prints to a PDF file, and checks that exactly one new area was made
// while the user's selection stayed as it was.
TEST_F(CamToolpathTest, PrintingWithoutAPrintAreaMakesOneAndKeepsTheSelection) {
  // Runs from the end, since removing an entry moves those behind it down and a forward loop would
  // skip the next one.
  for (int i = Entities().GetCount() - 1; i >= 0; --i)
    if (Entities().GetAt(i)->GetKind() == drawing::kKindPrintArea) Entities().RemoveAt(i);
  CQvxCurve& part = MakeRegion(Entities(), Box(0, 0, 20, 20));
  CQvxCurve::SelectEntity(part, true, 0);
  QPrinter printer(QPrinter::HighResolution);
  // Printing goes to a file, so no printer is needed.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = dir.File("cam.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  drawing_window::CadPrintCommands print(frame->View()->View(), printer);
  // Both questions are answered with yes by these hooks, so no dialog waits for input.
  print.selectPrinter = [](const printing::PrinterSettings&) { return true; };
  print.printDialog = [](QPrinter&) { return true; };
  EXPECT_GT(print.OnFilePrint(), 0);
  int areas = 0;
  for (int i = 0; i < Entities().GetCount(); ++i) areas += Entities().GetAt(i)->GetKind() == drawing::kKindPrintArea;
  EXPECT_EQ(areas, 1);
  EXPECT_TRUE(part.IsSelected()) << "printing changed the selection";
  // A size above 500 bytes shows that something was written and not just an empty file created.
  EXPECT_GT(std::filesystem::file_size(pdf), 500u);
}

}  // namespace

namespace {

// Looks through the frame's menus in their order and gives the first action with that number, or
// null if no menu has it.
QAction* CamMenuAction(CChildFrameCam& frame, int id) {
  for (QMenu* menu : frame.Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) return a;
  return nullptr;
}

// The menu's bridge rows start their steps, which a click on the view's
// widget then drives.
TEST_F(CamToolpathTest, TheBridgeMenuRowsRunTheirStepsOnClicksInTheView) {
  const int32_t id = MakeRegion(Entities(), Box(-100, -50, 100, 50)).GetId();
  // Painted first, because the click positions are worked out from the scale this sets.
  Paint();
  CViewCam& view = frame->View()->View();
  // With snapping on, the pointer could be drawn to the grid or to a nearby point and the bridge
  // would not lie where the click was.
  view.Snap().gridSnapOn = view.Snap().objectSnapOn = view.Snap().polarOn = view.Snap().orthoOn = 0;
  view.Snap().smartPolarOn = 0;
  const auto clickAt = [&](double x, double y) {
    int px = 0, py = 0;
    // Client pixels belong to the viewport, so the mouse events are sent there and not to the
    // frame.
    view.WorldToClient(x, y, px, py);
    QWidget* viewport = frame->View()->viewport();
    QTest::mouseMove(viewport, QPoint(px, py));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    // Clicks apart in time: no double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
  };
  QAction* add = CamMenuAction(*frame, platform::command_id::kCamAddBridge);
  ASSERT_NE(add, nullptr);
  add->trigger();
  EXPECT_NE(Pane().find("[Len<5.0>/Height<2.0>]"), std::string::npos) << Pane();
  // The middle of the right side of the region, which runs from -50 to 50 there.
  clickAt(100, 0);
  const CBridgeList* bridges = &Entities().FindById(id)->GetCamData()->bridges;
  ASSERT_EQ(bridges->GetCount(), 1) << Pane();
  EXPECT_NEAR(bridges->items[0].position.x, 100, 1e-6);
  // Enter ends the adding step; without it the delete row would be triggered in the middle of it.
  Type("");

  QAction* del = CamMenuAction(*frame, platform::command_id::kCamDeleteBridge);
  ASSERT_NE(del, nullptr);
  del->trigger();
  clickAt(100, 0);
  EXPECT_EQ(Entities().FindById(id)->GetCamData()->bridges.GetCount(), 0) << Pane();
  Type("");
  Undo();
  // The undo takes back the deletion alone, so the bridge added before it is there again.
  EXPECT_EQ(Entities().FindById(id)->GetCamData()->bridges.GetCount(), 1);
}

// "Set bridges parameters": All, then Enter opens dialog 507, whose values
// go to the selected bridges.
TEST_F(CamToolpathTest, SetBridgesParametersOpensItsDialogOnTheSelectedBridges) {
  CQvxCurve& part = MakeRegion(Entities(), Box(-100, -50, 100, 50));
  const int32_t id = part.GetId();
  // Two bridges on the outline, 5 long and 2 high, one on the right side and one on the top side.
  part.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 0), 5, 2, -1);
  part.GetCamData(true)->bridges.AddBridge(CPoint2D(0, 50), 5, 2, -1);
  QAction* parameters = CamMenuAction(*frame, platform::command_id::kCamBridgesParameters);
  ASSERT_NE(parameters, nullptr);
  parameters->trigger();
  // Answers the step with All, so both bridges are selected without a click.
  Type("A");
  EXPECT_NE(Pane().find("2 bridges selected"), std::string::npos) << Pane();
  bool shown = false;
  // Arranged before the empty line is entered, since that line opens the dialog and waits for it.
  drawing_window::testing::WhenModalShows([&](QWidget& dialog) {
    shown = dialog.objectName() == QStringLiteral("id507");
    auto* length = dialog.findChild<QLineEdit*>(QStringLiteral("id1492"));
    auto* applyHeight = dialog.findChild<QCheckBox*>(QStringLiteral("id1142"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("id1"));
    ASSERT_TRUE(length && applyHeight && ok);
    // Filled in from the selected bridges, which agree on a length of 5.
    EXPECT_EQ(length->text(), "5.0");
    length->selectAll();
    QTest::keyClick(length, Qt::Key_Delete);
    QTest::keyClicks(length, "8");
    QTest::mouseClick(applyHeight, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  Type("");
  EXPECT_TRUE(shown) << "dialog 507 did not open";
  const CBridgeList& bridges = Entities().FindById(id)->GetCamData()->bridges;
  for (const CBridge& b : bridges.items) {
    EXPECT_DOUBLE_EQ(b.width, 8.0);
    // The selection is cleared once the values are applied, so a later run does not start with old
    // bridges selected.
    EXPECT_FALSE(b.selected);
  }
  EXPECT_DOUBLE_EQ(bridges.value, 2.0);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Updating parameters of 2 bridge(s)");
}

// Every CAM step row of the menus starts its step with its prompt.
TEST_F(CamToolpathTest, TheCamStepMenuRowsStartTheirSteps) {
  struct Case {
    int id, state, prompt;
  } cases[] = {{platform::command_id::kCamMoveStartPoint, 429, platform::text_id::kCamStartPointPrompt},
               {platform::command_id::kCamInvertRotation, 430, platform::text_id::kCamInvertRotationPrompt},
               {platform::command_id::kCamAddBridge, 431, 0},
               {platform::command_id::kCamMoveBridge, 434, platform::text_id::kCamMoveBridgePrompt},
               {platform::command_id::kCamDeleteBridge, 436, platform::text_id::kCamDeleteBridgePrompt},
               {platform::command_id::kCamBridgesParameters, 437, platform::text_id::kCamBridgeParametersPrompt}};
  // A prompt of 0 skips the comparison: the add step's prompt has the current length and height
  // written into it, so it is not equal to a fixed text.
  for (const Case& k : cases) {
    QAction* row = CamMenuAction(*frame, k.id);
    ASSERT_NE(row, nullptr) << k.id;
    row->trigger();
    EXPECT_EQ(Commands().RunningStepNumber(), k.state) << k.id;
    if (k.prompt) {
      EXPECT_EQ(Commands().currentPrompt, platform::LoadText(k.prompt)) << k.id;
    }
    // Ends the step before the next row is triggered, so each case begins with no step running.
    Type("");
    EXPECT_EQ(Commands().RunningCode(), 0) << "Enter ends the step of " << k.id;
  }
}

// The hover text comes up in the window once the pointer rests on a bridge.
TEST_F(CamToolpathTest, RestingThePointerOnABridgeShowsItsRegionAndSize) {
  CQvxCurve& part = MakeRegion(Entities(), Box(-100, -50, 100, 50));
  part.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 0), 5, 2, -1);
  // Bridges have to be displayed for the pointer to find one.
  Commands().display.bridges = true;
  // The window on the screen, its timers running.
  area.resize(900, 700);
  area.show();
  Paint();
  CViewCam& view = frame->View()->View();
  // Keeps the pointer's position from being moved to a grid or object point.
  view.Snap().gridSnapOn = view.Snap().objectSnapOn = 0;
  int px = 0, py = 0;
  view.WorldToClient(100, 0, px, py);
  // A move with no button held, as the pointer sends it.
  QWidget* viewport = frame->View()->viewport();
  // Built by hand, so that the button state is certain: a move with a button held would be a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(px, py), viewport->mapToGlobal(QPointF(px, py)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  const std::string expected = "Region: Id=" + std::to_string(part.GetId()) + " - Bridge: L=5.0, T=2.0";
  bool shown = false;
  // Waits in steps of 100 ms, at most 40 of them or 4 seconds, and stops as soon as the text is
  // there. The waiting runs the event loop, without which the hover timer could not fire.
  for (int k = 0; k < 40 && !shown; ++k) {
    QTest::qWait(100);
    for (const drawing_view::CursorTipSpec& t : view.CursorTips()) shown = shown || t.text == expected;
  }
  EXPECT_TRUE(shown) << "no hover text " << expected;
}

}  // namespace
