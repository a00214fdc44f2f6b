/*
 * Keeps the table of CAM menu commands and answers three questions about a command id: what runs
 * it, whether it is enabled or checked, and which prompt explains why it is disabled.
 * RunCamCommand tries the toolbar ids first, then the table, and from there either sends the row's
 * word as command text or goes through a switch. CamCommandState reads the same display flags and
 * settings that the switch changes, so a menu shows the result of the last run. Its enabled value
 * is what CamCommandPrompt expects as input.
 */
#include "cam_window/cam_menu_commands.h"

#include "cam/toolpath.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"

namespace cam_window {
using namespace drawing_window;
namespace {

namespace cid = platform::command_id;
namespace tid = platform::text_id;
// Kind mask CamCommandState counts with for the bridge, contour and area clearance commands.
constexpr uint32_t kRegionKind = 0x800;
}

// A row with a word runs as command text; a row with nullptr needs its own case in the switch of
// RunCamCommand, or the command is reported as not handled. The trailing true marks the rows for
// which CamCommandState gives a checked value, so the two must be changed together.
const std::vector<CamMenuCommand>& CamMenuCommands() {
  static const std::vector<CamMenuCommand> commands = {
      {cid::kCamMaterialSetup, nullptr, tid::kCamMaterialSetupMenu},
      {cid::kCamToolDatabase, nullptr, tid::kCamToolDatabaseMenu},
      {cid::kCamShowStartPoints, "SHOW_START_POINT", tid::kCamShowStartPointsMenu, true},
      {cid::kCamShowVertices, "SHOW_VERTICES", tid::kCamShowVerticesMenu, true},
      {cid::kCamShowBridges, "SHOW_BRIDGES", tid::kCamShowBridgesMenu, true},
      {cid::kCamMoveStartPoint, "MOVE_START_POINT", tid::kCamMoveStartPointMenu},
      {cid::kCamInvertRotation, "INVERT_ROT", tid::kCamInvertRotationMenu},
      {cid::kCamAddBridges, "ADD_BRIDGES", tid::kCamAddBridgesMenu},
      {cid::kCamAddBridge, "ADD_BRIDGE", tid::kCamAddBridgeMenu},
      {cid::kCamMoveBridge, "MOVE_BRIDGE", tid::kCamMoveBridgeMenu},
      {cid::kCamDeleteBridge, "DEL_BRIDGE", tid::kCamDeleteBridgeMenu},
      {cid::kCamBridgesParameters, "BRIDGES_PAR", tid::kCamBridgesParametersMenu},
      {cid::kCamNewContourToolpath, "ADD_AMPERLANG_TP", tid::kCamNewContourToolpathMenu},
      {cid::kCamNewAlongVectorToolpath, "ADD_MACHINE_ALONG_VECTOR_TP", tid::kCamNewAlongVectorToolpathMenu},
      {cid::kCamModifyToolpath, "MOD_TP", tid::kCamModifyToolpathMenu},
      {cid::kCamDeleteToolpath, nullptr, tid::kCamDeleteToolpathMenu},
      {cid::kCamToggleToolpath, nullptr, tid::kCamToggleToolpathMenu},
      {cid::kCamSortInnerFirst, nullptr, tid::kCamSortInnerFirstMenu},
      {cid::kCamSortNearest, nullptr, tid::kCamSortNearestMenu},
      {cid::kCamSortById, nullptr, tid::kCamSortByIdMenu},
      {cid::kCamShowItemNumbers, nullptr, tid::kCamShowItemNumbersMenu, true},
      {cid::kCamShowToolpathThickness, nullptr, tid::kCamShowToolpathThicknessMenu, true},
      {cid::kCamShowPreDrilling, nullptr, tid::kCamShowPreDrillingMenu, true},
      {cid::kCamShowMainToolpath, nullptr, tid::kCamShowMainToolpathMenu, true},
      {cid::kCamExport3dDxf, nullptr, tid::kCamExport3dDxfMenu},
      {cid::kCamSaveMachiningCode, nullptr, tid::kCamSaveMachiningCodeMenu},
      {cid::kCamSimulateToolpaths, nullptr, tid::kCamSimulateToolpathsMenu},
      {cid::kCamAboutBridges, nullptr, tid::kCamAboutBridgesMenu},
  };
  return commands;
}

// The pointer leads into the static table, so it stays valid after the call and must not be
// deleted. Null means the id has no row, as with the toolbar and print ids.
const CamMenuCommand* FindCamMenuCommand(int id) {
  for (const CamMenuCommand& c : CamMenuCommands())
    if (c.id == id) return &c;
  return nullptr;
}

// The zeros are breaks between the four groups, not commands, so a caller has to handle 0 before
// looking an id up.
const std::vector<int>& ToolpathContextMenuIds() {
  static const std::vector<int> ids = {cid::kCamAddBridges, cid::kCamAddBridge, 0, cid::kCamNewContourToolpath, cid::kCamNewAlongVectorToolpath, cid::kCamModifyToolpath, cid::kCamDeleteToolpath, cid::kCamToggleToolpath, 0,
                                       cid::kCamSortInnerFirst, cid::kCamSortNearest, cid::kCamSortById, 0, cid::kCamShowItemNumbers, cid::kCamShowToolpathThickness, cid::kCamShowPreDrilling, cid::kCamShowMainToolpath};
  return ids;
}

// Returns 0 when the id belongs to no toolbar, and then leaves customise untouched, so the caller
// must set it beforehand. For example, kCamCustomizeToolbar134 returns 134 with customise true,
// and kCamShowToolbar134 returns 134 with false. A null customise is allowed.
int CamToolbarOfCommand(int id, bool* customise) {
  struct Row {
    int show, customise, toolbar;
  };
  static constexpr Row kRows[] = {{cid::kCamShowToolbar469, cid::kCamCustomizeToolbar469, 469}, {cid::kCamShowToolbar134, cid::kCamCustomizeToolbar134, 134}, {cid::kCamShowToolbar131, cid::kCamCustomizeToolbar131, 131},
                                  {cid::kCamShowToolbar130, cid::kCamCustomizeToolbar130, 130}, {cid::kCamShowToolbar135, cid::kCamCustomizeToolbar135, 135}};
  for (const Row& r : kRows)
    if (id == r.show || id == r.customise) {
      if (customise) *customise = id == r.customise;
      return r.toolbar;
    }
  return 0;
}

// True means the id was recognised here, not that something happened: a missing hook is skipped
// and the answer is still true.
bool RunCamCommand(CViewCamCommands& commands, int id, const CamCommandHooks& hooks) {
  bool customise = false;
  if (const int toolbar = CamToolbarOfCommand(id, &customise)) {
    if (hooks.toolbar) hooks.toolbar(toolbar, customise);
    return true;
  }
  const CamMenuCommand* command = FindCamMenuCommand(id);
  // Print and print preview have no row in the table, so they are settled here before command is
  // dereferenced.
  if (!command) {
    if (id == cid::kPrint && hooks.print) hooks.print();
    if (id == cid::kPrintPreview && hooks.printPreview) hooks.printPreview();
    return id == cid::kPrint || id == cid::kPrintPreview;
  }
  if (command->word) {
    commands.RunCommandText(command->word);
    return true;
  }
  // These settings are shared beyond this window, whereas commands.display belongs to the commands
  // object passed in. The switches below change one or the other.
  CadCamSettings& s = TheCadCamSettings();
  const auto redraw = [&] {
    if (hooks.redraw) hooks.redraw();
  };
  switch (id) {
    case cid::kCamMaterialSetup: commands.MaterialSetup(); break;
    case cid::kCamToolDatabase:
      if (TheCamDialogs().toolDatabase) TheCamDialogs().toolDatabase();
      break;
    case cid::kCamDeleteToolpath: commands.DeleteSelectedToolpath(); break;
    case cid::kCamToggleToolpath: commands.ToggleToolpath(commands.SelectedToolpath(false)); break;
    case cid::kCamSortInnerFirst: commands.SortSelectedToolpath(cam::ItemOrder::InnerFirst); break;
    case cid::kCamSortNearest: commands.SortSelectedToolpath(cam::ItemOrder::Nearest); break;
    case cid::kCamSortById: commands.SortSelectedToolpath(cam::ItemOrder::ById); break;
    case cid::kCamShowItemNumbers:
      s.camShowElementsNumber = s.camShowElementsNumber ? 0 : 1;
      redraw();
      break;
    case cid::kCamShowToolpathThickness:
      // Any value above 0 counts as on, so 2 becomes 0, while 0 and -1 become 1. CamCommandState
      // uses the same test for the check mark.
      s.camApplyThickness = s.camApplyThickness > 0 ? 0 : 1;
      redraw();
      break;
    case cid::kCamShowPreDrilling:
      commands.display.preDrilling = !commands.display.preDrilling;
      redraw();
      break;
    case cid::kCamShowMainToolpath:
      commands.display.mainToolpath = !commands.display.mainToolpath;
      redraw();
      break;
    case cid::kCamExport3dDxf: commands.ExportToolpathTo3dDXF(); break;
    case cid::kCamSaveMachiningCode: commands.ExportToolpathToGCode(); break;
    case cid::kCamAboutBridges:
      if (hooks.openHelpPage) hooks.openHelpPage(kBridgesHelpPage);
      break;
    // Without a visibleRect hook a default CRectD goes in; runSimulator is handed over untested.
    case cid::kCamSimulateToolpaths: commands.SimulateToolpaths(hooks.visibleRect ? hooks.visibleRect() : CRectD{}, hooks.runSimulator); break;
    default: return false;
  }
  return true;
}

// Both results start at -1, meaning undecided, and a case sets just one of them: enabled for
// actions, checked for switches. Ids without a case, such as the material setup, keep -1 in both.
void CamCommandState(CViewCamCommands& commands, int id, int& enabled, int& checked) {
  enabled = checked = -1;
  CCamDrawing& drawing = commands.CamDrawing();
  const CQvxCurves* c = drawing.GetCollection();
  const CadCamSettings& s = TheCadCamSettings();
  const int selected = commands.SelectedToolpath(false);
  CToolpathList* list = ToolpathsOf(drawing);
  switch (id) {
    case cid::kCamAddBridges:
    case cid::kCamAddBridge:
    case cid::kCamNewContourToolpath:
    // A missing collection gives 0, and so does a count of 1; the command is enabled from a count
    // of 2.
    case cid::kCamNewAreaClearanceToolpath: enabled = c && CountLiveOfKinds(*c, kRegionKind) > 1 ? 1 : 0; break;
    case cid::kCamNewAlongVectorToolpath: enabled = c && CountLiveOfKinds(*c, CViewCamCommands::kAlongVectorEnableMask) > 1 ? 1 : 0; break;
    case cid::kCamNewDrillingToolpath: enabled = c && CountLiveOfKinds(*c, CViewCamCommands::kDrillingEnableMask) > 1 ? 1 : 0; break;
    case cid::kCamDeleteToolpath:
    case cid::kCamModifyToolpath:
    case cid::kCamToggleToolpath:
    case cid::kCamSortNearest:
    // A negative index means no toolpath is selected.
    case cid::kCamSortById: enabled = selected >= 0 ? 1 : 0; break;
    case cid::kCamSortInnerFirst: {
      const CToolpath* t = list ? list->GetAt(selected) : nullptr;
      // Sorting inner first depends on the toolpath's kind as well as the selection, so it can be
      // disabled while the other two sorts are enabled.
      enabled = t && (t->kind == CToolpath::kProfile || t->kind == CToolpath::kAreaClearance) ? 1 : 0;
      break;
    }
    case cid::kCamShowStartPoints: checked = commands.display.startPoints ? 1 : 0; break;
    case cid::kCamShowVertices: checked = commands.display.vertices ? 1 : 0; break;
    case cid::kCamShowBridges: checked = commands.display.bridges ? 1 : 0; break;
    case cid::kCamShowPreDrilling: checked = commands.display.preDrilling ? 1 : 0; break;
    case cid::kCamShowMainToolpath: checked = commands.display.mainToolpath ? 1 : 0; break;
    case cid::kCamShowItemNumbers: checked = s.camShowElementsNumber ? 1 : 0; break;
    case cid::kCamShowToolpathThickness: checked = s.camApplyThickness > 0 ? 1 : 0; break;
    default: break;
  }
}

// Expects the enabled value from CamCommandState. Just an exact 0 leads to a prompt: 1 and the
// undecided -1 both return 0, meaning no prompt. With enabled 0, kCamAddBridge gives
// kCamNeedsRegionPrompt, but kCamNewAlongVectorToolpath still gives 0.
int CamCommandPrompt(int id, int enabled) {
  if (enabled != 0) return 0;
  switch (id) {
    case cid::kCamAddBridges:
    case cid::kCamAddBridge:
    case cid::kCamNewContourToolpath:
    case cid::kCamNewAreaClearanceToolpath: return tid::kCamNeedsRegionPrompt;
    default: return 0;
  }
}

}  // namespace cam_window
