#include "platform/qt/qt_user_interaction.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <clocale>

#include "platform/string_table.h"

namespace platform::qt {

QString ToQ(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

void InitApplication(QApplication&) { std::setlocale(LC_NUMERIC, "C"); }

QtUserInteraction::QtUserInteraction(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

// The active window is used only when no callback was given; a null from the callback is returned
// as it is.
QWidget* QtUserInteraction::Parent() const {
  if (parent_) return parent_();
  return QApplication::activeWindow();
}

namespace {

QMessageBox::StandardButton ToButton(Answer a) {
  switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters) {
    QStringList patterns;
    for (const auto& p : f.patterns) patterns << ToQ(p);
    parts << QStringLiteral("%1 (%2)").arg(ToQ(f.description), patterns.join(' '));
  }
  return parts.join(QStringLiteral(";;"));
}

// A local static is constructed at first use, so a maker can be set however early the call comes.
ProgressMaker& InstalledProgressMaker() {
  static ProgressMaker maker;
  return maker;
}

// Where no progress window is installed: the operation runs unseen.
class SilentProgress final : public Progress {
 public:
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
  void SetText(std::string_view) override {}
  // With no window there is nothing to cancel from, so the operation runs to its end.
  bool Cancelled() const override { return false; }
};

bool TakesInput(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

void SetProgressMaker(ProgressMaker maker) { InstalledProgressMaker() = std::move(maker); }

// A null preferred window is returned at once and gives a box without an owner. The check is on
// the top-level window around the widget, as that is what a long operation disables.
QWidget* MessageOwner(QWidget* preferred) {
  if (!preferred || preferred->window()->isEnabled()) return preferred;
  if (QWidget* active = QApplication::activeWindow(); TakesInput(active)) return active;
  // The last shown window that still takes input lies on top.
  const QWidgetList windows = QApplication::topLevelWidgets();
  // The type test passes over popups, tooltips and other passing windows, which could vanish
  // beneath the box.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (TakesInput(*it) && ((*it)->windowType() == Qt::Dialog || (*it)->windowType() == Qt::Window)) return *it;
  return nullptr;
}

Answer QtUserInteraction::ShowMessage(const MessageRequest& r) {
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (r.kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (r.buttons) {
    case Buttons::Ok: buttons = QMessageBox::Ok; break;
    case Buttons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  const QString caption = r.caption.empty() ? QApplication::applicationName() : ToQ(r.caption);
  QMessageBox box(icon, caption, ToQ(r.text), buttons, MessageOwner(Parent()));
  box.setDefaultButton(ToButton(r.defaultAnswer));
  // Any result without a case of its own comes back as Cancel.
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Cancel;
  }
}

// An absolute file name wins over every folder. Otherwise the request's folder is used, or the
// default one if that is empty: "/work" and "a.nc" give "/work/a.nc". With no folder the name
// stands alone, and with no name the dialog gets just the folder.
QString QtUserInteraction::StartPath(const FileRequest& r) const {
  const QString name = ToQ(r.fileName);
  if (!name.isEmpty() && QDir::isAbsolutePath(name)) return name;
  QString folder = ToQ(r.folder.empty() && defaultFolder_ ? defaultFolder_() : r.folder);
  if (folder.isEmpty()) return name;
  if (name.isEmpty()) return folder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + name;
}

std::vector<std::string> QtUserInteraction::ChooseFilesToOpen(const FileRequest& r) {
  const QString start = StartPath(r);
  std::vector<std::string> out;
  if (r.multiple) {
    for (const auto& f : QFileDialog::getOpenFileNames(Parent(), ToQ(r.caption), start, FilterText(r.filters)))
      out.push_back(FromQ(f));
  } else {
    const QString f = QFileDialog::getOpenFileName(Parent(), ToQ(r.caption), start, FilterText(r.filters));
    // A cancelled dialog returns an empty string; without this test the caller would get one empty
    // path instead of an empty list.
    if (!f.isEmpty()) out.push_back(FromQ(f));
  }
  return out;
}

std::optional<std::string> QtUserInteraction::ChooseFileToSave(const FileRequest& r) {
  const QString start = StartPath(r);
  QString f = QFileDialog::getSaveFileName(Parent(), ToQ(r.caption), start, FilterText(r.filters));
  if (f.isEmpty()) return std::nullopt;
  if (!r.defaultExtension.empty() && !f.contains('.', Qt::CaseSensitive)) f += ToQ(r.defaultExtension);
  return FromQ(f);
}

std::optional<std::string> QtUserInteraction::ChooseFolder(const std::string& caption, const std::string& folder) {
  const QString f = QFileDialog::getExistingDirectory(Parent(), ToQ(caption), ToQ(folder));
  if (f.isEmpty()) return std::nullopt;
  return FromQ(f);
}

std::unique_ptr<Progress> QtUserInteraction::BeginProgress(std::string_view caption, bool cancellable) {
  if (const ProgressMaker& maker = InstalledProgressMaker()) return maker(Parent(), caption, cancellable);
  return std::make_unique<SilentProgress>();
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false.
void QtUserInteraction::SetWaitCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace platform::qt
