// The edit operations of the drawing views that the commands call once they have
// their input: mirror, erase, and copy and paste
// through the scratch file with the words and states that drive them.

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

double Count(int n) { return static_cast<double>(n); }

int CountErasable(const CQvxCurves& c) {
  int n = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve* e = c.GetAt(i);
    if (e->IsSelected() && e->GetKind() != drawing::kKindPrintArea) ++n;
  }
  return n;
}

CPoint2D LowerLeft(const CRectD& r) { return CPoint2D(std::min(r.left, r.right), std::min(r.top, r.bottom)); }

}  // namespace

CEditCommands::CEditCommands(CommandHost& host, CadCamSettings& settings) : CDrawingCommands(host, settings) {
  RegisterOwnCommands();
}

bool CEditCommands::MirrorSelection(const CPoint2D& first, const CPoint2D& second, bool copy) {
  if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) || !std::isfinite(second.y))
    return false;
  const auto edit = copy ? EachCopy([&](CQvxCurve& e) { return drawing::MirrorEntity(e, first, second); })
                         : [&](const std::vector<int32_t>& ids) {
                             return Document().Drawing().MirrorEntities(ids, first, second);
                           };
  return RunSelectionEdit(edit, copy, tid::kMirroredObjects, tid::kMirroringObjects);
}

int CEditCommands::EraseSelection() {
  CCadDrawing& drawing = Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  const int n = c ? CountErasable(*c) : 0;
  if (n == 0) return 0;
  bool definitive = false;
  if (n >= kEraseQuestionCount && OffersDefinitiveErase()) {
    // No is the default: it keeps the objects for undo.
    definitive = platform::Ask(FormatTextValues(tid::kEraseDefinitelyQuestion, {Count(n)}), platform::Buttons::YesNo,
                               platform::Answer::No) == platform::Answer::Yes;
  }
  if (definitive) {
    {
      const CCadDrawing::EditLock lock(drawing);
      c->DeleteSelected(false);
    }
    drawing.MarkModified();
  } else {
    drawing.EraseSelected(false);
    CloseEdit(FormatTextValues(tid::kDeletedObjects, {Count(n)}), FormatTextValues(tid::kRestoredObjects, {Count(n)}),
              true);
  }
  EndCommand(true, true, true, true);
  return n;
}

// ---------------------------------------------------------------- scratch file

bool CEditCommands::CopyCurvesMapFile() {
  try {
    const platform::WaitCursor wait;
    CQvxCurves* c = Document().Drawing().GetCollection();
    if (!c) return false;
    std::string error;
    if (!WriteScratchFile(scratchFilePath.empty() ? Shell().ScratchFilePath() : scratchFilePath, *c, CopyBasePoint(), WritesCamCopies(),
                          &error)) {
      platform::ShowError(error);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Dialogs().ReportException("CViewCad::CopyCurvesMapFile", e);
    return false;
  }
}

bool CEditCommands::ClipboardMapFileToCurveDin() {
  try {
    const platform::WaitCursor wait;
    std::string error;
    std::optional<ScratchContent> content =
        ReadScratchFile(scratchFilePath.empty() ? Shell().ScratchFilePath() : scratchFilePath, &error);
    const CQvxCurves* target = Document().Drawing().GetCollection();
    double factor = 1.0;
    if (content && target && !PasteUnitFactor(content->entities->unitFactor, target->unitFactor, factor)) {
      error = platform::LoadText(tid::kPasteUnitsInvalid);
      content.reset();
    }
    if (!content || !target) {
      // A missing file is no fault of anyone's; anything else is told.
      if (!error.empty() && platform::paths::FileExists(scratchFilePath.empty() ? Shell().ScratchFilePath() : scratchFilePath))
        WriteMessage(error);
      return false;
    }
    CPoint2D base = content->base;
    if (std::fabs(factor - 1.0) > kSameUnits) {
      content->entities->ScaleAll(base, factor);
      // The base point is an offset from the objects: it is a length too.
      base = CPoint2D(base.x * factor, base.y * factor);
    }
    ConvertPasted(*content->entities, content->stripCam);
    content->entities->RecomputeExtents(false);
    CopyBasePoint() = base;
    if (content->entities) movingCopies_ = std::move(content->entities);
    return true;
  } catch (const std::exception& e) {
    Dialogs().ReportException("CViewCad::ClipboardMapFileToCurveDin", e);
    return false;
  }
}

void CEditCommands::ConvertPasted(CQvxCurves& pasted, bool fromCam) {
  if (!fromCam) return;
  for (int i = 0; i < pasted.GetCount(); ++i) pasted.GetAt(i)->DeleteCamData();
}

void CEditCommands::PlaceMovingCopiesAt(const CPoint2D& point) {
  if (movingCopies_->GetCount() == 0) return;
  movingCopies_->RecomputeExtents(false);
  const CRectD box = movingCopies_->GetCachedExtents();
  if (box.IsNull()) return;
  const CPoint2D corner = LowerLeft(box);
  const CPoint2D& offset = CopyBasePoint();
  const double dx = point.x - (corner.x + offset.x), dy = point.y - (corner.y + offset.y);
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  movingCopies_->MoveAll(dx, dy);
  movingCopies_->RecomputeExtents(false);
}

bool CEditCommands::CommitMovingCopies(int doneId, int undoId) {
  const int n = movingCopies_->CountLive();
  if (n == 0) {
    WriteMessage(tid::kActionNotCompleted);
    return false;
  }
  CCadDrawing& drawing = Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return false;
  // "Select last modified objects" finds exactly the added ones afterwards.
  c->SetChangedAll(false);
  movingCopies_->SelectAll(false, 0);
  drawing.BeginUndoStep(CUndoStep::kGeneric);
  {
    const CCadDrawing::EditLock lock(drawing);
    const int32_t mark = c->GetIdCounter();
    // Layers, linetypes and hatch styles are mapped by name; the objects
    // then go to the current layer.
    c->Merge(*movingCopies_, false, nullptr, false);
    const int16_t current = c->GetLayers() ? static_cast<int16_t>(c->GetLayers()->GetCurrentIndex()) : 0;
    for (int i = c->GetCount() - 1; i >= 0 && c->GetAt(i)->GetId() > mark; --i) {
      c->GetAt(i)->SetLayer(current);
      c->GetAt(i)->SetChanged(true);
    }
  }
  CloseEdit(FormatTextValues(doneId, {Count(n)}), FormatTextValues(undoId, {Count(n)}), true);
  ClearMovingCopies();
  Dialogs().LayersChanged();
  Document().Redraw(false);
  return true;
}

bool CEditCommands::InsertPastedCurves() { return CommitMovingCopies(tid::kPastedObjects, tid::kPastingObjects); }

bool CEditCommands::MergeGeneratedEntities(int doneId, int undoId) { return CommitMovingCopies(doneId, undoId); }

// ---------------------------------------------------------------- words and states

void CEditCommands::StartClipboardCopy(RegisteredCommand& command) {
  CCadDrawing& drawing = Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return;
  const int selected = CountErasable(*c);
  const bool cut = command.Word() == "CUTCLIP";
  if (cut && !Dialogs().CheckLayerPermissions(command.Word(), commandCode)) return;
  CopyBasePoint() = CPoint2D(0, 0);
  // A cut whose copy was not written keeps the objects.
  if (!CopyCurvesMapFile()) {
    WriteMessage(tid::kActionNotCompleted);
  } else if (!cut) {
    WriteMessage(FormatTextValues(tid::kCopiedObjects, {Count(selected)}));
  } else if (selected > 0) {
    drawing.EraseSelected(false);
    CloseEdit(FormatTextValues(tid::kCutObjects, {Count(selected)}),
              FormatTextValues(tid::kCuttingObjects, {Count(selected)}), true);
  }
  EndCommand(cut, cut, false, true);
}

void CEditCommands::StartCopyBase(RegisteredCommand& command) {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  WriteMessage(FormatTextValues(tid::kCopiedObjects, {Count(CountErasable(*c))}));
  EndCommand(false, false, false, true);
  BeginRegisteredStep(command, 162, platform::LoadText(tid::kInsertionPointPrompt));
}

bool CEditCommands::CopyBaseStep(const CPoint2D& p) {
  if (state != 162) return false;
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return true;
  c->RecomputeExtents(true);
  const CRectD box = c->GetCachedExtents();
  const CPoint2D corner = box.IsNull() ? CPoint2D(0, 0) : LowerLeft(box);
  CopyBasePoint() = CPoint2D(p.x - corner.x, p.y - corner.y);
  if (!CopyCurvesMapFile()) WriteMessage(tid::kActionNotCompleted);
  c->RecomputeExtents(false);
  EndCommand(true, true, false, true);
  return true;
}

void CEditCommands::StartPaste(RegisteredCommand& command) {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  const bool original = command.Word() == "PASTEORIG";
  if (original && !Dialogs().CheckLayerPermissions(command.Word(), commandCode)) return;
  c->SelectAll(false, 0);
  c->SetChangedAll(false);
  EndCommand(false, true, true, false);
  commandCode = kCodePaste;
  if (!ClipboardMapFileToCurveDin()) {
    WriteMessage(tid::kActionNotCompleted);
    EndCommand(false, false, false, true);
    return;
  }
  if (original) {
    InsertPastedCurves();
    EndCommand(true, true, false, true);
    return;
  }
  movingCopies_->SelectAll(true, 0);
  PlaceMovingCopiesAt(points.cursorPoint);
  pointStage = 1;
  BeginRegisteredStep(command, 161, platform::LoadText(tid::kInsertionPointPrompt));
}

bool CEditCommands::PasteStep(const CPoint2D& p) {
  if (state != 161) return false;
  PlaceMovingCopiesAt(p);
  InsertPastedCurves();
  EndCommand(true, true, false, true);
  return true;
}

std::optional<CursorLook> CEditCommands::PasteLook(const CPoint2D& cursor, display::SmartTrackList&) {
  if (state != 161) return std::nullopt;
  PlaceMovingCopiesAt(cursor);
  return CursorLook{false, points.previousPoint};
}

void CEditCommands::StartErase(RegisteredCommand& command) {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  if (!Dialogs().CheckLayerPermissions(command.Word(), commandCode)) return;
  if (CountErasable(*c) == 0) {
    SelectObjectsForCommand(command.Word(), tid::kActionRemove);
    return;
  }
  EraseSelection();
}

void CEditCommands::StartMirror(RegisteredCommand& command) {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  const int selected = CountErasable(*c);
  if (commandCode != kCodeNone || state != 0) EndCommand(false, true, true, false);
  c->SetChangedAll(false);
  if (selected == 0) {
    SelectObjectsForCommand(command.Word(), tid::kActionMirror);
    return;
  }
  c->LimitGrips(0);
  Document().Redraw(false);
  BeginRegisteredStep(command, 165, platform::LoadText(tid::kMirrorFirstPrompt));
}

bool CEditCommands::MirrorPoint(const CPoint2D& p) {
  switch (state) {
    case 165:
      firstPoint = p;
      BeginCommandStep(166, tid::kMirrorSecondPrompt);
      return true;
    case 166:
      if (std::hypot(p.x - firstPoint.x, p.y - firstPoint.y) <= drawingTolerance) {
        BeginCommandStep(166, tid::kMirrorSecondPrompt);
        return true;
      }
      secondPoint = p;
      BeginCommandStepChoice(167, tid::kMirrorCopyPrompt, copyFlag ? "Y" : "N");
      return true;
    default:
      return false;
  }
}

bool CEditCommands::MirrorWord(const std::string& word) {
  int choice = copyFlag ? 1 : 0;
  if (state != 167 || !ParseChoice(word, "NY", choice)) return ConfirmOnEnter(word);
  copyFlag = choice == 1;
  MirrorSelection(firstPoint, secondPoint, copyFlag);
  EndCommand(true, true, false, true);
  return true;
}

}  // namespace drawing_view
