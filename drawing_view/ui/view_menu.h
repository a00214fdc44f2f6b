#pragma once
// The drawing view's menus and keys as Qt sees them: menus whose actions are
// named "id<command>" and hand their command id on, and the keys the view
// turns into command ids.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "drawing_view/view_commands.h"

class KeyShortcutTable;
class QKeyEvent;
class QMenu;
class QWidget;

namespace drawing_view {

// Which window the menus are for: the CAM window's leave out the entries of
// words only the CAD window knows.
enum class ViewMenuOwner { Cad, Cam };

// The menus of the CAD window (Edit, View, Modify, Snap, Tools, Toolbars),
// each action running its id through run; checkable for the switches.
std::vector<QMenu*> CreateCadViewMenus(QWidget* parent, const std::function<void(int id)>& run,
                                       ViewMenuOwner owner = ViewMenuOwner::Cad);
// Every command id the menus hold.
std::vector<int> CadViewMenuIds(ViewMenuOwner owner = ViewMenuOwner::Cad);

// The command of a key of the drawing pane (0 for none) and the modifiers
// it goes with.
struct KeyCommand {
  int id = 0;
  ViewKeys keys;
};
KeyCommand ViewCommandForKey(int key, Qt::KeyboardModifiers modifiers);

// The keyboard shortcut table's text of a key press ("Ctrl+Z", "F7", "Del");
// empty for a lone modifier.
std::string ShortcutKeyText(const QKeyEvent& event);
// The command text the shortcut table gives a key press in a drawing
// window; null when none. Characters stay typed text, and in a pane beside
// the drawing (the command line, a tree) keys without Ctrl or Alt other
// than F1 to F35 stay with the pane.
const std::string* ShortcutCommandFor(const QKeyEvent& event, const KeyShortcutTable& table, bool inPane);

// Brings the enabled states and check marks of the menus up to date.
void UpdateCadViewMenus(const std::vector<QMenu*>& menus, const ViewCommandRunner& runner);

}  // namespace drawing_view
