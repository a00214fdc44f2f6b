#include "app/program_globals.h"

int IsDialogSizeLimited = 0;

MainWindowPlacement& TheMainWindowPlacement() {
  static MainWindowPlacement placement;
  return placement;
}
