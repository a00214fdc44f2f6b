#pragma once
// Whether the running command may touch the layers involved: new objects
// need a current layer that takes additions, changes need the selected
// objects' layers to exist and be unlocked.

#include <string>

class CCadDrawing;

namespace drawing_window {

// The text id of the refusal (the message the user is shown), 0 when the
// command may go on. word is the keyword being run (may be empty), command
// the running command code.
int LayerPermissionRefusal(CCadDrawing& drawing, const std::string& word, int command);

}  // namespace drawing_window
