#pragma once
// The smallest forms of the project's panels, stations and element lists and
// of its main drawing, as the project and its folder files need them. Each
// keeps the stored keys it does not model yet (StoredSections), so a project
// read and saved again loses nothing; the full kinds replace these later.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "wing/range_element.h"
#include "wing/stored_ids.h"

class CSettingsFile;
class CWingRecords;

// Problems met while reading "Settings.ini", reported once after the load.
struct LoadProblems {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// "n ... id(s) were ... and got new ones." of the text (one per kind of record).
std::string RenumberedIdsText(int textId, size_t count);
// Reads a count and keeps it within [0, limit].
int ReadCount(CSettingsFile& file, const std::string& section, const std::string& key, int limit,
              LoadProblems& problems);
// Reads a double; a stored value that is not a finite number keeps the current one.
void ReadFiniteDouble(CSettingsFile& file, const std::string& section, const std::string& key, double& value,
                      LoadProblems& problems);

// Every section named `name` or starting with `name` followed by something
// other than a digit, with its keys, as read.
class StoredSections {
 public:
  void Capture(CSettingsFile& file, const std::string& name);
  // Writes them back under the name `name` now has.
  void Write(CSettingsFile& file, const std::string& name) const;
  bool Empty() const { return sections_.empty(); }
  // An integer key of the section itself (not of its sub-sections).
  std::optional<int> GetInt(const std::string& key) const;
  // Sets a key of the section itself, as text in the file's form.
  void Set(const std::string& key, std::string value);
  std::optional<std::string> GetText(const std::string& key) const;
  // Keys of the section itself named `key` (or starting with it, with
  // keyIsPrefix) that hold the id `from` get `to`.
  void RelinkId(const std::string& key, int from, int to, bool keyIsPrefix = false);

 private:
  std::string capturedName_;
  std::map<std::string, std::map<std::string, std::string>> sections_;  // suffix -> keys
};

// A span-wise element in the form the project needs: id, name, range, and
// the stored keys of its kind.
struct CStoredElement : CRangeElement {
  int Id = -1;
  std::string Nome;
  StoredSections stored;
};

// An element list stored as section `ListSection` with "Num", element i in
// section printf(ItemFormat, i).
class CStoredElementList {
 public:
  static constexpr int kMaxElements = 5000;
  CStoredElementList(std::string listSection, std::string itemFormat)
      : listSection_(std::move(listSection)), itemFormat_(std::move(itemFormat)) {}
  virtual ~CStoredElementList() = default;
  std::string SectionName(int index) const { return platform::text::StrFormat(itemFormat_.c_str(), index); }
  CStoredElement* AddNew();
  void Load(CSettingsFile& file, LoadProblems& problems);
  void Save(CSettingsFile& file) const;
  // Deep copies of the other list's elements, ids kept; takes its project.
  void CopyFrom(const CStoredElementList& other);
  int GetSize() const { return static_cast<int>(items.size()); }
  void SetProject(CWingRecords* project) { project_ = project; }
  CWingRecords* GetProject() const { return project_; }
  const std::string& ListSection() const { return listSection_; }

  std::vector<std::unique_ptr<CStoredElement>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 protected:
  // A full element kind makes its own records and reads and writes its own
  // keys after the common ones.
  virtual std::unique_ptr<CStoredElement> MakeElement() const { return std::make_unique<CStoredElement>(); }
  virtual void LoadElement(CStoredElement& /*element*/, CSettingsFile& /*file*/, const std::string& /*section*/,
                           LoadProblems& /*problems*/) {}
  virtual void SaveElement(const CStoredElement& /*element*/, CSettingsFile& /*file*/,
                           const std::string& /*section*/) const {}
  // A deep copy of an element of the list's own kind into one MakeElement made.
  virtual void CopyElement(CStoredElement& to, const CStoredElement& from) const { to = from; }

 private:
  std::string listSection_;
  std::string itemFormat_;
  CWingRecords* project_ = nullptr;
};

