#include "drawing_view/view_commands.h"

#include <algorithm>

#include "drawing_view/drawing_commands.h"
#include "drawing_view/interactive_view.h"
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

}  // namespace

const std::vector<ViewCommand>& ViewCommands() {
  static const std::vector<ViewCommand> commands = [] {
    std::vector<ViewCommand> v = {
        {32807, D, "", "Zoom +\t+"},
        {32808, D, "", "Zoom -\t-"},
        {32810, D, "", "Redraw"},
        {32817, D, "", "Extents"},
        {32859, D, "", "Close"},
        {33142, D, "", "Zoom Window"},
        {33143, D, "", "Show CAD objects"},
        {33147, W, "AI_SELNONE", "Unselect all"},
        {33148, W, "AI_SELALL", "Select all"},
        {33149, W, "AI_SELINV", "Toggle selection"},
        {33150, W, "ERASE", "Erase\tCanc"},
        {33152, T, "U", "Undo\tCtrl+Z"},
        {33153, D, "", ""},
        {33154, D, "", ""},
        {33155, D, "", "Export to DXF..."},
        {33156, D, "", "Show Grid"},
        {33158, D, "", "Vertex"},
        {33159, D, "", "Mid Point"},
        {33165, D, "", "Nearest"},
        {33166, D, "", "None"},
        {33174, D, "", ""},
        {33175, D, "", ""},
        {33176, D, "", ""},
        {33192, D, "", ""},
        {33193, D, "", ""},
        {33194, D, "", ""},
        {33195, D, "", ""},
        {33196, D, "", ""},
        {33197, D, "", ""},
        {33198, D, "", "Enlarge working area"},
        {33202, D, "", "Zoom to raster resolution"},
        {33206, D, "", "Show Raster background"},
        {33208, D, "", "Set line color of background Image..."},
        {33210, D, "", "Grid Snap"},
        {33211, D, "", "Polar Snap"},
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
        {33682, D, "", "Previous"},
        {33683, D, "", "Synchronize multiple views"},
        {33688, W, "REGEN", "Regenerate"},
        {33742, D, "", "Colors...."},
        {33749, D, "", "Layers...."},
        {33756, D, "", "Ortho Snap"},
        {33757, D, "", "Enable Object snap"},
        {33758, D, "", "Node"},
        {33788, D, "", "End Point"},
        {33794, T, "ZOOM D", "Dynamic"},
        {33810, D, "", "Apply Lineweight"},
        {33811, W, "CPOLYGON", "Select all objects included or clipped by polygon"},
        {33818, D, "", "Show editing Cursor Tooltip"},
        {33819, D, "", "Render Hatches"},
        {33820, D, "", "Show Coordinate Origin"},
        {33823, W, "AI_SELALL_AL", "Select all objects in current Layer"},
        {33848, T, "MOVE", "Move"},
        {33857, T, "ROTATE", "Rotate"},
        {33862, T, "SCALE", "Scale"},
        {33882, D, "", "Smart Polar Snap!"},
        {33894, T, "DIST", "Distance"},
        {33895, T, "ID", "ID Point"},
        {33896, T, "AREA", "Area"},
        {33976, T, "MOVE_UCS_ORIGIN", "Move Coordinate Origin"},
        {34042, D, "", "Show current print area"},
        {34045, D, "", "Show tiling grid for current printing"},
        {34046, T, "LAYOUT", "Modify current Printing layout"},
        {34061, T, "OPTIONS", "Options...."},
        {34071, T, "PROPERTY", "Properties...."},
        {34073, D, "", "Remove background Image"},
        {57603, D, "", "Save\tCtrl+S"},
        {57604, D, "", "Save As..."},
        {57606, D, "", "Print Setup..."},
        {57607, D, "", "Print..."},
        {57609, D, "", "Print Preview"},
        {57670, D, "", ""},
        {33693, D, "", "Show Main Toolbar"},
        {33716, D, "", "Show Modify Toolbar"},
        {33728, D, "", "Show Snap Toolbar"},
        {33747, D, "", "Show Format Toolbar"},
        {33692, D, "", "Customize Main Toolbar"},
        {33717, D, "", "Customize Modify Toolbar"},
        {33729, D, "", "Customize Snap Toolbar"},
        {33748, D, "", "Customize Format Toolbar"},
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
      RunDirect(id, keys);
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

void ViewCommandRunner::RunDirect(int id, ViewKeys keys) {
  CCadDrawing& drawing = view_.GetViewDrawing();
  const auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  const auto redraw = [&] { view_.RedrawDrawing(false); };
  const auto toggle = [&](bool& flag) {
    flag = !flag;
    redraw();
  };
  const auto zoomAtCursor = [&](double factor) { view_.ZoomByFactor(factor, true, view_.cursorX, view_.cursorY); };
  const auto scroll = [&](ScrollCode code) { view_.OnScroll(code); };
  const auto running = [&] { return commands_.commandCode != kCodeNone || commands_.state != 0; };

  bool customise = false;
  if (const int toolbar = ToolbarOfCommand(id, &customise)) {
    if (hooks.toolbar) hooks.toolbar(toolbar, customise);
    return;
  }
  switch (id) {
    case 32807: view_.ZoomByFactor(1.5, false); break;
    case 32808: view_.ZoomByFactor(0.666, false); break;
    case 32810: redraw(); break;
    case 32817: view_.ZoomExtentsOfDrawing(); break;
    case 32859: call(hooks.closeWindow); break;
    case 33142: {
      const bool wasRunning = running();
      if (wasRunning) commands_.BeginTransparentCommand();
      commands_.commandCode = kCodeZoomWindow;
      commands_.BeginCommandStep(1, tid::kZoomWindowFirstCorner, false);
      view_.RedrawDrawing(!wasRunning);
      break;
    }
    case 33143: toggle(view_.cadObjectsShown); break;
    case 33153:
      if (hooks.executeCommandLine) hooks.executeCommandLine();
      else commands_.ExecuteCommandLine();
      break;
    case 33154:
      if (hooks.cancelCommand) hooks.cancelCommand();
      else commands_.CancelCommand(true);
      break;
    case 33155: call(hooks.exportDxf); break;
    case 33156:
      view_.SetGridShown(!view_.GridShown());
      redraw();
      break;
    case 33158: ToggleSnapMode(kSnapVertex); break;
    case 33159: ToggleSnapMode(kSnapMid); break;
    case 33165: ToggleSnapMode(kSnapNearest); break;
    case 33758: ToggleSnapMode(kSnapNode); break;
    case 33788: ToggleSnapMode(kSnapEnd); break;
    case 33166: {
      ViewSnapSettings& s = view_.Snap();
      s.objectSnapModes = view_.defaultSnapModes = 0;
      s.gridSnapOn = s.polarOn = s.smartPolarOn = s.orthoOn = s.distanceSnapOn = 0;
      commands_.rasterSnap = 0;
      DraftingBarChanged();
      break;
    }
    case 33174: call(hooks.backspace); break;
    case 33175: keys.shift ? zoomAtCursor(0.91) : scroll(ScrollCode::LineLeft); break;
    case 33176: keys.shift ? zoomAtCursor(1.1) : scroll(ScrollCode::LineUp); break;
    case 33192: keys.shift ? zoomAtCursor(1.1) : scroll(ScrollCode::LineRight); break;
    case 33193: keys.shift ? zoomAtCursor(0.91) : scroll(ScrollCode::LineDown); break;
    case 33194:
      if (keys.shift) zoomAtCursor(1.5);
      else scroll(keys.control ? ScrollCode::PageLeft : ScrollCode::PageUp);
      break;
    case 33195:
      if (keys.shift) zoomAtCursor(0.666);
      else scroll(keys.control ? ScrollCode::PageRight : ScrollCode::PageDown);
      break;
    case 33196:
      if (keys.control) view_.SetScrollPositions(0, view_.ScrollY(), true);
      else scroll(ScrollCode::Top);
      break;
    case 33197:
      if (keys.control) view_.SetScrollPositions(view_.ScrollWidth(), view_.ScrollY(), true);
      else scroll(ScrollCode::Bottom);
      break;
    case 33198:
      if (hooks.enlargeWorkingArea) hooks.enlargeWorkingArea(50.0);
      view_.ZoomByFactor(1.5, false);
      break;
    case 33202: call(hooks.zoomToRasterResolution); break;
    case 33206: toggle(view_.rasterShown); break;
    case 33208: call(hooks.chooseRasterColour); break;
    case 33210:
      view_.ToggleMode(DraftingMode::GridSnap);
      if (view_.Snap().gridSnapOn) commands_.rasterSnap = 0;
      break;
    case 33211:
      view_.ToggleMode(DraftingMode::Polar);
      view_.RedrawDrawing(true);
      break;
    case 33756:
      view_.ToggleMode(DraftingMode::Ortho);
      view_.RedrawDrawing(true);
      break;
    case 33882:
      view_.ToggleMode(DraftingMode::SmartPolar);
      view_.RedrawDrawing(true);
      break;
    case 33757:
      view_.ToggleMode(DraftingMode::ObjectSnap);
      break;
    case 33682:
      if (!view_.History().IsEmpty()) view_.ZoomPrevious();
      break;
    case 33683: drawing.synchroniseViews = drawing.synchroniseViews ? 0 : 1; break;
    case 33742: call(hooks.colorsManager); break;
    case 33749: call(hooks.layersManager); break;
    case 33810:
      view_.Snap().applyLineweights = view_.ApplyLineweights() ? 0 : 1;
      DraftingBarChanged();
      redraw();
      break;
    case 33818:
      TheCadCamSettings().showCursorTooltip = TheCadCamSettings().showCursorTooltip ? 0 : 1;
      redraw();
      break;
    case 33819:
      call(hooks.toggleHatchRendering);
      DraftingBarChanged();
      redraw();
      break;
    case 33820: toggle(view_.originShown); break;
    case 34042: toggle(view_.printAreaShown); break;
    case 34045:
      view_.tilingShown = !view_.tilingShown;
      if (view_.tilingShown) view_.printAreaShown = true;
      redraw();
      break;
    case 34073:
      drawing.ClearBackground();
      redraw();
      break;
    case 57606:
      call(hooks.printSetup);
      redraw();
      break;
    case 57603: call(hooks.save); break;
    case 57604: call(hooks.saveAs); break;
    case 57607: call(hooks.print); break;
    case 57609: call(hooks.printPreview); break;
    case 57670:
      if (hooks.help) hooks.help(running() ? "::/ACR." + commands_.lastCommandWord + ".htm" : std::string());
      break;
    default: break;
  }
}

void ViewCommandRunner::State(int id, int& enabled, int& checked) const {
  enabled = checked = -1;
  if (commandState) commandState(id, enabled, checked);
  if (id == 34042) checked = view_.printAreaShown ? 1 : 0;
  if (id == 34045) checked = view_.tilingShown ? 1 : 0;
}

// ---------------------------------------------------------------- keywords

bool CDrawingCommands::ParseDialogWord(const std::string& word) {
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
    if (CountSelected() > 0) host_.ShowProperties();
    else endWithPrompt();
  } else if (word == "FULL_UNDO_SCRIPT") {
    AskOnOff(Shell().FullUndoScriptSwitch());
  } else {
    return false;
  }
  return true;
}

}  // namespace drawing_view
