#include "drawing_view/ui/view_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "drawing_view/keyboard_shortcuts.h"
#include "platform/string_ids.h"

namespace drawing_view {

namespace {

struct MenuGroup {
  const char* title;
  std::vector<int> ids;  // 0: a separator
};

const std::vector<MenuGroup>& Groups() {
  static const std::vector<MenuGroup> groups = {
      {"&Edit",
       {33152, 33227, 0, 33235, 33233, 33236, 33234, 33571, 33150, 0, 33148, 33147, 33149, 33260, 33823, 33586,
        33811}},
      {"&View",
       {32807, 32808, 33142, 33794, 33682, 32817, 33198, 33202, 0, 32810, 33688, 33683, 0, 33143, 33156, 33206, 33820,
        33810, 33819, 33818, 34042, 34045}},
      {"&Modify", {33848, 33238, 33857, 33862, 33239, 0, 34071}},
      {"&Snap", {33210, 33211, 33756, 33882, 0, 33757, 33788, 33159, 33158, 33758, 33165, 33166}},
      {"&Tools",
       {33894, 33895, 33896, 33976, 0, 33742, 33749, platform::text_id::kMenuLineweights, 34061, 0, 33155, 34046, 57606,
        57607, 57609, 0, 33208, 34073, 0, 32859}},
      {"Tool&bars", {33693, 33716, 33728, 33747, 0, 33692, 33717, 33729, 33748}},
  };
  return groups;
}

bool ShownIn(ViewMenuOwner owner, int id) {
  return owner == ViewMenuOwner::Cad || id != platform::text_id::kMenuLineweights;
}

bool IsSwitch(int id) {
  switch (id) {
    case 33143: case 33156: case 33206: case 33820: case 33810: case 33819: case 33818: case 34042: case 34045:
    case 33683: case 33210: case 33211: case 33756: case 33882: case 33757: case 33788: case 33159: case 33158:
    case 33758: case 33165:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<QMenu*> CreateCadViewMenus(QWidget* parent, const std::function<void(int id)>& run, ViewMenuOwner owner) {
  std::vector<QMenu*> menus;
  for (const MenuGroup& g : Groups()) {
    auto* menu = new QMenu(QString::fromUtf8(g.title), parent);
    for (int id : g.ids) {
      if (!ShownIn(owner, id)) continue;
      if (id == 0) {
        menu->addSeparator();
        continue;
      }
      const ViewCommand* command = FindViewCommand(id);
      // The text after the tab shows as the entry's key.
      const QString caption = command ? QString::fromStdString(MenuCaption(*command, TheKeyShortcutTable())) : QString();
      QAction* action = menu->addAction(caption);
      action->setObjectName(QStringLiteral("id%1").arg(id));
      action->setCheckable(IsSwitch(id));
      // "Colors...." is shown inactive.
      if (id == 33742) action->setEnabled(false);
      QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
    menus.push_back(menu);
  }
  return menus;
}

std::vector<int> CadViewMenuIds(ViewMenuOwner owner) {
  std::vector<int> ids;
  for (const MenuGroup& g : Groups())
    for (int id : g.ids)
      if (id != 0 && ShownIn(owner, id)) ids.push_back(id);
  return ids;
}

KeyCommand ViewCommandForKey(int key, Qt::KeyboardModifiers modifiers) {
  KeyCommand k;
  k.keys.shift = modifiers.testFlag(Qt::ShiftModifier);
  k.keys.control = modifiers.testFlag(Qt::ControlModifier);
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (k.keys.control && !k.keys.shift) {
    switch (key) {
      case Qt::Key_S: k.id = 57603; return k;
      case Qt::Key_P: k.id = 57607; return k;
      case Qt::Key_Z: k.id = 33152; return k;
      case Qt::Key_Y: k.id = 33227; return k;
      case Qt::Key_C: k.id = 33233; return k;
      case Qt::Key_V: k.id = 33234; return k;
      case Qt::Key_X: k.id = 33235; return k;
      default: break;
    }
  }
  switch (key) {
    case Qt::Key_Plus: k.id = keypad ? 32807 : 0; break;
    case Qt::Key_Minus: k.id = keypad ? 32808 : 0; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: k.id = 33153; break;
    case Qt::Key_Escape: k.id = 33154; break;
    case Qt::Key_Delete: k.id = 33150; break;
    case Qt::Key_Backspace: k.id = 33174; break;
    case Qt::Key_Left: k.id = 33175; break;
    case Qt::Key_Up: k.id = 33176; break;
    case Qt::Key_Right: k.id = 33192; break;
    case Qt::Key_Down: k.id = 33193; break;
    case Qt::Key_PageUp: k.id = 33194; break;
    case Qt::Key_PageDown: k.id = 33195; break;
    case Qt::Key_Home: k.id = 33196; break;
    case Qt::Key_End: k.id = 33197; break;
    case Qt::Key_F1: k.id = 57670; break;
    default: break;
  }
  return k;
}

std::string ShortcutKeyText(const QKeyEvent& event) {
  const int key = event.key();
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
      key == Qt::Key_Meta)
    return {};
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString(QKeySequence::PortableText).toStdString();
}

const std::string* ShortcutCommandFor(const QKeyEvent& event, const KeyShortcutTable& table, bool inPane) {
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool functionKey = event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
  // Characters are typed; a pane's own keys stay with it.
  if (!held && !functionKey) {
    const QString text = event.text();
    if (!text.isEmpty() && text[0].isPrint()) return nullptr;
    if (inPane) return nullptr;
  }
  const std::string key = ShortcutKeyText(event);
  return key.empty() ? nullptr : table.Find(key);
}

void UpdateCadViewMenus(const std::vector<QMenu*>& menus, const ViewCommandRunner& runner) {
  for (QMenu* menu : menus)
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      int enabled = -1, checked = -1;
      runner.State(action->objectName().mid(2).toInt(), enabled, checked);
      if (enabled >= 0) action->setEnabled(enabled == 1);
      if (checked >= 0 && action->isCheckable()) action->setChecked(checked == 1);
    }
}

}  // namespace drawing_view
