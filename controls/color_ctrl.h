#pragma once
// Colour state shared by the numeric edits and the colour combo: a
// background tint chosen by kind (0 leaves the platform's colours) and red
// text for values the dialog finds invalid.

#include <QBrush>
#include <QComboBox>
#include <QPalette>

class QWidget;

class CColorCtrl {
 public:
  virtual ~CColorCtrl() = default;

  // Stores the kind and returns the brush of its colour (white for 0).
  // The control's colours follow at once.
  QBrush SetColorKind(int kind);
  int GetColorKind() const { return colorKind_; }
  bool GetRedText() const { return redText_; }
  // Background of the kind and red or black text into palette; returns the brush.
  QBrush CtlColor(QPalette& palette) const;

 protected:
  explicit CColorCtrl(QWidget* self) : self_(self) {}
  // The kind's colours while the kind is not 0 and the control is enabled,
  // else the platform's.
  void ApplyColors();
  bool redText_ = true;

 private:
  QWidget* self_;
  int colorKind_ = 0;
  QBrush brush_;
};

// A combo box with the colour state; reports focus changes like the edits.
class CComboBoxColor : public QComboBox, public CColorCtrl {
  Q_OBJECT
 public:
  explicit CComboBoxColor(QWidget* parent = nullptr, int id = 0);

 signals:
  // The control on focus gained, null on focus lost.
  void editNotify(QWidget* control);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
};

namespace controls {
// objectName "id<number>", by which dialogs and tests find a control.
void SetControlId(QWidget* w, int id);
// The control, given its id, for use where it is made.
template <class W>
W* WithControlId(W* w, int id) {
  SetControlId(w, id);
  return w;
}
}  // namespace controls
