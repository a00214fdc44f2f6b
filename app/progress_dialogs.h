#pragma once
// Small modeless progress windows for long operations in the user-interface
// thread. WorkingDialog and ProgressDialog disable the main window while they
// are up, PercentDialog its owner; each gives it back when it closes.

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/user_interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Pumps the waiting events and the idle work; 0 when the program is ending.
int PumpWaitingMessages();

// done x 100 / total, truncated and clamped to 0..100; 0 for a total of 0.
int ProgressPercent(double done, double total);

class WorkingDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 255;
  // Without a stop flag the first form hides the "STOP" button, the second
  // only disables it. Ids of 0 keep the resource's caption and text.
  WorkingDialog(int* stopFlag, QWidget* parent, int captionId, int textId);
  WorkingDialog(int* stopFlag, const std::string& caption, const std::string& text, QWidget* parent);
  ~WorkingDialog() override;

  void SetProgress(double done, double total);
  // A bar that only says the work goes on, for work of unknown length.
  void SetBusy();
  void SetText(const std::string& text);
  bool IsStopped() const { return stopFlag_ && *stopFlag_ != 0; }
  void Close();

  QProgressBar* Bar() const { return bar_; }
  QPushButton* StopButton() const { return stop_; }

 private:
  void Build(int* stopFlag);

  int* stopFlag_ = nullptr;
  QPointer<QWidget> parent_;
  QPointer<QWidget> mainWindow_;
  bool disabledMain_ = false;
  QPointer<QWidget> foreground_;
  QProgressBar* bar_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* stop_ = nullptr;
  bool closed_ = false;
};

class ProgressDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 550;
  ProgressDialog(int textId, QWidget* parent);
  ProgressDialog(const std::string& text, QWidget* parent);
  ~ProgressDialog() override;

  // Moves the bar, repaints the text and lets the program breathe; 0 when the
  // window is gone.
  int SetProgress(double done, double total);
  void Close();
  QProgressBar* Bar() const { return bar_; }

 private:
  void Build(const std::string& text);

  QPointer<QWidget> parent_;
  QPointer<QWidget> mainWindow_;
  bool disabledMain_ = false;
  QPointer<QWidget> foreground_;
  QProgressBar* bar_ = nullptr;
  QLabel* text_ = nullptr;
  bool closed_ = false;
};

class PercentDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 103;
  // The event that moves the bar (the reader posts or sends it).
  static constexpr int kPositionEvent = 1025;

  explicit PercentDialog(int captionId = 0, bool cancelEnabled = false);
  ~PercentDialog() override;

  // The owner is the parent's top-level window; false when the window cannot be made.
  bool Create(QWidget* parent);
  void SetRange(int lower, int upper);
  // As the position event does: pump, move the bar, update the text.
  void OnPosition(int position);
  // A sink for code that only knows positions.
  std::function<void(int)> PositionSink();
  bool IsCancelled() const { return cancelled_; }
  QString PercentText() const;
  void SetCaptionId(int captionId);
  void SetCaption(const std::string& caption);
  bool DestroyWindow();

  // "%d%%" of the position in the range (the remainder of 100 below 100%).
  static std::string FormatPercent(int position, int lower, int upper);

 protected:
  bool event(QEvent* e) override;
  void reject() override;

 private:
  int captionId_;
  int lower_ = 0, upper_ = 100, step_ = 10, position_ = 0;
  bool cancelled_ = false;
  bool cancelEnabled_;
  QPointer<QWidget> owner_;
  bool disabledOwner_ = false;
  QProgressBar* bar_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The progress every long operation of the model shows (platform::UI().
// BeginProgress): a PercentDialog once the caller gives its range, a
// WorkingDialog (its STOP asking to stop) while the total is unknown.
std::unique_ptr<platform::Progress> BeginShellProgress(QWidget* parent, std::string_view caption, bool cancellable);
// Installs BeginShellProgress as the progress of the Qt user interaction.
void InstallShellProgress();

// The event PercentDialog::kPositionEvent with its position.
class PercentPositionEvent : public QEvent {
 public:
  explicit PercentPositionEvent(int position)
      : QEvent(static_cast<QEvent::Type>(PercentDialog::kPositionEvent)), position_(position) {}
  int Position() const { return position_; }

 private:
  int position_;
};
