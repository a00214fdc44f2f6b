#pragma once
// The one place where the element editors open the entry/exit strategy
// dialog. The dialog lives with the foam cutting, whose windows stand on
// these editors' viewer, so the program installs it here at start; until
// then the "Set cutting strategy..." buttons stay disabled.

#include <functional>

class CModoInOutTaglio;
class QWidget;

namespace wing_editors {

// Runs the dialog on the mode; true on OK with the mode changed.
using CuttingStrategyEditor = std::function<bool(CModoInOutTaglio& mode, QWidget* parent)>;
void InstallCuttingStrategyEditor(CuttingStrategyEditor editor);
bool CuttingStrategyDialogReady();

// False when no dialog is installed or it was cancelled.
bool EditCuttingStrategy(CModoInOutTaglio& mode, QWidget* parent);

}  // namespace wing_editors
