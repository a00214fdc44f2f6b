#include "drawing_view/view_commands.h"

#include <algorithm>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/view_shell.h"
#include "platform/command_ids.h"
#include "platform/string_table.h"

namespace cid = platform::command_id;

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
    {cid::kCustomizeMainToolbar, 278, true}, {cid::kShowMainToolbar, 278, false},
    {cid::kShowModifyToolbar, 294, false},   {cid::kCustomizeModifyToolbar, 294, true},
    {cid::kShowSnapToolbar, 295, false},     {cid::kCustomizeSnapToolbar, 295, true},
    {cid::kShowFormatToolbar, 325, false},   {cid::kCustomizeFormatToolbar, 325, true},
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

std::string HelpTopicForWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
  return plain ? "::/ACR." + word + ".htm" : std::string();
}

const std::vector<ViewCommand>& ViewCommands() {
  static const std::vector<ViewCommand> commands = [] {
    std::vector<ViewCommand> v = {
        {cid::kZoomIn, D, "", "Zoom +\t+", [](DirectCommand& d) { d.view.ZoomByFactor(1.5, false); }},
        {cid::kZoomOut, D, "", "Zoom -\t-", [](DirectCommand& d) { d.view.ZoomByFactor(0.666, false); }},
        {cid::kRedraw, D, "", "Redraw", [](DirectCommand& d) { d.Redraw(); }},
        {cid::kZoomExtents, D, "", "Extents", [](DirectCommand& d) { d.view.ZoomExtentsOfDrawing(); }},
        {cid::kCloseWindow, D, "", "Close", [](DirectCommand& d) { d.Call(d.hooks.closeWindow); }},
        {cid::kZoomWindow, D, "", "Zoom Window",
         [](DirectCommand& d) {
           const bool wasRunning = d.Running();
           if (wasRunning) d.commands.BeginTransparentCommand();
           d.commands.commandCode = kCodeZoomWindow;
           d.commands.BeginCommandStep(1, tid::kZoomWindowFirstCorner, false);
           d.view.RedrawDrawing(!wasRunning);
         }},
        {cid::kShowCadObjects, D, "", "Show CAD objects", [](DirectCommand& d) { d.Toggle(d.view.cadObjectsShown); }},
        {cid::kSelectNone, W, "AI_SELNONE", "Unselect all"},
        {cid::kSelectAll, W, "AI_SELALL", "Select all"},
        {cid::kToggleSelection, W, "AI_SELINV", "Toggle selection"},
        {cid::kErase, W, "ERASE", "Erase\tCanc"},
        {cid::kUndo, T, "U", "Undo\tCtrl+Z"},
        {cid::kEnterKey, D, "", "",
         [](DirectCommand& d) {
           if (d.hooks.executeCommandLine)
             d.hooks.executeCommandLine();
           else
             d.commands.ExecuteCommandLine();
         }},
        {cid::kEscapeKey, D, "", "",
         [](DirectCommand& d) {
           if (d.hooks.cancelCommand)
             d.hooks.cancelCommand();
           else
             d.commands.CancelCommand(true);
         }},
        {cid::kExportDxf, D, "", "Export to DXF...", [](DirectCommand& d) { d.Call(d.hooks.exportDxf); }},
        {cid::kShowGrid, D, "", "Show Grid",
         [](DirectCommand& d) {
           d.view.SetGridShown(!d.view.GridShown());
           d.Redraw();
         }},
        {cid::kSnapVertex, D, "", "Vertex", [](DirectCommand& d) { d.ToggleSnapMode(kSnapVertex); }},
        {cid::kSnapMidPoint, D, "", "Mid Point", [](DirectCommand& d) { d.ToggleSnapMode(kSnapMid); }},
        {cid::kSnapNearest, D, "", "Nearest", [](DirectCommand& d) { d.ToggleSnapMode(kSnapNearest); }},
        {cid::kSnapNone, D, "", "None",
         [](DirectCommand& d) {
           ViewSnapSettings& s = d.view.Snap();
           s.objectSnapModes = d.view.defaultSnapModes = 0;
           s.gridSnapOn = s.polarOn = s.smartPolarOn = s.orthoOn = s.distanceSnapOn = 0;
           d.commands.rasterSnap = 0;
           d.DraftingBarChanged();
         }},
        {cid::kBackspaceKey, D, "", "", [](DirectCommand& d) { d.Call(d.hooks.backspace); }},
        {cid::kLeftKey, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineLeft); }},
        {cid::kUpKey, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineUp); }},
        {cid::kRightKey, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineRight); }},
        {cid::kDownKey, D, "", "",
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineDown); }},
        {cid::kPageUpKey, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.shift)
             d.ZoomAtCursor(1.5);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageLeft : ScrollCode::PageUp);
         }},
        {cid::kPageDownKey, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.shift)
             d.ZoomAtCursor(0.666);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageRight : ScrollCode::PageDown);
         }},
        {cid::kHomeKey, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.control)
             d.view.SetScrollPositions(0, d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Top);
         }},
        {cid::kEndKey, D, "", "",
         [](DirectCommand& d) {
           if (d.keys.control)
             d.view.SetScrollPositions(d.view.ScrollWidth(), d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Bottom);
         }},
        {cid::kEnlargeWorkingArea, D, "", "Enlarge working area",
         [](DirectCommand& d) {
           if (d.hooks.enlargeWorkingArea) d.hooks.enlargeWorkingArea(50.0);
           d.view.ZoomByFactor(1.5, false);
         }},
        {cid::kZoomToRasterResolution, D, "", "Zoom to raster resolution",
         [](DirectCommand& d) { d.Call(d.hooks.zoomToRasterResolution); }},
        {cid::kShowRaster, D, "", "Show Raster background", [](DirectCommand& d) { d.Toggle(d.view.rasterShown); }},
        {cid::kRasterLineColour, D, "", "Set line color of background Image...",
         [](DirectCommand& d) { d.Call(d.hooks.chooseRasterColour); }},
        {cid::kGridSnap, D, "", "Grid Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::GridSnap);
           if (d.view.Snap().gridSnapOn) d.commands.rasterSnap = 0;
         }},
        {cid::kPolarSnap, D, "", "Polar Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Polar);
           d.view.RedrawDrawing(true);
         }},
        {cid::kRedo, W, "REDO", "Redo\tCtrl+Y"},
        {cid::kCopyClip, W, "COPYCLIP", "Copy\tCtrl+C"},
        {cid::kPasteClip, W, "PASTECLIP", "Paste\tCtrl+V"},
        {cid::kCutClip, W, "CUTCLIP", "Cut\tCtrl+X"},
        {cid::kCopyWithBasePoint, W, "COPYBASE", "Copy with Base Point"},
        {cid::kCopy, W, "COPY", "Copy"},
        {cid::kMirror, W, "MIRROR", "Mirror"},
        {cid::kSelectLastModified, W, "AI_SELLAST", "Select last modified objects"},
        {cid::kPasteToOriginal, W, "PASTEORIG", "Paste to Original Coordinates"},
        {cid::kSelectInWindowPolygon, W, "WPOLYGON", "Select all objects included in polygon"},
        {cid::kZoomPrevious, D, "", "Previous",
         [](DirectCommand& d) {
           if (!d.view.History().IsEmpty()) d.view.ZoomPrevious();
         }},
        {cid::kSynchroniseViews, D, "", "Synchronize multiple views",
         [](DirectCommand& d) { d.drawing.synchroniseViews = d.drawing.synchroniseViews ? 0 : 1; }},
        {cid::kRegenerate, W, "REGEN", "Regenerate"},
        {cid::kColoursManager, D, "", "Colors....", [](DirectCommand& d) { d.Call(d.hooks.colorsManager); }},
        {cid::kLayersManager, D, "", "Layers....", [](DirectCommand& d) { d.Call(d.hooks.layersManager); }},
        {cid::kOrthoSnap, D, "", "Ortho Snap",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Ortho);
           d.view.RedrawDrawing(true);
         }},
        {cid::kObjectSnap, D, "", "Enable Object snap",
         [](DirectCommand& d) { d.view.ToggleMode(DraftingMode::ObjectSnap); }},
        {cid::kSnapNode, D, "", "Node", [](DirectCommand& d) { d.ToggleSnapMode(kSnapNode); }},
        {cid::kSnapEndPoint, D, "", "End Point", [](DirectCommand& d) { d.ToggleSnapMode(kSnapEnd); }},
        {cid::kZoomDynamic, T, "ZOOM D", "Dynamic"},
        {cid::kApplyLineweight, D, "", "Apply Lineweight",
         [](DirectCommand& d) {
           d.view.Snap().applyLineweights = d.view.ApplyLineweights() ? 0 : 1;
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {cid::kSelectInCrossingPolygon, W, "CPOLYGON", "Select all objects included or clipped by polygon"},
        {cid::kShowCursorTooltip, D, "", "Show editing Cursor Tooltip",
         [](DirectCommand& d) {
           TheCadCamSettings().showCursorTooltip = TheCadCamSettings().showCursorTooltip ? 0 : 1;
           d.Redraw();
         }},
        {cid::kRenderHatches, D, "", "Render Hatches",
         [](DirectCommand& d) {
           d.Call(d.hooks.toggleHatchRendering);
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {cid::kShowCoordinateOrigin, D, "", "Show Coordinate Origin",
         [](DirectCommand& d) { d.Toggle(d.view.originShown); }},
        {cid::kSelectAllInLayer, W, "AI_SELALL_AL", "Select all objects in current Layer"},
        {cid::kMove, T, "MOVE", "Move"},
        {cid::kRotate, T, "ROTATE", "Rotate"},
        {cid::kScale, T, "SCALE", "Scale"},
        {cid::kSmartPolarSnap, D, "", "Smart Polar Snap!",
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::SmartPolar);
           d.view.RedrawDrawing(true);
         }},
        {cid::kDistance, T, "DIST", "Distance"},
        {cid::kIdPoint, T, "ID", "ID Point"},
        {cid::kArea, T, "AREA", "Area"},
        {cid::kMoveUcsOrigin, T, "MOVE_UCS_ORIGIN", "Move Coordinate Origin"},
        {cid::kShowPrintArea, D, "", "Show current print area",
         [](DirectCommand& d) { d.Toggle(d.view.printAreaShown); }},
        {cid::kShowPrintTiling, D, "", "Show tiling grid for current printing",
         [](DirectCommand& d) {
           d.view.tilingShown = !d.view.tilingShown;
           if (d.view.tilingShown) d.view.printAreaShown = true;
           d.Redraw();
         }},
        {cid::kPrintLayout, T, "LAYOUT", "Modify current Printing layout"},
        {cid::kOptions, T, "OPTIONS", "Options...."},
        {cid::kProperties, T, "PROPERTY", "Properties...."},
        {cid::kRemoveRaster, D, "", "Remove background Image",
         [](DirectCommand& d) {
           d.drawing.ClearBackground();
           d.Redraw();
         }},
        {cid::kSave, D, "", "Save\tCtrl+S", [](DirectCommand& d) { d.Call(d.hooks.save); }},
        {cid::kSaveAs, D, "", "Save As...", [](DirectCommand& d) { d.Call(d.hooks.saveAs); }},
        {cid::kPrintSetup, D, "", "Print Setup...",
         [](DirectCommand& d) {
           d.Call(d.hooks.printSetup);
           d.Redraw();
         }},
        {cid::kPrint, D, "", "Print...", [](DirectCommand& d) { d.Call(d.hooks.print); }},
        {cid::kPrintPreview, D, "", "Print Preview", [](DirectCommand& d) { d.Call(d.hooks.printPreview); }},
        {cid::kHelp, D, "", "",
         [](DirectCommand& d) {
      if (d.hooks.help) d.hooks.help(d.Running() ? HelpTopicForWord(d.commands.lastCommandWord) : std::string());
         }},
        {cid::kShowMainToolbar, D, "", "Show Main Toolbar", RunToolbar},
        {cid::kShowModifyToolbar, D, "", "Show Modify Toolbar", RunToolbar},
        {cid::kShowSnapToolbar, D, "", "Show Snap Toolbar", RunToolbar},
        {cid::kShowFormatToolbar, D, "", "Show Format Toolbar", RunToolbar},
        {cid::kCustomizeMainToolbar, D, "", "Customize Main Toolbar", RunToolbar},
        {cid::kCustomizeModifyToolbar, D, "", "Customize Modify Toolbar", RunToolbar},
        {cid::kCustomizeSnapToolbar, D, "", "Customize Snap Toolbar", RunToolbar},
        {cid::kCustomizeFormatToolbar, D, "", "Customize Format Toolbar", RunToolbar},
        {cid::kLineweightsManager, T, "LWEIGHT", "", nullptr, tid::kMenuLineweights},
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
      if (id == cid::kSelectInWindowPolygon || id == cid::kSelectInCrossingPolygon)
        rememberedInput = commands_.Pane().GetTypedText();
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
  if (id == cid::kShowPrintArea) checked = view_.printAreaShown ? 1 : 0;
  if (id == cid::kShowPrintTiling) checked = view_.tilingShown ? 1 : 0;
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
