#pragma once
// The help topic of a CAM dialog, opened through the program.

#include <functional>

namespace cam_ui {

// Opens the help topic of a dialog (the program installs it).
std::function<void(int dialogId)>& DialogHelpOpener();

}  // namespace cam_ui
