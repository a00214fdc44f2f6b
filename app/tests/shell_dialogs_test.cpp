/*
 * Drives progress, context-help, language, page and file dialogs as real Qt widgets, with
 * synthetic clicks, keys and timers in place of a user. The progress tests follow a main window
 * that is disabled while a dialog is up and given back afterwards, and a stop request that the
 * working code polls. The help tests ask for help at screen positions and record which topic is
 * requested, with no help window opened. Several tests replace program-wide state, such as help
 * paths, the progress maker or the default settings file, and must restore or clear it before they
 * end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include "app/context_dialog.h"
#include "app/html_dialog.h"
#include "app/language_dialog.h"
#include "app/program_globals.h"
#include "app/progress_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;

TEST(ProgressDialogs, PercentOfDoneAndTotal) {
  struct Case {
    double done, total;
    int percent;
  };
  // The result is cut, not rounded (99.9 gives 99), and held within 0 to 100. A total of zero
  // yields 0 instead of a division.
  for (const Case& c : {Case{150, 100, 100}, Case{-5, 100, 0}, Case{50, 100, 50}, Case{1, 3, 33}, Case{5, 0, 0},
                        Case{99.9, 100, 99}})
    EXPECT_EQ(ProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
  struct Text {
    int position, lower, upper;
    const char* text;
  };
  // The percentage is taken within the range, so (250 - 50) / (250 - 50) is 100% and 50 / 200 is
  // 25%. An empty range such as 5 to 5 gives 0%.
  for (const Text& t : {Text{0, 0, 100, "0%"}, Text{100, 0, 100, "100%"}, Text{50, 0, 200, "25%"},
                        Text{250, 50, 250, "100%"}, Text{5, 5, 5, "0%"}})
    EXPECT_EQ(PercentDialog::FormatPercent(t.position, t.lower, t.upper), t.text);
}

TEST(ProgressDialogs, WorkingDialogStopsDisablesAndGivesBack) {
  QWidget main;
  main.show();
  // Any value but zero would do; it shows that the constructor itself resets the flag.
  int stop = 7;
  {
    WorkingDialog dialog(&stop, &main, 0, 0);
    EXPECT_EQ(stop, 0);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetProgress(150, 100);
    EXPECT_EQ(dialog.Bar()->value(), 100);
    dialog.SetProgress(-5, 100);
    EXPECT_EQ(dialog.Bar()->value(), 0);
    EXPECT_FALSE(dialog.IsStopped());
    QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
    // The click writes through the pointer given to the constructor, so the caller can poll its
    // own variable without knowing the dialog.
    EXPECT_EQ(stop, 1);
    EXPECT_TRUE(dialog.IsStopped());
  }
  // Leaving the block destroys the dialog, and that gives the window back.
  EXPECT_TRUE(main.isEnabled());
  {
    // Without a stop flag there is nothing to stop: this constructor hides the button, while the
    // one taking texts shows it disabled.
    WorkingDialog hidden(nullptr, &main, 0, 0);
    EXPECT_TRUE(hidden.StopButton()->isHidden());
    WorkingDialog disabled(nullptr, "Working...", "Writing", &main);
    EXPECT_FALSE(disabled.StopButton()->isEnabled());
    EXPECT_FALSE(disabled.StopButton()->isHidden());
  }
  // A main window that was disabled already (a modal dialog was up) stays so.
  main.setEnabled(false);
  { WorkingDialog dialog(&stop, &main, 0, 0); }
  // The dialog remembers the state it found and restores that, instead of enabling the window
  // outright.
  EXPECT_FALSE(main.isEnabled());
}

TEST(ProgressDialogs, ProgressDialogPumpsWhileItMoves) {
  QWidget main;
  main.show();
  bool pumped = false;
  ProgressDialog dialog("Building sections", &main);
  EXPECT_FALSE(main.isEnabled());
  // A zero timer fires only when events are processed. No event loop runs in this test, so the
  // flag can be set only from inside SetProgress.
  QTimer::singleShot(0, [&] { pumped = true; });
  EXPECT_EQ(dialog.SetProgress(3, 4), 1);
  EXPECT_TRUE(pumped);
  EXPECT_EQ(dialog.Bar()->value(), 75);
  EXPECT_EQ(dialog.findChild<QLabel*>("id1021")->text(), "Building sections");
  dialog.Close();
  EXPECT_TRUE(main.isEnabled());
  // 1 while the dialog is open, 0 once it is closed, so a late call after Close is harmless and
  // can be told apart.
  EXPECT_EQ(dialog.SetProgress(4, 4), 0);
}

TEST(ProgressDialogs, PercentDialogFollowsThePositionEvent) {
  QWidget owner;
  owner.show();
  PercentDialog dialog(0, true);
  ASSERT_TRUE(dialog.Create(&owner));
  EXPECT_FALSE(owner.isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Loading in progress...");
  dialog.SetRange(0, 200);
  bool pumped = false;
  QTimer::singleShot(0, [&] { pumped = true; });
  PercentPositionEvent event(100);
  // sendEvent delivers before it returns, so the text can be read at once, and the event may live
  // on the stack because Qt does not take it over.
  QCoreApplication::sendEvent(&dialog, &event);
  EXPECT_TRUE(pumped);
  EXPECT_EQ(dialog.PercentText(), "50%");
  dialog.PositionSink()(200);
  EXPECT_EQ(dialog.PercentText(), "100%");
  // Large files: ranges beyond 16 bits keep bar and text in step.
  dialog.SetRange(0, 400000);
  // 100000 / 400000 is 25%; both numbers are above 65535 and would be mangled if cut to 16 bits.
  dialog.OnPosition(100000);
  EXPECT_EQ(dialog.PercentText(), "25%");
  EXPECT_EQ(dialog.findChild<QProgressBar*>("id1003")->value(), 100000);
  EXPECT_FALSE(dialog.IsCancelled());
  // Escape only raises the cancel flag. The dialog stays up until the working code notices and
  // calls DestroyWindow.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.IsCancelled());
  EXPECT_TRUE(dialog.isVisible());
  dialog.SetCaptionId(platform::text_id::kImportingInProgress);
  EXPECT_EQ(dialog.windowTitle(), "Importing to Ormalt format in progress....");
  dialog.DestroyWindow();
  EXPECT_TRUE(owner.isEnabled());
}

// What model code asks of the user interaction shows the program's own
// dialogs: the percentage one once the total is known, the working one while
// it is not; both give the main window back and pass the user's stop on.
TEST(ProgressDialogs, TheModelsProgressShowsTheProgramsDialogs) {
  QWidget main;
  main.show();
  platform::qt::QtUserInteraction qt([&main]() -> QWidget* { return &main; });
  InstallShellProgress();
  // The progress object does not expose its dialog, so it is looked up among the visible top-level
  // windows; null means that none is showing.
  const auto shown = [] {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if ((qobject_cast<PercentDialog*>(w) || qobject_cast<WorkingDialog*>(w)) && w->isVisible()) found = w;
    return found;
  };
  {
    auto progress = qt.BeginProgress("Reading the drawing", true);
    // Setting the range makes the total known and so selects the percentage dialog; the blocks
    // below leave it out and get the working one. Position 10 of 40 is 25%.
    progress->SetRange(0, 40);
    progress->SetPosition(10);
    auto* percent = qobject_cast<PercentDialog*>(shown());
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->windowTitle(), "Reading the drawing");
    EXPECT_EQ(percent->PercentText(), "25%");
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(progress->Cancelled());
    QTest::mouseClick(percent->findChild<QPushButton*>("id2"), Qt::LeftButton);
    EXPECT_TRUE(progress->Cancelled());
  }
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(main.isEnabled());
  {
    auto progress = qt.BeginProgress("Applying spars", true);
    progress->SetPosition(3);
    auto* working = qobject_cast<WorkingDialog*>(shown());
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->findChild<QLabel*>("id1021")->text(), "Applying spars");
    // A QProgressBar with minimum and maximum both 0 shows a moving busy bar instead of a share.
    EXPECT_EQ(working->Bar()->maximum(), 0) << "an unknown total shows a busy bar";
    EXPECT_FALSE(main.isEnabled());
    QTest::mouseClick(working->StopButton(), Qt::LeftButton);
    EXPECT_TRUE(progress->Cancelled());
  }
  {
    auto progress = qt.BeginProgress("Saving", false);
    // A text set before the first position replaces the opening one; a text set later changes the
    // label of the dialog already showing.
    progress->SetText("Saving the plan drawings");
    progress->SetPosition(1);
    auto* working = qobject_cast<WorkingDialog*>(shown());
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->findChild<QLabel*>("id1021")->text(), "Saving the plan drawings");
    EXPECT_FALSE(working->StopButton()->isEnabled());
    progress->SetText("Saving the 3D file");
    EXPECT_EQ(working->findChild<QLabel*>("id1021")->text(), "Saving the 3D file");
  }
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(main.isEnabled());
  // An empty maker removes the program's dialogs again, so later tests do not get them by
  // accident.
  platform::qt::SetProgressMaker({});
}

namespace {

// A context-help file in a test folder, with recorders for popups and topics.
class ContextHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFile_ = ContextHelpFile;
    savedTopics_ = ContextHelpTopicsFile;
    // The help file stands for its folder of pages beside it.
    ContextHelpFile = dir.File("cshelp.chm");
    dir.Write("help/cshelp/cshelp.txt", "");
    ContextHelpTopicsFile = "cshelp.txt";
    // Returning true reports the popup as shown, and OnHelpInfo passes that on. Both recorders
    // capture this fixture, so TearDown has to remove them before it is destroyed.
    context_help::SetPopupShower([this](const std::string& file, uint32_t topic, const QPoint&, QWidget*) {
      popups.emplace_back(file, topic);
      return true;
    });
    context_help::SetGeneralTopicOpener([this](unsigned data) { general.push_back(data); });
  }
  void TearDown() override {
    ContextHelpFile = savedFile_;
    ContextHelpTopicsFile = savedTopics_;
    context_help::SetPopupShower({});
    context_help::SetGeneralTopicOpener({});
  }
  // OnHelpInfo takes screen coordinates, hence the mapping from the widget's own.
  static QPoint CentreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

  TempDir dir;
  std::vector<std::pair<std::string, uint32_t>> popups;
  std::vector<unsigned> general;

 private:
  std::string savedFile_, savedTopics_;
};

}  // namespace

TEST_F(ContextHelp, ControlsGetTheirTopicAndEmptySpaceTheDialogsTopic) {
  ContextDialog dialog(250);
  auto* edit = new QLabel("value", &dialog);
  // The control number is read from the object name: "id1023" is control 1023, while "id-1" below
  // marks a label that has no topic of its own.
  edit->setObjectName("id1023");
  edit->setGeometry(10, 10, 80, 20);
  auto* label = new QLabel("Length:", &dialog);
  label->setObjectName("id-1");
  label->setGeometry(10, 40, 80, 20);
  dialog.resize(300, 200);
  dialog.OnInitDialog();
  dialog.show();
  // Positions are mapped to the screen below, so the window must really be up first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

  EXPECT_TRUE(dialog.OnHelpInfo(CentreOf(edit)));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].first, ContextHelpFile + "::/cshelp.txt");
  // The dialog number fills the upper 16 bits and the control number the lower: 250 x 65536 + 1023
  // = 16385023.
  EXPECT_EQ(popups[0].second, (250u << 16) | 1023u);
  EXPECT_FALSE(dialog.OnHelpInfo(CentreOf(label)));
  EXPECT_FALSE(dialog.OnHelpInfo(dialog.mapToGlobal(QPoint(250, 150))));
  // A label without a topic and bare dialog space both fall back to the general topic, 0x20000
  // plus the dialog number, and return false.
  EXPECT_EQ(general, (std::vector<unsigned>{0x20000 + 250, 0x20000 + 250}));
  EXPECT_EQ(popups.size(), 1u);
}

TEST_F(ContextHelp, SheetButtonsHaveTopicsAndTheTabsNone) {
  CContextPropertySheet sheet(700);
  auto* page = new CContextPropertyPage(541, 0);
  auto* control = new QLabel("x", page);
  control->setObjectName("id1100");
  sheet.AddPage(page, "First");
  QPushButton* next = sheet.AddButton(CContextPropertySheet::kNext, "Next >");
  sheet.resize(400, 300);
  sheet.OnInitDialog();
  page->OnInitDialog();
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_TRUE(sheet.OnHelpInfo(CentreOf(next)));
  // The tab bar returns false as well but opens nothing: the general list at the end holds only
  // the entries for the sheet and the page.
  EXPECT_FALSE(sheet.OnHelpInfo(CentreOf(sheet.Tabs()->tabBar())));
  EXPECT_FALSE(sheet.OnHelpInfo(sheet.mapToGlobal(QPoint(2, 2))));
  EXPECT_TRUE(page->OnHelpInfo(CentreOf(control)));
  EXPECT_FALSE(page->OnHelpInfo(page->mapToGlobal(QPoint(page->width() - 2, page->height() - 2))));
  ASSERT_EQ(popups.size(), 2u);
  // A sheet button's topic is its bare number, without the sheet's 700 in the upper half, whereas
  // a control on a page carries that page's 541.
  EXPECT_EQ(popups[0].second, 12324u);
  EXPECT_EQ(popups[1].second, (541u << 16) | 1100u);
  EXPECT_EQ(general, (std::vector<unsigned>{0x20000 + 700, 0x20000 + 541}));
}

TEST_F(ContextHelp, AMissingHelpFileSwitchesContextHelpOff) {
  ContextHelpFile = dir.File("gone.chm");
  ContextDialog dialog(250);
  dialog.OnInitDialog();
  // The first dialog to find the file missing empties the global path, which turns the help button
  // off for itself and popups off for dialogs made later.
  EXPECT_EQ(ContextHelpFile, "");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
  ContextDialog later(251);
  later.OnInitDialog();
  EXPECT_FALSE(later.OnHelpInfo(QPoint(0, 0)));
  // Only the later dialog was asked for help, and the general topic still opens without the popup
  // file.
  EXPECT_EQ(general, (std::vector<unsigned>{0x20000 + 251}));
}

TEST_F(ContextHelp, TopicTextsComeFromTheTopicsFile) {
  // One topic per line: number, tab, text. A backslash followed by n inside the text stands for a
  // line break, and lines may end with or without a carriage return. 16384023 is 250 x 65536 + 23.
  const std::string topics = dir.Write("cshelp.txt", "16384023\tThe length of the spar.\\nIn mm.\r\n12324\tNext page\n");
  EXPECT_EQ(context_help::TopicText(topics, 16384023u), "The length of the spar.\nIn mm.");
  EXPECT_EQ(context_help::TopicText(topics, 12324u), "Next page");
  // An unknown number gives an empty text, not an error.
  EXPECT_EQ(context_help::TopicText(topics, 1u), "");
}

TEST(LanguageDialog, ListsTheSixLanguagesAndAnswersEnglishOnEscape) {
  {
    CLanguageDialog dialog;
    auto* combo = dialog.findChild<QComboBox*>("id3151");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), "Italiano");
    EXPECT_EQ(combo->itemText(5), QString::fromUtf8("Português"));
    EXPECT_EQ(dialog.SelectedCode(), 1);
  }
  // AskLanguage blocks in its own modal loop, so the key press is queued beforehand and runs once
  // the dialog is active.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_EQ(AskLanguage(), 1);
}

// The page dialog shows its page and reopens where it was closed; the very
// first time it opens centred on its parent.
TEST(HtmlDialog, ShowsThePageAndReopensWhereItWasClosed) {
  TempDir dir;
  const std::string savedIni = CSettingsFile::DefaultFileName();
  // The dialog stores its place in the default settings file, so that is pointed at the temporary
  // folder before any dialog is made.
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  const std::string page = dir.Write("COMPUTE.HTM", "<html><body><p>Wing area</p></body></html>");
  QWidget parent;
  parent.setGeometry(100, 100, 800, 600);
  {
    CDialHtml dialog(&parent);
    dialog.address = page;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Browser()->toPlainText().contains("Wing area"));
    EXPECT_EQ(dialog.findChild<QTextBrowser*>("id1004"), dialog.Browser());
    const QPoint off = dialog.geometry().center() - parent.geometry().center();
    // Halving odd sizes can move the centre by a pixel each way, hence the small tolerance.
    EXPECT_LE(off.manhattanLength(), 2);
    dialog.setGeometry(30, 40, 320, 250);
    // Closing is what stores the rectangle; the settings are therefore opened only after this.
    dialog.reject();
  }
  CSettingsFile settings;
  const DialHtmlRect stored = LoadDialHtmlRect(settings);
  // Marks a stored place; the first opening had none and was centred instead.
  EXPECT_EQ(stored.set, 1);
  EXPECT_EQ(stored.left, 30);
  // Right and bottom lie just past the window: 30 + 320 = 350 and 40 + 250 = 290, where
  // QRect::right() would give 349.
  EXPECT_EQ(stored.right, 350);
  EXPECT_EQ(stored.bottom, 290);
  CDialHtml again(&parent);
  again.address = page;
  again.OnInitDialog();
  EXPECT_EQ(again.geometry(), QRect(30, 40, 320, 250));
  CSettingsFile::SetDefaultFileName(savedIni);
}

TEST(FileDialogs, StartInTheProgramsDocumentsFolderUnlessTheRequestNamesOne) {
  platform::qt::QtUserInteraction ui;
  ui.SetDefaultFolder([] { return std::string("/home/u/Documents/VelkorFoam/"); });
  struct Case {
    // A full path in the file name wins over the default folder, and so does a folder named in the
    // request. StartPath only works out the path, so no dialog has to open.
    std::string folder, fileName, start;
  } cases[] = {
      {"", "", "/home/u/Documents/VelkorFoam/"},
      {"", "wing.kv1", "/home/u/Documents/VelkorFoam/wing.kv1"},
      {"", "/data/old/wing.kv1", "/data/old/wing.kv1"},  // a drawing's own place stays
      {"/tmp/out", "a.dxf", "/tmp/out/a.dxf"},
  };
  for (const Case& c : cases) {
    platform::FileRequest request;
    request.folder = c.folder;
    request.fileName = c.fileName;
    EXPECT_EQ(ui.StartPath(request).toStdString(), c.start) << c.folder << " | " << c.fileName;
  }
}
