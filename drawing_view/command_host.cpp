#include "drawing_view/command_host.h"

#include "drawing_view/view_shell.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace drawing_view {

void WindowDialogHost::ReportException(const std::string& label, const std::exception& e) {
  Shell().ReportException(label, e);
}

bool CommandHost::CheckLayerPermissions(const std::string& word, int command) {
  const int refusal = Shell().CheckLayerPermissions(Drawing(), word, command);
  if (refusal == 0) return true;
  platform::ShowInfo(platform::LoadText(refusal));
  return false;
}

}  // namespace drawing_view
