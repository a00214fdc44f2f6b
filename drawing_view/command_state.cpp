/*
 * Turns a snapshot of a drawing view into the enabled, checked and text state of one command at a
 * time. CommandStateOf reads the view, its drawing, the running commands, the settings and the
 * caller's callbacks into a CommandStateInputs; UpdateCommandState then works from that struct and
 * the string table and touches no view. Two small tables match the snap-mode and toolbar commands
 * before the switch takes the others. The snapshot does not follow later changes, so it has to be
 * taken again before states are asked anew.
 */
#include "drawing_view/command_state.h"

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "platform/string_table.h"
#include "platform/command_ids.h"

namespace cid = platform::command_id;

namespace drawing_view {

namespace {

// Leaves enabled at its default of true, so a command answered this way can be chosen whether or
// not it is ticked.
CommandUiState Checked(bool on) {
  CommandUiState s;
  s.handled = true;
  s.checked = on;
  return s;
}

// Leaves checked false; a command that can be both greyed and ticked sets the tick itself, as
// kShowRaster does.
CommandUiState Enabled(bool on) {
  CommandUiState s;
  s.handled = true;
  s.enabled = on;
  return s;
}

// With the word Undo and the description Line the text becomes "Undo: Line", a tab and "Ctrl+Z";
// the tab sets the shortcut apart from the caption. When the step is not possible, the description
// is left out even if one is given.
CommandUiState UndoRedo(bool possible, const std::string& description, const std::string& word, const char* keys) {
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
// Each command tests one bit, so several can be ticked together: objectSnapModes 0x81 ticks
// kSnapEndPoint and kSnapNearest.
constexpr SnapModeCommand kSnapModeCommands[] = {{cid::kSnapEndPoint, 0x1},
                                                 {cid::kSnapMidPoint, 0x2},
                                                 {cid::kSnapNearest, 0x80},
                                                 {cid::kSnapNode, 0x400},
                                                 {cid::kSnapVertex, 0x1000}};

struct ToolbarCommand {
  int command, toolbar;
};
// The toolbar numbers are the keys of CommandStateInputs::toolbarShown, so whoever fills that map
// must use the same ones.
constexpr ToolbarCommand kToolbarCommands[] = {{cid::kShowMainToolbar, 278},
                                               {cid::kShowModifyToolbar, 294},
                                               {cid::kShowSnapToolbar, 295},
                                               {cid::kShowFormatToolbar, 325}};

}  // namespace

CommandUiState UpdateCommandState(int command, const CommandStateInputs& in) {
  for (const SnapModeCommand& m : kSnapModeCommands)
    if (m.command == command) return Checked((in.objectSnapModes & m.bit) != 0);
  for (const ToolbarCommand& t : kToolbarCommands)
    if (t.command == command) {
      // A toolbar the map does not hold reads as hidden; its command is still handled and stays
      // enabled.
      const auto it = in.toolbarShown.find(t.toolbar);
      return Checked(it != in.toolbarShown.end() && it->second);
    }
  switch (command) {
    case cid::kShowCadObjects:
      return Checked(in.cadObjectsShown);
    case cid::kUndo:
      return UndoRedo(in.canUndo, in.undoDescription, platform::LoadText(platform::text_id::kViewUndoCaption), "Ctrl+Z");
    case cid::kRedo:
      return UndoRedo(in.canRedo, in.redoDescription, platform::LoadText(platform::text_id::kViewRedoCaption), "Ctrl+Y");
    case cid::kShowGrid:
      return Checked(in.gridShown);
    case cid::kSnapNone:
      // objectSnapEnabled is not part of this test, so with no mode bits set this command can be
      // ticked together with kObjectSnap.
      return Checked(in.objectSnapModes == 0 && !in.drawingSnap && !in.gridSnap && !in.polarSnap && !in.orthoSnap &&
                     !in.smartPolarSnap);
    case cid::kObjectSnap:
      return Checked(in.objectSnapEnabled);
    case cid::kGridSnap:
      return Checked(in.gridSnap);
    case cid::kPolarSnap:
      return Checked(in.polarSnap);
    case cid::kOrthoSnap:
      return Checked(in.orthoSnap);
    case cid::kSmartPolarSnap:
      return Checked(in.smartPolarSnap);
    case cid::kShowRaster: {
      CommandUiState s = Enabled(in.hasRaster);
      // rasterShown comes from the view and hasRaster from the drawing, so the tick needs both or
      // it could show with no raster present.
      s.checked = in.hasRaster && in.rasterShown;
      return s;
    }
    case cid::kZoomToRasterResolution:
    case cid::kRemoveRaster:
    case cid::kRasterLineColour:
      return Enabled(in.hasRaster);
    case cid::kCopyClip:
    case cid::kCutClip:
    case cid::kCopyWithBasePoint:
    case cid::kAiMolc:
      return Enabled(in.selectedEntities > 0);
    case cid::kPasteClip:
    case cid::kPasteToOriginal:
      return Enabled(in.scratchAvailable);
    case cid::kPasteTextToCommandLine:
      return Enabled(in.clipboardHasText);
    case cid::kSynchroniseViews:
      return Checked(in.synchroniseViews);
    case cid::kZoomDynamic:
      return Enabled(!in.transparentCommand);
    case cid::kApplyLineweight:
      return Checked(in.applyLineweights);
    case cid::kShowReferenceLines:
      return Checked(in.referenceLines);
    case cid::kShowCursorTooltip:
      return Checked(in.cursorTooltip);
    case cid::kRenderHatches:
      return Checked(in.renderHatches);
    case cid::kShowCoordinateOrigin:
      return Checked(in.originShown);
    case cid::kProperties:
      return Enabled(in.anySelected);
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
  // The texts are fetched when there is a step to name; otherwise they stay empty.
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
  // Without a collection the selection inputs keep their defaults, so nothing counts as selected.
  if (const CQvxCurves* c = drawing.GetCollection()) {
    for (int i = 0; i < c->GetCount(); ++i) {
      const CQvxCurve* e = c->GetAt(i);
      if (!e->IsSelected()) continue;
      in.anySelected = true;
      // Erased entities and print areas set anySelected but are not counted here: with just a
      // print area selected, kProperties is enabled while the copy and cut commands are not.
      if (!e->IsErased() && e->GetKind() != drawing::kKindPrintArea) ++in.selectedEntities;
    }
  }
  // The pointer is tested before the call, so a callback left null reads as false.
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
