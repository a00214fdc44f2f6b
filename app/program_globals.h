#pragma once
// Program-wide values that windows and dialogs share: the switches read from
// the program INI file at start-up and the main window's placement that
// self-sizing dialogs follow.

// 1 when dialogs are kept within the main window ("Settings"/"LIMIT_DIALOG_SIZE").
extern int IsDialogSizeLimited;

// The main window's rectangle in screen coordinates, as the main frame last saw it.
struct MainWindowPlacement {
  bool known = false;        // false until a main frame exists
  bool notRestored = false;  // true while minimised or maximised
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
MainWindowPlacement& TheMainWindowPlacement();
