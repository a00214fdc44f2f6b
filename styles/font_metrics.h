#pragma once
// The program's own fonts, registered for the run, and the factor per font
// face that turns a text height (the inked height of "Pp") into a font size.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Registers and removes private font files; the UI side supplies the real one.
class FontRegistrar {
 public:
  virtual ~FontRegistrar() = default;
  virtual bool AddFontFile(const std::string& path) = 0;
  virtual void RemoveFontFile(const std::string& path) = 0;
};

class ProgramFonts {
 public:
  ProgramFonts() = default;
  // Removes the fonts when they were installed.
  ~ProgramFonts();
  ProgramFonts(const ProgramFonts&) = delete;
  ProgramFonts& operator=(const ProgramFonts&) = delete;

  static const std::vector<std::string>& FontFileNames();
  // Registers every file of programFolder + "Fonts/"; results are ignored.
  void Install(FontRegistrar& registrar, const std::string& programFolder);
  void Uninstall();
  bool IsInstalled() const { return installed_; }

 private:
  bool installed_ = false;
  FontRegistrar* registrar_ = nullptr;
  std::string folder_;
};

// Inked rows of the 700 x 500 measuring bitmap give the factor 300 / d.
constexpr int kMeasureWidth = 700;
constexpr int kMeasureHeight = 500;
constexpr int kMeasureFontHeight = 300;
double FontFactorFromInk(const std::function<bool(int x, int y)>& inked, int width = kMeasureWidth,
                         int height = kMeasureHeight);

class FontMetrics {
 public:
  // Draws "Pp" and returns the factor; the UI side supplies it.
  using Measurer = std::function<double(const std::string& face)>;

  FontMetrics() = default;
  explicit FontMetrics(Measurer measurer) : measurer_(std::move(measurer)) {}
  // Writes the table back to its file.
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  void SetMeasurer(Measurer measurer) { measurer_ = std::move(measurer); }
  void Load(const std::string& path);
  bool Save() const;
  double GetFactor(const std::string& face);
  double Measure(const std::string& face) const;

  const std::string& Path() const { return path_; }
  const std::map<std::string, std::string>& Entries() const { return factors_; }

 private:
  std::map<std::string, std::string> factors_;  // face (exact) -> factor text
  std::string path_;
  Measurer measurer_;
};

// One line of the metrics file split into its quoted, comma-separated fields.
std::vector<std::string> SplitQuotedRecord(std::string_view line);
