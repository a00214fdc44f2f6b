// The view's inquiry commands ID, DIST and AREA, its ZOOM, U and REDO, and
// the words that open dialogs, registered with the command side as every view command is.

#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/drawing_commands.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

// Radians in one degree, so dividing an angle in radians by it gives degrees.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// An area must be larger than this to count as a region.
constexpr double kTiny = 1e-7;

enum class IdStep { Point };

class IdCommand : public SteppedCommand<IdStep> {
 public:
  IdCommand() : SteppedCommand("ID", {}, kCodeId, 318) {}
  void Start(CDrawingCommands& c) override { Ask(c, IdStep::Point, platform::LoadText(tid::kSpecifyPoint)); }
  // One point is enough: its coordinates are reported and the command ends.
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override {
    c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kPointReport, {p.x, p.y}));
    c.EndCommand(false, true, true, true);
    return true;
  }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }
};

}  // namespace

DistCommand::DistCommand() : SteppedCommand("DIST", {}, kCodeDist, 319) {}

void DistCommand::Start(CDrawingCommands& c) {
  Ask(c, DistStep::FirstPoint, platform::LoadText(tid::kFirstPointPrompt));
}

// From (1, 1) to (4, 5) the report holds distance 5, angle about 53.13 degrees, and offsets 3 and
// 4. The angle lies between -180 and 180 degrees; two equal points give distance 0 and angle 0.
bool DistCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep() == DistStep::FirstPoint) {
    // The point is stored twice: first_ serves the measuring, previousPoint the rubber line drawn
    // by OnCursor.
    first_ = c.points.previousPoint = p;
    return Ask(c, DistStep::SecondPoint, platform::LoadText(tid::kSecondPointPrompt));
  }
  const CPoint2D& a = first_;
  c.WriteMessage(CDrawingCommands::FormatTextValues(
      tid::kDistanceReport,
      {std::hypot(p.x - a.x, p.y - a.y), std::atan2(p.y - a.y, p.x - a.x) / kDegree, p.x - a.x, p.y - a.y}));
  c.EndCommand(false, true, true, true);
  return true;
}

bool DistCommand::OnWord(CDrawingCommands& c, const std::string& word) { return c.ConfirmOnEnter(word); }

std::optional<CursorLook> DistCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                display::SmartTrackList& tracking) {
  (void)cursor, (void)tracking;
  // The second point is asked with a rubber line from the first.
  if (CurrentStep() != DistStep::SecondPoint) return std::nullopt;
  return CursorLook{true, c.points.previousPoint};
}

namespace {

// U and REDO end at once: they have no steps.
class HistoryCommand : public RegisteredCommand {
 public:
  HistoryCommand(const char* word, bool undo) : RegisteredCommand(word), undo_(undo) {}
  // One class serves both words, with undo_ giving the direction. As no question is asked, points
  // and words are refused.
  void Start(CDrawingCommands& c) override { c.UndoOrRedo(undo_); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }

 private:
  bool undo_;
};

// A word that opens a dialog or refreshes the window's lists: it ends at
// once, or asks only on or off.
class DialogCommand : public RegisteredCommand {
 public:
  explicit DialogCommand(const char* word) : RegisteredCommand(word) {}
  // The registered word itself selects what to run, so one class covers the whole list in
  // RegisterViewCommands.
  void Start(CDrawingCommands& c) override { c.RunDialogWord(Word()); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }
};

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Sums cross products around the outline. The rectangle (0,0), (4,0), (4,3), (0,3) gives twice =
// 24, so area 12 and perimeter 14. The absolute value makes the direction of travel irrelevant.
// With fewer than three points the outputs are left untouched.
bool PolygonArea(const std::vector<CPoint2D>& v, double& area, double& perimeter) {
  if (v.size() < 3) return false;
  double twice = 0.0;
  perimeter = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const CPoint2D& a = v[i];
    // The modulo joins the last vertex to the first, so callers need not repeat the first point.
    const CPoint2D& b = v[(i + 1) % v.size()];
    twice += a.x * b.y - b.x * a.y;
    perimeter += Distance(a, b);
  }
  area = std::fabs(twice) / 2.0;
  // Points on one line enclose nothing and are refused, although both outputs have been written by
  // then.
  return area > kTiny;
}

}  // namespace

// ---------------------------------------------------------------- AREA

AreaCommand::AreaCommand() : SteppedCommand("AREA", {}, kCodeArea, kFirstState) {}

// The command object is registered once and used again, so what the last run left is cleared here.
void AreaCommand::Start(CDrawingCommands& c) {
  vertices_.clear();
  total_ = 0.0;
  mode_ = 0;
  Ask(c, AreaStep::FirstVertex, platform::LoadText(tid::kAreaFirstPrompt));
}

std::string AreaCommand::ObjectsPrompt() const {
  std::string prompt;
  if (mode_ > 0) prompt = platform::LoadText(tid::kAreaModeAdd);
  if (mode_ < 0) prompt = platform::LoadText(tid::kAreaModeSubtract);
  return prompt + platform::LoadText(tid::kSelectObjectsPrompt);
}

// Closes the polygon collected so far. In mode 0 the command reports and ends; in add or subtract
// mode it asks for another region, and an invalid one leaves the total unchanged.
void AreaCommand::EndRegion(CDrawingCommands& c) {
  double area = 0.0, perimeter = 0.0;
  const bool region = PolygonArea(vertices_, area, perimeter);
  // Emptied after the measuring and before the next question, so that the next region starts
  // without old vertices.
  vertices_.clear();
  c.pointStage = 0;
  const int modePrompt = mode_ > 0 ? tid::kAreaFirstAddPrompt : tid::kAreaFirstSubtractPrompt;
  if (region) {
    c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kAreaReport, {area, perimeter}));
    if (mode_ != 0) {
      // The mode is the sign: adding a region of 12 and then subtracting one of 2 leaves a total
      // of 10.
      total_ += mode_ * area;
      c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kAreaTotal, {total_}));
      Ask(c, AreaStep::FirstVertex, platform::LoadText(modePrompt));
      return;
    }
  } else {
    c.WriteMessage(tid::kInvalidArea);
    if (mode_ != 0) {
      Ask(c, AreaStep::FirstVertex, platform::LoadText(modePrompt));
      return;
    }
  }
  c.EndCommand(false, true, true, true);
}

bool AreaCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep() != AreaStep::Objects) {
    vertices_.push_back(p);
    return Ask(c, AreaStep::NextVertex, platform::LoadText(tid::kAreaNextPrompt));
  }
  // Any result but a single pick leaves the question open, so the user can click again.
  if (c.Picking().PickSelect(p, false) != 1) return true;
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  const std::vector<int32_t> ids = c.SelectedIds();
  // The last id in the selection is taken as the object just picked.
  const CQvxCurve* e = all && !ids.empty() ? all->FindById(ids.back()) : nullptr;
  if (!e) return true;
  const double area = e->GetArea(), perimeter = e->GetLength();
  const bool circle = e->GetKind() == drawing::kKindCircle;
  // The selection served to find the object and is cleared once it is measured, so it does not
  // build up from pick to pick.
  all->SelectAll(false, 0);
  c.WriteMessage(
      CDrawingCommands::FormatTextValues(circle ? tid::kCircleAreaReport : tid::kAreaReport, {area, perimeter}));
  if (mode_ == 0) {
    c.EndCommand(false, true, true, true);
    return true;
  }
  total_ += mode_ * area;
  c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kAreaTotal, {total_}));
  Ask(c, AreaStep::Objects, ObjectsPrompt(), true);
  return true;
}

bool AreaCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  switch (CurrentStep()) {
    case AreaStep::Objects:
      // Any word at the object question leads back to the first vertex in plain mode; the total is
      // not reset here.
      mode_ = 0;
      return Ask(c, AreaStep::FirstVertex, platform::LoadText(tid::kAreaFirstPrompt));
    case AreaStep::FirstVertex:
      if (word == "A") {
        mode_ = 1;
        return Ask(c, AreaStep::FirstVertex, platform::LoadText(tid::kAreaFirstAddPrompt));
      }
      if (word == "S") {
        mode_ = -1;
        return Ask(c, AreaStep::FirstVertex, platform::LoadText(tid::kAreaFirstSubtractPrompt));
      }
      if (word == "O") return Ask(c, AreaStep::Objects, ObjectsPrompt(), true);
      // False leaves the word unconsumed, so that it can be read as something else, such as typed
      // coordinates.
      return false;
    case AreaStep::NextVertex:
      // A typed point is the next vertex, as a click is; any other word ends.
      if (c.IsTypedPoint(word)) return false;
      EndRegion(c);
      return true;
  }
  return c.ConfirmOnEnter(word);
}

std::optional<CursorLook> AreaCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                display::SmartTrackList& tracking) {
  (void)c, (void)cursor, (void)tracking;
  if (CurrentStep() != AreaStep::NextVertex) return std::nullopt;
  CursorLook look;
  look.shape = CursorLook::Shape::Region;
  look.vertices = vertices_;
  // The preview carries the sign of the mode, so a region to be taken away can be shown
  // differently from one to be added.
  look.subtracting = mode_ < 0;
  if (!vertices_.empty()) {
    look.rubber = true;
    look.rubberFrom = vertices_.back();
  }
  return look;
}

// Each command is handed over as a unique_ptr, so the command side owns the objects. They are
// built once here, which is why AREA clears its state on every start.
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
