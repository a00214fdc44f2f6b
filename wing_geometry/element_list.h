// The owning list of one kind of project element: ids, copies and the stored
// form (section listSection with "Num", element i at index i).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "wing/project_parts.h"
#include "wing/stored_ids.h"

class CWingParts;

template <class T>
class CElementList {
 public:
  // Only the pointer is kept, so the section name must outlive the list, as a string literal does.
  explicit CElementList(const char* listSection) : listSection_(listSection) {}
  CElementList(const CElementList&) = delete;
  CElementList& operator=(const CElementList&) = delete;

  T* AddNew() {
    auto e = std::make_unique<T>();
    e->Id = NextFreeId(items);
    items.push_back(std::move(e));
    return items.back().get();
  }
  // The copy takes a fresh id.
  T* AddCopy(const T& element) {
    // The id is set after CopyFrom so that it replaces whatever id the copy brought along. The
    // source may be an element of this same list: growing the vector moves the owning pointers,
    // not the elements.
    const int id = NextFreeId(items);
    auto e = std::make_unique<T>();
    e->CopyFrom(element);
    e->Id = id;
    items.push_back(std::move(e));
    return items.back().get();
  }
  int IndexOfId(int id) const {
    for (int i = 0; i < GetSize(); ++i)
      if (items[static_cast<size_t>(i)]->Id == id) return i;
    return -1;
  }
  T* FindById(int id) const {
    const int i = IndexOfId(id);
    return i < 0 ? nullptr : items[static_cast<size_t>(i)].get();
  }
  // The search starts at 0, so an empty list gives 0.
  int MaxId() const {
    int id = 0;
    for (const auto& e : items) id = std::max(id, e->Id);
    return id;
  }
  void CopyFrom(const CElementList& other) {
    // Without this test a self-copy would clear its own source before reading it.
    if (this == &other) return;
    items.clear();
    project_ = other.project_;
    for (const auto& e : other.items) {
      items.push_back(std::make_unique<T>());
      items.back()->CopyFrom(*e);
    }
  }
  // Missing, out-of-range or repeated ids get fresh ones (reported).
  void Load(CSettingsFile& file, LoadProblems& problems) {
    items.clear();
    const int n = ReadCount(file, listSection_, "Num", CStoredElementList::kMaxElements, problems);
    for (int i = 0; i < n; ++i) AddNew()->Load(file, i);
    // Runs once all elements are read, because a repeated id only shows when the whole list is
    // there.
    renumberedOnLoad = RenumberStoredIds(items, RepeatedIds::Renumber);
    if (!renumberedOnLoad.empty())
      problems.Add(std::string("[") + listSection_ + "] " + RenumberedIdsText(platform::text_id::kElementIdsRenumbered, renumberedOnLoad.size()));
  }
  void Save(CSettingsFile& file) const {
    file.WriteInt(listSection_, "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i) items[static_cast<size_t>(i)]->Save(file, i);
  }

  int GetSize() const { return static_cast<int>(items.size()); }
  void SetProject(CWingParts* project) { project_ = project; }
  CWingParts* GetProject() const { return project_; }

  // Pointers from AddNew, AddCopy and FindById survive later additions, but Load and CopyFrom
  // destroy the elements they point to.
  std::vector<std::unique_ptr<T>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 protected:
  // Not owned, and null until SetProject or CopyFrom supplies it.
  CWingParts* project_ = nullptr;

 private:
  const char* listSection_;
};
