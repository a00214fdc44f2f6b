#pragma once
// The program's answers to what the drawing views ask of the shell: the
// loaded snap-marker shapes, the main frame's idle update, the crash
// report, the CAD layer permissions and the full-undo script switch.

namespace drawing_window {

// Installs the shell once; every CAD view and command side does so.
void InstallCadShell();

}  // namespace drawing_window
