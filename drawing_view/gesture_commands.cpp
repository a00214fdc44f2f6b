// The interpreter's own commands: the windows of two corners, the ON/OFF
// question, the vertex stretch, the gestures of the mouse and a plain
// numbered step.

#include <vector>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/cad_drawing.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/drawing_commands.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {
std::string CountText(int id, int n) { return CDrawingCommands::FormatTextValues(id, {static_cast<double>(n)}); }
}  // namespace

// ---------------------------------------------------------------- windows

WindowCommand::WindowCommand(bool zoom)
    : SteppedCommand(std::string(), {}, zoom ? kCodeZoomWindow : kCodeSelectionWindow, 1), zoom_(zoom) {}

void WindowCommand::Start(CDrawingCommands& c) {
  c.BeginRegisteredStep(*this, StateOf(WindowStep::FirstCorner), platform::LoadText(tid::kZoomWindowFirstCorner));
}

// Enters at the second step with a corner already known, so the next point closes the window.
void WindowCommand::StartAt(CDrawingCommands& c, const CPoint2D& first) {
  first_ = first;
  c.EnterStep(*this, StateOf(WindowStep::OppositeCorner));
}

// The first call stores a corner and asks for the other; the second uses the window to zoom or to
// select, then ends the command. Both consume the point.
bool WindowCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep() == WindowStep::FirstCorner) {
    first_ = p;
    c.EnterStep(*this, StateOf(WindowStep::OppositeCorner));
    // A prompt, not a message: the opposite corner may be typed.
    c.Pane().WritePrompt(platform::LoadText(tid::kPickOppositeCorner), true);
    c.Document().PaneChanged();
    return true;
  }
  second_ = p;
  c.Pane().WritePrompt(std::string(), false, CommandLineText::kLimit);
  c.Document().PaneChanged();
  c.Tracking().ResetDynamicElements();
  if (zoom_) {
    CRectD area;
    area.Set(first_, second_);
    // The margin grows with the window: one of 200 by 100 units is inflated by 10 and 5, which
    // keeps the picked corners off the edge of the view.
    area.Inflate(area.Width() * 0.05, area.Height() * 0.05);
    c.Zooming().ZoomToWindow(area);
    c.StopRunning();
    // The zoom closes as a transparent command and returns here, so the gesture and command
    // endings below belong to the selection alone.
    c.EndTransparentCommand(true);
    return true;
  }
  // The corners are handed on in the order picked, not as a normalised rectangle, so the direction
  // of the drag is not lost.
  c.Picking().WindowSelect(first_, second_, c.Picking().ShiftDown());
  c.WriteMessage(CountText(tid::kSelectedCount, c.CountSelected()));
  c.EndGesture();
  c.EndCommand(false, true, false, true);
  return true;
}

bool WindowCommand::OnWord(CDrawingCommands& c, const std::string& word) { return c.ConfirmOnEnter(word); }

std::optional<CursorLook> WindowCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                  display::SmartTrackList& tracking) {
  (void)cursor, (void)tracking;
  // Before the first corner there is no window to show, and the empty result says so.
  if (CurrentStep() != WindowStep::OppositeCorner) return std::nullopt;
  CursorLook look;
  look.rubberFrom = c.points.previousPoint;
  look.shape = CursorLook::Shape::Window;
  look.vertices = {first_};
  look.selecting = !zoom_;
  return look;
}

// ---------------------------------------------------------------- ON/OFF

OnOffCommand::OnOffCommand() : SteppedCommand(std::string(), {}, kCodeNone, kFirstState) {}

// Keeps the address of the caller's flag, which must therefore stay valid until the answer
// arrives. The prompt shows the present value.
void OnOffCommand::Ask(CDrawingCommands& c, int32_t& flag) {
  target_ = &flag;
  c.BeginRegisteredStep(*this, StateOf(OnOffStep::Answer),
                        platform::FormatText(tid::kOnOffPrompt, flag ? "ON" : "OFF"));
}

// The words are compared exactly, in capitals. Any other word, an empty one included, leaves the
// flag as it was and still ends the question.
bool OnOffCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  if (target_ && word == "ON") *target_ = 1;
  if (target_ && word == "OFF") *target_ = 0;
  if (c.transparent) {
    c.StopRunning();
    c.EndTransparentCommand(true);
  } else {
    c.EndCommand(false, true, false, true);
  }
  // Redrawn after either ending, once the flag has its new value.
  c.Document().Redraw(false);
  return true;
}

// ---------------------------------------------------------------- vertex stretch

VertexStretchCommand::VertexStretchCommand()
    : SteppedCommand(std::string(), {}, kCodeVertexStretch, kFirstState) {}

// The given point becomes the base at once and the final point is asked; the base is asked for
// separately when the user types B.
void VertexStretchCommand::Begin(CDrawingCommands& c, const CPoint2D& base) {
  base_ = c.points.previousPoint = base;
  Ask(c, StretchStep::FinalPoint, platform::LoadText(tid::kStretchFinalPointPrompt));
}

// The stretch is the final point less the base: from (10, 10) to (14, 7) it is 4 and -3. The
// command ends even when no vertex moved; the message is then left out.
bool VertexStretchCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep() == StretchStep::BasePoint) {
    // The offset of the stretch is now measured from this point.
    base_ = c.points.previousPoint = p;
    return Ask(c, StretchStep::FinalPoint, platform::LoadText(tid::kStretchFinalPointPrompt));
  }
  // The press that began the stretch left its point as the base, unless
  // one was given since.
  const int moved = c.Gestures().StretchSelectedVertices(p.x - base_.x, p.y - base_.y);
  if (moved > 0) c.WriteMessage(CountText(tid::kMovedVertices, moved));
  c.EndCommand(true, true, false, true);
  return true;
}

bool VertexStretchCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  // B is an option of the final-point question alone; while the base is being asked it is treated
  // like any other word.
  if (CurrentStep() == StretchStep::FinalPoint && word == "B")
    return Ask(c, StretchStep::BasePoint, platform::LoadText(tid::kStretchBasePointPrompt));
  return c.ConfirmOnEnter(word);
}

std::optional<CursorLook> VertexStretchCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                         display::SmartTrackList& tracking) {
  (void)c, (void)tracking;
  // The copies follow the pointer from the base; while the base is asked they rest.
  const bool following = CurrentStep() == StretchStep::FinalPoint;
  CursorLook look;
  look.shape = CursorLook::Shape::Stretch;
  // A zero offset leaves the copies on their originals while a new base is chosen.
  look.offset = following ? CPoint2D(cursor.x - base_.x, cursor.y - base_.y) : CPoint2D(0.0, 0.0);
  look.rubber = following;
  look.rubberFrom = base_;
  return look;
}

// ---------------------------------------------------------------- gestures

bool GestureCommand::OnWord(CDrawingCommands& c, const std::string& word) { return c.ConfirmOnEnter(word); }

// A gesture that interrupts a command passes the cursor on to it, so the preview of that command
// stays visible meanwhile.
std::optional<CursorLook> GestureCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                   display::SmartTrackList& tracking) {
  if (!interrupted) return std::nullopt;
  return interrupted->OnCursor(c, cursor, tracking);
}

bool GestureCommand::DrawsOwnFeedback() const { return interrupted && interrupted->DrawsOwnFeedback(); }

PanGesture::PanGesture() : GestureCommand(CDrawingCommands::kCodePan) {}

// The pan is finished from the pixel position of the click; the drawing point is not used.
bool PanGesture::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  (void)p;
  c.Gestures().FinishPan(c.ClickPixelX(), c.ClickPixelY());
  c.EndGesture();
  c.Document().Redraw(false);
  return true;
}

DragSelectionGesture::DragSelectionGesture() : GestureCommand(kCodeDragSelection) {}

// The displacement is read from the dragged copies, not from the pointer: a copy whose end 0 is at
// (15, 20) with its source at (10, 20) moves the selection by (5, 0). Without copies or a
// selection nothing moves, but the command is still closed.
bool DragSelectionGesture::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  (void)p;
  c.EndGesture();
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  const std::vector<int32_t> ids = c.SelectedIds();
  CQvxCurves& copies = c.MovingCopies();
  if (all && copies.GetCount() > 0 && !ids.empty()) {
    CPoint2D moved, from;
    const CQvxCurve* copy = copies.GetAt(0);
    const CQvxCurve* source = all->FindById(copy->GetId());
    // When the id of the first copy is not in the drawing, the first selected entity stands in as
    // the reference.
    if (!source) source = all->FindById(ids.front());
    if (source && copy->GetEndPoint(0, moved) && source->GetEndPoint(0, from))
      c.MoveSelection(moved.x - from.x, moved.y - from.y);
  }
  // Cleared after the measuring, because copies refers to this same set.
  c.ClearMovingCopies();
  c.dragTarget = 0;
  c.EndCommand(true, true, false, true);
  return true;
}

GripGesture::GripGesture(bool dragging)
    : GestureCommand(dragging ? kCodeGripDrag : kCodeGripArmed), dragging_(dragging) {}

// One class serves two gesture codes. A click on the armed grip switches to the dragging code; a
// click while dragging drops the grip at that point.
bool GripGesture::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (!dragging_) {
    c.BeginGesture(kCodeGripDrag);
    return true;
  }
  c.EndGesture();
  // The drop is finished before the moving copies are cleared.
  const int moved = c.Gestures().FinishGripDrag(p);
  c.ClearMovingCopies();
  c.dragTarget = 0;
  if (moved > 0) c.WriteMessage(CountText(tid::kMovedVertices, moved));
  c.EndCommand(true, true, false, true);
  return true;
}

bool PlainStepCommand::OnWord(CDrawingCommands& c, const std::string& word) { return c.ConfirmOnEnter(word); }

}  // namespace drawing_view
