/*
 * Turns a flat list of items into a Qt menu whose actions carry their command numbers, and can
 * show that menu and wait for a choice.
 */
#include "drawing_view/ui/context_menu.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include "platform/qt/qt_user_interaction.h"

namespace drawing_view {

QMenu* BuildContextMenu(const std::vector<MenuItemSpec>& items, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("id289"));
  QMenu* sub = nullptr;
  for (const MenuItemSpec& item : items) {
    // Goes into the submenu opened last; before there is one, the item lands in the main menu.
    QMenu* into = item.inSubmenu && sub ? sub : menu;
    if (item.submenu) {
      sub = menu->addMenu(platform::qt::ToQ(item.text));
      continue;
    }
    if (item.command == 0) {
      into->addSeparator();
      continue;
    }
    QAction* action = into->addAction(platform::qt::ToQ(item.text));
    action->setObjectName(QStringLiteral("id%1").arg(item.command));
    action->setData(item.command);
    // Only checked items are made checkable, so the others appear as plain entries.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(item.enabled);
  }
  return menu;
}

int RunContextMenu(const std::vector<MenuItemSpec>& items, QWidget* owner, const QPoint& screen) {
  std::unique_ptr<QMenu> menu(BuildContextMenu(items, owner));
  QAction* chosen = menu->exec(screen);
  // The menu owns the action, so the number is read before the menu is destroyed. Closing it
  // without a choice gives null, hence 0.
  return chosen ? chosen->data().toInt() : 0;
}

}  // namespace drawing_view
