#pragma once
// The one place where the spar editors open the entry/exit strategy dialog
// of the foam cutting. Until that dialog is linked in, the "Set cutting
// strategy..." buttons stay disabled and nothing opens.

class CModoInOutTaglio;
class QWidget;

namespace wing_editors {

// Stand-in: false until the foam cutting's entry/exit dialog is connected here.
inline constexpr bool kCuttingStrategyDialogReady = false;

// Runs the dialog on a copy of mode; OK copies the six values back. True on OK.
bool EditCuttingStrategy(CModoInOutTaglio& mode, QWidget* parent);

}  // namespace wing_editors
