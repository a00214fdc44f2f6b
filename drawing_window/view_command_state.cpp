/*
 * Connects a drawing window to application-wide things: the clipboard, the shared copy file and
 * the main frame's toolbars. Command states are worked out elsewhere from gathered sources and
 * only passed on here, while the toolbar functions find the main frame from whichever widget they
 * are given.
 */
#include "drawing_window/view_command_state.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/main_frame.h"
#include "controls/toolbar.h"
#include "app/program_globals.h"
#include "drawing_view/clipboard_scratch.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/command_state.h"

namespace drawing_window {

void SharedCommandState(CDrawingView& view, const drawing_view::CDrawingCommands& commands, int id, int& enabled,
                        int& checked) {
  drawing_view::CommandStateSources sources;
  sources.clipboardHasText = [] { return !QGuiApplication::clipboard()->text().isEmpty(); };
  sources.scratchAvailable = [] { return drawing_view::ScratchFileHoldsCopy(drawing_view::ScratchFilePathIn(SharedFolder)); };
  const drawing_view::CommandUiState ui =
      drawing_view::UpdateCommandState(id, drawing_view::CommandStateOf(view, commands, sources));
  // Returning before the assignments is what leaves the caller's values untouched.
  if (!ui.handled) return;
  enabled = ui.enabled ? 1 : 0;
  checked = ui.checked ? 1 : 0;
}

void RunToolbarCommand(QWidget& frame, int toolbar, bool customise) {
  auto* mainFrame = qobject_cast<CMainFrame*>(frame.window());
  // A widget outside a main frame has no toolbars, so the command does nothing.
  if (!mainFrame) return;
  if (!customise) {
    mainFrame->ShowFrameToolBar(toolbar, -1, true);
    return;
  }
  // Lives to the end of the function and so covers the call below.
  const ScopedFeedbackOff off;
  mainFrame->EnsureFrameToolBar(toolbar);
}

bool ToolbarShown(const QWidget& frame, int toolbar) {
  const auto* mainFrame = qobject_cast<const CMainFrame*>(frame.window());
  const CToolBarEx* bar = mainFrame ? mainFrame->ToolBar(toolbar) : nullptr;
  return bar && bar->isVisible();
}

}  // namespace drawing_window
