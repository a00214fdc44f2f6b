/*
 * Shows the progress of long operations in modeless dialogs while the window below is disabled.
 * Two of the dialogs take and give back the main window through shared helpers; the third does the
 * same for its owner in Create and DestroyWindow. None of them stops the work: a click only sets a
 * flag that the running code must read, and events must be pumped for the click to arrive.
 * ShellProgress puts two of the dialogs behind the platform's progress interface and swaps them as
 * ranges arrive.
 */
#include "app/progress_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

using platform::qt::ToQ;

namespace {

QWidget* MainWindowFor(QWidget* parent) {
  if (auto* app = CVelkorFoamApp::Instance(); app && app->MainFrame()) return app->MainFrame();
  return parent ? parent->window() : nullptr;
}

QProgressBar* MakeBar(QWidget* owner, int id) {
  auto* bar = new QProgressBar(owner);
  bar->setObjectName(QStringLiteral("id%1").arg(id));
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

// Disables the main window when it is enabled; remembers whether it did.
void TakeMainWindow(QWidget* parent, QPointer<QWidget>& main, bool& disabled, QPointer<QWidget>& foreground) {
  main = MainWindowFor(parent);
  foreground = QApplication::activeWindow();
  // False when the main window was already disabled, for example by an outer progress dialog; a
  // nested dialog then leaves it disabled when it closes.
  disabled = main && main->isEnabled();
  if (disabled) main->setEnabled(false);
}

// A disabled parent would disable the dialog too, so the dialog is a window
// of its own that stays above the main window.
void KeepAbove(QWidget* dialog, QWidget* main) {
  // Asking for the window id creates the native window. Before the first show windowHandle() would
  // otherwise still be null and no transient parent could be set.
  dialog->winId();
  if (main && main->window()->windowHandle() && dialog->windowHandle())
    dialog->windowHandle()->setTransientParent(main->window()->windowHandle());
}

// Only the dialog that disabled the main window enables it again; otherwise the window that was
// active before is brought forward. Either pointer is null if its window was deleted meanwhile.
void GiveMainWindowBack(QPointer<QWidget>& main, bool disabled, QPointer<QWidget>& foreground) {
  if (disabled && main) {
    main->setEnabled(true);
  } else if (foreground) {
    foreground->raise();
    foreground->activateWindow();
  }
}

}  // namespace

int PumpWaitingMessages() {
  if (QCoreApplication::closingDown()) return 0;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A plain processEvents() call does not deliver deleteLater() requests, so they are sent here.
  // Callers must not hold bare pointers to objects waiting for deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 1;
}

// Cuts the fraction off, so 2 of 3 gives 66. The limits come before the cast because a double
// outside int's range has no defined conversion: 5 of 4 gives 125, returned as 100.
int ProgressPercent(double done, double total) {
  if (total == 0.0 || std::isnan(done) || std::isnan(total)) return 0;
  const double p = std::trunc(done * 100.0 / total);
  if (p < 0.0) return 0;
  if (p > 100.0) return 100;
  return static_cast<int>(p);
}

// Build fills in the default caption and text first, so an id of 0 keeps them. Without a stop flag
// the button is hidden here, while the other constructor leaves it visible but disabled.
WorkingDialog::WorkingDialog(int* stopFlag, QWidget* parent, int captionId, int textId) : QDialog(nullptr) {
  parent_ = parent;
  Build(stopFlag);
  if (captionId) setWindowTitle(ToQ(platform::LoadText(captionId)));
  if (textId) text_->setText(ToQ(platform::LoadText(textId)));
  if (!stopFlag) stop_->hide();
}

WorkingDialog::WorkingDialog(int* stopFlag, const std::string& caption, const std::string& text, QWidget* parent)
    : QDialog(nullptr) {
  parent_ = parent;
  Build(stopFlag);
  if (!caption.empty()) setWindowTitle(ToQ(caption));
  if (!text.empty()) text_->setText(ToQ(text));
}

void WorkingDialog::Build(int* stopFlag) {
  stopFlag_ = stopFlag;
  // Clears a stop left from an earlier run. The pointer is kept, so the caller's flag must outlive
  // the dialog.
  if (stopFlag_) *stopFlag_ = 0;
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAppWorking)));
  setModal(false);
  // Done before show(), so that the active window remembered is the one in use until now and not
  // this dialog.
  TakeMainWindow(parent_, mainWindow_, disabledMain_, foreground_);
  text_ = new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kAppProgressStatus)), this);
  text_->setObjectName(QStringLiteral("id1021"));
  bar_ = MakeBar(this, 1173);
  stop_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAppSTOP)), this);
  stop_->setObjectName(QStringLiteral("id1"));
  stop_->setEnabled(stopFlag_ != nullptr);
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (stopFlag_) *stopFlag_ = 1;
    // This only hides the dialog; the main window stays disabled until Close() or the destructor
    // runs.
    accept();
  });
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(line);
  layout->addWidget(stop_, 0, Qt::AlignCenter);
  KeepAbove(this, mainWindow_);
  show();
}

WorkingDialog::~WorkingDialog() { Close(); }

void WorkingDialog::SetProgress(double done, double total) {
  if (closed_) return;
  bar_->setValue(ProgressPercent(done, total));
}

// A range of 0 to 0 makes QProgressBar show a moving busy mark. SetProgress does not bring the
// range 0 to 100 back.
void WorkingDialog::SetBusy() {
  if (!closed_) bar_->setRange(0, 0);
}

void WorkingDialog::SetText(const std::string& text) {
  if (!closed_) text_->setText(ToQ(text));
}

// Takes effect once. The destructor calls it again, and a repeat could enable a main window that
// another dialog has disabled since.
void WorkingDialog::Close() {
  if (closed_) return;
  closed_ = true;
  GiveMainWindowBack(mainWindow_, disabledMain_, foreground_);
  hide();
}

ProgressDialog::ProgressDialog(int textId, QWidget* parent) : QDialog(nullptr), parent_(parent) {
  Build(textId ? platform::LoadText(textId) : std::string());
}

ProgressDialog::ProgressDialog(const std::string& text, QWidget* parent) : QDialog(nullptr), parent_(parent) {
  Build(text);
}

void ProgressDialog::Build(const std::string& text) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowFlag(Qt::FramelessWindowHint, true);
  setModal(false);
  TakeMainWindow(parent_, mainWindow_, disabledMain_, foreground_);
  text_ = new QLabel(ToQ(text), this);
  text_->setObjectName(QStringLiteral("id1021"));
  bar_ = MakeBar(this, 1173);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  KeepAbove(this, mainWindow_);
  show();
}

ProgressDialog::~ProgressDialog() { Close(); }

// Returns 0 once the dialog is closed, else 1. The pump lets other event handlers run in the
// middle of the caller's loop.
int ProgressDialog::SetProgress(double done, double total) {
  if (closed_) return 0;
  bar_->setValue(ProgressPercent(done, total));
  text_->repaint();
  PumpWaitingMessages();
  // Replaces the cursor on top of the override stack without pushing one, so the caller's own
  // restore still balances.
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
  return 1;
}

void ProgressDialog::Close() {
  if (closed_) return;
  closed_ = true;
  GiveMainWindowBack(mainWindow_, disabledMain_, foreground_);
  hide();
}

// The widgets come only with Create. A range set before then is kept and applied there, but an
// earlier position is overwritten by the lower bound.
PercentDialog::PercentDialog(int captionId, bool cancelEnabled)
    : QDialog(nullptr),
      captionId_(captionId ? captionId : platform::text_id::kLoadingInProgress),
      cancelEnabled_(cancelEnabled) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
}

PercentDialog::~PercentDialog() { DestroyWindow(); }

bool PercentDialog::Create(QWidget* parent) {
  QWidget* owner = parent ? parent->window() : nullptr;
  owner_ = owner;
  disabledOwner_ = owner && owner->isEnabled();
  if (disabledOwner_) owner->setEnabled(false);
  bar_ = MakeBar(this, 1003);
  text_ = new QLabel(QStringLiteral(" 0 %"), this);
  text_->setObjectName(QStringLiteral("id1004"));
  cancel_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAppCancel)), this);
  cancel_->setObjectName(QStringLiteral("id2"));
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(text_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  // Initialisation: range, position, Cancel and caption.
  step_ = 10;
  bar_->setRange(lower_, upper_);
  position_ = lower_;
  bar_->setValue(position_);
  cancel_->setEnabled(cancelEnabled_);
  SetCaptionId(captionId_);
  setModal(false);
  KeepAbove(this, owner);
  show();
  return true;
}

void PercentDialog::SetCaptionId(int captionId) {
  captionId_ = captionId;
  setWindowTitle(ToQ(platform::LoadText(captionId)));
}

void PercentDialog::SetCaption(const std::string& caption) { setWindowTitle(ToQ(caption)); }

void PercentDialog::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // Full 32-bit bounds: positions are never cut to 16 bits either.
  if (bar_) bar_->setRange(lower, upper);
}

// Position 30 in 20 to 60 gives "25%". The arithmetic is 64-bit because a distance of 30,000,000
// times 100 no longer fits an int. Exactly 100 is exempt from the remainder, which would turn it
// into 0.
std::string PercentDialog::FormatPercent(int position, int lower, int upper) {
  if (upper == lower) return "0%";
  int p = static_cast<int>((static_cast<long long>(position) - lower) * 100 / (static_cast<long long>(upper) - lower));
  if (p != 100) p %= 100;
  return std::to_string(p) + "%";
}

// Pumps first, so a waiting Cancel click is recorded before the new position is shown. The label
// is set only when its text changes, as many positions can share one percentage.
void PercentDialog::OnPosition(int position) {
  PumpWaitingMessages();
  position_ = position;
  if (!bar_) return;
  bar_->setValue(position);
  const QString text = QString::fromStdString(FormatPercent(position, lower_, upper_));
  if (text_->text() != text) text_->setText(text);
}

// The guarded pointer lets the returned function outlive the dialog; calls after that do nothing.
std::function<void(int)> PercentDialog::PositionSink() {
  QPointer<PercentDialog> self(this);
  return [self](int position) {
    if (self) self->OnPosition(position);
  };
}

QString PercentDialog::PercentText() const { return text_ ? text_->text() : QString(); }

// The cast is unchecked, so an event sent with this type number must be a PercentPositionEvent.
bool PercentDialog::event(QEvent* e) {
  if (e->type() == static_cast<QEvent::Type>(kPositionEvent)) {
    OnPosition(static_cast<PercentPositionEvent*>(e)->Position());
    return true;
  }
  return QDialog::event(e);
}

// The title bar's close button ends here too; because the dialog stays visible, QDialog ignores
// the close. With Cancel disabled nothing is recorded.
void PercentDialog::reject() {
  // Escape asks to stop; the dialog stays until the operation ends.
  if (cancel_ && cancel_->isEnabled()) cancelled_ = true;
}

// Hides the dialog without deleting it. Clearing disabledOwner_ keeps the destructor's later call
// from enabling an owner that someone else has disabled.
bool PercentDialog::DestroyWindow() {
  if (disabledOwner_ && owner_) owner_->setEnabled(true);
  disabledOwner_ = false;
  hide();
  return true;
}

namespace {

// Opens no dialog until a range or position arrives, and holds at most one of the two at a time.
class ShellProgress final : public platform::Progress {
 public:
  ShellProgress(QWidget* parent, std::string_view caption, bool cancellable)
      : parent_(parent), caption_(caption), cancellable_(cancellable) {}

  // An empty or reversed range, such as 0 to 0, means the length is unknown and selects the busy
  // dialog.
  void SetRange(int minimum, int maximum) override {
    if (maximum <= minimum) {
      ShowWorking();
      return;
    }
    if (!percent_) {
      // Must go first: its destructor enables the main window, which Create can then disable for
      // itself. The other way round, the window would become usable under the new dialog.
      working_.reset();
      percent_ = std::make_unique<PercentDialog>(0, cancellable_);
      percent_->Create(parent_);
      percent_->SetCaption(caption_);
    }
    percent_->SetRange(minimum, maximum);
    percent_->OnPosition(minimum);
  }
  // Without a range the number has no meaning, so the busy dialog appears and the value is
  // dropped.
  void SetPosition(int position) override {
    if (percent_) {
      percent_->OnPosition(position);
      return;
    }
    ShowWorking();
    PumpWaitingMessages();
  }
  void SetText(std::string_view text) override {
    if (percent_) {
      percent_->SetCaption(std::string(text));
    } else if (working_) {
      working_->SetText(std::string(text));
    } else {
      caption_ = text;  // shown by the dialog the first range or position opens
    }
  }
  // Asks only the dialog now open; before the first one opens the answer is false.
  bool Cancelled() const override {
    if (percent_) return percent_->IsCancelled();
    return working_ && working_->IsStopped();
  }

 private:
  void ShowWorking(const std::string& text = {}) {
    if (!working_) {
      percent_.reset();
      // The caption becomes the dialog's text, and the empty title keeps the default one.
      working_ = std::make_unique<WorkingDialog>(cancellable_ ? &stop_ : nullptr, std::string(), caption_, parent_);
      working_->SetBusy();
    }
    if (!text.empty()) working_->SetText(text);
  }

  QPointer<QWidget> parent_;
  std::string caption_;
  bool cancellable_;
  // The working dialog holds this address; members are destroyed in reverse order, so the dialog
  // goes before the flag.
  int stop_ = 0;
  std::unique_ptr<PercentDialog> percent_;
  std::unique_ptr<WorkingDialog> working_;
};

}  // namespace

// Destroying the returned object closes its dialog and gives back the window it had disabled.
std::unique_ptr<platform::Progress> BeginShellProgress(QWidget* parent, std::string_view caption, bool cancellable) {
  return std::make_unique<ShellProgress>(parent, caption, cancellable);
}

void InstallShellProgress() { platform::qt::SetProgressMaker(&BeginShellProgress); }
