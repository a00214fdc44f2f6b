/*
 * Starts the drawing program inside the test process, from an installation in a temporary folder,
 * and drives its CAD window through typed words, keys, menu actions, clicks and modal dialogs.
 * CadWindowStart prepares the environment and resets the process-wide settings afterwards; the
 * fixtures derived from it open a drawing made on the spot or a copied golden file, and their
 * tests then compare files, messages, pixels or view state. User answers and file choices are
 * queued in the recording interaction before the action that asks for them. Modal dialogs are
 * answered by a timer armed before the call that blocks. BarFixture and PaintFixture need no
 * program and work on a document and its view widget alone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "app/app_startup.h"
#include "platform/paths.h"
#include "controls/help_viewer.h"
#include "controls/testing/shipped_help.h"
#include "app/main_frame.h"
#include "app/print_layout.h"
#include "app/print_preview.h"
#include "app/printer_list.h"
#include "app/printing.h"
#include "app/program_globals.h"
#include "app/single_instance.h"
#include "app/status_bar_ex.h"
#include "app/tests/test_installation.h"
#include "app/crash_report.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "drawing_view/core_commands.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "drawing_window/cad_print.h"
#include "cad_window/cad_window_install.h"
#include "drawing_view/clipboard_scratch.h"
#include "drawing_window/format_combos.h"
#include "cad_window/tests/cad_test_support.h"
#include "controls/buttons.h"
#include "controls/toolbar.h"
#include "drawing_window/tests/ezdxf_writer.h"
#include "drawing/cad_drawing.h"
#include "drawing/tests/drawing_test_support.h"
#include "drawing/compressed_stream.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/memory_file.h"
#include "drawing/undo_manager.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_table.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/ui/command_aliases.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/ui/drafting_bar.h"
#include "drawing_view/user_scripts.h"
#include "drawing_view/view_commands.h"
#include "dxf/dxf_drawing.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "imaging/image.h"
#include "platform/byte_stream.h"
#include "platform/command_ids.h"
#include "platform/csv_record.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/ui/managers/layers_manager_dialog.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace cid = platform::command_id;

namespace fs = std::filesystem;
using drawing_view::DraftingMode;
using drawing_window::testing::AddLine;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// Reads in binary mode, so two results can be compared as the exact bytes on disk. A file that
// cannot be opened gives an empty string, not an error; SetUp relies on this to notice a missing
// ini file.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program started from a test installation with the CAD window installed.
class CadWindowStart : public ::testing::Test {
 protected:
  // Builds the temporary installation and fills env, but starts no program: a test can still
  // change env or the installed files before it creates app.
  void SetUp() override {
    // Taken before anything in the test can change the process-wide default name, so that TearDown
    // can put it back for the next test.
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    const std::string ini = ReadText(dir.File("install/VelkorFoam.ini"));
    // A fatal failure in SetUp makes the test framework skip the test body, while TearDown still
    // runs and restores the shared state.
    ASSERT_FALSE(ini.empty()) << "the installation's VelkorFoam.ini is missing";
    // The test's options follow the shipped ones in the same file. The grid size of 25 and the two
    // extra polar angles, 0.5 and 1.0, are the values that the first test expects to find in the
    // settings after the start.
    dir.Write("install/VelkorFoam.ini", ini +
                                            "\n[Options]\nGridSizeX=25\nNum_PolarSnapAltriAngoli=2\n"
                                            "PolarSnapAltriAngoli#0=0.5\nPolarSnapAltriAngoli#1=1.0\n");
    // Both hooks replace steps at which a start would wait for a user. The language number
    // returned here is the one the Cancel case of the program-end test expects to be still in
    // force.
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    InstallCadWindow(env);
  }
  // The program is destroyed first, while the settings and the profile are still in place. The
  // rest resets state that belongs to the process and not to the fixture; without it a later test
  // would inherit this one's grid, tolerance, document factory or working folder.
  void TearDown() override {
    app.reset();
    SetDocumentFactory(1, {});
    CCompressedStream::SetMessagePump({});
    TheCadCamSettings() = CadCamSettings();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }
  // The user's own ini file, separate from the one in the install folder. Tests look here for what
  // a start or an exit has written.
  std::string UserIni() const { return dir.File("data/VelkorFoam/VelkorFoam.INI"); }

  // Members are destroyed in reverse order, so app goes before env and ui, and the temporary
  // folder goes after them. Keep app declared below the objects it works with.
  TempDir dir;
  RecordingUserInteraction ui;
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

TEST_F(CadWindowStart, StartUpLoadsTheOptionsAndExitSavesThem) {
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  const CadCamSettings& s = TheCadCamSettings();
  EXPECT_DOUBLE_EQ(s.gridSizeX, 25.0);
  ASSERT_EQ(s.extraPolarAngles.GetSize(), 2);
  EXPECT_DOUBLE_EQ(s.extraPolarAngles[1].x, 1.0);
  // The wing options' tolerance replaces the record's.
  EXPECT_DOUBLE_EQ(s.tollUnits, CurrentWingSettings().TollMM);
  // After the start the old count key holds a marker in the user's file; the exit then writes the
  // real count under the key that ends in 2. Both halves are checked because the angles must
  // survive the change of key.
  EXPECT_EQ(CSettingsFile(UserIni()).GetInt("Options", "Num_PolarSnapAltriAngoli", 0), kRetiredCountMarker);
  // Changed in memory alone. The value can reach the ini file just through ExitInstance, so the
  // read below proves that the exit saves the settings.
  TheCadCamSettings().gridSizeY = 7.5;
  app->ExitInstance();
  CSettingsFile saved(UserIni());
  EXPECT_EQ(saved.GetInt("Options", "Num_PolarSnapAltriAngoli2", 0), 2);
  EXPECT_DOUBLE_EQ(saved.GetDouble("Options", "GridSizeY", 0), 7.5);
}

// Only the installation: the user's home, data and documents folders are empty.
TEST_F(CadWindowStart, AFirstStartInAnEmptyHomeHasTheShippedLinetypesCommandsShortcutsAndAliases) {
  // These overrides have to be in place before the program is created, since it works out the
  // user's folders from them. They last until the test body ends.
  const platform::testing::ScopedEnv home("HOME", dir.File("home"));
  const platform::testing::ScopedEnv data("XDG_DATA_HOME", dir.File("home/.local/share"));
  const platform::testing::ScopedEnv config("XDG_CONFIG_HOME", dir.File("home/.config"));
  const platform::testing::ScopedEnv documents("XDG_DOCUMENTS_DIR", dir.File("home/Documents"));
  fs::create_directories(dir.File("home"));
  // With both base folders empty, the program has to derive them from the environment variables
  // above. The aliases path checked further down, under home/.local/share, shows that it did.
  env.documentsBase.clear();
  env.dataBase.clear();
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  // The streamed text is evaluated just when the expectation fails, which means that there is at
  // least one message, so index 0 exists whenever it is read.
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;

  CDocCad d;
  ASSERT_TRUE(d.OnNewDocument());
  const drawing::LinetypeTable& linetypes = *d.Drawing().GetCollection()->GetLinetypes();
  // The expected pattern length of each family. The names ending in 2 are half the plain pattern
  // and those in X2 twice it: Dashed is 15, Dashed2 is 7.5 and DashedX2 is 30; CenterX2 is 64
  // against 32 for Center.
  const struct {
    const char* name;
    double period;
  } families[] = {{"Dashed", 15}, {"Dashed2", 7.5}, {"DashedX2", 30}, {"Dotted", 3},  {"DashDot", 16.5},
                  {"Center", 32}, {"Hidden", 7.5},  {"Phantom", 40},   {"CenterX2", 64}};
  for (const auto& f : families) {
    const drawing::Linetype* lt = linetypes.GetByName(f.name);
    ASSERT_NE(lt, nullptr) << f.name;
    EXPECT_EQ(lt->solid, 0) << f.name;
    EXPECT_DOUBLE_EQ(lt->patternLength, f.period) << f.name;
  }
  ASSERT_NE(linetypes.GetByName("Continuous"), nullptr);
  EXPECT_EQ(linetypes.GetByName("Continuous")->solid, 1);

  // The hatch library: a new drawing copies its first 11 styles, each with a
  // family the library lists and lines that advance.
  const drawing::HatchStyleTable& library = ProgramHatchStyles();
  ASSERT_GE(library.GetCount(), 11);
  EXPECT_EQ(library.GetFamilies().GetSize(), 3);
  const drawing::HatchStyleTable& hatches = *d.Drawing().GetCollection()->GetHatchStyles();
  ASSERT_EQ(hatches.GetCount(), 11);
  for (int i = 0; i < hatches.GetCount(); ++i) {
    const drawing::HatchStyle* style = hatches.GetAt(i);
    EXPECT_FALSE(style->lines.empty()) << style->name;
    bool listed = false;
    // Find reports through its second argument whether the family is in the library's list. The
    // flag starts as false for each style, so a result cannot carry over from the one before.
    library.GetFamilies().Find(style->family, listed);
    EXPECT_TRUE(listed) << style->name << ": " << style->family;
  }
  drawing::HatchStyle* brick = nullptr;
  ASSERT_GE(hatches.FindByName("Brick", &brick), 0);
  ASSERT_EQ(brick->lines.size(), 2u);
  EXPECT_DOUBLE_EQ(brick->lines[1].linetype.patternLength, 12.0);

  const CommandTable& commands = TheCommandTable();
  const std::string installed = ReadText(dir.File("install/CadComm.cmd"));
  // The command file has one command to a line, so the number of newlines must equal the size of
  // the table. This needs a newline after the last command too: a last line without one would be
  // loaded but not counted.
  EXPECT_EQ(commands.Count(), std::count(installed.begin(), installed.end(), '\n'));
  EXPECT_GE(commands.Find("AI_SELALL_AL"), 0);
  const auto& keys = TheKeyShortcutTable().Map();
  EXPECT_EQ(keys.at("Ctrl+Z"), "U");
  // A shortcut bound to a word that the command table lacks would do nothing when pressed. The
  // loop names the key in the failure text.
  for (const auto& [key, command] : keys) EXPECT_GE(commands.Find(command), 0) << key;
  // The aliases file reaches the user's folder; each alias names a command of the table.
  const std::string aliases = dir.File("home/.local/share/VelkorFoam/Ormalt.als");
  int count = 0;
  ASSERT_EQ(ReadCsvFile(aliases, OpenFailureReport::Always,
                        [&](std::string& record, CCsvRecord& parser) {
                          std::string command, alias;
                          // A fatal assertion inside this callback leaves the callback for the
                          // current record alone; the reading of the file and the test itself go
                          // on.
                          ASSERT_TRUE(parser.NextString(record, command) && parser.NextString(record, alias));
                          EXPECT_GE(commands.Find(command), 0) << command;
                          // An alias must not be a command name itself, otherwise one typed word
                          // could mean two things.
                          EXPECT_LT(commands.Find(alias), 0) << alias;
                          ++count;
                        }),
            CsvFileResult::Read);
  // Guards the checks in the callback, which would pass without having run if the file were empty.
  // The next line then demands as many loaded aliases as records read, so none was dropped on
  // loading.
  EXPECT_GT(count, 10);
  EXPECT_EQ(TheCommandAliases().Maps().aliasToCommand.size(), static_cast<size_t>(count));
  EXPECT_EQ(TheCommandAliases().Lookup("E", false), "ERASE");
  app->ExitInstance();
}

TEST_F(CadWindowStart, StartUpReadsTheUserCommandsShortcutsCommandTableAndAliases) {
  // The installed command table replaces the user's; the others are the user's.
  const std::string tables = VELKOR_CAD_TEST_DATA_DIR "/startup_tables/";
  ASSERT_TRUE(fs::exists(tables + "CadComm.cmd")) << "missing fixture folder " << tables;
  // SetUp has already installed a file of this name, and copy_file fails on an existing target
  // unless it is told to overwrite.
  fs::copy_file(tables + "CadComm.cmd", dir.File("install/CadComm.cmd"), fs::copy_options::overwrite_existing);
  // The target folder has to exist before the copies, because the copy calls do not create missing
  // parent folders. All of this happens before the program is created, since it reads the tables
  // while starting.
  fs::create_directories(dir.File("data/VelkorFoam"));
  fs::copy(tables + "UserCommands", dir.File("data/VelkorFoam/UserCommands"), fs::copy_options::recursive);
  fs::copy_file(tables + "CadKeys.acc", dir.File("data/VelkorFoam/CadKeys.acc"));
  fs::copy_file(tables + "Ormalt.als", dir.File("data/VelkorFoam/Ormalt.als"));
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  std::string procedure;
  // Find gives an index, negative when the word is unknown, and fills in the procedure name
  // through its last argument.
  EXPECT_GE(TheUserScriptCommands().Find("M_STAR", nullptr, &procedure), 0);
  EXPECT_EQ(procedure, "drawstar");
  EXPECT_EQ(TheKeyShortcutTable().Map().size(), 4u);
  EXPECT_EQ(TheCommandTable().Count(), 4);
  EXPECT_EQ(TheCommandAliases().Lookup("L", false), "LINE");
  // One message for each file with bad lines.
  EXPECT_EQ(ui.messages.size(), 2u) << (ui.messages.empty() ? "" : ui.messages[0].text);
  app->ExitInstance();
}

// What ends the program, each asking about a changed drawing first.
enum class ProgramEnd { ExitMenu, CloseButton, LanguageSwitch, SessionEnd };

// Runs the program on a drawing named as a start argument and then ends it in one of four ways. A
// test erases objects through Type to make the drawing changed, calls End, and compares the file
// on disk with the bytes kept in saved.
class ProgramEndPrompts : public CadWindowStart {
 protected:
  // The program started on a saved drawing of two lines.
  CChildFrameCad* StartOnDrawing() {
    // This document belongs to no window and serves to write the file. Callers reset app before
    // calling again, because the new program is constructed before the assignment would release an
    // old one. Null is returned when saving or starting fails, or when there is not exactly one
    // child window holding a CAD frame.
    CDocCad source;
    source.OnNewDocument();
    AddLine(*source.Drawing().GetCollection(), 0, 0, 50, 20);
    AddLine(*source.Drawing().GetCollection(), 0, 20, 50, 0);
    path = dir.File("edited.kv1");
    if (!source.OnSaveDocument(path)) return nullptr;
    // The file's bytes before the program touches it. The Cancel and No cases must leave the file
    // identical to them.
    saved = ReadText(path);
    app = std::make_unique<CVelkorFoamApp>(env);
    if (!app->InitInstance({path})) return nullptr;
    const auto children = app->MainFrame()->MdiArea()->subWindowList();
    return children.size() == 1 ? qobject_cast<CChildFrameCad*>(children.front()->widget()) : nullptr;
  }
  // Typed on the command line, as the user does.
  static void Type(CChildFrameCad& frame, const char* line) {
    // Keys go to the command line widget and end with Return, so a word takes the same road as one
    // typed by hand. Callers can read the drawing directly afterwards, without pumping events.
    QTest::keyClicks(frame.CommandLine(), line);
    QTest::keyClick(frame.CommandLine(), Qt::Key_Return);
  }
  // False when the program stays (Cancel).
  bool End(ProgramEnd how) {
    // The three window roads are judged by whether the main frame is still visible afterwards. The
    // session end returns the program's own answer at once, since it closes no window that could
    // be looked at.
    CMainFrame& main = *app->MainFrame();
    switch (how) {
      case ProgramEnd::ExitMenu:
        main.Command(cid::kExit)->trigger();
        break;
      case ProgramEnd::CloseButton: main.close(); break;
      case ProgramEnd::LanguageSwitch:
        main.Command(cid::kLanguageFrench)->trigger();
        break;
      case ProgramEnd::SessionEnd: return app->OnSessionEnd(true);
    }
    // Lets work queued by the trigger or the close run before the visibility is read.
    QCoreApplication::processEvents();
    return !main.isVisible();
  }
  // Counts the live objects in the file on disk, read through a fresh document. A file that cannot
  // be opened gives -1, so it is not mistaken for a drawing saved empty, which gives 0.
  int SavedObjects() const {
    CDocCad reread;
    std::string file = path;
    return reread.OnOpenDocument(file) ? reread.Drawing().GetCollection()->CountLive() : -1;
  }
  std::string path, saved;
};

// A changed drawing carries the modified mark in its tab and in the title
// from the change until it is saved.
TEST_F(ProgramEndPrompts, AChangedDrawingShowsTheModifiedMarkUntilItIsSaved) {
  CChildFrameCad* frame = StartOnDrawing();
  ASSERT_NE(frame, nullptr);
  CMainFrame& main = *app->MainFrame();
  QMdiSubWindow* edited = main.MdiArea()->activeSubWindow();
  ASSERT_NE(edited, nullptr);
  main.Command(cid::kNewCadDocument)->trigger();  // a second window: the tabs show
  QCoreApplication::processEvents();
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 2);
  // Finds the tab by its window and not by position, so the test does not depend on the order of
  // the tabs. A window without a tab gives a text that matches no title and reads well in a
  // failure.
  const auto tabOf = [&main](QMdiSubWindow* w) {
    for (int i = 0; i < main.TabBar()->count(); ++i)
      if (main.TabBar()->WindowAt(i) == w) return main.TabBar()->tabText(i).toStdString();
    return std::string("(no tab)");
  };
  // The new drawing has taken the front; the edited one must be active again, because the main
  // window's title is checked for its name.
  main.MdiArea()->setActiveSubWindow(edited);
  const std::string name = edited->windowTitle().toStdString();
  ASSERT_NE(name.find("edited.kv1"), std::string::npos) << name;
  // The mark is expected to be absent, so there is no condition to wait for. The fixed wait gives
  // a late title update time to show a mark that should not be there.
  QTest::qWait(400);
  EXPECT_EQ(tabOf(edited), name);
  EXPECT_EQ(main.windowTitle().toStdString().find('*'), std::string::npos) << main.windowTitle().toStdString();

  Type(*frame, "AI_SELALL");
  Type(*frame, "ERASE");
  ASSERT_EQ(frame->Document().Drawing().GetCollection()->CountLive(), 0);
  // Waits at most two seconds for the mark. The result of the wait is not used, because the
  // comparison below repeats the test and prints both texts when they differ.
  QTest::qWaitFor([&] { return tabOf(edited) == name + "*"; }, 2000);
  EXPECT_EQ(tabOf(edited), name + "*");
  EXPECT_NE(main.windowTitle().toStdString().find(name + "*"), std::string::npos) << main.windowTitle().toStdString();

  QTest::keyClick(frame->View(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWaitFor([&] { return tabOf(edited) == name; }, 2000);
  EXPECT_EQ(tabOf(edited), name);
  EXPECT_EQ(main.windowTitle().indexOf(QLatin1Char('*')), -1) << main.windowTitle().toStdString();
  // Two drawings are still open when TearDown ends the program. The queued answers are there for
  // any question about saving that this raises.
  ui.answers.assign(2, platform::Answer::No);
}

TEST_F(ProgramEndPrompts, AChangedDrawingAsksBeforeEveryEndAndCancelKeepsTheProgram) {
  dir.Write("install/Languages/VelkorFoam_fr.tsv", "63921\tRelancer Velkor Foam ?\n");
  env.programFile = "/bin/true";  // the language switch starts a program that starts
  const struct {
    ProgramEnd how;
    const char* name;
  } ends[] = {{ProgramEnd::ExitMenu, "File > Exit"},
              {ProgramEnd::CloseButton, "close button"},
              {ProgramEnd::LanguageSwitch, "language switch"},
              {ProgramEnd::SessionEnd, "session end"}};
  // Four ways of ending times three answers make twelve starts of the program. Each round has to
  // leave nothing behind, which is why the profile file, the messages, the program and the profile
  // pointer are reset in the loop.
  for (const auto& e : ends) {
    for (const platform::Answer answer : {platform::Answer::Cancel, platform::Answer::No, platform::Answer::Yes}) {
      SCOPED_TRACE(std::string(e.name) + " answered " + std::to_string(static_cast<int>(answer)));
      fs::remove(env.profilePath);  // each start in English
      CChildFrameCad* frame = StartOnDrawing();
      ASSERT_NE(frame, nullptr);
      // A guarded pointer, because ending the program may delete the frame. It turns null by
      // itself then, while a plain pointer could not be tested afterwards.
      QPointer<CChildFrameCad> window(frame);
      Type(*frame, "AI_SELALL");
      Type(*frame, "ERASE");
      ASSERT_EQ(frame->Document().Drawing().GetCollection()->CountLive(), 0);
      // Cleared after the start and the edits, so that the count below covers the questions of the
      // ending alone. One answer is queued, for the one question expected.
      ui.messages.clear();
      ui.answers = {answer};
      const bool ended = End(e.how);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "Save changes to edited.kv1?");
      EXPECT_EQ(ui.messages[0].buttons, platform::Buttons::YesNoCancel);
      // Both No and Yes let the program end; they differ in what is in the file afterwards.
      EXPECT_EQ(ended, answer != platform::Answer::Cancel);
      if (answer == platform::Answer::Cancel) {
        // The program, its drawing and its language stay as they were.
        EXPECT_TRUE(app->MainFrame()->isVisible());
        EXPECT_FALSE(window.isNull());
        EXPECT_EQ(app->LanguageCode(), 1);
        EXPECT_EQ(ReadText(path), saved);
        // A program that goes on running must still hold the single-instance lock. A second lock
        // on the same folder therefore fails to acquire it; success would mean that Cancel had
        // already given it up.
        SingleInstanceLock other(env.instanceFolder);
        EXPECT_FALSE(other.Acquire());
      } else if (answer == platform::Answer::No) {
        EXPECT_EQ(ReadText(path), saved);
      } else {
        // The erased drawing was saved, so the file opens and holds no live object. An unreadable
        // file would give -1 and fail.
        EXPECT_EQ(SavedObjects(), 0);
      }
      // The session's end closes no window: the session ends the program.
      if (e.how != ProgramEnd::SessionEnd && answer != platform::Answer::Cancel) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
      }
      // After Cancel the changed drawing is still open, so destroying the program may ask about it
      // again. No is ready for that question and keeps the file as it is.
      ui.answers = {platform::Answer::No};
      app.reset();
      QCoreApplication::processEvents();
      // The next round makes a new program in the same process, so the profile of this one is
      // cleared, in the same order as in TearDown: first the program, then the profile.
      platform::SetProfile(nullptr);
    }
  }
}

TEST_F(ProgramEndPrompts, AnUnchangedDrawingEndsTheProgramWithoutAQuestion) {
  for (const ProgramEnd how : {ProgramEnd::ExitMenu, ProgramEnd::CloseButton, ProgramEnd::SessionEnd}) {
    SCOPED_TRACE(static_cast<int>(how));
    ASSERT_NE(StartOnDrawing(), nullptr);
    // Drops anything said during the start; what follows is about the ending alone.
    ui.messages.clear();
    EXPECT_TRUE(End(how));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(ReadText(path), saved);
    app.reset();
    QCoreApplication::processEvents();
    platform::SetProfile(nullptr);
  }
}

TEST_F(ProgramEndPrompts, ADrawingNamedOnTheCommandLineOpensInsteadOfTheStartScreen) {
  int startScreens = 0;
  // Replaces the fixture's empty hook before the program is created, so that each start screen
  // shown is counted.
  env.runStartScreen = [&startScreens] { ++startScreens; };
  CChildFrameCad* frame = StartOnDrawing();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Document().Drawing().GetCollection()->CountLive(), 2);
  EXPECT_EQ(frame->Document().pathName, path);
  EXPECT_EQ(startScreens, 0);
  // The first program must be gone before the next one is made, otherwise the single-instance
  // check would see a running copy and the second case would test something else.
  app.reset();
  platform::SetProfile(nullptr);

  // A name that is no file is reported; the start screen follows.
  ui.messages.clear();
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({dir.File("gone.kv1")}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("gone.kv1"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(app->MainFrame()->MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(startScreens, 1);

  // With this copy running, a second start hands over its drawing, named
  // from the folder it started in, and ends.
  const QString startFolder = QDir::currentPath();
  // The second start gets a bare file name, which has a meaning just relative to the current
  // folder, here the folder of the saved drawing.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.File(""))));
  CVelkorFoamApp second(env);
  const bool secondRuns = second.InitInstance({"edited.kv1"});
  // The folder is put back before the running program handles the request, which happens in the
  // event processing of the next check but one. A name handed over in relative form would no
  // longer be found, so the second copy has to send the full path.
  QDir::setCurrent(startFolder);
  EXPECT_FALSE(secondRuns);
  // The handed-over name arrives through the event loop, so the check pumps events and retries
  // until the window is there or its time is up.
  QTRY_COMPARE(app->MainFrame()->MdiArea()->subWindowList().size(), 1);
  auto* handed = qobject_cast<CChildFrameCad*>(app->MainFrame()->MdiArea()->subWindowList().front()->widget());
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(handed->Document().pathName, path);
  EXPECT_EQ(handed->Document().Drawing().GetCollection()->CountLive(), 2);
}

TEST_F(CadWindowStart, ADrawingOpensInAMaximisedChildWithTheCommandLine) {
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  CDocCad source;
  source.OnNewDocument();
  AddLine(*source.Drawing().GetCollection(), 0, 0, 50, 20);
  // A tolerance of its own, saved with the drawing, lets the test tell whose tolerance is in
  // force: 0.004 for this file, 0.007 for the second one, and the wing options' value when no
  // drawing is open.
  source.Drawing().settings.tolerance = 0.004;
  const std::string path = dir.File("wing.kv1");
  ASSERT_TRUE(source.OnSaveDocument(path));
  QMdiSubWindow* child = app->OpenDocumentFile(path);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isMaximized());
  auto* frame = qobject_cast<CChildFrameCad*>(child->widget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(FromQ(frame->objectName()), "id278");
  EXPECT_NE(frame->findChild<CViewCadWidget*>(), nullptr);
  EXPECT_NE(frame->findChild<CViewCad_EditPanel*>(), nullptr);
  EXPECT_EQ(frame->Document().Drawing().GetCollection()->GetCount(), 1);
  // Active: its drafting bar is in the status bar and its tolerance in force.
  EXPECT_TRUE(frame->IsActive());
  auto* bar = app->MainFrame()->StatusBar()->findChild<CDialDraftingBar*>("id352");
  ASSERT_NE(bar, nullptr);
  // The bar must act on this drawing's view. Comparing addresses shows that it holds the view
  // itself.
  EXPECT_EQ(bar->Target(), &frame->View()->View());
  {
    // The bar lies over a borderless pane of its own, 720 pixels wide.
    CStatusBarEx* status = app->MainFrame()->StatusBar();
    PaneDescription pane;
    // The pane is addressed by command id and looked up by index, so the check does not depend on
    // how many panes stand before it.
    ASSERT_TRUE(status->GetPaneDescription(status->CommandToIndex(352), pane));
    EXPECT_EQ(pane.width, 720u);
    EXPECT_EQ(pane.style, SBPS_NOBORDERS);
  }
  EXPECT_DOUBLE_EQ(TheCadCamSettings().tollUnits, 0.004);
  // A file of another kind opens no window.
  const std::string text = dir.Write("notes.txt", "x");
  EXPECT_EQ(app->OpenWithTemplate(text, 1), nullptr);
  EXPECT_TRUE(ui.Saw("Invalid file format"));
  // The refused file must not leave an empty window: the count is still the one from the drawing
  // opened above.
  EXPECT_EQ(app->MainFrame()->MdiArea()->subWindowList().size(), 1);
  // Switching between two drawings puts each one's tolerance in force.
  CDocCad another;
  another.OnNewDocument();
  another.Drawing().settings.tolerance = 0.007;
  const std::string second = dir.File("tail.kv1");
  ASSERT_TRUE(another.OnSaveDocument(second));
  QMdiSubWindow* other = app->OpenDocumentFile(second);
  ASSERT_NE(other, nullptr);
  EXPECT_DOUBLE_EQ(TheCadCamSettings().tollUnits, 0.007);
  EXPECT_FALSE(frame->IsActive());
  app->MainFrame()->MdiArea()->setActiveSubWindow(child);
  EXPECT_TRUE(frame->IsActive());
  EXPECT_DOUBLE_EQ(TheCadCamSettings().tollUnits, 0.004);
  // The second drawing is closed first, then the first. With none left, the tolerance has to fall
  // back to the wing options' value and not stay at the last drawing's 0.004.
  other->close();
  QCoreApplication::processEvents();
  child->close();
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(TheCadCamSettings().tollUnits, CurrentWingSettings().TollMM);
}

TEST_F(CadWindowStart, AnActiveDrawingPutsItsMenusInTheMenuBarAndServesTheFormatCombos) {
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  CDocCad source;
  source.OnNewDocument();
  const std::string path = dir.File("plain.kv1");
  ASSERT_TRUE(source.OnSaveDocument(path));
  QMdiSubWindow* child = app->OpenDocumentFile(path);
  ASSERT_NE(child, nullptr);
  auto* frame = qobject_cast<CChildFrameCad*>(child->widget());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->IsActive());
  // Reads the menu bar anew at each call, because the titles change when a drawing becomes active
  // or is closed.
  const auto menuTitles = [&] {
    QStringList titles;
    for (QAction* a : app->MainFrame()->menuBar()->actions()) titles << a->text();
    return titles;
  };
  EXPECT_TRUE(menuTitles().contains("&Snap"));
  QComboBox* colour = app->MainFrame()->FormatCombo(325, controls::kLineColorSlot);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(frame->FormatCombos(), nullptr);
  ASSERT_GT(colour->count(), 2);
  CCadDrawing& drawing = frame->Document().Drawing();
  CQvxCurve& line = AddLine(*drawing.GetCollection(), 0, 0, 10, 0);
  // The combo changes the colour of the selected objects, so the line has to be selected first;
  // the undo text below counts it as the one object changed.
  CQvxCurve::SelectEntity(line, true, 0);
  // Looks up the row by the colour number stored with it and not by its position in the list. A
  // negative result means that the combo has no such colour.
  const int red = colour->findData(1);
  ASSERT_GE(red, 0);
  colour->setCurrentIndex(red);
  // Setting the index from code does not raise activated, which Qt sends just for a choice made by
  // the user, so the test sends it by hand.
  emit colour->activated(red);
  EXPECT_EQ(line.GetColor(), 1);
  // Shows that the change went through an undoable command and was not written straight into the
  // line.
  EXPECT_EQ(drawing.GetUndo().GetUndoText(), "Modifying Color in 1 objects");
  child->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(menuTitles().contains("&Snap"));
}

TEST_F(CadWindowStart, ClicksOnTheDrawingDriveTheFramesCommands) {
  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  CDocCad source;
  source.OnNewDocument();
  AddLine(*source.Drawing().GetCollection(), 0, 0, 50, 20);
  const std::string path = dir.File("clicks.kv1");
  ASSERT_TRUE(source.OnSaveDocument(path));
  QMdiSubWindow* child = app->OpenDocumentFile(path);
  ASSERT_NE(child, nullptr);
  auto* frame = qobject_cast<CChildFrameCad*>(child->widget());
  ASSERT_NE(frame, nullptr);
  QCoreApplication::processEvents();
  cad_window::CViewCadCommands& commands = frame->Commands();
  commands.RunCommandText("DIST");
  // The command waits at its first step; the click must take it to the next one, from 319 to 320.
  ASSERT_EQ(commands.RunningStepNumber(), 319);
  QWidget* viewport = frame->View()->viewport();
  const QPoint at(viewport->width() / 3, viewport->height() / 3);
  // The pointer goes to the spot before the button is pressed, the order in which a real mouse
  // delivers its events.
  QTest::mouseMove(viewport, at);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(commands.RunningStepNumber(), 320);
  // Maps the clicked pixel through the view's own transformation, so the expected point holds for
  // whatever zoom the window opened with.
  const CPoint2D expected = frame->View()->View().ClientToWorld(at.x(), at.y());
  // A reference cast throws when the registered command has another type, so the test cannot go on
  // with a wrong object.
  const CPoint2D& first = dynamic_cast<const drawing_view::DistCommand&>(*commands.FindRegistered("DIST")).FirstPoint();
  EXPECT_NEAR(first.x, expected.x, 1e-6);
  EXPECT_NEAR(first.y, expected.y, 1e-6);
  child->close();
  QCoreApplication::processEvents();
}

// The next modal dialog: its object name is kept, what the test does to it
// runs, then it is accepted or rejected. Nothing opened leaves the name empty.
void AnswerNextDialog(std::string& seen, bool accept, std::function<void(QDialog&)> act = {}) {
  // Must be called before the action that opens the dialog, because that action does not return
  // until the dialog is closed. The zero timer fires inside the dialog's own event loop. The name
  // is written through a reference, so the caller's string has to live until the timer has run;
  // act and accept are copied into it.
  seen.clear();
  QTimer::singleShot(0, [&seen, accept, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = FromQ(dialog->objectName());
    if (act) act(*dialog);
    if (accept) dialog->accept();
    else dialog->reject();
  });
}

// Adds a small known drawing to the started program. Index 0 is the line on layer A and index 1
// the circle, and the tests address them in this order.
class CadFrameHooks : public CadWindowStart {
 protected:
  // A drawing with a line on layer "A" and a circle, open and active.
  CChildFrameCad* OpenDrawing() {
    // The drawing is built in a separate document, saved and then opened by the program, so the
    // tests work on objects that have been through the file. A failed step gives null, which
    // callers assert on.
    app = std::make_unique<CVelkorFoamApp>(env);
    if (!app->InitInstance({})) return nullptr;
    CDocCad source;
    source.OnNewDocument();
    CQvxCurves& c = *source.Drawing().GetCollection();
    const int a = c.GetLayers()->Add(Layer("A"));
    AddLine(c, 0, 0, 50, 20).SetLayer(static_cast<int16_t>(a));
    CQvxCurve& circle = *c.GetAt(c.AddNew());
    // Centre 10,10 and radius 5. The move test shifts this circle by 5,5 and then expects its
    // centre at x = 15.
    circle.MakeCircle(CPoint2D(10, 10), 5.0);
    const std::string path = dir.File("hooks.kv1");
    if (!source.OnSaveDocument(path)) return nullptr;
    child_ = app->OpenDocumentFile(path);
    return child_ ? qobject_cast<CChildFrameCad*>(child_->widget()) : nullptr;
  }
  // Closes the drawing before the base class destroys the program. The guarded pointer is null
  // when a test has closed the window itself, and then there is nothing to do here.
  void TearDown() override {
    if (child_) {
      child_->close();
      QCoreApplication::processEvents();
    }
    CadWindowStart::TearDown();
  }
  QPointer<QMdiSubWindow> child_;
};

TEST_F(CadFrameHooks, TheLayerWordAndTheMenuOpenTheLayersManager) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  CCadDrawing& drawing = frame->Document().Drawing();
  CQvxCurves& c = *drawing.GetCollection();
  CQvxCurve& line = *c.GetAt(0);
  CQvxCurve::SelectEntity(line, true, 0);
  // The modified count is the measure of change: it must stay the same after Cancel and must grow
  // after OK.
  const int before = drawing.GetModifiedCount();
  // Cancel from the menu changes nothing.
  std::string seen;
  // The answer is armed before the command, since RunViewCommand comes back just after the dialog
  // is closed.
  AnswerNextDialog(seen, false);
  frame->RunViewCommand(cid::kLayersManager, {});
  EXPECT_EQ(seen, "id330");
  EXPECT_EQ(drawing.GetModifiedCount(), before);
  EXPECT_TRUE(line.IsSelected());
  // OK after switching layer "A" off: its line is no longer selected.
  const Layer* a = c.GetLayers()->GetByName("A");
  ASSERT_NE(a, nullptr);
  // The id is copied out, and after the dialog the layer is looked up again by name, so the test
  // does not rely on the old pointer outliving a change of the layer table.
  const int32_t id = a->id;
  AnswerNextDialog(seen, true, [id](QDialog& dialog) {
    auto* manager = dynamic_cast<styles::ui::LayersManagerDialog*>(&dialog);
    if (manager) manager->Model().ApplySwitch(styles::ui::LayerSwitch::OnOff, {{id, "A", ""}});
  });
  // This time the manager is opened by its typed word, so both roads to the dialog are covered,
  // and the same dialog name is expected.
  frame->Commands().RunCommandText("LAYER");
  EXPECT_EQ(seen, "id330");
  EXPECT_EQ(c.GetLayers()->GetByName("A")->on, 0);
  EXPECT_FALSE(line.IsSelected());
  EXPECT_GT(drawing.GetModifiedCount(), before);
}

TEST_F(CadFrameHooks, EditMenuInvertsTheSelectionAndSelectsWhatTheLastCommandMoved) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  // Finds a menu action by its object name, which is "id" followed by the command number. Null
  // means that the frame's menus do not have the command.
  const auto menuAction = [frame](int id) -> QAction* {
    const QString name = QStringLiteral("id%1").arg(id);
    for (QMenu* menu : frame->ViewMenus())
      for (QAction* a : menu->actions())
        if (a->objectName() == name) return a;
    return nullptr;
  };
  QAction* invert = menuAction(cid::kToggleSelection);
  QAction* last = menuAction(cid::kSelectLastModified);
  QAction* none = menuAction(cid::kSelectNone);
  ASSERT_TRUE(invert && last && none);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  CQvxCurve& line = *c.GetAt(0);
  CQvxCurve& circle = *c.GetAt(1);
  CQvxCurve::SelectEntity(line, true, 0);

  // Just the line was selected, so inverting leaves the circle alone selected, and the pane
  // reports one object.
  invert->trigger();
  EXPECT_FALSE(line.IsSelected());
  EXPECT_TRUE(circle.IsSelected());
  EXPECT_NE(frame->Commands().Pane().GetText().find("Selected 1 objects"), std::string::npos);

  // The circle moved by typed points, then nothing selected: the menu brings back just the circle.
  CViewCad_EditPanel& pane = *frame->CommandLine();
  // MOVE takes the circle, the current selection, with 0,0 as base point and 5,5 as target. The
  // displacement is 5,5, which brings the centre from 10 to 15 in x.
  for (const char* typed : {"move", "0,0", "5,5"}) {
    QTest::keyClicks(&pane, typed);
    QTest::keyClick(&pane, Qt::Key_Return);
  }
  CPoint2D centre;
  ASSERT_TRUE(circle.GetCentre(0, centre));
  ASSERT_NEAR(centre.x, 15, 1e-9) << frame->Commands().Pane().GetText();
  // The selection is emptied first; otherwise the circle would still be selected from before and
  // the next action would prove nothing.
  none->trigger();
  ASSERT_FALSE(circle.IsSelected());
  last->trigger();
  EXPECT_TRUE(circle.IsSelected());
  EXPECT_FALSE(line.IsSelected());
}

TEST_F(CadFrameHooks, TheHelpWordOpensTheHelpAndF1TheRunningCommandsPage) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> opened;
  // The address is recorded in a list and not opened, so the test can compare what the help would
  // have shown.
  app->openAddress = [&](const std::string& a) { opened.push_back(a); };
  CViewCad_EditPanel& pane = *frame->CommandLine();
  QTest::keyClicks(&pane, "help");
  QTest::keyClick(&pane, Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].find("::/"), std::string::npos) << "the main help, no page: " << opened[0];
  // The word HELP also leaves its line in the pane and must not become a running command, as the
  // next check shows.
  EXPECT_NE(frame->Commands().Pane().GetText().find("Unknown command: HELP"), std::string::npos);
  EXPECT_EQ(frame->Commands().RunningCode(), drawing_view::kCodeNone);

  QTest::keyClicks(&pane, "dist");
  QTest::keyClick(&pane, Qt::Key_Return);
  frame->RunViewCommand(cid::kHelp, {});
  ASSERT_EQ(opened.size(), 2u);
  // The page of the running command is the main help address with the page name appended, so the
  // first recorded address serves as the expected prefix.
  EXPECT_EQ(opened[1], opened[0] + "::/ACR.DIST.htm");
}

// Through the shipped help pages: F1 during MOVE shows MOVE's page, the word
// HELP the contents.
TEST_F(CadFrameHooks, F1DuringMoveShowsItsPageAndHelpTheContents) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  std::string shipped = VELKOR_BINARY_DIR;
  shipped += "/velkorfoam_help.chm";
  // The help file name is a global. It is put back at the end so that later tests see the old
  // value.
  const std::string savedHelp = MainHelpFile;
  MainHelpFile = shipped;
  // Every word the window knows has its page.
  EXPECT_EQ(controls::testing::WordsWithoutPage(frame->Commands().RegisteredWords()), std::vector<std::string>{});
  // With an object already selected, MOVE has something to work on when it starts, and the next
  // assertion requires it to be running when F1 is pressed.
  CQvxCurve::SelectEntity(*frame->Document().Drawing().GetCollection()->GetAt(0), true, 0);
  CViewCad_EditPanel& pane = *frame->CommandLine();
  QTest::keyClicks(&pane, "move");
  QTest::keyClick(&pane, Qt::Key_Return);
  ASSERT_NE(frame->Commands().RunningCode(), drawing_view::kCodeNone) << frame->Commands().Pane().GetText();
  QTest::keyClick(frame->View(), Qt::Key_F1);
  controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), "ACR.MOVE.htm");
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Move")));
  // MOVE is still running; Escape ends it so that the next word is read as a command and not as
  // input to MOVE.
  QTest::keyClick(&pane, Qt::Key_Escape);
  QTest::keyClicks(&pane, "help");
  QTest::keyClick(&pane, Qt::Key_Return);
  // The viewer fetched earlier must show the contents page, so HELP uses the same viewer and does
  // not open another one.
  EXPECT_EQ(platform::paths::FileName(viewer->CurrentFile()), "index.htm");
  viewer->close();
  MainHelpFile = savedHelp;
}

TEST_F(CadFrameHooks, APasteThatBringsLayersRefillsTheLayerCombo) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  QComboBox* layers = app->MainFrame()->FormatCombo(325, controls::kLayerPickerSlot);
  ASSERT_NE(layers, nullptr);
  // Counted before the new layer is added. The combo is refilled by the paste itself, so a paste
  // that forgot to do it would leave this number unchanged.
  const int shown = layers->count();
  // The merge of the pasted objects adds the layers they came with.
  frame->Document().Drawing().GetCollection()->GetLayers()->Add(Layer("PASTED"));
  // The copies are put straight into the collection that the paste inserts, so the test needs no
  // clipboard; InsertPastedCurves then does the rest.
  AddLine(frame->Commands().MovingCopies(), 0, 0, 5, 5);
  ASSERT_TRUE(frame->Commands().Edits().InsertPastedCurves());
  EXPECT_EQ(layers->count(), shown + 1);
}

TEST_F(CadFrameHooks, ExportToDxfWritesWhatTheDxfReaderOpensBack) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  const std::string path = dir.File("out.dxf");
  // Cancel writes nothing.
  ui.saveChoices.push_back(std::nullopt);
  frame->RunViewCommand(cid::kExportDxf, {});
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, ".dxf");
  EXPECT_FALSE(fs::exists(path));
  ui.saveChoices.push_back(path);
  frame->RunViewCommand(cid::kExportDxf, {});
  ASSERT_TRUE(fs::exists(path));
  // Read back into a bare collection, without a document or a window, so the check covers the file
  // alone.
  CQvxCurves back;
  ASSERT_TRUE(dxf::ImportDxfFile(path, back, nullptr));
  ASSERT_EQ(back.GetCount(), 2);
  std::vector<int> kinds;
  for (int i = 0; i < back.GetCount(); ++i) kinds.push_back(back.GetAt(i)->GetKind());
  // Both lists of kinds are sorted, so the order in which the file lists its entities does not
  // matter.
  std::sort(kinds.begin(), kinds.end());
  std::vector<int> expected = {frame->Document().Drawing().GetCollection()->GetAt(0)->GetKind(),
                               frame->Document().Drawing().GetCollection()->GetAt(1)->GetKind()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kinds, expected);
  EXPECT_NE(back.GetLayers()->GetByName("A"), nullptr);
}

TEST_F(CadFrameHooks, DisplayHooksChangeTheViewAndPrintSetupOpensTheProgramsDialog) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  // State fills in the two numbers. Starting from -1 makes a command that reports nothing differ
  // from both switched on and switched off.
  const auto checked = [&](int id) {
    int enabled = -1, on = -1;
    frame->ViewCommands().State(id, enabled, on);
    return on;
  };
  // Render Hatches switches the fill of regions off and back on.
  ASSERT_TRUE(view.DrawingContext().fillEnabled);
  EXPECT_EQ(checked(cid::kRenderHatches), 1);
  frame->RunViewCommand(cid::kRenderHatches, {});
  EXPECT_FALSE(view.DrawingContext().fillEnabled);
  EXPECT_EQ(checked(cid::kRenderHatches), 0);
  frame->RunViewCommand(cid::kRenderHatches, {});
  EXPECT_TRUE(view.DrawingContext().fillEnabled);
  // Enlarge working area: the world window grows by half on each side.
  const double width = view.WorldWidth();
  frame->RunViewCommand(cid::kEnlargeWorkingArea, {});
  EXPECT_NEAR(view.WorldWidth(), 2.0 * width, 1e-6 * width);
  // Zoom to raster resolution: one picture pixel on one screen pixel.
  CBackgroundImage& raster = frame->Document().Drawing().background;
  // The picture lies under the drawing, as a scanned plan does.
  raster.placement.Set(0, 0, 40, 20);
  // A scan larger than the window, then one smaller.
  for (const int pixels : {3000, 200}) {
    // The picture is twice as wide as high, like its placement of 40 by 20 units. At one to one,
    // 3000 pixels over 40 units make 75 pixels a unit and 200 pixels make 5, so the zoom has to
    // work in both directions. One pixel of rounding is allowed.
    raster.SetPicture(std::make_shared<const imaging::Image>(pixels, pixels / 2, 24));
    frame->RunViewCommand(cid::kZoomToRasterResolution, {});
    EXPECT_NEAR(std::abs(view.WorldToDeviceX(40) - view.WorldToDeviceX(0)), pixels, 1) << pixels;
    EXPECT_NEAR(std::abs(view.WorldToDeviceY(20) - view.WorldToDeviceY(0)), pixels / 2, 1) << pixels;
  }
  // Colors.... is the colour chooser of the current colour.
  std::string seen;
  AnswerNextDialog(seen, false);
  frame->RunViewCommand(cid::kColoursManager, {});
  EXPECT_EQ(seen, "id326");
  // Set line color of background Image: the chosen colour draws the scan's lines, white stays white.
  imaging::Image scan(4, 2, 8);
  // Two palette entries, black for the lines and white for the paper. The chosen colour must
  // replace the first and leave the second alone.
  scan.Palette() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  raster.SetPicture(std::make_shared<const imaging::Image>(scan));
  AnswerNextDialog(seen, true, [](QDialog& d) { d.findChild<QLineEdit*>()->setText("3"); });
  frame->RunViewCommand(cid::kRasterLineColour, {});
  EXPECT_EQ(seen, "id326");
  CCadDrawing& drawing = frame->Document().Drawing();
  EXPECT_EQ(drawing.rasterLineColour, 3);
  // Colour number 3 is turned into its colour value through the drawing's palette, because the
  // picture's palette holds colour values and not numbers.
  const ColorRef line = drawing.palette.GetPaletteColor(3);
  const auto drawn = raster.FadedPicture(0);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(MakeRgb(drawn->Palette()[0].red, drawn->Palette()[0].green, drawn->Palette()[0].blue), line);
  EXPECT_EQ(MakeRgb(drawn->Palette()[1].red, drawn->Palette()[1].green, drawn->Palette()[1].blue), 0xFFFFFFu);
  AnswerNextDialog(seen, false);
  frame->RunViewCommand(cid::kPrintSetup, {});
  EXPECT_EQ(seen, "printSetup");
}

// A snapshot read that waits for its compressing worker keeps the program's
// events flowing: here the event that lets the worker go.
TEST_F(CadWindowStart, ASnapshotReadPumpsTheProgramsEventsWhileItWaits) {
  // This test starts no program: the pumping must already work after the fixture's SetUp.
  CCompressedStream stream;
  CRuvMemFile* file = stream.BeginWrite();
  const std::vector<uint8_t> bytes(5000, 42);
  file->Write(bytes.data(), bytes.size());
  // Lets the compressing worker go once. Open is called by the timer and again at the end of the
  // test; the atomic exchange lets just the first call set the promise, because setting a promise
  // twice throws.
  struct Gate {
    std::promise<void> promise;
    std::atomic<bool> open{false};
    bool eventSeen = false;
    void Open() {
      if (!open.exchange(true)) promise.set_value();
    }
  };
  auto gate = std::make_shared<Gate>();
  // A shared future can be copied into the hook, and the copy can be waited on from the worker's
  // thread.
  auto released = gate->promise.get_future().share();
  stream.SetTestHook([released](CCompressedStream::TestPoint point) {
    // Without the pump nothing releases the worker: it gives up after a while.
    if (point == CCompressedStream::TestPoint::kDeflating) released.wait_for(std::chrono::seconds(10));
  });
  // This timer fires just when somebody processes events on this thread. Between here and the read
  // no one else does, so the event can be seen only if BeginRead pumps while it waits.
  QTimer::singleShot(0, [gate] {
    gate->eventSeen = true;
    gate->Open();
  });
  stream.StartCompression();
  CRuvMemFile* read = stream.BeginRead();
  ASSERT_NE(read, nullptr);
  // Without pumping, the worker would give up after its ten seconds and the read would still
  // succeed, but this flag would be false. The test then fails instead of hanging.
  EXPECT_TRUE(gate->eventSeen);
  EXPECT_EQ(read->GetLength(), bytes.size());
  // Opens the gate in case the timer has not done so, so that no worker is left waiting. When it
  // is already open the call does nothing.
  gate->Open();
}

TEST(FrameRows, TheCommandLineKeeps60PixelsBelowTheDrawing) {
  struct Case {
    int cy, border, drawing;
  };
  // Worked values: a height of 400 with a border of 4 leaves 400 - 60 - 12 = 328 for the drawing,
  // and 1000 without a border leaves 940. A height of 50 is less than the command line needs, so
  // the result stops at 0 and does not go negative.
  for (const Case& c : {Case{400, 4, 328}, Case{50, 4, 0}, Case{1000, 0, 940}}) {
    const FrameRows rows = ComputeFrameRows(c.cy, c.border);
    EXPECT_EQ(rows.drawingIdeal, c.drawing) << c.cy;
    // The command line keeps its ideal height even in a window lower than 60 pixels; it is the
    // drawing that gives way.
    EXPECT_EQ(rows.commandIdeal, 60);
    EXPECT_EQ(rows.drawingMinimum, 10);
  }
}

// A drafting bar tied to a view without a main window. The widget refers to the document and the
// bar to the widget's view, so the order of declaration matters: the bar is destroyed first and
// the document after both.
struct BarFixture : ::testing::Test {
  cad_window::testing::ScopedProgramIni ini;
  CDocCad doc;
  CViewCadWidget widget{doc};
  CDialDraftingBar bar;
  void SetUp() override {
    doc.OnNewDocument();
    bar.SetTarget(&widget.View());
  }
  bool Pressed(DraftingMode m) const { return bar.Button(m)->GetCheck(); }
};

TEST_F(BarFixture, PressingSnapReleasesPolarOrthoAndSmart) {
  CViewCad& view = widget.View();
  // The modes are set directly in the view's snap settings, which does not touch the bar;
  // UpdateButtons then brings the buttons into line before the click.
  view.Snap().polarOn = view.Snap().orthoOn = view.Snap().smartPolarOn = 1;
  view.Snap().objectSnapOn = 1;
  bar.UpdateButtons();
  int focused = 0;
  // The view calls this hook to give the keyboard back to the drawing. It must happen once for a
  // press of a button, or typed words would stay with the bar.
  view.focusDrawing = [&] { ++focused; };
  bar.findChild<CGradientButton*>("id1877")->click();
  EXPECT_TRUE(Pressed(DraftingMode::GridSnap));
  EXPECT_FALSE(Pressed(DraftingMode::Polar));
  EXPECT_FALSE(Pressed(DraftingMode::Ortho));
  EXPECT_FALSE(Pressed(DraftingMode::SmartPolar));
  EXPECT_TRUE(Pressed(DraftingMode::ObjectSnap));
  EXPECT_FALSE(Pressed(DraftingMode::GridDisplay));
  EXPECT_EQ(focused, 1);
  // GRID changes the grid display only.
  bar.findChild<CGradientButton*>("id1457")->click();
  // The grid display is independent of the snap modes: it comes on and the grid snap pressed
  // before stays pressed.
  EXPECT_TRUE(view.GridShown());
  EXPECT_TRUE(Pressed(DraftingMode::GridSnap));
  // A mode switched elsewhere shows on the next refresh.
  view.Snap().orthoOn = 1;
  // The mode was changed behind the bar's back, so its button is out of date until the refresh
  // reads the view again.
  bar.RefreshButtons();
  EXPECT_TRUE(Pressed(DraftingMode::Ortho));
  EXPECT_EQ(FromQ(bar.findChild<CGradientButton*>("id1461")->toolTip()), "Enables Object snap");
}

// A drawing painted through the buffered canvas: grid, origin symbol,
// background picture and a line, checked pixel by pixel.
struct PaintFixture : ::testing::Test {
  cad_window::testing::ScopedProgramIni ini;
  // Copied when the fixture is constructed, before SetUp changes the grid sizes, and put back in
  // TearDown. The settings are one object for the whole process.
  CadCamSettings saved = TheCadCamSettings();
  CDocCad doc;
  // Created in SetUp, after the document is ready, and released first in TearDown, because it
  // draws from the document.
  std::unique_ptr<CViewCadWidget> widget;

  void SetUp() override {
    startup::LoadSnapMarkers(VELKOR_INSTALL_DATA_DIR "/OSMarkers.dxf");
    ASSERT_GT(startup::SnapMarkerShapes().GetCount(), 0) << "OSMarkers.dxf did not load";
    doc.OnNewDocument();
    CCadDrawing& d = doc.Drawing();
    AddLine(*d.GetCollection(), 10, 80, 50, 80);
    // The red picture is encoded as PNG in memory and read by the program's own decoder, so the
    // test needs no picture file and covers decoding as well.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    std::string why;
    auto decoded = imaging::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())), &why);
    ASSERT_TRUE(decoded) << why;
    d.background.placement.Set(60, 10, 90, 40);
    d.background.SetPicture(std::make_shared<const imaging::Image>(std::move(*decoded)));
    TheCadCamSettings().gridSizeX = TheCadCamSettings().gridSizeY = 10.0;
    widget = std::make_unique<CViewCadWidget>(doc);
    widget->resize(400, 300);
    widget->show();
    // The view gets its size and is painted when the window is exposed. Zooming earlier would work
    // with a size that is not final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    CViewCad& view = widget->View();
    view.SetGridShown(true);
    view.ClearAtExtents();
    CRectD square;
    // The test's content lies between 0 and 100, and the margin of 5 makes the square 110 units
    // wide. In a window 300 pixels high this is about 2.7 pixels a unit, so grid nodes 10 units
    // apart are about 27 pixels apart.
    square.Set(-5, -5, 105, 105);
    view.ZoomExtents(square);
  }
  void TearDown() override {
    widget.reset();
    TheCadCamSettings() = saved;
  }
  // Grabbing the viewport makes it paint, so each call is also one paint request. The fixed 32-bit
  // format lets pixels be compared as plain colour values.
  QImage Shot() { return widget->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Maps a world point to a viewport pixel with the view as it is at the moment of the call, so
  // after a scroll or zoom the same world point gives the new place.
  QPoint At(double x, double y) {
    int cx, cy;
    widget->View().WorldToClient(x, y, cx, cy);
    return {cx, cy};
  }
  // Whether a pixel of the colour lies within one pixel of p.
  static bool Near(const QImage& image, QPoint p, QRgb colour) {
    // The three by three neighbourhood absorbs the rounding between world and pixel coordinates.
    // Pixels outside the image are skipped, and the mask drops the unused top byte.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.rect().contains(p + QPoint(dx, dy)) && (image.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (colour & 0xFFFFFF))
          return true;
    return false;
  }
};

TEST_F(PaintFixture, GridOriginPictureAndEntitiesThroughTheCanvas) {
  const QImage shot = Shot();
  shot.save(QString::fromStdString(std::string(VELKOR_BINARY_DIR) + "/cad_window_paint.png"));
  EXPECT_TRUE(Near(shot, At(30, 80), qRgb(0, 0, 0)));       // the line
  EXPECT_TRUE(Near(shot, At(75, 25), qRgb(255, 0, 0)));     // the picture
  EXPECT_TRUE(Near(shot, At(20, 50), qRgb(0, 0, 0)));       // a grid node
  // The point 25,55 is halfway between nodes in both directions, where neither the grid nor an
  // entity should leave ink.
  EXPECT_EQ(shot.pixel(At(25, 55)) & 0xFFFFFF, 0xFFFFFFu);  // between nodes
  // Counts the grey pixels within 80 pixels of the origin. The exact shape of the symbol is not
  // checked, just that clearly more than a few pixels of it are there.
  int grey = 0;
  const QPoint origin = At(0, 0);
  for (int y = origin.y() - 80; y <= origin.y() + 80; ++y)
    for (int x = origin.x() - 80; x <= origin.x() + 80; ++x)
      if (shot.rect().contains(x, y) && (shot.pixel(x, y) & 0xFFFFFF) == 0x808080) ++grey;
  EXPECT_GT(grey, 20);
  // Painting again without a change copies the canvas.
  const int renders = widget->CanvasRenders();
  Shot();
  EXPECT_EQ(widget->CanvasRenders(), renders);
}

TEST_F(PaintFixture, ShortScrollsCopyTheCanvasAndAZoomDrawsAgain) {
  Shot();
  // The shot after the zoom brings the canvas up to date, so the count taken next is the base for
  // the scroll alone.
  widget->View().ZoomBy(2.0, false);
  Shot();
  const int renders = widget->CanvasRenders();
  widget->View().ScrollBy(30, 20);
  const QImage shot = Shot();
  EXPECT_EQ(widget->CanvasRenders(), renders);
  // At uses the scrolled view, so these probes look at the moved places; stale pixels from before
  // the scroll would fail them.
  EXPECT_TRUE(Near(shot, At(50, 50), qRgb(0, 0, 0)));    // a grid node, moved with the scroll
  EXPECT_TRUE(Near(shot, At(65, 35), qRgb(255, 0, 0)));  // the picture
  EXPECT_EQ(shot.pixel(At(55, 55)) & 0xFFFFFF, 0xFFFFFFu);
  // The canvas is sized by the window, not by the screen.
  int w = 0, h = 0;
  drawing_view::CanvasSizeFor(widget->viewport()->width(), widget->viewport()->height(), w, h);
  EXPECT_EQ(widget->Canvas().width(), w);
  EXPECT_EQ(widget->Canvas().height(), h);
}

TEST_F(PaintFixture, AGridOfTenPixelsOrLessIsNotDrawn) {
  // At about 2.7 pixels a unit, nodes 2 units apart would be some 5 pixels apart, below the limit
  // of 10, so the grid must be left out.
  TheCadCamSettings().gridSizeX = TheCadCamSettings().gridSizeY = 2.0;
  // The grid size was changed directly in the settings, which the view does not notice. Without a
  // forced redraw the old canvas would be copied and would still show the grid of 10.
  widget->View().RedrawDrawing(true);
  const QImage shot = Shot();
  int ink = 0;
  const QPoint a = At(12, 52), b = At(48, 68);  // no entity there
  // World y grows upwards and pixel y downwards, so the two corners come out in reverse order;
  // taking the minimum and maximum makes the loop run whichever is higher.
  for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
    for (int x = a.x(); x <= b.x(); ++x) ink += (shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_EQ(ink, 0);
}

}  // namespace

namespace {

// What a reopened drawing must give back: each live entity's kind, length
// and area (cached boxes may differ with what was painted).
std::vector<std::string> Fingerprint(CQvxCurves& c) {
  // One text line for each live entity, in the order of the collection, with lengths and areas to
  // six decimals. Null and erased entries are left out, so an erased object does not make two
  // drawings differ.
  std::vector<std::string> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve* e = c.GetAt(i);
    if (!e || e->IsErased()) continue;
    char line[160];
    std::snprintf(line, sizeof line, "%d %.6f %.6f", e->GetKind(), e->GetLength(), e->GetArea());
    out.emplace_back(line);
  }
  return out;
}

// A file that cannot be opened gives one line with the reason and not an empty list. It therefore
// never equals the fingerprint of an empty drawing, and a failed comparison shows the path.
std::vector<std::string> FingerprintOfFile(const std::string& path) {
  CDocCad doc;
  std::string opened = path;
  if (!doc.OnOpenDocument(opened)) return {"cannot open " + path};
  return Fingerprint(*doc.Drawing().GetCollection());
}

// Zip archives begin with the letters PK. Searching backwards from position 0 can match just at
// the start, so this is a test of the prefix. A missing file counts as not zipped.
bool StartsZipped(const std::string& path) { return ReadText(path).rfind("PK", 0) == 0; }

}  // namespace

// Adds opening of arbitrary files and a supply of golden drawings. Tests change and save what they
// open, so they work on copies in the temporary folder and leave the stored files alone.
class CadFileCommands : public CadFrameHooks {
 protected:
  CChildFrameCad* Open(const std::string& path) {
    // The program is started by the first call; later calls open further files in the same one.
    // child_ then refers to the window opened last, which is the one TearDown closes.
    if (!app) {
      app = std::make_unique<CVelkorFoamApp>(env);
      if (!app->InitInstance({})) return nullptr;
    }
    child_ = app->OpenDocumentFile(path);
    QCoreApplication::processEvents();
    return child_ ? qobject_cast<CChildFrameCad*>(child_->widget()) : nullptr;
  }
  QAction* FrameCommand(int id) { return app->MainFrame()->Command(id); }
  std::string Golden(const std::string& name) {
    const std::string path = VELKOR_DRAWING_GOLDEN_DIR "/" + name;
    // A fatal assertion cannot be used in a function that returns a value, so a missing file is
    // recorded here, and the copy below throws in that case.
    EXPECT_TRUE(fs::exists(path)) << "missing fixture " << path;
    const std::string copy = dir.File(name);
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return copy;
  }
};

TEST_F(CadFileCommands, CtrlSKeepsAZippedFileZippedAndSaveAsMovesTheWindowToTheNewFile) {
  const std::string path = Golden("every_kind_zipped.kv1");
  ASSERT_TRUE(StartsZipped(path));
  CChildFrameCad* frame = Open(path);
  ASSERT_NE(frame, nullptr);
  CCadDrawing& drawing = frame->Document().Drawing();
  AddLine(*drawing.GetCollection(), -40, -30, 70, 90);
  // The line was put straight into the collection and not by a command, so the drawing has to be
  // told that it is changed.
  drawing.MarkModified();
  // The edited drawing as a file of its own, read back the same way.
  platform::ByteWriter image;
  // The expected content comes from writing the drawing and reading it back, not from the objects
  // in memory. Small differences from the file format are then on both sides of the comparison.
  ASSERT_TRUE(drawing.Write(image, false));
  const std::vector<uint8_t> bytes = image.TakeBuffer();
  const std::string reference = dir.File("reference.kv1");
  std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
  const std::vector<std::string> edited = FingerprintOfFile(reference);
  // Makes sure that the reference itself lost no entity; otherwise a loss on saving could go
  // unseen because both sides had it.
  ASSERT_EQ(edited.size(), Fingerprint(*drawing.GetCollection()).size());
  ASSERT_TRUE(FrameCommand(cid::kSave) && FrameCommand(cid::kSave)->isEnabled());
  EXPECT_EQ(FrameCommand(cid::kSave)->shortcut(), QKeySequence(QKeySequence::Save));

  QTest::keyClick(frame->View(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(ui.fileRequests.empty()) << "Save of an opened file asked for a name";
  EXPECT_TRUE(StartsZipped(path));
  EXPECT_EQ(FingerprintOfFile(path), edited);
  EXPECT_FALSE(frame->Document().IsModified());

  // Save As from the File menu: a second file, and the window goes with it.
  const std::string second = dir.File("second.kv1");
  // Queued before the action: the recorded file dialog answers with this name at once.
  ui.saveChoices.push_back(second);
  FrameCommand(cid::kSaveAs)->trigger();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, ".kv1");
  ASSERT_TRUE(fs::exists(second));
  EXPECT_EQ(FingerprintOfFile(second), edited);
  EXPECT_EQ(frame->Document().pathName, second);
  EXPECT_TRUE(child_->windowTitle().contains(QStringLiteral("second.kv1"))) << FromQ(child_->windowTitle());
  // A new file takes the compression setting (off here); the first stays as it was.
  EXPECT_FALSE(StartsZipped(second));
  EXPECT_TRUE(StartsZipped(path));
}

TEST_F(CadFileCommands, FileOpenImportsADxfFileAndClosingOffersItAsADrawing) {
  // The extension is in capitals, so opening the file must not depend on the case of the
  // extension.
  const std::string dxfPath = dir.File("part.DXF");
  // The file comes from an outside writer.
  VELKOR_WRITE_WITH_EZDXF("import sys, ezdxf\n"
                          "d = ezdxf.new('R2000'); m = d.modelspace()\n"
                          "m.add_line((0, 0), (120, 40)); m.add_circle((60, 80), 15)\n"
                          "d.saveas(sys.argv[1])\n",
                          dxfPath);

  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  ui.openChoices.push_back({dxfPath});
  FrameCommand(cid::kFileOpen)->trigger();
  ASSERT_FALSE(ui.fileRequests.empty());
  // The patterns of all the filters are gathered into one list, so the check does not depend on
  // how they are grouped or ordered.
  std::vector<std::string> patterns;
  for (const auto& f : ui.fileRequests.back().filters) patterns.insert(patterns.end(), f.patterns.begin(), f.patterns.end());
  for (const char* wanted : {"*.kv1", "*.kv2", "*.dxf", "*.bck1", "*"})
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), wanted), patterns.end()) << wanted;
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = app->MainFrame()->MdiArea()->activeSubWindow();
  ASSERT_NE(sub, nullptr) << "no window for the DXF file";
  child_ = sub;
  auto* frame = qobject_cast<CChildFrameCad*>(sub->widget());
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  std::vector<int> kinds;
  // The entity that describes the print area is left out of the count; what remains must be the
  // line and the circle of the file.
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i)->GetKind() != drawing::kKindPrintArea) kinds.push_back(c.GetAt(i)->GetKind());
  ASSERT_EQ(kinds.size(), 2u);

  // Closing asks to save, proposing the DXF's name as a drawing.
  const std::string drawingPath = dir.File("part.kv1");
  ui.answers.push_back(platform::Answer::Yes);
  ui.saveChoices.push_back(drawingPath);
  // The number of messages before the close. A larger number afterwards shows that closing asked,
  // whatever the opening had already said.
  const size_t asked = ui.messages.size();
  sub->close();
  QCoreApplication::processEvents();
  ASSERT_GT(ui.messages.size(), asked) << "closing an imported DXF did not ask to save";
  // The proposed name is the imported file's, in the same folder, with the drawing extension in
  // place of the DXF one.
  EXPECT_EQ(ui.fileRequests.back().fileName, drawingPath);
  ASSERT_TRUE(fs::exists(drawingPath));
  EXPECT_EQ(FingerprintOfFile(drawingPath).size(), Fingerprint(c).size());
}

// A file already open is not opened again: File > Open of the same drawing,
// or of the same DXF file (made by ezdxf), brings its window to the front.
TEST_F(CadFileCommands, OpeningAnOpenDrawingOrDxfBringsItsWindowToTheFront) {
  const std::string dxfPath = dir.File("twice.dxf");
  VELKOR_WRITE_WITH_EZDXF("import sys, ezdxf\n"
                          "d = ezdxf.new('R2000'); m = d.modelspace()\n"
                          "m.add_line((0, 0), (120, 40))\n"
                          "d.saveas(sys.argv[1])\n",
                          dxfPath);
  const std::string kv1 = Golden("every_kind.kv1");

  app = std::make_unique<CVelkorFoamApp>(env);
  ASSERT_TRUE(app->InitInstance({}));
  QMdiArea* area = app->MainFrame()->MdiArea();
  // Queues the file for the dialog, triggers File > Open and returns the window in front
  // afterwards. It is used for the first openings and the repeated ones alike.
  const auto openByMenu = [&](const std::string& path) {
    ui.openChoices.push_back({path});
    FrameCommand(cid::kFileOpen)->trigger();
    QCoreApplication::processEvents();
    return area->activeSubWindow();
  };
  QMdiSubWindow* drawingWindow = openByMenu(kv1);
  QMdiSubWindow* dxfWindow = openByMenu(dxfPath);
  ASSERT_TRUE(drawingWindow && dxfWindow && drawingWindow != dxfWindow);
  ASSERT_EQ(area->subWindowList().size(), 2);
  // Reading the file again could bring new messages, so the count taken here must still hold after
  // the repeated openings.
  const size_t asked = ui.messages.size();
  struct Case {
    std::string path;
    QMdiSubWindow* window;
  };
  // The DXF window was opened last and is in front at the start, so each of the three cases asks
  // for the window that is behind. An open that did nothing would fail at the first one.
  const Case cases[] = {{kv1, drawingWindow}, {dxfPath, dxfWindow}, {kv1, drawingWindow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(openByMenu(c.path), c.window);
    EXPECT_EQ(area->subWindowList().size(), 2) << "a second copy was opened";
  }
  EXPECT_EQ(ui.messages.size(), asked) << "the file was read again: " << ::testing::PrintToString(ui.Texts());
  ui.answers.assign(4, platform::Answer::No);
}

// A crash rescues the changed drawing as a copy without asking; the restart
// says what happened, asks about saving it under a new name and saves it there.
TEST_F(CadFileCommands, AfterACrashTheRescuedCopyIsSavedUnderTheNameTheUserPicks) {
  CChildFrameCad* frame = Open(Golden("every_kind.kv1"));
  ASSERT_NE(frame, nullptr);
  AddLine(*frame->Document().Drawing().GetCollection(), -40, -30, 70, 90);
  frame->Document().Drawing().MarkModified();
  // Taken from the live drawing before the program is ended. It is later compared by the number of
  // entities, while the saved file is compared in full with the rescued copy.
  const std::vector<std::string> edited = Fingerprint(*frame->Document().Drawing().GetCollection());
  const std::vector<std::string> copies = SaveRecoveryCopies(dir.File("Recovered"));
  ASSERT_EQ(copies.size(), 1u) << "the open drawing was not rescued";
  ASSERT_TRUE(fs::exists(copies[0]));
  ui.answers = {platform::Answer::No};  // this copy "crashed": its changes are not saved
  // The window disappears with the program, so the fixture drops its reference before the reset
  // and TearDown has nothing to close.
  child_ = nullptr;
  app.reset();

  const std::string log = dir.Write("log.txt", "report");
  const std::string mine = dir.File("mine.kv1");
  ui.messages.clear();
  // The problem seen; save under a new name; no mail; the drawing re-opened.
  ui.answers = {platform::Answer::Ok, platform::Answer::Yes, platform::Answer::No, platform::Answer::Yes};
  ui.saveChoices.push_back(mine);
  app = std::make_unique<CVelkorFoamApp>(env);
  // The arguments of a restart after a crash: the switch, the report file and then the rescued
  // copy.
  ASSERT_TRUE(app->InitInstance({"--after-crash", log, copies[0]}));
  QCoreApplication::processEvents();
  ASSERT_GE(ui.Texts().size(), 2u);
  EXPECT_EQ(ui.Texts()[0], platform::LoadText(platform::text_id::kExecutionProblem));
  EXPECT_EQ(ui.Texts()[1], platform::LoadText(platform::text_id::kSaveModifiedQuestion));
  ASSERT_TRUE(fs::exists(mine)) << "the copy was not saved under the chosen name";
  EXPECT_EQ(FingerprintOfFile(mine), FingerprintOfFile(copies[0]));
  EXPECT_EQ(FingerprintOfFile(mine).size(), edited.size()) << "the rescued copy lost entities";
  const auto windows = app->MainFrame()->MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 1) << "the drawing opened twice";
  auto* reopened = qobject_cast<CChildFrameCad*>(windows.front()->widget());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Document().pathName, mine);
}

TEST_F(CadFileCommands, EditPasteIsEnabledOnceACopyIsThereAndPastes) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  std::error_code ec;
  // Paste is offered while this shared file exists, so one left by an earlier run would spoil the
  // first check. The form with an error code does not throw when the removal fails.
  fs::remove(drawing_view::ScratchFilePathIn(SharedFolder), ec);
  QAction* paste = nullptr;
  QMenu* edit = nullptr;
  // Keeps the menu as well as the action, because the enabled state is brought up to date when
  // that menu is about to show.
  for (QMenu* menu : frame->ViewMenus())
      for (QAction* a : menu->actions())
        if (a->objectName() == QStringLiteral("id33234")) {
          paste = a;
          edit = menu;
        }
  ASSERT_NE(paste, nullptr);
  // No menu is really opened in the test, so its signal is sent by hand before each look at the
  // action.
  const auto refresh = [&] { emit edit->aboutToShow(); };
  refresh();
  EXPECT_FALSE(paste->isEnabled());

  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  const int before = c.CountLive();
  frame->RunViewCommand(cid::kSelectAll, {});  // Select all
  frame->RunViewCommand(cid::kCopyClip, {});   // Copy
  refresh();
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  // Paste waits for an insertion point, and the typed coordinates give it. The copies join the
  // originals, and as all objects had been selected, the number of live ones doubles.
  frame->Commands().RunCommandText("300,300");
  EXPECT_EQ(c.CountLive(), 2 * before) << frame->Commands().Pane().GetText();
}

TEST_F(CadFileCommands, AnOpenedDrawingShowsAllOfItAndExtentsComesBackToIt) {
  const std::string path = Golden("every_kind.kv1");
  CChildFrameCad* frame = Open(path);
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  CCadDrawing& drawing = frame->Document().Drawing();
  CRectD all;
  ASSERT_TRUE(drawing.GetContentExtents(all));
  // Checks that the view contains the whole content, with a slack of one millionth of its size.
  // The vertical bounds go through minimum and maximum, since top may be the larger or the smaller
  // value.
  const auto holdsAll = [&](const char* when) {
    const CRectD v = view.GetCurrentViewRect();
    const double slack = 1e-6 * std::max(all.Width(), all.Height());
    EXPECT_LE(v.left, all.left + slack) << when;
    EXPECT_GE(v.right, all.right - slack) << when;
    EXPECT_LE(std::min(v.bottom, v.top), std::min(all.bottom, all.top) + slack) << when;
    EXPECT_GE(std::max(v.bottom, v.top), std::max(all.bottom, all.top) - slack) << when;
    // Not lost in a corner either: the drawing fills most of one direction.
    EXPECT_GT(std::max(all.Width() / v.Width(), all.Height() / std::fabs(v.Height())), 0.5) << when;
  };
  // The file's stored view is a small corner of the drawing.
  ASSERT_TRUE(drawing.savedViewSet);
  // The stored view must be much smaller than the content, otherwise a window that opened with it
  // could pass the first check by chance.
  ASSERT_LT(drawing.savedView.Width(), all.Width() / 4);
  holdsAll("first view");
  // Nor does it hold Extents or ZOOM A back.
  view.ZoomBy(4.0, false);
  frame->RunViewCommand(cid::kZoomExtents, {});
  holdsAll("View > Extents");
  view.ZoomBy(4.0, false);
  frame->Commands().RunCommandText("ZOOM");
  frame->Commands().RunCommandText("A");
  holdsAll("ZOOM A");
}

TEST_F(CadFileCommands, AFirstStartExportsDxfWithoutAnyMessage) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  // What the start and the opening said is dropped; the expectation is about the export alone.
  ui.messages.clear();
  const std::string out = dir.File("first.dxf");
  ui.saveChoices.push_back(out);
  frame->RunViewCommand(cid::kExportDxf, {});
  ASSERT_TRUE(fs::exists(out));
  EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
  // The arrowhead blocks came with the installation.
  EXPECT_NE(ReadText(out).find("_CLOSEDFILLED"), std::string::npos);
}

TEST_F(CadFrameHooks, TheDraftingButtonsFollowTypedWordsAndTheSnapMenu) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  CDialDraftingBar* bar = frame->DraftingBar();
  ASSERT_NE(bar, nullptr);
  CViewCad& view = frame->View()->View();
  const auto shown = [&](DraftingMode mode) { return bar->Button(mode)->GetCheck() != 0; };
  // A step is either a list of words typed one after the other or, when the list is empty, a menu
  // command. The mode is the one that the step must change.
  struct Step {
    std::vector<std::string> typed;  // empty: the menu command below
    int menu;
    DraftingMode mode;
  } steps[] = {
      {{"ORTHO", "ON"}, 0, DraftingMode::Ortho},
      {{}, cid::kGridSnap, DraftingMode::GridSnap},  // Snap > Grid Snap
      {{"POLAR", "ON"}, 0, DraftingMode::Polar},
      {{}, cid::kObjectSnap, DraftingMode::ObjectSnap},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.menu);
    const bool before = view.IsModeOn(s.mode);
    if (s.typed.empty()) {
      frame->RunViewCommand(s.menu, {});
    } else {
      for (const std::string& word : s.typed) {
        QTest::keyClicks(frame->CommandLine(), QString::fromStdString(word));
        QTest::keyClick(frame->CommandLine(), Qt::Key_Return);
      }
    }
    // The step has to change the mode first. If nothing changed, the button and the view would
    // agree anyway and the comparison below would show nothing.
    ASSERT_NE(view.IsModeOn(s.mode), before) << frame->Commands().Pane().GetText();
    EXPECT_EQ(shown(s.mode), view.IsModeOn(s.mode));
    // Switching one mode on can release others, as grid snap does with ortho and polar, so these
    // three buttons are compared with the view after each step.
    for (DraftingMode other : {DraftingMode::GridSnap, DraftingMode::Ortho, DraftingMode::Polar})
      EXPECT_EQ(shown(other), view.IsModeOn(other)) << static_cast<int>(other);
  }
}

TEST_F(CadFrameHooks, EveryToolbarButtonHasAnIconAndTheDrawingBarsRunTheDrawingsCommands) {
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  CMainFrame& main = *app->MainFrame();
  int buttons = 0;
  for (int id : CMainFrame::ToolbarIds()) {
    CToolBarEx* bar = main.ToolBar(id);
    ASSERT_NE(bar, nullptr) << id;
    for (int command : bar->ButtonLayout()) {
      // An entry of 0 in the layout has no command behind it, and an entry with a slot control
      // shows a combo or the like in place of a button. Neither needs an icon, so both are passed
      // over.
      QAction* action = command != 0 ? bar->ActionFor(command) : nullptr;
      if (!action || bar->SlotControl(command)) continue;
      ++buttons;
      EXPECT_FALSE(action->icon().isNull()) << "toolbar " << id << " command " << command;
      EXPECT_FALSE(action->toolTip().isEmpty()) << "toolbar " << id << " command " << command;
    }
  }
  // Guards the loop above, which would pass without checking anything if the toolbars came up
  // empty.
  EXPECT_GT(buttons, 30);
  for (int id : {278, 294, 295}) {
    const std::vector<int>& layout = main.ToolBar(id)->ButtonLayout();
    EXPECT_TRUE(std::any_of(layout.begin(), layout.end(), [](int c) { return c != 0; })) << id;
    EXPECT_FALSE(main.ToolBar(id)->isHidden()) << id;
  }
  // A button of the drawing's bar runs on the drawing in front.
  CViewCad& view = frame->View()->View();
  const double width = view.GetCurrentViewRect().Width();
  main.ToolBar(278)->ActionFor(cid::kZoomIn)->trigger();  // Zoom +
  // Zooming in shows a smaller part of the world, so the width of the view rectangle must shrink.
  EXPECT_LT(view.GetCurrentViewRect().Width(), width);
  const bool ortho = view.IsModeOn(DraftingMode::Ortho);
  main.ToolBar(295)->ActionFor(cid::kOrthoSnap)->trigger();
  EXPECT_NE(view.IsModeOn(DraftingMode::Ortho), ortho);
  // The toolbar button toggled the mode, so the drafting bar's button must now show the opposite
  // of the state read before.
  EXPECT_EQ(frame->DraftingBar()->Button(DraftingMode::Ortho)->GetCheck() != 0, !ortho);
}

TEST_F(CadFrameHooks, WithNoPrinterTheDrawingPrintsIntoAPdfFileWithItsRegionFill) {
  // The page is checked by rendering the PDF with an outside tool, so the test is skipped where
  // the tool is not installed. It is skipped as well where a printer exists, because the drawing
  // might then not go to the PDF file.
  const std::string pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).toStdString();
  if (pdftoppm.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  QPrinter& printer = app->Printer();
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  CViewCad& view = frame->View()->View();
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  CQvxCurve* areaEntity = drawing_window::EnsurePrintArea(view);
  ASSERT_NE(areaEntity, nullptr);
  CPrintAreaData& area = *areaEntity->GetPrintAreaData();
  EXPECT_EQ(drawing::PrinterRecord::Decode(area.printerSettings).deviceName, kPdfPrinterName);
  area.fullDrawing = 0;
  // With the full drawing switched off, the sheet shows 150 by 150 units around 100,100, that is
  // 25 to 175 in both directions. The region and the probes below all lie within it.
  area.centre = CPoint2D(100, 100);
  area.width = area.height = 150;
  area.unitFactor = 1.0;
  // The data were written directly, so the entity has to be updated from them before it is used.
  areaEntity->UpdatePrintArea(&c, nullptr);
  CQvxCurves scratch;
  CQvxCurve& outline = *scratch.GetAt(scratch.AddNew());
  // The rectangle starts at 60,80 and is 60 by 40, so it covers 60 to 120 in x and 80 to 120 in y.
  // The probe 65,85 is just inside a corner, while 90,130 and 50,100 are outside.
  outline.MakeRectangle(CPoint2D(60, 80), 60, 40, 0, 0);
  CQvxCurve& region = *c.GetAt(c.AddNew());
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  region.SetRegionHatchStyle(-1);
  region.SetRegionFillColor(1);
  region.SetRegionTransparency(0);

  std::string seen;
  AnswerNextDialog(seen, true);  // the print dialog, as it comes
  const size_t told = ui.messages.size();
  frame->OnFilePrint();
  EXPECT_EQ(ui.messages.size(), told) << ui.Texts().back();
  EXPECT_EQ(printer.resolution(), printing::kPdfResolution);
  // The PDF takes the drawing's name and folder: hooks.kv1 prints to hooks.pdf beside it.
  const std::string pdf = dir.File("hooks.pdf");
  ASSERT_TRUE(fs::exists(pdf)) << (ui.Texts().empty() ? "no message" : ui.Texts().back());

  QProcess render;
  const std::string prefix = dir.File("hooks-page");
  render.start(QString::fromStdString(pdftoppm),
               {"-r", "150", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
  ASSERT_TRUE(render.waitForFinished(60000));
  const QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  // Must agree with the resolution of 150 given to pdftoppm above: 150 dots an inch over 25.4 mm
  // is about 5.9 dots a millimetre. A different value would move the probes away from the points
  // they are meant for.
  constexpr double kDotsPerMm = 150 / 25.4;
  double w = 0, h = 0;
  bool landscape = false;
  printing::PrintableSize(printer, w, h, landscape);
  const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
  const CViewMapping m = PrintSheetMapping(area, PaperTiling(area, w, h, landscape), 0, 0, kDotsPerMm);
  // Pixel probes: inside the region red, beside it white.
  const auto at = [&](double x, double y) {
    return page.pixelColor(static_cast<int>(std::lround(margins.left() * kDotsPerMm)) + m.ToDeviceX(x),
                           static_cast<int>(std::lround(margins.top() * kDotsPerMm)) + m.ToDeviceY(y));
  };
  for (const auto& [x, y] : {std::pair{90.0, 100.0}, {65.0, 85.0}, {115.0, 115.0}}) {
    const QColor inside = at(x, y);
    // Limits and not exact values, so that a slight shift of the red in the rendering does not
    // matter; white and black would both fail.
    EXPECT_GT(inside.red(), 200) << x << "," << y;
    EXPECT_LT(inside.green(), 60) << x << "," << y;
  }
  EXPECT_EQ(at(90, 130), QColor(Qt::white));
  EXPECT_EQ(at(50, 100), QColor(Qt::white));

  // The preview shows the sheet on the same PDF printer.
  frame->OnFilePrintPreview();
  // The preview is a window of its own and not a child of the main frame, so it is looked for
  // among the top-level widgets.
  CMultiPagePreviewView* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<CMultiPagePreviewView*>(w)) preview = p;
  ASSERT_NE(preview, nullptr) << (ui.Texts().empty() ? "" : ui.Texts().back());
  EXPECT_EQ(preview->Layout().MaxPage(), 1);
  preview->close();
  QCoreApplication::processEvents();
}

// Dark pixels of the first page of a PDF as pdftoppm renders it; -1 when it cannot.
int DarkPixelsOfPdf(const std::string& pdftoppm, const std::string& pdf, const std::string& prefix) {
  // Renders page 1 at 50 dots an inch, which is enough to tell a blank sheet from a drawn one. A
  // tool that fails, runs longer than a minute or writes no picture gives -1, so a check for more
  // than some number of pixels fails as well.
  QProcess render;
  render.start(QString::fromStdString(pdftoppm), {"-r", "50", "-png", "-singlefile", "-f", "1", "-l", "1",
                                                  QString::fromStdString(pdf), QString::fromStdString(prefix)});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return -1;
  const QImage page(QString::fromStdString(prefix + ".png"));
  if (page.isNull()) return -1;
  // A grey level below 160 counts as dark, so thin lines that the rendering has softened to grey
  // are counted too.
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
  return dark;
}

// The next modal dialog is accepted; asked tells whether one came.
void AcceptNextDialog(bool& asked) {
  // Works like AnswerNextDialog: it is called before the blocking action, and asked must live
  // until the timer has run. The flag stays false when no dialog is in front at that time.
  asked = false;
  QTimer::singleShot(0, [&asked] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      asked = true;
      dialog->accept();
    }
  });
}

// Invisible previews are skipped, because a closed one may still be among the widgets for a while.
// Null therefore means that no preview is on screen.
CMultiPagePreviewView* OpenPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<CMultiPagePreviewView*>(w); p && p->isVisible()) return p;
  return nullptr;
}

TEST_F(CadFrameHooks, FilePrintCtrlPAndThePreviewsPrintButtonEachWriteThePdf) {
  const std::string pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).toStdString();
  if (pdftoppm.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  CChildFrameCad* frame = OpenDrawing();
  ASSERT_NE(frame, nullptr);
  CMainFrame& main = *app->MainFrame();
  QMenu* file = nullptr;
  for (QAction* a : main.menuBar()->actions())
    if (a->text() == "&File") file = a->menu();
  ASSERT_NE(file, nullptr);
  // The enabled state of the print actions is brought up to date when the File menu is about to
  // show, so the signal is sent before they are read.
  emit file->aboutToShow();
  QAction* print = main.Command(cid::kPrint);
  QAction* preview = main.Command(cid::kPrintPreview);
  ASSERT_NE(print, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(file->actions().contains(print) && file->actions().contains(preview));
  EXPECT_TRUE(print->isEnabled() && preview->isEnabled());
  EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
  const std::string pdf = dir.File("hooks.pdf");
  // Requires the PDF, checks that its page is not blank and removes it. The removal matters: the
  // next way of printing has to write the file anew and cannot pass on the old one.
  const auto expectPdf = [&](const char* road) {
    ASSERT_TRUE(fs::exists(pdf)) << road << ": " << (ui.Texts().empty() ? "no message" : ui.Texts().back());
    EXPECT_GT(DarkPixelsOfPdf(pdftoppm, pdf, dir.File("page")), 20) << road << ": a blank page";
    fs::remove(pdf);
  };
  bool asked = false;
  AcceptNextDialog(asked);
  print->trigger();
  EXPECT_TRUE(asked) << "File > Print showed no print dialog";
  expectPdf("File > Print");

  AcceptNextDialog(asked);
  QTest::keyClick(frame->View(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(asked) << "Ctrl+P showed no print dialog";
  expectPdf("Ctrl+P");

  // The preview opens at a usable size and its Print prints.
  preview->trigger();
  CMultiPagePreviewView* shown = OpenPreview();
  ASSERT_NE(shown, nullptr);
  const QSize screen = shown->screen()->availableGeometry().size();
  // At least six tenths of the free screen in both directions: on a screen 1920 wide, 1152 or
  // more.
  EXPECT_GE(shown->width(), screen.width() * 6 / 10);
  EXPECT_GE(shown->height(), screen.height() * 6 / 10);
  QPushButton* printButton = shown->findChild<QPushButton*>(QStringLiteral("id58116"));
  ASSERT_NE(printButton, nullptr);
  AcceptNextDialog(asked);
  QTest::mouseClick(printButton, Qt::LeftButton);
  EXPECT_TRUE(asked) << "the preview's Print showed no print dialog";
  expectPdf("the preview's Print");
  QCoreApplication::processEvents();
  EXPECT_EQ(OpenPreview(), nullptr) << "the preview stays open after printing";

  // The size the user leaves it at is the next preview's.
  preview->trigger();
  shown = OpenPreview();
  ASSERT_NE(shown, nullptr);
  // Half the screen height plus 7 is less than the six tenths required above, so the size cannot
  // be taken for the default one when the next preview opens with it.
  shown->resize(shown->width(), screen.height() / 2 + 7);
  const QSize left = shown->size();
  shown->close();
  QCoreApplication::processEvents();
  preview->trigger();
  shown = OpenPreview();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->size(), left);
  shown->close();
  QCoreApplication::processEvents();
  // With no drawing in front there is nothing to print.
  child_->close();
  QCoreApplication::processEvents();
  emit file->aboutToShow();
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(preview->isEnabled());
}

TEST_F(CadFileCommands, ADrawingWhosePrinterIsNotHerePrintsToThePdfFileWithOneMessage) {
  const std::string pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).toStdString();
  if (pdftoppm.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  // The program remembers for the whole process which missing printers it has told about. Without
  // clearing this, an earlier test could have used up the one message expected here.
  printing::ForgetMissingPrintersTold();
  CChildFrameCad* frame = Open(Golden("every_kind.kv1"));
  ASSERT_NE(frame, nullptr);
  const CQvxCurve* area = frame->View()->View().CurrentPrintArea();
  ASSERT_NE(area, nullptr);
  // The test depends on the golden file naming a printer that this machine does not have, so the
  // stored name is checked before anything is printed.
  ASSERT_EQ(drawing::PrinterRecord::Decode(area->GetPrintAreaData()->printerSettings).deviceName, "P");
  const size_t before = ui.messages.size();
  const std::string pdf = dir.File("every_kind.pdf");
  bool asked = false;
  AcceptNextDialog(asked);
  FrameCommand(cid::kPrint)->trigger();
  EXPECT_TRUE(asked) << "no print dialog";
  // Exactly one new message; the two checks that follow want it to name the missing printer and
  // the PDF printer used in its place.
  ASSERT_EQ(ui.messages.size(), before + 1) << (ui.Texts().empty() ? "" : ui.Texts().back());
  const std::string told = ui.Texts().back();
  EXPECT_NE(told.find("'P'"), std::string::npos) << told;
  EXPECT_NE(told.find(std::string(kPdfPrinterName)), std::string::npos) << told;
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_GT(DarkPixelsOfPdf(pdftoppm, pdf, dir.File("page")), 20) << "a blank page";
  // Told once: the next print and the preview say nothing more.
  fs::remove(pdf);
  AcceptNextDialog(asked);
  QTest::keyClick(frame->View(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(fs::exists(pdf));
  FrameCommand(cid::kPrintPreview)->trigger();
  CMultiPagePreviewView* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  preview->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), before + 1) << ui.Texts().back();
  // The stored printer is the drawing's own still: printing changed nothing in it.
  EXPECT_EQ(drawing::PrinterRecord::Decode(area->GetPrintAreaData()->printerSettings).deviceName, "P");
}

TEST_F(CadFileCommands, TheLayoutSheetOfADrawingWhosePrinterIsNotHereOffersThePdfFile) {
  printing::ForgetMissingPrintersTold();
  CChildFrameCad* frame = Open(Golden("every_kind.kv1"));
  ASSERT_NE(frame, nullptr);
  const size_t before = ui.messages.size();
  // LAYOUT, then its printer page's "Printer setting.....": the printers offered.
  QStringList offered;
  bool sheetShown = false, dialogShown = false;
  // Two timers for two nested dialogs. The first runs in the event loop of the layout sheet, arms
  // the second and clicks the button; the second runs in the loop of the dialog opened by that
  // click. Rejecting the inner dialog lets the click return, and then the sheet is rejected too.
  QTimer::singleShot(0, [&] {
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!sheet) return;
    sheetShown = true;
    // Has to be armed before the click, because the click does not come back until the inner
    // dialog is closed. Armed later, nothing would close that dialog.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // When the sheet itself is still the active dialog, the click opened nothing; dialogShown
      // stays false and the assertion below reports it.
      if (!dialog || dialog == sheet) return;
      dialogShown = true;
      for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
      dialog->reject();
    });
    if (auto* setting = sheet->findChild<QPushButton*>(QStringLiteral("id2089"))) setting->click();
    sheet->reject();
  });
  frame->Commands().RunCommandText("LAYOUT");
  ASSERT_TRUE(sheetShown);
  ASSERT_TRUE(dialogShown) << "Printer setting..... opened no dialog";
  EXPECT_TRUE(offered.filter(QStringLiteral("PDF")).size() > 0) << offered.join(", ").toStdString();
  // Counts just the new messages that name the printer, so other messages do not disturb the
  // check.
  size_t aboutP = 0;
  for (size_t i = before; i < ui.messages.size(); ++i) aboutP += ui.Texts()[i].find("'P'") != std::string::npos;
  EXPECT_EQ(aboutP, 1u) << "the missing printer is told about once";
}

// Select all over the golden drawing: every entity drawn unselected is drawn
// selected at the same place (a dotted pen, a checker over the glyphs), and
// nothing new shows but the selection hatch of the boxes.
TEST_F(CadFileCommands, TheSelectedLookDrawsTheSameEntities) {
  CChildFrameCad* frame = Open(Golden("every_kind.kv1"));
  ASSERT_NE(frame, nullptr);
  // A fixed window size, so that the pixel counts below do not depend on how large the window
  // happened to open.
  frame->resize(1000, 800);
  QCoreApplication::processEvents();
  frame->RunViewCommand(cid::kZoomExtents, {});
  QCoreApplication::processEvents();
  QWidget* viewport = frame->View()->viewport();
  // Both pictures are taken at the same zoom and size, so the same pixel shows the same point of
  // the drawing before and after the selection.
  const QImage unselected = viewport->grab().toImage();
  // Edit > Select all, the menu row as the user picks it.
  QAction* selectAll = nullptr;
  for (QMenu* menu : frame->ViewMenus()) {
    // Sending the signal updates the menu rows first, as on a real opening; otherwise the enabled
    // state checked below could be out of date.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->objectName() == QStringLiteral("id%1").arg(cid::kSelectAll)) selectAll = a;
  }
  ASSERT_NE(selectAll, nullptr);
  ASSERT_TRUE(selectAll->isEnabled());
  selectAll->trigger();
  QCoreApplication::processEvents();
  const QImage selected = viewport->grab().toImage();
  ASSERT_EQ(unselected.size(), selected.size());

  const int w = selected.width(), h = selected.height();
  const auto inked = [](const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
  // Dotted pens and the glyph checker leave every other pixel: ink within
  // this many pixels is the same ink.
  constexpr int kReach = 3;
  // Looks for ink within kReach pixels in both directions and skips places outside the picture. It
  // is used both ways: for ink that vanished and for ink that appeared.
  const auto inkNear = [&](const QImage& image, int x, int y) {
    for (int dy = -kReach; dy <= kReach; ++dy)
      for (int dx = -kReach; dx <= kReach; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && inked(image, x + dx, y + dy)) return true;
    return false;
  };
  // The boxes' selection mark covers their rectangle; the block reference's
  // attribute text is drawn only selected until it gets an outline of its own.
  std::vector<QRect> marked;
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  CViewCad& view = frame->View()->View();
  int selectedTexts = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve* e = c.GetAt(i);
    if (!e || e->IsErased()) continue;
    selectedTexts += e->GetKind() == drawing::kKindText && e->IsSelected() ? 1 : 0;
    if (e->GetKind() != drawing::kKindRichText && e->GetKind() != drawing::kKindRaster &&
        e->GetKind() != drawing::kKindBlockRef)
      continue;
    const CRectD x = e->GetExtents();
    // Two opposite corners are converted and then sorted with minimum and maximum, since the
    // vertical axis is reversed between world and window.
    int l, t, r, b;
    view.WorldToClient(x.left, x.top, l, t);
    view.WorldToClient(x.right, x.bottom, r, b);
    // A block reference gets a wide border of 100 pixels because its attribute text lies outside
    // its box; for the other kinds the border is just the reach used for comparing ink.
    const int grow = e->GetKind() == drawing::kKindBlockRef ? 100 : kReach;
    marked.push_back(QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r), std::max(t, b)))
                         .adjusted(-grow, -grow, grow, grow));
  }
  EXPECT_EQ(selectedTexts, 1);
  int lost = 0, added = 0;
  QPoint firstLost(-1, -1), firstAdded(-1, -1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The increment stands last in the condition, so it runs just for pixels that are really
      // lost: all of them are counted, and the first one's place is kept for the failure text.
      if (inked(unselected, x, y) && !inkNear(selected, x, y) && lost++ == 0) firstLost = QPoint(x, y);
      if (inked(selected, x, y) && !inkNear(unselected, x, y) &&
          std::none_of(marked.begin(), marked.end(), [&](const QRect& m) { return m.contains(x, y); }) &&
          added++ == 0)
        firstAdded = QPoint(x, y);
    }
  }
  EXPECT_EQ(lost, 0) << "ink gone when selected, first at " << firstLost.x() << "," << firstLost.y();
  EXPECT_EQ(added, 0) << "ink only when selected, first at " << firstAdded.x() << "," << firstAdded.y();
  // The text at the drawing's origin, "Wing rib 13", keeps its glyphs.
  int textInk = 0, keptInk = 0;
  const QPoint origin = [&] {
    int ox, oy;
    view.WorldToClient(0, 0, ox, oy);
    return QPoint(ox, oy);
  }();
  // The search area around the origin is cut to the picture, so the pixel reads stay inside it
  // when the origin is near an edge.
  for (int y = std::max(0, origin.y() - 60); y < std::min(h, origin.y() + 30); ++y)
    for (int x = 0; x < std::min(w, origin.x() + 100); ++x)
      if (inked(unselected, x, y)) {
        ++textInk;
        keptInk += inkNear(selected, x, y) ? 1 : 0;
      }
  // Makes sure that the area really holds the text. Without this, an empty area would satisfy the
  // comparison below with 0 equal to 0.
  EXPECT_GT(textInk, 200);
  EXPECT_EQ(keptInk, textInk);
}

// A spline of a drawing made before opens in the CAD window as the kernel's
// interpolation through its defining points, drawn where that curve runs.
TEST_F(CadFileCommands, ASplineOfAnOlderDrawingOpensAsTheKernelsCurve) {
  CChildFrameCad* frame = Open(Golden("every_kind.kv1"));
  ASSERT_NE(frame, nullptr);
  frame->resize(1000, 800);
  QCoreApplication::processEvents();
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  const CQvxCurve* spline = nullptr;
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i) && c.GetAt(i)->GetKind() == drawing::kKindSpline) spline = c.GetAt(i);
  ASSERT_NE(spline, nullptr);
  EXPECT_TRUE(drawing::testing::IsKernelSplineOfItsPoints(*spline));
  // Zoomed onto the spline, the view shows ink along the curve between its points.
  frame->View()->View().ZoomExtents(spline->GetExtents());
  frame->View()->View().RedrawDrawing(true);
  QCoreApplication::processEvents();
  const QImage shot = frame->View()->viewport()->grab().toImage();
  const GeoCurve* curve = spline->GetCurve();
  int probes = 0, inked = 0;
  // Four places inside the curve and none at its ends. The parameter is interpolated between the
  // start and end values: on a range from 0 to 10, the factor 0.35 gives 3.5.
  for (double f : {0.2, 0.35, 0.65, 0.8}) {
    GeoParam at{};
    const double t = curve->start.t + f * (curve->end.t - curve->start.t);
    MakeGeoParam(t, 0, 0, &at);
    GeoPoint p{};
    // The point is computed by the geometry kernel from the curve itself, so the picture is
    // compared with the mathematical curve and not with another drawing of it.
    ASSERT_TRUE(GetCurvePoint(curve, at, &p));
    int x, y;
    frame->View()->View().WorldToClient(p.x, p.y, x, y);
    ++probes;
    bool near = false;
    // Ink within one pixel is accepted, which covers the rounding of the point to a pixel. Places
    // outside the picture count as having no ink.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        near = near || (shot.rect().contains(x + dx, y + dy) && (shot.pixel(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF);
    inked += near ? 1 : 0;
  }
  EXPECT_EQ(inked, probes);
}
