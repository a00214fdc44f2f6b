#include "app/main_frame.h"

#include <QEvent>
#include <QMdiArea>

#include "app/program_globals.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowTitle(QStringLiteral("VelkorFoam"));
  mdiArea_->setObjectName(QStringLiteral("mdiClient"));
  setCentralWidget(mdiArea_);
  RecordPlacement();
}

CMainFrame::~CMainFrame() { TheMainWindowPlacement() = MainWindowPlacement{}; }

void CMainFrame::RecordPlacement() {
  MainWindowPlacement& p = TheMainWindowPlacement();
  const QRect r = geometry();
  p.known = true;
  p.notRestored = isMinimized() || isMaximized() || isFullScreen();
  p.left = r.left();
  p.top = r.top();
  p.width = r.width();
  p.height = r.height();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  RecordPlacement();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  RecordPlacement();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) RecordPlacement();
}
