#include "wing_editors/ui/editor_widgets.h"

namespace wing_editors {

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text) {
  auto* w = new QCheckBox(QString::fromUtf8(text), parent);
  controls::SetControlId(w, id);
  return w;
}

QRadioButton* MakeRadio(QWidget* parent, int id, const char* text) {
  auto* w = new QRadioButton(QString::fromUtf8(text), parent);
  controls::SetControlId(w, id);
  return w;
}

QComboBox* MakeCombo(QWidget* parent, int id, std::initializer_list<const char*> items) {
  auto* w = new QComboBox(parent);
  controls::SetControlId(w, id);
  for (const char* t : items) w->addItem(QString::fromUtf8(t));
  return w;
}

QLabel* MakeLabel(QWidget* parent, int id, const char* text) {
  auto* w = new QLabel(QString::fromUtf8(text), parent);
  if (id) controls::SetControlId(w, id);
  return w;
}

QLineEdit* MakeText(QWidget* parent, int id) {
  auto* w = new QLineEdit(parent);
  controls::SetControlId(w, id);
  return w;
}

QPushButton* MakeButton(QWidget* parent, int id, const char* text) {
  auto* w = new QPushButton(QString::fromUtf8(text), parent);
  controls::SetControlId(w, id);
  w->setAutoDefault(false);
  return w;
}

}  // namespace wing_editors
