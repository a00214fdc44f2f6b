/*
 * Works out whether a command id is enabled and checked from the state of the view and its
 * commands. Clipboard and scratch-file checks are passed in as callbacks. An id that is not
 * handled leaves both outputs as the caller set them.
 */
#include "cad_window/view_command_state.h"

#include <QClipboard>
#include <QGuiApplication>

#include "cad_window/clipboard_scratch.h"
#include "drawing_view/command_state.h"

namespace cad_window {

void SharedCommandState(CDrawingView& view, const drawing_view::CDrawingCommands& commands, int id, int& enabled,
                        int& checked) {
  drawing_view::CommandStateSources sources;
  sources.clipboardHasText = [] { return !QGuiApplication::clipboard()->text().isEmpty(); };
  sources.scratchAvailable = [] { return ScratchFileHoldsCopy(ScratchFilePath()); };
  const drawing_view::CommandUiState ui =
      drawing_view::UpdateCommandState(id, drawing_view::CommandStateOf(view, commands, sources));
  if (!ui.handled) return;
  enabled = ui.enabled ? 1 : 0;
  checked = ui.checked ? 1 : 0;
}

}  // namespace cad_window
