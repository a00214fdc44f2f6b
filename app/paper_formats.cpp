/*
 * Reads a list of paper formats, turns it into combo box items and a chosen item back into a size.
 * Load fills names_ and sizes_ in parallel. FillCombo and FillComboLarger number their items by
 * list index plus one, negative for the rotated form, and GetSelection decodes that number. Items
 * therefore fit only the list that made them; after another Load the combo has to be filled again.
 * Sizes are compared in millimetres, and inches appear only in the item texts.
 */
#include "app/paper_formats.h"

#include <cmath>
#include <cstdio>

#include "app/program_globals.h"
#include "platform/atomic_file.h"
#include "platform/csv_record.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"

namespace {
constexpr double kDefaultWidth = 210.0, kDefaultHeight = 297.0;
constexpr double kSameSize = 1e-7;
}  // namespace

// Scans the format once and uses a, then b, for the first two number conversions; a third one is
// copied as text. "%s : %.0f x %.0f" with A4, 210 and 297 gives "A4 : 210 x 297".
std::string FormatNameAndSizes(std::string_view format, std::string_view name, double a, double b) {
  std::string out;
  const double numbers[2] = {a, b};
  int next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == 's') {
      out += name;
      ++i;
      continue;
    }
    // "%.Nf" with one digit of precision
    if (i + 3 < format.size() && format[i + 1] == '.' && format[i + 2] >= '0' && format[i + 2] <= '9' &&
        format[i + 3] == 'f' && next < 2) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*f", format[i + 2] - '0', numbers[next++]);
      out += buffer;
      i += 3;
      continue;
    }
    out += format[i];
  }
  return out;
}

// 210 x 297 gives 195 x 257, and 297 x 210 gives 257 x 195. Equal sides take the upright branch.
void PrintingAreaOfPaper(double paperWidth, double paperHeight, double& width, double& height) {
  if (paperWidth > paperHeight) {
    width = paperWidth - kPaperMarginLongSide;
    height = paperHeight - kPaperMarginShortSide;
  } else {
    width = paperWidth - kPaperMarginShortSide;
    height = paperHeight - kPaperMarginLongSide;
  }
}

CPaperFormatList::CPaperFormatList() { Load(AppDataFolder + "PSize.ini"); }

CPaperFormatList::CPaperFormatList(const std::string& path) { Load(path); }

void CPaperFormatList::Clear() {
  names_.clear();
  sizes_.clear();
}

bool CPaperFormatList::Load(const std::string& path) {
  Clear();
  std::string text, error;
  if (!platform::ReadTextFile(path, text, &error)) {
    platform::ShowError(error.empty() ? path : error);
    return false;
  }
  CCsvRecord parser;
  parser.SetCollectFailures(true);
  CsvFileFailures failures(path);
  int lineNumber = 0;
  for (const std::string& raw : platform::text::Split(text, '\n')) {
    // Blank lines count too, so the number passed on with a failure is the line's place in the
    // file.
    ++lineNumber;
    std::string line(platform::text::Trim(raw, " \t\r"));
    if (line.empty()) continue;
    line += ",";
    std::string name;
    double width = 0.0, height = 0.0;
    int common = 0;
    // The chain reads the fields in file order and stops at the first that fails, so nothing of a
    // bad line reaches the list.
    const bool ok = parser.NextString(line, name) && parser.NextDouble(line, width) &&
                    parser.NextDouble(line, height) && parser.NextLong(line, common);
    // Comes before the skip below, or the failures of a rejected line would not be collected.
    failures.TakeFrom(parser, lineNumber);
    if (!ok) continue;
    names_.push_back(name);
    CPoint2D size(width, height);
    size.tag = common;
    sizes_.push_back(size);
  }
  failures.ReportOnce();
  return true;
}

// Of several equal names the first wins. common is left untouched when nothing matches.
bool CPaperFormatList::Find(std::string_view name, double& width, double& height, int* common) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (platform::text::EqualsNoCase(names_[i], name)) {
      width = sizes_[i].x;
      height = sizes_[i].y;
      if (common) *common = sizes_[i].tag;
      return true;
    }
  }
  width = kDefaultWidth;
  height = kDefaultHeight;
  return false;
}

void CPaperFormatList::FillCombo(ComboEntries& combo, bool commonOnly, std::string_view name, double areaWidth,
                                 double areaHeight) const {
  // Read before the items are cleared. The number follows the list and not the row, so a selection
  // survives a change of commonOnly while its format is still listed.
  const int remembered = combo.SelectedData();
  combo.items.clear();
  combo.selected = -1;
  const std::string rotatedFormat = platform::LoadText(platform::text_id::kPaperRotatedMm);
  for (size_t i = 0; i < names_.size(); ++i) {
    const CPoint2D& s = sizes_[i];
    if (commonOnly && s.tag == 0) continue;
    const int data = static_cast<int>(i) + 1;
    const bool sameName = platform::text::EqualsNoCase(names_[i], name);
    combo.items.push_back({FormatNameAndSizes("%s : %.0f x %.0f", names_[i], s.x, s.y), data});
    const bool upright = sameName && std::fabs(areaWidth - (s.x - kPaperMarginShortSide)) < kSameSize &&
                         std::fabs(areaHeight - (s.y - kPaperMarginLongSide)) < kSameSize;
    // A match of name and area overrides the remembered item, which counts only while nothing is
    // selected. A4 of 210 x 297 with an area of 195 x 257 selects this item, with 257 x 195 the
    // rotated one below.
    if (upright || (combo.selected < 0 && data == remembered)) combo.selected = static_cast<int>(combo.items.size()) - 1;
    combo.items.push_back({FormatNameAndSizes(rotatedFormat, names_[i], s.y, s.x), -data});
    const bool turned = sameName && std::fabs(areaHeight - (s.x - kPaperMarginShortSide)) < kSameSize &&
                        std::fabs(areaWidth - (s.y - kPaperMarginLongSide)) < kSameSize;
    if (turned || (combo.selected < 0 && -data == remembered)) combo.selected = static_cast<int>(combo.items.size()) - 1;
  }
}

void CPaperFormatList::FillComboLarger(ComboEntries& combo, bool commonOnly, double mw, double mh, bool inch) const {
  const int remembered = combo.SelectedData();
  combo.items.clear();
  combo.selected = -1;
  const std::string rotatedFormat =
      platform::LoadText(inch ? platform::text_id::kPaperRotatedIn : platform::text_id::kPaperRotatedMm);
  auto shown = [inch](double mm) { return inch ? MillimetresToInches(mm) : mm; };
  for (size_t i = 0; i < names_.size(); ++i) {
    const double w = sizes_[i].x, h = sizes_[i].y;
    if (commonOnly && sizes_[i].tag == 0) continue;
    const int data = static_cast<int>(i) + 1;
    if (w > mw && h > mh) {
      combo.items.push_back(
          {FormatNameAndSizes(inch ? "%s : %.2f x %.2f in" : "%s : %.0f x %.0f mm", names_[i], shown(w), shown(h)), data});
      if (data == remembered) combo.selected = static_cast<int>(combo.items.size()) - 1;
    }
    // The turned sheet is h wide and w high. For a minimum of 250 x 200, a 210 x 297 sheet fails
    // upright (210 is not above 250) but passes here, so only its rotated item is listed.
    if (w > mh && h > mw) {
      combo.items.push_back({FormatNameAndSizes(rotatedFormat, names_[i], shown(h), shown(w)), -data});
      if (-data == remembered) combo.selected = static_cast<int>(combo.items.size()) - 1;
    }
  }
}

bool CPaperFormatList::GetSelection(const ComboEntries& combo, std::string& name, double& width, double& height,
                                    int& rotated) const {
  if (combo.selected < 0 || combo.selected >= static_cast<int>(combo.items.size())) return false;
  const int data = combo.items[static_cast<size_t>(combo.selected)].data;
  const size_t index = static_cast<size_t>(std::abs(data) - 1);
  // Data 0 has no format behind it and would wrap to a huge index; -2 means the second format,
  // rotated.
  if (data == 0 || index >= names_.size()) return false;
  name = names_[index];
  width = sizes_[index].x;
  height = sizes_[index].y;
  rotated = data <= 0 ? 1 : 0;
  if (rotated) std::swap(width, height);
  return true;
}
