#pragma once
// The CAM commands of the CAM window's menus, toolbars and toolpath tree:
// which word each types into the command line, which act at once, and
// whether each is enabled or checked. Plain C++: the menus only forward ids.

#include <functional>
#include <string>
#include <vector>

#include "cam/simulation_packet.h"
#include "geometry/rect_d.h"

class CViewCamCommands;

namespace cam_window {

struct CamMenuCommand {
  int id;
  const char* word;     // typed into the command line; null when the command acts at once
  int caption;          // the menu's text, by its number in the string table
  bool checkable = false;
};
// The Toolpaths menu and the rest of the CAM window's own commands, in menu order.
const std::vector<CamMenuCommand>& CamMenuCommands();
const CamMenuCommand* FindCamMenuCommand(int id);
// The tree's context menu (resource 471): ids in order, 0 a separator.
const std::vector<int>& ToolpathContextMenuIds();

// What the commands that act at once need of the window.
struct CamCommandHooks {
  std::function<CRectD()> visibleRect;
  CSimulationPacket::ViewerRunner runSimulator;
  std::function<void()> print, printPreview;
  std::function<void()> redraw;
  std::function<void(const std::string& page)> openHelpPage;
  std::function<void(int toolbar, bool customise)> toolbar;
  std::function<bool(int toolbar)> toolbarShown;
};
// The toolbar of a CAM toolbar command (34082 to 34089, 34104, 34105), 0 for
// other ids; customise tells the customise commands.
int CamToolbarOfCommand(int id, bool* customise);
inline constexpr const char* kBridgesHelpPage = "::/AUG.60.141.htm";

// Runs a CAM command; false for an id that is not one.
bool RunCamCommand(CViewCamCommands& commands, int id, const CamCommandHooks& hooks);
// 1 enabled or checked, 0 not, -1 when nothing here decides it.
void CamCommandState(CViewCamCommands& commands, int id, int& enabled, int& checked);
// The status-bar prompt of a command in the state CamCommandState gave it,
// by its number in the string table: why it is greyed where that is the
// drawing's want of a region; 0 when there is nothing to say.
int CamCommandPrompt(int id, int enabled);

}  // namespace cam_window
