// What a new user does first in a CAD window, through the real window:
// picking with the mouse, typed values that must be refused, unknown words,
// the keys of the shortcut table, files that are no drawing and references
// whose file is missing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/main_frame.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "cad_window/tests/cad_program_fixture.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/compressed_stream.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/ui/command_line_pane.h"
#include "platform/command_ids.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace cid = platform::command_id;

namespace fs = std::filesystem;
using drawing_window::testing::AddLine;
using drawing_window::testing::CountSelected;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// The program from a test installation, with one drawing open in its window.
class FirstUse : public cad_window::testing::CadProgramTest {
 protected:
  // A drawing of a line from (0,0) to (50,20), a circle round (80,60) of
  // radius 10 and a picture from (20,40) to (40,60), open and shown whole.
  CChildFrameCad* OpenLineAndCircle() {
    // The drawing is built in a separate document, saved and then opened by its path, so the tests
    // meet it as read from a file. A failed save gives null, which the callers assert against.
    CDocCad source;
    source.OnNewDocument();
    CQvxCurves& c = *source.Drawing().GetCollection();
    // The order of creation fixes the indexes used by the tests: the line is 0, the circle 1 and
    // the picture 2.
    AddLine(c, 0, 0, 50, 20);
    CQvxCurve& circle = *c.GetAt(c.AddNew());
    circle.MakeCircle(CPoint2D(80, 60), 10.0);
    // A picture of 20 by 20 round (30, 50), embedded in the drawing.
    CQvxCurve& raster = *c.GetAt(c.AddNew());
    // The rectangle is given by its corner (20,40) and its size, the payload below by its centre.
    // The two must agree: 20 + 20/2 = 30 and 40 + 20/2 = 50.
    raster.MakeRectangle(CPoint2D(20, 40), 20, 20, 0, 0);
    raster.SetKind(drawing::kKindRaster);
    auto picture = std::make_unique<CRasterData>();
    picture->centre = CPoint2D(30, 50);
    picture->width = picture->height = 20;
    picture->embedded = 1;
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "PNG");
    // The encoded PNG travels inside the drawing. The path set next is just a name, as no such
    // file is written here.
    picture->pictureBytes.assign(png.begin(), png.end());
    picture->path = "grey.png";
    raster.SetPayload(std::move(picture));
    // This takes no arguments, so it has to follow SetPayload: the centre and size must already be
    // in the entity. By then picture has been moved from and is null.
    raster.UpdateRasterOutline();
    const std::string path = dir.File("first.kv1");
    if (!source.OnSaveDocument(path)) return nullptr;
    return Open(path);
  }
  // Reads the pane's own text, whereas Shown reads the widget, which also holds what is being
  // typed. With "zoom" typed but not entered, this still gives "Command: ".
  static std::string LastLine(CChildFrameCad& frame) { return frame.Commands().Pane().GetLastLine(); }
  // Types a line and gives what the command line shows after it (the
  // pane drops its oldest lines, so the end shown before marks the place).
  static std::string TypeAndRead(CChildFrameCad& frame, const char* text) {
    const std::string before = Shown(frame);
    // The mark is the last 120 characters, or the whole text if it is shorter; without the minimum
    // the unsigned subtraction would wrap.
    const std::string mark = before.substr(before.size() - std::min<size_t>(before.size(), 120));
    Type(frame, text);
    const std::string shown = Shown(frame);
    // The search runs from the end, so the latest occurrence of the mark counts. If the mark is no
    // longer there, the whole text is returned and a check may then see older lines as well.
    const size_t at = shown.rfind(mark);
    return at == std::string::npos ? shown : shown.substr(at + mark.size());
  }
  static std::string Shown(CChildFrameCad& frame) { return FromQ(frame.CommandLine()->toPlainText()); }
};

// Every vertex of every entity, to tell whether anything moved.
std::vector<double> Geometry(const CQvxCurves& c) {
  // Each entity gives the four sides of its extents in index order, so three entities make twelve
  // numbers. Callers compare the lists with ==, which means an undo has to restore the values
  // exactly.
  std::vector<double> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CRectD e = c.GetAt(i)->GetExtents();
    out.insert(out.end(), {e.left, e.top, e.right, e.bottom});
  }
  return out;
}

TEST_F(FirstUse, AClickOnAnEntityOutlineSelectsIt) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  ASSERT_EQ(c.GetCount(), 3);
  QWidget* viewport = frame->View()->viewport();
  // The points lie exactly on the outlines. On the line to (50,20), x = 25 gives y = 10 and x = 30
  // gives 12; the circle of radius 10 round (80,60) passes through (80,70) and (70,60).
  struct Case {
    const char* what;
    double x, y;
    int index;
    bool objectSnap;
  } cases[] = {{"a line at its middle", 25, 10, 0, false},
               {"a line, object snap on", 30, 12, 0, true},
               {"a circle's outline", 80, 70, 1, false},
               {"a circle's outline, object snap on", 70, 60, 1, true},
               {"a picture's frame at a corner", 20, 40, 2, false},
               {"a picture's frame, object snap on", 40, 55, 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Drops the pick of the case before, which would otherwise still be counted below.
    frame->Commands().RunCommandText("AI_SELNONE");
    frame->View()->View().Snap().objectSnapOn = k.objectSnap ? 1 : 0;
    ASSERT_EQ(CountSelected(c), 0);
    const QPoint at = PixelOf(*frame, k.x, k.y);
    // The pointer is moved to the pixel before the button goes down, as with a real mouse, so
    // hover handling sees the position first.
    QTest::mouseMove(viewport, at);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(c.GetAt(k.index)->IsSelected());
    EXPECT_EQ(CountSelected(c), 1);
    EXPECT_NE(Shown(*frame).find("Selected 1 objects"), std::string::npos) << Shown(*frame);
    // A pick outside a command only selects; it must not leave a command waiting for input.
    EXPECT_EQ(frame->Commands().RunningCode(), 0);
  }
}

TEST_F(FirstUse, TypedValuesThatAreNoFiniteNumberOrChangeNothingAreRefusedAndThePromptStays) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  const std::vector<double> before = Geometry(c);
  const int steps = frame->Document().Drawing().GetUndo().GetUndoCount();
  // 1e999 lies beyond the range of a double, so it cannot be used as a finite value, whether it
  // stands in x, in y or alone. The state is the step the command must still be waiting in
  // afterwards.
  struct Case {
    const char* command;
    const char* base;
    const char* value;
    int state;
    const char* prompt;
  } cases[] = {{"MOVE", "0,0", "1e999,0", 249, "Specify second point"},
               {"MOVE", "0,0", "0,1e999", 249, "Specify second point"},
               {"ROTATE", "0,0", "1e999", 251, "Specify rotation angle"},
               {"SCALE", "0,0", "1e999", 256, "Specify scale factor"},
               // Its absolute value is taken: a factor of 1 changes nothing.
               {"SCALE", "0,0", "-1", 256, "Specify scale factor"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.command) + " " + k.value);
    Type(*frame, "AI_SELALL");
    Type(*frame, k.command);
    Type(*frame, k.base);
    // Only the text that follows the typed value is taken. The whole pane would also hold the
    // selection message of AI_SELALL, and the search for "objects" below would find that.
    const std::string after = TypeAndRead(*frame, k.value);
    EXPECT_EQ(frame->Commands().RunningStepNumber(), k.state) << after;
    EXPECT_NE(LastLine(*frame).find(k.prompt), std::string::npos) << LastLine(*frame);
    EXPECT_EQ(after.find("objects"), std::string::npos) << after;
    // Either text counts as a refusal, since the table mixes values that are not finite with one
    // that is finite but has no effect.
    EXPECT_TRUE(after.find("Impossible to apply the command") != std::string::npos ||
                after.find("Not a finite number") != std::string::npos)
        << after;
    EXPECT_EQ(Geometry(c), before);
    EXPECT_EQ(frame->Document().Drawing().GetUndo().GetUndoCount(), steps);
    // The refused command is still waiting. Without Escape, the AI_SELALL of the next case would
    // be read as an answer to its prompt.
    QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
  }
  // A value that moves them says how many moved.
  Type(*frame, "AI_SELALL");
  Type(*frame, "MOVE");
  Type(*frame, "0,0");
  Type(*frame, "5,0");
  EXPECT_NE(Shown(*frame).find("Moved 3 objects"), std::string::npos) << Shown(*frame);
  EXPECT_NE(Geometry(c), before);
}

TEST_F(FirstUse, AnUnknownWordIsToldAndRunsNothing) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  // A rotation is completed first, so that there is a previous command. An unknown word must not
  // start it again, which is why the text after it is searched for "rotation".
  Type(*frame, "AI_SELALL");
  Type(*frame, "ROTATE");
  Type(*frame, "0,0");
  Type(*frame, "90");
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 0) << Shown(*frame);
  // Taken after the rotation, so the comparison shows what the unknown word did and not what the
  // rotation did.
  const std::vector<double> before = Geometry(c);
  for (const char* word : {"FROBNICATE", "XQ"}) {
    SCOPED_TRACE(word);
    const std::string after = TypeAndRead(*frame, word);
    EXPECT_NE(after.find("Unknown command"), std::string::npos) << after;
    EXPECT_EQ(after.find("rotation"), std::string::npos) << after;
    EXPECT_EQ(frame->Commands().RunningStepNumber(), 0);
    EXPECT_EQ(frame->Commands().RunningCode(), 0);
    EXPECT_EQ(Geometry(c), before);
  }
}

TEST_F(FirstUse, ZoomRefusesWhatIsNoFactorAndKeepsTheView) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  // 0 would show nothing: refused as the other words that are no factor.
  for (const char* value : {"E", "X", "1e999", "ABC", "0"}) {
    SCOPED_TRACE(value);
    // Read anew for each word, so a view shifted by one case would not be blamed on the next.
    const CRectD shown = view.GetCurrentViewRect();
    Type(*frame, "ZOOM");
    const std::string after = TypeAndRead(*frame, value);
    EXPECT_NE(after.find("zoom factor"), std::string::npos) << after;
    // The command must still be waiting in its own step after the refusal. Escape below ends it,
    // so that the next ZOOM is taken as a command.
    EXPECT_EQ(frame->Commands().RunningStepNumber(), 208);
    const CRectD now = view.GetCurrentViewRect();
    EXPECT_DOUBLE_EQ(now.left, shown.left);
    EXPECT_DOUBLE_EQ(now.Width(), shown.Width());
    QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
  }
  // A factor's absolute value zooms about the centre of the view.
  struct Case {
    const char* value;
    double factor;
  } factors[] = {{"2", 2}, {"-5", 5}, {"0.5", 0.5}};
  for (const Case& k : factors) {
    SCOPED_TRACE(k.value);
    const CRectD shown = view.GetCurrentViewRect();
    Type(*frame, "ZOOM");
    Type(*frame, k.value);
    EXPECT_EQ(frame->Commands().RunningStepNumber(), 0);
    const CRectD now = view.GetCurrentViewRect();
    // The visible width shrinks by the factor: 2 shows half of it and 0.5 twice as much, while -5
    // counts as 5. The margin of 2 percent leaves room for rounding to whole pixels.
    EXPECT_NEAR(now.Width(), shown.Width() / k.factor, shown.Width() * 0.02);
    EXPECT_NEAR(now.Center().x, shown.Center().x, shown.Width() * 0.02);
    EXPECT_NEAR(now.Center().y, shown.Center().y, std::fabs(shown.Height()) * 0.02);
  }
  // The smallest factor is 0.001: far out, and still round the same centre.
  const CRectD shown = view.GetCurrentViewRect();
  Type(*frame, "ZOOM");
  Type(*frame, "0.00001");
  const CRectD now = view.GetCurrentViewRect();
  // The typed 0.00001 is held at 0.001, which makes the view about 1000 times as wide. Asking for
  // more than 500 leaves a generous margin.
  EXPECT_GT(now.Width(), shown.Width() * 500);
  // The margin is measured by the new width, since any rounding of the position grows with the
  // zoom: one percent of a view 1000 times wider is ten of the old widths.
  EXPECT_NEAR(now.Center().x, shown.Center().x, now.Width() * 0.01);
  EXPECT_NEAR(now.Center().y, shown.Center().y, now.Width() * 0.01);
}

TEST_F(FirstUse, AfterModifyPropertiesTheCommandLineAsksForTheNextCommand) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  Type(*frame, "AI_SELALL");
  QAction* properties = nullptr;
  for (QMenu* menu : frame->ViewMenus())
    if (!properties) properties = menu->findChild<QAction*>(QStringLiteral("id34071"));
  ASSERT_NE(properties, nullptr);
  std::string seen;
  // The timer is set before the action is triggered, because trigger does not return while the
  // modal dialog is open. The callback runs in the dialog's own event loop, notes its name and
  // rejects it.
  QTimer::singleShot(0, [&seen] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      seen = FromQ(dialog->objectName());
      dialog->reject();
    }
  });
  properties->trigger();
  // The name stays empty if no dialog was active when the timer fired, so this separates a missing
  // dialog from a cancelled one.
  EXPECT_FALSE(seen.empty()) << "no properties dialog";
  EXPECT_EQ(LastLine(*frame), "Command: ");
  QTest::keyClicks(frame->CommandLine(), QStringLiteral("zoom"));
  // The typed letters are not entered yet. They appear in the widget, in capitals, but are not
  // part of the pane's last line.
  EXPECT_EQ(LastLine(*frame), "Command: ") << "the pane's own text";
  EXPECT_NE(Shown(*frame).find("Command: ZOOM"), std::string::npos) << Shown(*frame);
}

TEST_F(FirstUse, TheShortcutTableKeysRunTheirCommandsAndTheMenusShowThem) {
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  // The key checks below depend on the table read from the installation, so its absence is
  // reported here and not as a failed undo.
  ASSERT_NE(TheKeyShortcutTable().Find("Ctrl+Z"), nullptr) << "the installation's CadKeys.acc";
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  const std::vector<double> before = Geometry(c);
  Type(*frame, "AI_SELALL");
  Type(*frame, "MOVE");
  Type(*frame, "0,0");
  Type(*frame, "5,0");
  const std::vector<double> moved = Geometry(c);
  ASSERT_NE(moved, before);
  // The keys reach the window where the user last typed and where the mouse is.
  QTest::keyClick(frame->CommandLine(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Geometry(c), before) << Shown(*frame);
  QTest::keyClick(frame->CommandLine(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Geometry(c), moved) << Shown(*frame);
  frame->View()->setFocus();
  QTest::keyClick(frame->View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Geometry(c), before) << Shown(*frame);
  // F7 needs no selection and changes no geometry, so its effect is read from the command line.
  QTest::keyClick(frame->View(), Qt::Key_F7);
  EXPECT_NE(LastLine(*frame).find("grid mode"), std::string::npos) << LastLine(*frame);
  QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
  // Typed characters stay typed text.
  QTest::keyClicks(frame->CommandLine(), QStringLiteral("u"));
  EXPECT_EQ(Geometry(c), before);

  std::map<int, QString> texts;
  // Actions are named "id" followed by their command number. Dropping the first two characters
  // leaves the number, which serves as the key of the map.
  for (QMenu* menu : frame->ViewMenus())
    for (QAction* action : menu->actions()) texts[action->objectName().mid(2).toInt()] = action->text();
  EXPECT_EQ(texts[cid::kUndo], QStringLiteral("Undo\tCtrl+Z"));
  EXPECT_EQ(texts[cid::kRedo], QStringLiteral("Redo\tCtrl+Y"));
  EXPECT_EQ(texts[cid::kCopyClip], QStringLiteral("Copy\tCtrl+C"));
  // An entry without a shortcut must have no tab and no key text. Its neighbour above shows the
  // same word with one.
  EXPECT_EQ(texts[cid::kCopy], QStringLiteral("Copy"));
}

TEST_F(FirstUse, AFileNamedDxfThatIsNoDxfFileIsRefusedAndNoWindowStaysOpen) {
  std::string noise(2000, '\0');
  // The fixed seed gives the same 2000 bytes at every run, so a failure can be repeated.
  std::mt19937 random(17);
  for (char& ch : noise) ch = static_cast<char>(random() & 0xFF);
  for (const std::string& name : {std::string("noise.dxf"), std::string("empty.dxf")}) {
    SCOPED_TRACE(name);
    // The recorder serves both names, and a message left from the first file would satisfy the
    // checks for the second.
    ui.messages.clear();
    const std::string path = dir.Write(name, name == "empty.dxf" ? std::string() : noise);
    EXPECT_EQ(app->OpenDocumentFile(path), nullptr);
    // Lets queued events run before the list of open windows is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.Saw("Unknown file format")) << (ui.Texts().empty() ? "" : ui.Texts().front());
    EXPECT_TRUE(ui.Saw(name));
    EXPECT_TRUE(app->MainFrame()->MdiArea()->subWindowList().isEmpty());
  }
}

TEST_F(FirstUse, AMissingReferenceIsAskedForOnceNotAtEveryUndo) {
  const std::string path = dir.File("every_kind.kv1");
  // The test works on a copy in the temporary directory, so the reference drawing itself is not
  // touched.
  fs::copy_file(VELKOR_DRAWING_GOLDEN_DIR "/every_kind.kv1", path);
  // Counts the messages recorded up to the moment of the call, so the same lambda can be used
  // again after each command.
  const auto asked = [this] {
    return std::count_if(ui.messages.begin(), ui.messages.end(),
                         [](const auto& m) { return m.text.find("not found.") != std::string::npos; });
  };
  // The answer is queued before the drawing is opened, because the question may already come up
  // while it loads.
  ui.answers.push_back(platform::Answer::No);
  CChildFrameCad* frame = Open(path);
  ASSERT_NE(frame, nullptr);
  Type(*frame, "AI_SELALL");
  Type(*frame, "MOVE");
  Type(*frame, "0,0");
  Type(*frame, "5,0");
  // At this point zero is accepted too, as the question does not have to come before the first
  // edit. What matters here and in the loop is that it is not repeated.
  EXPECT_LE(asked(), 1);
  for (const char* word : {"U", "REDO", "U", "REDO"}) {
    SCOPED_TRACE(word);
    Type(*frame, word);
    EXPECT_LE(asked(), 1) << Shown(*frame);
  }
  // The checks above would also pass if the question were never asked. This one rules that out.
  EXPECT_EQ(asked(), 1) << "the drawing's reference names a file that is not there";
}


TEST_F(FirstUse, WithALanguageCatalogueTheMenusAndTheOptionsSheetShowItsTexts) {
  namespace tid = platform::text_id;
  const std::string catalogue = dir.File("VelkorFoam_de.tsv");
  {
    // Each row holds a text id, a name and the text, separated by tabs. In the text of Undo the
    // tab is written as a backslash and a t, and must reach the menu as a real tab. The inner
    // block closes the stream, so the file is complete before it is loaded.
    std::ofstream out(catalogue);
    out << tid::kViewMenuGroupView << "\tViewMenuGroupView\t&Ansicht\n"
        << tid::kViewMenuZoomWindow << "\tViewMenuZoomWindow\tZoom Fenster\n"
        << tid::kViewMenuUndo << "\tViewMenuUndo\tRückgängig\\tCtrl+Z\n"
        << tid::kMenuVertex << "\tMenuVertex\tScheitelpunkt\n"
        << tid::kCadOptionsPageSnaps << "\tCadOptionsPageSnaps\tFangmodi\n"
        << tid::kCadButtonHelp << "\tCadButtonHelp\t&Hilfe\n";
  }
  ASSERT_TRUE(platform::LoadCatalogue(catalogue));
  // The catalogue applies to the whole program and not to one window. Clearing it in a destructor
  // also covers the assertions below, which leave the test early.
  struct ClearOnExit {
    ~ClearOnExit() { platform::ClearCatalogue(); }
  } clear;
  CChildFrameCad* frame = OpenLineAndCircle();
  ASSERT_NE(frame, nullptr);
  std::map<int, QString> texts;
  std::vector<QString> titles;
  for (QMenu* menu : frame->ViewMenus()) {
    // No menu is opened here, so the signal is sent by hand. Whatever a menu sets up on being
    // shown is then in place before its title and texts are read.
    emit menu->aboutToShow();
    titles.push_back(menu->title());
    for (QAction* action : menu->actions()) texts[action->objectName().mid(2).toInt()] = action->text();
  }
  EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("&Ansicht")), titles.end());
  EXPECT_EQ(texts[cid::kZoomWindow], QStringLiteral("Zoom Fenster"));
  EXPECT_EQ(texts[cid::kSnapVertex], QStringLiteral("Scheitelpunkt"));
  EXPECT_EQ(texts[cid::kUndo], QString::fromUtf8("Rückgängig\tCtrl+Z"));
  // Texts the catalogue lacks stay English.
  EXPECT_EQ(texts[cid::kRedo], QStringLiteral("Redo\tCtrl+Y"));

  QStringList tabs, buttons;
  // OPTIONS does not return until its dialog closes, so the reading is queued beforehand. The
  // lists are captured by reference, which works because they outlive that call.
  QTimer::singleShot(0, [&] {
    QWidget* sheet = QApplication::activeModalWidget();
    // Without a dialog both lists stay empty and the checks below fail, so the missing sheet is
    // still noticed.
    if (!sheet) return;
    if (auto* tabWidget = sheet->findChild<QTabWidget*>())
      for (int i = 0; i < tabWidget->count(); ++i) tabs << tabWidget->tabText(i);
    for (QPushButton* b : sheet->findChildren<QPushButton*>()) buttons << b->text();
    // Rejecting comes last, after the texts are collected, and lets the typed command return.
    if (auto* dialog = qobject_cast<QDialog*>(sheet)) dialog->reject();
  });
  Type(*frame, "OPTIONS");
  EXPECT_TRUE(tabs.contains(QStringLiteral("Fangmodi"))) << FromQ(tabs.join(','));
  // The catalogue has no row for this page, so its title stays English beside the translated one.
  EXPECT_TRUE(tabs.contains(QStringLiteral("Mouse Cursor and grips"))) << FromQ(tabs.join(','));
  EXPECT_TRUE(buttons.contains(QStringLiteral("&Hilfe"))) << FromQ(buttons.join(','));
}

}  // namespace
