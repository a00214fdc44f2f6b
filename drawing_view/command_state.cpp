#include "drawing_view/command_state.h"

#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"

namespace drawing_view {

namespace {

CommandUiState Checked(bool on) {
  CommandUiState s;
  s.handled = true;
  s.checked = on;
  return s;
}

CommandUiState Enabled(bool on) {
  CommandUiState s;
  s.handled = true;
  s.enabled = on;
  return s;
}

CommandUiState UndoRedo(bool possible, const std::string& description, const char* word, const char* keys) {
  CommandUiState s = Enabled(possible);
  std::string text = word;
  if (possible && !description.empty()) text += ": " + description;
  s.text = text + "\t" + keys;
  return s;
}

// Object-snap bits of the snap-mode commands.
struct SnapModeCommand {
  int command;
  int32_t bit;
};
constexpr SnapModeCommand kSnapModeCommands[] = {
    {33788, 0x1}, {33159, 0x2}, {33165, 0x80}, {33758, 0x400}, {33158, 0x1000}};

struct ToolbarCommand {
  int command, toolbar;
};
constexpr ToolbarCommand kToolbarCommands[] = {{33693, 278}, {33716, 294}, {33728, 295}, {33747, 325}};

}  // namespace

CommandUiState UpdateCommandState(int command, const CommandStateInputs& in) {
  for (const SnapModeCommand& m : kSnapModeCommands)
    if (m.command == command) return Checked((in.objectSnapModes & m.bit) != 0);
  for (const ToolbarCommand& t : kToolbarCommands)
    if (t.command == command) {
      const auto it = in.toolbarShown.find(t.toolbar);
      return Checked(it != in.toolbarShown.end() && it->second);
    }
  switch (command) {
    case 33143: return Checked(in.cadObjectsShown);
    case 33152: return UndoRedo(in.canUndo, in.undoDescription, "Undo", "Ctrl+Z");
    case 33227: return UndoRedo(in.canRedo, in.redoDescription, "Redo", "Ctrl+Y");
    case 33156: return Checked(in.gridShown);
    case 33166:
      return Checked(in.objectSnapModes == 0 && !in.drawingSnap && !in.gridSnap && !in.polarSnap && !in.orthoSnap &&
                     !in.smartPolarSnap);
    case 33757: return Checked(in.objectSnapEnabled);
    case 33210: return Checked(in.gridSnap);
    case 33211: return Checked(in.polarSnap);
    case 33756: return Checked(in.orthoSnap);
    case 33882: return Checked(in.smartPolarSnap);
    case 33206: {
      CommandUiState s = Enabled(in.hasRaster);
      s.checked = in.hasRaster && in.rasterShown;
      return s;
    }
    case 33202:
    case 34073:
    case 33208: return Enabled(in.hasRaster);
    case 33233:
    case 33235:
    case 33236:
    case 33751: return Enabled(in.selectedEntities > 0);
    case 33234:
    case 33571: return Enabled(in.scratchAvailable);
    case 33582: return Enabled(in.clipboardHasText);
    case 33683: return Checked(in.synchroniseViews);
    case 33794: return Enabled(!in.transparentCommand);
    case 33810: return Checked(in.applyLineweights);
    case 33816: return Checked(in.referenceLines);
    case 33818: return Checked(in.cursorTooltip);
    case 33819: return Checked(in.renderHatches);
    case 33820: return Checked(in.originShown);
    case 34071: return Enabled(in.anySelected);
    default: return {};
  }
}

CommandStateInputs CommandStateOf(CDrawingView& view, const CDrawingCommands& commands,
                                  const CommandStateSources& sources) {
  CommandStateInputs in;
  CCadDrawing& drawing = view.GetViewDrawing();
  in.cadObjectsShown = view.cadObjectsShown;
  in.gridShown = view.GridShown();
  in.originShown = view.originShown;
  const CUndoManager& undo = drawing.GetUndo();
  in.canUndo = undo.CanUndo();
  in.canRedo = undo.CanRedo();
  if (in.canUndo) in.undoDescription = undo.GetUndoText();
  if (in.canRedo) in.redoDescription = undo.GetRedoText();
  in.objectSnapModes = view.Snap().objectSnapModes;
  in.objectSnapEnabled = view.Snap().objectSnapOn != 0;
  in.gridSnap = view.Snap().gridSnapOn != 0;
  in.polarSnap = view.Snap().polarOn != 0;
  in.orthoSnap = view.Snap().orthoOn != 0;
  in.smartPolarSnap = view.Snap().smartPolarOn != 0;
  in.hasRaster = drawing.background.IsPresent();
  in.rasterShown = view.rasterShown;
  if (const CQvxCurves* c = drawing.GetCollection()) {
    for (int i = 0; i < c->GetCount(); ++i) {
      const CQvxCurve* e = c->GetAt(i);
      if (!e->IsSelected()) continue;
      in.anySelected = true;
      if (!e->IsErased() && e->GetKind() != drawing::kKindPrintArea) ++in.selectedEntities;
    }
  }
  in.scratchAvailable = sources.scratchAvailable && sources.scratchAvailable();
  in.clipboardHasText = sources.clipboardHasText && sources.clipboardHasText();
  in.synchroniseViews = drawing.synchroniseViews != 0;
  in.toolbarShown = sources.toolbarShown;
  in.transparentCommand = commands.transparent;
  in.applyLineweights = view.ApplyLineweights();
  in.renderHatches = view.DrawingContext().fillEnabled;
  const CadCamSettings& s = TheCadCamSettings();
  in.referenceLines = s.showReferenceLines != 0;
  in.cursorTooltip = s.showCursorTooltip != 0;
  return in;
}

}  // namespace drawing_view
