#include <QApplication>

#include "app/main_frame.h"
#include "platform/qt/qt_user_interaction.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::qt::InitApplication(app);
  CMainFrame frame;
  platform::qt::QtUserInteraction ui([&frame] { return &frame; });
  platform::ScopedUserInteraction installed(ui);
  frame.showMaximized();
  return app.exec();
}
