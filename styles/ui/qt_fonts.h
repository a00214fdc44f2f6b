#pragma once
// Font registration and the "Pp" measurement on Qt's font engine.

#include <map>
#include <string>

#include "styles/font_metrics.h"

namespace styles::ui {

// Registers font files with the application for the run of the program.
class QtFontRegistrar : public FontRegistrar {
 public:
  bool AddFontFile(const std::string& path) override;
  void RemoveFontFile(const std::string& path) override;

 private:
  std::map<std::string, int> ids_;
};

// Draws "Pp" 300 pixels high in a thin weight into a 700 x 500 bitmap and
// returns 300 / (inked height), the factor of that face.
double MeasureFontFactor(const std::string& face);

}  // namespace styles::ui
