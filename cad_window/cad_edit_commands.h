#pragma once
// The command side of a CAD view: the drawing-view core's interpreter with
// the shared edit commands and the CAD words registered on it, answered by
// the program's shell.

#include <functional>
#include <memory>

#include "drawing_view/edit_commands.h"

namespace cad_window {

using drawing_view::CommandHost;
using drawing_view::CursorLook;
using drawing_view::RegisteredCommand;

class CViewCadCommands : public drawing_view::CDrawingCommands {
 public:
  CViewCadCommands(CommandHost& host, CadCamSettings& settings);

  // The edits and the scratch file of the shared edit commands.
  drawing_view::EditOperations& Edits() { return *edits_; }

  // The word LWEIGHT: the drawing's lineweight manager, opened by the window.
  std::function<void()> openLineweightManager;

 private:
  std::shared_ptr<drawing_view::EditOperations> edits_;
};

}  // namespace cad_window
