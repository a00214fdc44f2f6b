#pragma once
// The command side of a CAD view: the drawing-view core's interpreter and
// its shared edit commands, answered by the program's shell.

#include <functional>

#include "drawing_view/edit_commands.h"

namespace cad_window {

using drawing_view::CommandHost;
using drawing_view::CursorLook;
using drawing_view::RegisteredCommand;

class CViewCadCommands : public drawing_view::CEditCommands {
 public:
  CViewCadCommands(CommandHost& host, CadCamSettings& settings);

  // The word LWEIGHT: the drawing's lineweight manager, opened by the window.
  std::function<void()> openLineweightManager;
};

}  // namespace cad_window
