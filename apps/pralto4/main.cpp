#include <QApplication>
#include <QLocale>

#include <memory>

#include "controls/qt_own_texts.h"
#include "controls/text_fitting.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "simulators/shell/sim_language.h"
#include "simulators/pralto4/pralto4_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::qt::InitApplication(app);
  controls::InstallTextFitting(app);
  // The user is reachable before the window is made: a failed OpenGL check warns while it is built.
  std::unique_ptr<CPralto4App> made;
  platform::qt::QtUserInteraction ui([&made]() -> QWidget* { return made ? &made->Window() : nullptr; });
  platform::ScopedUserInteraction installed(ui);
  // The window's size and place are kept in the simulator's own profile.
  platform::SetProfile(std::make_unique<platform::ProfileStore>("OrmaltTeam software", "Pralto4"));
  // The texts of the language are in force before the window is made.
  const sim::SimLanguage language = sim::StartSimLanguage(QLocale::system().name().toStdString());
  controls::InstallQtOwnTexts(language == sim::SimLanguage::Italian ? "it" : "");
  made = std::make_unique<CPralto4App>();
  made->Window().SetLanguageInForce(language);
  CPralto4App& simulator = *made;
  std::vector<std::string> arguments;
  for (const QString& a : app.arguments().mid(1)) arguments.push_back(a.toStdString());
  simulator.Start(arguments);
  simulator.Window().show();
  return app.exec();
}
