#pragma once
// The entry of the draw-export wizard, for the projects archive.

class CProgetto;
class QWidget;

// Runs the wizard modally on the project (built in full mode with its
// elements applied); 1 when it ended with Finish, which opened each drawing
// in a new CAD window.
int RunDrawExportWizard(CProgetto& project, QWidget* parent);
