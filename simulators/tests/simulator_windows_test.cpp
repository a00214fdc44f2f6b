/*
 * Drives the windows of the two simulator programs through their menu actions and checks what the
 * view, the document, the files and the recorded messages hold afterwards. Each test makes a
 * temporary directory for its files and a recording user interaction, which answers file choosers
 * from queued names and collects messages. CutJob and MillJob supply small jobs with known counts,
 * from which the expected playback positions follow. The profile and the text catalogue are shared
 * by the whole process, so the tests that install them also take them away again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QTextBrowser>

#include <unistd.h>

#include <functional>
#include <memory>

#include "controls/help_viewer.h"
#include "preview3d/ui/gl_view.h"
#include "platform/byte_stream.h"
#include "platform/profile_store.h"
#include "platform/qt/window_placement.h"
#include "platform/shared_memory.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "simulators/pralto/pralto_app.h"
#include "simulators/pralto4/pralto4_app.h"

namespace {

using sim::PlaybackCommand;

// Both paths get six points, so the last playback position is 5. The y values alternate, so
// neither path is a straight line.
CSimData4 CutJob() {
  CSimData4 d;
  d.blockWidth = 600;
  d.blockLength = 260;
  d.blockHeight = 40;
  d.offsetX = 10;
  for (int i = 0; i < 6; ++i) {
    d.left.points.push_back({i * 50.0, 20.0 + (i % 2) * 5, 0});
    d.right.points.push_back({i * 40.0, 20.0 + (i % 2) * 4, 0});
  }
  return d;
}

CSimData3 MillJob(int stops) {
  CSimData3 d;
  d.blockWidth = 100;
  d.blockLength = 50;
  d.blockThickness = 10;
  for (int i = 0; i < 10; ++i) d.points.AddXYZ(i * 10.0 - 50, (i % 3) * 10.0 - 20, -1);
  // Spreads the stops over the indexes of the ten points by integer division: 8 stops give 0, 1,
  // 2, 3, 5, 6, 7, 9 and 3 stops give 0, 4, 9. The max keeps a single stop from dividing by zero;
  // it lands on index 0.
  for (int s = 0; s < stops; ++s) d.stops.push_back(s * 9 / std::max(stops - 1, 1));
  return d;
}

// Runs a command only if its action exists and is enabled. A failed ASSERT leaves just this
// helper, so the calling test goes on after the failure is recorded.
void Trigger(sim::CSimWindow& w, int id) {
  QAction* a = w.Action(id);
  ASSERT_NE(a, nullptr) << id;
  ASSERT_TRUE(a->isEnabled()) << id;
  a->trigger();
}

TEST(Pralto4Window, OpensAFileAtItsLastPointAndPlaysItThroughTheMenus) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string file = dir.File("cut.vrs4");
  ASSERT_TRUE(CutJob().Save(file));
  {
    CPralto4App app(dir.File("Pralto4.INI"));
    sim::CSimWindow& w = app.Window();
    EXPECT_EQ(w.windowTitle(), "VelkorSim4");
    app.Start({file});
    ASSERT_TRUE(app.Document().data.IsLoaded());
    EXPECT_EQ(w.View().Playback().position, 5);
    EXPECT_FALSE(w.Action(static_cast<int>(PlaybackCommand::StepForward))->isEnabled());

    Trigger(w, static_cast<int>(PlaybackCommand::ToBegin));
    EXPECT_EQ(w.View().Playback().position, 0);
    Trigger(w, static_cast<int>(PlaybackCommand::Fast));
    EXPECT_TRUE(w.View().TimerRunning());
    EXPECT_EQ(w.View().TimerInterval(), 50);
    // Tick is called directly, so the step from 0 to 1 does not depend on the timer firing.
    w.View().Tick();
    EXPECT_EQ(w.View().Playback().position, 1);
    Trigger(w, static_cast<int>(PlaybackCommand::StepForward));
    // A manual step ends the running playback and still moves, here from 1 to 2.
    EXPECT_FALSE(w.View().TimerRunning());
    EXPECT_EQ(w.View().Playback().position, 2);

    // Switches flip from the View menu and show their check.
    QAction* paths = w.Action(CPralto4App::kCuttingPaths);
    EXPECT_TRUE(paths->isChecked());
    paths->trigger();
    EXPECT_FALSE(w.View().SwitchOn(CPralto4App::kCuttingPaths));
    Trigger(w, static_cast<int>(PlaybackCommand::StepBack));
    // The switch was turned off just above and not triggered again, so it is the step back that
    // must set the check again.
    EXPECT_TRUE(paths->isChecked());

    const QStringList info = w.BlockInfo();
    ASSERT_EQ(info.size(), 7);
    EXPECT_EQ(info[0], "Length (Le) = 260.0000 mm");
    EXPECT_EQ(info[3], "X offset (dx) = 10.0000 mm");

    // The scene is drawn on the background colour.
    w.View().Colours().background = 0x000080;
    w.resize(400, 300);
    QImage shot = w.View().grab().toImage();
    // The low byte of the stored background is blue: 0x000080 must show as blue 128, not as red
    // 128.
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(0, 0, 0x80));

    // Printed on white, scaled onto the page and centred; the user's
    // background comes back.
    QImage page(1000, 700, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
      QPainter painter(&page);
      w.PaintPrintPage(painter, page.rect());
    }
    const QSize view = w.View().size();
    // Repeats the expected fit: the smaller ratio lets the whole view onto the page. A view of 400
    // by 260 would give min(2.5, 2.69) = 2.5, an area of 1000 by 650, left 0 and top 25.
    const double r = std::min(1000.0 / view.width(), 700.0 / view.height());
    const int left = static_cast<int>((1000 - view.width() * r) / 2);
    const int top = static_cast<int>((700 - view.height() * r) / 2);
    // A direction without a margin falls back to the middle of the page. With left 0 and top 25
    // the two points are (500, 23), still grey, and (3, 28), white.
    EXPECT_EQ(page.pixelColor(left > 2 ? left - 2 : 500, top > 2 ? top - 2 : 350), QColor(Qt::gray));
    EXPECT_EQ(page.pixelColor(left + 3, top + 3), QColor(Qt::white));
    int inked = 0;
    for (int y = top + 1; y < 700 - top - 1; y += 2)
      for (int x = left + 1; x < 1000 - left - 1; x += 2) inked += page.pixelColor(x, y) != QColor(Qt::white);
    // Without OpenGL the view shows only its background, so the page has no ink.
    if (preview3d::gl::Ensure3D()) {
      EXPECT_GT(inked, 20) << "the block and the paths";
    }
    EXPECT_EQ(w.View().Colours().background, 0x000080);
    // Without an installed printer Print asks for a file name and writes a PDF. Where a printer
    // exists this step is left out.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
      ui.saveChoices.push_back(dir.File("cut.pdf"));
      ASSERT_TRUE(w.Print());
      EXPECT_EQ(dir.Read("cut.pdf").substr(0, 5), "%PDF-");
    }

    // Save As through the chooser writes the same data.
    ui.saveChoices.push_back(dir.File("again"));
    // The queued name has no extension; the file is then opened as again.vrs4, so the command has
    // to add it.
    Trigger(w, sim::CSimWindow::kSaveAs);
    CSimData4 back;
    ASSERT_TRUE(back.Open(dir.File("again.vrs4")));
    EXPECT_EQ(back.left.GetSize(), 6);
  }
  // The colour survives the window.
  EXPECT_NE(dir.Read("Pralto4.INI").find("RGBSfondo=128"), std::string::npos);
  CPralto4App again(dir.File("Pralto4.INI"));
  EXPECT_EQ(again.Window().View().Colours().background, 0x80);
}

// A simulator's window, shown as the program shows it: first at a usable
// size (maximised where the desktop maximises), then where the user left it.
template <class App>
void ExpectUsableThenRememberedPlacement(const std::function<std::unique_ptr<App>()>& open) {
  const QSize usable =
      platform::qt::DefaultWindowGeometry(QGuiApplication::primaryScreen(), sim::CSimWindow::kWindowMinimum).size();
  const QSize chosen(usable.width() - 40, usable.height() - 30);
  {
    std::unique_ptr<App> app = open();
    sim::CSimWindow& w = app->Window();
    app->Start({});
    w.show();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.showNormal();
    EXPECT_EQ(w.size(), usable);
    EXPECT_GE(w.View().height(), sim::CSimWindow::kViewMinimum.height());
    EXPECT_GE(w.View().width(), sim::CSimWindow::kViewMinimum.width());
    w.resize(chosen);
    // The program closes and is destroyed before the second one is opened, so the placement can
    // only come from storage.
    w.close();
  }
  std::unique_ptr<App> app = open();
  app->Window().show();
  EXPECT_FALSE(app->Window().windowState() & Qt::WindowMaximized);
  EXPECT_EQ(app->Window().size(), chosen);
  app->Window().close();
}

// F1 and Help > Contents open the simulator's own pages, shipped beside it.
TEST(Pralto4Window, F1OpensItsHelpContents) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  CPralto4App app(dir.File("Pralto4.INI"));
  sim::CSimWindow& w = app.Window();
  QAction* contents = w.Action(sim::CSimWindow::kHelpContents);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->text(), "&Contents");
  EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
  // F1 is the action's key; the test display has no window manager to
  // activate the window for a key, so the action is triggered as F1 would.
  w.show();
  contents->trigger();
  controls::help::HelpViewer* viewer = controls::help::CurrentHelpViewer();
  // CurrentHelpViewer finds the viewer the action opened. If there is none, the first recorded
  // message is printed with the failure.
  ASSERT_NE(viewer, nullptr) << (ui.messages.empty() ? "" : ui.messages[0].text);
  EXPECT_NE(viewer->CurrentFile().find("/help/brundelfoam_help/AUG.70.052.htm"), std::string::npos)
      << viewer->CurrentFile();
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Pralto4")));
  // Nothing said the help is missing (the display may report other things).
  for (const auto& m : ui.messages) EXPECT_EQ(m.text.find("help"), std::string::npos) << m.text;
  viewer->close();
}

TEST(SimulatorWindows, OpenAtAUsableSizeWithRoomForTheSceneAndThenWhereTheUserLeftThem) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // Each simulator gets a profile file that does not exist yet, so its first opening has no
  // remembered placement to use.
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  {
    SCOPED_TRACE("Pralto4");
    ExpectUsableThenRememberedPlacement<CPralto4App>(
        [&] { return std::make_unique<CPralto4App>(dir.File("Pralto4.INI")); });
  }
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile3.ini")));
  {
    SCOPED_TRACE("Pralto");
    ExpectUsableThenRememberedPlacement<CPraltoApp>(
        [&] { return std::make_unique<CPraltoApp>(dir.File("Pralto.INI"), "PraltoPlacementTest"); });
  }
  platform::SetProfile(nullptr);
}

// The menu bar's titles, mnemonics and all.
QStringList MenuTitles(sim::CSimWindow& w) {
  QStringList titles;
  for (QAction* a : w.menuBar()->actions()) titles << a->text();
  return titles;
}

TEST(SimulatorWindows, SwitchBetweenEnglishAndItalianThroughTheOptionsMenu) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // Each row holds a number, a name and a text, separated by tabs. The file menu keeps its English
  // text, so the other titles are what shows that the catalogue is in use.
  dir.Write("install/Languages/VelkorFoam_it.tsv",
            "2194100\tSimFileMenu\t&File\n2194108\tSimSimulateMenu\tSimula\n"
            "2194118\tSimOptionsMenu\tOpzioni\n2194124\tSimViewMenu\t&Visualizza\n"
            "2194127\tSimHelpMenu\t&Aiuto\n2194122\tSimEnglish\tInglese\n2194123\tSimItalian\tItaliano\n");
  struct Program {
    const char* name;
    // The two program classes are held as shared pointers to void so one loop can run both; the
    // pointer still destroys the object as its real type. The window comes back through the
    // reference and is valid only as long as the program lives.
    std::function<std::shared_ptr<void>(sim::CSimWindow*&)> make;
  };
  const Program programs[] = {
      {"Pralto4",
       [&](sim::CSimWindow*& w) {
         auto app = std::make_shared<CPralto4App>(dir.File("Pralto4.INI"));
         w = &app->Window();
         return std::shared_ptr<void>(app);
       }},
      {"Pralto",
       [&](sim::CSimWindow*& w) {
         auto app = std::make_shared<CPraltoApp>(dir.File("Pralto.INI"), "NoSuchBlock");
         w = &app->Window();
         return std::shared_ptr<void>(app);
       }},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File(std::string(program.name) + ".ini")));
    // First start on an Italian system: Italian, from the catalogue beside the program.
    const sim::SimLanguage first = sim::ReadSimLanguage(*platform::Profile(), "it_IT");
    ASSERT_EQ(first, sim::SimLanguage::Italian);
    // Applied before the program is made, so that its window is built with the Italian texts.
    sim::ApplySimLanguage(first, dir.File("install"));
    sim::CSimWindow* w = nullptr;
    auto app = program.make(w);
    w->SetLanguageInForce(first);
    w->show();
    EXPECT_EQ(MenuTitles(*w), (QStringList{"&File", "Simula", "Opzioni", "&Visualizza", "&Aiuto"}));
    QAction* italian = w->Action(sim::CSimWindow::kLanguageItalian);
    QAction* english = w->Action(sim::CSimWindow::kLanguageEnglish);
    EXPECT_EQ(english->text(), "Inglese");
    EXPECT_TRUE(italian->isChecked());
    EXPECT_FALSE(italian->isEnabled());

    // "English": stored, the program starts again (a stand-in here), this window closes.
    w->SetRestartProgram("/bin/true", {});
    Trigger(*w, sim::CSimWindow::kLanguageEnglish);
    // The default of -1 tells a missing entry from a stored one: 1 stands for English here, and
    // the second key must still be missing.
    EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodiceLingua", -1), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(platform::Profile()->GetInt("Impostazioni", "CodLingua", -1), -1);  // the main program's value stays

    // The new instance reads English; the menus are the built-in texts.
    const sim::SimLanguage second = sim::ReadSimLanguage(*platform::Profile(), "it_IT");
    // The locale passed is still it_IT, so English proves that the stored choice comes before the
    // locale.
    ASSERT_EQ(second, sim::SimLanguage::English);
    sim::ApplySimLanguage(second, dir.File("install"));
    // The new program is made and w redirected to its window before the assignment lets go of the
    // old program.
    app = program.make(w);
    w->SetLanguageInForce(second);
    EXPECT_EQ(MenuTitles(*w), (QStringList{"&File", "Simulate", "Options", "&View", "&Help"}));
    EXPECT_TRUE(w->Action(sim::CSimWindow::kLanguageEnglish)->isChecked());

    // Back to Italian with a program that cannot start: reported, the window stays.
    w->show();
    w->SetRestartProgram(dir.File("no-such-program"), {});
    ui.messages.clear();
    Trigger(*w, sim::CSimWindow::kLanguageItalian);
    EXPECT_TRUE(ui.Saw("no-such-program"));
    EXPECT_TRUE(w->isVisible());
    // The window goes with app, so w must not be used after this. Clearing the catalogue gives the
    // next program the built-in texts to start from.
    app.reset();
    platform::ClearCatalogue();
  }
  // Without the catalogue Italian leaves the English texts, with no message.
  ui.messages.clear();
  sim::ApplySimLanguage(sim::SimLanguage::Italian, dir.File("nowhere"));
  EXPECT_EQ(platform::LoadText(platform::text_id::kSimOptionsMenu), "Options");
  EXPECT_TRUE(ui.messages.empty());
  platform::SetProfile(nullptr);
}

TEST(PraltoWindow, TakesTheHandedOverPacketAtPositionZeroAndKeepsItInRangeOnOpen) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // The block's name is seen by other processes, so the process id keeps two test runs at the same
  // time apart.
  const std::string name = "PraltoWindowTest" + std::to_string(::getpid());
  platform::ByteWriter packet;
  MillJob(8).Write(packet);
  SharedMemoryBlock block;
  ASSERT_EQ(block.Create(name, packet.Buffer()), SharedMemoryBlock::Result::Ok);
  CPraltoApp app(dir.File("Pralto.INI"), name);
  sim::CSimWindow& w = app.Window();
  app.Start({});
  ASSERT_TRUE(app.Document().data.IsLoaded());
  EXPECT_EQ(app.Document().Path(), "");
  // Playback counts the 8 stops, not the 10 points, so ToEnd below reaches 7.
  EXPECT_EQ(w.View().PlaybackCount(), 8);
  EXPECT_EQ(w.View().Playback().position, 0);
  block.Release();

  Trigger(w, static_cast<int>(PlaybackCommand::ToEnd));
  EXPECT_EQ(w.View().Playback().position, 7);
  const std::string shorter = dir.File("short.prl");
  ASSERT_TRUE(MillJob(3).Save(shorter));
  ui.openChoices.push_back({shorter});
  Trigger(w, sim::CSimWindow::kOpen);
  EXPECT_EQ(app.Document().Path(), shorter);
  // Position 7 does not exist among 3 stops, so opening brings it to the last one, 2.
  EXPECT_EQ(w.View().Playback().position, 2);
  // A file that cannot be read is reported and changes nothing.
  EXPECT_FALSE(w.OpenDocument(dir.File("none.prl")));
  EXPECT_TRUE(ui.Saw("none.prl"));
  EXPECT_EQ(app.Document().Path(), shorter);
  EXPECT_EQ(w.windowTitle(), "Pralto");
}

}  // namespace
