/*
 * Builds the simulators' bare frame: an empty central widget, which a derived window replaces, and
 * two fixed-width panes at the right of the status bar. The setters change only the text of those
 * panes.
 */
#include "simulators/shell/sim_main_frame.h"

#include <QLabel>
#include <QStatusBar>

#include "platform/string_table.h"

namespace sim {

namespace {
// The id goes into the object name, so the pane can be found by its number. The parent owns the
// label.
QLabel* MakePane(QWidget* parent, int id, int width, const QString& text) {
  auto* pane = new QLabel(text, parent);
  pane->setObjectName(QStringLiteral("id%1").arg(id));
  pane->setFixedWidth(width);
  return pane;
}
}  // namespace

CMainFrame::CMainFrame(const QString& applicationTitle, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowTitle(applicationTitle);
  setCentralWidget(new QWidget(this));
  devicePane_ = MakePane(this, kDevicePaneId, 428, QString::fromStdString(platform::LoadText(platform::text_id::kSimInitializing)));
  framePane_ = MakePane(this, kFramePaneId, 50, QString::fromStdString(platform::LoadText(platform::text_id::kSimNoFrameRate)));
  // Permanent widgets are not covered by the status bar's temporary messages.
  statusBar()->addPermanentWidget(devicePane_);
  statusBar()->addPermanentWidget(framePane_);
}

void CMainFrame::SetDeviceStatistics(const QString& text) { devicePane_->setText(QLatin1Char(' ') + text); }
void CMainFrame::SetFrameStatistics(const QString& text) { framePane_->setText(QLatin1Char(' ') + text); }
QString CMainFrame::DeviceStatistics() const { return devicePane_->text(); }
QString CMainFrame::FrameStatistics() const { return framePane_->text(); }

}  // namespace sim
