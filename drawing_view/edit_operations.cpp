// The edit operations of the drawing views that the commands call once they
// have their input: erase, and copy and paste through the scratch file, with
// the commands that drive them.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "drawing_view/edit_commands.h"
#include "drawing_view/view_shell.h"
#include "drawing_view/clipboard_scratch.h"
#include "display/grip_dragging.h"
#include "display/grip_picking.h"
#include "display/vertex_stretch.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

// Unit factors this close count as equal: no scaling on paste.
constexpr double kSameUnits = 1e-7;

// Converts explicitly because a braced list of doubles does not accept a non-constant int: the
// language treats that as a narrowing conversion.
double Count(int n) { return static_cast<double>(n); }

// Takes the smaller of each pair, so the result does not depend on which way the rectangle's y
// axis runs: top 5 and bottom 30 give 5, and so do top 30 and bottom 5.
CPoint2D LowerLeft(const CRectD& r) { return CPoint2D(std::min(r.left, r.right), std::min(r.top, r.bottom)); }

// The state numbers the steps run under.
constexpr int kPasteFirstState = 161, kCopyBaseFirstState = 162;

// ERASE, COPYCLIP and CUTCLIP act at once on the selection.
class EraseCommand : public RegisteredCommand {
 public:
  explicit EraseCommand(std::shared_ptr<EditOperations> edits) : RegisteredCommand("ERASE"), edits_(std::move(edits)) {}
  // Acts on the selection as it stands when the word is given. With nothing to erase it sends the
  // user to select objects for the same word; otherwise EraseSelection does the work and ends the
  // command itself.
  void Start(CDrawingCommands& c) override {
    CQvxCurves* all = c.Document().Drawing().GetCollection();
    if (!all) return;
    if (!c.Dialogs().CheckLayerPermissions(Word(), c.RunningCode())) return;
    if (CountEditableSelected(*all) == 0) {
      c.SelectObjectsForCommand(Word(), tid::kActionRemove);
      return;
    }
    edits_->EraseSelection();
  }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }

 private:
  std::shared_ptr<EditOperations> edits_;
};

// One class serves both words and tells them apart by Word(), so the text given at registration
// decides whether the objects are erased after the copy.
class ClipboardCopyCommand : public RegisteredCommand {
 public:
  ClipboardCopyCommand(const char* word, std::shared_ptr<EditOperations> edits)
      : RegisteredCommand(word), edits_(std::move(edits)) {}
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }

 private:
  std::shared_ptr<EditOperations> edits_;
};

}  // namespace

// Gives the number shown in the messages and tested against kEraseQuestionCount. Three selected
// lines and one selected print area count as 3; a print area selected alone counts as 0, which the
// callers treat as an empty selection.
int CountEditableSelected(const CQvxCurves& c) {
  int n = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve* e = c.GetAt(i);
    if (e->IsSelected() && e->GetKind() != drawing::kKindPrintArea) ++n;
  }
  return n;
}

// All the commands share one EditOperations, so a scratchFilePath set through the returned pointer
// holds for each of them. The commands own it jointly and keep it alive when the caller drops the
// result. It holds the interpreter by reference, so it must not be used after commands is gone.
std::shared_ptr<EditOperations> RegisterEditCommands(CDrawingCommands& commands, EditPolicy policy) {
  auto edits = std::make_shared<EditOperations>(commands, std::move(policy));
  commands.Register(std::make_unique<MoveCommand>(edits));
  commands.Register(std::make_unique<CopyCommand>(edits));
  commands.Register(std::make_unique<RotateCommand>(edits));
  commands.Register(std::make_unique<ScaleCommand>(edits));
  commands.Register(std::make_unique<MirrorCommand>(edits));
  commands.Register(std::make_unique<EraseCommand>(edits));
  commands.Register(std::make_unique<ClipboardCopyCommand>("COPYCLIP", edits));
  commands.Register(std::make_unique<ClipboardCopyCommand>("CUTCLIP", edits));
  commands.Register(std::make_unique<CopyBaseCommand>(edits));
  commands.Register(std::make_unique<PasteCommand>("PASTECLIP", edits));
  commands.Register(std::make_unique<PasteCommand>("PASTEORIG", edits));
  return edits;
}

EditOperations::EditOperations(CDrawingCommands& commands, EditPolicy policy)
    : c_(commands), policy_(std::move(policy)) {}

// Worked out on each call, so a changed scratchFilePath takes effect at the next copy or paste.
std::string EditOperations::ScratchPath() const {
  return scratchFilePath.empty() ? Shell().ScratchFilePath() : scratchFilePath;
}

// With nothing to erase it returns 0 before EndCommand is reached, so a caller with a command
// running must end that itself. The question comes only from 1001 objects on, and only where the
// policy offers it: 1000 objects are erased with undo and no question.
int EditOperations::EraseSelection() {
  CCadDrawing& drawing = c_.Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  const int n = c ? CountEditableSelected(*c) : 0;
  if (n == 0) return 0;
  bool definitive = false;
  if (n >= kEraseQuestionCount && policy_.offersDefinitiveErase) {
    // No is the default: it keeps the objects for undo.
    definitive = platform::Ask(CDrawingCommands::FormatTextValues(tid::kEraseDefinitelyQuestion, {Count(n)}), platform::Buttons::YesNo,
                               platform::Answer::No) == platform::Answer::Yes;
  }
  // The objects deleted for good get no CloseEdit and no undo texts, so this branch marks the
  // drawing as modified itself. The lock covers just the deletion and is released before that.
  if (definitive) {
    {
      const CCadDrawing::EditLock lock(drawing);
      c->DeleteSelected(false);
    }
    drawing.MarkModified();
  } else {
    drawing.EraseSelected(false);
    c_.CloseEdit(CDrawingCommands::FormatTextValues(tid::kDeletedObjects, {Count(n)}),
                 CDrawingCommands::FormatTextValues(tid::kRestoredObjects, {Count(n)}), true);
  }
  c_.EndCommand(true, true, true, true);
  return n;
}

// ---------------------------------------------------------------- scratch file

bool EditOperations::CopyCurvesMapFile() {
  // Failures and exceptions are shown to the user here, so callers get a plain false and need only
  // decide what to do without a written file.
  try {
    const platform::WaitCursor wait;
    CQvxCurves* c = c_.Document().Drawing().GetCollection();
    if (!c) return false;
    std::string error;
    if (!WriteScratchFile(ScratchPath(), *c, CopyBasePoint(), policy_.writesCamCopies,
                          &error)) {
      platform::ShowError(error);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    c_.Dialogs().ReportException("CViewCad::CopyCurvesMapFile", e);
    return false;
  }
}

// Reads the file, brings the objects to this drawing's units, converts them, and only then hands
// them over as the moving copies. A failure before that point leaves the copy base point and the
// earlier moving copies alone.
bool EditOperations::ClipboardMapFileToCurveDin() {
  try {
    const platform::WaitCursor wait;
    std::string error;
    std::optional<ScratchContent> content =
        ReadScratchFile(ScratchPath(), &error);
    const CQvxCurves* target = c_.Document().Drawing().GetCollection();
    double factor = 1.0;
    // A unit factor that cannot be worked out drops the content, so it takes the same exit as an
    // unreadable file, with its own message.
    if (content && target && !PasteUnitFactor(content->entities->unitFactor, target->unitFactor, factor)) {
      error = platform::LoadText(tid::kPasteUnitsInvalid);
      content.reset();
    }
    if (!content || !target) {
      // A missing file is no fault of anyone's; anything else is told.
      if (!error.empty() && platform::paths::FileExists(ScratchPath()))
        c_.WriteMessage(error);
      return false;
    }
    CPoint2D base = content->base;
    // With a factor of 10, a base point of (2, 1) becomes (20, 10). Left unscaled, it would put
    // the enlarged objects at the wrong distance from the cursor.
    if (std::fabs(factor - 1.0) > kSameUnits) {
      content->entities->ScaleAll(base, factor);
      // The base point is an offset from the objects: it is a length too.
      base = CPoint2D(base.x * factor, base.y * factor);
    }
    // The window's own conversion replaces the default removal of machining data, so a window that
    // sets it must act on the flag itself. It runs after the scaling and therefore sees lengths in
    // this drawing's units.
    if (policy_.convertPasted)
      policy_.convertPasted(*content->entities, content->stripCam);
    else if (content->stripCam)
      for (int i = 0; i < content->entities->GetCount(); ++i) content->entities->GetAt(i)->DeleteCamData();
    // Scaling and conversion can change the objects' size, so the extents are computed again after
    // both.
    content->entities->RecomputeExtents(false);
    // PlaceMovingCopiesAt reads this shared point, so the base point from the file has to replace
    // whatever an earlier copy or paste left there.
    CopyBasePoint() = base;
    if (content->entities) c_.TakeMovingCopies(std::move(content->entities));
    return true;
  } catch (const std::exception& e) {
    c_.Dialogs().ReportException("CViewCad::ClipboardMapFileToCurveDin", e);
    return false;
  }
}

// Measures from where the copies lie now, so repeated calls do not add up and the last point wins.
// With the corner at (10, 20), an offset of (2, 3) and the point (50, 50), the move is (38, 27):
// the corner lands at (48, 47), and corner plus offset at the point.
void EditOperations::PlaceMovingCopiesAt(const CPoint2D& point) {
  CQvxCurves& copies = c_.MovingCopies();
  if (copies.GetCount() == 0) return;
  copies.RecomputeExtents(false);
  const CRectD box = copies.GetCachedExtents();
  if (box.IsNull()) return;
  const CPoint2D corner = LowerLeft(box);
  const CPoint2D& offset = CopyBasePoint();
  const double dx = point.x - (corner.x + offset.x), dy = point.y - (corner.y + offset.y);
  // An infinite or NaN distance would spoil the coordinates of the copies for good, so they stay
  // where they are.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  copies.MoveAll(dx, dy);
  copies.RecomputeExtents(false);
}

// Shared by paste and by generated objects, which differ only in their texts. The copies are
// cleared only on success; after a false return they are still there.
bool EditOperations::CommitMovingCopies(int doneId, int undoId) {
  CQvxCurves& copies = c_.MovingCopies();
  const int n = copies.CountLive();
  if (n == 0) {
    c_.WriteMessage(tid::kActionNotCompleted);
    return false;
  }
  CCadDrawing& drawing = c_.Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return false;
  // "Select last modified objects" finds exactly the added ones afterwards.
  c->SetChangedAll(false);
  // Clears the selection on the copies before the merge, since PASTECLIP selects them while they
  // follow the cursor.
  copies.SelectAll(false, 0);
  drawing.BeginUndoStep(CUndoStep::kGeneric);
  {
    const CCadDrawing::EditLock lock(drawing);
    // Must be read before Merge: ids above this mark tell the added objects from those already in
    // the drawing.
    const int32_t mark = c->GetIdCounter();
    // Layers, linetypes and hatch styles are mapped by name; the objects
    // then go to the current layer.
    c->Merge(copies, false, nullptr, false);
    const int16_t current = c->GetLayers() ? static_cast<int16_t>(c->GetLayers()->GetCurrentIndex()) : 0;
    // Walks back from the end and stops at the first object with an older id, so only the newly
    // added tail is touched. This relies on Merge appending objects with rising ids.
    for (int i = c->GetCount() - 1; i >= 0 && c->GetAt(i)->GetId() > mark; --i) {
      c->GetAt(i)->SetLayer(current);
      c->GetAt(i)->SetChanged(true);
    }
  }
  // The edit is closed after the lock's scope has ended, and the count was taken before the merge,
  // so the texts give the number of live copies.
  c_.CloseEdit(CDrawingCommands::FormatTextValues(doneId, {Count(n)}),
               CDrawingCommands::FormatTextValues(undoId, {Count(n)}), true);
  c_.ClearMovingCopies();
  c_.Dialogs().LayersChanged();
  c_.Document().Redraw(false);
  return true;
}

bool EditOperations::InsertPastedCurves() { return CommitMovingCopies(tid::kPastedObjects, tid::kPastingObjects); }

bool EditOperations::MergeGeneratedEntities(int doneId, int undoId) { return CommitMovingCopies(doneId, undoId); }

// ---------------------------------------------------------------- the commands

void ClipboardCopyCommand::Start(CDrawingCommands& c) {
  CCadDrawing& drawing = c.Document().Drawing();
  CQvxCurves* all = drawing.GetCollection();
  if (!all) return;
  const int selected = CountEditableSelected(*all);
  const bool cut = Word() == "CUTCLIP";
  if (cut && !c.Dialogs().CheckLayerPermissions(Word(), c.RunningCode())) return;
  // Must come before the write, which stores this point in the file. Otherwise the offset of an
  // earlier COPYBASE would go along; with (0, 0), a paste puts the lower-left corner itself at the
  // cursor.
  CopyBasePoint() = CPoint2D(0, 0);
  // A cut whose copy was not written keeps the objects.
  if (!edits_->CopyCurvesMapFile()) {
    c.WriteMessage(tid::kActionNotCompleted);
  } else if (!cut) {
    c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kCopiedObjects, {Count(selected)}));
  } else if (selected > 0) {
    drawing.EraseSelected(false);
    c.CloseEdit(CDrawingCommands::FormatTextValues(tid::kCutObjects, {Count(selected)}),
                CDrawingCommands::FormatTextValues(tid::kCuttingObjects, {Count(selected)}), true);
  }
  c.EndCommand(cut, cut, false, true);
}

CopyBaseCommand::CopyBaseCommand(std::shared_ptr<EditOperations> edits)
    : EditCommand("COPYBASE", kCodeCopyBase, kCopyBaseFirstState, std::move(edits)) {}

// Only asks for the point; the scratch file is written in OnPoint, once the offset is known. The
// running command is ended before the question, so that the new step is not ended with it.
void CopyBaseCommand::Start(CDrawingCommands& c) {
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  if (!all) return;
  c.WriteMessage(CDrawingCommands::FormatTextValues(tid::kCopiedObjects, {Count(CountEditableSelected(*all))}));
  c.EndCommand(false, false, false, true);
  Ask(c, CopyBaseStep::BasePoint, platform::LoadText(tid::kInsertionPointPrompt));
}

bool CopyBaseCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep(c) != CopyBaseStep::BasePoint) return false;
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  if (!all) return true;
  all->RecomputeExtents(true);
  const CRectD box = all->GetCachedExtents();
  const CPoint2D corner = box.IsNull() ? CPoint2D(0, 0) : LowerLeft(box);
  // Stored as an offset from the lower-left corner, not as a position: a point at (15, 12) with
  // the corner at (10, 10) gives (5, 2). PlaceMovingCopiesAt adds it back to the corner of the
  // pasted objects.
  CopyBasePoint() = CPoint2D(p.x - corner.x, p.y - corner.y);
  if (!Edits().CopyCurvesMapFile()) c.WriteMessage(tid::kActionNotCompleted);
  // The extents were computed with the other argument for the offset; this puts the cached ones
  // back to the kind the paste code uses.
  all->RecomputeExtents(false);
  c.EndCommand(true, true, false, true);
  return true;
}

PasteCommand::PasteCommand(const char* word, std::shared_ptr<EditOperations> edits)
    : EditCommand(word, kCodePaste, kPasteFirstState, std::move(edits)) {}

// Both words load the file into the moving copies. PASTEORIG inserts them at once without placing
// them, so the base point plays no part; PASTECLIP leaves them on the cursor until a point comes.
void PasteCommand::Start(CDrawingCommands& c) {
  CQvxCurves* all = c.Document().Drawing().GetCollection();
  if (!all) return;
  const bool original = Word() == "PASTEORIG";
  if (original && !c.Dialogs().CheckLayerPermissions(Word(), c.RunningCode())) return;
  // Cleared before the file is read, so the old selection is gone even when the paste then fails.
  all->SelectAll(false, 0);
  all->SetChangedAll(false);
  c.EndCommand(false, true, true, false);
  if (!Edits().ClipboardMapFileToCurveDin()) {
    c.WriteMessage(tid::kActionNotCompleted);
    c.EndCommand(false, false, false, true);
    return;
  }
  if (original) {
    Edits().InsertPastedCurves();
    c.EndCommand(true, true, false, true);
    return;
  }
  c.MovingCopies().SelectAll(true, 0);
  // Places the copies at the last known cursor position, so they are already right before the
  // mouse first moves.
  Edits().PlaceMovingCopiesAt(c.points.cursorPoint);
  c.pointStage = 1;
  Ask(c, PasteStep::InsertionPoint, platform::LoadText(tid::kInsertionPointPrompt));
}

bool PasteCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  if (CurrentStep(c) != PasteStep::InsertionPoint) return false;
  // Placed once more because the given point need not be the last cursor position, for example
  // when it is typed.
  Edits().PlaceMovingCopiesAt(p);
  Edits().InsertPastedCurves();
  c.EndCommand(true, true, false, true);
  return true;
}

// Moves the real copies, not a preview of them, so what the user sees is what OnPoint inserts.
std::optional<CursorLook> PasteCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                 display::SmartTrackList&) {
  if (CurrentStep(c) != PasteStep::InsertionPoint) return std::nullopt;
  Edits().PlaceMovingCopiesAt(cursor);
  return CursorLook{false, c.points.previousPoint};
}

}  // namespace drawing_view
