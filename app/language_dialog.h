#pragma once
// The language chooser of the first start (dialog 680).

#include <QDialog>

class QComboBox;

class CLanguageDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 680;
  explicit CLanguageDialog(QWidget* parent = nullptr);
  // The selected language code (the combo's index); 1 (English) at first.
  int SelectedCode() const;

 private:
  QComboBox* combo_;
};

// Runs the dialog; whatever closed it, the selection is the answer.
int AskLanguage(QWidget* parent = nullptr);
