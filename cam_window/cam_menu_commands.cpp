#include "cam_window/cam_menu_commands.h"

#include "cam/toolpath.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"

namespace cam_window {
namespace {
constexpr uint32_t kRegionKind = 0x800;
}

const std::vector<CamMenuCommand>& CamMenuCommands() {
  static const std::vector<CamMenuCommand> commands = {
      {34113, nullptr, "Material setup"},
      {34114, nullptr, "Tool database"},
      {34091, "SHOW_START_POINT", "Show starting points and direction arrows", true},
      {34094, "SHOW_VERTICES", "Show vertices", true},
      {34095, "SHOW_BRIDGES", "Show bridges", true},
      {34092, "MOVE_START_POINT", "Move starting point"},
      {34093, "INVERT_ROT", "Invert sense of rotation"},
      {34097, "ADD_BRIDGES", "Add bridges to regions..."},
      {34098, "ADD_BRIDGE", "Add a new bridge manually"},
      {34099, "MOVE_BRIDGE", "Move a bridge"},
      {34100, "DEL_BRIDGE", "Delete a bridge"},
      {34112, "BRIDGES_PAR", "Set bridges parameters"},
      {34115, "ADD_AMPERLANG_TP", "New Contour Toolpath"},
      {34139, "ADD_MACHINE_ALONG_VECTOR_TP", "New Machine along Vector Toolpath"},
      {34122, "MOD_TP", "Modify selected Toolpath"},
      {34121, nullptr, "Delete selected Toolpath"},
      {34123, nullptr, "Toggle Enable/Disable selected Toolpath"},
      {34132, nullptr, "Inner first (contour and area clearance only)"},
      {34133, nullptr, "Optimize Rapid moves"},
      {34134, nullptr, "By Id  (Importing  order)"},
      {34131, nullptr, "Show Number and Id of Items in selected Toolpath", true},
      {34137, nullptr, "Show Toolpath thickness of selected Items", true},
      {34145, nullptr, "Show Pre Drilling Toolpath", true},
      {34146, nullptr, "Show Main ToolPath", true},
      {34143, nullptr, "Export to 3D DXF file"},
      {34149, nullptr, "Save Toolpaths in Machining code"},
      {34151, nullptr, "Simulate Toolpaths"},
      {34096, nullptr, "About bridges...."},
  };
  return commands;
}

const CamMenuCommand* FindCamMenuCommand(int id) {
  for (const CamMenuCommand& c : CamMenuCommands())
    if (c.id == id) return &c;
  return nullptr;
}

const std::vector<int>& ToolpathContextMenuIds() {
  static const std::vector<int> ids = {34097, 34098, 0, 34115, 34139, 34122, 34121, 34123, 0,
                                       34132, 34133, 34134, 0, 34131, 34137, 34145, 34146};
  return ids;
}

int CamToolbarOfCommand(int id, bool* customise) {
  struct Row {
    int show, customise, toolbar;
  };
  static constexpr Row kRows[] = {{34082, 34086, 469}, {34083, 34087, 134}, {34084, 34088, 131},
                                  {34085, 34089, 130}, {34104, 34105, 135}};
  for (const Row& r : kRows)
    if (id == r.show || id == r.customise) {
      if (customise) *customise = id == r.customise;
      return r.toolbar;
    }
  return 0;
}

bool RunCamCommand(CViewCamCommands& commands, int id, const CamCommandHooks& hooks) {
  bool customise = false;
  if (const int toolbar = CamToolbarOfCommand(id, &customise)) {
    if (hooks.toolbar) hooks.toolbar(toolbar, customise);
    return true;
  }
  const CamMenuCommand* command = FindCamMenuCommand(id);
  if (!command) {
    if (id == 57607 && hooks.print) hooks.print();
    if (id == 57609 && hooks.printPreview) hooks.printPreview();
    return id == 57607 || id == 57609;
  }
  if (command->word) {
    commands.RunCommandText(command->word);
    return true;
  }
  CadCamSettings& s = TheCadCamSettings();
  const auto redraw = [&] {
    if (hooks.redraw) hooks.redraw();
  };
  switch (id) {
    case 34113: commands.MaterialSetup(); break;
    case 34114:
      if (TheCamDialogs().toolDatabase) TheCamDialogs().toolDatabase();
      break;
    case 34121: commands.DeleteSelectedToolpath(); break;
    case 34123: commands.ToggleToolpath(commands.SelectedToolpath(false)); break;
    case 34132: commands.SortSelectedToolpath(cam::ItemOrder::InnerFirst); break;
    case 34133: commands.SortSelectedToolpath(cam::ItemOrder::Nearest); break;
    case 34134: commands.SortSelectedToolpath(cam::ItemOrder::ById); break;
    case 34131:
      s.camShowElementsNumber = s.camShowElementsNumber ? 0 : 1;
      redraw();
      break;
    case 34137:
      s.camApplyThickness = s.camApplyThickness > 0 ? 0 : 1;
      redraw();
      break;
    case 34145:
      commands.display.preDrilling = !commands.display.preDrilling;
      redraw();
      break;
    case 34146:
      commands.display.mainToolpath = !commands.display.mainToolpath;
      redraw();
      break;
    case 34143: commands.ExportToolpathTo3dDXF(); break;
    case 34149: commands.ExportToolpathToGCode(); break;
    case 34096:
      if (hooks.openHelpPage) hooks.openHelpPage(kBridgesHelpPage);
      break;
    case 34151: commands.SimulateToolpaths(hooks.visibleRect ? hooks.visibleRect() : CRectD{}, hooks.runSimulator); break;
    default: return false;
  }
  return true;
}

void CamCommandState(CViewCamCommands& commands, int id, int& enabled, int& checked) {
  enabled = checked = -1;
  CCamDrawing& drawing = commands.CamDrawing();
  const CQvxCurves* c = drawing.GetCollection();
  const CadCamSettings& s = TheCadCamSettings();
  const int selected = commands.SelectedToolpath(false);
  CToolpathList* list = ToolpathsOf(drawing);
  switch (id) {
    case 34097:
    case 34098:
    case 34115:
    case 34135: enabled = c && CountLiveOfKinds(*c, kRegionKind) > 1 ? 1 : 0; break;
    case 34139: enabled = c && CountLiveOfKinds(*c, CViewCamCommands::kAlongVectorEnableMask) > 1 ? 1 : 0; break;
    case 34141: enabled = c && CountLiveOfKinds(*c, CViewCamCommands::kDrillingEnableMask) > 1 ? 1 : 0; break;
    case 34121:
    case 34122:
    case 34123:
    case 34133:
    case 34134: enabled = selected >= 0 ? 1 : 0; break;
    case 34132: {
      const CToolpath* t = list ? list->GetAt(selected) : nullptr;
      enabled = t && (t->kind == CToolpath::kProfile || t->kind == CToolpath::kAreaClearance) ? 1 : 0;
      break;
    }
    case 34091: checked = commands.display.startPoints ? 1 : 0; break;
    case 34094: checked = commands.display.vertices ? 1 : 0; break;
    case 34095: checked = commands.display.bridges ? 1 : 0; break;
    case 34145: checked = commands.display.preDrilling ? 1 : 0; break;
    case 34146: checked = commands.display.mainToolpath ? 1 : 0; break;
    case 34131: checked = s.camShowElementsNumber ? 1 : 0; break;
    case 34137: checked = s.camApplyThickness > 0 ? 1 : 0; break;
    default: break;
  }
}

}  // namespace cam_window
