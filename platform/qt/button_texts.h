#pragma once
// The program's own captions for a button box's standard buttons, so that
// OK, Cancel, Help, Close and Apply read as in every other dialog and follow
// the interface's language instead of Qt's.

class QDialogButtonBox;

namespace platform::qt {

// Gives each standard button the box holds (OK, Cancel, Help, Close, Apply)
// its caption from the string table; other buttons keep theirs.
void UseProgramButtonTexts(QDialogButtonBox& box);

}  // namespace platform::qt
