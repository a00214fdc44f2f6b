#include "drawing_view/view_commands.h"

#include <algorithm>

#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/view_shell.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

constexpr ViewHandOver W = ViewHandOver::Word, T = ViewHandOver::TypedWord, D = ViewHandOver::Direct;

// Object-snap mode bits of the menu's snap commands.
constexpr int kSnapEnd = 0x1, kSnapMid = 0x2, kSnapNearest = 0x80, kSnapNode = 0x400, kSnapVertex = 0x1000;

struct ToolbarCommand {
  int id, toolbar;
  bool customise;
};
constexpr ToolbarCommand kToolbarCommands[] = {
    {33692, 278, true},  {33693, 278, false}, {33716, 294, false}, {33717, 294, true},
    {33728, 295, false}, {33729, 295, true},  {33747, 325, false}, {33748, 325, true},
};

void RunToolbar(DirectCommand& d) {
  bool customise = false;
  if (const int toolbar = ToolbarOfCommand(d.id, &customise))
    if (d.hooks.toolbar) d.hooks.toolbar(toolbar, customise);
}

}  // namespace

void DirectCommand::Redraw() { view.RedrawDrawing(false); }

void DirectCommand::Toggle(bool& flag) {
  flag = !flag;
  Redraw();
}

void DirectCommand::ZoomAtCursor(double factor) { view.ZoomByFactor(factor, true, view.cursorX, view.cursorY); }

void DirectCommand::Scroll(ScrollCode code) { view.OnScroll(code); }

bool DirectCommand::Running() const { return commands.commandCode != kCodeNone || commands.state != 0; }

const std::vector<ViewCommand>& ViewCommands() {
  static const std::vector<ViewCommand> commands = [] {
    std::vector<ViewCommand> v = {
        {32807, D, "", "Zoom +\t+", [](DirectCommand& d) { d.view.ZoomByFactor(1.5, false); }},
        {32808, D, "", "Zoom -\t-", [](DirectCommand& d) { d.view.ZoomByFactor(0.666, false); }},
        {32810, D, "", "Redraw", [](DirectCommand& d) { d.Redraw(); }},
        {32817, D, "", "Extents", [](DirectCommand& d) { d.view.ZoomExtentsOfDrawing(); }},
        {32859, D, "", "Close", [](DirectCommand& d) { d.Call(d.hooks.closeWindow); }},
        {33142, D, "", "Zoom Window",
         [](DirectCommand& d) {
           const bool wasRunning = d.Running();
           if (wasRunning) d.commands.BeginTransparentCommand();
           d.commands.commandCode = kCodeZoomWindow;
           d.commands.BeginCommandStep(1, tid::kZoomWindowFirstCorner, false);
           d.view.RedrawDrawing(!wasRunning);
         }},
        {33143, D, "", "Show CAD objects", [](DirectCommand& d) { d.Toggle(d.view.cadObjectsShown); }},
        {33147, W, "AI_SELNONE", "Unselect all"},
        {33148, W, "AI_SELALL", "Select all"},
        {33149, W, "AI_SELINV", "Toggle selection"},
        {33150, W, "ERASE", "Erase\tCanc"},
        {33152, T, "U", "Undo\tCtrl+Z"},
        {33153, D, "", "",
         [](DirectCommand& d) {
           if (d.hooks.executeCommandLine)
             d.hooks.executeCommandLine();
           else
             d.commands.ExecuteCommandLine();
         }},
        {33154, D, "", "",
         [](DirectCommand& d) {
           if (d.hooks.cancelCommand)
             d.hooks.cancelCommand();
           else
             d.commands.CancelCommand(true);
         }},
        {33155, D, "", "Export to DXF...", [](DirectCommand& d) { d.Call(d.hooks.exportDxf); }},
        {33156, D, "", "Show Grid",
         [](DirectCommand& d) {
           d.view.SetGridShown(!d.view.GridShown());
           d.Redraw();
         }},
        {33158, D, "", "Vertex", [](DirectCommand& d) { d.ToggleSnapMode(kSnapVertex); }},
        {33159, D, "", "Mid Point", [](DirectCommand& d) { d.ToggleSnapMode(kSnapMid); }},
        {33165, D, "", "Nearest", [](DirectCommand& d) { d.ToggleSnapMode(kSnapNearest); }},
        {33166, D, "", "None",
         [](DirectCommand& d) {
           ViewSnapSettings& s = d.view.Snap();
           s.objectSnapModes = d.view.defaultSnapModes = 0;
           s.gridSnapOn = s.polarOn = s.smartPolarOn = s.orthoOn = s.distanceSnapOn = 0;
           d.commands.rasterSnap = 0;
           d.DraftingBarChanged();
         }},
        {33174, D, "", "", [](DirectCommand& d) { d.Call(d.hooks.backspace); }},
        {33175, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineLeft); }},
        {33176, D, "", "", [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineUp); }},
        {33192, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineRight); }},
        {33193, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineDown); }},
        {33194, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.shift)
             d.ZoomAtCursor(1.5);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageLeft : ScrollCode::PageUp);
         }},
        {33195, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.shift)
             d.ZoomAtCursor(0.666);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageRight : ScrollCode::PageDown);
         }},
        {33196, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.control)
             d.view.SetScrollPositions(0, d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Top);
         }},
        {33197, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.control)
             d.view.SetScrollPositions(d.view.ScrollWidth(), d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Bottom);
         }},
        {33198, D, "", "Enlarge working area",
         [](DirectCommand& d) {
           if (d.hooks.enlargeWorkingArea) d.hooks.enlargeWorkingArea(50.0);
           d.view.ZoomByFactor(1.5, false);
         }},
        {33202, D, "", "Zoom to raster resolution", [](DirectCommand& d) { d.Call(d.hooks.zoomToRasterResolution); }},
        {33206, D, "", "Show Raster background", [](DirectCommand& d) { d.Toggle(d.view.rasterShown); }},
        {33208, D, "", "Set line color of background Image...",
         [](DirectCommand& d) { d.Call(d.hooks.chooseRasterColour); }},
        {33210, D, "", "Grid Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::GridSnap);
           if (d.view.Snap().gridSnapOn) d.commands.rasterSnap = 0;
         }},
        {33211, D, "", "Polar Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Polar);
           d.view.RedrawDrawing(true);
         }},
        {33227, W, "REDO", "Redo\tCtrl+Y"},
        {33233, W, "COPYCLIP", "Copy\tCtrl+C"},
        {33234, W, "PASTECLIP", "Paste\tCtrl+V"},
        {33235, W, "CUTCLIP", "Cut\tCtrl+X"},
        {33236, W, "COPYBASE", "Copy with Base Point"},
        {33238, W, "COPY", "Copy"},
        {33239, W, "MIRROR", "Mirror"},
        {33260, W, "AI_SELLAST", "Select last modified objects"},
        {33571, W, "PASTEORIG", "Paste to Original Coordinates"},
        {33586, W, "WPOLYGON", "Select all objects included in polygon"},
        {33682, D, "", "Previous",
         [](DirectCommand& d) {
           if (!d.view.History().IsEmpty()) d.view.ZoomPrevious();
         }},
        {33683, D, "", "Synchronize multiple views",
         [](DirectCommand& d) { d.drawing.synchroniseViews = d.drawing.synchroniseViews ? 0 : 1; }},
        {33688, W, "REGEN", "Regenerate"},
        {33742, D, "", "Colors....", [](DirectCommand& d) { d.Call(d.hooks.colorsManager); }},
        {33749, D, "", "Layers....", [](DirectCommand& d) { d.Call(d.hooks.layersManager); }},
        {33756, D, "", "Ortho Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Ortho);
           d.view.RedrawDrawing(true);
         }},
        {33757, D, "", "Enable Object snap", [](DirectCommand& d) { d.view.ToggleMode(DraftingMode::ObjectSnap); }},
        {33758, D, "", "Node", [](DirectCommand& d) { d.ToggleSnapMode(kSnapNode); }},
        {33788, D, "", "End Point", [](DirectCommand& d) { d.ToggleSnapMode(kSnapEnd); }},
        {33794, T, "ZOOM D", "Dynamic"},
        {33810, D, "", "Apply Lineweight",
         [](DirectCommand& d) {
           d.view.Snap().applyLineweights = d.view.ApplyLineweights() ? 0 : 1;
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {33811, W, "CPOLYGON", "Select all objects included or clipped by polygon"},
        {33818, D, "", "Show editing Cursor Tooltip",
         [](DirectCommand& d) {
           TheCadCamSettings().showCursorTooltip = TheCadCamSettings().showCursorTooltip ? 0 : 1;
           d.Redraw();
         }},
        {33819, D, "", "Render Hatches",
         [](DirectCommand& d) {
           d.Call(d.hooks.toggleHatchRendering);
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {33820, D, "", "Show Coordinate Origin", [](DirectCommand& d) { d.Toggle(d.view.originShown); }},
        {33823, W, "AI_SELALL_AL", "Select all objects in current Layer"},
        {33848, T, "MOVE", "Move"},
        {33857, T, "ROTATE", "Rotate"},
        {33862, T, "SCALE", "Scale"},
        {33882, D, "", "Smart Polar Snap!",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::SmartPolar);
           d.view.RedrawDrawing(true);
         }},
        {33894, T, "DIST", "Distance"},
        {33895, T, "ID", "ID Point"},
        {33896, T, "AREA", "Area"},
        {33976, T, "MOVE_UCS_ORIGIN", "Move Coordinate Origin"},
        {34042, D, "", "Show current print area", [](DirectCommand& d) { d.Toggle(d.view.printAreaShown); }},
        {34045, D, "", "Show tiling grid for current printing",
         [](DirectCommand& d) {
           d.view.tilingShown = !d.view.tilingShown;
           if (d.view.tilingShown) d.view.printAreaShown = true;
           d.Redraw();
         }},
        {34046, T, "LAYOUT", "Modify current Printing layout"},
        {34061, T, "OPTIONS", "Options...."},
        {34071, T, "PROPERTY", "Properties...."},
        {34073, D, "", "Remove background Image",
         [](DirectCommand& d) {
           d.drawing.ClearBackground();
           d.Redraw();
         }},
        {57603, D, "", "Save\tCtrl+S", [](DirectCommand& d) { d.Call(d.hooks.save); }},
        {57604, D, "", "Save As...", [](DirectCommand& d) { d.Call(d.hooks.saveAs); }},
        {57606, D, "", "Print Setup...",
         [](DirectCommand& d) {
           d.Call(d.hooks.printSetup);
           d.Redraw();
         }},
        {57607, D, "", "Print...", [](DirectCommand& d) { d.Call(d.hooks.print); }},
        {57609, D, "", "Print Preview", [](DirectCommand& d) { d.Call(d.hooks.printPreview); }},
        {57670, D, "", "",
         [](DirectCommand& d) {
           if (d.hooks.help)
             d.hooks.help(d.Running() ? "::/ACR." + d.commands.lastCommandWord + ".htm" : std::string());
         }},
        {33693, D, "", "Show Main Toolbar", RunToolbar},
        {33716, D, "", "Show Modify Toolbar", RunToolbar},
        {33728, D, "", "Show Snap Toolbar", RunToolbar},
        {33747, D, "", "Show Format Toolbar", RunToolbar},
        {33692, D, "", "Customize Main Toolbar", RunToolbar},
        {33717, D, "", "Customize Modify Toolbar", RunToolbar},
        {33729, D, "", "Customize Snap Toolbar", RunToolbar},
        {33748, D, "", "Customize Format Toolbar", RunToolbar},
        {tid::kMenuLineweights, T, "LWEIGHT", "", nullptr, tid::kMenuLineweights},
    };
    std::sort(v.begin(), v.end(), [](const ViewCommand& a, const ViewCommand& b) { return a.id < b.id; });
    return v;
  }();
  return commands;
}

const ViewCommand* FindViewCommand(int id) {
  const auto& all = ViewCommands();
  const auto it = std::lower_bound(all.begin(), all.end(), id, [](const ViewCommand& c, int v) { return c.id < v; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

std::string MenuCaption(const ViewCommand& command, const KeyShortcutTable& keys) {
  const std::string caption = command.captionText ? platform::LoadText(command.captionText) : command.caption;
  const size_t tab = caption.find('\t');
  const std::string text = caption.substr(0, tab);
  std::string key = keys.KeyFor(command.word);
  if (key.empty() && tab != std::string::npos) key = caption.substr(tab + 1);
  return key.empty() ? text : text + '\t' + key;
}

int ToolbarOfCommand(int id, bool* customise) {
  for (const ToolbarCommand& t : kToolbarCommands)
    if (t.id == id) {
      if (customise) *customise = t.customise;
      return t.toolbar;
    }
  return 0;
}

bool ViewCommandRunner::Run(int id, ViewKeys keys) {
  const ViewCommand* command = FindViewCommand(id);
  if (!command) return false;
  switch (command->how) {
    case ViewHandOver::Word:
      // The polygon selections give the typed text back when they end.
      if (id == 33586 || id == 33811) rememberedInput = commands_.Pane().GetTypedText();
      commands_.ParseCommand(command->word, 1);
      break;
    case ViewHandOver::TypedWord:
      commands_.RunCommandText(command->word);
      break;
    case ViewHandOver::Direct:
      RunDirect(*command, keys);
      break;
  }
  return true;
}

void ViewCommandRunner::DraftingBarChanged() {
  if (hooks.refreshDraftingBar) hooks.refreshDraftingBar();
  else if (view_.refreshDraftingBar) view_.refreshDraftingBar();
}

void ViewCommandRunner::ToggleSnapMode(int bit) {
  view_.Snap().objectSnapModes ^= bit;
  view_.defaultSnapModes = view_.Snap().objectSnapModes;
  DraftingBarChanged();
}

void ViewCommandRunner::RunDirect(const ViewCommand& command, ViewKeys keys) {
  if (!command.run) return;
  DirectCommand d{*this, view_, commands_, hooks, view_.GetViewDrawing(), keys, command.id};
  command.run(d);
}

void ViewCommandRunner::State(int id, int& enabled, int& checked) const {
  enabled = checked = -1;
  if (commandState) commandState(id, enabled, checked);
  if (id == 34042) checked = view_.printAreaShown ? 1 : 0;
  if (id == 34045) checked = view_.tilingShown ? 1 : 0;
}

// ---------------------------------------------------------------- keywords

bool CDrawingCommands::RunDialogWord(const std::string& word) {
  const auto endWithPrompt = [&] { EndCommand(false, true, false, true); };
  if (word == "REGEN") {
    if (CQvxCurves* c = host_.Drawing().GetCollection()) c->RegenerateAll();
    host_.RefreshFormatCombos();
    endWithPrompt();
  } else if (word == "COLOR") {
    host_.ChooseCurrentColor();
    endWithPrompt();
  } else if (word == "LAYER") {
    host_.OpenLayersManager();
    endWithPrompt();
  } else if (word == "LAYOUT") {
    host_.OpenPrintLayout();
  } else if (word == "OPTIONS") {
    host_.OpenOptions();
  } else if (word == "PROPERTY") {
    // The dialog's result is written; the command line then asks again.
    if (CountSelected() > 0) host_.ShowProperties();
    endWithPrompt();
  } else if (word == "FULL_UNDO_SCRIPT") {
    AskOnOff(Shell().FullUndoScriptSwitch());
  } else {
    return false;
  }
  return true;
}

}  // namespace drawing_view
