/*
 * Fills combo boxes and adjusts labels and window placement for dialogs. FillCombo and GetSelected
 * belong together: the first stores a table index in each item, the second reads it back to fetch
 * the unit. Null widgets are accepted throughout and leave everything unchanged.
 */
#include "app/dialog_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "app/program_globals.h"
#include "app/units_table.h"
#include "platform/qt/qt_user_interaction.h"

using platform::qt::ToQ;
using platform::qt::FromQ;

namespace {
// Window border metrics the placement leaves around a sheet.
constexpr int kEdgeWidth = 2;
constexpr int kEdgeHeight = 2;
constexpr int kFrameHeight = 4;
constexpr int kShortLabelHeight = 20;
}  // namespace

void FillPercentCombo(QComboBox* combo) {
  if (!combo) return;
  const QString previous = combo->currentText();
  combo->clear();
  for (int p = 0; p <= 85; p += 5) combo->addItem(QStringLiteral("%1%").arg(p));
  for (int p = 90; p <= 100; ++p) combo->addItem(QStringLiteral("%1%").arg(p));
  // When the old text is not among the 29 new items, findText gives -1 and nothing is selected,
  // unlike FillCombo.
  combo->setCurrentIndex(combo->findText(previous));
}

void NoWrapShortLabels(QWidget* dialog) {
  if (!dialog) return;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
    // A label with no horizontal flag at all counts as left-aligned too.
    const bool left = !(h & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify));
    // Reads the current height, so the dialog must already have its final layout; 19 pixels stops
    // wrapping, 20 does not.
    if (left && label->wordWrap() && label->height() < kShortLabelHeight) label->setWordWrap(false);
  }
}

void FitSheetToMainWindow(QWidget* window) {
  if (!window) return;
  const MainWindowPlacement& main = TheMainWindowPlacement();
  if (IsDialogSizeLimited && main.known && !main.notRestored) {
    window->setGeometry(main.left, main.top, main.width, main.height);
    return;
  }
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect full = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect target = main.known ? QRect(main.left, main.top, main.width, main.height) : full;
  // Only negative positions shift the sheet. A main window at (-8, -8) sized 1936x1056 on a
  // 1920x1040 screen gives position (-6, -2) and size 1932x1044.
  const int left = kEdgeWidth + std::min(target.left(), 0);
  const int top = kEdgeHeight + kFrameHeight + std::min(target.top(), 0);
  const int width = std::max(full.width(), target.width() - 2 * kEdgeWidth);
  const int height = std::max(full.height(), target.height() - 2 * (kFrameHeight + kEdgeHeight));
  window->setGeometry(left, top, width, height);
}

void FillCombo(const UnitsTable& table, QComboBox* combo) {
  if (!combo) return;
  const QString previous = combo->currentText();
  combo->clear();
  // Offered units may skip table entries, so a row is no table index: with 0, 2 and 5 offered, row
  // 1 carries 2.
  for (size_t i : table.OfferedIndices()) combo->addItem(ToQ(table.Name(i)), QVariant::fromValue<qulonglong>(i));
  const int again = combo->findText(previous);
  combo->setCurrentIndex(again >= 0 ? again : (combo->count() > 0 ? 0 : -1));
}

bool GetSelected(const UnitsTable& table, const QComboBox* combo, std::string& name, std::string& abbreviation,
                 CPoint2D& numbers) {
  if (!combo || combo->currentIndex() < 0) return false;
  // Valid only for a combo that FillCombo filled from this same table.
  const auto index = static_cast<size_t>(combo->currentData().toULongLong());
  return table.GetEntry(index, name, abbreviation, numbers);
}
