#pragma once
// The main window of the program: an MDI frame whose client area holds the
// drawing windows.

#include <QMainWindow>

class QMdiArea;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 128;

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  QMdiArea* MdiArea() const { return mdiArea_; }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Keeps the placement that self-sizing dialogs follow.
  void RecordPlacement();

  QMdiArea* mdiArea_;
};
