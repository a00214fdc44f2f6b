#pragma once
// The standard paper formats of "PSize.ini" and the combo lists made of them.
// Each line of the file: a name, the width and height in millimetres and
// the commonly-used flag, separated by commas.

#include <string>
#include <string_view>
#include <vector>

#include "geometry/point2d.h"

// The items of a combo box as plain data (the dialog puts them into its widget).
struct ComboEntry {
  std::string text;
  int data = 0;
};
struct ComboEntries {
  std::vector<ComboEntry> items;
  int selected = -1;
  int SelectedData() const { return selected >= 0 ? items[static_cast<size_t>(selected)].data : 0; }
};

// What the print layout sheet takes off a chosen format for the printer's
// margins: from the longer side of the chosen orientation and from the shorter.
inline constexpr double kPaperMarginLongSide = 40.0, kPaperMarginShortSide = 15.0;

class CPaperFormatList {
 public:
  // Loads AppDataFolder + "PSize.ini".
  CPaperFormatList();
  // Loads the file at path (tests).
  explicit CPaperFormatList(const std::string& path);

  void Clear();
  // False with an empty list (and the file's error shown) when the file
  // cannot be read; malformed lines are skipped and reported once.
  bool Load(const std::string& path);
  int GetCount() const { return static_cast<int>(names_.size()); }
  const std::string& GetName(int i) const { return names_[static_cast<size_t>(i)]; }
  const CPoint2D& GetSize(int i) const { return sizes_[static_cast<size_t>(i)]; }

  // Case-insensitive; no match gives 210 x 297 and false.
  bool Find(std::string_view name, double& width, double& height, int* common = nullptr) const;
  // The print layout combo: upright and rotated items; the one matching the
  // name and the area size less the margins is selected, else the one that
  // was selected before.
  void FillCombo(ComboEntries& combo, bool commonOnly, std::string_view name, double areaWidth,
                 double areaHeight) const;
  // The formats larger than the minimum size, in inches when inch is set.
  void FillComboLarger(ComboEntries& combo, bool commonOnly, double minimumWidth, double minimumHeight,
                       bool inch) const;
  // False without a selection; a rotated item exchanges width and height.
  bool GetSelection(const ComboEntries& combo, std::string& name, double& width, double& height,
                    int& rotated) const;

 private:
  std::vector<std::string> names_;
  std::vector<CPoint2D> sizes_;  // x width, y height, tag the commonly-used flag
};

// The printing area of a chosen format: the paper less the margins.
void PrintingAreaOfPaper(double paperWidth, double paperHeight, double& width, double& height);

// A format with "%s" and "%.Nf" conversions filled safely (anything else is
// copied as it stands), so that a translated text cannot misuse the arguments.
std::string FormatNameAndSizes(std::string_view format, std::string_view name, double a, double b);
