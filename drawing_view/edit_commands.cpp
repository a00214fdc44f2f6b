// The shared transforms of the selection: MOVE, COPY, ROTATE and
// SCALE, their words, the states that take their points and values, and
// what the editing commands show at the cursor.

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
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTiny = 1e-7;
constexpr double kSmallestScale = 1e-6;

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Direction(const CPoint2D& a, const CPoint2D& b) { return std::atan2(b.y - a.y, b.x - a.x); }

// Copies of the selected objects, carrying the ids of their sources.
void LoadCopiesOfSelection(CQvxCurves& into, const CQvxCurves* from) {
  into.RemoveAll();
  if (!from) return;
  for (int i = 0; i < from->GetCount(); ++i) {
    const CQvxCurve* e = from->GetAt(i);
    if (!e->IsSelected()) continue;
    CQvxCurve& copy = *into.GetAt(into.AddNew());
    copy.CopyFrom(*e);
    copy.SetId(e->GetId());
  }
}

CRectD ExtentsOf(CQvxCurves& list) {
  CRectD r;
  bool any = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CRectD e = list.GetAt(i)->GetExtents();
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

// A shared edit command: its start and steps run on the edit command
// side, under the state numbers of its prompts.
class EditCommand : public RegisteredCommand {
 public:
  using Handlers = CEditCommands::CommandHandlers;
  EditCommand(CEditCommands& edit, const char* word, int code, Handlers handlers)
      : RegisteredCommand(word, {}, code), edit_(edit), handlers_(handlers) {}
  void Start(CDrawingCommands&) override { (edit_.*handlers_.start)(*this); }
  bool OnPoint(CDrawingCommands&, const CPoint2D& p) override {
    return handlers_.point && (edit_.*handlers_.point)(p);
  }
  bool OnWord(CDrawingCommands&, const std::string& word) override {
    return handlers_.word ? (edit_.*handlers_.word)(word) : edit_.ConfirmOnEnter(word);
  }
  std::optional<CursorLook> OnCursor(CDrawingCommands&, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override {
    if (!handlers_.look) return std::nullopt;
    return (edit_.*handlers_.look)(cursor, tracking);
  }

 private:
  CEditCommands& edit_;
  Handlers handlers_;
};

// The transforms' steps, numbered as the prompts' states.
enum class MoveStep { BasePoint = 247, Displacement = 248, SecondPoint = 249 };
enum class CopyStep { BasePoint = 163, SecondPoint = 164 };
enum class RotateStep { Centre = 250, Angle = 251, ReferenceAngle = 252, FirstPoint = 253, SecondPoint = 254 };
enum class ScaleStep {
  BasePoint = 255, Factor = 256, ReferenceLength = 257, ReferenceSecondPoint = 258, NewLength = 259,
  NewFirstPoint = 260, NewSecondPoint = 261
};

}  // namespace

void CEditCommands::RegisterOwnCommands() {
  using C = CEditCommands;
  const auto add = [this](const char* word, int code, CommandHandlers handlers) {
    Register(std::make_unique<EditCommand>(*this, word, code, handlers));
  };
  add("MOVE", kCodeMove, {&C::StartMove, &C::MovePoint, &C::MoveWord, &C::MoveLook});
  add("COPY", kCodeCopy, {&C::StartCopy, &C::CopyPoint, &C::CopyWord, &C::CopyLook});
  add("ROTATE", kCodeRotate, {&C::StartRotate, &C::RotatePoint, &C::RotateWord, &C::RotateLook});
  add("SCALE", kCodeScale, {&C::StartScale, &C::ScalePoint, &C::ScaleWord, &C::ScaleLook});
  add("MIRROR", kCodeMirror, {&C::StartMirror, &C::MirrorPoint, &C::MirrorWord, &C::MirrorLook});
  add("ERASE", 0, {&C::StartErase, nullptr, nullptr, nullptr});
  add("COPYCLIP", 0, {&C::StartClipboardCopy, nullptr, nullptr, nullptr});
  add("CUTCLIP", 0, {&C::StartClipboardCopy, nullptr, nullptr, nullptr});
  add("COPYBASE", kCodeCopyBase, {&C::StartCopyBase, &C::CopyBaseStep, nullptr, nullptr});
  add("PASTECLIP", kCodePaste, {&C::StartPaste, &C::PasteStep, nullptr, &C::PasteLook});
  add("PASTEORIG", kCodePaste, {&C::StartPaste, &C::PasteStep, nullptr, &C::PasteLook});
}

void CEditCommands::StartMove(RegisteredCommand& command) {
  StartSelectionCommand(command, static_cast<int>(MoveStep::BasePoint), tid::kMoveBasePrompt, tid::kActionMoving);
}

void CEditCommands::StartCopy(RegisteredCommand& command) {
  multipleCopy = false;
  StartSelectionCommand(command, static_cast<int>(CopyStep::BasePoint), tid::kCopyBasePrompt, tid::kActionCopy);
}

void CEditCommands::StartRotate(RegisteredCommand& command) {
  referenceSet = firstReferenceSet = false;
  copyFlag = false;
  StartSelectionCommand(command, static_cast<int>(RotateStep::Centre), tid::kRotateCentrePrompt,
                        tid::kActionRotating);
}

void CEditCommands::StartScale(RegisteredCommand& command) {
  copyFlag = false;
  StartSelectionCommand(command, static_cast<int>(ScaleStep::BasePoint), tid::kScaleBasePrompt, tid::kActionScaling);
}

std::optional<CursorLook> CEditCommands::MirrorLook(const CPoint2D& cursor, display::SmartTrackList&) {
  if (state != 166) return std::nullopt;
  CQvxCurves& copies = MovingCopies();
  LoadCopiesOfSelection(copies, Document().Drawing().GetCollection());
  if (Distance(firstPoint, cursor) > drawingTolerance)
    ForEach(copies, [&](CQvxCurve& e) { drawing::MirrorEntity(e, firstPoint, cursor); });
  return CursorLook{true, firstPoint};
}

bool CEditCommands::MovePoint(const CPoint2D& p) {
  switch (state) {
    case 247:
      basePoint = points.previousPoint = p;
      BeginCommandStep(249, tid::kMoveSecondPrompt);
      return true;
    case 248:
      displacementX = p.x;
      displacementY = p.y;
      MoveOrAskAgain(displacementX, displacementY);
      return true;
    case 249:
      secondPoint = p;
      MoveOrAskAgain(p.x - basePoint.x, p.y - basePoint.y);
      return true;
    default:
      return false;
  }
}

bool CEditCommands::MoveWord(const std::string& word) {
  switch (state) {
    case 247:
      if (word == "D" || word.empty()) {
        points.previousPoint = CPoint2D(0, 0);
        return BeginCommandStepValues(248, tid::kMoveDisplacementPrompt, {displacementX, displacementY});
      }
      return false;
    case 248: {
      if (!word.empty()) {
        double x = 0.0, y = 0.0;
        const CPoint2D keptLast = points.lastPoint;
        points.lastPoint = CPoint2D(0, 0);
        ClearNotFinite();
        const int isPoint = ParseCoordinate(word, x, y);
        points.lastPoint = keptLast;
        if (isPoint && (ReadNotFinite() || !std::isfinite(x) || !std::isfinite(y))) {
          RefuseNotFinite(word);
          return true;
        }
        if (!isPoint) {
          EndCommand(false, true, false, true);
          return false;
        }
        displacementX = x;
        displacementY = y;
      }
      MoveOrAskAgain(displacementX, displacementY);
      return true;
    }
    case 249:
      if (!word.empty()) return false;
      MoveOrAskAgain(basePoint.x, basePoint.y);
      return true;
    default:
      return ConfirmOnEnter(word);
  }
}

void CEditCommands::MoveOrAskAgain(double dx, double dy) {
  // A refused move (nothing changed) was told; the same point is asked again.
  if (!MoveSelection(dx, dy)) {
    FinishInput();
    return;
  }
  EndCommand(true, true, false, true);
}

// MOVE and COPY show the selection following the cursor from the base point
// at the step that asks for the second point.
std::optional<CursorLook> CEditCommands::TranslatedSelectionLook(int followingState, const CPoint2D& cursor) {
  if (state != followingState) return std::nullopt;
  CQvxCurves& copies = MovingCopies();
  // Made again from the selection each move, so no error builds up.
  LoadCopiesOfSelection(copies, Document().Drawing().GetCollection());
  ForEach(copies, [&](CQvxCurve& e) { drawing::TranslateEntity(e, cursor.x - basePoint.x, cursor.y - basePoint.y); });
  StateLook look{false, points.previousPoint};
  look.rubber = true;
  return look;
}

std::optional<CursorLook> CEditCommands::MoveLook(const CPoint2D& cursor, display::SmartTrackList&) {
  return TranslatedSelectionLook(249, cursor);
}

bool CEditCommands::CopyPoint(const CPoint2D& p) {
  switch (state) {
    case 163:
      basePoint = points.previousPoint = p;
      BeginCommandStep(164, tid::kCopySecondPrompt);
      return true;
    case 164:
      CopyBy(p.x - basePoint.x, p.y - basePoint.y);
      return true;
    default:
      return false;
  }
}

bool CEditCommands::CopyWord(const std::string& word) {
  switch (state) {
    case 163:
      if (word != "M") return false;
      multipleCopy = true;
      return BeginCommandStep(163, tid::kCopyBaseOnlyPrompt);
    case 164:
      if (!word.empty() && word != "E") return false;
      CopyBy(basePoint.x, basePoint.y);
      return true;
    default:
      return ConfirmOnEnter(word);
  }
}

std::optional<CursorLook> CEditCommands::CopyLook(const CPoint2D& cursor, display::SmartTrackList&) {
  return TranslatedSelectionLook(164, cursor);
}

bool CEditCommands::RotatePoint(const CPoint2D& p) {
  switch (state) {
    case 250:
      centre = points.previousPoint = p;
      BeginCommandStepValues(251, tid::kRotateAnglePrompt, {rotationAngle / kDegree});
      return true;
    case 251:
      if (Distance(centre, p) <= kTiny) return true;
      rotationAngle = Direction(centre, p);
      RotateBy(referenceSet ? rotationAngle - referenceAngle : rotationAngle);
      return true;
    case 252:
      if (!firstReferenceSet) {
        firstPoint = points.previousPoint = p;
        firstReferenceSet = true;
        BeginCommandStep(252, tid::kSecondPointPrompt);
      } else if (Distance(firstPoint, p) > drawingTolerance) {
        referenceAngle = Direction(firstPoint, p);
        referenceSet = true;
        points.previousPoint = points.lastPoint = centre;
        BeginCommandStep(251, tid::kNewAnglePrompt);
      }
      return true;
    case 253:
      firstPoint = points.previousPoint = p;
      BeginCommandStep(state + 1, tid::kSecondPointPrompt);
      return true;
    case 254:
      if (Distance(firstPoint, p) <= kTiny) return true;
      RotateBy(Direction(firstPoint, p) + (referenceSet ? referenceAngle : 0.0));
      return true;
    default:
      return false;
  }
}

bool CEditCommands::RotateWord(const std::string& word) {
  switch (state) {
    case 251: {
      if (word == "C") {
        copyFlag = true;
        WriteMessage(tid::kRotateCopyNote);
        return BeginCommandStepValues(251, tid::kRotateCopyAnglePrompt, {rotationAngle / kDegree});
      }
      if (word == "R") {
        firstReferenceSet = false;
        return BeginCommandStepValues(252, tid::kReferenceAnglePrompt, {referenceAngle / kDegree});
      }
      if (word == "P") return BeginCommandStep(253, tid::kFirstPointPrompt);
      ClearNotFinite();
      double angle = rotationAngle;
      // Enter takes the kept angle; a text that reads as no finite angle
      // (1E999 among them) is refused rather than taken for the kept one.
      if (!word.empty() && !ParseAngleValue(word, angle)) {
        RefuseValue(word, tid::kRotateAngleRefused);
        return true;
      }
      rotationAngle = angle;
      RotateBy(referenceSet ? rotationAngle - referenceAngle : rotationAngle);
      return true;
    }
    case 252: {
      double angle = referenceAngle;
      if (!ParseAngleValue(word, angle)) return false;
      referenceAngle = angle;
      referenceSet = true;
      return BeginCommandStep(251, tid::kNewAnglePrompt);
    }
    default:
      return ConfirmOnEnter(word);
  }
}

std::optional<CursorLook> CEditCommands::RotateLook(const CPoint2D& cursor, display::SmartTrackList& tracking) {
  (void)tracking;
  CQvxCurves& copies = MovingCopies();
  CQvxCurves* drawing = Document().Drawing().GetCollection();
  StateLook look{false, points.previousPoint};
  switch (state) {
    case 251:
    case 254: {
      const CPoint2D& from = state == 251 ? centre : firstPoint;
      if (Distance(from, cursor) > kTiny) {
        double angle = std::atan2(cursor.y - from.y, cursor.x - from.x);
        if (referenceSet) angle += state == 251 ? -referenceAngle : referenceAngle;
        LoadCopiesOfSelection(copies, drawing);
        ForEach(copies, [&](CQvxCurve& e) { drawing::RotateEntity(e, centre, angle); });
      }
      look.rubber = true;
      return look;
    }
    case 252:
      look.rubber = firstReferenceSet;
      return look;
    default:
      return std::nullopt;
  }
}

bool CEditCommands::ScalePoint(const CPoint2D& p) {
  switch (state) {
    case 257:
    case 260:
      firstPoint = points.previousPoint = p;
      BeginCommandStep(state + 1, tid::kSecondPointPrompt);
      return true;
    case 255:
      centre = points.previousPoint = p;
      BeginCommandStepValues(256, tid::kScaleFactorPrompt, {scaleFactor});
      return true;
    case 256: {
      // The factor the feedback shows at this point, so the click gives what was seen.
      const double shown = ShownScaleFactor(p);
      if (shown > kSmallestScale) ScaleBy(shown);
      return true;
    }
    case 258:
      if (Distance(firstPoint, p) <= kTiny) return true;
      referenceLength = Distance(firstPoint, p);
      BeginCommandStepValues(259, tid::kNewLengthPrompt, {newLength});
      return true;
    case 259:
      return true;
    case 261:
      if (Distance(firstPoint, p) <= kTiny) return true;
      newLength = Distance(firstPoint, p);
      ScaleBy(newLength / referenceLength);
      return true;
    default:
      return false;
  }
}

bool CEditCommands::ScaleWord(const std::string& word) {
  switch (state) {
    case 256: {
      if (word == "C") {
        copyFlag = true;
        WriteMessage(tid::kScaleCopyNote);
        return BeginCommandStepValues(256, tid::kScaleCopyFactorPrompt, {scaleFactor});
      }
      if (word == "R") return BeginCommandStepValues(257, tid::kReferenceLengthPrompt, {referenceLength});
      double factor = scaleFactor;
      ClearNotFinite();
      // Enter takes the shown factor; a text that reads as no finite number is refused.
      if (!word.empty() && !ParseNumber(word, factor)) {
        RefuseValue(word, tid::kScaleFactorRefused);
        return true;
      }
      // A factor of -1 would be a mirror, not a scale: only factors above 0 are taken.
      if (!(factor > kSmallestScale)) {
        WriteMessage(platform::FormatText(tid::kScaleFactorRefused, word));
        FinishInput();
        return true;
      }
      ScaleBy(factor);
      return true;
    }
    case 257: {
      ParseNumber(word, referenceLength);
      referenceLength = std::fabs(referenceLength);
      if (referenceLength > kTiny) return BeginCommandStepValues(259, tid::kNewLengthPrompt, {newLength});
      referenceLength = 1.0;
      return false;
    }
    case 259: {
      if (word == "P") return BeginCommandStep(260, tid::kFirstPointPrompt);
      ParseNumber(word, newLength);
      newLength = std::fabs(newLength);
      if (newLength > kTiny) {
        ScaleBy(newLength / referenceLength);
        return true;
      }
      newLength = 1.0;
      return false;
    }
    default:
      return ConfirmOnEnter(word);
  }
}

std::optional<CursorLook> CEditCommands::ScaleLook(const CPoint2D& cursor, display::SmartTrackList& tracking) {
  (void)tracking;
  CQvxCurves& copies = MovingCopies();
  CQvxCurves* drawing = Document().Drawing().GetCollection();
  StateLook look{false, points.previousPoint};
  switch (state) {
    case 256:
    case 261: {
      tracking.RemoveAll();
      const CPoint2D& from = state == 256 ? centre : firstPoint;
      const double d = Distance(from, cursor);
      if (d > drawingTolerance) {
        const double f = state == 256 ? ShownScaleFactor(cursor) : d / referenceLength;
        LoadCopiesOfSelection(copies, drawing);
        ForEach(copies, [&](CQvxCurve& e) { drawing::ScaleEntity(e, centre, f); });
      }
      look.rubber = true;
      return look;
    }
    default:
      return std::nullopt;
  }
}

double CEditCommands::ShownScaleFactor(const CPoint2D& cursor) {
  // Four times the distance from the base over the width plus height of the selection.
  CQvxCurves& copies = MovingCopies();
  LoadCopiesOfSelection(copies, Document().Drawing().GetCollection());
  const CRectD box = ExtentsOf(copies);
  const double size = std::fabs(box.Width()) + std::fabs(box.Height());
  return size > 0 ? 4 * Distance(centre, cursor) / size : 1.0;
}

bool CEditCommands::RotateSelection(const CPoint2D& about, double angle, bool copy) {
  // No angle turns anything unless it is finite; 0 turns nothing.
  if (!std::isfinite(angle) || angle == 0.0) {
    WriteMessage(tid::kCommandImpossible);
    return false;
  }
  const auto edit = copy ? EachCopy([&](CQvxCurve& e) { return drawing::RotateEntity(e, about, angle); })
                         : [&](const std::vector<int32_t>& ids) { return Document().Drawing().RotateEntities(ids, about, angle); };
  return RunSelectionEdit(edit, copy,
      copy ? tid::kCopiedRotatedObjects : tid::kRotatedObjects,
      copy ? tid::kCopyingRotatingObjects : tid::kRotatingObjects);
}

bool CEditCommands::ScaleSelection(const CPoint2D& base, double factor, bool copy) {
  // A factor of 1 changes nothing, whatever the objects store afterwards.
  if (!std::isfinite(factor) || factor <= kSmallestScale || factor == 1.0) {
    WriteMessage(tid::kCommandImpossible);
    return false;
  }
  const auto edit = copy ? EachCopy([&](CQvxCurve& e) { return drawing::ScaleEntity(e, base, factor); })
                         : [&](const std::vector<int32_t>& ids) { return Document().Drawing().ScaleEntities(ids, base, factor); };
  return RunSelectionEdit(edit, copy,
      copy ? tid::kCopiedScaledObjects : tid::kScaledObjects,
      copy ? tid::kCopyingScalingObjects : tid::kScalingObjects);
}

void CEditCommands::RefuseValue(const std::string& word, int refusedId) {
  // What was typed as a number is told as one; a word as no value of the step.
  const unsigned char first = word.empty() ? 0 : static_cast<unsigned char>(word[0]);
  if (ReadNotFinite() || std::isdigit(first) || first == '.' || first == '+') {
    RefuseNotFinite(word);
    return;
  }
  WriteMessage(platform::FormatText(refusedId, word));
  FinishInput();
}

void CEditCommands::StartSelectionCommand(RegisteredCommand& command, int firstState, int promptId, int actionId) {
  if (commandCode != kCodeNone || state != 0) EndCommand(false, true, true, false);
  if (CountSelected() == 0) {
    SelectObjectsForCommand(command.Word(), actionId);
    return;
  }
  pointStage = 3;
  Document().Redraw(false);
  BeginRegisteredStep(command, firstState, platform::LoadText(promptId));
}

void CEditCommands::CopyBy(double dx, double dy) {
  RunSelectionEdit(EachCopy([&](CQvxCurve& e) { return drawing::TranslateEntity(e, dx, dy); }), true,
                   tid::kCopiedObjects, tid::kCopyingObjects);
  if (multipleCopy) {
    BeginCommandStep(164, tid::kCopySecondPrompt);
    return;
  }
  EndCommand(true, true, false, true);
}

void CEditCommands::RotateBy(double angle) {
  // Refused (an angle that turns nothing): told, and the angle asked again.
  if (!RotateSelection(centre, angle, copyFlag)) {
    FinishInput();
    return;
  }
  EndCommand(true, true, false, true);
}

void CEditCommands::ScaleBy(double factor) {
  // Factors this small would collapse the objects, and none below 0 scales.
  if (!std::isfinite(factor) || factor <= kSmallestScale) {
    WriteMessage(tid::kCommandImpossible);
    pane_.WritePrompt(currentPrompt, true);
    Changed();
    return;
  }
  scaleFactor = factor;
  if (!ScaleSelection(centre, factor, copyFlag)) {
    FinishInput();
    return;
  }
  EndCommand(true, true, false, true);
}

}  // namespace drawing_view
