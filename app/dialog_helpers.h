#pragma once
// Small helpers that dialogs and property sheets share.

#include <string>

class QComboBox;
class QWidget;
class UnitsTable;
struct CPoint2D;

// "0%", "5%" ... "85%", then "90%" to "100%" in steps of 1; the text selected
// before is selected again.
void FillPercentCombo(QComboBox* combo);
// Left-aligned word-wrapping labels lower than 20 pixels stop wrapping.
void NoWrapShortLabels(QWidget* dialog);
// Places a sheet or dialog after the main window (or the screen when there is none).
void FitSheetToMainWindow(QWidget* window);

// Refills combo with the offered units of table, each item carrying its table
// index; the text selected before is selected again, else the first item.
void FillCombo(const UnitsTable& table, QComboBox* combo);
// False when nothing is selected.
bool GetSelected(const UnitsTable& table, const QComboBox* combo, std::string& name, std::string& abbreviation,
                 CPoint2D& numbers);
