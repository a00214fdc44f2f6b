#pragma once
// For tests: windows shown in a language the build puts beside the programs
// (VELKOR_BINARY_DIR "/apps/Languages/VelkorFoam_xx.tsv"), fitted as the
// program fits every window, and the texts that still do not fit.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/text_fitting.h"
#include "platform/string_table.h"

namespace controls::testing {

// A shipped catalogue ("de", "fr", "it", ...), loaded while it lives; English again after.
class ScopedShippedCatalogue {
 public:
  explicit ScopedShippedCatalogue(const std::string& language) : language_(language) {
    path_ = VELKOR_BINARY_DIR;
    path_ += "/apps/Languages/VelkorFoam_";
    path_ += language;
    path_ += ".tsv";
    std::string why;
    loaded_ = platform::LoadCatalogue(path_, &why);
    if (!loaded_) error_ = "the catalogue " + path_ + " is missing (build velkor_catalogues): " + why;
  }
  ~ScopedShippedCatalogue() { platform::ClearCatalogue(); }
  ScopedShippedCatalogue(const ScopedShippedCatalogue&) = delete;
  ScopedShippedCatalogue& operator=(const ScopedShippedCatalogue&) = delete;
  bool Loaded() const { return loaded_; }
  const std::string& Error() const { return error_; }
  const std::string& Language() const { return language_; }

 private:
  std::string language_;
  std::string path_;
  std::string error_;
  bool loaded_ = false;
};

// The language the layout checks run in: German, whose words run longest,
// unless VELKOR_LAYOUT_LANGUAGE names another ("fr" runs them in French).
inline std::string LayoutCheckLanguage() {
  const char* chosen = std::getenv("VELKOR_LAYOUT_LANGUAGE");
  return chosen && *chosen ? std::string(chosen) : std::string("de");
}

// The catalogue of the layout checks (German unless the run chose another).
class ScopedGermanCatalogue : public ScopedShippedCatalogue {
 public:
  ScopedGermanCatalogue() : ScopedShippedCatalogue(LayoutCheckLanguage()) {}
};

// Shows the window as the program does (fitted to its texts when first
// shown) and gives "name: objectName: text" for every text still cut.
inline std::vector<std::string> ClippedTextsShown(QWidget& window, const std::string& name) {
  window.show();
  controls::GrowToTexts(window);
  QApplication::processEvents();
  std::vector<std::string> clipped;
  for (const std::string& c : controls::ClippedTexts(window)) clipped.push_back(name + ": " + c);
  window.hide();
  return clipped;
}

// Runs open, which shows a modal window the way the program does (exec),
// and gives that window's cut texts as ClippedTextsShown does; the window is
// then closed as by its Cancel. "name: no modal window" when none came up.
inline std::vector<std::string> ClippedTextsOfModal(const std::function<void()>& open, const std::string& name) {
  std::vector<std::string> clipped{name + ": no modal window"};
  // Stopped once open returns, so no check outlives this call.
  QTimer check;
  check.setSingleShot(true);
  QObject::connect(&check, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    controls::GrowToTexts(*modal);
    QApplication::processEvents();
    clipped.clear();
    for (const std::string& c : controls::ClippedTexts(*modal)) clipped.push_back(name + ": " + c);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->done(QDialog::Rejected);
    else
      modal->close();
  });
  check.start(0);
  open();
  check.stop();
  return clipped;
}

}  // namespace controls::testing
