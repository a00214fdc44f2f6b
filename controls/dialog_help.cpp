/*
 * Routes a window's help requests to callbacks kept in one shared hooks object. InstallDialogHelp
 * records the window, connects its Help buttons and adds an event filter. From then on F1 and
 * those buttons lead to the general topic, while a click in the "?" mode goes through HitControl
 * to look for a popup first. A hook that is not set is skipped, so windows can install their help
 * without it.
 */
#include "controls/dialog_help.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWhatsThis>
#include <QWidget>

#include "controls/help_files.h"

namespace controls::help {
namespace {

void OpenGeneralHelpTopic(int templateId) {
  if (Hooks().openTopic) Hooks().openTopic(kDialogTopicFlag + static_cast<unsigned>(templateId));
}

// F1 and the "?" mode's questions and clicks that reach the window.
class HelpEventCatcher : public QObject {
 public:
  // The window is also the QObject parent, so the catcher is deleted with it and needs no other
  // owner.
  HelpEventCatcher(QWidget* window, std::function<int()> templateId)
      : QObject(window), window_(window), templateId_(std::move(templateId)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_) return false;
    // F1 not taken by the control with the focus reaches the window.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
      // The id is asked for at each press, so a wizard gets the topic of the page it shows now.
      OpenGeneralHelpTopic(templateId_());
      return true;
    }
    return HandleWhatsThisEvent(e, [this](const QPoint& pos) { RequestHelpAt(window_, templateId_(), pos); });
  }

 private:
  QWidget* window_;
  std::function<int()> templateId_;
};


std::vector<HelpWindowRecord>& HelpWindowRecords() {
  static std::vector<HelpWindowRecord> records;
  return records;
}

}  // namespace

// Callers test a hook before calling it, because calling an empty std::function throws.
DialogHelpHooks& Hooks() {
  static DialogHelpHooks hooks;
  return hooks;
}

int ControlId(const QWidget* widget) {
  const QString name = widget->objectName();
  if (!name.startsWith(QStringLiteral("id"))) return -1;
  bool ok = false;
  // All of the rest has to be a number: "id1023" gives 1023, while "id" and "id10x" give -1.
  const int id = name.mid(2).toInt(&ok);
  return ok ? id : -1;
}

QWidget* HitControl(QWidget* container, const QPoint& globalPos) {
  const QList<QWidget*> children = container->findChildren<QWidget*>();
  // findChildren lists a parent before its own children, so walking backwards finds a nested
  // control before the container around it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    QWidget* w = *it;
    if (!w->isVisible()) continue;
    const int id = ControlId(w);
    if (id < 1000 || id == 0xFFFF) continue;
    const QRect rect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (rect.contains(globalPos)) return w;
  }
  return nullptr;
}

bool HandleWhatsThisEvent(QEvent* e, const std::function<void(const QPoint&)>& onHelp) {
  if (e->type() == QEvent::QueryWhatsThis) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::WhatsThis) {
    const QPoint pos = static_cast<QHelpEvent*>(e)->globalPos();
    // The mode ends before the callback runs, so a popup or topic does not open with the "?"
    // cursor still active.
    QWhatsThis::leaveWhatsThisMode();
    onHelp(pos);
    e->accept();
    return true;
  }
  return false;
}

void RequestHelpAt(QWidget* window, int templateId, const QPoint& globalPos) {
  // A control every page of a sheet shares (its buttons, its navigation) has
  // its popup under its bare id.
  if (QWidget* hit = HitControl(window, globalPos); hit && Hooks().showPopup &&
                                                    (Hooks().showPopup(ControlTopic(templateId, ControlId(hit)), globalPos, window) ||
                                                     Hooks().showPopup(static_cast<uint32_t>(ControlId(hit)), globalPos, window)))
    return;
  OpenGeneralHelpTopic(templateId);
}

void InstallDialogHelp(QWidget* window, int templateId) {
  InstallDialogHelp(window, [templateId] { return templateId; });
}

void InstallDialogHelp(QWidget* window) {
  InstallDialogHelp(window, [window] { return ControlId(window); });
}

void InstallDialogHelp(QWidget* window, std::function<int()> templateId) {
  // Windows without a usable id (ControlId gives -1) stay out of the record but still get their
  // help wired.
  if (const int id = templateId(); id > 0) RecordHelpWindow(window, id);
  for (QPushButton* help : window->findChildren<QPushButton*>(QStringLiteral("id9"))) {
    help->setEnabled(true);
    QObject::connect(help, &QPushButton::clicked, window, [templateId] { OpenGeneralHelpTopic(templateId()); });
  }
  window->installEventFilter(new HelpEventCatcher(window, templateId));
  // This hook is read once, here, so it has to be set before the window installs its help. A page
  // inside another window has no caption of its own and is passed over.
  if (Hooks().prepareWindow && window->isWindow()) Hooks().prepareWindow(window);
}

void RecordHelpWindow(const QWidget* window, int templateId, const std::string& caption) {
  const std::string className = window->metaObject()->className();
  // Class name and template id together are the key; a later call with another caption leaves the
  // first record as it is.
  for (const HelpWindowRecord& r : HelpWindowRecords())
    if (r.className == className && r.templateId == templateId) return;
  HelpWindowRecords().push_back({className, templateId, caption.empty() ? window->windowTitle().toStdString() : caption});
}

const std::vector<HelpWindowRecord>& RecordedHelpWindows() { return HelpWindowRecords(); }

}  // namespace controls::help
