#pragma once
// A list of element ids kept in a settings section under a name: a spar
// wizard's generated spars, the selections of the element pages.

#include <cstdint>
#include <string>
#include <vector>

class CSettingsFile;

class CIdArray {
 public:
  // A stored count is kept within [0, kMaxItems]; no element list holds more.
  static constexpr int kMaxItems = 5000;

  void Load(CSettingsFile& file, const std::string& section, const std::string& name);
  void Save(CSettingsFile& file, const std::string& section, const std::string& name) const;

  void RemoveAll() { items_.clear(); }
  void Add(std::uint32_t id) { items_.push_back(id); }
  std::uint32_t GetAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int GetSize() const { return static_cast<int>(items_.size()); }
  bool operator==(const CIdArray&) const = default;

 private:
  std::vector<std::uint32_t> items_;
};

void CopyIdArray(CIdArray& target, const CIdArray& source);
bool IdArrayContains(const CIdArray& array, std::uint32_t value);
