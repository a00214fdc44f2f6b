#pragma once
// For tests: the standard buttons of a window's button boxes that still show
// Qt's own caption instead of the program's.

#include <QDialogButtonBox>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

namespace controls::testing {

// Each standard button whose text is the one Qt gives that button, as
// "OK"; empty when every one shows the program's caption.
inline std::vector<std::string> StandardButtonsWithQtTexts(QWidget& window) {
  std::vector<std::string> left;
  for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons()) {
      const QDialogButtonBox::StandardButton which = box->standardButton(b);
      if (which == QDialogButtonBox::NoButton) continue;
      QDialogButtonBox plain(which);
      if (b->text() == plain.button(which)->text()) left.push_back(b->text().toStdString());
    }
  return left;
}

}  // namespace controls::testing
