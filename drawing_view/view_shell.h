#pragma once
// What a drawing view asks of the program around it: the shapes of the
// snap markers, the idle update of commands and toolbars, the report of a
// caught exception, the layer permissions of a command and the switch that
// keeps a user script's format changes in one undo step. The window layer
// installs the program's shell; until then a quiet one answers.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class CCadDrawing;
class CDrawingView;
class CQvxCurves;

namespace drawing_view {

class ViewShell {
 public:
  virtual ~ViewShell() = default;
  // The loaded marker shapes; null draws the plain markers.
  virtual CQvxCurves* SnapMarkerShapes() { return nullptr; }
  // The main frame shows its no-document toolbars and command states.
  virtual void IdleCommandUpdate() {}
  // Default: a line in the trace log.
  virtual void ReportException(const std::string& label, const std::exception& e);
  // The text id of the refusal the user was shown, 0 when the command may
  // go on (word the keyword being run, command the running command code).
  virtual int CheckLayerPermissions(CCadDrawing& drawing, const std::string& word, int command) {
    (void)drawing, (void)word, (void)command;
    return 0;
  }
  virtual int32_t& FullUndoScriptSwitch();
  // The copy and paste scratch file of every drawing window.
  virtual std::string ScratchFilePath();
  // Picks among several objects under a click of the view (their ids and
  // kinds): the index chosen, or -1 when cancelled. Default: the first.
  virtual int ChooseSingleObject(CDrawingView& view, const std::vector<int32_t>& ids, const std::vector<int>& kinds) {
    (void)view, (void)ids, (void)kinds;
    return 0;
  }
};

// The installed shell (the quiet one when none is).
ViewShell& Shell();
// Null puts the quiet one back.
void InstallShell(ViewShell* shell);

}  // namespace drawing_view
