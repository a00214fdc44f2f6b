/*
 * Moves the element lists between memory and the settings file. Load first captures all stored
 * keys of an element as raw text, then the common fields and the derived list's LoadElement read
 * their own; Save writes in the same order, raw keys first, so the typed values written after them
 * win. Counts out of range and numbers that are not finite are replaced and noted in LoadProblems,
 * and the load goes on.
 */
#include "wing/project_parts.h"

#include <cctype>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"

int ReadCount(CSettingsFile& file, const std::string& section, const std::string& key, int limit,
              LoadProblems& problems) {
  const int n = file.GetInt(section, key, 0);
  if (n >= 0 && n <= limit) return n;
  // With a limit of 5000, a stored 7000 is kept as 5000 and -3 as 0; the problem line names both
  // the stored and the kept number.
  const int kept = n < 0 ? 0 : limit;
  problems.Add(platform::text::StrFormat(platform::LoadText(platform::text_id::kLoadValueOutOfRange).c_str(), section.c_str(), key.c_str(), n,
                                         kept));
  return kept;
}

void ReadFiniteDouble(CSettingsFile& file, const std::string& section, const std::string& key, double& value,
                      LoadProblems& problems) {
  // The current value doubles as the default, so a missing key leaves it as it was and reports
  // nothing.
  const double read = file.GetDouble(section, key, value);
  if (std::isfinite(read)) {
    value = read;
    return;
  }
  problems.Add(platform::text::StrFormat(platform::LoadText(platform::text_id::kLoadValueNotNumber).c_str(), section.c_str(), key.c_str(),
                                         FormatSettingsDouble(value).c_str()));
}

void StoredSections::Capture(CSettingsFile& file, const std::string& name) {
  sections_.clear();
  capturedName_ = name;
  for (const auto& [sectionName, section] : file.Sections()) {
    if (!platform::text::StartsWithNoCase(sectionName, name)) continue;
    // The suffix is the map key, "" for the element's own section. Write can therefore put
    // everything back under another name: "LE_#1_x" captured from "LE_#1" is written as "LE_#3_x"
    // for "LE_#3".
    const std::string suffix = sectionName.substr(name.size());
    // "LE_#1" must not take "LE_#12".
    if (!suffix.empty() && std::isdigit(static_cast<unsigned char>(suffix.front()))) continue;
    auto& keys = sections_[suffix];
    // Mostly in this tree's order already: each key at the end without a search.
    for (const auto& [k, v] : section.keys) keys.insert_or_assign(keys.end(), k, v);
  }
}

void StoredSections::Write(CSettingsFile& file, const std::string& name) const {
  for (const auto& [suffix, keys] : sections_)
    for (const auto& [k, v] : keys) file.WriteString(name + suffix, k, v);
}

void StoredSections::Set(const std::string& key, std::string value) {
  // The search ignores case and keeps the spelling already stored. A plain map lookup would add a
  // second entry that differs only in case.
  auto& keys = sections_[""];
  for (auto& [k, v] : keys)
    if (platform::text::EqualsNoCase(k, key)) {
      v = std::move(value);
      return;
    }
  keys[key] = std::move(value);
}

std::optional<std::string> StoredSections::GetText(const std::string& key) const {
  const auto section = sections_.find("");
  if (section == sections_.end()) return std::nullopt;
  for (const auto& [k, v] : section->second)
    if (platform::text::EqualsNoCase(k, key)) return v;
  return std::nullopt;
}

std::optional<int> StoredSections::GetInt(const std::string& key) const {
  const auto section = sections_.find("");
  if (section == sections_.end()) return std::nullopt;
  for (const auto& [k, v] : section->second) {
    // Read as the settings file reads an integer, so the values compare.
    if (platform::text::EqualsNoCase(k, key)) return platform::text::ParseIntPrefix(v);
  }
  return std::nullopt;
}

void StoredSections::RelinkId(const std::string& key, int from, int to, bool keyIsPrefix) {
  const auto section = sections_.find("");
  if (section == sections_.end()) return;
  for (auto& [k, v] : section->second) {
    const bool named = keyIsPrefix ? platform::text::StartsWithNoCase(k, key) : platform::text::EqualsNoCase(k, key);
    if (named && platform::text::ParseIntPrefix(v) == from) v = std::to_string(to);
  }
}

std::string RenumberedIdsText(int textId, size_t count) {
  return platform::text::StrFormat(platform::LoadText(textId).c_str(), count);
}

CStoredElement* CStoredElementList::AddNew() {
  // Taken before the new record joins the list, so its initial -1 plays no part in the search.
  const int id = NextFreeId(items);
  items.push_back(MakeElement());
  items.back()->Id = id;
  return items.back().get();
}

void CStoredElementList::CopyFrom(const CStoredElementList& other) {
  // The other list must not be this one, because the items are dropped before the other's are
  // read.
  items.clear();
  project_ = other.project_;
  for (const auto& e : other.items) {
    items.push_back(MakeElement());
    CopyElement(*items.back(), *e);
  }
}

void CStoredElementList::Load(CSettingsFile& file, LoadProblems& problems) {
  items.clear();
  const int n = ReadCount(file, listSection_, "Num", kMaxElements, problems);
  for (int i = 0; i < n; ++i) {
    CStoredElement* e = AddNew();
    const std::string s = SectionName(i);
    e->stored.Capture(file, s);
    // An element stored without an id keeps the free one AddNew gave it.
    e->Id = file.GetInt(s, "Id", e->Id);
    file.GetString(e->Nome, s, "Nome", e->Nome);
    e->CRangeElement::Load(file, s);
    LoadElement(*e, file, s, problems);
  }
  // Repeated ids can only be judged once all elements are read, so this waits for the end of the
  // loop.
  renumberedOnLoad = RenumberStoredIds(items, RepeatedIds::Renumber);
  if (!renumberedOnLoad.empty())
    problems.Add("[" + listSection_ + "] " + RenumberedIdsText(platform::text_id::kElementIdsRenumbered, renumberedOnLoad.size()));
}

void CStoredElementList::Save(CSettingsFile& file) const {
  file.WriteInt(listSection_, "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) {
    // The name follows the present index: an element loaded from index 3 that now stands at 1 is
    // written, raw keys included, under index 1.
    const std::string s = SectionName(i);
    items[i]->stored.Write(file, s);
    file.WriteInt(s, "Id", items[i]->Id);
    file.WriteString(s, "Nome", items[i]->Nome);
    items[i]->CRangeElement::Save(file, s);
    SaveElement(*items[i], file, s);
  }
}
