#pragma once
// The named units of "VelkorFoam.uni" that the unit combo boxes offer.

#include <string>
#include <vector>

#include "geometry/point2d.h"

class UnitsTable {
 public:
  // Reads DefaultFileName().
  UnitsTable();
  // Reads the given file.
  explicit UnitsTable(const std::string& fileName);

  // "VelkorFoam.uni" in the program's application-data folder unless the
  // program set another path at start-up.
  static void SetDefaultFileName(std::string path);
  static std::string DefaultFileName();

  size_t Size() const { return names_.size(); }
  const std::string& Name(size_t i) const { return names_[i]; }
  const std::string& Abbreviation(size_t i) const { return abbreviations_[i]; }
  // x: millimetres per unit; y: marks the units offered in the combo boxes.
  const CPoint2D& Numbers(size_t i) const { return numbers_[i]; }

  // Only millimetre- and inch-based units marked with y are offered.
  bool IsOffered(size_t i) const;
  // Indices of the offered units in table order.
  std::vector<size_t> OfferedIndices() const;
  // Name, abbreviation and numbers of entry index; false when out of range.
  bool GetEntry(size_t index, std::string& name, std::string& abbreviation, CPoint2D& numbers) const;
  // The first unit whose x equals millimetresPerUnit within 1e-7; outputs
  // untouched when none does.
  bool FindByFactor(double millimetresPerUnit, std::string& name, std::string& abbreviation) const;

 private:
  void Read(const std::string& fileName);

  std::vector<std::string> names_;
  std::vector<std::string> abbreviations_;
  std::vector<CPoint2D> numbers_;
};
