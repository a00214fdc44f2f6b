/*
 * Drives the application's user interface through real Qt widgets: the main frame, the units
 * dialog, the dialog helpers, the status bar, the pane splitter, the window tabs and the
 * background of the window area. Tests that show a top-level window wait until it is exposed, act
 * on it and then read back geometry, text or stored settings. No event loop runs by itself, so
 * posted work is pushed through by hand, and deferred deletions need their own sendPostedEvents
 * call. Tests that change program-wide values, such as ProgramFolder, put them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include "app/context_dialog.h"
#include "app/dialog_helpers.h"
#include "app/main_frame.h"
#include "app/program_globals.h"
#include "app/pane_splitter.h"
#include "app/status_bar_ex.h"
#include "app/units_dialog.h"
#include "app/units_table.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

using platform::testing::TempDir;

TEST(MainFrame, ShowsAnEmptyMdiAreaAndCloses) {
  // Closing is to delete the frame, so it lives on the heap, and the QPointer turns null when that
  // happens.
  auto* frame = new CMainFrame;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<CMainFrame> alive(frame);
  frame->resize(800, 600);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  ASSERT_NE(frame->MdiArea(), nullptr);
  EXPECT_EQ(frame->centralWidget(), frame->MdiArea());
  EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
  // A drawing window's panes go when another one takes over; the message stays.
  QPointer<QLabel> pane = new QLabel("X: 1.00");
  // The label goes straight into the bar as a permanent widget, and RemoveExtraStatusPanes still
  // has to delete it.
  frame->StatusBar()->addPermanentWidget(pane);
  frame->StatusBar()->showMessage("Ready");
  frame->RemoveExtraStatusPanes();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(pane.isNull());
  EXPECT_EQ(frame->StatusBar()->currentMessage(), "Ready");
  EXPECT_GE(frame->StatusBar()->minimumHeight(), 28);
  // The placement is known while the frame exists and forgotten once it is destroyed, as the last
  // check shows.
  EXPECT_TRUE(TheMainWindowPlacement().known);
  EXPECT_EQ(TheMainWindowPlacement().width, 800);
  EXPECT_TRUE(frame->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_FALSE(TheMainWindowPlacement().known);
}

TEST(UnitsDialog, OkStoresTheChoiceAndCancelChangesNothing) {
  TempDir dir;
  const std::string previous = CSettingsFile::DefaultFileName();
  // The dialog's choice is written to the default settings file, which is moved into the temporary
  // folder for this test.
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  auto units = CUnitsOfMeasure::WithCode(0);
  {
    CUnitsOfMeasureDialog dialog(*units);
    auto* inches = dialog.findChild<QRadioButton*>("id1299");
    ASSERT_NE(inches, nullptr);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("id1298")->isChecked());
    inches->setChecked(true);
    dialog.reject();
  }
  EXPECT_EQ(units->Code(), 0);
  // Reading back the fallback -1 shows that the rejected dialog stored no code; after OK the same
  // read gives 1.
  EXPECT_EQ(CSettingsFile().GetInt("UnitaMisura", "Codice", -1), -1);
  {
    CUnitsOfMeasureDialog dialog(*units);
    dialog.findChild<QRadioButton*>("id1299")->setChecked(true);
    dialog.findChild<QPushButton*>("id1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(units->IsInch());
  EXPECT_EQ(CSettingsFile().GetInt("UnitaMisura", "Codice", -1), 1);
  // Help opens the dialog's general help topic.
  std::vector<unsigned> topics;
  // The recorder takes the place of opening a help page. It refers to the local topics vector, so
  // it is taken out again before that vector goes.
  context_help::SetGeneralTopicOpener([&](unsigned data) { topics.push_back(data); });
  {
    CUnitsOfMeasureDialog dialog(*units);
    dialog.findChild<QPushButton*>("id9")->click();
  }
  context_help::SetGeneralTopicOpener({});
  EXPECT_EQ(topics, std::vector<unsigned>{0x20000 + 185});
  CSettingsFile::SetDefaultFileName(previous);
}

TEST(DialogHelpers, PercentAndUnitCombosKeepTheSelection) {
  QComboBox combo;
  FillPercentCombo(&combo);
  // Indexes 0 to 17 run from 0% to 85%, 18 entries; indexes 18 to 28 run from 90% to 100%, 11
  // more, which makes 29.
  ASSERT_EQ(combo.count(), 29);
  EXPECT_EQ(combo.itemText(0), "0%");
  EXPECT_EQ(combo.itemText(17), "85%");
  EXPECT_EQ(combo.itemText(18), "90%");
  EXPECT_EQ(combo.itemText(28), "100%");
  // Refilling must neither double the entries nor lose the selection, here one between the round
  // values 90% and 100%.
  combo.setCurrentIndex(combo.findText("93%"));
  FillPercentCombo(&combo);
  EXPECT_EQ(combo.count(), 29);
  EXPECT_EQ(combo.currentText(), "93%");

  TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // Three units are in the file but two reach the combo: the metres are left out.
  const UnitsTable table(dir.Write("u.uni",
                                   "\"Metres\",\"m\",1000.0,1\n\"Millimetres\",\"mm\",1.0,1\n"
                                   "\"Inches\",\"in\",25.4,1\n"));
  QComboBox units;
  FillCombo(table, &units);
  ASSERT_EQ(units.count(), 2);
  EXPECT_EQ(units.currentText(), "Millimetres");
  units.setCurrentIndex(1);
  FillCombo(table, &units);
  std::string name, abbreviation;
  CPoint2D numbers;
  ASSERT_TRUE(GetSelected(table, &units, name, abbreviation, numbers));
  EXPECT_EQ(name, "Inches");
  EXPECT_EQ(abbreviation, "in");
  EXPECT_DOUBLE_EQ(numbers.x, 25.4);
  // Index -1 is Qt's empty selection, for which GetSelected reports false.
  units.setCurrentIndex(-1);
  EXPECT_FALSE(GetSelected(table, &units, name, abbreviation, numbers));
}

TEST(DialogHelpers, ShortLabelsStopWrappingAndSheetsFollowTheMainWindow) {
  QWidget dialog;
  // Three wrapping labels part the cases: one 15 pixels high stops wrapping, one 40 pixels high
  // keeps it, and a centred one keeps it even at 15.
  auto* shortLabel = new QLabel("short", &dialog);
  shortLabel->setWordWrap(true);
  shortLabel->setGeometry(0, 0, 100, 15);
  auto* tallLabel = new QLabel("tall", &dialog);
  tallLabel->setWordWrap(true);
  tallLabel->setGeometry(0, 20, 100, 40);
  auto* centred = new QLabel("centred", &dialog);
  centred->setWordWrap(true);
  centred->setAlignment(Qt::AlignCenter);
  centred->setGeometry(0, 70, 100, 15);
  NoWrapShortLabels(&dialog);
  EXPECT_FALSE(shortLabel->wordWrap());
  EXPECT_TRUE(tallLabel->wordWrap());
  EXPECT_TRUE(centred->wordWrap());

  CMainFrame frame;
  frame.setGeometry(100, 80, 640, 480);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const QRect mainRect = frame.geometry();
  const int limited = IsDialogSizeLimited;
  IsDialogSizeLimited = 1;
  QWidget sheet;
  FitSheetToMainWindow(&sheet);
  EXPECT_EQ(sheet.geometry(), mainRect);
  IsDialogSizeLimited = 0;
  FitSheetToMainWindow(&sheet);
  EXPECT_EQ(sheet.geometry().topLeft(), QPoint(2, 6));
  EXPECT_GE(sheet.width(), 636);
  IsDialogSizeLimited = limited;
  // There is nothing to compare: the call just has to come back for a null sheet.
  FitSheetToMainWindow(nullptr);
}

// The status bar's panes and the windows embedded in them.
TEST(StatusBarEx, PanesKeepTheirDescriptionsAndCarryTheirWindows) {
  QMainWindow frame;
  auto* bar = new CStatusBarEx(&frame);
  frame.setStatusBar(bar);
  frame.resize(800, 400);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_GE(bar->minimumHeight(), 28);
  // The only pane cannot go.
  EXPECT_FALSE(bar->RemovePane(0));
  EXPECT_EQ(bar->PaneCount(), 1);
  bar->showMessage("Ready");
  // With one pane the positions 0 and 1 are allowed, so 2 is refused. The second AddPane at 1
  // fails because 352 is in use.
  EXPECT_FALSE(bar->AddPane(352, 2));
  ASSERT_TRUE(bar->AddPane(352, 1));
  EXPECT_FALSE(bar->AddPane(352, 1));
  EXPECT_EQ(bar->currentMessage(), "Ready");
  ASSERT_TRUE(bar->SetPaneDescription(1, PaneDescription{352, 300, SBPS_NOBORDERS | SBPS_STRETCH, ""}));

  // A window for an unknown pane stays where it is.
  QWidget loose;
  loose.setGeometry(5, 6, 7, 8);
  EXPECT_FALSE(bar->AddPaneControl(&loose, 999, false));
  EXPECT_EQ(loose.geometry(), QRect(5, 6, 7, 8));

  QPointer<QWidget> buttons = new QWidget;
  ASSERT_TRUE(bar->AddPaneControl(buttons, 352, true));
  QCoreApplication::processEvents();
  const PaneBox pane = bar->PaneRect(1);
  const int grip = bar->isSizeGripEnabled() ? bar->style()->pixelMetric(QStyle::PM_SmallIconSize) : 0;
  // A stretching last pane gives the window the width up to the size grip.
  EXPECT_EQ(buttons->geometry().left(), pane.left + CStatusBarEx::kEdge);
  // QRect::right() is inclusive, hence the + 1. The pane's right is the bar width less edge and
  // grip, and the inset takes a second edge: an 800 pixel bar with a 16 pixel grip ends the window
  // at 780.
  EXPECT_EQ(buttons->geometry().right() + 1, bar->width() - CStatusBarEx::kEdge - grip - CStatusBarEx::kEdge);
  EXPECT_EQ(buttons->geometry().top(), pane.top + 1);
  // Resizing moves the window with its pane.
  frame.resize(1000, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(buttons->geometry().right() + 1, bar->width() - 2 * CStatusBarEx::kEdge - grip);
  // Disabling the pane disables its window.
  EXPECT_TRUE(buttons->isEnabled());
  ASSERT_TRUE(bar->SetPaneDescription(1, PaneDescription{352, 300, SBPS_NOBORDERS | SBPS_DISABLED, ""}));
  EXPECT_FALSE(buttons->isEnabled());
  PaneDescription d;
  ASSERT_TRUE(bar->GetPaneDescription(1, d));
  EXPECT_EQ(d.id, 352u);
  EXPECT_FALSE(bar->GetPaneDescription(2, d));
  // Removing the pane destroys the window it owns.
  EXPECT_TRUE(bar->RemovePane(352));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(buttons.isNull());
  EXPECT_EQ(bar->PaneCount(), 1);
}

TEST(StatusBarEx, EmbeddedBoxesByStyle) {
  const PaneBox pane{100, 2, 200, 26};
  PaneDescription bordered{1, 80, SBPS_NORMAL, ""};
  EXPECT_EQ(EmbeddedControlBox(pane, bordered, false, 800, true, 2, 16), (PaneBox{102, 4, 198, 24}));
  // The last pane, not stretching: its width and three edges.
  EXPECT_EQ(EmbeddedControlBox(pane, bordered, true, 800, true, 2, 16), (PaneBox{102, 4, 184, 24}));
  PaneDescription flat{1, 80, SBPS_NOBORDERS | SBPS_STRETCH, ""};
  // 800 - (2 + 16) = 782, less the inset of 2, gives 780; top and bottom move by 1 without
  // borders. Without the grip it is 800 - 2 - 2 = 796.
  EXPECT_EQ(EmbeddedControlBox(pane, flat, true, 800, true, 2, 16), (PaneBox{102, 3, 780, 25}));
  EXPECT_EQ(EmbeddedControlBox(pane, flat, true, 800, false, 2, 16), (PaneBox{102, 3, 796, 25}));
}

// A splitter of the CAM window's shape: tree | (view over command line).
class PaneSplitterTest : public ::testing::Test {
 protected:
  // Splitter states go to the program-wide profile, set here to one in the test's own folder. The
  // destructor body clears it before the member dir is destroyed.
  PaneSplitterTest() { platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini"))); }
  ~PaneSplitterTest() override { platform::SetProfile(nullptr); }
  // The outer splitter holds one pane at 0 and a nested splitter with two panes at 1. LoadState is
  // left to the caller, so a test can look at HasSavedState first.
  std::unique_ptr<CPaneSplitter> Make() {
    auto s = std::make_unique<CPaneSplitter>(0);
    s->Create(new QWidget, nullptr, true);
    s->AddNestedSplitter(1, new QWidget, new QWidget, false);
    s->resize(600, 400);
    s->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    return s;
  }
  // Panes_0 holds the outer splitter's state and Panes_1 the nested one's.
  std::string Stored(int index) { return platform::Profile()->GetString("SplitterWnd", "Panes_" + std::to_string(index), ""); }
  TempDir dir;
};

TEST_F(PaneSplitterTest, SizesAndTheHiddenPaneComeBackInTheNextRun) {
  {
    // The splitter is destroyed at the end of this block, and its state is read from the profile
    // only afterwards.
    auto s = Make();
    EXPECT_FALSE(s->HasSavedState());
    s->setSizes({200, 395});
    s->Nested(1)->setSizes({300, 95});
    s->Nested(1)->ToggleSecondPane(1);
    // Another row than the hidden one changes nothing.
    s->Nested(1)->ToggleSecondPane(0);
    EXPECT_EQ(s->Nested(1)->HiddenRow(), 1);
    EXPECT_TRUE(s->Nested(1)->widget(0)->isVisible());
  }
  const std::string outer = Stored(0), inner = Stored(1);
  int c = 0, s0 = 0, r = 0, s1 = 0;
  ASSERT_TRUE(CPaneSplitter::ParseState(outer, c, s0, r, s1)) << outer;
  // -1 means that no column or row is hidden. The nested splitter has r = 1, the row that was
  // toggled away.
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, -1);
  ASSERT_TRUE(CPaneSplitter::ParseState(inner, c, s0, r, s1)) << inner;
  EXPECT_EQ(r, 1);
  {
    auto s = Make();
    ASSERT_TRUE(s->HasSavedState());
    s->LoadState();
    QCoreApplication::processEvents();
    EXPECT_EQ(CPaneSplitter::FormatState(-1, s->sizes()[0], -1, s->sizes()[1]), outer);
    EXPECT_FALSE(s->Nested(1)->widget(1)->isVisible());
    // A second toggle brings the pane back, and the state stored afterwards must say so with r =
    // -1.
    s->Nested(1)->ToggleSecondPane(1);
    EXPECT_TRUE(s->Nested(1)->widget(1)->isVisible());
    EXPECT_EQ(s->Nested(1)->HiddenRow(), -1);
  }
  ASSERT_TRUE(CPaneSplitter::ParseState(Stored(1), c, s0, r, s1));
  EXPECT_EQ(r, -1);
  // Text with a field that is not a number, and one field short, is refused.
  EXPECT_FALSE(CPaneSplitter::ParseState("1 2 x", c, s0, r, s1));
}

// The frame's tab bar (tabs on top, from two windows on).
TEST(MdiTabBar, ShowsFromTheSecondWindowAndFollowsTitlesAndActivation) {
  CMainFrame frame;
  frame.resize(900, 700);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CMDITabBar* bar = frame.TabBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "id42");
  QMdiArea* mdi = frame.MdiArea();
  // DeleteOnClose lets the close() further down remove the window for good, and processEvents
  // gives the bar the chance to update before the caller looks.
  auto open = [&](const char* title) {
    QMdiSubWindow* w = mdi->addSubWindow(new QWidget);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(title);
    w->show();
    QCoreApplication::processEvents();
    return w;
  };
  QMdiSubWindow* first = open("rib.kv1");
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(mdi->contentsMargins().top(), 0);
  QMdiSubWindow* second = open("tip.kv1");
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->tabText(bar->currentIndex()), "tip.kv1");
  EXPECT_EQ(mdi->contentsMargins().top(), CMDITabBar::kTaken);
  // Clicking a tab activates its window; activating a window selects its tab.
  bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
  EXPECT_EQ(mdi->activeSubWindow(), first);
  mdi->setActiveSubWindow(second);
  EXPECT_EQ(bar->WindowAt(bar->currentIndex()), second);
  // A new name shows at the next update.
  second->setWindowTitle("tip2.kv1");
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->tabText(bar->currentIndex()), "tip2.kv1");
  // Closing one of two hides the bar and gives the space back.
  second->close();
  // The deferred deletion of the closed window is delivered between two rounds of processEvents,
  // so that work posted by either step is done before the checks.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->count(), 1);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(mdi->contentsMargins().top(), 0);
}

TEST(MdiBackground, LayoutLinksAndTheirClicks) {
  // The title height is a twelfth of the width, 1200 / 12 = 100, the same rule the shown window is
  // held to below.
  const MdiBackgroundLayout l = ComputeMdiBackgroundLayout(1200, 800);
  EXPECT_EQ(l.titleHeight, 100);
  EXPECT_EQ(l.titleWidth, 40);
  EXPECT_EQ(l.title, QPoint(1137, 525));
  EXPECT_TRUE(InLink(l.webLink, QPoint(940, 672)));   // the corner, edge included
  EXPECT_TRUE(InLink(l.webLink, QPoint(1140, 702)));
  EXPECT_FALSE(InLink(l.webLink, QPoint(1141, 702)));
  EXPECT_TRUE(InLink(l.forumLink, QPoint(675, 790)));

  const std::string savedProgram = ProgramFolder;
  TempDir dir;
  // An empty program folder gives no picture, so the background is the plain fill whose colour is
  // tested below.
  ProgramFolder = dir.Path() + "/";
  CMainFrame frame;
  frame.resize(900, 700);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  std::vector<std::string> opened;
  frame.MdiBackground()->openAddress = [&](const std::string& a) { opened.push_back(a); };
  QWidget* viewport = frame.MdiArea()->viewport();
  viewport->repaint();
  EXPECT_FALSE(frame.MdiBackground()->HasPicture());
  const MdiBackgroundLayout shown = frame.MdiBackground()->LastLayout();
  EXPECT_EQ(shown.titleHeight, viewport->width() / 12);
  // The fill shows in the top-left corner, where no text goes.
  const QImage image = viewport->grab().toImage();
  EXPECT_EQ(image.pixelColor(3, 3), QColor(236, 255, 255));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.webLink.topLeft());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.forumLink.bottomRight());
  // (5, 5) lies in no link, so two addresses are expected, in the order of the clicks.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(opened, (std::vector<std::string>{CMdiBackground::WebSiteAddress(), CMdiBackground::ForumAddress()}));
  ProgramFolder = savedProgram;
}
