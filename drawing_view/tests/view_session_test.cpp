// The view core on its own: one scripted session on a CAD drawing and on a
// CAM drawing with the same results, and a command registered from outside
// the core running through the interpreter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/cam_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/tests/view_test_support.h"
#include "drawing_view/view_command_host.h"
#include "drawing_view/view_document.h"

namespace drawing_view {
namespace {

class OneViewDocument : public ViewDocument {
 public:
  CDrawingList& Drawings() override { return drawings; }
  size_t ViewCount() const override { return 1; }
  void RedrawAllViews() override { ++redraws; }
  void BackupStep() override { ++backups; }
  CDrawingList drawings;
  int redraws = 0, backups = 0;
};

// A view, its command host and command side on a drawing, as a window
// puts them together, with the clicks a user makes.
struct CoreSession {
  testing::ScopedProgramIni ini;
  CadCamSettings savedSettings = TheCadCamSettings();
  testing::FakeHost host;
  OneViewDocument document;
  CadCamSettings settings;
  CCadDrawing& drawing;
  CDrawingView view;
  ViewCommandHost commandHost{view};
  CDrawingCommands commands{commandHost, settings};

  explicit CoreSession(CCadDrawing& d) : drawing(d), view(d, document, host) {
    drawing.Initialize({}, nullptr);
    view.SetViewportSize(405, 405);
    view.SetScrollSizesFromFrame(400, 400, 800, 600);
    view.AttachCommands(&commands);
    view.Snap().smartPolarOn = view.Snap().orthoOn = view.Snap().polarOn = view.Snap().gridSnapOn = 0;
    view.Snap().objectSnapOn = view.Snap().distanceSnapOn = 0;
    CRectD square;
    square.Set(0, 0, 100, 100);
    view.ZoomExtents(square);
  }
  ~CoreSession() {
    view.AttachCommands(nullptr);
    TheCadCamSettings() = savedSettings;
  }
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) commands.RunCommandText(line);
  }
  void ClickAt(double x, double y) {
    int px = 0, py = 0;
    view.WorldToClient(x, y, px, py);
    view.OnMouse(MouseEvent::Move(0, px, py));
    host.now += 1.0;  // never a double click
    view.OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, px, py));
    view.OnMouse(MouseEvent::Release(MouseButton::Left, 0, px, py));
  }
  bool PaneHas(const std::string& text) const { return commands.Pane().GetText().find(text) != std::string::npos; }
};

// What a session leaves behind, compared between drawings.
struct SessionResult {
  std::vector<std::string> found;
  CRectD zoomed;
  double snapX = 0.0, snapY = 0.0;
  int selected = 0, liveBeforeUndo = 0, liveAfterUndo = 0;
};

SessionResult RunSession(CCadDrawing& drawing) {
  CoreSession s(drawing);
  CQvxCurves& c = *drawing.GetCollection();
  for (const double y : {20.0, 40.0}) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeSegment(CPoint2D(10, y), CPoint2D(50, y), drawing::kKindLine);
  }
  drawing.CommitEdit();

  SessionResult r;
  s.commands.RunCommandText("ZOOM");
  s.ClickAt(0, 0);
  s.ClickAt(60, 60);
  r.zoomed = s.view.GetCurrentViewRect();
  s.Type({"DIST", "0,0", "30,40", "ID", "3,4", "AREA", "0,0", "10,0", "10,10", "", "ESC", "SNAP", "A", "10", "10"});
  r.snapX = s.settings.gridSizeX;
  r.snapY = s.settings.gridSizeY;
  // A window from an empty place: dragged to the right, what lies inside.
  s.ClickAt(5, 5);
  s.ClickAt(55, 45);
  for (int i = 0; i < c.GetCount(); ++i) r.selected += c.GetAt(i)->IsSelected() ? 1 : 0;
  r.liveBeforeUndo = c.CountLive();
  s.Type({"U"});
  r.liveAfterUndo = c.CountLive();
  for (const char* text : {"Distance = 50.000", "X = 3.000    Y = 4.000", "Area = 50.000", "Selected 2 objects"})
    if (s.PaneHas(text)) r.found.push_back(text);
  return r;
}

TEST(ViewCore, TheSameSessionGivesTheSameResultsOnACadAndACamDrawing) {
  CCadDrawing cad;
  CCamDrawing cam;
  struct Case {
    const char* name;
    CCadDrawing& drawing;
  } cases[] = {{"CAD drawing", cad}, {"CAM drawing", cam}};
  std::vector<SessionResult> results;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const SessionResult r = RunSession(k.drawing);
    EXPECT_EQ(r.found.size(), 4u) << ::testing::PrintToString(r.found);
    EXPECT_EQ(r.selected, 2);
    EXPECT_EQ(r.liveBeforeUndo, 2);
    EXPECT_EQ(r.liveAfterUndo, 0);
    EXPECT_EQ(r.snapX, 10.0);
    EXPECT_EQ(r.snapY, 10.0);
    // The zoom window (grown by a twentieth) shows the corner clicked.
    EXPECT_LT(r.zoomed.Width(), 100.0);
    results.push_back(r);
  }
  EXPECT_EQ(results[0].found, results[1].found);
  EXPECT_DOUBLE_EQ(results[0].zoomed.left, results[1].zoomed.left);
  EXPECT_DOUBLE_EQ(results[0].zoomed.Width(), results[1].zoomed.Width());
  EXPECT_DOUBLE_EQ(results[0].zoomed.Height(), results[1].zoomed.Height());
}


// A command from outside the core: two points, and a word at either step.
enum class PairStep { First, Second };

class PairCommand : public SteppedCommand<PairStep> {
 public:
  explicit PairCommand(std::vector<std::string>& log)
      : SteppedCommand("PAIR", {"PR", "PAI"}, 0, kFirstState), log_(log) {}
  static constexpr int kFirstState = 900;
  void Start(CDrawingCommands& c) override {
    log_.push_back("start");
    Ask(c, PairStep::First, "First of the pair or [Mark]: ");
  }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override {
    if (CurrentStep(c) == PairStep::First) {
      first_ = p;
      return Ask(c, PairStep::Second, "Second of the pair: ");
    }
    log_.push_back("pair " + std::to_string(static_cast<int>(first_.x)) + "," + std::to_string(static_cast<int>(first_.y)) +
                   " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    c.EndCommand(false, true, false, true);
    return true;
  }
  bool OnWord(CDrawingCommands& c, const std::string& word) override {
    if (word != "M") return false;
    log_.push_back("mark");
    return Ask(c, CurrentStep(c), "Marked; first of the pair: ");
  }
  void OnCancel(CDrawingCommands&) override { log_.push_back("cancel"); }

 private:
  std::vector<std::string>& log_;
  CPoint2D first_;
};

TEST(ViewCore, ARegisteredCommandRunsThroughTheInterpreter) {
  CCadDrawing drawing;
  CoreSession s(drawing);
  std::vector<std::string> log;
  const RegisteredCommand& pair = s.commands.Register(std::make_unique<PairCommand>(log));
  EXPECT_GE(pair.Code(), CDrawingCommands::kFirstFreeCode);
  EXPECT_EQ(s.commands.FindRegistered("PR"), &pair);

  // By an alias; a word at the first step; two typed points.
  s.Type({"PR"});
  EXPECT_EQ(s.commands.RunningCode(), pair.Code());
  EXPECT_EQ(s.commands.RunningStepNumber(), PairCommand::kFirstState);
  EXPECT_TRUE(s.commands.pointPrompt);
  s.Type({"M", "1,2", "3,4"});
  EXPECT_EQ(s.commands.RunningCode(), kCodeNone);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "mark", "pair 1,2 3,4"}));

  // Enter repeats it; a click is a point as a typed one is.
  log.clear();
  s.Type({""});
  EXPECT_EQ(s.commands.RunningStepNumber(), PairCommand::kFirstState);
  s.ClickAt(10, 20);
  EXPECT_EQ(s.commands.RunningStepNumber(), PairCommand::kFirstState + 1);

  // A transparent ZOOM inside it gives the second step back with its prompt.
  const CRectD before = s.view.GetCurrentViewRect();
  s.Type({"ZOOM"});
  EXPECT_EQ(s.commands.RunningCode(), kCodeZoom);
  EXPECT_TRUE(s.commands.transparent);
  s.ClickAt(0, 0);
  s.ClickAt(50, 50);
  EXPECT_LT(s.view.GetCurrentViewRect().Width(), before.Width());
  EXPECT_FALSE(s.commands.transparent);
  EXPECT_EQ(s.commands.RunningCode(), pair.Code());
  EXPECT_EQ(s.commands.RunningStepNumber(), PairCommand::kFirstState + 1);
  EXPECT_EQ(s.commands.currentPrompt, "Second of the pair: ");
  s.Type({"30,40"});
  EXPECT_EQ(log, (std::vector<std::string>{"start", "pair 10,20 30,40"}));

  // Esc cancels it; a word it does not take starts that command instead.
  log.clear();
  s.Type({"PAIR", "ESC"});
  EXPECT_EQ(log, (std::vector<std::string>{"start", "cancel"}));
  EXPECT_EQ(s.commands.RunningCode(), kCodeNone);
  s.Type({"PAIR", "DIST"});
  EXPECT_EQ(s.commands.RunningCode(), kCodeDist);
  EXPECT_EQ(s.commands.RunningCommand(), s.commands.FindRegistered("DIST"));
}

}  // namespace
}  // namespace drawing_view
