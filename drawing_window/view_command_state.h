#pragma once
// The menu states of the commands every drawing window shares (Undo and
// Redo with their texts, paste, the snap and display switches), from the
// view, its command side, the clipboard and the copy scratch file.

class CDrawingView;
class QWidget;
namespace drawing_view {
class CDrawingCommands;
}

namespace drawing_window {

// Leaves enabled and checked as they are for commands it does not decide.
void SharedCommandState(CDrawingView& view, const drawing_view::CDrawingCommands& commands, int id, int& enabled,
                        int& checked);

// A toolbar show command (customise: the customise command, which only makes
// sure the bar is shown) of the main window that holds frame.
void RunToolbarCommand(QWidget& frame, int toolbar, bool customise);
// Whether the main window that holds frame shows the toolbar.
bool ToolbarShown(const QWidget& frame, int toolbar);

}  // namespace drawing_window
