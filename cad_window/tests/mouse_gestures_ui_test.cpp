// The CAD window as a user drives it with the mouse and typed values on the
// program's own drawing: drags at idle, picks of construction lines, refused
// transforms, help for the running command and the grip-drag guides.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <filesystem>

#include "app/crash_report.h"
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
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/view_shell.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
using drawing_window::testing::CountSelected;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// Opens one drawing in the running program and works it with made-up mouse events and typed lines.
// The effect is read from the entities, the undo count, the view and the text of the command line,
// while the running step number tells which prompt is waiting, with 0 for none. Each test works on
// a fresh copy of the drawing, so entities can be addressed by their place in it, such as the
// region at 11. A command that refuses a value stays at its prompt, so a test has to send Escape
// before the next command.
class MouseGestures : public cad_window::testing::CadProgramTest {
 protected:
  // The program's own drawing of every kind, open and shown whole.
  CChildFrameCad* OpenEveryKind() {
    const std::string path = dir.File("every_kind.kv1");
    fs::copy_file(VELKOR_DRAWING_GOLDEN_DIR "/every_kind.kv1", path, fs::copy_options::overwrite_existing);
    // The answer is queued before Open because the question comes up while the drawing is being
    // opened.
    ui.answers.push_back(platform::Answer::No);  // its reference's file is not here
    return Open(path);
  }
  static std::string Shown(CChildFrameCad& frame) { return FromQ(frame.CommandLine()->toPlainText()); }
  // Types a line and gives what the command line shows after it (the pane
  // drops its oldest lines, so the end shown before marks the place).
  static std::string TypeAndRead(CChildFrameCad& frame, const char* text) {
    const std::string before = Shown(frame);
    // The mark is the last 120 characters, or the whole text when it is shorter: with 50
    // characters the start is 50 - 50 = 0.
    const std::string mark = before.substr(before.size() - std::min<size_t>(before.size(), 120));
    Type(frame, text);
    const std::string shown = Shown(frame);
    const size_t at = shown.rfind(mark);
    // If the mark has scrolled out of the pane, everything shown is returned rather than nothing.
    return at == std::string::npos ? shown : shown.substr(at + mark.size());
  }
  // Press, moves with the button held, release, as a hand does.
  static void Drag(QWidget* viewport, QPoint from, QPoint to, int steps = 6) {
    QTest::mouseMove(viewport, from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
      // Multiplying before dividing keeps the points evenly spaced, and the last one falls exactly
      // on the target: 60 pixels in 6 steps give 10, 20 and so on up to 60.
      const QPoint at = from + (to - from) * i / steps;
      // The event is built by hand to say that no button changed while the left one is held, which
      // is what makes it a drag. sendEvent delivers it before the next step.
      QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }
};

// The extents and defining points of one entity, to tell whether it moved.
std::vector<double> Shape(const CQvxCurve& e) {
  // All values go into one flat list that is compared exactly. An entity with two defining points
  // gives 4 + 4 = 8 numbers, and a block reference adds the 2 x 3 = 6 coefficients of its
  // transform.
  const CRectD r = e.GetExtents();
  std::vector<double> out{r.left, r.top, r.right, r.bottom};
  CPointArray points;
  e.GetDefiningPoints(points);
  for (int i = 0; i < points.GetSize(); ++i) out.insert(out.end(), {points[i].x, points[i].y});
  // A reference moves by its placement.
  if (const CBlockRefData* ref = e.GetBlockRefData())
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column) out.push_back(ref->transform.GetCoefficient(row, column));
  return out;
}
// Entry i belongs to entity i, so two results can be compared only while the collection keeps its
// order.
std::vector<std::vector<double>> Geometry(const CQvxCurves& c) {
  std::vector<std::vector<double>> out;
  for (int i = 0; i < c.GetCount(); ++i) out.push_back(Shape(*c.GetAt(i)));
  return out;
}

// Rejects every modal dialog the program opens and counts them by name.
struct DialogCloser {
  DialogCloser() {
    // The callback holds this object's address, so a DialogCloser must stay where it was made. The
    // timer is a member, so the connection ends with it.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // With no modal dialog open the cast gives null and the tick does nothing.
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen.push_back(FromQ(d->objectName()));
        d->reject();
      }
    });
    timer.start(20);
  }
  QTimer timer;
  std::vector<std::string> seen;
};

TEST_F(MouseGestures, ScaleRotateAndZoomRefuseWhatChangesNothingAndTellHowManyChanged) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  ASSERT_GT(c.GetCount(), 15);
  CCadDrawing& drawing = frame->Document().Drawing();
  // A rotation first, so that ROTATE keeps an angle of 30 to fall back on.
  Type(*frame, "AI_SELALL");
  // The order of input is the same for both commands: selection, command, base point, value.
  Type(*frame, "ROTATE");
  Type(*frame, "0,0");
  Type(*frame, "30");
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 0) << Shown(*frame);
  // Shapes and undo count are taken after the rotation, so they are the state that every refused
  // value must leave untouched.
  const auto before = Geometry(c);
  const int steps = drawing.GetUndo().GetUndoCount();
  struct Case {
    const char* command;
    const char* value;
    // The step at which the command must still be waiting: 256 asks for the scale factor, 251 for
    // the rotation angle.
    int state;
    const char* told;
  } cases[] = {{"SCALE", "-1", 256, "-1 is no scale factor"},
               {"SCALE", "0", 256, "0 is no scale factor"},
               {"SCALE", "1", 256, "Impossible to apply the command"},
               {"SCALE", "1E999", 256, "Not a finite number: 1E999"},
               {"SCALE", "ABC", 256, "ABC is no scale factor"},
               {"ROTATE", "1E999", 251, "Not a finite number: 1E999"},
               {"ROTATE", "ABC", 251, "ABC is no rotation angle"},
               {"ROTATE", "0", 251, "Impossible to apply the command"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.command) + " " + k.value);
    Type(*frame, "AI_SELALL");
    Type(*frame, k.command);
    Type(*frame, "0,0");
    // 1E999 lies beyond the range of a double, about 1.8E308, and so is no finite number. For
    // ROTATE a refused word must not quietly turn into the remembered 30; the comparison of the
    // shapes below would show it.
    const std::string after = TypeAndRead(*frame, k.value);
    EXPECT_NE(after.find(k.told), std::string::npos) << after;
    // The message of success ends in a count of objects, so that word must be missing after a
    // refusal.
    EXPECT_EQ(after.find("objects"), std::string::npos) << after;
    EXPECT_EQ(frame->Commands().RunningStepNumber(), k.state);
    EXPECT_EQ(Geometry(c), before);
    EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps);
    // The command is still at its prompt, and the next typed line would go to it.
    QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
  }
  // ZOOM 0 is refused as the other words that are no factor.
  CViewCad& view = frame->View()->View();
  // The view before the command is kept to show that a refused factor leaves the zoom alone.
  const CRectD shown = view.GetCurrentViewRect();
  Type(*frame, "ZOOM");
  EXPECT_NE(TypeAndRead(*frame, "0").find("Not a zoom factor: 0"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(frame->Commands().RunningStepNumber(), 208);
  EXPECT_DOUBLE_EQ(view.GetCurrentViewRect().Width(), shown.Width());
  QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);

  // A factor that does scale: the count is the count of objects that changed.
  Type(*frame, "AI_SELALL");
  Type(*frame, "SCALE");
  Type(*frame, "0,0");
  Type(*frame, "2");
  const auto scaled = Geometry(c);
  // The expected count is worked out from the shapes: an object counts if its numbers differ from
  // before, and print areas are left out. Something at 0,0 alone could be selected and yet stay as
  // it was.
  int changed = 0;
  for (int i = 0; i < c.GetCount(); ++i)
    changed += c.GetAt(i)->GetKind() != drawing::kKindPrintArea && scaled[i] != before[i] ? 1 : 0;
  // Without this the next check could be met by a message about 0 objects.
  ASSERT_GT(changed, 0);
  EXPECT_NE(Shown(*frame).find("Scaled " + std::to_string(changed) + " objects"), std::string::npos) << Shown(*frame);
  // However many objects were scaled, they make one undo step, and the refused attempts above have
  // added none.
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps + 1);
}

TEST_F(MouseGestures, AClickAtTheScaleFactorPromptScalesByTheFactorShown) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  CViewCad& view = frame->View()->View();
  CQvxCurve& region = *c.GetAt(11);
  ASSERT_EQ(region.GetKind(), drawing::kKindRegion);
  const CRectD box = region.GetExtents();
  // The region is selected directly, so SCALE works on one object and asks for the base point at
  // once.
  CQvxCurve::SelectEntity(region, true, 0);
  Type(*frame, "SCALE");
  Type(*frame, "0,0");
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 256) << Shown(*frame);
  // Half the width plus height away from the base: the copy shows factor 2.
  const double reach = (box.Width() + box.Height()) / 2;
  QWidget* viewport = frame->View()->viewport();
  const QPoint at = PixelOf(*frame, box.left + reach, box.bottom);
  QTest::mouseMove(viewport, at);
  // The move alone, before any click, must already show the scaled copy of the one selected
  // object.
  ASSERT_EQ(frame->Commands().MovingCopies().GetCount(), 1);
  // World length of one pixel, made positive because the mapping may carry a sign. The tolerances
  // in these tests are multiples of it, as the mouse can only hit whole pixels.
  const double pixel = std::fabs(view.Mapping().LengthToWorldX(1));
  const double shown = frame->Commands().MovingCopies().GetAt(0)->GetExtents().Width();
  EXPECT_NEAR(shown, 2 * box.Width(), 8 * pixel);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_NE(Shown(*frame).find("Scaled 1 objects"), std::string::npos) << Shown(*frame);
  // The result is compared with the copy that was shown and not with twice the width: the click
  // has to apply the very factor on display, rounding to pixels included.
  EXPECT_NEAR(c.GetAt(11)->GetExtents().Width(), shown, 1e-9);
}

TEST_F(MouseGestures, TheGuidesThroughTheRotationCentreGoWhenRotateEnds) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  QWidget* viewport = frame->View()->viewport();
  Type(*frame, "AI_SELALL");
  Type(*frame, "ROTATE");
  // From the centre at 70,60 the second point lies 20 to the right and 20 up, which is a direction
  // of 45 degrees.
  const QPoint centre = PixelOf(*frame, 70, 60), to = PixelOf(*frame, 90, 80);
  QTest::mouseMove(viewport, centre);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 251) << Shown(*frame);
  EXPECT_GT(view.Tracking().GetCount(), 0) << "the guides through the centre while the angle is asked";
  QTest::mouseMove(viewport, to);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 0) << Shown(*frame);
  EXPECT_NE(Shown(*frame).find("Rotated"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(view.Tracking().GetCount(), 0);
  // A redraw and an undo both refresh the view, and neither may bring the guides back.
  for (const char* word : {"REGEN", "U"}) {
    Type(*frame, word);
    EXPECT_EQ(view.Tracking().GetCount(), 0) << word;
  }
}

// ZOOM D: the box follows the mouse and is drawn as it goes; a click turns
// moving into sizing, Enter zooms to the box.
TEST_F(MouseGestures, TheDynamicZoomBoxFollowsTheMouseAndEnterZoomsToIt) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  QWidget* viewport = frame->View()->viewport();
  Type(*frame, "ZOOM D");
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 211) << Shown(*frame);
  const CRectD all = view.GetCurrentViewRect();
  // The point lies off the middle, at 60 in a view from 0 to 200, so a box that stayed at the
  // view's centre would fail the checks.
  const CPoint2D centre(all.left + 0.3 * all.Width(), (all.top + all.bottom) / 2);
  const QPoint at = PixelOf(*frame, centre.x, centre.y);
  // The mouse first goes to another place, so the box has to follow the second move to pass.
  QTest::mouseMove(viewport, at + QPoint(-40, 10));
  QTest::mouseMove(viewport, at);
  const double pixel = all.Width() / viewport->width();
  const CRectD shown = view.PolygonOutline().GetExtents();
  ASSERT_GT(shown.Width(), 0.0) << "no box drawn";
  EXPECT_NEAR(shown.Center().x, centre.x, 2 * pixel);
  EXPECT_NEAR(shown.Center().y, centre.y, 2 * pixel);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(frame->Commands().RunningStepNumber(), 212) << Shown(*frame);
  QTest::mouseMove(viewport, at + QPoint(60, 0));
  // The box grows to both sides of its centre, so 60 pixels of mouse movement make it 2 x 60 = 120
  // pixels wide.
  EXPECT_NEAR(view.PolygonOutline().GetExtents().Width(), 120 * pixel, 3 * pixel) << "the box did not size";
  // An empty line stands for Enter.
  Type(*frame, "");
  EXPECT_EQ(frame->Commands().RunningStepNumber(), 0);
  const CRectD zoomed = view.GetCurrentViewRect();
  // The centre is still where the click fixed it, so sizing did not shift the box.
  EXPECT_NEAR(zoomed.Center().x, centre.x, 2 * pixel);
  EXPECT_NEAR(zoomed.Width(), 120 * pixel, 4 * pixel);
}

// A shell whose idle update fails on every tick, as a failing search would;
// everything else goes to the program's own shell.
class FailingTickShell : public drawing_view::ViewShell {
 public:
  // The program's shell is held by reference and has to outlive this one.
  explicit FailingTickShell(drawing_view::ViewShell& program) : program_(program) {}
  CQvxCurves* SnapMarkerShapes() override { return program_.SnapMarkerShapes(); }
  void IdleCommandUpdate() override {
    // The tick is counted before the throw, so the count is the number of failed ticks.
    ++ticks;
    throw std::runtime_error("search failed");
  }
  void ReportException(const std::string& label, const std::exception& e) override {
    // The label is noted first and the report then passed on, so the user's message still comes
    // from the program's own reporting.
    reports.push_back(label);
    program_.ReportException(label, e);
  }
  int CheckLayerPermissions(CCadDrawing& drawing, const std::string& word, int command) override {
    return program_.CheckLayerPermissions(drawing, word, command);
  }
  int32_t& FullUndoScriptSwitch() override { return program_.FullUndoScriptSwitch(); }
  std::string ScratchFilePath() override { return program_.ScratchFilePath(); }
  int ticks = 0;
  std::vector<std::string> reports;

 private:
  drawing_view::ViewShell& program_;
};

TEST_F(MouseGestures, AFailingTimerTickIsReportedOnceAndTheWindowGoesOn) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  // The program's shell is fetched before the replacement is installed; afterwards Shell() would
  // give the failing one.
  drawing_view::ViewShell& program = drawing_view::Shell();
  FailingTickShell failing(program);
  ResetCaughtExceptionReportTime();  // an earlier test's report holds later ones back a minute
  drawing_view::InstallShell(&failing);
  const std::string problem = platform::LoadText(platform::text_id::kExecutionProblem);
  const auto told = [&] {
    return std::count_if(ui.messages.begin(), ui.messages.end(), [&](const auto& m) { return m.text == problem; });
  };
  // The view's timers tick every 100 and 250 ms; a throw out of a tick
  // would end the process here.
  for (int i = 0; i < 20 && failing.ticks < 4; ++i) QTest::qWait(100);
  // The program's shell goes back before the checks, since the failing one is a local object and
  // the command typed below needs a working shell.
  drawing_view::InstallShell(&program);
  EXPECT_GE(failing.ticks, 4);
  // Each call of ReportException would add an entry, so a single one after four or more failures
  // shows that the view itself holds back the repeats.
  EXPECT_EQ(failing.reports, std::vector<std::string>{"CViewCad::OnTimer"});
  EXPECT_EQ(told(), 1) << "the user is told once";
  // The window goes on: a typed command still runs.
  Type(*frame, "AI_SELALL");
  // The drawing has 19 objects that AI_SELALL takes, so this number changes if the drawing file
  // does.
  EXPECT_NE(Shown(*frame).find("Selected 19 objects"), std::string::npos) << Shown(*frame);
}

TEST_F(MouseGestures, AClickOnAConstructionLinePicksItAlongItsWholeLength) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  const CQvxCurve& line = *c.GetAt(1);
  ASSERT_EQ(line.GetKind(), drawing::kKindConstructionLine);
  ASSERT_EQ(c.GetAt(2)->GetKind(), drawing::kKindRay);
  CPoint2D a, b;
  ASSERT_TRUE(line.GetEndPoint(0, a) && line.GetEndPoint(1, b));
  // Gives the pixel at t along the line, where 0 is the first point, 1 the second and other values
  // lie beyond them. With points at x 10 and 20, t = -3 gives 10 - 30 = -20.
  const auto along = [&](double t) { return PixelOf(*frame, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); };
  QWidget* viewport = frame->View()->viewport();
  const int doubleClick = QApplication::doubleClickInterval();
  // Behind the ray's start, far from both defining points: the line alone.
  const QPoint behind = along(-3);
  QTest::mouseMove(viewport, behind);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, behind);
  EXPECT_TRUE(line.IsSelected()) << Shown(*frame);
  EXPECT_EQ(CountSelected(c), 1);
  EXPECT_EQ(frame->Commands().RunningStepNumber(), 0) << "no window was started";
  // Far along both: the two are offered to choose from.
  Type(*frame, "AI_SELNONE");
  // The closer must be running before the click, because the dialog opens inside it and would
  // otherwise hold the test there.
  DialogCloser closer;
  // The pause keeps this click from being paired with the earlier one as a double click.
  QTest::qWait(doubleClick + 50);
  const QPoint far = along(30);
  QTest::mouseMove(viewport, far);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, far);
  // Exactly one dialog opened, the one offering the line and the ray. It was rejected, so no
  // command may be left running.
  EXPECT_EQ(closer.seen, std::vector<std::string>{"id319"}) << Shown(*frame);
  EXPECT_EQ(frame->Commands().RunningStepNumber(), 0);
}

TEST_F(MouseGestures, IdleDragsPanMoveTheSelectionAndTakeAGripWithGuidesFromTheFirstDrag) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  CCadDrawing& drawing = frame->Document().Drawing();
  CViewCad& view = frame->View()->View();
  QWidget* viewport = frame->View()->viewport();
  const int doubleClick = QApplication::doubleClickInterval();
  const double pixel = std::fabs(view.Mapping().LengthToWorldX(1));

  // On empty space, with nothing clicked before: the drawing follows the pointer.
  const CRectD shown = view.GetCurrentViewRect();
  // The drawing follows the pointer 150 pixels to the right, so the left border of the view moves
  // by that much to the left.
  Drag(viewport, PixelOf(*frame, 70, 60), PixelOf(*frame, 70, 60) + QPoint(150, 100));
  EXPECT_EQ(frame->Commands().RunningCode(), 0) << Shown(*frame);
  EXPECT_EQ(frame->Commands().RunningStepNumber(), 0) << "no window was started";
  const CRectD panned = view.GetCurrentViewRect();
  EXPECT_NEAR(panned.left, shown.left - 150 * pixel, 20 * pixel);
  EXPECT_EQ(CountSelected(c), 0);

  // On the selection: it moves by the drag, as one undo step.
  CQvxCurve& region = *c.GetAt(11);
  ASSERT_EQ(region.GetKind(), drawing::kKindRegion);
  const CRectD box = region.GetExtents();
  QTest::qWait(doubleClick + 50);
  // The point lies on the right edge at 0.7 of the height, for example at 7 between 0 and 10. A
  // press at the corner would take a grip instead of moving the whole region.
  const QPoint edge = PixelOf(*frame, box.right, box.bottom + 0.7 * (box.top - box.bottom));
  QTest::mouseMove(viewport, edge);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, edge);
  ASSERT_TRUE(region.IsSelected()) << Shown(*frame);
  // The count is taken after the selecting click, so the one added step belongs to the move.
  const int steps = drawing.GetUndo().GetUndoCount();
  QTest::qWait(doubleClick + 50);
  // Pixels count downwards and the drawing upwards, so -40 here raises the region by 40 pixels'
  // worth in the drawing.
  const QPoint offset(60, -40);
  Drag(viewport, edge, edge + offset);
  EXPECT_NE(Shown(*frame).find("Moved 1 objects"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps + 1);
  const CRectD moved = c.GetAt(11)->GetExtents();
  EXPECT_NEAR(moved.left - box.left, 60 * pixel, 2 * pixel);
  EXPECT_NEAR(moved.top - box.top, 40 * pixel, 2 * pixel);
  EXPECT_EQ(frame->Commands().RunningCode(), 0);

  // On a grip: its guides are offered while it is dragged, and the click
  // after the release puts the corner there.
  ASSERT_TRUE(c.GetAt(11)->IsSelected());
  QTest::qWait(doubleClick + 50);
  const QPoint corner = PixelOf(*frame, moved.right, moved.top), target = corner + QPoint(30, -20);
  QTest::mouseMove(viewport, corner);
  // Press, moves and release are sent one by one instead of through Drag, because the guides are
  // checked while the button is held.
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, corner);
  EXPECT_GT(view.Tracking().GetCount(), 0) << "the guides of the corner taken";
  for (int i = 1; i <= 4; ++i) {
    const QPoint at = corner + (target - corner) * i / 4;
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  }
  EXPECT_GT(view.Tracking().GetCount(), 0);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, target);
  // The release does not end the grip drag; it waits for the click that sets the corner.
  EXPECT_EQ(frame->Commands().RunningCode(), drawing_view::kCodeGripDrag) << Shown(*frame);
  // Without the pause the release and the click that follows could count as a double click.
  QTest::qWait(doubleClick + 50);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, target);
  EXPECT_NE(Shown(*frame).find("Moved 1 vertices"), std::string::npos) << Shown(*frame);
  const CRectD reshaped = c.GetAt(11)->GetExtents();
  EXPECT_NEAR(reshaped.right - moved.right, 30 * pixel, 2 * pixel);
  // The left side must not move at all, which tells the moved corner from a moved or scaled
  // region.
  EXPECT_NEAR(reshaped.left, moved.left, 1e-9);
}

TEST_F(MouseGestures, F1DuringRotateOpensItsPageFromTheCommandLineAndTheDrawing) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> opened;
  // The addresses are collected instead of being opened, so no help viewer starts.
  app->openAddress = [&](const std::string& a) { opened.push_back(a); };
  for (const bool selected : {true, false}) {
    // With the two selection states this makes four runs, as F1 has to find the page from either
    // widget.
    for (QWidget* focus : {static_cast<QWidget*>(frame->CommandLine()), static_cast<QWidget*>(frame->View())}) {
      SCOPED_TRACE(std::string(selected ? "selected, " : "nothing selected, ") + FromQ(focus->metaObject()->className()));
      Type(*frame, selected ? "AI_SELALL" : "AI_SELNONE");
      Type(*frame, "ROTATE");
      // Emptied just before the key, so that exactly one address must come from F1 itself.
      opened.clear();
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_F1);
      ASSERT_EQ(opened.size(), 1u) << Shown(*frame);
      EXPECT_NE(opened[0].find("::/ACR.ROTATE.htm"), std::string::npos) << opened[0];
      // Escape goes to the command line whichever widget had the focus, and ends ROTATE before the
      // next run types its own commands.
      QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
    }
  }
}

}  // namespace
