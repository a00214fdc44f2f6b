/*
 * Builds Qt controls for the editors: the caption is looked up by text id, the widget is created
 * under the given parent, which then owns it, and the numeric id is stamped on it.
 */
#include "wing_editors/ui/editor_widgets.h"

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace wing_editors {

QCheckBox* MakeCheck(QWidget* parent, int id, int text) {
  auto* w = new QCheckBox(platform::qt::ToQ(platform::LoadText(text)), parent);
  controls::SetControlId(w, id);
  return w;
}

QRadioButton* MakeRadio(QWidget* parent, int id, int text) {
  auto* w = new QRadioButton(platform::qt::ToQ(platform::LoadText(text)), parent);
  controls::SetControlId(w, id);
  return w;
}

QComboBox* MakeCombo(QWidget* parent, int id, std::initializer_list<int> items) {
  auto* w = new QComboBox(parent);
  controls::SetControlId(w, id);
  // Items follow the order of the ids, so a combo index is a position in that list: the third id
  // is index 2.
  for (int t : items) w->addItem(platform::qt::ToQ(platform::LoadText(t)));
  return w;
}

QLabel* MakeLabel(QWidget* parent, int id, int text) {
  auto* w = new QLabel(platform::qt::ToQ(platform::LoadText(text)), parent);
  // Id 0 makes a label without a control id.
  if (id) controls::SetControlId(w, id);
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

QPushButton* MakeButton(QWidget* parent, int id, int text) {
  auto* w = new QPushButton(platform::qt::ToQ(platform::LoadText(text)), parent);
  controls::SetControlId(w, id);
  // Qt makes push buttons inside a QDialog auto-default, so Enter in a field could click one; this
  // switches that off.
  w->setAutoDefault(false);
  return w;
}

}  // namespace wing_editors
