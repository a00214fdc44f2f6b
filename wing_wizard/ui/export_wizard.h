#pragma once
// The entry of the draw-export wizard, for the projects archive.

class CProgetto;
class QWidget;

// Runs the wizard modally on the project (built in full mode with its
// elements applied); CWizardSheet::kIdWizFinish when it ended with Finish,
// which opened each drawing in a new CAD window, else 0 (as the project
// sheet's entry answers).
int RunDrawExportWizard(CProgetto& project, QWidget* parent);
