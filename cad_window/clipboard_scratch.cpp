/*
 * Asks the core for the scratch file's path in the shared folder, read afresh on each call.
 */
#include "cad_window/clipboard_scratch.h"

#include "app/program_globals.h"

namespace cad_window {

std::string ScratchFilePath() { return drawing_view::ScratchFilePathIn(SharedFolder); }

}  // namespace cad_window
