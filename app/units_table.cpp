/*
 * Loads the named units through the shared CSV reader, whose callback appends one entry per record
 * to three parallel vectors. The lookups leave those vectors alone, so an index from
 * OfferedIndices() stays good for GetEntry() as long as the table lives. The default path is
 * shared by the whole process and guarded by a mutex.
 */
#include "app/units_table.h"

#include <cmath>
#include <mutex>

#include "platform/csv_record.h"
#include "platform/paths.h"
#include "platform/units_of_measure.h"

namespace {
constexpr double kFactorTolerance = 1e-7;

std::mutex g_tableMutex;
std::string g_tableFileName;
}  // namespace

UnitsTable::UnitsTable() { Read(DefaultFileName()); }

UnitsTable::UnitsTable(const std::string& fileName) { Read(fileName); }

// Affects only tables built afterwards; those already read keep their entries.
void UnitsTable::SetDefaultFileName(std::string path) {
  std::lock_guard lock(g_tableMutex);
  g_tableFileName = std::move(path);
}

std::string UnitsTable::DefaultFileName() {
  std::lock_guard lock(g_tableMutex);
  if (g_tableFileName.empty())
    return platform::paths::Join(platform::paths::ProgramDataFolder("VelkorFoam"), "VelkorFoam.uni");
  return g_tableFileName;
}

void UnitsTable::Read(const std::string& fileName) {
  ReadCsvFile(fileName, OpenFailureReport::Always, [this](std::string& record, CCsvRecord& parser) {
    std::string name, abbreviation;
    CPoint2D numbers;
    // The fields are taken in file order: name, abbreviation, x, y. Reordering these calls would
    // put values in the wrong members.
    parser.NextString(record, name);
    parser.NextString(record, abbreviation);
    parser.NextDouble(record, numbers.x);
    parser.NextDouble(record, numbers.y);
    // Kept even when a field failed, as the table has always done.
    names_.push_back(std::move(name));
    abbreviations_.push_back(std::move(abbreviation));
    numbers_.push_back(numbers);
  });
}

bool UnitsTable::IsOffered(size_t i) const {
  if (i >= numbers_.size()) return false;
  const CPoint2D& n = numbers_[i];
  return n.y > 0.5 && (std::fabs(n.x - 1.0) <= kFactorTolerance || std::fabs(n.x - kMMPerInch) <= kFactorTolerance);
}

std::vector<size_t> UnitsTable::OfferedIndices() const {
  std::vector<size_t> out;
  // If only rows 0 and 3 are offered the result is {0, 3}, so a position in this list must be
  // mapped through it to get a table index.
  for (size_t i = 0; i < numbers_.size(); ++i)
    if (IsOffered(i)) out.push_back(i);
  return out;
}

bool UnitsTable::GetEntry(size_t index, std::string& name, std::string& abbreviation, CPoint2D& numbers) const {
  // Checking one list is enough, as the three grow together; on false the outputs keep their old
  // values.
  if (index >= names_.size()) return false;
  name = names_[index];
  abbreviation = abbreviations_[index];
  numbers = numbers_[index];
  return true;
}

bool UnitsTable::FindByFactor(double millimetresPerUnit, std::string& name, std::string& abbreviation) const {
  for (size_t i = 0; i < numbers_.size(); ++i) {
    // The tolerance is absolute: 25.40000005 matches 25.4, while 25.401 does not.
    if (std::fabs(numbers_[i].x - millimetresPerUnit) <= kFactorTolerance) {
      name = names_[i];
      abbreviation = abbreviations_[i];
      return true;
    }
  }
  return false;
}
