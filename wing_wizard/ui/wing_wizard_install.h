#pragma once
// Puts the wing project wizard into the program: the projects archive is
// the start screen and what the Projects command opens.

struct AppEnvironment;

void InstallWingWizard(AppEnvironment& environment);
// The projects archive on the program's folders, run modally.
void RunProjectsArchive();
