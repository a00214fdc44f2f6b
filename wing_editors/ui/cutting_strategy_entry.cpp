/*
 * Holds one editor function in a function-local static: a later install replaces the earlier one,
 * and while it is empty an edit returns false and leaves the mode alone.
 */
#include "wing_editors/ui/cutting_strategy_entry.h"

namespace wing_editors {

namespace {
CuttingStrategyEditor& Installed() {
  static CuttingStrategyEditor editor;
  return editor;
}
}  // namespace

void InstallCuttingStrategyEditor(CuttingStrategyEditor editor) { Installed() = std::move(editor); }

bool CuttingStrategyDialogReady() { return static_cast<bool>(Installed()); }

bool EditCuttingStrategy(CModoInOutTaglio& mode, QWidget* parent) {
  return Installed() ? Installed()(mode, parent) : false;
}

}  // namespace wing_editors
