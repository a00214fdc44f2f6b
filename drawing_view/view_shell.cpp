/*
 * Holds one process-wide pointer to the installed shell and answers with a default-constructed
 * ViewShell while that pointer is null, so callers of Shell() need no null check.
 */
#include "drawing_view/view_shell.h"

#include "drawing_view/clipboard_scratch.h"
#include "platform/trace_log.h"

namespace drawing_view {

namespace {
ViewShell*& Installed() {
  static ViewShell* shell = nullptr;
  return shell;
}
}  // namespace

void ViewShell::ReportException(const std::string& label, const std::exception& e) {
  LogTrace(label + ": " + e.what());
}

int32_t& ViewShell::FullUndoScriptSwitch() {
  static int32_t on = 0;
  return on;
}

std::string ViewShell::ScratchFilePath() { return ScratchFilePathIn({}); }

ViewShell& Shell() {
  static ViewShell quiet;
  ViewShell* shell = Installed();
  return shell ? *shell : quiet;
}

// The pointer is borrowed: the shell must outlive its installation.
void InstallShell(ViewShell* shell) { Installed() = shell; }

}  // namespace drawing_view
