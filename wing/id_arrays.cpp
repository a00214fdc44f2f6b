/*
 * Stores an id list as a count key and one numbered key per id, with copy and search helpers
 * beside it.
 */
#include "wing/id_arrays.h"

#include <algorithm>

#include "platform/settings_file.h"
#include "platform/text.h"

namespace {
std::string ItemKey(const std::string& name, int index) {
  return platform::text::StrFormat("%s_#%i", name.c_str(), index);
}
}  // namespace

void CIdArray::Load(CSettingsFile& file, const std::string& section, const std::string& name) {
  items_.clear();
  // A count of -3 loads as an empty list, 9000 as 5000 ids.
  const int n = std::clamp(file.GetInt(section, name + "_NumItems", 0), 0, kMaxItems);
  for (int i = 0; i < n; ++i) items_.push_back(static_cast<std::uint32_t>(file.GetInt(section, ItemKey(name, i), 0)));
}

void CIdArray::Save(CSettingsFile& file, const std::string& section, const std::string& name) const {
  file.WriteInt(section, name + "_NumItems", GetSize());
  // Ids above the int range are written negative, 4294967295 as -1, and Load's cast restores them.
  for (int i = 0; i < GetSize(); ++i) file.WriteInt(section, ItemKey(name, i), static_cast<int>(items_[i]));
}

void CopyIdArray(CIdArray& target, const CIdArray& source) {
  // Clearing the target first would otherwise empty a list copied onto itself.
  if (&target == &source) return;
  target.RemoveAll();
  for (int i = 0; i < source.GetSize(); ++i) target.Add(source.GetAt(i));
}

bool IdArrayContains(const CIdArray& array, std::uint32_t value) {
  for (int i = 0; i < array.GetSize(); ++i)
    if (array.GetAt(i) == value) return true;
  return false;
}
