#pragma once
// The right-button menu of a drawing view as a Qt menu: every item an action
// named "id<command>", the prompt's options first.

#include <QPoint>
#include <vector>

#include "drawing_view/mouse_feedback.h"

class QMenu;
class QWidget;

namespace drawing_view {

// The menu of the items (owned by the caller).
QMenu* BuildContextMenu(const std::vector<MenuItemSpec>& items, QWidget* parent);
// Shows it at the screen position; the command chosen, or 0.
int RunContextMenu(const std::vector<MenuItemSpec>& items, QWidget* owner, const QPoint& screen);

}  // namespace drawing_view
