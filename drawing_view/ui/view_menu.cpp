/*
 * Describes the menus of a drawing view in one table, builds Qt menus from it and refreshes their
 * enabled and checked states. Each command action carries its id in its object name, and
 * UpdateCadViewMenus parses it back to ask the runner for the state. Keys take two routes:
 * ViewCommandForKey holds the fixed keys, while ShortcutCommandFor turns an event into key text
 * and looks that up in a shortcut table.
 */
#include "drawing_view/ui/view_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "drawing_view/keyboard_shortcuts.h"
#include "platform/command_ids.h"
#include "platform/string_table.h"

namespace cid = platform::command_id;
namespace tid = platform::text_id;

namespace drawing_view {

namespace {

struct MenuGroup {
  int title;  // text id
  std::vector<int> ids;  // 0: a separator
};

// Built once, on the first call. The order here is the order on screen and also the order of
// CadViewMenuIds.
const std::vector<MenuGroup>& Groups() {
  static const std::vector<MenuGroup> groups = {
      {tid::kViewMenuGroupEdit,
       {cid::kUndo, cid::kRedo, 0, cid::kCutClip, cid::kCopyClip, cid::kCopyWithBasePoint, cid::kPasteClip,
        cid::kPasteToOriginal, cid::kErase, 0, cid::kSelectAll, cid::kSelectNone, cid::kToggleSelection,
        cid::kSelectLastModified, cid::kSelectAllInLayer, cid::kSelectInWindowPolygon, cid::kSelectInCrossingPolygon}},
      {tid::kViewMenuGroupView,
       {cid::kZoomIn,
        cid::kZoomOut,
        cid::kZoomWindow,
        cid::kZoomDynamic,
        cid::kZoomPrevious,
        cid::kZoomExtents,
        cid::kEnlargeWorkingArea,
        cid::kZoomToRasterResolution,
        0,
        cid::kRedraw,
        cid::kRegenerate,
        cid::kSynchroniseViews,
        0,
        cid::kShowCadObjects,
        cid::kShowGrid,
        cid::kShowRaster,
        cid::kShowCoordinateOrigin,
        cid::kApplyLineweight,
        cid::kRenderHatches,
        cid::kShowCursorTooltip,
        cid::kShowPrintArea,
        cid::kShowPrintTiling}},
      {tid::kViewMenuGroupModify, {cid::kMove, cid::kCopy, cid::kRotate, cid::kScale, cid::kMirror, cid::kCreateRegion, 0, cid::kProperties}},
      {tid::kViewMenuGroupSnap,
       {cid::kGridSnap, cid::kPolarSnap, cid::kOrthoSnap, cid::kSmartPolarSnap, 0, cid::kObjectSnap, cid::kSnapEndPoint,
        cid::kSnapMidPoint, cid::kSnapVertex, cid::kSnapNode, cid::kSnapNearest, cid::kSnapNone}},
      {tid::kViewMenuGroupTools,
       {cid::kDistance, cid::kIdPoint, cid::kArea, cid::kMoveUcsOrigin, 0, cid::kColoursManager, cid::kLayersManager,
        cid::kLineweightsManager, cid::kOptions, 0, cid::kExportDxf, cid::kPrintLayout, cid::kPrintSetup, cid::kPrint, cid::kPrintPreview, 0,
        cid::kRasterLineColour, cid::kRemoveRaster, 0, cid::kCloseWindow}},
      {tid::kViewMenuGroupToolbars,
       {cid::kShowMainToolbar, cid::kShowModifyToolbar, cid::kShowSnapToolbar, cid::kShowFormatToolbar, 0,
        cid::kCustomizeMainToolbar, cid::kCustomizeModifyToolbar, cid::kCustomizeSnapToolbar,
        cid::kCustomizeFormatToolbar}},
  };
  return groups;
}

// Only the lineweights manager depends on the owner. The separator id 0 passes for both owners, so
// callers must handle it themselves.
bool ShownIn(ViewMenuOwner owner, int id) {
  return owner == ViewMenuOwner::Cad || id != cid::kLineweightsManager;
}

// The commands that can carry a check mark. A new switch in the table has to be added here as
// well: only these become checkable, and the update leaves the check of any other entry alone.
// kSnapNone sits among the snaps but is no switch.
bool IsSwitch(int id) {
  switch (id) {
    case cid::kShowCadObjects:
    case cid::kShowGrid:
    case cid::kShowRaster:
    case cid::kShowCoordinateOrigin:
    case cid::kApplyLineweight:
    case cid::kRenderHatches:
    case cid::kShowCursorTooltip:
    case cid::kShowPrintArea:
    case cid::kShowPrintTiling:
    case cid::kSynchroniseViews:
    case cid::kGridSnap:
    case cid::kPolarSnap:
    case cid::kOrthoSnap:
    case cid::kSmartPolarSnap:
    case cid::kObjectSnap:
    case cid::kSnapEndPoint:
    case cid::kSnapMidPoint:
    case cid::kSnapVertex:
    case cid::kSnapNode:
    case cid::kSnapNearest:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The menus are children of the parent. Every action holds its own copy of run, so the function
// object passed in may go away, but whatever it refers to must live as long as the menus.
std::vector<QMenu*> CreateCadViewMenus(QWidget* parent, const std::function<void(int id)>& run, ViewMenuOwner owner) {
  std::vector<QMenu*> menus;
  for (const MenuGroup& g : Groups()) {
    auto* menu = new QMenu(QString::fromStdString(platform::LoadText(g.title)), parent);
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
      if (id == cid::kColoursManager) action->setEnabled(false);
      // With the menu as context object, the connection ends when the menu is destroyed.
      QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
    menus.push_back(menu);
  }
  return menus;
}

// Uses the same filter and order as the menus but drops the separators, so the list matches the
// actions an owner gets.
std::vector<int> CadViewMenuIds(ViewMenuOwner owner) {
  std::vector<int> ids;
  for (const MenuGroup& g : Groups())
    for (int id : g.ids)
      if (id != 0 && ShownIn(owner, id)) ids.push_back(id);
  return ids;
}

// The shift and control states are filled in even when the key has no command; id then stays at
// its default.
KeyCommand ViewCommandForKey(int key, Qt::KeyboardModifiers modifiers) {
  KeyCommand k;
  k.keys.shift = modifiers.testFlag(Qt::ShiftModifier);
  k.keys.control = modifiers.testFlag(Qt::ControlModifier);
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // The letters need Control without Shift: Ctrl+Z is undo, while Ctrl+Shift+Z finds nothing here
  // or below. Other keys fall through to the second switch, so Ctrl+Home still gives the Home key
  // with control set.
  if (k.keys.control && !k.keys.shift) {
    switch (key) {
      case Qt::Key_S:
        k.id = cid::kSave;
        return k;
      case Qt::Key_P:
        k.id = cid::kPrint;
        return k;
      case Qt::Key_Z:
        k.id = cid::kUndo;
        return k;
      case Qt::Key_Y:
        k.id = cid::kRedo;
        return k;
      case Qt::Key_C:
        k.id = cid::kCopyClip;
        return k;
      case Qt::Key_V:
        k.id = cid::kPasteClip;
        return k;
      case Qt::Key_X:
        k.id = cid::kCutClip;
        return k;
      default: break;
    }
  }
  switch (key) {
    case Qt::Key_Plus:
      // Only the keypad's plus and minus zoom; the same signs on the main keys give 0.
      k.id = keypad ? cid::kZoomIn : 0;
      break;
    case Qt::Key_Minus:
      k.id = keypad ? cid::kZoomOut : 0;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      k.id = cid::kEnterKey;
      break;
    case Qt::Key_Escape:
      k.id = cid::kEscapeKey;
      break;
    case Qt::Key_Delete:
      k.id = cid::kErase;
      break;
    case Qt::Key_Backspace:
      k.id = cid::kBackspaceKey;
      break;
    case Qt::Key_Left:
      k.id = cid::kLeftKey;
      break;
    case Qt::Key_Up:
      k.id = cid::kUpKey;
      break;
    case Qt::Key_Right:
      k.id = cid::kRightKey;
      break;
    case Qt::Key_Down:
      k.id = cid::kDownKey;
      break;
    case Qt::Key_PageUp:
      k.id = cid::kPageUpKey;
      break;
    case Qt::Key_PageDown:
      k.id = cid::kPageDownKey;
      break;
    case Qt::Key_Home:
      k.id = cid::kHomeKey;
      break;
    case Qt::Key_End:
      k.id = cid::kEndKey;
      break;
    case Qt::Key_F1:
      k.id = cid::kHelp;
      break;
    default: break;
  }
  return k;
}

std::string ShortcutKeyText(const QKeyEvent& event) {
  const int key = event.key();
  // A modifier pressed alone is not a shortcut yet, so it gives an empty text.
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
      key == Qt::Key_Meta)
    return {};
  // The keypad flag is masked out, so a digit gives the same text from the keypad as from the main
  // keys.
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Portable text does not change with the user's language, so the keys of a table match under any
  // locale.
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString(QKeySequence::PortableText).toStdString();
}

const std::string* ShortcutCommandFor(const QKeyEvent& event, const KeyShortcutTable& table, bool inPane) {
  // Shift is left out on purpose of the test below: Shift with a letter is still typing, not a
  // shortcut.
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool functionKey = event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
  // Characters are typed; a pane's own keys stay with it.
  if (!held && !functionKey) {
    const QString text = event.text();
    // Without Control, Alt or Meta, a printable key is never a shortcut. Delete prints nothing, so
    // it reaches the table from the drawing but not from a pane. Function keys and held
    // combinations skip both checks and work in a pane too.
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
      // -1 means no answer: a state the runner leaves alone keeps the action as it is.
      int enabled = -1, checked = -1;
      // The name "id123" without its first two characters gives command 123.
      runner.State(action->objectName().mid(2).toInt(), enabled, checked);
      if (enabled >= 0) action->setEnabled(enabled == 1);
      // setChecked does not emit triggered, so refreshing a menu never runs its commands.
      if (checked >= 0 && action->isCheckable()) action->setChecked(checked == 1);
    }
}

}  // namespace drawing_view
