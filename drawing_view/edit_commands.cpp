// The shared transforms of the selection: MOVE, COPY, ROTATE, SCALE and
// MIRROR, their steps, and what they show at the cursor.

#include <numbers>
#include <cmath>

#include "drawing_view/edit_commands.h"
#include "display/tracking_lines.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {
// Radians in one degree. The commands hold angles in radians and divide by this for a prompt: an
// angle_ of pi/2 is shown as 90.
constexpr double kDegree = std::numbers::pi / 180.0;
// Two picks no farther apart than this give no usable direction or length, so the steps that need
// one ignore the second pick.
constexpr double kTiny = 1e-7;
// A scale factor has to be greater than this. The typed factor, the clicked one, ScaleBy and
// ScaleSelection test against the same bound.
constexpr double kSmallestScale = 1e-6;

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Angle of the ray from a to b in radians, between -pi and pi. The order of the arguments matters:
// swapping them turns the result by half a circle.
double Direction(const CPoint2D& a, const CPoint2D& b) { return std::atan2(b.y - a.y, b.x - a.x); }

// Copies of the selected objects, carrying the ids of their sources.
void LoadCopiesOfSelection(CQvxCurves& into, const CQvxCurves* from) {
  // Emptied before the null check, so a drawing without a collection leaves no copies from an
  // earlier cursor move.
  into.RemoveAll();
  if (!from) return;
  for (int i = 0; i < from->GetCount(); ++i) {
    const CQvxCurve* e = from->GetAt(i);
    if (!e->IsSelected()) continue;
    CQvxCurve& copy = *into.GetAt(into.AddNew());
    copy.CopyFrom(*e);
    // The id is set after CopyFrom so that the copy ends up under its source's number, whatever
    // the copying did to it.
    copy.SetId(e->GetId());
  }
}

CRectD ExtentsOf(CQvxCurves& list) {
  CRectD r;
  bool any = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CRectD e = list.GetAt(i)->GetExtents();
    // The first box is taken as it is instead of being united with the default-constructed r, so
    // that r's starting value does not stretch the result. An empty list returns the default
    // rectangle.
    if (!any)
      r = e;
    else
      r.SetUnion(r.left, r.top, r.right, r.bottom, e.left, e.top, e.right, e.bottom);
    any = true;
  }
  return r;
}

template <typename F>
void ForEach(CQvxCurves& list, F f) {
  for (int i = 0; i < list.GetCount(); ++i) f(*list.GetAt(i));
}

// The state numbers the steps run under.
constexpr int kMoveFirstState = 247, kCopyFirstState = 163, kRotateFirstState = 250, kScaleFirstState = 255,
              kMirrorFirstState = 165;

// A typed value the step cannot take: told, and the same value asked again.
void RefuseValue(CDrawingCommands& c, const std::string& word, int refusedId) {
  // What was typed as a number is told as one; a word as no value of the step.
  const unsigned char first = word.empty() ? 0 : static_cast<unsigned char>(word[0]);
  // ReadNotFinite tells of anything read since the last ClearNotFinite, so a step has to clear it
  // before parsing, or an earlier refused number would choose the message here. A word such as
  // "12abc" is also told as a number, because of its first character.
  if (c.ReadNotFinite() || std::isdigit(first) || first == '.' || first == '+') {
    c.RefuseNotFinite(word);
    return;
  }
  c.WriteMessage(platform::FormatText(refusedId, word));
  c.FinishInput();
}

// MOVE and COPY show the selection following the cursor from the base point
// at the step that asks for the second point.
CursorLook TranslatedSelectionLook(CDrawingCommands& c, const CPoint2D& base, const CPoint2D& cursor) {
  // These are the shared moving copies of the command side, which the feedback draws. The selected
  // objects themselves are not touched while the pointer moves.
  CQvxCurves& copies = c.MovingCopies();
  // Made again from the selection each move, so no error builds up.
  LoadCopiesOfSelection(copies, c.Document().Drawing().GetCollection());
  ForEach(copies, [&](CQvxCurve& e) { drawing::TranslateEntity(e, cursor.x - base.x, cursor.y - base.y); });
  return CursorLook{true, c.points.previousPoint};
}

}  // namespace

// Returns true when a selection exists and the caller can ask its first step. False means that the
// objects are now being picked for word, and the caller must not begin a step itself. A command
// still running is ended first, so that its state does not mix with the new one.
bool BeginOnSelection(CDrawingCommands& c, const std::string& word, int actionId) {
  if (!c.Idle()) c.EndCommand(false, true, true, false);
  if (c.CountSelected() == 0) {
    c.SelectObjectsForCommand(word, actionId);
    return false;
  }
  c.pointStage = 3;
  c.Document().Redraw(false);
  return true;
}

// ---------------------------------------------------------------- MOVE

MoveCommand::MoveCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("MOVE", kCodeMove, kMoveFirstState, std::move(edits)) {}

// dx_ and dy_ are not reset here, so the displacement step offers the values left by the previous
// MOVE.
void MoveCommand::Start(CDrawingCommands& c) {
  StartOnSelection(c, MoveStep::BasePoint, tid::kMoveBasePrompt, tid::kActionMoving);
}

bool MoveCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  switch (CurrentStep(c)) {
    case MoveStep::BasePoint:
      base_ = c.points.previousPoint = p;
      Ask(c, MoveStep::SecondPoint, platform::LoadText(tid::kMoveSecondPrompt));
      return true;
    // The point itself is the vector, measured from the origin: a click at (30, 5) moves the
    // selection by 30 and 5. The values are stored in dx_ and dy_ and so become the next default.
    case MoveStep::Displacement:
      dx_ = p.x;
      dy_ = p.y;
      MoveOrAskAgain(c, dx_, dy_);
      return true;
    case MoveStep::SecondPoint:
      // With the base at (10, 10), a second point at (25, 30) moves the selection by (15, 20).
      // Unlike the displacement step, this leaves dx_ and dy_ as they were.
      MoveOrAskAgain(c, p.x - base_.x, p.y - base_.y);
      return true;
  }
  return false;
}

bool MoveCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  switch (CurrentStep(c)) {
    case MoveStep::BasePoint:
      if (word == "D" || word.empty()) {
        // A displacement starts at the origin, so the reference point is put there before the step
        // is asked.
        c.points.previousPoint = CPoint2D(0, 0);
        return Ask(c, MoveStep::Displacement, CDrawingCommands::FormatTextValues(tid::kMoveDisplacementPrompt, {dx_, dy_}));
      }
      return false;
    case MoveStep::Displacement: {
      if (!word.empty()) {
        double x = 0.0, y = 0.0;
        // The last point is set to the origin while the text is parsed, so relative input such as
        // "@5,3" gives the displacement 5, 3 and not a place near the last pick. It is put back
        // right after the parse, before any of the returns below.
        const CPoint2D keptLast = c.points.lastPoint;
        c.points.lastPoint = CPoint2D(0, 0);
        c.ClearNotFinite();
        const int isPoint = c.ParseCoordinate(word, x, y);
        c.points.lastPoint = keptLast;
        // Tested on the local x and y before they reach dx_ and dy_, so a refused value does not
        // spoil the kept displacement.
        if (isPoint && (c.ReadNotFinite() || !std::isfinite(x) || !std::isfinite(y))) {
          c.RefuseNotFinite(word);
          return true;
        }
        // A word that is no point ends MOVE, and the false result then leaves the word to the
        // interpreter. The order lets a command typed here start with MOVE no longer running.
        if (!isPoint) {
          c.EndCommand(false, true, false, true);
          return false;
        }
        dx_ = x;
        dy_ = y;
      }
      // Reached with an empty word as well: Enter repeats the kept displacement.
      MoveOrAskAgain(c, dx_, dy_);
      return true;
    }
    case MoveStep::SecondPoint:
      if (!word.empty()) return false;
      // Enter: the base point read as the displacement.
      MoveOrAskAgain(c, base_.x, base_.y);
      return true;
  }
  return c.ConfirmOnEnter(word);
}

void MoveCommand::MoveOrAskAgain(CDrawingCommands& c, double dx, double dy) {
  // A refused move (nothing changed) was told; the same point is asked again.
  if (!c.MoveSelection(dx, dy)) {
    c.FinishInput();
    return;
  }
  c.EndCommand(true, true, false, true);
}

std::optional<CursorLook> MoveCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor, display::SmartTrackList&) {
  // The other two steps have no second point to follow, so they show nothing of their own.
  if (CurrentStep(c) != MoveStep::SecondPoint) return std::nullopt;
  return TranslatedSelectionLook(c, base_, cursor);
}

// ---------------------------------------------------------------- COPY

CopyCommand::CopyCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("COPY", kCodeCopy, kCopyFirstState, std::move(edits)) {}

void CopyCommand::Start(CDrawingCommands& c) {
  // Multiple copying lasts for one run; M has to be typed again in the next COPY.
  multiple_ = false;
  StartOnSelection(c, CopyStep::BasePoint, tid::kCopyBasePrompt, tid::kActionCopy);
}

bool CopyCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  switch (CurrentStep(c)) {
    case CopyStep::BasePoint:
      base_ = c.points.previousPoint = p;
      Ask(c, CopyStep::SecondPoint, platform::LoadText(tid::kCopySecondPrompt));
      return true;
    case CopyStep::SecondPoint:
      CopyBy(c, p.x - base_.x, p.y - base_.y);
      return true;
  }
  return false;
}

bool CopyCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  switch (CurrentStep(c)) {
    case CopyStep::BasePoint:
      if (word != "M") return false;
      multiple_ = true;
      // Stays in the same step, since the base point is still missing. Only the prompt changes,
      // and multiple_ takes effect later, in CopyBy.
      return Ask(c, CopyStep::BasePoint, platform::LoadText(tid::kCopyBaseOnlyPrompt));
    case CopyStep::SecondPoint:
      if (!word.empty() && word != "E") return false;
      CopyBy(c, base_.x, base_.y);
      return true;
  }
  return c.ConfirmOnEnter(word);
}

std::optional<CursorLook> CopyCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor, display::SmartTrackList&) {
  if (CurrentStep(c) != CopyStep::SecondPoint) return std::nullopt;
  return TranslatedSelectionLook(c, base_, cursor);
}

// The transform refers to dx and dy by reference, so it has to be used up before this method
// returns, as it is inside RunSelectionEdit.
void CopyCommand::CopyBy(CDrawingCommands& c, double dx, double dy) {
  c.RunSelectionEdit(c.EachCopy([&](CQvxCurve& e) { return drawing::TranslateEntity(e, dx, dy); }), true,
                     tid::kCopiedObjects, tid::kCopyingObjects);
  // base_ does not advance between copies. With the base at (0, 0), picks at (10, 0) and (20, 0)
  // give offsets of 10 and 20, not 10 and 30.
  if (multiple_) {
    Ask(c, CopyStep::SecondPoint, platform::LoadText(tid::kCopySecondPrompt));
    return;
  }
  c.EndCommand(true, true, false, true);
}

// ---------------------------------------------------------------- ROTATE

RotateCommand::RotateCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("ROTATE", kCodeRotate, kRotateFirstState, std::move(edits)) {}

void RotateCommand::Start(CDrawingCommands& c) {
  // Reference and copy mode belong to one run. angle_ and referenceAngle_ are left alone, because
  // the prompts offer them as defaults.
  referenceSet_ = firstReferenceSet_ = false;
  copy_ = false;
  StartOnSelection(c, RotateStep::Centre, tid::kRotateCentrePrompt, tid::kActionRotating);
}

bool RotateCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  switch (CurrentStep(c)) {
    case RotateStep::Centre:
      centre_ = c.points.previousPoint = p;
      Ask(c, RotateStep::Angle, CDrawingCommands::FormatTextValues(tid::kRotateAnglePrompt, {angle_ / kDegree}));
      return true;
    case RotateStep::Angle:
      // A click on the centre has no direction. It is consumed with true and the step stays open,
      // so the user can simply click again.
      if (Distance(centre_, p) <= kTiny) return true;
      // angle_ keeps the direction as given, and the reference is subtracted only for the turn
      // itself. With a reference of 30 degrees, a click at 90 turns the objects by 60, while 90 is
      // the next default.
      angle_ = Direction(centre_, p);
      RotateBy(c, referenceSet_ ? angle_ - referenceAngle_ : angle_);
      return true;
    case RotateStep::ReferenceAngle:
      // This step takes two clicks under one step number, and firstReferenceSet_ tells them apart.
      // The first click asks the same step again; a second one within the drawing tolerance of the
      // first is ignored.
      if (!firstReferenceSet_) {
        first_ = c.points.previousPoint = p;
        firstReferenceSet_ = true;
        Ask(c, RotateStep::ReferenceAngle, platform::LoadText(tid::kSecondPointPrompt));
      } else if (Distance(first_, p) > c.drawingTolerance) {
        referenceAngle_ = Direction(first_, p);
        referenceSet_ = true;
        // The reference may have been picked anywhere, so the rubber line and relative input are
        // brought back to the centre before the new angle is asked.
        c.points.previousPoint = c.points.lastPoint = centre_;
        Ask(c, RotateStep::Angle, platform::LoadText(tid::kNewAnglePrompt));
      }
      return true;
    case RotateStep::FirstPoint:
      first_ = c.points.previousPoint = p;
      Ask(c, RotateStep::SecondPoint, platform::LoadText(tid::kSecondPointPrompt));
      return true;
    case RotateStep::SecondPoint:
      if (Distance(first_, p) <= kTiny) return true;
      RotateBy(c, Direction(first_, p) + (referenceSet_ ? referenceAngle_ : 0.0));
      return true;
  }
  return false;
}

bool RotateCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  switch (CurrentStep(c)) {
    case RotateStep::Angle: {
      if (word == "C") {
        copy_ = true;
        c.WriteMessage(tid::kRotateCopyNote);
        return Ask(c, RotateStep::Angle, CDrawingCommands::FormatTextValues(tid::kRotateCopyAnglePrompt, {angle_ / kDegree}));
      }
      if (word == "R") {
        // Starts the two-click reference over, in case R was typed earlier in this run and a first
        // point was already taken.
        firstReferenceSet_ = false;
        return Ask(c, RotateStep::ReferenceAngle,
                   CDrawingCommands::FormatTextValues(tid::kReferenceAnglePrompt, {referenceAngle_ / kDegree}));
      }
      if (word == "P") return Ask(c, RotateStep::FirstPoint, platform::LoadText(tid::kFirstPointPrompt));
      c.ClearNotFinite();
      // Parsed into a local, so angle_ changes only once the text has been accepted.
      double angle = angle_;
      // Enter takes the kept angle; a text that reads as no finite angle
      // (1E999 among them) is refused rather than taken for the kept one.
      if (!word.empty() && !c.ParseAngleValue(word, angle)) {
        RefuseValue(c, word, tid::kRotateAngleRefused);
        return true;
      }
      angle_ = angle;
      // Typing 45 with a reference of 30 turns by 15 degrees. An angle equal to the reference
      // gives 0, which RotateSelection refuses, and RotateBy then keeps the step open.
      RotateBy(c, referenceSet_ ? angle_ - referenceAngle_ : angle_);
      return true;
    }
    case RotateStep::ReferenceAngle: {
      double angle = referenceAngle_;
      // A word that is no angle is left to the interpreter, and the earlier reference stays as it
      // was.
      if (!c.ParseAngleValue(word, angle)) return false;
      referenceAngle_ = angle;
      referenceSet_ = true;
      return Ask(c, RotateStep::Angle, platform::LoadText(tid::kNewAnglePrompt));
    }
    default:
      return c.ConfirmOnEnter(word);
  }
}

std::optional<CursorLook> RotateCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                  display::SmartTrackList&) {
  CursorLook look{false, c.points.previousPoint};
  const RotateStep step = CurrentStep(c);
  switch (step) {
    case RotateStep::Angle:
    case RotateStep::SecondPoint: {
      const bool byAngle = step == RotateStep::Angle;
      const CPoint2D& from = byAngle ? centre_ : first_;
      // With the cursor on the starting point there is no direction, so the copies stay as the
      // last cursor move left them, while the rubber line is still drawn.
      if (Distance(from, cursor) > kTiny) {
        double angle = std::atan2(cursor.y - from.y, cursor.x - from.x);
        if (referenceSet_) angle += byAngle ? -referenceAngle_ : referenceAngle_;
        CQvxCurves& copies = c.MovingCopies();
        LoadCopiesOfSelection(copies, c.Document().Drawing().GetCollection());
        // The turn is about centre_ even when the angle is being measured from first_.
        ForEach(copies, [&](CQvxCurve& e) { drawing::RotateEntity(e, centre_, angle); });
      }
      look.rubber = true;
      return look;
    }
    case RotateStep::ReferenceAngle:
      // The line appears once the first reference point is there to draw it from.
      look.rubber = firstReferenceSet_;
      return look;
    default:
      return std::nullopt;
  }
}

void RotateCommand::RotateBy(CDrawingCommands& c, double angle) {
  // Refused (an angle that turns nothing): told, and the angle asked again.
  if (!Edits().RotateSelection(centre_, angle, copy_)) {
    c.FinishInput();
    return;
  }
  c.EndCommand(true, true, false, true);
}

// ---------------------------------------------------------------- SCALE

ScaleCommand::ScaleCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("SCALE", kCodeScale, kScaleFirstState, std::move(edits)) {}

void ScaleCommand::Start(CDrawingCommands& c) {
  // The factor and both lengths outlive the run and serve as defaults in the prompts; only the
  // copy mode starts afresh.
  copy_ = false;
  StartOnSelection(c, ScaleStep::BasePoint, tid::kScaleBasePrompt, tid::kActionScaling);
}

bool ScaleCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  switch (CurrentStep(c)) {
    case ScaleStep::ReferenceLength:
      first_ = c.points.previousPoint = p;
      Ask(c, ScaleStep::ReferenceSecondPoint, platform::LoadText(tid::kSecondPointPrompt));
      return true;
    case ScaleStep::NewFirstPoint:
      first_ = c.points.previousPoint = p;
      Ask(c, ScaleStep::NewSecondPoint, platform::LoadText(tid::kSecondPointPrompt));
      return true;
    case ScaleStep::BasePoint:
      centre_ = c.points.previousPoint = p;
      Ask(c, ScaleStep::Factor, CDrawingCommands::FormatTextValues(tid::kScaleFactorPrompt, {factor_}));
      return true;
    case ScaleStep::Factor: {
      // The factor the feedback shows at this point, so the click gives what was seen.
      const double shown = ShownFactor(c, p);
      // A click on the base point gives a factor of 0. It is swallowed without a message and the
      // step stays open.
      if (shown > kSmallestScale) ScaleBy(c, shown);
      return true;
    }
    case ScaleStep::ReferenceSecondPoint:
      if (Distance(first_, p) <= kTiny) return true;
      referenceLength_ = Distance(first_, p);
      Ask(c, ScaleStep::NewLength, CDrawingCommands::FormatTextValues(tid::kNewLengthPrompt, {newLength_}));
      return true;
    // One click gives no length, so it is consumed without effect. P leads to the two steps that
    // measure the new length between points.
    case ScaleStep::NewLength:
      return true;
    case ScaleStep::NewSecondPoint:
      if (Distance(first_, p) <= kTiny) return true;
      newLength_ = Distance(first_, p);
      // A reference of 50 and a new length of 75 scale by 1.5.
      ScaleBy(c, newLength_ / referenceLength_);
      return true;
  }
  return false;
}

bool ScaleCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  switch (CurrentStep(c)) {
    case ScaleStep::Factor: {
      if (word == "C") {
        copy_ = true;
        c.WriteMessage(tid::kScaleCopyNote);
        return Ask(c, ScaleStep::Factor, CDrawingCommands::FormatTextValues(tid::kScaleCopyFactorPrompt, {factor_}));
      }
      if (word == "R")
        return Ask(c, ScaleStep::ReferenceLength,
                   CDrawingCommands::FormatTextValues(tid::kReferenceLengthPrompt, {referenceLength_}));
      double factor = factor_;
      c.ClearNotFinite();
      // Enter takes the shown factor; a text that reads as no finite number is refused.
      if (!word.empty() && !c.ParseNumber(word, factor)) {
        RefuseValue(c, word, tid::kScaleFactorRefused);
        return true;
      }
      // A factor of -1 would be a mirror, not a scale: only factors above 0 are taken.
      if (!(factor > kSmallestScale)) {
        c.WriteMessage(platform::FormatText(tid::kScaleFactorRefused, word));
        c.FinishInput();
        return true;
      }
      ScaleBy(c, factor);
      return true;
    }
    case ScaleStep::ReferenceLength: {
      c.ParseNumber(word, referenceLength_);
      // Only the size of the length counts, so -50 is read as 50. A length no greater than kTiny
      // is replaced by 1, which keeps the later division newLength_ / referenceLength_ away from a
      // value near zero.
      referenceLength_ = std::fabs(referenceLength_);
      if (referenceLength_ > kTiny)
        return Ask(c, ScaleStep::NewLength, CDrawingCommands::FormatTextValues(tid::kNewLengthPrompt, {newLength_}));
      referenceLength_ = 1.0;
      return false;
    }
    case ScaleStep::NewLength: {
      if (word == "P") return Ask(c, ScaleStep::NewFirstPoint, platform::LoadText(tid::kFirstPointPrompt));
      c.ParseNumber(word, newLength_);
      newLength_ = std::fabs(newLength_);
      if (newLength_ > kTiny) {
        ScaleBy(c, newLength_ / referenceLength_);
        return true;
      }
      newLength_ = 1.0;
      return false;
    }
    default:
      return c.ConfirmOnEnter(word);
  }
}

std::optional<CursorLook> ScaleCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                 display::SmartTrackList& tracking) {
  const ScaleStep step = CurrentStep(c);
  if (step != ScaleStep::Factor && step != ScaleStep::NewSecondPoint) return std::nullopt;
  tracking.RemoveAll();
  const bool byFactor = step == ScaleStep::Factor;
  // The distance is measured from the base for a factor and from first_ for a new length, but the
  // copies are scaled about centre_ in both cases.
  const CPoint2D& from = byFactor ? centre_ : first_;
  const double d = Distance(from, cursor);
  if (d > c.drawingTolerance) {
    const double f = byFactor ? ShownFactor(c, cursor) : d / referenceLength_;
    CQvxCurves& copies = c.MovingCopies();
    // Loaded afresh in both cases: ShownFactor has filled the same list for measuring, but the new
    // length branch has not, and would otherwise scale the copies of the previous move again.
    LoadCopiesOfSelection(copies, c.Document().Drawing().GetCollection());
    ForEach(copies, [&](CQvxCurve& e) { drawing::ScaleEntity(e, centre_, f); });
  }
  return CursorLook{true, c.points.previousPoint};
}

double ScaleCommand::ShownFactor(CDrawingCommands& c, const CPoint2D& cursor) {
  // Four times the distance from the base over the width plus height of the selection.
  CQvxCurves& copies = c.MovingCopies();
  // Measuring replaces the contents of the moving copies with unscaled ones, so a caller has to
  // scale its copies after this call, not before.
  LoadCopiesOfSelection(copies, c.Document().Drawing().GetCollection());
  const CRectD box = ExtentsOf(copies);
  const double size = std::fabs(box.Width()) + std::fabs(box.Height());
  // For a selection 30 wide and 10 high, size is 40, and a cursor 20 away from the base gives 4 *
  // 20 / 40 = 2. A selection without extent gives 1, which avoids dividing by zero.
  return size > 0 ? 4 * Distance(centre_, cursor) / size : 1.0;
}

void ScaleCommand::ScaleBy(CDrawingCommands& c, double factor) {
  // Factors this small would collapse the objects, and none below 0 scales.
  if (!std::isfinite(factor) || factor <= kSmallestScale) {
    c.WriteMessage(tid::kCommandImpossible);
    c.Pane().WritePrompt(c.currentPrompt, true);
    c.Document().PaneChanged();
    return;
  }
  // Stored before the edit, so a factor that ScaleSelection goes on to refuse, such as 1, is still
  // the next default.
  factor_ = factor;
  if (!Edits().ScaleSelection(centre_, factor, copy_)) {
    c.FinishInput();
    return;
  }
  c.EndCommand(true, true, false, true);
}

// ---------------------------------------------------------------- MIRROR

MirrorCommand::MirrorCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("MIRROR", kCodeMirror, kMirrorFirstState, std::move(edits)) {}

void MirrorCommand::Start(CDrawingCommands& c) {
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  // Leaves before anything is changed: with no collection, a running command simply goes on.
  if (!all) return;
  // Counted before the running command is ended, so the choice below rests on the selection as it
  // was when MIRROR started, whatever EndCommand does to it.
  const int selected = CountEditableSelected(*all);
  if (!c.Idle()) c.EndCommand(false, true, true, false);
  all->SetChangedAll(false);
  if (selected == 0) {
    c.SelectObjectsForCommand(Word(), tid::kActionMirror);
    return;
  }
  all->LimitGrips(0);
  c.Document().Redraw(false);
  Ask(c, MirrorStep::FirstPoint, platform::LoadText(tid::kMirrorFirstPrompt));
}

bool MirrorCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  switch (CurrentStep(c)) {
    case MirrorStep::FirstPoint:
      first_ = p;
      Ask(c, MirrorStep::SecondPoint, platform::LoadText(tid::kMirrorSecondPrompt));
      return true;
    case MirrorStep::SecondPoint:
      // Two points this close define no mirror line, so the second is asked for again and first_
      // is kept.
      if (std::hypot(p.x - first_.x, p.y - first_.y) <= c.drawingTolerance) {
        Ask(c, MirrorStep::SecondPoint, platform::LoadText(tid::kMirrorSecondPrompt));
        return true;
      }
      second_ = p;
      // The prompt offers the answer given in the previous MIRROR, since Start does not reset
      // copy_.
      Ask(c, MirrorStep::KeepObjects, platform::FormatText(tid::kMirrorCopyPrompt, copy_ ? "Y" : "N"));
      return true;
    default:
      return false;
  }
}

bool MirrorCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  // choice is the position of the letter in "NY", so 1 stands for Y: mirror copies and keep the
  // originals. With N the objects themselves are mirrored.
  int choice = copy_ ? 1 : 0;
  if (CurrentStep(c) != MirrorStep::KeepObjects || !CDrawingCommands::ParseChoice(word, "NY", choice))
    return c.ConfirmOnEnter(word);
  copy_ = choice == 1;
  // The result is not consulted, so the command ends here whether or not the mirroring went
  // through.
  Edits().MirrorSelection(first_, second_, copy_);
  c.EndCommand(true, true, false, true);
  return true;
}

std::optional<CursorLook> MirrorCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                  display::SmartTrackList&) {
  if (CurrentStep(c) != MirrorStep::SecondPoint) return std::nullopt;
  CQvxCurves& copies = c.MovingCopies();
  LoadCopiesOfSelection(copies, c.Document().Drawing().GetCollection());
  // With the cursor still at the first point the copies were loaded but not mirrored, so they lie
  // exactly over their sources.
  if (std::hypot(cursor.x - first_.x, cursor.y - first_.y) > c.drawingTolerance)
    ForEach(copies, [&](CQvxCurve& e) { drawing::MirrorEntity(e, first_, cursor); });
  return CursorLook{true, first_};
}

// ---------------------------------------------------------------- edits of the selection

bool EditOperations::MirrorSelection(const CPoint2D& first, const CPoint2D& second, bool copy) {
  if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) || !std::isfinite(second.y))
    return false;
  // With copy, each selected object's copy is transformed; otherwise the drawing changes the
  // listed objects themselves. Both forms refer to the parameters by reference, so edit must not
  // outlive this call.
  const auto edit = copy ? c_.EachCopy([&](CQvxCurve& e) { return drawing::MirrorEntity(e, first, second); })
                         : [&](const std::vector<int32_t>& ids) {
                             return c_.Document().Drawing().MirrorEntities(ids, first, second);
                           };
  return c_.RunSelectionEdit(edit, copy, tid::kMirroredObjects, tid::kMirroringObjects);
}


bool EditOperations::RotateSelection(const CPoint2D& about, double angle, bool copy) {
  // No angle turns anything unless it is finite; 0 turns nothing.
  if (!std::isfinite(angle) || angle == 0.0) {
    c_.WriteMessage(tid::kCommandImpossible);
    return false;
  }
  CCadDrawing& drawing = c_.Document().Drawing();
  const auto edit = copy ? c_.EachCopy([&](CQvxCurve& e) { return drawing::RotateEntity(e, about, angle); })
                         : [&](const std::vector<int32_t>& ids) { return drawing.RotateEntities(ids, about, angle); };
  return c_.RunSelectionEdit(edit, copy, copy ? tid::kCopiedRotatedObjects : tid::kRotatedObjects,
                             copy ? tid::kCopyingRotatingObjects : tid::kRotatingObjects);
}

bool EditOperations::ScaleSelection(const CPoint2D& base, double factor, bool copy) {
  // A factor of 1 changes nothing, whatever the objects store afterwards.
  if (!std::isfinite(factor) || factor <= kSmallestScale || factor == 1.0) {
    c_.WriteMessage(tid::kCommandImpossible);
    return false;
  }
  CCadDrawing& drawing = c_.Document().Drawing();
  const auto edit = copy ? c_.EachCopy([&](CQvxCurve& e) { return drawing::ScaleEntity(e, base, factor); })
                         : [&](const std::vector<int32_t>& ids) { return drawing.ScaleEntities(ids, base, factor); };
  return c_.RunSelectionEdit(edit, copy, copy ? tid::kCopiedScaledObjects : tid::kScaledObjects,
                             copy ? tid::kCopyingScalingObjects : tid::kScalingObjects);
}

}  // namespace drawing_view
