// The words that act at once or ask only a switch's ON/OFF, registered as
// every command of the view is: the selection words, the snap and display
// switches, the selection polygons and HELP.

#include <functional>
#include <memory>
#include <utility>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace {

namespace swtid = platform::text_id;

using SwitchAction = std::function<void(CDrawingCommands&)>;

// A word without steps of its own: what it does at idle, and what it does
// over a running command where it has a way of its own there.
class ImmediateWordCommand : public RegisteredCommand {
 public:
  ImmediateWordCommand(const char* word, SwitchAction atIdle, SwitchAction overRunning = {},
                       Afterwards afterwards = Afterwards::Repeated)
      : RegisteredCommand(word), atIdle_(std::move(atIdle)), overRunning_(std::move(overRunning)),
        afterwards_(afterwards) {}
  void Start(CDrawingCommands& c) override { atIdle_(c); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }
  bool OverRunning(CDrawingCommands& c) override {
    // Calling an empty std::function would throw std::bad_function_call, so this test must come
    // first. False tells the caller that the word did nothing here.
    if (!overRunning_) return false;
    overRunning_(c);
    return true;
  }
  Afterwards AfterStart(const CDrawingCommands&) const override { return afterwards_; }

 private:
  SwitchAction atIdle_, overRunning_;
  Afterwards afterwards_;
};

// The count is taken at the moment of the call, so callers drop the never-selected objects first.
// It goes through double because the formatter takes a list of doubles.
void WriteSelectedCount(CDrawingCommands& c) {
  c.WriteMessage(CDrawingCommands::FormatTextValues(swtid::kSelectedCount, {static_cast<double>(c.CountSelected())}));
}

// Every selectable object the last edit changed joins the selection.
void SelectLastModified(CDrawingCommands& c) {
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  if (!all) return;
  for (int i = 0; i < all->GetCount(); ++i) {
    CQvxCurve& e = *all->GetAt(i);
    // Changed objects join what is already selected; nothing is deselected here. Both checks are
    // needed: IsPickable is the collection's own rule, NeverSelected the one of the window the
    // commands run in.
    if (e.IsChanged() && all->IsPickable(e) && !c.NeverSelected(e)) CQvxCurve::SelectEntity(e, true, 1);
  }
  all->LimitGrips(CDrawingView::kMostGripEntities);
}

void RegisterSelectionWords(CDrawingCommands& commands) {
  const auto add = [&commands](const char* word, SwitchAction atIdle, SwitchAction overRunning = {}) {
    commands.Register(std::make_unique<ImmediateWordCommand>(word, std::move(atIdle), std::move(overRunning)));
  };
  add("AI_SELNONE", [](CDrawingCommands& c) {
    c.DeselectAll(true);
    c.Document().Redraw(false);
    c.EndCommand(false, false, false, true);
  });
  // The outer call fixes the choice of layer and returns the action to register, so the two
  // select-all words share one body and differ only in a captured bool.
  const auto selectAll = [](bool currentLayer) {
    return [currentLayer](CDrawingCommands& c) {
      if (currentLayer)
        c.SelectAllOfCurrentLayer();
      else if (CQvxCurves* all = c.Document().Drawing().GetCollection())
        all->SelectAll(true, 0);
      // The never-selected objects must go before the count is written, or the message would
      // include them.
      c.DropNeverSelected();
      WriteSelectedCount(c);
      c.EndCommand(false, false, false, true);
      c.Document().Redraw(false);
    };
  };
  add("AI_SELALL", selectAll(false));
  // Over a running command it runs as at idle.
  add("AI_SELALL_AL", selectAll(true), [](CDrawingCommands& c) { c.ParseCommand("AI_SELALL_AL", 0); });
  add("AI_SELINV", [](CDrawingCommands& c) {
    // Inverting may pick up never-selected objects, so they are dropped again before the count.
    // With A selected, B not, and one never-selected object, only B ends selected and the count is
    // 1.
    if (CQvxCurves* all = c.Document().Drawing().GetCollection()) all->ToggleSelection();
    c.DropNeverSelected();
    WriteSelectedCount(c);
    c.EndCommand(false, false, false, true);
    c.Document().Redraw(false);
  });
  add("AI_SELLAST", [](CDrawingCommands& c) {
    SelectLastModified(c);
    c.EndCommand(false, true, false, true);
  });
  for (const char* word : {"SELMODE0", "SELMODE1"}) {
    // word[7] is the digit after the seven letters of SELMODE, so "SELMODE1" gives 1. The action
    // copies mode because this loop is long over when the word runs.
    const int mode = word[7] == '1' ? 1 : 0;
    add(word, [mode](CDrawingCommands& c) {
      // Only objects already selected are selected again, now with the word's mode; the set itself
      // stays as it is.
      if (CQvxCurves* all = c.Document().Drawing().GetCollection())
        for (int i = 0; i < all->GetCount(); ++i)
          if (CQvxCurve* e = all->GetAt(i); e->IsSelected()) CQvxCurve::SelectEntity(*e, true, mode);
      c.EndCommand(false, true, false, true);
    });
  }
  commands.Register(std::make_unique<SelectionPolygonCommand>("WPOLYGON", true));
  commands.Register(std::make_unique<SelectionPolygonCommand>("CPOLYGON", false));
}

// The drafting switches share the interpreter's ON/OFF step (state 204).
void RegisterDraftingSwitches(CDrawingCommands& commands) {
  const auto add = [&commands](const char* word, SwitchAction atIdle, SwitchAction overRunning,
                               RegisteredCommand::Afterwards afterwards = RegisteredCommand::Afterwards::Repeated) {
    commands.Register(
        std::make_unique<ImmediateWordCommand>(word, std::move(atIdle), std::move(overRunning), afterwards));
  };
  commands.Register(std::make_unique<GridCommand>());
  add(
      "GRID",
      [](CDrawingCommands& c) {
        c.rasterSnap = 0;
        c.AskOnOff(c.switches.gridShown);
      },
      [](CDrawingCommands& c) {
        // The transparent command must begin before the question, so that the running command
        // waits and comes back after the answer: GRID typed at DIST's second point returns to that
        // point.
        c.BeginTransparentCommand();
        c.rasterSnap = c.switches.polarOn = c.switches.orthoOn = 0;
        c.AskOnOff(c.switches.gridShown);
      });
  add(
      "ORTHO",
      [](CDrawingCommands& c) {
        // The conflicting modes are cleared before the question is asked, not when ON is answered.
        c.rasterSnap = c.switches.polarOn = c.switches.gridSnapOn = 0;
        c.AskOnOff(c.switches.orthoOn);
      },
      {});
  const auto polar = [](bool smart, bool over) {
    return [smart, over](CDrawingCommands& c) {
      // SMART_POLAR asks as a transparent command even at idle, POLAR only over a running command.
      if (over || smart) c.BeginTransparentCommand();
      // The other polar switch is left alone, since both polar modes may be on together.
      c.rasterSnap = c.switches.orthoOn = c.switches.gridSnapOn = 0;
      c.AskOnOff(smart ? c.switches.smartPolarOn : c.switches.polarOn);
    };
  };
  add("POLAR", polar(false, false), polar(false, true));
  // Asked over the others, it leaves Enter to the command before it.
  add("SMART_POLAR", polar(true, false), polar(true, true), RegisteredCommand::Afterwards::NotRepeated);

  // Object snaps and the lineweight display: over a running command they
  // change at once and the command goes on.
  const auto toggle = [](auto change, bool redraw) {
    // Both actions apply the same change and differ in how they finish. At idle EndCommand closes
    // the word's own command; over a running command only FinishInput is called, because
    // EndCommand would end the command underneath.
    return std::pair<SwitchAction, SwitchAction>{[change](CDrawingCommands& c) {
                                                   change(c.switches);
                                                   c.EndCommand(false, false, false, true);
                                                 },
                                                 [change, redraw](CDrawingCommands& c) {
                                                   change(c.switches);
                                                   c.FinishInput();
                                                   if (redraw) c.Document().Redraw(false);
                                                 }};
  };
  const struct {
    const char* word;
    int32_t bits;
  } snaps[] = {{"ENDP", 0x1}, {"VER", 0x1000}, {"MID", 0x2}, {"NEA", 0x80}};
  for (const auto& s : snaps) {
    // Each word owns one bit, so XOR flips it without touching the rest: with MID on (0x2), ENDP
    // gives 0x3 and a second ENDP gives 0x2 again. The capture copies the bits because the table
    // is gone once registration returns.
    auto [atIdle, over] = toggle([bits = s.bits](ViewSnapSettings& w) { w.objectSnapModes ^= bits; }, false);
    add(s.word, atIdle, over);
  }
  // NON assigns 0 instead of flipping, so it also clears modes that have no word in the table, and
  // typing it twice changes nothing more.
  auto [noneIdle, noneOver] = toggle([](ViewSnapSettings& w) { w.objectSnapModes = 0; }, false);
  add("NON", noneIdle, noneOver);
  auto [weightIdle, weightOver] =
      toggle([](ViewSnapSettings& w) { w.applyLineweights = !w.applyLineweights; }, true);
  add("LWEIGHT_T", weightIdle, weightOver);
}

// Radians in one degree. gridAngle is kept in radians and divided by this for the prompt, so about
// 1.5708 shows as 90.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

}  // namespace

// ---------------------------------------------------------------- selection polygons

SelectionPolygonCommand::SelectionPolygonCommand(const char* word, bool window)
    : SteppedCommand(word, {}, kCodePolygon, 194), window_(window) {}

void SelectionPolygonCommand::Start(CDrawingCommands& c) {
  c.BeginTransparentCommand();
  vertices_.clear();
  c.Tracking().ResetDynamicElements();
  Ask(c, PolygonStep::Vertices, platform::LoadText(swtid::kPolygonVerticesPrompt));
}

bool SelectionPolygonCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  (void)c;
  vertices_.push_back(p);
  return true;
}

bool SelectionPolygonCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  // U takes the last vertex back; any other word closes the polygon.
  if (word == "U") {
    // The first vertex is never taken back, which also keeps back() valid after the pop: from
    // three vertices U leaves two, and from one it only asks again.
    if (vertices_.size() >= 2) {
      vertices_.pop_back();
      // The picked points move back too, because OnCursor starts the rubber line at previousPoint.
      c.points.pickedPoint = c.points.previousPoint = c.points.lastPoint = vertices_.back();
    }
    return Ask(c, PolygonStep::Vertices, platform::LoadText(swtid::kPolygonVerticesPrompt));
  }
  End(c, true);
  return true;
}

void SelectionPolygonCommand::End(CDrawingCommands& c, bool select) {
  // Fewer than three vertices enclose nothing, so nothing is selected but the command still ends.
  // Otherwise the first vertex is repeated to close the ring: three clicks pass four points.
  if (select && vertices_.size() > 2) {
    vertices_.push_back(vertices_.front());
    c.Picking().PolygonSelect(vertices_, !window_);
  }
  vertices_.clear();
  c.Tracking().ResetDynamicElements();
  c.EndCommand(true, true, false, true);
}

RegisteredCommand::Afterwards SelectionPolygonCommand::AfterStart(const CDrawingCommands& c) const {
  // Over another command the word is not the one Enter repeats.
  return c.transparent ? Afterwards::NotRepeated : Afterwards::Repeated;
}

std::optional<CursorLook> SelectionPolygonCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                            display::SmartTrackList& tracking) {
  (void)cursor, (void)tracking;
  CursorLook look;
  look.rubberFrom = c.points.previousPoint;
  look.shape = CursorLook::Shape::Polygon;
  look.vertices = vertices_;
  // The same negation as in End, so the preview shows the kind of selection that will be made.
  look.crossing = !window_;
  return look;
}

// ---------------------------------------------------------------- SNAP

GridCommand::GridCommand() : SteppedCommand("SNAP", {}, kCodeSnap, 199) {}

void GridCommand::AskSpacing(CDrawingCommands& c) {
  Ask(c, GridStep::Spacing,
      CDrawingCommands::FormatTextValues(swtid::kSnapSpacingPrompt, {c.Settings().gridSizeX, c.Settings().gridSizeY}));
}

void GridCommand::Start(CDrawingCommands& c) {
  // Start switches polar and ortho off before the question; OverRunning leaves them until ON is
  // answered.
  c.switches.polarOn = c.switches.orthoOn = 0;
  AskSpacing(c);
}

bool GridCommand::OverRunning(CDrawingCommands& c) {
  c.BeginTransparentCommand();
  AskSpacing(c);
  return true;
}

bool GridCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep() != GridStep::Base) return false;
  c.Settings().gridOffsetX = p.x;
  c.Settings().gridOffsetY = p.y;
  c.EndCommand(false, true, false, true);
  return true;
}

bool GridCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  CadCamSettings& settings = c.Settings();
  const auto values = [](int id, std::initializer_list<double> v) { return CDrawingCommands::FormatTextValues(id, v); };
  // Steps that break reach the common EndCommand below; steps that return have asked a further
  // question or ended the command themselves. A leads through SpacingX to SpacingY, while O and R
  // take one answer.
  switch (CurrentStep()) {
    case GridStep::Spacing:
      if (word == "ON" || word == "OFF") {
        const int32_t on = word == "ON";
        // Compared before the switch is overwritten, or change would always be false.
        const bool change = c.switches.gridSnapOn != on;
        c.switches.gridSnapOn = on;
        if (on) c.rasterSnap = c.switches.polarOn = c.switches.smartPolarOn = c.switches.orthoOn = 0;
        c.EndCommand(false, change, false, true);
        return true;
      }
      if (word == "O")
        return Ask(c, GridStep::Base, values(swtid::kGridBasePrompt, {settings.gridOffsetX, settings.gridOffsetY}));
      if (word == "A") return Ask(c, GridStep::SpacingX, values(swtid::kSnapXPrompt, {settings.gridSizeX}));
      if (word == "R")
        return Ask(c, GridStep::Rotation, values(swtid::kGridRotationPrompt, {settings.gridAngle / kDegree}));
      {
        double spacing = settings.gridSizeX;
        // An unreadable, zero or negative entry falls back to the current X spacing. One value
        // sets both directions: 20 typed on a 10 x 5 grid gives 20 x 20.
        if (!c.ParseNumber(word, spacing) || spacing <= 0.0) spacing = settings.gridSizeX;
        settings.gridSizeX = settings.gridSizeY = spacing;
      }
      break;
    case GridStep::SpacingX: {
      double spacing = settings.gridSizeX;
      // A refused value keeps the old X spacing, and the Y question follows either way.
      if (c.ParseNumber(word, spacing) && spacing > 0.0) settings.gridSizeX = spacing;
      return Ask(c, GridStep::SpacingY, values(swtid::kSnapYPrompt, {settings.gridSizeY}));
    }
    case GridStep::SpacingY: {
      double spacing = settings.gridSizeY;
      if (c.ParseNumber(word, spacing) && spacing > 0.0) settings.gridSizeY = spacing;
      break;
    }
    case GridStep::Rotation:
      c.ParseAngleValue(word, settings.gridAngle);
      break;
    case GridStep::Base:
      // A word at the base point leaves the grid as it was.
      c.EndCommand(false, false, false, true);
      return true;
  }
  c.EndCommand(false, true, false, true);
  return true;
}

void RegisterSwitchAndSelectionWords(CDrawingCommands& commands) {
  RegisterSelectionWords(commands);
  RegisterDraftingSwitches(commands);
  // The program's help; then the word counts as unknown and the prompt comes back.
  commands.Register(std::make_unique<ImmediateWordCommand>(
      "HELP", [](CDrawingCommands& c) { c.Dialogs().OpenHelp(); }, SwitchAction{},
      RegisteredCommand::Afterwards::Unknown));
}

}  // namespace drawing_view
