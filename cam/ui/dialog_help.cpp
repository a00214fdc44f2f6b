/*
 * Holds one shared help callback, empty until a caller assigns it.
 */
#include "cam/ui/dialog_help.h"

namespace cam_ui {

std::function<void(int)>& DialogHelpOpener() {
  static std::function<void(int)> opener;
  return opener;
}

}  // namespace cam_ui
