/*
 * Registers the program's font files for the run and keeps a table of size factors per font face.
 * ProgramFonts remembers the registrar and folder from Install so that Uninstall, also run by the
 * destructor, removes the same paths. FontMetrics loads its table from a file, measures a face the
 * first time it is asked for, and writes the table back on Save or destruction.
 */
#include "styles/font_metrics.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "styles/style_file.h"

ProgramFonts::~ProgramFonts() { Uninstall(); }

const std::vector<std::string>& ProgramFonts::FontFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {"OrmaltT.ttf", "OrmaltTS.ttf", "OrmaltTSB.ttf"};
    for (int i = 1; i <= 9; ++i) v.push_back("Ormalt_Engrave#" + std::to_string(i) + ".ttf");
    for (const char* n : {"Arial", "CourierNew", "Elegant", "Script", "Simplex", "Txt"})
      v.push_back(std::string("Engr#") + n + ".ttf");
    return v;
  }();
  return names;
}

// A second call does nothing until Uninstall has run, even with another folder. Only the
// registrar's address is kept, so it must outlive the installed fonts.
void ProgramFonts::Install(FontRegistrar& registrar, const std::string& programFolder) {
  if (installed_) return;
  registrar_ = &registrar;
  folder_ = platform::paths::Join(programFolder, "Fonts");
  for (const auto& name : FontFileNames()) registrar.AddFontFile(platform::paths::Join(folder_, name));
  installed_ = true;
}

void ProgramFonts::Uninstall() {
  if (!installed_ || !registrar_) return;
  for (const auto& name : FontFileNames()) registrar_->RemoveFontFile(platform::paths::Join(folder_, name));
  installed_ = false;
}

// Finds the first and last inked rows and steps one row inwards from each. Ink on rows 100 to 399
// gives top 101, bottom 398, d = 297 and a factor of 300 / 297, about 1.01. A blank bitmap or a
// single inked row makes d negative and yields 1.0.
double FontFactorFromInk(const std::function<bool(int x, int y)>& inked, int width, int height) {
  auto rowInked = [&](int y) {
    for (int x = 0; x < width; ++x)
      if (inked(x, y)) return true;
    return false;
  };
  int top = 0;
  while (top < height && !rowInked(top)) ++top;
  if (top < height) ++top;
  int bottom = height - 1;
  while (bottom >= 0 && !rowInked(bottom)) --bottom;
  if (bottom >= 0) --bottom;
  const int d = bottom - top;
  if (d > 0 && d < height) return static_cast<double>(kMeasureFontHeight) / d;
  return 1.0;
}

FontMetrics::~FontMetrics() { Save(); }

// Commas inside quotes belong to the field and a doubled quote stands for one: "Arial,
// Bold","1.25" gives two fields. The `any` flag separates an empty line, which gives no fields,
// from a quoted empty text, which gives one.
std::vector<std::string> SplitQuotedRecord(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      fields.push_back(std::string(platform::text::Trim(field)));
      field.clear();
      any = true;
    } else if (c != '\r' && c != '\n') {
      field += c;
      any = true;
    }
  }
  if (any) fields.push_back(std::string(platform::text::Trim(field)));
  return fields;
}

void FontMetrics::Load(const std::string& path) {
  path_ = path;
  if (path.empty()) return;
  std::string content;
  if (!platform::ReadTextFile(path, content)) return;  // a missing file is no error
  content = platform::text::FromStored(content);
  for (const auto& line : platform::text::Split(content, '\n')) {
    const auto fields = SplitQuotedRecord(line);
    // Entries are merged into the table: a later line for the same face replaces the earlier one,
    // and fields after the second are ignored.
    if (fields.size() >= 2 && !fields[0].empty() && !fields[1].empty()) factors_[fields[0]] = fields[1];
  }
}

bool FontMetrics::Save() const {
  if (path_.empty()) return true;
  std::string text;
  for (const auto& [face, factor] : factors_) {
    // Works on a copy because map keys are const; a bare quote would end the field early when read
    // back.
    std::string name = face;
    for (char& c : name)
      if (c == '"') c = '\'';
    text += "\"" + name + "\",\"" + factor + "\"\n";
  }
  std::string error;
  if (!platform::WriteTextFileAtomically(path_, text, &error)) {
    styles::ReportFileError(path_, error);
    return false;
  }
  return true;
}

double FontMetrics::Measure(const std::string& face) const { return measurer_ ? measurer_(face) : 1.0; }

double FontMetrics::GetFactor(const std::string& face) {
  const auto it = factors_.find(face);
  if (it != factors_.end()) return platform::text::ParseDoublePrefix(it->second);
  // The result is parsed from the text that is stored, so the first call returns the same value as
  // later ones. A stored face is not measured again, so the measurer has to be set before the
  // first request; otherwise 1.0 is what gets stored.
  const std::string text = platform::text::FormatFixed(Measure(face), 6);
  factors_[face] = text;
  return platform::text::ParseDoublePrefix(text);
}
