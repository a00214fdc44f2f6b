/*
 * Keeps at most one translator for Qt's own strings installed and swaps it on each call.
 */
#include "controls/qt_own_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace controls {

namespace {
std::unique_ptr<QTranslator>& QtOwnTextsInForce() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
}  // namespace

bool InstallQtOwnTexts(const std::string& language) {
  auto& current = QtOwnTextsInForce();
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  // The former translator is already gone here, so "en", an empty code or a failed load ends in
  // Qt's built-in English.
  if (language.empty() || language == "en") return false;
  auto translator = std::make_unique<QTranslator>();
  // By locale, so that "pt" also finds the Brazilian file Debian ships.
  if (!translator->load(QLocale(QString::fromStdString(language)), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  // installTranslator does not take ownership, so the static must hold the object while it is
  // installed.
  current = std::move(translator);
  return true;
}

}  // namespace controls
