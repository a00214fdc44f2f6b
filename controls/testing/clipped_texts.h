#pragma once
// For tests: windows shown in the German the build puts beside the programs
// (VELKOR_BINARY_DIR "/apps/Languages/VelkorFoam_de.tsv"), fitted as the
// program fits every window, and the texts that still do not fit.

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/text_fitting.h"
#include "platform/string_table.h"

namespace controls::testing {

// The shipped German catalogue, loaded while it lives; English again after.
class ScopedGermanCatalogue {
 public:
  ScopedGermanCatalogue() {
    path_ = VELKOR_BINARY_DIR;
    path_ += "/apps/Languages/VelkorFoam_de.tsv";
    std::string why;
    loaded_ = platform::LoadCatalogue(path_, &why);
    if (!loaded_) error_ = "the German catalogue " + path_ + " is missing (build velkor_catalogues): " + why;
  }
  ~ScopedGermanCatalogue() { platform::ClearCatalogue(); }
  ScopedGermanCatalogue(const ScopedGermanCatalogue&) = delete;
  ScopedGermanCatalogue& operator=(const ScopedGermanCatalogue&) = delete;
  bool Loaded() const { return loaded_; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  bool loaded_ = false;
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

}  // namespace controls::testing
