#pragma once
// A popup that offers a list of texts in one combo box laid over a screen
// rectangle; OK means text() holds the choice (or what was typed).

#include <QComboBox>
#include <QDialog>
#include <QRect>
#include <string>
#include <vector>

namespace controls {
// The combo of the popup: tells when its list closes.
class PopupCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void hidePopup() override;
 signals:
  void listClosed();
};
}  // namespace controls

class ComboPopupDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kComboId = 2084;

  explicit ComboPopupDialog(QWidget* parent = nullptr);

  // Not owned; null offers nothing.
  void SetChoices(const std::vector<std::string>* choices) { choices_ = choices; }
  // In screen coordinates.
  void SetPlacement(const QRect& placement) { placement_ = placement; }
  void SetText(const std::string& text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  QComboBox* Combo() const { return combo_; }

  // Lays out and fills the popup; exec() calls it.
  void Prepare();
  int exec() override;

 public slots:
  void accept() override;

 private:
  void OnActivated(int index);
  void OnListClosed();

  controls::PopupCombo* combo_;
  const std::vector<std::string>* choices_ = nullptr;
  QRect placement_;
  std::string text_;
  bool prepared_ = false;
  bool confirmed_ = false;
};
