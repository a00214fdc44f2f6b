// The view's inquiry commands ID, DIST and AREA, its ZOOM, U and REDO, and
// the words that open dialogs, registered with the command side as every view command is.

#include <cmath>

#include "drawing_view/drawing_commands.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

enum class IdStep { Point };

class IdCommand : public SteppedCommand<IdStep> {
 public:
  IdCommand() : SteppedCommand("ID", {}, kCodeId, 318) {}
  void Start(CDrawingCommands& c) override { Ask(c, IdStep::Point, platform::LoadText(tid::kSpecifyPoint)); }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override {
    c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kPointReport, {p.x, p.y}));
    c.EndCommand(false, true, true, true);
    return true;
  }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }
};

enum class DistStep { FirstPoint, SecondPoint };

class DistCommand : public SteppedCommand<DistStep> {
 public:
  DistCommand() : SteppedCommand("DIST", {}, kCodeDist, 319) {}
  void Start(CDrawingCommands& c) override {
    Ask(c, DistStep::FirstPoint, platform::LoadText(tid::kFirstPointPrompt));
  }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override {
    if (CurrentStep(c) == DistStep::FirstPoint) {
      c.firstPoint = c.points.previousPoint = p;
      return Ask(c, DistStep::SecondPoint, platform::LoadText(tid::kSecondPointPrompt));
    }
    const CPoint2D& a = c.firstPoint;
    c.secondPoint = p;
    c.WriteMessage(CDrawingCommands::FormatTextValues(
        tid::kDistanceReport,
        {std::hypot(p.x - a.x, p.y - a.y), std::atan2(p.y - a.y, p.x - a.x) / kDegree, p.x - a.x, p.y - a.y}));
    c.EndCommand(false, true, true, true);
    return true;
  }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }
};

// U and REDO end at once: they have no steps.
class HistoryCommand : public RegisteredCommand {
 public:
  HistoryCommand(const char* word, bool undo) : RegisteredCommand(word), undo_(undo) {}
  void Start(CDrawingCommands& c) override { c.UndoOrRedo(undo_); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }

 private:
  bool undo_;
};

enum class AreaStep { FirstVertex, Objects, NextVertex };

// AREA: vertices clicked or typed, or objects picked, added or subtracted.
class AreaCommand : public SteppedCommand<AreaStep> {
 public:
  AreaCommand() : SteppedCommand("AREA", {}, kCodeArea, 321) {}
  void Start(CDrawingCommands& c) override {
    c.areaVertices.clear();
    c.areaTotal = 0.0;
    c.areaMode = 0;
    Ask(c, AreaStep::FirstVertex, platform::LoadText(tid::kAreaFirstPrompt));
  }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override { return c.AreaPoint(p); }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.AreaWord(word); }
};

// ZOOM keeps its state numbers (208 to 212): the cursor feedback and the
// dynamic box follow them.
class ZoomCommand : public RegisteredCommand {
 public:
  ZoomCommand() : RegisteredCommand("ZOOM", {}, kCodeZoom, true) {}
  void Start(CDrawingCommands& c) override { c.BeginRegisteredStep(*this, 208, platform::LoadText(tid::kZoomPrompt)); }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override { return c.HandleZoomPoint(p); }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.HandleZoomWord(word); }
};

// A word that opens a dialog or refreshes the window's lists: it ends at
// once, or asks only on or off.
class DialogCommand : public RegisteredCommand {
 public:
  explicit DialogCommand(const char* word) : RegisteredCommand(word) {}
  void Start(CDrawingCommands& c) override { c.RunDialogWord(Word()); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }
};

}  // namespace

void RegisterViewCommands(CDrawingCommands& commands) {
  commands.Register(std::make_unique<IdCommand>());
  commands.Register(std::make_unique<DistCommand>());
  commands.Register(std::make_unique<AreaCommand>());
  commands.Register(std::make_unique<HistoryCommand>("U", true));
  commands.Register(std::make_unique<HistoryCommand>("REDO", false));
  commands.Register(std::make_unique<ZoomCommand>());
  for (const char* word : {"REGEN", "COLOR", "LAYER", "LAYOUT", "OPTIONS", "PROPERTY", "FULL_UNDO_SCRIPT"})
    commands.Register(std::make_unique<DialogCommand>(word));
  RegisterSwitchAndSelectionWords(commands);
}

}  // namespace drawing_view
