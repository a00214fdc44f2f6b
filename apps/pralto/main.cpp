/*
 * Starts the simulator as a program of its own: Qt first, then the simulator and the user
 * interaction that finds its window, then the arguments, the event loop last.
 */
#include <QApplication>

#include "platform/qt/qt_user_interaction.h"
#include "simulators/pralto/pralto_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::qt::InitApplication(app);
  CPraltoApp simulator;
  platform::qt::QtUserInteraction ui([&simulator] { return &simulator.Window(); });
  platform::ScopedUserInteraction installed(ui);
  std::vector<std::string> arguments;
  for (const QString& a : app.arguments().mid(1)) arguments.push_back(a.toStdString());
  simulator.Start(arguments);
  simulator.Window().showMaximized();
  return app.exec();
}
