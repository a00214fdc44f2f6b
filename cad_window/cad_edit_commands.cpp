#include "cad_window/cad_edit_commands.h"

#include "cad_window/cad_shell.h"

namespace cad_window {

CViewCadCommands::CViewCadCommands(CommandHost& host, CadCamSettings& settings) : CEditCommands(host, settings) {
  InstallCadShell();
}

}  // namespace cad_window
