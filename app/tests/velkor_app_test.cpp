/*
 * Runs the whole program inside a temporary installation and checks it from the outside: windows,
 * menus, toolbars, files and recorded messages. The fixture AppStart holds the folder, the faked
 * environment and the program object; a test first arranges files and fakes, then calls Start, and
 * uses Stop and Start again to see what was kept on disk. Modal dialogs and popup menus are driven
 * by zero-delay timers queued just before the call that opens them, because that call returns only
 * once the dialog is closed. Much of what the program sets is global, so the fixture saves and
 * restores part of it, and tests that change other globals put those back themselves. Two plain
 * tests need no running program: one for the toolbars of the main frame and one for the link to
 * the companion CAD program.
 */
#include "app/velkor_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPainter>
#include <QPixmap>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/app_commands.h"
#include "app/context_dialog.h"
#include "app/crash_report.h"
#include "app/file_handover.h"
#include "app/html_dialog.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/progress_dialogs.h"
#include "app/program_globals.h"
#include "app/sibling_cad_link.h"
#include "app/splash_window.h"
#include "app/tests/placeholder_documents.h"
#include "app/tests/test_installation.h"
#include "app/units_dialog.h"
#include "app/units_table.h"
#include "controls/combo_box_super.h"
#include "controls/help_files.h"
#include "controls/help_viewer.h"
#include "controls/input_dialogs.h"
#include "controls/text_fitting.h"
#include "display/snap_markers.h"
#include "drawing/dimension_style.h"
#include "drawing/hatch_style.h"
#include "drawing/linear_tolerance.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing/shape_symbol.h"
#include "drawing/zip_archive.h"
#include "foam_cutting/foam_project_file.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "foam_cutting/ui/foam_cutting_wizard.h"
#include "platform/byte_stream.h"
#include "platform/command_ids.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"
#include "platform/trace_log.h"
#include "styles/text_style.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace cid = platform::command_id;

namespace fs = std::filesystem;
using platform::Answer;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::ScopedEnv;
using platform::testing::TempDir;

namespace {

// A program installed in a test folder, with fakes for the language
// question and the start screen; the program-wide state is put back after.
class AppStart : public ::testing::Test {
 protected:
  // The settings file name and the two switches are saved before the test installation is set up,
  // so that TearDown gives the next test the values from before this one. Tests that start the
  // program come after this, and may still change env, language or files until they call Start.
  void SetUp() override {
    app::testing::InstallPlaceholderDocuments();
    savedIni_ = CSettingsFile::DefaultFileName();
    saved3D_ = Is3DDisabled;
    savedLimit_ = IsDialogSizeLimited;
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    dir.Write("install/InstPics/arrow.bmp", "picture");
    // Counts how often the program asks and answers with whatever language holds at that moment. A
    // test therefore sets language before Start; changing it later has no effect unless the
    // question is asked again.
    env.chooseLanguage = [this] {
      ++languageQuestions;
      return language;
    };
    env.runStartScreen = [this] { ++startScreens; };
  }
  // The program goes first, because its exit still writes settings: the settings file name must
  // point into the test folder until then. Only afterwards are the global file names, folders and
  // switches put back and the profile removed.
  void TearDown() override {
    app.reset();
    app::testing::RemovePlaceholderDocuments();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    UnitsTable::SetDefaultFileName({});
    Is3DDisabled = saved3D_;
    IsDialogSizeLimited = savedLimit_;
    platform::SetProfile(nullptr);
  }
  // The new object is built before the assignment destroys an earlier one, so a test that restarts
  // the program calls Stop first. The arguments are passed to InitInstance as the command line; a
  // failed start is recorded but does not end the test.
  CVelkorFoamApp& Start(const std::vector<std::string>& args = {}) {
    app = std::make_unique<CVelkorFoamApp>(env);
    EXPECT_TRUE(app->InitInstance(args));
    return *app;
  }
  void Stop() { app.reset(); }
  // Dereferences the main window unchecked, so it may be used only between a successful Start and
  // the next Stop.
  CMainFrame& Frame() { return *app->MainFrame(); }
  // Asks whether each bar would show inside the frame, which does not depend on the frame itself
  // being on screen. The result follows the order of ToolbarIds, so tests can compare it with a
  // fixed list.
  std::vector<int> VisibleToolbars() {
    std::vector<int> shown;
    for (int id : CMainFrame::ToolbarIds())
      if (Frame().ToolBar(id)->isVisibleTo(&Frame())) shown.push_back(id);
    return shown;
  }
  // Joins the object name of the inner widget, which tells the kind of window, with the title of
  // the window around it. A drawing rib.kv1 gives "id278 rib.kv1", a CAM project job.kv2 would
  // give "id469 job.kv2".
  std::vector<std::string> WindowNames() {
    std::vector<std::string> names;
    for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
      names.push_back(FromQ(w->widget()->objectName()) + " " + FromQ(w->windowTitle()));
    return names;
  }

  // Test programs running side by side hand files through blocks of their own.
  ScopedHandOverBlockName handOverName_{"VelkorTestHandOver" + std::to_string(::getpid())};
  // Members are destroyed in reverse order, so the program object below would still go before the
  // environment, the recorder and the folder it works with, even without the reset in TearDown.
  TempDir dir;
  RecordingUserInteraction ui;
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;
  // The code the faked question answers with. The default 1 is English; other tests use 0 for
  // Italian and 2 for German.
  int language = 1;
  int languageQuestions = 0;
  int startScreens = 0;

 private:
  std::string savedIni_;
  int saved3D_ = 0, savedLimit_ = 0;
};

}  // namespace

TEST_F(AppStart, FirstStartAsksTheLanguageOnceSeedsTheFoldersAndShowsOnlyTheMainToolbar) {
  Start();
  EXPECT_EQ(languageQuestions, 1);
  EXPECT_EQ(startScreens, 1);
  EXPECT_TRUE(app->StartupComplete());
  EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodLingua", -1), 1);
  EXPECT_EQ(platform::Profile()->GetString("Installazione", "Path", ""), dir.File("install") + "/");
  EXPECT_EQ(ProgramFolder, dir.File("install") + "/");
  EXPECT_EQ(DocumentsFolder, dir.File("docs") + "/VelkorFoam/");
  EXPECT_EQ(AppDataFolder, dir.File("data") + "/VelkorFoam/");
  EXPECT_EQ(CSettingsFile::DefaultFileName(), AppDataFolder + "VelkorFoam.INI");
  EXPECT_TRUE(fs::exists(AppDataFolder + "VelkorFoam.INI"));
  EXPECT_TRUE(fs::exists(AppDataFolder + "VelkorFoam.uni"));
  // The picture was written only to install/InstPics in SetUp, so finding it in the user's folder
  // shows that the start copied it there.
  EXPECT_TRUE(fs::exists(PicsFolder + "arrow.bmp"));
  EXPECT_TRUE(fs::is_directory(TempFolder));
  EXPECT_EQ(ProgramTitle, "VelkorFoam 2.07b");
  EXPECT_EQ(ContextHelpTopicsFile, "cshelp.txt");
  ASSERT_NE(app->MainFrame(), nullptr);
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(VisibleToolbars(), std::vector<int>{128});
  // The installation's default layout of the screen height: "Snap" on the left but on tall screens.
  const bool tall = QGuiApplication::primaryScreen()->geometry().height() >= 1024;
  EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(295)), tall ? Qt::TopToolBarArea : Qt::LeftToolBarArea);
  EXPECT_TRUE(ui.messages.empty());
  // The snap-marker shapes of the installation are loaded (their content is the dxf tests').
  EXPECT_FALSE(display::MarkerShapeOf(startup::SnapMarkerShapes(), display::SnapMode::kEndPoint).empty());
  EXPECT_FALSE(display::MarkerShapeOf(startup::SnapMarkerShapes(), display::SnapMode::kParallel).empty());
  Stop();

  // The second start runs on the same folders. The language code is in the profile by now, so the
  // count of questions stays at 1.
  Start();
  EXPECT_EQ(languageQuestions, 1);
}

TEST_F(AppStart, TheFuselageExchangeCanBuildElementPiecesOnceStarted) {
  // The builder is static and may be left over from an earlier test. Clearing it first means that
  // the check after Start can only succeed if the start itself installed one.
  CProgetto::SetExchangePiecesBuilder(nullptr);
  Start();
  EXPECT_TRUE(CProgetto::HasExchangePiecesBuilder());
  CProgetto::SetExchangePiecesBuilder(nullptr);
}

TEST_F(AppStart, AProjectsPreviewOpensThePreviewWindowOnItsScene) {
  Start();
  Is3DDisabled = 1;  // the offscreen platform has no OpenGL; the window still runs
  CProgetto project({}, "", 0);
  ASSERT_TRUE(project.Reset3DScene());
  QString opened;
  // The timer is queued before the preview opens, and fires inside the window's own event loop. An
  // ASSERT in the lambda leaves only the lambda; the object name stored in opened is what the test
  // itself checks once the preview has closed.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no preview window came up";
    opened = modal->objectName();
    modal->close();
  });
  project.Open3DPreview(1);
  EXPECT_EQ(opened, "id602");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AppStart, ASecondStartShowsTheMessageAndHandsItsFileToTheFirst) {
  Start();
  const std::string drawing = dir.Write("w/rib.kv1", "kv1V0.03");
  // Built directly and not through Start, which would replace the first program and expect the
  // start to succeed. It shares env with the first, so both compete for the same instance lock.
  CVelkorFoamApp second(env);
  EXPECT_FALSE(second.InitInstance({drawing}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "An instance of this application is already running!");
  EXPECT_EQ(languageQuestions, 1);
  // The first copy opens the file from its event loop, so the check has to let events run until
  // the window appears instead of looking once.
  QTRY_COMPARE(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(WindowNames(), std::vector<std::string>{"id278 rib.kv1"});
  // On top for a second after the hand-over, then back to normal.
  EXPECT_TRUE(Frame().windowFlags() & Qt::WindowStaysOnTopHint);
  QTRY_VERIFY_WITH_TIMEOUT(!(Frame().windowFlags() & Qt::WindowStaysOnTopHint), 3000);
  // The lock folder and its socket are the user's alone.
  EXPECT_EQ(fs::status(dir.File("run")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir.File("run/velkorFoam.lock")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AppStart, ItalianIsLoadedFromItsCatalogueAndHelpReadsTheLanguagesPages) {
  language = 0;
  // A catalogue line is the text's number, a tab and the text. One entry is enough here, as only
  // this text is compared.
  dir.Write("install/Languages/VelkorFoam_it.tsv", "63921\tRiavviare Velkor Foam?\n");
  Start();
  std::vector<std::string> opened;
  app->openAddress = [&](const std::string& a) { opened.push_back(a); };
  EXPECT_EQ(app->LanguageSuffix(), "_it");
  EXPECT_EQ(platform::LoadText(platform::text_id::kRestartQuestion), "Riavviare Velkor Foam?");
  app->ShowHelpTopic(130);
  app->WinHelp(0, false);
  // The language's help file: its own pages when shipped, else the English ones.
  const std::string help = dir.File("install") + "/velkorfoam_help_it.chm";
  // Topic 130 has a page, which is joined to the help file with "::/". The call with no topic
  // opens the help file by itself, so the second address has no page part.
  EXPECT_EQ(opened, (std::vector<std::string>{help + "::/AUG.70.001.htm", help}));
  // The current language's command is checked and disabled.
  QAction* italian = Frame().Command(cid::kLanguageItalian);
  // Triggered twice so that the menu marks are refreshed while the 3D switch ends where it began.
  Frame().Command(cid::kDisable3d)->trigger();  // any command refreshes the marks
  Frame().Command(cid::kDisable3d)->trigger();
  EXPECT_TRUE(italian->isChecked());
  EXPECT_FALSE(italian->isEnabled());
  EXPECT_TRUE(Frame().Command(cid::kLanguageEnglish)->isEnabled());
}

TEST_F(AppStart, TheCamFeaturesBarSpeaksTheChosenLanguage) {
  language = 2;
  // These lines have a third column: number, name and text. The tooltips below show that the last
  // column is the text used and that the name does not reach the user.
  dir.Write("install/Languages/VelkorFoam_de.tsv",
            "2197103\tCamShowVerticesMenu\tEckpunkte zeigen\n2197125\tCamSaveMachiningCodeMenu\tWerkzeugwege als "
            "Maschinencode speichern\n");
  Start();
  CToolBarEx* cam = Frame().ToolBar(135);
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->ActionFor(34094), nullptr);
  EXPECT_EQ(cam->ActionFor(34094)->toolTip(), "Eckpunkte zeigen");
  EXPECT_EQ(cam->ActionFor(34149)->toolTip(), "Werkzeugwege als Maschinencode speichern");
  Stop();
  // The catalogue is shared by the whole process and TearDown does not touch it. It is cleared
  // here, after the program that shows its texts has gone, so that later tests do not start from
  // the German ones.
  platform::ClearCatalogue();
}

// A button without a picture shows the first letter of its text, also where
// that letter takes two bytes of UTF-8: the German "Öffnen" shows "Ö".
TEST_F(AppStart, AToolbarButtonShowsTheFirstLetterOfItsGermanText) {
  // The letter is drawn only where the desktop theme offers no picture for opening a document.
  // With a theme picture there is no letter to compare, so the test is skipped.
  if (!QIcon::fromTheme(QStringLiteral("document-open")).isNull()) GTEST_SKIP() << "the desktop theme draws it";
  language = 2;
  // The literal is split on purpose. A hexadecimal escape takes every hexadecimal digit that
  // follows, so "\x96ffnen" in one piece would read 96ff as a single value instead of the byte 96
  // followed by "ff".
  dir.Write("install/Languages/VelkorFoam_de.tsv", "2194402\tFrameOpen\t\xC3\x96" "ffnen\n");
  Start();
  CToolBarEx* bar = Frame().ToolBar(128);
  ASSERT_NE(bar, nullptr);
  QAction* open = bar->ActionFor(cid::kFileOpen);
  ASSERT_NE(open, nullptr);
  // Draws the picture the button is expected to have: a 16 by 16 transparent image with a frame
  // and the text centred in it. The images are compared whole, so colour, frame and alignment have
  // to match the button's own drawing exactly.
  const auto letter = [](const QString& text) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(0x2e, 0x34, 0x36));
    painter.drawRect(0, 0, 15, 15);
    painter.drawText(p.rect(), Qt::AlignCenter, text);
    painter.end();
    return p.toImage();
  };
  // Both images are brought to one pixel format, so that the comparison tells about the drawing
  // and not about how each image happens to be stored.
  const QImage shown = open->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage want = letter(QString::fromUtf8("\xC3\x96")).convertToFormat(QImage::Format_ARGB32);
  // C3 alone is only the first half of the two-byte letter and decodes to a replacement character.
  // If the font drew both alike, the comparison that follows would prove nothing, so that is ruled
  // out first.
  ASSERT_NE(want, letter(QString::fromUtf8("\xC3")).convertToFormat(QImage::Format_ARGB32))
      << "the probe cannot tell the letter from a broken byte";
  EXPECT_EQ(shown, want) << "the button does not show \"\xC3\x96\"";
  Stop();
  platform::ClearCatalogue();
}

TEST_F(AppStart, EnglishHelpOpensTheMainHelpAtTheDialogsPage) {
  Start();
  std::vector<std::string> opened;
  app->openAddress = [&](const std::string& a) { opened.push_back(a); };
  app->WinHelp(0x20000 + 104, true);
  app->ShowHelpTopic(207);
  app->OnHelpManual();
  Frame().Command(cid::kHelp)->trigger();  // the framework's help command
  const std::string help = dir.File("install") + "/velkorfoam_help.chm";
  // Four requests, four addresses. Only dialog 104, passed as 0x20000 plus its number, leads to a
  // page; topic 207, the manual and the general help command all fall back to the help file
  // itself.
  EXPECT_EQ(opened, (std::vector<std::string>{help + "::/AUG.70.010.01.htm", help, help, help}));
}

// The help window over the shipped pages; a missing help names itself once.
TEST_F(AppStart, ManualAndTopicsOpenTheHelpWindowAndMissingHelpSaysSo) {
  Start();
  // The test installation has no help folder beside the program.
  Frame().Command(cid::kHelpManual)->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(dir.File("install") + "/velkorfoam_help.chm"), std::string::npos)
      << ui.messages[0].text;

  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  // Set after Start, which left the name pointing into the test installation where no help lies.
  // From here on the pages built with the program are used.
  MainHelpFile = shipped;
  struct Case {
    std::function<void()> ask;
    const char* page;
    const char* text;
  };
  const Case cases[] = {
      {[&] { Frame().Command(cid::kHelpManual)->trigger(); }, "index.htm", "Contents"},
      {[&] { Frame().Command(cid::kHelpTopics)->trigger(); }, "index.htm", "Contents"},
      {[&] { app->WinHelp(0x20000 + 504, true); }, "AUG.60.011.htm", "New CAM Project manager :"},
      // Not in the table: the help's own map.
      {[&] { app->WinHelp(0x20000 + 219, true); }, "dialog_219.htm", "Input requested value...."},
  };
  // The cases run in order on the same help window, which stays open between them. Each one must
  // therefore change the page or leave the right one in place, and the window is fetched again
  // after each request.
  for (const auto& c : cases) {
    c.ask();
    controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
    ASSERT_NE(viewer, nullptr) << c.page;
    EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), c.page);
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QString::fromUtf8(c.text))) << c.page;
  }
  // Still the single message from the request made before the help was there, so none of the four
  // pages was reported as missing.
  EXPECT_EQ(ui.messages.size(), 1u);
  controls::help::CurrentHelpViewer()->close();
}

// File > Exit ends the program with the help window open: no window stays
// to keep the process alive.
TEST_F(AppStart, ExitClosesTheHelpWindowToo) {
  Start();
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  MainHelpFile = shipped;
  Frame().Command(cid::kHelpTopics)->trigger();
  // A guarded pointer, because leaving the program may delete the window and not merely hide it.
  // It then becomes null, and the check below accepts either outcome.
  QPointer<controls::help::HelpViewer> viewer = controls::help::CurrentHelpViewer();
  ASSERT_TRUE(viewer && viewer->isVisible());
  Frame().Command(cid::kExit)->trigger();
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_TRUE(!viewer || !viewer->isVisible()) << "the help window stays open";
  // Looks at every top-level window of the process and not just at the two known ones: any window
  // still visible would keep the event loop from ending.
  QStringList open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) open << w->objectName() + " " + w->windowTitle();
  EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
}

// Help asked for from a modal dialog answers the mouse beside it: its
// Contents button, a link of the contents and its scroll bar, while the
// dialog stays open.
TEST_F(AppStart, TheHelpWindowTakesTheMouseBesideAModalDialog) {
  Start();
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  MainHelpFile = shipped;
  // Set near the end of the lambda. A failed ASSERT inside only leaves the lambda, and a dialog
  // that never opened would not run it in time, so this flag shows that the steps were really
  // carried out.
  bool checked = false;
  // Clicks through the window system, where a modal dialog blocks the windows it owns not.
  const auto clickAt = [](QWidget* w, QPoint at) {
    QWidget* top = w->window();
    // Sends the click to the native window with the position converted to its coordinates. A click
    // given directly to the widget would skip the blocking that a modal dialog causes, which is
    // what this test is about.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
  };
  const auto click = [&](QWidget* w) { clickAt(w, w->rect().center()); };
  // Queued before the units dialog is opened further down, and run by that dialog's event loop.
  // All the clicks on the help window therefore happen while the dialog is modal.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Help), Qt::LeftButton);
    controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
    ASSERT_TRUE(viewer && viewer->isVisible()) << ::testing::PrintToString(ui.Texts());
    EXPECT_NE(platform::paths::FileName(viewer->CurrentFile()), "index.htm");
    // Contents, clicked.
    auto* bar = viewer->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    // The Contents button is taken by position, the third action of the help window's toolbar.
    // Changing the order of that toolbar means changing this index.
    QWidget* contents = bar->widgetForAction(bar->actions().at(2));
    click(contents);
    EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), "index.htm") << "Contents does not answer";
    // A link of the contents, clicked where it is drawn.
    QTextBrowser* browser = viewer->Browser();
    // Searches the page block by block for the first piece of text formatted as a link. The cursor
    // is put one character past the start of that piece, so that its rectangle lies within the
    // link and not at its edge.
    QTextCursor link;
    for (QTextBlock b = browser->document()->begin(); b.isValid() && link.isNull(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor()) {
          link = QTextCursor(browser->document());
          link.setPosition(it.fragment().position() + 1);
          break;
        }
    ASSERT_FALSE(link.isNull()) << "the contents page has no link";
    browser->ensureCursorVisible();
    browser->setTextCursor(link);
    // The page is scrolled after the cursor has moved to the link. The rectangle read next is
    // relative to the visible area, so without this a link further down would be clicked outside
    // the view.
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(link).center();
    clickAt(browser->viewport(), at);
    EXPECT_NE(platform::paths::FileName(viewer->CurrentFile()), "index.htm") << "the link does not answer";
    // The scroll bar, clicked below its handle, pages down.
    click(contents);
    // Makes the window low enough for the contents page to need scrolling; otherwise the scroll
    // bar has no range and the check on its maximum fails.
    viewer->resize(500, 200);
    QScrollBar* scroll = browser->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(0);
    // With the value at 0 the handle sits at the top, so a point 20 pixels above the lower end is
    // below it. A click there moves down by a page.
    clickAt(scroll, QPoint(scroll->width() / 2, scroll->height() - 20));
    EXPECT_GT(scroll->value(), 0) << "the help does not scroll";
    EXPECT_TRUE(dialog->isVisible());
    checked = true;
    // Cancel ends the modal loop. Without it the command that opened the dialog would never return
    // to the test.
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  Frame().Command(cid::kUnitOfMeasurement)->trigger();
  EXPECT_TRUE(checked);
  if (auto* viewer = controls::help::CurrentHelpViewer()) viewer->close();
}

// Every dialog topic of the program's table opens a shipped page, the same
// page the help's own map names for it, and none reports a missing page.
TEST_F(AppStart, EveryTopicOfTheTableOpensAShippedPage) {
  Start();
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  MainHelpFile = shipped;
  int topics = 0;
  // Goes through every 16-bit number, since the table offers no list of its topics. A number
  // without a page gives an empty string and is passed over.
  for (int id = 0; id <= 0xFFFF; ++id) {
    const std::string page = HelpPageForDialog(id);
    if (page.empty()) continue;
    ++topics;
    ASSERT_EQ(page.rfind("::/", 0), 0u) << id;
    // Drops the three characters of "::/", so that "::/AUG.70.001.htm" becomes "AUG.70.001.htm",
    // the form in which the help's own map and the window's file name are given.
    const std::string file = page.substr(3);
    const std::string mapped = controls::help::MappedPage(shipped, controls::help::kDialogTopicFlag + id);
    // The help's map need not know every dialog of the table. Only where it has an entry must the
    // two agree.
    if (!mapped.empty()) {
      EXPECT_EQ(mapped, file) << id;
    }
    app->ShowHelpTopic(id);
    controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
    ASSERT_NE(viewer, nullptr) << id;
    EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), file) << id;
    EXPECT_FALSE(viewer->Browser()->toPlainText().isEmpty()) << id;
  }
  // Keeps the loop from passing without having checked anything, as it would if the table came
  // back empty.
  EXPECT_GT(topics, 100);
  // The text after the check is evaluated only when the check fails, so front is never called on
  // an empty list.
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  controls::help::CurrentHelpViewer()->close();
}

// With the shipped context help a dialog gets the caption's "?" and its
// fields their popup texts.
TEST_F(AppStart, TheShippedContextHelpGivesTheQuestionMarkAndTheFieldsTexts) {
  Start();
  const std::string savedFile = ContextHelpFile;
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/cshelp.chm";
  // Set before the prompt is built, because the window flag that shows the "?" is checked right
  // after its construction. The name is global and is put back at the end.
  ContextHelpFile = shipped;
  CDialInputValue prompt;
  EXPECT_TRUE(prompt.windowFlags() & Qt::WindowContextHelpButtonHint);
  std::string topics = VELKOR_BINARY_DIR;
  topics += "/help/cshelp/cshelp.txt";
  // A field's text is found through the dialog's template number together with the field's own
  // number. An empty result would mean that the topics file has no text for this pair.
  EXPECT_FALSE(context_help::TopicText(topics, controls::help::ControlTopic(CDialInputValue::kTemplateId,
                                                                            CDialInputValue::kEditId))
                   .empty());
  ContextHelpFile = savedFile;
}

TEST_F(AppStart, PrintSetupOffersThePrintersWithThePdfFileAndPaperOnly) {
  Start();
  // A value that differs from the usual single copy. The dialog is rejected below, and the last
  // check shows that a cancelled dialog leaves the program's printer as it was.
  app->Printer().setCopyCount(3);
  QAbstractPrintDialog::PrintDialogOptions options;
  bool sawDialog = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    sawDialog = true;
    options = dialog->options();
    // The dialog must work on the program's own printer and not on a copy, or a choice accepted
    // there would not reach later printing.
    EXPECT_EQ(dialog->printer(), &app->Printer());
    dialog->reject();
  });
  Frame().Command(cid::kPrintSetup)->trigger();
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(options & QAbstractPrintDialog::PrintToFile);
  EXPECT_FALSE(options & (QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCurrentPage));
  EXPECT_EQ(app->Printer().copyCount(), 3);
}

TEST_F(AppStart, TheTwoSwitchesAndTheToolbarLayoutSurviveARestart) {
  Start();
  Frame().Command(cid::kDisable3d)->trigger();
  Frame().Command(cid::kLimitDialogSize)->trigger();
  EXPECT_EQ(Is3DDisabled, 1);
  EXPECT_TRUE(Frame().Command(cid::kDisable3d)->isChecked());
  // The user moves the main toolbar to the left side.
  Frame().addToolBar(Qt::LeftToolBarArea, Frame().ToolBar(128));
  Stop();
  // The settings are read only after Stop, and the fallback -1 is neither of the switch values, so
  // a missing entry cannot pass for a stored one.
  EXPECT_EQ(CSettingsFile().GetInt("Settings", "DISABILITA_3D", -1), 1);
  EXPECT_EQ(CSettingsFile().GetInt("Settings", "LIMIT_DIALOG_SIZE", -1), 1);
  // The switches are globals and would keep their 1 through the restart by themselves. Set to 0
  // here, they can only be 1 again if the next start read them from the file.
  Is3DDisabled = IsDialogSizeLimited = 0;

  Start();
  EXPECT_EQ(Is3DDisabled, 1);
  EXPECT_EQ(IsDialogSizeLimited, 1);
  EXPECT_FALSE(CMainFrame::NeedsDefaultLayout());
  // The saved layout wins over the default layout file of a first run.
  EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(128)), Qt::LeftToolBarArea);
  Frame().Command(cid::kDisable3d)->trigger();
  EXPECT_EQ(Is3DDisabled, 0);
  EXPECT_FALSE(Frame().Command(cid::kDisable3d)->isChecked());
  // The three 3D resolutions: one value, one check mark.
  const int savedResolution = Preview3DResolution;
  // After each command the value must be the chosen one, and among the three menu entries exactly
  // that one may be checked. The value was saved above because the fixture does not restore it.
  for (const auto& [command, resolution] : {std::pair{cid::kResolution3dLow, 1}, std::pair{cid::kResolution3dHigh, 3},
                                            std::pair{cid::kResolution3dNormal, 2}}) {
    Frame().Command(command)->trigger();
    EXPECT_EQ(Preview3DResolution, resolution);
    for (int other : {cid::kResolution3dLow, cid::kResolution3dNormal, cid::kResolution3dHigh})
      EXPECT_EQ(Frame().Command(other)->isChecked(), other == command);
  }
  Preview3DResolution = savedResolution;
}

// Registers nothing; remembers what it was asked.
struct RecordingFontRegistrar : FontRegistrar {
  std::vector<std::string> added, removed;
  // Answers true, as a real registration would, so the program treats the font as added and is
  // expected to ask for its removal at exit.
  bool AddFontFile(const std::string& path) override {
    added.push_back(path);
    return true;
  }
  void RemoveFontFile(const std::string& path) override { removed.push_back(path); }
};

TEST_F(AppStart, TheUsersOptionsLibrariesAndFontMetricsAreLoadedAtStartAndKeptAtExit) {
  TextStyle engraved;
  engraved.font = "OrmaltT";
  // The style is written in its binary form to memory first, because the test folder's Write takes
  // the contents as a string.
  platform::ByteWriter record;
  engraved.Write(&record, false);
  dir.Write("install/TextStyles/Engraved.tst", std::string(record.Buffer().begin(), record.Buffer().end()));
  // The style libraries the installation seeds the user's folders with.
  drawing::CDimensionStyle iso;
  iso.arrowSize = 3.5f;
  fs::create_directories(dir.File("install/DimensionStyles"));
  ASSERT_TRUE(iso.SaveFile(dir.File("install/DimensionStyles/Iso.qst")));
  fs::create_directories(dir.File("install/LinePatterns"));
  fs::create_directories(dir.File("install/HatchStyles"));
  fs::create_directories(dir.File("install/Symbols"));
  drawing::Linetype dotted;
  dotted.solid = 0;
  dotted.symbols.emplace_back();
  dotted.symbols.back().symbol->name = "Dot";
  ASSERT_TRUE(dotted.SaveFile(dir.File("install/LinePatterns/Dotted.lnp")));
  drawing::HatchStyle bricks;
  bricks.family = "Brick";
  ASSERT_TRUE(bricks.SaveFile(dir.File("install/HatchStyles/Bricks.hst")));
  dir.Write("install/HatchStyles/Families.txt", "Brick\nStone\n");
  ASSERT_TRUE(drawing::ShapeSymbol().SaveFile(dir.File("install/Symbols/Arrow.dcs")));
  dir.Write("install/InstAirfoilLibrary/e205.dat", "E205\n 1.0 0.0\n 0.0 0.0\n 1.0 0.0\n");
  // The user's options exist before the first start. The 101 points become 102 when they are
  // loaded and made valid, while the file keeps 101 until the wing options are written at exit.
  dir.Write("data/VelkorFoam/VelkorFoam.INI", "[OpzioniWing]\nTollMM=0.05\nNumPuntiProfilo=101\n");
  // The factor for "Txt" is already known, so only "Arial" is left to be measured. Both are in the
  // file after exit, the measured 1.25 written as "1.250000".
  dir.Write("data/VelkorFoam/FontsSizeK.txt", "\"Txt\",\"2.000000\"\n");
  const std::string wing = "[Wing]\n";
  // A project archive with nothing but its settings in it. The start is expected to unpack it into
  // a folder of the user's projects, where "Glider 2.0" becomes "Glider 2-0" because the dot in
  // the name is replaced.
  const auto sample = drawing::zip::CreateSingleEntryArchive(
      "Settings.ini", std::span(reinterpret_cast<const uint8_t*>(wing.data()), wing.size()));
  ASSERT_TRUE(sample);
  dir.Write("install/InstProgetti/Glider 2.0.vrfp", std::string(sample->begin(), sample->end()));
  RecordingFontRegistrar fonts;
  std::vector<std::string> measured, steps;
  env.fontRegistrar = &fonts;
  env.measureFont = [&](const std::string& face) {
    measured.push_back(face);
    return 1.25;
  };
  // Sets a tolerance of 0.5 that the wing options must overrule. Finding 0.05 after the start
  // shows that they are applied after the CAD/CAM settings; in the other order 0.5 would remain.
  env.loadCadCamSettings = [&] {
    steps.push_back("CAD/CAM load");
    drawing::SetCurrentLinearTolerance(0.5);
  };
  env.saveCadCamSettings = [&] {
    steps.push_back("CAD/CAM save");
    // At this point of the exit the file must still hold the 101 it was given. Were the wing
    // options written first, the 300 set later in this test would already be there.
    EXPECT_EQ(CSettingsFile().GetInt("OpzioniWing", "NumPuntiProfilo", -1), 101);  // the wing options come after
  };
  Start();
  EXPECT_EQ(steps, std::vector<std::string>{"CAD/CAM load"});
  // The wing options, made valid, and their tolerance in place of the CAD/CAM one.
  EXPECT_DOUBLE_EQ(CurrentWingSettings().TollMM, 0.05);
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 102);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.05);
  EXPECT_EQ(GetWorkingFolder(), TempProjectFolder);
  // The sample project lies where the projects archive looks for it.
  EXPECT_EQ(dir.Read("docs/VelkorFoam/Projects/Glider 2-0/Settings.ini"), wing);
  EXPECT_TRUE(fs::exists(AirfoilLibraryFolder + "e205.dat"));
  EXPECT_TRUE(fs::exists(AirfoilLibraryFolder + "Airfoils.db"));
  EXPECT_GE(ProgramTextStyles().FindByName("Engraved"), 0);
  EXPECT_GE(ProgramTextStyles().FindByName("Standard"), 0);
  ASSERT_NE(ProgramLinetypes().GetByName("Dotted"), nullptr);
  EXPECT_EQ(ProgramLinetypes().GetByName("Dotted")->symbols.at(0).symbol->name, "Dot");
  EXPECT_TRUE(fs::exists(LinePatternsFolder + "Dotted.lnp"));
  // The file is Iso.qst and the search is for "iso": the lookup does not depend on upper and lower
  // case. The same goes for the symbol Arrow below.
  ASSERT_NE(ProgramDimensionStyles().FindByName("iso"), nullptr);
  EXPECT_FLOAT_EQ(ProgramDimensionStyles().FindByName("iso")->arrowSize, 3.5f);
  EXPECT_GE(ProgramDimensionStyles().IndexByName("Standard"), 0);
  EXPECT_TRUE(fs::exists(DimensionStylesFolder + "Iso.qst"));
  EXPECT_GE(ProgramHatchStyles().FindByName("Bricks"), 0);
  // Brick and Stone come from the families file. The family of the Bricks style is one of them and
  // adds no third.
  EXPECT_EQ(ProgramHatchStyles().GetFamilies().GetSize(), 2);
  EXPECT_NE(ProgramSymbols().FindByName("arrow"), nullptr);
  EXPECT_TRUE(fs::exists(SymbolsFolder + "Arrow.dcs"));
  ASSERT_EQ(fonts.added.size(), ProgramFonts::FontFileNames().size());
  EXPECT_EQ(fonts.added.front(), ProgramFolder + "Fonts/OrmaltT.ttf");
  EXPECT_EQ(measured, std::vector<std::string>{"Arial"});
  EXPECT_DOUBLE_EQ(app->FontMetricsTable()->GetFactor("Txt"), 2.0);

  // Changed in memory only. The value reaches the file through Stop, and 300 comes back unaltered
  // where 101 had been adjusted on loading.
  CurrentWingSettings().NumPuntiProfilo = 300;
  Stop();
  EXPECT_EQ(steps, (std::vector<std::string>{"CAD/CAM load", "CAD/CAM save"}));
  EXPECT_EQ(CSettingsFile().GetInt("OpzioniWing", "NumPuntiProfilo", -1), 300);
  EXPECT_EQ(dir.Read("data/VelkorFoam/FontsSizeK.txt"), "\"Arial\",\"1.250000\"\n\"Txt\",\"2.000000\"\n");
  // Every font added at the start is removed at exit, with the same path and in the same order.
  EXPECT_EQ(fonts.removed, fonts.added);
}

TEST_F(AppStart, CustomisedToolbarsComeBackUnderTheirNumbersAndTheirMenuStoresTheChoice) {
  Start();
  EXPECT_EQ(Frame().ToolBar(128)->ProfileValueName(), "ToolBarEx1");
  EXPECT_EQ(Frame().ToolBar(325)->ProfileValueName(), "ToolBarEx5");
  EXPECT_EQ(Frame().ToolBar(135)->ProfileValueName(), "ToolBarEx10");
  // The user customises the main toolbar and drops the colour pickers of the format bar.
  Frame().ToolBar(128)->SetButtonLayout({cid::kProjects, 0, cid::kNewCadDocument});
  Frame().ToolBar(128)->ApplyTextOption(controls::TextOnRight, true);
  // The layout and the text option live in the bar until this call writes them; the restart below
  // reads only what was saved.
  ASSERT_TRUE(Frame().ToolBar(128)->SaveBarState());
  Frame().ToolBar(325)->SetButtonLayout({cid::kLayerPickerSlot});
  ASSERT_TRUE(Frame().ToolBar(325)->SaveBarState());
  Stop();

  Start();
  EXPECT_EQ(Frame().ToolBar(128)->ButtonLayout(), (std::vector<int>{cid::kProjects, 0, cid::kNewCadDocument}));
  EXPECT_EQ(Frame().ToolBar(128)->GetTextOption(), controls::TextOnRight);
  EXPECT_EQ(Frame().ToolBar(128)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_EQ(Frame().ToolBar(325)->ButtonLayout(), std::vector<int>{cid::kLayerPickerSlot});
  // A combo box left out of the layout is hidden and not deleted, so it can still be asked for.
  // Bar 134 was not customised and keeps both of its pickers, which shows that the layouts are
  // stored for each bar separately.
  EXPECT_TRUE(Frame().FormatCombo(325, cid::kLineColorSlot)->isHidden());
  EXPECT_EQ(Frame().ToolBar(134)->ButtonLayout(), (std::vector<int>{cid::kLayerPickerSlot, cid::kLineColorSlot}));
  // The toolbar's buttons run the frame's commands.
  Frame().ToolBar(128)->ActionFor(cid::kProjects)->trigger();
  // Three in all: one for each of the two starts and one for the command of the button just
  // triggered.
  EXPECT_EQ(startScreens, 3);

  // The menu of the related toolbars hides the format bar for good.
  Frame().ShowFrameToolBar(325, 1, true);
  CToolBarEx* format = Frame().ToolBar(325);
  // The context menu runs its own loop inside the event sent below, so the keys have to come from
  // a timer queued beforehand.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The drawing windows' bars are listed too: go down to the format bar.
    for (QAction* a : menu->actions()) {
      // One step down for each entry up to and including "Format", then Return chooses it. The key
      // is sent before the text is compared, because the menu opens with no entry selected.
      QTest::keyClick(menu, Qt::Key_Down);
      if (a->text() == QStringLiteral("Format")) break;
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), format->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(format, &click);
  EXPECT_TRUE(format->isHidden());
  // The fallback is 1, so the check fails if the choice was not stored at all.
  EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#325", 1), 0);
}

// The bar's context menu opens its customisation: a button dropped there
// leaves the bar and stays dropped after a restart.
TEST_F(AppStart, TheToolbarsContextMenuOpensItsCustomisation) {
  Start();
  CToolBarEx* bar = Frame().ToolBar(128);
  ASSERT_NE(bar, nullptr);
  const std::vector<int> before = bar->ButtonLayout();
  ASSERT_GT(before.size(), 1u);
  const int dropped = before.front();
  // A layout may hold 0, which is no command. The test needs a real button in front, since it
  // looks up that button's action afterwards.
  ASSERT_NE(dropped, 0);
  bool customised = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* customize = nullptr;
    QStringList texts;
    for (QAction* a : menu->actions()) {
      texts << a->text();
      if (a->text() == QStringLiteral("Customize...")) customize = a;
    }
    // The menu is closed before the assertion, which would otherwise leave the lambda with the
    // popup still open and the test waiting in its loop.
    if (!customize) menu->close();
    ASSERT_NE(customize, nullptr) << "no Customize... in the bar's menu: " << texts.join(", ").toStdString();
    // A second timer inside the first: the click on the entry opens the dialog, whose loop then
    // runs this one. It must be queued before the click.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<CCustomizeDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "the customise dialog did not open";
      auto* list = dialog->findChild<QListWidget*>();
      ASSERT_NE(list, nullptr);
      list->setFocus();
      list->setCurrentRow(0);
      QTest::keyClick(list, Qt::Key_Space);  // the first button's check goes off
      for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Close")) QTest::mouseClick(b, Qt::LeftButton);
      customised = true;
      // Only for the case that the Close button was not found or did not close the dialog; without
      // it the test would hang.
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(customize).center());
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), bar->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(bar, &click);
  ASSERT_TRUE(customised);
  // The expected layout is the earlier one without its first entry, whatever buttons the bar
  // contains. It is compared before and after the restart.
  std::vector<int> want(before.begin() + 1, before.end());
  EXPECT_EQ(bar->ButtonLayout(), want);
  // The action itself still exists after the button was dropped. What must be gone is the widget
  // the bar had for it.
  EXPECT_EQ(bar->widgetForAction(bar->ActionFor(dropped)), nullptr) << "the dropped button still shows";
  Stop();
  Start();
  EXPECT_EQ(Frame().ToolBar(128)->ButtonLayout(), want) << "the customised bar was not saved";
}

TEST_F(AppStart, NewDocumentsOpenTheirKindOfWindow) {
  Start();
  Frame().Command(cid::kNewCadDocument)->trigger();
  // Any value other than -1. The new CAM project must set it back to -1, so that a width left from
  // before does not carry over to a later document.
  app->pendingWidth = 5.0;
  Frame().Command(cid::kNewCamProject)->trigger();
  EXPECT_EQ(app->pendingWidth, -1.0);
  const auto names = WindowNames();
  ASSERT_EQ(names.size(), 2u);
  // Only the beginning is compared: 13 characters are "id278 Drawing", 16 are "id469 CamProject".
  // What follows in the title is left open.
  EXPECT_EQ(names[0].substr(0, 13), "id278 Drawing");
  EXPECT_EQ(names[1].substr(0, 16), "id469 CamProject");
  EXPECT_EQ(app->Templates()[0].Extension(), ".kv1");
  EXPECT_EQ(app->Templates()[1].Extension(), ".kv2");
  // The main toolbar stays while the windows come and go.
  Frame().MdiArea()->closeAllSubWindows();
  // Lets the closed windows really go before the idle update decides which toolbars belong to the
  // windows still open.
  QApplication::processEvents();
  Frame().OnIdleUpdateCmdUI();
  EXPECT_EQ(VisibleToolbars(), std::vector<int>{128});
}

TEST_F(AppStart, RecentFilesOpenFromTheFileMenuAndAGoneOneLeavesTheList) {
  Start();
  const std::string rib = dir.Write("w/rib.kv1", "kv1V0.03");
  const std::string job = dir.Write("w/job.kv2", "kv2V0.03");
  app->OpenDocumentFile(rib);
  app->OpenDocumentFile(job);
  Frame().UpdateRecentFileMenu();
  QAction* first = Frame().Command(CVelkorFoamApp::kFirstRecentFileCommand);
  QAction* second = Frame().Command(CVelkorFoamApp::kFirstRecentFileCommand + 1);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(FromQ(first->text()), "&1 " + job);
  // The file opened last stands first, so rib.kv1, opened before job.kv2, has moved to the second
  // place.
  EXPECT_EQ(FromQ(second->text()), "&2 " + rib);
  EXPECT_FALSE(Frame().Command(CVelkorFoamApp::kFirstRecentFileCommand + 2)->isVisible());
  // Closed first: a file still open would only come to the front.
  Frame().MdiArea()->closeAllSubWindows();
  QApplication::processEvents();
  second->trigger();
  EXPECT_EQ(WindowNames().back(), "id278 rib.kv1");
  EXPECT_EQ(app->RecentFiles().Files().front(), rib);
  fs::remove(job);
  // Opening rib.kv1 from the list moved it to the front, so the same second entry now means
  // job.kv2, which has just been deleted. It is reported and dropped from the list, and the
  // restart confirms that the shorter list was saved.
  second->trigger();  // job.kv2 now stands second
  EXPECT_TRUE(ui.Saw("Failure on " + job + "\nFile not found"));
  EXPECT_EQ(app->RecentFiles().Files(), std::vector<std::string>{rib});
  Stop();
  Start();
  EXPECT_EQ(app->RecentFiles().Files(), std::vector<std::string>{rib});
}

TEST_F(AppStart, CrashRecoveryRestoresBackupsUnderFreshNames) {
  Start();
  const std::string backup = dir.Write("w/x.bck1", "kv1V0.03");
  const std::string camBackup = dir.Write("w/job.bck2", "kv2V0.03");
  // One list of chosen files for each of the four file dialogs, the last one empty as when the
  // user cancels. Four commands therefore give three windows.
  ui.openChoices = {{backup}, {backup}, {camBackup}, {}};
  for (int i = 0; i < 4; ++i) Frame().Command(cid::kCrashRecovery)->trigger();
  EXPECT_EQ(WindowNames(), (std::vector<std::string>{"id278 x.bck1.kv1", "id278 x.bck1_1.kv1",
                                                     "id469 job.bck2.kv2"}));
  // The backup is opened through a copy with the document's extension added. The first copy is
  // x.bck1.kv1; as that name is taken the second time, a number is put in and it becomes
  // x.bck1_1.kv1. The backup keeps its contents.
  EXPECT_EQ(dir.Read("w/x.bck1_1.kv1"), "kv1V0.03");
  EXPECT_EQ(dir.Read("w/x.bck1"), "kv1V0.03");
  ASSERT_FALSE(ui.fileRequests.empty());
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, ".bck1");
  ASSERT_EQ(ui.fileRequests[0].filters.size(), 2u);
  EXPECT_EQ(ui.fileRequests[0].filters[1].patterns, std::vector<std::string>{"*.bck2"});
}

TEST_F(AppStart, AfterACrashTheRescuedDrawingsOpenInThisOneCopy) {
  const std::string a = dir.Write("w/a_recovered.kv1", "kv1");
  const std::string b = dir.Write("w/b_recovered.kv2", "kv2");
  const std::string log = dir.Write("log.txt", "report");
  // The problem seen, no new names, no mail, re-open the drawings.
  ui.answers = {Answer::Ok, Answer::No, Answer::No, Answer::Yes};
  // The switch is followed by the report and then by the rescued files. The answers queued above
  // are used up in the order in which the questions appear, so a new question at this stage would
  // shift all that follow.
  Start({"--after-crash", log, a, b});
  EXPECT_TRUE(ui.Saw("paths of your open documents"));
  EXPECT_TRUE(ui.Saw("Restart Velkor Foam and re-open current drawings?"));
  // The crashed copy asked nothing: its two questions come at the restart, first.
  ASSERT_GE(ui.Texts().size(), 4u);
  EXPECT_EQ(ui.Texts()[0], platform::LoadText(platform::text_id::kExecutionProblem));
  EXPECT_EQ(ui.Texts()[1], platform::LoadText(platform::text_id::kSaveModifiedQuestion));
  EXPECT_EQ(ui.messages[1].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui.Texts().back(), platform::LoadText(platform::text_id::kRestartQuestion));
  EXPECT_EQ(WindowNames(), (std::vector<std::string>{"id278 a_recovered.kv1", "id469 b_recovered.kv2"}));
  // The rescued files were opened by the recovery question. They must not remain as ordinary
  // command line files as well, or they would be opened a second time.
  EXPECT_TRUE(app->CommandLineFiles().empty());
}

TEST_F(AppStart, TheMachiningSimulatorReadsTheHandedOverBlock) {
  Start();
  const std::string name = "VelkorTestSim" + std::to_string(::getpid());
  // The receiving program is a separate process and learns from these two variables which block to
  // read and where to write what it found. They must be set before it is started.
  ScopedEnv block("VELKOR_RECEIVER_BLOCK", name);
  ScopedEnv out("VELKOR_RECEIVER_OUT", dir.File("received.txt"));
  const std::string savedProgram = ProgramFolder;
  // The viewer is looked for in the program folder, so that folder is pointed at the place of the
  // test receiver and put back at the end.
  ProgramFolder = platform::paths::Parent(VELKOR_TEST_RECEIVER) + "/";
  platform::ByteWriter packet;
  packet.WriteBytes("abcde", 5);
  EXPECT_EQ(app->Run3DViewer(packet, name, "velkor_test_receiver"), 1);
  // The hand-over empties the packet. The bytes now live in the shared block, which the program
  // keeps until the release timer or a later hand-over frees it, as the receiver may not have read
  // it yet.
  EXPECT_EQ(packet.Size(), 0u);
  EXPECT_EQ(app->KeptMappingCount(), 1u);
  EXPECT_TRUE(app->ReleaseTimerActive());
  // The receiver runs on its own, so its output is awaited for up to ten seconds. It then reports
  // the length and the bytes: "ok 5" and "abcde".
  QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir.File("received.txt")), 10000);
  EXPECT_EQ(dir.Read("received.txt"), "ok 5\nabcde");

  // The block is still held: another program holding the name refuses a new one.
  {
    SharedMemoryBlock foreign;
    const std::string otherName = name + "b";
    // Takes the name before the program can. Creating a block under a name already in use must be
    // refused and reported, and not write into the block that is there.
    ASSERT_EQ(foreign.Create(otherName, {}), SharedMemoryBlock::Result::Ok);
    platform::ByteWriter again;
    again.WriteU8(1);
    EXPECT_EQ(app->Run3DViewer(again, otherName, "velkor_test_receiver"), 0);
    EXPECT_TRUE(ui.Saw("owned by another application"));
  }
  // A new hand-over releases the old block first; a missing program is reported.
  platform::ByteWriter third;
  third.WriteU8(1);
  EXPECT_EQ(app->Run3DViewer(third, name, "Pralto.exe"), 0);
  EXPECT_TRUE(ui.Saw("Impossible to run the file '" + ProgramFolder + "Pralto.exe'"));
  // One and not two: the block of the first hand-over was released before the new one was made.
  // The new one is kept although its viewer could not be started.
  EXPECT_EQ(app->KeptMappingCount(), 1u);
  app->ReleaseSimulatorMappings();
  std::vector<uint8_t> data;
  // Once released, the block can no longer be found under its name, and with nothing left to
  // release the timer has stopped.
  EXPECT_FALSE(ReadSharedMemoryBlock(name, data));
  EXPECT_FALSE(app->ReleaseTimerActive());
  // An empty packet makes no block and starts nothing.
  platform::ByteWriter empty;
  EXPECT_EQ(app->Run3DViewer(empty, name, "velkor_test_receiver"), 0);
  EXPECT_EQ(ui.Texts().back(), "Impossible to communicate with the Viewer, system problem");
  EXPECT_EQ(app->KeptMappingCount(), 0u);
  EXPECT_FALSE(ReadSharedMemoryBlock(name, data));
  ProgramFolder = savedProgram;
}

TEST_F(AppStart, WithoutTheCuttingSimulatorOnlyTheScrambledCopyIsMade) {
  Start();
  const std::string gcode = dir.Write("F/Exch0.bin", "G1 X1\n");
  EXPECT_EQ(app->StartCuttingSimulator(gcode), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(fs::exists(gcode));
  // The six bytes of "G1 X1\n" are found again in number in a file with an E put before its name,
  // while the plain file is gone. With no simulator to start, the result is still 0 and no message
  // appears at this level.
  EXPECT_EQ(dir.Read("F/EExch0.bin").size(), 6u);
}

TEST_F(AppStart, FoamCuttingJobsReachTheCuttingSimulatorWhileTheProgramRuns) {
  Start();
  // Setting a starter returns the one that was installed, so passing null is the way to read it.
  // It has to be put back straight away, because the rest of the test uses it.
  const CuttingSimulatorStarter installed = SetCuttingSimulatorStarter(nullptr);
  ASSERT_TRUE(installed) << "the program installs its simulator starter";
  SetCuttingSimulatorStarter(installed);
  const std::string gcode = dir.Write("F/Exch1.bin", "G1 X1\n");
  EXPECT_EQ(installed(gcode), 0) << "no simulator here: only the scrambled copy";
  EXPECT_EQ(dir.Read("F/EExch1.bin").size(), 6u) << "the job's file went through the program's starter";
  // The message is filled in two steps: the inner call puts in the program's name and the outer
  // one the folder that was searched.
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{platform::FormatText(
                            platform::FormatText(platform::text_id::kCuttingSimulatorMissing, "Quenvar.exe"),
                            ProgramFolder)})
      << "the wizard's user is told what was looked for and where";
  app->ExitInstance();
  // ExitInstance has removed the starter, so the previous one returned here is empty. A starter
  // left behind would refer to a program that no longer exists.
  EXPECT_FALSE(SetCuttingSimulatorStarter(nullptr)) << "gone with the program";
}

// The foam cutting wizard on a small wing, run by the program: its 3D
// preview and simulation buttons without the simulator installed, and the
// placement report where the desktop has no opener.
TEST_F(AppStart, FoamCuttingWizardSaysWhenTheSimulatorIsMissingAndShowsTheReportItself) {
  Start();
  platform::paths::EnsureFolder(dir.File("no opener"));
  // The search path holds only an empty folder, so no desktop opener can be found and the program
  // has to show the report in its own dialog.
  ScopedEnv noOpener("PATH", dir.File("no opener"));
  platform::paths::EnsureFolder(dir.File("archive"));
  CProgetto project(dir.File("archive") + "/", "", 1);
  // The helper uses fatal checks, which end only the helper. The wrapper turns such a failure into
  // the end of this test, so that the wizard is not run on a half-built wing.
  ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(project, {300.0, 300.0}, false));
  CFoamCuttingWizardSheet sheet;
  sheet.project = &project;
  sheet.show();
  sheet.SetActivePage(0);
  auto button = [&sheet](int page, int id) {
    auto* b = sheet.GetPage(page)->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(b, nullptr) << "page " << page + 1 << " button " << id;
    return b;
  };
  auto* available = sheet.GetPage(0)->findChild<QTreeWidget*>(QStringLiteral("id1800"));
  ASSERT_NE(available, nullptr);
  // Selects each wing piece of the list in turn and presses the button that takes it over.
  for (int i = 0; i < available->topLevelItemCount(); ++i) {
    available->setCurrentItem(available->topLevelItem(i));
    available->topLevelItem(i)->setSelected(true);
    button(0, 1802)->click();
  }
  const std::string missing = platform::FormatText(
      platform::FormatText(platform::text_id::kCuttingSimulatorMissing, "Quenvar.exe"), ProgramFolder);
  ui.answers.push_back(Answer::Yes);  // lengths that differ are fine here
  while (sheet.GetActiveIndex() < 5) {
    const int page = sheet.GetActiveIndex();
    // The answer has to be waiting before the step is made, because the question comes up while
    // PressNext is running.
    if (page >= 3) ui.answers.push_back(Answer::No);  // a failed limit test goes on
    sheet.PressNext();
    // The page must have changed. If a question or a failed check held the wizard back, the loop
    // would otherwise go on forever; the recorded texts tell what stopped it.
    ASSERT_NE(sheet.GetActiveIndex(), page) << ::testing::PrintToString(ui.Texts());
    const int now = sheet.GetActiveIndex();
    std::vector<int> simulations;
    // Which buttons start a simulation depends on the page reached: two on the page with index 2,
    // one on each page from index 3 on. The earlier pages have none, and the inner loop is then
    // skipped.
    if (now == 2) simulations = {1020, 1021};
    if (now >= 3) simulations = {1245};
    for (const int id : simulations) {
      ui.messages.clear();
      button(now, id)->click();
      EXPECT_EQ(ui.Texts(), std::vector<std::string>{missing}) << "page " << now + 1 << " button " << id;
    }
  }
  // The report, filled from the installation's template, in the program's page dialog.
  const std::string report = TempFolder + "Report2.htm";
  std::string address;
  QString shown;
  // Notes the address and the text while the dialog is open and then rejects it. If no such dialog
  // comes up, both stay empty and the checks below fail.
  QTimer::singleShot(0, [&address, &shown] {
    if (auto* d = qobject_cast<CDialHtml*>(QApplication::activeModalWidget())) {
      address = d->address;
      shown = d->Browser()->toPlainText();
      d->reject();
    }
  });
  button(5, 1383)->click();
  EXPECT_EQ(address, report);
  EXPECT_TRUE(shown.contains(QStringLiteral("Width (W)"))) << FromQ(shown);
  // Without its template no report is shown, not even the one made before.
  ASSERT_TRUE(std::filesystem::remove(ProgramFolder + "Report2_eng.thtm"));
  address.clear();
  QTimer::singleShot(0, [&address] {
    if (auto* d = qobject_cast<CDialHtml*>(QApplication::activeModalWidget())) {
      address = d->address;
      d->reject();
    }
  });
  ui.messages.clear();
  button(5, 1383)->click();
  // No dialog is expected here, so no modal loop has run the timer yet. It is run now, while the
  // variable it refers to still exists and before the result is checked.
  QApplication::processEvents();
  EXPECT_EQ(address, "");
  ASSERT_EQ(ui.Texts().size(), 1u);
  EXPECT_NE(ui.Texts()[0].find("Report2_eng.thtm"), std::string::npos);
}

TEST(MainFrameToolbars, ModesCombosAndDefaultLayouts) {
  TempDir dir;
  const std::string savedIni = CSettingsFile::DefaultFileName();
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  {
    // The inner block ends the frame's life before the settings file name is put back, so that
    // anything it stores while closing still goes to the test's own file.
    CMainFrame frame;
    frame.show();
    ASSERT_EQ(CMainFrame::ToolbarIds().size(), 10u);
    EXPECT_EQ(frame.ToolbarName(325), "Format");
    EXPECT_EQ(frame.FamilyNames(131), (std::vector<std::string>{"Cam #1", "Modify Cam", "Snap Cam", "Format Cam",
                                                                "Moving starting point"}));
    EXPECT_TRUE(frame.FamilyNames(128).empty());
    EXPECT_EQ(frame.ToolBar(278)->windowTitle(), "Cad #1");

    // The user closes toolbar 278, then toggles it back.
    frame.ShowFrameToolBar(278, 1, true);
    EXPECT_TRUE(frame.ToolBar(278)->isVisible());
    frame.ToolBar(278)->toggleViewAction()->trigger();
    EXPECT_FALSE(frame.ToolBar(278)->isVisible());
    // Closing a bar through its own menu action counts as the user's choice and is stored at once.
    // The fallback 1 shows that the 0 was really written.
    EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#278", 1), 0);
    frame.ShowFrameToolBar(278, -2, false);
    EXPECT_FALSE(frame.ToolBar(278)->isVisible());
    // From hidden and stored as 0, mode -1 with true both shows the bar and stores 1.
    frame.ShowFrameToolBar(278, -1, true);
    EXPECT_TRUE(frame.ToolBar(278)->isVisible());
    EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#278", 0), 1);
    // Mode -3 with false leaves the stored 1 alone, whereas mode 0 with false further down writes
    // 0. A caller that hides a bar only for the moment must not overwrite what the user chose.
    frame.ShowFrameToolBar(278, -3, false);
    EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#278", 0), 1);
    EXPECT_EQ(frame.EnsureFrameToolBar(278), frame.ToolBar(278));
    frame.ShowFrameToolBar(278, 0, false);
    EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#278", 1), 0);
    // Asking for the bar to be there shows it even though 0 is stored, and the earlier check shows
    // that it returns the existing bar instead of making a second one.
    frame.EnsureFrameToolBar(278);
    EXPECT_TRUE(frame.ToolBar(278)->isVisible());
    // Idle with no drawing window: the main toolbar alone.
    frame.OnIdleUpdateCmdUI();
    for (int id : CMainFrame::ToolbarIds()) EXPECT_EQ(frame.ToolBar(id)->isVisible(), id == 128) << id;

    const bool narrow = QGuiApplication::primaryScreen()->geometry().width() < 1024;
    auto* layer = qobject_cast<CComboBoxLayer*>(frame.FormatCombo(325, cid::kLayerPickerSlot));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->width(), narrow ? 200 : 250);
    EXPECT_EQ(layer->GetItemHeight(), 20);
    EXPECT_EQ(frame.FormatCombo(325, cid::kLineColorSlot)->width(), narrow ? 100 : 120);
    EXPECT_EQ(frame.FormatCombo(325, cid::kHatchTransparencySlot)->width(), 80);
    EXPECT_NE(qobject_cast<CComboBoxLayerCam*>(frame.FormatCombo(134, cid::kLayerPickerSlot)), nullptr);
    // The CAM format bar has no picker for the hatch colour, and a slot that a bar lacks gives
    // null.
    EXPECT_EQ(frame.FormatCombo(134, cid::kHatchColorSlot), nullptr);
    frame.ToolBar(295)->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    // Without a given side the bar goes to a side it allows, here the left. With a side given, the
    // bottom is used below although the bar allows only left and right.
    frame.DockControlBarAt(frame.ToolBar(295), std::nullopt, QRect());
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar(295)), Qt::LeftToolBarArea);
    frame.DockControlBarAt(frame.ToolBar(295), Qt::BottomToolBarArea, QRect());
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar(295)), Qt::BottomToolBarArea);
  }
  struct Case {
    int height;
    const char* file;
  };
  // The heights sit on both sides of each limit: 1024 still takes the largest layout and 1023 the
  // middle one, 768 still the middle one and 767 the smallest.
  for (const Case& c : {Case{1200, "L1024"}, Case{1024, "L1024"}, Case{1023, "L768"}, Case{768, "L768"},
                        Case{767, "L600"}, Case{600, "L600"}})
    EXPECT_EQ(CMainFrame::DefaultLayoutFile(c.height), ProgramFolder + "Reg/" + c.file + ".layout") << c.height;
  CSettingsFile::SetDefaultFileName(savedIni);
}

TEST_F(AppStart, TheAirfoilLibraryOpensFromTheMainWindowsFileMenu) {
  Start();
  QAction* entry = Frame().Command(CMainFrame::kAirfoilLibraryCommand);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(FromQ(entry->text()), "Airfoil library...");
  // On a menu of the menu bar, not only reachable by id.
  QMenu* file = nullptr;
  // Walks the top menus for the one that contains this very action. An action can be known by its
  // number and yet appear on no menu, and the user could then not reach it.
  for (QAction* top : Frame().menuBar()->actions())
    if (top->menu() && top->menu()->actions().contains(entry)) file = top->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FromQ(file->title()), "&File");
  std::string seen, library;
  // Starts as true, so that the check below fails when the button is not found at all and not only
  // when it is visible.
  bool okShown = true;
  QString exitText;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    seen = FromQ(dialog->objectName());
    if (auto* ok = dialog->findChild<QPushButton*>("id1")) okShown = ok->isVisible();
    if (auto* path = dialog->findChild<QLineEdit*>("id1276")) library = FromQ(path->text());
    if (auto* cancel = dialog->findChild<QPushButton*>("id2")) {
      exitText = cancel->text();
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
  });
  // Returns only after the timer's lambda has pressed the button with the number 2, which closes
  // the dialog.
  entry->trigger();
  // The library manager: browse mode, whose only way out is "Exit".
  EXPECT_EQ(seen, "id140");
  EXPECT_FALSE(okShown);
  EXPECT_EQ(exitText, "Exit");
  EXPECT_NE(library.find("AirfoilLibrary"), std::string::npos) << library;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every built-in text marked with the language, so that a text shown without
// the mark did not come from the catalogue.
std::string MarkedCatalogue(const std::string& mark) {
  std::string out;
  // The built-in table ends with an entry whose number is negative. Entries with an empty text are
  // left out, as there is nothing to mark.
  for (const auto* e = platform::detail::kBuiltinStrings; e->id >= 0; ++e) {
    if (!*e->text) continue;
    out += std::to_string(e->id) + "\t" + mark;
    for (const char* c = e->text; *c; ++c) {
      // A catalogue has one entry on each line with tabs between the columns. Line ends, tabs and
      // backslashes inside a text are therefore written as two characters; a raw line end would
      // cut the entry in two.
      switch (*c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += *c;
      }
    }
    out += "\n";
  }
  return out;
}

// The texts of the menu bar and of every item below it that are not the
// language names (each named in itself) or file names of the recent list.
std::vector<std::string> MenuTexts(QMenuBar* bar) {
  std::vector<int> ownNames;
  for (const auto& l : startup::Languages()) ownNames.push_back(l.menuCommand);
  std::vector<std::string> texts;
  // Held in a std::function so that the lambda can call itself for submenus of any depth.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      // Hidden entries are skipped along with separators. That leaves out the unused places of the
      // recent files, which have no translated text.
      if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
      bool own = false;
      // The language entries are recognised by their object name, "id" followed by the command
      // number, because their text is the same in every language and cannot be told from an
      // untranslated one.
      for (int id : ownNames) own = own || a->objectName() == QStringLiteral("id%1").arg(id);
      if (own) continue;
      texts.push_back(FromQ(a->text()));
      if (a->menu()) walk(a->menu());
    }
  };
  for (QAction* top : bar->actions()) {
    texts.push_back(FromQ(top->text()));
    if (top->menu()) walk(top->menu());
  }
  return texts;
}

TEST_F(AppStart, TheStoredLanguageShowsTheMenusInItsTextsWithItsDateFormatAndHelp) {
  struct Case {
    int code;
    const char* file;
    const char* mark;
    const char* dateFormat;
    const char* contextHelp;
    const char* qtCancel;  // Qt's own standard button
  };
  const Case cases[] = {
      {2, "install/Languages/VelkorFoam_de.tsv", "[de] ", "%d %B %Y", "cshelp_de.txt", "Abbrechen"},
      {0, "install/Languages/VelkorFoam_it.tsv", "[it] ", "%d %B %Y", "cshelp_it.txt", "Annulla"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    dir.Write(c.file, MarkedCatalogue(c.mark));
    // The code is written to the profile before the start, as an earlier session would have left
    // it. The program then has no reason to ask, which the count of 0 questions at the end
    // confirms.
    platform::SetProfile(std::make_unique<platform::ProfileStore>(env.profilePath));
    platform::Profile()->WriteInt("Impostazioni", "CodLingua", c.code);
    Start();
    EXPECT_EQ(app->LanguageCode(), c.code);
    const auto texts = MenuTexts(Frame().menuBar());
    ASSERT_GT(texts.size(), 10u);
    // Searching backwards from position 0 finds the mark only at the very start of the text, so
    // this is a test for a prefix. A text with the mark further in would fail.
    for (const std::string& t : texts) EXPECT_EQ(t.rfind(c.mark, 0), 0u) << "not translated: " << t;
    EXPECT_EQ(DateFormat, c.dateFormat);
    EXPECT_EQ(ContextHelpTopicsFile, c.contextHelp);
    // This text comes from Qt and not from the program's catalogue, so it is translated only if
    // the start also loaded Qt's own translation for the language.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), c.qtCancel)
        << "Qt's translations are Debian's qt6-translations-l10n";
    Stop();
  }
  EXPECT_EQ(languageQuestions, 0);
}

TEST_F(AppStart, TheShellsDialogsShowTheirLongerTranslatedTextsWhole) {
  // Every text longer by a German word, as translations often are.
  dir.Write("install/Languages/VelkorFoam_de.tsv", MarkedCatalogue("Schaumstoffblockabmessungen "));
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.profilePath));
  platform::Profile()->WriteInt("Impostazioni", "CodLingua", 2);
  Start();
  CUnitsOfMeasure units;
  // Declared before the dialogs, so it is destroyed after them: the working dialog is given its
  // address.
  int stop = 0;
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.push_back(std::make_unique<CLanguageDialog>());
  dialogs.push_back(std::make_unique<CUnitsOfMeasureDialog>(units));
  dialogs.push_back(std::make_unique<WorkingDialog>(&stop, nullptr, platform::text_id::kLoadingInProgress,
                                                    platform::text_id::kLoadingInProgress));
  for (auto& d : dialogs) {
    // The dialog has to be shown and its events handled first, because only then has the layout
    // given the widgets the sizes that are measured for cut-off texts.
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(controls::ClippedTexts(*d), std::vector<std::string>{}) << FromQ(d->objectName());
    d->hide();
  }
}

// Under German the help shows the German pages the build makes beside the
// English ones: the manual, a dialog's topic and a field's popup.
TEST_F(AppStart, UnderGermanTheHelpShowsTheGermanPagesAndPopups) {
  dir.Write("install/Languages/VelkorFoam_de.tsv", MarkedCatalogue("[de] "));
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.profilePath));
  platform::Profile()->WriteInt("Impostazioni", "CodLingua", 2);
  Start();
  ASSERT_EQ(app->LanguageCode(), 2);
  const std::string savedFolder = ProgramFolder, savedContext = ContextHelpFile;
  // The help file is looked for in the program folder. Pointing it to the build folder after the
  // start makes the German pages available there, while the rest of the program stays in the test
  // installation.
  ProgramFolder = std::string(VELKOR_BINARY_DIR) + "/";
  ContextHelpFile = ProgramFolder + "cshelp_de.chm";
  struct Case {
    std::function<void()> ask;
    const char* page;
    const char* text;
  };
  const Case cases[] = {
      {[&] { Frame().Command(cid::kHelpManual)->trigger(); }, "index.htm", "VelkorFoam-Hilfe"},
      {[&] { app->WinHelp(0x20000 + 504, true); }, "AUG.60.011.htm", "Neues CAM-Projekt :"},
      {[&] { app->ShowHelpTopic(130); }, "AUG.70.001.htm", "Gewähltes Projekt klonen"},
      {[&] { app->WinHelp(0x20000 + 219, true); }, "dialog_219.htm", "Gewünschten Wert eingeben"},
  };
  for (const auto& c : cases) {
    c.ask();
    controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
    ASSERT_NE(viewer, nullptr) << c.page;
    const std::string file = viewer->CurrentFile();
    EXPECT_EQ(platform::paths::FileName(file), c.page);
    // The pages lie in a folder named after the help file. This tells the German page from the
    // English one, since both have the same file name.
    EXPECT_EQ(platform::paths::FileName(platform::paths::Parent(file)), "velkorfoam_help_de") << file;
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QString::fromUtf8(c.text))) << c.page;
  }
  controls::help::CurrentHelpViewer()->close();

  // The "?" popup of a field reads the German popups file.
  CDialInputValue prompt;
  EXPECT_TRUE(prompt.windowFlags() & Qt::WindowContextHelpButtonHint);
  // The address joins the help file and the topics file with "::/", as for pages. The popup is
  // then read back from Qt's tooltip text.
  ASSERT_TRUE(context_help::ShowPopup(ContextHelpFile + "::/" + ContextHelpTopicsFile,
                                      controls::help::ControlTopic(CDialInputValue::kTemplateId, CDialInputValue::kEditId),
                                      QPoint(10, 10), &prompt));
  EXPECT_TRUE(QToolTip::text().startsWith(QString::fromUtf8("Geben Sie hier den Wert ein"))) << FromQ(QToolTip::text());
  QToolTip::hideText();
  ProgramFolder = savedFolder;
  ContextHelpFile = savedContext;
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

TEST_F(AppStart, AStoredLanguageWithoutItsCatalogueStartsInEnglishWithNoMessage) {
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.profilePath));
  platform::Profile()->WriteInt("Impostazioni", "CodLingua", 4);  // Espanol, not installed
  Start();
  EXPECT_TRUE(ui.messages.empty());
  const auto texts = MenuTexts(Frame().menuBar());
  ASSERT_FALSE(texts.empty());
  // The catalogue for the stored code is absent, and the built-in texts are shown as they are,
  // with no mark and no message.
  EXPECT_EQ(texts.front(), "&File");
  EXPECT_EQ(platform::LoadText(platform::text_id::kFrameLanguage), "Language");
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel") << "Qt's own texts stay English too";
}

TEST_F(AppStart, ALanguageSwitchStoresTheCodeAndFreesTheInstanceLock) {
  // The switch needs a catalogue for the new language; without one it is refused and nothing
  // restarts. A single line is enough.
  dir.Write("install/Languages/VelkorFoam_fr.tsv", "63921\tRelancer Velkor Foam ?\n");
  env.programFile = VELKOR_TEST_RECEIVER;  // a program that starts
  Start();
  Frame().Command(cid::kLanguageFrench)->trigger();  // Francais
  EXPECT_EQ(app->LanguageCode(), 3);
  EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodLingua", -1), 3);
  // A second lock on the same folder can be taken only once the running program has let go of its
  // own. The new copy would otherwise find this one and end at once.
  SingleInstanceLock next(dir.File("run"));
  EXPECT_TRUE(next.Acquire());
}

TEST_F(AppStart, ALanguageSwitchStartsTheProgramAgainWithItsArgumentsAndCloses) {
  dir.Write("install/Languages/VelkorFoam_de.tsv", "63921\tVelkor Foam neu starten?\n");
  env.programFile = VELKOR_TEST_RECEIVER;
  // The first three entries tell the receiver what to do: record, into which file, and which lock
  // folder to try. The last two are what it writes down, chosen because a shell would split the
  // blank and act on the dollar sign and the semicolon.
  env.restartArguments = {"record-args", dir.File("restart.txt"), dir.File("run"), "a b", "$HOME;x"};
  Start();
  Frame().show();
  Frame().Command(cid::kLanguageGerman)->trigger();
  EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodLingua", -1), 2);
  // The stand-in writes what it was given once it has started.
  for (int i = 0; i < 500 && !fs::exists(dir.File("restart.txt")); ++i) QTest::qWait(10);
  std::ifstream in(dir.File("restart.txt"));
  std::string recorded((std::istreambuf_iterator<char>(in)), {});
  // The new copy may take the instance lock; the arguments came as a list, untouched by a shell.
  EXPECT_EQ(recorded, "lock=1\na b\n$HOME;x\n");
  EXPECT_FALSE(Frame().isVisible());
}

TEST_F(AppStart, ARestartThatCannotStartKeepsThisCopyRunning) {
  dir.Write("install/Languages/VelkorFoam_de.tsv", "63921\tVelkor Foam neu starten?\n");
  // Nothing lies at this path, so the start of the new copy fails. This copy must then keep its
  // window and take or hold the instance lock, which the last check shows by failing to acquire
  // it.
  env.programFile = dir.File("no-such-program");
  Start();
  Frame().show();
  ui.messages.clear();
  Frame().Command(cid::kLanguageGerman)->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("no-such-program"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(Frame().isVisible());
  SingleInstanceLock next(dir.File("run"));
  EXPECT_FALSE(next.Acquire());
}

TEST_F(AppStart, ALanguageWithoutItsTextsIsReportedAndNothingRestarts) {
  Start();
  const int before = app->LanguageCode();
  ui.messages.clear();
  Frame().Command(cid::kLanguageGerman)->trigger();  // Deutsch, whose catalogue is not installed
  ASSERT_EQ(ui.messages.size(), 1u);
  // The message names the language that was asked for and says which one stays. Neither the
  // running code nor the one in the profile may change, or the next start would look for texts
  // that are not there.
  EXPECT_NE(ui.messages[0].text.find("Deutsch are not installed"), std::string::npos) << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("stays in English"), std::string::npos);
  EXPECT_EQ(app->LanguageCode(), before);
  EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodLingua", -1), before);
  // Still running: the instance lock is held and the window is there.
  SingleInstanceLock next(dir.File("run"));
  EXPECT_FALSE(next.Acquire());
  EXPECT_TRUE(Frame().isVisible() || !Frame().isHidden());
}

TEST_F(AppStart, ACommandThatThrowsIsReportedAndTheProgramGoesOn) {
  Start();
  // The time of the last report is shared by the process. It is reset before and after, so that
  // this report does not depend on one made shortly before, nor affect the next test.
  ResetCaughtExceptionReportTime();
  ClearTraceLog();
  // Replaces the maker of drawing windows with one that throws. It is removed again as soon as the
  // command has run, since it would otherwise stay in place for every later document.
  SetDocumentFactory(1, [](QMdiArea&, const std::string&) -> QMdiSubWindow* { throw std::runtime_error("boom"); });
  Stop();
  Start();
  ui.answers = {Answer::Ok, Answer::No};
  Frame().Command(cid::kNewCadDocument)->trigger();
  SetDocumentFactory(1, {});
  const auto lines = TraceLines();
  ASSERT_GE(lines.size(), 2u);
  // The command's name is traced first and the exception's text after it, as the last two lines.
  // Earlier lines from the start are allowed and not compared.
  EXPECT_EQ(lines[lines.size() - 2], "CMainFrame::OnCommand");
  EXPECT_EQ(lines.back(), "Exception: boom");
  EXPECT_TRUE(ui.Saw("The application reported an execution problem."));
  ResetCaughtExceptionReportTime();
}

// Another program of the family hands a file over: the path in the block
// "NomeFileDaAprire", then message 1025 on the instance socket, answered
// once the file is open; a path that is gone still brings the window up.
TEST_F(AppStart, TheSplashShowsWhileStartingAndGoesWhenTheMainWindowIsUp) {
  bool splashWhileLoading = false;
  // This hook runs in the middle of the start, so it can see whether the splash window exists at
  // that moment. It has to be set before Start.
  env.loadCommands = [&] { splashWhileLoading = CSplashWindow::Current() != nullptr; };
  Start();
  EXPECT_TRUE(splashWhileLoading);
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(app->StartupComplete());
}

TEST_F(AppStart, AnotherProgramHandsAFileThroughTheBlockAndTheMessage) {
  Start();
  const std::string drawing = dir.Write("w/rib.kv1", "kv1V0.03");
  SharedMemoryBlock block;
  // The call comes back once the file has been opened and answered, so the window is checked at
  // once, unlike the hand-over from a second copy, where the test has to wait.
  ASSERT_TRUE(HandFileToInstance(app->InstanceLock().SocketPath(), drawing, block));
  EXPECT_EQ(WindowNames(), std::vector<std::string>{"id278 rib.kv1"});
  EXPECT_TRUE(Frame().windowFlags() & Qt::WindowStaysOnTopHint);
  // The sender still holds its block; the next hand-over makes a new one.
  EXPECT_TRUE(block.IsValid());
  // The name of the block can be used by one holder at a time, so the sender gives its block up
  // before the next hand-over.
  block.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!(Frame().windowFlags() & Qt::WindowStaysOnTopHint), 3000);
  ASSERT_TRUE(HandFileToInstance(app->InstanceLock().SocketPath(), dir.File("w/gone.kv1"), block));
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(Frame().windowFlags() & Qt::WindowStaysOnTopHint);
  // No receiver: the block is not left behind.
  SharedMemoryBlock unheard;
  block.Release();
  EXPECT_FALSE(HandFileToInstance(dir.File("run/nobody.sock"), drawing, unheard, 500));
  EXPECT_FALSE(unheard.IsValid());
  EXPECT_FALSE(ReadHandOverPath());
  EXPECT_TRUE(ui.messages.empty());
}

// A stand-in for the companion CAD program: reads each hand-over's block
// while the sender waits, and answers.
class FakeCompanion {
 public:
  explicit FakeCompanion(const std::string& socketPath) {
    // The access option applies to sockets created afterwards, so it is set before listening
    // starts.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    EXPECT_TRUE(server.listen(QString::fromStdString(socketPath)));
    QObject::connect(&server, &QLocalServer::newConnection, [this] {
      QLocalSocket* socket = server.nextPendingConnection();
      QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
        // Data that is no window message is ignored without an answer. For a real one the block is
        // read before the answer is written, because the sender may release it as soon as it is
        // answered.
        if (!ParseWindowMessage(socket->readAll().toStdString())) return;
        if (auto path = ReadHandOverPath()) received.push_back(*path);
        socket->write("1\n");
        socket->flush();
      });
    });
  }
  QLocalServer server;
  std::vector<std::string> received;
};

TEST_F(AppStart, TheCompanionHandOverKeepsItsBlocksApartFromTheSimulators) {
  Start();
  const std::string simulatorName = "VelkorTestSimApart" + std::to_string(::getpid());
  SharedMemoryBlock simulator;
  const std::vector<uint8_t> packet = {1, 2, 3};
  ASSERT_EQ(simulator.Create(simulatorName, packet), SharedMemoryBlock::Result::Ok);
  // Ownership of the block moves to the program, which from now on decides when it is released.
  app->KeepSimulatorMapping(std::move(simulator));

  FakeCompanion companion(dir.File("run/Ormalt.sock"));
  CSiblingCadLink link;
  link.socketPath = dir.File("run/Ormalt.sock");
  // No installed program can be found, so being available can only come from the companion
  // listening on the socket.
  link.findExecutable = [] { return std::string(); };
  link.startProgram = [](const std::string&, const std::vector<std::string>&) {
    ADD_FAILURE() << "no program is started while the companion runs";
    return false;
  };
  EXPECT_EQ(link.IsAvailable(), 1);
  std::vector<uint8_t> data;
  for (const char* name : {"/w/a.kv1", "/w/b.kv1"}) {
    link.SendFile(name);
    // Still one after the second file: each hand-over replaces the block of the one before, while
    // the simulator's block is counted and kept separately.
    EXPECT_EQ(app->HandOverMappingCount(), 1u);
    EXPECT_TRUE(app->ReleaseTimerActive());
    // The simulator's block is still there for its reader.
    EXPECT_TRUE(ReadSharedMemoryBlock(simulatorName, data));
  }
  EXPECT_EQ(companion.received, (std::vector<std::string>{"/w/a.kv1", "/w/b.kv1"}));
  app->ReleaseHandOverMappings();
  EXPECT_EQ(app->KeptMappingCount(), 1u);
  EXPECT_TRUE(ReadSharedMemoryBlock(simulatorName, data));
  // The other direction: releasing the simulator's blocks leaves the waiting hand-over readable,
  // just as releasing the hand-over before left the simulator's block.
  link.SendFile("/w/c.kv1");
  app->ReleaseSimulatorMappings();
  EXPECT_EQ(app->HandOverMappingCount(), 1u);
  EXPECT_EQ(ReadHandOverPath(), "/w/c.kv1");
  EXPECT_FALSE(ReadSharedMemoryBlock(simulatorName, data));
}

TEST(SiblingCadLink, WithoutARunningCompanionItIsStartedOrTheFileOpened) {
  TempDir dir;
  // The companion's settings are looked up under the configuration folder. Pointing that to the
  // test folder keeps an installation on the developer's machine from influencing the result.
  ScopedEnv config("XDG_CONFIG_HOME", dir.Path());
  CSiblingCadLink link;
  link.socketPath = dir.File("Ormalt.sock");
  std::vector<std::string> started, opened;
  link.startProgram = [&](const std::string& program, const std::vector<std::string>& arguments) {
    started.push_back(program);
    // Program and arguments go into one list, so a single comparison shows both, including where
    // one argument ends and the next begins.
    started.insert(started.end(), arguments.begin(), arguments.end());
    return true;
  };
  link.openDocument = [&](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  // Nobody listens on the socket and no settings file names a program, so the link is not
  // available. The file is then opened as a document instead of being lost.
  EXPECT_EQ(link.IsAvailable(), 0);
  link.SendFile("/w/rib one.kv1");
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(opened, std::vector<std::string>{"/w/rib one.kv1"});
  // The settings file now names the program, which is enough for the link to count as available
  // without the program running. The next file starts it, and the count of opened documents stays
  // at one.
  dir.Write("OrmaltTeam software/OrmaltPro.ini", "[Installazione]\nExeFileName=/opt/Ormalt Pro/Ormalt\n");
  EXPECT_EQ(link.IsAvailable(), 1);
  link.SendFile("/w/rib one.kv1");
  // The path is one argument of its own, whatever blanks it holds.
  EXPECT_EQ(started, (std::vector<std::string>{"/opt/Ormalt Pro/Ormalt", "/w/rib one.kv1"}));
  EXPECT_EQ(opened.size(), 1u);
}
