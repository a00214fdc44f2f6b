#pragma once
// The part every named style table shares: an owning array of records in
// insertion order and a map from the upper-cased name to the index. Names are
// unique without regard to case; an empty name is an erased slot that keeps
// its index and has no map entry.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/style_library.h"

namespace drawing {

template <class Record>
class NamedTable {
 public:
  int GetCount() const { return static_cast<int>(entries_.size()); }
  Record* GetAt(int index) const {
    return (index >= 0 && index < GetCount()) ? entries_[static_cast<size_t>(index)].get() : nullptr;
  }
  // In range and named (erased slots are not valid).
  bool IsValid(int index) const {
    const Record* r = GetAt(index);
    return r && !r->name.empty();
  }
  // Case-insensitive; -1 when absent (an empty name is never found).
  int FindByName(std::string_view name, Record** entry = nullptr) const {
    if (entry) *entry = nullptr;
    if (name.empty()) return -1;
    const auto it = nameMap_.find(style_library::NameKey(name));
    if (it == nameMap_.end()) return -1;
    if (entry) *entry = GetAt(it->second);
    return it->second;
  }
  // Appends a copy; -1 when the name is present. An empty-named copy is an
  // erased slot without a map entry.
  int Add(const Record& record) {
    auto copy = std::make_unique<Record>(record);
    return AddOwned(copy);
  }
  // Takes the record; -1 (and the caller keeps it) when the name is present.
  int AddOwned(std::unique_ptr<Record>& record) {
    if (!record) return -1;
    if (!record->name.empty() && FindByName(record->name) >= 0) return -1;
    const int index = GetCount();
    if (!record->name.empty()) nameMap_[style_library::NameKey(record->name)] = index;
    entries_.push_back(std::move(record));
    return index;
  }
  // Appends "_1", "_2" ... to the record's name while the name is taken.
  void MakeUniqueName(Record& record) const {
    const std::string base = record.name;
    for (int k = 1; FindByName(record.name) >= 0; ++k) record.name = base + "_" + std::to_string(k);
  }

 protected:
  void ClearEntries() {
    entries_.clear();
    nameMap_.clear();
  }
  void RebuildMap() {
    nameMap_.clear();
    for (int i = 0; i < GetCount(); ++i)
      if (!entries_[static_cast<size_t>(i)]->name.empty())
        nameMap_[style_library::NameKey(entries_[static_cast<size_t>(i)]->name)] = i;
  }

  std::vector<std::unique_ptr<Record>> entries_;
  std::map<std::string, int> nameMap_;
};

}  // namespace drawing
