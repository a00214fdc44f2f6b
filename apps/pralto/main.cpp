#include <QApplication>

#include "platform/qt/qt_user_interaction.h"
#include "simulators/shell/sim_main_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::qt::InitApplication(app);
  sim::CMainFrame frame(QStringLiteral("Pralto"));
  platform::qt::QtUserInteraction ui([&frame] { return &frame; });
  platform::ScopedUserInteraction installed(ui);
  frame.showMaximized();
  return app.exec();
}
