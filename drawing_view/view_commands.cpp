/*
 * Maps the command ids of menu, toolbars and keys to work. A table sorted by id gives each command
 * either a word for the command line or a function to run on the view. ViewCommandRunner::Run
 * looks the id up, then passes the word to CDrawingCommands or bundles view, command side, hooks
 * and keys into a DirectCommand for the row's function. Work that belongs to the surrounding
 * window goes through hooks, which may be unset. Menu captions come from the same rows, and
 * RunDialogWord carries out several of the words that the rows send.
 */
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

// W and T rows carry a word and no function; D rows carry a function and an empty word.
constexpr ViewHandOver W = ViewHandOver::Word, T = ViewHandOver::TypedWord, D = ViewHandOver::Direct;

// Object-snap mode bits of the menu's snap commands.
constexpr int kSnapEnd = 0x1, kSnapMid = 0x2, kSnapNearest = 0x80, kSnapNode = 0x400, kSnapVertex = 0x1000;

// The show and customise commands of one toolbar share its number, so the flag is what tells them
// apart.
struct ToolbarCommand {
  int id, toolbar;
  bool customise;
};
// A table row that uses RunToolbar needs an entry here too; without one ToolbarOfCommand returns 0
// and the command does nothing.
constexpr ToolbarCommand kToolbarCommands[] = {
    {cid::kCustomizeMainToolbar, 278, true}, {cid::kShowMainToolbar, 278, false},
    {cid::kShowModifyToolbar, 294, false},   {cid::kCustomizeModifyToolbar, 294, true},
    {cid::kShowSnapToolbar, 295, false},     {cid::kCustomizeSnapToolbar, 295, true},
    {cid::kShowFormatToolbar, 325, false},   {cid::kCustomizeFormatToolbar, 325, true},
};

// One function serves all eight toolbar rows, so it works out from d.id which of them was chosen.
void RunToolbar(DirectCommand& d) {
  bool customise = false;
  if (const int toolbar = ToolbarOfCommand(d.id, &customise))
    if (d.hooks.toolbar) d.hooks.toolbar(toolbar, customise);
}

}  // namespace

void DirectCommand::Redraw() { view.RedrawDrawing(false); }

// The flag is flipped before the redraw is requested, so the redraw already finds the new value.
void DirectCommand::Toggle(bool& flag) {
  flag = !flag;
  Redraw();
}

// Keeps the zoom tied to the view's cursor position, unlike the menu's zoom commands, which pass
// false and no point.
void DirectCommand::ZoomAtCursor(double factor) { view.ZoomByFactor(factor, true, view.cursorX, view.cursorY); }

void DirectCommand::Scroll(ScrollCode code) { view.OnScroll(code); }

bool DirectCommand::Running() const { return !commands.Idle(); }

// "MOVE" gives "::/ACR.MOVE.htm", while "ZOOM D" gives an empty topic because of its space, as
// lower-case letters would. The test for an empty word is needed because all_of is true for an
// empty range.
std::string HelpTopicForWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
  return plain ? "::/ACR." + word + ".htm" : std::string();
}

// The table is built and sorted once, on the first call, and not changed afterwards, so pointers
// to its rows stay valid. Ids must be unique, since a lookup finds one row per id. The row
// functions must not capture anything, because run is a plain function pointer.
const std::vector<ViewCommand>& ViewCommands() {
  static const std::vector<ViewCommand> commands = [] {
    std::vector<ViewCommand> v = {
        {cid::kZoomIn, D, "", tid::kViewMenuZoomPlus, [](DirectCommand& d) { d.view.ZoomByFactor(1.5, false); }},
        {cid::kZoomOut, D, "", tid::kViewMenuZoomMinus, [](DirectCommand& d) { d.view.ZoomByFactor(0.666, false); }},
        {cid::kRedraw, D, "", tid::kViewMenuRedraw, [](DirectCommand& d) { d.Redraw(); }},
        {cid::kZoomExtents, D, "", tid::kViewMenuExtents, [](DirectCommand& d) { d.view.ZoomExtentsOfDrawing(); }},
        {cid::kCloseWindow, D, "", tid::kViewMenuClose, [](DirectCommand& d) { d.Call(d.hooks.closeWindow); }},
        {cid::kZoomWindow, D, "", tid::kViewMenuZoomWindow,
         [](DirectCommand& d) {
           // Read before BeginZoomWindow, which may change whether a command is running. The
           // redraw is immediate only when none was running.
           const bool wasRunning = d.Running();
           d.commands.BeginZoomWindow(wasRunning);
           d.view.RedrawDrawing(!wasRunning);
         }},
        {cid::kShowCadObjects, D, "", tid::kViewMenuShowCADObjects, [](DirectCommand& d) { d.Toggle(d.view.cadObjectsShown); }},
        {cid::kSelectNone, W, "AI_SELNONE", tid::kViewMenuUnselectAll},
        {cid::kSelectAll, W, "AI_SELALL", tid::kViewMenuSelectAll},
        {cid::kToggleSelection, W, "AI_SELINV", tid::kViewMenuToggleSelection},
        {cid::kErase, W, "ERASE", tid::kViewMenuErase},
        {cid::kUndo, T, "U", tid::kViewMenuUndo},
        {cid::kEnterKey, D, "", 0,
         [](DirectCommand& d) {
           if (d.hooks.executeCommandLine)
             d.hooks.executeCommandLine();
           else
             d.commands.ExecuteCommandLine();
         }},
        {cid::kEscapeKey, D, "", 0,
         [](DirectCommand& d) {
           if (d.hooks.cancelCommand)
             d.hooks.cancelCommand();
           else
             d.commands.CancelCommand(true);
         }},
        {cid::kExportDxf, D, "", tid::kViewMenuExportToDXF, [](DirectCommand& d) { d.Call(d.hooks.exportDxf); }},
        {cid::kShowGrid, D, "", tid::kViewMenuShowGrid,
         [](DirectCommand& d) {
           d.view.SetGridShown(!d.view.GridShown());
           d.Redraw();
         }},
        {cid::kSnapVertex, D, "", tid::kMenuVertex, [](DirectCommand& d) { d.ToggleSnapMode(kSnapVertex); }},
        {cid::kSnapMidPoint, D, "", tid::kMenuMidPoint, [](DirectCommand& d) { d.ToggleSnapMode(kSnapMid); }},
        {cid::kSnapNearest, D, "", tid::kMenuNearest, [](DirectCommand& d) { d.ToggleSnapMode(kSnapNearest); }},
        {cid::kSnapNone, D, "", tid::kMenuNone,
         [](DirectCommand& d) {
           // Clears the current and the default snap modes together, as ToggleSnapMode also keeps
           // the two equal, then switches off the drafting aids and raster snap before the bar is
           // refreshed.
           ViewSnapSettings& s = d.view.Snap();
           s.objectSnapModes = d.view.defaultSnapModes = 0;
           s.gridSnapOn = s.polarOn = s.smartPolarOn = s.orthoOn = s.distanceSnapOn = 0;
           d.commands.rasterSnap = 0;
           d.DraftingBarChanged();
         }},
        {cid::kBackspaceKey, D, "", 0, [](DirectCommand& d) { d.Call(d.hooks.backspace); }},
        {cid::kLeftKey, D, "", 0,
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineLeft); }},
        {cid::kUpKey, D, "", 0,
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineUp); }},
        {cid::kRightKey, D, "", 0,
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(1.1) : d.Scroll(ScrollCode::LineRight); }},
        {cid::kDownKey, D, "", 0,
         [](DirectCommand& d) { d.keys.shift ? d.ZoomAtCursor(0.91) : d.Scroll(ScrollCode::LineDown); }},
        {cid::kPageUpKey, D, "", 0,
         [](DirectCommand& d) {
           // Shift wins over Control: with both held the key zooms. The factors of Page Up and
           // Page Down nearly cancel out, as 1.5 times 0.666 is 0.999.
           if (d.keys.shift)
             d.ZoomAtCursor(1.5);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageLeft : ScrollCode::PageUp);
         }},
        {cid::kPageDownKey, D, "", 0,
         [](DirectCommand& d) {
           if (d.keys.shift)
             d.ZoomAtCursor(0.666);
           else
             d.Scroll(d.keys.control ? ScrollCode::PageRight : ScrollCode::PageDown);
         }},
        {cid::kHomeKey, D, "", 0,
         [](DirectCommand& d) {
           // With Control only the horizontal position changes; the present ScrollY is passed back
           // so the height stays.
           if (d.keys.control)
             d.view.SetScrollPositions(0, d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Top);
         }},
        {cid::kEndKey, D, "", 0,
         [](DirectCommand& d) {
           if (d.keys.control)
             d.view.SetScrollPositions(d.view.ScrollWidth(), d.view.ScrollY(), true);
           else
             d.Scroll(ScrollCode::Bottom);
         }},
        {cid::kEnlargeWorkingArea, D, "", tid::kViewMenuEnlargeWorkingArea,
         [](DirectCommand& d) {
           // The zoom runs whether or not the hook is set; only the enlargement depends on it.
           if (d.hooks.enlargeWorkingArea) d.hooks.enlargeWorkingArea(50.0);
           d.view.ZoomByFactor(1.5, false);
         }},
        {cid::kZoomToRasterResolution, D, "", tid::kViewMenuZoomToRasterResolution,
         [](DirectCommand& d) { d.Call(d.hooks.zoomToRasterResolution); }},
        {cid::kShowRaster, D, "", tid::kViewMenuShowRasterBackground, [](DirectCommand& d) { d.Toggle(d.view.rasterShown); }},
        {cid::kRasterLineColour, D, "", tid::kViewMenuSetLineColorOfBackgroundImage,
         [](DirectCommand& d) { d.Call(d.hooks.chooseRasterColour); }},
        {cid::kGridSnap, D, "", tid::kViewMenuGridSnap,
         [](DirectCommand& d) {
           // The mode is toggled first so that the test reads the new state. Switching grid snap
           // on ends raster snap; switching it off leaves rasterSnap as it was.
           d.view.ToggleMode(DraftingMode::GridSnap);
           if (d.view.Snap().gridSnapOn) d.commands.rasterSnap = 0;
         }},
        {cid::kPolarSnap, D, "", tid::kViewMenuPolarSnap,
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Polar);
           // Asks for the redraw at once, where d.Redraw() would pass false.
           d.view.RedrawDrawing(true);
         }},
        {cid::kRedo, W, "REDO", tid::kViewMenuRedo},
        {cid::kCopyClip, W, "COPYCLIP", tid::kViewMenuCopyClip},
        {cid::kPasteClip, W, "PASTECLIP", tid::kViewMenuPaste},
        {cid::kCutClip, W, "CUTCLIP", tid::kViewMenuCut},
        {cid::kCopyWithBasePoint, W, "COPYBASE", tid::kViewMenuCopyWithBasePoint},
        {cid::kCopy, W, "COPY", tid::kViewMenuCopy},
        {cid::kMirror, W, "MIRROR", tid::kViewMenuMirror},
        {cid::kSelectLastModified, W, "AI_SELLAST", tid::kViewMenuSelectLastModifiedObjects},
        {cid::kPasteToOriginal, W, "PASTEORIG", tid::kViewMenuPasteToOriginalCoordinates},
        {cid::kSelectInWindowPolygon, W, "WPOLYGON", tid::kViewMenuSelectAllObjectsIncludedInPolygon},
        {cid::kZoomPrevious, D, "", tid::kViewMenuPrevious,
         [](DirectCommand& d) {
           // With no earlier view in the history the command does nothing.
           if (!d.view.History().IsEmpty()) d.view.ZoomPrevious();
         }},
        {cid::kSynchroniseViews, D, "", tid::kViewMenuSynchronizeMultipleViews,
         [](DirectCommand& d) { d.drawing.synchroniseViews = d.drawing.synchroniseViews ? 0 : 1; }},
        {cid::kRegenerate, W, "REGEN", tid::kViewMenuRegenerate},
        {cid::kColoursManager, D, "", tid::kViewMenuColors, [](DirectCommand& d) { d.Call(d.hooks.colorsManager); }},
        {cid::kLayersManager, D, "", tid::kViewMenuLayers, [](DirectCommand& d) { d.Call(d.hooks.layersManager); }},
        {cid::kOrthoSnap, D, "", tid::kViewMenuOrthoSnap,
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::Ortho);
           d.view.RedrawDrawing(true);
         }},
        {cid::kObjectSnap, D, "", tid::kMenuEnableObjectSnap,
         [](DirectCommand& d) { d.view.ToggleMode(DraftingMode::ObjectSnap); }},
        {cid::kSnapNode, D, "", tid::kMenuNode, [](DirectCommand& d) { d.ToggleSnapMode(kSnapNode); }},
        {cid::kSnapEndPoint, D, "", tid::kMenuEndPoint, [](DirectCommand& d) { d.ToggleSnapMode(kSnapEnd); }},
        {cid::kZoomDynamic, T, "ZOOM D", tid::kViewMenuDynamic},
        {cid::kApplyLineweight, D, "", tid::kViewMenuApplyLineweight,
         [](DirectCommand& d) {
           // The new value is the opposite of what the view reports through ApplyLineweights(),
           // stored as 0 or 1.
           d.view.Snap().applyLineweights = d.view.ApplyLineweights() ? 0 : 1;
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {cid::kSelectInCrossingPolygon, W, "CPOLYGON", tid::kViewMenuSelectAllObjectsIncludedOrClippedByPolygon},
        {cid::kShowCursorTooltip, D, "", tid::kViewMenuShowEditingCursorTooltip,
         [](DirectCommand& d) {
           // This switch lives in the CAD settings, not in the view, so it is not tied to the view
           // that ran the command.
           TheCadCamSettings().showCursorTooltip = TheCadCamSettings().showCursorTooltip ? 0 : 1;
           d.Redraw();
         }},
        {cid::kRenderHatches, D, "", tid::kViewMenuRenderHatches,
         [](DirectCommand& d) {
           // The hook runs first, so the bar and the redraw come after the switch has changed.
           d.Call(d.hooks.toggleHatchRendering);
           d.DraftingBarChanged();
           d.Redraw();
         }},
        {cid::kShowCoordinateOrigin, D, "", tid::kViewMenuShowCoordinateOrigin,
         [](DirectCommand& d) { d.Toggle(d.view.originShown); }},
        {cid::kSelectAllInLayer, W, "AI_SELALL_AL", tid::kViewMenuSelectAllObjectsInCurrentLayer},
        {cid::kMove, T, "MOVE", tid::kViewMenuMove},
        {cid::kRotate, T, "ROTATE", tid::kViewMenuRotate},
        {cid::kScale, T, "SCALE", tid::kViewMenuScale},
        {cid::kCreateRegion, T, "REGION", tid::kViewMenuCreateRegion},
        {cid::kSmartPolarSnap, D, "", tid::kViewMenuSmartPolarSnap,
         [](DirectCommand& d) {
           d.view.ToggleMode(DraftingMode::SmartPolar);
           d.view.RedrawDrawing(true);
         }},
        {cid::kDistance, T, "DIST", tid::kViewMenuDistance},
        {cid::kIdPoint, T, "ID", tid::kViewMenuIDPoint},
        {cid::kArea, T, "AREA", tid::kViewMenuArea},
        {cid::kMoveUcsOrigin, T, "MOVE_UCS_ORIGIN", tid::kViewMenuMoveCoordinateOrigin},
        {cid::kShowPrintArea, D, "", tid::kViewMenuShowCurrentPrintArea,
         [](DirectCommand& d) { d.Toggle(d.view.printAreaShown); }},
        {cid::kShowPrintTiling, D, "", tid::kViewMenuShowTilingGridForCurrentPrinting,
         [](DirectCommand& d) {
           // Showing the tiling also shows the print area, but hiding it leaves the area shown.
           // Starting with both off, one run turns both on and a second run turns off only the
           // tiling.
           d.view.tilingShown = !d.view.tilingShown;
           if (d.view.tilingShown) d.view.printAreaShown = true;
           d.Redraw();
         }},
        {cid::kPrintLayout, T, "LAYOUT", tid::kViewMenuModifyCurrentPrintingLayout},
        {cid::kOptions, T, "OPTIONS", tid::kViewMenuOptions},
        {cid::kProperties, T, "PROPERTY", tid::kMenuProperties},
        {cid::kRemoveRaster, D, "", tid::kViewMenuRemoveBackgroundImage,
         [](DirectCommand& d) {
           // Clears the background from the drawing itself, whereas kShowRaster only flips whether
           // the view shows it.
           d.drawing.ClearBackground();
           d.Redraw();
         }},
        {cid::kSave, D, "", tid::kViewMenuSave, [](DirectCommand& d) { d.Call(d.hooks.save); }},
        {cid::kSaveAs, D, "", tid::kViewMenuSaveAs, [](DirectCommand& d) { d.Call(d.hooks.saveAs); }},
        {cid::kPrintSetup, D, "", tid::kViewMenuPrintSetup,
         [](DirectCommand& d) {
           d.Call(d.hooks.printSetup);
           d.Redraw();
         }},
        {cid::kPrint, D, "", tid::kViewMenuPrint, [](DirectCommand& d) { d.Call(d.hooks.print); }},
        {cid::kPrintPreview, D, "", tid::kViewMenuPrintPreview, [](DirectCommand& d) { d.Call(d.hooks.printPreview); }},
        {cid::kHelp, D, "", 0,
         [](DirectCommand& d) {
           // Objects being selected for a command are part of that command.
           const CDrawingCommands& c = d.commands;
           // A running command decides the topic first; otherwise the command that objects are
           // being selected for does. Picking objects for a pending "MOVE" therefore opens the
           // page of MOVE. With neither, the word is empty and so is the topic.
           const bool selecting = c.SelectingForCommand() && !c.pendingCommandWord.empty();
           const std::string word = d.Running() ? c.lastCommandWord : selecting ? c.pendingCommandWord : std::string();
           if (d.hooks.help) d.hooks.help(HelpTopicForWord(word));
         }},
        {cid::kShowMainToolbar, D, "", tid::kViewMenuShowMainToolbar, RunToolbar},
        {cid::kShowModifyToolbar, D, "", tid::kViewMenuShowModifyToolbar, RunToolbar},
        {cid::kShowSnapToolbar, D, "", tid::kViewMenuShowSnapToolbar, RunToolbar},
        {cid::kShowFormatToolbar, D, "", tid::kViewMenuShowFormatToolbar, RunToolbar},
        {cid::kCustomizeMainToolbar, D, "", tid::kViewMenuCustomizeMainToolbar, RunToolbar},
        {cid::kCustomizeModifyToolbar, D, "", tid::kViewMenuCustomizeModifyToolbar, RunToolbar},
        {cid::kCustomizeSnapToolbar, D, "", tid::kViewMenuCustomizeSnapToolbar, RunToolbar},
        {cid::kCustomizeFormatToolbar, D, "", tid::kViewMenuCustomizeFormatToolbar, RunToolbar},
        {cid::kLineweightsManager, T, "LWEIGHT", tid::kMenuLineweights},
    };
    // FindViewCommand searches by halving, which needs id order; sorting here lets the rows above
    // stand in any order.
    std::sort(v.begin(), v.end(), [](const ViewCommand& a, const ViewCommand& b) { return a.id < b.id; });
    return v;
  }();
  return commands;
}

const ViewCommand* FindViewCommand(int id) {
  const auto& all = ViewCommands();
  // lower_bound gives the first row whose id is not smaller: with ids 10, 20 and 30, a search for
  // 25 lands on 30. Hence the equality test, and the end test before it for an id above them all.
  const auto it = std::lower_bound(all.begin(), all.end(), id, [](const ViewCommand& c, int v) { return c.id < v; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

// Splits the caption at its first tab. For "Undo\tCtrl+Z" the text is "Undo"; a shortcut table key
// of F2 gives "Undo\tF2", and without one the caption's Ctrl+Z is kept. A caption without a tab is
// taken whole, since substr accepts npos as the length.
std::string MenuCaption(const ViewCommand& command, const KeyShortcutTable& keys) {
  const std::string caption = command.captionText ? platform::LoadText(command.captionText) : std::string();
  const size_t tab = caption.find('\t');
  const std::string text = caption.substr(0, tab);
  std::string key = keys.KeyFor(command.word);
  if (key.empty() && tab != std::string::npos) key = caption.substr(tab + 1);
  return key.empty() ? text : text + '\t' + key;
}

// On no match customise is left untouched, so the caller sets it beforehand, as RunToolbar does.
// Zero can mean "none" because no toolbar in the table has that number.
int ToolbarOfCommand(int id, bool* customise) {
  for (const ToolbarCommand& t : kToolbarCommands)
    if (t.id == id) {
      if (customise) *customise = t.customise;
      return t.toolbar;
    }
  return 0;
}

// True means that the id was found, not that anything happened: a Direct command whose hook is
// unset also returns true.
bool ViewCommandRunner::Run(int id, ViewKeys keys) {
  const ViewCommand* command = FindViewCommand(id);
  if (!command) return false;
  switch (command->how) {
    case ViewHandOver::Word:
      // The polygon selections give the typed text back when they end.
      if (id == cid::kSelectInWindowPolygon || id == cid::kSelectInCrossingPolygon)
        rememberedInput = commands_.Pane().GetTypedText();
      // Must follow the saving of the typed text, because starting the command may change the
      // input.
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

// The runner's own hook takes precedence and the view's callback is only the fallback, so at most
// one of them runs.
void ViewCommandRunner::DraftingBarChanged() {
  if (hooks.refreshDraftingBar) hooks.refreshDraftingBar();
  else if (view_.refreshDraftingBar) view_.refreshDraftingBar();
}

// Exclusive-or flips one bit and leaves the others alone: modes 0x3 with bit 0x2 become 0x1, and a
// second call restores 0x3. The result is copied to the default modes so both agree.
void ViewCommandRunner::ToggleSnapMode(int bit) {
  view_.Snap().objectSnapModes ^= bit;
  view_.defaultSnapModes = view_.Snap().objectSnapModes;
  DraftingBarChanged();
}

// The bundle lives only for this call and holds references, so a row's function must not keep its
// address for later. The initialisers follow the order in which DirectCommand declares its
// members.
void ViewCommandRunner::RunDirect(const ViewCommand& command, ViewKeys keys) {
  if (!command.run) return;
  DirectCommand d{*this, view_, commands_, hooks, view_.GetViewDrawing(), keys, command.id};
  command.run(d);
}

// The order sets the priority: both values start undecided, commandState may fill them, and the
// view's own switches come last, overriding the check mark it gave. For those two ids enabled
// still comes from commandState alone.
void ViewCommandRunner::State(int id, int& enabled, int& checked) const {
  enabled = checked = -1;
  if (commandState) commandState(id, enabled, checked);
  if (id == cid::kShowPrintArea) checked = view_.printAreaShown ? 1 : 0;
  if (id == cid::kShowPrintTiling) checked = view_.tilingShown ? 1 : 0;
}

// ---------------------------------------------------------------- keywords

bool CDrawingCommands::RunDialogWord(const std::string& word) {
  // Shared by the words that finish here, so that they all end the command with the same flags.
  const auto endWithPrompt = [&] { EndCommand(false, true, false, true); };
  // The comparisons are exact, so the word must arrive in capitals. A drawing without a collection
  // skips the regeneration but still refreshes the combos and ends the command.
  if (word == "REGEN") {
    if (CQvxCurves* c = Document().Drawing().GetCollection()) c->RegenerateAll();
    Dialogs().RefreshFormatCombos();
    endWithPrompt();
  } else if (word == "COLOR") {
    Dialogs().ChooseCurrentColor();
    endWithPrompt();
  } else if (word == "LAYER") {
    Dialogs().OpenLayersManager();
    endWithPrompt();
  } else if (word == "LAYOUT") {
    Dialogs().OpenPrintLayout();
  } else if (word == "OPTIONS") {
    Dialogs().OpenOptions();
  } else if (word == "PROPERTY") {
    // The dialog's result is written; the command line then asks again.
    if (CountSelected() > 0) Dialogs().ShowProperties();
    // Reached with nothing selected too: the dialog is then skipped, but the command still ends.
    endWithPrompt();
  } else if (word == "FULL_UNDO_SCRIPT") {
    AskOnOff(Shell().FullUndoScriptSwitch());
  } else {
    // Tells the caller that the word is none of these and nothing was done; a recognised word
    // returns true whatever its dialog did.
    return false;
  }
  return true;
}

}  // namespace drawing_view
