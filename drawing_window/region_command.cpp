/*
 * Turns the selected outlines of a drawing into region entities, at once when something is
 * selected, otherwise after asking the user to select. The command object only handles the start;
 * CreateRegionsOfSelection opens an undo step, builds the regions in the drawing's own collection,
 * then erases the used outlines and selects the results. The id counter read before the build
 * tells new entities from old ones, both when a failed build is removed and when a good one is
 * selected.
 */
#include "drawing_window/region_command.h"

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_booleans.h"
#include "drawing/undo_manager.h"
#include "drawing_view/drawing_commands.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace drawing_window {

namespace tid = platform::text_id;
using drawing_view::CDrawingCommands;

namespace {

class CreateRegionCommand : public drawing_view::RegisteredCommand {
 public:
  CreateRegionCommand() : RegisteredCommand("REGION") {}
  void Start(CDrawingCommands& c) override {
    if (!c.Idle()) c.EndCommand(false, true, true, false);
    if (c.CountSelected() == 0) {
      c.SelectObjectsForCommand(Word(), tid::kActionCreateRegion);
      return;
    }
    CreateRegionsOfSelection(c);
    c.EndCommand(true, true, true, true);
  }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }
};

double Count(int n) { return static_cast<double>(n); }

}  // namespace

std::unique_ptr<drawing_view::RegisteredCommand> MakeCreateRegionCommand() {
  return std::make_unique<CreateRegionCommand>();
}

int CreateRegionsOfSelection(CDrawingCommands& commands) {
  CCadDrawing& drawing = commands.Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return 0;
  // The outlines go and the regions come in the same step, so one undo
  // brings the outlines back.
  drawing.BeginUndoStep(CUndoStep::kErase);
  // Entities with an id above this mark count as new. With a mark of 40, the loops below walk back
  // from the end and stop at the first entity whose id is 40 or less.
  const int32_t mark = c->GetIdCounter();
  drawing::OutlineRegions made;
  {
    const CCadDrawing::EditLock lock(drawing);
    made = drawing::RegionsFromSelectedOutlines(*c, *c);
  }
  if (made.refused > 0) commands.WriteMessage(CDrawingCommands::FormatTextValues(tid::kRegionOutlinesRefused, {Count(made.refused)}));
  if (made.made == 0) {
    // Nothing usable: whatever the kernel gave back goes again.
    {
      const CCadDrawing::EditLock lock(drawing);
      while (c->GetCount() > 0 && c->GetAt(c->GetCount() - 1)->GetId() > mark) c->RemoveLast();
    }
    c->SyncIdCounter();
    commands.WriteMessage(tid::kNoRegionCreated);
    return 0;
  }
  // Erasing waits until at least one region was made, so a run that makes none leaves the outlines
  // in place.
  for (int32_t id : made.usedIds) drawing.EraseById(id);
  c->SelectAll(false, 0);
  for (int i = c->GetCount() - 1; i >= 0 && c->GetAt(i)->GetId() > mark; --i) {
    CQvxCurve* e = c->GetAt(i);
    e->SetChanged(true);
    CQvxCurve::SelectEntity(*e, true, 0);
  }
  commands.CloseEdit(
      CDrawingCommands::FormatTextValues(tid::kRegionsCreated, {Count(made.made), Count(static_cast<int>(made.usedIds.size()))}),
      CDrawingCommands::FormatTextValues(tid::kCreatingRegions, {Count(made.made)}), true);
  commands.Document().Redraw(false);
  return made.made;
}

}  // namespace drawing_window
