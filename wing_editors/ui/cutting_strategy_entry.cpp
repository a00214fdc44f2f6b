#include "wing_editors/ui/cutting_strategy_entry.h"

namespace wing_editors {

bool EditCuttingStrategy(CModoInOutTaglio& /*mode*/, QWidget* /*parent*/) { return false; }

}  // namespace wing_editors
