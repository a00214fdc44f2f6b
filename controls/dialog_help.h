#pragma once
// Help for dialogs, pages and sheets: the Help button (id 9) and F1 open the
// window's general topic (0x20000 + its template id), the caption's "?" shows
// the popup text of the control clicked, numbered (template id << 16) |
// control id. Controls carry their ids as object names ("id1023"). The program
// installs where topics and popups go; each window installs its help with one call.

#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class QEvent;
class QWidget;

namespace controls::help {

struct DialogHelpHooks {
  // Opens a general topic (0x20000 + a template id).
  std::function<void(unsigned data)> openTopic;
  // Shows a popup topic's text at a screen position; false when it has none.
  std::function<bool(uint32_t topic, const QPoint& globalPos, QWidget* caller)> showPopup;
  // Gives a window the caption's "?" when the context help is there.
  std::function<void(QWidget* captionWindow)> prepareWindow;
  // Opens a page of the program's help ("::/AUG.70.101.htm").
  std::function<void(const std::string& page)> openPage;
};
DialogHelpHooks& Hooks();

// The id of a control ("id1023" gives 1023); -1 when it has none.
int ControlId(const QWidget* widget);
// The last visible child (from the top of the stacking order) with an id of
// at least 1000 (not 0xFFFF) whose rectangle holds the position.
QWidget* HitControl(QWidget* container, const QPoint& globalPos);

// Wires a window's help: its Help button (the child "id9", enabled), F1 and
// the caption's "?". The template id may change while the window is open (a
// wizard's page): then pass a function that gives the current one.
void InstallDialogHelp(QWidget* window, int templateId);
void InstallDialogHelp(QWidget* window, std::function<int()> templateId);
// The same with the window's own id as template id (its object name "id104").
void InstallDialogHelp(QWidget* window);
// What a help request at a screen position does in a window: the popup of the
// control hit when it has a text (its own under the template id, else the one
// under its bare id that a sheet's shared controls have), else the general topic.
void RequestHelpAt(QWidget* window, int templateId, const QPoint& globalPos);
// The caption's "?" mode: accepts its question and hands a click's point on.
// True when the event was one of those.
bool HandleWhatsThisEvent(QEvent* e, const std::function<void(const QPoint&)>& onHelp);

// Every window class that installed its help in this run, with its template
// id and caption, in the order they first did.
struct HelpWindowRecord {
  std::string className;
  int templateId = 0;
  std::string caption;
};
// The caption is the window title unless given (a wizard page has its own).
void RecordHelpWindow(const QWidget* window, int templateId, const std::string& caption = {});
const std::vector<HelpWindowRecord>& RecordedHelpWindows();

}  // namespace controls::help
